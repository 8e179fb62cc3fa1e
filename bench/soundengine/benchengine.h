#ifndef BENCHENGINE_H
#define BENCHENGINE_H

// Loads the sound-engine plug-in beside the benchmark (build/bin/plugins) and
// initialises it on the default device; prints the reason and answers null
// on failure.

#include "sdk/kasoundengineplugin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPluginLoader>
#include <QTimer>

#include <cstdio>

inline KaSoundEnginePlugin *loadBenchEngine()
{
    registerSoundEngineMetaTypes();
    static QPluginLoader loader(QCoreApplication::applicationDirPath() + "/../bin/plugins/bassengine.so");
    auto *engine = dynamic_cast<KaSoundEnginePlugin *>(loader.instance());
    if (!engine) {
        std::fprintf(stderr, "cannot load the engine: %s\n", qPrintable(loader.errorString()));
        return nullptr;
    }
    if (!engine->init()) {
        std::fprintf(stderr, "no output device (KC_AUDIO_DEVICE=nosound plays silently)\n");
        return nullptr;
    }
    return engine;
}

// Opens location and waits for readyToPlay (true) or up to timeoutMs.
inline bool openAndWait(KaSoundEnginePlugin *engine, const QString &location, int timeoutMs = 5000)
{
    QEventLoop loop;
    bool ready = false;
    QObject::connect(&engine->connector, &KcSoundEngineConnector::readyToPlay, &loop, [&] {
        ready = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    engine->stop();
    engine->open(location);
    if (!ready)
        loop.exec();
    return ready;
}

#endif // BENCHENGINE_H
