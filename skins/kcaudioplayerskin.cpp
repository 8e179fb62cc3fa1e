#include "skins/kcaudioplayerskin.h"

#include "common/kcxmlserializer.h"
#include "common/qzipfile.h"

#include <QFile>

KcAudioPlayerSkin::KcAudioPlayerSkin(QObject *parent) : QObject(parent) {}

bool KcAudioPlayerSkin::load(const QString &path, bool encrypted)
{
    return loadInfo(path, encrypted);
}

bool KcAudioPlayerSkin::loadInfo(const QString &path, bool encrypted)
{
    KcXmlSerializer document(QStringLiteral("TormalinAudioPlayerSkin"));
    if (!document.load(readDocument(path), encrypted))
        return false;
    document.setGroup(QStringLiteral("Info"));
    const QString name = document.value(QStringLiteral("Name")).toString();
    if (name.isEmpty())
        return false;
    m_name = name;
    return true;
}

namespace {

// A skin document is a few hundred kilobytes at most; a package that claims
// more is damaged or hostile and is not read into memory.
constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

constexpr int kAnyCase = 0;

} // namespace

QByteArray KcAudioPlayerSkin::readDocument(const QString &path)
{
    if (path.endsWith(QLatin1String("/skin.xml"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDocumentBytes)
            return QByteArray();
        return file.readAll();
    }
    QZipFile entry(path, QStringLiteral("skin.xml"), kAnyCase);
    if (!entry.open(QIODevice::ReadOnly) || entry.uncompressedSize() > kMaxDocumentBytes)
        return QByteArray();
    return entry.read(kMaxDocumentBytes);
}
