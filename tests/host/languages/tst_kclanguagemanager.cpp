/*
 * Checks how KcLanguageManager finds translations in a folder, selects one and installs it, and
 * how the list model and delegate show the result. Each test starts from three language folders
 * rebuilt by init(): one damaged, one usable, one empty. The tests follow the manager's order of
 * calls: set the folder, scan, select, apply. English is entry 0 and needs no folder; scanned
 * languages come after it, and model rows use the same numbering. Whether a translation is in
 * force is read from outside, by the unit that humanReadableSize() returns.
 */
#include <QtTest>

#include <QPainter>

#include "common/kcsystemfunctions.h"
#include "host/kclanguagedelegate.h"
#include "host/kclanguagemanager.h"
#include "host/kclanguagemodel.h"
#include "tests/fixtures/kcbuildtree.h"

class TestKcLanguageManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void missingFolderLeavesEnglish();
    void scan();
    void selection();
    void applyInstallsAndRemoves();
    void unreadableTranslationFallsBackToEnglish();
    void modelAndDelegate();

private:
    QTemporaryDir lang;
    // Only read from: the test that damages a translation does so to the copy made by init().
    const QString shipped = kctree::bin("/lang/ru");
};

void TestKcLanguageManager::init()
{
    // De: a broken main file; ru: the shipped translation; xx: nothing.
    QVERIFY(lang.isValid());
    QDir dir(lang.path());
    const QStringList codes = {"De", "ru", "xx"};
    for (const QString &code : codes) {
        // The temporary folder is shared by all tests, and QFile::copy() does not overwrite.
        // Without the removal the copies below would fail from the second test on, and a damaged
        // file would live on.
        QDir(dir.filePath(code)).removeRecursively();
        QVERIFY(dir.mkpath(code));
    }
    QVERIFY(QFile::copy(shipped + "/kestrella.qm", dir.filePath("ru/kestrella.qm")));
    QVERIFY(QFile::copy(shipped + "/flag.png", dir.filePath("ru/flag.png")));
    QFile broken(dir.filePath("De/kestrella.qm"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // Flushed and closed when the QFile goes out of scope at the end of init(), before a test
    // scans.
    broken.write("not a translation");
}

void TestKcLanguageManager::missingFolderLeavesEnglish()
{
    KcLanguageManager manager;
    manager.setLanguagesFolder(lang.filePath("missing"));
    manager.scanLanguages();
    QCOMPARE(manager.count(), 1);
    const KcLanguageEntry english = manager.entryAt(0);
    QCOMPARE(english.name, QString("English"));
    QCOMPARE(english.code, QString("en"));
    QCOMPARE(english.description, QString("Default language"));
    QVERIFY(english.folder.isEmpty());
    QVERIFY(!english.flag.isNull());
    // An index past the end gives an empty entry.
    QVERIFY(manager.entryAt(1).code.isEmpty());
    // Scanning selects nothing, not even English, so there is nothing to apply and the code stays
    // empty.
    QVERIFY(!manager.apply());
    QCOMPARE(manager.selectedLanguageCode(), QString());
}

void TestKcLanguageManager::scan()
{
    KcLanguageManager manager;
    manager.setLanguagesFolder(lang.path());
    manager.scanLanguages();
    QCOMPARE(manager.count(), 4);
    QStringList codes, names;
    for (int i = 0; i < manager.count(); ++i) {
        codes << manager.entryAt(i).code;
        names << manager.entryAt(i).name;
    }
    // Folders with a broken or missing main file are listed too; only select() turns them down.
    // The code keeps the folder's spelling, De, yet the name German is found for it, while xx has
    // no known name and shows its code.
    QCOMPARE(codes, QStringList({"en", "De", "ru", "xx"}));
    QCOMPARE(names, QStringList({"English", "German", "Russian", "xx"}));
    const KcLanguageEntry russian = manager.entryAt(2);
    QCOMPARE(russian.folder, lang.path() + "/ru");
    QCOMPARE(russian.description, QString("Русский язык интерфейса"));
    QVERIFY(!russian.flag.isNull());
    QVERIFY(manager.entryAt(3).flag.isNull());
    QVERIFY(manager.entryAt(3).description.isEmpty());
}

void TestKcLanguageManager::selection()
{
    KcLanguageManager manager;
    manager.setLanguagesFolder(lang.path());
    manager.scanLanguages();
    QSignalSpy changed(&manager, &KcLanguageManager::selectedChanged);

    // Codes match without regard to case, but only as a whole: below, neither the longer "rus" nor
    // the prefix "r" selects ru.
    manager.selectByCode("EN");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), 0);
    QVERIFY(manager.isSelected(0));
    // Selecting the current language again returns false and sends no signal.
    QVERIFY(!manager.select(0));
    manager.selectByCode("rus");
    manager.selectByCode("r");
    QVERIFY(!manager.select(-1));
    QVERIFY(!manager.select(4));
    // takeFirst() emptied the spy, so this covers every call since the first selection.
    QCOMPARE(changed.size(), 0);

    // Languages whose main file is missing or broken cannot be selected.
    QVERIFY(!manager.select(3));
    QVERIFY(!manager.select(1));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(manager.selectedLanguageCode(), QString("en"));

    manager.selectByCode("RU");
    QCOMPARE(changed.size(), 1);
    QCOMPARE(manager.selectedLanguageCode(), QString("ru"));
    // A refused selection keeps the former language; it does not fall back to English.
    QVERIFY(!manager.select(3));
    QCOMPARE(manager.selectedLanguageCode(), QString("ru"));
}

