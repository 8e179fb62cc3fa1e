// The tag provider's reader on ASF files whose metadata counts lie: the
// entries that the file announces beyond what it holds cost no memory.
#include "plugins/tagprovider/kctagfilereader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Every allocation of the process through operator new (TagLib's included)
// is counted, so that a test sees the largest number of bytes in use at
// once while it reads a file.
namespace
{
// Both counters have constant initial values, so they are ready before the constructor of any
// other global object can call operator new.
std::atomic<qint64> liveBytes = 0;
std::atomic<qint64> peakBytes = 0;

void *counted(std::size_t size)
{
    // operator new must return a usable pointer even for a size of 0, for which malloc may return
    // null.
    void *memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    // The usable size is counted and not the requested one, because a delete knows only the
    // pointer and has to subtract the same amount.
    const qint64 live = liveBytes += qint64(malloc_usable_size(memory));
    qint64 peak = peakBytes;
    // Raises the peak without a lock. When another thread changes it first, the failed exchange
    // loads the new value into peak, and the loop ends once that is no longer below live.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return memory;
}

void uncounted(void *memory) noexcept
{
    if (!memory)
        return;
    // The size has to be read before the block is freed. Deleting null is allowed and returns
    // earlier without counting.
    liveBytes -= qint64(malloc_usable_size(memory));
    std::free(memory);
}
} // namespace

