/*
 * Dresses a line edit from skin properties and overlays a hint. applySkin fetches geometry, fonts
 * and alignment; paintEvent turns the text colour into a style sheet, lets QLineEdit paint, then
 * adds the hint and, last, the skin selection on top.
 */
#include "widgets/wlineedit.h"

#include "skins/keskinproperty.h"

#include <QPainter>

WLineEdit::WLineEdit(QWidget *parent) : KcEditableWidget(parent)
{
    justifyDivisor = 1;
    hintStyle.textColor = QColor(200, 200, 200, 200);
    hintStyle.setBold(true);
    hintStyle.setItalic(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void WLineEdit::applySkin()
{
    if (const QWidget *parent = parentWidget())
        parentRect = parent->geometry();
    QWidget::setGeometry(property(SkinPropertyGeometry).toRect());
    textStyle = KcColoredFont(property(SkinPropertyFont).toString());
    setFont(textStyle);
    // Without this test an empty "FontHint" would replace the current hint style with a font built
    // from an empty string.
    const QString hintText = property(SkinPropertyFontHint).toString();
    if (!hintText.isEmpty())
        hintStyle = KcColoredFont(hintText);
    setAlignment(Qt::Alignment(property(SkinPropertyAlignmentText).toInt()) | Qt::AlignVCenter);
}

void WLineEdit::setHintText(const QString &text)
{
    hint = text;
    update();
}

void WLineEdit::paintEvent(QPaintEvent *event)
{
    const QColor &colour = textStyle.color();
    const QString sheet =
        QStringLiteral("background-color: transparent; color: rgb(%1, %2, %3); border:none;")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
    // Setting a sheet schedules a repaint, so an unconditional call would make each paint cause
    // the next.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    QLineEdit::paintEvent(event);
    if (!hasFocus() && text().isEmpty() && !hint.isEmpty())
        drawHint();
    drawSkinSelection(this);
}

void WLineEdit::drawHint()
{
    QPainter painter(this);
    painter.setFont(hintStyle);
    painter.setPen(hintStyle.color());
    const QFontMetrics metrics(hintStyle);
    const QString shown = metrics.elidedText(hint, Qt::ElideRight, width() - 6);
    const int textWidth = metrics.horizontalAdvance(shown);
    // At width 100 a 40 pixel hint starts at 30 centred, at 3 on the left and at 57 on the right;
    // the 6 pixels taken off above are the two side margins.
    int x = (width() - textWidth) / 2;
    if (alignment() & Qt::AlignLeft)
        x = 3;
    else if (alignment() & Qt::AlignRight)
        x = width() - textWidth - 3;
    // The line's ascent and descent centred in the box, as the field's own
    // text stands: a baseline at half the height plus half the pixel size
    // left the descenders on the bottom border.
    painter.drawText(x, (height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent(), shown);
}