void TestKcLanguageManager::applyInstallsAndRemoves()
{
    KcLanguageManager manager;
    manager.setLanguagesFolder(lang.path());
    manager.scanLanguages();
    QVERIFY(!manager.apply());

    manager.selectByCode("ru");
    QVERIFY(manager.apply());
    // 2048 bytes give a value and a unit, and the unit is Cyrillic only while the Russian
    // translation is installed.
    QCOMPARE(humanReadableSize(2048).second, QString("КБ"));
    // Applying the same language twice must succeed and leave it in force.
    QVERIFY(manager.apply());
    QCOMPARE(humanReadableSize(2048).second, QString("КБ"));

    manager.selectByCode("en");
    QVERIFY(manager.apply());
    // Applying English takes the installed translation out again.
    QCOMPARE(humanReadableSize(2048).second, QString("Kb"));
}

void TestKcLanguageManager::unreadableTranslationFallsBackToEnglish()
{
    KcLanguageManager manager;
    manager.setLanguagesFolder(lang.path());
    manager.scanLanguages();
    QVERIFY(manager.select(2));
    QVERIFY(manager.apply());

    // The main file is damaged between two applications.
    QFile file(lang.filePath("ru/kestrella.qm"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("damaged");
    // Closed here so that the damaged bytes are on disk before apply() reads the file.
    file.close();
    QSignalSpy changed(&manager, &KcLanguageManager::selectedChanged);
    // Must come before apply(). It also makes the warning a requirement: the test fails if the
    // message does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unable to load kestrella.qm of ru"));
    QVERIFY(!manager.apply());
    // The fallback is announced like a selection, with index 0, and the Russian texts loaded
    // earlier are gone as well.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 0);
    QVERIFY(manager.isSelected(0));
    QCOMPARE(humanReadableSize(2048).second, QString("Kb"));
}

void TestKcLanguageManager::modelAndDelegate()
{
    // The model is given no manager and reads the singleton, so this test sets up that one instead
    // of a local object.
    KcLanguageManager *manager = KcLanguageManager::instance();
    manager->setLanguagesFolder(lang.path());
    manager->scanLanguages();
    KcLanguageModel model;
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.index(4, 0).isValid());
    QVERIFY(!model.index(0, 1).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    const QModelIndex russian = model.index(2, 0);
    // The display role is empty; the name comes from role 33. The others checked are 34 folder, 35
    // code, 37 flag, 38 selected and 39 description, with nothing under 36.
    QCOMPARE(russian.data(Qt::DisplayRole), QVariant(QString("")));
    QCOMPARE(russian.data(33).toString(), QString("Russian"));
    QCOMPARE(russian.data(34).toString(), lang.path() + "/ru");
    QCOMPARE(russian.data(35).toString(), QString("ru"));
    QVERIFY(!russian.data(36).isValid());
    QVERIFY(!russian.data(37).value<QPixmap>().isNull());
    QCOMPARE(russian.data(38).toBool(), false);
    QCOMPARE(russian.data(39).toString(), QString("Русский язык интерфейса"));

    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    QVERIFY(manager->select(2));
    // The model turns the manager's selection into one layout change, and the index made before it
    // still reads the right row.
    QCOMPARE(layout.size(), 1);
    QCOMPARE(russian.data(38).toBool(), true);

    KcLanguageDelegate delegate;
    // No view is involved, so the rectangle, font and metrics that a view would supply are filled
    // in by hand.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 38);
    option.font = QFont();
    option.fontMetrics = QFontMetrics(option.font);
    QCOMPARE(delegate.sizeHint(option, russian).height(), 38);

    // The selected row carries the check mark at its bottom right.
    QImage image(200, 38, QImage::Format_ARGB32);
    for (const bool selected : {true, false}) {
        // Cleared each round, or the check mark drawn for the selected row would still be there
        // for the other one.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(selected ? 2 : 3, 0));
        painter.end();
        bool green = false;
        // Searches the 15 by 15 pixel corner, x 185 to 199 and y 23 to 37, for one pixel with
        // green above 120 and red below 100. The white background has red 255 and so does not
        // count.
        for (int x = 185; x < 200; ++x)
            for (int y = 23; y < 38; ++y)
                green = green || (qGreen(image.pixel(x, y)) > 120 && qRed(image.pixel(x, y)) < 100);
        QCOMPARE(green, selected);
    }
}

QTEST_MAIN(TestKcLanguageManager)
#include "tst_kclanguagemanager.moc"
