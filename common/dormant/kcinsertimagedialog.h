#ifndef KCINSERTIMAGEDIALOG_H
#define KCINSERTIMAGEDIALOG_H

#include <QDialog>
#include <QPixmap>
#include <QTextImageFormat>

#include <memory>

class KcButtonGroup;
class QTextDocument;

// A picture to insert into a text: its format and where it goes, one of
// QTextFrameFormat::InFlow (0), FloatLeft (1) or FloatRight (2).
struct KcImageInsertion {
    QTextImageFormat format;
    int placement = 0;
};

// The rich-text editor's dialog for choosing a picture, its size and its
// placement. OK stays disabled until a picture has loaded; the file is asked
// for through the player's modal boxes. GUI thread only.
class KcInsertImageDialog : public QDialog
{
    Q_OBJECT
public:
    // document (not owned, may be null) receives the picture as a resource.
    KcInsertImageDialog(QTextDocument *document, QWidget *parent = nullptr);
    ~KcInsertImageDialog() override;

    // The chosen picture at the chosen size, added to the document under the
    // MD5 of its PNG bytes. A picture that cannot be scaled to that size
    // gives a format without a name and adds nothing.
    KcImageInsertion imageFormat();

protected:
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void on_browseImageFileToolButton_clicked();
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> ui;
    QTextDocument *document;
    std::unique_ptr<KcButtonGroup> placementGroup;
    QPixmap picture;
};

#endif // KCINSERTIMAGEDIALOG_H
