#include "common/kcxmlserializer.h"

#include "common/kcblowfish.h"
#include "common/kcpugixmlbytearraywriter.h"
#include "common/kcsafefilewriter.h"

#include <QColor>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QMetaType>
#include <QtEndian>
#include <QTime>

#include <zlib.h>

#include <algorithm>

namespace
{

const QString cipherKey = QStringLiteral("5d0c7e93a1f84b26c3e9d07a4b18f652");
const quint32 zeroIv[2] = {0, 0};

// A document larger than this is taken for damage, not allocated.
constexpr qsizetype maxDocumentSize = 64 * 1024 * 1024;

// Reverses qCompress (a 4-byte big-endian length, then a zlib stream)
// without ever growing beyond maxDocumentSize. Damaged, truncated or
// oversized input gives an empty array.
QByteArray uncompress(const QByteArray &data)
{
    if (data.size() < 4)
        return {};
    const quint32 claimed = qFromBigEndian<quint32>(data.constData());
    if (claimed > quint32(maxDocumentSize))
        return {};

    struct Stream {
        z_stream z{};
        ~Stream() { inflateEnd(&z); }
    } stream;
    if (inflateInit(&stream.z) != Z_OK)
        return {};
    stream.z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + 4));
    stream.z.avail_in = uInt(data.size() - 4);

    QByteArray out(std::max<qsizetype>(claimed, 4096), Qt::Uninitialized);
    qsizetype produced = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() >= maxDocumentSize)
                return {};
            out.resize(std::min(out.size() * 2, maxDocumentSize));
        }
        stream.z.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.z.avail_out = uInt(out.size() - produced);
        const int result = inflate(&stream.z, Z_NO_FLUSH);
        produced = out.size() - stream.z.avail_out;
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK)
            return {};
    }
    out.truncate(produced);
    return out;
}

// Lists, maps, hashes and pairs of variants nest at most this deep in a
// stored value. Qt reads nested variants recursively, so a crafted value
// nested tens of thousands of levels deep would overflow the stack.
constexpr int maxVariantDepth = 64;

// The least bytes one element takes in a stream, for the array-like types
// whose reading first reserves room for as many elements as the stream
// claims (a string list of 16 bytes claiming four billion strings asks for
// 96 GB); 0 for other types.
qint64 leastElementBytes(int typeId)
{
    switch (typeId) {
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return 4;
    case QMetaType::QPolygon:
        return 8;
    case QMetaType::QPolygonF:
        return 16;
    default:
        return QByteArray(QMetaType(typeId).name()).startsWith("QList<") ? 1 : 0;
    }
}

// Types whose readers in Qt trust a count the stream claims, with no bound
// by the bytes left: a pen's dash pattern and a brush's gradient stops are
// reserved for as many as claimed (gigabytes), a region's rectangles are
// read one by one for as many. A palette is read as brushes, and a text
// format's properties as variants Qt reads without the checks here. The
// player stores none of them, so a stored value of one of these types is
// refused.
bool readerTrustsClaimedCount(int typeId)
{
    switch (typeId) {
    case QMetaType::QPen:
    case QMetaType::QBrush:
    case QMetaType::QPalette:
    case QMetaType::QRegion:
    case QMetaType::QTextFormat:
        return true;
    default:
        return false;
    }
}

// Whether Qt knows the type of this number, asked without Qt's warning for
// a number that names none (which damaged data holds): Qt's own types,
// those of the widgets only when they are loaded. (A stream names every
// other type instead of numbering it.)
bool knownType(quint32 typeId)
{
    switch (typeId) {
#define KC_KNOWN_TYPE(Name, Id, Type) case Id:
        QT_FOR_EACH_STATIC_TYPE(KC_KNOWN_TYPE)
#undef KC_KNOWN_TYPE
        return typeId < QMetaType::FirstWidgetsType || QMetaType::fromName("QSizePolicy").isValid();
    default:
        return false;
    }
}

// Walks the variant at the stream's position as QVariant::load would read it
// from a Qt 4.8 stream, descending into the containers of variants and
// reading every other value through Qt. False when the nesting goes deeper
// than maxVariantDepth, an array-like value claims more elements than the
// stream holds, a value's type is unknown or one readerTrustsClaimedCount
// refuses, or the stream is damaged.
bool variantNestingFits(QDataStream &stream, int depth)
{
    if (depth > maxVariantDepth)
        return false;
    const qint64 start = stream.device()->pos();
    quint32 typeId = 0;
    quint8 isNull = 0;
    stream >> typeId >> isNull;
    if (typeId == 127) {
        QByteArray name;
        stream >> name;
        typeId = quint32(QMetaType::fromName(name).id());
        if (typeId == QMetaType::UnknownType)
            return false;
    } else {
        // Qt 4's numbers to Qt 5's (extended core types 97 lower, the GUI
        // types past the size policy one lower), then Qt 5's GUI types to
        // Qt 6's, as QVariant::load reads them.
        constexpr quint32 qt5SizePolicy = 121;
        if (typeId >= 128)
            typeId -= 97;
        else if (typeId == 75)
            typeId = qt5SizePolicy;
        else if (typeId > 75 && typeId <= 86)
            typeId -= 1;
        if (typeId >= 64 && typeId <= 87)
            typeId += quint32(QMetaType::FirstGuiType) - 64;
        else if (typeId == qt5SizePolicy)
            typeId = QMetaType::QSizePolicy;
        if (!knownType(typeId))
            return false;
    }
    if (stream.status() != QDataStream::Ok)
        return false;

    switch (typeId) {
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        quint32 count = 0;
        stream >> count;
        for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            if (typeId != QMetaType::QVariantList) {
                QString key;
                stream >> key;
            }
            if (!variantNestingFits(stream, depth + 1))
                return false;
        }
        break;
    }
    case QMetaType::QVariantPair:
        return variantNestingFits(stream, depth + 1) && variantNestingFits(stream, depth + 1);
    case QMetaType::QVariant:
        // A variant holding a variant: Qt reads the inner one as a value.
        return variantNestingFits(stream, depth + 1);
    default: {
        if (readerTrustsClaimedCount(int(typeId)))
            return false;
        if (const qint64 least = leastElementBytes(int(typeId))) {
            quint32 count = 0;
            stream >> count;
            if (stream.status() != QDataStream::Ok || count > stream.device()->bytesAvailable() / least)
                return false;
        }
        stream.device()->seek(start);
        QVariant value;
        stream >> value;
    }
    }
    return stream.status() == QDataStream::Ok;
}

