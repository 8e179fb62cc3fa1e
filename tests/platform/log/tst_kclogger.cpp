#include "platform/log/kclogger.h"

#include "tests/fixtures/smallfilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace
{
QStringList passedOn;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("chatter")) || message.startsWith(QLatin1String("KcTest")))
        passedOn << message;
}

QList<QByteArray> lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed().split('\n');
}
} // namespace

class TestKcLogger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a user or a supporter needs lands in the log file; the messages
    // still reach the handler before (stderr in the player), chatter only there.
    void warningsAndErrorsOfQtReachTheLogFile();
    // A full disk cuts a line short: the part written is taken back, so that
    // the file ends with a whole line and the next start is not glued on.
    void fullDiskLeavesNoHalfLine();
    // A log that ends inside a line (a killed writer) gets the next start's
    // lines on lines of their own.
    void eachStartBeginsOnALineOfItsOwn();
    // A long run that logs a lot keeps the log and its one older copy under
    // the limit each, the newest lines in the log; a warning repeated over
    // and over, in bursts or between other lines, is written once, and the
    // number of repeats left out is told at the end.
    void aLongNoisyRunStaysBounded();
    // A warning is written once per run, whatever came between; errors and
    // other lines each time; the next run writes the warning again.
    void aWarningIsWrittenOncePerRun();
    // A second process's logger, sharing the file, follows it once the first
    // one has renamed it.
    void aSharedLogIsFollowedAfterItsRenaming();
};

void TestKcLogger::warningsAndErrorsOfQtReachTheLogFile()
{
    const QString path = QDir::home().filePath(QStringLiteral("application.log"));
    QFile::remove(path);
    QVERIFY(KcLogger::open("general", path));
    passedOn.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    KcLogger::captureQtMessages("general");
    KcLogger::info("general", "started");
    qDebug("chatter %d", 1);
    qInfo("chatter %d", 2);
    qWarning("KcTest::run: Unsupported file format");
    qCritical("KcTest::run: database is locked");
    qInstallMessageHandler(previous);
    KcLogger::close("general");

    QCOMPARE(passedOn, (QStringList{"chatter 1", "chatter 2", "KcTest::run: Unsupported file format",
                                    "KcTest::run: database is locked"}));
    const QList<QByteArray> logged = lines(path);
    QCOMPARE(logged.size(), 3);
    QVERIFY(logged.at(0).endsWith("started"));
    QVERIFY(logged.at(1).contains("[warning]"));
    QVERIFY(logged.at(1).endsWith("KcTest::run: Unsupported file format"));
    QVERIFY(logged.at(2).contains("[error]"));
    QVERIFY(logged.at(2).endsWith("KcTest::run: database is locked"));
}

void TestKcLogger::fullDiskLeavesNoHalfLine()
{
    const QString folder = QDir::home().filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder));
    const QString refused = kctest::mountSmallFileSystem(folder);
    if (!refused.isEmpty())
        QSKIP(qPrintable("no small file system can be mounted here (" + refused + ")"));
    const auto unmount = qScopeGuard([&] { kctest::unmountSmallFileSystem(folder); });
    const QString path = folder + "/application.log";

    QVERIFY(KcLogger::open("general", path));
    KcLogger::info("general", "started");
    kctest::fillFileSystem(folder);
    // The log's first page has room for a few dozen of these, not for all.
    const QString filler(80, QLatin1Char('x'));
    for (int line = 0; line < 200; ++line)
        KcLogger::info("general", QStringLiteral("line %1 %2").arg(line).arg(filler));
    KcLogger::close("general");

    const QByteArray written = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(written.size() > 1000);
    QVERIFY(written.endsWith('\n'));
    const QList<QByteArray> logged = lines(path);
    const QRegularExpression whole(QStringLiteral("(started|line \\d+ x{80})$"));
    for (const QByteArray &line : logged)
        QVERIFY2(whole.match(QString::fromUtf8(line)).hasMatch(), line.constData());
    QVERIFY(logged.size() < 201);

    QVERIFY(QFile::remove(folder + "/filler"));
    QVERIFY(KcLogger::open("general", path));
    KcLogger::info("general", "started again");
    KcLogger::close("general");
    QCOMPARE(lines(path).size(), logged.size() + 1);
    QVERIFY(lines(path).last().endsWith("] started again"));
}

void TestKcLogger::eachStartBeginsOnALineOfItsOwn()
{
    const QString path = QDir::home().filePath(QStringLiteral("application.log"));
    QFile::remove(path);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[2026-01-01 00:00:00.000] [general] [info] Running with argu");
    }
    QVERIFY(KcLogger::open("general", path));
    KcLogger::info("general", "Starting Kestrella");
    KcLogger::info("general", "Running with arguments: kestrella");
    KcLogger::close("general");

    const QList<QByteArray> logged = lines(path);
    QCOMPARE(logged.size(), 3);
    QVERIFY(logged.at(0).endsWith("Running with argu"));
    QVERIFY(logged.at(1).endsWith("] Starting Kestrella"));
    QVERIFY(logged.at(2).endsWith("] Running with arguments: kestrella"));
}

