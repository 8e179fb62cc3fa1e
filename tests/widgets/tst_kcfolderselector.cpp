// The folder tree model and the folder selector dialog over a fixture tree
// a/b/c, a/x and .hidden in a temporary folder, and over folders that never
// answer: those of a share, a mount of its own beside them.
#include "common/kcfilesystempool.h"
#include "common/kcplaintext.h"
#include "tests/fixtures/kcsharemount.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcdirmodelconcurenthelper.h"
#include "widgets/kcdirmodelitem.h"
#include "widgets/kcfolderselector.h"
#include "widgets/kcfoldertreedelegate.h"
#include "widgets/kcmultiselectabledirmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolTip>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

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

// Holds the jobs that touch one path, as a mount that does not answer holds
// them in the kernel, until released; released at the latest when it goes,
// once every job that may touch it has ended.
class StalledPath
{
public:
    // Stalls the jobs that touch path, or with onlyAside those that do not
    // run on the GUI thread.
    explicit StalledPath(const QString &path, bool onlyAside = false)
    {
        KcDirModelConcurentHelper::beforeTouching = [this, path, onlyAside](const QString &touched, bool) {
            if (touched != path || (onlyAside && QThread::currentThread() == qApp->thread()))
                return;
            ++held;
            answered.wait();
        };
    }
    ~StalledPath()
    {
        release();
        QElapsedTimer waited;
        waited.start();
        while (KcFileSystemPool::instance().pendingJobs() > 0 && waited.elapsed() < kctest::waitMs(30000))
            QTest::qWait(10);
        KcDirModelConcurentHelper::beforeTouching = nullptr;
    }
    void release()
    {
        std::call_once(once, [this] { answer.set_value(); });
    }

    // How many jobs touched the path.
    std::atomic<int> held{0};

private:
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::once_flag once;
};

// A share at path, a mount of its own holding the folder "inside", as long
// as it lives; refusal says why there is none.
class Share
{
public:
    explicit Share(const QString &path) : at(path)
    {
        QDir().mkpath(at);
        refusal = kctest::mountShare(at);
        if (refusal.isEmpty() && !QDir(at).mkpath(QStringLiteral("inside")))
            refusal = QStringLiteral("no folder inside");
    }
    ~Share() { kctest::unmountShare(at); }
    Share(const Share &) = delete;
    Share &operator=(const Share &) = delete;

    QString refusal;

private:
    QString at;
};

bool shows(const QTreeView *tree, const QString &folder)
{
    return tree->selectionModel()->hasSelection() &&
           tree->selectionModel()->selectedIndexes().first().data(KcDirModelItem::PathRole) == folder;
}

