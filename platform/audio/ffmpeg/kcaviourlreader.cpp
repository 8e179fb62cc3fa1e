/*
 * Opens a URL through libavformat and wraps the resulting context in a reader that closes it on
 * destruction. open() is the only way to get a reader, and it returns null when the connection
 * fails, so the other methods can count on m_io.
 */
#include "platform/audio/ffmpeg/kcaviourlreader.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

std::unique_ptr<KcFfmpegUrlReader> KcAvioUrlReader::open(const std::string &url,
                                                         const KcFfmpegModule::Options &options,
                                                         KcFfmpegModule::Interrupt interrupt, void *opaque)
{
    AVDictionary *dictionary = nullptr;
    for (const auto &[name, value] : options)
        av_dict_set(&dictionary, name.c_str(), value.c_str(), 0);
    // libavformat keeps polling this during later blocking reads, so opaque has to outlive the
    // reader.
    const AVIOInterruptCB callback = {interrupt, opaque};
    AVIOContext *io = nullptr;
    const int opened = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &callback, &dictionary);
    // avio_open2() leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&dictionary);
    if (opened < 0)
        return nullptr;
    return std::unique_ptr<KcFfmpegUrlReader>(new KcAvioUrlReader(io));
}

KcAvioUrlReader::~KcAvioUrlReader()
{
    avio_closep(&m_io);
}

int KcAvioUrlReader::readPartial(unsigned char *buffer, int size)
{
    return avio_read_partial(m_io, buffer, size);
}

std::string KcAvioUrlReader::option(const char *name)
{
    uint8_t *value = nullptr;
    // The child search reaches the options of the protocol beneath the context. The value is
    // allocated for the caller, hence the copy and av_free().
    if (av_opt_get(m_io, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value)
        return std::string();
    std::string text(reinterpret_cast<const char *>(value));
    av_free(value);
    return text;
}
