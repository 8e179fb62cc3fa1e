/*
 * Builds the skin's elements from a document, writes them back and tints them. load, save and
 * loadInfo hand the skin to a reader, which createReader makes on first need; deserialize and
 * serialize walk the document's nodes and leave the decoding or writing of a single node to that
 * reader. Elements are held in two maps, by id and by parent, which together own them. An element
 * is read, completed and entered in a map before its properties and pictures are read. setColor
 * works on whatever the maps hold, so it has to follow a load.
 */
#include "skins/kcaudioplayerskin.h"

#include "common/kcxmlserializer.h"
#include "skins/kcadvancedimage.h"
#include "skins/kcaudioplayerskinreader.h"
#include "skins/kccoloredfont.h"
#include "skins/kcimageutils.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinelementschema.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinproperty.h"

#include <QSet>

KcAudioPlayerSkin::KcAudioPlayerSkin(QObject *parent) : KaBaseSkin(parent) {}

KcAudioPlayerSkin::~KcAudioPlayerSkin()
{
    delete reader;
    // A container is in both maps, as is each further element entered twice, so the pointers are
    // gathered in a set first and each is deleted once.
    QSet<KcSkinElement *> elements;
    for (KcSkinElement *element : std::as_const(elementsById))
        elements.insert(element);
    for (KcSkinElement *element : std::as_const(childrenByParent))
        elements.insert(element);
    qDeleteAll(elements);
}

// Only the first call makes a reader, so package counts only then: a save after a load goes on
// with the reader that load made.
void KcAudioPlayerSkin::createReader(bool package)
{
    if (reader)
        return;
    auto *created = new KcAudioPlayerSkinReader;
    created->package = package;
    reader = created;
}

bool KcAudioPlayerSkin::load(const QString &path, bool encrypted)
{
    createReader(false);
    const bool loaded = reader->load(this, path, encrypted);
    // The member has the interface's type, while refusal belongs to this one implementation. With
    // another reader the text stays empty, and a successful load clears an earlier one.
    const auto *own = dynamic_cast<const KcAudioPlayerSkinReader *>(reader);
    refusal = loaded || !own ? QString() : own->refusal;
    return loaded;
}

bool KcAudioPlayerSkin::save(const QString &path, bool encrypted)
{
    createReader(true);
    return reader->save(this, path, encrypted);
}

bool KcAudioPlayerSkin::loadInfo(const QString &path, bool encrypted)
{
    createReader(false);
    const bool loaded = reader->loadInfo(this, path, encrypted);
    const auto *own = dynamic_cast<const KcAudioPlayerSkinReader *>(reader);
    refusal = loaded || !own ? QString() : own->refusal;
    return loaded;
}

QList<KcSkinElement *> KcAudioPlayerSkin::childElements(KcSkinElement *parent) const
{
    return childrenByParent.values(parent);
}

KcSkinElement *KcAudioPlayerSkin::element(int id) const
{
    return elementsById.value(id, nullptr);
}

// Needs element->id, which selects the lists of properties and roles, so it runs after the reader
// has filled the element. What the element already holds is left alone.
void KcAudioPlayerSkin::complete(KcSkinElement *element)
{
    for (int id : skinElementPropertyIds(element->id)) {
        if (!element->properties.contains(id)) {
            KcSkinProperty property;
            property.id = id;
            property.valueType = defaultValueType(id);
            element->insertProperty(property);
        }
    }
    for (int role : skinElementPixmapRoles(element->id)) {
        if (!element->pixmaps.contains(role)) {
            KcSkinPixmap pixmap;
            // The image is null until a picture is loaded, so its pixmap() answers null. The 0
            // turns the timed dropping of pixmaps off.
            pixmap.image = new KcAdvancedImage(0);
            pixmap.role = role;
            element->setPixmap(pixmap);
        }
    }
}

