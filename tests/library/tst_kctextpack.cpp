// Texts read from statements into shared blocks: the same texts as read
// alone, each terminated, safe to change and to keep after the pack.
#include "library/db/kcdatabase.h"
#include "library/db/kctextpack.h"
#include "sdk/kclocalfilename.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kdb;

class TestKcTextPack : public QObject
{
    Q_OBJECT

private:
    // Declared before the database, so it is destroyed after it, and the folder is removed only
    // once this reference to the database is gone.
    QTemporaryDir dir;
    QSharedPointer<KcDatabase> db;

    // The text bound and read back through one statement.
    QString readBack(const QString &text)
    {
        KcTransaction transaction(db);
        KcStatement &select = transaction.connection().statement("SELECT ?");
        KcStatement::Scope scope(select);
        select.bindText(text);
        select.step();
        // The result is built before the scope and the transaction end, so the text is taken while
        // the statement still stands on its row.
        return select.text(0);
    }

    // The address of the block's header, equal for texts that share one allocation. Copying the
    // argument shares the block too and does not change the address.
    static quintptr blockOf(QString text) { return quintptr(text.data_ptr().d_ptr()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = KcDatabase::open(dir.filePath(QStringLiteral("texts.db")));
    }

    void readsTheSameText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("/home/user/Music/Album/01 - Song.mp3");
        QTest::newRow("cyrillic and beyond the basic plane")
            << QStringLiteral("Кино — Группа крови \U0001F3B5");
        QTest::newRow("leading byte order mark, dropped") << QStringLiteral("\uFEFFtitle");
        QTest::newRow("file name that is not UTF-8")
            << KcLocalFileName::decode(QByteArrayView("/music/caf\xe9 \xff.mp3"));
        QTest::newRow("longer than a quarter block") << QString(1500, QLatin1Char('x'));
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("null") << QString();
    }

    void readsTheSameText()
    {
        QFETCH(QString, text);
        // No pack exists yet, so this is the ordinary reading that the packed one is measured
        // against.
        const QString alone = readBack(text);
        QString packed;
        {
            // Not handed to readBack: a pack takes effect by being the current one while it lives.
            KcTextPack pack;
            packed = readBack(text);
        }
        QCOMPARE(packed, alone);
        // QCOMPARE above takes null and empty as equal, so the difference between those two rows
        // is checked here.
        QCOMPARE(packed.isNull(), text.isNull());
        QCOMPARE(packed.utf16()[packed.size()], u'\0');
    }

    // Many short texts share a few blocks that outlive the pack; changing one
    // leaves its neighbours alone, also once it is the last text of its block.
    void textsShareBlocksAndStayApart()
    {
        QStringList texts;
        {
            KcTextPack pack;
            for (int i = 0; i < 300; ++i)
                texts << readBack(QStringLiteral("Song title %1").arg(i));
        }
        QCOMPARE(blockOf(texts[0]), blockOf(texts[1]));
        // 300 titles are too many for one block, so the first and the last lie in different ones.
        QVERIFY(blockOf(texts[0]) != blockOf(texts[299]));

        // Growing in place would write over "Song title 1", which may follow directly in the
        // block.
        texts[0].append(QStringLiteral(" (live)"));
        texts[2][0] = QLatin1Char('s');
        for (int i = 3; i < 300; ++i)
            QCOMPARE(texts[i], QStringLiteral("Song title %1").arg(i));
        QCOMPARE(texts[0], QStringLiteral("Song title 0 (live)"));
        QCOMPARE(texts[1], QStringLiteral("Song title 1"));

        QString last = texts[299];
        // Leaves "last" as the only holder of its block. A QString that shares with nobody may
        // change its text in place, so appending has to work in this state too.
        texts.clear();
        last.append(QStringLiteral(" and more"));
        QCOMPARE(last, QStringLiteral("Song title 299 and more"));
    }

    void innerPackIsCurrentUntilItEnds()
    {
        QCOMPARE(KcTextPack::current(), nullptr);
        KcTextPack outer;
        {
            KcTextPack inner;
            QCOMPARE(KcTextPack::current(), &inner);
        }
        // The end of the inner pack brings back the outer one, not null.
        QCOMPARE(KcTextPack::current(), &outer);
    }
};

QTEST_GUILESS_MAIN(TestKcTextPack)
#include "tst_kctextpack.moc"
