// The real player's settings dialog under openbox (1280 x 1024), opened as a
// user opens it, from the menu of the player's title bar: it stands centred on
// the player and the windows docked to it, away from the screen's top edge,
// and shows the dark look with the player's style sheet in force: a dark
// settings tree with light entries, a dark page ground.

#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/runtool.h"
#include "tests/fixtures/windowmanager.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

namespace
{
bool xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(kctest::waitMs(20000)) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

int brightness(QRgb pixel)
{
    return qGray(pixel);
}
} // namespace

class TestX11PlayerDialogs : public QObject
{
    Q_OBJECT

    ProgramFolder folder;
    WindowManager manager;

    // The shown windows of the player larger than its 1 x 1 parent.
    QList<QRect> shownWindows() const { return shownWindowsOf(folder.player()->processId()); }

    // What the player shows, for a failure's message.
    QString shownNames() const
    {
        QStringList names;
        for (const QString &id : visibleWindowsOf(folder.player()->processId()))
            names << runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).trimmed() +
                         QLatin1Char(' ') + describe(windowGeometry(id));
        return names.join(QStringLiteral("; "));
    }

    QString shownWindow(const QString &name) const
    {
        return runTool(QStringLiteral("xdotool"),
                       {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                        QStringLiteral("--pid"), QString::number(folder.player()->processId()),
                        QStringLiteral("--name"), name})
            .trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = manager.startWith({"xdotool", "xwininfo", "import"}); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void settingsFromTheMenuCentredAndDark()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so")}));
        QVERIFY(folder.useShippedSkin());
        // The dialogs show for real: no recording of modal boxes.
        folder.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                              {QStringLiteral("KESTRELLA_MODAL_BOX_LOG"), QString()}};
        QVERIFY(folder.start());
        QVERIFY(folder.waitFor([this] { return shownWindows().size() == 3; }, 20000));
        QTest::qWait(500); // placed, the windows hold still
        QRect group, player;
        for (const QRect &window : shownWindows()) {
            group = group.united(window);
            if (player.isNull() || window.top() < player.top())
                player = window;
        }

        // The menu button of the player's title bar, then "Settings", the
        // fifth entry that can be chosen.
        const QPoint menuButton = player.topLeft() + QPoint(255, 8);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(menuButton.x()),
                         QString::number(menuButton.y()), QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY(folder.waitFor([this] { return shownWindows().size() == 4; }, 10000));
        QTest::qWait(500); // the menu takes the keyboard
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"),
                         QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                         QStringLiteral("Return")}));
        QString id;
        QVERIFY2(folder.waitFor(
                     [&] {
                         id = shownWindow(QStringLiteral("^Settings$"));
                         return !id.isEmpty() && !id.contains(QLatin1Char('\n'));
                     },
                     10000),
                 qPrintable(shownNames()));
        QTest::qWait(500); // mapped, placed and drawn

        const QRect dialog = windowGeometry(id);
        const QString where = describe(dialog) + QStringLiteral(" over ") + describe(group);
        QVERIFY2(dialog.top() > 0, qPrintable(where));
        QVERIFY2(qAbs(dialog.center().x() - player.center().x()) <= 3, qPrintable(where));
        QVERIFY2(qAbs(dialog.center().y() - group.center().y()) <= 3, qPrintable(where));

        QTemporaryDir pictures;
        const QString file = pictures.filePath(QStringLiteral("settings.png"));
        runTool(QStringLiteral("import"), {QStringLiteral("-window"), id, file});
        const QImage picture(file);
        QCOMPARE(picture.size(), dialog.size());
        // The tree's empty lower part, left; the page's empty lower part, right.
        const QPoint tree(100, picture.height() - 80), page(picture.width() - 200, picture.height() - 120);
        for (const QPoint &ground : {tree, page})
            QVERIFY2(brightness(picture.pixel(ground)) < 80,
                     qPrintable(QStringLiteral("%1,%2 is %3")
                                    .arg(ground.x())
                                    .arg(ground.y())
                                    .arg(QColor(picture.pixel(ground)).name())));
        // The tree's entries: light text on that dark ground.
        int lightest = 0;
        for (int y = 90; y < picture.height() / 2; ++y)
            for (int x = 40; x < 180; ++x)
                lightest = qMax(lightest, brightness(picture.pixel(x, y)));
        QVERIFY2(lightest > 180, qPrintable(QString::number(lightest)));

        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        QVERIFY(
            folder.waitFor([this] { return shownWindow(QStringLiteral("^Settings$")).isEmpty(); }, 10000));
        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11PlayerDialogs)
#include "tst_x11_playerdialogs.moc"