// Until an element is in a map nothing else owns it, so a failed read deletes it on the spot. Once
// it is entered the destructor frees it, and the later returns need no cleanup.
bool KcAudioPlayerSkin::deserialize(KcXmlSerializer *serializer)
{
    KaBaseSkin::deserialize(serializer);
    createReader(false);
    const pugi::xml_node root = serializer->rootElement();

    const pugi::xml_node globalNode = root.child("global");
    auto *global = new KcSkinElement;
    if (!reader->readGlobal(globalNode, global)) {
        delete global;
        return false;
    }
    complete(global);
    elementsById.insert(global->id, global);
    if (!readChildren(globalNode, global) || !readFonts(globalNode))
        return false;

    // A document without "menus" gives an empty node and the loop does not run; the same holds for
    // "windows" below.
    for (pugi::xml_node node : root.child("menus").children("menu")) {
        auto *menu = new KcSkinElement;
        if (!reader->readMenu(node, menu)) {
            delete menu;
            return false;
        }
        complete(menu);
        elementsById.insert(menu->id, menu);
        if (!readChildren(node, menu))
            return false;
    }

    for (pugi::xml_node node : root.child("windows").children("window")) {
        auto *window = new KcSkinElement;
        if (!reader->readWindow(node, window)) {
            delete window;
            return false;
        }
        complete(window);
        elementsById.insert(window->id, window);
        for (pugi::xml_node containerNode : node.child("containers").children("container")) {
            auto *container = new KcSkinElement;
            // An unreadable container is skipped together with its elements, and loading goes on;
            // an unreadable window or menu ends it.
            if (!reader->readContainer(containerNode, container)) {
                delete container;
                continue;
            }
            complete(container);
            // Entered twice: by id, so that element() finds it, and under its window, so that
            // childElements() lists it.
            elementsById.insert(container->id, container);
            childrenByParent.insert(window, container);
            if (!readElements(containerNode, container) || !readChildren(containerNode, container))
                return false;
        }
        // The window's own elements are added after its containers. With containers A, B and
        // elements C, D, childElements(window) gives D, C, B, A.
        if (!readElements(node, window) || !readChildren(node, window))
            return false;
    }
    return true;
}

bool KcAudioPlayerSkin::readElements(pugi::xml_node node, KcSkinElement *parent)
{
    for (pugi::xml_node elementNode : node.child("elements").children("element")) {
        auto *element = new KcSkinElement;
        if (!reader->readElement(elementNode, element)) {
            delete element;
            continue;
        }
        complete(element);
        // Elements at this level are entered by parent only, so element() does not find them by
        // id.
        childrenByParent.insert(parent, element);
        if (!readChildren(elementNode, element))
            return false;
    }
    return true;
}

bool KcAudioPlayerSkin::readChildren(pugi::xml_node node, KcSkinElement *element)
{
    for (pugi::xml_node propertyNode : node.child("properties").children("property")) {
        KcSkinProperty property;
        if (!reader->readProperty(propertyNode, &property))
            return false;
        element->insertProperty(property);
    }
    for (pugi::xml_node pixmapNode : node.child("pixmaps").children("pixmap")) {
        KcSkinPixmap pixmap;
        if (!reader->readPixmap(pixmapNode, &pixmap))
            return false;
        element->setPixmap(pixmap);
    }
    return true;
}

bool KcAudioPlayerSkin::readFonts(pugi::xml_node node)
{
    // Fonts are replaced by each load, whereas elements add up. Of two fonts with the same name
    // the later one stays.
    fonts.clear();
    for (pugi::xml_node fontNode : node.child("fonts").children("font")) {
        QString fontName;
        QByteArray bytes;
        if (!reader->readFont(fontNode, &fontName, &bytes))
            return false;
        fonts.insert(fontName, bytes);
    }
    return true;
}

bool KcAudioPlayerSkin::serialize(KcXmlSerializer *serializer)
{
    KaBaseSkin::serialize(serializer);
    createReader(true);
    pugi::xml_node root = serializer->rootElement();

    // Writes one "global" per element held under this id. After two loads there are two, the newer
    // first, and deserialize reads only the first.
    for (KcSkinElement *global : elementsById.values(SkinIdGlobalSection)) {
        pugi::xml_node node = root.append_child("global");
        if (!reader->writeGlobal(node) || !writeChildren(node, global))
            return false;
        pugi::xml_node fontsNode = node.append_child("fonts");
        for (auto font = fonts.cbegin(); font != fonts.cend(); ++font) {
            if (!reader->writeFont(fontsNode.append_child("font"), font.key(), font.value()))
                return false;
        }
    }

    pugi::xml_node menus = root.append_child("menus");
    // The map runs by ascending id, so menus are written in that order and not in the order they
    // were read. It also holds windows and containers, hence the test of the type.
    for (KcSkinElement *menu : std::as_const(elementsById)) {
        if (menu->type == SkinTypeMenu) {
            pugi::xml_node node = menus.append_child("menu");
            if (!reader->writeMenu(node, menu) || !writeChildren(node, menu))
                return false;
        }
    }

    pugi::xml_node windows = root.append_child("windows");
    for (KcSkinElement *window : std::as_const(elementsById)) {
        if (window->type != SkinTypeWindow)
            continue;
        pugi::xml_node node = windows.append_child("window");
        if (!reader->writeWindow(node, window))
            return false;
        pugi::xml_node containers = node.append_child("containers");
        for (KcSkinElement *container : childElements(window)) {
            // A window's children mix containers with plain elements. The containers are written
            // here, the others by writeElements below.
            if (container->type != SkinTypeContainer)
                continue;
            pugi::xml_node containerNode = containers.append_child("container");
            if (!reader->writeContainer(containerNode, container) ||
                !writeElements(containerNode, container) || !writeChildren(containerNode, container))
                return false;
        }
        if (!writeElements(node, window) || !writeChildren(node, window))
            return false;
    }
    return true;
}

