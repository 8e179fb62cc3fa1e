// The player's own pictures come with the widgets library, at the sizes the
// windows, the tray and the dialog header cut them by.
#include <QImage>
#include <QTest>

class TestKcWidgetImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesComeAtTheirSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("tray strip") << QStringLiteral(":/tray.png") << QSize(64, 16);
        QTest::newRow("small icon") << QStringLiteral(":/Images/MainIcon_16.png") << QSize(16, 16);
        QTest::newRow("large icon") << QStringLiteral(":/Images/MainIcon_32.png") << QSize(32, 32);
        QTest::newRow("close button") << QStringLiteral(":/Images/CloseButton.png") << QSize(84, 19);
    }

    void picturesComeAtTheirSizes()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QCOMPARE(image.size(), size);
        QVERIFY(image.hasAlphaChannel());
    }
};

QTEST_MAIN(TestKcWidgetImages)
#include "tst_kcwidgetimages.moc"
