// The folder tree model and the folder selector dialog over a fixture tree
// a/b/c, a/x and .hidden in a temporary folder.
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcdirmodelconcurenthelper.h"
#include "widgets/kcdirmodelitem.h"
#include "widgets/kcfolderselector.h"
#include "widgets/kcfoldertreedelegate.h"
#include "widgets/kcmultiselectabledirmodel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTreeView>

#include <future>

namespace
{
const QString PathKey = QStringLiteral("FolderSelectorPath");

// The place of a row's check box, as the delegate lays it out.
class BoxProbe : public KcFolderTreeDelegate
{
public:
    using KcFolderTreeDelegate::KcFolderTreeDelegate;
    QRect box(const QTreeView &view, const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(view.viewport());
        option.widget = &view;
        option.rect = view.visualRect(index);
        initStyleOption(&option, index);
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    }
};
} // namespace

class TestKcFolderSelector : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Walks to target and answers the index the walk reported.
    QModelIndex walkTo(KcMultiSelectableDirModel &model, const QString &target)
    {
        QSignalSpy loaded(&model, &KcMultiSelectableDirModel::expandLoaded);
        model.setPath(target);
        if (loaded.isEmpty() && !loaded.wait(kctest::waitMs(30000)))
            return {};
        return loaded.last().first().toModelIndex();
    }
    bool waitRoot(KcMultiSelectableDirModel &model)
    {
        QSignalSpy ready(&model, &KcMultiSelectableDirModel::signalRootReady);
        return ready.wait(kctest::waitMs(30000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("KestrellaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_kcfolderselector"));
        QDir dir(m_dir.path());
        QVERIFY(dir.mkpath(QStringLiteral("a/b/c")));
        QVERIFY(dir.mkpath(QStringLiteral("a/x")));
        QVERIFY(dir.mkpath(QStringLiteral("a/.hidden")));
        for (const char *name : {"x", "Delta", "c", "alpha", "Beta"})
            QVERIFY(dir.mkpath(QStringLiteral("sorted/") + QLatin1String(name)));
    }
    void init() { QSettings().clear(); }

    void walksToNormalisedPaths_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reached");
        QTest::newRow("doubled and trailing separators") << m_dir.path() + "//a//b/" << path("a/b");
        QTest::newRow("backslashes") << QString(m_dir.path() + "/a/b").replace('/', '\\') << path("a/b");
        QTest::newRow("a missing last folder ends at its parent") << path("a/zz") << path("a");
        QTest::newRow("a missing middle folder ends at the deepest") << path("a/zz/c") << path("a");
        QTest::newRow("the root") << "/"
                                  << "/";
    }
    void walksToNormalisedPaths()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reached);
        QTreeView view;
        auto *model = new KcMultiSelectableDirModel(&view);
        view.setModel(model);
        QVERIFY(waitRoot(*model));
        const QModelIndex index = walkTo(*model, typed);
        QVERIFY(index.isValid());
        QCOMPARE(index.data(KcDirModelItem::PathRole).toString(), reached);
    }

    // Folders are listed by name, case aside; hidden ones are not listed.
    void foldersListed_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("hidden left out") << "a" << QStringList{"b", "x"};
        QTest::newRow("by name") << "sorted" << QStringList{"alpha", "Beta", "c", "Delta", "x"};
    }
    void foldersListed()
    {
        QFETCH(QString, folder);
        QTreeView view;
        auto *model = new KcMultiSelectableDirModel(&view);
        view.setModel(model);
        QVERIFY(waitRoot(*model));
        const QModelIndex listed = walkTo(*model, path(folder));
        QStringList children;
        for (int row = 0; row < model->rowCount(listed); ++row)
            children << model->index(row, 0, listed).data().toString();
        QTEST(children, "children");
    }

    void checkStates()
    {
        QTreeView view;
        auto *model = new KcMultiSelectableDirModel(&view);
        view.setModel(model);
        QVERIFY(waitRoot(*model));
        const QModelIndex b = walkTo(*model, path("a/b"));
        QVERIFY(b.isValid());
        QSignalSpy loaded(model, &KcMultiSelectableDirModel::expandLoaded);
        view.expand(b);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(b), 1, kctest::waitMs(30000));
        const QModelIndex c = model->index(0, 0, b);

        // Checking b pushes into its expanded children; toggling c then
        // marks b as "checked, changed below".
        QVERIFY(model->setData(b, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(c.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->selectedPaths(), (QMap<QString, bool>{{path("a/b"), true}}));
        QVERIFY(model->setData(c, Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(b.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->selectedPaths(), (QMap<QString, bool>{{path("a/b"), false}}));

        // Without recursion only the toggled folder changes.
        model->recursive = false;
        QVERIFY(model->setData(b, Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(model->setData(b, Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(c.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(model->selectedPaths(), (QMap<QString, bool>{{path("a/b"), true}}));
    }

    void walkDuringTheRootListingStaysConsistent()
    {
        QTreeView view;
        auto *model = new KcMultiSelectableDirModel(&view);
        view.setModel(model);
        const QModelIndex b = walkTo(*model, path("a/b"));
        QVERIFY(b.isValid());
        QCOMPARE(b.data(KcDirModelItem::PathRole).toString(), path("a/b"));
        QCOMPARE(model->rowCount(b), 1);
        QCOMPARE(model->parent(b).data(KcDirModelItem::PathRole).toString(), path("a"));
    }

    // Home is shown selected: a path typed at once replaces it.
    void opensAtHomeWithoutAStoredPath()
    {
        KcFolderSelector selector;
        auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), QDir::homePath(), kctest::waitMs(30000));
        QCOMPARE(field->selectedText(), QDir::homePath());
    }

    void typedFolderIsRememberedEvenWhenCancelled()
    {
        {
            KcFolderSelector selector;
            auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
            QTRY_VERIFY_WITH_TIMEOUT(!field->text().isEmpty(), kctest::waitMs(30000));
            field->setText(path("a/x"));
            // The folder is remembered when its check answers.
            QTRY_COMPARE_WITH_TIMEOUT(QSettings().value(PathKey).toString(), path("a/x"),
                                      kctest::waitMs(30000));
            selector.reject();
        }
        QCOMPARE(QSettings().value(PathKey).toString(), path("a/x"));
        KcFolderSelector again;
        auto *field = again.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), path("a/x"), kctest::waitMs(30000));
    }

    void clickedFolderFillsTheFieldWithoutRememberingIt()
    {
        QSettings().setValue(PathKey, path("a"));
        KcFolderSelector selector;
        auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
        QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection(), kctest::waitMs(30000));
        const QModelIndex a = tree->selectionModel()->selectedIndexes().first();
        QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(a), 2, kctest::waitMs(30000));
        QMetaObject::invokeMethod(&selector, "onLineEditPathFocusLost");
        const QModelIndex child = tree->model()->index(0, 0, a);
        tree->selectionModel()->select(child, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(field->text(), child.data(KcDirModelItem::PathRole).toString());
        QCOMPARE(QSettings().value(PathKey).toString(), path("a"));
    }

    void okGivesTheTickedFoldersAndTheRecursiveSwitch()
    {
        QSettings().setValue(PathKey, path("a"));
        KcFolderSelector selector;
        auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
        QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection(), kctest::waitMs(30000));
        const QModelIndex a = tree->selectionModel()->selectedIndexes().first();
        QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(a), 2, kctest::waitMs(30000));
        selector.findChild<QCheckBox *>(QStringLiteral("chkRecursive"))->setChecked(false);
        for (int row = 0; row < 2; ++row)
            tree->model()->setData(tree->model()->index(row, 0, a), Qt::Checked, Qt::CheckStateRole);
        selector.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        QCOMPARE(selector.result(), int(QDialog::Accepted));
        QCOMPARE(selector.selectedPaths().keys(), (QStringList{path("a/b"), path("a/x")}));
        QVERIFY(!selector.isRecursive());
    }

    // Enter in the path field accepts with the user's ticks; it never runs
    // the buttons that change them.
    void enterInThePathFieldAccepts()
    {
        QSettings().setValue(PathKey, path("a"));
        KcFolderSelector selector;
        selector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&selector));
        auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
        auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection(), kctest::waitMs(30000));
        const QModelIndex a = tree->selectionModel()->selectedIndexes().first();
        QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(a), 2, kctest::waitMs(30000));
        for (int row = 0; row < 2; ++row)
            tree->model()->setData(tree->model()->index(row, 0, a), Qt::Checked, Qt::CheckStateRole);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(selector.result(), int(QDialog::Accepted));
        QVERIFY(!selector.isVisible());
        QCOMPARE(selector.selectedPaths().keys(), (QStringList{path("a/b"), path("a/x")}));
    }

    // With nothing ticked, OK adds the folder the path field shows, typed or
    // highlighted; with no folder there it stays open.
    void okWithNothingTickedTakesTheShownFolder()
    {
        KcFolderSelector selector;
        auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
        auto *ok = selector.findChild<QPushButton *>(QStringLiteral("btnOk"));
        QTRY_VERIFY_WITH_TIMEOUT(!field->text().isEmpty(), kctest::waitMs(30000));

        field->setText(path("a/nothing"));
        ok->click();
        QCOMPARE(selector.result(), int(QDialog::Rejected));

        field->setText(path("a/x") + QLatin1Char('/'));
        QTRY_COMPARE_WITH_TIMEOUT(selector.selectedPaths(), (QMap<QString, bool>{{path("a/x"), true}}),
                                  kctest::waitMs(30000));

        // The tree follows the typing; a click on another folder shows it.
        QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                     tree->selectionModel()->selectedIndexes().first().data(
                                         KcDirModelItem::PathRole) == path("a/x"),
                                 kctest::waitMs(30000));
        QMetaObject::invokeMethod(&selector, "onLineEditPathFocusLost");
        const QModelIndex a = tree->selectionModel()->selectedIndexes().first().parent();
        for (int row = 0; row < tree->model()->rowCount(a); ++row) {
            const QModelIndex child = tree->model()->index(row, 0, a);
            if (child.data(KcDirModelItem::PathRole) == path("a/b"))
                tree->selectionModel()->select(child, QItemSelectionModel::ClearAndSelect);
        }
        QCOMPARE(field->text(), path("a/b"));
        ok->click();
        QCOMPARE(selector.result(), int(QDialog::Accepted));
        QCOMPARE(selector.selectedPaths(), (QMap<QString, bool>{{path("a/b"), true}}));
    }

    // A mount that does not answer (a dead network share) holds neither the
    // opening nor the dialog: every mount but the root's and one folder's
    // listing stall, yet the dialog opens at once, lists the root file
    // system, walks and answers, checks no typed path on the GUI thread, and
    // closes without waiting for them.
    void aMountThatDoesNotAnswerHoldsNothing()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("stalled/inside")));
        const QString stalled = path("stalled");
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        QAtomicInt held;
        QAtomicInt checkedAside;
        KcDirModelConcurentHelper::beforeTouching = [&](const QString &touched, bool mount) {
            const bool inStalled = touched == stalled || touched.startsWith(stalled + QLatin1Char('/'));
            if (touched == stalled)
                held.ref();
            if (touched == path("stalled/inside") && QThread::currentThread() != qApp->thread())
                checkedAside.ref();
            if ((mount && touched != QLatin1String("/")) || inStalled)
                answered.wait();
        };
        const auto release = qScopeGuard([&] {
            answer.set_value();
            QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0,
                                      kctest::waitMs(30000));
            KcDirModelConcurentHelper::beforeTouching = nullptr;
        });
        QElapsedTimer opening;
        opening.start();
        {
            KcFolderSelector selector;
            QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
            selector.show();
            auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
            auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
            QTRY_COMPARE_WITH_TIMEOUT(field->text(), QDir::homePath(), kctest::waitMs(30000));
            // The folder holding the stalled one: its listing is asked for.
            field->setText(m_dir.path());
            QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                         tree->selectionModel()->selectedIndexes().first().data(
                                             KcDirModelItem::PathRole) == m_dir.path(),
                                     kctest::waitMs(30000));
            tree->expand(tree->selectionModel()->selectedIndexes().first());
            QTRY_VERIFY_WITH_TIMEOUT(held.loadRelaxed() > 0, kctest::waitMs(30000));
            // Still answering: another folder is walked to and listed.
            field->setText(path("a/b"));
            QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                         tree->selectionModel()->selectedIndexes().first().data(
                                             KcDirModelItem::PathRole) == path("a/b"),
                                     kctest::waitMs(30000));
            QCOMPARE(tree->model()->rowCount(tree->selectionModel()->selectedIndexes().first()), 1);

            // A path typed inside the stalled folder returns at once; its
            // check never answers, so OK takes the ticks as they stand.
            QElapsedTimer typing;
            typing.start();
            field->setText(path("stalled/inside"));
            QVERIFY2(typing.elapsed() < 1000, qPrintable(QString::number(typing.elapsed())));
            QTRY_VERIFY_WITH_TIMEOUT(checkedAside.loadRelaxed() > 0, kctest::waitMs(30000));
            field->setText(path("a"));
            QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                         tree->selectionModel()->selectedIndexes().first().data(
                                             KcDirModelItem::PathRole) == path("a"),
                                     kctest::waitMs(30000));
            const QModelIndex a = tree->selectionModel()->selectedIndexes().first();
            QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(a), 2, kctest::waitMs(30000));
            auto *ok = selector.findChild<QPushButton *>(QStringLiteral("btnOk"));
            ok->click();
            QCOMPARE(selector.result(), int(QDialog::Rejected));
            tree->model()->setData(tree->model()->index(0, 0, a), Qt::Checked, Qt::CheckStateRole);
            ok->click();
            QCOMPARE(selector.result(), int(QDialog::Accepted));
            QCOMPARE(selector.selectedPaths(), (QMap<QString, bool>{{path("a/b"), true}}));
            opening.restart();
        }
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
    }

    // A row's box is empty when unticked, highlighted or not, and holds a
    // tick when ticked; in a dark palette the style's own box is a solid
    // square of the base colour on the highlight.
    void checkBoxReadsAlikeOnEveryRow_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("unticked") << false << false;
        QTest::newRow("unticked, highlighted") << false << true;
        QTest::newRow("ticked, highlighted") << true << true;
    }
    void checkBoxReadsAlikeOnEveryRow()
    {
        QFETCH(bool, ticked);
        QFETCH(bool, highlighted);
        QStandardItemModel model;
        auto *row = new QStandardItem(QStringLiteral("Music"));
        row->setCheckable(true);
        row->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        model.appendRow(row);
        QTreeView view;
        QPalette dark = view.palette();
        dark.setColor(QPalette::Base, QColor(28, 29, 33));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(0, 150, 200));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        view.setPalette(dark);
        view.setModel(&model);
        auto *delegate = new BoxProbe(&view);
        view.setItemDelegate(delegate);
        view.resize(240, 80);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (highlighted)
            view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
        const QImage shot = view.viewport()->grab().toImage();
        const QRect box = delegate->box(view, model.index(0, 0));
        const QRect inside = box.adjusted(3, 3, -3, -3);
        // The row's own colour, give or take the style's shading.
        const QColor background = highlighted ? dark.color(QPalette::Highlight) : dark.color(QPalette::Base);
        const auto plainAt = [&](int x, int y) {
            const QColor pixel = shot.pixelColor(x, y);
            return std::abs(pixel.red() - background.red()) <= 8 &&
                   std::abs(pixel.green() - background.green()) <= 8 &&
                   std::abs(pixel.blue() - background.blue()) <= 8;
        };
        int inked = 0;
        int plain = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                inked += qGray(shot.pixel(x, y)) > 160;
                plain += plainAt(x, y);
            }
        }
        if (ticked) {
            QVERIFY2(inked > 3, qPrintable(QString::number(inked)));
        } else {
            QCOMPARE(inked, 0);
            QCOMPARE(plain, inside.width() * inside.height());
        }
    }
};

QTEST_MAIN(TestKcFolderSelector)
#include "tst_kcfolderselector.moc"
