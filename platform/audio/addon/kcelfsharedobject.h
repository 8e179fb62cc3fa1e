#ifndef KCELFSHAREDOBJECT_H
#define KCELFSHAREDOBJECT_H

// What a file is as a shared library, read from its bytes without loading
// it: loading runs a library's constructors, and mapping a library that is
// shorter than its headers say kills the process (SIGBUS) when a missing
// page is touched. A file is complete when it is an ELF shared object of the
// running program's class, byte order and machine, and its program headers,
// every loadable segment and its dynamic symbol table lie inside the file.
// Damaged or hostile bytes give an incomplete object, never a crash. Any
// thread.

#include <string>
#include <string_view>
#include <vector>

class KcElfSharedObject
{
public:
    // Files over this size are not read, and count as incomplete.
    static constexpr std::size_t maxFileSize = std::size_t(256) << 20;

    static KcElfSharedObject fromFile(const std::string &path);
    static KcElfSharedObject fromBytes(std::string_view bytes);

    bool isComplete() const { return m_complete; }
    // Whether the library defines symbol in its dynamic symbol table (a
    // global or weak function or object); false when incomplete.
    bool exports(std::string_view symbol) const;

private:
    bool m_complete = false;
    std::vector<std::string> m_exports;
};

#endif // KCELFSHAREDOBJECT_H
