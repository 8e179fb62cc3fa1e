/*
 * Defines the virtual destructor through which derived requests are destroyed.
 */
#include "common/kirequest.h"

updater::KiRequest::~KiRequest() = default;
