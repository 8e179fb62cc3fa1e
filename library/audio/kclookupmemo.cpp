#include "library/audio/kclookupmemo.h"

#include <memory>
#include <utility>

using namespace sdk::library::audio;

namespace library::audio
{

namespace
{
thread_local std::unique_ptr<KcLookupMemo> t_memo;
} // namespace

KcLookupMemo *KcLookupMemo::current()
{
    return t_memo.get();
}

KcLookupMemo &KcLookupMemo::here()
{
    if (!t_memo)
        t_memo = std::make_unique<KcLookupMemo>();
    return *t_memo;
}

void KcLookupMemo::expect(QHash<QString, QString> hashes, QHash<QString, QSharedPointer<KiAudioTrack>> stored)
{
    m_hashes = std::move(hashes);
    m_stored = std::move(stored);
}

std::optional<QSharedPointer<KiAudioTrack>> KcLookupMemo::take(const QString &file)
{
    const auto found = m_hashes.constFind(file);
    if (found == m_hashes.constEnd())
        return std::nullopt;
    const QSharedPointer<KiAudioTrack> stored = m_stored.take(found.value());
    m_hashes.erase(found);
    return stored;
}

void KcLookupMemo::readFor(const QSharedPointer<KiAudioTrack> &fresh,
                           const QSharedPointer<KiAudioTrack> &stored)
{
    m_readFor.insert(fresh.data(), {fresh, stored});
}

QSharedPointer<KiAudioTrack> KcLookupMemo::storedFor(const QSharedPointer<KiAudioTrack> &fresh)
{
    // A provider that dropped a track it made leaves its note, until a track
    // made at its address takes its place, or the thread ends.
    const ReadFor noted = m_readFor.take(fresh.data());
    return noted.fresh == fresh ? noted.stored : nullptr;
}

} // namespace library::audio
