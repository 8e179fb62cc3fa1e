#include <QtTest>

#include "common/kcheap.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

class TestKcHeap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trimGivesFreedBlocksBack_data();
    void trimGivesFreedBlocksBack();
};

namespace
{
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}
} // namespace

void TestKcHeap::trimGivesFreedBlocksBack_data()
{
    QTest::addColumn<bool>("aside");
    QTest::newRow("on the calling thread") << false;
    QTest::newRow("on a thread of its own") << true;
}

void TestKcHeap::trimGivesFreedBlocksBack()
{
    QFETCH(bool, aside);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the checker's allocator keeps freed blocks for its own checks");
#endif
    // 50 MB of small blocks freed below one that stays: the heap cannot
    // shrink from its top by itself, as after a large addition whose
    // tracks stay.
    constexpr std::size_t count = 200000;
    constexpr std::size_t size = 256;
    std::vector<void *> blocks(count);
    for (void *&block : blocks) {
        block = std::malloc(size);
        std::memset(block, 1, size);
        // Kept from the compiler, which may drop a block nobody reads.
        asm volatile("" : : "r"(block) : "memory");
    }
    void *const staying = std::malloc(size);
    asm volatile("" : : "r"(staying) : "memory");
    for (void *block : blocks)
        std::free(block);
    const auto freeStaying = qScopeGuard([staying] { std::free(staying); });
    const qint64 before = residentBytes();
    QVERIFY(before > 0);
    if (aside)
        KcHeap::trimAside();
    else
        KcHeap::trim();
    // What a thread of its own gives back comes a moment later.
    QTRY_VERIFY2_WITH_TIMEOUT(
        before - residentBytes() > qint64(count * size / 2),
        qPrintable(
            QStringLiteral("resident %1 MB before, %2 MB now").arg(before >> 20).arg(residentBytes() >> 20)),
        5000);
}

QTEST_GUILESS_MAIN(TestKcHeap)
#include "tst_kcheap.moc"
