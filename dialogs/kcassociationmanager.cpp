/*
 * Keeps the rows as two parallel lists, entries and check states, that share one index. setLibrary
 * fills both from a library and the store; clicks arrive through toggleState or
 * switchTypeCheckState and change states through setState, which emits the signals; apply() hands
 * the result to the store. The supported patterns are kept apart from the rows and survive a
 * rebuild. A pattern has to match an existing row to be added, so the library is set before
 * plug-ins report their formats.
 */
#include "dialogs/kcassociationmanager.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "common/kcsystemfunctions.h"
#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcxdgassociationstore.h"
#include "dialogs/kiassociationlibrary.h"

namespace
{
bool isHeader(const KcAssociationEntry *entry)
{
    return entry->group == 0;
}
} // namespace

KcAssociationManager *KcAssociationManager::instance()
{
    static KcAssociationManager *manager = new KcAssociationManager;
    return manager;
}

KcAssociationManager::KcAssociationManager(QObject *parent)
    : QObject(parent),
      store(std::make_unique<KcXdgAssociationStore>(
          desktopId(), QStandardPaths::findExecutable(QStringLiteral("update-mime-database")),
          QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"))))
{
    // With interval 0 the timer fires when control returns to the event loop. Starting it again
    // while it is pending still gives one timeout, so a burst of changes ends in a single
    // registration.
    registration.setSingleShot(true);
    registration.setInterval(0);
    connect(&registration, &QTimer::timeout, this, &KcAssociationManager::registerSupported);
}

KcAssociationManager::~KcAssociationManager()
{
    clearEntries();
}

// The replacement must not be null, as the other methods use the store unchecked. Rows keep the
// states read from the previous store until setLibrary runs again.
void KcAssociationManager::setStore(std::unique_ptr<KiAssociationStore> replacement)
{
    store = std::move(replacement);
}

// Both lists are emptied together to keep their indexes matched. Pointers obtained from entries()
// dangle after this.
void KcAssociationManager::clearEntries()
{
    qDeleteAll(entryList);
    entryList.clear();
    states.clear();
}

QString KcAssociationManager::progId() const
{
    return QStringLiteral("Tormalin.") + QCoreApplication::applicationName() + QStringLiteral(".v") +
           QCoreApplication::applicationVersion();
}

void KcAssociationManager::setLibrary(const sdk::association::KiAssociationLibrary *library)
{
    groupList = library->groups();
    clearEntries();
    const QList<KcAssociationEntry *> formats = library->formats();

    // Header positions, remembered because a header's state can be worked out only after the
    // states of its formats are known. Groups 1 and 2 with two and one formats give rows header,
    // format, format, header, format and the positions 0 and 3.
    QList<int> headers;
    for (const QPair<int, QString> &group : std::as_const(groupList)) {
        headers.append(int(entryList.size()));
        auto *header = new KcAssociationEntry;
        header->name = group.second;
        header->pattern = QString::number(group.first);
        entryList.append(header);
        // The rows are copies, so the library's own entries can be deleted at the end. A format
        // whose group is not listed gets no row.
        for (const KcAssociationEntry *format : formats) {
            if (format->group == group.first)
                entryList.append(new KcAssociationEntry(*format));
        }
    }

    QStringList keys;
    for (const KcAssociationEntry *entry : std::as_const(entryList)) {
        if (!isHeader(entry))
            keys.append(store->associationKey(entry->pattern));
    }
    registration.start();
    const QList<bool> associated = store->associated(keys);
    // Counts format rows only: the short circuit below skips the increment on headers, which have
    // no key in the query. value() yields false if the store's answer is too short. States are
    // appended directly, as setState would refuse rows that no plug-in supports yet.
    qsizetype format = 0;
    for (const KcAssociationEntry *entry : std::as_const(entryList))
        states.append(!isHeader(entry) && associated.value(format++) ? Qt::Checked : Qt::Unchecked);
    for (int header : std::as_const(headers))
        updateGroupState(header);
    qDeleteAll(formats);
}

void KcAssociationManager::registerSupported()
{
    QList<KcAssociationEntry *> supported;
    for (KcAssociationEntry *entry : std::as_const(entryList)) {
        if (!isHeader(entry) && isSupported(entry->pattern))
            supported.append(entry);
    }
    // The list borrows its pointers; the entries still belong to entryList.
    store->registerHandler(supported);
}

// Replaces the check states by what the store reports, so ticks not yet applied are lost.
void KcAssociationManager::reloadLibrary()
{
    const KcAssociationLibrary library;
    setLibrary(&library);
}

KcAssociationEntry KcAssociationManager::entry(int index) const
{
    return index >= 0 && index < entryList.size() ? *entryList[index] : KcAssociationEntry();
}

Qt::CheckState KcAssociationManager::state(int index) const
{
    return index >= 0 && index < states.size() ? states[index] : Qt::Unchecked;
}

// The single gate for changing a state once the rows are built. Headers may take any state; a
// format row changes only while its pattern is supported. Setting the present state again emits
// nothing. The header and rows with the same key are left to the caller.
void KcAssociationManager::setState(int index, Qt::CheckState state)
{
    if (index < 0 || index >= entryList.size() || index >= states.size())
        return;
    const KcAssociationEntry *row = entryList[index];
    if (!isHeader(row) && !isSupported(row->pattern))
        return;
    if (states[index] == state)
        return;
    states[index] = state;
    Q_EMIT stateChanged(index);
    if (isHeader(row))
        Q_EMIT groupStateChanged(row->pattern.toInt(), state);
}

// Walks up to the nearest header; a header's index comes back unchanged, and -1 means there is
// none above. The index must be below the row count.
int KcAssociationManager::headerOf(int index) const
{
    while (index >= 0 && !isHeader(entryList[index]))
        --index;
    return index;
}

void KcAssociationManager::updateGroupState(int index)
{
    if (index < 0 || index >= entryList.size())
        return;
    const int header = headerOf(index);
    if (header < 0)
        return;
    bool anyChecked = false;
    bool anyUnchecked = false;
    for (int row = header + 1; row < entryList.size() && !isHeader(entryList[row]); ++row) {
        // An unsupported row cannot be ticked, so counting it could hold the group at partially
        // checked for good.
        if (!isSupported(entryList[row]->pattern))
            continue;
        anyChecked |= states[row] == Qt::Checked;
        anyUnchecked |= states[row] == Qt::Unchecked;
    }
    // One checked and one unchecked row set both flags and give a partial header. A group without
    // supported rows sets neither and ends unchecked.
    setState(header, !anyChecked ? Qt::Unchecked : anyUnchecked ? Qt::PartiallyChecked : Qt::Checked);
}

// Adding or removing supported patterns changes which rows count but leaves the headers as they
// are; this works them out again.
void KcAssociationManager::updateGroupStates()
{
    for (int row = 0; row < entryList.size(); ++row) {
        if (isHeader(entryList[row]))
            updateGroupState(row);
    }
}

bool KcAssociationManager::toggleState(int index)
{
    if (index < 0 || index >= states.size() || index >= entryList.size())
        return false;
    const KcAssociationEntry *row = entryList[index];
    if (isHeader(row)) {
        switchTypeCheckState(row->pattern.toInt());
        return true;
    }

    const Qt::CheckState next = states[index] == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // Formats kept under one association key can only be ticked together.
    const QString key = store->associationKey(row->pattern);
    // Rows with one key may lie in different groups. Collecting the headers in a set updates each
    // of them once, after all rows have changed.
    QSet<int> groupsTouched;
    for (int other = 0; other < entryList.size(); ++other) {
        // The clicked row is matched by index, so it toggles even when its key is empty; an empty
        // key links it to no other row.
        if (other == index || (!isHeader(entryList[other]) && !key.isEmpty() &&
                               store->associationKey(entryList[other]->pattern) == key)) {
            setState(other, next);
            groupsTouched.insert(headerOf(other));
        }
    }
    for (int header : std::as_const(groupsTouched))
        updateGroupState(header);
    return true;
}

bool KcAssociationManager::switchTypeCheckState(int type)
{
    if (states.size() != entryList.size())
        return false;
    int header = -1;
    for (int row = 0; row < entryList.size(); ++row) {
        if (isHeader(entryList[row]) && entryList[row]->pattern.toInt() == type) {
            header = row;
            break;
        }
    }
    if (header < 0)
        return false;
    // Partially checked counts as not checked: a click on a mixed group ticks it, and the next
    // click clears it. Unsupported rows keep their state, because setState refuses them.
    const Qt::CheckState next = states[header] == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    setState(header, next);
    for (int row = header + 1; row < entryList.size() && !isHeader(entryList[row]); ++row)
        setState(row, next);
    return true;
}

void KcAssociationManager::apply()
{
    // A key is decided by its supported rows; one with none is given up:
    // the player no longer opens such files.
    QMap<QString, bool> choices;
    for (int row = 0; row < entryList.size(); ++row) {
        const KcAssociationEntry *entry = entryList[row];
        const QString key = isHeader(entry) ? QString() : store->associationKey(entry->pattern);
        if (key.isEmpty())
            continue;
        // Supported rows sharing a key are combined by "or": unchecked, checked, unchecked gives
        // false, true, true. An unsupported row adds false only where the key is still absent, so
        // the order of the rows does not affect the result.
        if (isSupported(entry->pattern))
            choices.insert(key, states[row] == Qt::Checked || choices.value(key));
        else if (!choices.contains(key))
            choices.insert(key, false);
    }
    store->setAssociated(choices);
}

int KcAssociationManager::formatRow(const QString &pattern) const
{
    for (int row = 0; row < entryList.size(); ++row) {
        if (!isHeader(entryList[row]) && entryList[row]->pattern == pattern)
            return row;
    }
    return -1;
}

void KcAssociationManager::addSupportedFormat(const QString &pattern)
{
    const int row = formatRow(pattern);
    if (row < 0)
        return;
    supportedFormats.append(pattern);
    // Patterns of one format, such as "*.aiff" and "*.aif", gather under its name and group. Names
    // are not translated, so these keys stay valid after a language change.
    filterPatterns[{entryList[row]->name, entryList[row]->group}].insert(pattern);
    registration.start();
    Q_EMIT signalSupportedFormatsChanged();
}

void KcAssociationManager::addSupportedFormats(QStringList patterns)
{
    for (const QString &pattern : std::as_const(patterns))
        addSupportedFormat(pattern);
    // Sent in addition to the signal for each known pattern, and also when the list is empty.
    Q_EMIT signalSupportedFormatsChanged();
}

void KcAssociationManager::removeSupportedFormat(const QString &pattern)
{
    const int row = formatRow(pattern);
    if (row < 0)
        return;
    supportedFormats.removeOne(pattern);
    const QPair<QString, int> key(entryList[row]->name, entryList[row]->group);
    const auto it = filterPatterns.find(key);
    if (it != filterPatterns.end()) {
        it->remove(pattern);
        // An emptied set would otherwise show up in the file dialog as a format with empty
        // brackets.
        if (it->isEmpty())
            filterPatterns.erase(it);
    }
    registration.start();
    Q_EMIT signalSupportedFormatsChanged();
}

void KcAssociationManager::removeSupportedFormats(QStringList patterns)
{
    for (const QString &pattern : std::as_const(patterns))
        removeSupportedFormat(pattern);
    Q_EMIT signalSupportedFormatsChanged();
}

bool KcAssociationManager::isSupported(const QString &pattern) const
{
    return supportedFormats.contains(pattern);
}

QString KcAssociationManager::fileDialogFilter(int group) const
{
    QString result;
    QString all;
    // The map yields formats sorted by name. With "*.pls" and "*.cue" supported, group 2 gives
    // "All formats (*.cue;*.pls;);;Cue sheet (*.cue);;PLS (*.pls);;". The result ends in ";;" in
    // any case.
    for (auto it = filterPatterns.cbegin(); it != filterPatterns.cend(); ++it) {
        if (it.key().second != group)
            continue;
        const QStringList patterns(it->cbegin(), it->cend());
        const QString joined = patterns.join(QLatin1Char(';'));
        result += it.key().first + QStringLiteral(" (") + joined + QStringLiteral(");;");
        all += joined + QLatin1Char(';');
    }
    return QStringLiteral("%1 (%2);;").arg(tr("All formats"), all) + result;
}