void TestKcLogger::aLongNoisyRunStaysBounded()
{
    const QString path = QDir::home().filePath(QStringLiteral("noisy.log"));
    for (const QString &file : {path, path + ".1", path + ".2"})
        QFile::remove(file);
    const qint64 limit = 64 * 1024;
    QVERIFY(KcLogger::open("general", path, limit));
    const QString filler(60, QLatin1Char('x'));
    for (int line = 0; line < 20000; ++line) {
        KcLogger::info("general", QStringLiteral("line %1 %2").arg(line).arg(filler));
        if (line % 200 == 0) {
            for (int repeat = 0; repeat < 500; ++repeat)
                KcLogger::warning("general", QStringLiteral("repeated %1").arg(line));
        }
        if (line % 50 == 0)
            KcLogger::warning("general", QStringLiteral("2 of 3 files not added"));
    }
    KcLogger::close("general");

    QVERIFY(QFileInfo(path).size() <= limit);
    QVERIFY(QFileInfo(path + ".1").size() <= limit);
    QVERIFY(QFileInfo(path + ".1").size() > limit / 2);
    QVERIFY(!QFile::exists(path + ".2"));
    const QList<QByteArray> newest = lines(path);
    QVERIFY(newest.at(newest.size() - 2).endsWith("line 19999 " + filler.toLatin1()));
    // 100 bursts of 499 repeats, and the warning between other lines 399 times.
    QVERIFY2(newest.last().endsWith("] 50299 warnings left out of this run's log, each the same as one "
                                    "written before"),
             newest.last().constData());
    // Each file begins on a whole line and holds whole lines only.
    const QRegularExpression whole(
        QStringLiteral("^\\[[^]]+\\] \\[general\\] \\[(info|warning)\\] "
                       "(line \\d+ x{60}|repeated \\d+|\\d+ warnings left out of this run's log, .*)$"));
    QList<QByteArray> both = lines(path + ".1") + newest;
    for (const QByteArray &line : std::as_const(both))
        QVERIFY2(whole.match(QString::fromUtf8(line)).hasMatch(), line.constData());
    // The burst at line 19800, in the newest lines of the two files: once.
    const auto burst = [](const QByteArray &line) { return line.endsWith("] repeated 19800"); };
    QCOMPARE(std::count_if(both.cbegin(), both.cend(), burst), 1);
}

void TestKcLogger::aWarningIsWrittenOncePerRun()
{
    const QString path = QDir::home().filePath(QStringLiteral("once.log"));
    QFile::remove(path);
    const auto run = [&] {
        QVERIFY(KcLogger::open("general", path));
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        KcLogger::captureQtMessages("general");
        qWarning("KcTest::cover: 1 of 2 files not added");
        KcLogger::info("general", "between");
        qWarning("KcTest::update: service unreachable");
        qCritical("KcTest::store: database is locked");
        qWarning("KcTest::cover: 1 of 2 files not added");
        qCritical("KcTest::store: database is locked");
        KcLogger::info("general", "between");
        qWarning("KcTest::update: service unreachable");
        qInstallMessageHandler(previous);
        KcLogger::close("general");
    };
    run();
    run();

    QList<QByteArray> logged = lines(path);
    for (QByteArray &line : logged)
        line = line.mid(line.indexOf("] [general] [") + 13);
    const QList<QByteArray> once{
        "warning] KcTest::cover: 1 of 2 files not added",
        "info] between",
        "warning] KcTest::update: service unreachable",
        "error] KcTest::store: database is locked",
        "error] KcTest::store: database is locked",
        "info] between",
        "info] 2 warnings left out of this run's log, each the same as one written before"};
    QCOMPARE(logged, once + once);
}

void TestKcLogger::aSharedLogIsFollowedAfterItsRenaming()
{
    const QString path = QDir::home().filePath(QStringLiteral("shared.log"));
    for (const QString &file : {path, path + ".1"})
        QFile::remove(file);
    QVERIFY(KcLogger::open("first", path, 4096));
    QVERIFY(KcLogger::open("second", path, 4096));
    const QString filler(60, QLatin1Char('x'));
    // The first fills the file past its limit and renames it.
    for (int line = 0; line < 100; ++line)
        KcLogger::info("first", QStringLiteral("first %1 %2").arg(line).arg(filler));
    QVERIFY(QFile::exists(path + ".1"));
    KcLogger::info("second", "second after the renaming");
    KcLogger::close("first");
    KcLogger::close("second");
    QVERIFY(lines(path).last().endsWith("] second after the renaming"));
    QVERIFY(QFileInfo(path).size() <= 4096);
}

QTEST_GUILESS_MAIN(TestKcLogger)
#include "tst_kclogger.moc"
