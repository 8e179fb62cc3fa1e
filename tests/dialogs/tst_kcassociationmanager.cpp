// File associations: formats of plug-ins come and go with one announcement
// per call, the library decides which single patterns are known, and groups
// follow their formats.
#include "dialogs/kcassociationlibrary.h"
#include "dialogs/kcassociationmanager.h"

#include <QSignalSpy>
#include <QTest>

class TestKcAssociationManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsAndGroups()
    {
        KcAssociationManager *manager = KcAssociationManager::instance();
        const KcAssociationLibrary library;
        manager->setLibrary(&library);
        QSignalSpy changes(manager, &KcAssociationManager::signalSupportedFormatsChanged);

        manager->addSupportedFormat(QStringLiteral("*.unknown"));
        QCOMPARE(changes.size(), 0);
        manager->addSupportedFormat(QStringLiteral("*.ktskin"));
        QCOMPARE(changes.size(), 1);
        manager->addSupportedFormats(
            {QStringLiteral("*.mp3"), QStringLiteral("*.MP2"), QStringLiteral("*.m3u")});
        QCOMPARE(changes.size(), 2);
        manager->updateGroupStates();
        const QList<KcAssociationManager::Group> groups = manager->groups();
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(0).state, Qt::PartiallyChecked);
        QCOMPARE(groups.at(2).state, Qt::Checked);

        manager->removeSupportedFormats({QStringLiteral("*.mp3"), QStringLiteral("*.mp2")});
        QCOMPARE(changes.size(), 3);
        QCOMPARE(manager->supportedFormats(), QStringList({"*.ktskin", "*.m3u"}));
        manager->updateGroupStates();
        QCOMPARE(manager->groups().at(0).state, Qt::Unchecked);
    }
};

QTEST_MAIN(TestKcAssociationManager)
#include "tst_kcassociationmanager.moc"
