#include "widgets/kcplaylistproxymodel.h"

KcPlaylistProxyModel::KcPlaylistProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void KcPlaylistProxyModel::setSourceModel(QAbstractItemModel *model)
{
    for (QMetaObject::Connection &connection : connections)
        disconnect(connection);
    forgetAll();
    // Connected before the base class's own handlers, so that they read
    // fresh texts and keys when they filter or sort the changed rows.
    if (model) {
        connections[0] =
            connect(model, &QAbstractItemModel::dataChanged, this, &KcPlaylistProxyModel::forgetChanged);
        connections[1] = connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                 &KcPlaylistProxyModel::forgetInserted);
        connections[2] = connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                 &KcPlaylistProxyModel::forgetRemoved);
        connections[3] = connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                                 &KcPlaylistProxyModel::forgetAll);
        connections[4] =
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &KcPlaylistProxyModel::forgetAll);
        connections[5] =
            connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, &KcPlaylistProxyModel::forgetAll);
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void KcPlaylistProxyModel::setNeedle(const QString &needle)
{
    m_needle = needle;
    // One layout change and one pass; the interval-wise refiltering of a
    // changed filter costs seconds over scattered matches in long lists.
    invalidate();
}

void KcPlaylistProxyModel::clearTextCache()
{
    texts.clear();
}

void KcPlaylistProxyModel::forgetAll()
{
    texts.clear();
    sortKeys.clear();
}

void KcPlaylistProxyModel::forgetChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (row < texts.size())
            texts[row] = QString();
        if (row < sortKeys.size())
            sortKeys[row] = QVariant();
    }
}

void KcPlaylistProxyModel::forgetInserted(const QModelIndex &, int first, int last)
{
    if (first < texts.size())
        texts.insert(first, last - first + 1, QString());
    if (first < sortKeys.size())
        sortKeys.insert(first, last - first + 1, QVariant());
}

void KcPlaylistProxyModel::forgetRemoved(const QModelIndex &, int first, int last)
{
    if (first < texts.size())
        texts.remove(first, std::min<int>(last + 1, int(texts.size())) - first);
    if (first < sortKeys.size())
        sortKeys.remove(first, std::min<int>(last + 1, int(sortKeys.size())) - first);
}

bool KcPlaylistProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_needle.isEmpty())
        return true;
    if (texts.size() <= sourceRow)
        texts.resize(sourceModel()->rowCount(sourceParent));
    QString &text = texts[sourceRow];
    if (text.isNull()) {
        text = sourceModel()->index(sourceRow, 0, sourceParent).data(filterRole()).toString();
        if (text.isNull())
            text = QLatin1String("");
    }
    return text.contains(m_needle, filterCaseSensitivity());
}

const QVariant &KcPlaylistProxyModel::sortKey(int sourceRow) const
{
    if (keyRole != sortRole()) {
        sortKeys.clear();
        keyRole = sortRole();
    }
    if (sortKeys.size() <= sourceRow)
        sortKeys.resize(sourceModel()->rowCount());
    QVariant &key = sortKeys[sourceRow];
    if (!key.isValid()) {
        key = sourceModel()->index(sourceRow, 0).data(keyRole);
        if (!key.isValid())
            key = QVariant(QLatin1String(""));
    }
    return key;
}

bool KcPlaylistProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant &a = sortKey(left.row());
    const QVariant &b = sortKey(right.row());
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), sortCaseSensitivity()) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}
