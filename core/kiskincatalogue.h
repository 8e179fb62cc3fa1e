#ifndef KISKINCATALOGUE_H
#define KISKINCATALOGUE_H

class QString;

// What start-up and shutdown ask of the skins, implemented above the core by
// the program. GUI thread only.
class KiSkinCatalogue
{
public:
    virtual ~KiSkinCatalogue() = default;

    // Sets the catalogue up over the skins folder and the default skins
    // folder, both relative to the program folder.
    virtual void open(const QString &skinsPath, const QString &defaultSkinsPath) = 0;
    // Deletes the catalogue and the skins it holds at once, when it exists.
    virtual void dispose() = 0;
};

#endif // KISKINCATALOGUE_H
