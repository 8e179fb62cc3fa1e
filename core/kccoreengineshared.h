#ifndef KCCOREENGINESHARED_H
#define KCCOREENGINESHARED_H

// Small helpers shared by the kccoreengine*.cpp files; not for other users.

#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>

namespace kccore
{

// The active sound engine, or null.
inline KaSoundEnginePlugin *soundEngine()
{
    return KcPluginManager::instance()->soundEngine();
}

inline QSharedPointer<sdk::library::audio::KiAudioTrack>
audioTrackOf(const QSharedPointer<sdk::playlist::KiPlaylistItem> &item)
{
    return item ? item->entity().dynamicCast<sdk::library::audio::KiAudioTrack>()
                : QSharedPointer<sdk::library::audio::KiAudioTrack>();
}

// The patterns of (patterns separated by ";", description) pairs.
inline QStringList patternsOf(const QList<QPair<QString, QString>> &formats)
{
    QStringList patterns;
    for (const auto &format : formats)
        patterns << format.first.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return patterns;
}

} // namespace kccore

#endif // KCCOREENGINESHARED_H
