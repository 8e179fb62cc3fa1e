/*
 * Checks the record of BASS options, the binary blob it is stored in, the proxy text it hands to
 * the library and the page that edits it. Records are compared by saving both and comparing the
 * bytes. The page reads the record when it is built and writes it back on saveToSettings, so a
 * test can look at the two separately in between. Library options belong to the whole process and
 * the proxy buffer is shared by all records. The two tests that change library options therefore
 * end by setting ordinary values again, which a failed check skips because it returns at once.
 */
#include "platform/audio/kcaudio.h"
#include "plugins/bassengine/kcbasssettings.h"
#include "plugins/bassengine/kcbasssettingswidget.h"
#include "sdk/kasoundengineplugin.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <cstring>

namespace
{

// The saved bytes stand in for an equality operator: two records count as equal when their blobs
// match, so a field that save leaves out goes unnoticed here.
QByteArray blobOf(const KcBassSettings &settings)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    settings.save(stream);
    return blob;
}

// Nothing reports whether the blob was accepted; a refusal shows only in that the record stays as
// it was.
void loadBlob(KcBassSettings &settings, const QByteArray &blob)
{
    QDataStream stream(blob);
    settings.load(stream);
}

// Gives every option a value of its own choosing, mostly far from the defaults, so that a field
// that is lost or swapped shows up in a comparison.
void setUnusual(KcBassSettings &s)
{
    s.bufferLength = 700;
    s.deviceBufferLength = 60;
    s.recordBufferLength = 1500;
    s.netBufferLength = 9000;
    s.netPrebuffer = 40;
    s.pauseNoPlay = false;
    s.updatePeriod = 50;
    s.updateThreads = 3;
    s.netReadTimeout = 2500;
    s.netTimeout = 8000;
    s.logarithmicVolume = true;
    s.logarithmicPanning = false;
}

} // namespace

class TestKcBassSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blobLayoutAndRoundTrip();
    void foreignBlobsChangeNothing_data();
    void foreignBlobsChangeNothing();
    void applyRefusesWhatTheLibraryCannotHonour();
    void defaultsComeFromTheLibrary();
    void proxyText_data();
    void proxyText();
    void proxyTooLongIsRefused();
    void pageShowsAndTakesValues();
    void pageFollowsALanguageSwitch();
};

void TestKcBassSettings::blobLayoutAndRoundTrip()
{
    KcBassSettings settings;
    setUnusual(settings);
    const QByteArray blob = blobOf(settings);
    // A 4-byte version, nine 32-bit numbers and three one-byte bools: 4 + 36 + 3 = 43. Four
    // numbers follow the version, so the pre-buffer starts at 4 + 16 = 20, and its 40 is 0x28.
    // Moving a field breaks blobs that are already stored.
    QCOMPARE(blob.size(), 43);
    QCOMPARE(blob.left(4), QByteArray::fromHex("00000001"));
    QCOMPARE(blob.mid(20, 4), QByteArray::fromHex("00000028")); // pre-buffer before the bool
    QCOMPARE(int(blob[24]), 0);                                 // pauseNoPlay
    QCOMPARE(int(blob[41]), 1);                                 // logarithmicVolume
    QCOMPARE(int(blob[42]), 0);                                 // logarithmicPanning

    KcBassSettings restored;
    loadBlob(restored, blob);
    // Saving the restored record again covers the fields whose offsets are not checked above.
    QCOMPARE(blobOf(restored), blob);
}

void TestKcBassSettings::foreignBlobsChangeNothing_data()
{
    KcBassSettings other;
    setUnusual(other);
    const QByteArray good = blobOf(other);
    QByteArray version2 = good;
    // QDataStream writes big-endian, so the last of the four version bytes holds the low part and
    // 00000001 becomes 00000002.
    version2[3] = 2;

    QTest::addColumn<QByteArray>("blob");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("version 2") << version2;
    // Thirty bytes hold the version and several whole fields. A load that assigned each field as
    // it read it would leave the record half changed here.
    QTest::newRow("truncated after the version") << good.left(30);
    QTest::newRow("only the version") << good.left(4);
    QTest::newRow("foreign bytes") << QByteArray("\xff\xfe junk that is no settings blob at all");
}

