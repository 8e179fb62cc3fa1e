#ifndef KCTEXTPACK_H
#define KCTEXTPACK_H

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kdb
{

// While one lives, the texts its thread reads from statements (KcStatement::
// text) are packed into shared blocks of a few kilobytes instead of a buffer
// each: every text is an ordinary QString that points into a block, holds a
// reference to it and ends in a terminator there. A hundred thousand short
// texts (the titles and paths of a large playlist) then take their
// characters only, without a buffer header and the allocator's rounding up
// each, about a third less.
//
// A block is freed with the last text in it, so texts that are kept long
// should be read together, as a playlist's are. A text that is changed
// later detaches into a buffer of its own, as any shared QString does, and
// never writes into its neighbours. Texts over a quarter of a block get a
// buffer of their own.
//
// A pack belongs to the thread that made it and is current there until it
// ends; packs nest, the inner one being current. Texts outlive their pack.
class KcTextPack
{
public:
    KcTextPack();
    ~KcTextPack();
    KcTextPack(const KcTextPack &) = delete;
    KcTextPack &operator=(const KcTextPack &) = delete;

    // The calling thread's current pack, null without one.
    static KcTextPack *current() noexcept;

    // The text in the pack.
    QString add(QStringView text);
    // Valid UTF-8 decoded into the pack (the caller has checked it).
    QString decodeUtf8(QByteArrayView utf8);

private:
    // Room for units more in the current block (a new block when needed);
    // false for a text that takes a buffer of its own.
    bool reserve(qsizetype units);
    // The text of length units at the free part of the block, terminated,
    // as a QString sharing the block.
    QString take(qsizetype length);
    void releaseBlock() noexcept;

    KcTextPack *const m_outer;
    QTypedArrayData<char16_t> *m_block = nullptr;
    char16_t *m_data = nullptr;
    qsizetype m_used = 0;
    qsizetype m_capacity = 0;
};

} // namespace kdb

#endif // KCTEXTPACK_H
