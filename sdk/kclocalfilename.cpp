#include "sdk/kclocalfilename.h"

#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <sys/stat.h>

namespace
{

constexpr char16_t escapeBase = 0xDC00;

bool isEscape(char16_t unit)
{
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF;
}

// The length of the UTF-8 sequence at bytes[at] and its code point, or 0
// when it is not a whole, shortest, non-surrogate sequence.
int sequenceAt(QByteArrayView bytes, qsizetype at, char32_t &code)
{
    const auto lead = uchar(bytes.at(at));
    int length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = uchar(bytes.at(at + i));
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString KcLocalFileName::decode(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = uchar(bytes.at(at));
        char32_t code = byte;
        const int length = byte < 0x80 ? 1 : sequenceAt(bytes, at, code);
        if (length == 0) {
            name += QChar(char16_t(escapeBase + byte));
            ++at;
            continue;
        }
        const char32_t units[] = {code};
        name += QString::fromUcs4(units, 1);
        at += length;
    }
    return name;
}

QByteArray KcLocalFileName::encode(const QString &name)
{
    if (!std::any_of(name.cbegin(), name.cend(), [](QChar c) { return isEscape(c.unicode()); }))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype from = 0;
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at < name.size() && !isEscape(name.at(at).unicode()))
            continue;
        bytes += QStringView(name).mid(from, at - from).toUtf8();
        if (at < name.size())
            bytes += char(name.at(at).unicode() - escapeBase);
        from = at + 1;
    }
    return bytes;
}

QString KcLocalFileName::fromUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // The path as sent, every byte percent-encoded: decoded here, not as UTF-8.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    return host.isEmpty() ? decode(path) : QStringLiteral("//") + host + decode(path);
}

namespace
{
bool statOf(const QString &path, struct stat &info)
{
    return !path.isEmpty() && ::stat(KcLocalFileName::encode(path).constData(), &info) == 0;
}
} // namespace

bool KcLocalFileName::exists(const QString &path)
{
    struct stat info;
    return statOf(path, info);
}

bool KcLocalFileName::isFile(const QString &path)
{
    struct stat info;
    return statOf(path, info) && S_ISREG(info.st_mode);
}

bool KcLocalFileName::isDir(const QString &path)
{
    struct stat info;
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

qint64 KcLocalFileName::size(const QString &path)
{
    struct stat info;
    return statOf(path, info) ? qint64(info.st_size) : -1;
}

bool KcLocalFileName::openForReading(QFile &file, const QString &path)
{
    const int fd = ::open(encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

bool KcLocalFileName::remove(const QString &path)
{
    return !path.isEmpty() && ::unlink(encode(path).constData()) == 0;
}