void *operator new(std::size_t size)
{
    return counted(size);
}
void *operator new[](std::size_t size)
{
    return counted(size);
}
void operator delete(void *memory) noexcept
{
    uncounted(memory);
}
void operator delete[](void *memory) noexcept
{
    uncounted(memory);
}
// The size that the caller passes is ignored: it may be smaller than the usable size that was
// added, and the balance would drift.
void operator delete(void *memory, std::size_t) noexcept
{
    uncounted(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    uncounted(memory);
}

namespace
{

// Low byte first, as ASF stores its numbers: little(0x161, 2) gives 61 01. Bits beyond the given
// number of bytes are dropped.
QByteArray little(quint64 value, int bytes)
{
    QByteArray data;
    for (int i = 0; i < bytes; ++i)
        data += char(value >> (8 * i));
    return data;
}

QByteArray utf16(const QString &text)
{
    // The terminating zero is part of the result and so of every length taken from it: "Song"
    // gives 10 bytes.
    QByteArray data;
    for (QChar c : text + QChar(0))
        data += little(c.unicode(), 2);
    return data;
}

// The identifiers contain zero bytes, so each needs its length of 16; without it the array would
// end at the first zero.
const QByteArray headerGuid("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const QByteArray filePropertiesGuid("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
const QByteArray streamPropertiesGuid("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
const QByteArray contentDescriptionGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                                        16);
const QByteArray extendedContentGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
const QByteArray headerExtensionGuid("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const QByteArray metadataGuid("\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA", 16);

// An object of the header; size replaces its true size when given.
QByteArray object(const QByteArray &guid, const QByteArray &body, qint64 size = -1)
{
    // The size field counts the object's own header of 16 + 8 = 24 bytes too, so a body of 10
    // bytes is stored as 34.
    return guid + little(quint64(size < 0 ? body.size() + 24 : size), 8) + body;
}

// The file and stream properties of 30 seconds of 44.1 kHz stereo, which
// TagLib requires.
QList<QByteArray> properties()
{
    QByteArray file(80, '\0');
    // The duration is counted in units of 100 nanoseconds, ten million to the second.
    file.replace(40, 8, little(30 * 10000000ull, 8));
    QByteArray body(70, '\0');
    // The numbers add up to the 16 bytes they replace, so the body keeps its length of 70. The 2
    // channels and 44100 Hz are what readsEntries expects back.
    body.replace(54, 16,
                 little(0x161, 2) + little(2, 2) + little(44100, 4) + little(16000, 4) + little(0, 4));
    return {object(filePropertiesGuid, file), object(streamPropertiesGuid, body)};
}

QByteArray contentDescription(const QString &title)
{
    const QByteArray text = utf16(title);
    // Five 2-byte lengths come before the texts. Only the title has one; the 8 zero bytes are the
    // lengths of the four texts left out.
    return object(contentDescriptionGuid, little(quint64(text.size()), 2) + QByteArray(8, '\0') + text);
}

// An entry of the extended content description, its value a text.
QByteArray textEntry(const QString &name, const QString &value)
{
    const QByteArray nameBytes = utf16(name);
    const QByteArray valueBytes = utf16(value);
    return little(quint64(nameBytes.size()), 2) + nameBytes + little(0, 2) +
           little(quint64(valueBytes.size()), 2) + valueBytes;
}

// An entry of the metadata object, its value a 32-bit number.
QByteArray metadataEntry(const QString &name, quint32 value)
{
    const QByteArray nameBytes = utf16(name);
    // Unlike in a text entry, both lengths and the type come before the name here, so the two
    // formats cannot share a helper.
    return little(0, 4) + little(quint64(nameBytes.size()), 2) + little(3, 2) + little(4, 4) + nameBytes +
           little(value, 4);
}

QByteArray extendedContent(quint16 count, const QByteArray &entries, qint64 size = -1)
{
    // The count is passed apart from the entries, and the size can be too, so that a test can
    // announce more than it supplies.
    return object(extendedContentGuid, little(count, 2) + entries, size);
}

QByteArray headerExtension(const QByteArray &objects)
{
    return object(headerExtensionGuid,
                  QByteArray(16, '\0') + little(6, 2) + little(quint64(objects.size()), 4) + objects);
}

QByteArray asf(QList<QByteArray> objects)
{
    // The two required objects go first and are included in the object count written below.
    objects = properties() + objects;
    QByteArray body;
    for (const QByteArray &part : objects)
        body += part;
    // 30 is the length of the header itself: 16 for the identifier, 8 for the size, 4 for the
    // count and 2 closing bytes. Bytes that a test appends afterwards lie outside this size.
    return headerGuid + little(quint64(body.size() + 30), 8) + little(quint64(objects.size()), 4) +
           "\x01\x02" + body;
}

} // namespace

class TestKcAsfHeaderCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void readsEntries()
    {
        // A truthful file with tags in three different objects. It shows that the builders above
        // make files the reader accepts, so the refusals below are due to the false counts.
        const QByteArray file =
            asf({contentDescription(QStringLiteral("Song")),
                 extendedContent(2, textEntry(QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album")) +
                                        textEntry(QStringLiteral("WM/Composer"), QStringLiteral("Writer"))),
                 headerExtension(object(metadataGuid,
                                        little(1, 2) + metadataEntry(QStringLiteral("WM/TrackNumber"), 7)))});
        const std::optional<KcTagValues> values = KcTagFileReader::read(write(file), true);
        QVERIFY(values);
        QCOMPARE(values->title.unicode, QStringLiteral("Song"));
        QCOMPARE(values->album.unicode, QStringLiteral("Album"));
        QCOMPARE(values->composer.unicode, QStringLiteral("Writer"));
        QCOMPARE(values->trackNumber, 7);
        QCOMPARE(values->sampleRate, 44100);
        QCOMPARE(values->channels, 2);
    }

    void refusesEntriesItDoesNotHold_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray entry = textEntry(QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album"));
        // 463 bytes announcing 65,535 entries in an object larger than the file.
        QTest::newRow("count past the file")
            << asf({extendedContent(0xffff, entry, 0xf06b133ba80fll)}) + QByteArray(300, 'N');
        // The size covers 24 + 2 bytes and one entry. The other 19 copies are in the file but
        // outside their object, so they must not be taken for its entries.
        QTest::newRow("entries past their object")
            << asf({extendedContent(0xffff, entry.repeated(20), 26 + entry.size())}) + QByteArray(4000, '\0');
        QByteArray many;
        // Each entry has 8 bytes: a name of just its zero and an empty value. This count is true,
        // and the file is refused for the number of entries alone.
        for (int i = 0; i < 3000; ++i)
            many += little(2, 2) + little(0, 2) + little(0, 2) + little(0, 2);
        QTest::newRow("more entries than any tag has") << asf({extendedContent(3000, many)});
        QTest::newRow("metadata count past the file")
            << asf({headerExtension(
                   object(metadataGuid, little(0xffff, 2) + metadataEntry(QStringLiteral("A"), 1)))}) +
                   QByteArray(400, 'N');
    }

    void refusesEntriesItDoesNotHold()
    {
        QFETCH(QByteArray, file);
        const QString path = write(file);
        // The peak is set to the present level, so that earlier and larger use by the process does
        // not count against this read.
        const qint64 before = liveBytes;
        peakBytes = before;
        // Only the bool is kept. The returned values are destroyed at the end of this statement,
        // which the later comparison of live bytes relies on.
        const bool read = KcTagFileReader::read(path, true).has_value();
        // The reader's own buffers (two blocks of 64 KB) and TagLib's objects.
        QCOMPARE_LE(peakBytes - before, qint64(1 << 20));
        // Whatever was allocated for the refused file must have been released again.
        QCOMPARE(liveBytes.load(), before);
        QVERIFY(!read);
    }

private:
    QString write(const QByteArray &bytes)
    {
        // A new number for each file keeps the rows from overwriting one another.
        const QString path = m_folder.filePath(QStringLiteral("%1.wma").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        // The file is closed as the function returns, so the bytes are on disk before a caller
        // opens the path.
        return path;
    }

    // Deletes the folder and the files written to it when the test object is destroyed.
    QTemporaryDir m_folder;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestKcAsfHeaderCheck)
#include "tst_kcasfheadercheck.moc"
