/*
 * Collects the fields of several kinds of tags into one KcTagValues. Each read method looks up its
 * format's own keys through small helpers and stores a field only while it is still empty or zero,
 * so the order in which a caller runs the methods decides which tag wins. Text goes in either as
 * Unicode or, where its code page is uncertain, as the raw bytes. Covers come last in each method,
 * since they are copied only when wanted and still missing.
 */
#include "plugins/tagprovider/kctagfieldreader.h"

#include <QRegularExpression>

#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/xiphcomment.h>

namespace
{

// Makes a deep copy, so the result outlives the tag that the vector came from.
QByteArray bytes(const TagLib::ByteVector &vector)
{
    return QByteArray(vector.data(), qsizetype(vector.size()));
}

// Goes through UTF-8. The C string carries no length, so a text ends at its first zero character.
KcTagText unicode(const TagLib::String &text)
{
    return {QString::fromUtf8(text.toCString(true)), QByteArray()};
}

// Text TagLib decoded from ISO-8859-1 gives back its original bytes.
KcTagText legacy(const TagLib::String &text)
{
    // Gives one byte per character: byte E4, decoded to U+00E4, comes back as E4. This holds only
    // for text that was decoded from ISO-8859-1.
    const std::string encoded = text.to8Bit(false);
    return {QString(), QByteArray(encoded.data(), qsizetype(encoded.size()))};
}

// Only the ISO-8859-1 mark is doubted, and such text goes back to its bytes; text in a Unicode
// encoding is taken as it is.
KcTagText declared(const TagLib::String &text, TagLib::String::Type encoding)
{
    return encoding == TagLib::String::Latin1 ? legacy(text) : unicode(text);
}

// For looking at digits and punctuation, not for display: legacy bytes are read as ISO-8859-1,
// which may be the wrong code page for letters.
QString plain(const KcTagText &text)
{
    return text.unicode.isEmpty() ? QString::fromLatin1(text.legacy) : text.unicode;
}

// The first text that is not empty stays; an empty value changes nothing.
void setIfMissing(KcTagText &field, const KcTagText &value)
{
    if (field.isEmpty() && !value.isEmpty())
        field = value;
}

// Zero stands for a missing number. With 0, 7 and 3 offered in turn, the field ends as 7. Negative
// values are dropped, among them unsigned numbers too large for the callers' casts to int.
void setIfMissing(int &field, int value)
{
    if (field == 0 && value > 0)
        field = value;
}

// "2/12" -> 2; 0 when the text does not start with a number.
int leadingNumber(const QString &text)
{
    // toInt gives 0 for anything but a whole number, which setIfMissing then takes as missing.
    return text.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
}

// Text of the first frame with this id, empty when there is none.
KcTagText id3v2Text(const TagLib::ID3v2::Tag *tag, const char *id)
{
    const TagLib::ID3v2::FrameList &frames = tag->frameListMap()[id];
    // front() must not be called on an empty list.
    if (frames.isEmpty())
        return {};
    // TagLib can keep a frame it could not parse as another class under the same id; the cast then
    // gives null and the field stays missing.
    const auto *frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frames.front());
    return frame ? declared(frame->toString(), frame->textEncoding()) : KcTagText{};
}

// Genre numbers ("17", "(17)") become the genre's name.
KcTagText id3v2Genre(const TagLib::ID3v2::Tag *tag)
{
    const KcTagText text = id3v2Text(tag, "TCON");
    // Matches only when the number is the whole text: "(17)" becomes "Rock", while "(17)Rock"
    // stays as it is. Being static, the pattern is built once.
    static const QRegularExpression number(QStringLiteral("^\\(?(\\d+)\\)?$"));
    const QRegularExpressionMatch match = number.match(plain(text));
    // A number that TagLib has no genre for gives an empty name, and so a missing genre.
    return match.hasMatch() ? unicode(TagLib::ID3v1::genre(match.captured(1).toInt())) : text;
}

