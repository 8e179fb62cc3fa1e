// The exact texts of the creeping line, the equalizer tooltips and the
// playlist totals, and the frames of the tray icon.
#include "gui/guitexts.h"
#include "gui/trayframes.h"
#include "tests/fixtures/kcbuildtree.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTranslator>

// The texts under test are made while the data functions build their rows, and the test functions
// only compare two strings. Whatever a text depends on, such as an installed translator, must
// therefore be in place in the data function.
class TestGuiTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("volume") << guitexts::volumeMessage(80) << "Volume [80%]";
        // The sign of the balance becomes the letter, L below zero and R above, and the number is
        // shown without it: -100 gives L +100%.
        QTest::newRow("balance full left") << guitexts::balanceMessage(-100) << "Balance [L +100%]";
        QTest::newRow("balance left") << guitexts::balanceMessage(-25) << "Balance [L +25%]";
        QTest::newRow("balance centre") << guitexts::balanceMessage(0) << "Balance [L = R]";
        QTest::newRow("balance right") << guitexts::balanceMessage(25) << "Balance [R +25%]";
        // One step of the equalizer is 0.15 dB: -100 gives -15.0 and 30 gives 4.5. The preamp row
        // uses the same scale, -20 giving -3.0.
        QTest::newRow("top band") << guitexts::bandToolTip(17, -100) << "20 kHz [-15.0 dB]";
        QTest::newRow("bottom band") << guitexts::bandToolTip(0, 30) << "55 Hz [4.5 dB]";
        // A fraction of a kHz is kept, while the top band reads 20 kHz with no decimals.
        QTest::newRow("kHz fraction") << guitexts::bandToolTip(9, 30) << "1.2 kHz [4.5 dB]";
        // Band 17 is the last one, so 18 falls back to the text of band 0.
        QTest::newRow("band out of range") << guitexts::bandToolTip(18, 0) << "55 Hz [0.0 dB]";
        QTest::newRow("preamp") << guitexts::preampToolTip(-20) << "Preamp [-3.0 dB]";
        QTest::newRow("buffering") << guitexts::bufferingMessage(50) << "Buffering 50%";
        QTest::newRow("buffering below zero") << guitexts::bufferingMessage(-5) << "Buffering 0%";
        // 200 seconds are 3 minutes 20. Without hours the text is led by two spaces.
        QTest::newRow("file length") << guitexts::trackTimeText(200, false) << "  03:20";
        // Here the hours appear at exactly 3600 seconds, unlike in the position preview below.
        QTest::newRow("one hour") << guitexts::trackTimeText(3600, false) << "01:00:00";
        // For a stream the given length is ignored, even though 200 would be a valid one.
        QTest::newRow("stream length") << guitexts::trackTimeText(200, true) << "--:--";
        // Hours appear in the preview only above one hour: exactly one hour
        // shows its total as 00:00.
        QTest::newRow("preview short")
            << guitexts::positionMessage(100, 3599) << "Position [01:40 (-58:19) / 59:59]";
        // The rest is 3600 - 100 = 3500 seconds, which is 58:20. The rows with 3599 and 3601
        // seconds enclose the limit from both sides.
        QTest::newRow("preview one hour")
            << guitexts::positionMessage(100, 3600) << "Position [01:40 (-58:20) / 00:00]";
        QTest::newRow("preview long")
            << guitexts::positionMessage(100, 3601) << "Position [00:01:40 (-00:58:21) / 01:00:01]";
        // The rest is 200 - 205 = -5 seconds, and the expected text counts it back from a full
        // hour: 3600 - 5 = 3595 seconds, or 59:55.
        QTest::newRow("preview past the end")
            << guitexts::positionMessage(205, 200) << "Position [03:25 (-59:55) / 03:20]";
        QTest::newRow("total one hour") << guitexts::totalTime(3600) << "01:00:00";
        // The hours are not wrapped into days and may take more than two digits: 360000 / 3600 =
        // 100.
        QTest::newRow("total 100 hours") << guitexts::totalTime(360000) << "100:00:00";
        QTest::newRow("total none") << guitexts::totalTime(0) << "00:00:00";
        // Units go in steps of 1024: 1536 / 1024 = 1.50.
        QTest::newRow("size Kb") << guitexts::totalSize(1536) << "1.50 Kb";
        QTest::newRow("size bytes") << guitexts::totalSize(0) << "0.00 B";
        // 3 * 1024 * 1024 * 1024 bytes do not fit a signed 32-bit integer, so this row fails if
        // the size is narrowed anywhere on the way.
        QTest::newRow("size above 2 GiB") << guitexts::totalSize(3221225472LL) << "3.00 Gb";
    }
    void messages()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The messages are looked up in the GUI engine's context, where the
    // Russian translation lists them.
    void translatedMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTranslator russian;
        QVERIFY(russian.load(kctree::bin("/lang/ru/kestrella.qm")));
        // Asks the translator directly and marks a missing entry. The ordinary lookup falls back
        // to the English source, so without the marker a missing translation would be harder to
        // tell from a good one.
        const auto ru = [&russian](const char *text) {
            const QString translated = russian.translate("KcGuiEngine", text);
            return translated.isEmpty() ? QStringLiteral("<untranslated>") : translated;
        };
        // Installed only while the rows are built, since each message is looked up at the moment
        // its row is added.
        QCoreApplication::installTranslator(&russian);
        QTest::newRow("volume") << guitexts::volumeMessage(80) << ru("Volume") + " [80%]";
        QTest::newRow("balance") << guitexts::balanceMessage(0) << ru("Balance") + " [L = R]";
        // The whole pattern is the translated text, so the number goes in after the lookup and a
        // translation may place it where it likes.
        QTest::newRow("buffering") << guitexts::bufferingMessage(50) << ru("Buffering %1%").arg(50);
        QTest::newRow("band") << guitexts::bandToolTip(0, 30) << "55 " + ru("Hz") + " [4.5 dB]";
        QTest::newRow("band kHz") << guitexts::bandToolTip(17, 0) << "20 " + ru("kHz") + " [0.0 dB]";
        QTest::newRow("preamp") << guitexts::preampToolTip(0) << ru("Preamp") + " [0.0 dB]";
        QTest::newRow("position") << guitexts::positionMessage(100, 200)
                                  << ru("Position") + " [01:40 (-01:40) / 03:20]";
        // Taken out again so that the slots that follow see the source texts.
        QCoreApplication::removeTranslator(&russian);
    }
    void translatedMessages()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Frames are counted from 1. States 1 to 3 take frames 2 to 4, while 0 and 4 both fall to
    // frame 1.
    void framesOfStates()
    {
        QCOMPARE(
            QList<int>({trayframes::frameOfState(0), trayframes::frameOfState(1), trayframes::frameOfState(2),
                        trayframes::frameOfState(3), trayframes::frameOfState(4)}),
            QList<int>({1, 2, 3, 4, 1}));
    }

    // Four frames of a strip, each a colour of its own.
    void trayFrames_data()
    {
        QTest::addColumn<int>("stripWidth");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<QColor>("colour");
        const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // The frame number starts at 1 and the colour list at 0, hence frame - 1. Each frame of
        // the 128 px strip is 128 / 4 = 32 px wide.
        for (int frame = 1; frame <= 4; ++frame)
            QTest::addRow("128 px, frame %d", frame) << 128 << frame << 32 << colours.at(frame - 1);
        // 3 / 4 is 0 in whole numbers, so there is no frame to cut and the result must be an empty
        // pixmap.
        QTest::newRow("3 px") << 3 << 2 << 0 << QColor();
        QTest::newRow("0 px") << 0 << 1 << 0 << QColor();
    }
    void trayFrames()
    {
        QFETCH(int, stripWidth);
        QFETCH(int, frame);
        QFETCH(int, frameWidth);
        QFETCH(QColor, colour);
        QPixmap strip;
        // A width of 0 leaves the strip a null pixmap, which is the input that row wants.
        if (stripWidth > 0) {
            QImage image(stripWidth, 32, QImage::Format_RGB32);
            QPainter painter(&image);
            const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
            for (int i = 0; i < 4; ++i)
                painter.fillRect(i * stripWidth / 4, 0, stripWidth / 4, 32, colours.at(i));
            // Painting must end before the image is turned into a pixmap.
            painter.end();
            strip = QPixmap::fromImage(image);
        }
        const QPixmap cut = trayframes::trayFrame(strip, frame);
        QCOMPARE(cut.width(), frameWidth);
        // An empty cut has no pixels to look at.
        if (frameWidth == 0)
            return;
        QCOMPARE(cut.height(), 32);
        const QImage picture = cut.toImage();
        // Two opposite corners of the same colour show that the cut neither starts in the frame
        // before nor runs into the one after.
        QCOMPARE(picture.pixelColor(0, 0), colour);
        QCOMPARE(picture.pixelColor(frameWidth - 1, 31), colour);
        // The icon must offer a 48 px size as well, although the cut it is made from is 32 px.
        const QList<QSize> sizes = trayframes::trayIcon(cut).availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(48, 48)));
    }
};

QTEST_MAIN(TestGuiTexts)
#include "tst_guitexts.moc"
