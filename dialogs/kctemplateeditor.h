#ifndef KCTEMPLATEEDITOR_H
#define KCTEMPLATEEDITOR_H

#include <QDialog>
#include <QString>

namespace Ui
{
class KcTemplateEditor;
}

// Edits one display template: a line with one button per token that puts
// the token in at the cursor (over a selection), a button that clears the
// line, OK and Cancel. Nothing is checked. GUI thread only.
class KcTemplateEditor : public QDialog
{
    Q_OBJECT

public:
    explicit KcTemplateEditor(QWidget *parent = nullptr);
    ~KcTemplateEditor() override;

    void setText(const QString &text);
    QString text() const;

private Q_SLOTS:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_toolButtonTitle_clicked();
    void on_toolButtonArtist_clicked();
    void on_toolButtonAlbum_clicked();
    void on_toolButtonGenre_clicked();
    void on_toolButtonNumber_clicked();
    void on_toolButtonYear_clicked();
    void on_toolButtonFileName_clicked();
    void on_toolButtonFileSuffix_clicked();
    void on_toolButtonLength_clicked();
    void on_toolButtonSize_clicked();
    void on_toolButtonChannels_clicked();
    void on_toolButtonBitrate_clicked();
    void on_toolButtonSampleRate_clicked();

private:
    void insertToken(const char *token);

    Ui::KcTemplateEditor *ui;
};

#endif // KCTEMPLATEEDITOR_H
