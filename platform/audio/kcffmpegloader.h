#ifndef KCFFMPEGLOADER_H
#define KCFFMPEGLOADER_H

#include "platform/audio/kcffmpegmodule.h"

// Loads the FFmpeg module on first use. The module is looked for in the
// folder of the program or shared library that holds the audio library, then
// in the folder above it (plug-ins live one folder below the program's
// libraries), then beside the loaded sdk library (a plug-in copied elsewhere
// still links the program's), last along the program's library search path.
// The first call loads it, every later call answers the same result: once
// loaded it stays loaded; a module that cannot be found or loaded (the module
// or one of FFmpeg's libraries missing, another interface version) gives
// null, and the reason, with dlerror's text, is printed once on standard
// error. Any thread; concurrent first calls load it once.
class KcFfmpegLoader
{
public:
    static KcFfmpegModule *module();
};

#endif // KCFFMPEGLOADER_H
