/*
 * Exercises QZipArchive and QZipFile on real files in one temporary directory. Tests build an
 * archive with writeZip, then read it back either through an opened QZipArchive, whose selected
 * entry a QZipFile reads, or through readEntry, where the QZipFile is given a path and handles the
 * archive itself. Others feed in broken or mismatched input and check the return value, the error
 * code and the mode the archive is left in. Each test that writes to the directory has its own
 * file name, because the files outlive a single test.
 */
#include <QtTest>

#include <QTextCodec>

#include "common/qarchivefileinfo.h"
#include "common/qziparchive.h"
#include "common/qzipfile.h"
#include "common/qzipnewfileinfo.h"

class TestQZipArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writtenArchiveReadsBack();
    void entryNamesOfAnyLength();
    void caseSensitivity_data();
    void caseSensitivity();
    void notAnArchive();
    void missingEntryLeavesArchiveClosed();
    void wrongModes();
    void damagedInputRefused_data();
    void damagedInputRefused();
    void failedFinishReleasesHandle();

private:
    // Writes entries (name -> content) with the skin writer's settings.
    static bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                         const char *codec = nullptr, const QString &comment = QString());
    // Opens one entry by path. Callers should check ok and not the returned bytes: a failed open
    // and an empty entry both return an empty array, and an error found on close() clears ok while
    // the data read is still returned.
    static QByteArray readEntry(const QString &path, const QString &name, int cs, bool *ok);

    QTemporaryDir dir;
};

bool TestQZipArchive::writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                               const char *codec, const QString &comment)
{
    QZipArchive archive(path);
    if (codec)
        archive.fileNameCodec = QTextCodec::codecForName(codec);
    archive.comment = comment;
    if (!archive.open(QArchive::mdCreate))
        return false;
    for (const auto &entry : entries) {
        QZipFile file(&archive);
        QZipNewFileInfo info(entry.first);
        // ZIP stores seconds in steps of two, so the even 8 survives the round trip that
        // writtenArchiveReadsBack compares; 7 would not.
        info.dateTime = QDateTime(QDate(2012, 3, 4), QTime(5, 6, 8));
        if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, 8, -1, false, -15, 8, 0))
            return false;
        if (file.write(entry.second) != entry.second.size())
            return false;
        file.close();
        // The error is read after close(), since finishing the entry can fail as well.
        if (file.getLastError() != 0)
            return false;
    }
    return archive.close();
}

QByteArray TestQZipArchive::readEntry(const QString &path, const QString &name, int cs, bool *ok)
{
    QZipFile file(path, name, cs);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QByteArray();
    const QByteArray data = file.readAll();
    file.close();
    *ok = file.getLastError() == 0;
    return data;
}

void TestQZipArchive::init()
{
    QVERIFY(dir.isValid());
}

void TestQZipArchive::writtenArchiveReadsBack()
{
    const QString path = dir.filePath("package.skin");
    // 200000 equal bytes shrink well, which the later check that the compressed size is smaller
    // relies on.
    const QByteArray big(200000, 'x');
    QVERIFY(writeZip(path, {{"SKIN.XML", "<skin/>"}, {"images/Фон.png", big}, {"empty", QByteArray()}},
                     "IBM 866", "packed"));

    QZipArchive archive(path);
    archive.fileNameCodec = QTextCodec::codecForName("IBM 866");
    QVERIFY(archive.open(QArchive::mdUnpack));
    QCOMPARE(archive.getEntriesCount(), 3);
    QCOMPARE(archive.getComment(), QString("packed"));

    QStringList names;
    // Walking past the last entry ends the loop with false, yet it is no error: getLastError()
    // stays 0. No entry is selected afterwards, so one must be selected again before reading.
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile())
        names << archive.getCurrentFileName();
    QCOMPARE(names, QStringList({"SKIN.XML", "images/Фон.png", "empty"}));
    QCOMPARE(archive.getLastError(), 0);
    QVERIFY(!archive.isCurrentFileSelected());

    // Ignoring case also covers Cyrillic letters: the lower-case ф finds the stored Ф, and the
    // info then gives the name as stored, not as asked for.
    QVERIFY(archive.setCurrentFile("images/фон.png", 0));
    QArchiveFileInfo info;
    QVERIFY(archive.getCurrentFileInfo(&info));
    QCOMPARE(info.name, QString("images/Фон.png"));
    QCOMPARE(info.method, quint16(8));
    QCOMPARE(info.uncompressedSize, quint64(big.size()));
    QCOMPARE(info.dateTime, QDateTime(QDate(2012, 3, 4), QTime(5, 6, 8)));

    // A QZipFile made from the archive reads whichever entry is selected there, so
    // setCurrentFile() has to come first.
    QZipFile entry(&archive);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QCOMPARE(entry.uncompressedSize(), qint64(big.size()));
    QVERIFY(entry.compressedSize() < entry.uncompressedSize());
    QCOMPARE(entry.readAll(), big);
    QVERIFY(entry.atEnd());
    entry.close();
    QCOMPARE(entry.getLastError(), 0);
    QVERIFY(archive.close());

    bool ok = false;
    QCOMPARE(readEntry(path, "empty", 1, &ok), QByteArray());
    QVERIFY(ok);
}

