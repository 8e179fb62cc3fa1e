#include "plugins/tagprovider/kctagfilereader.h"

#include "plugins/tagprovider/kcriffinforeader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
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
    // Rounded up: the player stops a track once its position reaches the
    // length, so the engine's own end of the stream ends it instead.
    values.length = milliseconds > 0 ? (milliseconds + 999) / 1000 : 0;
    values.bitRate = properties->bitrate();
    values.sampleRate = properties->sampleRate();
    values.channels = properties->channels();
    return values.sampleRate > 0 || values.length > 0;
}

template <class OggFile> std::unique_ptr<OggFile> openOgg(const QByteArray &name)
{
    auto file = std::make_unique<OggFile>(name.constData());
    return file->isValid() && file->audioProperties() ? std::move(file) : nullptr;
}

bool readOgg(const QByteArray &name, KcTagValues &values, bool withCover)
{
    if (auto file = openOgg<TagLib::Ogg::Vorbis::File>(name)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Opus::File>(name)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::FLAC::File>(name)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    if (auto file = openOgg<TagLib::Ogg::Speex::File>(name)) {
        readXiph(file->tag(), values, withCover);
        return readProperties(file->audioProperties(), values);
    }
    return false;
}

} // namespace

std::optional<KcTagValues> KcTagFileReader::read(const QString &path, bool withCover)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray name = QFile::encodeName(path);
    KcTagValues values;
    bool audio = false;
    if (suffix == QLatin1String("mp1") || suffix == QLatin1String("mp2") || suffix == QLatin1String("mp3")) {
        TagLib::MPEG::File file(name.constData());
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.ID3v2Tag(), values, withCover);
        if (file.hasID3v1Tag())
            readId3v1(file.ID3v1Tag(), values);
        audio = readProperties(file.audioProperties(), values);
    } else if (suffix == QLatin1String("ogg") || suffix == QLatin1String("ogv") ||
               suffix == QLatin1String("oga") || suffix == QLatin1String("ogx")) {
        audio = readOgg(name, values, withCover);
    } else if (suffix == QLatin1String("wav")) {
        TagLib::RIFF::WAV::File file(name.constData());
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.ID3v2Tag(), values, withCover);
        if (file.hasInfoTag())
            readInfo(path, values);
        audio = readProperties(file.audioProperties(), values);
    } else if (suffix == QLatin1String("aiff") || suffix == QLatin1String("aif") ||
               suffix == QLatin1String("aifc")) {
        TagLib::RIFF::AIFF::File file(name.constData());
        if (!file.isValid())
            return std::nullopt;
        if (file.hasID3v2Tag())
            readId3v2(file.tag(), values, withCover);
        audio = readProperties(file.audioProperties(), values);
    }
    if (!audio)
        return std::nullopt;
    return values;
}
