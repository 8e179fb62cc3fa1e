#include "plugins/tagprovider/kctagfilereader.h"

#include "plugins/tagprovider/kcboundedfilestream.h"
#include "plugins/tagprovider/kcriffinforeader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <memory>

namespace
{

QByteArray bytes(const TagLib::ByteVector &vector)
{
    return QByteArray(vector.data(), qsizetype(vector.size()));
}

// Text TagLib decoded from ISO-8859-1 gives back its original bytes; other
// text goes as UTF-8.
QByteArray raw(const TagLib::String &text, bool latin1)
{
    const std::string encoded = text.to8Bit(!latin1);
    return QByteArray(encoded.data(), qsizetype(encoded.size()));
}

void setIfMissing(QByteArray &field, const QByteArray &value)
{
    if (field.isNull() && !value.isEmpty())
        field = value;
}

// "2/12" -> 2; 0 when the text does not start with a number.
int leadingNumber(const QString &text)
{
    return text.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
}

QByteArray id3v2Text(const TagLib::ID3v2::Tag *tag, const char *id)
{
    const TagLib::ID3v2::FrameList &frames = tag->frameListMap()[id];
    if (frames.isEmpty())
        return QByteArray();
    const auto *frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frames.front());
    if (!frame)
        return QByteArray();
    return raw(frame->toString(), frame->textEncoding() == TagLib::String::Latin1);
}

// Genre numbers ("17", "(17)") become the genre's name.
QByteArray id3v2Genre(const TagLib::ID3v2::Tag *tag)
{
    const QByteArray text = id3v2Text(tag, "TCON");
    static const QRegularExpression number(QStringLiteral("^\\(?(\\d+)\\)?$"));
    const QRegularExpressionMatch match = number.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return text;
    return raw(TagLib::ID3v1::genre(match.captured(1).toInt()), false);
}

QByteArray id3v2Comment(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::CommentsFrame *chosen = nullptr;
    for (const TagLib::ID3v2::Frame *frame : tag->frameListMap()["COMM"]) {
        const auto *comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame *>(frame);
        if (comment && (!chosen || (comment->description().isEmpty() && !chosen->description().isEmpty())))
            chosen = comment;
    }
    return chosen ? raw(chosen->text(), chosen->textEncoding() == TagLib::String::Latin1) : QByteArray();
}

QByteArray id3v2Lyrics(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::FrameList &frames = tag->frameListMap()["USLT"];
    if (frames.isEmpty())
        return QByteArray();
    const auto *lyrics = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame *>(frames.front());
    return lyrics ? raw(lyrics->text(), lyrics->textEncoding() == TagLib::String::Latin1) : QByteArray();
}

QByteArray id3v2Cover(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::AttachedPictureFrame *chosen = nullptr;
    for (const TagLib::ID3v2::Frame *frame : tag->frameListMap()["APIC"]) {
        const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!picture)
            continue;
        if (!chosen)
            chosen = picture;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            chosen = picture;
            break;
        }
    }
    return chosen ? bytes(chosen->picture()) : QByteArray();
}

void readId3v2(const TagLib::ID3v2::Tag *tag, KcTagValues &values, bool withCover)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, id3v2Text(tag, "TIT2"));
    setIfMissing(values.artist, id3v2Text(tag, "TPE1"));
    setIfMissing(values.album, id3v2Text(tag, "TALB"));
    setIfMissing(values.albumArtist, id3v2Text(tag, "TPE2"));
    setIfMissing(values.composer, id3v2Text(tag, "TCOM"));
    setIfMissing(values.genre, id3v2Genre(tag));
    setIfMissing(values.comment, id3v2Comment(tag));
    setIfMissing(values.lyrics, id3v2Lyrics(tag));
    if (values.year == 0)
        values.year = int(tag->year());
    if (values.trackNumber == 0)
        values.trackNumber = int(tag->track());
    if (values.diskNumber == 0)
        values.diskNumber = leadingNumber(QString::fromUtf8(id3v2Text(tag, "TPOS")));
    if (withCover && values.cover.isEmpty())
        values.cover = id3v2Cover(tag);
}

void readId3v1(const TagLib::ID3v1::Tag *tag, KcTagValues &values)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, raw(tag->title(), true));
    setIfMissing(values.artist, raw(tag->artist(), true));
    setIfMissing(values.album, raw(tag->album(), true));
    setIfMissing(values.genre, raw(tag->genre(), true));
    setIfMissing(values.comment, raw(tag->comment(), true));
    if (values.year == 0)
        values.year = int(tag->year());
    if (values.trackNumber == 0)
        values.trackNumber = int(tag->track());
}

QByteArray xiphText(const TagLib::Ogg::XiphComment *tag, const char *name)
{
    const TagLib::Ogg::FieldListMap &fields = tag->fieldListMap();
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.isEmpty())
        return QByteArray();
    return raw(it->second.toString(" / "), false);
}

void readXiph(TagLib::Ogg::XiphComment *tag, KcTagValues &values, bool withCover)
{
    if (!tag)
        return;
    values.title = xiphText(tag, "TITLE");
    values.artist = xiphText(tag, "ARTIST");
    values.album = xiphText(tag, "ALBUM");
    values.albumArtist = xiphText(tag, "ALBUMARTIST");
    values.composer = xiphText(tag, "COMPOSER");
    values.genre = xiphText(tag, "GENRE");
    values.comment = xiphText(tag, "COMMENT");
    if (values.comment.isNull())
        values.comment = xiphText(tag, "DESCRIPTION");
    values.lyrics = xiphText(tag, "LYRICS");
    values.year = int(tag->year());
    values.trackNumber = int(tag->track());
    values.diskNumber = leadingNumber(QString::fromUtf8(xiphText(tag, "DISCNUMBER")));
    if (withCover) {
        const TagLib::List<TagLib::FLAC::Picture *> pictures = tag->pictureList();
        for (const TagLib::FLAC::Picture *picture : pictures) {
            if (values.cover.isEmpty())
                values.cover = bytes(picture->data());
            if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
                values.cover = bytes(picture->data());
                break;
            }
        }
    }
}

