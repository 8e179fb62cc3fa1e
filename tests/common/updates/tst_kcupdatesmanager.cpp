/*
 * Drives the updates manager against a stub HTTP server and judges it by the signals it emits, the
 * requests the server recorded and the updater.xml it writes. The tests follow the stages of an
 * update: version check, update information, then download and install. Tests of update
 * information first call findNewVersion, which gives the manager a version to move towards. Slots
 * of the later stages are invoked by name, so that a test can enter a stage directly with a body
 * of its own.
 */
#include <QtTest>

#include <QTimer>

#include "common/kcupdatesmanager.h"
#include "kcstubhttpserver.h"

using updater::KcUpdatesManager;

namespace
{

// The pieces are joined without escaping, so build must already be valid XML text. The manager
// puts name and number together: "81" is reported as "2012.1-1 build 81", the same form as the
// application version set in initTestCase.
QByteArray lastVersionReply(const QByteArray &build)
{
    return "<reply><name>2012.1-1</name><build>" + build + "</build></reply>";
}

// files is zero or more fileElement results in a row. The root is a bare response element:
// updateDescription wraps it in a reply element when the server sends it, but not when it goes
// straight to onReceiveUpdateInfo.
QByteArray updateInfo(const QByteArray &version, const QByteArray &files)
{
    return "<response><info><version>" + version + "</version></info><files>" + files + "</files></response>";
}

QByteArray fileElement(const QByteArray &destination, const QByteArray &name, const QByteArray &id)
{
    return "<file><id>" + id + "</id><destination>" + destination + "</destination><name>" + name +
           "</name></file>";
}

} // namespace

class TestKcUpdatesManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void versionCheck_data();
    void versionCheck();
    void autoCheck();
    void updateDescription();
    void refusedUpdateInformation_data();
    void refusedUpdateInformation();
    void emptyDownloadListInstalls();

private:
    // Runs a version check that reports build 81, so that the manager goes
    // on from version "2012.1-1 build 80" towards "2012.1-1 build 81".
    static bool findNewVersion(KcUpdatesManager &manager, KcStubHttpServer &server);
};

void TestKcUpdatesManager::initTestCase()
{
    QCoreApplication::setApplicationName("Kestrella");
    // The running version that the checks compare with; the builds 79, 80 and 81 in the replies
    // are chosen around it.
    QCoreApplication::setApplicationVersion("2012.1-1 build 80");
}

void TestKcUpdatesManager::versionCheck_data()
{
    QTest::addColumn<QByteArray>("body");
    // Holds "notRequired", "aborted" or else the version text that newVersionAvailable must carry.
    // A lower build is offered too: 79 against the running 80 gives "2012.1-1 build 79".
    QTest::addColumn<QString>("outcome");
    QTest::newRow("same build") << lastVersionReply("80") << "notRequired";
    QTest::newRow("older build") << lastVersionReply("79") << "2012.1-1 build 79";
    QTest::newRow("newer build") << lastVersionReply("81") << "2012.1-1 build 81";
    // This row and the next two are sent with HTTP status 200, so the abort has to come from
    // reading the body.
    QTest::newRow("failed") << QByteArray("<reply status=\"failed\"/>") << "aborted";
    QTest::newRow("empty") << QByteArray() << "aborted";
    QTest::newRow("garbage") << QByteArray("<<<>>>") << "aborted";
}

void TestKcUpdatesManager::versionCheck()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    KcStubHttpServer server;
    server.setReply({200, body});
    KcUpdatesManager manager;
    manager.setUrl(server.url());
    QSignalSpy notRequired(&manager, &KcUpdatesManager::notRequired);
    QSignalSpy available(&manager, &KcUpdatesManager::newVersionAvailable);
    QSignalSpy aborted(&manager, &KcUpdatesManager::aborted);
    manager.checkUpdates();
    // Waits for whichever signal comes first. As the sum is 1, finding the expected signal below
    // also shows that the other two stayed silent.
    QTRY_COMPARE(notRequired.size() + available.size() + aborted.size(), 1);
    QCOMPARE(server.requests.first().target, QByteArray("/lastVersion/?format=xml"));
    if (outcome == "notRequired")
        QCOMPARE(notRequired.size(), 1);
    else if (outcome == "aborted")
        QCOMPARE(aborted.size(), 1);
    else
        QCOMPARE(available.first().at(0).toString(), outcome);
}

