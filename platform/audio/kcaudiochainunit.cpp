/*
 * Defines the virtual destructor, so units can be deleted through base pointers.
 */
#include "platform/audio/kcaudiochainunit.h"

KcAudioChainUnit::~KcAudioChainUnit() = default;