// Prefers the first comment without a description, as programs store data of their own in
// described ones; failing that, takes the first comment.
KcTagText id3v2Comment(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::CommentsFrame *chosen = nullptr;
    for (const TagLib::ID3v2::Frame *frame : tag->frameListMap()["COMM"]) {
        const auto *comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame *>(frame);
        // Once the chosen comment has no description, no later one can replace it.
        if (comment && (!chosen || (comment->description().isEmpty() && !chosen->description().isEmpty())))
            chosen = comment;
    }
    return chosen ? declared(chosen->text(), chosen->textEncoding()) : KcTagText{};
}

// Takes the first lyrics frame whatever its language or description.
KcTagText id3v2Lyrics(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::FrameList &frames = tag->frameListMap()["USLT"];
    if (frames.isEmpty())
        return {};
    const auto *lyrics = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame *>(frames.front());
    return lyrics ? declared(lyrics->text(), lyrics->textEncoding()) : KcTagText{};
}

// Picks the first front cover, or else the first picture of another type.
QByteArray id3v2Cover(const TagLib::ID3v2::Tag *tag)
{
    const TagLib::ID3v2::AttachedPictureFrame *chosen = nullptr;
    for (const TagLib::ID3v2::Frame *frame : tag->frameListMap()["APIC"]) {
        const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!picture)
            continue;
        // Kept as the fallback while the search for a front cover goes on.
        if (!chosen)
            chosen = picture;
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            chosen = picture;
            break;
        }
    }
    return chosen ? bytes(chosen->picture()) : QByteArray();
}

// Text of an APE item, empty when the item is missing or not text. TagLib keeps these keys in
// capitals, so key must be in capitals too.
KcTagText apeText(const TagLib::APE::Tag *tag, const char *key)
{
    const TagLib::APE::ItemListMap &items = tag->itemListMap();
    const auto it = items.find(key);
    if (it == items.end() || it->second.type() != TagLib::APE::Item::Text || it->second.values().isEmpty())
        return {};
    // Several values become one text: "A" and "B" give "A / B".
    return unicode(it->second.values().toString(" / "));
}

// A binary APEv2 picture item is the picture's file name, a zero byte and
// the picture.
QByteArray apeCover(const TagLib::APE::Tag *tag)
{
    const TagLib::APE::ItemListMap &items = tag->itemListMap();
    // The order of the keys is the preference: the front cover first.
    for (const char *key : {"COVER ART (FRONT)", "COVER ART (OTHER)"}) {
        const auto it = items.find(key);
        if (it == items.end() || it->second.type() != TagLib::APE::Item::Binary)
            continue;
        const QByteArray data = bytes(it->second.binaryData());
        const qsizetype nameEnd = data.indexOf('\0');
        // At least one byte must follow the name's zero byte; otherwise the next key is tried.
        if (nameEnd >= 0 && nameEnd + 1 < data.size())
            return data.mid(nameEnd + 1);
    }
    return QByteArray();
}

// Joins the values of a repeated field with " / ". TagLib keeps field names in capitals, so name
// must be in capitals.
KcTagText xiphText(const TagLib::Ogg::XiphComment *tag, const char *name)
{
    const TagLib::Ogg::FieldListMap &fields = tag->fieldListMap();
    const auto it = fields.find(name);
    if (it == fields.end() || it->second.isEmpty())
        return {};
    return unicode(it->second.toString(" / "));
}

// Joins an item's texts with " / "; a missing item or one without texts gives empty text.
KcTagText mp4Text(const TagLib::MP4::Tag *tag, const char *key)
{
    if (!tag->contains(key))
        return {};
    const TagLib::StringList texts = tag->item(key).toStringList();
    return texts.isEmpty() ? KcTagText{} : unicode(texts.toString(" / "));
}

// Uses only the first attribute of that name; further ones are left out.
KcTagText asfText(const TagLib::ASF::Tag *tag, const char *name)
{
    const TagLib::ASF::AttributeList attributes = tag->attribute(name);
    return attributes.isEmpty() ? KcTagText{} : unicode(attributes.front().toString());
}

// An empty text of a tag's own getter counts as missing.
KcTagText nonEmpty(const TagLib::String &text)
{
    return text.isEmpty() ? KcTagText{} : unicode(text);
}

} // namespace

