// The file-system list model: kinds, the up entry, the order of a listing,
// refused paths, roles, and readings that never answer.
#include "common/kcfilesystempool.h"
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcfilesystemlistmodel.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <future>

using Kind = KcFileSystemEntry::Kind;
using Role = KcFileSystemListModel::Role;

// Runs the list model against a real temporary folder and checks what each listing shows. Readings
// are asynchronous: a test asks for a path, then waits for listingDone, which carries the path and
// whether it is now shown. The tests share one fixture folder, built once before them, so their
// row counts depend on exactly what initTestCase creates. The last test replaces the model's
// static beforeReading hook to hold a reading open, and has to restore it before its locals go.
class TestKcFileSystemListModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Scans the rows for an exact, case-sensitive match on the display text. With no match it
    // returns an invalid index, which callers use to prove absence. Use the index before the next
    // listing resets the model.
    QModelIndex byName(const KcFileSystemListModel &model, const QString &name)
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row).data().toString() == name)
                return model.index(row);
        return {};
    }

    // Reads path and answers whether it is shown now; false also when the
    // reading does not answer.
    static bool show(KcFileSystemListModel &model, const QString &path)
    {
        // The spy is set up before the request, so an answer given during the call is not missed.
        QSignalSpy done(&model, &KcFileSystemListModel::listingDone);
        if (!model.setCurrentPath(path))
            return false;
        // Answers for other paths are skipped: a reading asked for earlier may still report first.
        // Each signal starts the timeout afresh.
        while (done.isEmpty() || done.last().at(0).toString() != path) {
            if (!done.wait(kctest::waitMs(30000)))
                return false;
        }
        return done.last().at(1).toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDir dir(m_dir.path());
        QVERIFY(dir.mkdir(QStringLiteral("folder")));
        QFile file(dir.filePath(QStringLiteral("song.mp3")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
        // Closing flushes the five bytes to disk, so that a listing reads size 5.
        file.close();
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("song.mp3")), dir.filePath(QStringLiteral("file-link"))));
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("folder-link"))));
        QFile hidden(dir.filePath(QStringLiteral(".hidden")));
        QVERIFY(hidden.open(QIODevice::WriteOnly));
    }

    void kindsAndRoles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("size");
        QTest::newRow("file") << "song.mp3" << int(Kind::File) << qint64(5);
        QTest::newRow("folder") << "folder" << int(Kind::Folder) << qint64(-1);
        // A link to a file keeps its own kind but reports its target's size, here the 5 bytes of
        // song.mp3. A link to a folder counts as a folder outright.
        QTest::newRow("link to a file") << "file-link" << int(Kind::Link) << qint64(5);
        QTest::newRow("link to a folder") << "folder-link" << int(Kind::Folder) << qint64(-1);
    }
    void kindsAndRoles()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(qint64, size);
        KcFileSystemListModel model;
        QVERIFY(show(model, m_dir.path()));
        const QModelIndex index = byName(model, name);
        QVERIFY(index.isValid());
        QCOMPARE(index.data(int(Role::Kind)).toInt(), kind);
        QCOMPARE(index.data(int(Role::Path)).toString(), m_dir.filePath(name));
        // A size of -1 in the table means that the size is not checked for that row.
        if (size >= 0)
            QCOMPARE(index.data(int(Role::Size)).toLongLong(), size);
        // Exactly one of the three predicates holds for each row, so folder-link must answer true
        // to isDir and false to isLink.
        QCOMPARE(KcFileSystemListModel::isDir(index), kind == int(Kind::Folder));
        QCOMPARE(KcFileSystemListModel::isFile(index), kind == int(Kind::File));
        QCOMPARE(KcFileSystemListModel::isLink(index), kind == int(Kind::Link));
        // Unknown roles and columns beyond the first must give invalid results, not stale or
        // default data.
        QVERIFY(!index.data(int(Role::Kind) + 1).isValid());
        QVERIFY(!index.data(Qt::ToolTipRole).isValid());
        QVERIFY(!model.index(index.row(), 1).isValid());
    }

    void listingSkipsHiddenAndDotButKeepsTheUpEntry()
    {
        KcFileSystemListModel model;
        QVERIFY(show(model, m_dir.path()));
        // The five rows are "..", folder, folder-link, song.mp3 and file-link.
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(!byName(model, QStringLiteral(".hidden")).isValid());
        QVERIFY(!byName(model, QStringLiteral(".")).isValid());
        const QModelIndex up = byName(model, QStringLiteral(".."));
        QVERIFY(KcFileSystemListModel::isDir(up));
        // The up entry's path is the folder with "/.." appended, not resolved. Moving there is
        // proved by finding the fixture folder's own name in the new listing.
        QCOMPARE(KcFileSystemListModel::filePath(up), m_dir.path() + QStringLiteral("/.."));
        QSignalSpy done(&model, &KcFileSystemListModel::listingDone);
        QVERIFY(model.moveByIndex(up));
        QVERIFY(done.wait(kctest::waitMs(30000)));
        QVERIFY(byName(model, QFileInfo(m_dir.path()).fileName()).isValid());
    }

    // Whatever order the file system keeps, the up entry comes first, then
    // the folders, then everything else, each by name without regard to case.
    void foldersFirstThenFilesByName()
    {
        QTemporaryDir dir;
        QDir root(dir.path());
        for (const char *folder : {"beta", "Alpha", "_misc", "10 live"})
            QVERIFY(root.mkdir(QString::fromLatin1(folder)));
        for (const char *file : {"b.mp3", "A.flac", "player.pid", "2 intro.ogg", "c.log"}) {
            QFile created(root.filePath(QString::fromLatin1(file)));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        KcFileSystemListModel model;
        QVERIFY(show(model, dir.path()));
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row).data().toString();
        // "_misc" before "Alpha" pins the case folding: an underscore sorts below lower-case
        // letters but above upper-case ones. "player.pid" and "c.log" show that files of other
        // types are listed too.
        QCOMPARE(names, QStringList({"..", "10 live", "_misc", "Alpha", "beta", "2 intro.ogg", "A.flac",
                                     "b.mp3", "c.log", "player.pid"}));
    }

    void rootHasNoUpEntry()
    {
        KcFileSystemListModel model;
        QVERIFY(show(model, QStringLiteral("/")));
        QVERIFY(!byName(model, QStringLiteral("..")).isValid());
    }

    void refusedPathsKeepTheListing()
    {
        KcFileSystemListModel model;
        QVERIFY(show(model, m_dir.path()));
        // Attached after the first listing, so that only resets caused by the calls below are
        // counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QVERIFY(!show(model, m_dir.filePath(QStringLiteral("song.mp3"))));
        QVERIFY(!model.setCurrentPath(QString()));
        QVERIFY(!model.moveByIndex(byName(model, QStringLiteral("song.mp3"))));
        QVERIFY(!model.moveByIndex(byName(model, QStringLiteral("file-link"))));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.rowCount(), 5);
        QSignalSpy done(&model, &KcFileSystemListModel::listingDone);
        QVERIFY(model.moveByIndex(byName(model, QStringLiteral("folder"))));
        QVERIFY(done.wait(kctest::waitMs(30000)));
        // An accepted move replaces the listing in a single reset.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 1); // only ".."
    }

    // A folder that does not answer (on a dead network share) holds neither
    // the GUI thread nor the next folder asked for, and its late answer
    // does not replace that folder's listing.
    void aFolderThatDoesNotAnswerHoldsNothing()
    {
        const QString dead = m_dir.filePath(QStringLiteral("folder"));
        std::promise<void> answer;
        // Shared, because more than one pool thread may wait on the same answer.
        const std::shared_future<void> answered = answer.get_future().share();
        // The answer is given in the body and again by the scope guard, and setting a promise
        // twice throws.
        std::once_flag once;
        const auto answerNow = [&] { std::call_once(once, [&] { answer.set_value(); }); };
        std::atomic<int> held{0};
        std::atomic<int> heldGui{0};
        KcFileSystemListModel::beforeReading = [&](const QString &path) {
            // The GUI thread is not held here: a call that waited would
            // never return, and is counted instead.
            if (path == dead && QThread::currentThread() == qApp->thread()) {
                ++heldGui;
                return;
            }
            if (path == dead) {
                ++held;
                answered.wait();
            }
        };
        // Runs on early failure too. The held reading is let go first, since pending jobs could
        // not drain otherwise, and the hook is cleared after them because it refers to this
        // function's locals.
        const auto release = qScopeGuard([&] {
            answerNow();
            QTRY_COMPARE_WITH_TIMEOUT(KcFileSystemPool::instance().pendingJobs(), 0, kctest::waitMs(30000));
            KcFileSystemListModel::beforeReading = nullptr;
        });
        KcFileSystemListModel model;
        QVERIFY(show(model, m_dir.path()));
        QSignalSpy done(&model, &KcFileSystemListModel::listingDone);
        // The old listing stays in place while the reading is held, so "folder" can be looked up
        // and asked for three times.
        for (int asked = 0; asked < 3; ++asked)
            QVERIFY(model.moveByIndex(byName(model, QStringLiteral("folder"))));
        QCOMPARE(heldGui.load(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(held.load(), 1, kctest::waitMs(30000));
        QCOMPARE(model.rowCount(), 5);
        QVERIFY(show(model, QStringLiteral("/")));
        // "tmp" serves as the mark that the root listing is the one shown.
        QVERIFY(byName(model, QStringLiteral("tmp")).isValid());
        answerNow();
        QTRY_COMPARE_WITH_TIMEOUT(KcFileSystemPool::instance().pendingJobs(), 0, kctest::waitMs(30000));
        // It was read once; asked for before "/", its answer is dropped and
        // the readings asked for after it are spared.
        QCOMPARE(held.load(), 1);
        // Delivers an answer still queued for the GUI thread; without this, a late replacement of
        // the listing could go unseen.
        QCoreApplication::processEvents();
        QVERIFY(byName(model, QStringLiteral("tmp")).isValid());
        // Only "/" reported: the three requests for the held folder must not signal at all.
        QCOMPARE(done.size(), 1);
    }
};

// The class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestKcFileSystemListModel)
#include "tst_kcfilesystemlistmodel.moc"
