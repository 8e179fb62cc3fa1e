#ifndef PLAYLISTTEMPLATE_H
#define PLAYLISTTEMPLATE_H

#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Display templates: texts with four-character tokens ({TL} title, {AT}
// artist, {AM} album, {GR} genre, {NR} number, {YR} year, {FN} file, {FS}
// file suffix, {LH} length, {SZ} size, {CL} channels, {BT} bit rate, {SR}
// sample rate, {ST} station) between free text. A template is split once and
// formatted for every item shown. Texts are translated in the context
// "playlist::KcPlaylistManager". Any thread.
namespace playlist
{

// The pieces of text in order: each exactly one token (exact case) or a run
// of text without a token. A text of fewer than 4 characters is one piece.
QStringList splitTemplate(const QString &text);
// The same as splitTemplate.
QStringList templateTags(const QString &text);

// The text of item for the pieces: a token piece gives the track's value, or
// a placeholder when the value is missing, other pieces stand as they are.
// ok (when given) tells whether every token had a value ({FN} always has);
// an item without an audio track gives "" with ok false.
QString formatTemplate(const QStringList &pieces, QSharedPointer<sdk::playlist::KiPlaylistItem> item,
                       bool *ok = nullptr);

// The audio track of item to read from, null without one. Unlike entity() it
// leaves alone the connections an item read at start-up puts off
// (KcPlaylistItem::connectWhenNeeded), so showing items makes none.
QSharedPointer<const sdk::library::audio::KiAudioTrack>
readableTrack(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item);

} // namespace playlist

#endif // PLAYLISTTEMPLATE_H
