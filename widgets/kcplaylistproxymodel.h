#ifndef KCPLAYLISTPROXYMODEL_H
#define KCPLAYLISTPROXYMODEL_H

#include <QBitArray>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVariant>
#include <QVector>

// The sorting and quick-filter proxy of the playlist view. The filter keeps
// the rows whose filter role text (the formatted first line) contains the
// needle, ignoring case. A new needle is one pass over the rows, in slices
// of a few milliseconds from the event loop when the list is long (the rows
// shown change once the pass is through), and a needle that holds the last
// one tests only the rows that matched it. The texts and the sort keys are
// read from the source once per row and kept until the row changes, rows
// come or go, or the source lays out again. GUI thread only.
class KcPlaylistProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit KcPlaylistProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    // "" shows every row.
    void setNeedle(const QString &needle);
    QString needle() const { return m_needle; }
    // Whether the pass of the last needle is still under way.
    bool filtering() const { return scanTimer.isActive(); }
    // Forgets the kept texts (after a display template change).
    void clearTextCache();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private Q_SLOTS:
    void forgetAll();
    void forgetChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void forgetInserted(const QModelIndex &parent, int first, int last);
    void forgetRemoved(const QModelIndex &parent, int first, int last);

private:
    const QVariant &sortKey(int sourceRow) const;
    const QString &text(int sourceRow) const;
    // Tests rows for the needle until the pass ends or budgetMs are spent,
    // then shows its result or goes on in the next slice.
    void scan(int budgetMs);
    // The rows changed under the last result and under the pass.
    void forgetMatches();

    QString m_needle; // asked for
    QString shown;    // the needle of `matches`, the filter in force
    // Rows matching `shown`; empty when not known (rows came or went since).
    QBitArray matches;
    // The pass under way: rows matching m_needle up to scanRow, testing
    // only those in `matches` when narrowing.
    QBitArray scanned;
    int scanRow = 0;
    bool narrowing = false;
    QTimer scanTimer;
    mutable QVector<QString> texts;
    mutable QVector<QVariant> sortKeys;
    mutable int keyRole = -1;
    QMetaObject::Connection connections[6];
};

#endif // KCPLAYLISTPROXYMODEL_H
