/*
 * Reads a folder with opendir and readdir to get each name's raw bytes, keeps the names that Qt's
 * decoding and encoding do not give back unchanged, and returns them sorted, as printable text.
 */
#include "library/audio/kcundecodablenames.h"

#include <QFile>

#include <dirent.h>

#include <memory>

namespace library::audio
{

namespace
{
struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

// The bytes as text: what decodes stays, every other byte is \xNN.
QString shown(const QByteArray &name)
{
    QString text;
    for (const char byte : name) {
        // The cast gives 0 to 255 even where char is signed: byte 0xE9 becomes the four characters
        // \xe9.
        if (uchar(byte) < 0x80)
            text += QLatin1Char(byte);
        else
            text += QStringLiteral("\\x%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0'));
    }
    return text;
}
} // namespace

QStringList KcUndecodableNames::in(const QString &folder)
{
    QStringList names;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            names << shown(name);
    }
    names.sort();
    return names;
}

} // namespace library::audio
