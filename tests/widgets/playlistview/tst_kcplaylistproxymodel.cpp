// The playlist view's quick filter over a long list: typed a letter at a
// time, each needle shows exactly the rows holding it, also when the pass
// of a needle runs in slices and rows come or go while it runs.
#include "tests/fixtures/kctesttime.h"
#include "widgets/kcplaylistproxymodel.h"

#include <QStringListModel>
#include <QTest>

namespace
{

QStringList rowTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QStringLiteral("Artist %1 - Song Title %2").arg(i % 97).arg(i));
    return texts;
}

QStringList shown(const QAbstractItemModel &proxy)
{
    QStringList texts;
    for (int row = 0; row < proxy.rowCount(); ++row)
        texts.append(proxy.index(row, 0).data().toString());
    return texts;
}

QStringList expected(const QStringList &texts, const QString &needle)
{
    QStringList kept;
    for (const QString &text : texts) {
        if (text.contains(needle, Qt::CaseInsensitive))
            kept.append(text);
    }
    return kept;
}

void settle(const KcPlaylistProxyModel &proxy)
{
    QTRY_VERIFY_WITH_TIMEOUT(!proxy.filtering(), kctest::waitMs(60000));
}

} // namespace

class TestKcPlaylistProxyModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedWord_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("short") << 50;
        QTest::newRow("long") << 200000;
    }

    // Each letter narrows the last result; a deleted letter widens it
    // again; the cleared filter shows every row.
    void typedWord()
    {
        QFETCH(int, rows);
        const QStringList texts = rowTexts(rows);
        QStringListModel source(texts);
        KcPlaylistProxyModel proxy;
        proxy.setFilterRole(Qt::DisplayRole);
        proxy.setSourceModel(&source);
        for (const char *needle : {"t", "ti", "tITle 1", "title 12", "title 1", "7 - song"}) {
            proxy.setNeedle(QString::fromLatin1(needle));
            settle(proxy);
            QCOMPARE(shown(proxy), expected(texts, QString::fromLatin1(needle)));
        }
        proxy.setNeedle(QString());
        QVERIFY(!proxy.filtering());
        QCOMPARE(proxy.rowCount(), rows);
    }

    // Rows that come or go during a pass, or between two letters, are
    // filtered like the others.
    void rowsChangeDuringThePass()
    {
        QStringList texts = rowTexts(200000);
        QStringListModel source(texts);
        KcPlaylistProxyModel proxy;
        proxy.setFilterRole(Qt::DisplayRole);
        proxy.setSourceModel(&source);
        proxy.setNeedle(QStringLiteral("title 3"));
        settle(proxy);
        proxy.setNeedle(QStringLiteral("title 33"));
        source.removeRows(0, 1000);
        texts.remove(0, 1000);
        source.insertRows(0, 1);
        source.setData(source.index(0, 0), QStringLiteral("New title 33"));
        texts.prepend(QStringLiteral("New title 33"));
        settle(proxy);
        QCOMPARE(shown(proxy), expected(texts, QStringLiteral("title 33")));
        proxy.setNeedle(QStringLiteral("title 333"));
        settle(proxy);
        QCOMPARE(shown(proxy), expected(texts, QStringLiteral("title 333")));
    }
};

QTEST_MAIN(TestKcPlaylistProxyModel)
#include "tst_kcplaylistproxymodel.moc"
