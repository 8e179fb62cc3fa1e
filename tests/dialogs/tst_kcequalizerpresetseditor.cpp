// The presets editor over the equalizer manager, with the questions it asks
// answered by a recorder.
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "common/kcmodalboxrecorder.h"
#include "core/kcequalizermanager.h"
#include "core/kcequalizerpreset.h"
#include "dialogs/kcequalizerpresetseditor.h"
#include "dialogs/kckestrellaheaderwidget.h"
#include "host/kcpluginmanager.h"
#include "tests/fixtures/fakesoundengine.h"

// The tests share one preset manager, one fake engine and one box recorder. init() runs before
// each test function and each data row, and puts them back to presets A, B and C with B active, no
// sound engine and an empty record. A test that goes through Import or Export therefore installs
// the engine itself, and sets answer before the click that opens a box.
class TestKcEqualizerPresetsEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    KcEqualizerManager *manager = nullptr;
    KcModalBoxRecorder boxes;
    // One object for the whole run: tests hand it to KcPluginManager, init() takes it out again,
    // and the next test hands over the same pointer.
    FakeSoundEngine *engine = nullptr;
    // What the recorder replies to a box: a path for the file boxes, a list of result code and
    // text for the name box. init() makes it invalid again.
    QVariant answer;

    static QTreeView *view(QDialog &editor) { return editor.findChild<QTreeView *>("treeViewPresets"); }
    static void click(QDialog &editor, const char *button)
    {
        QTest::mouseClick(editor.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // Reads the first column through the view's own model, top to bottom, so comparisons check the
    // order of the rows as well as their names.
    static QStringList shown(QDialog &editor)
    {
        QStringList names;
        const QAbstractItemModel *model = view(editor)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        manager = KcEqualizerManager::instance();
        engine = new FakeSoundEngine;
        // The lambda reads the member when a box is asked, not when it is installed, so a test can
        // change the answer between two clicks.
        boxes.answer = [this](const QString &) { return answer; };
        KiModalBoxes::setCurrent(&boxes);
    }

    // The recorder is a member of this object, so the global pointer to it has to be cleared
    // before the object goes away.
    void cleanupTestCase() { KiModalBoxes::setCurrent(nullptr); }

    void init()
    {
        // A preset is written as its name and 18 comma-separated band values, and presets are
        // joined by a bar: "A,0,0,...|B,0,0,...".
        const QString flat = QStringLiteral(",0").repeated(18);
        manager->loadPresets("A" + flat + "|B" + flat + "|C" + flat);
        // The middle preset is the active one, so a test can tell a move to the first row, a move
        // to the last and no move at all apart.
        manager->setActivePreset(QStringLiteral("B"));
        // A failed check in init() makes Qt Test skip the test function, so no test runs from a
        // wrong starting state.
        QCOMPARE(manager->currentPresetName(), QStringLiteral("B"));
        // importOnlyWithAnEngine relies on starting without an engine, even after a test that
        // installed one.
        KcPluginManager::instance()->setSoundEngine(nullptr);
        boxes.recorded.clear();
        answer = QVariant();
    }

    void opensWithNoRowAndTheActivePresetMarked()
    {
        KcEqualizerPresetsEditor editor;
        QCOMPARE(editor.size(), QSize(350, 426));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(editor.minimumSize(), editor.maximumSize());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Equalizer Presets"));
        QCOMPARE(editor.findChild<KcKestrellaHeaderWidget *>("widgetHeader")->title(), editor.windowTitle());
        QCOMPARE(shown(editor), QStringList({"A", "B", "C"}));
        // A preset is active although no row is current: the mark comes from the model's font and
        // colour roles, not from the selection.
        QVERIFY(!view(editor)->currentIndex().isValid());
        const QModelIndex active = view(editor)->model()->index(1, 0);
        QVERIFY(active.data(Qt::FontRole).value<QFont>().bold());
        // The mark is dark like the rows, its text light.
        const QColor mark = active.data(Qt::BackgroundRole).value<QBrush>().color();
        const QColor text = active.data(Qt::ForegroundRole).value<QBrush>().color();
        // qGray() runs from 0 to 255, so the two limits keep mark and text at least 90 grey steps
        // apart. On failure both colour names are printed.
        QVERIFY2(qGray(mark.rgb()) < 90 && qGray(text.rgb()) > 180, qPrintable(mark.name() + text.name()));
        QVERIFY(!view(editor)->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    }

    // A move in the list takes effect in the manager at once. Cancel undoes it, while Escape
    // leaves it, though both end the dialog with the same result code.
    void arrowsPickCancelRestoresEscapeKeeps()
    {
        {
            KcEqualizerPresetsEditor editor;
            view(editor)->setFocus();
            QStringList picked;
            // With no current row the first Down lands on row 0, so three presses walk through A,
            // B and C.
            for (int step = 0; step < 3; ++step) {
                QTest::keyClick(view(editor), Qt::Key_Down);
                picked.append(manager->currentPresetName());
            }
            QCOMPARE(picked, QStringList({"A", "B", "C"}));
            click(editor, "pushButtonCancel");
            QCOMPARE(editor.result(), int(QDialog::Rejected));
            // B was active when the editor opened. The last arrow press had made C active, so
            // Cancel has to put B back.
            QCOMPARE(manager->currentPresetName(), QStringLiteral("B"));
        }
        // The second editor opens with B active again, so C can be there at the end only because
        // Escape kept the pick.
        KcEqualizerPresetsEditor editor;
        editor.show();
        // The row is set from code, without a mouse or key event, which shows that the change of
        // current row is what applies the preset.
        view(editor)->setCurrentIndex(view(editor)->model()->index(2, 0));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("C"));
        QTest::keyClick(&editor, Qt::Key_Escape);
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("C"));
    }

    // The removed row's number stays current, so its new occupant becomes the active preset. When
    // the last row goes, the number steps back by one.
    void removeMakesTheNextRowActive()
    {
        {
            KcEqualizerPresetsEditor editor;
            view(editor)->setCurrentIndex(view(editor)->model()->index(1, 0));
            click(editor, "pushButtonRemove");
            QCOMPARE(QStringList(shown(editor)), QStringList(manager->presetNames()));
            QVERIFY(!shown(editor).contains(QStringLiteral("B")));
            // Row 1 held B. With B gone, C moves up from row 2 to row 1 and becomes active.
            QCOMPARE(view(editor)->currentIndex().row(), 1);
            QCOMPARE(manager->currentPresetName(), QStringLiteral("C"));
        }
        // Removing the last row leaves the new last row current.
        const QString flat = QStringLiteral(",0").repeated(18);
        // Loaded after the first editor is destroyed. Removing row 2 (Z) of three leaves rows 0
        // and 1, so row 1 (Custom) has to become current and active.
        manager->loadPresets("A" + flat + "|Custom" + flat + "|Z" + flat);
        KcEqualizerPresetsEditor editor;
        view(editor)->setCurrentIndex(view(editor)->model()->index(2, 0));
        click(editor, "pushButtonRemove");
        QCOMPARE(shown(editor), QStringList({"A", "Custom"}));
        QCOMPARE(view(editor)->currentIndex().row(), 1);
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
    }

    // Each row renames A to name; current is the text expected in the current row afterwards.
    void renameShowsWhatTheManagerHolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current");
        QTest::newRow("accepted") << "Z"
                                  << "Z";
        // The manager does not take "Custom" as a new name, so the row goes on showing A and not
        // the text that was typed.
        QTest::newRow("refused") << "Custom"
                                 << "A";
        // C exists already. The test does not fix how many rows remain, just that the list equals
        // the manager's and that the current row is C.
        QTest::newRow("taken") << "C"
                               << "C";
    }

    void renameShowsWhatTheManagerHolds()
    {
        QFETCH(QString, name);
        QFETCH(QString, current);
        KcEqualizerPresetsEditor editor;
        view(editor)->setCurrentIndex(view(editor)->model()->index(0, 0));
        // The name box answers with a list: first the dialog result, then the typed name.
        answer = QVariantList({int(QDialog::Accepted), name});
        click(editor, "pushButtonRename");
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY(boxes.recorded.first().startsWith(QLatin1String("NameInput")));
        // Comparing with the manager's own names catches a view that shows the typed name although
        // the manager decided otherwise.
        QCOMPARE(QStringList(shown(editor)), QStringList(manager->presetNames()));
        QCOMPARE(view(editor)->currentIndex().data().toString(), current);
    }

    void importOnlyWithAnEngine()
    {
        const QString file = dir.filePath(QStringLiteral("presets.txt"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // One line per preset: the name, an equals sign and 18 pairs of digits, one pair per band.
        // The first pair, FF, has to come back as 100 below.
        text.write("Loud=FF" + QByteArray("32").repeated(17) + "\n");
        text.close();
        answer = file;
        KcEqualizerPresetsEditor editor;
        click(editor, "pushButtonImport");
        // Without an engine the click does not even open the file box, so the prepared file stays
        // unread.
        QCOMPARE(boxes.recorded.size(), 0);
        QVERIFY(!shown(editor).contains(QStringLiteral("Loud")));

        // The editor is already open when the engine arrives, so Import has to look for an engine
        // at the click and not just when the dialog is built.
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        click(editor, "pushButtonImport");
        QCOMPARE(boxes.recorded.size(), 1);
        QVERIFY(shown(editor).contains(QStringLiteral("Loud")));
        QCOMPARE(manager->findPreset(QStringLiteral("Loud"))->values().first(), 100);
    }

    // Presets an Import adds before the picked one leave that one picked and
    // marked: the active preset does not move to the row's new occupant.
    void importKeepsThePickedPreset()
    {
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        const QString flat = QStringLiteral(",0").repeated(18);
        manager->loadPresets("A" + flat + "|B" + flat + "|Custom" + flat);
        const QString file = dir.filePath(QStringLiteral("first.keq"));
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The name starts with a digit so that it sorts ahead of A and pushes the rows below it
        // down by one.
        text.write("0 First=" + QByteArray("32").repeated(18) + "\n");
        text.close();
        answer = file;
        KcEqualizerPresetsEditor editor;
        // The row is looked up by name, so the test does not depend on where the manager places
        // Custom.
        view(editor)->setCurrentIndex(view(editor)->model()->index(shown(editor).indexOf("Custom"), 0));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
        click(editor, "pushButtonImport");
        QCOMPARE(shown(editor).first(), QStringLiteral("0 First"));
        QCOMPARE(manager->currentPresetName(), QStringLiteral("Custom"));
        // Taken after the import: the current index has to follow the preset to its new row
        // instead of staying on the old row number.
        const QModelIndex marked = view(editor)->currentIndex();
        QCOMPARE(marked.data().toString(), QStringLiteral("Custom"));
        QVERIFY(marked.data(Qt::FontRole).value<QFont>().bold());
    }

    // Import and Export offer the player's preset files and all files;
    // Export gives a name without a suffix the presets' one.
    void fileFilters_data()
    {
        // An empty written means that the row checks the filter alone; otherwise a file of that
        // name has to exist after the click.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("import") << "pushButtonImport"
                                << "first.keq"
                                << "";
        QTest::newRow("export without suffix") << "pushButtonExport"
                                               << "mine"
                                               << "mine.keq";
        QTest::newRow("export with a suffix") << "pushButtonExport"
                                              << "mine.txt"
                                              << "mine.txt";
    }
    void fileFilters()
    {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        answer = dir.filePath(chosen);
        KcEqualizerPresetsEditor editor;
        // No row is picked in this editor, and Export still has to write its file.
        click(editor, button.toLatin1().constData());
        // Importing a file that is not there opens a second box, so the test asks for a first
        // entry and not for an exact count.
        QVERIFY(!boxes.recorded.isEmpty());
        // The fields of a record are separated by tabs. Everything after the first tab is the
        // filter text.
        QCOMPARE(boxes.recorded.first().section(QLatin1Char('\t'), 1),
                 QStringLiteral("Equalizer presets (*.keq);;All files (*)"));
        // For "mine" the recorder answers a path without a suffix, and the file has to turn up as
        // "mine.keq"; "mine.txt" keeps its own suffix.
        if (!written.isEmpty())
            QVERIFY(QFile::exists(dir.filePath(written)));
    }

    // Export writes the selected presets in the form Import reads: removed,
    // they come back with their values.
    void exportedPresetsImportBack()
    {
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        // Nine values cover both ends of the range, zero and small steps. They repeat over the 18
        // bands, so band 9 gets -100 again, and C gets the negated values: -60 in A is 60 in C.
        const QList<int> steps = {-100, -60, -2, 0, 2, 14, 40, 98, 100};
        for (int band = 0; band < 18; ++band) {
            manager->setPresetValue(band, steps[band % steps.size()], QStringLiteral("A"));
            manager->setPresetValue(band, -steps[band % steps.size()], QStringLiteral("C"));
        }
        // The lists are copied from the manager before the presets are removed, so they hold what
        // it really stored and outlive the presets.
        const QList<int> a = manager->findPreset(QStringLiteral("A"))->values();
        const QList<int> c = manager->findPreset(QStringLiteral("C"))->values();
        const QString file = dir.filePath(QStringLiteral("exported.txt"));
        answer = file;
        {
            KcEqualizerPresetsEditor editor;
            QItemSelectionModel *selection = view(editor)->selectionModel();
            // Select adds a row without clearing the others, so rows 2 and 0 are both selected and
            // B is not.
            selection->select(view(editor)->model()->index(2, 0), QItemSelectionModel::Select);
            selection->select(view(editor)->model()->index(0, 0), QItemSelectionModel::Select);
            click(editor, "pushButtonExport");
        }
        QCOMPARE(boxes.recorded.size(), 1);
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // Two selected presets give two lines, each ended by a line break.
        QCOMPARE(exported.readAll().count('\n'), 2);
        // With A and C gone, the manager can get their names and values back only from the file.
        manager->removePreset(QStringLiteral("A"));
        manager->removePreset(QStringLiteral("C"));
        KcEqualizerPresetsEditor editor;
        click(editor, "pushButtonImport");
        QCOMPARE(boxes.recorded.size(), 2);
        QCOMPARE(shown(editor), QStringList({"A", "B", "C"}));
        QCOMPARE(manager->findPreset(QStringLiteral("A"))->values(), a);
        QCOMPARE(manager->findPreset(QStringLiteral("C"))->values(), c);
    }

    // A file Import cannot read, and a place Export cannot write, are told.
    void failuresAreTold_data()
    {
        // file is the path that the box answers, relative to the temporary folder; title is how
        // the message that follows has to begin.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("import missing") << "pushButtonImport"
                                        << "missing.txt"
                                        << "Import presets";
        QTest::newRow("import no presets") << "pushButtonImport"
                                           << "notes.txt"
                                           << "Import presets";
        QTest::newRow("export into no folder") << "pushButtonExport"
                                               << "no/such/folder.txt"
                                               << "Export presets";
    }
    void failuresAreTold()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // The second line has an equals sign but no band values, so a name and a sign alone must
        // not pass for a preset.
        notes.write("just some words\nand=a line\n");
        notes.close();
        QVERIFY(KcPluginManager::instance()->setSoundEngine(engine));
        answer = dir.filePath(file);
        KcEqualizerPresetsEditor editor;
        click(editor, button.toLatin1().constData());
        // The first record is the file box, the second the message about the failure.
        QCOMPARE(boxes.recorded.size(), 2);
        QVERIFY2(boxes.recorded.at(1).startsWith(title + QLatin1Char('\t')),
                 qPrintable(boxes.recorded.at(1)));
        QVERIFY(boxes.recorded.at(1).contains(dir.filePath(file)));
        // A failed import or export leaves the list of presets as it was.
        QCOMPARE(shown(editor), QStringList({"A", "B", "C"}));
    }

    void defaultsBringBackTheBuiltInPresets()
    {
        KcEqualizerPresetsEditor editor;
        click(editor, "pushButtonDefaults");
        // init() loaded just A, B and C, so Rock can come only from the built-in set.
        QVERIFY(shown(editor).contains(QStringLiteral("Rock")));
        QCOMPARE(QStringList(shown(editor)), QStringList(manager->presetNames()));
    }
};

// The test slots run in the order of their declaration. The moc output is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestKcEqualizerPresetsEditor)
#include "tst_kcequalizerpresetseditor.moc"
