#include "dialogs/kcassociationmanager.h"

#include "dialogs/kcassociationlibrary.h"

#include <algorithm>

KcAssociationManager *KcAssociationManager::instance()
{
    static KcAssociationManager *manager = new KcAssociationManager;
    return manager;
}

KcAssociationManager::KcAssociationManager(QObject *parent) : QObject(parent) {}

void KcAssociationManager::setLibrary(const KcAssociationLibrary *library)
{
    formatGroups.clear();
    for (const KcAssociationLibrary::Group &group : library->groups())
        formatGroups.append({group.name, group.patterns, Qt::Unchecked});
    updateGroupStates();
}

void KcAssociationManager::reloadLibrary()
{
    const KcAssociationLibrary library;
    setLibrary(&library);
}

void KcAssociationManager::addSupportedFormat(const QString &pattern)
{
    if (!KcAssociationLibrary().knows(pattern))
        return;
    supported.insert(pattern.toLower());
    emit signalSupportedFormatsChanged();
}

void KcAssociationManager::addSupportedFormats(QStringList patterns)
{
    for (const QString &pattern : std::as_const(patterns))
        supported.insert(pattern.toLower());
    emit signalSupportedFormatsChanged();
}

void KcAssociationManager::removeSupportedFormats(QStringList patterns)
{
    for (const QString &pattern : std::as_const(patterns))
        supported.remove(pattern.toLower());
    emit signalSupportedFormatsChanged();
}

QStringList KcAssociationManager::supportedFormats() const
{
    QStringList patterns(supported.cbegin(), supported.cend());
    patterns.sort();
    return patterns;
}

void KcAssociationManager::updateGroupStates()
{
    for (Group &group : formatGroups) {
        const auto ticked =
            std::count_if(group.patterns.cbegin(), group.patterns.cend(),
                          [this](const QString &pattern) { return supported.contains(pattern.toLower()); });
        group.state = ticked == 0                       ? Qt::Unchecked
                      : ticked == group.patterns.size() ? Qt::Checked
                                                        : Qt::PartiallyChecked;
    }
}
