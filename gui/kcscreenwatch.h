#ifndef KCSCREENWATCH_H
#define KCSCREENWATCH_H

#include <QObject>
#include <QTimer>

class QScreen;

// Tells when the screens changed while the player runs: a screen added or
// removed, the primary one changed, a resolution or a work area (a panel
// that grows or goes) changed. A burst of such changes (a display change
// reports several) is told once, from the event loop, when the toolkit's
// screens already stand as they end. The window manager confirms the moves
// that the change causes late, and may confirm an older one after a newer
// (two changes in a row): the change is told again every settleMs, settles
// times, so that what was moved is brought where it belongs by then; a
// further change begins anew. GUI thread only.
class KcScreenWatch : public QObject
{
    Q_OBJECT
public:
    explicit KcScreenWatch(QObject *parent = nullptr);

    static constexpr int settleMs = 250;
    static constexpr int settles = 8;

Q_SIGNALS:
    void screensChanged();

private:
    void watch(QScreen *screen);
    void tell();

    QTimer burst;
    QTimer settling;
    int told = 0;
};

#endif // KCSCREENWATCH_H
