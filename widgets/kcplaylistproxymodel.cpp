#include "widgets/kcplaylistproxymodel.h"

#include <QElapsedTimer>

#include <utility>

namespace
{

// A keystroke's pass runs this long at once, then yields to the event loop.
constexpr int sliceMs = 25;

} // namespace

KcPlaylistProxyModel::KcPlaylistProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    scanTimer.setSingleShot(true);
    scanTimer.setInterval(0);
    connect(&scanTimer, &QTimer::timeout, this, [this] { scan(sliceMs); });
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
        // Rows that come or go shift the kept texts once they have: the base
        // class may still map the rows as they were before.
        connections[1] =
            connect(model, &QAbstractItemModel::rowsInserted, this, &KcPlaylistProxyModel::forgetInserted);
        connections[2] =
            connect(model, &QAbstractItemModel::rowsRemoved, this, &KcPlaylistProxyModel::forgetRemoved);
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
    scanTimer.stop();
    if (needle.isEmpty()) {
        shown.clear();
        matches.clear();
        invalidate();
        return;
    }
    // A text holding the needle holds each part of it: only the rows that
    // matched the last needle can match a longer one.
    scanned = QBitArray(sourceModel() ? sourceModel()->rowCount() : 0);
    narrowing = !shown.isEmpty() && matches.size() == scanned.size() &&
                needle.contains(shown, filterCaseSensitivity());
    scanRow = 0;
    scan(sliceMs);
}

void KcPlaylistProxyModel::scan(int budgetMs)
{
    QElapsedTimer timer;
    timer.start();
    // Rows that came or went since the last slice start the pass anew.
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    if (scanned.size() != rows) {
        scanned = QBitArray(rows);
        scanRow = 0;
        narrowing = false;
    }
    while (scanRow < rows) {
        if (!narrowing || matches.testBit(scanRow))
            scanned.setBit(scanRow, text(scanRow).contains(m_needle, filterCaseSensitivity()));
        ++scanRow;
        if (scanRow % 512 == 0 && scanRow < rows && timer.elapsed() >= budgetMs) {
            scanTimer.start();
            return;
        }
    }
    matches = std::exchange(scanned, QBitArray());
    shown = m_needle;
    // One layout change; the interval-wise refiltering of a changed filter
    // costs seconds over scattered matches in long lists.
    invalidate();
}

void KcPlaylistProxyModel::forgetMatches()
{
    matches.clear();
    if (scanTimer.isActive()) {
        narrowing = false;
        scanned.clear();
        scanRow = 0;
    }
}

void KcPlaylistProxyModel::clearTextCache()
{
    texts.clear();
    forgetMatches();
}

void KcPlaylistProxyModel::forgetAll()
{
    texts.clear();
    sortKeys.clear();
    forgetMatches();
}

void KcPlaylistProxyModel::forgetChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    forgetMatches();
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (row < texts.size())
            texts[row] = QString();
        if (row < sortKeys.size())
            sortKeys[row] = QVariant();
    }
}

void KcPlaylistProxyModel::forgetInserted(const QModelIndex &, int first, int last)
{
    forgetMatches();
    if (first < texts.size())
        texts.insert(first, last - first + 1, QString());
    if (first < sortKeys.size())
        sortKeys.insert(first, last - first + 1, QVariant());
}

void KcPlaylistProxyModel::forgetRemoved(const QModelIndex &, int first, int last)
{
    forgetMatches();
    if (first < texts.size())
        texts.remove(first, std::min<int>(last + 1, int(texts.size())) - first);
    if (first < sortKeys.size())
        sortKeys.remove(first, std::min<int>(last + 1, int(sortKeys.size())) - first);
}

const QString &KcPlaylistProxyModel::text(int sourceRow) const
{
    if (texts.size() <= sourceRow)
        texts.resize(sourceModel()->rowCount());
    QString &text = texts[sourceRow];
    if (text.isNull()) {
        text = sourceModel()->index(sourceRow, 0).data(filterRole()).toString();
        if (text.isNull())
            text = QLatin1String("");
    }
    return text;
}

bool KcPlaylistProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (shown.isEmpty())
        return true;
    if (sourceRow < matches.size())
        return matches.testBit(sourceRow);
    return text(sourceRow).contains(shown, filterCaseSensitivity());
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
