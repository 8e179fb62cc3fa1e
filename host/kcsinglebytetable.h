#ifndef KCSINGLEBYTETABLE_H
#define KCSINGLEBYTETABLE_H

#include <QString>

#include <array>
#include <optional>

class QTextCodec;

namespace encoding
{

// The characters of a single-byte code page, one for each byte value, read
// from its codec once. Decoding by the table answers what the codec answers
// (its characters, and its own replacement for bytes it does not map), with
// neither a lock nor a converter: a codec of the system's converter library
// opens and closes one for every text under that library's global lock,
// which an addition's readers, several texts a file, queue on.
//
// A codec is taken as single-byte when each byte alone decodes to exactly
// one character and every pair of bytes decodes to the characters of its
// two bytes; a multi-byte or stateful codec answers otherwise (a lead byte
// and its trail make one character) and gets no table.
//
// Threads: made on any thread; a made table is read-only.
class KcSingleByteTable
{
public:
    static std::optional<KcSingleByteTable> of(const QTextCodec &codec);

    QString decode(const char *data, int length) const;

private:
    std::array<QChar, 256> characters;
};

} // namespace encoding

#endif // KCSINGLEBYTETABLE_H