// Numbers and names for genres, described comments and picture types need choices of their own,
// made in the id3v2 helpers; the other texts are the first frame of their id.
void KcTagFieldReader::readId3v2(const TagLib::ID3v2::Tag *tag, KcTagValues &values, bool withCover)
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
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
    // TPOS may hold "1/2", of which the 1 is kept.
    setIfMissing(values.diskNumber, leadingNumber(plain(id3v2Text(tag, "TPOS"))));
    // Tested before the helper runs, so that a large picture is not copied for nothing.
    if (withCover && values.cover.isEmpty())
        values.cover = id3v2Cover(tag);
}

// ID3v1 has no mark for its encoding, so its texts are passed on as raw bytes.
void KcTagFieldReader::readId3v1(const TagLib::ID3v1::Tag *tag, KcTagValues &values)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, legacy(tag->title()));
    setIfMissing(values.artist, legacy(tag->artist()));
    setIfMissing(values.album, legacy(tag->album()));
    setIfMissing(values.genre, legacy(tag->genre()));
    setIfMissing(values.comment, legacy(tag->comment()));
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
}

// The keys are written in capitals to match TagLib's map.
void KcTagFieldReader::readApe(const TagLib::APE::Tag *tag, KcTagValues &values, bool withCover)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, apeText(tag, "TITLE"));
    setIfMissing(values.artist, apeText(tag, "ARTIST"));
    setIfMissing(values.album, apeText(tag, "ALBUM"));
    setIfMissing(values.albumArtist, apeText(tag, "ALBUM ARTIST"));
    setIfMissing(values.composer, apeText(tag, "COMPOSER"));
    setIfMissing(values.genre, apeText(tag, "GENRE"));
    setIfMissing(values.comment, apeText(tag, "COMMENT"));
    setIfMissing(values.lyrics, apeText(tag, "LYRICS"));
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
    // apeText fills only the Unicode half, so there are no legacy bytes to consider here.
    setIfMissing(values.diskNumber, leadingNumber(apeText(tag, "DISC").unicode));
    if (withCover && values.cover.isEmpty())
        values.cover = apeCover(tag);
}

// Has no isEmpty test, so that the pictures are still looked at when the comment has no text
// fields.
void KcTagFieldReader::readXiph(TagLib::Ogg::XiphComment *tag, KcTagValues &values, bool withCover)
{
    if (!tag)
        return;
    setIfMissing(values.title, xiphText(tag, "TITLE"));
    setIfMissing(values.artist, xiphText(tag, "ARTIST"));
    setIfMissing(values.album, xiphText(tag, "ALBUM"));
    setIfMissing(values.albumArtist, xiphText(tag, "ALBUMARTIST"));
    setIfMissing(values.composer, xiphText(tag, "COMPOSER"));
    setIfMissing(values.genre, xiphText(tag, "GENRE"));
    setIfMissing(values.comment, xiphText(tag, "COMMENT"));
    // Must come after COMMENT: DESCRIPTION counts only when that gave nothing.
    setIfMissing(values.comment, xiphText(tag, "DESCRIPTION"));
    setIfMissing(values.lyrics, xiphText(tag, "LYRICS"));
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
    setIfMissing(values.diskNumber, leadingNumber(xiphText(tag, "DISCNUMBER").unicode));
    // The test belongs here, because readPictures itself may replace a cover that is already set.
    if (withCover && values.cover.isEmpty())
        readPictures(tag->pictureList(), values);
}

void KcTagFieldReader::readMp4(const TagLib::MP4::Tag *tag, KcTagValues &values, bool withCover)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, mp4Text(tag, "\251nam"));
    setIfMissing(values.artist, mp4Text(tag, "\251ART"));
    setIfMissing(values.album, mp4Text(tag, "\251alb"));
    setIfMissing(values.albumArtist, mp4Text(tag, "aART"));
    setIfMissing(values.composer, mp4Text(tag, "\251wrt"));
    // Taken from TagLib's getter instead of a single atom.
    setIfMissing(values.genre, nonEmpty(tag->genre()));
    setIfMissing(values.comment, mp4Text(tag, "\251cmt"));
    setIfMissing(values.lyrics, mp4Text(tag, "\251lyr"));
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
    // The item is a pair of number and total: for disc 1 of 2 the first part, 1, is kept.
    if (tag->contains("disk"))
        setIfMissing(values.diskNumber, tag->item("disk").toIntPair().first);
    if (withCover && values.cover.isEmpty() && tag->contains("covr")) {
        const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
        // These covers have no front or back mark, so the first one is taken.
        if (!covers.isEmpty())
            values.cover = bytes(covers.front().data());
    }
}