void TestKcBassSettings::foreignBlobsChangeNothing()
{
    QFETCH(QByteArray, blob);
    KcBassSettings settings;
    // The starting values are saved first, because a refused blob must leave exactly these and not
    // some set of defaults loaded in their place.
    const QByteArray before = blobOf(settings);
    loadBlob(settings, blob);
    QCOMPARE(blobOf(settings), before);
}

void TestKcBassSettings::applyRefusesWhatTheLibraryCannotHonour()
{
    KcBassSettings settings;
    // One good value goes in beside two that must be refused, which shows that a refusal does not
    // stop the remaining options from being set.
    settings.netTimeout = 1234;
    settings.updatePeriod = 0;
    settings.bufferLength = 0;
    const DWORD periodBefore = BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD);
    QVERIFY(!settings.apply());
    QCOMPARE(BASS_GetConfig(BASS_CONFIG_UPDATEPERIOD), periodBefore);
    // The buffer need only be above zero, not equal to its earlier value, while the update period
    // must not move at all.
    QVERIFY(BASS_GetConfig(BASS_CONFIG_BUFFER) > 0);
    // The other options were still set.
    QCOMPARE(BASS_GetConfig(BASS_CONFIG_NET_TIMEOUT), DWORD(1234));

    // With usable values the same record applies in full, and the library is left with them for
    // the test functions that run next.
    settings.updatePeriod = 100;
    settings.bufferLength = 500;
    settings.netTimeout = 5000;
    QVERIFY(settings.apply());
}

void TestKcBassSettings::defaultsComeFromTheLibrary()
{
    // Two library options are moved to other values first; if loadDefaults used constants for
    // them, 7000 and the logarithmic panning would not come back.
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_BUFFER, 7000));
    QVERIFY(BASS_SetConfig(BASS_CONFIG_CURVE_PAN, 1));
    KcBassSettings settings;
    settings.loadDefaults();
    QCOMPARE(settings.netBufferLength, 7000);
    QVERIFY(settings.logarithmicPanning);
    QCOMPARE(settings.netPrebuffer, 75);
    // A station that stops sending ends after ten seconds, not never.
    QCOMPARE(settings.netReadTimeout, 10000);
    // Puts both options back, since they would otherwise last into the later tests of this
    // process.
    QVERIFY(BASS_SetConfig(BASS_CONFIG_NET_BUFFER, 5000));
    QVERIFY(BASS_SetConfig(BASS_CONFIG_CURVE_PAN, 0));
}

void TestKcBassSettings::proxyText_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");

    QTest::newRow("all") << true << "proxy.example" << 8080 << "user"
                         << "secret"
                         << "user:secret@proxy.example:8080";
    // Without a password the user name is dropped as well, so the text starts directly with the
    // server.
    QTest::newRow("no password") << true << "proxy.example" << 8080 << "user"
                                 << ""
                                 << "proxy.example:8080";
    // Port 0 means that no port is written, and the colon goes with it.
    QTest::newRow("port 0") << true << "proxy.example" << 0 << ""
                            << ""
                            << "proxy.example";
    // An empty server gives an empty text even though a port, a user and a password are set.
    QTest::newRow("empty server") << true << "" << 8080 << "user"
                                  << "secret"
                                  << "";
}

void TestKcBassSettings::proxyText()
{
    QFETCH(bool, enabled);
    QFETCH(QString, server);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, text);

    KcBassSettings settings;
    KcProxySettings record;
    // The first text, the server plus ":3128", has 37 characters, more than the 30 of the longest
    // row. If the shared buffer were not ended properly after the second call, the tail of this
    // one would show.
    record.enabled = true;
    record.server = QStringLiteral("a-much-longer-proxy-name.example");
    record.port = 3128;
    QVERIFY(settings.setProxy(record));

    record.enabled = enabled;
    record.server = server;
    record.port = port;
    record.userName = user;
    record.password = password;
    record.userAgent = QStringLiteral("Agent/2");
    QVERIFY(settings.setProxy(record));
    QCOMPARE(settings.proxy, text);
    // A shorter text after a longer one leaves only the shorter one.
    QCOMPARE(QString::fromLocal8Bit(KcBassSettings::proxyBuffer()), text);
    QCOMPARE(settings.agent, QStringLiteral("Agent/2"));

    // Not wanted: the text is kept.
    record.enabled = false;
    // A disabled record counts as success and not as a refusal.
    QVERIFY(settings.setProxy(record));
    QCOMPARE(settings.proxy, text);
}

