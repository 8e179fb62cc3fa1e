// A first start with a fresh HOME under openbox (1280 x 1024): the three
// windows stack as one group, the equalizer under the player and the
// playlist under the equalizer, touching (no gap over 1 px) on one left edge,
// and the group stands in the middle of the screen.

#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/programfolder.h"
#include "tests/fixtures/runtool.h"
#include "tests/fixtures/windowmanager.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

class TestX11FirstStart : public QObject
{
    Q_OBJECT

    ProgramFolder folder;
    WindowManager manager;

    // The shown windows of the player larger than its 1 x 1 parent, top to
    // bottom.
    QList<QRect> shownWindows() const
    {
        QList<QRect> found = shownWindowsOf(folder.player()->processId());
        std::sort(found.begin(), found.end(),
                  [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
        return found;
    }

    // The windows stack touching on one left edge, the playlist as wide as
    // the player.
    static bool grouped(const QList<QRect> &windows)
    {
        if (windows.size() != 3)
            return false;
        for (int i = 1; i < 3; ++i) {
            const int gap = windows.at(i).top() - windows.at(i - 1).bottom() - 1;
            if (gap < 0 || gap > 1 || windows.at(i).left() != windows.at(0).left())
                return false;
        }
        return windows.at(2).width() == windows.at(0).width();
    }

    static void verifyGroup(const QList<QRect> &windows)
    {
        QCOMPARE(windows.size(), 3);
        const QRect &player = windows.at(0), &equalizer = windows.at(1), &playlist = windows.at(2);
        for (const auto &[upper, lower] : {std::pair{player, equalizer}, std::pair{equalizer, playlist}}) {
            const int gap = lower.top() - upper.bottom() - 1;
            QVERIFY2(gap >= 0 && gap <= 1,
                     qPrintable(QStringLiteral("gap of %1 px between %2,%3 %4x%5 and %6,%7")
                                    .arg(gap)
                                    .arg(upper.x())
                                    .arg(upper.y())
                                    .arg(upper.width())
                                    .arg(upper.height())
                                    .arg(lower.x())
                                    .arg(lower.y())));
            QCOMPARE(lower.left(), upper.left());
        }
        QCOMPARE(playlist.width(), player.width());
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = manager.startWith({"xdotool", "xwininfo"}); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    void theWindowsOpenAsOneCentredGroup()
    {
        QVERIFY(folder.make({kctree::bin("/plugins/bassengine.so"), kctree::bin("/plugins/tagprovider.so")}));
        QVERIFY(folder.useShippedSkin());
        folder.environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
        QVERIFY(folder.start());
        // Placed, the windows hold still (the window manager may take a moment).
        folder.waitFor([this] { return grouped(shownWindows()); }, 20000);
        const QList<QRect> windows = shownWindows();
        verifyGroup(windows);
        const QRect group = windows.at(0).united(windows.at(2));
        const QRect screen(0, 0, 1280, 1024);
        QVERIFY2(qAbs(group.center().x() - screen.center().x()) <= 1 &&
                     qAbs(group.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("group at %1,%2 %3x%4")
                                .arg(group.x())
                                .arg(group.y())
                                .arg(group.width())
                                .arg(group.height())));

        QCOMPARE(folder.quit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestX11FirstStart)
#include "tst_x11_firststart.moc"
