/*
 * Checks paths and sizes of skin files before their contents are loaded. The limits are compared
 * with a size that is known in advance: that of the file, the one a packed entry declares, or the
 * one in a picture's header. The output of a read is written only when it succeeds.
 */
#include "skins/kcskinfiles.h"

#include "common/qzipfile.h"
#include "skins/kcskinslog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace
{

constexpr int anyCase = 0;

bool sizeFits(const QSize &size, const QString &name)
{
    // A header that cannot be read gives the size -1 x -1, which passes. Each side is tested
    // alone, so 5000 x 10 is refused despite its few pixels.
    if (size.width() <= KcSkinFiles::maxImageSide && size.height() <= KcSkinFiles::maxImageSide)
        return true;
    qCWarning(lcSkins).noquote() << QStringLiteral(
                                        "KcSkinFiles::imageFits: picture %1 is %2 x %3 pixels, over %4 x %4; "
                                        "refused")
                                        .arg(name)
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(KcSkinFiles::maxImageSide);
    return false;
}

} // namespace

QString KcSkinFiles::insidePath(const QString &relative)
{
    if (relative.startsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char('\\')) ||
        relative.contains(QLatin1Char('\0')) ||
        (relative.size() >= 2 && relative.at(0).isLetter() && relative.at(1) == QLatin1Char(':')))
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    QStringList kept;
    // Segments are resolved one by one against what is kept so far: "img/./a/../b.png" gives
    // "img/b.png", while "a/../../b" finds nothing left to remove at the second ".." and is
    // refused.
    for (const QString &segment : relative.split(separators, Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("..")) {
            if (kept.isEmpty())
                return QString();
            kept.removeLast();
        } else if (segment != QLatin1String(".")) {
            kept.append(segment);
        }
    }
    return kept.join(QLatin1Char('/'));
}

bool KcSkinFiles::isPackage(const QString &path)
{
    QFile file(path);
    // Reads two bytes only, so a true result does not prove that the archive can be opened.
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.read(2) == "PK";
}

bool KcSkinFiles::readDocumentFile(const QString &path, QByteArray *out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Tested before readAll(), which would otherwise load a file of any size; exactly 16 MB still
    // passes.
    if (file.size() > maxDocumentBytes) {
        qCWarning(lcSkins).noquote()
            << QStringLiteral("KcSkinFiles::readDocumentFile: %1 is over 16 MB; refused").arg(path);
        return false;
    }
    *out = file.readAll();
    return true;
}

bool KcSkinFiles::readPackageEntry(const QString &package, const QString &entryName, qint64 maxBytes,
                                   QByteArray *out, QString *error)
{
    // A missing package has size 0 here and goes on to the open below.
    if (QFileInfo(package).size() > maxPackageBytes) {
        qCWarning(lcSkins).noquote()
            << QStringLiteral("KcSkinFiles::readPackageEntry: package %1 is over 64 MB; refused")
                   .arg(package);
        *error = QStringLiteral("package over 64 MB");
        return false;
    }
    QZipFile entry(package, entryName, anyCase);
    if (!entry.open(QIODevice::ReadOnly)) {
        *error = entry.errorString();
        return false;
    }
    // The size is the entry's own claim. The read below asks for no more than that or maxBytes, so
    // a false claim cannot bring in more.
    if (entry.uncompressedSize() > maxBytes) {
        qCWarning(lcSkins).noquote() << QStringLiteral(
                                            "KcSkinFiles::readPackageEntry: entry %1 of %2 claims %3 bytes; "
                                            "refused")
                                            .arg(entryName, package)
                                            .arg(entry.uncompressedSize());
        *error = QStringLiteral("entry too large");
        return false;
    }
    *out = entry.read(qMin(maxBytes, entry.uncompressedSize()));
    return true;
}

bool KcSkinFiles::imageFits(const QByteArray &data, const QString &name)
{
    return sizeFits(imageSize(data), name);
}

QSize KcSkinFiles::imageSize(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // size() takes the dimensions from the header without decoding the pixels, so this stays cheap
    // for a huge picture.
    return QImageReader(&buffer, "PNG").size();
}

bool KcSkinFiles::imageFileFits(const QString &path)
{
    QImageReader reader(path, "PNG");
    return sizeFits(reader.size(), path);
}
