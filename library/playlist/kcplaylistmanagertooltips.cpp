// KcPlaylistManager: the tooltip texts of the Previous and Next buttons,
// which name the items those buttons would play.
#include "library/playlist/kcplaylistmanager.h"

#include "library/playlist/playlisttemplate.h"

namespace playlist
{

QString KcPlaylistManager::toolTipText(const Item &entry)
{
    if (!entry)
        return QString();
    QString text = QStringLiteral("\n\"") + entry->title();
    const auto track = readableTrack(entry);
    if (track && track->artist())
        text += QStringLiteral(" - ") + track->artist()->name();
    return text + QLatin1Char('"');
}

void KcPlaylistManager::scheduleToolTips()
{
    toolTipTimer.start(0);
}

void KcPlaylistManager::updateToolTips()
{
    const Item previous = previousItem(false);
    const Item next = nextItem(false);
    Q_EMIT signalPreviousToolTipChanged(tr("Previous track") + toolTipText(previous));
    Q_EMIT signalNextToolTipChanged(tr("Next track") + toolTipText(next));
}

} // namespace playlist
