#ifndef KCAUDIOPLAYERSKIN_H
#define KCAUDIOPLAYERSKIN_H

#include "skins/kabaseskin.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>

#include <pugixml.hpp>

class KcSkinElement;
class KiAudioPlayerSkinReader;

// The player's skin: every window, container, menu and element of a skin
// document as a KcSkinElement, and the skin's font files. Made by
// KcAudioPlayerSkinFactory; its owner deletes it, and with it every element
// (widgets hold elements by pointer and must not outlive the skin).
//
// The global section, menus, windows and containers are kept by id; the
// containers of each window and the elements of each window and container
// by parent. Among equal keys the one added last comes first. Every element
// read is completed with the properties and picture roles of its kind, so
// widgets find them all (absent ones invalid or empty).
//
// load fails on a document without "global", a window or menu with unknown
// words, or a property, picture or font that cannot be read; a failed skin
// is partly filled and is only good for deleting. A second load adds to the
// first. GUI thread only.
class KcAudioPlayerSkin : public KaBaseSkin
{
    Q_OBJECT

public:
    explicit KcAudioPlayerSkin(QObject *parent = nullptr);
    ~KcAudioPlayerSkin() override;

    // path names a package, or a skin folder's "skin.xml". A skin never
    // loaded is saved as a package.
    bool load(const QString &path, bool encrypted) override;
    bool save(const QString &path, bool encrypted) override;
    bool loadInfo(const QString &path, bool encrypted) override;

    bool serialize(KcXmlSerializer *serializer) override;
    bool deserialize(KcXmlSerializer *serializer) override;

    // The children of parent, the one added last first; empty without any.
    QList<KcSkinElement *> childElements(KcSkinElement *parent) const;
    // The element added last under id, or null.
    KcSkinElement *element(int id) const;
    // Tints the pictures, the fonts and the colours (all but the separator
    // colour, which cuts pictures) of every element marked Multicolored with
    // color; an invalid color removes the tint. Fonts become 12-pixel fonts
    // in the process.
    void setColor(const QColor &color);

    KiAudioPlayerSkinReader *reader = nullptr;
    QMultiMap<int, KcSkinElement *> elementsById;
    QMultiMap<KcSkinElement *, KcSkinElement *> childrenByParent;
    // Font files by font name.
    QMap<QString, QByteArray> fonts;

private:
    // The colours as read, by element and property, once a tint was set.
    QHash<std::pair<KcSkinElement *, int>, QColor> untintedColors;

    void createReader(bool package);
    static void complete(KcSkinElement *element);
    bool readChildren(pugi::xml_node node, KcSkinElement *element);
    bool readElements(pugi::xml_node node, KcSkinElement *parent);
    bool readFonts(pugi::xml_node node);
    bool writeChildren(pugi::xml_node node, KcSkinElement *element);
    bool writeElements(pugi::xml_node node, KcSkinElement *parent);
};

#endif // KCAUDIOPLAYERSKIN_H
