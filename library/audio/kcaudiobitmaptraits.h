#ifndef KCAUDIOBITMAPTRAITS_H
#define KCAUDIOBITMAPTRAITS_H

#include "library/audio/kcaudiobitmap.h"
#include "library/db/kcdatabase.h"

#include <QSharedPointer>

#include <optional>

namespace kdb
{

// Table "KcAudioBitmap": hash, smallHash, type, id.
template <> struct KcObjectTraits<library::audio::KcAudioBitmap> {
    using Object = library::audio::KcAudioBitmap;
    struct Relations {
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

#endif // KCAUDIOBITMAPTRAITS_H
