#include "library/audio/kcfoldernames.h"

#include "sdk/kclocalfilename.h"

#include <dirent.h>

#include <cstring>
#include <memory>

namespace library::audio
{

namespace
{
struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};
} // namespace

QStringList KcFolderNames::in(const QString &folder)
{
    QStringList names;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(KcLocalFileName::encode(folder).constData()));
    if (!dir)
        return names;
    while (const dirent *entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << KcLocalFileName::decode(entry->d_name);
    }
    names.sort();
    return names;
}

} // namespace library::audio
