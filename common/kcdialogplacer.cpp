#include "common/kcdialogplacer.h"

#include "common/kcdialoglook.h"
#include "platform/x11/kcx11frameextents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

KcDialogPlacer::KcDialogPlacer(QWidget *placed, const QRect &group)
    : QObject(placed), dialog(placed), anchor(group)
{
    centre();
    dialog->installEventFilter(this);
}

bool KcDialogPlacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != dialog)
        return false;
    if (event->type() == QEvent::Paint)
        painted = true;
    else if (event->type() == QEvent::Resize && !painted)
        centre(static_cast<QResizeEvent *>(event)->size());
    // Mapped, the dialog learns its frame: the frame goes on the centre.
    // While the window manager takes the window over, a frame that does not
    // hold the window is no frame yet.
    const QRect frame = this->frame();
    if (dialog->isVisible() && frame != dialog->geometry() && frame.contains(dialog->geometry())) {
        dialog->removeEventFilter(this);
        centre();
        remember();
        QTimer::singleShot(settleMs, this, &KcDialogPlacer::settle);
    }
    return false;
}

QRect KcDialogPlacer::frame() const
{
    if (const std::optional<QMargins> extents = kcX11FrameExtents(dialog->internalWinId()))
        return dialog->geometry().marginsAdded(*extents);
    return dialog->frameGeometry();
}

void KcDialogPlacer::remember()
{
    knownFrame = frame();
    knownClient = dialog->geometry().topLeft();
    knownSize = dialog->size();
}

void KcDialogPlacer::settle()
{
    const QRect frame = this->frame();
    const QPoint client = dialog->geometry().topLeft();
    // A frame that the window manager changed keeps its own corner or the
    // window's, and the window's size; a move by the user changes both
    // corners, a resize the window's size.
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };
    const bool ownPlace = near(frame.topLeft(), knownFrame.topLeft()) || near(client, knownClient);
    const bool onItsWay = !ownPlace && std::any_of(putAt.cbegin(), putAt.cend(), [&](QPoint corner) {
        return near(frame.topLeft(), corner) || near(client, corner);
    });
    if (!dialog->isVisible() || (!ownPlace && !onItsWay) || dialog->size() != knownSize ||
        ++settles > maxSettles) {
        deleteLater();
        return;
    }
    if (onItsWay) {
        QTimer::singleShot(settleMs, this, &KcDialogPlacer::settle);
        return;
    }
    if (frame.size() != knownFrame.size()) {
        centre();
    } else if (const QPoint off = place(frame.size()).topLeft() - frame.topLeft();
               off.manhattanLength() > 1) {
        // Qt moves a window by the frame it worked out, which may not be
        // the frame the window manager drew: the move goes by what is
        // still missing.
        moveTo(dialog->pos() + off);
    }
    remember();
    QTimer::singleShot(settleMs, this, &KcDialogPlacer::settle);
}

QRect KcDialogPlacer::place(QSize size) const
{
    QScreen *screen = anchor.isEmpty() ? nullptr : QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return kcdialoglook::centred(size, anchor.isEmpty() ? area : anchor, area);
}

void KcDialogPlacer::centre(QSize size)
{
    if (dialog->isVisible()) {
        size = frame().size();
    } else if (!size.isValid()) {
        // A window never resized takes its size hint as it is shown.
        dialog->ensurePolished();
        size = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
        size = size.expandedTo(dialog->minimumSizeHint());
    }
    if (const QRect centred = place(size); centred.isValid())
        moveTo(centred.topLeft());
}

void KcDialogPlacer::moveTo(QPoint corner)
{
    dialog->move(corner);
    putAt << corner << dialog->geometry().topLeft();
}
