/*
 * Holds the virtual destructor through which a base pointer destroys sources.
 */
#include "platform/audio/net/kcbytesource.h"

KcByteSource::~KcByteSource() = default;
