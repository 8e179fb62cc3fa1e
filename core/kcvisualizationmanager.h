#ifndef KCVISUALIZATIONMANAGER_H
#define KCVISUALIZATIONMANAGER_H

#include <QList>
#include <QObject>

class KiVisualizationEnginePlugin;
class KiVisualizationPlugin;
class QTimer;
class QWidget;

// Drives the loaded visualization engines every 33 ms while the sound
// engine plays, and activates one visualization on a widget. The drive's
// timer (child "renderTimer") runs only while the drive is on and an engine
// is loaded: with none, nothing wakes the player. The list holds no engine
// across a batch of plug-in loading or unloading; the engines belong to
// their libraries. GUI thread only.
class KcVisualizationManager : public QObject
{
    Q_OBJECT
public:
    static KcVisualizationManager *instance();

    explicit KcVisualizationManager(QObject *parent = nullptr);
    ~KcVisualizationManager() override;

    // Follows the plug-in manager's batches; once, after the first plug-ins.
    void init();
    // Whether the drive is on.
    bool isEnabled() const;
    // Switches the drive on or off; a tick that finds the engine not
    // playing, or a batch of plug-in changes, switches it off too.
    void setEnabled(bool on);
    // Engines of the visualization's engine name activate it on target; the
    // others clear target. A null visualization clears it everywhere (false).
    bool activateVisualization(QWidget *target, KiVisualizationPlugin *visualization);
    // Resets that engine when listed, or every engine for null.
    void resetEngines(KiVisualizationEnginePlugin *engine);

public Q_SLOTS:
    void initEngineList();

private Q_SLOTS:
    void onRenderTimeout();
    void onClearEngineList();

private:
    // Runs the timer while the drive is on and an engine is loaded.
    void applyDrive();

    QTimer *renderTimer;
    bool enabled = false;
    QList<KiVisualizationEnginePlugin *> engines;
};

#endif // KCVISUALIZATIONMANAGER_H
