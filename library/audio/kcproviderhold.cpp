/*
 * Acquires the providers on construction and releases them on destruction, both under the address
 * of stop.
 */
#include "library/audio/kcproviderhold.h"

#include "library/audio/kcaudiolibrary.h"

namespace library::audio
{

KcProviderHold::KcProviderHold(KcAudioLibrary *givenLibrary)
    : library(givenLibrary), held(givenLibrary->acquireTrackProviders(&stop))
{
}

KcProviderHold::~KcProviderHold()
{
    library->releaseTrackProviders(&stop);
}

} // namespace library::audio
