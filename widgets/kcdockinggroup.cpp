/*
 * Keeps the relations between windows that snap, dock and unite, with one record per window in a
 * group its members share. Naming two windows together merges their groups, so both records can be
 * reached from either. A docked window's place is its master's position plus a stored dockOffset,
 * so the offset has to be taken while the two stand correctly, before the master moves. United
 * windows work out their own geometry. setMaster() changes the relation alone; the callers set the
 * matching window state.
 */
#include "widgets/kcdockinggroup.h"

#include "widgets/kcbasewindow.h"
#include "widgets/kcwidgetslog.h"
#include "widgets/kcwindowsnap.h"

#include <QMoveEvent>

namespace
{
bool follows(const KcBaseWindow *window)
{
    return window->state() == Gui::StateDocked || window->state() == Gui::StateUnited;
}

bool isMaster(const KcBaseWindow *window)
{
    return window->behaviour() & KcBaseWindow::Master;
}
} // namespace

KcDockingGroup::KcDockingGroup(KcBaseWindow *window)
{
    members.emplace(window, Member());
}

// The window has to be a member. Without assertions this overload would add an empty record for a
// stranger, while the const one reads a shared empty record.
KcDockingGroup::Member &KcDockingGroup::of(const KcBaseWindow *window)
{
    Q_ASSERT(members.count(window));
    return members[window];
}

const KcDockingGroup::Member &KcDockingGroup::of(const KcBaseWindow *window) const
{
    static const Member none;
    const auto found = members.find(window);
    Q_ASSERT(found != members.end());
    return found != members.end() ? found->second : none;
}

// Takes over every member of the window's group, not just the window, so relations inside that
// group stay whole. A null window or one already here changes nothing. It uses shared_from_this(),
// so the group must be owned by a shared pointer by the time another window is named.
void KcDockingGroup::join(KcBaseWindow *window)
{
    if (!window || window->docking.get() == this)
        return;
    // Held until its members have moved: the last of them lets it go.
    const std::shared_ptr<KcDockingGroup> other = window->docking;
    const std::shared_ptr<KcDockingGroup> self = shared_from_this();
    for (auto &[member, record] : other->members) {
        members.emplace(member, std::move(record));
        const_cast<KcBaseWindow *>(member)->docking = self;
    }
    other->members.clear();
}

// Unties the window in both directions before its record goes, so that no master lists it and no
// slave points to it. The slaves keep their window state.
void KcDockingGroup::leave(KcBaseWindow *window)
{
    setMaster(window, nullptr);
    for (KcBaseWindow *slave : std::as_const(of(window).slaves))
        of(slave).master = nullptr;
    members.erase(window);
}

void KcDockingGroup::addSnapWindow(KcBaseWindow *window, KcBaseWindow *snap)
{
    // Joined before the record is fetched, as of() looks only among this group's members. The
    // lists hold QPointers, which turn null when a window is destroyed, hence the null checks
    // where they are read.
    join(snap);
    QList<QPointer<KcBaseWindow>> &snaps = of(window).snapWindows;
    if (snap && !snaps.contains(snap))
        snaps.append(snap);
}

void KcDockingGroup::addMasterCandidate(KcBaseWindow *window, KcBaseWindow *candidate)
{
    join(candidate);
    QList<QPointer<KcBaseWindow>> &candidates = of(window).masterCandidates;
    if (candidate && !candidates.contains(candidate))
        candidates.append(candidate);
}

KcBaseWindow *KcDockingGroup::master(const KcBaseWindow *window) const
{
    return of(window).master;
}

QList<KcBaseWindow *> KcDockingGroup::slaves(const KcBaseWindow *window) const
{
    return of(window).slaves;
}

// Keeps both ends in step: the window leaves the old master's slaves, then enters the new one's. A
// null master only releases it. dockOffset is left as it was, so docking anew has to take it
// again.
void KcDockingGroup::setMaster(KcBaseWindow *window, KcBaseWindow *master)
{
    join(master);
    Member &member = of(window);
    if (member.master)
        of(member.master).slaves.removeAll(window);
    member.master = master;
    if (master && !of(master).slaves.contains(window))
        of(master).slaves.append(window);
}

