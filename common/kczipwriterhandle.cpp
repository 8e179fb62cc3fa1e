/*
 * Owns one minizip handle; close() sets the member to null as it passes the handle to zipClose, so
 * a later close or the destructor finds nothing to do.
 */
#include "common/kczipwriterhandle.h"

#include <utility>

#include <minizip/zip.h>

KcZipWriterHandle::~KcZipWriterHandle()
{
    close(nullptr);
}

KcZipWriterHandle::KcZipWriterHandle(KcZipWriterHandle &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

KcZipWriterHandle &KcZipWriterHandle::operator=(KcZipWriterHandle &&other) noexcept
{
    // Without this test a self-move would close the archive.
    if (this != &other) {
        close(nullptr);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

int KcZipWriterHandle::close(const char *comment) noexcept
{
    if (!m_handle)
        return ZIP_OK;
    return zipClose(std::exchange(m_handle, nullptr), comment);
}
