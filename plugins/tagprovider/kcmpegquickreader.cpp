/*
 * Parses a file's first bytes in three steps, each building on the one before. readFrames cuts the
 * ID3v2 tag into raw frame bodies, readTag decodes these into the values, and readAudio takes
 * rates, channels and length from the MPEG frame that must start where the tag ends. The helpers
 * answer false or nullopt for input that is left to TagLib, and read then returns nullopt and
 * drops the half-filled values. The small byte helpers check no lengths: their callers have to do
 * so first.
 */
#include "plugins/tagprovider/kcmpegquickreader.h"

#include "sdk/library/audio/kctracklength.h"

#include <QStringView>

#include <array>

namespace
{

// Reads four bytes without a length check, so the caller must know that they are there.
quint32 bigEndian(const uchar *at)
{
    // Each byte is widened before its shift: a bare uchar would become a signed int, which cannot
    // hold a byte of 0x80 or more shifted by 24.
    return quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | quint32(at[3]);
}

// A synchsafe integer (seven bits a byte); nullopt when a byte has its top bit.
std::optional<quint32> synchsafe(const uchar *at)
{
    // Joining the bytes with OR tests the four top bits at once.
    if ((at[0] | at[1] | at[2] | at[3]) & 0x80)
        return std::nullopt;
    // The bytes 00 00 02 01 give 2 * 128 + 1 = 257, where bigEndian gives 513.
    return quint32(at[0]) << 21 | quint32(at[1]) << 14 | quint32(at[2]) << 7 | quint32(at[3]);
}

// The text frames and pictures one tag holds: the first of each id.
struct Frames {
    // Whole frame bodies, encoding byte included. A null array means that no such frame was seen;
    // readFrames refuses bodies of zero bytes, so a stored one is never null.
    QByteArray title, artist, album, albumArtist, composer, genre, disk, track, year;
    QByteArray comment; // the first, or the first without a description
    bool commentDescribed = false;
    QByteArray lyrics;
    QByteArray picture; // the first, or the first front cover
    bool frontCover = false;
};

// Splits off the text in the given encoding up to its terminator (one zero
// byte, or two on an even offset for UTF-16); the rest follows the
// terminator. TagLib, like this, ends a text at its first terminator.
QByteArray untilTerminator(uchar encoding, QByteArray data, QByteArray *rest)
{
    // With encoding 0, the bytes "ab", zero, "cd" give "ab" and leave "cd" in rest.
    qsizetype end = -1;
    qsizetype width = 1;
    if (encoding == 1 || encoding == 2) {
        width = 2;
        // Goes by whole UTF-16 units: in 41 00 00 01 the two zeros side by side belong to
        // different characters and must not end the text.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            if (data.at(i) == 0 && data.at(i + 1) == 0) {
                end = i;
                break;
            }
        }
    } else {
        end = data.indexOf('\0');
    }
    // Without a terminator the whole data is the text and nothing follows it.
    if (end < 0) {
        if (rest)
            *rest = QByteArray();
        return data;
    }
    if (rest)
        *rest = data.mid(end + width);
    // data is the function's own copy, so the caller's array keeps its length.
    data.truncate(end);
    return data;
}

// The text of an encoded string (no terminator): nullopt when TagLib would
// read it otherwise (no byte-order mark, text that is no valid Unicode).
std::optional<KcTagText> decoded(uchar encoding, const QByteArray &bytes)
{
    KcTagText text;
    switch (encoding) {
    case 0:
        // The bytes stay undecoded, because text declared as ISO-8859-1 is kept apart as legacy
        // text.
        text.legacy = bytes;
        return text;
    case 1: {
        // An empty string needs no byte-order mark; any other must have one.
        if (bytes.isEmpty())
            return text;
        if (bytes.size() < 2 || bytes.size() % 2 != 0)
            return std::nullopt;
        const auto first = uchar(bytes.at(0));
        const auto second = uchar(bytes.at(1));
        // FF FE announces the low byte first, FE FF the high byte first.
        const bool little = first == 0xff && second == 0xfe;
        if (!little && !(first == 0xfe && second == 0xff))
            return std::nullopt;
        // The mark takes one unit of the result away: the six bytes FF FE 41 00 42 00 make 6 / 2 -
        // 1 = 2 characters, "AB".
        QString result(bytes.size() / 2 - 1, Qt::Uninitialized);
        for (qsizetype i = 2; i < bytes.size(); i += 2) {
            const auto low = uchar(bytes.at(little ? i : i + 1));
            const auto high = uchar(bytes.at(little ? i + 1 : i));
            result[i / 2 - 1] = QChar(char16_t(high << 8 | low));
        }
        text.unicode = std::move(result);
        break;
    }
    // UTF-16 with the high byte first and no mark.
    case 2: {
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        QString result(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); i += 2)
            result[i / 2] = QChar(char16_t(uchar(bytes.at(i)) << 8 | uchar(bytes.at(i + 1))));
        text.unicode = std::move(result);
        break;
    }
    case 3:
        text.unicode = QString::fromUtf8(bytes);
        // fromUtf8 puts this character where bytes are invalid. A text that really contains it is
        // refused too, which only sends the file to TagLib.
        if (text.unicode.contains(QChar::ReplacementCharacter))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Catches surrogates without their partner, which the UTF-16 loops above copy unchecked.
    if (!QStringView(text.unicode).isValidUtf16())
        return std::nullopt;
    return text;
}

