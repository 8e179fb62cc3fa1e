#include "widgets/wlabel.h"

#include "skins/keskinproperty.h"
#include "widgets/wabstractskinwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

WLabel::WLabel(QWidget *parent) : QLabel(parent)
{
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

QSize WLabel::sizeHint() const
{
    return QLabel::sizeHint();
}

QSize WLabel::minimumSize() const
{
    return QWidget::minimumSize();
}

QSize WLabel::maximumSize() const
{
    return QWidget::maximumSize();
}

Qt::Orientations WLabel::expandingDirections() const
{
    return {};
}

void WLabel::setGeometry(const QRect &)
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect current = parent->geometry();
    if (current == parentRect)
        return;
    const QRect rect = anchoredRect(QWidget::geometry(), parentRect, current, 2);
    setFixedSize(rect.size());
    QWidget::setGeometry(rect);
    parentRect = current;
}

QRect WLabel::geometry() const
{
    return QWidget::geometry();
}

bool WLabel::isEmpty() const
{
    return false;
}

void WLabel::mousePressEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        setSelected(true);
        pressPoint = event->position().toPoint();
        emit signalSelected();
        update();
    }
    setFocus();
    event->accept();
}

void WLabel::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *parent = parentWidget();
    if ((mode() == 2 || mode() == 3) && !pressPoint.isNull() && parent) {
        const QPoint mapped = mapToParent(event->position().toPoint());
        if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
            move(mapped - pressPoint);
            emit signalMoved();
        }
    }
    event->accept();
}

void WLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (mode() == 2 || mode() == 3) {
        pressPoint = QPoint();
        emit mouseReleased();
    }
    event->accept();
}

void WLabel::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
        return;
    }
    QLabel::keyPressEvent(event);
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
    if (textFormat() == Qt::RichText || metrics.horizontalAdvance(text()) <= width()) {
        QLabel::paintEvent(event);
    } else {
        // A text wider than the label ends in an ellipsis instead of being
        // cut off mid-letter, kept a pixel off the border.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(colour);
        painter.drawText(QWidget::rect(), static_cast<int>(QLabel::alignment()),
                         metrics.elidedText(text(), Qt::ElideRight, width() - 2));
    }
    drawSkinSelection(this);
}
