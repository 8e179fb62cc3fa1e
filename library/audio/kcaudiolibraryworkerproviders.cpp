// KcAudioLibraryWorker: the track providers a job holds, their order, and
// the patterns they match.
#include "library/audio/kcaudiolibraryworker.h"

#include "library/audio/kcaudiolibrary.h"
#include "library/audio/kcaudiolibraryworkershared.h"

#include <QFileInfo>
#include <QMetaClassInfo>
#include <QMetaObject>

#include <algorithm>
#include <numeric>

using namespace sdk::library::audio;

namespace library::audio
{

using kcworker::guarded;

// Works in three passes: each plug-in is asked what it can do, the list is sorted, and only then
// are the providers told about each other. The tag and cover jobs call this before their first
// matches() and pair it with finishProviders() on both ways out.
void KcAudioLibraryWorker::prepareProviders()
{
    providerHold = std::make_shared<KcProviderHold>(library);
    QList<KiPlugin *> plugins = providerHold->plugins();
    providers.clear();
    for (KiPlugin *plugin : std::as_const(plugins)) {
        Provider provider;
        provider.plugin = dynamic_cast<KiAudioTrackProviderPlugin *>(plugin);
        if (const QObject *object = dynamic_cast<QObject *>(plugin)) {
            const QMetaObject *meta = object->metaObject();
            // The value must be exactly "true"; a missing entry or another spelling such as "True"
            // counts as no.
            const int info = meta->indexOfClassInfo("coversWithTracks");
            provider.coversWithTracks = info >= 0 && qstrcmp(meta->classInfo(info).value(), "true") == 0;
        }
        if (provider.plugin) {
            provider.name = plugin->name();
            guarded("isContainerProvider", provider.name, QString(),
                    [&] { provider.container = provider.plugin->isContainerProvider(); });
            guarded("supportedFormats", provider.name, QString(), [&] {
                // The first two characters of a pattern are dropped, so "*.mp3" is kept as "mp3",
                // the form matches() compares. If the call throws, the provider stays in the list
                // with the suffixes collected so far.
                for (const QPair<QString, QString> &format : provider.plugin->supportedFormats())
                    provider.suffixes.append(format.first.mid(2));
            });
        }
        // A plug-in that provides no tracks is added too, with a null plugin pointer, because the
        // sort below uses one index for both providers and plugins. Code that walks the list has
        // to test the pointer.
        providers.append(provider);
    }
    // Containers first, then the providers with fewer patterns.
    QList<int> order(providers.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Provider &first = providers.at(a);
        const Provider &second = providers.at(b);
        if (first.container != second.container)
            return first.container;
        // Two containers compare as equal whatever their pattern counts. Among the others, one
        // with 2 patterns is tried before one with 10; equal entries have no fixed order, since
        // std::sort is not stable.
        return !first.container && first.suffixes.size() < second.suffixes.size();
    });
    QList<Provider> sorted;
    QList<KiPlugin *> sortedPlugins;
    for (int index : std::as_const(order)) {
        sorted.append(providers.at(index));
        sortedPlugins.append(plugins.at(index));
    }
    providers = sorted;
    // This needs a loop of its own: the list passed on has to be complete and in its final order
    // before the first provider gets it.
    for (const Provider &provider : std::as_const(providers)) {
        if (provider.plugin)
            guarded("setTrackCreator", provider.name, QString(),
                    [&] { provider.plugin->setTrackCreator(library, sortedPlugins); });
    }
}

void KcAudioLibraryWorker::finishProviders()
{
    for (const Provider &provider : std::as_const(providers)) {
        if (provider.plugin)
            guarded("finishProcessing", provider.name, QString(),
                    [&] { provider.plugin->finishProcessing(); });
    }
    // The entries hold plain pointers to the plug-ins, so they go before the hold does.
    providers.clear();
    // Let go of here; a reader given up inside a provider still holds it.
    providerHold.reset();
}

// The comparison is exact against the lower-cased last suffix: "Song.MP3" matches "mp3", while
// "a.tar.gz" is looked up as "gz" only. A provider without suffixes matches nothing.
bool KcAudioLibraryWorker::matches(const Provider &provider, const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    for (const QString &pattern : provider.suffixes) {
        check();
        if (pattern == suffix)
            return true;
    }
    return false;
}

} // namespace library::audio