// The child program of quitLeavesAStalledListingBehind: opens the folder
// selector at folder, whose subfolder "stalled" never answers, closes it
// once that listing has stalled, says "stalled" and quits.
int quitWhileStalled(int argc, char **argv, const QString &folder)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("KestrellaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_kcfolderselector_quit"));
    QSettings().setValue(PathKey, folder);
    static std::atomic<bool> stalled{false};
    static QString inStalled;
    inStalled = folder + QStringLiteral("/stalled");
    KcDirModelConcurentHelper::beforeTouching = [](const QString &touched, bool) {
        if (touched != inStalled)
            return;
        stalled = true;
        // In the kernel for good: nothing wakes it.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    };
    {
        KcFolderSelector selector;
        selector.show();
        if (!QTest::qWaitFor([] { return stalled.load(); }, kctest::waitMs(30000)))
            return 2;
    }
    std::puts("stalled");
    std::fflush(stdout);
    return 0;
}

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
    // opening nor the dialog: every mount but the root's and the listings of
    // the share stall, yet the dialog opens at once, lists the root file
    // system, walks and answers, checks no typed path on the GUI thread, and
    // closes without waiting for them.
    void aMountThatDoesNotAnswerHoldsNothing()
    {
        const Share share(path("stalled"));
        if (!share.refusal.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no share can be mounted here: ") + share.refusal));
        const QString stalled = path("stalled");
        std::promise<void> answer;
        const std::shared_future<void> answered = answer.get_future().share();
        QAtomicInt held;
        // What would stall the GUI thread is counted instead of held: a
        // call that waited for it would never return.
        QAtomicInt heldGui;
        KcDirModelConcurentHelper::beforeTouching = [&](const QString &touched, bool mount) {
            const bool inStalled = touched == stalled || touched.startsWith(stalled + QLatin1Char('/'));
            if (((mount && touched != QLatin1String("/")) || inStalled) &&
                QThread::currentThread() == qApp->thread()) {
                heldGui.ref();
                return;
            }
            if (touched == stalled)
                held.ref();
            if ((mount && touched != QLatin1String("/")) || inStalled)
                answered.wait();
        };
        const auto release = qScopeGuard([&] {
            answer.set_value();
            QTRY_COMPARE_WITH_TIMEOUT(KcFileSystemPool::instance().pendingJobs(), 0, kctest::waitMs(30000));
            KcDirModelConcurentHelper::beforeTouching = nullptr;
        });
        {
            KcFolderSelector selector;
            QCOMPARE(heldGui.loadRelaxed(), 0);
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
            // check, which waits behind the share's stalled jobs, never
            // answers, so OK takes the ticks as they stand.
            auto *ok = selector.findChild<QPushButton *>(QStringLiteral("btnOk"));
            field->setText(path("stalled/inside"));
            QCOMPARE(heldGui.loadRelaxed(), 0);
            ok->click();
            QCOMPARE(selector.result(), int(QDialog::Rejected));
            QCOMPARE(QToolTip::text(),
                     kcplaintext::toolTip(QStringLiteral("\"%1\" has not answered yet; tick the folders to "
                                                         "add, or type another path")
                                              .arg(path("stalled/inside"))));
            field->setText(path("a"));
            QTRY_VERIFY_WITH_TIMEOUT(tree->selectionModel()->hasSelection() &&
                                         tree->selectionModel()->selectedIndexes().first().data(
                                             KcDirModelItem::PathRole) == path("a"),
                                     kctest::waitMs(30000));
            const QModelIndex a = tree->selectionModel()->selectedIndexes().first();
            QTRY_COMPARE_WITH_TIMEOUT(tree->model()->rowCount(a), 2, kctest::waitMs(30000));
            ok->click();
            QCOMPARE(selector.result(), int(QDialog::Rejected));
            tree->model()->setData(tree->model()->index(0, 0, a), Qt::Checked, Qt::CheckStateRole);
            ok->click();
            QCOMPARE(selector.result(), int(QDialog::Accepted));
            QCOMPARE(selector.selectedPaths(), (QMap<QString, bool>{{path("a/b"), true}}));
        }
        QCOMPARE(heldGui.loadRelaxed(), 0);
    }

    // A dead share in the folder the dialog opens at, opened as often as Qt's
    // pool has threads: its listing is started once, and Qt's pool, which
    // the GUI thread's image work waits on, stays free.
    void openingsOverAStalledListingLeaveQtsPoolFree()
    {
        const Share share(path("stalled"));
        if (!share.refusal.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no share can be mounted here: ") + share.refusal));
        StalledPath stalled(path("stalled"));
        QSettings().setValue(PathKey, m_dir.path());
        const int openings = std::max(8, QThreadPool::globalInstance()->maxThreadCount());
        for (int opening = 0; opening < openings; ++opening) {
            KcFolderSelector selector;
            selector.show();
            auto *tree = selector.findChild<QTreeView *>(QStringLiteral("treeView"));
            // Shown and expanded: its subfolders are asked for.
            QTRY_VERIFY_WITH_TIMEOUT(shows(tree, m_dir.path()), kctest::waitMs(30000));
            QVERIFY(tree->isExpanded(tree->selectionModel()->selectedIndexes().first()));
            QTRY_VERIFY_WITH_TIMEOUT(stalled.held.load() > 0, kctest::waitMs(30000));
        }
        QSemaphore ran;
        QThreadPool::globalInstance()->start([&ran] { ran.release(); });
        QVERIFY(ran.tryAcquire(1, kctest::waitMs(100)));
        QImage picture(2000, 2000, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkCyan);
        QCOMPARE(picture.scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation).size(),
                 QSize(500, 500));
        QCOMPARE(stalled.held.load(), 1);
    }

    // A typed path whose check never answers does not hold the check of a
    // folder typed after it; OK says the first has not answered.
    void aTypedFolderAfterAStalledCheckIsTaken()
    {
        const Share share(path("stalled"));
        if (!share.refusal.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no share can be mounted here: ") + share.refusal));
        const QString silent = path("stalled/inside");
        StalledPath stalled(silent, true);
        KcFolderSelector selector;
        selector.show();
        auto *field = selector.findChild<QLineEdit *>(QStringLiteral("lineEditPath"));
        auto *ok = selector.findChild<QPushButton *>(QStringLiteral("btnOk"));
        QTRY_VERIFY_WITH_TIMEOUT(!field->text().isEmpty(), kctest::waitMs(30000));
        field->setText(silent);
        QTRY_VERIFY_WITH_TIMEOUT(stalled.held.load() > 0, kctest::waitMs(30000));
        field->setText(path("a/x"));
        QTRY_COMPARE_WITH_TIMEOUT(selector.selectedPaths(), (QMap<QString, bool>{{path("a/x"), true}}),
                                  kctest::waitMs(30000));
        field->setText(silent);
        ok->click();
        QCOMPARE(selector.result(), int(QDialog::Rejected));
        QCOMPARE(
            QToolTip::text(),
            kcplaintext::toolTip(
                QStringLiteral("\"%1\" has not answered yet; tick the folders to add, or type another path")
                    .arg(silent)));
        field->setText(path("a/x"));
        QTRY_VERIFY_WITH_TIMEOUT(!selector.selectedPaths().isEmpty(), kctest::waitMs(30000));
        ok->click();
        QCOMPARE(selector.result(), int(QDialog::Accepted));
        QCOMPARE(QSettings().value(PathKey).toString(), path("a/x"));
    }

    // A quit while a listing stalls in the kernel ends at once, leaving it
    // behind.
    void quitLeavesAStalledListingBehind()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("stalled/inside")));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--quit-while-stalled"), m_dir.path()});
        const auto end = qScopeGuard([&] {
            child.kill();
            child.waitForFinished();
        });
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(kctest::waitMs(30000)), qPrintable(child.readAllStandardError()));
        QCOMPARE(child.readLine().trimmed(), QByteArray("stalled"));
        QVERIFY2(child.waitForFinished(kctest::waitMs(5000)), "the quit waits for the stalled listing");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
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

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--quit-while-stalled") == 0)
        return quitWhileStalled(argc, argv, QString::fromLocal8Bit(argv[2]));
    kctest::enterOwnMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestKcFolderSelector test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kcfolderselector.moc"
