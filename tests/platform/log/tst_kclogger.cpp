#include "platform/log/kclogger.h"

#include <QDir>
#include <QFile>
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

QTEST_GUILESS_MAIN(TestKcLogger)
#include "tst_kclogger.moc"
