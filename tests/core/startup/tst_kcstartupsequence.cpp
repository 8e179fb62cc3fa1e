// The start-up sequence against recording stand-ins for the interface, the
// skins, the file associations and the boxes, in a program folder without
// plug-ins or skins: the order of the calls it makes on them, from the
// database to the add-ons and then at shutdown.
#include "common/kcmodalboxrecorder.h"
#include "core/kcfailurenotices.h"
#include "core/kcplayersettings.h"
#include "core/kcstartupsequence.h"
#include "core/kifileassociations.h"
#include "core/kiguiengine.h"
#include "core/kiskincatalogue.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QStringList calls;
QStringList notices;

class RecordingGui : public KiGuiEngine
{
public:
    void initConnections() override
    {
        calls << "initConnections";
        // As the GUI engine does: what the core could not do is shown.
        QObject::connect(KcFailureNotices::instance(), &KcFailureNotices::signalNotice,
                         [](KcFailureNotices::Kind, const QString &text) { notices << text; });
    }
    bool createGui() override
    {
        calls << "createGui";
        return true;
    }
    void setDefaultHotkeys(bool apply) override { calls << QString("setDefaultHotkeys %1").arg(apply); }
    QMenu *miscMenu() override
    {
        calls << "miscMenu";
        return &misc;
    }
    QMenu *trayMenu() override
    {
        calls << "trayMenu";
        return &tray;
    }
    KiSafeEngineWrapper *createAddonFacade(QObject *) override { return nullptr; }
    void dispose() override { calls << "dispose gui"; }

    QMenu misc;
    QMenu tray;
};

class RecordingSkins : public KiSkinCatalogue
{
public:
    void open(const QString &skinsPath, const QString &defaultSkinsPath) override
    {
        calls << "open skins " + skinsPath + " " + defaultSkinsPath;
    }
    void dispose() override { calls << "dispose skins"; }
};

class RecordingAssociations : public KiFileAssociations
{
public:
    void addSupportedFormat(const QString &pattern) override { calls << "addSupportedFormat " + pattern; }
    void addSupportedFormats(QStringList patterns) override
    {
        calls << "addSupportedFormats " + patterns.join(' ');
    }
    void removeSupportedFormats(QStringList patterns) override
    {
        calls << "removeSupportedFormats " + patterns.join(' ');
    }
    void reloadLibrary() override { calls << "reloadLibrary"; }
    void updateGroupStates() override { calls << "updateGroupStates"; }
    QString fileDialogFilter(int) const override { return QString(); }
};

class RecordingBoxes : public KcModalBoxRecorder
{
public:
    void critical(const QString &title, const QString &text) override
    {
        calls << "critical " + title + ": " + text;
    }
    void warning(QWidget *, const QString &title, const QString &text) override
    {
        calls << "warning " + title + ": " + text;
    }
};
} // namespace

class TestKcStartupSequence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The settings file is damaged too: the notice of its reset, made
    // while the core starts, reaches the interface connected after it. A
    // change of the settings that cannot be written is named at the quit.
    void startWithoutPluginsOrSkins();
};

void TestKcStartupSequence::startWithoutPluginsOrSkins()
{
    QTemporaryDir program;
    QVERIFY(QDir::setCurrent(program.path()));
    const QString dataPath = QDir::homePath() + "/.Kestrella";
    QVERIFY(QDir().mkpath(dataPath));
    {
        QFile settings(dataPath + "/global.data");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("damaged");
    }

    RecordingGui gui;
    RecordingSkins skins;
    RecordingAssociations associations;
    RecordingBoxes boxes;
    KcStartupSequence startup({&gui, &skins, &associations, &boxes});

    QCOMPARE(startup.buildInterface(dataPath), 0);
    QVERIFY(QFile::exists(dataPath + "/database.data"));
    QCOMPARE(calls,
             QStringList({"initConnections", "reloadLibrary", "addSupportedFormat *.ktskin",
                          "addSupportedFormats *.m3u *.m3u8 *.pls", "open skins Skins Skins", "createGui"}));
    QTRY_COMPARE(notices.size(), 1);
    QVERIFY(notices.first().contains(dataPath + "/global.data.damaged"));

    calls.clear();
    startup.startPlayback(true, program.path());
    // The core engine reads the format groups again as it applies the language.
    QCOMPARE(calls, QStringList({"reloadLibrary", "setDefaultHotkeys 1", "miscMenu", "trayMenu",
                                 "critical Fatal error: No results sound engine!", "updateGroupStates"}));

    // The settings file cannot be written: a folder stands in its place.
    QVERIFY(QDir().mkpath(dataPath + "/global.data"));
    KcPlayerSettings::instance()->setVolume(KcPlayerSettings::instance()->volume() == 33 ? 34 : 33);
    QTRY_COMPARE_WITH_TIMEOUT(notices.size(), 2, 5000);
    QVERIFY(notices.last().contains("The settings cannot be saved"));
    calls.clear();
    startup.shutdown(KcStartupSequence::Quit::ByUser);
    QCOMPARE(calls.size(), 3);
    QVERIFY2(calls.at(0).startsWith("warning Kestrella: The player quits without what it could not save:"),
             qPrintable(calls.at(0)));
    QVERIFY(calls.at(0).contains("The settings cannot be saved to \"" + dataPath + "/global.data\""));
    QCOMPARE(calls.mid(1), QStringList({"dispose gui", "dispose skins"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestKcStartupSequence)
#include "tst_kcstartupsequence.moc"
