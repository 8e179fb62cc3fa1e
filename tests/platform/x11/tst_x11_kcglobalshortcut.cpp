/*
 * Sends key presses to the X server with xdotool and checks when KcGlobalShortcut fires, while
 * anotherClientCanGrab() shows from outside whether the combination is taken. Grabs belong to the
 * whole server, so each test gives its combination up at the end, by an empty sequence or by
 * destroying the shortcut; otherwise the next one could not take it.
 */
#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "platform/x11/kcglobalshortcut.h"
#include "tests/fixtures/x11keys.h"

namespace
{
// The same combination is spelled out as super+alt+c for xdotool and as modifiers 1 and 4 with
// XK_c in the raw grab, so change them together.
const QKeySequence SuperAltC(Qt::META | Qt::ALT | Qt::Key_C);
} // namespace

class TestKcGlobalShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firesFromAnyWindow();
    void disabledReleasesTheGrab();
    void refusedWhenHeldElsewhere();
    void sharedCombinationStaysWithTheLastHolder_data();
    void sharedCombinationStaysWithTheLastHolder();
    void keysWithoutAnX11Key();
};

void TestKcGlobalShortcut::firesFromAnyWindow()
{
    KcGlobalShortcut shortcut;
    QVERIFY(shortcut.setShortcut(SuperAltC));
    QSignalSpy activated(&shortcut, &KcGlobalShortcut::activated);
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 1);

    // With NumLock on the same combination still fires.
    xdotool({"key", "Num_Lock"});
    // X matches a grab against the exact modifier state, and NumLock counts as a modifier there.
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 2);
    // The lock belongs to the server and would stay on for later tests.
    xdotool({"key", "Num_Lock"});

    // Other modifiers make another combination.
    xdotool({"key", "super+alt+shift+c"});
    // A signal that must not come cannot be polled for, so allow it some time to arrive.
    QTest::qWait(200);
    QCOMPARE(activated.size(), 2);
}

void TestKcGlobalShortcut::disabledReleasesTheGrab()
{
    KcGlobalShortcut shortcut;
    QVERIFY(shortcut.setShortcut(SuperAltC));
    QVERIFY(!anotherClientCanGrab());
    shortcut.setEnabled(false);
    QVERIFY(anotherClientCanGrab());
    // Enabling again takes the grab back without the combination being set anew.
    shortcut.setEnabled(true);
    QVERIFY(!anotherClientCanGrab());
    shortcut.setShortcut(QKeySequence());
    QVERIFY(anotherClientCanGrab());
}

void TestKcGlobalShortcut::refusedWhenHeldElsewhere()
{
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, XK_c);
    QVERIFY(codes);
    // The checked request waits for the server's answer, so the key is surely held before the
    // shortcut asks for it.
    xcb_generic_error_t *error =
        xcb_request_check(other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_1 | XCB_MOD_MASK_4,
                                                      codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    QVERIFY(!error);

    KcGlobalShortcut shortcut;
    QVERIFY(!shortcut.setShortcut(SuperAltC));
    // A refused combination is still remembered as the shortcut's own.
    QCOMPARE(shortcut.shortcut(), SuperAltC);

    // Once the other client lets go the key can be had; the round trip makes
    // sure the server has handled the release before we ask.
    xcb_ungrab_key(other, codes[0], root, XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_disconnect(other);
    // Setting the same combination again has to try the grab again, although the stored value does
    // not change.
    QVERIFY(shortcut.setShortcut(SuperAltC));
}

void TestKcGlobalShortcut::sharedCombinationStaysWithTheLastHolder_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::newRow("the first holder lets go") << false;
    QTest::newRow("the first holder goes") << true;
}

// A key moved from one action to another is grabbed by the new owner before
// the old one lets it go.
void TestKcGlobalShortcut::sharedCombinationStaysWithTheLastHolder()
{
    QFETCH(bool, deleted);
    auto first = std::make_unique<KcGlobalShortcut>();
    KcGlobalShortcut second;
    QVERIFY(first->setShortcut(SuperAltC));
    // Unlike a grab by another client, one held by a shortcut in the same process does not stand
    // in the way.
    QVERIFY(second.setShortcut(SuperAltC));
    if (deleted)
        first.reset();
    else
        first->setShortcut(QKeySequence());
    QVERIFY(!anotherClientCanGrab());
    QSignalSpy activated(&second, &KcGlobalShortcut::activated);
    xdotool({"key", "super+alt+c"});
    QTRY_COMPARE(activated.size(), 1);

    second.setShortcut(QKeySequence());
    QVERIFY(anotherClientCanGrab());
}

void TestKcGlobalShortcut::keysWithoutAnX11Key()
{
    KcGlobalShortcut shortcut;
    // A modifier alone, as an interrupted key editor leaves it.
    QVERIFY(!shortcut.setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(0)))));
    QVERIFY(!shortcut.setShortcut(QKeySequence(Qt::Key_unknown)));
}

QTEST_MAIN(TestKcGlobalShortcut)
#include "tst_x11_kcglobalshortcut.moc"
