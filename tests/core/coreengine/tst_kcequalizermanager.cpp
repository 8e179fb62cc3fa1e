// Equalizer presets: the built-in set, edits of "Custom", import, the stored
// text form and what reaches the sound engine.
#include "core/kcequalizermanager.h"
#include "core/kcequalizerpreset.h"
#include "core/kcplayersettings.h"
#include "host/kcpluginmanager.h"
#include "tests/fixtures/fakesoundengine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Drives one shared equalizer manager with a fake sound engine and the settings singleton, and
// compares preset values, stored text, signals and engine calls. The test functions run in
// declaration order and keep the manager's state, so a preset renamed, added or removed in one is
// seen by those after it. Tests that need an untouched manager build their own. A preset is 18
// band values, and this helper gives the flat one.
QList<int> zeros()
{
    return QList<int>(18, 0);
}
} // namespace

class TestKcEqualizerManager : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Handed to the plug-in manager in initTestCase and never deleted here; the pointer is kept to
    // read back what the manager sent.
    FakeSoundEngine *engine = nullptr;
    KcEqualizerManager *manager = nullptr;
    KcPlayerSettings *settings = nullptr;

    // Each call overwrites the same file, so an import sees no lines from an earlier row. The
    // QFile closes as the function returns, which puts the text on disk before the caller passes
    // the path on.
    QString importFile(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("presets.txt"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        settings = KcPlayerSettings::instance();
        engine = new FakeSoundEngine;
        // The engine has to be active before restore(), because the first test expects the values
        // applied there among the engine's recorded calls.
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        manager = KcEqualizerManager::instance();
        manager->restore();
    }

    void firstRunHasCustomAndTheBuiltInPresets()
    {
        const QList<QString> names = manager->presetNames();
        // The 53 presets that loadDefaults() gives, plus "Custom".
        QCOMPARE(names.size(), 54);
        QVERIFY(names.contains(QStringLiteral("Bass & Treble")));
        QVERIFY(names.contains(QStringLiteral("Drum'n'Bass")));
        QVERIFY(names.contains(QStringLiteral("Punch & Sparkle")));
        QCOMPARE(names.first(), QStringLiteral("Air"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
        QCOMPARE(manager->activePresetValues(), zeros());
        QCOMPARE(manager->findPreset("Death")->values(),
                 QList<int>({100, 100, 80, 53, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(manager->findPreset("Rock 5")->values().last(), 100);
        QCOMPARE(manager->findPreset("Dark")->values().first(), -40);
        const QStringList stored = settings->presets().split(QLatin1Char('|'));
        QCOMPARE(stored.size(), 54);
        // An entry is the name followed by its 18 values, separated by commas, and entries are
        // joined by "|".
        QCOMPARE(stored.first(), QStringLiteral("Air,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,20,13"));
        QCOMPARE(stored.at(4).section(QLatin1Char(','), 0, 0), QStringLiteral("Brittle"));
        QCOMPARE(settings->currentPreset(), QStringLiteral("Custom"));
        // Comparing the whole filtered list also checks the count: restoring sends the bands to
        // the engine once, not once per preset.
        QCOMPARE(engine->calls.filter("setEqualizer"),
                 QStringList("setEqualizer(" + QStringList(18, "0").join(',') + ")"));
    }

    void everyBuiltInPresetResourceLoads()
    {
        KcEqualizerManager fresh;
        fresh.loadDefaults();
        QCOMPARE(fresh.presetNames().size(), 53);
    }

    void editOfAPresetGoesToCustom()
    {
        manager->setActivePreset(QStringLiteral("Rock"));
        QCOMPARE(engine->equalizer(), manager->findPreset("Rock")->values());
        // Taken before the edit, so the later comparison shows that the change to band 3 did not
        // reach "Rock" itself.
        const QList<int> rock = manager->findPreset("Rock")->values();
        manager->setPeakValue(3, 40);
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
        QList<int> expected = rock;
        expected[3] = 40;
        QCOMPARE(manager->findPreset("Custom")->values(), expected);
        QCOMPARE(manager->findPreset("Rock")->values(), rock);
        QCOMPARE(engine->equalizer(), expected);
        QCOMPARE(settings->currentPreset(), QStringLiteral("Custom"));
        // Leaves "Custom" flat again, as the edit above filled it with the values of "Rock".
        manager->slotReset();
        QCOMPARE(manager->activePresetValues(), zeros());
    }

    void unknownPresetSelectsCustom()
    {
        manager->setActivePreset(QStringLiteral("Flat"));
        manager->setActivePreset(QStringLiteral("No such preset"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        // An empty list means that no preset of that name may exist after the import.
        QTest::addColumn<QList<int>>("values");
        // Two hex digits make one band, and the result is (value - 50) * 2: 0x32 is 50 and gives
        // 0, 0x64 is 100 and gives 100.
        QTest::newRow("party") << QByteArray("Party=" + QByteArray("32").repeated(18)) << "Party" << zeros();
        QTest::newRow("trimmed") << QByteArray("  Night = " + QByteArray("64").repeated(18) + "  \r\n")
                                 << "Night" << QList<int>(18, 100);
        // A pair that is not hex counts as 0, so the first band becomes (0 - 50) * 2 = -100 and
        // the line is still taken.
        QTest::newRow("non-hex") << QByteArray("Odd=zz" + QByteArray("32").repeated(17)) << "Odd"
                                 << (QList<int>{-100} + QList<int>(17, 0));
        // Results are clamped to -100..100: FF would give 410 and 65 would give 102, so both end
        // at 100, while 00 gives exactly -100.
        QTest::newRow("beyond the band range") << QByteArray("Loud=FF00" + QByteArray("65").repeated(16))
                                               << "Loud" << (QList<int>{100, -100} + QList<int>(16, 100));
        // 17 pairs and a single digit, one short of the 36 characters that 18 bands need, so the
        // line is refused whole.
        QTest::newRow("35 characters")
            << QByteArray("Short=" + QByteArray("32").repeated(17) + "3") << "Short" << QList<int>();
        // A file cannot overwrite "Custom": taking this line would give 100 in each band, but the
        // zeros from the reset remain.
        QTest::newRow("custom") << QByteArray("Custom=" + QByteArray("64").repeated(18)) << "Custom"
                                << zeros();
        // The comma separates fields in the stored text, so a name containing one is refused.
        QTest::newRow("comma") << QByteArray("A,B=" + QByteArray("64").repeated(18)) << "A,B" << QList<int>();
    }

    void import()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(QList<int>, values);
        manager->slotReset();
        // A file without a preset line it takes is one it cannot read.
        const bool read = !values.isEmpty() && name != QLatin1String("Custom");
        // The two extra lines must be skipped: one has no equals sign, the other has 36 valid
        // digits but an empty name. If either counted as a preset, the rows expecting false would
        // fail.
        QCOMPARE(
            manager->importPresets(importFile(line + "\nno equals sign\n=" + QByteArray(36, '0') + "\n")),
            read);
        const KcEqualizerPreset *preset = manager->findPreset(name);
        QCOMPARE(preset ? preset->values() : QList<int>(), values);
        QVERIFY(!manager->importPresets(dir.filePath(QStringLiteral("missing.txt"))));
    }

    void namesTheStoredFormCannotCarryAreRefused()
    {
        QSignalSpy lists(manager, &KcEqualizerManager::presetsListChanged);
        QVERIFY(!manager->addPreset(QStringLiteral("Rock|Pop")));
        QVERIFY(!manager->addPreset(QStringLiteral("Rock,Pop")));
        manager->renamePreset(QStringLiteral("Jazz"), QStringLiteral("Jazz|Blues"));
        QVERIFY(manager->findPreset("Jazz"));
        // A refused add or rename must not announce a changed list either.
        QCOMPARE(lists.size(), 0);
        QVERIFY(!settings->presets().contains(QStringLiteral("Blues")));
    }

    void renamingToItsOwnNameKeepsThePreset()
    {
        // A copy, since a rename that inserts the new name and then removes the old one would lose
        // the preset when both are equal.
        const QList<int> jazz = manager->findPreset("Jazz")->values();
        manager->renamePreset(QStringLiteral("Jazz"), QStringLiteral("Jazz"));
        QVERIFY(manager->findPreset("Jazz"));
        QCOMPARE(manager->findPreset("Jazz")->values(), jazz);
        // The bar and the comma pin the whole name, so a longer name containing "Jazz" would not
        // match.
        QVERIFY(settings->presets().contains(QStringLiteral("|Jazz,")));
    }

    // A rename is announced: the lists of names (the equalizer window's
    // button) show the new name and keep the current preset chosen, so that
    // choosing the renamed preset there plays it instead of "Custom".
    void renameIsAnnounced_data()
    {
        QTest::addColumn<QString>("current");
        QTest::newRow("the current preset") << "Vocal";
        QTest::newRow("another preset") << "Rock";
    }
    void renameIsAnnounced()
    {
        QFETCH(QString, current);
        // Selected before the spies exist, so they count only the signals that the rename sends.
        manager->setActivePreset(current);
        QSignalSpy lists(manager, &KcEqualizerManager::presetsListChanged);
        QSignalSpy chosen(manager, &KcEqualizerManager::signalCurrentChanged);
        manager->renamePreset(QStringLiteral("Vocal"), QStringLiteral("Voice"));
        QCOMPARE(lists.size(), 1);
        const QStringList names = lists.first().first().value<QList<QString>>();
        QVERIFY(names.contains(QStringLiteral("Voice")) && !names.contains(QStringLiteral("Vocal")));
        // The selection follows the rename: "Vocal" becomes "Voice", while "Rock" stays "Rock".
        // The signal is expected once in both cases.
        const QString now = current == QLatin1String("Vocal") ? QStringLiteral("Voice") : current;
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), now);
        manager->setActivePreset(QStringLiteral("Voice"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Voice"));
        // Restores the old name, which the second row and the next test look up.
        manager->renamePreset(QStringLiteral("Voice"), QStringLiteral("Vocal"));
    }

    void renamingTheCurrentPresetStoresItsNewName()
    {
        manager->setActivePreset(QStringLiteral("Vocal"));
        manager->renamePreset(QStringLiteral("Vocal"), QStringLiteral("Voice"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Voice"));
        QCOMPARE(settings->currentPreset(), QStringLiteral("Voice"));
        // Removing the current preset makes the selection fall back to "Custom".
        manager->removePreset(QStringLiteral("Voice"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
        QVERIFY(!manager->findPreset("Voice"));
    }

    void bandOutsideTheEqualizerIsIgnored()
    {
        const QString before = settings->presets();
        // Bands run from 0 to 17, so 18 is the first index past the end. Neither call may change
        // the stored text or lengthen the list.
        manager->setPeakValue(18, 50);
        manager->setPeakValue(-1, 50);
        QCOMPARE(settings->presets(), before);
        QCOMPARE(manager->activePresetValues().size(), 18);
    }

    void savedPresetTakesTheCurrentValues()
    {
        manager->setActivePreset(QStringLiteral("Techno"));
        QStringList asked;
        // Stands in for the name prompt: it records the title, label and suggested text it is
        // given and answers "Pop".
        manager->setNameInput([&asked](const QString &title, const QString &label, const QString &text) {
            asked << title << label << text;
            return QStringLiteral("Pop");
        });
        manager->slotSaveCurrentPreset();
        QCOMPARE(asked, QStringList({"Saving preset", "Input name for current preset:", "New preset"}));
        QCOMPARE(manager->findPreset("Pop")->values(), manager->findPreset("Techno")->values());
        // Saving copies the values under the new name but does not select it.
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Techno"));
    }

    void storedTextWithABadEntryKeepsTheFirstNullPreset()
    {
        KcEqualizerManager fresh;
        // "a,b,c" has too few fields and is kept as a preset with a null name. "x" is just as
        // short but adds no second one, so two names remain.
        fresh.loadPresets(QStringLiteral("a,b,c|Flat,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0|x"));
        QCOMPARE(fresh.presetNames(), QList<QString>({QString(), QStringLiteral("Flat")}));
        QVERIFY(fresh.findPreset(QString())->name.isNull());
        // A manager without presets still returns a string that is not null.
        QCOMPARE(KcEqualizerManager().presetsToString().isNull(), false);
    }
};

QTEST_MAIN(TestKcEqualizerManager)
#include "tst_kcequalizermanager.moc"
