/*
 * Maps a track to its row in the database: the SQL texts name the columns, bind() fills the
 * placeholders of an insert or update, and read() takes a result row apart. Nothing is matched by
 * name at run time, only by position, so the texts, the bind calls and the column numbers in
 * read() have to change together. Reading yields the ids of the related objects first; turning
 * them into objects is a separate step.
 */
#include "library/audio/kcaudiotracktraits.h"

#include "library/audio/kcaudioalbumtraits.h"
#include "library/audio/kcaudioartisttraits.h"
#include "library/audio/kcaudiocomposertraits.h"
#include "library/audio/kcaudiogenretraits.h"

namespace kdb
{

using library::audio::KcAudioTrack;

// byKey() builds its query on this name, but the SQL texts below spell the table out themselves,
// so a new name has to be entered in each of them.
const char KcObjectTraits<KcAudioTrack>::table[] = "KcAudioTrack";
// The order of the columns is the order of the calls in bind(). The id is the fifteenth column,
// between lastPlays and station, and is the one column that an insert has and the SET list of an
// update has not.
const char KcObjectTraits<KcAudioTrack>::insertSql[] =
    "INSERT INTO \"KcAudioTrack\" "
    "(\"hash\",\"type\",\"title\",\"originalTitle\",\"file\",\"exists\",\"year\",\"length\",\"start\","
    "\"rating\",\"fileSize\",\"fileExtension\",\"playsCount\",\"lastPlays\",\"id\",\"station\",\"album\","
    "\"artist\",\"composer\",\"genre\",\"comment\",\"trackNumber\",\"bitRate\",\"sampleRate\",\"channels\","
    "\"diskNumber\",\"lyrics\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Fetches a single track by id. The columns come in the order of the insert, and their positions,
// counted from 0, are the numbers used in read().
const char KcObjectTraits<KcAudioTrack>::selectSql[] =
    "SELECT "
    "\"KcAudioTrack\".\"hash\",\"KcAudioTrack\".\"type\",\"KcAudioTrack\".\"title\",\"KcAudioTrack\"."
    "\"originalTitle\",\"KcAudioTrack\".\"file\",\"KcAudioTrack\".\"exists\",\"KcAudioTrack\".\"year\","
    "\"KcAudioTrack\".\"length\",\"KcAudioTrack\".\"start\",\"KcAudioTrack\".\"rating\",\"KcAudioTrack\"."
    "\"fileSize\",\"KcAudioTrack\".\"fileExtension\",\"KcAudioTrack\".\"playsCount\",\"KcAudioTrack\"."
    "\"lastPlays\",\"KcAudioTrack\".\"id\",\"KcAudioTrack\".\"station\",\"KcAudioTrack\".\"album\","
    "\"KcAudioTrack\".\"artist\",\"KcAudioTrack\".\"composer\",\"KcAudioTrack\".\"genre\",\"KcAudioTrack\"."
    "\"comment\",\"KcAudioTrack\".\"trackNumber\",\"KcAudioTrack\".\"bitRate\",\"KcAudioTrack\"."
    "\"sampleRate\",\"KcAudioTrack\".\"channels\",\"KcAudioTrack\".\"diskNumber\",\"KcAudioTrack\"."
    "\"lyrics\" FROM \"KcAudioTrack\" WHERE \"KcAudioTrack\".\"id\"=?";
// Takes the same values as the insert without the id, which moves to the end as the WHERE
// condition. bind() fills the 26 placeholders of the SET list and leaves the last one open, so the
// id has to be bound after it.
const char KcObjectTraits<KcAudioTrack>::updateSql[] =
    "UPDATE \"KcAudioTrack\" SET "
    "\"hash\"=?,\"type\"=?,\"title\"=?,\"originalTitle\"=?,\"file\"=?,\"exists\"=?,\"year\"=?,\"length\"=?,"
    "\"start\"=?,\"rating\"=?,\"fileSize\"=?,\"fileExtension\"=?,\"playsCount\"=?,\"lastPlays\"=?,"
    "\"station\"=?,\"album\"=?,\"artist\"=?,\"composer\"=?,\"genre\"=?,\"comment\"=?,\"trackNumber\"=?,"
    "\"bitRate\"=?,\"sampleRate\"=?,\"channels\"=?,\"diskNumber\"=?,\"lyrics\"=? WHERE \"id\"=?";
// Selects the same columns in the same order as selectSql, so read() serves both. It ends after
// the joins with a space, ready for a condition to be added. The joins give such a condition the
// names "album", "artist", "composer" and "genre" to refer to, and being LEFT joins they keep
// tracks that lack a relation. The table prefix on each column is needed because the joined tables
// have an "id" too.
const char KcObjectTraits<KcAudioTrack>::querySql[] =
    "SELECT "
    "\"KcAudioTrack\".\"hash\",\"KcAudioTrack\".\"type\",\"KcAudioTrack\".\"title\",\"KcAudioTrack\"."
    "\"originalTitle\",\"KcAudioTrack\".\"file\",\"KcAudioTrack\".\"exists\",\"KcAudioTrack\".\"year\","
    "\"KcAudioTrack\".\"length\",\"KcAudioTrack\".\"start\",\"KcAudioTrack\".\"rating\",\"KcAudioTrack\"."
    "\"fileSize\",\"KcAudioTrack\".\"fileExtension\",\"KcAudioTrack\".\"playsCount\",\"KcAudioTrack\"."
    "\"lastPlays\",\"KcAudioTrack\".\"id\",\"KcAudioTrack\".\"station\",\"KcAudioTrack\".\"album\","
    "\"KcAudioTrack\".\"artist\",\"KcAudioTrack\".\"composer\",\"KcAudioTrack\".\"genre\",\"KcAudioTrack\"."
    "\"comment\",\"KcAudioTrack\".\"trackNumber\",\"KcAudioTrack\".\"bitRate\",\"KcAudioTrack\"."
    "\"sampleRate\",\"KcAudioTrack\".\"channels\",\"KcAudioTrack\".\"diskNumber\",\"KcAudioTrack\"."
    "\"lyrics\" FROM \"KcAudioTrack\" LEFT JOIN \"KcAudioAlbum\" AS \"album\" ON \"album\".\"id\" = "
    "\"KcAudioTrack\".\"album\" LEFT JOIN \"KcAudioArtist\" AS \"artist\" ON \"artist\".\"id\" = "
    "\"KcAudioTrack\".\"artist\" LEFT JOIN \"KcAudioComposer\" AS \"composer\" ON \"composer\".\"id\" = "
    "\"KcAudioTrack\".\"composer\" LEFT JOIN \"KcAudioGenre\" AS \"genre\" ON \"genre\".\"id\" = "
    "\"KcAudioTrack\".\"genre\" ";

// Each call fills the next placeholder, so a call moved, added or left out shifts all the values
// after it into the wrong columns. Both modes share the one sequence and differ only at the id.
void KcObjectTraits<KcAudioTrack>::bind(KcStatement &statement, const Object &object, KeBindMode mode)
{
    statement.bindText(object.m_hash);
    statement.bindInt(object.m_type);
    statement.bindText(object.m_title);
    // The original title, last play, station, comment and lyrics are kept in the track's notes,
    // not in members of their own, so they are fetched through their getters.
    statement.bindText(object.originalTitle());
    statement.bindText(object.m_file);
    statement.bindBool(object.m_exists);
    statement.bindInt(object.m_year);
    statement.bindInt(object.m_length);
    statement.bindInt(object.m_start);
    statement.bindInt(object.m_rating);
    statement.bindInt(object.m_fileSize);
    statement.bindText(object.fileExtension());
    statement.bindInt(object.m_playsCount);
    statement.bindDateTime(object.lastPlays());
    // An insert has a placeholder for the id between lastPlays and station, and gets null there
    // whatever m_id holds. An update has none at this place; a null bound there would land in the
    // station and push the later values one column on.
    if (mode == KeBindMode::Insert)
        statement.bindNull();
    statement.bindText(object.station());
    statement.bindRelation(object.m_album);
    statement.bindRelation(object.m_artist);
    statement.bindRelation(object.m_composer);
    statement.bindRelation(object.m_genre);
    statement.bindText(object.comment());
    statement.bindInt(object.m_trackNumber);
    statement.bindInt(object.m_bitRate);
    statement.bindInt(object.m_sampleRate);
    statement.bindInt(object.m_channels);
    statement.bindInt(object.m_diskNumber);
    statement.bindText(object.lyrics());
}

// Fills the object from the current row of a select that lists the columns as selectSql does. The
// values go into the fields without the track's public setters. The four relations are not loaded
// here: their ids are returned, for loadRelations() to resolve.
KcObjectTraits<KcAudioTrack>::Relations KcObjectTraits<KcAudioTrack>::read(const KcStatement &statement,
                                                                           Object &object)
{
    Relations relations;
    object.m_hash = statement.text(0);
    object.m_type = statement.integer(1);
    object.m_title = statement.text(2);
    loadNote(object, &Object::Notes::originalTitle, statement.text(3));
    object.m_file = statement.text(4);
    object.m_exists = statement.boolean(5);
    object.m_year = statement.integer(6);
    object.m_length = statement.integer(7);
    object.m_start = statement.integer(8);
    object.m_rating = statement.integer(9);
    object.m_fileSize = statement.integer(10);
    object.assignFileExtension(statement.text(11));
    object.m_playsCount = statement.integer(12);
    loadNote(object, &Object::Notes::lastPlays, statement.dateTime(13));
    // The id takes position 14 in a result row, so the station follows at 15, although in an
    // update the station comes straight after lastPlays.
    object.m_id = statement.id(14);
    loadNote(object, &Object::Notes::station, statement.text(15));
    relations.album = statement.relation(16);
    relations.artist = statement.relation(17);
    relations.composer = statement.relation(18);
    relations.genre = statement.relation(19);
    // Stored text is taken over as it is read, without the KcTagLimits::longText() call that
    // setComment() makes; the same goes for the lyrics.
    loadNote(object, &Object::Notes::comment, statement.text(20));
    object.m_trackNumber = statement.integer(21);
    object.m_bitRate = statement.integer(22);
    object.m_sampleRate = statement.integer(23);
    object.m_channels = statement.integer(24);
    object.m_diskNumber = statement.integer(25);
    loadNote(object, &Object::Notes::lyrics, statement.text(26));
    return relations;
}

void KcObjectTraits<KcAudioTrack>::loadRelations(KcDatabase &db, Object &object, const Relations &relations)
{
    object.m_album = db.loadRelation<library::audio::KcAudioAlbum>(relations.album);
    object.m_artist = db.loadRelation<library::audio::KcAudioArtist>(relations.artist);
    object.m_composer = db.loadRelation<library::audio::KcAudioComposer>(relations.composer);
    object.m_genre = db.loadRelation<library::audio::KcAudioGenre>(relations.genre);
}

// The key meant here is the hash of the track, not the numeric id that selectSql and updateSql go
// by.
KcQuery KcObjectTraits<KcAudioTrack>::byKey(const QString &hash)
{
    return KcQuery::equal(table, "hash", hash);
}

} // namespace kdb