// Standard fields come from TagLib's getters, the others from attributes looked up by name.
void KcTagFieldReader::readAsf(const TagLib::ASF::Tag *tag, KcTagValues &values, bool withCover)
{
    if (!tag || tag->isEmpty())
        return;
    setIfMissing(values.title, nonEmpty(tag->title()));
    setIfMissing(values.artist, nonEmpty(tag->artist()));
    setIfMissing(values.album, nonEmpty(tag->album()));
    setIfMissing(values.albumArtist, asfText(tag, "WM/AlbumArtist"));
    setIfMissing(values.composer, asfText(tag, "WM/Composer"));
    setIfMissing(values.genre, nonEmpty(tag->genre()));
    setIfMissing(values.comment, nonEmpty(tag->comment()));
    setIfMissing(values.lyrics, asfText(tag, "WM/Lyrics"));
    setIfMissing(values.year, int(tag->year()));
    setIfMissing(values.trackNumber, int(tag->track()));
    setIfMissing(values.diskNumber, leadingNumber(asfText(tag, "WM/PartOfSet").unicode));
    // Leaves the method early, so any new text or number field has to be read above this line.
    if (!withCover || !values.cover.isEmpty())
        return;
    const TagLib::ASF::AttributeList pictures = tag->attribute("WM/Picture");
    for (const TagLib::ASF::Attribute &attribute : pictures) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        // An attribute that holds no readable picture is passed over, and the next one gets its
        // chance.
        if (!picture.isValid())
            continue;
        // The first picture serves until a front cover replaces it and ends the loop.
        if (values.cover.isEmpty() || picture.type() == TagLib::ASF::Picture::FrontCover)
            values.cover = bytes(picture.picture());
        if (picture.type() == TagLib::ASF::Picture::FrontCover)
            break;
    }
}

// Takes title and comment only. Blanks are stripped first, so that a field of nothing but padding
// counts as missing and leaves room for another source.
void KcTagFieldReader::readModule(const TagLib::Tag *tag, KcTagValues &values)
{
    if (!tag)
        return;
    setIfMissing(values.title, nonEmpty(tag->title().stripWhiteSpace()));
    setIfMissing(values.comment, nonEmpty(tag->comment().stripWhiteSpace()));
}

// Expects the chunk ids and raw bytes that KcRiffInfoReader gives. The texts go in as legacy
// bytes, since the file does not name their code page.
void KcTagFieldReader::readInfo(const QMap<QByteArray, QByteArray> &fields, KcTagValues &values)
{
    // An id that is not in the map gives an empty text, which setIfMissing ignores.
    const auto field = [&](const char *id) { return KcTagText{QString(), fields.value(id)}; };
    setIfMissing(values.title, field("INAM"));
    setIfMissing(values.artist, field("IART"));
    setIfMissing(values.album, field("IPRD"));
    setIfMissing(values.genre, field("IGNR"));
    setIfMissing(values.comment, field("ICMT"));
    // Uses the first four characters: "2004-05-01" gives 2004, and text that is no number gives 0,
    // which counts as missing.
    setIfMissing(values.year, QString::fromLatin1(fields.value("ICRD")).left(4).toInt());
    // ITRK is used only when the map has no IPRT at all.
    setIfMissing(values.trackNumber,
                 leadingNumber(QString::fromLatin1(fields.value("IPRT", fields.value("ITRK")))));
}

// A front cover in the list replaces even a cover set before the call, so callers that want to
// keep theirs must check first. The pictures stay the list owner's; only their bytes are copied.
void KcTagFieldReader::readPictures(const TagLib::List<TagLib::FLAC::Picture *> &pictures,
                                    KcTagValues &values)
{
    for (const TagLib::FLAC::Picture *picture : pictures) {
        // Another type of picture fills in only while there is no cover yet.
        if (values.cover.isEmpty())
            values.cover = bytes(picture->data());
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
            values.cover = bytes(picture->data());
            break;
        }
    }
}
