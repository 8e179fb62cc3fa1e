/*
 * Runs a KcUpdatesLoader against a KcStubHttpServer on the local machine and checks both the
 * requests it sends and what it makes of the replies. A send call returns an id and the outcome
 * comes later as a signal carrying that id, so the tests set the reply and attach their spies
 * before sending, then wait in the event loop. The server lives in the same thread and gets its
 * turn only during those waits. Failures arrive as error() with a code, either one taken from the
 * service's reply or the loader's own 100 and 50.
 */
#include <QtTest>

#include <QTcpServer>
#include <QTemporaryFile>

#include "common/kccheckupdatesrequest.h"
#include "common/kcdownloadfilerequest.h"
#include "common/kclastversionrequest.h"
#include "common/kcsystemfunctions.h"
#include "common/kcupdatesloader.h"
#include "kcstubhttpserver.h"

using updater::KcUpdatesLoader;

class TestKcUpdatesLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void requestShape();
    void lastVersionReply_data();
    void lastVersionReply();
    void connectionRefused();
    void redirect_data();
    void redirect();
    void checkUpdatesReply();
    void download();
};

void TestKcUpdatesLoader::initTestCase()
{
    // The loader puts this name into its requests; the space in it lets requestShape check the
    // encoding as %20.
    QCoreApplication::setApplicationName("Kestrella Test");
}

void TestKcUpdatesLoader::requestShape()
{
    KcStubHttpServer server;
    server.setReply({200, "<r><name>1</name><build>2</build></r>"});
    KcUpdatesLoader loader;
    // The path and query given here must not reach the service: the target checked below is
    // /lastVersion/?format=xml, put together by the loader.
    loader.setUrl(server.url("/service/path?key=value&other=1"));
    QSignalSpy received(&loader, &KcUpdatesLoader::lastVersionReceived);
    const QUuid id = loader.sendLastVersion(updater::KcLastVersionRequest());
    QVERIFY(!id.isNull());
    QVERIFY(received.wait());
    QCOMPARE(received.first().at(0).toUuid(), id);

    QCOMPARE(server.requests.size(), 1);
    const KcStubHttpServer::Request &request = server.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/lastVersion/?format=xml"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The body is compared as a whole, so the order of the fields counts as well as their values.
    QCOMPARE(request.body, "os=" + osName().toUtf8() + "&software_name=Kestrella%20Test");

    // The & and = inside the version have to arrive as %26 and %3D, or the service would read x=y
    // as a further field.
    loader.sendCheckUpdates(updater::KcCheckUpdatesRequest("2012.1-1 build 80&x=y"));
    QTRY_COMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests.last().target, QByteArray("/checkUpdates/?format=xml"));
    QCOMPARE(server.requests.last().body, "application=Kestrella%20Test&os=" + osName().toUtf8() +
                                              "&version=2012.1-1%20build%2080%26x%3Dy");
}

void TestKcUpdatesLoader::lastVersionReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("missingBytes");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("code"); // -1: no error
    const QByteArray good = "<reply><name>2012.1-1</name><build>80</build></reply>";
    QTest::newRow("good") << 200 << good << 0 << "2012.1-1 build 80" << -1;
    QTest::newRow("empty") << 200 << QByteArray() << 0 << "" << 100;
    QTest::newRow("garbage") << 200 << QByteArray("\x01\x02 not xml at all") << 0 << "" << 100;
    // Name and build are both there, yet without the closing tag the reply is not used.
    QTest::newRow("unterminated") << 200 << QByteArray("<reply><name>2012.1-1</name><build>80</build>") << 0
                                  << "" << 100;
    QTest::newRow("failed status") << 200 << QByteArray("<reply status=\"failed\"/>") << 0 << "" << 100;
    // The code of an error element replaces the general 100, and it is found behind other
    // elements.
    QTest::newRow("failed with error")
        << 200 << QByteArray("<reply status=\"failed\"><a/><error code=\"12\"/></reply>") << 0 << "" << 12;
    QTest::newRow("only an error") << 200 << QByteArray("<reply>\n\t<error code=\"7\"/>\n</reply>") << 0 << ""
                                   << 7;
    // The code is read as a decimal number; 0x10 is none and gives 0, which is still reported as
    // an error.
    QTest::newRow("error code not a number")
        << 200 << QByteArray("<reply><error code=\"0x10\"/></reply>") << 0 << "" << 0;
    // Without a failed status, a usable name and build win over an error element beside them.
    QTest::newRow("error beside others")
        << 200 << QByteArray("<reply><error code=\"7\"/><name>2012.1-1</name><build>81</build></reply>") << 0
        << "2012.1-1 build 81" << -1;
    QTest::newRow("no build") << 200 << QByteArray("<reply><name>2012.1-1</name></reply>") << 0 << "" << 100;
    QTest::newRow("empty name") << 200 << QByteArray("<reply><name/><build>80</build></reply>") << 0 << ""
                                << 100;
    // The HTTP status does not decide here: a complete reply counts even with 404. For files the
    // download test expects the opposite.
    QTest::newRow("not found with a good body") << 404 << good << 0 << "2012.1-1 build 80" << -1;
    // The first 20 bytes end inside the name, at 2012.1-, so the reply is unusable and the code is
    // 100. In the next row the body is complete and only the announced 100 further bytes are
    // missing, which gives 50.
    QTest::newRow("dropped mid-body") << 200 << good.left(20) << 100 << "" << 100;
    QTest::newRow("dropped after a whole body") << 200 << good << 100 << "" << 50;
    QTest::newRow("oversized") << 200 << "<reply>" + QByteArray(2 * 1024 * 1024, 'x') + "</reply>" << 0 << ""
                               << 100;
}

