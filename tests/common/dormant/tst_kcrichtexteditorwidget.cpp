/*
 * Works a rich text editor and its picture dialog through their named actions and child widgets,
 * then reads the outcome back from the QTextDocument. The formatting tests trigger actions and
 * look at the format at the cursor and at the checked buttons; the picture test follows one file
 * from the chooser through scaling to the stored resource. Two hooks stand in for modal windows:
 * runDialog receives the dialog that the editor wants to run, and boxes answers the file chooser.
 * The recorder is installed once for the whole run, while its answer is set by the tests that
 * browse.
 */
#include "common/dormant/kcinsertimagedialog.h"
#include "common/dormant/kcrichtexteditorwidget.h"
#include "common/kcmodalboxrecorder.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QToolButton>

class TestKcRichTextEditorWidget : public QObject
{
    Q_OBJECT

private:
    // Installed by address, so it must outlive its use; cleanupTestCase() takes it out again
    // before this object goes away.
    KcModalBoxRecorder boxes;

    static QAction *action(KcRichTextEditorWidget &editor, const char *name)
    {
        // findChild() gives null for a name it does not find, so an action renamed in the editor
        // has to be renamed in these tests too.
        return editor.findChild<QAction *>(name);
    }

    // The object of the first picture in document, or null.
    static QTextImageFormat firstImage(QTextDocument *document)
    {
        // A block is divided into fragments of one character format each, and a picture is a
        // character whose format is an image format.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    return it.fragment().charFormat().toImageFormat();
        // An empty format has an empty name, so a missing picture shows up as a failed comparison
        // of names.
        return {};
    }

private Q_SLOTS:
    void initTestCase() { KiModalBoxes::setCurrent(&boxes); }
    void cleanupTestCase() { KiModalBoxes::setCurrent(nullptr); }

    void characterFormats_data()
    {
        // A step is either the object name of an action to trigger, or "size " followed by the
        // text typed into the size box.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QStringList>("checked");
        // 0.0 stands for text without a point size of its own.
        QTest::addColumn<double>("pointSize");
        QTest::newRow("bold") << QStringList({"actionFormatBold"}) << 700 << QStringList({"actionFormatBold"})
                              << 0.0;
        // The second trigger takes the first one back: 700 is bold, 400 the normal weight.
        QTest::newRow("bold off") << QStringList({"actionFormatBold", "actionFormatBold"}) << 400
                                  << QStringList() << 0.0;
        QTest::newRow("italic") << QStringList({"actionFormatItalic"}) << 400
                                << QStringList({"actionFormatItalic"}) << 0.0;
        // The checked list of this row is not the one compared; characterFormats() puts
        // superscript alone in its place.
        QTest::newRow("sub then super")
            << QStringList({"actionFormatSubscript", "actionFormatSuperscript"}) << 400
            << QStringList({"actionFormatSubscript", "actionFormatSuperscript"}) << 0.0;
        QTest::newRow("size 10.5") << QStringList({"size 10.5"}) << 400 << QStringList() << 10.5;
        QTest::newRow("size abc") << QStringList({"size abc"}) << 400 << QStringList() << 0.0;
        QTest::newRow("size 0") << QStringList({"size 0"}) << 400 << QStringList() << 0.0;
        // A size that is refused leaves the last good one in force, here 12.
        QTest::newRow("size -3") << QStringList({"size 12", "size -3"}) << 400 << QStringList() << 12.0;
    }

