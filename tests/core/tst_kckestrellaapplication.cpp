// The application object: dynamic property changes reach nobody, and a
// termination signal ends the event loop through quit(), so aboutToQuit()
// runs and exec() answers 0.
#include "core/kckestrellaapplication.h"
#include "tests/fixtures/kctesttime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <QWidget>

#include <signal.h>

#include <utility>

namespace
{
class EventRecorder : public QObject
{
public:
    QList<QEvent::Type> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen.append(event->type());
        return false;
    }
};
} // namespace

class TestKestrellaApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dynamicPropertyChangeIsDropped();
    void terminationSignalQuits_data();
    void terminationSignalQuits();
    void terminationSignalBeforeEventLoopIsKept();
    void boxOfTheQuitIsRejected();
};

void TestKestrellaApplication::dynamicPropertyChangeIsDropped()
{
    QObject object;
    EventRecorder onObject;
    EventRecorder onApplication;
    object.installEventFilter(&onObject);
    qApp->installEventFilter(&onApplication);

    object.setProperty("x", 1);
    qApp->removeEventFilter(&onApplication);

    QCOMPARE(object.property("x").toInt(), 1);
    QVERIFY(!onObject.seen.contains(QEvent::DynamicPropertyChange));
    QVERIFY(!onApplication.seen.contains(QEvent::DynamicPropertyChange));

    // Other events still arrive.
    QCoreApplication::sendEvent(&object, new QEvent(QEvent::User));
    QVERIFY(onObject.seen.contains(QEvent::User));
}

void TestKestrellaApplication::terminationSignalQuits_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestKestrellaApplication::terminationSignalQuits()
{
    QFETCH(int, number);
    auto *app = static_cast<KcKestrellaApplication *>(qApp);
    app->quitOnTerminationSignals();
    QSignalSpy aboutToQuit(app, &QCoreApplication::aboutToQuit);
    // The quit is announced while the windows Qt closes for it still show.
    // A termination repeats its quit every 20 ms until the loop has ended,
    // so a slow machine may see a second announcement.
    QWidget window;
    window.show();
    QList<bool> shownAtRequest;
    connect(app, &KcKestrellaApplication::quitRequested, &window,
            [&] { shownAtRequest.append(window.isVisible()); });
    QTimer::singleShot(0, [number] { ::raise(number); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, app, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(app->exec(), 0);
    QCOMPARE(aboutToQuit.size(), 1);
    QVERIFY(!shownAtRequest.isEmpty());
    QVERIFY(shownAtRequest.first());
    QVERIFY(!window.isVisible());
}

void TestKestrellaApplication::terminationSignalBeforeEventLoopIsKept()
{
    auto *app = static_cast<KcKestrellaApplication *>(qApp);
    app->quitOnTerminationSignals();
    QSignalSpy aboutToQuit(app, &QCoreApplication::aboutToQuit);
    QSignalSpy terminated(app, &KcKestrellaApplication::terminationRequested);

    // Start-up shows a modal box; the signal arrives while it waits, before
    // the main loop runs. The box goes, and the main loop ends at once; its
    // answer is known to be nobody's.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error!"), QStringLiteral("Any skin not found!"),
                    QMessageBox::Ok);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(5000, &box, &QDialog::accept);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(box.exec(), int(QDialog::Rejected));
    QVERIFY(clock.elapsed() < kctest::waitMs(2000));
    QCOMPARE(aboutToQuit.size(), 0);
    QCOMPARE(terminated.size(), 1);

    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, app, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);
    QCOMPARE(app->exec(), 0);
    QCOMPARE(aboutToQuit.size(), 1);
}

// What a quit asks (where to save a recording) waits for nobody once a
// termination signal asked for the quit.
void TestKestrellaApplication::boxOfTheQuitIsRejected()
{
    auto *app = static_cast<KcKestrellaApplication *>(qApp);
    app->quitOnTerminationSignals();
    QList<int> answers;
    // The quit repeats while the box is open: it is asked once.
    bool asked = false;
    QMetaObject::Connection asking = connect(app, &KcKestrellaApplication::quitRequested, app, [&] {
        if (std::exchange(asked, true))
            return;
        QMessageBox box(QMessageBox::Question, QStringLiteral("Capture stream"), QStringLiteral("Save?"),
                        QMessageBox::Save | QMessageBox::Discard);
        answers << box.exec();
    });
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, app, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(-2);
        QCoreApplication::exit(99);
    });
    watchdog.start(5000);
    QCOMPARE(app->exec(), 0);
    disconnect(asking);
    QCOMPARE(answers.size(), 1);
    QVERIFY(answers.first() != -2);
}

int main(int argc, char *argv[])
{
    KcKestrellaApplication app(QStringLiteral("KestrellaTest"), argc, argv);
    TestKestrellaApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kckestrellaapplication.moc"
