/*
 * Reads skins from a zip package or a plain folder and writes them in either form. A load gets the
 * XML document, notes in path and package where it came from, and then has the skin deserialize
 * itself. The read methods turn nodes into pictures, fonts, properties and elements and fetch file
 * bytes through readSkinFile. A save goes the other way: the write methods fill nodes and store
 * files through writeSkinFile, and skin.xml goes in last. Load state (contents, budget, loading)
 * and save state (archive, writtenNames) are members, so one reader handles one operation at a
 * time.
 */
#include "skins/kcaudioplayerskinreader.h"

#include "common/kcsafefilewriter.h"
#include "common/kcxmlserializer.h"
#include "common/qziparchive.h"
#include "common/qzipfile.h"
#include "common/qzipnewfileinfo.h"
#include "skins/kcadvancedimage.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kccoloredfont.h"
#include "skins/kcskinbudget.h"
#include "skins/kcskinelement.h"
#include "skins/kcskinfiles.h"
#include "skins/kcskinnametable.h"
#include "skins/kcskinslog.h"
#include "skins/kcskinvaluecodec.h"
#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinproperty.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextCodec>

namespace
{

// pugixml gives an empty string for an absent attribute, so callers cannot tell a missing
// attribute from an empty one.
QString attribute(pugi::xml_node node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

// Appends without looking for an existing attribute, so a second call with the same name on one
// node would leave two of them. The write methods therefore expect a fresh node.
void setAttribute(pugi::xml_node node, const char *name, const QString &value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

// The attribute of node or of its nearest ancestor that has it, followed
// by "/"; fallback without any.
QString inheritedFolder(pugi::xml_node node, const char *name, const QString &fallback)
{
    // Starting at node itself lets a picture override the folder of its section. For a pixmap
    // without imagePath below a window with "images/main" the result is "images/main/".
    for (pugi::xml_node at = node; at; at = at.parent()) {
        const pugi::xml_attribute found = at.attribute(name);
        if (found)
            return QString::fromUtf8(found.value()) + QLatin1Char('/');
    }
    return fallback + QLatin1Char('/');
}

// ASCII letters, digits, ".", "_" and "-"; anything else, and every run of
// dots that could climb a folder, becomes "_".
QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // The range check keeps out letters and digits beyond ASCII, which isLetterOrNumber alone
        // would accept. A slash becomes "_" too, so a name cannot add a folder level.
        const bool allowed = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') ||
                                                   c == QLatin1Char('_') || c == QLatin1Char('-'));
        safe += allowed ? c : QLatin1Char('_');
    }
    while (safe.contains(QLatin1String("..")))
        safe.replace(QLatin1String(".."), QLatin1String("_"));
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

} // namespace

// The read methods look words up in these tables and the write methods turn numbers back into
// words with the same ones. The members are references, so the tables must outlive the reader.
KcAudioPlayerSkinReader::KcAudioPlayerSkinReader()
    : elementTypes(KcSkinNameTable::elementTypes()), elementNames(KcSkinNameTable::elementNames()),
      sectionNames(KcSkinNameTable::sectionNames()), pixmapRoles(KcSkinNameTable::pixmapRoles()),
      propertyNames(KcSkinNameTable::propertyNames()), valueTypes(KcSkinNameTable::valueTypes()),
      pixmapStyles(KcSkinNameTable::pixmapStyles())
{
}

KcAudioPlayerSkinReader::~KcAudioPlayerSkinReader()
{
    delete archive;
}

