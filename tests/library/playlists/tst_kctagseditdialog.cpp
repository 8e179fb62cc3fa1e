// The tags dialog passes title and year edits on to its item's track, and
// is harmless without an item.
#include "library/audio/kcaudiotrack.h"
#include "library/playlist/kcplaylistitem.h"
#include "library/playlist/kctagseditdialog.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace playlist;

class TestKcTagsEditDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The dialog is never shown or run: the test finds its fields by object name, works them
    // directly and reads the outcome from result().
    void editsReachTheItem()
    {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setTitle(QStringLiteral("Old"));
        auto item = QSharedPointer<KcPlaylistItem>::create();
        item->setEntity(track);
        KcTagsEditDialog dialog(item);
        auto *title = dialog.findChild<QLineEdit *>(QStringLiteral("titleLineEdit"));
        QCOMPARE(title->text(), QStringLiteral("Old"));
        // Clearing first makes the typed text replace the old title instead of adding to it:
        // "New", not "OldNew".
        title->clear();
        QTest::keyClicks(title, QStringLiteral("New"));
        dialog.findChild<QSpinBox *>(QStringLiteral("yearSpinBox"))->setValue(1999);
        // Both values are read before OK is clicked, so this holds only if the dialog writes to
        // the track as its fields change and not on acceptance.
        QCOMPARE(track->title(), QStringLiteral("New"));
        QCOMPARE(track->year(), 1999);
        dialog.findChild<QPushButton *>(QStringLiteral("okPushButton"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelGivesTheOldTagsBack()
    {
        auto track = QSharedPointer<library::audio::KcAudioTrack>::create();
        track->setTitle(QStringLiteral("Old"));
        track->setYear(1980);
        auto item = QSharedPointer<KcPlaylistItem>::create();
        item->setEntity(track);
        KcTagsEditDialog dialog(item);
        // There is no clear() here, so the typed text goes after the loaded title: "Old" and "
        // new" give "Old new".
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("titleLineEdit")),
                         QStringLiteral(" new"));
        dialog.findChild<QSpinBox *>(QStringLiteral("yearSpinBox"))->setValue(1999);
        // Shows that the edit had already reached the track; otherwise finding "Old" after the
        // cancel would prove nothing.
        QCOMPARE(track->title(), QStringLiteral("Old new"));
        dialog.findChild<QPushButton *>(QStringLiteral("cancelPushButton"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(track->title(), QStringLiteral("Old"));
        QCOMPARE(track->year(), 1980);
    }

    void withoutItem()
    {
        // With no item there is no track to receive the edits or to be restored on cancel; the
        // calls below must simply run through.
        KcTagsEditDialog dialog;
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("titleLineEdit")), QStringLiteral("x"));
        dialog.findChild<QSpinBox *>(QStringLiteral("yearSpinBox"))->setValue(2000);
        dialog.findChild<QPushButton *>(QStringLiteral("cancelPushButton"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()),
                 QStringLiteral("playlist::KcTagsEditDialog"));
        // Counts the signals, slots and invokable methods the dialog itself declares, leaving out
        // inherited ones. Adding or removing one there changes the nine.
        QCOMPARE(dialog.metaObject()->methodCount() - dialog.metaObject()->methodOffset(), 9);
    }
};

// The dialog is a widget and needs a QApplication, which the guiless main would not create.
QTEST_MAIN(TestKcTagsEditDialog)
#include "tst_kctagseditdialog.moc"
