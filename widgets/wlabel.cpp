#include "widgets/wlabel.h"

#include "skins/keskinproperty.h"
#include "widgets/kcelidedtext.h"

#include <QMouseEvent>
#include <QPainter>

WLabel::WLabel(QWidget *parent) : KcEditableWidget(parent)
{
    fixedSize = true;
    // Titles, tags and skin texts read as written: as rich text Qt would
    // open and read a file an <img> names.
    QLabel::setTextFormat(Qt::PlainText);
    QLabel::setAlignment(Qt::AlignCenter);
}

void WLabel::applySkin()
{
    const QRect rect = property(SkinPropertyGeometry).toRect();
    setFixedSize(rect.size());
    QWidget::setGeometry(rect);
    if (const QWidget *parent = parentWidget())
        parentRect = parent->geometry();
    refreshFont();
    QLabel::setAlignment(Qt::Alignment(property(SkinPropertyAlignmentText).toInt()) | Qt::AlignVCenter);
}

void WLabel::refreshFont()
{
    skinFont = KcColoredFont(property(SkinPropertyFont).toString());
    setFont(skinFont);
    update();
}

void WLabel::mousePressEvent(QMouseEvent *event)
{
    editingPress(event);
    setFocus();
    event->accept();
}

void WLabel::mouseMoveEvent(QMouseEvent *event)
{
    editingMove(event);
    event->accept();
}

void WLabel::mouseReleaseEvent(QMouseEvent *event)
{
    editingRelease();
    event->accept();
}

void WLabel::paintEvent(QPaintEvent *event)
{
    const QColor colour = skinFont.color();
    const QString sheet =
        QStringLiteral("background-color: transparent;             color: rgb(%1, %2, %3); border:none;")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    const QFontMetrics metrics(font());
    // A text of more characters than the label has pixels cannot fit, and
    // is not measured whole.
    if (text().size() <= width() && metrics.horizontalAdvance(text()) <= width()) {
        QLabel::paintEvent(event);
    } else {
        // A text wider than the label ends in an ellipsis instead of being
        // cut off mid-letter, kept a pixel off the border.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(colour);
        painter.drawText(QWidget::rect(), static_cast<int>(QLabel::alignment()),
                         KcElidedText::elideRight(metrics, text(), width() - 2));
    }
    drawSkinSelection(this);
}
