// The words of the skin format and their numbers.
#include "skins/kcskinnametable.h"

#include <QSet>
#include <QTest>

// Pins the words and numbers that skin files depend on. Table words are matched exactly, letter
// case included, while the words for alignment, orientation and direction are read in any case and
// fall back to a default when unknown.
class TestKcSkinNameTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks that each table can be used in both directions: from word to number and from number
    // back to the same word.
    void everyTableIsComplete()
    {
        const QList<const KcSkinNameTable *> tables{
            &KcSkinNameTable::elementTypes(),  &KcSkinNameTable::elementNames(),
            &KcSkinNameTable::sectionNames(),  &KcSkinNameTable::pixmapRoles(),
            &KcSkinNameTable::propertyNames(), &KcSkinNameTable::valueTypes(),
            &KcSkinNameTable::pixmapStyles()};
        // Stands in the same order as the tables above. Adding a word to a table means changing
        // its size here and the total below.
        const QList<int> sizes{26, 102, 17, 23, 35, 10, 4};
        int total = 0;
        for (int i = 0; i < tables.size(); ++i) {
            QCOMPARE(tables[i]->size(), sizes[i]);
            const QList<int> numbers = tables[i]->entries().values();
            // A set drops duplicates, so equal sizes prove that no number is used twice in a
            // table. With a shared number, word() could lead back to only one of the words.
            QCOMPARE(QSet<int>(numbers.begin(), numbers.end()).size(), numbers.size());
            for (auto entry = tables[i]->entries().cbegin(); entry != tables[i]->entries().cend(); ++entry)
                QCOMPARE(tables[i]->word(entry.value()), entry.key());
            total += tables[i]->size();
        }
        // The sum of the sizes: 26 + 102 + 17 + 23 + 35 + 10 + 4 = 217.
        QCOMPARE(total, 217);
    }

    void lookup_data()
    {
        // An index into the list that lookup() builds: 0 element types, 1 element names, 2
        // sections, 3 pixmap roles, 4 property names, 5 value types, 6 pixmap styles. Both places
        // must keep the same order.
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("number");
        // -1: not a word of the table.
        QTest::newRow("button") << 0 << "button" << 3;
        QTest::newRow("Button is no type") << 0 << "Button" << -1;
        // The word is not trimmed before the search.
        QTest::newRow("trailing blank") << 0 << "button " << -1;
        QTest::newRow("templateLabel type") << 0 << "templateLabel" << 26;
        QTest::newRow("buttonRepeat") << 1 << "buttonRepeat" << 4007;
        // The odd spelling is the word the format uses, and the regular spelling in the next row
        // is unknown. Correcting it in the table would stop such names from being found.
        QTest::newRow("temptale spelling") << 1 << "temptaleLabelMain" << 26001;
        QTest::newRow("template spelling") << 1 << "templateLabelMain" << -1;
        QTest::newRow("last band") << 1 << "sliderEqualizer18" << 5028;
        // A word counts only in its own table: menuContext is missing among the element names but
        // is found among the sections in the next row.
        QTest::newRow("menu is a section") << 1 << "menuContext" << -1;
        QTest::newRow("menuContext") << 2 << "menuContext" << 21001;
        QTest::newRow("globalSection") << 2 << "globalSection" << 100000;
        QTest::newRow("SwitchPixmap") << 3 << "SwitchPixmap" << 23;
        QTest::newRow("Base is no role") << 3 << "Base" << -1;
        QTest::newRow("AlignmentText") << 4 << "AlignmentText" << 71;
        QTest::newRow("QMargins") << 5 << "QMargins" << 8;
        // Pixmap styles are case-sensitive like the other tables, unlike the alignment word Center
        // in valueWords_data.
        QTest::newRow("Center style") << 6 << "Center" << 4;
        QTest::newRow("center is no style") << 6 << "center" << -1;
    }

    void lookup()
    {
        QFETCH(int, table);
        QFETCH(QString, word);
        QFETCH(int, number);
        const QList<const KcSkinNameTable *> tables{
            &KcSkinNameTable::elementTypes(),  &KcSkinNameTable::elementNames(),
            &KcSkinNameTable::sectionNames(),  &KcSkinNameTable::pixmapRoles(),
            &KcSkinNameTable::propertyNames(), &KcSkinNameTable::valueTypes(),
            &KcSkinNameTable::pixmapStyles()};
        // Starts at the value that marks an unknown word, so the last comparison also proves that
        // a failed lookup leaves no other number behind.
        int found = -1;
        QCOMPARE(tables[table]->lookup(word, &found), number != -1);
        QCOMPARE(found, number);
    }

    // The numbering has holes. A number without a word must give an empty string, not the word of
    // a neighbour.
    void gapsHaveNoWord()
    {
        for (int id : {3003, 3017, 4001, 4004, 4010})
            QVERIFY(KcSkinNameTable::elementNames().word(id).isEmpty());
        for (int id : {2, 16, 29, 39, 42, 59, 68, 69})
            QVERIFY(KcSkinNameTable::propertyNames().word(id).isEmpty());
        QVERIFY(KcSkinNameTable::pixmapStyles().word(0).isEmpty());
    }

    // Each row reads a word, expects its number and then expects the word written for that number.
    // The written word is the normal form, so it can differ from the one read: RIGHT becomes 2 and
    // is written as right.
    void valueWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("Center") << "alignment"
                                << "Center" << 4 << "center";
        QTest::newRow("justify") << "alignment"
                                 << "justify" << 8 << "justify";
        QTest::newRow("RIGHT") << "alignment"
                               << "RIGHT" << 2 << "right";
        // An unknown alignment counts as left: middle gives 1, and 1 is written as left.
        QTest::newRow("other alignment") << "alignment"
                                         << "middle" << 1 << "left";
        QTest::newRow("Vertical") << "orientation"
                                  << "Vertical" << 2 << "vertical";
        QTest::newRow("other orientation") << "orientation"
                                           << "up" << 1 << "horizontal";
        // Directions share their numbers with orientations, 1 for horizontal and 2 for vertical,
        // but are written with a capital letter.
        QTest::newRow("horizontal direction") << "direction"
                                              << "hORIZONTAL" << 1 << "Horizontal";
        // The defaults differ: an empty direction becomes vertical, while the unknown orientation
        // above becomes horizontal.
        QTest::newRow("missing direction") << "direction"
                                           << "" << 2 << "Vertical";
    }

    void valueWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, read);
        QFETCH(int, value);
        QFETCH(QString, written);
        // A kind that is neither alignment nor orientation is taken as a direction, so a new kind
        // needs its own branch before the last one.
        if (kind == QLatin1String("alignment")) {
            QCOMPARE(KcSkinNameTable::alignmentFromWord(read), value);
            QCOMPARE(KcSkinNameTable::alignmentWord(value), written);
        } else if (kind == QLatin1String("orientation")) {
            QCOMPARE(KcSkinNameTable::orientationFromWord(read), value);
            QCOMPARE(KcSkinNameTable::orientationWord(value), written);
        } else {
            QCOMPARE(KcSkinNameTable::directionFromWord(read), value);
            QCOMPARE(KcSkinNameTable::directionWord(value), written);
        }
    }

    void centredBothWaysWritesCenter()
    {
        // 132 is Qt::AlignCenter, that is 128 for the vertical centre plus 4 for the horizontal
        // one. Reading Center gives 4, so the vertical part does not survive writing and reading
        // back.
        QCOMPARE(KcSkinNameTable::alignmentWord(132), QStringLiteral("center"));
    }
};

// Words and numbers need no GUI, so this test runs without a display.
QTEST_GUILESS_MAIN(TestKcSkinNameTable)
#include "tst_kcskinnametable.moc"
