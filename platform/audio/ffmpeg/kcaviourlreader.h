#ifndef KCAVIOURLREADER_H
#define KCAVIOURLREADER_H

#include "platform/audio/kcffmpegmodule.h"

struct AVIOContext;

// The FFmpeg module's KcFfmpegUrlReader over libavformat's AVIO (RAII owner
// of the context). One owner thread.
class KcAvioUrlReader final : public KcFfmpegUrlReader
{
public:
    static std::unique_ptr<KcFfmpegUrlReader> open(const std::string &url,
                                                   const KcFfmpegModule::Options &options,
                                                   KcFfmpegModule::Interrupt interrupt, void *opaque);
    ~KcAvioUrlReader() override;

    int readPartial(unsigned char *buffer, int size) override;
    std::string option(const char *name) override;

private:
    explicit KcAvioUrlReader(AVIOContext *io) : m_io(io) {}

    AVIOContext *m_io;
};

#endif // KCAVIOURLREADER_H
