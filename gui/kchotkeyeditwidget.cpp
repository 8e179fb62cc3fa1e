/*
 * Captures one key combination in a read-only line edit. Key presses are sorted into modifiers,
 * which only change the text shown, keys that are ignored, and real keys, which are stored and end
 * the edit or, for a global key, may be refused. The stored key changes only through
 * setKeySequence(), and showIdle() brings the text back in line with it.
 */
#include "gui/kchotkeyeditwidget.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include "gui/kchotkey.h"
#include "platform/x11/kcglobalshortcut.h"

namespace
{
// The modifier a modifier key holds; no modifier for any other key.
Qt::KeyboardModifier modifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    default:
        return Qt::NoModifier;
    }
}

// Keys that make no combination of their own: none known, or a shift of
// level or a modifier the platform does not report as one.
bool isNoKey(int key)
{
    return key == 0 || key == Qt::Key_unknown || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}
} // namespace

KcHotkeyEditWidget::KcHotkeyEditWidget(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    // Moves must arrive with no button held, or the cursor and the colour of the cross would not
    // follow the mouse.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Defined here because the header only forward-declares KcGlobalShortcutPause, and the unique_ptr
// needs the complete type to delete it. An editor destroyed while it has the focus ends its pause
// this way too.
KcHotkeyEditWidget::~KcHotkeyEditWidget() = default;

void KcHotkeyEditWidget::setKeySequence(const QKeySequence &sequence)
{
    key = sequence;
    showIdle();
}

bool KcHotkeyEditWidget::event(QEvent *event)
{
    // Accepting the override tells Qt not to run a matching application shortcut, so the
    // combination arrives as an ordinary key press instead.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

QRect KcHotkeyEditWidget::clearButtonRect() const
{
    // A square at the right end, computed from the current size so that it follows a resize. At
    // 200 by 24, w is 199 and h is 23, so the corners are (179, 3) and (196, 20), a square of 18
    // pixels.
    const int w = width() - 1;
    const int h = height() - 1;
    return QRect(QPoint(w - h + 3, 3), QPoint(w - 3, h - 3));
}

void KcHotkeyEditWidget::mousePressEvent(QMouseEvent *)
{
    update();
}

void KcHotkeyEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (clearButtonRect().contains(event->position().toPoint())) {
        // The key is emptied before finished() is emitted, because the delegate reads
        // keySequence() in response to that signal.
        setKeySequence(QKeySequence());
        Q_EMIT finished();
        return;
    }
    update();
}

void KcHotkeyEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(clearButtonRect().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
    update();
}

void KcHotkeyEditWidget::keyPressEvent(QKeyEvent *event)
{
    // A modifier pressed alone counts as held, whether or not the platform
    // already reports it among the event's modifiers.
    const Qt::KeyboardModifier modifier = modifierOf(event->key());
    if (modifier != Qt::NoModifier) {
        // Key 0 stands in for the missing key, and only the text changes; the stored key stays as
        // it was.
        setText(QKeySequence(QKeyCombination(event->modifiers() | modifier, Qt::Key(0)))
                    .toString(QKeySequence::NativeText));
        return;
    }
    if (isNoKey(event->key()))
        return;
    // The keypad flag is dropped, so Ctrl+5 typed on the number pad is stored as the same
    // combination as on the main row.
    const QKeyCombination combination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    if (editsGlobal && !KcHotkey::isGlobalKey(combination)) {
        // The text may still show held modifiers, so it goes back to the stored key. Since
        // finished() is not emitted, the editor stays open for another try.
        showIdle();
        Q_EMIT refused(QKeySequence(combination));
        return;
    }
    setKeySequence(QKeySequence(combination));
    Q_EMIT finished();
}

void KcHotkeyEditWidget::keyReleaseEvent(QKeyEvent *event)
{
    // The last modifier let go without a key: the key stays as it was.
    const Qt::KeyboardModifier modifier = modifierOf(event->key());
    // The released modifier is masked out in case the event still reports it. Letting go of Shift
    // while Ctrl is held leaves Ctrl, so nothing is reset until Ctrl goes as well.
    if (modifier != Qt::NoModifier && !(event->modifiers() & ~modifier))
        showIdle();
}

void KcHotkeyEditWidget::showIdle()
{
    setText(key.toString(QKeySequence::NativeText));
}

void KcHotkeyEditWidget::focusInEvent(QFocusEvent *event)
{
    shortcutsPaused = std::make_unique<KcGlobalShortcutPause>();
    QLineEdit::focusInEvent(event);
}

void KcHotkeyEditWidget::focusOutEvent(QFocusEvent *event)
{
    shortcutsPaused.reset();
    QLineEdit::focusOutEvent(event);
}

void KcHotkeyEditWidget::enterEvent(QEnterEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void KcHotkeyEditWidget::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    const QRect button = clearButtonRect();
    const bool hovered = button.contains(mapFromGlobal(QCursor::pos())) && underMouse();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cross is painted after the line edit and filled with the base colour, so a long key text
    // does not show through it.
    painter.setBrush(palette().base());
    painter.setPen(QPen(hovered ? Qt::black : Qt::gray, 2));
    painter.drawRoundedRect(button, 1, 1);
    painter.drawLine(button.left() + 4, button.top() + 4, button.right() - 3, button.bottom() - 3);
    painter.drawLine(button.right() - 3, button.top() + 4, button.left() + 4, button.bottom() - 3);
}
