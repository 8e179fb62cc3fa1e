#include "host/kaqtpluginloader.h"

#include <QFile>
#include <QFileInfo>

#include <elf.h>

#include <cstring>

namespace {

template <typename Header, typename ProgramHeader> bool elfFitsInFile(QFile &file, qint64 size)
{
    Header header;
    if (!file.seek(0) || file.read(reinterpret_cast<char *>(&header), sizeof(header)) != qint64(sizeof(header)))
        return false;
    const auto tableEnd = [&](quint64 offset, quint64 count, quint64 entrySize) {
        return count == 0 || (entrySize > 0 && offset <= quint64(size) && count <= (quint64(size) - offset) / entrySize);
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
    if (file.read(reinterpret_cast<char *>(ident), EI_NIDENT) != EI_NIDENT || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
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
    unload();
    // Qt looks for relative names along the library paths only; a relative
    // name of an existing file means that file.
    const QFileInfo file(fileName);
    qtLoader->setFileName(file.isRelative() && file.isFile() ? file.absoluteFilePath() : fileName);
    return load();
}

bool KaQtPluginLoader::load()
{
    if (plugin)
        return true;
    if (!isCompleteLibrary(qtLoader->fileName()))
        return false;
    plugin = cast(qtLoader->instance());
    if (!plugin) {
        if (qtLoader->isLoaded())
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
    pluginUnloading(plugin);
    plugin = nullptr;
    return qtLoader->unload();
}

void KaQtPluginLoader::pluginLoaded(KiPlugin *) {}

void KaQtPluginLoader::pluginUnloading(KiPlugin *) {}
