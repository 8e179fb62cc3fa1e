#ifndef KCHASHFILESSTORAGE_H
#define KCHASHFILESSTORAGE_H

#include <QByteArray>
#include <QObject>
#include <QString>

namespace core
{

// Stores blobs (cover pictures) as files named by the lower-case MD5 hex of
// their content, under root/<first four characters>/<hash>. Storing the same
// bytes twice gives one file; nothing is ever deleted.
//
// Files are written to a temporary file and renamed into place, so a reader
// or a crash never leaves a partial file under a hash; an existing file whose
// content does not match its name is written again. Any thread may store and
// ask for paths at the same time; the root is set once at start-up before.
class KcHashFilesStorage : public QObject
{
    Q_OBJECT
public:
    // The one storage of the process, created on first use, never deleted.
    static KcHashFilesStorage *instance();

    // Sets the root and creates it with its parents; true when it exists.
    bool setRoot(const QString &root);
    // The file path of hash; empty for a text that is not lower-case hex
    // (which could point outside the root). A hash shorter than four
    // characters is its own folder.
    QString path(const QString &hash) const;
    // Stores data; answers its hash, or an empty string when the file cannot
    // be written completely.
    QString store(const QByteArray &data);
    // Stores the content of a file; empty when it cannot be read.
    QString storeFile(const QString &fileName);

private:
    KcHashFilesStorage() = default;

    QString root;
};

} // namespace core

#endif // KCHASHFILESSTORAGE_H
