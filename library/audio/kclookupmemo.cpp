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

void KcLookupMemo::expect(QHash<QString, QString> hashes, QHash<QString, QSharedPointer<KiAudioTrack>> stored,
                          quint64 cleaning)
{
    m_hashes = std::move(hashes);
    m_stored = std::move(stored);
    m_cleaning = cleaning;
}

std::optional<KcLookupMemo::Expected> KcLookupMemo::take(const QString &file)
{
    const auto found = m_hashes.constFind(file);
    if (found == m_hashes.constEnd())
        return std::nullopt;
    Expected expected{found.value(), m_stored.take(found.value()), m_cleaning};
    m_hashes.erase(found);
    return expected;
}

} // namespace library::audio
