// The player's save dialog: a name typed without the suffix ("Live 5.30"
// too) gets it before the dialog asks about replacing a file, so an
// existing recording or preset file is never replaced unasked. Notices that
// are no longer true leave their box.
#include "program/kcmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestKcMessageBoxes : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
    }

    void saveAsksBeforeReplacingTheNameWithItsSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer"); // to the replace question
        QTest::addColumn<QString>("saved");
        QTest::newRow("new name") << "fresh" << false << 0 << "fresh.wav";
        QTest::newRow("existing, kept") << "take1" << true << int(QMessageBox::No) << "";
        QTest::newRow("existing, replaced") << "take2" << true << int(QMessageBox::Yes) << "take2.wav";
        QTest::newRow("typed with the suffix") << "take3.wav" << true << int(QMessageBox::No) << "";
        QTest::newRow("name with a dot") << "Live 5.30" << false << 0 << "Live 5.30.wav";
        QTest::newRow("existing name with a dot, kept") << "Live 6.30" << true << int(QMessageBox::No) << "";
    }
    void saveAsksBeforeReplacingTheNameWithItsSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        const QString written =
            dir.filePath(typed.endsWith(QLatin1String(".wav")) ? typed : typed + QStringLiteral(".wav"));
        if (exists) {
            QFile old(written);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        QString asked;
        // Types the name into the dialog and accepts it; answers the
        // replace question when it comes; cancels a dialog left open.
        QTimer driver;
        driver.setInterval(50);
        int step = 0;
        connect(&driver, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                asked = box->text();
                box->button(QMessageBox::StandardButton(answer))->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                if (step++ == 0) {
                    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
                    // Later: the question it asks must find this timer free.
                    QMetaObject::invokeMethod(
                        dialog, [dialog] { static_cast<QDialog *>(dialog)->accept(); }, Qt::QueuedConnection);
                } else {
                    dialog->reject();
                }
            }
        });
        driver.start();
        KcMessageBoxes boxes;
        const QString chosen =
            boxes.saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("WAVE (*.wav)"),
                               QStringLiteral("wav"), dir.filePath(QStringLiteral("Recording.wav")));
        driver.stop();
        QFETCH(QString, saved);
        QCOMPARE(chosen, saved.isEmpty() ? QString() : dir.filePath(saved));
        QCOMPARE(asked.isEmpty(), !exists);
        if (exists)
            QVERIFY2(asked.contains(QFileInfo(written).fileName()), qPrintable(asked));
    }

    // Notices join one box; one withdrawn leaves it, the last closes it.
    void withdrawnNoticesLeaveTheBox()
    {
        KcMessageBoxes boxes;
        boxes.notice(nullptr, QStringLiteral("Kestrella"), QStringLiteral("settings lost"));
        boxes.notice(nullptr, QStringLiteral("Kestrella"), QStringLiteral("playlist lost"));
        QMessageBox *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QMessageBox *>(widget); candidate && candidate->isVisible())
                shown = candidate;
        QVERIFY(shown);
        const QPointer<QMessageBox> notice = shown;
        QCOMPARE(notice->text(), QStringLiteral("settings lost\n\nplaylist lost"));
        boxes.withdrawNotice(QStringLiteral("never told"));
        boxes.withdrawNotice(QStringLiteral("settings lost"));
        QCOMPARE(notice->text(), QStringLiteral("playlist lost"));
        boxes.withdrawNotice(QStringLiteral("playlist lost"));
        QTRY_VERIFY(!notice);
    }
};

QTEST_MAIN(TestKcMessageBoxes)
#include "tst_kcmessageboxes.moc"
