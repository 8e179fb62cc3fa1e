/*
 * Builds a rich-text editor around a QTextEdit, and keeps its tool bars and the text in step in
 * both directions. User actions build a format holding just the property to change and merge it
 * into the text through mergeCharFormat or mergeBlockFormat. In return, cursor moves and text
 * changes run syncControls, which shows the format at the cursor without triggering those actions
 * again. Each text change is then sent out as HTML and as plain text. The constructor must name
 * the widgets before it connects slots by name.
 */
#include "common/dormant/kcrichtexteditorwidget.h"

#include "common/dormant/kccolorlabel.h"
#include "common/dormant/kcinsertimagedialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

const QString listSeparator = QStringLiteral(" \n ");
const QString itemPrefix = QStringLiteral(" \n - ");

} // namespace

// The editor's form: the actions and widgets under the names the slots are
// connected by.
struct KcRichTextEditorWidget::Form {
    // The pointers in this struct own nothing: the constructor makes each action and widget a
    // child of the editor, which deletes them.
    QAction *actionEditCopy, *actionEditCut, *actionEditPaste, *actionEditUndo, *actionEditRedo;
    QAction *actionFormatBold, *actionFormatItalic, *actionFormatUnderline, *actionFormatStrikethrough;
    QAction *actionFormatSubscript, *actionFormatSuperscript;
    QAction *actionFormatAlignLeft, *actionFormatAlignCenter, *actionFormatAlignRight,
        *actionFormatAlignJustify;
    QAction *actionFormatIncreaseIndent, *actionFormatDecreaseIndent;
    QAction *actionFormatNumberedList, *actionFormatBulletedList, *actionFormatParagraph, *actionInsertImage;
    QToolBar *toolBar;
    QToolBar *fontToolBar;
    QFontComboBox *fontSelectBox;
    QComboBox *fontSizeBox;
    KcColorLabel *foregroundColorLabel;
    KcColorLabel *backgroundColorLabel;
    QTextEdit *textEdit;
};

