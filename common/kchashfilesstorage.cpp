/*
 * Keeps data in files named by the MD5 of their content, so equal data shares one file. store()
 * hashes the data, gets its place from path() and writes unless the same bytes are there already;
 * the hash it returns finds the file again through path(). Failures give an empty string.
 */
#include "common/kchashfilesstorage.h"

#include "common/kcsafefilewriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core
{

namespace
{

bool isLowerHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return !text.isEmpty();
}

// Whether the file at path holds exactly data.
bool holds(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // The size is compared first to spare reading a file that differs. A missing file has size 0
    // and, for empty data, fails at the open.
    if (file.size() != data.size() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == data;
}

} // namespace

KcHashFilesStorage *KcHashFilesStorage::instance()
{
    static KcHashFilesStorage *storage = new KcHashFilesStorage;
    return storage;
}

bool KcHashFilesStorage::setRoot(const QString &givenRoot)
{
    this->root = givenRoot;
    return QDir().mkpath(givenRoot);
}

QString KcHashFilesStorage::path(const QString &hash) const
{
    // Letting through hex digits alone keeps separators and dots out of the path.
    if (!isLowerHex(hash))
        return QString();
    return root + u'/' + hash.left(4) + u'/' + hash;
}

QString KcHashFilesStorage::store(const QByteArray &data)
{
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    const QString filePath = path(hash);
    if (holds(filePath, data))
        return hash;
    if (!QDir().mkpath(QFileInfo(filePath).path()))
        return QString();
    if (!KcSafeFileWriter::write(filePath, data, QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    return hash;
}

QString KcHashFilesStorage::storeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return store(file.readAll());
}

} // namespace core
