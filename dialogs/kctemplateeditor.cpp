/*
 * Holds the template in a single line edit, which setText() fills and text() reads. The button
 * slots have no connect() call: setupUi() binds them by their on_object_signal names, so renaming
 * a button in the form silently cuts it off. Cancel does not restore the text set at first, so a
 * caller has to look at the dialog's result before it uses text().
 */
#include "dialogs/kctemplateeditor.h"
#include "ui_kctemplateeditor.h"

KcTemplateEditor::KcTemplateEditor(QWidget *parent) : QDialog(parent), ui(new Ui::KcTemplateEditor)
{
    ui->setupUi(this);
}

KcTemplateEditor::~KcTemplateEditor()
{
    delete ui;
}

void KcTemplateEditor::setText(const QString &text)
{
    ui->lineEditTemplate->setText(text);
}

QString KcTemplateEditor::text() const
{
    return ui->lineEditTemplate->text();
}

// The token goes in as plain characters that can be edited or broken up like typed text. It is
// read as Latin-1, so tokens have to stay within that set.
void KcTemplateEditor::insertToken(const char *token)
{
    ui->lineEditTemplate->insert(QString::fromLatin1(token));
}

void KcTemplateEditor::on_pushButtonOk_clicked()
{
    accept();
}

void KcTemplateEditor::on_pushButtonCancel_clicked()
{
    reject();
}

void KcTemplateEditor::on_toolButtonTitle_clicked()
{
    insertToken("{TL}");
}

void KcTemplateEditor::on_toolButtonArtist_clicked()
{
    insertToken("{AT}");
}

void KcTemplateEditor::on_toolButtonAlbum_clicked()
{
    insertToken("{AM}");
}

void KcTemplateEditor::on_toolButtonGenre_clicked()
{
    insertToken("{GR}");
}

void KcTemplateEditor::on_toolButtonNumber_clicked()
{
    insertToken("{NR}");
}

void KcTemplateEditor::on_toolButtonYear_clicked()
{
    insertToken("{YR}");
}

void KcTemplateEditor::on_toolButtonFileName_clicked()
{
    insertToken("{FN}");
}

void KcTemplateEditor::on_toolButtonFileSuffix_clicked()
{
    insertToken("{FS}");
}

void KcTemplateEditor::on_toolButtonLength_clicked()
{
    insertToken("{LH}");
}

void KcTemplateEditor::on_toolButtonSize_clicked()
{
    insertToken("{SZ}");
}

void KcTemplateEditor::on_toolButtonChannels_clicked()
{
    insertToken("{CL}");
}

void KcTemplateEditor::on_toolButtonBitrate_clicked()
{
    insertToken("{BT}");
}

void KcTemplateEditor::on_toolButtonSampleRate_clicked()
{
    insertToken("{SR}");
}
