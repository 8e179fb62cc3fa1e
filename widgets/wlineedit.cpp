#include "widgets/wlineedit.h"

#include "skins/keskinproperty.h"
#include "widgets/wabstractskinwidget.h"

#include <QMouseEvent>
#include <QPainter>

WLineEdit::WLineEdit(QWidget *parent) : QLineEdit(parent)
{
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

QSize WLineEdit::sizeHint() const
{
    return QLineEdit::sizeHint();
}

QSize WLineEdit::minimumSize() const
{
    return QWidget::minimumSize();
}

QSize WLineEdit::maximumSize() const
{
    return QWidget::maximumSize();
}

Qt::Orientations WLineEdit::expandingDirections() const
{
    return {};
}

void WLineEdit::setGeometry(const QRect &)
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect current = parent->geometry();
    if (current == parentRect)
        return;
    const QRect rect = anchoredRect(QWidget::geometry(), parentRect, current, 1);
    QWidget::setGeometry(rect);
    parentRect = current;
}

QRect WLineEdit::geometry() const
{
    return QWidget::geometry();
}

bool WLineEdit::isEmpty() const
{
    return false;
}

void WLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (mode() == 1) {
        QLineEdit::mousePressEvent(event);
    } else {
        setSelected(true);
        pressPoint = event->position().toPoint();
        emit signalSelected();
        update();
    }
    event->accept();
}

void WLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *parent = parentWidget();
    if (mode() == 1) {
        QLineEdit::mouseMoveEvent(event);
    } else if (!pressPoint.isNull() && parent) {
        const QPoint mapped = mapToParent(event->position().toPoint());
        if (QRect(0, 0, parent->width(), parent->height()).contains(mapped)) {
            move(mapped - pressPoint);
            emit signalMoved();
        }
    }
    event->accept();
}

void WLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (mode() == 1) {
        QLineEdit::mouseReleaseEvent(event);
    } else {
        pressPoint = QPoint();
        emit mouseReleased();
    }
    event->accept();
}

void WLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (mode() != 1 && moveSkinnedByKey(this, event->key())) {
        emit signalMoved();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void WLineEdit::paintEvent(QPaintEvent *event)
{
    const QColor &colour = textStyle.color();
    const QString sheet =
        QStringLiteral("background-color: transparent; color: rgb(%1, %2, %3); border:none;")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue());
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
    int x = (width() - textWidth) / 2;
    if (alignment() & Qt::AlignLeft)
        x = 3;
    else if (alignment() & Qt::AlignRight)
        x = width() - textWidth - 3;
    const int size = hintStyle.pixelSize() > 0 ? hintStyle.pixelSize() : metrics.height();
    painter.drawText(x, (height() + size) / 2, shown);
}