// A text frame's single value; nullopt for several values (TagLib joins them)
// or text it would read otherwise.
std::optional<KcTagText> frameText(const QByteArray &frame)
{
    // readFrames stores no empty body, so this is a frame that the tag lacks, and it reads as
    // empty text rather than as a failure.
    if (frame.isEmpty())
        return KcTagText{};
    const auto encoding = uchar(frame.at(0));
    QByteArray rest;
    const QByteArray value = untilTerminator(encoding, frame.mid(1), &rest);
    // "A", zero, "B" holds a second value and is refused; "A" with just a closing zero leaves an
    // empty rest and passes.
    if (!untilTerminator(encoding, rest, nullptr).isEmpty())
        return std::nullopt;
    return decoded(encoding, value);
}

// A comment or lyrics frame: encoding, language, description, text.
std::optional<KcTagText> describedText(const QByteArray &frame, bool *described)
{
    // One byte of encoding and three of language come before the description.
    if (frame.size() < 4)
        return std::nullopt;
    const auto encoding = uchar(frame.at(0));
    QByteArray rest;
    // The description is decoded even when the caller does not ask about it, since one that fails
    // to decode makes the whole frame unusable here. In encoding 1 the description and the text
    // each need their own byte-order mark.
    const std::optional<KcTagText> description =
        decoded(encoding, untilTerminator(encoding, frame.mid(4), &rest));
    if (!description)
        return std::nullopt;
    if (described)
        *described = !description->isEmpty();
    return decoded(encoding, untilTerminator(encoding, rest, nullptr));
}

// An attached picture: encoding, MIME type, picture type, description, data.
bool pictureOf(const QByteArray &frame, QByteArray *data, bool *front)
{
    if (frame.isEmpty())
        return false;
    const auto encoding = uchar(frame.at(0));
    // The MIME type ends at a single zero byte whatever the frame's encoding, which applies only
    // to the description.
    const qsizetype mimeEnd = frame.indexOf('\0', 1);
    // The byte after the MIME type, the picture type, must exist before it is read below.
    if (mimeEnd < 0 || mimeEnd + 1 >= frame.size())
        return false;
    *front = uchar(frame.at(mimeEnd + 1)) == 3;
    QByteArray rest;
    // Only the first terminator counts, so zero bytes inside the picture do no harm. If the
    // description has none, the picture comes out empty.
    untilTerminator(encoding, frame.mid(mimeEnd + 2), &rest);
    *data = rest;
    return true;
}

// Four capital letters or digits; the caller makes sure that four bytes are there.
bool isFrameId(const uchar *id)
{
    for (int i = 0; i < 4; ++i) {
        if (!((id[i] >= 'A' && id[i] <= 'Z') || (id[i] >= '0' && id[i] <= '9')))
            return false;
    }
    return true;
}

