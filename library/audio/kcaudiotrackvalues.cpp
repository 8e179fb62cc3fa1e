/*
 * Moves values between track objects under four rules: copy builds a new track, assign overwrites,
 * takeRead takes what a reading found, and merge fills gaps. assign holds the shared list of
 * fields, and copy and takeRead (for a track with id 0) go through it, so a field added there
 * reaches both. Nothing is kept between calls.
 */
#include "library/audio/kcaudiotrackvalues.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

using sdk::library::audio::KiAudioBitmap;
using sdk::library::audio::KiAudioTrack;

namespace library::audio
{

QSharedPointer<KcAudioTrack> KcAudioTrackValues::copy(const QSharedPointer<KiAudioTrack> &track,
                                                      bool ownAlbum)
{
    auto result = QSharedPointer<KcAudioTrack>::create();
    result->setType(track->type());
    result->setFile(track->file());
    result->setStart(track->start());
    result->setExists(track->exists());
    result->setRating(track->rating());
    result->setPlaysCount(track->playsCount());
    result->setLastPlays(track->lastPlays());
    result->setOriginalTitle(track->originalTitle());
    // Must come before the album step: assign sets the source's shared album and would put it back
    // over the copy's own if it ran later.
    assign(track, result);
    if (ownAlbum && track->album()) {
        // Title, artist and cover go over, but not the id.
        auto album = QSharedPointer<KcAudioAlbum>::create();
        album->setTitle(track->album()->title());
        album->setArtist(track->album()->artist());
        album->setCover(track->album()->cover());
        result->setAlbum(album);
    }
    return result;
}

void KcAudioTrackValues::assign(const QSharedPointer<KiAudioTrack> &source,
                                const QSharedPointer<KiAudioTrack> &target)
{
    target->setTitle(source->title());
    target->setYear(source->year());
    target->setLength(source->length());
    target->setFileSize(source->fileSize());
    target->setFileExtension(source->fileExtension());
    target->setStation(source->station());
    target->setAlbum(source->album());
    target->setArtist(source->artist());
    target->setComposer(source->composer());
    target->setGenre(source->genre());
    target->setComment(source->comment());
    target->setTrackNumber(source->trackNumber());
    target->setDiskNumber(source->diskNumber());
    target->setBitRate(source->bitRate());
    target->setSampleRate(source->sampleRate());
    target->setChannels(source->channels());
    target->setLyrics(source->lyrics());
}

namespace
{

// The relation read when it is the stored one, else the stored one.
template <class Concrete, class Interface>
QSharedPointer<Concrete> sameRow(const QSharedPointer<Interface> &read,
                                 const QSharedPointer<Interface> &stored)
{
    // With stored id 7, a read id 7 gives the object read and a read id 9 leaves the stored one; a
    // track without the relation stays without it, whatever was read.
    const QSharedPointer<Interface> &kept = read && stored && read->id() == stored->id() ? read : stored;
    return qSharedPointerDynamicCast<Concrete>(kept);
}

} // namespace

void KcAudioTrackValues::takeRead(const QSharedPointer<KiAudioTrack> &read,
                                  const QSharedPointer<KiAudioTrack> &track)
{
    if (track->id() == 0) {
        assign(read, track);
        return;
    }
    // Zero or empty in read means the value was not found, so the track keeps its own: a stored
    // bit rate of 320 survives a reading of 0.
    if (read->length() != 0)
        track->setLength(read->length());
    if (read->fileSize() != 0)
        track->setFileSize(read->fileSize());
    if (!read->fileExtension().isEmpty())
        track->setFileExtension(read->fileExtension());
    if (read->bitRate() != 0)
        track->setBitRate(read->bitRate());
    if (read->sampleRate() != 0)
        track->setSampleRate(read->sampleRate());
    if (read->channels() != 0)
        track->setChannels(read->channels());
    const QSharedPointer<KiAudioBitmap> cover = read->album() ? read->album()->cover() : nullptr;
    // setRelations is called on the concrete class; a track of another class keeps its relations
    // and goes on to the cover step.
    if (const auto own = qSharedPointerDynamicCast<KcAudioTrack>(track)) {
        own->setRelations(sameRow<KcAudioAlbum>(read->album(), track->album()),
                          sameRow<KcAudioArtist>(read->artist(), track->artist()),
                          sameRow<KcAudioComposer>(read->composer(), track->composer()),
                          sameRow<KcAudioGenre>(read->genre(), track->genre()));
    }
    // Tested after setRelations, when the track's album may already be the object read; that one
    // has the cover, so only a kept album without one is filled.
    if (cover && track->album() && !track->album()->cover())
        track->album()->setCover(cover);
}

void KcAudioTrackValues::merge(const QSharedPointer<KiAudioTrack> &source,
                               const QSharedPointer<KiAudioTrack> &target)
{
    if (target->fileExtension().isEmpty())
        target->setFileExtension(source->fileExtension());
    if (target->title().isEmpty())
        target->setTitle(source->title());
    const double startSeconds = target->start() / 1000.0;
    // start is in milliseconds, length in seconds. With a source of 300 and a start of 60000, a
    // length of 0 or 280 becomes 240, since 280 would run past the end of the file; a length of
    // 200 ends before it and stays.
    if (target->length() == 0 || source->length() <= target->length() + startSeconds)
        target->setLength(qMax(0, int(std::trunc(source->length() - startSeconds))));
    if (target->bitRate() == 0)
        target->setBitRate(source->bitRate());
    if (target->sampleRate() == 0)
        target->setSampleRate(source->sampleRate());
    if (target->year() == 0)
        target->setYear(source->year());
    if (target->comment().isEmpty())
        target->setComment(source->comment());
    if (target->lyrics().isEmpty())
        target->setLyrics(source->lyrics());
    if (!target->artist())
        target->setArtist(source->artist());
    if (!target->composer())
        target->setComposer(source->composer());
    if (!target->album())
        target->setAlbum(source->album());
    if (!target->genre())
        target->setGenre(source->genre());
    if (target->fileSize() == 0) {
        // Relies on the length and bit rate settled above: a target as long as the source is the
        // whole file and takes its size.
        if (target->length() >= source->length()) {
            target->setFileSize(source->fileSize());
        } else {
            // Bit rate times 128 gives bytes per second: 128 over 240 seconds is 3932160 bytes.
            // The bound comes before the cast because a double beyond int's range has no defined
            // conversion.
            const double bytes = double(target->bitRate()) * 1024 * 0.125 * target->length();
            target->setFileSize(int(qBound(0.0, std::trunc(bytes), double(INT_MAX))));
        }
    }
}

} // namespace library::audio