// Climbs from master to master for as long as the window reached is docked or united: with A
// docked to B and B docked to C, A's leader is C. A free window leads itself, and seen ends the
// climb if the relations form a circle.
KcBaseWindow *KcDockingGroup::leader(KcBaseWindow *window)
{
    QList<KcBaseWindow *> seen{window};
    while (KcBaseWindow *next = of(window).master) {
        if (seen.contains(next) || !follows(window))
            break;
        window = next;
        seen << window;
    }
    return window;
}

void KcDockingGroup::takeDockOffset(KcBaseWindow *window)
{
    Member &member = of(window);
    if (member.master)
        member.dockOffset = window->pos() - member.master->pos();
}

std::optional<QPoint> KcDockingGroup::dockedPlace(KcBaseWindow *window)
{
    Member &member = of(window);
    if (!member.master) {
        qCDebug(lcWidgets) << "KcDockingGroup::dockedPlace:" << window->objectName()
                           << "is docked without a master and stays where it is";
        return std::nullopt;
    }
    // A null offset, (0, 0), stands for one not taken yet, so the present distance is used. With
    // the master at (100, 100) and the window at (400, 100) it is (300, 0); once the master is at
    // (150, 120), the place is (450, 120).
    if (member.dockOffset.isNull())
        takeDockOffset(window);
    return member.master->pos() + member.dockOffset;
}

void KcDockingGroup::followMaster(KcBaseWindow *window)
{
    if (window->state() == Gui::StateUnited)
        window->updateUnitedGeometry();
    else if (window->state() == Gui::StateDocked)
        window->updateDockedPosition();
}

void KcDockingGroup::moveFollowers(KcBaseWindow *window)
{
    if (!isMaster(window))
        return;
    // A copy, so that relations changed while the windows move do not disturb the loop.
    const QList<KcBaseWindow *> followers = of(window).slaves;
    for (KcBaseWindow *slave : followers)
        followMaster(slave);
}

// Tells what the group would cover with the window at topLeft, without moving anything. Docked
// slaves are placed by their offset, united ones shifted by the same distance as the window;
// hidden ones do not count.
QRect KcDockingGroup::groupAt(const KcBaseWindow *window, const QPoint &topLeft) const
{
    QRect group(topLeft, window->size());
    if (!isMaster(window))
        return group;
    for (const KcBaseWindow *slave : of(window).slaves) {
        if (!slave->isVisible())
            continue;
        if (slave->state() == Gui::StateDocked)
            group |= QRect(topLeft + of(slave).dockOffset, slave->size());
        else if (slave->state() == Gui::StateUnited)
            group |= slave->geometry().translated(topLeft - window->pos());
    }
    return group;
}

QList<KcBaseWindow *> KcDockingGroup::shownSnapWindows(const KcBaseWindow *window) const
{
    const Member &member = of(window);
    QList<KcBaseWindow *> shown;
    for (KcBaseWindow *snap : member.snapWindows)
        if (snap && !member.slaves.contains(snap) && snap->isVisible())
            shown << snap;
    return shown;
}

KcBaseWindow *KcDockingGroup::snapTarget(const KcBaseWindow *window) const
{
    const QList<KcBaseWindow *> shown = shownSnapWindows(window);
    return shown.isEmpty() ? nullptr : shown.constFirst();
}

KcBaseWindow *KcDockingGroup::candidateAt(const KcBaseWindow *window, const QPoint &globalPos) const
{
    for (KcBaseWindow *candidate : of(window).masterCandidates)
        if (candidate && candidate->isVisible() && candidate->geometry().contains(globalPos))
            return candidate;
    return nullptr;
}

void KcDockingGroup::prepareDrag(KcBaseWindow *window)
{
    if (!isMaster(window))
        return;
    // Slaves that no longer hang on are let go first; the rest get their offset from where they
    // stand now, so the drag keeps the present layout.
    releaseDetachedSlaves(window);
    for (KcBaseWindow *slave : std::as_const(of(window).slaves))
        if (slave->state() == Gui::StateDocked)
            takeDockOffset(slave);
}

