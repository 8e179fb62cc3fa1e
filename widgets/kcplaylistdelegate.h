#ifndef KCPLAYLISTDELEGATE_H
#define KCPLAYLISTDELEGATE_H

#include "skins/kccoloredfont.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTimer>

class KcPlaylistWidget;
class QItemSelectionModel;

// A rendered row and when it may go.
struct KcRowCacheEntry {
    quint32 expiry = 0;
    QPixmap pixmap;
    quint64 lastUse = 0;
};

// Paints the rows of the playlist view and tells their height. A track row
// shows the enable switcher, the first line with queue number and play
// time, and optionally a second line with the rating stars, over one of
// four state frames of the skin's row picture; a file row shows icon, name
// and size. Rows are kept as pixmaps for a few seconds (at most about three
// screens or 16 MB) and reused. The looks are read from the view's skin
// element by readSkin(). GUI thread only.
class KcPlaylistDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    KcPlaylistDelegate(QItemSelectionModel *selectionModel, KcPlaylistWidget *view);
    ~KcPlaylistDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Reads fonts, colours and pictures from the view's skin element.
    void readSkin();
    // Whether rows have a picture, which makes every row the same height.
    bool hasRowPicture() const;
    void setSecondLineAlpha(int alpha);

    // "mm:ss" or "hh:mm:ss" (wrapping at 24 h), after "[q] " when queued.
    static QString timeText(int seconds, int queue, bool showTime);
    // "1.5 kb": bytes up to twice divided by 1024 while above 1024.
    static QString sizeText(qint64 bytes);
    // The row areas the pointer hits, for a row rectangle at (0, 0).
    QRect switcherArea(const QRect &row) const;
    QRect ratingArea(const QRect &row) const;
    int starCount() const { return count; }
    // Rows kept and the bytes of their pictures.
    int cachedRows() const { return int(cache.size()); }
    qint64 cachedBytes() const;

public Q_SLOTS:
    void clearCache();
    // Forgets one view row, so that its next paint renders it again.
    void forgetRow(int row);

private Q_SLOTS:
    void onCachETimeout();

private:
    struct State {
        QColor color;
        const KcColoredFont *font;
        int frame;
    };
    State stateOf(const QStyleOptionViewItem &option, const QModelIndex &index, bool trackRow) const;
    void paintTrackRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintFileRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The stretched background of one state frame, kept per width.
    const QPixmap &background(bool full, int frame, int width) const;
    bool secondLineShown() const;
    void trimCache(int rowHeight) const;

    KcPlaylistWidget *view;
    QItemSelectionModel *selectionModel;
    int secondLineAlpha = 153;
    mutable QHash<int, KcRowCacheEntry> cache;
    mutable quint64 uses = 0;
    QTimer cacheTimer;

    KcColoredFont font, fontPlayed, fontSelected, fontNotAvailable, fontDisabled;
    QColor color, colorPlayed, colorSelected;
    QPixmap fullPixmap, shortPixmap, switchPixmap, ratingPixmap;
    QList<QRect> fullRects, shortRects;
    int count = 0;
    mutable QHash<quint64, QPixmap> backgrounds;
};

#endif // KCPLAYLISTDELEGATE_H
