// The update program's language, as the player names it: the player's
// translations of that language are installed, so the dialog speaks it;
// English, odd names and missing folders install nothing.
#include "tests/fixtures/kcbuildtree.h"
#include "updater/kcupdaterdialog.h"
#include "updater/kcupdaterlanguage.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

// Judges a language by the result: the text of the Check button in a dialog made after the install
// call.
class TestKcUpdaterLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void install_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("check");
        QTest::newRow("Russian") << QStringLiteral("ru") << true << QStringLiteral("Проверить");
        QTest::newRow("English") << QStringLiteral("en") << false << QStringLiteral("Check");
        QTest::newRow("none") << QString() << false << QStringLiteral("Check");
        QTest::newRow("no such language") << QStringLiteral("xx") << false << QStringLiteral("Check");
        // Seen from the language folder this path leads back to the Russian translation, yet it is
        // refused because the code has to be a plain name.
        QTest::newRow("a path, not a name")
            << QStringLiteral("../lang/ru") << false << QStringLiteral("Check");
    }

    void install()
    {
        QFETCH(QString, code);
        QFETCH(bool, installed);
        QFETCH(QString, check);
        // Comes before the dialog, because tr() looks a text up at the moment it is called.
        QCOMPARE(kcupdaterlanguage::install(kctree::bin("/lang"), code), installed);
        KcUpdaterDialog dialog;
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("pushButtonCheck"));
        QVERIFY(button);
        QCOMPARE(button->text(), check);
        // Translators stay active in the application until removed. Without this the Russian
        // button text would leak into the rows that expect Check.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(translator);
    }
};

QTEST_MAIN(TestKcUpdaterLanguage)
#include "tst_kcupdaterlanguage.moc"
