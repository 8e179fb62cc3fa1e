#ifndef KCPLAYLISTPROXYMODEL_H
#define KCPLAYLISTPROXYMODEL_H

#include <QSortFilterProxyModel>
#include <QVariant>
#include <QVector>

// The sorting and quick-filter proxy of the playlist view. The filter keeps
// the rows whose filter role text (the formatted first line) contains the
// needle, ignoring case; a new needle is one pass over the rows. The texts
// and the sort keys are read from the source once per row and kept until
// the row changes, rows come or go, or the source lays out again. GUI
// thread only.
class KcPlaylistProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit KcPlaylistProxyModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    // "" shows every row.
    void setNeedle(const QString &needle);
    QString needle() const { return m_needle; }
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

    QString m_needle;
    mutable QVector<QString> texts;
    mutable QVector<QVariant> sortKeys;
    mutable int keyRole = -1;
    QMetaObject::Connection connections[6];
};

#endif // KCPLAYLISTPROXYMODEL_H
