#ifndef KCAUDIOARTISTTRAITS_H
#define KCAUDIOARTISTTRAITS_H

#include "library/audio/kcaudioartist.h"
#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcAudioArtist": name, photo, id.
template <> struct KcObjectTraits<library::audio::KcAudioArtist> {
    using Object = library::audio::KcAudioArtist;
    struct Relations {
        std::optional<quint32> photo;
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
    // The condition of the creator's lookup by "name".
    static KcQuery byKey(const QString &name);
};

} // namespace kdb

#endif // KCAUDIOARTISTTRAITS_H
