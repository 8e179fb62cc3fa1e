// Dialogs open centred on the player's group under openbox, the window
// manager's frame included: a message box that fits itself to its text only
// as it is shown, a dialog with a title bar (alone and belonging to a
// window), Qt's own file dialog and a title-less dialog; a dialog the user then moves stays where it was put,
// and one the user resizes in its first second keeps its corner.
// A dialog of a player kept on top opens above it and stays above it when
// the player is raised.
#include "common/kcdialoglook.h"
#include "tests/fixtures/windowmanager.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace
{
// A player, equalizer and playlist column, away from the screen's centre.
const QRect Group(200, 150, 300, 564);

// The frame openbox draws around window: the window's own rectangle grown
// by the frame extents the window manager announces on it.
QRect framed(WId window)
{
    const QString id = QString::number(window);
    const QRect client = windowGeometry(id);
    const QStringList extents =
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")})
            .section(QLatin1Char('='), 1)
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(),
                           extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The managed windows from bottom to top, as openbox stacks them.
QList<WId> stacking()
{
    QList<WId> windows;
    const QString list = runTool(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    for (const QString &id : list.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

std::unique_ptr<QDialog> dialogOfKind(const QString &kind, QWidget *owner)
{
    if (kind == QLatin1String("message box"))
        return std::make_unique<QMessageBox>(
            QMessageBox::Question, QStringLiteral("Delete"),
            QStringLiteral("The file will be removed from the disk for good.\nDelete it all the same?"),
            QMessageBox::Yes | QMessageBox::No);
    if (kind == QLatin1String("file dialog")) {
        auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Add files"), QDir::homePath());
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        return dialog;
    }
    auto dialog = std::make_unique<QDialog>(kind.endsWith(QLatin1String("of a window")) ? owner : nullptr);
    dialog->setWindowTitle(QStringLiteral("New tab"));
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("Input name for new tab:")));
    layout->addWidget(new QLineEdit);
    if (kind == QLatin1String("title-less dialog"))
        dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    return dialog;
}
} // namespace

class TestX11KcDialogPlacer : public QObject
{
    Q_OBJECT

    WindowManager manager;

private Q_SLOTS:
    void initTestCase()
    {
        if (const QString missing = manager.startWith({"xwininfo", "xprop", "xdotool"}); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void centredWithItsFrame_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"message box", "titled dialog", "titled dialog of a window", "file dialog",
                                 "title-less dialog"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void centredWithItsFrame()
    {
        QFETCH(QString, kind);
        // The player's window, which a dialog may belong to.
        QWidget owner(nullptr, Qt::FramelessWindowHint);
        owner.setGeometry(Group.left(), Group.top(), Group.width(), 132);
        owner.show();
        std::unique_ptr<QDialog> dialog = dialogOfKind(kind, &owner);
        kcdialoglook::place(dialog.get(), Group);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kctest::waitMs(20000)));
        QRect frame;
        const auto centred = [&] {
            frame = framed(dialog->winId());
            const QPoint off = frame.center() - Group.center();
            return qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2;
        };
        QVERIFY2(QTest::qWaitFor(centred, kctest::waitMs(5000)),
                 qPrintable(describe(frame) + QStringLiteral(" on ") + describe(Group)));
        // Where the user puts it, it stays.
        dialog->move(frame.topLeft() + QPoint(40, 30));
        const QRect moved = frame.translated(40, 30);
        QVERIFY2(QTest::qWaitFor([&] { return framed(dialog->winId()) == moved; }, kctest::waitMs(5000)),
                 qPrintable(describe(framed(dialog->winId())) + QStringLiteral(" not ") + describe(moved)));
        QTest::qWait(300);
        QCOMPARE(framed(dialog->winId()), moved);
    }

    // The user grows the dialog through the window manager while the placer
    // still watches it: the corner stays where it was, the size as made.
    void resizedByTheUserKeepsItsCorner()
    {
        std::unique_ptr<QDialog> dialog = dialogOfKind(QStringLiteral("titled dialog"), nullptr);
        kcdialoglook::place(dialog.get(), Group);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), kctest::waitMs(20000)));
        QRect frame;
        QVERIFY(QTest::qWaitFor(
            [&] {
                frame = framed(dialog->winId());
                return qAbs((frame.center() - Group.center()).x()) <= 2 &&
                       qAbs((frame.center() - Group.center()).y()) <= 2;
            },
            kctest::waitMs(5000)));
        const QSize grown = dialog->size() + QSize(0, 194);
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(dialog->winId()),
                                            QString::number(grown.width()), QString::number(grown.height())});
        QVERIFY(QTest::qWaitFor([&] { return dialog->size() == grown; }, kctest::waitMs(5000)));
        // Past the placer's watch.
        QTest::qWait(3500);
        const QRect now = framed(dialog->winId());
        QVERIFY2(now.topLeft() == frame.topLeft() && now.height() == frame.height() + 194,
                 qPrintable(describe(now) + QStringLiteral(" from ") + describe(frame)));
    }

    // The dialog belongs to the hidden window that holds the player, as
    // the player's dialogs do, or to the player itself.
    void aboveAPlayerKeptOnTop_data()
    {
        QTest::addColumn<bool>("ofTheHiddenParent");
        QTest::newRow("of the hidden parent") << true;
        QTest::newRow("of the player") << false;
    }
    void aboveAPlayerKeptOnTop()
    {
        QFETCH(bool, ofTheHiddenParent);
        QWidget parent(nullptr, Qt::FramelessWindowHint);
        parent.resize(1, 1);
        parent.show();
        QWidget player(&parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        player.setGeometry(Group);
        player.show();
        QVERIFY(QTest::qWaitForWindowExposed(&player, kctest::waitMs(20000)));
        QDialog dialog(ofTheHiddenParent ? &parent : &player);
        dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
        dialog.resize(400, 300);
        kcdialoglook::place(&dialog, Group);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kctest::waitMs(20000)));
        const auto above = [&] {
            const QList<WId> windows = stacking();
            const qsizetype at = windows.indexOf(dialog.winId());
            return at >= 0 && windows.indexOf(player.winId()) >= 0 && at > windows.indexOf(player.winId());
        };
        QVERIFY2(QTest::qWaitFor(above, kctest::waitMs(5000)), "the dialog is under the player");
        // A click on the player raises it; its dialog stays above it.
        player.raise();
        player.activateWindow();
        QTest::qWait(kctest::waitMs(500));
        QVERIFY2(above(), "the raised player covers its dialog");
    }
};

QTEST_MAIN(TestX11KcDialogPlacer)
#include "tst_x11_kcdialogplacer.moc"
