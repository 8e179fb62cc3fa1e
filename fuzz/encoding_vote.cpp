// The encoding vote over arbitrary bytes with detectors whose answers come
// from the input: any code-page names (known, unknown, empty), any scores
// (also extremes whose sum overflows an int), then the text to decode.
//
// Input: byte 0 = number of detectors (0..3); per detector one byte = number
// of answers (0..3), each answer one byte choosing a name and four bytes of
// score; the rest is the text.
#include "host/kctextdecoder.h"
#include "sdk/encoding/kiencodingdetectorplugin.h"

#include <QPixmap>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char *const Names[] = {"UTF-8",  "KOI8-R", "Windows-1251",  "IBM 866",
                             "UTF-16", "",       "No-Such-Codec", "ISO-8859-5"};

class ScriptedDetector : public sdk::encoding::KiEncodingDetectorPlugin
{
public:
    QMap<QByteArray, int> answer;
    int calls = 0;

    int type() const override { return PluginTypeEncodingDetector; }
    const QUuid &uuid() const override { return id; }
    const QString &name() const override { return text; }
    const QString &description() const override { return text; }
    const QString &version() const override { return text; }
    const QString &vendor() const override { return text; }
    const QPixmap &icon() const override { return pixmap(); }
    const QPixmap &image() const override { return pixmap(); }

    QMap<QByteArray, int> detect(const char *, int) override
    {
        ++calls;
        return answer;
    }

private:
    // Never called by the vote; a QPixmap needs a GUI application.
    static const QPixmap &pixmap()
    {
        static const QPixmap none;
        return none;
    }

    QUuid id;
    QString text;
};

class Input
{
public:
    Input(const uint8_t *data, size_t size) : data(data), size(size) {}
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    int32_t score()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        int32_t result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }
    const char *rest() const { return reinterpret_cast<const char *>(data + pos); }
    int restSize() const { return int(size - std::min(pos, size)); }

private:
    const uint8_t *data;
    size_t size;
    size_t pos = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input(data, size);
    std::vector<std::unique_ptr<ScriptedDetector>> detectors;
    encoding::KcTextDecoder decoder("UTF-8");
    const int count = input.byte() % 4;
    for (int i = 0; i < count; ++i) {
        auto detector = std::make_unique<ScriptedDetector>();
        const int answers = input.byte() % 4;
        for (int j = 0; j < answers; ++j) {
            const QByteArray name = Names[input.byte() % std::size(Names)];
            detector->answer.insert(name, input.score());
        }
        decoder.addDetector(detector.get());
        detectors.push_back(std::move(detector));
    }

    const char *text = input.restSize() > 0 ? input.rest() : nullptr;
    const QString result = decoder.decode(text, input.restSize());

    // Empty input asks nobody and gives a null string.
    if (!text) {
        if (!result.isNull())
            std::abort();
        for (const auto &detector : detectors) {
            if (detector->calls != 0)
                std::abort();
        }
    }
    return 0;
}
