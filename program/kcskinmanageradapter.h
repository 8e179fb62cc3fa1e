#ifndef KCSKINMANAGERADAPTER_H
#define KCSKINMANAGERADAPTER_H

#include "core/kiskincatalogue.h"

// Start-up's view of the skin manager: the player's skin factory, no cache
// of loaded skins and plain skin documents. GUI thread only.
class KcSkinManagerAdapter : public KiSkinCatalogue
{
public:
    void open(const QString &skinsPath, const QString &defaultSkinsPath) override;
    void dispose() override;
};

#endif // KCSKINMANAGERADAPTER_H
