#ifndef KCPLAYLISTFILEREADER_H
#define KCPLAYLISTFILEREADER_H

#include "library/playlist/kcplaylistfile.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace playlist
{

// Reads a playlist file with the playlist files it lists, in their place
// (lists of lists, as exported collections hold them), to at most maxDepth
// lists below the one opened. A list is read once per opening: one that
// lists itself, directly or through others, or that was read already, is
// left out there. What is left out is counted by reason for one report per
// opened list. Reads files; any thread.
class KcPlaylistFileReader
{
public:
    static constexpr int maxDepth = 8;

    enum class LeftOut {
        // KcPlaylistFile::Refusal::Address
        Address,
        // KcPlaylistFile::Refusal::SystemFile
        SystemFile,
        // A list read already in this opening, or deeper than maxDepth.
        Nested,
        // A listed list larger than KcPlaylistFile::maxSize.
        TooLarge,
        // A listed list that is missing or cannot be opened.
        Unreadable,
    };

    struct Result {
        // Local files and streams, in list order; none refused.
        QList<KcPlaylistFile::Entry> entries;
        // Of the opened list itself.
        KcPlaylistFile::Failure failure = KcPlaylistFile::Failure::None;
        QMap<LeftOut, int> leftOut;
        int leftOutCount() const;
    };

    static Result read(const QString &file, const KcPlaylistFile::Decoder &decoder = {});

private:
    explicit KcPlaylistFileReader(const KcPlaylistFile::Decoder &given) : decoder(given) {}
    KcPlaylistFile::Failure readList(const QString &file, int depth);

    const KcPlaylistFile::Decoder &decoder;
    Result result;
    QSet<QString> opened;
};

} // namespace playlist

#endif // KCPLAYLISTFILEREADER_H