void TestKcUpdatesLoader::lastVersionReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, missingBytes);
    QFETCH(QString, version);
    QFETCH(int, code);
    KcStubHttpServer server;
    server.setReply({status, body, missingBytes});
    KcUpdatesLoader loader;
    loader.setUrl(server.url());
    QSignalSpy received(&loader, &KcUpdatesLoader::lastVersionReceived);
    QSignalSpy failed(&loader, &KcUpdatesLoader::error);
    const QUuid id = loader.sendLastVersion(updater::KcLastVersionRequest());

    if (version.isEmpty() && code == -1) {
        // Neither signal comes; the reply is gone once the event loop ran.
        QTRY_COMPARE(server.requests.size(), 1);
        QTest::qWait(300);
        QCOMPARE(received.size() + failed.size(), 0);
        return;
    }
    // Waiting for the sum ends on either signal, so a wrong outcome shows at once instead of after
    // the timeout.
    QTRY_COMPARE(received.size() + failed.size(), 1);
    if (code == -1) {
        QCOMPARE(received.first().at(0).toUuid(), id);
        QCOMPARE(received.first().at(1).toString(), version);
    } else {
        QCOMPARE(failed.first().at(0).toUuid(), id);
        QCOMPARE(failed.first().at(1).toInt(), code);
    }
}

void TestKcUpdatesLoader::connectionRefused()
{
    // Listening briefly and closing again yields a port number on which nothing answers.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    KcUpdatesLoader loader;
    loader.setUrl(QUrl(QString("http://127.0.0.1:%1/").arg(port)));
    QSignalSpy failed(&loader, &KcUpdatesLoader::error);
    loader.sendLastVersion(updater::KcLastVersionRequest());
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.first().at(1).toInt(), 100);
}

void TestKcUpdatesLoader::redirect_data()
{
    QTest::addColumn<QString>("location"); // %1: the service's port, %2: the other server's
    QTest::addColumn<bool>("followed");
    QTest::newRow("same address") << "http://127.0.0.1:%1/moved/" << true;
    QTest::newRow("a path only") << "/moved/" << true;
    QTest::newRow("another port") << "http://127.0.0.1:%2/moved/" << false;
    // localhost leads to the same machine, but the host is compared as written, so this counts as
    // another address.
    QTest::newRow("another host") << "http://localhost:%1/moved/" << false;
    QTest::newRow("another scheme") << "https://127.0.0.1:%1/moved/" << false;
}

