/*
 * Runs the update dialog against a stub HTTP server on the local machine and checks what the user
 * sees for each kind of answer. The dialog asks the service by itself when it is created, so the
 * tests first prepare the server and set its address in the shared KcUpdatesManager, and only then
 * make the dialog. Answers arrive through the event loop; the tests wait for a button or a label
 * to change before they look at the rest. The application name and version set in initTestCase are
 * used by every dialog.
 */
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "common/kcsystemfunctions.h"
#include "common/kcupdatesmanager.h"
#include "kcstubhttpserver.h"
#include "tests/fixtures/kctesttime.h"
#include "updater/kcupdaterdialog.h"

// Lets a Reply be stored in a QVariant, which the test data columns need. It has to stand outside
// any namespace and ahead of the first use.
Q_DECLARE_METATYPE(KcStubHttpServer::Reply)

namespace
{
// Has the same form as the text the dialog makes from a reply: name, the word build and the
// number. A reply with build 80 therefore shows this very string.
const QString LocalVersion = QStringLiteral("2012.1-1 build 80");

// The name stays that of the local version, so the build number alone decides between same and
// different.
QByteArray versionReply(const QByteArray &build)
{
    return "<r><name>2012.1-1</name><build>" + build + "</build></r>";
}
} // namespace

// QDesktopServices hands an address to a named slot of an object, hence a class with a slot
// instead of a plain function.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

class TestKcUpdaterDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
    void checkFollowsTheServer();
    void unreachableServiceIsNamed();
    void downloadOpensTheSite();

private:
    // Borrowed pointers: the widgets belong to the dialog, so a Form must not be used after its
    // dialog is gone.
    struct Form {
        QLabel *local;
        QLabel *remote;
        QPushButton *download;
        QPushButton *check;
    };
    static Form form(KcUpdaterDialog &dialog);
};

// Must run before any dialog exists. The name is sent to the service as software_name and the
// version is the text shown as the local one.
void TestKcUpdaterDialog::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(LocalVersion);
}

// Finds the widgets by object name, so these strings must follow any renaming in the dialog;
// findChild gives null for a name it does not know.
TestKcUpdaterDialog::Form TestKcUpdaterDialog::form(KcUpdaterDialog &dialog)
{
    return {dialog.findChild<QLabel *>("labelLocalVersionValue"),
            dialog.findChild<QLabel *>("labelRemoteVersionValue"),
            dialog.findChild<QPushButton *>("pushButtonDownload"),
            dialog.findChild<QPushButton *>("pushButtonCheck")};
}

// The remote column is the text of the remote version label, which holds either a version or the
// reason for a failure. Download is offered only in the rows that name a different version.
void TestKcUpdaterDialog::answers_data()
{
    QTest::addColumn<KcStubHttpServer::Reply>("reply");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("download");

    QTest::newRow("same version") << KcStubHttpServer::Reply{200, versionReply("80")} << LocalVersion
                                  << false;
    QTest::newRow("newer") << KcStubHttpServer::Reply{200, versionReply("81")} << "2012.1-1 build 81" << true;
    // Versions are compared for being different, not for order: build 79 against a local 80 still
    // enables the download.
    QTest::newRow("older counts as new")
        << KcStubHttpServer::Reply{200, versionReply("79")} << "2012.1-1 build 79" << true;
    // A failed check says why in place of the remote version.
    QTest::newRow("failed") << KcStubHttpServer::Reply{200, "<r status=\"failed\"/>"}
                            << "The update service gave no usable answer" << false;
    // A name alone is not enough; without a build the answer counts as naming no version.
    QTest::newRow("no build") << KcStubHttpServer::Reply{200, "<r><name>2012.1-1</name></r>"}
                              << "The update service named no version" << false;
    QTest::newRow("server error") << KcStubHttpServer::Reply{500, "oops"} << "The update service answered 500"
                                  << false;
}

