/*
 * Checks the header strip by its pixels and by its close button. For the painting, the widget is
 * rendered into an image and compared with the banner picture: without a title, with one, and
 * wider than the picture. For the button, a real click has to reject the dialog, whether the strip
 * lies directly on it or inside a panel.
 */
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "dialogs/kckestrellaheaderwidget.h"

// The banner strip of the dialogs without a title bar.
class TestKcKestrellaHeaderWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bannerIsCentredAndTitleSitsAtTheBottom();
    void closeButtonRejectsTheDialog_data();
    void closeButtonRejectsTheDialog();
};

namespace
{
// The white ground makes a spot that the widget leaves unpainted stand out in the comparisons.
QImage render(KcKestrellaHeaderWidget &header)
{
    QImage image(header.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    header.render(&image);
    return image;
}
} // namespace

void TestKcKestrellaHeaderWidget::bannerIsCentredAndTitleSitsAtTheBottom()
{
    const QImage banner(QStringLiteral(":/Images/KestrellaHeader.png"));
    QCOMPARE(banner.size(), QSize(1200, 68));
    KcKestrellaHeaderWidget header;
    QCOMPARE(header.minimumHeight(), 68);
    QCOMPARE(header.maximumHeight(), 68);
    header.resize(560, 68);
    const QImage plain = render(header);
    // The picture is 1200 wide and the strip 560, so (1200 - 560) / 2 = 320 columns are cut off at
    // the left.
    for (int y : {10, 40, 67})
        QCOMPARE(plain.pixel(0, y), banner.pixel(320, y));

    header.setTitle(QStringLiteral("X"));
    const QImage titled = render(header);
    int lightest = 0;
    for (int y = 0; y < 68; ++y) {
        for (int x = 0; x < 560; ++x) {
            // Pixels that equal the untitled image are banner; what is left is the title's text.
            if (titled.pixel(x, y) == plain.pixel(x, y))
                continue;
            // The text has to stay in rows 46 to 61 and close to column 280, the middle of 560.
            QVERIFY2(y >= 46 && y <= 61 && qAbs(x - 280) < 12,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            lightest = qMax(lightest, qGray(titled.pixel(x, y)));
        }
    }
    // Light on the banner's dark ground.
    QVERIFY2(lightest >= qGray(QColor(140, 146, 156).rgb()) - 10, qPrintable(QString::number(lightest)));

    header.resize(1400, 68);
    const QImage wide = render(header);
    // On 1400 pixels the banner starts at (1400 - 1200) / 2 = 100; column 99 shows the palette's
    // window colour.
    QCOMPARE(wide.pixel(100, 10), banner.pixel(0, 10));
    QCOMPARE(wide.pixel(99, 10), header.palette().window().color().rgb());
}

void TestKcKestrellaHeaderWidget::closeButtonRejectsTheDialog_data()
{
    QTest::addColumn<bool>("nested");
    QTest::newRow("strip on the dialog") << false;
    QTest::newRow("strip inside a panel") << true;
}

void TestKcKestrellaHeaderWidget::closeButtonRejectsTheDialog()
{
    QFETCH(bool, nested);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    QWidget *host = &dialog;
    if (nested) {
        // With a panel in between, the strip's parent is not the dialog, so the button has to find
        // the dialog further up.
        host = new QWidget(&dialog);
        host->setLayout(new QVBoxLayout);
        layout->addWidget(host);
    }
    auto *header = new KcKestrellaHeaderWidget(host);
    host->layout()->addWidget(header);
    dialog.resize(560, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *button = header->findChild<QAbstractButton *>();
    QCOMPARE(button->size(), QSize(21, 19));
    // The top right corner, 40 by 30 pixels, in the header's own coordinates.
    const QRect corner(header->width() - 40, 0, 40, 30);
    QVERIFY2(corner.contains(button->geometry()),
             qPrintable(QStringLiteral("%1,%2").arg(button->x()).arg(button->y())));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestKcKestrellaHeaderWidget)
#include "tst_kckestrellaheaderwidget.moc"