void TestKcUpdatesManager::autoCheck()
{
    KcStubHttpServer server;
    server.setReply({200, lastVersionReply("80")});
    KcUpdatesManager manager;
    manager.setUrl(server.url());

    // Switching off a check that was never on must not create a timer.
    manager.setAutoCheck(false, 1440);
    QVERIFY(!manager.findChild<QTimer *>());

    manager.setAutoCheck(true, 1440);
    manager.setAutoCheck(true, 1440);
    // Each enabling call asks the service at once instead of waiting for the interval, hence two
    // requests, while the second call must not add another timer.
    QTRY_COMPARE(server.requests.size(), 2);
    const QList<QTimer *> timers = manager.findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QVERIFY(timers.first()->isActive());
    QVERIFY(!timers.first()->isSingleShot());
    // The interval is given in minutes: 1440 * 60 * 1000 = 86400000 ms, one day.
    QCOMPARE(timers.first()->interval(), 86400000);

    manager.setAutoCheck(false, 1440);
    // The pointer found earlier is used again, so switching off has to stop the timer without
    // deleting it.
    QVERIFY(!timers.first()->isActive());
}

bool TestKcUpdatesManager::findNewVersion(KcUpdatesManager &manager, KcStubHttpServer &server)
{
    server.setReply("/lastVersion/", {200, lastVersionReply("81")});
    manager.setUrl(server.url());
    QSignalSpy available(&manager, &KcUpdatesManager::newVersionAvailable);
    manager.checkUpdates();
    // wait() notices only signals emitted after it starts, so the reply must arrive through the
    // event loop. It returns false on a timeout, which callers turn into a failure with QVERIFY.
    return available.wait();
}

