#ifndef KCDOCKINGGROUP_H
#define KCDOCKINGGROUP_H

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class KcBaseWindow;
class QMoveEvent;

// Who follows whom among the skinned windows, and the rules that make and
// break those relations:
//
//   master <- docked slave    follows by its dock offset; docks when a move
//                             or resize ends edge to edge with a snap window
//   master <- united slave    follows by its united geometry (the slave's
//                             own rule); unites when dropped on a candidate
//   a window docks to the leader of the window it touches (the end of that
//   window's chain of masters); a master takes the touched window instead.
//   A docked slave that no longer touches its master, directly or through
//   other docked slaves, leaves it; a hidden one keeps its dock.
//
// Windows related to each other (snap window, master candidate, master)
// share one group: every window starts in a group of its own, and relating
// two windows brings the second one's group into the first one's, so that
// a window is in exactly one group and every window it names is in it too.
// The windows own their group together (each holds it shared); it ends
// with the last of them. No relation outlives a window: a window leaves
// its group when deleted, its master forgets it and its slaves lose their
// master (their state stays). The state docked, united or free is the
// window's (state()); the group sets it. A window asks its own group about
// itself only. GUI thread only.
class KcDockingGroup : public std::enable_shared_from_this<KcDockingGroup>
{
public:
    // A group of window alone; made by the window itself.
    explicit KcDockingGroup(KcBaseWindow *window);

    // Brings window and every window of its group into this one.
    void join(KcBaseWindow *window);
    // Takes window out: it leaves its master, and its slaves lose theirs.
    void leave(KcBaseWindow *window);

    // Windows window snaps to while dragged, and docks to, in this order.
    void addSnapWindow(KcBaseWindow *window, KcBaseWindow *snap);
    // Windows window unites with when dropped on them.
    void addMasterCandidate(KcBaseWindow *window, KcBaseWindow *candidate);
    KcBaseWindow *master(const KcBaseWindow *window) const;
    QList<KcBaseWindow *> slaves(const KcBaseWindow *window) const;
    // Leaves the old master's slaves and joins the new one's (null: none);
    // the state stays.
    void setMaster(KcBaseWindow *window, KcBaseWindow *master);
    // The window whose moves window follows: itself when free, else the
    // leader of its master. Relations read from a damaged settings file may
    // form a ring: the walk ends where it would come round.
    KcBaseWindow *leader(KcBaseWindow *window);

    // Takes window's dock offset from where it stands by its master.
    void takeDockOffset(KcBaseWindow *window);
    // Where docked window belongs by its master (its offset taken first when
    // it has none); none without a master.
    std::optional<QPoint> dockedPlace(KcBaseWindow *window);
    // A united window goes to its united geometry, a docked one to its
    // docked place; a free one stays.
    void followMaster(KcBaseWindow *window);
    // After a move of window: when it is a master, its slaves follow.
    void moveFollowers(KcBaseWindow *window);

    // The frame of window at topLeft together with the shown windows that
    // follow it there (its docked and united slaves).
    QRect groupAt(const KcBaseWindow *window, const QPoint &topLeft) const;
    // The first shown snap window of window that is not its slave, or null.
    KcBaseWindow *snapTarget(const KcBaseWindow *window) const;
    // The first shown master candidate of window under globalPos, or null.
    KcBaseWindow *candidateAt(const KcBaseWindow *window, const QPoint &globalPos) const;

    // A press on a master before a drag: the slaves that no longer touch it
    // leave, the docked ones take their offsets as they stand.
    void prepareDrag(KcBaseWindow *window);
    // After a drag or resize of window ends (Docks windows only): docks it
    // (or, for a master, the touched window) to what it touches; touching
    // nothing it leaves its master, whose detached slaves leave too.
    void dockOrUndock(KcBaseWindow *window);
    // Unites window with master: master set, state united, united geometry.
    void unite(KcBaseWindow *window, KcBaseWindow *master);
    // A united window torn off: free, without a master.
    void tearOff(KcBaseWindow *window);
    // Before a hidden docked or united window shows: its shown master's
    // group moves so that the group with the window lies inside the screens.
    void makeRoomToShow(KcBaseWindow *window);
    // After the screens changed (one added or removed, a resolution or a
    // work area changed): a window that leads its own moves (free, or a
    // master) moves, with the shown windows that follow it, by one offset
    // so that together they lie inside screens (the work areas), as the
    // start and makeRoomToShow place them; docked and united windows keep
    // their places by it. A window that follows another is left to it.
    void keepInside(KcBaseWindow *window, const QList<QRect> &screens);