// Tries the package first and then the file as a bare document. A package whose skin.xml is
// missing, empty or unreadable still gets the second try, and its own fault is reported only if
// that fails too. A package document that has bytes but does not load is refused at once. path and
// package change only on success.
bool KcAudioPlayerSkinReader::readDocument(KcXmlSerializer *serializer, const QString &file, bool encrypted,
                                           bool whole)
{
    QByteArray bytes;
    // Why a package yields no document, when it does not parse as one
    // either.
    QString packageFault;
    if (KcSkinFiles::isPackage(file)) {
        if (QFileInfo(file).size() > KcSkinFiles::maxPackageBytes) {
            refuse(QStringLiteral("the package is over 64 MB"));
            return false;
        }
        QString error;
        // Without whole, only skin.xml is unpacked, under the document limit. With whole, the
        // package is read into contents, where readSkinFile later finds each picture and font
        // without opening the archive again.
        if (!whole) {
            if (!KcSkinFiles::readPackageEntry(file, QStringLiteral("skin.xml"),
                                               KcSkinFiles::maxDocumentBytes, &bytes, &error))
                packageFault = QStringLiteral("the package's skin.xml cannot be read: %1").arg(error);
        } else if (!contents.read(file))
            packageFault = QStringLiteral("the package cannot be unpacked");
        else if (!contents.entry(QStringLiteral("skin.xml"), &bytes))
            packageFault = QStringLiteral("the package holds no skin.xml");
        if (bytes.isEmpty() && packageFault.isEmpty())
            packageFault = QStringLiteral("the package's skin.xml is empty");
    }
    // The whole branch passes no document limit when it fetches skin.xml, so the size is checked
    // here, before the serializer gets the bytes.
    if (bytes.size() > KcSkinFiles::maxDocumentBytes) {
        refuse(QStringLiteral("skin.xml is over 16 MB"));
        return false;
    }
    if (!bytes.isEmpty()) {
        if (!serializer->load(bytes, encrypted)) {
            refuse(QStringLiteral("skin.xml cannot be read"));
            return false;
        }
        package = true;
    } else {
        // Reached only with empty bytes: either the file is no package, or its skin.xml gave
        // nothing.
        if (!KcSkinFiles::readDocumentFile(file, &bytes) || !serializer->load(bytes, encrypted)) {
            if (!packageFault.isEmpty())
                refuse(packageFault);
            else if (QFileInfo(file).fileName().compare(QLatin1String("skin.xml"), Qt::CaseInsensitive) == 0)
                refuse(QStringLiteral("skin.xml cannot be read"));
            else
                refuse(QStringLiteral("neither a zip package nor a skin document"));
            return false;
        }
        package = false;
    }
    // Set before the skin is deserialized, since readSkinFile resolves pictures and fonts against
    // path and package.
    path = file;
    return true;
}

// Starts with a fresh refusal and budget. loading is true only while the document and the skin are
// read: it makes readSkinFile use contents and fontFits charge the shared budget. The unpacked
// entries are dropped afterwards, whether the load succeeded or not.
bool KcAudioPlayerSkinReader::load(KcAudioPlayerSkin *skin, const QString &file, bool encrypted)
{
    KcXmlSerializer serializer(QStringLiteral("TormalinAudioPlayerSkin"));
    refusal.clear();
    budget = KcSkinBudget();
    loading = true;
    const bool loaded = readDocument(&serializer, file, encrypted, true) && skin->deserialize(&serializer);
    loading = false;
    contents.clear();
    // refuse keeps an earlier reason, so this general one shows only when nothing more exact was
    // noted.
    if (!loaded)
        refuse(QStringLiteral("the document cannot be read"));
    return loaded;
}

bool KcAudioPlayerSkinReader::loadInfo(KaBaseSkin *skin, const QString &file, bool encrypted)
{
    KcXmlSerializer serializer(QStringLiteral("TormalinAudioPlayerSkin"));
    refusal.clear();
    // The qualified call bypasses any override, so only the KaBaseSkin part is read even when skin
    // is a full player skin. readDocument has by then moved path and package to this file.
    return readDocument(&serializer, file, encrypted, false) && skin->KaBaseSkin::deserialize(&serializer);
}