void KcDockingGroup::releaseDetachedSlaves(KcBaseWindow *master)
{
    QList<KcBaseWindow *> docked;
    QList<QRect> places{master->geometry()};
    for (KcBaseWindow *slave : std::as_const(of(master).slaves)) {
        if (slave->state() == Gui::StateDocked) {
            docked << slave;
            places << slave->geometry();
        }
    }
    // places starts with the master, so the answer for docked.at(i) is at i + 1. The slaves were
    // gathered beforehand because setMaster() changes the list they come from.
    const QList<bool> held = KcWindowSnap::joined(places);
    for (qsizetype i = 0; i < docked.size(); ++i) {
        KcBaseWindow *slave = docked.at(i);
        if (held.at(i + 1) || !slave->isVisible())
            continue;
        setMaster(slave, nullptr);
        slave->setState(Gui::StateFree);
    }
}

void KcDockingGroup::dockTo(KcBaseWindow *window, KcBaseWindow *leader)
{
    setMaster(window, leader);
    window->setState(Gui::StateDocked);
    takeDockOffset(window);
}

// Settles the window's relation by what it touches now. The first touched snap window decides: a
// master window takes it as a slave, any other docks to its leader, so that docking to a slave
// ends at the slave's own leader. A window united with the touched one is left alone.
void KcDockingGroup::dockOrUndock(KcBaseWindow *window)
{
    if (!(window->behaviour() & KcBaseWindow::Docks))
        return;
    for (KcBaseWindow *touched : shownSnapWindows(window)) {
        if (of(touched).slaves.contains(window) && window->state() == Gui::StateUnited)
            return;
        if (!KcWindowSnap::touches(window->geometry(), touched->geometry()))
            continue;
        if (isMaster(window))
            dockTo(touched, window);
        else
            dockTo(window, leader(touched));
        return;
    }
    // Reached when nothing is touched. The old master is kept in left, since its other slaves may
    // have hung on through this window and have to be checked again.
    if (KcBaseWindow *left = of(window).master) {
        setMaster(window, nullptr);
        window->setState(Gui::StateFree);
        releaseDetachedSlaves(left);
    }
}

void KcDockingGroup::unite(KcBaseWindow *window, KcBaseWindow *master)
{
    setMaster(window, master);
    window->setState(Gui::StateUnited);
    window->updateUnitedGeometry();
}

void KcDockingGroup::tearOff(KcBaseWindow *window)
{
    window->setState(Gui::StateFree);
    setMaster(window, nullptr);
}

void KcDockingGroup::makeRoomToShow(KcBaseWindow *window)
{
    KcBaseWindow *master = of(window).master;
    if (window->isVisible() || !master || !follows(window))
        return;
    if (!master->isVisible() || !isMaster(master))
        return;
    // groupAt() leaves out hidden windows, so the geometry of the one about to be shown is added
    // by hand.
    shiftGroupInside(master, groupAt(master, master->pos()) | window->geometry(),
                     KcBaseWindow::screenAreas());
}

void KcDockingGroup::keepInside(KcBaseWindow *window, const QList<QRect> &screens)
{
    // Only the leader is shifted; moving a follower by itself would break its distance to the
    // master.
    if (leader(window) != window)
        return;
    shiftGroupInside(window, groupAt(window, window->pos()), screens);
}

void KcDockingGroup::shiftGroupInside(KcBaseWindow *leader, const QRect &group, const QList<QRect> &screens)
{
    const QPoint shift = KcWindowSnap::shiftInside(group, screens);
    if (!shift.isNull())
        leader->move(leader->pos() + shift);
}

