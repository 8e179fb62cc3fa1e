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

QByteArray KcAudioPlayerSkin::readDocument(const QString &path)
{
    if (path.endsWith(QLatin1String("/skin.xml"))) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QZipFile entry(path, QStringLiteral("skin.xml"), Qt::CaseInsensitive);
    return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
}
