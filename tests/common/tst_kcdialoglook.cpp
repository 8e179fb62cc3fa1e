// Where a dialog opens: centred on what a user sees as the player (the
// player window and the windows joined to it edge to edge), kept inside the
// screen's work area; the window it opens above; how it looks.
#include "common/kcdialoglook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

class TestKcDialogLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void group_data()
    {
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QRect>("expected");
        const QRect player(490, 230, 300, 132);
        const QRect equalizer(490, 362, 300, 132), playlist(490, 494, 300, 300);
        QTest::newRow("alone") << QList<QRect>() << player;
        QTest::newRow("docked column") << QList<QRect>{equalizer, playlist} << QRect(490, 230, 300, 564);
        // The playlist touches the player only through the equalizer.
        QTest::newRow("chain, listed far first")
            << QList<QRect>{playlist, equalizer} << QRect(490, 230, 300, 564);
        QTest::newRow("1 px gap joins")
            << QList<QRect>{equalizer.translated(0, 1)} << QRect(490, 230, 300, 265);
        QTest::newRow("2 px gap stays apart") << QList<QRect>{equalizer.translated(0, 2)} << player;
        QTest::newRow("far away") << QList<QRect>{QRect(1000, 800, 300, 132)} << player;
        QTest::newRow("side by side") << QList<QRect>{QRect(790, 230, 300, 132)} << QRect(490, 230, 600, 132);
    }

    void group()
    {
        QFETCH(QList<QRect>, others);
        QFETCH(QRect, expected);
        QCOMPARE(kcdialoglook::group(QRect(490, 230, 300, 132), others), expected);
    }

    void centred_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("topLeft");
        const QRect group(490, 230, 300, 564);
        QTest::newRow("on the group") << QSize(700, 600) << group << QPoint(290, 212);
        // Centred on the player alone it would reach above the screen.
        QTest::newRow("kept below the top") << QSize(700, 600) << QRect(490, 230, 300, 132) << QPoint(290, 0);
        QTest::newRow("kept left of the right edge")
            << QSize(400, 100) << QRect(1200, 500, 60, 60) << QPoint(880, 480);
        QTest::newRow("larger than the screen") << QSize(1400, 1100) << group << QPoint(0, 0);
    }

    void centred()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, anchor);
        QFETCH(QPoint, topLeft);
        QCOMPARE(kcdialoglook::centred(size, anchor, QRect(0, 0, 1280, 1024)).topLeft(), topLeft);
    }

    // A completer's list of suggestions, a window of its own, is as dark as
    // the dialog it belongs to.
    // A completer's list wears the look; one that completes inline has no
    // list, and its dialog still gets the look.
    void completerListIsDark()
    {
        QDialog dialog;
        auto *edit = new QLineEdit(&dialog);
        edit->setCompleter(new QCompleter(QStringList{QStringLiteral("music")}, &dialog));
        auto *inlineCompleter = new QCompleter(QStringList{QStringLiteral("radio")}, &dialog);
        inlineCompleter->setCompletionMode(QCompleter::InlineCompletion);
        (new QLineEdit(&dialog))->setCompleter(inlineCompleter);
        kcdialoglook::apply(&dialog);
        QCOMPARE(edit->completer()->popup()->palette().color(QPalette::Base),
                 kcdialoglook::palette().color(QPalette::Base));
        QCOMPARE(dialog.palette().color(QPalette::Window), kcdialoglook::palette().color(QPalette::Window));
    }

    // The lists that drop down from a dialog's combo boxes (a file dialog's
    // "Look in" and "Files of type") are windows of their own and still
    // dark, as are tooltips anywhere.
    void dropDownListsAndTooltipsAreDark()
    {
        kcdialoglook::prepareApplication(*qApp);
        QDialog dialog;
        auto *combo = new QComboBox(&dialog);
        combo->addItems({QStringLiteral("Audio files (*.mp3)"), QStringLiteral("All files (*)")});
        kcdialoglook::apply(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        combo->showPopup();
        QWidget *popup = combo->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        const QPalette dark = kcdialoglook::palette();
        QCOMPARE(combo->view()->palette().color(QPalette::Base), dark.color(QPalette::Base));
        QCOMPARE(popup->palette().color(QPalette::Window), dark.color(QPalette::Window));
        const QImage picture = combo->view()->viewport()->grab().toImage();
        QVERIFY2(qGray(picture.pixel(picture.width() - 4, picture.height() - 4)) < 100, "a light list");
        combo->hidePopup();
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), dark.color(QPalette::ToolTipBase));
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), dark.color(QPalette::ToolTipText));
    }

    // An unchecked box shows its frame on the dark ground, and the chosen
    // radio button a dot in the accent colour, not a faint grey one.
    void checkBoxesAndRadioButtonsRead()
    {
        kcdialoglook::prepareApplication(*qApp);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *check = new QCheckBox(QStringLiteral("Launch player on operating system startup"));
        auto *radio = new QRadioButton(QStringLiteral("Minimize to tray"));
        radio->setChecked(true);
        layout->addWidget(check);
        layout->addWidget(radio);
        kcdialoglook::apply(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto indicator = [](QAbstractButton *button, QStyle::SubElement element) {
            QStyleOptionButton option;
            option.initFrom(button);
            return button->style()->subElementRect(element, &option, button);
        };
        const QImage box = check->grab().toImage();
        int brightest = 0;
        const QRect frame = indicator(check, QStyle::SE_CheckBoxIndicator);
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                brightest = std::max(brightest, qGray(box.pixel(x, y)));
        QVERIFY2(brightest > 150, qPrintable(QString::number(brightest)));
        const QImage choice = radio->grab().toImage();
        const QRgb dot = choice.pixel(indicator(radio, QStyle::SE_RadioButtonIndicator).center());
        QVERIFY2(qBlue(dot) > qRed(dot) + 80, qPrintable(QColor(dot).name()));
    }

    // The window a dialog opens above: the parent's window kept on top, or
    // an on-top window the parent's window holds; nothing else.
    void ownerOnTop_data()
    {
        QTest::addColumn<bool>("parentOnTop");
        QTest::addColumn<int>("heldFlags"); // of a window the parent holds; 0: none
        QTest::addColumn<bool>("heldShown");
        QTest::addColumn<int>("expected"); // 0 none, 1 the parent, 2 the held window
        const int tool = Qt::Tool | Qt::FramelessWindowHint;
        const int onTop = tool | Qt::WindowStaysOnTopHint;
        QTest::newRow("nothing on top") << false << tool << true << 0;
        QTest::newRow("the parent on top") << true << 0 << false << 1;
        QTest::newRow("a held window on top") << false << onTop << true << 2;
        QTest::newRow("a hidden one") << false << onTop << false << 0;
        QTest::newRow("a notice past the window manager")
            << false << int(onTop | Qt::X11BypassWindowManagerHint) << true << 0;
    }
    void ownerOnTop()
    {
        QFETCH(bool, parentOnTop);
        QFETCH(int, heldFlags);
        QFETCH(bool, heldShown);
        QFETCH(int, expected);
        QWidget parent(nullptr, parentOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget);
        parent.resize(10, 10);
        parent.show();
        QWidget held(&parent, Qt::WindowFlags(heldFlags));
        held.setVisible(heldFlags && heldShown);
        QDialog dialog(&parent);
        QWidget *owners[] = {nullptr, &parent, &held};
        QCOMPARE(kcdialoglook::ownerOnTop(&dialog), owners[expected]);
        QCOMPARE(kcdialoglook::ownerOnTop(nullptr), nullptr);
    }
};

QTEST_MAIN(TestKcDialogLook)
#include "tst_kcdialoglook.moc"
