/*
 * Copies short texts one behind another into a reference-counted block and hands out QStrings
 * pointing into it. add() and decodeUtf8() call reserve() first, write at the free end, then let
 * take() terminate the text and advance. Packs chain through a thread-local pointer, so they must
 * end in reverse order on their own thread.
 */
#include "library/db/kctextpack.h"

#include <QStringDecoder>

#include <cstring>

namespace kdb
{

namespace
{

// A block with its header fills one 4 KB allocation.
constexpr qsizetype blockUnits = (4096 - 32) / qsizetype(sizeof(char16_t));

thread_local KcTextPack *currentPack = nullptr;

} // namespace

KcTextPack::KcTextPack() : m_outer(currentPack)
{
    currentPack = this;
}

KcTextPack::~KcTextPack()
{
    currentPack = m_outer;
    releaseBlock();
}

KcTextPack *KcTextPack::current() noexcept
{
    return currentPack;
}

void KcTextPack::releaseBlock() noexcept
{
    if (m_block && !m_block->deref())
        QTypedArrayData<char16_t>::deallocate(m_block);
    m_block = nullptr;
    m_data = nullptr;
    m_used = m_capacity = 0;
}

bool KcTextPack::reserve(qsizetype units)
{
    // The 1 is the terminator: a block has 2032 units and the limit is 508, so 507 units are
    // packed and 508 are not.
    if (units + 1 > blockUnits / 4)
        return false;
    if (m_used + units + 1 <= m_capacity)
        return true;
    releaseBlock();
    const auto [block, data] = QTypedArrayData<char16_t>::allocate(blockUnits);
    Q_CHECK_PTR(block);
    m_block = block;
    m_data = data;
    m_capacity = block->constAllocatedCapacity();
    return true;
}

QString KcTextPack::take(qsizetype length)
{
    char16_t *start = m_data + m_used;
    start[length] = u'\0';
    m_used += length + 1;
    // The new QString adopts this reference, as QStringPrivate built from a block adds none
    // itself.
    m_block->ref();
    return QString(QStringPrivate(m_block, start, length));
}

QString KcTextPack::add(QStringView text)
{
    if (text.isEmpty() || !reserve(text.size()))
        return text.toString();
    std::memcpy(m_data + m_used, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return take(text.size());
}

QString KcTextPack::decodeUtf8(QByteArrayView utf8)
{
    // UTF-8 never takes fewer bytes than UTF-16 units.
    if (utf8.isEmpty() || !reserve(utf8.size())) {
        QString text = QString::fromUtf8(utf8);
        text.squeeze();
        return text;
    }
    // As QString::fromUtf8 does, a leading byte order mark is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar *start = reinterpret_cast<QChar *>(m_data + m_used);
    const QChar *end = decoder.appendToBuffer(start, utf8);
    // Advances by the units written, not the bytes reserved: the two bytes of "é" use one unit and
    // the terminator.
    return take(end - start);
}

} // namespace kdb
