#include "library/playlist/kcplaylistitem.h"

#include <QMetaMethod>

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

} // namespace

KcPlaylistItem::KcPlaylistItem() = default;

KcPlaylistItem::~KcPlaylistItem() = default;

void KcPlaylistItem::setEntity(QSharedPointer<sdk::library::KiLibraryEntity> entity)
{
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
    m_receiver = receiver;
    m_slot = slot.methodIndex();
    m_pending = true;
}

void KcPlaylistItem::setEntityWhenNeeded(QSharedPointer<sdk::library::KiLibraryEntity> entity,
                                         QObject *receiver, const QMetaMethod &slot)
{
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
    if (m_receiver) {
        static const QMetaMethod itemChanged =
            QMetaMethod::fromSignal(&sdk::playlist::KiPlaylistItem::signalChanged);
        connect(this, itemChanged, m_receiver, m_receiver->metaObject()->method(m_slot));
    }
    m_receiver.clear();
}

void KcPlaylistItem::relayTrack() const
{
    // Connected through the meta-methods, the form that allocates least.
    static const QMetaMethod trackChanged =
        QMetaMethod::fromSignal(&sdk::library::KiLibraryEntity::signalChanged);
    static const QMetaMethod itemChanged =
        QMetaMethod::fromSignal(&sdk::playlist::KiPlaylistItem::signalChanged);
    connect(m_track.data(), trackChanged, this, itemChanged);
}

void KcPlaylistItem::setEnabled(const bool &enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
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
