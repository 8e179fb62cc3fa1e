// The player's global key on a real X server: Super+Alt+C reaches "Mininize
// to tray" whichever window has the focus, also with NumLock on; once the
// global keys are turned off in the settings it does nothing and another
// program may grab it. A plain key that settings of an older version hold as
// a global key is not grabbed, and kept to be told once.
#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "platform/x11/kcglobalshortcut.h"
#include "tests/fixtures/x11keys.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace
{
KcHotkey *minimizeToTray()
{
    return KcHotkeyManager::instance()
        ->groupById(QStringLiteral("Windows"))
        ->hotkeyById(QStringLiteral("MinimizeToTray"));
}
} // namespace

class TestX11KcGuiEngineHotkeys : public QObject
{
    Q_OBJECT

    KcModalBoxRecorder boxes;
    // A key of the test's own, pressed after a key that must do nothing: the
    // server delivers in order, so once it arrives the other press has been
    // handled.
    KcGlobalShortcut marker;

private Q_SLOTS:
    void initTestCase();
    void globalKeyFromTheRootWindow();
    void disabledGlobalKeysGoBackToOtherPrograms();
    void plainGlobalKeyOfOlderSettingsIsNotGrabbed();
};

void TestX11KcGuiEngineHotkeys::initTestCase()
{
    KiModalBoxes::setCurrent(&boxes);
    KcGuiEngine::instance()->createGui();
    // Nothing stored: the default keys come into force with the settings.
    KcPlayerSettings::instance()->setHotkeysEnabled(true);
    QVERIFY(marker.setShortcut(QKeySequence(Qt::Key_F12)));
    // The pointer over the bare root window, where the focus follows it.
    xdotool({"mousemove", "1000", "900"});
}

void TestX11KcGuiEngineHotkeys::globalKeyFromTheRootWindow()
{
    QSignalSpy activated(minimizeToTray(), &KcHotkey::activated);
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 1);

    xdotool({"key", "Num_Lock"});
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 2);
    xdotool({"key", "Num_Lock"});
}

void TestX11KcGuiEngineHotkeys::disabledGlobalKeysGoBackToOtherPrograms()
{
    QSignalSpy activated(minimizeToTray(), &KcHotkey::activated);
    QSignalSpy marked(&marker, &KcGlobalShortcut::activated);
    QVERIFY(!anotherClientCanGrab());

    KcPlayerSettings::instance()->setHotkeysEnabled(false);
    QVERIFY(anotherClientCanGrab());
    xdotool({"key", "super+alt+c", "F12"});
    QTRY_COMPARE(marked.size(), 1);
    QCOMPARE(activated.size(), 0);

    KcPlayerSettings::instance()->setHotkeysEnabled(true);
    QVERIFY(!anotherClientCanGrab());
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 1);
}

void TestX11KcGuiEngineHotkeys::plainGlobalKeyOfOlderSettingsIsNotGrabbed()
{
    // As the last release stored it: it took Backspace as Stop's global key.
    const QByteArray document = R"(<?xml version="1.0"?>
<hotkeymanager version="1">
	<group>
		<name>Playback</name>
		<hotkeys>
			<hotkey id="Stop" name="Stop playback">
				<key type="local">Ctrl+Space</key>
				<key type="global">Backspace</key>
			</hotkey>
		</hotkeys>
		<id>Playback</id>
	</group>
	<group>
		<name>Windows</name>
		<hotkeys>
			<hotkey id="MinimizeToTray" name="Mininize to tray">
				<key type="local">Ctrl+W</key>
				<key type="global">Meta+Alt+C</key>
			</hotkey>
		</hotkeys>
		<id>Windows</id>
	</group>
</hotkeymanager>
)";
    KcHotkeyManager *manager = KcHotkeyManager::instance();
    KcHotkey *stop = manager->groupById(QStringLiteral("Playback"))->hotkeyById(QStringLiteral("Stop"));
    QVERIFY(anotherClientCanGrab(XK_BackSpace, 0));
    KcPlayerSettings::instance()->setHotkeysData(document);
    QTRY_COMPARE(stop->localKey(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    QCOMPARE(stop->globalKey(), QKeySequence());
    QVERIFY(anotherClientCanGrab(XK_BackSpace, 0));
    QVERIFY(!anotherClientCanGrab());

    const QList<KcHotkeyManager::RefusedKey> refused = manager->takeRefusedKeys();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().hotkey.data(), stop);
    QCOMPARE(refused.first().key, QKeySequence(Qt::Key_Backspace));
    // Told once: the same document read again has nothing new to tell.
    KcPlayerSettings::instance()->setHotkeysEnabled(false);
    KcPlayerSettings::instance()->setHotkeysEnabled(true);
    QCOMPARE(stop->globalKey(), QKeySequence());
    QVERIFY(anotherClientCanGrab(XK_BackSpace, 0));
    QVERIFY(manager->takeRefusedKeys().isEmpty());
}

QTEST_MAIN(TestX11KcGuiEngineHotkeys)
#include "tst_x11_kcguienginehotkeys.moc"