KcRichTextEditorWidget::KcRichTextEditorWidget(QWidget *parent)
    : QWidget(parent), runDialog([](QDialog *dialog) { return dialog->exec(); }), ui(std::make_unique<Form>())
{
    ui->toolBar = new QToolBar(this);
    ui->toolBar->setObjectName("toolBar");
    // One row per action: where in the form to store the pointer, the object name, the
    // untranslated label and whether it keeps an on/off state.
    struct ActionRow {
        QAction **action;
        const char *name;
        const char *text;
        bool checkable;
    };
    // The rows stand in tool bar order. Each object name must match an on_<name>_triggered slot,
    // or the action does nothing. QT_TR_NOOP only marks the label for translation; tr() in the
    // loop below looks it up. The checkable actions are those whose state syncControls sets.
    const ActionRow actions[] = {
        {&ui->actionEditCopy, "actionEditCopy", QT_TR_NOOP("Copy"), false},
        {&ui->actionEditCut, "actionEditCut", QT_TR_NOOP("Cut"), false},
        {&ui->actionEditPaste, "actionEditPaste", QT_TR_NOOP("Paste"), false},
        {&ui->actionEditUndo, "actionEditUndo", QT_TR_NOOP("Undo"), false},
        {&ui->actionEditRedo, "actionEditRedo", QT_TR_NOOP("Redo"), false},
        {&ui->actionFormatBold, "actionFormatBold", QT_TR_NOOP("Bold"), true},
        {&ui->actionFormatItalic, "actionFormatItalic", QT_TR_NOOP("Italic"), true},
        {&ui->actionFormatUnderline, "actionFormatUnderline", QT_TR_NOOP("Underline"), true},
        {&ui->actionFormatStrikethrough, "actionFormatStrikethrough", QT_TR_NOOP("Strikethrough"), true},
        {&ui->actionFormatSubscript, "actionFormatSubscript", QT_TR_NOOP("Subscript"), true},
        {&ui->actionFormatSuperscript, "actionFormatSuperscript", QT_TR_NOOP("Superscript"), true},
        {&ui->actionFormatAlignLeft, "actionFormatAlignLeft", QT_TR_NOOP("Align left"), false},
        {&ui->actionFormatAlignCenter, "actionFormatAlignCenter", QT_TR_NOOP("Center"), false},
        {&ui->actionFormatAlignRight, "actionFormatAlignRight", QT_TR_NOOP("Align right"), false},
        {&ui->actionFormatAlignJustify, "actionFormatAlignJustify", QT_TR_NOOP("Justify"), false},
        {&ui->actionFormatIncreaseIndent, "actionFormatIncreaseIndent", QT_TR_NOOP("Increase indent"), false},
        {&ui->actionFormatDecreaseIndent, "actionFormatDecreaseIndent", QT_TR_NOOP("Decrease indent"), false},
        {&ui->actionFormatNumberedList, "actionFormatNumberedList", QT_TR_NOOP("Numbered list"), true},
        {&ui->actionFormatBulletedList, "actionFormatBulletedList", QT_TR_NOOP("Bulleted list"), true},
        {&ui->actionFormatParagraph, "actionFormatParagraph", QT_TR_NOOP("Paragraph"), false},
        {&ui->actionInsertImage, "actionInsertImage", QT_TR_NOOP("Insert image"), false},
    };
    for (const ActionRow &row : actions) {
        *row.action = new QAction(tr(row.text), this);
        (*row.action)->setObjectName(row.name);
        (*row.action)->setCheckable(row.checkable);
        ui->toolBar->addAction(*row.action);
    }
    ui->fontSelectBox = new QFontComboBox(this);
    ui->fontSelectBox->setObjectName("fontSelectBox");
    ui->fontSizeBox = new QComboBox(this);
    ui->fontSizeBox->setObjectName("fontSizeBox");
    // Sizes that are not in the list can be typed.
    ui->fontSizeBox->setEditable(true);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        ui->fontSizeBox->addItem(QString::number(size));
    ui->foregroundColorLabel = new KcColorLabel("foreground", Qt::black, this);
    ui->foregroundColorLabel->setText(tr("Text colour"));
    ui->foregroundColorLabel->setObjectName("foregroundColorLabel");
    ui->backgroundColorLabel = new KcColorLabel("background", Qt::white, this);
    ui->backgroundColorLabel->setText(tr("Background"));
    ui->backgroundColorLabel->setObjectName("backgroundColorLabel");
    ui->fontToolBar = new QToolBar(this);
    ui->fontToolBar->setObjectName("fontToolBar");
    ui->fontToolBar->addWidget(ui->fontSelectBox);
    ui->fontToolBar->addWidget(ui->fontSizeBox);
    ui->fontToolBar->addWidget(ui->foregroundColorLabel);
    ui->fontToolBar->addWidget(ui->backgroundColorLabel);
    ui->textEdit = new QTextEdit(this);
    ui->textEdit->setObjectName("textEdit");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui->toolBar);
    layout->addWidget(ui->fontToolBar);
    layout->addWidget(ui->textEdit);

    using E = KcRichTextEditorWidget;
    // These slots do not follow the on_<name>_<signal> pattern, so they are connected by hand.
    connect(ui->fontSelectBox, &QFontComboBox::currentFontChanged, this, &E::fontSelectBoxCurrentFontChanged);
    // textEdited fires for the user's typing and not for text set by code, so syncControls can
    // fill the box without changing the document.
    connect(ui->fontSizeBox->lineEdit(), &QLineEdit::textEdited, this, &E::fontSizeBoxTextEdited);
    connect(ui->foregroundColorLabel, &KcColorLabel::colorChanged, this, &E::foregroundColorChanged);
    connect(ui->backgroundColorLabel, &KcColorLabel::colorChanged, this, &E::backgroundColorChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &E::clipboardDataChanged);
    // Needs the object names of the actions and of textEdit, so it comes after all of them are
    // set.
    QMetaObject::connectSlotsByName(this);
    // QTextEdit reports these states only when they change. A new edit has no selection and no
    // history, so the start values are set here.
    ui->actionEditCut->setEnabled(false);
    ui->actionEditCopy->setEnabled(false);
    ui->actionEditUndo->setEnabled(false);
    ui->actionEditRedo->setEnabled(false);
    // Likewise, the clipboard may already hold something before its first change signal.
    clipboardDataChanged();
}

// Defined here because unique_ptr needs the complete Form to delete it, and the header only
// declares it.
KcRichTextEditorWidget::~KcRichTextEditorWidget() = default;

QString KcRichTextEditorWidget::html() const
{
    return ui->textEdit->toHtml();
}

// Replaces the whole document. The edit's textChanged then makes this widget emit its own, so a
// listener that answers textChanged with setHtml must guard against calling itself again.
void KcRichTextEditorWidget::setHtml(const QString &html)
{
    ui->textEdit->setHtml(html);
}

void KcRichTextEditorWidget::on_actionEditCopy_triggered(bool)
{
    ui->textEdit->copy();
}

void KcRichTextEditorWidget::on_actionEditCut_triggered(bool)
{
    ui->textEdit->cut();
}

void KcRichTextEditorWidget::on_actionEditPaste_triggered(bool)
{
    ui->textEdit->paste();
}

void KcRichTextEditorWidget::on_actionEditUndo_triggered(bool)
{
    ui->textEdit->undo();
}

void KcRichTextEditorWidget::on_actionEditRedo_triggered(bool)
{
    ui->textEdit->redo();
}