void TestKcUpdatesManager::updateDescription()
{
    QTemporaryDir settings;
    KcStubHttpServer server;
    KcUpdatesManager manager;
    manager.setTargetFolders("/opt/kestrella", "/opt/kestrella/libs", settings.path());
    QVERIFY(findNewVersion(manager, server));

    // The first information leads to an intermediate version, whose
    // information the manager then asks for and receives from the service.
    server.setReply("/checkUpdates/",
                    {200, "<reply>" +
                              updateInfo("2012.1-1 build 81", fileElement("skins", "a.skin", "new") +
                                                                  fileElement("", "b.so", "b") +
                                                                  fileElement("doc", "sc.txt", "d")) +
                              "</reply>"});
    QSignalSpy prepared(&manager, qOverload<const QString &>(&KcUpdatesManager::prepared));
    QSignalSpy aborted(&manager, &KcUpdatesManager::aborted);
    // QVERIFY tells only that a slot with this name and these argument types was found and called;
    // the spies show what came of it.
    QVERIFY(QMetaObject::invokeMethod(
        &manager, "onReceiveUpdateInfo", Q_ARG(QUuid, QUuid()),
        Q_ARG(QByteArray, updateInfo("2012.1-1 build 80.5", fileElement("skins", "a.skin", "old") +
                                                                fileElement("docs", "c.txt", "c")))));
    QVERIFY(prepared.wait());
    QCOMPARE(aborted.size(), 0);
    QCOMPARE(server.requests.last().target, QByteArray("/checkUpdates/?format=xml"));
    // The follow-up request names the intermediate build 80.5, percent-encoded, and not the
    // running build 80.
    QVERIFY(server.requests.last().body.contains("version=2012.1-1%20build%2080.5"));

    const QString path = prepared.first().at(0).toString();
    QCOMPARE(path, settings.filePath("updater.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(
        text.startsWith("<?xml version=\"1.0\"?>\n<updater>\n\t<application>\n"
                        "\t\t<new_version>2012.1-1 build 81</new_version>\n\t\t<bin>/opt/kestrella</bin>\n"),
        text.constData());
    QVERIFY(text.contains("<settings>" + settings.path().toUtf8() + "</settings>"));
    // Both descriptions list a.skin in skins, and the entry of the later version wins. Its files
    // come first, so the order is new, b, then c from build 80.5. A missing id gives -1, so these
    // comparisons prove presence as well as order.
    const int newer = int(text.indexOf("<id>new</id>"));
    QVERIFY(newer > 0);
    QVERIFY(!text.contains("<id>old</id>"));
    QVERIFY(text.indexOf("<id>b</id>") > newer);
    QVERIFY(text.indexOf("<id>c</id>") > text.indexOf("<id>b</id>"));
    // "doc" + "sc.txt" and "docs" + "c.txt" are different files.
    QVERIFY(text.contains("<id>d</id>"));
}

void TestKcUpdatesManager::refusedUpdateInformation_data()
{
    QTest::addColumn<QByteArray>("information");
    QTest::addColumn<bool>("withSettingsFolder");
    QTest::newRow("parent folder destination")
        << updateInfo("2012.1-1 build 81", fileElement("../../outside", "x.so", "1")) << true;
    QTest::newRow("absolute destination")
        << updateInfo("2012.1-1 build 81", fileElement("/usr/lib", "x.so", "1")) << true;
    QTest::newRow("parent folder name")
        << updateInfo("2012.1-1 build 81", fileElement("lib", "../x.so", "1")) << true;
    // The description itself is like those accepted elsewhere; what makes it refused is that
    // setTargetFolders is not called.
    QTest::newRow("no settings folder")
        << updateInfo("2012.1-1 build 81", fileElement("lib", "x.so", "1")) << false;
    QTest::newRow("empty version") << updateInfo("", fileElement("lib", "x.so", "1")) << true;
    // The manager starts from build 80 and heads for 81, so information for build 80 brings it no
    // further.
    QTest::newRow("version goes back to the start")
        << updateInfo("2012.1-1 build 80", fileElement("lib", "x.so", "1")) << true;
}

void TestKcUpdatesManager::refusedUpdateInformation()
{
    QFETCH(QByteArray, information);
    QFETCH(bool, withSettingsFolder);
    QTemporaryDir settings;
    KcStubHttpServer server;
    KcUpdatesManager manager;
    if (withSettingsFolder)
        manager.setTargetFolders(settings.path(), settings.path(), settings.path());
    QVERIFY(findNewVersion(manager, server));

    QSignalSpy prepared(&manager, qOverload<const QString &>(&KcUpdatesManager::prepared));
    QSignalSpy aborted(&manager, &KcUpdatesManager::aborted);
    QVERIFY(QMetaObject::invokeMethod(&manager, "onReceiveUpdateInfo", Q_ARG(QUuid, QUuid()),
                                      Q_ARG(QByteArray, information)));
    // Read without waiting: the slot runs directly in this thread and must have aborted by the
    // time it returns.
    QCOMPARE(aborted.size(), 1);
    QCOMPARE(prepared.size(), 0);
    QVERIFY(!QFile::exists(settings.filePath("updater.xml")));
    // The one request is the version check made by findNewVersion; refused information must not
    // lead to another.
    QCOMPARE(server.requests.size(), 1);
}

void TestKcUpdatesManager::emptyDownloadListInstalls()
{
    KcUpdatesManager manager;
    QSignalSpy downloaded(&manager, &KcUpdatesManager::downloaded);
    QSignalSpy completed(&manager, &KcUpdatesManager::completed);
    // No update information came before, so there is nothing to download and downloaded is emitted
    // during the call. completed follows later, from the event loop.
    QVERIFY(QMetaObject::invokeMethod(&manager, "onDownloadUpdates"));
    QCOMPARE(downloaded.size(), 1);
    QVERIFY(completed.wait());

    // In the install state a check installs again instead of asking the service.
    manager.checkUpdates();
    // Checked without waiting, so the repeated installation has to finish inside checkUpdates.
    QCOMPARE(completed.size(), 2);
}

QTEST_GUILESS_MAIN(TestKcUpdatesManager)
#include "tst_kcupdatesmanager.moc"
