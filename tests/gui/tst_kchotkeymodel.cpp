/*
 * Tests the hot-key settings table from the bottom up: the item model alone, the key editor alone,
 * then both joined by the delegate in a shown tree view. The models take their data from the
 * KcHotkeyManager singleton, which init() fills before each test and cleanup() deletes, so rows
 * have fixed places: group 0 is Playback with Play/Pause and Stop playback, group 1 is Empty. An
 * edit travels from key press to editor, through the delegate to the model, and is read back from
 * the cell or from the hot key itself.
 */
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "gui/kchotkey.h"
#include "gui/kchotkeydelegate.h"
#include "gui/kchotkeyeditwidget.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "gui/kchotkeymodel.h"

namespace
{
// The hot-key table as the settings page shows it: the model in a tree view
// with the hot-key delegate, every group open.
struct HotkeyTable {
    // Declared before the view and so destroyed after it; setModel() and setItemDelegate() take no
    // ownership.
    KcHotkeyModel model;
    QTreeView view;
    KcHotkeyDelegate delegate;

    HotkeyTable()
    {
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        // Opens the rows the model has now, so it must follow setModel(). The cells under test sit
        // inside a group, and visualRect() of a row in a closed group is empty, which would leave
        // nowhere to click.
        view.expandAll();
        view.show();
    }
};
} // namespace

class TestKcHotkeyModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void shape();
    void roles();
    void setData_data();
    void setData();
    void editorCapturesAKey();
    void crossClearsTheKey();
    void delegateCommitsTheCapturedKey();
    void modifierAloneKeepsTheKey_data();
    void modifierAloneKeepsTheKey();
    void editorTakesTheLocalKeys_data();
    void editorTakesTheLocalKeys();

private:
    // Set anew by init(); lets a test compare what the hot key itself holds with what its cell
    // shows.
    KcHotkey *pause = nullptr;
};

// Leaves both filled and empty key cells: Play/Pause has a local and a global key but no
// alternate, Stop playback has no key at all.
void TestKcHotkeyModel::init()
{
    KcHotkeyGroup *playback = KcHotkeyManager::instance()->addGroup(QStringLiteral("Playback"));
    pause = playback->addHotkey(QStringLiteral("Play/Pause"));
    pause->setLocalKey(QKeySequence(Qt::Key_Space));
    pause->setGlobalKey(QKeySequence(Qt::CTRL | Qt::Key_P));
    playback->addHotkey(QStringLiteral("Stop playback"));
    KcHotkeyManager::instance()->addGroup(QStringLiteral("Empty"));
}

void TestKcHotkeyModel::cleanup()
{
    // The next init() must start from a fresh manager. Groups left over from an earlier test would
    // add to the new ones and break the row count of 2 in shape().
    delete KcHotkeyManager::instance();
}

void TestKcHotkeyModel::shape()
{
    KcHotkeyModel model;
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex playback = model.index(0, 0);
    // A group's index carries the all-ones id. A hot key's carries 0 here, the row of its group
    // and not its own row 1, which is enough for parent() to lead back to Playback.
    QCOMPARE(playback.internalId(), quintptr(-1));
    // At the top level only column 0 exists; the four columns belong to the children of a group.
    QVERIFY(!model.index(0, 1).isValid());
    QCOMPARE(model.rowCount(playback), 2);
    QCOMPARE(model.columnCount(playback), 4);
    QVERIFY(model.hasChildren(playback));
    QVERIFY(!model.hasChildren(model.index(1, 0)));
    const QModelIndex stop = model.index(1, 3, playback);
    QCOMPARE(stop.internalId(), quintptr(0));
    QCOMPARE(model.parent(stop), playback);
    QVERIFY(!model.hasChildren(stop));

    // Sums of Qt::ItemFlag values: 32 enabled, 1 selectable, 2 editable. A group is only enabled,
    // a name cell is 32 + 1 = 33, and a key cell is 32 + 1 + 2 = 35, so a view opens an editor on
    // keys but not on names.
    QCOMPARE(int(model.flags(playback)), 32);
    QCOMPARE(int(model.flags(model.index(0, 0, playback))), 33);
    QCOMPARE(int(model.flags(stop)), 35);
    const QStringList headers{"Action", "Local", "Alternate", "Global"};
    for (int section = 0; section < 4; ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers[section]);
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
}

