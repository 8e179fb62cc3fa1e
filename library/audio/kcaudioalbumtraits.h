#ifndef KCAUDIOALBUMTRAITS_H
#define KCAUDIOALBUMTRAITS_H

#include "library/audio/kcaudioalbum.h"
#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcAudioAlbum": hash, title, artist, cover, id.
template <> struct KcObjectTraits<library::audio::KcAudioAlbum> {
    using Object = library::audio::KcAudioAlbum;
    struct Relations {
        std::optional<quint32> artist;
        std::optional<quint32> cover;
    };

    static const char table[];
    static const char insertSql[];
    static const char selectSql[];
    static const char updateSql[];
    static const char querySql[];

    static quint32 &id(Object &object) { return object.m_id; }
    static QSharedPointer<Object> create() { return QSharedPointer<Object>::create(); }
    static void bind(KcStatement &statement, const Object &object, KeBindMode mode);
    static Relations read(const KcStatement &statement, Object &object);
    static void loadRelations(KcDatabase &db, Object &object, const Relations &relations);
    // The condition of the creator's lookup by "hash".
    static KcQuery byKey(const QString &hash);
};

} // namespace kdb

#endif // KCAUDIOALBUMTRAITS_H
