// Global keys edited as on the Hotkeys page, under openbox with the player's
// hot keys in force: the key editor takes a combination an action has
// grabbed (and that action does not run), and a global key moved to another
// action fires for the new owner at once, pressed while a window of another
// client has the focus. A key without a modifier is refused as a global key,
// but for function and media keys.
#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeydelegate.h"
#include "gui/kchotkeyeditwidget.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "gui/kchotkeymodel.h"
#include "platform/x11/kcglobalshortcut.h"
#include "tests/fixtures/windowmanager.h"
#include "tests/fixtures/x11keys.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace
{
const QKeySequence SuperAltC(Qt::META | Qt::ALT | Qt::Key_C);

KcHotkey *hotkey(const char *id)
{
    KcHotkeyManager *manager = KcHotkeyManager::instance();
    for (int i = 0; i < manager->count(); ++i) {
        if (KcHotkey *found = manager->groupAt(i)->hotkeyById(QString::fromLatin1(id)))
            return found;
    }
    return nullptr;
}
} // namespace

class TestX11KcHotkeyEditing : public QObject
{
    Q_OBJECT

    KcModalBoxRecorder boxes;
    WindowManager manager;
    std::unique_ptr<OtherClientWindow> other;
    // A key of the test's own, pressed after a key that must do nothing: the
    // server delivers in order, so once it arrives the other press has been
    // handled.
    KcGlobalShortcut marker;

    // Presses Super+Alt+C, then the marker, and waits for the marker.
    void pressAndMark()
    {
        QSignalSpy marked(&marker, &KcGlobalShortcut::activated);
        xdotool({"key", "super+alt+c", "F12"});
        QTRY_COMPARE(marked.size(), 1);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void editorTakesAGrabbedKey();
    void movedKeyFiresAtOnce_data();
    void movedKeyFiresAtOnce();
    void plainGlobalKeyIsRefused_data();
    void plainGlobalKeyIsRefused();
};

void TestX11KcHotkeyEditing::initTestCase()
{
    if (const QString missing = manager.startWith({"xdotool"}); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    KiModalBoxes::setCurrent(&boxes);
    // No skin here: the windows are not needed, the hot keys are.
    KcGuiEngine::instance()->createGui();
    KcPlayerSettings::instance()->setHotkeysEnabled(true);
    QVERIFY(marker.setShortcut(QKeySequence(Qt::Key_F12)));
    // Once openbox has managed a window, it has got through its start.
    other = std::make_unique<OtherClientWindow>();
    QVERIFY(other->focus());
}

void TestX11KcHotkeyEditing::init()
{
    KcGuiEngine::instance()->setDefaultHotkeys(true);
    QCOMPARE(hotkey("MinimizeToTray")->globalKey(), SuperAltC);
}

void TestX11KcHotkeyEditing::editorTakesAGrabbedKey()
{
    KcHotkeyModel model;
    KcHotkeyDelegate delegate;
    QTreeView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.expandAll();
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kctest::waitMs(20000)));
    // As a user clicks it: openbox keeps the focus from windows that ask.
    xdotool({"windowactivate", "--sync", QString::number(view.winId())});
    QVERIFY(QTest::qWaitForWindowActive(&view, kctest::waitMs(20000)));

    QSignalSpy minimized(hotkey("MinimizeToTray"), &KcHotkey::activated);
    const QModelIndex pauseGlobal = model.index(0, 3, model.index(0, 0));
    view.edit(pauseGlobal);
    auto *editor = view.viewport()->findChild<KcHotkeyEditWidget *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    xdotool({"key", "super+alt+c"});
    // The editor ends with the whole combination and the cell takes it.
    QTRY_COMPARE(pauseGlobal.data(KcHotkeyModel::KeyRole).value<QKeySequence>(), SuperAltC);
    QCoreApplication::processEvents();
    QCOMPARE(minimized.size(), 0);

    // With the editor gone the old owner's grab works again until applied.
    QVERIFY(other->focus());
    pressAndMark();
    QCOMPARE(minimized.size(), 1);
    KcHotkeyManager::instance()->cancelChanges();
}

