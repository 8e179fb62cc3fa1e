#ifndef KCSCREENWATCH_H
#define KCSCREENWATCH_H

#include <QObject>
#include <QTimer>

class QScreen;

// Tells when the screens changed while the player runs: a screen added or
// removed, the primary one changed, a resolution or a work area (a panel
// that grows or goes) changed. A burst of such changes (a display change
// reports several) is told once, from the event loop, when the toolkit's
// screens already stand as they end. GUI thread only.
class KcScreenWatch : public QObject
{
    Q_OBJECT
public:
    explicit KcScreenWatch(QObject *parent = nullptr);

Q_SIGNALS:
    void screensChanged();

private:
    void watch(QScreen *screen);

    QTimer burst;
};

#endif // KCSCREENWATCH_H
