#ifndef KCASSOCIATIONLIBRARY_H
#define KCASSOCIATIONLIBRARY_H

#include "dialogs/kiassociationlibrary.h"

// The player's built-in table of associable formats in three groups
// ("Audio", "Playlists", "Skins"): only audio, no video container. Pictures and icons come from "assoc.rcc"
// in the current folder (the program folder); each format's icon file is
// put once into the "icons" folder of the per-user data folder and never
// overwritten. Without the resource file the pictures are null and no icon
// file is written. Stateless; GUI thread only (it registers a resource).
class KcAssociationLibrary : public sdk::association::KiAssociationLibrary
{
public:
    QList<QPair<int, QString>> groups() const override;
    QList<KcAssociationEntry *> formats() const override;
};

#endif // KCASSOCIATIONLIBRARY_H
