#ifndef KCRICHTEXTEDITORWIDGET_H
#define KCRICHTEXTEDITORWIDGET_H

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QTextBlockFormat;
class QTextCharFormat;

// The common library's rich-text editor: a text edit with edit, character,
// paragraph, list and picture actions, a font box, a size box and two colour
// pickers. Reports every change as HTML with a plain-text rendering in which
// list items start on lines of their own with " - ". GUI thread only.
class KcRichTextEditorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcRichTextEditorWidget(QWidget *parent = nullptr);
    ~KcRichTextEditorWidget() override;

    // Runs a dialog modally and answers its result; replaced by tests.
    std::function<int(QDialog *dialog)> runDialog;

Q_SIGNALS:
    void textChanged(const QString &html, const QString &plain);

public Q_SLOTS:
    QString html() const;
    void setHtml(const QString &html);

private Q_SLOTS:
    void on_actionEditCopy_triggered(bool checked = false);
    void on_actionEditCut_triggered(bool checked = false);
    void on_actionEditPaste_triggered(bool checked = false);
    void on_actionEditUndo_triggered(bool checked = false);
    void on_actionEditRedo_triggered(bool checked = false);
    void on_actionFormatBold_triggered(bool checked = false);
    void on_actionFormatItalic_triggered(bool checked = false);
    void on_actionFormatUnderline_triggered(bool checked = false);
    void on_actionFormatStrikethrough_triggered(bool checked = false);
    void on_actionFormatSubscript_triggered(bool checked = false);
    void on_actionFormatSuperscript_triggered(bool checked = false);
    void on_actionFormatAlignLeft_triggered(bool checked = false);
    void on_actionFormatAlignCenter_triggered(bool checked = false);
    void on_actionFormatAlignRight_triggered(bool checked = false);
    void on_actionFormatAlignJustify_triggered(bool checked = false);
    void on_actionFormatIncreaseIndent_triggered(bool checked = false);
    void on_actionFormatDecreaseIndent_triggered(bool checked = false);
    void on_actionFormatNumberedList_triggered(bool checked = false);
    void on_actionFormatBulletedList_triggered(bool checked = false);
    void on_actionFormatParagraph_triggered(bool checked = false);
    void on_actionInsertImage_triggered(bool checked = false);
    void fontSelectBoxCurrentFontChanged(const QFont &font);
    void fontSizeBoxTextEdited(const QString &sizeText);
    void foregroundColorChanged(const QColor &oldColor, const QColor &newColor);
    void backgroundColorChanged(const QColor &oldColor, const QColor &newColor);
    void on_textEdit_copyAvailable(bool yes);
    void on_textEdit_undoAvailable(bool available);
    void on_textEdit_redoAvailable(bool available);
    void on_textEdit_cursorPositionChanged();
    void on_textEdit_textChanged();
    void clipboardDataChanged();

private:
    struct Form;
    void mergeCharFormat(const QTextCharFormat &format);
    void mergeBlockFormat(const QTextBlockFormat &format);
    void setListStyle(int style);
    void syncControls();
    QString plainText() const;

    std::unique_ptr<Form> ui;
};

#endif // KCRICHTEXTEDITORWIDGET_H
