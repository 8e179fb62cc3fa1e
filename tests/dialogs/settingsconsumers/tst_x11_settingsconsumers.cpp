// The settings dialog over the GUI engine on a real X server: "Disable
// global hotkeys" gives the global key back to other programs and
// "Defaults" then OK takes it again; a double click on another skin
// rebuilds the player windows on screen while the dialog stays open.
#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "gui/kcguiengine.h"
#include "gui/kchotkeymodel.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"
#include "skins/keskinmodelrole.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/x11keys.h"
#include "widgets/kcbasewindow.h"
#include "widgets/kcparentwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace
{
// What the X server shows at a point of the screen.
QColor onScreen(const QPoint &at)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// What a window draws at a point of its own.
QColor drawn(QWidget *window, const QPoint &at)
{
    return window->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}
} // namespace

class TestX11SettingsConsumers : public QObject
{
    Q_OBJECT

    KcModalBoxRecorder boxes;
    QTemporaryDir dir;
    KcGuiEngine *gui = nullptr;

    void accept(bool disableGlobalKeys)
    {
        KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
        dialog.findChild<QAbstractButton *>(QStringLiteral("checkBoxHotkeysDisable"))
            ->setChecked(disableGlobalKeys);
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
    }

private Q_SLOTS:
    void initTestCase();
    void disabledGlobalKeysAreReleased();
    void defaultsPutTheGlobalKeyBackInForce();
    void anotherSkinRebuildsTheWindowsUnderTheOpenDialog();
};

void TestX11SettingsConsumers::initTestCase()
{
    KiModalBoxes::setCurrent(&boxes);
    // The shipped Default skin, and the probe skin, whose pictures are flat
    // colours, as a second one.
    const QString skins = dir.filePath(QStringLiteral("Skins"));
    QVERIFY(QDir().mkpath(skins));
    QVERIFY(QFile::copy(kctree::bin("/Skins/Default.skin"), skins + "/Default.skin"));
    QVERIFY(QFile::copy(kctree::bin("/../skins/Probe.skin"), skins + "/Probe.skin"));
    KcSkinManager *manager = KcSkinManager::instance();
    manager->setSkinFactory(new KcAudioPlayerSkinFactory);
    manager->encryptedPackages = false;
    manager->setDefaultSkinsPath(skins);
    gui = KcGuiEngine::instance();
    QVERIFY(gui->createGui());
    QCOMPARE(boxes.recorded, QStringList());
}

void TestX11SettingsConsumers::disabledGlobalKeysAreReleased()
{
    QVERIFY(!anotherClientCanGrab());
    accept(true);
    QVERIFY(anotherClientCanGrab());
    accept(false);
    QVERIFY(!anotherClientCanGrab());
}

void TestX11SettingsConsumers::defaultsPutTheGlobalKeyBackInForce()
{
    {
        // "Mininize to tray" moved from Super+Alt+C to Super+Alt+V.
        KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
        QAbstractItemModel *keys = dialog.findChild<QTreeView *>(QStringLiteral("treeViewHotkeys"))->model();
        const QModelIndex windows = keys->index(2, 0);
        QCOMPARE(keys->index(0, 0, windows).data().toString(), QStringLiteral("Mininize to tray"));
        QVERIFY(keys->setData(keys->index(0, 3, windows), QKeySequence(QStringLiteral("Meta+Alt+V")),
                              KcHotkeyModel::KeyRole));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
    }
    QVERIFY(anotherClientCanGrab());
    {
        KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
        QMetaObject::invokeMethod(&dialog, "on_pushButtonHotkeysDefaults_clicked");
        QVERIFY(anotherClientCanGrab());
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
    }
    QVERIFY(!anotherClientCanGrab());
}

void TestX11SettingsConsumers::anotherSkinRebuildsTheWindowsUnderTheOpenDialog()
{
    QPointer<KcBaseWindow> player = gui->window(Gui::WindowPlayer);
    QVERIFY(QTest::qWaitForWindowExposed(player));
    // A point of the player window's title strip, on screen.
    const QPoint probe(150, 6);
    const QColor before = drawn(player, probe);
    QTRY_COMPARE(onScreen(player->mapToGlobal(probe)), before);

    KcPlayerSettingsDialog dialog(gui->hiddenParentWindow());
    dialog.move(560, 400);
    dialog.setModal(true);
    dialog.setCurrentPage(3);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const WId dialogWindow = dialog.winId();
    auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewSkins"));
    QModelIndex other;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data(SkinModelRoleName).toString() == QLatin1String("Probe"))
            other = list->model()->index(row, 0);
    }
    QVERIFY(other.isValid());
    const QPoint at = list->visualRect(other).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(KcPlayerSettings::instance()->currentSkinName(), QStringLiteral("Probe"));
    QVERIFY(!player);
    KcBaseWindow *rebuilt = gui->window(Gui::WindowPlayer);
    QVERIFY(QTest::qWaitForWindowExposed(rebuilt));
    const QColor after = drawn(rebuilt, probe);
    QVERIFY(after != before);
    QTRY_COMPARE(onScreen(rebuilt->mapToGlobal(probe)), after);
    // The dialog is the same window, still shown, over the new windows
    // (its left part lies where the playlist window is placed).
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.winId(), dialogWindow);
    for (const QPoint &inside : {QPoint(100, 200), QPoint(350, 300)})
        QTRY_COMPARE(onScreen(dialog.mapToGlobal(inside)), drawn(&dialog, inside));
}

QTEST_MAIN(TestX11SettingsConsumers)
#include "tst_x11_settingsconsumers.moc"
