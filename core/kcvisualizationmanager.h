#ifndef KCVISUALIZATIONMANAGER_H
#define KCVISUALIZATIONMANAGER_H

#include <QList>
#include <QObject>

class KiVisualizationEnginePlugin;
class KiVisualizationPlugin;
class QTimer;
class QWidget;

// Drives the loaded visualization engines every 33 ms while the sound
// engine plays (with none loaded nothing runs), and activates one
// visualization on a widget. The list holds
// no engine across a batch of plug-in loading or unloading; the engines
// belong to their libraries. GUI thread only.
class KcVisualizationManager : public QObject
{
    Q_OBJECT
public:
    static KcVisualizationManager *instance();

    explicit KcVisualizationManager(QObject *parent = nullptr);
    ~KcVisualizationManager() override;

    // Follows the plug-in manager's batches; once, after the first plug-ins.
    void init();
    bool isEnabled() const;
    // Starts (when an engine is loaded) or stops the drive; a tick that
    // finds the engine not playing stops it too.
    void setEnabled(bool enabled);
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
    QTimer *renderTimer;
    QList<KiVisualizationEnginePlugin *> engines;
};

#endif // KCVISUALIZATIONMANAGER_H
