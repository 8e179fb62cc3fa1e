#ifndef KCASSOCIATIONLIBRARY_H
#define KCASSOCIATIONLIBRARY_H

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The file types the player can be associated with, as translated format
// groups of patterns. Stateless; made for each KcAssociationManager::setLibrary
// call, so that the group names follow the current language.
class KcAssociationLibrary
{
    Q_DECLARE_TR_FUNCTIONS(KcAssociationLibrary)
public:
    struct Group {
        QString name;
        QStringList patterns;
    };

    QList<Group> groups() const;
    bool knows(const QString &pattern) const;
};

#endif // KCASSOCIATIONLIBRARY_H
