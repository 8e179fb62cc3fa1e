#ifndef KCDIALOGPLACER_H
#define KCDIALOGPLACER_H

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
// chosen again for a dialog). The placer centres the dialog again on each,
// once more after settleMs should the frame then stand where it was put but
// be of another size, and then leaves it where the user puts it. It is the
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
    // Centres the dialog's frame; size is the dialog's own size while it is
    // not shown yet, an invalid one for its size to come.
    void centre(QSize size = QSize());
    // Centres again a frame that changed size but not place since it was first known.
    void settle();

    static constexpr int settleMs = 250;

    QWidget *dialog;
    QRect anchor;
    bool painted = false;
    QRect knownFrame; // the frame as centred once known
};

#endif // KCDIALOGPLACER_H