// The frames of the tag in data[10, end); false when TagLib would read the
// tag otherwise.
bool readFrames(const QByteArray &data, qsizetype end, int version, Frames &frames)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // The first ten bytes are the tag's own header. read has made sure that end lies within data.
    qsizetype at = 10;
    // A frame header takes ten bytes: id, size and two flag bytes. Fewer bytes left over at the
    // end are ignored.
    while (at + 10 <= end) {
        if (bytes[at] == 0)
            break; // padding
        // A flag byte other than zero can mean a compressed, encrypted or otherwise changed body,
        // which this reader does not undo.
        if (!isFrameId(bytes + at) || bytes[at + 8] != 0 || bytes[at + 9] != 0)
            return false;
        // Version 2.4 stores frame sizes synchsafe, version 2.3 as plain integers. Mixing them up
        // goes unnoticed below 128 and then loses the place of the next frame.
        const std::optional<quint32> size =
            version == 4 ? synchsafe(bytes + at + 4) : std::optional<quint32>(bigEndian(bytes + at + 4));
        // The size leaves out the frame header, hence the 10. Refusing size 0 is also what allows
        // body.at(0) below.
        if (!size || *size == 0 || qsizetype(*size) > end - at - 10)
            return false;
        const QByteArrayView id(data.constData() + at, 4);
        const QByteArray body = data.mid(at + 10, qsizetype(*size));
        at += 10 + qsizetype(*size);
        // Version 2.3 knows only ISO-8859-1 and UTF-16 with a byte-order mark.
        if (version == 3 && uchar(body.at(0)) > 1 &&
            (id.startsWith("T") || id == "COMM" || id == "USLT" || id == "APIC"))
            return false;
        // Keeps the first frame of an id; later ones are passed over without being decoded.
        const auto first = [&](QByteArray &slot) {
            if (slot.isNull())
                slot = body;
        };
        if (id == "TIT2")
            first(frames.title);
        else if (id == "TPE1")
            first(frames.artist);
        else if (id == "TALB")
            first(frames.album);
        else if (id == "TPE2")
            first(frames.albumArtist);
        else if (id == "TCOM")
            first(frames.composer);
        else if (id == "TCON")
            first(frames.genre);
        else if (id == "TPOS")
            first(frames.disk);
        else if (id == "TRCK")
            first(frames.track);
        else if (id == (version == 4 ? "TDRC" : "TYER"))
            first(frames.year);
        else if (id == "TYER" || id == "TDRC" || id == "TDAT" || id == "TIME" || id == "TORY" || id == "TRDA")
            return false; // dates TagLib merges or moves between versions
        else if (id == "USLT")
            first(frames.lyrics);
        else if (id == "COMM") {
            bool described = false;
            // Each comment is decoded in full here, even one that is not kept, so readTag can
            // count on the stored one.
            if (!describedText(body, &described))
                return false;
            // The first comment holds the place until one without a description comes. With
            // descriptions "a", "", "" the second comment is kept.
            if (frames.comment.isNull() || (frames.commentDescribed && !described)) {
                frames.comment = body;
                frames.commentDescribed = described;
            }
        } else if (id == "APIC") {
            QByteArray picture;
            bool front = false;
            if (!pictureOf(body, &picture, &front))
                return false;
            // The first picture holds the place until the first front cover comes, which nothing
            // replaces.
            if (frames.picture.isNull() || (!frames.frontCover && front)) {
                // An empty picture is stored as empty but not null, so that isNull still tells
                // whether a picture was seen.
                frames.picture = picture.isNull() ? QByteArray("") : picture;
                frames.frontCover = front;
            }
        }
    }
    return true;
}

// "12" or "12/14": 12; nullopt for other text, 0 for none.
std::optional<int> leadingCount(const KcTagText &text)
{
    const QString plain = text.unicode.isEmpty() ? QString::fromLatin1(text.legacy) : text.unicode;
    // A missing frame counts as number 0, not as a failure.
    if (plain.isEmpty())
        return 0;
    const qsizetype slash = plain.indexOf(QLatin1Char('/'));
    bool ok = false;
    const int number = QStringView(plain).left(slash < 0 ? plain.size() : slash).toInt(&ok);
    // toInt would also take a sign or leading blanks, as in "+5" or " 5"; the digit test leaves
    // those to TagLib.
    if (!ok || !plain.at(0).isDigit())
        return std::nullopt;
    // toInt runs first and sets ok, so "12/0" passes, while "12/" and "12/x" are refused.
    if (slash >= 0 && !QStringView(plain).mid(slash + 1).toInt(&ok) && !ok)
        return std::nullopt;
    return number;
}