void TestKcBassSettings::proxyTooLongIsRefused()
{
    KcBassSettings settings;
    KcProxySettings record;
    record.enabled = true;
    record.server = QStringLiteral("proxy.example");
    // No port was set on the record, so the 8080 expected below is the one a new record starts
    // with.
    QVERIFY(settings.setProxy(record));
    // The bytes are copied here; keeping only the pointer would later compare the shared buffer
    // with itself.
    const QByteArray before(KcBassSettings::proxyBuffer());

    // With port 0 the text is just the server name. Its length equals the buffer size, which
    // leaves no room for the terminating zero, and both the record and the buffer must keep the
    // previous proxy.
    record.server = QString(KcBassSettings::proxyBufferSize, QLatin1Char('x'));
    record.port = 0;
    QVERIFY(!settings.setProxy(record));
    QCOMPARE(settings.proxy, QStringLiteral("proxy.example:8080"));
    QCOMPARE(QByteArray(KcBassSettings::proxyBuffer()), before);

    // 1023 bytes and the terminating zero still fit.
    record.server = QString(KcBassSettings::proxyBufferSize - 1, QLatin1Char('y'));
    QVERIFY(settings.setProxy(record));
    QCOMPARE(std::strlen(KcBassSettings::proxyBuffer()), size_t(KcBassSettings::proxyBufferSize - 1));
}

void TestKcBassSettings::pageShowsAndTakesValues()
{
    KcBassSettings settings;
    setUnusual(settings);
    KcBassSettingsWidget page(&settings);
    QCOMPARE(page.objectName(), QStringLiteral("KcBassSettingsWidget"));
    QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(page.size(), QSize(622, 685));
    QCOMPARE(page.findChild<QGroupBox *>("groupBox_2")->title(), QStringLiteral("Internet Streams"));

    auto *threads = page.findChild<QSpinBox *>("spinBoxNumberOfThreads");
    auto *prebuffer = page.findChild<QSpinBox *>("spinBoxAmountPrebuffer");
    auto *download = page.findChild<QSpinBox *>("spinBoxDownloadBuffer");
    auto *volumeCurve = page.findChild<QComboBox *>("comboBoxVolumeCurve");
    auto *pauseNoPlay = page.findChild<QCheckBox *>("checkBoxPauseNoPlay");
    // The controls are found by object name and findChild gives null for an unknown one, so this
    // stops the test before a null pointer is used.
    QVERIFY(threads && prebuffer && download && volumeCurve && pauseNoPlay);
    QCOMPARE(threads->maximum(), 10);
    QCOMPARE(download->maximum(), 999999999);
    QCOMPARE(download->suffix(), QStringLiteral(" ms"));
    QCOMPARE(prebuffer->suffix(), QStringLiteral(" %"));
    QCOMPARE(threads->suffix(), QString());
    QCOMPARE(threads->maximumWidth(), 80);
    // A time of five digits shows whole, its unit included.
    page.show();
    // The layout gives the line edits their real widths only once the window is up, so measuring
    // earlier would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (QSpinBox *box : page.findChildren<QSpinBox *>()) {
        // The unit picks out the time boxes; the pre-buffer shows a percentage and the thread
        // count has no suffix.
        if (box->suffix() != QLatin1String(" ms"))
            continue;
        const QLineEdit *text = box->findChild<QLineEdit *>();
        QVERIFY2(text->fontMetrics().horizontalAdvance(QStringLiteral("10000 ms")) + 4 <= text->width(),
                 qPrintable(QStringLiteral("%1: %2 px for %3")
                                .arg(box->objectName())
                                .arg(text->width())
                                .arg(text->fontMetrics().horizontalAdvance(QStringLiteral("10000 ms")))));
    }
    QCOMPARE(volumeCurve->itemText(1), QStringLiteral("Logarithmic"));

    // The record shows on the page.
    QCOMPARE(threads->value(), 3);
    QCOMPARE(volumeCurve->currentIndex(), 1);
    QVERIFY(!pauseNoPlay->isChecked());

    // Reset shows the fixed defaults and leaves the record alone.
    page.resetToDefaults();
    QCOMPARE(download->value(), 5000);
    QCOMPARE(prebuffer->value(), 75);
    QCOMPARE(threads->value(), 1);
    QCOMPARE(volumeCurve->currentIndex(), 0);
    QVERIFY(pauseNoPlay->isChecked());
    QCOMPARE(page.findChild<QSpinBox *>("spinBoxPlaybackBuffer")->value(), 500);
    QCOMPARE(page.findChild<QSpinBox *>("spinBoxOutputDeviceBuffer")->value(), 40);
    QCOMPARE(page.findChild<QSpinBox *>("spinBoxUpdateTimeout")->value(), 100);
    QCOMPARE(page.findChild<QSpinBox *>("spinBoxGetDataTimeout")->value(), 10000);
    QCOMPARE(page.findChild<QSpinBox *>("spinBoxConnectionTimeout")->value(), 5000);
    QCOMPARE(page.findChild<QComboBox *>("comboBoxPanningCurve")->currentIndex(), 0);
    // The page already shows 1 thread while the record still holds 3: a reset takes effect in the
    // record only through saveToSettings.
    QCOMPARE(settings.updateThreads, 3);

    // A typed value reaches the blob through the record.
    prebuffer->selectAll();
    // The selection made before this lets the keys replace the 75; without it the digits would be
    // added to the number. 33 is 0x21, found at the pre-buffer's offset 20.
    QTest::keyClicks(prebuffer, "33");
    page.saveToSettings();
    QCOMPARE(settings.netPrebuffer, 33);
    QCOMPARE(blobOf(settings).mid(20, 4), QByteArray::fromHex("00000021"));
}

