/*
 * Turns one audio file into a KcTagValues. The suffix must be in a fixed table before the file is
 * opened, then the bytes at its start decide which parser runs. MPEG audio is offered first to a
 * quick reader that works on the head and tail alone; what it declines goes on to TagLib like the
 * other formats. Each TagLib branch opens its file object on the one bounded stream, hands the
 * tags to KcTagFieldReader in order of preference and ends with the technical values, which decide
 * whether the caller gets a result at all.
 */
#include "plugins/tagprovider/kctagfilereader.h"

#include "platform/audio/kcaudioformats.h"
#include "plugins/tagprovider/kcasfheadercheck.h"
#include "plugins/tagprovider/kcboundedfilestream.h"
#include "plugins/tagprovider/kcmpegquickreader.h"
#include "plugins/tagprovider/kcriffinforeader.h"
#include "plugins/tagprovider/kctagfieldreader.h"
#include "sdk/kclocalfilename.h"
#include "sdk/library/audio/kctracklength.h"

#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/itfile.h>
#include <taglib/modfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/s3mfile.h>
#include <taglib/speexfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xmfile.h>

#include <algorithm>
#include <memory>

namespace
{

// Copies the technical values and tells whether they describe a sound stream: a sample rate or a
// length above zero is enough. On false, read() returns nothing, even if tags were found.
bool readProperties(const TagLib::AudioProperties *properties, KcTagValues &values)
{
    if (!properties)
        return false;
    // The engine's end of the stream, not this length, ends the track.
    values.length = KcTrackLength::fromMilliseconds(properties->lengthInMilliseconds());
    values.bitRate = properties->bitrate();
    values.sampleRate = properties->sampleRate();
    values.channels = properties->channels();
    return values.sampleRate > 0 || values.length > 0;
}

// Opens the stream as one Ogg codec, or gives null when TagLib rejects it or has no audio
// properties for it, so that readOgg() can try codecs in turn. The file object does not own the
// stream, which must outlive it.
template <class OggFile> std::unique_ptr<OggFile> openOgg(KcBoundedFileStream &stream)
{
    auto file = std::make_unique<OggFile>(&stream);
    return file->isValid() && file->audioProperties() ? std::move(file) : nullptr;
}

// The suffix does not settle the codec, as ".ogg" or ".oga" may hold any of these four, so each is
// tried in turn. The first that opens is final: its properties decide the result and the remaining
// codecs are not tried.
bool readOgg(KcBoundedFileStream &stream, KcTagValues &values, bool withCover)
{
    if (auto file = openOgg<TagLib::Ogg::Vorbis::File>(stream)) {
        KcTagFieldReader::readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Opus::File>(stream)) {
        KcTagFieldReader::readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::FLAC::File>(stream)) {
        KcTagFieldReader::readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Speex::File>(stream)) {
        KcTagFieldReader::readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    return false;
}

// Tracker modules state no length: our audio library plays the song through
// to learn it.
template <class ModuleFile>
bool readModule(KcBoundedFileStream &stream, const QString &path, KcTagValues &values)
{
    ModuleFile file(&stream);
    if (!file.isValid())
        return false;
    KcTagFieldReader::readModule(file.tag(), values);
    // The sound information is asked for by path, not through the stream. Unlike in
    // readProperties(), a sample rate alone is not enough here: a module of length 0 is refused.
    // The bit rate is left untouched.
    const KcAudioFileInfo sound = kcAudioFileInfo(KcLocalFileName::encode(path).toStdString());
    values.length = KcTrackLength::fromMilliseconds(sound.milliseconds);
    values.sampleRate = sound.rate;
    values.channels = sound.channels;
    return values.length > 0;
}

// None stands both for a suffix outside the table and for a head without a clear signature.
enum class Format { None, Mpeg, Ogg, Wave, Aiff, Flac, Mp4, Asf, WavPack, Ape, Mod, Xm, It, S3m };

// The lookup is exact, so the suffix must already be in lower case: "MP3" would give None.
Format formatOf(const QString &suffix)
{
    // Built once, on the first call, and only read afterwards. C++ guards the initialisation of a
    // local static, so several threads may arrive here together.
    static const QHash<QString, Format> formats{
        {QStringLiteral("mp1"), Format::Mpeg},   {QStringLiteral("mp2"), Format::Mpeg},
        {QStringLiteral("mp3"), Format::Mpeg},   {QStringLiteral("ogg"), Format::Ogg},
        {QStringLiteral("oga"), Format::Ogg},    {QStringLiteral("ogx"), Format::Ogg},
        {QStringLiteral("opus"), Format::Ogg},   {QStringLiteral("spx"), Format::Ogg},
        {QStringLiteral("wav"), Format::Wave},   {QStringLiteral("aiff"), Format::Aiff},
        {QStringLiteral("aif"), Format::Aiff},   {QStringLiteral("aifc"), Format::Aiff},
        {QStringLiteral("flac"), Format::Flac},  {QStringLiteral("m4a"), Format::Mp4},
        {QStringLiteral("m4b"), Format::Mp4},    {QStringLiteral("wma"), Format::Asf},
        {QStringLiteral("wv"), Format::WavPack}, {QStringLiteral("ape"), Format::Ape},
        {QStringLiteral("mod"), Format::Mod},    {QStringLiteral("xm"), Format::Xm},
        {QStringLiteral("it"), Format::It},      {QStringLiteral("s3m"), Format::S3m}};
    return formats.value(suffix, Format::None);
}

// The first bytes of a file that TagLib may be given: a file whose head
// holds none of the format's marks is not scanned any further.
constexpr qint64 headBytes = 1 << 20;

// Finds two neighbouring bytes, at any offset, that can begin an MPEG frame header. For ff fb, fb
// & e0 is e0, fb & 18 is 18 and fb & 06 is 02, so it passes; ff e0 fails, as its layer bits are 0.
// A head of fewer than two bytes gives false.
bool hasFrameSync(const QByteArray &head)
{
    for (qsizetype i = 0; i + 1 < head.size(); ++i) {
        // Where char is signed, the byte ff would be -1 and never equal 0xff without this cast.
        const auto first = uchar(head.at(i));
        const auto second = uchar(head.at(i + 1));
        // 11 sync bits, a version other than "reserved", a layer other than "reserved".
        if (first == 0xff && (second & 0xe0) == 0xe0 && (second & 0x18) != 0x08 && (second & 0x06) != 0)
            return true;
    }
    return false;
}

// Tells whether the head carries a mark of the format. mid() past the end gives a short or empty
// array, so a tiny file simply does not match.
bool headMatches(Format format, const QByteArray &head)
{
    switch (format) {
    case Format::Mpeg:
        return head.startsWith("ID3") || hasFrameSync(head);
    case Format::Ogg:
        return head.startsWith("OggS");
    case Format::Wave:
        // Bytes 4 to 7 hold the chunk size, which differs from file to file, so only the parts
        // around it are compared.
        return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    case Format::Aiff:
        return head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
    case Format::Flac:
        return head.startsWith("fLaC") || head.startsWith("ID3");
    case Format::Mp4:
        return head.mid(4, 4) == "ftyp";
    case Format::Asf:
        return head.startsWith(QByteArray("\x30\x26\xb2\x75\x8e\x66\xcf\x11", 8));
    case Format::WavPack:
        return head.startsWith("wvpk");
    case Format::Ape:
        return head.startsWith("MAC ") || head.startsWith("ID3");
    case Format::Mod:
        // Only the size is tested, so nearly any larger file passes and TagLib's isValid() has to
        // decide. For this reason formatOfHead() must not include Mod in its loop.
        return head.size() >= 1084;
    case Format::Xm:
        return head.startsWith("Extended Module: ");
    case Format::It:
        return head.startsWith("IMPM");
    case Format::S3m:
        return head.mid(44, 4) == "SCRM";
    case Format::None:
        break;
    }
    return false;
}

// Stricter than the Mpeg case of headMatches(): the frame sync must be the very first two bytes,
// not somewhere in the head.
bool mpegAtStart(const QByteArray &head)
{
    return head.startsWith("ID3") || hasFrameSync(head.left(2));
}

// The format a file's head names beyond doubt, whatever its name says: a
// container's signature at its start. None for the rest (MPEG frames, ID3
// before FLAC or Monkey's Audio, protracker modules), which go by the name.
Format formatOfHead(const QByteArray &head)
{
    for (const Format format : {Format::Ogg, Format::Wave, Format::Aiff, Format::Mp4, Format::Asf,
                                Format::WavPack, Format::Xm, Format::It, Format::S3m}) {
        if (headMatches(format, head))
            return format;
    }
    // Compared directly, because headMatches() also accepts a leading ID3 tag for Flac and Ape and
    // would claim tagged MP3 files here.
    if (head.startsWith("fLaC"))
        return Format::Flac;
    if (head.startsWith("MAC "))
        return Format::Ape;
    return Format::None;
}

// Expects a format that headMatches() has confirmed. On false, values may already be partly
// filled, and the caller must drop them. The order of the reader calls in each case is the ranking
// of the tags: swapping two changes which one wins.
bool readFile(Format format, KcBoundedFileStream &stream, const QString &path, KcTagValues &values,
              bool withCover)
{
    switch (format) {
    case Format::Mpeg: {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance());
        if (!file.isValid())
            return false;
        // A tag the file lacks comes as a null pointer, which the field reader ignores.
        KcTagFieldReader::readId3v2(file.ID3v2Tag(), values, withCover);
        KcTagFieldReader::readId3v1(file.ID3v1Tag(), values);
        KcTagFieldReader::readApe(file.APETag(), values, withCover);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Ogg:
        return readOgg(stream, values, withCover);
    case Format::Wave: {
        TagLib::RIFF::WAV::File file(&stream);
        if (!file.isValid())
            return false;
        KcTagFieldReader::readId3v2(file.ID3v2Tag(), values, withCover);
        // The INFO fields come from our own reader, which opens the file by path and keeps their
        // raw bytes. Asking hasInfoTag() first spares that extra pass when there are none.
        if (file.hasInfoTag())
            KcTagFieldReader::readInfo(KcRiffInfoReader::read(path), values);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Aiff: {
        TagLib::RIFF::AIFF::File file(&stream);
        if (!file.isValid())
            return false;
        KcTagFieldReader::readId3v2(file.tag(), values, withCover);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Flac: {
        TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance());
        if (!file.isValid())
            return false;
        // No cover is taken from either kind of tag here; the FLAC picture list below is the one
        // source for it.
        KcTagFieldReader::readXiph(file.xiphComment(), values, false);
        KcTagFieldReader::readId3v2(file.ID3v2Tag(), values, false);
        KcTagFieldReader::readId3v1(file.ID3v1Tag(), values);
        if (withCover)
            KcTagFieldReader::readPictures(file.pictureList(), values);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Mp4: {
        TagLib::MP4::File file(&stream);
        if (!file.isValid())
            return false;
        KcTagFieldReader::readMp4(file.tag(), values, withCover);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Asf: {
        // A header the check refuses never reaches TagLib.
        if (!KcAsfHeaderCheck::isSafe(stream))
            return false;
        // The check works on the same stream and may have moved its position.
        stream.seek(0);
        TagLib::ASF::File file(&stream);
        if (!file.isValid())
            return false;
        KcTagFieldReader::readAsf(file.tag(), values, withCover);
        return readProperties(file.audioProperties(), values);
    }
    case Format::WavPack: {
        TagLib::WavPack::File file(&stream);
        if (!file.isValid())
            return false;
        // APEv2 goes before ID3v1, the reverse of the MPEG case. ID3v1 holds at most 30 bytes of a
        // title, so here it only fills gaps.
        KcTagFieldReader::readApe(file.APETag(), values, withCover);
        KcTagFieldReader::readId3v1(file.ID3v1Tag(), values);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Ape: {
        TagLib::APE::File file(&stream);
        if (!file.isValid())
            return false;
        KcTagFieldReader::readApe(file.APETag(), values, withCover);
        KcTagFieldReader::readId3v1(file.ID3v1Tag(), values);
        return readProperties(file.audioProperties(), values);
    }
    case Format::Mod:
        return readModule<TagLib::Mod::File>(stream, path, values);
    case Format::Xm:
        return readModule<TagLib::XM::File>(stream, path, values);
    case Format::It:
        return readModule<TagLib::IT::File>(stream, path, values);
    case Format::S3m:
        return readModule<TagLib::S3M::File>(stream, path, values);
    case Format::None:
        break;
    }
    return false;
}

} // namespace

std::optional<KcTagValues> KcTagFileReader::read(const QString &path, bool withCover)
{
    return read(path, withCover, true);
}

std::optional<KcTagValues> KcTagFileReader::readWithTagLib(const QString &path, bool withCover)
{
    return read(path, withCover, false);
}

// The tests run from cheap to costly: suffix, kind of file, head, and only then a parser. Any
// failure ends in nullopt, so half-read values never get out.
std::optional<KcTagValues> KcTagFileReader::read(const QString &path, bool withCover, bool quick)
{
    // Links are followed; devices, pipes and folders are never opened.
    const Format named = formatOf(QFileInfo(path).suffix().toLower());
    // The suffix is tested first, so an unsupported name costs no disk access.
    if (named == Format::None || !KcLocalFileName::isFile(path))
        return std::nullopt;
    KcBoundedFileStream stream(KcLocalFileName::encode(path));
    if (!stream.isOpen())
        return std::nullopt;
    const QByteArray head = stream.head(headBytes);
    // A file is read as what it holds, also under another format's name:
    // MPEG audio only when it starts as such (a tag or a frame), since a
    // frame sync is found in the data of many formats.
    Format format = formatOfHead(head);
    // Without a signature the name counts, unless the head does not fit it and starts as MPEG. A
    // tagged MP3 named ".ogg" becomes Mpeg, while a ".flac" file starting with an ID3 tag stays
    // Flac.
    if (format == Format::None)
        format = headMatches(named, head) || !mpegAtStart(head) ? named : Format::Mpeg;
    // Stops files whose name was kept although the head does not fit, such as an ".ogg" file full
    // of zeros.
    if (!headMatches(format, head))
        return std::nullopt;
    if (quick && format == Format::Mpeg) {
        constexpr long tailBytes = 160;
        const long length = stream.length();
        // A file that fits in the head needs no second read: right() gives its last 160 bytes, or
        // all of a shorter one. For a file of 5,000,000 bytes the branch below seeks to 4,999,840
        // instead.
        QByteArray tail = head.right(tailBytes);
        if (length > head.size()) {
            stream.seek(-std::min(length, tailBytes), TagLib::IOStream::End);
            const TagLib::ByteVector end = stream.readBlock(tailBytes);
            // Copies the bytes, so tail stays valid after end is gone.
            tail = QByteArray(end.data(), qsizetype(end.size()));
            // Back to the start for TagLib, in case the quick reader declines.
            stream.seek(0);
        }
        if (std::optional<KcTagValues> values = KcMpegQuickReader::read(head, tail, length, withCover)) {
            values->fileSize = length;
            return values;
        }
    }
    KcTagValues values;
    values.fileSize = stream.length();
    if (!readFile(format, stream, path, values, withCover))
        return std::nullopt;
    return values;
}
