/*
 * Keeps a skin's descriptive fields and moves them to and from the "Info" group of its document.
 * loadInfo reads the file's bytes, has a serializer parse them, and passes that serializer to
 * deserialize, which fills the fields. serialize is the counterpart and uses the same keys, so a
 * key renamed in one must be renamed in the other.
 */
#include "skins/kabaseskin.h"

#include "common/kcxmlserializer.h"
#include "skins/kcskinfiles.h"

KaBaseSkin::KaBaseSkin(QObject *parent) : QObject(parent) {}

bool KaBaseSkin::load(const QString &, bool)
{
    return false;
}

bool KaBaseSkin::save(const QString &, bool)
{
    return false;
}

bool KaBaseSkin::loadInfo(const QString &path, bool encrypted)
{
    KcXmlSerializer serializer(QStringLiteral("TormalinSkin"));
    QByteArray document;
    if (!KcSkinFiles::readDocumentFile(path, &document) || !serializer.load(document, encrypted))
        return false;
    // The call is virtual: in a subclass that overrides deserialize but not loadInfo, the override
    // runs here.
    return static_cast<KiXmlSerializeable *>(this)->deserialize(&serializer);
}

bool KaBaseSkin::serialize(KcXmlSerializer *serializer)
{
    serializer->setGroup(QStringLiteral("Info"));
    serializer->setValue(QStringLiteral("Name"), name);
    serializer->setValue(QStringLiteral("Version"), version);
    serializer->setValue(QStringLiteral("Author"), author);
    serializer->setValue(QStringLiteral("Company"), company);
    serializer->setValue(QStringLiteral("Screenshot"), screenshot);
    serializer->setValue(QStringLiteral("Type"), type);
    return true;
}

bool KaBaseSkin::deserialize(KcXmlSerializer *serializer)
{
    serializer->setGroup(QStringLiteral("Info"));
    name = serializer->value(QStringLiteral("Name"), QStringLiteral("Unnamed")).toString();
    version = serializer->value(QStringLiteral("Version"), QStringLiteral("1.0")).toString();
    author = serializer->value(QStringLiteral("Author"), QStringLiteral("Unknown")).toString();
    company = serializer->value(QStringLiteral("Company"), QStringLiteral("Unknown")).toString();
    // Without a stored screenshot the variant converts to a null pixmap.
    screenshot = serializer->value(QStringLiteral("Screenshot")).value<QPixmap>();
    type = serializer->value(QStringLiteral("Type"), 0).toInt();
    return true;
}
