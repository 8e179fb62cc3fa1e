/*
 * Covers a set of unrelated small widgets, a cache, a style and a table, with one test function
 * for each subject. Every test builds its own objects on the stack, so the order of the tests does
 * not matter. Two helper classes make hidden behaviour visible: CountedImage reports its deletion
 * through a counter, and EchoingSettingsWidget calls back into its base while a change is being
 * applied. The slots of the shadow cache and of the style are invoked by name, so renaming one
 * shows up when the test runs.
 */
#include "common/dormant/kccurrencysymbols.h"
#include "common/dormant/kcfancytabwidget.h"
#include "common/dormant/kcpixmapshadow.h"
#include "common/dormant/kcpluginmanagerwindow.h"
#include "common/dormant/kcsettingscontainerdialog.h"
#include "common/dormant/kcsettingswidget.h"
#include "common/dormant/kctormalinstyle.h"
#include "host/kcpluginproxymodel.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace
{

// A shadow picture that counts its deletions.
class CountedImage : public KcShadowImage
{
public:
    explicit CountedImage(int *deletions) : deleted(deletions) {}
    ~CountedImage() override { ++*deleted; }

private:
    // Belongs to the test and must outlive the image. shadowSweeps() declares the counter before
    // the cache, so images deleted along with the cache can still reach it.
    int *deleted;
};

class EchoingSettingsWidget : public KcSettingsWidget
{
public:
    void applySettings(int parts) override
    {
        applied << parts;
        // Announces the same change again from inside its own handling; the base has to swallow
        // this call, or it would recurse without end.
        onApplySettings(parts);
    }
    void change(int parts) { onApplySettings(parts); }
    QList<int> applied;
};

} // namespace

class TestKcSmallWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shadowSweeps()
    {
        int deleted = 0;
        KcPixmapShadow shadow;
        shadow.insert(1.5, std::make_unique<CountedImage>(&deleted));
        shadow.insert(2.5, std::make_unique<CountedImage>(&deleted));
        auto sweep = [&shadow] { QVERIFY(QMetaObject::invokeMethod(&shadow, "clearUnusedCache")); };
        // The first sweep deletes nothing, because an entry counts as used when it has just been
        // inserted.
        sweep();
        QCOMPARE(deleted, 0);
        // A successful find() marks the entry as used. The next sweep therefore spares 2.5 and
        // deletes 1.5, which nobody asked for.
        QVERIFY(shadow.find(2.5));
        sweep();
        QCOMPARE(deleted, 1);
        QVERIFY(!shadow.find(1.5));
        QVERIFY(shadow.find(2.5));
        sweep();
        QCOMPARE(shadow.size(), 1);
        shadow.insert(3.5, std::make_unique<CountedImage>(&deleted));
        QVERIFY(QMetaObject::invokeMethod(&shadow, "clearCache"));
        // clearCache pays no heed to use: 2.5 and 3.5 go as well, 1 + 2 = 3 deletions in all.
        QCOMPARE(deleted, 3);
        QCOMPARE(shadow.size(), 0);
    }

    void fancyTabsAnnounceThePage()
    {
        KcFancyTabWidget tabs;
        tabs.addTab(new QLabel("one"), "One");
        tabs.addTab(new QLabel("two"), "Two");
        QStringList log;
        // Connected after the pages are added, so that the log holds the one switch to index 1 and
        // nothing from the setup.
        connect(&tabs, &KcFancyTabWidget::currentAboutToShow, this,
                [&](int index) { log << QString("about %1 at %2").arg(index).arg(tabs.currentIndex()); });
        connect(&tabs, &KcFancyTabWidget::currentChanged, this,
                [&](int index) { log << QString("changed %1 at %2").arg(index).arg(tabs.currentIndex()); });
        tabs.setCurrentIndex(1);
        // The first signal comes while the old page is still current, which lets a listener
        // prepare the new page before it shows.
        QCOMPARE(log, QStringList({"about 1 at 0", "changed 1 at 1"}));
    }

    void containerDialogStaysOpen()
    {
        KcSettingsContainerDialog dialog;
        dialog.setPage(new QLabel("page"));
        dialog.show();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // A plain QDialog hides itself when accepted or rejected. This one just emits the signals,
        // so both buttons can be pressed one after the other.
        dialog.findChild<QPushButton *>("okPushButton")->click();
        dialog.findChild<QPushButton *>("cancelPushButton")->click();
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(dialog.isVisible());
    }

    void settingsWidgetIgnoresItsOwnChange()
    {
        EchoingSettingsWidget widget;
        widget.change(0x40);
        QCOMPARE(widget.applied, QList<int>({0x40}));
    }

    void pluginWindow()
    {
        // These numbers have to agree with the roles that the filter and the window read;
        // otherwise the filtering and the button state go wrong.
        const int typeRole = Qt::UserRole + 5;
        const int configurableRole = Qt::UserRole + 9;
        QStandardItemModel model;
        for (const auto &[name, kind, configurable] :
             {std::tuple{"engine", 8, true}, std::tuple{"reader", 32, false},
              std::tuple{"detector", 64, false}}) {
            auto *item = new QStandardItem(name);
            item->setData(kind, typeRole);
            item->setData(configurable, configurableRole);
            model.appendRow(item);
        }
        KcPluginProxyModel filter;
        filter.setSourceModel(&model);
        KcPluginManagerWindow window;
        window.setModel(&filter);
        // The window just announces the chosen mask; without this connection the rows would not
        // change with the category.
        connect(&window, &KcPluginManagerWindow::kindMaskChosen, &filter, &KcPluginProxyModel::setKindMask);
        window.addCategory("All", -1);
        window.addCategory("None", 0);
        // A kind is a single bit and a mask a set of them. 32 | 64 = 96 lets the reader through,
        // as 32 & 96 = 32, but not the engine, as 8 & 96 = 0; -1 has every bit set and 0 has none.
        window.addCategory("Readers and detectors", 32 | 64);
        QListView *view = window.pluginView();
        QCOMPARE(view->model()->rowCount(), 3);
        auto *combo = window.findChild<QComboBox *>("comboBoxCategory");
        combo->setCurrentIndex(1);
        QCOMPARE(view->model()->rowCount(), 0);
        combo->setCurrentIndex(2);
        QCOMPARE(view->model()->rowCount(), 2);
        auto *configure = window.findChild<QPushButton *>("pushButtonConfigure");
        // Row 0 is counted in the filtered list. Here it is the reader, which cannot be
        // configured; under "All" it is the engine, which can.
        view->setCurrentIndex(view->model()->index(0, 0));
        QVERIFY(!configure->isEnabled());
        combo->setCurrentIndex(0);
        view->setCurrentIndex(view->model()->index(0, 0));
        QVERIFY(configure->isEnabled());
    }

    void styleForwardsToItsBase()
    {
        KcTormalinStyle style;
        QVERIFY(style.baseStyle());
        QCOMPARE(style.layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal),
                 style.baseStyle()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                  Qt::Horizontal));
        // QStyle may return -1 for a spacing, so the variable starts at -2 to keep an unset result
        // from passing for a real one.
        int spacing = -2;
        QVERIFY(QMetaObject::invokeMethod(&style, "layoutSpacingImplementation", Q_RETURN_ARG(int, spacing),
                                          Q_ARG(QSizePolicy::ControlType, QSizePolicy::CheckBox),
                                          Q_ARG(QSizePolicy::ControlType, QSizePolicy::CheckBox),
                                          Q_ARG(Qt::Orientation, Qt::Vertical)));
        QCOMPARE(spacing, style.baseStyle()->layoutSpacing(QSizePolicy::CheckBox, QSizePolicy::CheckBox,
                                                           Qt::Vertical));
        QVERIFY(!style.standardIcon(QStyle::SP_TitleBarCloseButton).isNull());
        QVERIFY(!style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
    }

    void currencyTable()
    {
        int empty = 0;
        for (const KcCurrencySymbol &entry : currencySymbols) {
            // The longest symbol among the rows checked in this test, "Дин.", fills the limit of 4
            // exactly.
            QVERIFY(entry.length <= 4);
            empty += entry.length == 0;
        }
        // Both totals are fixed, so adding a row or filling in an empty one means changing them
        // here.
        QCOMPARE(int(std::size(currencySymbols)), 168);
        QCOMPARE(empty, 60);
        const QList<QPair<int, QString>> rows = {{1, "\u060b"}, {7, "ман"},    {11, "B/."}, {49, "€"},
                                                 {61, "元"},    {132, "Дин."}, {163, "¥"},  {167, "zł"}};
        for (const auto &[index, symbol] : rows)
            QCOMPARE(currencySymbol(index), symbol);
        // One past the last index, 167; the lookup must answer with an empty string and not read
        // beyond the table.
        QVERIFY(currencySymbol(168).isEmpty());
    }
};

QTEST_MAIN(TestKcSmallWidgets)
#include "tst_kcsmallwidgets.moc"
