/*
 * Drives the association manager through a store kept in memory and a shortened format table, and
 * checks its rows, supported formats, dialog filters, tick states and what apply() writes. The
 * manager is a single instance that outlives each test, so init() gives it a fresh store and table
 * and cleanup() takes the supported formats away again. Tests fill the store's map directly to set
 * up a situation and read it back to see what the manager did.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcassociationmanager.h"
#include "dialogs/kiassociationstore.h"

namespace
{
// The registry of the original design as a plain key-value map, keys and
// values exactly as that design writes and reads them. The association key
// of a format is its extension, so no two rows share one.
class KeyValueStore : public KiAssociationStore
{
public:
    // Public so that tests can plant values, including those of other programs, and inspect the
    // result.
    QMap<QString, QString> values;

    // The extension keeps its dot, so ".mp3" gives "Tormalin.Kestrella.v2012.1-1 build 80.mp3"
    // with the name and version set in initTestCase().
    static QString progId(const QString &extension)
    {
        return KcAssociationManager::instance()->progId() + extension;
    }
    // Drops only the star: "*.mp3" becomes ".mp3".
    QString associationKey(const QString &pattern) const override { return pattern.mid(1); }
    void registerHandler(const QList<KcAssociationEntry *> &formats) override
    {
        for (const KcAssociationEntry *format : formats) {
            const QString id = progId(format->pattern.mid(1));
            // Only the key goes through arg(); the value keeps its "%1" as plain text, and rows()
            // compares it in that form.
            values[QStringLiteral("Classes/%1/shell/open/command/Default").arg(id)] =
                QStringLiteral("\"x\" \"%1\"");
            values[QStringLiteral("Classes/%1/DefaultIcon/Default").arg(id)] = format->iconPath;
        }
    }
    // Gives one answer per key, in the order of the keys. The whole map is walked instead of
    // looked up because the extension has to match in any case: a stored "Classes/.MP3/Default"
    // answers for ".mp3". If both spellings are present, the later one in map order decides.
    QList<bool> associated(const QStringList &keys) const override
    {
        QList<bool> result;
        for (const QString &extension : keys) {
            bool ours = false;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                // Exactly three parts are wanted, which leaves out the handler entries:
                // "Classes/<id>/DefaultIcon/Default" has four and the open command six.
                const QStringList parts = it.key().split(QLatin1Char('/'));
                if (parts.size() == 3 && parts[0] == QLatin1String("Classes") &&
                    parts[1].compare(extension, Qt::CaseInsensitive) == 0 &&
                    parts[2] == QLatin1String("Default"))
                    ours = it.value() == progId(extension);
            }
            result.append(ours);
        }
        return result;
    }
    // Ticked formats are written under both keys, whoever held them before. An unticked format
    // loses a key only if its value is this program's id; a missing key reads as an empty string,
    // which differs from the id, so it is left alone too.
    void setAssociated(const QMap<QString, bool> &choices) override
    {
        for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
            const QString keys[] = {
                QStringLiteral("Classes/%1/Default").arg(it.key()),
                QStringLiteral("Microsoft/Windows/CurrentVersion/Explorer/FileExts/%1/UserChoice/Progid")
                    .arg(it.key())};
            for (const QString &key : keys) {
                if (it.value())
                    values[key] = progId(it.key());
                else if (values.value(key) == progId(it.key()))
                    values.remove(key);
            }
        }
    }
};

// The three groups of the built-in table, with one format each where the
// row numbers do not matter.
class SmallLibrary : public sdk::association::KiAssociationLibrary
{
public:
    QList<QPair<int, QString>> groups() const override { return KcAssociationLibrary().groups(); }
    QList<KcAssociationEntry *> formats() const override
    {
        // This function owns all the entries it receives: the kept ones pass to the caller and the
        // rest are deleted here. The kept ones stay in table order, so *.wav comes before *.flac
        // whatever the order of the names below.
        QList<KcAssociationEntry *> all = KcAssociationLibrary().formats();
        QList<KcAssociationEntry *> kept;
        for (KcAssociationEntry *entry : all) {
            if (QStringList{"*.mp3", "*.flac", "*.ogg", "*.oga", "*.wav", "*.m3u", "*.ktskin"}.contains(
                    entry->pattern))
                kept.append(entry);
            else
                delete entry;
        }
        return kept;
    }
};
} // namespace

class TestKcAssociationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rows();
    void supportedFormats();
    void filters_data();
    void filters();
    void statesReadFromTheStore();
    void clicks();
    void applyTouchesOnlyOurValues();

private:
    KcAssociationManager *manager() { return KcAssociationManager::instance(); }
    int row(const QString &pattern) const;
    // Not owned here: init() hands the object to the manager and keeps this pointer to reach its
    // map.
    KeyValueStore *store = nullptr;
};

void TestKcAssociationManager::initTestCase()
{
    // Name and version are both part of the id that rows() and the store expect, so they are set
    // before any test asks for it.
    QCoreApplication::setApplicationName(QStringLiteral("Kestrella"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1 build 80"));
}

void TestKcAssociationManager::init()
{
    auto owned = std::make_unique<KeyValueStore>();
    store = owned.get();
    // The store goes in before the table, so that tick states are read from the new store and not
    // from that of the previous test.
    manager()->setStore(std::move(owned));
    const SmallLibrary library;
    // The library is a local object and is gone when init() returns, so the manager may use it
    // only during this call.
    manager()->setLibrary(&library);
}

void TestKcAssociationManager::cleanup()
{
    // *.mp3 is named twice because supportedFormats() adds it twice and one removal takes away one
    // copy; this also covers a test that stops halfway. Removing a pattern that was never added
    // does no harm.
    manager()->removeSupportedFormats(
        {"*.mp3", "*.mp3", "*.flac", "*.ogg", "*.oga", "*.wav", "*.m3u", "*.ktskin"});
}

// Returns -1 for an unknown pattern. As state(-1) is Unchecked, a misspelled pattern would read as
// an unticked row instead of failing.
int TestKcAssociationManager::row(const QString &pattern) const
{
    const QList<KcAssociationEntry *> &entries = KcAssociationManager::instance()->entries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i]->pattern == pattern)
            return i;
    }
    return -1;
}

void TestKcAssociationManager::rows()
{
    QStringList patterns;
    for (const KcAssociationEntry *entry : manager()->entries())
        patterns << entry->pattern;
    // Each group opens with a header row whose pattern is the group number as text, so the headers
    // are rows 0, 6 and 8 of the ten.
    QCOMPARE(patterns,
             (QStringList{"1", "*.mp3", "*.wav", "*.flac", "*.oga", "*.ogg", "2", "*.m3u", "3", "*.ktskin"}));
    QCOMPARE(manager()->entry(0).name, QStringLiteral("Audio"));
    // Rows outside the table are answered, not refused: an entry with a null pattern, and an
    // unticked state for -1.
    QVERIFY(manager()->entry(99).pattern.isNull());
    QCOMPARE(manager()->state(-1), Qt::Unchecked);
    QCOMPARE(manager()->progId(), QStringLiteral("Tormalin.Kestrella.v2012.1-1 build 80"));

    // The program handles the formats it plays and no other, declared once
    // the event loop runs.
    const QString handler =
        QStringLiteral("Classes/Tormalin.Kestrella.v2012.1-1 build 80.%1/shell/open/command/Default");
    QVERIFY(!store->values.contains(handler.arg("mp3")));
    manager()->addSupportedFormats({"*.mp3", "*.m3u"});
    // QTRY_COMPARE runs the event loop until the delayed declaration arrives; after that the other
    // two formats can be checked at once.
    QTRY_COMPARE(store->values.value(handler.arg("mp3")), QStringLiteral("\"x\" \"%1\""));
    QVERIFY(store->values.contains(handler.arg("m3u")));
    QVERIFY(!store->values.contains(handler.arg("wav")));
}

void TestKcAssociationManager::supportedFormats()
{
    QSignalSpy changed(manager(), &KcAssociationManager::signalSupportedFormatsChanged);
    // Neither is accepted: patterns are matched with their case, and "1" is the pattern of a
    // header row, not of a format.
    manager()->addSupportedFormat(QStringLiteral("*.MP3"));
    manager()->addSupportedFormat(QStringLiteral("1"));
    QCOMPARE(changed.size(), 0);
    QVERIFY(!manager()->isSupported(QStringLiteral("*.mp3")));

    manager()->addSupportedFormats({});
    // Even an empty list is announced once.
    QCOMPARE(changed.size(), 1);
    manager()->addSupportedFormats({"*.mp3", "*.mp3"});
    // The count rises from 1 to 4: one signal for each of the two patterns, duplicate or not, and
    // one for the call as a whole.
    QCOMPARE(changed.size(), 4);
    manager()->removeSupportedFormat(QStringLiteral("*.mp3"));
    // One copy stays listed, but the filter has forgotten the pattern.
    QVERIFY(manager()->isSupported(QStringLiteral("*.mp3")));
    QCOMPARE(manager()->fileDialogFilter(1), QStringLiteral("All formats ();;"));
    // A pattern never added leaves no empty name behind.
    manager()->removeSupportedFormat(QStringLiteral("*.wav"));
    QCOMPARE(manager()->fileDialogFilter(1), QStringLiteral("All formats ();;"));
}

void TestKcAssociationManager::filters_data()
{
    QTest::addColumn<QStringList>("supported");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("filter");
    QTest::newRow("empty group") << QStringList() << 1 << "All formats ();;";
    // *.flac comes first although it was added second. In the heading each pattern is followed by
    // a semicolon, the last one included, while the entries after it have none at the end.
    QTest::newRow("mp3 and flac") << QStringList{"*.mp3", "*.flac"} << 1
                                  << "All formats (*.flac;*.mp3;);;Free Lossless Audio Codec (*.flac);;"
                                     "MPEG-1 or MPEG-2 Audio Layer III (*.mp3);;";
    QTest::newRow("other group") << QStringList{"*.mp3", "*.m3u"} << 2
                                 << "All formats (*.m3u;);;M3U (*.m3u);;";
}

void TestKcAssociationManager::filters()
{
    QFETCH(QStringList, supported);
    QFETCH(int, group);
    QFETCH(QString, filter);
    manager()->addSupportedFormats(supported);
    QCOMPARE(manager()->fileDialogFilter(group), filter);

    // Two patterns under one name: one entry, patterns in any order.
    manager()->addSupportedFormats({"*.ogg", "*.oga"});
    // Group 1 is asked for whatever group the data row names, because both patterns belong to it.
    const QString ogg = manager()->fileDialogFilter(1);
    QVERIFY2(ogg.contains(QLatin1String("Open Container Format (*.ogg;*.oga);;")) ||
                 ogg.contains(QLatin1String("Open Container Format (*.oga;*.ogg);;")),
             qPrintable(ogg));
}

void TestKcAssociationManager::statesReadFromTheStore()
{
    // ".MP3" in capitals counts; another version's id does not.
    store->values["Classes/.MP3/Default"] = KeyValueStore::progId(".mp3");
    store->values["Classes/.flac/Default"] = "Tormalin.Kestrella.v2011.1-1 build 70.flac";
    const SmallLibrary library;
    // The table is set again so that the states are read anew, now with the values planted above.
    manager()->setLibrary(&library);
    QCOMPARE(manager()->state(row("*.mp3")), Qt::Checked);
    QCOMPARE(manager()->state(row("*.flac")), Qt::Unchecked);

    // Groups count supported rows only.
    manager()->addSupportedFormats({"*.mp3"});
    // The header is brought up to date by this call after the supported formats change.
    manager()->updateGroupStates();
    // *.mp3 is ticked and is the only supported row, so the unticked rest of the group does not
    // count.
    QCOMPARE(manager()->state(0), Qt::Checked);
    manager()->addSupportedFormats({"*.flac"});
    manager()->updateGroupStates();
    // Now one of two supported rows is ticked.
    QCOMPARE(manager()->state(0), Qt::PartiallyChecked);
}

void TestKcAssociationManager::clicks()
{
    manager()->addSupportedFormats({"*.mp3", "*.flac"});
    QSignalSpy states(manager(), &KcAssociationManager::stateChanged);
    QSignalSpy groups(manager(), &KcAssociationManager::groupStateChanged);

    // An unsupported row: true, and nothing changes.
    QVERIFY(manager()->toggleState(row("*.wav")));
    QCOMPARE(states.size(), 0);
    // The table ends at row 9, so there is nothing to click and the answer is false.
    QVERIFY(!manager()->toggleState(99));

    QVERIFY(manager()->toggleState(row("*.mp3")));
    QCOMPARE(manager()->state(row("*.mp3")), Qt::Checked);
    QCOMPARE(manager()->state(0), Qt::PartiallyChecked);
    // The signal carries the group number, 1, and not the header's row, which is 0.
    QCOMPARE(groups.last(), (QList<QVariant>{1, QVariant::fromValue(Qt::PartiallyChecked)}));

    // A partly ticked group becomes wholly ticked, unsupported rows aside.
    QVERIFY(manager()->toggleState(0));
    QCOMPARE(manager()->state(row("*.flac")), Qt::Checked);
    QCOMPARE(manager()->state(row("*.wav")), Qt::Unchecked);
    QCOMPARE(manager()->state(0), Qt::Checked);
    // Takes a group number where toggleState() takes a row. The group was wholly ticked, so this
    // unticks it.
    QVERIFY(manager()->switchTypeCheckState(1));
    QCOMPARE(manager()->state(row("*.mp3")), Qt::Unchecked);
    QVERIFY(!manager()->switchTypeCheckState(7));

    // A group with nothing supported still takes the click on its header.
    QVERIFY(manager()->switchTypeCheckState(2));
    QCOMPARE(manager()->state(row("2")), Qt::Checked);
    QCOMPARE(manager()->state(row("*.m3u")), Qt::Unchecked);
}

void TestKcAssociationManager::applyTouchesOnlyOurValues()
{
    // These values are planted after init() has set the table, so the manager's rows still stand
    // unticked when apply() runs.
    store->values["Classes/.wav/Default"] = "Other.Player.wav";
    store->values["Classes/.flac/Default"] = "Other.Player.flac";
    // Ticked when something played it: the player gives it up.
    store->values["Classes/.oga/Default"] = KeyValueStore::progId(".oga");
    manager()->addSupportedFormats({"*.mp3", "*.flac"});
    manager()->toggleState(row("*.mp3"));
    manager()->apply();
    QCOMPARE(store->values.value("Classes/.mp3/Default"), KeyValueStore::progId(".mp3"));
    // A ticked format is written under both keys, not just the first.
    QCOMPARE(store->values.value("Microsoft/Windows/CurrentVersion/Explorer/FileExts/.mp3/UserChoice/Progid"),
             KeyValueStore::progId(".mp3"));
    // Unticked rows remove only this program; others' choices stay.
    QCOMPARE(store->values.value("Classes/.flac/Default"), QStringLiteral("Other.Player.flac"));
    QCOMPARE(store->values.value("Classes/.wav/Default"), QStringLiteral("Other.Player.wav"));
    QVERIFY(!store->values.contains("Classes/.oga/Default"));

    manager()->toggleState(row("*.mp3"));
    manager()->apply();
    // The second click unticked the row, and since the stored value was this program's own,
    // apply() removes it.
    QVERIFY(!store->values.contains("Classes/.mp3/Default"));
}

QTEST_MAIN(TestKcAssociationManager)
#include "tst_kcassociationmanager.moc"
