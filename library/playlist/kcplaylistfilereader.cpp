/*
 * Flattens a playlist file and the lists nested in it into one run of entries. read() makes a
 * reader for one opening, and readList() calls itself for a listed playlist before it goes on, so
 * the inner entries land where that list stood. The result and the set of opened paths are shared
 * by all levels of the recursion.
 */
#include "library/playlist/kcplaylistfilereader.h"

#include <QFileInfo>

namespace playlist
{

int KcPlaylistFileReader::Result::leftOutCount() const
{
    int count = 0;
    for (const int each : leftOut)
        count += each;
    return count;
}

KcPlaylistFileReader::Result KcPlaylistFileReader::read(const QString &file,
                                                        const KcPlaylistFile::Decoder &decoder)
{
    KcPlaylistFileReader reader(decoder);
    reader.result.failure = reader.readList(file, 0);
    return std::move(reader.result);
}

KcPlaylistFile::Failure KcPlaylistFileReader::readList(const QString &file, int depth)
{
    // Known by the file it is, whatever links and paths lead to it.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // A path that does not resolve gives an empty string, which must stay out of the set:
    // otherwise a second missing list would count as Nested instead of Unreadable.
    if (!canonical.isEmpty())
        opened.insert(canonical);
    KcPlaylistFile::Contents contents = KcPlaylistFile::read(file, decoder);
    for (KcPlaylistFile::Entry &entry : contents.entries) {
        if (entry.refused != KcPlaylistFile::Refusal::None) {
            ++result.leftOut[entry.refused == KcPlaylistFile::Refusal::Address ? LeftOut::Address
                                                                               : LeftOut::SystemFile];
            continue;
        }
        if (entry.stream || !KcPlaylistFile::isPlaylistFile(entry.location)) {
            result.entries.append(std::move(entry));
            continue;
        }
        const QString inner = QFileInfo(entry.location).canonicalFilePath();
        // The opened list has depth 0, so lists at depth 8 are still read and those they name are
        // not.
        if (depth >= maxDepth || opened.contains(inner)) {
            ++result.leftOut[LeftOut::Nested];
            continue;
        }
        switch (readList(entry.location, depth + 1)) {
        case KcPlaylistFile::Failure::None:
            break;
        case KcPlaylistFile::Failure::TooLarge:
            ++result.leftOut[LeftOut::TooLarge];
            break;
        case KcPlaylistFile::Failure::Unreadable:
            ++result.leftOut[LeftOut::Unreadable];
            break;
        }
    }
    return contents.failure;
}

} // namespace playlist