bool KcAudioPlayerSkin::writeElements(pugi::xml_node node, KcSkinElement *parent)
{
    pugi::xml_node elements = node.append_child("elements");
    for (KcSkinElement *element : childElements(parent)) {
        if (element->type == SkinTypeWindow || element->type == SkinTypeContainer)
            continue;
        pugi::xml_node elementNode = elements.append_child("element");
        if (!reader->writeElement(elementNode, element) || !writeChildren(elementNode, element))
            return false;
    }
    return true;
}

bool KcAudioPlayerSkin::writeChildren(pugi::xml_node node, KcSkinElement *element)
{
    pugi::xml_node properties = node.append_child("properties");
    for (const KcSkinProperty &property : std::as_const(element->properties)) {
        if (!reader->writeProperty(properties.append_child("property"), property))
            return false;
    }
    pugi::xml_node pixmaps = node.append_child("pixmaps");
    for (const KcSkinPixmap &pixmap : std::as_const(element->pixmaps)) {
        // Leaves out the empty pictures that complete() put in; the next load puts them in again.
        if (pixmap.role == 0 || !pixmap.image || pixmap.image->image.isNull())
            continue;
        if (!reader->writePixmap(pixmaps.append_child("pixmap"), pixmap, element))
            return false;
    }
    return true;
}

void KcAudioPlayerSkin::setColor(const QColor &color)
{
    const auto recolour = [this, &color](KcSkinElement *element) {
        // An element whose Multicolored property was never given a value has an invalid one here,
        // which converts to false.
        if (!element->property(SkinPropertyMulticolored).toBool())
            return;
        for (const KcSkinPixmap &pixmap : std::as_const(element->pixmaps)) {
            if (pixmap.image && pixmap.image->color != color) {
                pixmap.image->color = color;
                // Cached pixmaps are filed by scale alone, so those in the old colour would still
                // be handed out without this.
                pixmap.image->clearCache();
            }
        }
        for (int id : skinElementPropertyIds(element->id)) {
            // Picks the colours by their range of ids, so a property id added between these two is
            // tinted as well.
            if (id >= SkinPropertyColor && id <= SkinPropertyColorProgressBorder &&
                id != SkinPropertyColorSeparator) {
                const QVariant value = element->property(id);
                if (!value.isValid())
                    continue;
                // The first tint stores the colour as read, and each later one starts from that.
                // Red followed by blue thus gives the original tinted blue, not a mixture. A
                // colour set on the element by other means after the first tint is overwritten at
                // the next.
                const auto key = std::pair{element, id};
                if (!untintedColors.contains(key))
                    untintedColors.insert(key, value.value<QColor>());
                const QColor untinted = untintedColors.value(key);
                element->setProperty(id, color.isValid() ? colorizeColor(untinted, color) : untinted);
                continue;
            }
            if (id < SkinPropertyFont || id > SkinPropertyFontHint)
                continue;
            // A font needs no stored original: its overlay colour is replaced, not mixed with the
            // earlier one.
            KcColoredFont font(element->property(id).toString());
            font.overlayColor = color;
            font.blendedColor = QColor();
            element->setProperty(id, font.toString());
        }
    };
    for (KcSkinElement *element : std::as_const(elementsById))
        recolour(element);
    // Containers come up a second time here, with the same result: their pictures already have the
    // colour, so the caches stay, and their colours are worked out again from the stored
    // originals.
    for (KcSkinElement *element : std::as_const(childrenByParent))
        recolour(element);
}
