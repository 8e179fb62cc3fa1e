/*
 * Checks free functions that scale a byte count to a unit, turn rectangles into margins and back,
 * write or remove the autostart entry, and turn down thumbnail calls with a null first argument.
 * The first two tests run once for each row of their data slot. The autostart test points the
 * configuration folder at a temporary one before its first call.
 */
#include <QtTest>

#include "common/kcsystemfunctions.h"

class TestKcSystemFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void humanReadableSize_data();
    void humanReadableSize();
    void marginsFromRect_data();
    void marginsFromRect();
    void autoStartEntry();
    void iconicThumbnail();
};

void TestKcSystemFunctions::humanReadableSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::newRow("zero") << qint64(0) << 0.0 << "B";
    QTest::newRow("1023") << qint64(1023) << 1023.0 << "B";
    QTest::newRow("1024") << qint64(1024) << 1.0 << "Kb";
    QTest::newRow("1536 unrounded") << qint64(1536) << 1.5 << "Kb";
    QTest::newRow("1024^2") << (qint64(1) << 20) << 1.0 << "Mb";
    QTest::newRow("1024^4") << (qint64(1) << 40) << 1.0 << "Tb";
    QTest::newRow("1024^5 is a petabyte") << (qint64(1) << 50) << 1.0 << "Pb";
    QTest::newRow("1024^6") << (qint64(1) << 60) << 1.0 << "Eb";
    // 2^63 - 1 has no exact double and rounds to 2^63, which is 8 x 2^60, so 8.0 compares equal.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << 8.0 << "Eb";
}

void TestKcSystemFunctions::humanReadableSize()
{
    QFETCH(qint64, bytes);
    QFETCH(double, value);
    QFETCH(QString, unit);
    const QPair<double, QString> size = ::humanReadableSize(bytes);
    QCOMPARE(size.first, value);
    QCOMPARE(size.second, unit);
}

void TestKcSystemFunctions::marginsFromRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QMargins>("margins");
    // A default QRect has its right and bottom at -1, so copying the corners would give -1 here:
    // the null case needs its own answer.
    QTest::newRow("null") << QRect() << QMargins(0, 0, 0, 0);
    QTest::newRow("corners as they stand") << QRect(QPoint(1, 2), QPoint(3, 4)) << QMargins(1, 2, 3, 4);
    QTest::newRow("not a geometric difference")
        << QRect(QPoint(10, 5), QPoint(2, 1)) << QMargins(10, 5, 2, 1);
}

void TestKcSystemFunctions::marginsFromRect()
{
    QFETCH(QRect, rect);
    QFETCH(QMargins, margins);
    QCOMPARE(::marginsFromRect(rect), margins);
    // Margins go back into the same rectangle, but for the null one.
    if (!rect.isNull())
        QCOMPARE(::rectFromMargins(margins), rect);
}

void TestKcSystemFunctions::autoStartEntry()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // Has to come before the first setAutoStartEntry(), or the entry would not land in the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString path = config.path() + "/autostart/org.kestrella.Kestrella.desktop";

    setAutoStartEntry(true);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    const QString program = QCoreApplication::applicationFilePath();
    QVERIFY(QFileInfo(program).isAbsolute());
    // The quotes keep a program path with spaces in one piece.
    QVERIFY2(text.contains("\nExec=\"" + program + "\"\n"), qPrintable(text));

    setAutoStartEntry(true);
    QVERIFY(QFile::exists(path));

    setAutoStartEntry(false);
    QVERIFY(!QFile::exists(path));
    // Removing an entry that is already gone must do nothing.
    setAutoStartEntry(false);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(config.path() + "/autostart").entryList(QDir::Files).size(), 0);
}

void TestKcSystemFunctions::iconicThumbnail()
{
    // Only a non-null address is needed, so that the null first argument alone decides the result.
    int bitmap = 0;
    QVERIFY(!enableIconicThumbnail(nullptr));
    QVERIFY(!setIconicThumbnail(nullptr, &bitmap));
}

QTEST_GUILESS_MAIN(TestKcSystemFunctions)
#include "tst_kcsystemfunctions.moc"
