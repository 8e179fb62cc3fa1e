#ifndef KCADDITIONWATCH_H
#define KCADDITIONWATCH_H

#include "library/playlist/kcplaylistjobs.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

// Follows an addition of files and folders to a playlist until its first
// item arrives or every job it queued has told its end without one. A new
// temporary playlist takes the place of the older ones, and becomes the
// active playlist, only once an item has arrived in it; one that receives
// nothing is removed again and the playlist shown before it is shown again,
// so that an addition of nothing that can be played leaves the playlists and
// playback as they were. An addition that brings nothing is told in
// failed(), with an empty message when it was one playlist file whose
// failure the playlist manager told already (playlistFileNotice), or when
// paths of it did not answer and were told so (additionUnanswered): the
// user hears once why nothing came. A single file that nothing could read
// is told once its first bytes were looked at off the GUI thread
// (KcHeadFormat): as not in the format its name says when they name
// another, else as unreadable or damaged.
//
// A newer temporary playlist replaces an older one still waiting for its
// first item at once: the later Open wins. An addition whose playlist is
// removed meanwhile (replaced, or closed by the user) is dropped silently.
//
// Ends are learnt from the playlist manager's signals (additionQueued,
// additionEnded, playlistRemoved); items of one playlist arrive in the order
// of its additions. GUI thread only; works on the playlist manager's
// instance.
class KcAdditionWatch : public QObject
{
    Q_OBJECT
public:
    explicit KcAdditionWatch(QObject *parent = nullptr);

    // Runs add (the playlist manager's calls that add to playlistId) and
    // follows the additions it queues. replacing: the playlist is a new
    // temporary one, made while shownBefore was shown.
    void follow(ulong playlistId, const QStringList &files, const QStringList &folders, bool replacing,
                ulong shownBefore, const std::function<void()> &add);
    // An item arrived in playlistId; called before anything plays it.
    void itemAdded(ulong playlistId);
    // Whether any addition to playlistId (followed or not) is still to
    // read its files.
    bool reading(ulong playlistId) const { return readingJobs.value(playlistId) > 0; }

Q_SIGNALS:
    void failed(ulong playlistId, QString message);

private:
    struct Addition {
        ulong playlistId = 0;
        QStringList files;
        QStringList folders;
        bool replacing = false;
        ulong shownBefore = 0;
        QList<playlist::KcJobId> jobs;
        bool arrived = false;
        // The playlist manager told of a playlist file of it.
        bool told = false;
        // Paths of it did not answer, and were told.
        bool unanswered = false;
    };
    void onQueued(ulong playlistId, playlist::KcJobId job);
    void onEnded(ulong playlistId, playlist::KcJobId job, bool arrived);
    void onRemoved(ulong playlistId);
    void onNotice(ulong playlistId, playlist::KcJobId job);
    void onUnanswered(ulong playlistId, playlist::KcJobId job);
    // The addition of job to playlistId, followed or being recorded; null
    // when none.
    Addition *find(ulong playlistId, playlist::KcJobId job);
    void succeed(const Addition &addition);
    void fail(const Addition &addition);
    static QString failureText(const Addition &addition);

    // Oldest first.
    QList<Addition> additions;
    // The addition whose add() runs now: it takes the jobs queued.
    std::optional<Addition> recording;
    // Additions queued and not yet ended, by playlist.
    QHash<ulong, int> readingJobs;
};

#endif // KCADDITIONWATCH_H
