#ifndef KIASSOCIATIONSTORE_H
#define KIASSOCIATIONSTORE_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "dialogs/kcassociationentry.h"

// Where the desktop keeps the file-type associations, as the association
// manager sees it: formats map to association keys (formats sharing a key
// are associated together), the program registers itself as a handler of
// every format, and each key is ours or not. GUI thread only.
class KiAssociationStore
{
public:
    virtual ~KiAssociationStore() = default;

    // The key a format's association lives under.
    virtual QString associationKey(const QString &pattern) const = 0;
    // Declares the program a handler of these formats and of no other.
    virtual void registerHandler(const QList<KcAssociationEntry *> &formats) = 0;
    // For each key, whether the files of that key open with this program.
    virtual QList<bool> associated(const QStringList &keys) const = 0;
    // Makes each key of choices ours (true) or removes only this program
    // from it (false); keys not named are left as they are.
    virtual void setAssociated(const QMap<QString, bool> &choices) = 0;
};

#endif // KIASSOCIATIONSTORE_H