void readInfo(const QString &file, KcTagValues &values)
{
    const QMap<QByteArray, QByteArray> fields = KcRiffInfoReader::read(file);
    setIfMissing(values.title, fields.value("INAM"));
    setIfMissing(values.artist, fields.value("IART"));
    setIfMissing(values.album, fields.value("IPRD"));
    setIfMissing(values.genre, fields.value("IGNR"));
    setIfMissing(values.comment, fields.value("ICMT"));
    if (values.year == 0)
        values.year = QString::fromLatin1(fields.value("ICRD")).left(4).toInt();
    if (values.trackNumber == 0)
        values.trackNumber = leadingNumber(QString::fromLatin1(fields.value("IPRT", fields.value("ITRK"))));
}

bool readProperties(const TagLib::AudioProperties *properties, KcTagValues &values)
{
    if (!properties)
        return false;
    const int milliseconds = properties->lengthInMilliseconds();
    // Rounded to the nearest second, as other players show it; the engine's
    // end of the stream, not this length, ends the track.
    values.length = milliseconds > 0 ? (milliseconds + 500) / 1000 : 0;
    values.bitRate = properties->bitrate();
    values.sampleRate = properties->sampleRate();
    values.channels = properties->channels();
    return values.sampleRate > 0 || values.length > 0;
}

template <class OggFile> std::unique_ptr<OggFile> openOgg(KcBoundedFileStream &stream)
{
    auto file = std::make_unique<OggFile>(&stream);
    return file->isValid() && file->audioProperties() ? std::move(file) : nullptr;
}

bool readOgg(KcBoundedFileStream &stream, KcTagValues &values, bool withCover)
{
    if (auto file = openOgg<TagLib::Ogg::Vorbis::File>(stream)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Opus::File>(stream)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::FLAC::File>(stream)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Speex::File>(stream)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    return false;
}

enum class Format { None, Mpeg, Ogg, Wave, Aiff };

Format formatOf(const QString &suffix)
{
    if (suffix == QLatin1String("mp1") || suffix == QLatin1String("mp2") || suffix == QLatin1String("mp3"))
        return Format::Mpeg;
    if (suffix == QLatin1String("ogg") || suffix == QLatin1String("ogv") || suffix == QLatin1String("oga") ||
        suffix == QLatin1String("ogx"))
        return Format::Ogg;
    if (suffix == QLatin1String("wav"))
        return Format::Wave;
    if (suffix == QLatin1String("aiff") || suffix == QLatin1String("aif") || suffix == QLatin1String("aifc"))
        return Format::Aiff;
    return Format::None;
}

// The first bytes of a file that TagLib may be given: a file whose head
// holds none of the format's marks is not scanned any further.
constexpr qint64 headBytes = 1 << 20;

bool hasFrameSync(const QByteArray &head)
{
    for (qsizetype i = 0; i + 1 < head.size(); ++i) {
        const auto first = uchar(head.at(i));
        const auto second = uchar(head.at(i + 1));
        // 11 sync bits, a version other than "reserved", a layer other than "reserved".
        if (first == 0xff && (second & 0xe0) == 0xe0 && (second & 0x18) != 0x08 && (second & 0x06) != 0)
            return true;
    }
    return false;
}

bool headMatches(Format format, const QByteArray &head)
{
    switch (format) {
    case Format::Mpeg:
        return head.startsWith("ID3") || hasFrameSync(head);
    case Format::Ogg:
        return head.startsWith("OggS");
    case Format::Wave:
        return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    case Format::Aiff:
        return head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC");
    case Format::None:
        break;
    }
    return false;
}

} // namespace

std::optional<KcTagValues> KcTagFileReader::read(const QString &path, bool withCover)
{
    // Links are followed; devices, pipes and folders are never opened.
    const QFileInfo info(path);
    const Format format = formatOf(info.suffix().toLower());
    if (format == Format::None || !info.isFile())
        return std::nullopt;
    KcBoundedFileStream stream(QFile::encodeName(path));
    if (!stream.isOpen() || !headMatches(format, stream.head(headBytes)))
        return std::nullopt;
    KcTagValues values;
    bool audio = false;
    switch (format) {
    case Format::Mpeg: {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance());
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.ID3v2Tag(), values, withCover);
        if (file.hasID3v1Tag())
            readId3v1(file.ID3v1Tag(), values);
        audio = readProperties(file.audioProperties(), values);
        break;
    }
    case Format::Ogg:
        audio = readOgg(stream, values, withCover);
        break;
    case Format::Wave: {
        TagLib::RIFF::WAV::File file(&stream);
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.ID3v2Tag(), values, withCover);
        if (file.hasInfoTag())
            readInfo(path, values);
        audio = readProperties(file.audioProperties(), values);
        break;
    }
    case Format::Aiff: {
        TagLib::RIFF::AIFF::File file(&stream);
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.tag(), values, withCover);
        audio = readProperties(file.audioProperties(), values);
        break;
    }
    case Format::None:
        break;
    }
    if (!audio)
        return std::nullopt;
    return values;
}
