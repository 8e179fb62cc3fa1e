#include "core/kcplayersettings.h"
#include "tests/fixtures/kctesttime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace
{

const char writerArgument[] = "--write-settings-forever";

QString settingsPath()
{
    return QDir::homePath() + "/.Kestrella/global.data";
}

// The child: changes and saves the settings as fast as it can, each file
// large enough that a kill often lands in the middle of a write.
[[noreturn]] void writeForever()
{
    KcPlayerSettings settings;
    QByteArray blob(256 * 1024, '\0');
    for (int round = 0;; ++round) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(blob.data()), blob.size() / 4);
        settings.beginChanges();
        settings.setHotkeysData(blob);
        settings.setVolume(round % 100);
        settings.setCurrentPreset(QString::fromUtf8("Пресет %1").arg(round));
        settings.commitChanges();
        settings.saveAll();
    }
}

} // namespace

class TestSettingsKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killDuringSavesLeavesALoadableFile();
};

void TestSettingsKill::killDuringSavesLeavesALoadableFile()
{
    int checked = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {writerArgument});
        QVERIFY(writer.waitForStarted());
        // A loaded machine may take a while to start the writer: kill it only
        // once it writes, at a random moment of its saves.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(settingsPath()), kctest::waitMs(30000));
        QTest::qWait(QRandomGenerator::global()->bounded(0, 300));
        writer.kill();
        QVERIFY(writer.waitForFinished());

        if (!QFile::exists(settingsPath()))
            continue;
        KcXmlSerializer reader("KestrellaSettings");
        QVERIFY2(reader.loadFromFile(settingsPath(), true), qPrintable(QString("attempt %1").arg(attempt)));
        reader.setGroup("Hotkeys");
        QCOMPARE(reader.value("HotkeysData").toByteArray().size(), 256 * 1024);
        QVERIFY(!QFile::exists(settingsPath() + ".damaged"));
        ++checked;
    }
    QVERIFY(checked > 10);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], writerArgument) == 0)
        writeForever();
    TestSettingsKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingskill.moc"
