/*
 * Moves ownership of a minizip handle by leaving null behind, so that the destructor and close()
 * release each archive once.
 */
#include "common/kcunziphandle.h"

#include <utility>

#include <minizip/unzip.h>

KcUnzipHandle::~KcUnzipHandle()
{
    close();
}

KcUnzipHandle::KcUnzipHandle(KcUnzipHandle &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{
}

KcUnzipHandle &KcUnzipHandle::operator=(KcUnzipHandle &&other) noexcept
{
    // Without this test a self-move would close its own archive.
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

int KcUnzipHandle::close() noexcept
{
    if (!m_handle)
        return UNZ_OK;
    return unzClose(std::exchange(m_handle, nullptr));
}