void TestKcUpdaterDialog::answers()
{
    QFETCH(KcStubHttpServer::Reply, reply);
    QFETCH(QString, remote);
    QFETCH(bool, download);

    KcStubHttpServer server;
    server.setReply(reply);
    updater::KcUpdatesManager::instance()->setUrl(server.url(QString()));

    KcUpdaterDialog dialog;
    const Form f = form(dialog);
    QCOMPARE(dialog.size(), QSize(350, 130));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(f.local->text(), LocalVersion);
    // No event loop has run since the dialog was made, so the answer cannot have arrived: this is
    // the state during a check, with both buttons off.
    QVERIFY(!f.download->isEnabled());
    QVERIFY(!f.check->isEnabled());

    // Whatever the answer, the window never stays a dead end.
    QTRY_VERIFY_WITH_TIMEOUT(f.check->isEnabled(), kctest::waitMs(10000));
    QCOMPARE(f.remote->text(), remote);
    QCOMPARE(f.download->isEnabled(), download);

    // One request, sent without a click. A failed answer, such as status 500, is not followed by
    // another try.
    QCOMPARE(server.requests.size(), 1);
    const KcStubHttpServer::Request &request = server.requests.first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/lastVersion/?format=xml"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.body, "os=" + osName().toUtf8() + "&software_name=Kestrella");
}

// Keeps one dialog open through three answers, to show that each new check replaces the result of
// the last one in both directions.
void TestKcUpdaterDialog::checkFollowsTheServer()
{
    KcStubHttpServer server;
    server.setReply({200, versionReply("81")});
    updater::KcUpdatesManager::instance()->setUrl(server.url(QString()));
    KcUpdaterDialog dialog;
    const Form f = form(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(f.download->isEnabled(), kctest::waitMs(10000));

    server.setReply({200, versionReply("80")});
    QTest::mouseClick(f.check, Qt::LeftButton);
    // The label still shows build 81 when the button is clicked, so a change to the local version
    // proves that the second answer has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(f.remote->text(), LocalVersion, kctest::waitMs(10000));
    QVERIFY(!f.download->isEnabled());
    QVERIFY(f.check->isEnabled());

    server.setReply({200, "<r status=\"failed\"/>"});
    QTest::mouseClick(f.check, Qt::LeftButton);
    // One request from opening the dialog and one for each of the two clicks.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 3, kctest::waitMs(10000));
    QTRY_COMPARE_WITH_TIMEOUT(f.remote->text(), QStringLiteral("The update service gave no usable answer"),
                              kctest::waitMs(10000));
    QVERIFY(f.check->isEnabled());
}

// Without a service to reach the window says so, and so does the log.
void TestKcUpdaterDialog::unreachableServiceIsNamed()
{
    // Port 0 lets the system pick a free port. Closing the server again leaves an address where
    // nothing listens, so the connection is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    updater::KcUpdatesManager::instance()->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    // Has to be set before the dialog starts its check. The log line carries a prefix, while the
    // label shows only the reason.
    QTest::ignoreMessage(QtWarningMsg,
                         "KcUpdatesManager: the update stopped: Could not reach the update service");
    KcUpdaterDialog dialog;
    const Form f = form(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(f.check->isEnabled(), kctest::waitMs(10000));
    QCOMPARE(f.remote->text(), QStringLiteral("Could not reach the update service"));
    QVERIFY(!f.download->isEnabled());
}

void TestKcUpdaterDialog::downloadOpensTheSite()
{
    KcStubHttpServer server;
    server.setReply({200, versionReply("81")});
    updater::KcUpdatesManager::instance()->setUrl(server.url(QString()));
    UrlCatcher catcher;
    // Catches addresses of this scheme inside the test, so no browser is opened.
    QDesktopServices::setUrlHandler(productSiteUrl().scheme(), &catcher, "open");

    KcUpdaterDialog dialog;
    dialog.show();
    const Form f = form(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(f.download->isEnabled(), kctest::waitMs(10000));
    QTest::mouseClick(f.download, Qt::LeftButton);
    // The click and the handler run within the same call, so there is nothing to wait for.
    QCOMPARE(catcher.urls, QList<QUrl>{productSiteUrl()});
    QVERIFY(dialog.isVisible());
    // The catcher is a local object, so the handler is removed before it goes out of scope.
    QDesktopServices::unsetUrlHandler(productSiteUrl().scheme());
}

QTEST_MAIN(TestKcUpdaterDialog)
#include "tst_kcupdaterdialog.moc"
