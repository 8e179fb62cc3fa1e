/*
 * Opens the about box, lets the X tools find it by its title and confirm its size, and saves a
 * screenshot of it.
 */
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

#include "common/kcsystemfunctions.h"
#include "dialogs/kcaboutkestrelladialog.h"
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/runtool.h"

// The about box as a window manager sees it, and a picture of it for a
// person to look at.
class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void window();
};

void TestAboutBox::window()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    qApp->setStyleSheet(
        QStringLiteral("#buttonsFrame {background-image: url(:/Images/KestrellaButtonsBar.png);}"));
    KcAboutKestrellaDialog about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // With --sync the search waits until the window exists. A line break in the answer would mean
    // that several windows bear the title.
    const QString id = runTool("xdotool", {"search", "--sync", "--name", "^About Kestrella$"}).trimmed();
    QVERIFY2(!id.isEmpty() && !id.contains('\n'), qPrintable(id));
    const QString info = runTool("xwininfo", {"-id", id});
    QVERIFY2(info.contains(QRegularExpression("Width: 594\\b")) &&
                 info.contains(QRegularExpression("Height: 380\\b")),
             qPrintable(info));
    // Gives the window time to be painted before the picture is taken.
    QTest::qWait(200);
    // The path is relative to the build's program folder, so pictures land beside it.
    const QString shots = kctree::bin("/../screenshots");
    QDir().mkpath(shots);
    runTool("import", {"-window", id, shots + "/about.png"});
    QVERIFY(QFile::exists(shots + "/about.png"));
}

QTEST_MAIN(TestAboutBox)
#include "tst_x11_aboutbox.moc"