bool KcAudioPlayerSkinReader::save(KcAudioPlayerSkin *skin, const QString &file, bool encrypted)
{
    KcXmlSerializer serializer(QStringLiteral("TormalinAudioPlayerSkin"));
    path = file;
    // Names are unique within one save; leftovers from the previous one would push every repeated
    // name to a numbered variant.
    writtenNames.clear();
    if (!package) {
        QFileInfo(path).absoluteDir().mkpath(QStringLiteral("."));
        return skin->serialize(&serializer) && serializer.saveToFile(path, encrypted);
    }

    // Serves to reserve an unused name beside the target. The object is closed at once so that
    // QZipArchive can open the file by name, and with auto-remove off the failure path below has
    // to delete it.
    QTemporaryFile temporary(path + QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        return false;
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    // QTemporaryFile creates its file for the owner only; without this the package would carry
    // those narrow rights.
    QFile::setPermissions(temporaryPath,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    archive = new QZipArchive(temporaryPath);
    archive->fileNameCodec = QTextCodec::codecForName("IBM 866");
    // The order is fixed: the archive must be open before serialize, because pictures and fonts
    // are written straight into it through writeSkinFile, and skin.xml can follow only when the
    // document tree is complete.
    const bool written = archive->open(QArchive::mdCreate) && skin->serialize(&serializer) &&
                         finishPackage(&serializer, encrypted);
    // The archive object goes before the file is removed or moved, so that it no longer holds the
    // file open. The null pointer keeps the destructor from deleting it again.
    delete archive;
    archive = nullptr;
    if (!written) {
        QFile::remove(temporaryPath);
        qCWarning(lcSkins).noquote() << QStringLiteral(
                                            "KcAudioPlayerSkinReader::save: cannot write %1; the previous "
                                            "file is kept")
                                            .arg(path);
        return false;
    }
    return KcSafeFileWriter::replace(temporaryPath, path);
}

// The empty folder puts skin.xml at the root of the package, where readDocument looks for it.
// close completes the zip, so its failure counts as a failed save.
bool KcAudioPlayerSkinReader::finishPackage(KcXmlSerializer *serializer, bool encrypted)
{
    QByteArray document;
    serializer->save(document, encrypted);
    return writeSkinFile(QString(), QStringLiteral("skin.xml"), document) && archive->close();
}

// Has three sources: contents while a package loads, the archive at path for a package outside a
// load, and the disk for a folder skin. In each case insidePath checks the path and
// budget.takeFile is charged with the size.
bool KcAudioPlayerSkinReader::readSkinFile(const QString &folder, const QString &fileName,
                                           const QString &packageRoot, QByteArray *bytes, QString *error)
{
    QString relative = folder + fileName;
    // In a package, a folder that does not start with the root is taken as relative to it: "main/"
    // with "a.png" becomes "images/main/a.png", while "images/main/" stays as it is. A folder skin
    // uses the path as written.
    if (package && !folder.startsWith(packageRoot))
        relative.prepend(packageRoot);
    // The check runs on the joined path, so it covers both the folder from the attribute and the
    // file name.
    relative = KcSkinFiles::insidePath(relative);
    if (relative.isNull()) {
        *error = QStringLiteral("the path leaves the skin");
        return false;
    }
    if (package && loading) {
        if (contents.entry(relative, bytes))
            return budget.takeFile(bytes->size(), error);
        *error = QStringLiteral("No entry %1 in the archive").arg(relative);
        return false;
    }
    if (package)
        return KcSkinFiles::readPackageEntry(path, relative, KcSkinFiles::maxPackageBytes, bytes, error) &&
               budget.takeFile(bytes->size(), error);

    const QDir skinFolder = QFileInfo(path).absoluteDir();
    QFile file(skinFolder.filePath(relative));
    // The canonical path follows symbolic links, so a link in the skin folder that points out of
    // it is refused. The added slash keeps a sibling folder "skin2" from passing as "skin". A
    // missing file has an empty canonical path and is left to open, which supplies the error text.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (!canonical.isEmpty() && !canonical.startsWith(skinFolder.canonicalPath() + QLatin1Char('/'))) {
        *error = QStringLiteral("the path leaves the skin");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > KcSkinFiles::maxPackageBytes) {
        *error = QStringLiteral("the file is over 64 MB");
        return false;
    }
    // Charged by file size before readAll, so a file over the budget is never read into memory.
    if (!budget.takeFile(file.size(), error))
        return false;
    *bytes = file.readAll();
    return true;
}

void KcAudioPlayerSkinReader::refuse(const QString &reason)
{
    if (refusal.isEmpty())
        refusal = reason;
}

// pixmap is filled only after the picture has been decoded and its role found. On success it holds
// a new image to which the reader keeps no pointer; on the failure paths after decoding the image
// is deleted here.
bool KcAudioPlayerSkinReader::readPixmap(pugi::xml_node node, KcSkinPixmap *pixmap)
{
    if (!pixmap || qstrcmp(node.name(), "pixmap") != 0)
        return false;
    const QString folder = inheritedFolder(node, "imagePath", QStringLiteral("images"));
    const QString fileName = QString::fromUtf8(node.child("value").text().get());
    QByteArray bytes;
    QString error;
    if (!readSkinFile(folder, fileName, QStringLiteral("images/"), &bytes, &error)) {
        refuse(QStringLiteral("picture %1: %2").arg(folder + fileName, error));
        return false;
    }
    // Anything but a PNG picture is refused before the PNG decoder, which
    // would print its own complaint.
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.startsWith(pngSignature)) {
        refuse(QStringLiteral("picture %1: not a PNG picture").arg(folder + fileName));
        return false;
    }
    if (!KcSkinFiles::imageFits(bytes, folder + fileName)) {
        refuse(QStringLiteral("picture %1: too large").arg(folder + fileName));
        return false;
    }
    // The picture size is charged before loadFromData decodes the pixels, because a small PNG file
    // can hold a very large picture.
    if (!budget.takePicture(KcSkinFiles::imageSize(bytes), &error)) {
        refuse(QStringLiteral("picture %1: %2").arg(folder + fileName, error));
        return false;
    }
    auto *image = new KcAdvancedImage(0);
    if (!image->loadFromData(bytes, "PNG")) {
        delete image;
        refuse(QStringLiteral("picture %1: not a PNG picture").arg(folder + fileName));
        return false;
    }
    int role = 0;
    if (!pixmapRoles.lookup(attribute(node, "name"), &role)) {
        delete image;
        refuse(QStringLiteral("picture %1: unknown role \"%2\"")
                   .arg(folder + fileName, attribute(node, "name")));
        return false;
    }
    pixmap->image = image;
    pixmap->role = role;
    pixmap->style = 0;
    // Unlike an unknown role, an unknown style does not fail the picture: the result is ignored,
    // and 0 was set beforehand as the starting value.
    pixmapStyles.lookup(attribute(node, "type"), &pixmap->style);
    pixmap->direction = KcSkinNameTable::directionFromWord(attribute(node, "direction"));
    for (pugi::xml_node rect : node.child("rects").children("rect")) {
        const auto number = [rect](const char *name) {
            // toInt gives 0 for a missing or non-numeric child, so an incomplete rect is still
            // appended, with zeros in those places.
            return QString::fromUtf8(rect.child(name).text().get()).toInt();
        };
        pixmap->rects.append(QRect(number("x"), number("y"), number("width"), number("height")));
    }
    return true;
}

