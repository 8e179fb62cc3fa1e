/*
 * Drives the settings dialog against the real settings store and checks both directions: stored
 * values have to appear in the controls, and edited controls have to reach the store at Apply or
 * Ok. Tables name a control, one of its properties and the setting behind it, so most of these
 * checks need no code of their own. File associations go to a store in memory, skins to a
 * temporary folder. init() throws the settings away before each test, while the hotkey, skin,
 * language and association managers live through the whole run, so what a test leaves in them is
 * seen by the later ones.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "common/kcmodalboxrecorder.h"
#include "core/kcplayersettings.h"
#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kckestrellaheaderwidget.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "dialogs/kiassociationstore.h"
#include "gui/kchotkey.h"
#include "gui/kchotkeyeditwidget.h"
#include "gui/kchotkeygroup.h"
#include "gui/kchotkeymanager.h"
#include "host/kclanguagemanager.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"
#include "skins/keskinmodelrole.h"
#include "tests/skins/skinfixture.h"
#include "widgets/kccolortrianglewidget.h"

#include <QListView>
#include <QTemporaryDir>

namespace
{

// Associations kept in memory: every format under its own key.
class MemoryStore : public KiAssociationStore
{
public:
    // The associations as last written, by pattern, since associationKey() returns the pattern
    // itself.
    QMap<QString, bool> keys;
    // Counts calls of setAssociated(), so a test can show that a click alone has not touched the
    // store.
    int writes = 0;
    QString associationKey(const QString &pattern) const override { return pattern; }
    void registerHandler(const QList<KcAssociationEntry *> &) override {}
    // Answers in the order of the names asked for. A name that was never written counts as not
    // associated.
    QList<bool> associated(const QStringList &names) const override
    {
        QList<bool> result;
        for (const QString &name : names)
            result.append(keys.value(name));
        return result;
    }
    // Merges the choices into the stored ones: patterns that are not in the map keep their state.
    void setAssociated(const QMap<QString, bool> &choices) override
    {
        ++writes;
        for (auto it = choices.cbegin(); it != choices.cend(); ++it)
            keys[it.key()] = it.value();
    }
};

// One stored setting: how to write a value other than its default and read
// it back.
struct Key {
    // The getter's name, by which key() finds the entry.
    const char *name;
    std::function<void(KcPlayerSettings *, const QVariant &)> store;
    std::function<QVariant(KcPlayerSettings *)> read;
    // Differs from the default, so that reading it back proves it was stored. The startup volume,
    // for example, is 33 here and 80 by default.
    QVariant value;
};

// Builds a Key from a getter and a setter. The name is made from the getter itself, so the two
// cannot drift apart, and the type converts between the setting and the QVariant.
// KEY(startupVolume, setStartupVolume, int, 33) gives the name "startupVolume", a call of
// setStartupVolume() with the int in the variant, and a read through startupVolume().
#define KEY(getter, setter, type, stored)                                                                                \
    Key                                                                                                                  \
    {                                                                                                                    \
#getter,                                                                                                         \
            [](KcPlayerSettings * s,                                                                                     \
               const QVariant &                                                                                          \
                   v) { s->setter(v.value<type>()); },                                                                   \
                                                    [](KcPlayerSettings *                                                \
                                                       s) { return QVariant::fromValue(s->getter()); },                  \
                                                                                                     QVariant::          \
                                                                                                             fromValue < \
                                                                                                         type>           \
                                                                                                         (stored)        \
    }

// Built at the first call and kept, so the references that key() hands out stay valid.
const QList<Key> &keys()
{
    static const QList<Key> list{
        KEY(launchOnStartup, setLaunchOnStartup, bool, true),
        KEY(checkUpdatesDaily, setCheckUpdatesDaily, bool, true),
        KEY(internetConnectionType, setInternetConnectionType, int, 2),
        KEY(internetProxyServer, setInternetProxyServer, QString, "proxy.example"),
        KEY(internetProxyPort, setInternetProxyPort, int, 3128),
        KEY(internetProxyAuthRequired, setInternetProxyAuthRequired, bool, true),
        KEY(internetProxyUsername, setInternetProxyUsername, QString, "user"),
        KEY(internetProxyPassword, setInternetProxyPassword, QString, "secret"),
        KEY(internetUserAgent, setInternetUserAgent, QString, "agent/1"),
        KEY(startupMode, setStartupMode, int, 1),
        KEY(startupBehavior, setStartupBehavior, int, int(KeStartupBehavior::Resume)),
        KEY(startupVolumeBehavior, setStartupVolumeBehavior, int, int(KeStartupVolumeBehavior::SetVolume)),
        KEY(startupVolume, setStartupVolume, int, 33),
        KEY(showTrackInfo, setShowTrackInfo, bool, false),
        KEY(trackInfoAnimation, setTrackInfoAnimation, int, 2),
        KEY(showTrackInfoTime, setShowTrackInfoTime, int, 1234),
        KEY(minimizeButtonAction, setMinimizeButtonAction, int, 3),
        KEY(closeButtonAction, setCloseButtonAction, int, 3),
        KEY(switchOnDoubleClick, setSwitchOnDoubleClick, bool, false),
        KEY(traySingleClickAction, setTraySingleClickAction, int, 2),
        KEY(trayDoubleClickAction, setTrayDoubleClickAction, int, 1),
        KEY(creeplineDirection, setCreeplineDirection, int, 1),
        KEY(slidersSensitivity, setSlidersSensitivity, int, 17),
        KEY(creeplineStandardTrackTemplate, setCreeplineStandardTrackTemplate, QString, "{TL}"),
        KEY(creeplineStreamTrackTemplate, setCreeplineStreamTrackTemplate, QString, "{ST}"),
        KEY(playlistItemShowTime, setPlaylistItemShowTime, bool, false),
        KEY(playlistItemShowSwitcher, setPlaylistItemShowSwitcher, bool, false),
        KEY(playlistItemShowRating, setPlaylistItemShowRating, bool, false),
        KEY(playlistItemShowSecondLine, setPlaylistItemShowSecondLine, bool, false),
        KEY(playlistItemSecondLineTransparency, setPlaylistItemSecondLineTransparency, int, 77),
        KEY(playlistItemFirstLineTemplate, setPlaylistItemFirstLineTemplate, QString, "{AT}"),
        KEY(playlistItemSecondLineTemplate, setPlaylistItemSecondLineTemplate, QString, ""),
        KEY(trackAdditionAction, setTrackAdditionAction, int, 2),
        KEY(startPlayOnTrackAdd, setStartPlayOnTrackAdd, bool, true),
        KEY(trackOpenAction, setTrackOpenAction, int, 1),
        KEY(startPlayOnTrackOpen, setStartPlayOnTrackOpen, bool, false),
        KEY(skinColor, setSkinColor, QColor, QColor(10, 120, 200)),
        KEY(hotkeysEnabled, setHotkeysEnabled, bool, false),
    };
    return list;
}

// For names from the test tables. An unknown name ends the run at once with the name in the
// message, since qFatal() does not return.
const Key &key(const QString &name)
{
    for (const Key &entry : keys()) {
        if (name == QLatin1String(entry.name))
            return entry;
    }
    qFatal("no key %s", qPrintable(name));
}

// Asks for the instance at each call on purpose: init() deletes the object, and a pointer kept
// from before would dangle.
KcPlayerSettings *settings()
{
    return KcPlayerSettings::instance();
}

} // namespace

class TestKcPlayerSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void frame();
    void defaults_data();
    void defaults();
    void storedValuesSurviveApply();
    void controlsReachTheStore_data();
    void controlsReachTheStore();
    void pageSwitch_data();
    void pageSwitch();
    void setCurrentPage_data();
    void setCurrentPage();
    void applyAnnouncesOnceAndCloseKeeps();
    void outsideChangeReloads();
    void unknownStoredValues();
    void startupVolumeControls();
    void proxyFrameFollowsConnectionType();
    void skinColourRoundTrip();
    void noEngineKeepsStoredEngine();
    void fileGroupsFollowTheManager();
    void languageChangeKeepsComboChoices();
    void languageChangeKeepsShownValues();
    void pluginListsTakeTheGroupsWidth_data();
    void pluginListsTakeTheGroupsWidth();
    void dragMovesTheWindow();
    void skinSwitchActsAtOnce();
    void hotkeysKeptOrDropped();
    void hotkeyCellsAreWhole();
    void hotkeyRefusalsAreToldUnderTheList();
    void templateButtonsEditTheirLines_data();
    void templateButtonsEditTheirLines();
    void aboutGoesToTheParentWindow();
    void languageSwitchActsAtOnce();

private:
    // Ends the run with the name of the missing widget, so the tests can use the result without a
    // check for null.
    template <typename T> static T *child(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Pages are told apart by object name, which does not depend on their place in the stack or on
    // the language.
    static QString pageShown(QWidget &dialog)
    {
        return child<QStackedWidget>(dialog, "stackedWidget")->currentWidget()->objectName();
    }
    static QString title(QWidget &dialog)
    {
        return child<KcKestrellaHeaderWidget>(dialog, "widgetHeader")->title();
    }

    // Owned by the association manager. The tests keep this pointer to look at what was written.
    MemoryStore *store = nullptr;
    // A member, so the skin folders exist for as long as the tests run and are removed with the
    // test object.
    QTemporaryDir skinsDir;
};

void TestKcPlayerSettingsDialog::initTestCase()
{
    auto memory = std::make_unique<MemoryStore>();
    // Taken before the pointer is moved into the manager, because memory is empty afterwards.
    store = memory.get();
    KcAssociationManager *manager = KcAssociationManager::instance();
    manager->setStore(std::move(memory));
    KcAssociationLibrary library;
    manager->setLibrary(&library);
    // The formats that a player could open in this run. fileGroupsFollowTheManager looks at the
    // supported entries and checks "*.mp3" in the store.
    manager->addSupportedFormats({QStringLiteral("*.mp3"), QStringLiteral("*.wav")});
    manager->updateGroupStates();

    // Done once for the run; languageSwitchActsAtOnce later needs at least one language in the
    // list.
    KcLanguageManager::instance()->scanLanguages();

    // Two skins, "Default" in use.
    const QString skins = skinsDir.filePath(QStringLiteral("Skins"));
    for (const char *name : {"Default", "Blue"}) {
        // A small skin description that differs just in the name put in for %1. The author "Tests"
        // turns up again in skinSwitchActsAtOnce.
        const QByteArray document =
            QStringLiteral("<?xml version=\"1.0\"?><Root><Info>"
                           "<Name type=\"QString\">%1</Name>"
                           "<Version type=\"QString\">1.0</Version>"
                           "<Author type=\"QString\">Tests</Author></Info><global/></Root>")
                .arg(QLatin1String(name))
                .toUtf8();
        // Each skin is a folder of its own, named like the skin, with its skin.xml inside.
        QVERIFY(skinfixture::writeFolder(skins + '/' + name, {{QStringLiteral("skin.xml"), document}}));
    }
    KcSkinManager *skinManager = KcSkinManager::instance();
    skinManager->setSkinFactory(new KcAudioPlayerSkinFactory);
    skinManager->setDefaultSkinsPath(skins);
    // Checked right after the path is set, so a skin that was not recognised is noticed here and
    // not in a later test.
    QCOMPARE(skinManager->catalogue().size(), 2);
    // Marks one skin as the one in use, which decides whether the switch button is enabled.
    for (KcSkinInfo *info : skinManager->catalogue())
        info->current = info->name == QLatin1String("Default");
}

// Puts the settings back to their defaults: the next call of instance() makes a new object and
// finds no stored file. The object goes first, so that a file it might still write while being
// destroyed is removed too. storedValuesSurviveApply calls this in the middle of a test as well.
void TestKcPlayerSettingsDialog::init()
{
    delete KcPlayerSettings::instance();
    QFile::remove(QDir::homePath() + QStringLiteral("/.Kestrella/global.data"));
}

void TestKcPlayerSettingsDialog::frame()
{
    KcPlayerSettingsDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("KcPlayerSettingsDialog"));
    QCOMPARE(dialog.size(), QSize(700, 600));
    QCOMPARE(dialog.minimumSize(), QSize(700, 600));
    QCOMPARE(dialog.maximumSize(), QSize(700, 600));
    // Compares the window type and the customise hint alone; the mask leaves other window flags
    // out of the check.
    QCOMPARE(dialog.windowFlags() & (Qt::WindowType_Mask | Qt::CustomizeWindowHint),
             Qt::Tool | Qt::CustomizeWindowHint);
    QCOMPARE(child<QWidget>(dialog, "widgetHeader")->height(), 68);
    auto *stack = child<QStackedWidget>(dialog, "stackedWidget");
    // The order counts: widget(index) has to give exactly the page that stands at that place in
    // the list.
    const QStringList pages{"pageSoundEngine",
                            "pageGeneralSettings",
                            "pageFileTypes",
                            "pageLocalization",
                            "pageSkins",
                            "pageSkinPreferences",
                            "pagePlugins",
                            "pageHotkeys",
                            "pageStartupAndShutdown",
                            "pageTrackInformation",
                            "pageMisc",
                            "pageControl",
                            "pageTrayIcon",
                            "pagePlaylistActions",
                            "pagePlaylistTracks"};
    for (int index = 0; index < pages.size(); ++index)
        QCOMPARE(stack->widget(index)->objectName(), pages[index]);
    auto *tree = child<QTreeWidget>(dialog, "treeWidgetAdvanced");
    int items = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        ++items;
        // An item is either a leaf or open, so the whole tree can be seen without a click.
        QVERIFY((*it)->childCount() == 0 || (*it)->isExpanded());
        QVERIFY(!(*it)->icon(0).isNull());
    }
    // One for each row of pageSwitch_data().
    QCOMPARE(items, 21);
    // Every item shows its whole text ("Sound Engine Extensions" too).
    dialog.show();
    // The row positions are reliable once the window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect row = tree->visualItemRect(*it);
        const int text = tree->fontMetrics().horizontalAdvance((*it)->text(0));
        // The text starts 20 pixels after the row's left edge, and its full advance has to end
        // inside the viewport. On failure the item's text is printed.
        QVERIFY2(row.left() + 16 + 4 + text <= tree->viewport()->width(), qPrintable((*it)->text(0)));
    }
    QCOMPARE(pageShown(dialog), QStringLiteral("pageGeneralSettings"));
    QCOMPARE(title(dialog), QStringLiteral("General Settings"));
}

// One row checks one property of one control in a dialog opened on default settings. The property
// is read by name, so buttons, sliders, lines and labels share the same test.
void TestKcPlayerSettingsDialog::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // The control's name doubles as the tag of the row.
    const auto row = [](const char *name, const char *property, const QVariant &expected) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(property) << expected;
    };
    row("checkBoxLaunchOnStartup", "checked", false);
    row("checkBoxCheckUpdates", "checked", false);
    row("radioButtonInternetDirectConnection", "checked", true);
    row("frameProxySettings", "enabled", false);
    row("lineEditInternetProxyServer", "text", QString());
    row("spinBoxInternetProxyPort", "value", 80);
    row("checkBoxInternetProxyAuthRequied", "checked", false);
    // "enabled" is the effective state, which is false as soon as a parent is disabled, and the
    // proxy frame is disabled for a direct connection.
    row("lineEditInternetProxyUser", "enabled", false);
    row("lineEditInternetProxyPassword", "enabled", false);
    row("lineEditUserAgent", "text", QString());
    // No field takes more than the settings keep.
    const auto longest = [](const char *name, int characters) {
        // Builds tags such as "lineEditUserAgent longest", so these rows can be told from those
        // that check the text of the same field.
        QTest::addRow("%s longest", name)
            << QString::fromLatin1(name) << QByteArray("maxLength") << QVariant(characters);
    };
    longest("lineEditUserAgent", 1024);
    longest("lineEditInternetProxyServer", 255);
    longest("lineEditCreeplineStreamTemplate", 1024);
    longest("lineEditPlaylistFirstLineTemplate", 1024);
    row("checkBoxSwitchOnDoubleClick", "checked", true);
    row("radioButtonMinimizeActionMinimizeToTaskbar", "checked", true);
    row("radioButtonCloseActionClosePlayer", "checked", true);
    row("radioButtonTraySingleClickShowHide", "checked", true);
    row("radioButtonTrayDoubleClickStopPause", "checked", true);
    row("radioButtonStartupModePreviousState", "checked", true);
    row("radioButtonStartupDoNothing", "checked", true);
    row("radioButtonStartupRestoreVolume", "checked", true);
    row("horizontalSliderSetVolume", "value", 80);
    // The default restores the last volume, so the slider shows 80 but cannot be moved.
    row("horizontalSliderSetVolume", "enabled", false);
    row("lineEditPlaylistFirstLineTemplate", "text", QStringLiteral("{TL} - {AT}"));
    row("lineEditPlaylistSecondLineTemplate", "text", QStringLiteral("{FS} :: {SR}, {BT}"));
    row("checkBoxPlaylistShowItemTime", "checked", true);
    row("checkBoxPlaylistShowItemSwitcher", "checked", true);
    row("checkBoxPlaylistShowItemRating", "checked", true);
    row("checkBoxPlaylistShowSecondLine", "checked", true);
    row("horizontalSliderPlaylistSecondLineTransparency", "value", 40);
    // The label has to show the slider's value as soon as the dialog opens, not just after a move.
    row("labelSecondLineTransparency", "text", QStringLiteral("40%"));
    row("radioButtonAddTrackToCurrentPlaylist", "checked", true);
    row("checkBoxStartPlayingAfterAddition", "checked", false);
    row("radioButtonOpenFileInNewPlaylist", "checked", true);
    row("checkBoxStartPlayingAfterOpen", "checked", true);
    row("checkBoxShowTrackInfo", "checked", true);
    row("comboBoxTrackInfoShowAnimation", "currentText", QStringLiteral("Popup animation"));
    row("spinBoxTrackInfoTime", "value", 5000);
    row("horizontalSliderSlidersSensability", "value", 5);
    row("labelSensability", "text", QStringLiteral("5%"));
    row("comboBoxCreeplineDirection", "currentText", QStringLiteral("Right to left"));
    row("lineEditCreeplineStandardTemplate", "text",
        QStringLiteral(".:: {LH} :: {AT} - {TL} :: {SR} :: {BT} ::."));
    row("lineEditCreeplineStreamTemplate", "text",
        QStringLiteral(".:: {ST} :: {AT} - {TL} :: {SR} :: {BT} ::."));
    // Unchecked stands for no colour of one's own; skinColourRoundTrip shows that the stored
    // colour is then invalid.
    row("checkBoxSkinCustomColor", "checked", false);
    row("checkBoxHotkeysDisable", "checked", false);
}

void TestKcPlayerSettingsDialog::defaults()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    KcPlayerSettingsDialog dialog;
    QObject *control = dialog.findChild<QObject *>(name);
    // Stops here when the table names a control that does not exist, before the property is read
    // from it.
    QVERIFY(control);
    QCOMPARE(control->property(property), expected);
}

// Sends every listed setting through the dialog and back: stored, loaded into a control, lost from
// the store, then written again by Apply.
void TestKcPlayerSettingsDialog::storedValuesSurviveApply()
{
    // Every key loads into its control and the control writes it back.
    for (const Key &entry : keys())
        entry.store(settings(), entry.value);
    // Built after the values are stored, since the controls are filled from the store.
    KcPlayerSettingsDialog dialog;
    // Apply writes into a store that starts from defaults again.
    init();
    // Calls the slot by its name, so it need not be accessible to the test. The call runs
    // directly, and the store can be read on the next line.
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // The store was empty before Apply and no listed value is a default, so a match proves that
    // the control had loaded the value and written it back.
    for (const Key &entry : keys())
        QVERIFY2(entry.read(settings()) == entry.value, entry.name);
}

// One row sets one control as a user would and names the setting that has to change. value goes
// into the control and stored is expected in the store; the two differ wherever the control shows
// something other than the stored number.
void TestKcPlayerSettingsDialog::controlsReachTheStore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    const auto row = [](const char *name, const char *property, const QVariant &value, const char *key,
                        const QVariant &stored) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(property) << value
                            << QString::fromLatin1(key) << stored;
    };
    row("checkBoxLaunchOnStartup", "checked", true, "launchOnStartup", true);
    // Radio buttons stand for numbers: the checked one decides which value is stored for the whole
    // group.
    row("radioButtonInternetSystemSettings", "checked", true, "internetConnectionType", 1);
    row("spinBoxInternetProxyPort", "value", 8000, "internetProxyPort", 8000);
    row("lineEditInternetProxyPassword", "text", "pw", "internetProxyPassword", "pw");
    row("radioButtonStartupModeMinimizeToTray", "checked", true, "startupMode", 2);
    row("radioButtonStartupPlaylistFromBeginning", "checked", true, "startupBehavior",
        int(KeStartupBehavior::PlayFromBeginning));
    row("radioButtonStartupSetVolume", "checked", true, "startupVolumeBehavior",
        int(KeStartupVolumeBehavior::SetVolume));
    // The slider is disabled here, because the default restores the last volume, yet its value has
    // to be stored. It also shows that 0 is kept as a volume.
    row("horizontalSliderSetVolume", "value", 0, "startupVolume", 0);
    row("radioButtonMinimizeActionMinimizeToTray", "checked", true, "minimizeButtonAction", 2);
    row("radioButtonCloseActionMinimizeToTaskbar", "checked", true, "closeButtonAction", 2);
    row("radioButtonTraySingleClickStartPause", "checked", true, "traySingleClickAction", 3);
    row("radioButtonTrayDoubleClickNextTrack", "checked", true, "trayDoubleClickAction", 2);
    row("comboBoxTrackInfoShowAnimation", "currentIndex", 0, "trackInfoAnimation", 0);
    row("spinBoxTrackInfoTime", "value", 0, "showTrackInfoTime", 0);
    // The first entry stores 1, not 0: the stored value belongs to the entry and is not its
    // position.
    row("comboBoxCreeplineDirection", "currentIndex", 0, "creeplineDirection", 1);
    row("horizontalSliderSlidersSensability", "value", 100, "slidersSensitivity", 100);
    row("lineEditCreeplineStreamTemplate", "text", "{ST}!", "creeplineStreamTrackTemplate", "{ST}!");
    row("checkBoxPlaylistShowItemRating", "checked", false, "playlistItemShowRating", false);
    row("horizontalSliderPlaylistSecondLineTransparency", "value", 99, "playlistItemSecondLineTransparency",
        99);
    // An emptied template stays empty in the store and does not turn back into the default text.
    row("lineEditPlaylistFirstLineTemplate", "text", "", "playlistItemFirstLineTemplate", "");
    row("radioButtonAddTrackToNewPlaylist", "checked", true, "trackAdditionAction", 2);
    row("radioButtonOpenFileInCurrentPlaylist", "checked", true, "trackOpenAction", 1);
    row("checkBoxStartPlayingAfterOpen", "checked", false, "startPlayOnTrackOpen", false);
    // The box says "disable" while the setting says "enabled", so checking it stores false.
    row("checkBoxHotkeysDisable", "checked", true, "hotkeysEnabled", false);
}

void TestKcPlayerSettingsDialog::controlsReachTheStore()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    KcPlayerSettingsDialog dialog;
    QObject *control = dialog.findChild<QObject *>(name);
    QVERIFY(control);
    // setProperty() returns false for a property that the class does not declare, so a misspelt
    // name in the table fails here.
    QVERIFY(control->setProperty(property, value));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // The leading colons reach the function key(), which the local variable of that name hides.
    QCOMPARE(::key(key).read(settings()), stored);
}

// Lists the whole tree: the item, its parent's text, the page it opens and the title above the
// page. group is the choice expected in the plug-in group box and is empty for items that do not
// touch that box.
void TestKcPlayerSettingsDialog::pageSwitch_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("group");
    // The group defaults to empty, so just the rows of the plug-in page spell it out.
    const auto row = [](const char *item, const char *parent, const char *page, const char *title,
                        const char *group = "") {
        QTest::newRow(item) << item << parent << page << title << group;
    };
    row("General Settings", "", "pageGeneralSettings", "General Settings");
    row("File Types", "General Settings", "pageFileTypes", "File Types");
    // The title may say more than the item: "Control" becomes "Player Control", and "Preferences"
    // below becomes "Skin Preferences".
    row("Control", "General Settings", "pageControl", "Player Control");
    row("Tray Icon", "Control", "pageTrayIcon", "Tray Icon");
    row("Hotkeys", "Control", "pageHotkeys", "Hotkeys");
    row("Playlist", "General Settings", "pagePlaylistTracks", "Playlist");
    row("Actions", "Playlist", "pagePlaylistActions", "Playlist Actions");
    row("Track Information", "General Settings", "pageTrackInformation", "Track Information");
    row("Startup & Shutdown", "General Settings", "pageStartupAndShutdown", "Startup & Shutdown");
    row("Localization", "General Settings", "pageLocalization", "Localization");
    row("Misc", "General Settings", "pageMisc", "Misc");
    // Seven items open this same page, and what sets them apart is the group chosen in the box.
    // The parent item shows all groups.
    row("Plug-ins", "", "pagePlugins", "Plug-ins", "All");
    row("Sound Engines", "Plug-ins", "pageSoundEngine", "Sound Engines");
    row("Sound Engine Extensions", "Plug-ins", "pagePlugins", "Sound Engine Extensions",
        "Sound engine extension");
    row("Add-ons", "Plug-ins", "pagePlugins", "Add-ons", "Addon");
    row("Visualization Engines", "Plug-ins", "pagePlugins", "Visualization Engines", "Visualization engine");
    row("Visualizations", "Plug-ins", "pagePlugins", "Visualizations", "Visualization");
    row("Track Providers", "Plug-ins", "pagePlugins", "Track Providers", "Track provider");
    row("Encoding Detectors", "Plug-ins", "pagePlugins", "Encoding Detectors", "Encoding detector");
    row("Skins", "", "pageSkins", "Skins");
    row("Preferences", "Skins", "pageSkinPreferences", "Skin Preferences");
}

void TestKcPlayerSettingsDialog::pageSwitch()
{
    QFETCH(QString, item);
    QFETCH(QString, parent);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, group);
    KcPlayerSettingsDialog dialog;
    auto *tree = child<QTreeWidget>(dialog, "treeWidgetAdvanced");
    // The match compares whole texts and goes down into child items, so "Skins" finds the item
    // itself and "Hotkeys" is found two levels deep.
    const QList<QTreeWidgetItem *> found = tree->findItems(item, Qt::MatchFixedString | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // A top item has no parent, for which the table has an empty text.
    QCOMPARE(found[0]->parent() ? found[0]->parent()->text(0) : QString(), parent);
    tree->setCurrentItem(found[0]);
    QCOMPARE(pageShown(dialog), page);
    // The class name is needed because the local variable title hides the method.
    QCOMPARE(TestKcPlayerSettingsDialog::title(dialog), title);
    if (!group.isEmpty()) {
        QCOMPARE(child<QComboBox>(dialog, "comboBoxPluginGroup")->currentText(), group);
        // Selecting the item sets the group box, and that change must not send the tree on to
        // another item.
        QCOMPARE(tree->currentItem(), found[0]);
    }
}

// The page numbers that setCurrentPage() takes are not places in the stack: 2 to 5 each have a
// page of their own, while 0, 1 and 6 lead to the general page.
void TestKcPlayerSettingsDialog::setCurrentPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("title");
    QTest::newRow("0") << 0 << "pageGeneralSettings"
                       << "General Settings";
    QTest::newRow("1") << 1 << "pageGeneralSettings"
                       << "General Settings";
    QTest::newRow("2") << 2 << "pagePlugins"
                       << "Plug-ins";
    QTest::newRow("3") << 3 << "pageSkins"
                       << "Skins";
    QTest::newRow("4") << 4 << "pageHotkeys"
                       << "Hotkeys";
    QTest::newRow("5") << 5 << "pageLocalization"
                       << "Localization";
    QTest::newRow("6") << 6 << "pageGeneralSettings"
                       << "General Settings";
}

// Opening by number has to set the title as well, just as a click in the tree does.
void TestKcPlayerSettingsDialog::setCurrentPage()
{
    QFETCH(int, page);
    QFETCH(QString, shown);
    QFETCH(QString, title);
    KcPlayerSettingsDialog dialog;
    dialog.setCurrentPage(page);
    QCOMPARE(pageShown(dialog), shown);
    QCOMPARE(TestKcPlayerSettingsDialog::title(dialog), title);
}

void TestKcPlayerSettingsDialog::applyAnnouncesOnceAndCloseKeeps()
{
    KcPlayerSettingsDialog dialog;
    // Attached after the dialog is built, so the count starts with what the test does.
    QSignalSpy spy(settings(), &KcPlayerSettings::settingsChanged);
    child<QLineEdit>(dialog, "lineEditUserAgent")->setText(QStringLiteral("agent"));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    QCOMPARE(spy.size(), 1);
    // Apply stores all these parts in one go and announces them together as one combination of
    // flags.
    const int expected = GeneralPart | InternetPart | WindowsPart | AdvancedStartupAndShutdownPart |
                         AdvancedInterfacePart | AdvancedPlaylistPart | SkinColorPart | PluginsPart |
                         HotkeysPart;
    // The first index is the announcement, the second its argument.
    QCOMPARE(spy[0][0].toInt(), expected);
    // Nothing was edited in between, and the same parts are announced again: Apply does not
    // compare with the stored values.
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[1][0].toInt(), expected);
    // Close rejects the dialog without a further announcement and without taking back what Apply
    // stored.
    QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(settings()->internetUserAgent(), QStringLiteral("agent"));
}

void TestKcPlayerSettingsDialog::outsideChangeReloads()
{
    KcPlayerSettingsDialog dialog;
    auto *line = child<QLineEdit>(dialog, "lineEditPlaylistFirstLineTemplate");
    // Typed but not applied, so the change from outside below has to replace it.
    line->setText(QStringLiteral("typed"));
    // The dialog listens to the store: a setter called elsewhere announces its part, and the
    // controls of that part are loaded again.
    settings()->setPlaylistItemFirstLineTemplate(QStringLiteral("{AM}"));
    QCOMPARE(line->text(), QStringLiteral("{AM}"));
    // Parts not announced are left as edited.
    auto *agent = child<QLineEdit>(dialog, "lineEditUserAgent");
    agent->setText(QStringLiteral("typed"));
    // Announces another part than the one with the user agent, so the slider follows while the
    // typed agent stays.
    settings()->setStartupVolume(12);
    QCOMPARE(child<QSlider>(dialog, "horizontalSliderSetVolume")->value(), 12);
    QCOMPARE(agent->text(), QStringLiteral("typed"));
}

// Numbers for which no control exists must not leave a group of buttons without a choice or a box
// without an entry.
void TestKcPlayerSettingsDialog::unknownStoredValues()
{
    settings()->setInternetConnectionType(7);
    settings()->setTrackInfoAnimation(5);
    settings()->setStartupMode(9);
    KcPlayerSettingsDialog dialog;
    QVERIFY(child<QAbstractButton>(dialog, "radioButtonInternetDirectConnection")->isChecked());
    QVERIFY(!child<QWidget>(dialog, "frameProxySettings")->isEnabled());
    // An unknown number selects the first entry instead of leaving the box at -1.
    QCOMPARE(child<QComboBox>(dialog, "comboBoxTrackInfoShowAnimation")->currentIndex(), 0);
    QVERIFY(child<QAbstractButton>(dialog, "radioButtonStartupModePreviousState")->isChecked());
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // Apply writes what the controls show, so the unknown numbers are replaced: 7 by 0, 5 by 0 and
    // 9 by 3, the number of the "previous state" button.
    QCOMPARE(settings()->internetConnectionType(), 0);
    QCOMPARE(settings()->trackInfoAnimation(), 0);
    QCOMPARE(settings()->startupMode(), 3);
}

void TestKcPlayerSettingsDialog::startupVolumeControls()
{
    // Stored before the dialog is built, so the slider has to be usable from the start and not
    // just after a click on its button.
    settings()->setStartupVolumeBehavior(int(KeStartupVolumeBehavior::SetVolume));
    KcPlayerSettingsDialog dialog;
    auto *slider = child<QSlider>(dialog, "horizontalSliderSetVolume");
    auto *label = child<QLabel>(dialog, "labelStartupSetVolume");
    QVERIFY(slider->isEnabled());
    QVERIFY(label->isEnabled());
    slider->setValue(0);
    // 0 is an ordinary volume and is shown as a number, here with a space before the percent sign.
    QCOMPARE(label->text(), QStringLiteral("0 %"));
    // The slider and its label belong to the other button, so leaving that one disables both.
    child<QAbstractButton>(dialog, "radioButtonStartupRestoreVolume")->click();
    QVERIFY(!slider->isEnabled());
    QVERIFY(!label->isEnabled());
}

void TestKcPlayerSettingsDialog::proxyFrameFollowsConnectionType()
{
    KcPlayerSettingsDialog dialog;
    auto *frame = child<QWidget>(dialog, "frameProxySettings");
    child<QAbstractButton>(dialog, "radioButtonInternetUseProxy")->click();
    QVERIFY(frame->isEnabled());
    // Typed while the proxy is chosen; the frame is switched off right after that, and the text
    // still has to be stored.
    child<QLineEdit>(dialog, "lineEditInternetProxyServer")->setText(QStringLiteral("kept"));
    child<QAbstractButton>(dialog, "radioButtonInternetSystemSettings")->click();
    QVERIFY(!frame->isEnabled());
    // Set from code, because a click would not reach a box inside a disabled frame.
    child<QAbstractButton>(dialog, "checkBoxInternetProxyAuthRequied")->setChecked(true);
    // isEnabled() would be false on account of the disabled frame. isEnabledTo() leaves the
    // frame's own state out and shows what the check box alone decides.
    QVERIFY(child<QWidget>(dialog, "lineEditInternetProxyPassword")->isEnabledTo(frame));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // Disabled fields are stored with the rest, so the proxy data is there when the user turns
    // back to the proxy.
    QCOMPARE(settings()->internetConnectionType(), 1);
    QCOMPARE(settings()->internetProxyServer(), QStringLiteral("kept"));
    QCOMPARE(settings()->internetProxyAuthRequired(), true);
}

// The blocks end one dialog before the next is built, so the second can know the colour only from
// the store.
void TestKcPlayerSettingsDialog::skinColourRoundTrip()
{
    {
        KcPlayerSettingsDialog dialog;
        auto *triangle = child<KcColorTriangleWidget>(dialog, "widgetSkinColorSelection");
        // The dialog is not shown, so isVisible() would be false in any case; isHidden() tells
        // whether the widget itself was hidden.
        QVERIFY(triangle->isHidden());
        child<QAbstractButton>(dialog, "checkBoxSkinCustomColor")->click();
        QVERIFY(!triangle->isHidden());
        triangle->setColor(QColor(200, 40, 40));
        // The preview shows the colour as the background of its palette and has to follow the
        // triangle at once.
        QCOMPARE(child<QLabel>(dialog, "labelSkinColorPreview")->palette().color(QPalette::Window),
                 QColor(200, 40, 40));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
        // Ok stores like Apply and then accepts the dialog, where Close rejects it.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(settings()->skinColor(), QColor(200, 40, 40));
    {
        KcPlayerSettingsDialog dialog;
        QVERIFY(child<QAbstractButton>(dialog, "checkBoxSkinCustomColor")->isChecked());
        QCOMPARE(child<KcColorTriangleWidget>(dialog, "widgetSkinColorSelection")->color(),
                 QColor(200, 40, 40));
        QCOMPARE(child<QLabel>(dialog, "labelSkinColorPreview")->palette().color(QPalette::Window),
                 QColor(200, 40, 40));
        // Takes the colour off again. Apply then stores an invalid colour, which stands for none.
        child<QAbstractButton>(dialog, "checkBoxSkinCustomColor")->click();
        QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    }
    // An invalid QColor is the sign for no custom colour, as opposed to black, which is a valid
    // one.
    QVERIFY(!settings()->skinColor().isValid());
}

void TestKcPlayerSettingsDialog::noEngineKeepsStoredEngine()
{
    // The id of an engine that is not loaded in this test.
    const QUuid engine("{6b7d3c1e-5a0f-4d7e-9a51-2f4c8e1b0a11}");
    settings()->setSoundEngine(engine);
    settings()->setOutputDriver(3);
    KcPlayerSettingsDialog dialog;
    // With no engine there is no device to list, so the box offers nothing that Apply could store.
    QCOMPARE(child<QComboBox>(dialog, "comboBoxOutputDevice")->count(), 0);
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // Apply has to leave the stored engine and driver alone when it has no choice to put in their
    // place; otherwise a start without plug-ins would lose the user's engine.
    QCOMPARE(settings()->soundEngine(), engine);
    QCOMPARE(settings()->outputDriver(), 3);
}

void TestKcPlayerSettingsDialog::fileGroupsFollowTheManager()
{
    KcAssociationManager *manager = KcAssociationManager::instance();
    KcPlayerSettingsDialog dialog;
    auto *box = child<QWidget>(dialog, "groupBoxFileGroups");
    // The boxes are not part of a fixed form lookup here: they are gathered from the group box in
    // the order of its children, and their texts have to name the manager's groups.
    QStringList names;
    for (QCheckBox *check : box->findChildren<QCheckBox *>())
        names << check->text();
    QCOMPARE(names, QStringList({"Audio", "Playlists", "Skins"}));
    QCheckBox *audio = box->findChildren<QCheckBox *>().first();
    QCOMPARE(audio->checkState(), Qt::Unchecked);
    // Earlier tests may have pressed Apply, so the count is compared with this value and not with
    // zero.
    const int writes = store->writes;
    // A click on the group changes the state of its formats in the manager, and the store hears of
    // it at Apply.
    audio->click();
    QCOMPARE(audio->checkState(), Qt::Checked);
    for (int index = 0; index < manager->entries().size(); ++index) {
        const KcAssociationEntry *entry = manager->entries()[index];
        // Entries of this group whose format is not supported are left out, since the click need
        // not have checked them.
        if (entry->group == 1 && manager->isSupported(entry->pattern))
            QCOMPARE(manager->state(index), Qt::Checked);
    }
    // Still the old count: nothing has been written by the click.
    QCOMPARE(store->writes, writes);
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // The number of writes per Apply is left open; what counts is that there was one.
    QVERIFY(store->writes > writes);
    QVERIFY(store->keys.value(QStringLiteral("*.mp3")));
    // The way back: unchecking has to be written too, and it leaves the shared manager and store
    // as this test found them for "*.mp3".
    audio->click();
    QCOMPARE(audio->checkState(), Qt::Unchecked);
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    QVERIFY(!store->keys.value(QStringLiteral("*.mp3")));
}

// The boxes hold translated texts, so a language change has to renew their entries. The choice
// must survive that by its stored number.
void TestKcPlayerSettingsDialog::languageChangeKeepsComboChoices()
{
    KcPlayerSettingsDialog dialog;
    auto *animation = child<QComboBox>(dialog, "comboBoxTrackInfoShowAnimation");
    auto *direction = child<QComboBox>(dialog, "comboBoxCreeplineDirection");
    auto *group = child<QComboBox>(dialog, "comboBoxPluginGroup");
    animation->setCurrentIndex(2);
    // The first entry, whose stored number is 1, so a mix-up of position and number would show
    // below.
    direction->setCurrentIndex(0);
    dialog.setCurrentPage(2);
    // Found by its number, since the text of the entry depends on the language.
    group->setCurrentIndex(group->findData(4));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the boxes can be read right away.
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(animation->currentData().toInt(), 2);
    QCOMPARE(direction->currentData().toInt(), 1);
    QCOMPARE(group->currentData().toInt(), 4);
    // The title names the plug-in group shown, and it has to come back for the group that was
    // chosen and not for the page in general.
    QCOMPARE(title(dialog), QStringLiteral("Visualizations"));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonApply_clicked");
    // After the texts are renewed, Apply still has to store the choices made before.
    QCOMPARE(settings()->trackInfoAnimation(), 2);
    QCOMPARE(settings()->creeplineDirection(), 1);
}

// A language switch re-reads the texts of the form; the values that the
// labels beside the sliders show stay.
void TestKcPlayerSettingsDialog::languageChangeKeepsShownValues()
{
    // Fetched before the dialog is built and used just for these three values. Each differs from
    // its default (5, 40 and 80), so a label that falls back to the default or to a text of the
    // form is noticed.
    KcPlayerSettings *stored = settings();
    stored->setSlidersSensitivity(40);
    stored->setPlaylistItemSecondLineTransparency(5);
    stored->setStartupVolume(30);
    KcPlayerSettingsDialog dialog;
    QMap<QString, QString> before;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->objectName().isEmpty())
            before.insert(label->objectName(), label->text());
    // Shows that the labels held the stored values to begin with; without this, two equal but
    // wrong texts would pass.
    QCOMPARE(before.value(QStringLiteral("labelSensability")), QStringLiteral("40%"));
    // Only the event is sent and no translation is installed, so fixed labels have to come out
    // with the same text as well.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (before.contains(label->objectName()))
            QVERIFY2(label->text() == before.value(label->objectName()),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
}

// The lists of plug-ins and sound engines span their group, so that names
// and descriptions show whole; the selected one's picture and texts stand
// below them.
void TestKcPlayerSettingsDialog::pluginListsTakeTheGroupsWidth_data()
{
    // list is the view, details the label with the name of the selected entry that has to stand
    // below it.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("details");
    QTest::newRow("plug-ins") << "listViewPlugins"
                              << "labelPluginName";
    QTest::newRow("sound engines") << "listViewEngines"
                                   << "labelEngineName";
}
void TestKcPlayerSettingsDialog::pluginListsTakeTheGroupsWidth()
{
    QFETCH(QString, list);
    QFETCH(QString, details);
    KcPlayerSettingsDialog dialog;
    auto *view = dialog.findChild<QListView *>(list);
    auto *name = dialog.findChild<QLabel *>(details);
    // The names come from the table, so both lookups are checked here before the pointers are
    // used.
    QVERIFY(view && name);
    auto *pages = child<QStackedWidget>(dialog, "stackedWidget");
    QWidget *page = view;
    // Climbs from the view to the page that lies directly in the stack. The loop ends because both
    // lists are inside that stack.
    while (page->parentWidget() != pages)
        page = page->parentWidget();
    // The page has to be the current one when the dialog is shown, so that its layout has given
    // the list its real size.
    pages->setCurrentWidget(page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QWidget *group = view->parentWidget();
    const QString sizes =
        QStringLiteral("list %1 wide in a group of %2").arg(view->width()).arg(group->width());
    // 30 pixels are left for the margins of the group.
    QVERIFY2(view->width() >= group->width() - 30, qPrintable(sizes));
    // The label may sit deeper than the list, so its top is mapped into the group, where the
    // geometry of the list is measured too.
    QVERIFY2(name->mapTo(group, QPoint()).y() > view->geometry().bottom(), qPrintable(sizes));
}

void TestKcPlayerSettingsDialog::dragMovesTheWindow()
{
    KcPlayerSettingsDialog dialog;
    // A known place, so that the moves below can be checked as plain sums.
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *page = child<QWidget>(dialog, "pageGeneralSettings");
    // A point on the page, expressed in the dialog's coordinates because the dialog itself gets
    // the events.
    const QPoint start = page->mapTo(&dialog, QPoint(300, 400));
    QTest::mousePress(&dialog, Qt::LeftButton, {}, start);
    // Built by hand so that the left button counts as held. The local point stays the same while
    // the global one is 30 to the right and 20 down, so the window has to follow the global
    // position.
    QMouseEvent move(QEvent::MouseMove, QPointF(start), QPointF(dialog.mapToGlobal(start) + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&dialog, &move);
    // 100 + 30 and 100 + 20: the window moves by as much as the pointer did.
    QCOMPARE(dialog.pos(), QPoint(130, 120));
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, start);
    // The same kind of move with no button held, after the release, has to leave the window where
    // it is.
    QMouseEvent free(QEvent::MouseMove, QPointF(start), QPointF(dialog.mapToGlobal(start) + QPoint(50, 50)),
                     Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&dialog, &free);
    QCOMPARE(dialog.pos(), QPoint(130, 120));
}

void TestKcPlayerSettingsDialog::skinSwitchActsAtOnce()
{
    KcPlayerSettingsDialog dialog;
    auto *list = child<QListView>(dialog, "listViewSkins");
    auto *button = child<QAbstractButton>(dialog, "pushButtonSwitchSkin");
    int blue = -1;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        // Rows are told apart by the name role, as the order of the skins in the list is not taken
        // for granted.
        if (list->model()->index(row, 0).data(SkinModelRoleName).toString() == QLatin1String("Blue"))
            blue = row;
    }
    QVERIFY(blue != -1);
    // There are two skins, so the other one is at 1 - blue: row 0 when Blue is at 1, and row 1
    // when it is at 0.
    const QModelIndex current = list->model()->index(1 - blue, 0);
    list->setCurrentIndex(current);
    // The skin in use cannot be switched to, neither by the button nor by a double click.
    QVERIFY(!button->isEnabled());
    QSignalSpy spy(settings(), &KcPlayerSettings::settingsChanged);
    // Emitted directly, since the dialog reacts to the signal of the view and not to the mouse.
    Q_EMIT list->doubleClicked(current);
    QCOMPARE(spy.size(), 0);

    list->setCurrentIndex(list->model()->index(blue, 0));
    QVERIFY(button->isEnabled());
    QCOMPARE(child<QLabel>(dialog, "labelSkinName")->text(), QStringLiteral("Blue"));
    QCOMPARE(child<QLabel>(dialog, "labelSkinDescription")->text(), QStringLiteral("Author: Tests"));
    // Stores the skin without Apply, and announces just the skin part.
    button->click();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), int(SkinPart));
    QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    // Close does not undo the switch.
    QCOMPARE(settings()->currentSkinName(), QStringLiteral("Blue"));
}

// Edits in the hotkey page wait in the manager: Close drops them, Ok puts them in force and stores
// them.
void TestKcPlayerSettingsDialog::hotkeysKeptOrDropped()
{
    // A singleton for the whole run, so the group added here is still there in the next tests.
    KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
    KcHotkeyGroup *group = hotkeys->addGroup(QStringLiteral("Player"));
    // The ids link a group and its keys to their entries in the stored document, which is read
    // back at the end.
    group->setId(QStringLiteral("player"));
    KcHotkey *play = group->addHotkey(QStringLiteral("Play"));
    play->setId(QStringLiteral("play"));
    QWidget window;
    play->createShortcuts(&window, Qt::WindowShortcut);
    play->setAlternateKey(QKeySequence(QStringLiteral("Ctrl+A")));
    // Puts Ctrl+A in force, as the state to which dropped changes return.
    hotkeys->applyChanges();
    {
        KcPlayerSettingsDialog dialog;
        // Changed while the dialog is open, in place of typing in the list.
        play->setAlternateKey(QKeySequence(QStringLiteral("Ctrl+B")));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    }
    // The waiting Ctrl+B was dropped and the key in force came back.
    QCOMPARE(play->alternateKey(), QKeySequence(QStringLiteral("Ctrl+A")));
    {
        KcPlayerSettingsDialog dialog;
        play->setAlternateKey(QKeySequence(QStringLiteral("Ctrl+B")));
        QMetaObject::invokeMethod(&dialog, "on_pushButtonOk_clicked");
    }
    // Would bring Ctrl+A back if Ok had left the change waiting; since Ctrl+B stays, it had been
    // put in force.
    play->cancelChanges();
    QCOMPARE(play->alternateKey(), QKeySequence(QStringLiteral("Ctrl+B")));
    // The stored document reads back to the keys put in force.
    play->setAlternateKey(QKeySequence());
    // The key was cleared just before, so Ctrl+B can come only from the stored document.
    QVERIFY(hotkeys->load(settings()->hotkeysData()));
    QCOMPARE(play->alternateKey(), QKeySequence(QStringLiteral("Ctrl+B")));
}

// In the 700-px dialog every key column lies whole in the view, and so does
// the clear cross of the Global column's editor.
void TestKcPlayerSettingsDialog::hotkeyCellsAreWhole()
{
    KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
    // Another test may have left groups behind. One is added just when there is none, so this test
    // can also run on its own.
    if (hotkeys->count() == 0)
        hotkeys->addGroup(QStringLiteral("Player"))->addHotkey(QStringLiteral("Play"));
    KcPlayerSettingsDialog dialog;
    // 4 is the number of the hotkeys page for setCurrentPage().
    dialog.setCurrentPage(4);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = child<QTreeView>(dialog, "treeViewHotkeys");
    QHeaderView *header = view->header();
    // Column 0 holds the names; for the three key columns the right edge must not lie beyond the
    // viewport.
    for (int column = 1; column < 4; ++column)
        QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                     view->viewport()->width(),
                 qPrintable(QString::number(column)));
    // Row 0 of the first group, column 3, which is the Global column.
    view->edit(view->model()->index(0, 3, view->model()->index(0, 0)));
    // The view makes its editor a child of the viewport, so it can be found there once the cell is
    // being edited.
    auto *editor = view->viewport()->findChild<KcHotkeyEditWidget *>();
    QVERIFY(editor);
    // The cross is given in the editor's coordinates and is mapped to the viewport, where it has
    // to lie whole.
    const QRect cross(editor->mapTo(view->viewport(), editor->clearButtonRect().topLeft()),
                      editor->clearButtonRect().size());
    QVERIFY(view->viewport()->rect().contains(cross));
}

// Why a global key was refused is told whole under the list: a plain key
// typed in a Global cell until a key is taken, and a plain global key of the
// stored settings once, when the page is first opened.
void TestKcPlayerSettingsDialog::hotkeyRefusalsAreToldUnderTheList()
{
    KcHotkeyManager *hotkeys = KcHotkeyManager::instance();
    KcHotkeyGroup *group = hotkeys->addGroup(QStringLiteral("Playback"));
    // The ids match those of the document loaded below, which is how Backspace is meant for this
    // key.
    group->setId(QStringLiteral("refusals"));
    KcHotkey *stop = group->addHotkey(QStringLiteral("Stop playback"));
    stop->setId(QStringLiteral("stop"));
    QVERIFY(hotkeys->load("<hotkeymanager version=\"1\"><group><name>Playback</name><hotkeys>"
                          "<hotkey id=\"stop\"><key type=\"global\">Backspace</key></hotkey>"
                          "</hotkeys><id>refusals</id></group></hotkeymanager>"));
    // The stored key has no Ctrl, Alt or Super, so loading succeeds but leaves the global key
    // empty.
    QCOMPARE(stop->globalKey(), QKeySequence());
    {
        KcPlayerSettingsDialog dialog;
        auto *line = child<QLabel>(dialog, "labelHotkeysRefused");
        // The notice waits until the page is opened, so it is not used up by a dialog in which the
        // page is not seen.
        QVERIFY(line->isHidden());
        dialog.setCurrentPage(4);
        QVERIFY(!line->isHidden());
        QCOMPARE(line->text(),
                 QStringLiteral("The global key Backspace of \"Stop playback\", kept by an earlier "
                                "version, is not used: without Ctrl, Alt or Super it would be "
                                "taken from every program."));

        auto *view = child<QTreeView>(dialog, "treeViewHotkeys");
        // The group was added last, so it is the last top row, whatever earlier tests left in the
        // list.
        const QModelIndex groupRow = view->model()->index(hotkeys->count() - 1, 0);
        view->edit(view->model()->index(0, 3, groupRow));
        auto *editor = view->viewport()->findChild<KcHotkeyEditWidget *>();
        QVERIFY(editor);
        // A plain key is refused, and its reason takes the place of the notice about Backspace.
        QTest::keyClick(editor, Qt::Key_Space);
        QVERIFY2(
            line->text().startsWith(QStringLiteral("\"Space\" cannot be a global key: without Ctrl, Alt or "
                                                   "Super it would be taken from every program.")),
            qPrintable(line->text()));
        // With Ctrl the same key is taken: it reaches the hotkey at once, and the line goes back
        // to the earlier notice.
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(stop->globalKey(), QKeySequence(Qt::CTRL | Qt::Key_Space));
        QVERIFY(line->text().startsWith(QStringLiteral("The global key Backspace")));
        // Drops the Ctrl+Space that was just entered.
        QMetaObject::invokeMethod(&dialog, "on_pushButtonClose_clicked");
    }
    // The notice about the stored key was shown in the first dialog, so a second one opens the
    // page without it.
    KcPlayerSettingsDialog again;
    again.setCurrentPage(4);
    QVERIFY(child<QLabel>(again, "labelHotkeysRefused")->isHidden());
}

// Each button has to open the editor for its own line, so the rows pair them by name.
void TestKcPlayerSettingsDialog::templateButtonsEditTheirLines_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("line");
    QTest::newRow("first line") << "toolButtonPlaylistFirstLineTemplate"
                                << "lineEditPlaylistFirstLineTemplate";
    QTest::newRow("second line") << "toolButtonPlaylistSecondLineTemplate"
                                 << "lineEditPlaylistSecondLineTemplate";
    QTest::newRow("creeping line") << "toolButtonCreeplineStandardTemplate"
                                   << "lineEditCreeplineStandardTemplate";
    QTest::newRow("stream") << "toolButtonCreeplineStreamTemplate"
                            << "lineEditCreeplineStreamTemplate";
}

void TestKcPlayerSettingsDialog::templateButtonsEditTheirLines()
{
    QFETCH(QString, button);
    QFETCH(QString, line);
    KcModalBoxRecorder boxes;
    // Takes the place of the template editor: no box opens, and the recorder answers for the user.
    KiModalBoxes::setCurrent(&boxes);
    KcPlayerSettingsDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>(line);
    auto *tool = dialog.findChild<QAbstractButton *>(button);
    edit->setText(QStringLiteral("{TL}"));
    // Cancelled: the line stays.
    tool->click();
    QCOMPARE(boxes.recorded.size(), 1);
    // The record ends with the text of the line, so the box was opened with what the user sees and
    // not with the stored template.
    QVERIFY2(boxes.recorded[0].endsWith(QStringLiteral("{TL}")), qPrintable(boxes.recorded[0]));
    // No answer is set yet, which counts as a cancelled box.
    QCOMPARE(edit->text(), QStringLiteral("{TL}"));
    // Accepted empty: stored empty, and nothing before Apply.
    boxes.answer = [](const QString &) { return QVariantList{int(QDialog::Accepted), QString()}; };
    // The same button again, now answered with Ok and an empty text: an empty result has to be
    // told from a cancelled one.
    tool->click();
    QCOMPARE(edit->text(), QString());
    // The recorder is local, so it has to be taken out before the function ends.
    KiModalBoxes::setCurrent(nullptr);
    // The defaults are still in the store, so the box changed the line and nothing else; Apply
    // would store it.
    QVERIFY(!settings()->playlistItemFirstLineTemplate().isEmpty());
    QVERIFY(!settings()->creeplineStandardTrackTemplate().isEmpty());
}

void TestKcPlayerSettingsDialog::aboutGoesToTheParentWindow()
{
    KcModalBoxRecorder boxes;
    KiModalBoxes::setCurrent(&boxes);
    QWidget parent;
    // Has a parent window, since the request for the About box goes through that window.
    KcPlayerSettingsDialog dialog(&parent);
    child<QAbstractButton>(dialog, "pushButtonAbout")->click();
    KiModalBoxes::setCurrent(nullptr);
    // One click leads to exactly one box.
    QCOMPARE(boxes.recorded.size(), 1);
}

void TestKcPlayerSettingsDialog::languageSwitchActsAtOnce()
{
    KcPlayerSettingsDialog dialog;
    auto *list = child<QListView>(dialog, "listViewLanguage");
    auto *button = child<QAbstractButton>(dialog, "pushButtonSwitchLanguage");
    // No row is current yet, so there is nothing to switch to.
    QVERIFY(!button->isEnabled());
    QVERIFY(list->model()->rowCount() >= 1);
    // Puts row 0 in use, so that the next lines deal with the language already selected.
    KcLanguageManager::instance()->select(0);
    const QModelIndex english = list->model()->index(0, 0);
    list->setCurrentIndex(english);
    // The button stays off for the language in use, as it does for the skin in use.
    QVERIFY(!button->isEnabled());
    // The language in use is stored again.
    QSignalSpy spy(settings(), &KcPlayerSettings::settingsChanged);
    // Unlike in the list of skins, a double click on the entry in use does store it, and announces
    // the language part alone.
    Q_EMIT list->doubleClicked(english);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), int(LanguagePart));
    QCOMPARE(settings()->languageCode(), KcLanguageManager::instance()->selectedLanguageCode());
    // Without a current row the button has to be off again.
    list->selectionModel()->clearCurrentIndex();
    QVERIFY(!button->isEnabled());
}

QTEST_MAIN(TestKcPlayerSettingsDialog)
#include "tst_kcplayersettingsdialog.moc"