// The page is the player's own: it speaks the language the player switches
// to while it is open, and keeps what it shows.
void TestKcBassSettings::pageFollowsALanguageSwitch()
{
    KcBassSettings settings;
    setUnusual(settings);
    KcBassSettingsWidget page(&settings);
    auto *threads = page.findChild<QSpinBox *>("spinBoxNumberOfThreads");
    auto *volumeCurve = page.findChild<QComboBox *>("comboBoxVolumeCurve");
    QVERIFY(threads && volumeCurve);
    // 7 differs from the 3 in the record, so a page that reloaded the record when the language
    // changes would lose this unsaved edit and fail below.
    threads->setValue(7);
    QTranslator russian;
    QVERIFY(russian.load(kctree::bin("/lang/ru/kestrella.qm")));
    QCoreApplication::installTranslator(&russian);
    // Widgets get the language change as a posted event and no event loop runs here, so it has to
    // be delivered by hand before the texts are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The Russian texts are copied out before anything is compared, so that the translator is
    // removed again even when one of them is wrong.
    const QString playback = page.findChild<QGroupBox *>("groupBox")->title();
    const QString curve = volumeCurve->currentText();
    const QString ms = page.findChild<QSpinBox *>("spinBoxPlaybackBuffer")->suffix();
    QCoreApplication::removeTranslator(&russian);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(playback, QStringLiteral("Воспроизведение"));
    QCOMPARE(curve, QStringLiteral("Логарифмическая"));
    QCOMPARE(ms, QStringLiteral(" мс"));
    QCOMPARE(threads->value(), 7);
    QCOMPARE(volumeCurve->currentIndex(), 1);
    // The page must also find its way back to the built-in texts once the translator is gone.
    QCOMPARE(page.findChild<QGroupBox *>("groupBox")->title(), QStringLiteral("Playback"));
}

QTEST_MAIN(TestKcBassSettings)
#include "tst_kcbasssettings.moc"
