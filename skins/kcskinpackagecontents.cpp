/*
 * Reads a whole zip package into memory under lower-case names, so that entry() can answer from
 * the hash alone. After read() has returned false the hash is empty, never partly filled.
 */
#include "skins/kcskinpackagecontents.h"

#include "common/qziparchive.h"
#include "common/qzipfile.h"
#include "skins/kcskinfiles.h"
#include "skins/kcskinslog.h"

bool KcSkinPackageContents::read(const QString &package)
{
    entries.clear();
    QZipArchive archive(package);
    if (!archive.open(QArchive::mdUnpack))
        return false;
    qint64 total = 0;
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile()) {
        const QString name = archive.getCurrentFileName().toLower();
        // Tested before the entry is opened, so a skipped duplicate adds nothing to total.
        if (entries.contains(name))
            continue;
        QZipFile file(&archive);
        // An entry that does not open is left out, and the read as a whole still succeeds.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = file.uncompressedSize();
        total += size;
        // Tested on the stated size before file.read(), so an entry that breaks the limit is not
        // unpacked first.
        if (size < 0 || total > KcSkinFiles::maxPackageBytes) {
            qCWarning(lcSkins).noquote()
                << QStringLiteral("KcSkinPackageContents::read: %1 unpacks to over 64 MB; refused")
                       .arg(package);
            entries.clear();
            return false;
        }
        // Kept without the room reading grew it by: a font stays with the
        // skin for as long as it is used.
        QByteArray bytes = file.read(size);
        bytes.squeeze();
        entries.insert(name, bytes);
    }
    return true;
}

bool KcSkinPackageContents::entry(const QString &name, QByteArray *bytes) const
{
    const auto found = entries.constFind(name.toLower());
    if (found == entries.constEnd())
        return false;
    *bytes = found.value();
    return true;
}
