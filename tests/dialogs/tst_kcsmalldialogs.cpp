/*
 * Drives three dialogs without showing them, finding child widgets by object name, typing or
 * clicking, then reading the result through the dialog's own getters. The template cases are table
 * driven: one slot fills rows and its partner runs once per row. The other tests build their
 * dialogs on the stack, so no widget state passes between them. The tagline and designer checks
 * also depend on a Russian translation file loaded from the build tree.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include "dialogs/kcaboutkestrelladialog.h"
#include "dialogs/kcaddstationdialog.h"
#include "dialogs/kctemplateeditor.h"
#include "tests/fixtures/kcbuildtree.h"

class TestKcSmallDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templateTokens_data();
    void templateTokens();
    void templateClearThenCancel();
    void addStationCentredAndUntrimmed();
    void aboutBox();
};

void TestKcSmallDialogs::templateTokens_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("at the cursor") << "{TL} - " << 7 << 0 << "toolButtonArtist"
                                   << "{TL} - {AT}";
    // Characters 7 to 10 are "{AT}", so the inserted token must replace them instead of landing
    // beside them.
    QTest::newRow("over a selection") << "{TL} - {AT}" << 7 << 4 << "toolButtonAlbum"
                                      << "{TL} - {AM}";
    QTest::newRow("in the middle") << "ab" << 1 << 0 << "toolButtonSampleRate"
                                   << "a{SR}b";
    QTest::newRow("suffix") << "" << 0 << 0 << "toolButtonFileSuffix"
                            << "{FS}";
}

void TestKcSmallDialogs::templateTokens()
{
    QFETCH(QString, start);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    KcTemplateEditor editor;
    QCOMPARE(editor.size(), QSize(450, 280));
    editor.setText(start);
    auto *line = editor.findChild<QLineEdit *>("lineEditTemplate");
    // A zero length in the table means a plain cursor position with nothing selected.
    if (selectLength > 0)
        line->setSelection(selectFrom, selectLength);
    else
        line->setCursorPosition(selectFrom);
    QTest::mouseClick(editor.findChild<QToolButton *>(button), Qt::LeftButton);
    QCOMPARE(editor.text(), expected);
    // Every token in the table is four characters long, so the cursor must end just behind it. For
    // "ab" with the cursor at 1 it ends at 5, before the "b".
    QCOMPARE(line->cursorPosition(), selectFrom + 4);
}

void TestKcSmallDialogs::templateClearThenCancel()
{
    KcTemplateEditor editor;
    editor.setText(QStringLiteral("{TL}"));
    QTest::mouseClick(editor.findChild<QToolButton *>("toolButtonClear"), Qt::LeftButton);
    QCOMPARE(editor.text(), QString());
    QTest::mouseClick(editor.findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    // Accepting after a Cancel proves that the result really changes, and that an empty template
    // may be accepted.
    QTest::mouseClick(editor.findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(editor.text(), QString());
}

void TestKcSmallDialogs::addStationCentredAndUntrimmed()
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    KcAddStationDialog dialog(&parent);
    QCOMPARE(dialog.size(), QSize(330, 110));
    const QRect placed(dialog.pos(), dialog.size());
    // The parent's centre is (299, 249) globally, so a 330 by 110 dialog must sit at (135, 195).
    // It is checked without showing the dialog, so construction alone has to place it.
    QCOMPARE(placed.center(), parent.mapToGlobal(parent.rect().center()));
    dialog.findChild<QLineEdit *>("lineEditTitle")->setText(QStringLiteral("  x  "));
    dialog.findChild<QLineEdit *>("lineEditUrl")->setText(QStringLiteral("http://127.0.0.1:8000/ "));
    QCOMPARE(dialog.title(), QStringLiteral("  x  "));
    QCOMPARE(dialog.url(), QStringLiteral("http://127.0.0.1:8000/ "));
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestKcSmallDialogs::aboutBox()
{
    KcAboutKestrellaDialog about;
    QCOMPARE(about.size(), QSize(594, 380));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Kestrella"));
    QCOMPARE(about.findChild<QLabel *>("labelVersion")->text(), QStringLiteral("2012.1-1 build 80"));
    QVERIFY(!about.findChild<QLabel *>("label")->pixmap().isNull());
    QVERIFY(about.findChild<QLabel *>("label_11")->text().contains(QLatin1String(">kestrella.org<")));
    // The words beside the title and the designer's mark are texts, not
    // pictures: they follow the language.
    QTranslator russian;
    QVERIFY(russian.load(kctree::bin("/lang/ru/kestrella.qm")));
    QCoreApplication::installTranslator(&russian);
    KcAboutKestrellaDialog translated;
    // The texts are taken during construction, so the translator is needed only around it.
    // Removing it before the comparisons matters because a failing QCOMPARE returns at once and
    // would leave it installed.
    QCoreApplication::removeTranslator(&russian);
    QCOMPARE(translated.findChild<QLabel *>("labelTagline")->text(), QStringLiteral("аудиоплеер"));
    QCOMPARE(translated.findChild<QLabel *>("labelDesigner")->text(), QStringLiteral("своими силами"));
}

QTEST_MAIN(TestKcSmallDialogs)
#include "tst_kcsmalldialogs.moc"