// The tag's fields into values, as the TagLib path reads them.
bool readTag(const Frames &frames, KcTagValues &values, bool withCover)
{
    // Leaves the field alone when the frame cannot be read; a missing frame gives empty text and
    // succeeds.
    const auto text = [](const QByteArray &frame, KcTagText &field) {
        const std::optional<KcTagText> read = frameText(frame);
        if (read)
            field = *read;
        return read.has_value();
    };
    if (!text(frames.title, values.title) || !text(frames.artist, values.artist) ||
        !text(frames.album, values.album) || !text(frames.albumArtist, values.albumArtist) ||
        !text(frames.composer, values.composer) || !text(frames.genre, values.genre))
        return false;
    // Genre numbers and references TagLib turns into names its own way.
    const QString genre =
        values.genre.unicode.isEmpty() ? QString::fromLatin1(values.genre.legacy) : values.genre.unicode;
    // Looks at the first character only: "(17)" and "17" are refused, and so is a name such as
    // "80s", which TagLib then reads.
    if (!genre.isEmpty() && (genre.at(0) == QLatin1Char('(') || genre.at(0).isDigit()))
        return false;
    KcTagText year, track, disk;
    if (!text(frames.year, year) || !text(frames.track, track) || !text(frames.disk, disk))
        return false;
    const QString yearText = year.unicode.isEmpty() ? QString::fromLatin1(year.legacy) : year.unicode;
    if (!yearText.isEmpty()) {
        bool ok = false;
        // The first four characters count: "2004-05-01" gives 2004. Shorter text, or text that
        // starts with a sign or blank, is refused below.
        values.year = QStringView(yearText).left(4).toInt(&ok);
        if (!ok || yearText.size() < 4 || !yearText.at(0).isDigit())
            return false;
    }
    const std::optional<int> trackNumber = leadingCount(track);
    const std::optional<int> diskNumber = leadingCount(disk);
    if (!trackNumber || !diskNumber)
        return false;
    values.trackNumber = qMax(*trackNumber, 0);
    values.diskNumber = qMax(*diskNumber, 0);
    if (!frames.comment.isNull())
        values.comment = describedText(frames.comment, nullptr).value_or(KcTagText{});
    // Unlike comments, lyrics were stored undecoded, so here they can still fail.
    if (!frames.lyrics.isNull()) {
        const std::optional<KcTagText> lyrics = describedText(frames.lyrics, nullptr);
        if (!lyrics)
            return false;
        values.lyrics = *lyrics;
    }
    if (withCover)
        values.cover = frames.picture.isNull() ? QByteArray() : frames.picture;
    return true;
}

// One decoded MPEG frame header; the bit rate is in kbit/s, the sample rate in Hz.
struct FrameHeader {
    int version = 0; // 1, 2 (2.5 counts as 2 but for its rates)
    int layer = 0;
    int bitRate = 0;
    int sampleRate = 0;
    int channels = 0;
    int samples = 0; // per frame
    int length = 0;  // bytes
};

