/*
 * Keeps the list of loaded engines and the timer that makes them draw. Every change of the switch
 * or the list ends in applyDrive(), the one place that starts or stops the timer. A plug-in batch
 * empties the list before it begins and refills it afterwards, but the drive stays off until
 * setEnabled(true) is called again.
 */
#include "core/kcvisualizationmanager.h"

#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"
#include "sdk/keplugintype.h"
#include "sdk/kivisualizationengineplugin.h"
#include "sdk/kivisualizationplugin.h"

#include <QTimer>

namespace
{
KcVisualizationManager *self = nullptr;
}

KcVisualizationManager *KcVisualizationManager::instance()
{
    if (!self)
        self = new KcVisualizationManager;
    return self;
}

KcVisualizationManager::KcVisualizationManager(QObject *parent)
    : QObject(parent), renderTimer(new QTimer(this))
{
    renderTimer->setObjectName(QStringLiteral("renderTimer"));
    renderTimer->setInterval(33);
    connect(renderTimer, &QTimer::timeout, this, &KcVisualizationManager::onRenderTimeout);
}

KcVisualizationManager::~KcVisualizationManager()
{
    // The constructor is public, so an object made outside instance() must leave the shared
    // pointer alone when it goes.
    if (self == this)
        self = nullptr;
}

void KcVisualizationManager::init()
{
    KcPluginManager *plugins = KcPluginManager::instance();
    connect(plugins, &KcPluginManager::aboutToBeChanged, this, &KcVisualizationManager::onClearEngineList);
    connect(plugins, &KcPluginManager::changed, this, &KcVisualizationManager::initEngineList);
    initEngineList();
}

bool KcVisualizationManager::isEnabled() const
{
    return enabled;
}

void KcVisualizationManager::setEnabled(bool on)
{
    enabled = on;
    applyDrive();
}

void KcVisualizationManager::applyDrive()
{
    // Starting a running QTimer restarts its interval, so a repeated setEnabled(true) puts the
    // next tick a full 33 ms away.
    if (enabled && !engines.isEmpty())
        renderTimer->start();
    else
        renderTimer->stop();
}

void KcVisualizationManager::initEngineList()
{
    engines.clear();
    KcPluginManager *plugins = KcPluginManager::instance();
    const QList<QUuid> ids = plugins->pluginIds(PluginTypeVisualizationEngine, true);
    for (const QUuid &id : ids) {
        if (auto *engine = dynamic_cast<KiVisualizationEnginePlugin *>(plugins->plugin(id)))
            engines.append(engine);
    }
    applyDrive();
}

void KcVisualizationManager::onClearEngineList()
{
    // The list goes first, while the libraries are still loaded; stopping the timer then keeps
    // ticks away during the batch.
    engines.clear();
    setEnabled(false);
}

void KcVisualizationManager::onRenderTimeout()
{
    KaSoundEnginePlugin *soundEngine = KcPluginManager::instance()->soundEngine();
    // The drive does not resume with playback: whoever starts the sound must switch it on again.
    if (!soundEngine || soundEngine->state() != StatePlaying) {
        setEnabled(false);
        return;
    }
    for (KiVisualizationEnginePlugin *engine : std::as_const(engines))
        engine->render(soundEngine);
}

bool KcVisualizationManager::activateVisualization(QWidget *target, KiVisualizationPlugin *visualization)
{
    bool result = false;
    for (KiVisualizationEnginePlugin *engine : std::as_const(engines)) {
        // The result stays false when no listed engine has the visualization's engine name, yet
        // target is still cleared in all of them.
        if (visualization && engine->engineName() == visualization->engineName())
            result = engine->activate(target, visualization);
        else
            engine->deactivate(target);
    }
    return result;
}

void KcVisualizationManager::resetEngines(KiVisualizationEnginePlugin *engine)
{
    for (KiVisualizationEnginePlugin *listed : std::as_const(engines)) {
        if (!engine || listed == engine)
            listed->reset();
    }
}