void TestQZipArchive::entryNamesOfAnyLength()
{
    const QString path = dir.filePath("long.zip");
    const QString longName = QString(3000, 'n') + ".txt";
    QVERIFY(writeZip(path, {{longName, "long"}, {QString(256, 'a'), "fits"}}));

    QZipArchive archive(path);
    QVERIFY(archive.open(QArchive::mdUnpack));
    QVERIFY(archive.goToFirstFile());
    QCOMPARE(archive.getCurrentFileName(), longName);

    // Looked-up names are limited to 256 characters.
    QVERIFY(archive.setCurrentFile(QString(256, 'A'), 0));
    // A false alone could also mean that no such entry exists, as is the case here, so the error
    // code is checked too.
    QVERIFY(!archive.setCurrentFile(QString(257, 'a'), 0));
    QCOMPARE(archive.getLastError(), -5);
    archive.close();
}

void TestQZipArchive::caseSensitivity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cs");
    QTest::addColumn<bool>("found");
    QTest::newRow("lower, insensitive") << "skin.xml" << 0 << true;
    QTest::newRow("lower, Qt::CaseSensitive") << "skin.xml" << 1 << false;
    QTest::newRow("exact, sensitive") << "SKIN.XML" << 1 << true;
    // Only 1 asks for an exact match here; 0 and the odd 7 both find SKIN.XML.
    QTest::newRow("other value ignores case") << "Skin.Xml" << 7 << true;
}

void TestQZipArchive::caseSensitivity()
{
    QFETCH(QString, name);
    QFETCH(int, cs);
    QFETCH(bool, found);
    const QString path = dir.filePath("case.skin");
    // The wanted entry comes second, so the lookup has to get past images/a.png first.
    QVERIFY(writeZip(path, {{"images/a.png", "a"}, {"SKIN.XML", "<skin/>"}}));
    bool ok = false;
    const QByteArray data = readEntry(path, name, cs, &ok);
    QCOMPARE(ok, found);
    QCOMPARE(data, found ? QByteArray("<skin/>") : QByteArray());
}

void TestQZipArchive::notAnArchive()
{
    const QString path = dir.filePath("readme.skin");
    QFile text(path);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some text");
    text.close();
    // This file exists, so its content decides: fourteen bytes of text are refused in spite of the
    // .skin ending. It is closed first so that the text is on disk.
    QVERIFY(!QArchiveFile::isSupportedFirmat(path));

    QZipFile file(path, "skin.xml", 0);
    // ignoreMessage() has to precede the call that warns. The test also fails if the message never
    // comes, so these lines check the wording too.
    QTest::ignoreMessage(QtWarningMsg, "QZipFile::open(): zip is NULL");
    QVERIFY(!file.open(QIODevice::ReadOnly));

    // These files do not exist, so only the name can decide. The ending is matched without regard
    // to case, and ktskin is not accepted.
    QVERIFY(QArchiveFile::isSupportedFirmat(dir.filePath("new.ZIP")));
    QVERIFY(QArchiveFile::isSupportedFirmat(dir.filePath("new.Skin")));
    QTest::ignoreMessage(QtWarningMsg, "QArchiveFile::QArchiveFile(): only ZIP archives supported for now");
    QVERIFY(!QArchiveFile::isSupportedFirmat(dir.filePath("new.ktskin")));
}

