#ifndef KCDIALOGPLACER_H
#define KCDIALOGPLACER_H

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps a dialog centred on a frame of the screen while it opens. Two things
// move a dialog's centre after it was placed: the size it settles on as it
// is shown (a message box fits itself to its text only then) and the window
// manager's frame around it, known only once the dialog is mapped, and
// which the window manager may still change a moment later (decorations
// chosen again for a dialog, later still on a busy machine). The placer
// centres the dialog again on each: it looks at the frame every settleMs
// for maxSettles times, centring it again when it changed size or is not
// where it was put while the dialog stayed at its own place, and then
// leaves it where the user puts it; a move or a resize by the user ends the
// watch at once. The window manager changes the frame around the dialog,
// so a frame of another size around a dialog of the same size is the
// window manager's; a dialog of another size was resized by the user. Qt
// hears where the window manager put the dialog some time after each move,
// on a busy machine only after the placer moved it again: a dialog seen at
// a place the placer put it before is still on its way, looked at again
// later, and was not moved by the user. The frame is the one the window
// manager announces where it does (on X11): Qt may keep one it looked at
// while the window manager was still framing the dialog. It is the
// dialog's child and goes with it. GUI thread only.
class KcDialogPlacer : public QObject
{
public:
    // Centres dialog on anchor (a frame on the screen), or on the primary
    // screen's work area when anchor is empty, never off the screen, and
    // keeps it so until its frame is known.
    KcDialogPlacer(QWidget *dialog, const QRect &anchor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The dialog's frame: as the window manager announces it, else as Qt
    // has it.
    QRect frame() const;
    // The place of a frame of this size: centred on the anchor, inside the
    // screen; an invalid one without a screen.
    QRect place(QSize size) const;
    // Notes the frame and the dialog's own corner as they are now.
    void remember();
    // Centres the dialog's frame; size is the dialog's own size while it is
    // not shown yet, an invalid one for its size to come.
    void centre(QSize size = QSize());
    // Centres again a frame that changed size, or that is not where it was
    // put, while the dialog stayed at its own place; looks again later until
    // maxSettles looks were made.
    void settle();
    // Moves the dialog's frame to corner, as Qt has the frame, and notes
    // the place.
    void moveTo(QPoint corner);

    static constexpr int settleMs = 250;
    static constexpr int maxSettles = 12;

    QWidget *dialog;
    QRect anchor;
    bool painted = false;
    QRect knownFrame;   // the frame as last centred
    QPoint knownClient; // the dialog's own corner then
    QSize knownSize;    // and its own size
    // Every corner the placer moved the frame to, and the dialog's own
    // corner each move gave it.
    QList<QPoint> putAt;
    int settles = 0;
};

#endif // KCDIALOGPLACER_H
