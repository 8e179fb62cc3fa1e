#ifndef KISKINFACTORY_H
#define KISKINFACTORY_H

class KcAudioPlayerSkin;

// Makes the skin objects of the skin manager, which owns the factory.
class KiSkinFactory
{
public:
    virtual ~KiSkinFactory() = default;
    // A new, empty skin owned by the caller.
    virtual KcAudioPlayerSkin *createSkin() = 0;
};

#endif // KISKINFACTORY_H
