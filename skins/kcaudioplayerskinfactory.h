#ifndef KCAUDIOPLAYERSKINFACTORY_H
#define KCAUDIOPLAYERSKINFACTORY_H

#include "skins/kcaudioplayerskin.h"
#include "skins/kiskinfactory.h"

// The player's skin factory; stateless.
class KcAudioPlayerSkinFactory : public KiSkinFactory
{
public:
    KcAudioPlayerSkin *createSkin() override;
};

#endif // KCAUDIOPLAYERSKINFACTORY_H
