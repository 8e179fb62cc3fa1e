#include "core/kcplayersettings.h"
#include "core/kcsettingsobject.h"

#include <QTest>

namespace
{

// Writes the volume while it applies the sound part, as the core engine
// writes settings of groups it also reads.
class Writer : public KcSettingsObject
{
public:
    QList<int> received;

protected:
    void applySettings(int parts) override
    {
        received << parts;
        if (parts & SoundPart)
            KcPlayerSettings::instance()->setVolume(KcPlayerSettings::instance()->volume() + 1);
    }
};

class Reader : public KcSettingsObject
{
public:
    QList<int> received;
    int volume = -1;
    bool equalizerRead = false;

    void applyAll()
    {
        applying = true;
        applySettings(AllParts);
        applying = false;
    }

protected:
    void applySettings(int parts) override
    {
        received << parts;
        if (parts & SoundPart)
            volume = KcPlayerSettings::instance()->volume();
        if (parts & EqualizerPart)
            equalizerRead = true;
    }
};

} // namespace

class TestKcSettingsObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownWritesAreNotHeardBack();
    void allPartsAndEmptyParts();
};

void TestKcSettingsObject::ownWritesAreNotHeardBack()
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    Writer writer;
    Reader reader;
    settings->setVolume(50);

    // The writer applied 0x1 once, wrote 51 inside it and ignored that change;
    // the reader heard both announcements and read the latest value.
    QCOMPARE(writer.received, QList<int>{SoundPart});
    QCOMPARE(settings->volume(), 51);
    QCOMPARE(reader.received, (QList<int>{SoundPart, SoundPart}));
    QCOMPARE(reader.volume, 51);
}

void TestKcSettingsObject::allPartsAndEmptyParts()
{
    Reader reader;
    reader.applyAll();
    QVERIFY(reader.equalizerRead);

    reader.received.clear();
    KcPlayerSettings::instance()->beginChanges();
    KcPlayerSettings::instance()->commitChanges();
    QCOMPARE(reader.received, QList<int>{0});
}

QTEST_GUILESS_MAIN(TestKcSettingsObject)
#include "tst_kcsettingsobject.moc"
