#ifndef KCFOLDERNAMES_H
#define KCFOLDERNAMES_H

#include <QList>
#include <QString>

namespace library::audio
{

// The names in a folder read as bytes, so that a name that is not UTF-8 is
// listed too (QDir leaves it out); see KcLocalFileName.
class KcFolderNames
{
public:
    // What the folder says a name is, without a stat() of its own: a link
    // or a name of a file system that does not say is Unknown.
    enum Kind { Folder, File, Unknown };
    struct Entry {
        QString name;
        Kind kind = Unknown;
    };

    // Every name in folder but "." and "..", sorted as QDir::Name sorts;
    // empty when the folder cannot be read. Any thread.
    static QList<Entry> entries(const QString &folder);
};

} // namespace library::audio

#endif // KCFOLDERNAMES_H
