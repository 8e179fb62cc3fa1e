#ifndef KIASSOCIATIONLIBRARY_H
#define KIASSOCIATIONLIBRARY_H

#include <QList>
#include <QPair>
#include <QString>

#include "dialogs/kcassociationentry.h"

namespace sdk::association
{

// Where the file types the player offers to be associated with come from:
// the groups as (id, display name) and the formats, both in display order.
class KiAssociationLibrary
{
public:
    virtual ~KiAssociationLibrary() = default;

    virtual QList<QPair<int, QString>> groups() const = 0;
    // Newly allocated entries that the caller owns and deletes.
    virtual QList<KcAssociationEntry *> formats() const = 0;
};

} // namespace sdk::association

#endif // KIASSOCIATIONLIBRARY_H
