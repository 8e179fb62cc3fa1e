#ifndef KCUNZIPHANDLE_H
#define KCUNZIPHANDLE_H

// Owner of one minizip reading handle (unzFile, a void pointer in the
// library's headers, kept opaque here so that minizip stays inside the zip
// wrapper's .cpp files). Non-copyable, movable; the handle is closed when the
// owner goes or when close() is called.
class KcUnzipHandle
{
public:
    KcUnzipHandle() noexcept = default;
    explicit KcUnzipHandle(void *handle) noexcept : m_handle(handle) {}
    ~KcUnzipHandle();
    KcUnzipHandle(const KcUnzipHandle &) = delete;
    KcUnzipHandle &operator=(const KcUnzipHandle &) = delete;
    KcUnzipHandle(KcUnzipHandle &&other) noexcept;
    KcUnzipHandle &operator=(KcUnzipHandle &&other) noexcept;

    void *get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

    // Closes the archive and forgets the handle, whatever the library
    // answers (it frees the handle in every case). Returns the library code.
    int close() noexcept;

private:
    void *m_handle = nullptr;
};

#endif // KCUNZIPHANDLE_H
