#ifndef KCAUDIOCOMPOSERTRAITS_H
#define KCAUDIOCOMPOSERTRAITS_H

#include "library/audio/kcaudiocomposer.h"
#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcAudioComposer": name, photo, id.
template <> struct KcObjectTraits<library::audio::KcAudioComposer> {
    using Object = library::audio::KcAudioComposer;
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

#endif // KCAUDIOCOMPOSERTRAITS_H
