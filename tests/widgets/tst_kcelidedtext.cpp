// Texts shortened to a width as the playlist rows, the labels and the
// creeping line show them: the same as Qt's whole-text elision, and an
// ellipsis for every cut.
#include "skins/kccoloredfont.h"
#include "widgets/kcelidedtext.h"

#include <QFontMetrics>
#include <QTest>

class TestKcElidedText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void likeQtsElision_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const QString words = QStringLiteral("The Long and Winding Road (Remastered) ");
        QTest::newRow("empty") << QString() << 100;
        QTest::newRow("fits") << QStringLiteral("Title") << 100;
        QTest::newRow("just over") << words << 60;
        QTest::newRow("narrow") << words << 3;
        QTest::newRow("a thousand words") << words.repeated(1000) << 300;
        QTest::newRow("no width") << words << 0;
    }
    void likeQtsElision()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFontMetrics metrics(KcColoredFont{});
        QCOMPARE(KcElidedText::elideRight(metrics, text, width),
                 width > 0 ? metrics.elidedText(text, Qt::ElideRight, width) : QString());
    }

    // Marks of no width could let a cut text fit whole: it still ends in the
    // ellipsis, and a pair of UTF-16 units is never split.
    void aCutTextShowsAsCut()
    {
        const QFontMetrics metrics(KcColoredFont{});
        const QString marks = QStringLiteral("a") + QString(1000, QChar(0x200B));
        const QString shown = KcElidedText::elideRight(metrics, marks, 50);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() <= 53);

        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString faces = QStringLiteral("a") + face.repeated(100);
        const QString cut = KcElidedText::elideRight(metrics, faces, 10);
        for (qsizetype i = 0; i < cut.size(); ++i)
            QVERIFY(!cut.at(i).isHighSurrogate() || (i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()));
    }
};

QTEST_MAIN(TestKcElidedText)
#include "tst_kcelidedtext.moc"
