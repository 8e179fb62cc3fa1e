#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/kcplayersettingsdialog.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/runtool.h"

// The settings dialog as the X server sees it: an undecorated utility
// window of 700 x 600 with the banner across its top, and pictures of three
// pages for a person to look at.
class TestX11SettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
};

void TestX11SettingsDialog::window()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    qApp->setStyleSheet(
        QStringLiteral("#buttonsFrame {background-image: url(:/Images/KestrellaButtonsBar.png);}"));
    KcPlayerSettingsDialog dialog;
    dialog.move(40, 40);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString id = QString::number(dialog.winId());
    const QString info = runTool("xwininfo", {"-id", id});
    QVERIFY2(info.contains(QRegularExpression("Width: 700\\b")) &&
                 info.contains(QRegularExpression("Height: 600\\b")),
             qPrintable(info));
    const QString properties = runTool("xprop", {"-id", id});
    QVERIFY2(properties.contains("_NET_WM_WINDOW_TYPE_UTILITY"), qPrintable(properties));
    // Motif hints: flags, functions, decorations (none).
    QVERIFY2(properties.contains(
                 QRegularExpression("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = 0x[0-9a-f]+, 0x[0-9a-f]+, 0x0")),
             qPrintable(properties));

    const QString shots = kctree::bin("/../screenshots");
    QDir().mkpath(shots);
    auto *tree = dialog.findChild<QTreeWidget *>();
    for (const char *page : {"General Settings", "Sound Engines", "Preferences"}) {
        tree->setCurrentItem(tree->findItems(page, Qt::MatchFixedString | Qt::MatchRecursive).value(0));
        QTest::qWait(200);
        QString name = QString::fromLatin1(page).toLower().replace(' ', '-');
        runTool("import", {"-window", id, shots + "/settings-" + name + ".png"});
    }
    // The banner, centred: the dialog's column x shows the banner's column
    // x + 250; the title is drawn lower down in the middle.
    const QImage shot(shots + "/settings-general-settings.png");
    QCOMPARE(shot.size(), QSize(700, 600));
    const QImage banner(QStringLiteral(":/Images/KestrellaHeader.png"));
    QCOMPARE(banner.size(), QSize(1200, 68));
    for (const QPoint &at : {QPoint(5, 1), QPoint(20, 30), QPoint(690, 60), QPoint(350, 20), QPoint(100, 67)})
        QCOMPARE(QColor(shot.pixel(at)), QColor(banner.pixel(at + QPoint(250, 0))));
    QVERIFY(QColor(shot.pixel(350, 70)) != QColor(banner.pixel(600, 67)));
}

QTEST_MAIN(TestX11SettingsDialog)
#include "tst_x11_settingsdialog.moc"
