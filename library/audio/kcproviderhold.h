#ifndef KCPROVIDERHOLD_H
#define KCPROVIDERHOLD_H

#include <QAtomicInt>
#include <QList>

class KiPlugin;

namespace library::audio
{

class KcAudioLibrary;

// The track providers one library job holds (KcAudioLibrary's
// acquireTrackProviders), shared by the job with every thread of it that
// may still be inside a provider: an addition's reader given up in a read
// that does not answer keeps its share until the read comes back, so the
// provider's library stays loaded until no thread of the job can return
// into its code. The providers are let go (releaseTrackProviders) when the
// last share goes, on that thread.
//
// Made and held in shared pointers; the library must outlive it (it lives
// as long as the process). withdrawn() may be called on any thread.
class KcProviderHold
{
public:
    explicit KcProviderHold(KcAudioLibrary *library);
    ~KcProviderHold();
    KcProviderHold(const KcProviderHold &) = delete;
    KcProviderHold &operator=(const KcProviderHold &) = delete;

    // The providers, in the order the library gave them.
    const QList<KiPlugin *> &plugins() const { return held; }
    // Whether the plug-in manager asked the holder to let go (a provider is
    // to be unloaded).
    bool withdrawn() const { return stop.loadRelaxed() != 0; }

private:
    KcAudioLibrary *const library;
    // The stop request the plug-in manager raises; its address is the
    // holder's name there, so it lives as long as the hold.
    QAtomicInt stop;
    QList<KiPlugin *> held;
};

} // namespace library::audio

#endif // KCPROVIDERHOLD_H
