/*
 * Drives the publish dialog through its buttons against a small HTTP server in the same process,
 * and checks what arrives there and what the dialog shows afterwards. A click on the publish
 * button starts a POST to Stub, which collects the request and then answers, drops or holds it
 * according to its status. Replies travel through the event loop, so the upload tests wait for an
 * outcome. The progress and error tests leave the network out and invoke the dialog's slots
 * directly. Child widgets are found by object name, so a renamed widget breaks these tests.
 */
#include "common/dormant/kcpublishdialog.h"
#include "tests/fixtures/kctesttime.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace
{

// An HTTP server on 127.0.0.1 that keeps the body of the one POST it takes
// and answers with status, drops the connection when status is 0, and never
// answers when it is -1.
class Stub : public QObject
{
public:
    explicit Stub(int givenStatus) : status(givenStatus)
    {
        // Port 0 lets the system choose a free port, which url() reads back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            // Counted before the status is looked at, so a dropped connection counts as well.
            ++connections;
            if (this->status == 0) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnects; });
        });
    }

    QString url() const { return QString("http://127.0.0.1:%1/upload").arg(server.serverPort()); }

    QByteArray body;
    int connections = 0;
    int disconnects = 0;

private:
    void read(QTcpSocket *socket)
    {
        // A request may come in pieces. Each call adds what has arrived and returns until the
        // blank line after the headers and then the whole body are there.
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        // The lines still end in '\r', which trimmed() removes; 15 is the length of
        // "content-length:". Without that header the length stays 0 and the body counts as empty.
        for (const QByteArray &line : request.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The blank line takes 4 bytes: with the headers ending at 120 and a length of 100, the
        // request is complete at 224 bytes.
        if (request.size() - end - 4 < length)
            return;
        // Stored before the status check, so that a test with status -1 can tell that the upload
        // has arrived.
        body = request.mid(end + 4, length);
        if (status < 0)
            return;
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(status) +
                      " Stub\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
    }

    QTcpServer server;
    int status;
    // Grows with each read and is not emptied, so one Stub can serve one request.
    QByteArray request;
};

} // namespace

class TestKcPublishDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps a proxy set up on the machine from getting between the dialog and 127.0.0.1.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    void uploadArrivesWhole()
    {
        Stub stub(200);
        KcPublishDialog dialog;
        QByteArray data(2048, Qt::Uninitialized);
        // 7 shares no factor with 256, so the 2048 bytes run through every byte value eight times,
        // zero included. A body handled as text or cut at a zero byte would not match.
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 7);
        dialog.setUrl(stub.url());
        dialog.setData(data);
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.findChild<QPushButton *>("publishPushButton")->click();
        // Read straight after the click, before any event is handled: the inputs must be locked by
        // the click itself.
        QVERIFY(!dialog.findChild<QLineEdit *>("titleLineEdit")->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton *>("publishPushButton")->isEnabled());
        QVERIFY(accepted.wait(kctest::waitMs(20000)));
        QCOMPARE(stub.body, data);
        QCOMPARE(dialog.findChild<QLabel *>("statusLabel")->text(), "Complete");
        QCOMPARE(dialog.findChild<QProgressBar *>("progressBar")->value(), 100);
    }

    void emptyDataNeedsNoConnection()
    {
        Stub stub(200);
        KcPublishDialog dialog;
        dialog.setUrl(stub.url());
        dialog.findChild<QPushButton *>("publishPushButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A connection would be noticed in an event, so the loop runs for a moment before the
        // count is compared.
        QTest::qWait(50);
        QCOMPARE(stub.connections, 0);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("dropped connection") << 0;
    }

    void failures()
    {
        QFETCH(int, status);
        Stub stub(status);
        KcPublishDialog dialog;
        dialog.setUrl(stub.url());
        dialog.setData(QByteArray(100, 'x'));
        dialog.show();
        dialog.findChild<QPushButton *>("publishPushButton")->click();
        auto *label = dialog.findChild<QLabel *>("statusLabel");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith("Error: \""), kctest::waitMs(20000));
        QVERIFY(dialog.isVisible());
        // Rejected is also the result a dialog starts with; together with the visible window it
        // shows that the failure did not close it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The inputs are unlocked again, so that the user can try once more.
        for (const char *name : {"nameLineEdit", "emailLineEdit", "titleLineEdit", "publishPushButton"})
            QVERIFY2(dialog.findChild<QWidget *>(name)->isEnabled(), name);
    }

    void cancelAbortsTheUpload()
    {
        Stub stub(-1);
        KcPublishDialog dialog;
        dialog.setUrl(stub.url());
        dialog.setData(QByteArray(300, 'y'));
        dialog.show();
        dialog.findChild<QPushButton *>("publishPushButton")->click();
        // Waiting for all 300 bytes places the cancel after the upload but before any answer.
        QTRY_COMPARE_WITH_TIMEOUT(stub.body.size(), 300, kctest::waitMs(20000));
        dialog.findChild<QPushButton *>("cancelPushButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The server learns of the abort through its own socket, in a later event.
        QTRY_COMPARE_WITH_TIMEOUT(stub.disconnects, 1, kctest::waitMs(20000));
        QVERIFY(!dialog.isVisible());
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // 512 * 100 / 2048 = 25.
        QTest::newRow("a quarter") << qint64(512) << qint64(2048) << 25
                                   << "Uploading: 512 bytes / 2048 bytes";
        QTest::newRow("big") << qint64(3) << qint64(1) << 300 << "Uploading: 3 bytes / 1 bytes";
        // A total of 0 or below gives no percentage, so both widgets must keep what progress() put
        // there: 7 and "before".
        QTest::newRow("no total") << qint64(5) << qint64(0) << 7 << "before";
        QTest::newRow("unknown total") << qint64(5) << qint64(-1) << 7 << "before";
    }

    void progress()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(int, value);
        QFETCH(QString, text);
        KcPublishDialog dialog;
        auto *bar = dialog.findChild<QProgressBar *>("progressBar");
        auto *label = dialog.findChild<QLabel *>("statusLabel");
        // QProgressBar ignores values above its maximum; with a limit of 100 the "big" row, 3 *
        // 100 / 1 = 300, would leave the bar at 7.
        bar->setMaximum(1000);
        bar->setValue(7);
        label->setText("before");
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onPublishUploadProgress", Q_ARG(qint64, sent),
                                          Q_ARG(qint64, total)));
        QCOMPARE(bar->value(), value);
        QCOMPARE(label->text(), text);
    }

    void errorWithoutAReply()
    {
        KcPublishDialog dialog;
        // No upload was started, so there is no reply to take an error text from.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onPublishError",
                                          Q_ARG(QNetworkReply::NetworkError, QNetworkReply::TimeoutError)));
        QCOMPARE(dialog.findChild<QLabel *>("statusLabel")->text(), "Unknown error");
    }
};

QTEST_MAIN(TestKcPublishDialog)
#include "tst_kcpublishdialog.moc"
