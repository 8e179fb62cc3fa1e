#ifndef KISKINFACTORY_H
#define KISKINFACTORY_H

class KaBaseSkin;

// Makes the skin objects of the skin manager, which owns the factory.
class KiSkinFactory
{
public:
    virtual ~KiSkinFactory() = default;
    // A new, empty skin without parent, owned by the caller.
    virtual KaBaseSkin *createSkin() = 0;
};

#endif // KISKINFACTORY_H
