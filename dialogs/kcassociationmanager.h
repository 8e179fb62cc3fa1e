#ifndef KCASSOCIATIONMANAGER_H
#define KCASSOCIATIONMANAGER_H

#include "core/kifileassociations.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class KcAssociationLibrary;

// The file types the player offers to be associated with: the format
// groups of the association library, the patterns the loaded plug-ins (and
// the skin packages) support, and each group's check state. One per process, created on first use, never
// destroyed. GUI thread only.
class KcAssociationManager : public QObject, public KiFileAssociations
{
    Q_OBJECT
public:
    struct Group {
        QString name;
        QStringList patterns;
        Qt::CheckState state = Qt::Unchecked;
    };

    static KcAssociationManager *instance();

    // Rebuilds the groups from library; the caller keeps the library.
    void setLibrary(const KcAssociationLibrary *library);
    // Adds a pattern the library knows, announcing the change.
    void addSupportedFormat(const QString &pattern);
    // Add or remove each pattern, then announce once.
    void addSupportedFormats(QStringList patterns) override;
    void removeSupportedFormats(QStringList patterns) override;
    // Reads the groups again in the current language.
    void reloadLibrary() override;
    // Each group's state: all, some or none of its formats ticked; a format
    // is ticked while a loaded plug-in supports it.
    void updateGroupStates();

    QStringList supportedFormats() const;
    QList<Group> groups() const { return formatGroups; }

Q_SIGNALS:
    void signalSupportedFormatsChanged();

private:
    explicit KcAssociationManager(QObject *parent = nullptr);

    QList<Group> formatGroups;
    QSet<QString> supported;
};

#endif // KCASSOCIATIONMANAGER_H
