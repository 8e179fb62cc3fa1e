#include "host/kcsinglebytetable.h"

#include <QTextCodec>

namespace encoding
{

std::optional<KcSingleByteTable> KcSingleByteTable::of(const QTextCodec &codec)
{
    KcSingleByteTable table;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = char(byte);
        const QString character = codec.toUnicode(&one, 1);
        if (character.size() != 1)
            return std::nullopt;
        table.characters[size_t(byte)] = character.front();
    }
    // Every pair of bytes, each way round, decodes as its two bytes alone:
    // a lead byte and its trail (UTF-8, Shift_JIS) or an escape that
    // switches the code page would make one character, or none, of two.
    QByteArray pairs(512, '\0');
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            pairs[2 * second] = char(first);
            pairs[2 * second + 1] = char(second);
        }
        if (codec.toUnicode(pairs) != table.decode(pairs.constData(), int(pairs.size())))
            return std::nullopt;
    }
    return table;
}

QString KcSingleByteTable::decode(const char *data, int length) const
{
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < length; ++i)
        out[i] = characters[uchar(data[i])];
    return text;
}

} // namespace encoding