QByteArray encodeValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
        return QByteArray::number(value.toInt());
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::TextDate).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(Qt::TextDate).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::TextDate).toUtf8();
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        return color.isValid() ? "true," + color.name().toUtf8() : "false";
    }
    default: {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_8);
        stream << value;
        return bytes.toBase64();
    }
    }
}

QVariant decodeValue(int typeId, const QByteArray &text)
{
    switch (typeId) {
    case QMetaType::Bool:
        return text.toLower() == "true";
    case QMetaType::Int:
    case QMetaType::QString:
        return text;
    case QMetaType::QDate:
        return QDate::fromString(QString::fromUtf8(text), Qt::TextDate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromUtf8(text), Qt::TextDate);
    case QMetaType::QDateTime:
        return QDateTime::fromString(QString::fromUtf8(text), Qt::TextDate);
    case QMetaType::QColor: {
        const QList<QByteArray> parts = text.split(',');
        if (parts.size() < 2)
            return QColor();
        return QColor(QString::fromUtf8(parts.at(1)));
    }
    default: {
        QDataStream stream(QByteArray::fromBase64(text));
        stream.setVersion(QDataStream::Qt_4_8);
        if (!variantNestingFits(stream, 0))
            return QVariant();
        stream.device()->seek(0);
        QVariant value;
        stream >> value;
        return stream.status() == QDataStream::Ok ? value : QVariant();
    }
    }
}

} // namespace

KcXmlSerializer::KcXmlSerializer(const QString &givenRootName, QObject *parent)
    : QObject(parent), rootName(givenRootName)
{
    clear();
}

KcXmlSerializer::~KcXmlSerializer() = default;

void KcXmlSerializer::clear()
{
    document.reset();
    root = document.append_child(rootName.toUtf8().constData());
    group = root.append_child("Default");
}

bool KcXmlSerializer::load(const QByteArray &data, bool encrypted)
{
    QByteArray text;
    if (encrypted) {
        text = uncompress(KcBlowfish(cipherKey, KcBlowfish::ECB, zeroIv).decryptData(data));
    } else {
        const qsizetype end = data.indexOf('\0');
        text = end < 0 ? data : data.left(end);
    }

    const pugi::xml_parse_result parsed =
        document.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed || !document.document_element()) {
        clear();
        return false;
    }
    root = document.document_element();
    group = root.child("Default");
    return true;
}

bool KcXmlSerializer::save(QByteArray &out, bool encrypted)
{
    QByteArray text;
    KcPugiXmlByteArrayWriter writer(&text);
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    if (encrypted)
        out = KcBlowfish(cipherKey, KcBlowfish::ECB, zeroIv).encryptData(qCompress(text, 9));
    else
        out = text;
    return true;
}

bool KcXmlSerializer::loadFromFile(const QString &fileName, bool encrypted)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return load(file.readAll(), encrypted);
}

bool KcXmlSerializer::saveToFile(const QString &fileName, bool encrypted,
                                 QFileDevice::Permissions permissions)
{
    QByteArray data;
    save(data, encrypted);
    return KcSafeFileWriter::write(fileName, data, permissions);
}

void KcXmlSerializer::setGroup(const QString &name)
{
    if (!root)
        return;
    const QByteArray groupName = name.toUtf8();
    group = root.child(groupName.constData());
    if (!group)
        group = root.append_child(groupName.constData());
}

void KcXmlSerializer::setValue(const QString &key, const QVariant &value)
{
    if (!group)
        return;
    const QByteArray keyName = key.toUtf8();
    pugi::xml_node element = group.child(keyName.constData());
    if (!element)
        element = group.append_child(keyName.constData());
    while (element.first_child())
        element.remove_child(element.first_child());
    element.append_child(pugi::node_pcdata).set_value(encodeValue(value).constData());

    pugi::xml_attribute type = element.attribute("type");
    if (!type)
        type = element.append_attribute("type");
    type.set_value(value.typeName() ? value.typeName() : "");
}

QVariant KcXmlSerializer::value(const QString &key, const QVariant &defaultValue)
{
    if (!group)
        return defaultValue;
    const pugi::xml_node element = group.child(key.toUtf8().constData());
    if (!element)
        return defaultValue;
    const int typeId = QMetaType::fromName(element.attribute("type").value()).id();
    return decodeValue(typeId, QByteArray(element.first_child().value()));
}

pugi::xml_node KcXmlSerializer::rootElement() const
{
    return root;
}
