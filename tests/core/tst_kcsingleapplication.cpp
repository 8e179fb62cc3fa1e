// The single-instance layer inside one process: the order in which a running
// instance gives up its socket and its lock.
#include "platform/singleapplication/kcsingleapplication.h"

#include <QLocalServer>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestKcSingleApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void socketGoesBeforeTheLock();
};

void TestKcSingleApplication::socketGoesBeforeTheLock()
{
    // A server closing after the lock was released would remove the socket
    // that the next instance, holding the lock by then, listens on.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const QString lockPath = runtime.filePath(QStringLiteral("KestrellaTest-%1.lock").arg(::getuid()));

    int argc = 1;
    char name[] = "tst_kcsingleapplication";
    char *argv[] = {name, nullptr};
    auto app = std::make_unique<KcSingleApplication>(QStringLiteral("KestrellaTest"), argc, argv);
    QVERIFY(!app->isRunning());
    auto *server = app->findChild<QLocalServer *>();
    QVERIFY(server && server->isListening());

    bool lockHeldWhenTheServerWent = false;
    connect(server, &QObject::destroyed, [&] {
        QLockFile probe(lockPath);
        lockHeldWhenTheServerWent = !probe.tryLock(0);
    });
    app.reset();
    QVERIFY(lockHeldWhenTheServerWent);
    QVERIFY(QLockFile(lockPath).tryLock(0));
}

QTEST_APPLESS_MAIN(TestKcSingleApplication)
#include "tst_kcsingleapplication.moc"
