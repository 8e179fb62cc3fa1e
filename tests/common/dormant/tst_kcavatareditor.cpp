/*
 * Drives the avatar editor from picture loading to cropping, and its companion widgets one by one.
 * A recorder stands in for the modal boxes, so opening a file needs no user. Crop positions are
 * read from the end value of the band animation, which is set at once, so the tests need not wait
 * for the movement to finish. Frame coordinates lie 2 pixels right of and below picture
 * coordinates because of the border around the picture.
 */
#include "common/dormant/kcanchorwidget.h"
#include "common/dormant/kcavatareditordialog.h"
#include "common/dormant/kcavatareditorwidget.h"
#include "common/dormant/kcgravatarframe.h"
#include "common/dormant/kcgravatarreciever.h"
#include "common/dormant/kcimagecropframe.h"
#include "common/kcbuttongroup.h"
#include "common/kcmodalboxrecorder.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace
{

// A receiver whose fetch yields a fixed picture.
class FixedReciever : public KcGravatarReciever
{
public:
    // The picture is stored before the fetch starts, so run only has to hand it over. A null image
    // plays the part of a failed fetch.
    explicit FixedReciever(const QImage &image) : picture(image) {}

protected:
    void run() override { setImage(picture); }

private:
    QImage picture;
};

} // namespace

class TestKcAvatarEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString pictureFile;
    // Shared by the tests through KiModalBoxes. It must stay registered while an editor may open a
    // box, and open replaces its answer on each call.
    KcModalBoxRecorder boxes;

    // The order is x, y, width, height, and the expected lists in the tests rely on it.
    QList<int> maxima(KcAvatarEditorWidget &editor)
    {
        QList<int> list;
        for (const char *name : {"xSpinBox", "ySpinBox", "widthSpinBox", "heightSpinBox"})
            list << editor.findChild<QSpinBox *>(name)->maximum();
        return list;
    }

    // The answer has to be in place before the click, because the editor asks for the file while
    // handling it. An empty name acts as a cancelled dialog.
    void open(KcAvatarEditorWidget &editor, const QString &file)
    {
        boxes.answer = [file](const QString &) { return QVariant(file); };
        editor.findChild<QToolButton *>("fileOpenToolButton")->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        KiModalBoxes::setCurrent(&boxes);
        pictureFile = dir.filePath("wide.png");
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(pictureFile));
    }

    // Unregisters the recorder before this object, which owns it, is destroyed.
    void cleanupTestCase() { KiModalBoxes::setCurrent(nullptr); }

    void fileOpenEnlargesAndAnchors()
    {
        KcAvatarEditorWidget editor;
        QSignalSpy about(&editor, &KcAvatarEditorWidget::aboutToPixmapChange);
        QSignalSpy changed(&editor, &KcAvatarEditorWidget::pixmapChanged);
        const QList<int> before = maxima(editor);
        // Neither a cancelled choice nor an unreadable file may touch the editor: no signal is
        // sent and the spin box limits stay as they were.
        open(editor, QString());
        open(editor, dir.filePath("missing.png"));
        QCOMPARE(about.count() + changed.count(), 0);
        QCOMPARE(maxima(editor), before);

        open(editor, pictureFile);
        QCOMPARE(boxes.recorded.last(), "Select Image\tImage Files (*.jpg *.jpeg *.png)");
        QCOMPARE(about.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The 200 by 100 picture is enlarged four times with its proportions kept.
        QCOMPARE(changed.at(0).at(0).value<QPixmap>().size(), QSize(800, 400));
        // The crop is square, so width and height are both limited by the shorter side, 400.
        QCOMPARE(maxima(editor), QList<int>({800, 400, 400, 400}));
        auto *frame = editor.findChild<KcImageCropFrame *>("imageCropFrame");
        // The frame is fixed at the picture size plus 2 pixels on each side: 800 + 4 by 400 + 4.
        QCOMPARE(frame->minimumSize(), QSize(804, 404));
        QCOMPARE(frame->maximumSize(), QSize(804, 404));
        QVERIFY(frame->isAnchored());
        // A new picture starts anchored at the top left with a band of half its width and height.
        QCOMPARE(frame->bandAnimation()->endValue().toRect(), QRect(2, 2, 400, 200));
        QCOMPARE(frame->bandAnimation()->duration(), 300);
    }

    void anchors_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QRect>("target");
        // Anchors count row by row from 1 at the top left to 9 at the bottom right. A ratio of 0
        // gives a band of half the picture in each direction, so the centre is at (800 - 400) / 2
        // + 2 = 202 and (400 - 200) / 2 + 2 = 102.
        QTest::newRow("centre") << 5 << 0.0 << QRect(202, 102, 400, 200);
        QTest::newRow("bottom right") << 9 << 0.0 << QRect(402, 202, 400, 200);
        // The ratio is height over width: 400 * 0.75 = 300. At the bottom edge y becomes 400 - 300
        // + 2 = 102.
        QTest::newRow("square bottom centre") << 8 << 0.75 << QRect(202, 102, 400, 300);
        // An unknown anchor leads to an empty target, yet the change is still announced.
        QTest::newRow("no such anchor") << 10 << 0.0 << QRect();
    }

    void anchors()
    {
        QFETCH(int, anchor);
        QFETCH(double, ratio);
        QFETCH(QRect, target);
        KcImageCropFrame frame;
        frame.setPixmap(QPixmap(800, 400));
        frame.setAspectRatio(ratio);
        QSignalSpy changed(&frame, &KcImageCropFrame::anchorChanged);
        frame.setCropAnchor(anchor);
        QCOMPARE(frame.bandAnimation()->endValue().toRect(), target);
        QCOMPARE(changed.count(), 1);
        // A rectangle given directly is in picture coordinates and ends the anchoring, but does
        // not count as an anchor change.
        frame.setCropRect(QRect(10, 20, 30, 30));
        QCOMPARE(frame.bandAnimation()->endValue().toRect(), QRect(12, 22, 30, 30));
        QVERIFY(!frame.isAnchored());
        QCOMPARE(changed.count(), 1);
    }

    void spinBoxesKeepTheCropSquare()
    {
        KcAvatarEditorWidget editor;
        open(editor, pictureFile);
        auto *width = editor.findChild<QSpinBox *>("widthSpinBox");
        auto *height = editor.findChild<QSpinBox *>("heightSpinBox");
        auto *frame = editor.findChild<KcImageCropFrame *>("imageCropFrame");
        editor.findChild<QSpinBox *>("xSpinBox")->setValue(30);
        width->setValue(150);
        QCOMPARE(height->value(), 150);
        // The position limits shrink so that the crop stays inside the picture: 800 - 150 = 650
        // and 400 - 150 = 250.
        QCOMPARE(maxima(editor), QList<int>({650, 250, 400, 400}));
        QCOMPARE(frame->bandAnimation()->endValue().toRect(), QRect(32, 2, 150, 150));

        // An empty rectangle refreshes the preview, scaled up to 80 by 80, but leaves the spin
        // boxes alone.
        Q_EMIT frame->cropChanged(QPixmap(40, 40), QRect());
        QCOMPARE(width->value(), 150);
        QCOMPARE(editor.findChild<QLabel *>("previewLabel")->pixmap().size(), QSize(80, 80));
        Q_EMIT frame->cropChanged(QPixmap(40, 40), QRect(5, 6, 100, 100));
        QCOMPARE(width->value(), 100);
        QCOMPARE(editor.findChild<QSpinBox *>("ySpinBox")->value(), 6);
        // Values coming from the frame fill the spin boxes without being sent back as a new crop.
        // Otherwise the frame and the boxes would drive each other.
        QCOMPARE(frame->bandAnimation()->endValue().toRect(), QRect(32, 2, 150, 150));
    }

    void anchorWidgetReportsEdits()
    {
        KcAnchorWidget anchors;
        QSignalSpy edited(&anchors, &KcAnchorWidget::anchorEdited);
        anchors.anchorButtons()->button(6)->click();
        // Clicking the anchor already chosen is not an edit, so the count stays at one.
        anchors.anchorButtons()->button(6)->click();
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0), QVariantList({1, 6}));
        // Checking a button from code is not a click, and the current anchor does not follow it.
        anchors.anchorButtons()->setCheckedId(2);
        QCOMPARE(anchors.currentAnchor(), 6);
    }

    void dialogButtons()
    {
        KcAvatarEditorDialog dialog;
        dialog.setGeometry(40, 50, 300, 200);
        // The dialog stores its geometry on this signal, so the size it had before the picture
        // changes is kept.
        Q_EMIT dialog.editor()->aboutToPixmapChange(QPixmap());
        QCOMPARE(dialog.savedGeometry(), QRect(40, 50, 300, 200));
        dialog.findChild<QPushButton *>("cancelPushButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.findChild<QPushButton *>("okPushButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void recieverHandOver_data()
    {
        QTest::addColumn<QImage>("fetched");
        QTest::addColumn<QSize>("iconSize");
        QImage picture(10, 10, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QTest::newRow("picture") << picture << QSize(10, 10);
        QTest::newRow("failed fetch") << QImage() << QSize(4, 4);
    }

    void recieverHandOver()
    {
        QFETCH(QImage, fetched);
        QFETCH(QSize, iconSize);
        KcGravatarFrame frame;
        QImage old(4, 4, QImage::Format_ARGB32);
        old.fill(Qt::blue);
        // Created on the heap because the receiver is deleted once it has finished. The guarded
        // pointer turns null at that moment, which tells the test that the handover is over.
        QPointer<KcGravatarReciever> first = new FixedReciever(old);
        // Watching comes before starting, so that the end of a quick fetch cannot be missed.
        frame.watch(first);
        first->start();
        QTRY_VERIFY(first.isNull());
        QPointer<KcGravatarReciever> second = new FixedReciever(fetched);
        frame.watch(second);
        second->start();
        QTRY_VERIFY(second.isNull());
        QVERIFY(frame.icon());
        // A good picture replaces the old icon instead of adding a size to it, and a null picture
        // leaves the old 4 by 4 icon in place.
        QCOMPARE(frame.icon()->availableSizes(), QList<QSize>({iconSize}));
    }
};

QTEST_MAIN(TestKcAvatarEditor)
#include "tst_kcavatareditor.moc"
