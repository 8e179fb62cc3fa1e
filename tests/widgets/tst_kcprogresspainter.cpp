// The progress painter: which rows it keeps and how it draws them.
#include "widgets/kcprogresspainter.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

class TestKcProgressPainter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsComeAndGo()
    {
        qint64 now = 1000;
        KcProgressPainter painter;
        painter.clock = [&now] { return now; };
        QWidget target;
        target.resize(300, 100);
        painter.setWidget(&target);
        painter.expireSeconds = 10;
        painter.setProgress(1, {10, 3, QStringLiteral("one"), 7});
        painter.setProgress(2, {10, 3, QStringLiteral("two"), 7});
        QVERIFY(painter.hasRows(7));
        // A finished report removes its row; an unknown finished key changes nothing.
        painter.setProgress(1, {10, 10, QString(), 7});
        painter.setProgress(9, {5, 5, QString(), 7});
        now += 11;
        painter.removeExpired();
        QVERIFY(!painter.hasRows(7));

        painter.expireSeconds = -1;
        painter.setProgress(3, {10, 4, QString(), 8});
        now += 100000;
        painter.removeExpired();
        QVERIFY(painter.hasRows(8));
        painter.removeOwners([](quint64 owner) { return owner != 8; });
        QVERIFY(!painter.hasRows(8));

        painter.removeFinished = false;
        painter.setProgress(4, {10, 10, QString(), 8});
        QVERIFY(painter.hasRows(8));
    }

    void drawsTheRowsOfOneOwnerFromTheBottom()
    {
        KcProgressPainter painter;
        QWidget target;
        target.resize(300, 100);
        painter.setWidget(&target);
        painter.backgroundBrush = QBrush(Qt::white);
        painter.chunkBrush = QBrush(Qt::red);
        painter.framePen = QPen(Qt::black);
        painter.setProgress(1, {100, 50, QString(), 7});
        painter.setProgress(2, {100, 10, QString(), 8});
        painter.setProgress(3, {100, 90, QStringLiteral("Reading..."), 7});
        QImage image(300, 100, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QPainter on(&image);
        painter.paint(&on, 7);
        on.end();
        // Rows of 24 px from the bottom: key 1 at 76-99, key 3 at 52-75; the
        // other owner's row leaves no gap, so 28-51 stays untouched.
        QCOMPARE(QColor(image.pixel(150, 40)), QColor(Qt::blue));
        QCOMPARE(QColor(image.pixel(5, 98)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(20, 88)), QColor(Qt::red));    // 50 % of the bar, near its left end
        QCOMPARE(QColor(image.pixel(240, 88)), QColor(Qt::white)); // right of 50 %
        QCOMPARE(QColor(image.pixel(230, 64)), QColor(Qt::red));   // 90 % row above
    }
};

QTEST_MAIN(TestKcProgressPainter)
#include "tst_kcprogresspainter.moc"