void TestKcHotkeyModel::roles()
{
    KcHotkeyModel model;
    const QModelIndex playback = model.index(0, 0);
    QCOMPARE(playback.data().toString(), QStringLiteral("Playback"));
    QCOMPARE(playback.data(KcHotkeyModel::GroupRole).toBool(), true);
    QVERIFY(!playback.data(KcHotkeyModel::KeyRole).isValid());

    QCOMPARE(model.index(0, 0, playback).data().toString(), QStringLiteral("Play/Pause"));
    // In the name column KeyRole answers with the name. In the key columns it carries the
    // QKeySequence itself, where the display role has only its text.
    QCOMPARE(model.index(0, 0, playback).data(KcHotkeyModel::KeyRole).toString(),
             QStringLiteral("Play/Pause"));
    QCOMPARE(model.index(0, 1, playback).data().toString(), QStringLiteral("Space"));
    QCOMPARE(model.index(0, 1, playback).data(KcHotkeyModel::KeyRole).value<QKeySequence>(),
             QKeySequence(Qt::Key_Space));
    QCOMPARE(model.index(0, 2, playback).data().toString(), QString());
    QCOMPARE(model.index(0, 3, playback).data().toString(), QStringLiteral("Ctrl+P"));
    QCOMPARE(model.index(0, 3, playback).data(KcHotkeyModel::GroupRole).toBool(), false);
    QVERIFY(!model.index(0, 1, playback).data(Qt::ToolTipRole).isValid());
}

// Names are written by the display role and keys by KeyRole; the other pairing is refused. The
// last column is the cell's text afterwards, so a refused row expects what init() left there.
// Renaming works although the flags in shape() do not mark names editable: setData() does not go
// by them.
void TestKcHotkeyModel::setData_data()
{
    QTest::addColumn<int>("row"); // -1: the group row itself
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("rename a group") << -1 << 0 << int(Qt::DisplayRole) << QVariant("Play") << true << "Play";
    QTest::newRow("rename a hot key")
        << 0 << 0 << int(Qt::DisplayRole) << QVariant("Toggle") << true << "Toggle";
    QTest::newRow("name not by key role")
        << 0 << 0 << int(KcHotkeyModel::KeyRole) << QVariant("Toggle") << false << "Play/Pause";
    QTest::newRow("alternate key") << 0 << 2 << int(KcHotkeyModel::KeyRole)
                                   << QVariant::fromValue(QKeySequence(Qt::Key_F7)) << true << "F7";
    QTest::newRow("key not by display role")
        << 0 << 2 << int(Qt::DisplayRole) << QVariant::fromValue(QKeySequence(Qt::Key_F7)) << false << "";
    // A QSize does not convert to a key sequence. The write is accepted all the same and leaves
    // the cell, which held Space, empty.
    QTest::newRow("no sequence clears")
        << 0 << 1 << int(KcHotkeyModel::KeyRole) << QVariant(QSize(1, 1)) << true << "";
}

void TestKcHotkeyModel::setData()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    KcHotkeyModel model;
    const QModelIndex playback = model.index(0, 0);
    const QModelIndex cell = row < 0 ? playback : model.index(row, column, playback);
    QCOMPARE(model.setData(cell, value, role), accepted);
    // Read through the index made before the write, so setData() must not move rows.
    QCOMPARE(cell.data().toString(), shown);
    QVERIFY(!model.setData(QModelIndex(), value, role));
}

void TestKcHotkeyModel::editorCapturesAKey()
{
    KcHotkeyEditWidget editor;
    QSignalSpy finished(&editor, &KcHotkeyEditWidget::finished);
    // The editor is not shown: QTest sends the events straight to the widget. A modifier alone is
    // only a preview with a trailing plus and does not finish the capture.
    QTest::keyPress(&editor, Qt::Key_Control);
    QCOMPARE(editor.text(), QStringLiteral("Ctrl+"));
    QCOMPARE(finished.size(), 0);
    // The modifier is passed again because the earlier Control press does not carry over into this
    // event.
    QTest::keyPress(&editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.text(), QStringLiteral("Ctrl+S"));
    QCOMPARE(finished.size(), 1);
    // Delete is captured like other keys, replacing Ctrl+S instead of emptying the field, and an
    // editor that has finished once still takes a new key.
    QTest::keyPress(&editor, Qt::Key_Delete);
    QCOMPARE(editor.text(), QStringLiteral("Del"));
}

void TestKcHotkeyModel::crossClearsTheKey()
{
    KcHotkeyEditWidget editor;
    editor.resize(120, 24);
    editor.setText(QStringLiteral("Ctrl+S"));
    QSignalSpy finished(&editor, &KcHotkeyEditWidget::finished);
    // QRect corners are inclusive, so a width of 120 puts the right edge at 119. The left side is
    // 119 - 23 + 3 = 99, and the button covers 99 to 116 by 3 to 20: 18 pixels each way, 3 in from
    // the top, right and bottom.
    QCOMPARE(editor.clearButtonRect(), QRect(QPoint(119 - 23 + 3, 3), QPoint(116, 20)));
    QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(10, 12));
    QCOMPARE(editor.text(), QStringLiteral("Ctrl+S"));
    QTest::mouseClick(&editor, Qt::LeftButton, {}, editor.clearButtonRect().center());
    QCOMPARE(editor.text(), QString());
    // One signal for two clicks: the click beside the cross emitted none.
    QCOMPARE(finished.size(), 1);
}