// A redirect is followed only within the service's own address; one to
// another address is never asked, and the request ends as no usable answer.
void TestKcUpdatesLoader::redirect()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    const QByteArray good = "<reply><name>2012.1-1</name><build>80</build></reply>";
    KcStubHttpServer service;
    KcStubHttpServer other;
    // The other server would answer well, so a redirect wrongly followed there would show up as a
    // version received.
    other.setReply({200, good});
    // With the service on port 4000 and the other server on 5000, %1 becomes 4000 and %2 becomes
    // 5000; a path alone has neither and stays /moved/.
    const QByteArray target = location.replace("%1", QString::number(service.url().port()))
                                  .replace("%2", QString::number(other.url().port()))
                                  .toUtf8();
    // The redirect is the default reply and /moved/ has its own, otherwise the followed request
    // would be redirected again.
    service.setReply({302, QByteArray(), 0, target});
    service.setReply("/moved/", {200, good});
    KcUpdatesLoader loader;
    loader.setUrl(service.url());
    QSignalSpy received(&loader, &KcUpdatesLoader::lastVersionReceived);
    QSignalSpy failed(&loader, &KcUpdatesLoader::error);
    const QUuid id = loader.sendLastVersion(updater::KcLastVersionRequest());
    QTRY_COMPARE(received.size() + failed.size(), 1);
    QVERIFY(other.requests.isEmpty());
    if (followed) {
        QCOMPARE(received.first().at(1).toString(), QString("2012.1-1 build 80"));
        QCOMPARE(service.requests.size(), 2);
        return;
    }
    QCOMPARE(failed.first().at(0).toUuid(), id);
    QCOMPARE(failed.first().at(1).toInt(), 100);
    QCOMPARE(loader.failure(), QString("The update service gave no usable answer"));
    QCOMPARE(service.requests.size(), 1);

    // A download sent elsewhere delivers no file.
    QSignalSpy loaded(&loader, &KcUpdatesLoader::loadFinished);
    // The service still redirects by default, so the download meets the same refusal. Its code is
    // 50 where the version request got 100, with the same failure text.
    loader.sendDownloadFile(updater::KcDownloadFileRequest("7", "1"));
    QTRY_COMPARE(failed.size(), 2);
    QCOMPARE(failed.last().at(1).toInt(), 50);
    QCOMPARE(loader.failure(), QString("The update service gave no usable answer"));
    QVERIFY(loaded.isEmpty());
    QVERIFY(other.requests.isEmpty());
}

void TestKcUpdatesLoader::checkUpdatesReply()
{
    KcStubHttpServer server;
    // The declaration and the outer reply element are dropped: checkFinished passes on the
    // response element alone, indented anew with one tab per level.
    server.setReply({200, "<?xml version=\"1.0\"?><reply><response><info><version>2</version></info>"
                          "<files><file><name>a</name></file></files></response></reply>"});
    KcUpdatesLoader loader;
    loader.setUrl(server.url());
    QSignalSpy finished(&loader, &KcUpdatesLoader::checkFinished);
    loader.sendCheckUpdates(updater::KcCheckUpdatesRequest("1"));
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().at(1).toByteArray(),
             QByteArray("<response>\n\t<info>\n\t\t<version>2</version>\n\t</info>\n\t<files>\n\t\t<file>\n"
                        "\t\t\t<name>a</name>\n\t\t</file>\n\t</files>\n</response>\n"));
}

void TestKcUpdatesLoader::download()
{
    KcStubHttpServer server;
    const QByteArray content(300000, 'd');
    server.setReply({200, content});
    KcUpdatesLoader loader;
    loader.setUrl(server.url());
    QSignalSpy loaded(&loader, &KcUpdatesLoader::loadFinished);
    QTemporaryFile *received = nullptr;
    connect(&loader, &KcUpdatesLoader::loadFinished, this,
            [&received](const QUuid &, QTemporaryFile *file) { received = file; });
    QSignalSpy failed(&loader, &KcUpdatesLoader::error);
    QSignalSpy progress(&loader, &KcUpdatesLoader::progress);
    const QUuid id = loader.sendDownloadFile(updater::KcDownloadFileRequest("7", "1"));
    QVERIFY(loaded.wait());
    QCOMPARE(server.requests.first().target, QByteArray("/downloadFile/?format=xml"));
    QCOMPARE(loaded.first().at(0).toUuid(), id);
    QVERIFY(!progress.isEmpty());
    // The test takes the delivered file over and deletes it at the end, also when a check below
    // returns early.
    std::unique_ptr<QTemporaryFile> file(received);
    QVERIFY(file);
    QVERIFY(file->open());
    QCOMPARE(file->readAll(), content);

    // A failed transfer delivers no file.
    server.setReply({404, "not here"});
    // Unlike a version reply with a good body, this download answered with 404 is a failure;
    // loaded still holds only the first one.
    const QUuid missing = loader.sendDownloadFile(updater::KcDownloadFileRequest("8", "1"));
    QVERIFY(failed.wait());
    QCOMPARE(failed.first().at(0).toUuid(), missing);
    QCOMPARE(failed.first().at(1).toInt(), 50);
    QCOMPARE(loaded.size(), 1);
}

QTEST_GUILESS_MAIN(TestKcUpdatesLoader)
#include "tst_kcupdatesloader.moc"
