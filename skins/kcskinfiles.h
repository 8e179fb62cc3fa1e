#ifndef KCSKINFILES_H
#define KCSKINFILES_H

#include <QByteArray>
#include <QSize>
#include <QString>

// Bounded reading of skin files. A skin is untrusted input: a document over
// 16 MB, a package over 64 MB, a packed entry that claims more than 64 MB or
// a picture over 4096 x 4096 pixels is refused with a warning naming the
// file, never read into memory. GUI thread only.
class KcSkinFiles
{
public:
    static constexpr qint64 maxDocumentBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxPackageBytes = 64 * 1024 * 1024;
    static constexpr int maxImageSide = 4096;

    // The path of a file within a skin, relative to the skin's root, with
    // "." and ".." segments resolved and slashes and backslashes taken as
    // separators, joined by "/"; null when it is absolute, holds a NUL or
    // climbs above the root.
    static QString insidePath(const QString &relative);
    // True for an existing file that starts with the zip signature "PK".
    static bool isPackage(const QString &path);
    // The whole file at path; false when it cannot be read or is too large.
    static bool readDocumentFile(const QString &path, QByteArray *out);
    // The entry of package named entryName (compared without regard to
    // case), at most maxBytes; false when the package is too large, the
    // entry is missing or too large. error receives the reason.
    static bool readPackageEntry(const QString &package, const QString &entryName, qint64 maxBytes,
                                 QByteArray *out, QString *error);
    // Whether the picture in data (or in the file at path) is at most
    // maxImageSide pixels each way; unreadable headers pass and fail later.
    static bool imageFits(const QByteArray &data, const QString &name);
    // The size its header gives the picture in data; invalid when the
    // header cannot be read.
    static QSize imageSize(const QByteArray &data);
    static bool imageFileFits(const QString &path);
};

#endif // KCSKINFILES_H