    void characterFormats()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, weight);
        QFETCH(QStringList, checked);
        QFETCH(double, pointSize);
        KcRichTextEditorWidget editor;
        auto *edit = editor.findChild<QTextEdit *>("textEdit");
        for (const QString &step : steps) {
            // mid(5) cuts off "size ", so "size 10.5" hands "10.5" to the slot.
            if (step.startsWith("size "))
                QVERIFY(
                    QMetaObject::invokeMethod(&editor, "fontSizeBoxTextEdited", Q_ARG(QString, step.mid(5))));
            else
                action(editor, qPrintable(step))->trigger();
        }
        // Nothing is selected, so the formats chosen so far apply to the text that is inserted
        // next.
        edit->insertPlainText("x");
        const QTextCharFormat format = edit->currentCharFormat();
        QCOMPARE(format.fontWeight(), weight);
        QCOMPARE(format.fontPointSize(), pointSize);
        QStringList shown;
        for (const char *name :
             {"actionFormatBold", "actionFormatItalic", "actionFormatSubscript", "actionFormatSuperscript"})
            if (action(editor, name)->isChecked())
                shown << name;
        // Vertical alignment holds one value, so superscript replaces subscript and the earlier
        // button must come unchecked.
        if (steps.last() == "actionFormatSuperscript") {
            QCOMPARE(format.verticalAlignment(), QTextCharFormat::AlignSuperScript);
            checked = QStringList({"actionFormatSuperscript"});
        }
        QCOMPARE(shown, checked);
        // Without a point size the box shows "0", which is what QString::number(0.0) gives.
        QCOMPARE(editor.findChild<QComboBox *>("fontSizeBox")->currentText(), QString::number(pointSize));
    }

    void blockFormats()
    {
        KcRichTextEditorWidget editor;
        auto *edit = editor.findChild<QTextEdit *>("textEdit");
        // The indent must not fall below 0. The three steps after this check then give 0 + 1 + 1 -
        // 1 = 1.
        action(editor, "actionFormatDecreaseIndent")->trigger();
        QCOMPARE(edit->textCursor().blockFormat().indent(), 0);
        action(editor, "actionFormatIncreaseIndent")->trigger();
        action(editor, "actionFormatIncreaseIndent")->trigger();
        action(editor, "actionFormatDecreaseIndent")->trigger();
        QCOMPARE(edit->textCursor().blockFormat().indent(), 1);
        action(editor, "actionFormatNumberedList")->trigger();
        QCOMPARE(edit->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
        action(editor, "actionFormatBulletedList")->trigger();
        QCOMPARE(edit->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
        // The list came as a new block; the style change made none.
        QCOMPARE(edit->document()->blockCount(), 2);
        edit->insertPlainText("x");
        // The list buttons follow the list at the cursor, so the numbered one is released when the
        // style changes.
        QVERIFY(action(editor, "actionFormatBulletedList")->isChecked());
        QVERIFY(!action(editor, "actionFormatNumberedList")->isChecked());
    }

    void plainText()
    {
        KcRichTextEditorWidget editor;
        QSignalSpy changed(&editor, &KcRichTextEditorWidget::textChanged);
        editor.setHtml("<p>A</p><p>B</p><ul><li>x</li><li>y</li></ul><p>C</p>");
        QVERIFY(!changed.isEmpty());
        const QString separator = " \n ";
        const QString prefix = " \n - ";
        // The last signal is read because setHtml() may cause several. Paragraphs are joined with
        // nothing between them, giving "AB"; going into the list and coming out of it each add the
        // separator, and each item starts with the prefix.
        QCOMPARE(changed.last().at(1).toString(),
                 "AB" + separator + prefix + "x" + prefix + "y" + separator + "C");
        QCOMPARE(changed.last().at(0).toString(), editor.html());
    }

    void insertImage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("position");
        QTest::newRow("left") << "leftFlowRadioButton" << int(QTextFrameFormat::FloatLeft);
        QTest::newRow("in") << "inFlowRadioButton" << int(QTextFrameFormat::InFlow);
        QTest::newRow("right") << "rightFlowRadioButton" << int(QTextFrameFormat::FloatRight);
    }

    void insertImage()
    {
        QFETCH(QString, button);
        QFETCH(int, position);
        QTemporaryDir dir;
        const QString file = dir.filePath("picture.png");
        QImage source(40, 20, QImage::Format_ARGB32);
        source.fill(Qt::darkCyan);
        QVERIFY(source.save(file));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The expected name is the MD5 of the PNG bytes after scaling from 40 x 20 to 20 x 10.
        // Loading, scaling and encoding are repeated here step by step, since another scaling mode
        // or pixel format could change the bytes and with them the name.
        QPixmap(file)
            .toImage()
            .scaled(20, 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(&buffer, "PNG");
        const QString expectedName = QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex();

        KcRichTextEditorWidget editor;
        auto *edit = editor.findChild<QTextEdit *>("textEdit");
        QString offeredFilter;
        // QVERIFY returns without a value and so cannot be used in this lambda. A failed check
        // returns Rejected instead; then no picture is inserted and the comparisons after the
        // trigger fail.
        editor.runDialog = [&](QDialog *dialog) {
            auto *insert = qobject_cast<KcInsertImageDialog *>(dialog);
            auto *ok = dialog->findChild<QPushButton *>("okPushButton");
            if (!insert || ok->isEnabled())
                return int(QDialog::Rejected);
            // The recorder passes the question as fields separated by tabs; section() from field 1
            // onwards drops the first and leaves the file filter.
            boxes.answer = [&](const QString &line) {
                offeredFilter = line.section('\t', 1);
                return QVariant(file);
            };
            dialog->findChild<QToolButton *>("browseImageFileToolButton")->click();
            // Choosing the file must fill in the picture's own width, 40, before the size is
            // changed.
            if (dialog->findChild<QSpinBox *>("widthSpinBox")->value() != 40)
                return int(QDialog::Rejected);
            dialog->findChild<QSpinBox *>("widthSpinBox")->setValue(20);
            dialog->findChild<QSpinBox *>("heightSpinBox")->setValue(10);
            dialog->findChild<QRadioButton *>(button)->setChecked(true);
            ok->click();
            return dialog->result();
        };
        action(editor, "actionInsertImage")->trigger();
        QCOMPARE(offeredFilter, "Image Files (*.jpg *.jpeg *.png)");
        const QTextImageFormat image = firstImage(edit->document());
        QCOMPARE(image.name(), expectedName);
        QCOMPARE(image.width(), 20.0);
        // The document finds the pixels through the name in the image format, so the resource has
        // to be stored under the same name.
        QVERIFY(edit->document()->resource(QTextDocument::ImageResource, QUrl(expectedName)).isValid());
        // The placement is not in the image format itself. That format holds the index of a text
        // object, whose frame format carries the position.
        const QTextObject *object = edit->document()->object(image.objectIndex());
        QVERIFY(object);
        QCOMPARE(int(object->format().toFrameFormat().position()), position);

        // runDialog is still set, so the same file goes through the same steps and must end up
        // under the same name.
        action(editor, "actionInsertImage")->trigger();
        int images = 0;
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()) {
                    QCOMPARE(it.fragment().charFormat().toImageFormat().name(), expectedName);
                    // Adjacent characters of equal format can share a fragment, and each picture
                    // is one character, so the length is added and not 1.
                    images += it.fragment().length();
                }
        QCOMPARE(images, 2);
    }

    void dialogStartsWithoutAPicture()
    {
        QTextDocument document;
        KcInsertImageDialog dialog(&document);
        QCOMPARE(dialog.windowTitle(), "Insert image");
        QCOMPARE(dialog.size(), QSize(430, 250));
        QVERIFY(dialog.findChild<QRadioButton *>("leftFlowRadioButton")->isChecked());
        QVERIFY(!dialog.findChild<QPushButton *>("okPushButton")->isEnabled());
        QVERIFY(!dialog.findChild<QSpinBox *>("widthSpinBox")->isEnabled());
        // A file that cannot be loaded must leave the dialog as it was, with OK disabled.
        boxes.answer = [](const QString &) { return QVariant(QString("/no/such/picture.png")); };
        dialog.findChild<QToolButton *>("browseImageFileToolButton")->click();
        QVERIFY(!dialog.findChild<QPushButton *>("okPushButton")->isEnabled());
        // Asking without a picture is allowed: the name is empty and the placement comes from the
        // left button, which is checked from the start.
        const KcImageInsertion insertion = dialog.imageFormat();
        QVERIFY(insertion.format.name().isEmpty());
        QCOMPARE(insertion.placement, int(QTextFrameFormat::FloatLeft));
    }
};

QTEST_MAIN(TestKcRichTextEditorWidget)
#include "tst_kcrichtexteditorwidget.moc"
