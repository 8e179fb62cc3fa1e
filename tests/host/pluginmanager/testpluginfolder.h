#ifndef TESTPLUGINFOLDER_H
#define TESTPLUGINFOLDER_H

#include "tests/fixtures/kcbuildtree.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

// A "plugins" folder in a temporary directory, made the current directory:
// copies of the fixture plug-ins plus files that must never load.
namespace testplugins
{

inline const QUuid engineId("{6b7d3c1e-5a0f-4d7e-9a51-2f4c8e1b0a11}");
inline const QUuid detectorId("{0f6a2b8c-3d41-4e6f-8b27-94c1d5e7a302}");
inline const QUuid providerId("{3c5e7a90-1b2d-4f46-8e0a-7d9c6b5a4f33}");
inline const QUuid addonId("{9d2e4f60-7b13-4c85-a6e9-0b1f2c3d4e55}");

inline QString fixture(const QString &name)
{
    return kctree::testPlugins() + "/" + name;
}

// The whole file, empty when it cannot be read (the fixtures' logs).
inline QByteArray readLog(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Fills dir/plugins; with duplicate, a second copy of the sound engine
// under another name. Broken files: a shared object that is no plug-in, an
// empty file, a text file and the first half of a real plug-in.
inline bool preparePluginFolder(const QTemporaryDir &dir, bool duplicate = false)
{
    QDir root(dir.path());
    if (!root.mkpath("plugins") || !QDir::setCurrent(dir.path()))
        return false;
    const QStringList plugins{"fake_soundengine.so", "fake_detector.so", "fake_trackprovider.so",
                              "fake_addon.so", "fake_plain.so"};
    for (const QString &name : plugins) {
        if (!QFile::copy(fixture(name), "plugins/" + name))
            return false;
    }
    if (duplicate && !QFile::copy(fixture("fake_soundengine.so"), "plugins/zz_soundengine_copy.so"))
        return false;
    QFile engine(fixture("fake_soundengine.so"));
    if (!engine.open(QIODevice::ReadOnly))
        return false;
    const QByteArray engineBytes = engine.readAll();
    return writeFile("plugins/empty.so", {}) && writeFile("plugins/x.so", "this is not a library\n") &&
           writeFile("plugins/truncated.so", engineBytes.left(engineBytes.size() / 2));
}

} // namespace testplugins

#endif // TESTPLUGINFOLDER_H