// Decodes the four header bytes at the given place, or gives nullopt when they are no header with
// a known length. The caller must have four bytes there.
std::optional<FrameHeader> frameHeader(const uchar *at)
{
    // The sync mark is eleven set bits: the first byte and the top three bits of the second.
    if (at[0] != 0xff || (at[1] & 0xe0) != 0xe0)
        return std::nullopt;
    const int versionBits = (at[1] >> 3) & 3;
    const int layerBits = (at[1] >> 1) & 3;
    const int bitRateIndex = at[2] >> 4;
    const int rateIndex = (at[2] >> 2) & 3;
    // Refuses the reserved version, layer and sample rate, the free bit rate (0) and the invalid
    // one (15). After this neither rate from the tables is 0, and both serve as divisors.
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    // Indexed by version, layer and the header's four bits, in kbit/s; the zeros at both ends are
    // the indexes refused above.
    static constexpr std::array<std::array<std::array<int, 16>, 3>, 2> bitRates{
        {{{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
           {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
           {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}},
         {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
           {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
           {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}}}};
    static constexpr std::array<std::array<int, 3>, 3> sampleRates{
        {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};
    FrameHeader header;
    header.version = versionBits == 3 ? 1 : 2;
    // The bits count backwards: 3 is Layer I, 2 is Layer II and 1 is Layer III.
    header.layer = 4 - layerBits;
    header.bitRate = bitRates[header.version - 1][header.layer - 1][bitRateIndex];
    // Version 2.5 has its own row of rates, although header.version calls it 2.
    header.sampleRate = sampleRates[versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2][rateIndex];
    header.channels = (at[3] >> 6) == 3 ? 1 : 2;
    // Layer III holds 1152 samples in version 1 and 576 in version 2; Layer II holds 1152 in both.
    header.samples = header.layer == 1 ? 384 : header.layer == 2 || header.version == 1 ? 1152 : 576;
    const bool padded = (at[2] >> 1) & 1;
    // 125 is 1000 bits per kbit over 8 bits per byte. Layer III at 128 kbit/s and 44100 Hz gives
    // 1152 * 128 * 125 / 44100 = 417 bytes, or 418 when padded.
    header.length = header.samples * header.bitRate * 125 / header.sampleRate +
                    (padded ? (header.layer == 1 ? 4 : 1) : 0);
    return header;
}

// The audio properties from the first frame at data[offset]; false when
// TagLib would find them another way.
bool readAudio(const QByteArray &head, qsizetype offset, qint64 fileLength, KcTagValues &values)
{
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    if (offset + 4 > head.size())
        return false;
    const std::optional<FrameHeader> first = frameHeader(bytes + offset);
    // The next frame's header must lie in head too, as it is compared below.
    if (!first || offset + first->length + 4 > head.size())
        return false;
    // TagLib takes a frame whose successor starts where it ends, alike.
    constexpr quint32 sameStream = 0xfffe0c00;
    // The mask keeps sync, version, layer and sample rate. Bit rate, padding and channel mode may
    // change from frame to frame: FF FB 90 64 and FF FB A0 44 both become FF FA 00 00.
    if ((bigEndian(bytes + offset) & sameStream) != (bigEndian(bytes + offset + first->length) & sameStream))
        return false;
    // Size of the Layer III side information, behind which a Xing header stands: in a stereo frame
    // of version 1 at byte 4 + 32 = 36.
    const qsizetype side =
        first->version == 1 ? (first->channels == 1 ? 17 : 32) : (first->channels == 1 ? 9 : 17);
    const QByteArrayView frame(head.constData() + offset, first->length);
    if (frame.size() >= 4 + 36 + 4 && frame.sliced(36, 4) == "VBRI")
        return false;
    // Sixteen bytes cover the id, the flags and two counts. A shorter frame gives an empty view
    // and is taken as constant rate.
    const QByteArrayView xing = frame.size() >= 4 + side + 16 ? frame.sliced(4 + side) : QByteArrayView();
    double milliseconds = 0;
    if (xing.startsWith("Xing") || xing.startsWith("Info")) {
        const auto *fields = reinterpret_cast<const uchar *>(xing.data());
        // The two low flag bits announce the frame count and the byte count. Only with both
        // present do they stand at bytes 8 and 12.
        if ((fields[7] & 3) != 3)
            return false;
        const quint32 frameCount = bigEndian(fields + 8);
        const quint32 byteCount = bigEndian(fields + 12);
        if (frameCount == 0)
            return false;
        // 1000 frames of 1152 samples at 44100 Hz last about 26,122 ms.
        milliseconds = first->samples * 1000.0 / first->sampleRate * frameCount;
        values.bitRate = milliseconds > 0 ? int(byteCount * 8 / milliseconds + 0.5) : 0;
    } else {
        // A constant rate: TagLib counts the stream up to its last frame
        // that has a successor.
        const qint64 stream = fileLength - offset - first->length;
        if (stream <= 0)
            return false;
        // Bits divided by kbit/s are milliseconds: 4,800,000 bytes at 128 kbit/s last 300,000 ms.
        milliseconds = stream * 8.0 / first->bitRate;
        values.bitRate = first->bitRate;
    }
    values.length = KcTrackLength::fromMilliseconds(qint64(milliseconds + 0.5));
    values.sampleRate = first->sampleRate;
    values.channels = first->channels;
    return values.sampleRate > 0 || values.length > 0;
}

} // namespace

std::optional<KcTagValues> KcMpegQuickReader::read(const QByteArray &head, const QByteArray &tail,
                                                   qint64 fileLength, bool withCover)
{
    // The tag header's ten bytes are read below without further checks.
    if (head.size() < 10 || !head.startsWith("ID3"))
        return std::nullopt;
    // Tags at the end are TagLib's to read.
    if ((tail.size() >= 128 && tail.sliced(tail.size() - 128).startsWith("TAG")) ||
        (tail.size() >= 32 && tail.sliced(tail.size() - 32).startsWith("APETAGEX")))
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const int version = bytes[3];
    // No unsynchronisation, extended header, experimental mark or footer.
    if ((version != 3 && version != 4) || bytes[5] != 0)
        return std::nullopt;
    // The tag's size is synchsafe in both versions and leaves out its ten-byte header: a size of
    // 2000 puts the first audio frame at byte 2010.
    const std::optional<quint32> size = synchsafe(bytes + 6);
    // The whole tag must be in head, which is the bound that readFrames relies on.
    if (!size || qint64(*size) + 10 > head.size())
        return std::nullopt;
    const qsizetype end = 10 + qsizetype(*size);
    Frames frames;
    KcTagValues values;
    // The order matters: readTag needs the frames, and the first step that fails ends the reading.
    if (!readFrames(head, end, version, frames) || !readTag(frames, values, withCover) ||
        !readAudio(head, end, fileLength, values))
        return std::nullopt;
    return values;
}