void TestQZipArchive::missingEntryLeavesArchiveClosed()
{
    const QString path = dir.filePath("missing.skin");
    QVERIFY(writeZip(path, {{"skin.xml", "<skin/>"}}));
    QZipFile file(path, "other.xml", 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no entry \"other.xml\""));
    QVERIFY(!file.open(QIODevice::ReadOnly));
    QVERIFY(!file.isOpen());
    QVERIFY(!file.errorString().isEmpty());
    // The archive that a path-based QZipFile works with is its QObject child. A failed open must
    // not leave it open.
    auto *archive = file.findChild<QZipArchive *>();
    QVERIFY(archive);
    QCOMPARE(archive->getMode(), int(QArchive::mdNotOpen));

    // The same file opens once the entry exists under another case.
    QZipFile again(path, "SKIN.xml", 0);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.findChild<QZipArchive *>()->getMode(), int(QArchive::mdUnpack));
    again.close();
    QCOMPARE(again.findChild<QZipArchive *>()->getMode(), int(QArchive::mdNotOpen));
}

void TestQZipArchive::wrongModes()
{
    const QString path = dir.filePath("modes.zip");
    QZipArchive archive(path);
    QVERIFY(archive.open(QArchive::mdCreate));
    QTest::ignoreMessage(QtWarningMsg, "QZipArchive::getEntriesCount(): ZIP is not open in mdUnpack mode");
    QCOMPARE(archive.getEntriesCount(), -7);
    QTest::ignoreMessage(QtWarningMsg, "QArchive::setCurrentFile(): archive is not open in mdUnpack mode");
    QVERIFY(!archive.setCurrentFile("x", 0));
    QTest::ignoreMessage(QtWarningMsg, "QArchive::open(): archive already opened");
    QVERIFY(!archive.open(QArchive::mdUnpack));

    QZipFile reader(&archive);
    // The warning gives both modes as numbers: 1 is QIODevice::ReadOnly, 2 is the mdCreate the
    // archive was opened with.
    QTest::ignoreMessage(QtWarningMsg,
                         "QZipFile::open(): file open mode 1 incompatible with ZIP open mode 2");
    QVERIFY(!reader.open(QIODevice::ReadOnly));
    // The base class info is not enough for a ZIP entry; writing takes a QZipNewFileInfo, as in
    // writeZip.
    QArchiveNewFileInfo plain;
    QTest::ignoreMessage(QtWarningMsg, "QZipFile::open(): incomplete zip info to create file");
    QVERIFY(!reader.open(QIODevice::WriteOnly, plain));
    QVERIFY(archive.close());
    QTest::ignoreMessage(QtWarningMsg, "QZipArchive::close(): ZIP is not open");
    QVERIFY(!archive.close());

    // A QZipFile that handles its own archive can only read; to write, open a QZipArchive and pass
    // it in.
    QZipFile internal(path, "x", 0);
    QZipNewFileInfo info("x");
    QTest::ignoreMessage(QtWarningMsg,
                         "QZipFile::open(): write mode is incompatible with internal QZipFile approach");
    QVERIFY(!internal.open(QIODevice::WriteOnly, info));

    QVERIFY(writeZip(path, {{"only", "1"}}));
    QZipArchive one(path);
    QVERIFY(one.open(QArchive::mdUnpack));
    QVERIFY(one.goToFirstFile());
    // With one entry the first step already reaches the end, which returns false without setting
    // an error.
    QVERIFY(!one.goToNextFile());
    QCOMPARE(one.getLastError(), 0);
    one.close();
}

