/*
 * Holds the device's mixer, the table of streams by handle and the table that leads from a chain
 * entry to its stream. One lock guards all three, and the mixer thread takes it too, to list the
 * playing streams. Work that waits for that thread or for a stream's lock is therefore done after
 * the lock is dropped: methods take a shared reference under it, do the slow part outside and lock
 * again to store the result. Streams can be added only between init() and free().
 */
#include "platform/audio/kcaudiosystem.h"

#include "platform/audio/kcaudiodevices.h"
#include "platform/audio/kcaudioerror.h"
#include "platform/audio/kcaudiomixer.h"
#include "platform/audio/kcaudiooutput.h"
#include "platform/audio/kcaudiostream.h"

KcAudioSystem &KcAudioSystem::instance()
{
    static KcAudioSystem system;
    return system;
}

bool KcAudioSystem::init(int device)
{
    // Device -1 stands for the default one, whose index then passes the same range check.
    if (device == -1)
        device = KcAudioDevices::defaultDevice();
    if (device < 0 || device >= int(KcAudioDevices::list().size()))
        return KcAudioError::fail(BASS_ERROR_DEVICE, false);
    std::lock_guard lock(m_lock);
    if (m_mixer)
        return KcAudioError::fail(BASS_ERROR_ALREADY, false);
    const int bufferMs = m_config.deviceBufferMs();
    std::unique_ptr<KcAudioOutput> output = KcAudioDevices::open(device, bufferMs);
    if (!output)
        return KcAudioError::fail(BASS_ERROR_DRIVER, false);
    // The constructor starts the thread, which waits in playingStreams() until this lock is
    // released, and so finds m_mixer and m_device set.
    m_mixer = std::make_shared<KcAudioMixer>(*this, std::move(output));
    m_device = device;
    return KcAudioError::ok(true);
}

bool KcAudioSystem::free()
{
    std::shared_ptr<KcAudioMixer> mixer;
    std::map<DWORD, std::shared_ptr<KcAudioStream>> streams;
    {
        std::lock_guard lock(m_lock);
        if (!m_mixer)
            return KcAudioError::fail(BASS_ERROR_INIT, false);
        // Both are taken out under the lock, so that later calls find the system uninitialised,
        // but ended outside it. The mixer thread needs this lock for playingStreams(), and joining
        // it here would deadlock.
        mixer.swap(m_mixer);
        streams.swap(m_streams);
        m_chainEntries.clear();
        m_device = -1;
    }
    mixer.reset(); // joins the mixer thread
    // The returned handles are not needed, as the table of chain entries was already emptied.
    for (auto &[handle, stream] : streams)
        stream->release();
    return KcAudioError::ok(true);
}

bool KcAudioSystem::isInitialised() const
{
    std::lock_guard lock(m_lock);
    return m_mixer != nullptr;
}

int KcAudioSystem::device() const
{
    std::lock_guard lock(m_lock);
    if (!m_mixer)
        return KcAudioError::fail(BASS_ERROR_INIT, -1);
    return KcAudioError::ok(m_device);
}

bool KcAudioSystem::setDevice(DWORD device)
{
    std::lock_guard lock(m_lock);
    if (device >= KcAudioDevices::list().size())
        return KcAudioError::fail(BASS_ERROR_DEVICE, false);
    // Only confirms the device in use; moveOutput() is what changes it.
    if (!m_mixer || int(device) != m_device)
        return KcAudioError::fail(BASS_ERROR_INIT, false);
    return KcAudioError::ok(true);
}

bool KcAudioSystem::moveOutput(DWORD device)
{
    if (device == DWORD(-1))
        device = DWORD(KcAudioDevices::defaultDevice());
    std::shared_ptr<KcAudioMixer> old;
    {
        std::lock_guard lock(m_lock);
        if (!m_mixer)
            return KcAudioError::fail(BASS_ERROR_INIT, false);
        if (device >= KcAudioDevices::list().size())
            return KcAudioError::fail(BASS_ERROR_DEVICE, false);
        if (int(device) == m_device)
            return KcAudioError::ok(true);
        // The reference keeps the old mixer alive while the lock is dropped for opening the device
        // and joining the thread.
        old = m_mixer;
    }
    // Opened before the old mixer is stopped, so that a failure leaves the old output playing.
    std::unique_ptr<KcAudioOutput> output = KcAudioDevices::open(int(device), m_config.deviceBufferMs());
    if (!output)
        return KcAudioError::fail(BASS_ERROR_DRIVER, false);
    // What the old device still had queued is not heard: the new mixer goes
    // on with the next block the old one would have mixed.
    const std::int64_t resumeFrame = old->stop();
    // Starts its thread at once, so it is made only after stop() has joined the old one; otherwise
    // both would pull blocks from the same streams.
    auto mixer = std::make_shared<KcAudioMixer>(*this, std::move(output), resumeFrame);
    {
        std::lock_guard lock(m_lock);
        m_mixer = mixer;
        m_device = int(device);
    }
    return KcAudioError::ok(true);
}

bool KcAudioSystem::outputLost() const
{
    std::lock_guard lock(m_lock);
    return m_mixer && m_mixer->outputLost();
}