// Changes only the properties set in format, so making text bold keeps its italics. The cursor is
// a copy: merging through it reaches the selected text, while mergeCurrentCharFormat also sets the
// format for what is typed next when nothing is selected.
void KcRichTextEditorWidget::mergeCharFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.mergeCharFormat(format);
    ui->textEdit->mergeCurrentCharFormat(format);
    ui->textEdit->setFocus();
}

// checked is the state after the click, so it is the state wanted. The other toggles below work
// the same way.
void KcRichTextEditorWidget::on_actionFormatBold_triggered(bool checked)
{
    QTextCharFormat format;
    format.setFontWeight(checked ? QFont::Bold : QFont::Normal);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatItalic_triggered(bool checked)
{
    QTextCharFormat format;
    format.setFontItalic(checked);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatUnderline_triggered(bool checked)
{
    QTextCharFormat format;
    format.setFontUnderline(checked);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatStrikethrough_triggered(bool checked)
{
    QTextCharFormat format;
    format.setFontStrikeOut(checked);
    mergeCharFormat(format);
}

// Subscript and superscript share one property, the vertical alignment, so turning one on replaces
// the other; syncControls then unticks the button that lost.
void KcRichTextEditorWidget::on_actionFormatSubscript_triggered(bool checked)
{
    QTextCharFormat format;
    format.setVerticalAlignment(checked ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatSuperscript_triggered(bool checked)
{
    QTextCharFormat format;
    format.setVerticalAlignment(checked ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::fontSelectBoxCurrentFontChanged(const QFont &font)
{
    QTextCharFormat format;
    // Only the family is taken, so size, weight and slant of the text stay as they are.
    format.setFontFamilies({font.family()});
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::fontSizeBoxTextEdited(const QString &sizeText)
{
    bool ok = false;
    // Fractions such as "10.5" are accepted. Empty or half-typed text that is no number leaves the
    // document alone.
    const double size = sizeText.toDouble(&ok);
    // Zero and negative sizes are no sizes.
    if (!ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::foregroundColorChanged(const QColor &, const QColor &newColor)
{
    QTextCharFormat format;
    format.setForeground(QBrush(newColor));
    mergeCharFormat(format);
}

void KcRichTextEditorWidget::backgroundColorChanged(const QColor &, const QColor &newColor)
{
    QTextCharFormat format;
    format.setBackground(QBrush(newColor));
    mergeCharFormat(format);
}

// Applies to the cursor's paragraph, or to each paragraph the selection touches, and leaves
// properties not set in format unchanged. Focus goes back to the text so that typing can go on.
void KcRichTextEditorWidget::mergeBlockFormat(const QTextBlockFormat &format)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    cursor.mergeBlockFormat(format);
    ui->textEdit->setTextCursor(cursor);
    ui->textEdit->setFocus();
}

void KcRichTextEditorWidget::on_actionFormatAlignLeft_triggered(bool)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignLeft);
    mergeBlockFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatAlignCenter_triggered(bool)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignCenter);
    mergeBlockFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatAlignRight_triggered(bool)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignRight);
    mergeBlockFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatAlignJustify_triggered(bool)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignJustify);
    mergeBlockFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatIncreaseIndent_triggered(bool)
{
    QTextBlockFormat format;
    // The level is read from the cursor's paragraph and given to the whole selection: with
    // paragraphs at 0 and 2 and the cursor in the second, both end at 3.
    format.setIndent(ui->textEdit->textCursor().blockFormat().indent() + 1);
    mergeBlockFormat(format);
}

void KcRichTextEditorWidget::on_actionFormatDecreaseIndent_triggered(bool)
{
    const int indent = ui->textEdit->textCursor().blockFormat().indent();
    // Level 0 is the lowest; going on would set -1.
    if (indent == 0)
        return;
    QTextBlockFormat format;
    format.setIndent(indent - 1);
    mergeBlockFormat(format);
}

// Inside a list the style of the list itself changes, and with it that of all its items. Elsewhere
// a new block is opened at the cursor as the first item of a new list.
void KcRichTextEditorWidget::setListStyle(int style)
{
    QTextCursor cursor = ui->textEdit->textCursor();
    if (QTextList *list = cursor.currentList()) {
        // Starts from the present format so that the list's indent and other settings survive.
        QTextListFormat format = list->format();
        format.setStyle(QTextListFormat::Style(style));
        list->setFormat(format);
    } else {
        cursor.insertList(QTextListFormat::Style(style));
    }
}

void KcRichTextEditorWidget::on_actionFormatNumberedList_triggered(bool)
{
    setListStyle(QTextListFormat::ListDecimal);
}

void KcRichTextEditorWidget::on_actionFormatBulletedList_triggered(bool)
{
    setListStyle(QTextListFormat::ListDisc);
}

void KcRichTextEditorWidget::on_actionFormatParagraph_triggered(bool)
{
    // The new block takes over the block and character format at the cursor.
    ui->textEdit->textCursor().insertBlock();
}

void KcRichTextEditorWidget::on_actionInsertImage_triggered(bool)
{
    KcInsertImageDialog dialog(ui->textEdit->document(), this);
    // A cancelled dialog leaves the document as it was.
    if (runDialog(&dialog) != QDialog::Accepted)
        return;
    const KcImageInsertion insertion = dialog.imageFormat();
    // No name: the picture could not be made at the chosen size.
    if (insertion.format.name().isEmpty())
        return;
    QTextCursor cursor = ui->textEdit->textCursor();
    QTextImageFormat format = insertion.format;
    // Gives the picture the character properties at the cursor; where both formats set a property,
    // the one from the text wins.
    format.merge(cursor.charFormat());
    // The cast requires placement to hold a QTextFrameFormat::Position value.
    cursor.insertImage(format, QTextFrameFormat::Position(insertion.placement));
}

void KcRichTextEditorWidget::on_textEdit_copyAvailable(bool yes)
{
    // Both need a selection, so one signal serves the two.
    ui->actionEditCut->setEnabled(yes);
    ui->actionEditCopy->setEnabled(yes);
}

void KcRichTextEditorWidget::on_textEdit_undoAvailable(bool available)
{
    ui->actionEditUndo->setEnabled(available);
}

void KcRichTextEditorWidget::on_textEdit_redoAvailable(bool available)
{
    ui->actionEditRedo->setEnabled(available);
}

// Copies the format at the cursor to the controls. setChecked does not emit triggered, so ticking
// a button here does not run its formatting slot.
void KcRichTextEditorWidget::syncControls()
{
    const QTextCharFormat format = ui->textEdit->currentCharFormat();
    ui->actionFormatBold->setChecked(format.fontWeight() == QFont::Bold);
    ui->actionFormatItalic->setChecked(format.fontItalic());
    ui->actionFormatUnderline->setChecked(format.fontUnderline());
    ui->actionFormatStrikethrough->setChecked(format.fontStrikeOut());
    ui->actionFormatSubscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    ui->actionFormatSuperscript->setChecked(format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    // Both are cleared first, so outside a list, or in one of another style, neither stays ticked.
    ui->actionFormatBulletedList->setChecked(false);
    ui->actionFormatNumberedList->setChecked(false);
    if (const QTextList *list = ui->textEdit->textCursor().currentList()) {
        if (list->format().style() == QTextListFormat::ListDisc)
            ui->actionFormatBulletedList->setChecked(true);
        else if (list->format().style() == QTextListFormat::ListDecimal)
            ui->actionFormatNumberedList->setChecked(true);
    }
    // Showing the font is no request to change it.
    const bool blocked = ui->fontSelectBox->blockSignals(true);
    ui->fontSelectBox->setCurrentFont(ui->textEdit->currentFont());
    // Restores the earlier state rather than plain false, in case a caller had blocked the signals
    // already.
    ui->fontSelectBox->blockSignals(blocked);
    ui->fontSizeBox->setEditText(QString::number(format.fontPointSize()));
}

void KcRichTextEditorWidget::on_textEdit_cursorPositionChanged()
{
    syncControls();
}

// Walks the blocks in order, with inList remembering whether the previous one was a list item.
// Paragraph "a", items "x" and "y", then paragraph "b" give "a", " \n ", " \n - x", " \n - y", "
// \n ", "b" joined together.
QString KcRichTextEditorWidget::plainText() const
{
    QString plain;
    bool inList = false;
    for (QTextBlock block = ui->textEdit->document()->begin(); block.isValid(); block = block.next()) {
        if (block.textList()) {
            // Only the first item of a run is preceded by the separator.
            if (!inList)
                plain += listSeparator;
            plain += itemPrefix + block.text();
            inList = true;
        } else {
            // Closes a list when text follows it; a list at the very end gets no closing
            // separator.
            if (inList)
                plain += listSeparator;
            inList = false;
            plain += block.text();
        }
    }
    return plain;
}

// Runs for format changes as well as typing. Both renderings are built from the whole document
// each time, so the cost grows with its length.
void KcRichTextEditorWidget::on_textEdit_textChanged()
{
    syncControls();
    Q_EMIT textChanged(html(), plainText());
}

void KcRichTextEditorWidget::clipboardDataChanged()
{
    // canPaste looks at what the clipboard holds and whether the edit accepts it, so the answer
    // has to be asked for again after each clipboard change.
    ui->actionEditPaste->setEnabled(ui->textEdit->canPaste());
}
