// Station addresses as the log and the display show them: a password never,
// everything else as it was given.
#include "sdk/kcaddressmask.h"

#include <QtTest>

class TestKcAddressMask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void masked_data();
    void masked();
};

void TestKcAddressMask::masked_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("shown");
    QTest::newRow("user and password") << "http://alice:S3cretPw@host/stream"
                                       << "http://alice:***@host/stream";
    QTest::newRow("https, port, query") << "HTTPS://bob:pw@radio.example:8443/live?x=1#f"
                                        << "HTTPS://bob:***@radio.example:8443/live?x=1#f";
    QTest::newRow("at sign in the password") << "http://carol:p@ss:w@rd@host:8000"
                                             << "http://carol:***@host:8000";
    QTest::newRow("no path") << "http://dave:pw@host"
                             << "http://dave:***@host";
    QTest::newRow("empty password") << "http://erin:@host/"
                                    << "http://erin:***@host/";
    QTest::newRow("user only") << "http://frank@host/stream"
                               << "http://frank@host/stream";
    QTest::newRow("port, no credentials") << "http://host:8000/stream"
                                          << "http://host:8000/stream";
    QTest::newRow("at sign in the path") << "http://host:8000/a:b@c"
                                         << "http://host:8000/a:b@c";
    QTest::newRow("local file") << "/music/a:b@c.mp3"
                                << "/music/a:b@c.mp3";
    QTest::newRow("any scheme") << "song://x:y@z"
                                << "song://x:***@z";
}

void TestKcAddressMask::masked()
{
    QFETCH(QString, given);
    QFETCH(QString, shown);
    QCOMPARE(KcAddressMask::masked(given), shown);
    QCOMPARE(KcAddressMask::masked(QStringList{QStringLiteral("kestrella"), given}),
             QStringList({QStringLiteral("kestrella"), shown}));
}

QTEST_APPLESS_MAIN(TestKcAddressMask)
#include "tst_kcaddressmask.moc"