    // Restores master's group once the windows stand where the settings put
    // them (the start, a change of skin). stood lists the windows that may
    // dock to master with the place each had when the settings were written
    // (null: where it stands now); master's comes first, null windows are
    // skipped, a window united with master is left as it is. The windows
    // that touched master there, directly or through one another, dock to
    // it and the others leave it; relationsMended is called when that
    // changed any relation, before anything moves. The group then goes back
    // against the windows it touched with their present sizes, by master's
    // place, kept inside screens.
    void restore(KcBaseWindow *master, const QList<std::pair<KcBaseWindow *, QRect>> &stood,
                 const QList<QRect> &screens, const std::function<void()> &relationsMended);

    // Window-manager workarounds.
    //
    // A window manager confirms the moves of a drag late, each in turn; a
    // docked window that followed a late confirmation was last asked to go
    // to a stale place while believing it stands where it belongs, so a
    // plain move would ask nothing. After master's drag ends, each shown
    // docked slave is nudged one pixel and put back, which makes both
    // requests real.
    void nudgeAfterLateMoveConfirmations(KcBaseWindow *master);
    // A window manager slow to confirm may confirm a docked window's older
    // place after its newer one, two changes of the work area in a row, or
    // move it on its own: the window then stands apart from its master while
    // the toolkit believes it where the window manager said, and the next
    // press on the master would leave it behind. Given the window manager's
    // word on where a shown docked window stands (a spontaneous move, not
    // while the user drags it), asks again for its docked place when that
    // differs; a few times per place, so that a window manager that keeps
    // it elsewhere is not asked for ever. True when it asked.
    bool holdDockedPlace(KcBaseWindow *window);
    // A window mapped again (shown after a hide, or re-created by a change
    // of its flags) may be reported at the screen's origin by the window
    // system while it stays where it was (openbox); believed, that place
    // would open menus at the screen's edge and be stored. After a show,
    // the first spontaneous move is answered by asking for the place the
    // window had: where it is, nothing moves, and the toolkit learns the
    // true place again. Any move the program makes first ends the watch.
    void expectStalePlaceAfterMap(KcBaseWindow *window);
    // True when event was that stale place and the old one was asked for.
    bool undoStalePlaceAfterMap(KcBaseWindow *window, const QMoveEvent &event);

private:
    struct Member {
        KcBaseWindow *master = nullptr;
        QList<KcBaseWindow *> slaves;
        QPoint dockOffset;
        QList<QPointer<KcBaseWindow>> snapWindows;
        QList<QPointer<KcBaseWindow>> masterCandidates;
        bool stalePlaceExpected = false;
        // The docked place last asked for again, and how often.
        QPoint heldPlace;
        int holds = 0;
    };

    // The record of window, a member of this group.
    Member &of(const KcBaseWindow *window);
    const Member &of(const KcBaseWindow *window) const;
    // The shown snap windows of window that are not its slaves, in order.
    QList<KcBaseWindow *> shownSnapWindows(const KcBaseWindow *window) const;
    // Docks window to leader: state docked, its offset taken.
    void dockTo(KcBaseWindow *window, KcBaseWindow *leader);
    // Moves leader (and what follows it) by the shift that brings group,
    // the frame of its group, inside screens.
    static void shiftGroupInside(KcBaseWindow *leader, const QRect &group, const QList<QRect> &screens);
    // Frees the docked slaves of master that no longer touch it, directly or
    // through other docked slaves (the window between them was pulled
    // away). Hidden slaves keep their dock and still link the others.
    void releaseDetachedSlaves(KcBaseWindow *master);

    // Node-based: a member stays where it is while others are added.
    std::unordered_map<const KcBaseWindow *, Member> members;
};

#endif // KCDOCKINGGROUP_H
