#ifndef SKINFIXTURE_H
#define SKINFIXTURE_H

// Small skins written by the tests themselves: PNG pictures, packages and
// folders holding given files, and documents built from fragments.
#include "common/kcsystemfunctions.h"
#include "common/qziparchive.h"
#include "common/qzipfile.h"
#include "common/qzipnewfileinfo.h"
#include "skins/kcadvancedimage.h"
#include "skins/kcaudioplayerskin.h"
#include "skins/kccoloredfont.h"
#include "skins/kcskinelement.h"

#include <QBuffer>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace skinfixture
{

using Files = QList<QPair<QString, QByteArray>>;

inline QByteArray picture(const QSize &size, const QColor &color, const char *format = "PNG")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A skin document: the information, then body (global, menus, windows).
inline QByteArray document(const QString &name, const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<TormalinAudioPlayerSkin>\n\t<Default/>\n"
                          "\t<Info><Name type=\"QString\">%1</Name></Info>\n%2\n</TormalinAudioPlayerSkin>\n")
        .arg(name, body)
        .toUtf8();
}

inline bool writePackage(const QString &path, const Files &files)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QZipArchive archive(path);
    if (!archive.open(QArchive::mdCreate))
        return false;
    for (const auto &[name, bytes] : files) {
        QZipFile entry(&archive);
        if (!entry.open(QIODevice::WriteOnly, QZipNewFileInfo(name), nullptr, 0, 8, -1, false, -15, 8, 0))
            return false;
        entry.write(bytes);
        entry.close();
    }
    return archive.close();
}

inline bool writeFolder(const QString &folder, const Files &files)
{
    for (const auto &[name, bytes] : files) {
        const QString path = folder + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// The entry names of a package, in archive order.
inline QStringList entries(const QString &path)
{
    QStringList names;
    QZipArchive archive(path);
    if (!archive.open(QArchive::mdUnpack))
        return names;
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile())
        names << archive.getCurrentFileName();
    return names;
}

// The value that an absent property (a placeholder of the completion)
// reads back as once the writer has written it.
inline QVariant writtenPlaceholder(int valueType)
{
    switch (valueType) {
    case 1:
        return 0;
    case 3:
        return QColor(0, 0, 0, 255);
    case 4:
        return QRect();
    case 5:
        return QPoint();
    case 6:
        return KcColoredFont().toString();
    case 8:
        return rectFromMargins(QMargins());
    default:
        return QString();
    }
}

// Every element of a skin in words (parent, id, type, link, properties with
// their value types and values, pictures with size, style, direction,
// rectangles and pixels), sorted: two skins with equal models give equal
// lists. With placeholders, absent properties and those holding what an
// absent one is written as both read "placeholder", as a product save turns
// one into the other.
inline QStringList model(const KcAudioPlayerSkin &skin, bool placeholders = false)
{
    const auto describe = [placeholders](const KcSkinElement *element, int parent) {
        QString text = QStringLiteral("%1/%2 type %3 link %4")
                           .arg(parent)
                           .arg(element->id)
                           .arg(element->type)
                           .arg(element->link);
        for (const KcSkinProperty &property : element->properties) {
            QString value;
            if (placeholders &&
                (!property.value.isValid() || property.value == writtenPlaceholder(property.valueType)))
                value = QStringLiteral("placeholder");
            else
                QDebug(&value) << property.value;
            text += QStringLiteral(" p%1:%2=%3").arg(property.id).arg(property.valueType).arg(value);
        }
        for (const KcSkinPixmap &pixmap : element->pixmaps) {
            const QImage image =
                pixmap.image ? pixmap.image->image.convertToFormat(QImage::Format_ARGB32) : QImage();
            const QByteArray pixels(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            QString rects;
            QDebug(&rects) << pixmap.rects;
            text += QStringLiteral(" r%1:%2x%3 s%4 d%5 %6 #%7")
                        .arg(pixmap.role)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(pixmap.style)
                        .arg(pixmap.direction)
                        .arg(rects)
                        .arg(qHash(pixels));
        }
        return text;
    };
    QStringList lines;
    for (auto it = skin.elementsById.cbegin(); it != skin.elementsById.cend(); ++it)
        lines << describe(it.value(), 0);
    for (auto it = skin.childrenByParent.cbegin(); it != skin.childrenByParent.cend(); ++it)
        lines << describe(it.value(), it.key()->id);
    for (auto it = skin.fonts.cbegin(); it != skin.fonts.cend(); ++it)
        lines << QStringLiteral("font %1 %2").arg(it.key()).arg(qHash(it.value()));
    lines.sort();
    return lines;
}

} // namespace skinfixture

#endif // SKINFIXTURE_H
