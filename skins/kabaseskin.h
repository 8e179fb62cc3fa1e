#ifndef KABASESKIN_H
#define KABASESKIN_H

#include "skins/kixmlserializeable.h"

#include <QObject>
#include <QPixmap>
#include <QString>

// A skin as the catalogue sees it: its information (the "Info" group of its
// document) and the operations that read or write it whole. This base reads
// and writes the information only; load and save answer false unless a
// subclass can do them. GUI thread only.
class KaBaseSkin : public QObject, public KiXmlSerializeable
{
    Q_OBJECT
    Q_INTERFACES(KiXmlSerializeable)

public:
    explicit KaBaseSkin(QObject *parent = nullptr);

    virtual bool load(const QString &path, bool encrypted);
    virtual bool save(const QString &path, bool encrypted);
    // Reads the document at path (enciphered when encrypted) and then only
    // its information; false when the file cannot be read or parsed.
    virtual bool loadInfo(const QString &path, bool encrypted);

    // Writes or reads the "Info" group; reading overwrites every member,
    // with its default for a missing value. Both answer true.
    bool serialize(KcXmlSerializer *serializer) override;
    bool deserialize(KcXmlSerializer *serializer) override;

    QString name = QStringLiteral("Unnamed");
    QString author = QStringLiteral("Unknown");
    QString company = QStringLiteral("Unknown");
    QString version = QStringLiteral("1.0");
    QPixmap screenshot;
    int type = 0;
    // Why the last load failed, naming the file or element at fault; empty
    // when it did not fail or a subclass cannot tell.
    QString refusal;
};

#endif // KABASESKIN_H
