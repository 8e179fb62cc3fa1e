// The input dialog and the playlist view's row switch.
#include "widgets/kcinputdialog.h"
#include "widgets/kcplaylistwidget.h"

#include <QSignalSpy>
#include <QTest>

// Checks two widgets without showing them: the dialog by its geometry and text, the view by the
// signals a spy counts.
class TestKcWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputDialogOpensCentredOnItsParent()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 600, 400);
        KcInputDialog dialog(&parent);
        // Parent covers x 100 to 699 and y 100 to 499, so both centres are (399, 299).
        QCOMPARE(dialog.geometry().center(), parent.geometry().center());
        dialog.setText(QStringLiteral("New preset"));
        QCOMPARE(dialog.text(), QStringLiteral("New preset"));
    }

    void switchOfARowWithoutItemAnnouncesNothing()
    {
        KcPlaylistWidget view;
        QSignalSpy updated(&view, &KcPlaylistWidget::signalPlaylistItemUpdated);
        // Must come before the call and match the text exactly, double space included; the test
        // also fails if the message never appears.
        QTest::ignoreMessage(QtDebugMsg, " KcPlaylistWidget::switchTrackState:  track not found!");
        view.switchTrackState(QModelIndex());
        QCOMPARE(updated.size(), 0);
    }
};

QTEST_MAIN(TestKcWidgets)
#include "tst_kcwidgets.moc"
