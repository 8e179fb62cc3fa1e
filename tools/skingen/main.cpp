// kestrella-skingen: draws the player's Default skin and the skins its tests
// read, with no code shared with the player's skin reader, writer or tables.
//
//   kestrella-skingen --out DIR [--name NAME] [--palette normal|probe]
//                     [--form folder|package|both] [--font TTF]
//                     [--manifest FILE] [--preview FILE]
//   kestrella-skingen --faults DIR [--font TTF]
//   kestrella-skingen --resources DIR
//   kestrella-skingen --dormant DIR
//   kestrella-skingen --dialogs DIR
//
// --out writes DIR/NAME/ (folder form) and/or DIR/NAME.skin (package).
// --manifest writes the JSON described in sgmanifest.h; --preview a picture
// of the windows; --faults the broken variants described in sgfaults.h;
// --resources the player's own pictures (sgresources.h).
// --dormant the pictures of the common library's dormant classes
// (sgdormantart.h). --dialogs the pictures of the player's dialogs
// (sgdialogart.h).
// Exits non-zero when a file cannot be written or the finished skin fails
// its self-check (sgselfcheck.h).

#include "sgdefaultskin.h"
#include "sgdialogart.h"
#include "sgdormantart.h"
#include "sgfaults.h"
#include "sgmanifest.h"
#include "sgpreview.h"
#include "sgresources.h"
#include "sgselfcheck.h"
#include "sgskinwriter.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "kestrella-skingen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    const QCommandLineOption out("out", "Folder of the skin.", "dir");
    const QCommandLineOption name("name", "Info name and file name.", "name", "Default");
    const QCommandLineOption palette("palette", "normal or probe.", "palette", "normal");
    const QCommandLineOption form("form", "folder, package or both.", "form", "package");
    const QCommandLineOption font("font", "TTF file the skin ships.", "file");
    const QCommandLineOption manifest("manifest", "Manifest file to write.", "file");
    const QCommandLineOption preview("preview", "Preview picture to write.", "file");
    const QCommandLineOption faults("faults", "Folder of the fault variants.", "dir");
    const QCommandLineOption resources("resources", "Folder of the program's pictures.", "dir");
    const QCommandLineOption dormant("dormant", "Folder of the dormant classes' pictures.", "dir");
    const QCommandLineOption dialogs("dialogs", "Folder of the dialogs' pictures.", "dir");
    cli.addOptions({out, name, palette, form, font, manifest, preview, faults, resources, dormant, dialogs});
    cli.process(app);

    const QString fontPath = cli.value(font);
    if (!fontPath.isEmpty())
        QFontDatabase::addApplicationFont(fontPath);
    if (cli.isSet(resources))
        return sgWriteResources(cli.value(resources)) ? 0 : 1;
    if (cli.isSet(dialogs))
        return sgWriteDialogArt(cli.value(dialogs)) ? 0 : 1;
    if (cli.isSet(dormant))
        return sgWriteDormantPictures(cli.value(dormant)) ? 0 : 1;
    if (cli.isSet(faults))
        return sgWriteFaults(cli.value(faults), fontPath) ? 0 : 1;
    if (!cli.isSet(out))
        cli.showHelp(2);

    const bool probe = cli.value(palette) == "probe";
    SgSkin skin = sgDefaultSkin(probe, cli.value(name), fontPath);
    const SgPackage package = sgPackSkin(skin);
    if (!sgSelfCheck(skin, package))
        return 1;
    const QString base = cli.value(out) + '/' + cli.value(name);
    const QString how = cli.value(form);
    if ((how == "folder" || how == "both") && !package.writeFolder(base))
        return 1;
    if ((how == "package" || how == "both") && !package.writeZip(base + ".skin"))
        return 1;
    if (cli.isSet(manifest) && !writeFile(cli.value(manifest), sgManifest(skin, probe)))
        return 1;
    if (cli.isSet(preview) && !sgPreview(skin).save(cli.value(preview), "PNG"))
        return 1;
    return 0;
}