bool KcAudioSystem::reopenOutput()
{
    std::shared_ptr<KcAudioMixer> old;
    int device = -1;
    {
        std::lock_guard lock(m_lock);
        if (!m_mixer)
            return KcAudioError::fail(BASS_ERROR_INIT, false);
        if (!m_mixer->outputLost())
            return KcAudioError::ok(true);
        old = m_mixer;
        device = m_device;
    }
    // The lost output plays nothing: its mixer stops before the driver
    // starts again and closes it under it.
    const std::int64_t resumeFrame = old->stop();
    KcAudioDevices::restartDriver(device);
    std::unique_ptr<KcAudioOutput> output = KcAudioDevices::open(device, m_config.deviceBufferMs());
    // On failure the stopped mixer stays in m_mixer. A later call can try again, and its stop()
    // answers the same frame.
    if (!output)
        return KcAudioError::fail(BASS_ERROR_DRIVER, false);
    auto mixer = std::make_shared<KcAudioMixer>(*this, std::move(output), resumeFrame);
    {
        std::lock_guard lock(m_lock);
        // Stored only when m_mixer is still the one this call began with. After a free() or
        // another change meanwhile, the new mixer is dropped on return, which joins its thread.
        if (m_mixer == old)
            m_mixer = mixer;
    }
    return KcAudioError::ok(true);
}

bool KcAudioSystem::deviceInfo(DWORD device, BASS_DEVICEINFO &info) const
{
    const auto &devices = KcAudioDevices::list();
    if (device >= devices.size())
        return KcAudioError::fail(BASS_ERROR_DEVICE, false);
    // Both pointers lead into the device list's own strings, so the caller must not free them.
    info.name = devices[device].name.c_str();
    info.driver = devices[device].driver.c_str();
    info.flags = BASS_DEVICE_ENABLED;
    if (int(device) == KcAudioDevices::defaultDevice())
        info.flags |= BASS_DEVICE_DEFAULT;
    std::lock_guard lock(m_lock);
    if (m_mixer && int(device) == m_device)
        info.flags |= BASS_DEVICE_INIT;
    return KcAudioError::ok(true);
}

bool KcAudioSystem::addStream(const std::shared_ptr<KcAudioStream> &stream)
{
    std::lock_guard lock(m_lock);
    if (!m_mixer)
        return KcAudioError::fail(BASS_ERROR_INIT, false);
    m_streams.emplace(stream->handle(), stream);
    return true;
}

std::shared_ptr<KcAudioStream> KcAudioSystem::stream(DWORD handle) const
{
    std::lock_guard lock(m_lock);
    const auto it = m_streams.find(handle);
    if (it == m_streams.end())
        return KcAudioError::fail(BASS_ERROR_HANDLE, std::shared_ptr<KcAudioStream>());
    return it->second;
}

bool KcAudioSystem::freeStream(DWORD handle)
{
    std::shared_ptr<KcAudioStream> stream;
    {
        std::lock_guard lock(m_lock);
        const auto it = m_streams.find(handle);
        if (it == m_streams.end())
            return KcAudioError::fail(BASS_ERROR_HANDLE, false);
        // Only the reference is taken here. release() waits for a running block and takes the
        // stream's lock, which must not happen under the table lock.
        stream = it->second;
    }
    // Released while the handle still answers: an encoder's file is complete
    // before anyone can see the stream gone.
    const std::vector<DWORD> entries = stream->release();
    {
        std::lock_guard lock(m_lock);
        const auto it = m_streams.find(handle);
        // Looked up again, because the lock was dropped during the release and another call may
        // have removed the handle.
        if (it == m_streams.end() || it->second != stream)
            return KcAudioError::fail(BASS_ERROR_HANDLE, false);
        m_streams.erase(it);
    }
    unregisterChainEntryList(entries);
    return KcAudioError::ok(true);
}

void KcAudioSystem::registerChainEntry(DWORD entry, HSTREAM stream)
{
    std::lock_guard lock(m_lock);
    m_chainEntries[entry] = stream;
}

void KcAudioSystem::unregisterChainEntries(std::initializer_list<DWORD> entries)
{
    unregisterChainEntryList(std::vector<DWORD>(entries));
}

void KcAudioSystem::unregisterChainEntryList(const std::vector<DWORD> &entries)
{
    std::lock_guard lock(m_lock);
    // Erasing an entry that is not in the table has no effect, so a handle may be withdrawn twice.
    for (const DWORD entry : entries)
        m_chainEntries.erase(entry);
}

std::shared_ptr<KcAudioStream> KcAudioSystem::chainOwner(DWORD entry) const
{
    std::lock_guard lock(m_lock);
    const auto owner = m_chainEntries.find(entry);
    // Goes from entry to stream handle and from there to the stream. An unknown entry and an owner
    // that is already gone both end at end() and give the same error.
    const auto stream = owner == m_chainEntries.end() ? m_streams.end() : m_streams.find(owner->second);
    if (stream == m_streams.end())
        return KcAudioError::fail(BASS_ERROR_HANDLE, std::shared_ptr<KcAudioStream>());
    return stream->second;
}

std::int64_t KcAudioSystem::consumedFrames() const
{
    std::lock_guard lock(m_lock);
    return m_mixer ? m_mixer->consumedFrames() : 0;
}

void KcAudioSystem::wakeMixer() const
{
    std::lock_guard lock(m_lock);
    if (m_mixer)
        m_mixer->wake();
}

void KcAudioSystem::playingStreams(std::vector<std::shared_ptr<KcAudioStream>> &out) const
{
    // Emptied before locking, so that a stream whose last reference goes here is destroyed outside
    // the table lock.
    out.clear();
    std::lock_guard lock(m_lock);
    // The list holds shared references, so a stream freed during a mix lives until the mixer drops
    // them. The state is atomic, so no stream lock is taken under the table lock.
    for (const auto &[handle, stream] : m_streams) {
        if (stream->state() == KcAudioStream::State::Playing)
            out.push_back(stream);
    }
}
