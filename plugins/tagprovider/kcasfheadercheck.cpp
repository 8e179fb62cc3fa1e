#include "plugins/tagprovider/kcasfheadercheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace
{

const TagLib::ByteVector
    contentDescriptionGuid("\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const TagLib::ByteVector
    extendedContentDescriptionGuid("\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
const TagLib::ByteVector
    headerExtensionGuid("\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const TagLib::ByteVector metadataGuid("\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA", 16);
const TagLib::ByteVector
    metadataLibraryGuid("\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54", 16);

// The attribute kinds of TagLib's reader: an entry of the extended content
// description, of the metadata object and of the metadata library.
enum class Kind { ExtendedContent, Metadata, MetadataLibrary };

// The value types of an attribute.
enum class ValueType : std::uint16_t {
    Unicode = 0,
    Bytes = 1,
    Bool = 2,
    DWord = 3,
    QWord = 4,
    Word = 5,
    Guid = 6
};

// Reads the header with TagLib's positions: a read past the end of the file
// moves the position only to the end, as the stream's reads do.
class Walker
{
public:
    explicit Walker(TagLib::IOStream &stream) : m_stream(stream), m_end(stream.length()) {}

    std::int64_t position() const { return m_position; }
    std::int64_t end() const { return m_end; }
    void seek(std::int64_t position) { m_position = position; }
    void skip(std::int64_t count) { m_position = std::min(m_end, m_position + count); }

    // A little-endian number of bytes bytes; none when the file ends first.
    std::optional<std::uint64_t> number(int bytes)
    {
        const TagLib::ByteVector data = read(bytes);
        if (int(data.size()) != bytes)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | std::uint8_t(data[i]);
        return value;
    }

    TagLib::ByteVector read(int bytes)
    {
        if (m_position >= m_end)
            return {};
        m_stream.seek(long(m_position));
        TagLib::ByteVector data = m_stream.readBlock(static_cast<unsigned long>(bytes));
        m_position += data.size();
        return data;
    }

private:
    TagLib::IOStream &m_stream;
    const std::int64_t m_end;
    std::int64_t m_position = 0;
};

class Check
{
public:
    explicit Check(TagLib::IOStream &stream) : m_walker(stream) {}

    bool run()
    {
        m_walker.seek(16);
        m_walker.skip(8); // the header's size, which TagLib does not use
        const std::optional<std::uint64_t> objects = m_walker.number(4);
        if (!objects)
            return true; // TagLib stops here
        m_walker.skip(2);
        const auto count = std::int32_t(std::uint32_t(*objects));
        for (std::int32_t i = 0; i < count; ++i) {
            const TagLib::ByteVector guid = m_walker.read(16);
            const std::optional<std::uint64_t> size = m_walker.number(8);
            if (guid.size() != 16 || !size)
                return true; // TagLib stops here
            if (!object(guid, std::int64_t(*size)))
                return false;
        }
        return true;
    }

private:
    // One object of the header after its guid and size.
    bool object(const TagLib::ByteVector &guid, std::int64_t size)
    {
        const std::int64_t start = m_walker.position() - 24;
        if (guid == extendedContentDescriptionGuid)
            return attributes(Kind::ExtendedContent, start, size);
        if (guid == contentDescriptionGuid) {
            std::int64_t texts = 0;
            for (int i = 0; i < 5; ++i)
                texts += std::int64_t(m_walker.number(2).value_or(0));
            m_walker.skip(texts);
            return true;
        }
        if (guid == headerExtensionGuid)
            return extension();
        plainObject(size);
        return true;
    }

    // TagLib reads an object it does not parse as a whole, when the file holds it.
    void plainObject(std::int64_t size)
    {
        if (size > 24 && size <= m_walker.end())
            m_walker.skip(size - 24);
    }

    bool extension()
    {
        m_walker.seek(m_walker.position() + 18);
        const std::int64_t dataSize = std::int64_t(m_walker.number(4).value_or(0));
        std::int64_t done = 0;
        while (done < dataSize) {
            const TagLib::ByteVector guid = m_walker.read(16);
            const std::optional<std::uint64_t> size = m_walker.number(8);
            if (guid.size() != 16 || !size)
                return true; // TagLib stops here
            const auto objectSize = std::int64_t(*size);
            // TagLib stops at an object that leaves the extension (older
            // versions go on from wherever it ends): refused either way.
            if (objectSize < 24 || objectSize > dataSize - done)
                return false;
            const std::int64_t start = m_walker.position() - 24;
            if (guid == metadataGuid || guid == metadataLibraryGuid) {
                if (!attributes(guid == metadataGuid ? Kind::Metadata : Kind::MetadataLibrary, start,
                                objectSize))
                    return false;
            } else {
                plainObject(objectSize);
            }
            done += objectSize;
        }
        return true;
    }

    // The attributes of an object of size bytes at start: each must end
    // within the object and the file.
    bool attributes(Kind kind, std::int64_t start, std::int64_t size)
    {
        const std::int64_t limit = std::min(m_walker.end(), start + std::max<std::int64_t>(size, 24));
        const std::optional<std::uint64_t> count = m_walker.number(2);
        if (!count)
            return false;
        for (std::uint64_t i = 0; i < *count; ++i) {
            if (++m_attributes > KcAsfHeaderCheck::maxAttributes)
                return false;
            const std::optional<std::int64_t> length = attributeLength(kind);
            if (!length || m_walker.position() + *length > limit)
                return false;
            m_walker.skip(*length);
        }
        return true;
    }

    // The bytes of the attribute at the position, as TagLib reads them: the
    // value's length follows from its type; none when the file ends within
    // its fixed fields. Leaves the position where it was.
    std::optional<std::int64_t> attributeLength(Kind kind)
    {
        const std::int64_t start = m_walker.position();
        const bool extendedContent = kind == Kind::ExtendedContent;
        m_walker.seek(start + (extendedContent ? 0 : 4));
        const std::optional<std::uint64_t> nameLength = m_walker.number(2);
        if (extendedContent)
            m_walker.skip(std::int64_t(nameLength.value_or(0)));
        const std::optional<std::uint64_t> type = m_walker.number(2);
        const std::optional<std::uint64_t> size = m_walker.number(extendedContent ? 2 : 4);
        m_walker.seek(start);
        if (!nameLength || !type || !size)
            return std::nullopt;
        const std::int64_t fixed = extendedContent ? 6 : 12;
        return fixed + std::int64_t(*nameLength) + valueLength(ValueType(*type), std::int64_t(*size), kind);
    }

    static std::int64_t valueLength(ValueType type, std::int64_t size, Kind kind)
    {
        switch (type) {
        case ValueType::Word:
            return 2;
        case ValueType::Bool:
            return kind == Kind::ExtendedContent ? 4 : 2;
        case ValueType::DWord:
            return 4;
        case ValueType::QWord:
            return 8;
        case ValueType::Unicode:
        case ValueType::Bytes:
        case ValueType::Guid:
            return size;
        }
        return 0; // a type TagLib does not know: it reads no value
    }

    Walker m_walker;
    int m_attributes = 0;
};

} // namespace

bool KcAsfHeaderCheck::isSafe(TagLib::IOStream &stream)
{
    return Check(stream).run();
}
