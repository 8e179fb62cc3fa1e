#ifndef KCXMLSERIALIZER_H
#define KCXMLSERIALIZER_H

#include <QByteArray>
#include <QFileDevice>
#include <QObject>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

// A document of named groups of typed values:
//
//   <Root>
//       <Group>
//           <Key type="QString">text</Key>
//
// kept in memory and read and written as UTF-8 XML, either plain or
// compressed (qCompress format) and Blowfish-enciphered. "bool", "int",
// "QString", "QDate", "QTime", "QDateTime" and "QColor" are stored as text;
// every other type as a Base64 QDataStream (Qt 4.8 format) of the variant.
// "int" and "QString" read back as QByteArray variants (convert with
// toInt() or toString()). A stored value of a type Qt does not know, or whose
// lists or maps of variants nest deeper than 64 levels (only a crafted file
// holds one), reads as invalid, with no warning.
//
// Used from one thread at a time (the GUI thread).
class KcXmlSerializer : public QObject
{
    Q_OBJECT

public:
    // Creates the root element rootName with the empty current group
    // "Default".
    explicit KcXmlSerializer(const QString &rootName, QObject *parent = nullptr);
    ~KcXmlSerializer() override;

    // Replaces the document with the one in data. Data that cannot be
    // deciphered, decompressed or parsed answers false and leaves a fresh
    // document (root and "Default" group, as after construction). Plain data
    // is read up to its first NUL byte.
    bool load(const QByteArray &data, bool encrypted);
    // Always answers true.
    bool save(QByteArray &out, bool encrypted);
    // False when the file cannot be opened (the document is then unchanged)
    // or when load() fails.
    bool loadFromFile(const QString &fileName, bool encrypted);
    // Replaces the file atomically: a crash, a full disk or any failed write
    // leaves the old file, and the failure is logged (KcSafeFileWriter).
    // permissions, when given, are the new file's. False when the file
    // cannot be written.
    bool saveToFile(const QString &fileName, bool encrypted, QFileDevice::Permissions permissions = {});

    // Replaces the document with a fresh one: the root element named at
    // construction and the current group "Default".
    void clear();

    // Makes the first group named name current, appending it when missing.
    void setGroup(const QString &name);
    // Stores value under key in the current group, replacing an earlier one.
    void setValue(const QString &key, const QVariant &value);
    // The value stored under key in the current group, or defaultValue.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant());

    // The document's root element: the one named at construction, or after a
    // successful load the first element of the loaded document, whatever its
    // name. The owner reads and writes its own nodes below it; the handle
    // stays valid until the next load.
    pugi::xml_node rootElement() const;

private:
    QString rootName;
    pugi::xml_document document;
    pugi::xml_node root;
    pugi::xml_node group;
};

#endif // KCXMLSERIALIZER_H
