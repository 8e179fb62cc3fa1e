#ifndef KCADDITIONWATCH_H
#define KCADDITIONWATCH_H

#include <QHash>
#include <QObject>
#include <QStringList>

// Follows an addition of files and folders to a playlist until its first
// item arrives or its reading ends without one. A new temporary playlist
// takes the place of the older ones, and becomes the active playlist, only
// once an item has arrived in it; one that receives nothing is removed again
// and the playlist shown before it is shown again, so that an addition of
// nothing that can be played leaves the playlists and playback as they were.
// An addition that brings nothing is told in failed().
//
// An addition to a playlist that is still reading an earlier one is not
// followed: its end cannot be told apart from the earlier one's.
//
// GUI thread only; works on the playlist manager's instance.
class KcAdditionWatch : public QObject
{
    Q_OBJECT
public:
    explicit KcAdditionWatch(QObject *parent = nullptr);

    // Before the playlist manager is asked to add to playlistId. replacing:
    // the playlist is a new temporary one, made while shownBefore was shown.
    void begin(ulong playlistId, const QStringList &files, const QStringList &folders, bool replacing,
               ulong shownBefore);
    // An item arrived in playlistId; called before anything plays it.
    void itemAdded(ulong playlistId);
    // Ends the additions whose playlists have no job left, without an item
    // arrived: after the playlist manager was asked to add, and on every
    // tick of the player's clock.
    void check();

Q_SIGNALS:
    void failed(QString message);

private:
    struct Addition {
        QStringList files;
        QStringList folders;
        bool replacing = false;
        ulong shownBefore = 0;
    };
    void fail(ulong playlistId);
    static QString failureText(const Addition &addition);

    QHash<ulong, Addition> additions;
};

#endif // KCADDITIONWATCH_H