// Rebuilds the docked group from where its windows stood. stood has to begin with the master,
// because the first place is used as its own; a null rectangle means the window's present
// geometry. Windows united with this master keep their relation and are passed over, and released
// ones are not moved.
void KcDockingGroup::restore(KcBaseWindow *master, const QList<std::pair<KcBaseWindow *, QRect>> &stood,
                             const QList<QRect> &screens, const std::function<void()> &relationsMended)
{
    const auto placeOf = [](KcBaseWindow *window, const QRect &stored) {
        return stored.isNull() ? window->geometry() : stored;
    };
    QList<KcBaseWindow *> windows;
    QList<QRect> before;
    for (const auto &[window, stored] : stood) {
        if (!window)
            continue;
        join(window);
        if (window != master && window->state() == Gui::StateUnited && of(window).master == master)
            continue;
        windows << window;
        before << placeOf(window, stored);
    }
    // The relations follow the places.
    const QList<bool> held = KcWindowSnap::joined(before);
    bool mended = false;
    QList<KcBaseWindow *> group{master};
    QList<QRect> groupBefore{before.constFirst()};
    QList<QSize> sizes{master->size()};
    for (qsizetype i = 1; i < windows.size(); ++i) {
        KcBaseWindow *slave = windows.at(i);
        const Gui::WindowState state = held.at(i) ? Gui::StateDocked : Gui::StateFree;
        KcBaseWindow *newMaster = held.at(i) ? master : nullptr;
        if (slave->state() != state || (newMaster && of(slave).master != newMaster))
            mended = true;
        setMaster(slave, newMaster);
        slave->setState(state);
        if (held.at(i)) {
            group << slave;
            groupBefore << before.at(i);
            sizes << slave->size();
        }
    }
    if (mended)
        relationsMended();
    const QList<QRect> after = KcWindowSnap::restacked(groupBefore, sizes);
    // Carries the stored layout to where the master is now: stored at (100, 100) and now at (300,
    // 150), the offset is (200, 50), so a slave restacked at (500, 100) goes to (700, 150), before
    // the shift onto the screens.
    const QPoint offset = master->pos() - groupBefore.constFirst().topLeft();
    QRect bounds;
    for (const QRect &place : after)
        bounds |= place.translated(offset);
    const QPoint shift = offset + KcWindowSnap::shiftInside(bounds, screens);
    for (qsizetype i = 0; i < group.size(); ++i)
        group.at(i)->move(after.at(i).topLeft() + shift);
    // Taken last, from the final places; the master at index 0 is skipped.
    for (qsizetype i = 1; i < group.size(); ++i)
        takeDockOffset(group.at(i));
}

void KcDockingGroup::nudgeAfterLateMoveConfirmations(KcBaseWindow *master)
{
    if (!isMaster(master))
        return;
    for (KcBaseWindow *slave : std::as_const(of(master).slaves)) {
        if (slave->state() != Gui::StateDocked || !slave->isVisible())
            continue;
        const QPoint target = master->pos() + of(slave).dockOffset;
        // The pixel aside makes the second call a real change of position even when Qt already has
        // the window at target.
        slave->move(target + QPoint(1, 0));
        slave->move(target);
    }
}

// Moves a docked window back when it is reported off its place, and returns whether it did. The
// count belongs to one place and starts again when the master or the offset gives another; after
// four returns to the same place the window is left where it is, so this cannot go on endlessly
// against a window manager that insists.
bool KcDockingGroup::holdDockedPlace(KcBaseWindow *window)
{
    // Enough for the late confirmations of a few changes in a row.
    constexpr int maxHolds = 4;
    Member &member = of(window);
    if (window->state() != Gui::StateDocked || !window->isVisible() || !member.master ||
        member.dockOffset.isNull())
        return false;
    const QPoint place = member.master->pos() + member.dockOffset;
    if (window->pos() == place)
        return false;
    if (place != member.heldPlace) {
        member.heldPlace = place;
        member.holds = 0;
    }
    if (member.holds == maxHolds)
        return false;
    // Counted before the move, so that a move event leading back here finds the count already
    // raised.
    ++member.holds;
    qCDebug(lcWidgets) << "KcDockingGroup::holdDockedPlace:" << window->objectName() << "reported at"
                       << window->pos() << "goes back to" << place;
    window->move(place);
    return true;
}

void KcDockingGroup::expectStalePlaceAfterMap(KcBaseWindow *window)
{
    of(window).stalePlaceExpected = true;
}

// The mark serves for one move event only: whichever comes first clears it, but only one sent by
// the window system is undone, by going back to the position before it.
bool KcDockingGroup::undoStalePlaceAfterMap(KcBaseWindow *window, const QMoveEvent &event)
{
    Member &member = of(window);
    const bool stale = event.spontaneous() && member.stalePlaceExpected;
    member.stalePlaceExpected = false;
    if (stale)
        window->move(event.oldPos());
    return stale;
}