void TestX11KcHotkeyEditing::movedKeyFiresAtOnce_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Mininize to tray is the last action: the others apply before it.
    QTest::newRow("to an earlier action") << QByteArray("MinimizeToTray") << QByteArray("Pause");
    QTest::newRow("to an earlier group") << QByteArray("MinimizeToTray") << QByteArray("Delete");
    QTest::newRow("to a later action") << QByteArray("Pause") << QByteArray("MinimizeToTray");
}

void TestX11KcHotkeyEditing::movedKeyFiresAtOnce()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    KcHotkeyManager *keys = KcHotkeyManager::instance();
    hotkey(from)->setGlobalKey(SuperAltC);
    keys->applyChanges();

    QSignalSpy oldOwner(hotkey(from), &KcHotkey::activated);
    QSignalSpy newOwner(hotkey(to), &KcHotkey::activated);
    // As the Hotkeys page sets it: the old owner's cell is cleared.
    hotkey(to)->setGlobalKey(SuperAltC);
    QCOMPARE(hotkey(from)->globalKey(), QKeySequence());
    keys->applyChanges();
    QVERIFY(!anotherClientCanGrab());

    QVERIFY(other->focus());
    pressAndMark();
    QCOMPARE(newOwner.size(), 1);
    QCOMPARE(oldOwner.size(), 0);
}

void TestX11KcHotkeyEditing::plainGlobalKeyIsRefused_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QKeySequence>("taken"); // empty: refused
    QTest::newRow("BackSpace") << QStringLiteral("BackSpace") << QKeySequence();
    QTest::newRow("letter") << QStringLiteral("a") << QKeySequence();
    QTest::newRow("shifted digit") << QStringLiteral("shift+1") << QKeySequence();
    QTest::newRow("Return") << QStringLiteral("Return") << QKeySequence();
    QTest::newRow("space") << QStringLiteral("space") << QKeySequence();
    QTest::newRow("arrow") << QStringLiteral("Left") << QKeySequence();
    QTest::newRow("function key") << QStringLiteral("F7") << QKeySequence(Qt::Key_F7);
    QTest::newRow("media key") << QStringLiteral("XF86AudioPlay") << QKeySequence(Qt::Key_MediaPlay);
    QTest::newRow("with Ctrl") << QStringLiteral("ctrl+BackSpace")
                               << QKeySequence(Qt::CTRL | Qt::Key_Backspace);
    QTest::newRow("with Alt") << QStringLiteral("alt+a") << QKeySequence(Qt::ALT | Qt::Key_A);
}

void TestX11KcHotkeyEditing::plainGlobalKeyIsRefused()
{
    QFETCH(QString, pressed);
    QFETCH(QKeySequence, taken);
    KcHotkeyModel model;
    KcHotkeyDelegate delegate;
    QTreeView view;
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.expandAll();
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kctest::waitMs(20000)));
    xdotool({"windowactivate", "--sync", QString::number(view.winId())});
    QVERIFY(QTest::qWaitForWindowActive(&view, kctest::waitMs(20000)));

    const QModelIndex stopGlobal = model.index(1, 3, model.index(0, 0));
    const QKeySequence before = stopGlobal.data(KcHotkeyModel::KeyRole).value<QKeySequence>();
    view.edit(stopGlobal);
    QPointer<KcHotkeyEditWidget> editor = view.viewport()->findChild<KcHotkeyEditWidget *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    QSignalSpy refused(&delegate, &KcHotkeyDelegate::globalKeyRefused);
    xdotool({"key", pressed});
    if (taken.isEmpty()) {
        // The refusal goes to the page, which has room to say why; the
        // editor stays open with the key it had, and so does the cell.
        QTRY_COMPARE(refused.size(), 1);
        QVERIFY(!refused.first().first().value<QKeySequence>().isEmpty());
        QCOMPARE(editor->text(), before.toString(QKeySequence::NativeText));
        QCOMPARE(stopGlobal.data(KcHotkeyModel::KeyRole).value<QKeySequence>(), before);
        Q_EMIT delegate.closeEditor(editor);
    } else {
        QTRY_COMPARE(stopGlobal.data(KcHotkeyModel::KeyRole).value<QKeySequence>(), taken);
        QTRY_VERIFY(!editor);
        QCOMPARE(refused.size(), 0);
    }
    KcHotkeyManager::instance()->cancelChanges();
}

QTEST_MAIN(TestX11KcHotkeyEditing)
#include "tst_x11_kchotkeyediting.moc"