void TestQZipArchive::damagedInputRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("entry");
    // True where opening the archive itself must fail, false where only reading the entry does.
    QTest::addColumn<bool>("directoryRefused");
    QTest::newRow("truncated") << "truncate"
                               << "skin.xml" << true;
    QTest::newRow("garbage after PK") << "garbage"
                                      << "skin.xml" << true;
    QTest::newRow("directory overwritten") << "directory"
                                           << "skin.xml" << true;
    QTest::newRow("compressed data overwritten") << "data"
                                                 << "skin.xml" << false;
    QTest::newRow("parent folder entry") << "none"
                                         << "../escape.xml" << true;
    // One step into images and two up ends outside the starting folder. The whole archive is
    // refused for it, other.png included.
    QTest::newRow("nested parent folder entry") << "none"
                                                << "images/../../escape.xml" << true;
    QTest::newRow("absolute entry") << "none"
                                    << "/etc/escape.xml" << true;
    QTest::newRow("backslash parent entry") << "none"
                                            << "images\\..\\..\\escape.xml" << true;
}

void TestQZipArchive::damagedInputRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, entry);
    QFETCH(bool, directoryRefused);
    const QString path = dir.filePath("damaged.skin");
    QByteArray content;
    // The numbers run 0, 7919, 5831, 3743 and so on. Such varied text keeps the compressed data
    // long, so the bytes replaced in the data case lie inside it.
    for (int i = 0; i < 4000; ++i)
        content += QByteArray::number(i * 7919 % 10007) + ' ';
    QVERIFY(writeZip(path, {{entry, content}, {"other.png", "png"}}));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int directory = int(bytes.indexOf("PK\x01\x02"));
    QVERIFY(directory > 0);
    // Truncating by 10 cuts into the 22-byte end record that closes a ZIP without a comment.
    // Garbage keeps only the leading PK. The directory case destroys the first directory header,
    // signature included. The data case changes bytes 200 to 599, within the first entry's data.
    // For none no branch applies and the file is rewritten as it was.
    if (damage == "truncate")
        bytes.truncate(bytes.size() - 10);
    else if (damage == "garbage")
        bytes = "PK" + QByteArray(500, '\x5a');
    else if (damage == "directory")
        bytes.replace(directory, 30, QByteArray(30, '\xff'));
    else if (damage == "data")
        bytes.replace(200, 400, QByteArray(400, '\x33'));
    // Emptied first, because the truncated and garbage versions are shorter than the file and its
    // old tail would remain behind them.
    file.resize(0);
    file.write(bytes);
    file.close();

    QZipFile zipFile(path, entry, 0);
    bool read = zipFile.open(QIODevice::ReadOnly);
    if (read) {
        const QByteArray data = zipFile.readAll();
        zipFile.close();
        read = zipFile.getLastError() == 0 && data == content;
    }
    QVERIFY(!read);
    QVERIFY(!zipFile.errorString().isEmpty());

    QZipArchive archive(path);
    QCOMPARE(archive.open(QArchive::mdUnpack), !directoryRefused);
    if (directoryRefused) {
        QVERIFY(archive.getLastError() < 0);
        QCOMPARE(archive.getMode(), int(QArchive::mdNotOpen));
    }
}

void TestQZipArchive::failedFinishReleasesHandle()
{
    // Opening /dev/full succeeds but writing to it fails for lack of space, as on a disk that
    // fills up.
    if (!QFileInfo::exists("/dev/full"))
        QSKIP("needs /dev/full");
    QZipArchive archive("/dev/full");
    QVERIFY(archive.open(QArchive::mdCreate));
    QZipFile file(&archive);
    QZipNewFileInfo info("skin.xml");
    QVERIFY(file.open(QIODevice::WriteOnly, info));
    file.write("<skin/>");
    file.close();
    // The entry's few bytes may sit in a buffer until now, so the failure is only expected here.
    // Even then the archive has to end up not open.
    QVERIFY(!archive.close());
    QCOMPARE(archive.getLastError(), -3);
    QCOMPARE(archive.getMode(), int(QArchive::mdNotOpen));
}

QTEST_GUILESS_MAIN(TestQZipArchive)
#include "tst_qziparchive.moc"
