// Which locations are stream addresses: http, https and ftp in any letter
// case; everything else is a path.
#include "sdk/kcstreamaddress.h"

#include <QtTest>

class TestKcStreamAddress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isAddress_data();
    void isAddress();
};

void TestKcStreamAddress::isAddress_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("address");
    QTest::newRow("http") << "http://radio.example/live" << true;
    QTest::newRow("https, upper case") << "HTTPS://radio.example:8443/live" << true;
    QTest::newRow("ftp") << "ftp://host/a.mp3" << true;
    QTest::newRow("ftp with credentials") << "Ftp://alice:pw@host/a.mp3" << true;
    QTest::newRow("smb") << "smb://server/share/a.mp3" << false;
    QTest::newRow("file address") << "file:///music/a.mp3" << false;
    QTest::newRow("colon in a name") << "Live: http.mp3" << false;
    QTest::newRow("scheme without slashes") << "http:radio.example" << false;
    QTest::newRow("relative path") << "ftp/a.mp3" << false;
    QTest::newRow("absolute path") << "/music/http://a.mp3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestKcStreamAddress::isAddress()
{
    QFETCH(QString, location);
    QFETCH(bool, address);
    QCOMPARE(KcStreamAddress::isAddress(location), address);
}

QTEST_APPLESS_MAIN(TestKcStreamAddress)
#include "tst_kcstreamaddress.moc"
