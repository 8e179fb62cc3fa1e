#include "common/kcdialogplacer.h"

#include "common/kcdialoglook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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
    // While the window manager takes the window over, Qt may report a frame
    // that does not hold the window: that is no frame yet.
    const QRect frame = dialog->frameGeometry();
    if (dialog->isVisible() && frame != dialog->geometry() && frame.contains(dialog->geometry())) {
        dialog->removeEventFilter(this);
        centre();
        knownFrame = dialog->frameGeometry();
        knownClient = dialog->geometry().topLeft();
        QTimer::singleShot(settleMs, this, &KcDialogPlacer::settle);
    }
    return false;
}

void KcDialogPlacer::settle()
{
    const QRect frame = dialog->frameGeometry();
    // A frame that the window manager changed keeps its own corner or the
    // window's; a move by the user changes both.
    const bool ownPlace =
        frame.topLeft() == knownFrame.topLeft() || dialog->geometry().topLeft() == knownClient;
    if (!dialog->isVisible() || !ownPlace || ++settles > maxSettles) {
        deleteLater();
        return;
    }
    if (frame.size() != knownFrame.size()) {
        centre();
        knownFrame = dialog->frameGeometry();
        knownClient = dialog->geometry().topLeft();
    }
    QTimer::singleShot(settleMs, this, &KcDialogPlacer::settle);
}

void KcDialogPlacer::centre(QSize size)
{
    QScreen *screen = anchor.isEmpty() ? nullptr : QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (dialog->isVisible()) {
        size = dialog->frameGeometry().size();
    } else if (!size.isValid()) {
        // A window never resized takes its size hint as it is shown.
        dialog->ensurePolished();
        size = dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
        size = size.expandedTo(dialog->minimumSizeHint());
    }
    dialog->move(kcdialoglook::centred(size, anchor.isEmpty() ? area : anchor, area).topLeft());
}
