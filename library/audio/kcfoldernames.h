#ifndef KCFOLDERNAMES_H
#define KCFOLDERNAMES_H

#include <QStringList>

namespace library::audio
{

// The names in a folder read as bytes, so that a name that is not UTF-8 is
// listed too (QDir leaves it out); see KcLocalFileName.
class KcFolderNames
{
public:
    // Every name in folder but "." and "..", sorted as QDir::Name sorts;
    // empty when the folder cannot be read. Any thread.
    static QStringList in(const QString &folder);
};

} // namespace library::audio

#endif // KCFOLDERNAMES_H
