#ifndef KIAUDIOPLAYERSKINREADER_H
#define KIAUDIOPLAYERSKINREADER_H

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

class KaBaseSkin;
class KcAudioPlayerSkin;
class KcSkinElement;
class KcSkinPixmap;
class KcSkinProperty;

// Moves a skin between its store (a package or a skin folder) and the skin
// model: whole skins, and one read and one write operation per node kind of
// the skin document, which the skin calls while it walks the document. Every
// operation answers false when it cannot do its work.
class KiAudioPlayerSkinReader
{
public:
    virtual ~KiAudioPlayerSkinReader() = default;

    virtual bool load(KcAudioPlayerSkin *skin, const QString &path, bool encrypted) = 0;
    virtual bool save(KcAudioPlayerSkin *skin, const QString &path, bool encrypted) = 0;
    virtual bool loadInfo(KaBaseSkin *skin, const QString &path, bool encrypted) = 0;
    virtual bool readPixmap(pugi::xml_node node, KcSkinPixmap *pixmap) = 0;
    virtual bool writePixmap(pugi::xml_node node, const KcSkinPixmap &pixmap, KcSkinElement *element) = 0;
    virtual bool readProperty(pugi::xml_node node, KcSkinProperty *property) = 0;
    virtual bool writeProperty(pugi::xml_node node, const KcSkinProperty &property) = 0;
    virtual bool readElement(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool writeElement(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool readContainer(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool writeContainer(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool readWindow(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool writeWindow(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool readGlobal(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool writeGlobal(pugi::xml_node node) = 0;
    virtual bool readMenu(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool writeMenu(pugi::xml_node node, KcSkinElement *element) = 0;
    virtual bool readFont(pugi::xml_node node, QString *name, QByteArray *file) = 0;
    virtual bool writeFont(pugi::xml_node node, const QString &name, const QByteArray &file) = 0;
};

#endif // KIAUDIOPLAYERSKINREADER_H
