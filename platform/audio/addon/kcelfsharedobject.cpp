/*
 * Checks a file's ELF structure and collects the names it defines for other modules. fromFile()
 * reads the bytes and fromBytes() tests the header, the segments, the section table and the
 * dynamic symbols in that order, each step relying on the bounds proved before it. An object turns
 * complete only after its symbols were read, and exports() searches the names gathered on the way.
 */
#include "platform/audio/addon/kcelfsharedobject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Copies a T from offset when it lies inside bytes.
template <class T> bool readAt(std::string_view bytes, std::uint64_t offset, T &value)
{
    // The offset is compared first, so the subtraction cannot go below zero; adding sizeof(T) to a
    // huge offset could wrap around and pass.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    // Copied rather than read through a pointer, since the offset may not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

// Whether count entries of size bytes from offset lie inside bytes.
bool tableInside(std::string_view bytes, std::uint64_t offset, std::uint64_t count, std::uint64_t size)
{
    // Rules out a sum that wraps past 64 bits, which would look small enough in the test below. A
    // size of 0 skips the division, and then only the offset is tested.
    if (size != 0 && count > (UINT64_MAX - offset) / size)
        return false;
    return offset + count * size <= bytes.size();
}

// The running program's own header: class, byte order and machine to match.
const ElfW(Ehdr) & ownHeader()
{
    // Read once, on first use, and shared by all later checks. When the read fails the header
    // stays zeroed, its class is ELFCLASSNONE, and headerMatches() refuses every file.
    static const ElfW(Ehdr) header = [] {
        ElfW(Ehdr) own{};
        const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            if (::pread(fd, &own, sizeof(own), 0) != ssize_t(sizeof(own)))
                own = ElfW(Ehdr){};
            ::close(fd);
        }
        return own;
    }();
    return header;
}

bool headerMatches(const ElfW(Ehdr) & header)
{
    const ElfW(Ehdr) &own = ownHeader();
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && own.e_ident[EI_CLASS] != ELFCLASSNONE &&
           header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
           header.e_ident[EI_DATA] == own.e_ident[EI_DATA] && header.e_machine == own.e_machine &&
           header.e_type == ET_DYN;
}

bool segmentsInside(std::string_view bytes, const ElfW(Ehdr) & header)
{
    // The entry size must be exactly that of the struct, because the loop below steps by the
    // struct's size.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) ||
        !tableInside(bytes, header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr))))
        return false;
    bool loadable = false;
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        // The result needs no test: the whole table was found to lie inside bytes.
        readAt(bytes, header.e_phoff + std::uint64_t(i) * sizeof(segment), segment);
        if (segment.p_type != PT_LOAD)
            continue;
        loadable = true;
        // The size in the file counts, not the size in memory, which may be larger for zero-filled
        // data that takes up no bytes in the file.
        if (!tableInside(bytes, segment.p_offset, 1, segment.p_filesz))
            return false;
    }
    return loadable;
}

} // namespace

KcElfSharedObject KcElfSharedObject::fromFile(const std::string &path)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the test
    // for a regular file then leaves it unread.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat status {
    };
    std::string bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && std::size_t(status.st_size) <= maxFileSize) {
        bytes.resize(std::size_t(status.st_size));
        std::size_t done = 0;
        // pread may deliver less than asked, so it is repeated until the end, an error or the
        // expected size.
        while (done < bytes.size()) {
            const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
            if (got <= 0)
                break;
            done += std::size_t(got);
        }
        // If the file shrank meanwhile, the checks see just the bytes really read, not the zeros
        // that resize filled in.
        bytes.resize(done);
    }
    ::close(fd);
    return fromBytes(bytes);
}

KcElfSharedObject KcElfSharedObject::fromBytes(std::string_view bytes)
{
    KcElfSharedObject object;
    ElfW(Ehdr) header;
    if (!readAt(bytes, 0, header) || !headerMatches(header) || !segmentsInside(bytes, header))
        return object;
    if (header.e_shentsize != sizeof(ElfW(Shdr)) ||
        !tableInside(bytes, header.e_shoff, header.e_shnum, sizeof(ElfW(Shdr))))
        return object;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        ElfW(Shdr) symbols;
        readAt(bytes, header.e_shoff + std::uint64_t(i) * sizeof(symbols), symbols);
        // The first dynamic symbol table decides; without one the object stays incomplete.
        if (symbols.sh_type != SHT_DYNSYM)
            continue;
        ElfW(Shdr) names;
        // sh_link is the index of the section holding the symbol names. It is compared with the
        // section count before an offset is worked out from it.
        if (symbols.sh_entsize != sizeof(ElfW(Sym)) || symbols.sh_link >= header.e_shnum ||
            !readAt(bytes, header.e_shoff + std::uint64_t(symbols.sh_link) * sizeof(names), names) ||
            !tableInside(bytes, symbols.sh_offset, 1, symbols.sh_size) ||
            !tableInside(bytes, names.sh_offset, 1, names.sh_size))
            return object;
        const std::string_view text = bytes.substr(names.sh_offset, names.sh_size);
        for (std::uint64_t at = 0; at + sizeof(ElfW(Sym)) <= symbols.sh_size; at += sizeof(ElfW(Sym))) {
            ElfW(Sym) symbol;
            readAt(bytes, symbols.sh_offset + at, symbol);
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            const unsigned type = ELF64_ST_TYPE(symbol.st_info);
            // An undefined symbol is one the library wants from elsewhere, not one it offers. The
            // last test keeps substr below from throwing on a name offset past the table.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (type != STT_FUNC && type != STT_OBJECT) || symbol.st_name >= text.size())
                continue;
            const std::string_view name = text.substr(symbol.st_name);
            const std::size_t end = name.find('\0');
            // A name that runs to the end of the table without a closing zero is dropped.
            if (end != std::string_view::npos)
                object.m_exports.emplace_back(name.substr(0, end));
        }
        object.m_complete = true;
        return object;
    }
    return object;
}

bool KcElfSharedObject::exports(std::string_view symbol) const
{
    return std::find(m_exports.begin(), m_exports.end(), symbol) != m_exports.end();
}
