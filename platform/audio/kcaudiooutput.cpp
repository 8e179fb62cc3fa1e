/*
 * Defines the virtual destructor through which outputs are deleted by base pointer.
 */
#include "platform/audio/kcaudiooutput.h"

KcAudioOutput::~KcAudioOutput() = default;
