/*
 * Cuts the fixed-offset fields out of one tag block and gives them the names that
 * KcRawTag::field() looks up, so its callers need not know which tag kind was found.
 */
#include "plugins/apereader/kcid3v1tagreader.h"

#include <taglib/id3v1genres.h>

namespace
{

QByteArray textField(const QByteArray &block, int offset, int size)
{
    QByteArray text = block.mid(offset, size);
    const qsizetype nul = text.indexOf('\0');
    // A field that fills its whole width has no NUL and is kept at full size.
    if (nul >= 0)
        text.truncate(nul);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QList<KcApeTagReader::Item>> KcId3v1TagReader::read(const QByteArray &block)
{
    // The exact size keeps every fixed offset below inside the block, up to the genre at byte 127.
    if (block.size() != tagSize || !block.startsWith("TAG"))
        return std::nullopt;

    // ID3v1.1 keeps the track number in the last byte of a comment ending in NUL.
    const bool hasTrack = block.at(125) == '\0' && block.at(126) != '\0';
    // Unsigned, so that genre numbers from 128 up do not turn negative.
    const auto genreIndex = static_cast<unsigned char>(block.at(127));
    const TagLib::String genre = TagLib::ID3v1::genre(genreIndex);

    const QList<KcApeTagReader::Item> all = {
        {"Title", textField(block, 3, 30)},
        {"Artist", textField(block, 33, 30)},
        {"Album", textField(block, 63, 30)},
        {"Year", textField(block, 93, 4)},
        {"Comment", textField(block, 97, hasTrack ? 28 : 30)},
        {"Track", hasTrack ? QByteArray::number(static_cast<unsigned char>(block.at(126))) : QByteArray()},
        {"Genre", QByteArray(genre.toCString())},
    };
    QList<KcApeTagReader::Item> fields;
    for (const KcApeTagReader::Item &field : all) {
        // An unused field is dropped here, so a lookup reports it as absent instead of as an empty
        // value.
        if (!field.second.isEmpty())
            fields.append(field);
    }
    return fields;
}
