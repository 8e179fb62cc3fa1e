/*
 * Lists a folder with opendir and readdir, turning the raw name bytes into strings through
 * KcLocalFileName.
 */
#include "library/audio/kcfoldernames.h"

#include "sdk/kclocalfilename.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace library::audio
{

namespace
{
// unique_ptr skips its deleter for a null pointer, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};
} // namespace

QList<KcFolderNames::Entry> KcFolderNames::entries(const QString &folder)
{
    QList<Entry> entries;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(KcLocalFileName::encode(folder).constData()));
    if (!dir)
        return entries;
    while (const dirent *entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const Kind kind = entry->d_type == DT_DIR ? Folder : entry->d_type == DT_REG ? File : Unknown;
        entries.append({KcLocalFileName::decode(entry->d_name), kind});
    }
    // readdir promises no order. The comparison goes by character code, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return entries;
}

} // namespace library::audio
