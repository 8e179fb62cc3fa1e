/*
 * Turns an SgSkin into a package of encoded pictures, font files and the "skin.xml" that refers to
 * them. sgPackSkin first walks the node trees, giving each picture a file name and adding its
 * bytes, then adds the fonts and finally the document. DocumentWriter produces that document by
 * recursion over the same trees and copies the file names from the pixmaps. Calling sgSkinDocument
 * on a skin whose pictures have not been through assignFiles therefore writes whatever names they
 * hold at that time.
 */
#include "sgskinwriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QPixmap>
#include <QVariant>
#include <QXmlStreamWriter>

namespace
{

// The jpeg flag alters only the bytes; assignFiles ends the file name in ".png" either way.
QByteArray encodeImage(const QImage &image, bool jpeg)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, jpeg ? "JPG" : "PNG");
    return bytes;
}

// Serialises the picture as a QVariant holding a QPixmap, then as base64 so that the binary data
// can stand in XML text. QPixmap needs a running QGuiApplication.
QString screenshotText(const QImage &image)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the byte layout independent of the default of the Qt release in
    // use.
    stream.setVersion(QDataStream::Qt_4_8);
    stream << QVariant(QPixmap::fromImage(image));
    return QString::fromLatin1(bytes.toBase64());
}

// Names the pictures of a node and its descendants and adds them to the package. The folder is
// handed down unchanged, so a whole tree shares one; a node named "Volume" with role "BasePixmap"
// yields "VolumeBasePixmap.png". Two nodes with the same name and role in one folder would get the
// same path.
void assignFiles(SgNode &node, const QString &folder, SgPackage &package)
{
    for (SgPixmap &pix : node.pixmaps) {
        pix.file = node.name() + pix.role + ".png";
        package.add(folder + '/' + pix.file, encodeImage(pix.image, pix.jpeg));
    }
    for (SgNode &c : node.containers)
        assignFiles(c, folder, package);
    for (SgNode &e : node.elements)
        assignFiles(e, folder, package);
}

class DocumentWriter
{
public:
    explicit DocumentWriter(QByteArray *out) : xml(out)
    {
        xml.setAutoFormatting(true);
        // A negative indent means tabs, here one per level.
        xml.setAutoFormattingIndent(-1);
    }

    void write(const SgSkin &skin)
    {
        xml.writeStartDocument();
        xml.writeStartElement("TormalinAudioPlayerSkin");
        xml.writeEmptyElement("Default");
        xml.writeStartElement("Info");
        typed("Name", "QString", skin.name);
        typed("Version", "QString", skin.version);
        typed("Author", "QString", skin.author);
        typed("Company", "QString", skin.company);
        if (!skin.screenshot.isNull())
            typed("Screenshot", "QPixmap", screenshotText(skin.screenshot));
        typed("Type", "int", "0");
        xml.writeEndElement();
        // An empty tag marks a skin without a global node. The fonts are written inside that node,
        // so they are left out with it.
        if (!skin.global.tag.isEmpty())
            node(skin.global, skin.fonts);
        xml.writeStartElement("menus");
        for (const SgNode &m : skin.menus)
            node(m);
        xml.writeEndElement();
        xml.writeStartElement("windows");
        for (const SgNode &w : skin.windows)
            node(w);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndDocument();
    }

private:
    void typed(const QString &key, const QString &type, const QString &text)
    {
        xml.writeStartElement(key);
        xml.writeAttribute("type", type);
        xml.writeCharacters(text);
        xml.writeEndElement();
    }

    void field(const SgField &f)
    {
        xml.writeStartElement(f.tag);
        // Text is written only for a leaf; a field with children is described by them alone, as
        // with the "color" field of a font.
        if (f.children.isEmpty())
            xml.writeCharacters(f.text);
        for (const SgField &c : f.children)
            field(c);
        xml.writeEndElement();
    }

    // Writes one node, with the tag deciding its shape: a window gets "containers" and "elements",
    // a container only "elements", other nodes neither. Both lists are written even when empty,
    // and so are "properties" and "pixmaps". The fonts argument matters only for the global node,
    // which is why the recursive calls leave it at its default.
    void node(const SgNode &n, const QList<SgFont> &fonts = {})
    {
        xml.writeStartElement(n.tag);
        if (n.tag != "global") {
            xml.writeAttribute("name", n.word);
            xml.writeAttribute("type", n.typeWord);
        }
        if (n.tag == "element")
            xml.writeAttribute("link", "");
        if (!n.imagePath.isEmpty())
            xml.writeAttribute("imagePath", n.imagePath);
        if (n.tag == "window") {
            xml.writeStartElement("containers");
            for (const SgNode &c : n.containers)
                node(c);
            xml.writeEndElement();
        }
        if (n.tag == "window" || n.tag == "container") {
            xml.writeStartElement("elements");
            for (const SgNode &e : n.elements)
                node(e);
            xml.writeEndElement();
        }
        xml.writeStartElement("properties");
        for (const SgProperty &p : n.properties) {
            xml.writeStartElement("property");
            xml.writeAttribute("name", p.word);
            xml.writeAttribute("type", p.type);
            if (p.children.isEmpty())
                xml.writeCharacters(p.text);
            for (const SgField &f : p.children)
                field(f);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeStartElement("pixmaps");
        for (const SgPixmap &pix : n.pixmaps) {
            xml.writeStartElement("pixmap");
            xml.writeAttribute("name", pix.role);
            xml.writeAttribute("type", pix.style);
            xml.writeAttribute("direction", pix.direction);
            // The bare file name set by assignFiles; the folder comes from the imagePath attribute
            // of an enclosing element.
            xml.writeTextElement("value", pix.file);
            xml.writeStartElement("rects");
            for (const QRect &r : pix.rects) {
                xml.writeStartElement("rect");
                xml.writeTextElement("x", QString::number(r.x()));
                xml.writeTextElement("y", QString::number(r.y()));
                xml.writeTextElement("width", QString::number(r.width()));
                xml.writeTextElement("height", QString::number(r.height()));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (n.tag == "global") {
            xml.writeStartElement("fonts");
            for (const SgFont &f : fonts) {
                xml.writeStartElement("font");
                xml.writeAttribute("name", f.name);
                xml.writeTextElement("file", f.file);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }

    QXmlStreamWriter xml;
};

} // namespace

QByteArray sgSkinDocument(const SgSkin &skin)
{
    QByteArray bytes;
    // The writer is a temporary that lives for this statement only, so it is gone before the bytes
    // it points to are returned.
    DocumentWriter(&bytes).write(skin);
    return bytes;
}

// Takes the skin by non-const reference because assignFiles stores the file names in its pixmaps.
// Global node, menus and windows must all be named before the document is made, or its "value"
// elements would lack the names the package uses.
SgPackage sgPackSkin(SgSkin &skin)
{
    SgPackage package;
    assignFiles(skin.global, skin.global.imagePath, package);
    for (SgNode &m : skin.menus)
        assignFiles(m, m.imagePath, package);
    for (SgNode &w : skin.windows)
        assignFiles(w, w.imagePath, package);
    // A font without bytes adds no file, yet its name still goes into the document when there is a
    // global node.
    for (const SgFont &f : skin.fonts)
        if (!f.bytes.isEmpty())
            package.add("fonts/" + f.file, f.bytes);
    package.add("skin.xml", sgSkinDocument(skin));
    return package;
}
