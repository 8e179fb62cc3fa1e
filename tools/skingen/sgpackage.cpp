/*
 * Collects a skin's files in memory and writes them out in the order they were added, as a folder
 * or as a zip archive. Failures go through fail(), which prints the message and gives the false
 * that the writers return. The zip is built under a temporary name and moved into place once it is
 * complete.
 */
#include "sgpackage.h"

#include <cstdio>
#include <minizip/zip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

namespace
{

// Owner of an open minizip archive; closing writes the central directory.
class ZipHandle
{
public:
    // zipOpen gives null when the file can't be created, so get() must be checked before use.
    explicit ZipHandle(const QString &path)
        : m_zip(zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
    {
    }
    // Covers the early returns in writeZip, where close() was not reached.
    ~ZipHandle()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
    }
    ZipHandle(const ZipHandle &) = delete;
    ZipHandle &operator=(const ZipHandle &) = delete;

    zipFile get() const { return m_zip; }
    // Call it once, on an open handle. It clears the pointer so that the destructor does not close
    // the archive again.
    bool close()
    {
        const int result = zipClose(m_zip, nullptr);
        m_zip = nullptr;
        return result == ZIP_OK;
    }

private:
    zipFile m_zip;
};

bool fail(const QString &message)
{
    std::fprintf(stderr, "kestrella-skingen: %s\n", qPrintable(message));
    return false;
}

} // namespace

// Names are not checked for duplicates; contains() lets a caller ask first.
void SgPackage::add(const QString &name, const QByteArray &bytes)
{
    m_entries << Entry{name, bytes};
}

bool SgPackage::contains(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.name == name)
            return true;
    return false;
}

void SgPackage::rename(const QString &from, const QString &to)
{
    for (Entry &e : m_entries)
        if (e.name == from)
            e.name = to;
}

bool SgPackage::writeFolder(const QString &folder) const
{
    // Clears the whole folder, so no file of an earlier run is left among the new ones. Anything
    // else kept there is lost too.
    QDir(folder).removeRecursively();
    for (const Entry &e : m_entries) {
        const QString path = folder + '/' + e.name;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail("cannot create the folder of " + path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(e.bytes) != e.bytes.size())
            return fail("cannot write " + path);
    }
    return true;
}

bool SgPackage::writeZip(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Lies beside the target, so the final rename stays within one folder and an existing package
    // survives a failed write.
    const QString temporary = path + ".part";
    QFile::remove(temporary);
    {
        // The block ends before the rename, so the archive is closed by then.
        ZipHandle zip(temporary);
        if (!zip.get())
            return fail("cannot create " + temporary);
        zip_fileinfo info{};
        // The months count from 0. The other fields stay zero, and a zero dosDate makes minizip
        // use tmz_date.
        info.tmz_date.tm_year = 2012;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        for (const Entry &e : m_entries) {
            const QByteArray name = e.name.toLatin1();
            // The negative window size asks for raw deflate data without a zlib header, which is
            // what a zip entry holds.
            if (zipOpenNewFileInZip3(zip.get(), name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                     nullptr, 0) != ZIP_OK)
                return fail("cannot add " + e.name + " to " + temporary);
            // The result is kept until after the entry is closed, so closing happens even when
            // writing failed.
            const bool written =
                zipWriteInFileInZip(zip.get(), e.bytes.constData(), unsigned(e.bytes.size())) == ZIP_OK;
            if (zipCloseFileInZip(zip.get()) != ZIP_OK || !written)
                return fail("cannot write " + e.name + " to " + temporary);
        }
        if (!zip.close())
            return fail("cannot finish " + temporary);
    }
    // QFile::rename does not replace an existing file, so the old package has to go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        return fail("cannot move " + temporary + " to " + path);
    return true;
}
