/*
 * Makes each skin without a parent, so the caller owns it.
 */
#include "skins/kcaudioplayerskinfactory.h"

#include "skins/kcaudioplayerskin.h"

KcAudioPlayerSkin *KcAudioPlayerSkinFactory::createSkin()
{
    return new KcAudioPlayerSkin;
}
