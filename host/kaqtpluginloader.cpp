/*
 * Loads one plug-in library through QPluginLoader and keeps its root object, cast to the wanted
 * interface, in plugin. That pointer is the state the other methods go by: it is set only after
 * the library is loaded and the cast succeeded, and it is cleared before the library is unloaded.
 * loadFile() drops the old plug-in, checks the new file and goes on to load(); the derived class
 * takes part through cast() and the two hooks.
 */
#include "host/kaqtpluginloader.h"

#include <QFile>
#include <QFileInfo>

#include <elf.h>

#include <cstring>

namespace
{

// Checks that the program and section header tables and the contents of each PT_LOAD segment lie
// within size bytes. One template serves both ELF classes, whose headers differ in layout.
template <typename Header, typename ProgramHeader> bool elfFitsInFile(QFile &file, qint64 size)
{
    Header header;
    if (!file.seek(0) ||
        file.read(reinterpret_cast<char *>(&header), sizeof(header)) != qint64(sizeof(header)))
        return false;
    // Divides instead of multiplying, so that huge header values cannot overflow: with size 1000,
    // offset 64 and entries of 56 bytes, at most 936 / 56 = 16 entries fit. An empty table fits
    // wherever its offset points.
    const auto tableEnd = [&](quint64 offset, quint64 count, quint64 entrySize) {
        return count == 0 ||
               (entrySize > 0 && offset <= quint64(size) && count <= (quint64(size) - offset) / entrySize);
    };
    if (!tableEnd(header.e_phoff, header.e_phnum, header.e_phentsize) ||
        !tableEnd(header.e_shoff, header.e_shnum, header.e_shentsize) ||
        header.e_phentsize < sizeof(ProgramHeader))
        return false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        if (!file.seek(qint64(header.e_phoff + quint64(i) * header.e_phentsize)) ||
            file.read(reinterpret_cast<char *>(&segment), sizeof(segment)) != qint64(sizeof(segment)))
            return false;
        // The offset is tested first, as the unsigned subtraction would wrap for an offset beyond
        // the end.
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > quint64(size) || segment.p_filesz > quint64(size) - segment.p_offset))
            return false;
    }
    return true;
}

} // namespace

bool KaQtPluginLoader::isCompleteLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    unsigned char ident[EI_NIDENT];
    if (file.read(reinterpret_cast<char *>(ident), EI_NIDENT) != EI_NIDENT ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return false;
    if (ident[EI_CLASS] == ELFCLASS64)
        return elfFitsInFile<Elf64_Ehdr, Elf64_Phdr>(file, size);
    if (ident[EI_CLASS] == ELFCLASS32)
        return elfFitsInFile<Elf32_Ehdr, Elf32_Phdr>(file, size);
    return false;
}

KaQtPluginLoader::KaQtPluginLoader() : qtLoader(std::make_unique<QPluginLoader>()) {}

KaQtPluginLoader::~KaQtPluginLoader()
{
    // Does not call pluginUnloading(): the derived part is already gone here, so its override
    // could not be reached.
    if (plugin)
        qtLoader->unload();
}

QString KaQtPluginLoader::fileName() const
{
    return qtLoader->fileName();
}

bool KaQtPluginLoader::isLoaded() const
{
    return plugin != nullptr;
}

KiPlugin *KaQtPluginLoader::instance()
{
    return plugin;
}

QStringList KaQtPluginLoader::nameFilters() const
{
    return {QStringLiteral("*.so")};
}

bool KaQtPluginLoader::loadFile(const QString &fileName)
{
    if (plugin && qtLoader->fileName() == fileName)
        return true;
    // The old plug-in goes before the new file is checked, so a failed loadFile() leaves none
    // held.
    unload();
    // Qt would look for a relative name along the library paths; here it
    // means the file relative to the current directory. A file that cannot
    // be a whole library is not even handed to Qt, which would map it.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!isCompleteLibrary(path))
        return false;
    qtLoader->setFileName(path);
    return load();
}

bool KaQtPluginLoader::load()
{
    if (plugin)
        return true;
    // load() counts this loader as a user of the library even when another
    // loader opened it already; instance() alone would not.
    if (!isCompleteLibrary(qtLoader->fileName()) || !qtLoader->load())
        return false;
    plugin = cast(qtLoader->instance());
    if (!plugin) {
        // Gives back the load counted above, as unload() does nothing while plugin is null.
        qtLoader->unload();
        return false;
    }
    pluginLoaded(plugin);
    return true;
}

bool KaQtPluginLoader::unload()
{
    if (!plugin)
        return true;
    // The hook needs the plug-in's code, so it runs while the library is still mapped.
    pluginUnloading(plugin);
    plugin = nullptr;
    return qtLoader->unload();
}

void KaQtPluginLoader::pluginLoaded(KiPlugin *) {}

void KaQtPluginLoader::pluginUnloading(KiPlugin *) {}
