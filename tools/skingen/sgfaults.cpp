/*
 * Writes a set of skin packages that each depart from the default skin in one way, and a JSON list
 * that maps each file name to the outcome given in the table. For each entry a new skin is built,
 * changed as a model, packed, and then changed as a package if the fault concerns the files.
 * Nothing here loads the packages; the outcomes are recorded as stated.
 */
#include "sgfaults.h"

#include "sgdefaultskin.h"
#include "sgnodes.h"
#include "sgskinwriter.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

SgNode &player(SgSkin &skin)
{
    // Relies on sgDefaultSkin adding the player window first.
    return skin.windows.first();
}

// Returns a reference into the skin, so that callers can change the picture in place. The player
// window must contain such an element with at least one pixmap.
SgPixmap &logo(SgSkin &skin)
{
    for (SgNode &e : player(skin).elements)
        if (e.word == "staticImageDecoration")
            return e.pixmaps.first();
    Q_UNREACHABLE();
}

// Writes the document again, last, under the entry name given.
void replaceDocument(SgPackage &package, const SgSkin &skin, const QString &entry = "skin.xml")
{
    SgPackage rebuilt;
    for (const SgPackage::Entry &e : package.entries())
        if (e.name != "skin.xml")
            rebuilt.add(e.name, e.bytes);
    rebuilt.add(entry, sgSkinDocument(skin));
    package = rebuilt;
}

// Either function may be empty. A change made in "before" reaches the package by itself; one made
// in "after" comes too late for the packed document, which must be written again with
// replaceDocument.
struct Fault {
    const char *name, *outcome;
    std::function<void(SgSkin &)> before;             // on the model, before packing
    std::function<void(SgSkin &, SgPackage &)> after; // on the files
};

} // namespace

bool sgWriteFaults(const QString &folder, const QString &fontPath)
{
    const Fault faults[] = {
        {"omit-global", "fails", [](SgSkin &s) { s.global.tag.clear(); }, {}},
        {"unknown-element",
         "skips",
         [](SgSkin &s) {
             SgNode e = sgn::element("buttonNowhere", "button", "nowhere");
             sgn::at(e, 0, 0);
             player(s).elements << e;
         },
         {}},
        {"bad-property-word",
         "fails",
         [](SgSkin &s) { player(s).properties << sgp::integer("Colour", 1); },
         {}},
        {"bad-window-word", "fails", [](SgSkin &s) { s.windows[1].word = "windowNowhere"; }, {}},
        {"jpeg-image", "fails", [](SgSkin &s) { player(s).pixmaps.first().jpeg = true; }, {}},
        {"capital-skin-xml", "loads", {}, [](SgSkin &s, SgPackage &p) { replaceDocument(p, s, "Skin.XML"); }},
        {"missing-font-file", "fails", [](SgSkin &s) { s.fonts.first().bytes.clear(); }, {}},
        {"dotdot-entry",
         "fails",
         {},
         [](SgSkin &s, SgPackage &p) {
             // The entry and the model's file name change together, so the new document still
             // points at an entry that exists.
             SgPixmap &pix = logo(s);
             p.rename(player(s).imagePath + '/' + pix.file, player(s).imagePath + "/../../" + pix.file);
             pix.file = "../../" + pix.file;
             replaceDocument(p, s);
         }},
        {"oversized-image",
         "fails",
         [](SgSkin &s) {
             QImage wide(4097, 8, QImage::Format_ARGB32);
             wide.fill(Qt::darkCyan);
             logo(s).image = wide;
         },
         {}},
        {"container-in-player",
         "loads",
         [](SgSkin &s) { player(s).containers << sgn::container("containerCustom", "stray"); },
         {}},
    };
    QDir().mkpath(folder);
    QJsonObject list;
    for (const Fault &f : faults) {
        // Built anew for each fault, so changes do not add up. The missing-font-file entry needs a
        // readable fontPath, since it takes the first font of the list.
        SgSkin skin = sgDefaultSkin(true, "Default", fontPath);
        if (f.before)
            f.before(skin);
        SgPackage package = sgPackSkin(skin);
        if (f.after)
            f.after(skin, package);
        const QString file = QString(f.name) + ".skin";
        // A failed package ends the run before faults.json is written.
        if (!package.writeZip(folder + '/' + file))
            return false;
        list[file] = f.outcome;
    }
    QFile out(folder + "/faults.json");
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(list).toJson()) > 0;
}
