/*
 * Goes through one folder and sorts its skins into two results: those whose description loads are
 * appended to skins, the others are put in refusals with a reason. run() does this with a single
 * probe skin from the factory, so no skin of the folder stays loaded.
 */
#include "skins/kcskinscanner.h"

#include "skins/kabaseskin.h"
#include "skins/kiskinfactory.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace
{
// The file the skin of entry is read from, or empty when entry is no skin.
QString skinFile(const QFileInfo &entry)
{
    // Gives the path without looking whether the description exists; run() tests that.
    if (entry.isDir())
        return entry.absoluteFilePath() + QStringLiteral("/skin.xml");
    // Only the part after the last dot counts: "a.b.KTSKIN" is taken.
    const QString suffix = entry.suffix().toLower();
    if (entry.isFile() && (suffix == QLatin1String("skin") || suffix == QLatin1String("ktskin")))
        return entry.absoluteFilePath();
    return QString();
}
} // namespace

KcSkinScanner::KcSkinScanner(const QString &givenFolder, KiSkinFactory *givenFactory,
                             bool givenEncryptedPackages)
    : folder(givenFolder), factory(givenFactory), encryptedPackages(givenEncryptedPackages)
{
}

void KcSkinScanner::run()
{
    const std::unique_ptr<KaBaseSkin> probe(factory->createSkin());
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Drives, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = skinFile(entry);
        // A folder without a description is passed over silently; one whose description exists but
        // fails is a refusal.
        if (path.isEmpty() || (entry.isDir() && !QFileInfo::exists(path)))
            continue;
        // A folder's description is never enciphered.
        if (!probe->loadInfo(path, encryptedPackages && !entry.isDir())) {
            refusals.insert(path,
                            probe->refusal.isEmpty() ? QStringLiteral("it does not load") : probe->refusal);
            continue;
        }
        KcSkinInfo info;
        // Copied out at once, as the next round loads into the same probe.
        info.name = probe->name;
        info.screenshot = probe->screenshot;
        info.version = probe->version;
        info.author = probe->author;
        info.path = path;
        info.type = probe->type;
        skins.append(info);
    }
}
