#ifndef KCAUDIOPLAYERSKINREADER_H
#define KCAUDIOPLAYERSKINREADER_H

#include "skins/kcskinbudget.h"
#include "skins/kcskinpackagecontents.h"
#include "skins/kiaudioplayerskinreader.h"

#include <QObject>
#include <QSet>
#include <QString>

class KcSkinNameTable;
class KcXmlSerializer;
class QZipArchive;

// Reads and writes skins as packages (a zip archive with "skin.xml", PNG
// pictures under "images/" and fonts under "fonts/", entries found without
// regard to case) or as skin folders (the same files beside "skin.xml",
// which path then names). Remembers between calls which file it works on
// and whether it is a package, so a skin is saved where it came from; a
// reader made for saving a new skin writes a package.
//
// A skin is untrusted input: picture and font paths that leave the skin (an
// absolute path, "..") are refused and fail the load, as do the oversized
// files KcSkinFiles refuses and pictures that are not PNG, and so does a
// skin whose pictures and fonts together go over KcSkinBudget. Elements and
// containers with unknown words are left out with the warning "Unsupported
// skin element"; windows and menus with unknown words fail the load. A
// failed load says why in refusal.
//
// Written file names are ASCII letters, digits, ".", "_" and "-", unique
// per folder; a package is written to a temporary file that replaces path
// only when the whole skin was written. GUI thread only.
class KcAudioPlayerSkinReader : public QObject, public KiAudioPlayerSkinReader
{
public:
    KcAudioPlayerSkinReader();
    ~KcAudioPlayerSkinReader() override;

    bool load(KcAudioPlayerSkin *skin, const QString &path, bool encrypted) override;
    bool save(KcAudioPlayerSkin *skin, const QString &path, bool encrypted) override;
    bool loadInfo(KaBaseSkin *skin, const QString &path, bool encrypted) override;
    bool readPixmap(pugi::xml_node node, KcSkinPixmap *pixmap) override;
    bool writePixmap(pugi::xml_node node, const KcSkinPixmap &pixmap, KcSkinElement *element) override;
    bool readProperty(pugi::xml_node node, KcSkinProperty *property) override;
    bool writeProperty(pugi::xml_node node, const KcSkinProperty &property) override;
    bool readElement(pugi::xml_node node, KcSkinElement *element) override;
    bool writeElement(pugi::xml_node node, KcSkinElement *element) override;
    bool readContainer(pugi::xml_node node, KcSkinElement *element) override;
    bool writeContainer(pugi::xml_node node, KcSkinElement *element) override;
    bool readWindow(pugi::xml_node node, KcSkinElement *element) override;
    bool writeWindow(pugi::xml_node node, KcSkinElement *element) override;
    bool readGlobal(pugi::xml_node node, KcSkinElement *element) override;
    bool writeGlobal(pugi::xml_node node) override;
    bool readMenu(pugi::xml_node node, KcSkinElement *element) override;
    bool writeMenu(pugi::xml_node node, KcSkinElement *element) override;
    bool readFont(pugi::xml_node node, QString *name, QByteArray *file) override;
    bool writeFont(pugi::xml_node node, const QString &name, const QByteArray &file) override;

    // Reads a property node's content by the property's value type.
    bool prepareProperty(pugi::xml_node node, KcSkinProperty *property);
    // False, with why, for a font property (of any value type: the widgets
    // read each as a font) whose font is over the budget's bound, or, while
    // a skin loads, over what is left of its budget.
    bool fontFits(const KcSkinProperty &property, QString *why);

    const KcSkinNameTable &elementTypes;
    const KcSkinNameTable &elementNames;
    const KcSkinNameTable &sectionNames;
    const KcSkinNameTable &pixmapRoles;
    const KcSkinNameTable &propertyNames;
    const KcSkinNameTable &valueTypes;
    const KcSkinNameTable &pixmapStyles;

    // The package, or the folder's "skin.xml", of the last load or save.
    QString path;
    // The package being written; only during save.
    QZipArchive *archive = nullptr;
    // Whether the last load read a package (and a save writes one).
    bool package = false;
    // Why the last load or information read failed, naming the file or
    // element at fault; empty after one that succeeded. The reader itself
    // logs no refusal: whoever takes the refusal logs it once.
    QString refusal;

private:
    // Reads the document of the package or file at path; whole keeps every
    // entry of a package at hand for the pictures and fonts that follow.
    bool readDocument(KcXmlSerializer *serializer, const QString &path, bool encrypted, bool whole);
    // kind names a section whose unknown words fail the load ("window",
    // "menu"); null for one that is left out with a warning.
    bool readSection(pugi::xml_node node, KcSkinElement *element, const char *kind);
    // Notes why the load fails; the first reason stays.
    void refuse(const QString &reason);
    bool writeSection(pugi::xml_node node, const char *nodeName, const QString &prefix,
                      KcSkinElement *element);
    // The file's bytes from the package or the folder; false when the path
    // leaves the skin or the file cannot be read.
    bool readSkinFile(const QString &folder, const QString &fileName, const QString &packageRoot,
                      QByteArray *bytes, QString *error);
    // Stores bytes as folder/fileName in the package or folder.
    bool writeSkinFile(const QString &folder, const QString &fileName, const QByteArray &bytes);
    // fileName made safe and unique within folder for this save.
    QString uniqueFileName(const QString &folder, const QString &fileName);
    bool finishPackage(KcXmlSerializer *serializer, bool encrypted);

    QSet<QString> writtenNames;
    // The package's entries while a load reads them.
    KcSkinPackageContents contents;
    // What the current load has read and decoded so far.
    KcSkinBudget budget;
    bool loading = false;
};

#endif // KCAUDIOPLAYERSKINREADER_H