// node must already hang below its section, because the folder comes from the imagePath that
// writeSection or writeGlobal put on an ancestor. The file name joins the element's name property
// and the role word; uniqueFileName keeps equally named elements from overwriting each other's
// pictures. pixmap.image must not be null.
bool KcAudioPlayerSkinReader::writePixmap(pugi::xml_node node, const KcSkinPixmap &pixmap,
                                          KcSkinElement *element)
{
    const QString roleWord = pixmapRoles.word(pixmap.role);
    const QString folder = inheritedFolder(node, "imagePath", QStringLiteral("images"));
    const QString fileName = uniqueFileName(folder, element->property(SkinPropertyName).toString() +
                                                        roleWord + QStringLiteral(".png"));
    node.set_name("pixmap");
    setAttribute(node, "name", roleWord);
    setAttribute(node, "type", pixmapStyles.word(pixmap.style));
    setAttribute(node, "direction", KcSkinNameTable::directionWord(pixmap.direction));
    // Only the file name is stored; readPixmap puts the inherited folder in front of it again.
    node.append_child("value").text().set(fileName.toUtf8().constData());
    pugi::xml_node rects = node.append_child("rects");
    for (const QRect &rect : pixmap.rects) {
        pugi::xml_node item = rects.append_child("rect");
        item.append_child("x").text().set(rect.x());
        item.append_child("y").text().set(rect.y());
        item.append_child("width").text().set(rect.width());
        item.append_child("height").text().set(rect.height());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.image->save(&buffer, "PNG");
    // A picture of a skin folder that cannot be stored does not fail the
    // save; the document still names it.
    return writeSkinFile(folder, fileName, png) || !package;
}

bool KcAudioPlayerSkinReader::writeSkinFile(const QString &folder, const QString &fileName,
                                            const QByteArray &bytes)
{
    if (package) {
        QZipFile entry(archive);
        if (!entry.open(QIODevice::WriteOnly, QZipNewFileInfo(folder + fileName), nullptr, 0, 8, -1, false,
                        -15, 8, 0)) {
            qCWarning(lcSkins) << "KcAudioPlayerSkinReader::writeSkinFile: can't open zip-archive to write!"
                               << entry.errorString();
            return false;
        }
        const bool written = entry.write(bytes) == bytes.size();
        entry.close();
        // The error is asked for after close, so a failure while the entry is being finished
        // counts as well as a short write.
        return written && entry.getLastError() == 0;
    }
    const QDir skinFolder = QFileInfo(path).absoluteDir();
    skinFolder.mkpath(folder.isEmpty() ? QStringLiteral(".") : folder);
    return KcSafeFileWriter::write(skinFolder.filePath(folder + fileName), bytes);
}

// Names are compared with their folder and in lower case, since two package entries that differ
// only in case could not be told apart on reading. A second "Play.png" in a folder becomes
// "Play_2.png", a third "Play_3.png".
QString KcAudioPlayerSkinReader::uniqueFileName(const QString &folder, const QString &fileName)
{
    const QString safe = safeFileName(fileName);
    const qsizetype dot = safe.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 does not start a suffix, so a repeated ".png" becomes ".png_2".
    const QString stem = dot > 0 ? safe.left(dot) : safe;
    const QString suffix = dot > 0 ? safe.mid(dot) : QString();
    QString candidate = safe;
    for (int n = 2; writtenNames.contains((folder + candidate).toLower()); ++n)
        candidate = stem + QStringLiteral("_%1").arg(n) + suffix;
    writtenNames.insert((folder + candidate).toLower());
    return candidate;
}

bool KcAudioPlayerSkinReader::readProperty(pugi::xml_node node, KcSkinProperty *property)
{
    if (!property)
        return false;
    const QString name = attribute(node, "name");
    const QString type = attribute(node, "type");
    // The order matters: the value type must be set before prepareProperty, as it decides how the
    // content is read, and the value must be there before fontFits can measure it.
    if (!propertyNames.lookup(name, &property->id) || !valueTypes.lookup(type, &property->valueType) ||
        !prepareProperty(node, property)) {
        refuse(QStringLiteral("property \"%1\" of type \"%2\" cannot be read").arg(name, type));
        return false;
    }
    QString why;
    if (!fontFits(*property, &why)) {
        refuse(QStringLiteral("property \"%1\": %2").arg(name, why));
        return false;
    }
    return true;
}

bool KcAudioPlayerSkinReader::fontFits(const KcSkinProperty &property, QString *why)
{
    // Relies on the order of the enum: ids from SkinPropertyFont to SkinPropertyFontHint are
    // treated as fonts. A new font property has to lie inside that range, or its size goes
    // unchecked.
    if (property.id < SkinPropertyFont || property.id > SkinPropertyFontHint)
        return true;
    // The constructor turns a font with only a point size into one of 12 pixels, so such a font is
    // charged as 12.
    const int pixels = KcColoredFont(property.value.toString()).pixelSize();
    if (loading)
        return budget.takeFont(pixels, why);
    // Outside a load a fresh budget is used, so each font is judged alone and repeated checks do
    // not add up.
    KcSkinBudget alone;
    return alone.takeFont(pixels, why);
}

bool KcAudioPlayerSkinReader::prepareProperty(pugi::xml_node node, KcSkinProperty *property)
{
    return KcSkinValueCodec::read(node, property);
}

bool KcAudioPlayerSkinReader::writeProperty(pugi::xml_node node, const KcSkinProperty &property)
{
    node.set_name("property");
    setAttribute(node, "name", propertyNames.word(property.id));
    // The type is stored beside the value because readProperty needs it to choose how to read the
    // content back.
    setAttribute(node, "type", valueTypes.word(property.valueType));
    return KcSkinValueCodec::write(node, property);
}

// An unknown word is logged but not passed to refuse, so it leaves no reason for a failed load. id
// may already be set when the type turns out unknown, so the element should not be used after
// false.
bool KcAudioPlayerSkinReader::readElement(pugi::xml_node node, KcSkinElement *element)
{
    if (!node || !element)
        return false;
    const QString name = attribute(node, "name");
    const QString type = attribute(node, "type");
    if (!elementNames.lookup(name, &element->id)) {
        qCWarning(lcSkins) << "Unsupported skin element" << name;
        return false;
    }
    if (!elementTypes.lookup(type, &element->type)) {
        qCWarning(lcSkins) << "Unsupported skin element" << type;
        return false;
    }
    element->link = attribute(node, "link");
    return true;
}

bool KcAudioPlayerSkinReader::readSection(pugi::xml_node node, KcSkinElement *element, const char *kind)
{
    if (!node || !element)
        return false;
    const QString name = attribute(node, "name");
    const QString type = attribute(node, "type");
    // The type is looked up only once the name was found. An id still 0 therefore marks the name
    // as the unknown word in the warning below, provided the element came in with id 0.
    const bool known = sectionNames.lookup(name, &element->id) && elementTypes.lookup(type, &element->type);
    if (known)
        return true;
    // A container with unknown words is left out; a window or menu fails
    // the load.
    if (!kind)
        qCWarning(lcSkins) << "Unsupported skin element" << (element->id ? type : name);
    else
        refuse(QStringLiteral("%1 \"%2\" of type \"%3\" is unknown").arg(QLatin1String(kind), name, type));
    return false;
}

bool KcAudioPlayerSkinReader::readContainer(pugi::xml_node node, KcSkinElement *element)
{
    return readSection(node, element, nullptr);
}

bool KcAudioPlayerSkinReader::readWindow(pugi::xml_node node, KcSkinElement *element)
{
    return readSection(node, element, "window");
}

bool KcAudioPlayerSkinReader::readMenu(pugi::xml_node node, KcSkinElement *element)
{
    return readSection(node, element, "menu");
}

bool KcAudioPlayerSkinReader::readGlobal(pugi::xml_node node, KcSkinElement *element)
{
    if (!element)
        return false;
    if (!node) {
        refuse(QStringLiteral("the document has no global section"));
        return false;
    }
    // The global section carries no name or type words, so both values are fixed here instead of
    // looked up.
    element->id = SkinIdGlobalSection;
    element->type = SkinTypeGlobal;
    return true;
}

bool KcAudioPlayerSkinReader::writeElement(pugi::xml_node node, KcSkinElement *element)
{
    if (!node)
        return false;
    node.set_name("element");
    setAttribute(node, "name", elementNames.word(element->id));
    setAttribute(node, "type", elementTypes.word(element->type));
    setAttribute(node, "link", element->link);
    return true;
}

// No imagePath is written, so pictures below a container go to the folder of the nearest ancestor
// that has one.
bool KcAudioPlayerSkinReader::writeContainer(pugi::xml_node node, KcSkinElement *element)
{
    if (!node)
        return false;
    node.set_name("container");
    setAttribute(node, "name", sectionNames.word(element->id));
    setAttribute(node, "type", elementTypes.word(element->type));
    return true;
}

// Gives the section its own picture folder, which writePixmap then inherits. The prefix is cut off
// the word: with prefix "window", a word "windowList" would give "images/List"; a word without the
// prefix is used whole.
bool KcAudioPlayerSkinReader::writeSection(pugi::xml_node node, const char *nodeName, const QString &prefix,
                                           KcSkinElement *element)
{
    if (!node)
        return false;
    const QString word = sectionNames.word(element->id);
    node.set_name(nodeName);
    setAttribute(node, "name", word);
    setAttribute(node, "type", elementTypes.word(element->type));
    setAttribute(node, "imagePath",
                 QStringLiteral("images/") + (word.startsWith(prefix) ? word.mid(prefix.size()) : word));
    return true;
}

bool KcAudioPlayerSkinReader::writeWindow(pugi::xml_node node, KcSkinElement *element)
{
    return writeSection(node, "window", QStringLiteral("window"), element);
}

bool KcAudioPlayerSkinReader::writeMenu(pugi::xml_node node, KcSkinElement *element)
{
    return writeSection(node, "menu", QStringLiteral("menu"), element);
}

// readGlobal looks at no name or type, so the picture folder is the only attribute needed.
bool KcAudioPlayerSkinReader::writeGlobal(pugi::xml_node node)
{
    if (!node)
        return false;
    node.set_name("global");
    setAttribute(node, "imagePath", QStringLiteral("images/global"));
    return true;
}

// Fetches the bytes the way readPixmap does, with "fontPath" and "fonts/" in place of the picture
// folder.
bool KcAudioPlayerSkinReader::readFont(pugi::xml_node node, QString *name, QByteArray *file)
{
    if (!name || !file || qstrcmp(node.name(), "font") != 0)
        return false;
    const QString folder = inheritedFolder(node, "fontPath", QStringLiteral("fonts"));
    const QString fileName = QString::fromUtf8(node.child("file").text().get());
    QString error;
    if (!readSkinFile(folder, fileName, QStringLiteral("fonts/"), file, &error)) {
        refuse(QStringLiteral("font %1: %2").arg(folder + fileName, error));
        return false;
    }
    *name = attribute(node, "name");
    // A name or some bytes is enough: an empty file passes if the font has a name.
    return !name->isEmpty() || !file->isEmpty();
}

// The file is named after the font without a suffix: "My Font" is stored as "My_Font", while the
// name attribute keeps the original. Unlike a picture, a font that cannot be stored gives false
// for a folder skin too.
bool KcAudioPlayerSkinReader::writeFont(pugi::xml_node node, const QString &name, const QByteArray &file)
{
    const QString folder = inheritedFolder(node, "fontPath", QStringLiteral("fonts"));
    const QString fileName = uniqueFileName(folder, name);
    node.set_name("font");
    setAttribute(node, "name", name);
    node.append_child("file").text().set(fileName.toUtf8().constData());
    return writeSkinFile(folder, fileName, file);
}