void TestKcHotkeyModel::delegateCommitsTheCapturedKey()
{
    HotkeyTable table;
    KcHotkeyModel &model = table.model;
    QTreeView &view = table.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    // The alternate key of Stop playback, empty at the start, so a value found there can only come
    // from the capture.
    const QModelIndex cell = model.index(1, 2, model.index(0, 0));
    view.edit(cell);
    auto *editor = view.viewport()->findChild<KcHotkeyEditWidget *>();
    QVERIFY(editor);
    // Return is a key to capture, not the end of an ordinary edit.
    QTest::keyPress(editor, Qt::Key_Return, Qt::ShiftModifier);
    // Polled, so it passes whether the commit comes at once or later from the event loop.
    QTRY_COMPARE(cell.data(KcHotkeyModel::KeyRole).value<QKeySequence>(),
                 QKeySequence(Qt::SHIFT | Qt::Key_Return));
}

void TestKcHotkeyModel::modifierAloneKeepsTheKey_data()
{
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("byTab");
    QTest::newRow("Ctrl, another row") << int(Qt::Key_Control) << false << false;
    QTest::newRow("Shift, another row") << int(Qt::Key_Shift) << false << false;
    QTest::newRow("Alt let go, another row") << int(Qt::Key_Alt) << true << false;
    QTest::newRow("Meta, Tab") << int(Qt::Key_Meta) << false << true;
}

// Play/Pause's Space edited: a modifier touched and the edit left some other
// way than by a key leaves Space.
void TestKcHotkeyModel::modifierAloneKeepsTheKey()
{
    QFETCH(int, modifier);
    QFETCH(bool, released);
    QFETCH(bool, byTab);
    HotkeyTable table;
    KcHotkeyModel &model = table.model;
    QTreeView &view = table.view;
    // Active, not merely exposed: the editor needs the keyboard focus, checked below, before the
    // edit can be left.
    QVERIFY(QTest::qWaitForWindowActive(&view));

    const QModelIndex space = model.index(0, 1, model.index(0, 0));
    view.edit(space);
    // Becomes null when the editor is deleted, which is how the end of the edit is noticed below.
    QPointer<KcHotkeyEditWidget> editor = view.viewport()->findChild<KcHotkeyEditWidget *>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("Space"));
    QTest::keyPress(editor, Qt::Key(modifier));
    // Checking just the trailing plus serves every modifier in the table, whatever its name.
    QVERIFY(editor->text().endsWith(QLatin1Char('+')));
    if (released) {
        QTest::keyRelease(editor, Qt::Key(modifier));
        // Letting go brings back the stored key's text instead of leaving the half-typed
        // combination.
        QCOMPARE(editor->text(), QStringLiteral("Space"));
    }
    if (byTab) {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else {
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view.
        const QRect stop = view.visualRect(model.index(1, 0, model.index(0, 0)));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, stop.center());
    }
    // Waiting for the editor to go means that a wrong commit on closing would already show in the
    // checks below.
    QTRY_VERIFY(!editor);
    QCOMPARE(pause->localKey(), QKeySequence(Qt::Key_Space));
    QCOMPARE(space.data().toString(), QStringLiteral("Space"));
}

void TestKcHotkeyModel::editorTakesTheLocalKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Space") << QKeyCombination(Qt::Key_Space);
    QTest::newRow("Ctrl+W") << QKeyCombination(Qt::ControlModifier, Qt::Key_W);
    QTest::newRow("Left") << QKeyCombination(Qt::Key_Left);
}

// The player's local keys work in every window of the application: in the
// key editor they are keys to capture, and their actions do not run.
void TestKcHotkeyModel::editorTakesTheLocalKeys()
{
    QFETCH(QKeyCombination, key);
    QWidget player;
    QShortcut action(QKeySequence(key), &player);
    // With the default window context the shortcut could not fire while the editor's window is
    // active, and the test would pass without proving anything.
    action.setContext(Qt::ApplicationShortcut);
    QSignalSpy activated(&action, &QShortcut::activated);
    player.show();
    KcHotkeyEditWidget editor;
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QSignalSpy finished(&editor, &KcHotkeyEditWidget::finished);
    // Qt offers a key to the focus widget as a shortcut override before it runs a shortcut. The
    // editor must accept that offer to get the key press, hence one capture and no activation.
    QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(editor.text(), QKeySequence(key).toString(QKeySequence::NativeText));
    QCOMPARE(activated.size(), 0);
}

QTEST_MAIN(TestKcHotkeyModel)
#include "tst_kchotkeymodel.moc"
