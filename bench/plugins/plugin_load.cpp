// Times loading the plug-in folder with the kind mask 110 (visualization
// engines and visualizations, sound engines, track providers, encoding
// detectors), as start-up does. The folder holds the shipped plug-ins when
// they are built, else the test fixtures, or those of the folder given as
// the only argument. Runs in a temporary directory.

#include "host/kcaddonpluginloader.h"
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kcpluginmanager.h"
#include "host/kcvisualizationenginepluginloader.h"
#include "sdk/keplugintype.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "tests/fixtures/kcbuildtree.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

QStringList libraries(const QString &folder)
{
    return QDir(folder).entryList({"*.so"}, QDir::Files);
}

double loadOnce(int &loaded)
{
    KcPluginManager *manager = KcPluginManager::instance();
    manager->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
    manager->registerLoader(PluginTypeVisualizationEngine, new KcVisualizationEnginePluginLoader);
    manager->registerLoader(PluginTypeAddon, new KcAddonPluginLoader);
    manager->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    manager->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
    QElapsedTimer clock;
    clock.start();
    manager->loadPlugins(110);
    const double ms = clock.nsecsElapsed() / 1e6;
    loaded = int(manager->allPlugins().size());
    delete manager;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : kctree::bin("/plugins");
    if (libraries(source).isEmpty())
        source = kctree::testPlugins();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("plugins");
    for (const QString &file : libraries(source))
        QFile::copy(source + "/" + file, dir.path() + "/plugins/" + file);
    QDir::setCurrent(dir.path());

    int loaded = 0;
    const double cold = loadOnce(loaded);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i)
        times.push_back(loadOnce(loaded));
    std::sort(times.begin(), times.end());

    std::printf("plugin_files: %lld\n", qlonglong(libraries(dir.path() + "/plugins").size()));
    std::printf("plugins_loaded: %d\n", loaded);
    std::printf("plugin_load_first_ms: %.3f\n", cold);
    std::printf("plugin_load_ms: %.3f\n", times[times.size() / 2]);
    return 0;
}
