#ifndef KCTABWIDGET_H
#define KCTABWIDGET_H

#include "sdk/playlist/kiplaylist.h"
#include "widgets/kcskinlayoutitem.h"
#include "widgets/wabstractskinwidget.h"

#include <QList>
#include <QMap>
#include <QMargins>

#include <array>
#include <functional>

class KcColoredFont;
class KcSkinElement;
class QMenu;
class QTimeLine;

// The skinned row of playlist tabs: one tab per playlist, ordered by id,
// the selected one with its own picture and the active one with its own
// font. While the row has room for every whole name, a tab whose name is
// wider than its picture widens, its picture's middle stretched, to the
// name's width in the widest font that tab is drawn in. Tabs that do not fit scroll with a short
// slide. Its menu activates, renames and removes playlists and asks for new ones; every request goes out as a
// signal, and the tab bar shows the table it is given. Also the layout item that re-anchors it by "Alignment"
// in a container: a left tab row keeps its size at the skin position, a justified one only widens, and in an
// editing mode it takes the rectangle offered. GUI thread only.
class KcTabWidget : public KcSkinLayoutItem<WAbstractSkinWidget>
{
    Q_OBJECT
    Q_INTERFACES(KaSkinable)
public:
    explicit KcTabWidget(QWidget *parent = nullptr);
    ~KcTabWidget() override;

    void applySkin() override;
    void setMenuSkin(KcSkinElement *skinElement);
    QMenu *menu() const { return contextMenu; }

    // The id of the visible tab at point, or NoPlaylist.
    ulong tabAt(const QPoint &point) const;
    // The first visible tab and how many fit; false without tab pictures.
    bool visibleRange(int *first, int *count) const;

    // Modal questions; replaced by tests. askText answers false on Cancel.
    std::function<bool(QWidget *parent, const QString &title, const QString &label, QString *text)> askText;
    std::function<bool(QWidget *parent, const QString &title, const QString &text)> confirm;

    QSize sizeHint() const override;
    void setGeometry(const QRect &offered) override;

Q_SIGNALS:
    void tabRenamed(ulong id, QString name);
    void tabSelected(ulong id);
    void newTabRequest(QString title);
    void newSpecialTabRequest(QString title);
    void tabRemoved(ulong id);

public Q_SLOTS:
    void scrollToLeft();
    void scrollToRight();
    void scrollToSelected();
    void scrollToIndex(int index);
    void setSelectedTab(ulong id);
    void setActiveTab(ulong id);
    void setData(QMap<ulong, QString> tabs);

private Q_SLOTS:
    void onAnimationValueChanged(qreal value);
    void onCreateTab();
    void onCreateSpecialTab();
    void onRenameTab();
    void onActivateTab();
    void onRemoveTab();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int indexOf(ulong id) const { return int(ids.indexOf(id)); }
    // The width of each tab's face: its picture, or wider to show its whole
    // name when all names fit so; empty when a tab picture is missing.
    QList<int> faceWidths() const;
    // The width tab index takes: its face and a following separator.
    int tabWidth(int index, const QList<int> &faces) const;
    // The font properties of a tab, as it is drawn normally and hovered.
    static std::array<int, 2> tabFonts(bool selected, bool active);
    KcColoredFont fontOf(int property) const;
    // The whole pixels text takes in font.
    static int textWidth(const QFont &font, const QString &text);
    bool separatorAfter(int index) const;
    void retranslate();

    int firstVisible = -1;
    int scrollSteps = 0;
    QMargins textMargins;
    Qt::MouseButtons pressedButtons;
    QTimeLine *slide;
    int slideDistance = 0;
    qreal slideProgress = 0;
    ulong selectedId = sdk::playlist::NoPlaylist;
    ulong activeId = sdk::playlist::NoPlaylist;
    ulong pressedId = sdk::playlist::NoPlaylist;
    QMap<ulong, QString> names;
    QList<ulong> ids;
    QMenu *contextMenu;
    QAction *renameAction;
    QAction *removeAction;
    QAction *activateAction;
    QAction *newAction;
    QAction *fileSystemAction;
};

#endif // KCTABWIDGET_H
