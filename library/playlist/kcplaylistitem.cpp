/*
 * Gives a playlist row its own enabled flag and queue number and passes title, file, rating and
 * the like on to the audio track it holds. Signal connections can be put off: connectWhenNeeded()
 * notes receiver and slot as a number into the shared targets table, and connectPending() later
 * turns that note into real connections. The paths that hand out a changeable track or emit
 * signalChanged() call connectPending() first. The table has no lock, so the functions that reach
 * it belong on one thread.
 */
#include "library/playlist/kcplaylistitem.h"

#include <QMetaMethod>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <vector>

namespace playlist
{

namespace
{

// What the forwarders answer for an item without a track; never changed.
const int defaultType = 1;
const QString defaultText;
const int defaultNumber = 0;
const bool defaultFlag = false;
const QDateTime defaultDate;

// The receivers and slots of put-off connections, numbered from 1. A pair
// stays for the process; one whose receiver is gone matches no new one.
struct Target {
    // Turns null when the receiver dies, so a new object at the same address is not taken for it.
    QPointer<QObject> receiver;
    int slot;
};
std::vector<Target> targets;

const QMetaMethod &itemChangedSignal()
{
    static const QMetaMethod itemChanged =
        QMetaMethod::fromSignal(&sdk::playlist::KiPlaylistItem::signalChanged);
    return itemChanged;
}

quint16 targetOf(QObject *receiver, int slot)
{
    const auto same = [&](const Target &target) {
        return target.receiver == receiver && target.slot == slot;
    };
    if (const auto found = std::find_if(targets.cbegin(), targets.cend(), same); found != targets.cend())
        return quint16(found - targets.cbegin() + 1);
    // Numbers are index + 1, since 0 means no number; 65,535 pairs fit, and the next new one gets
    // 0.
    if (targets.size() == std::numeric_limits<quint16>::max())
        return 0;
    targets.push_back({receiver, slot});
    return quint16(targets.size());
}

} // namespace

static_assert(sizeof(KcPlaylistItem) <= 48);

KcPlaylistItem::KcPlaylistItem() = default;

KcPlaylistItem::~KcPlaylistItem() = default;

void KcPlaylistItem::setEntity(QSharedPointer<sdk::library::KiLibraryEntity> entity)
{
    // Settled while the old track is still held: if the connections stayed pending, a later
    // connectPending() would relay the new track a second time.
    connectPending();
    m_track = qSharedPointerDynamicCast<library::audio::KcAudioTrack>(entity);
    if (entity)
        relayTrack();
}

QSharedPointer<sdk::library::KiLibraryEntity> KcPlaylistItem::entity() const
{
    connectPending();
    return m_track;
}

void KcPlaylistItem::connectWhenNeeded(QObject *receiver, const QMetaMethod &slot)
{
    Q_ASSERT(!m_pending);
    m_target = targetOf(receiver, slot.methodIndex());
    m_pending = true;
    if (!m_target) { // no number left for the pair: connected now
        // Clears m_pending and relays the track; the receiver's own connection has to follow here,
        // as number 0 names no target.
        connectPending();
        connect(this, itemChangedSignal(), receiver, slot);
    }
}

void KcPlaylistItem::setEntityWhenNeeded(QSharedPointer<sdk::library::KiLibraryEntity> entity,
                                         QObject *receiver, const QMetaMethod &slot)
{
    // Stored before the call below, which relays it at once when the pair gets no number.
    m_track = qSharedPointerDynamicCast<library::audio::KcAudioTrack>(entity);
    connectWhenNeeded(receiver, slot);
}

void KcPlaylistItem::connectPending() const
{
    if (!m_pending)
        return;
    m_pending = false;
    if (m_track)
        relayTrack();
    if (m_target) {
        const Target &target = targets[m_target - 1];
        if (target.receiver)
            connect(this, itemChangedSignal(), target.receiver,
                    target.receiver->metaObject()->method(target.slot));
    }
}

void KcPlaylistItem::relayTrack() const
{
    // Connected through the meta-methods, the form that allocates least.
    static const QMetaMethod trackChanged =
        QMetaMethod::fromSignal(&sdk::library::KiLibraryEntity::signalChanged);
    // Signal to signal: the track's emission comes out as the item's own, and Qt drops the link
    // when either object dies.
    connect(m_track.data(), trackChanged, this, itemChangedSignal());
}

void KcPlaylistItem::setEnabled(const bool &enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Comes after the new value is stored and before the signal goes out: the receiver must be
    // connected to hear this first change, and then reads the value already set.
    connectPending();
    Q_EMIT signalChanged();
}

void KcPlaylistItem::setQueue(const int &queue)
{
    if (m_queue == queue)
        return;
    m_queue = queue;
    connectPending();
    Q_EMIT signalChanged();
}

// Setters connect before they touch the track, so that a signal it emits on the change is relayed.
// Without a track the value is dropped: after setYear(1999), year() still gives 0. Getters return
// references, so each fallback must be a lasting object of exactly Type; a literal would leave a
// reference to a dead temporary.
#define KC_FORWARD(Type, setter, getter, fallback)                                                           \
    void KcPlaylistItem::setter(const Type &value)                                                           \
    {                                                                                                        \
        connectPending();                                                                                    \
        if (m_track)                                                                                         \
            m_track->setter(value);                                                                          \
    }                                                                                                        \
    const Type &KcPlaylistItem::getter() const                                                               \
    {                                                                                                        \
        return m_track ? m_track->getter() : fallback;                                                       \
    }

KC_FORWARD(int, setType, type, defaultType)
KC_FORWARD(QString, setTitle, title, defaultText)
KC_FORWARD(QString, setFile, file, defaultText)
KC_FORWARD(bool, setExists, exists, defaultFlag)
KC_FORWARD(int, setYear, year, defaultNumber)
KC_FORWARD(int, setLength, length, defaultNumber)
KC_FORWARD(int, setStart, start, defaultNumber)
KC_FORWARD(int, setRating, rating, defaultNumber)
KC_FORWARD(int, setFileSize, fileSize, defaultNumber)
KC_FORWARD(QString, setFileExtension, fileExtension, defaultText)
KC_FORWARD(int, setPlaysCount, playsCount, defaultNumber)
KC_FORWARD(QDateTime, setLastPlays, lastPlays, defaultDate)

#undef KC_FORWARD

bool KcPlaylistItem::extraFlag(int) const
{
    return false;
}

} // namespace playlist
