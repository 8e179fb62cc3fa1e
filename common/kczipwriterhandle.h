#ifndef KCZIPWRITERHANDLE_H
#define KCZIPWRITERHANDLE_H

// Owner of one minizip writing handle (zipFile, a void pointer in the
// library's headers, kept opaque here). Non-copyable, movable; the archive is
// finished without a comment when the owner goes, or by close().
class KcZipWriterHandle
{
public:
    KcZipWriterHandle() noexcept = default;
    explicit KcZipWriterHandle(void *handle) noexcept : m_handle(handle) {}
    ~KcZipWriterHandle();
    KcZipWriterHandle(const KcZipWriterHandle &) = delete;
    KcZipWriterHandle &operator=(const KcZipWriterHandle &) = delete;
    KcZipWriterHandle(KcZipWriterHandle &&other) noexcept;
    KcZipWriterHandle &operator=(KcZipWriterHandle &&other) noexcept;

    void *get() const noexcept { return m_handle; }
    explicit operator bool() const noexcept { return m_handle != nullptr; }

    // Writes the central directory with the global comment (may be null),
    // closes the file and forgets the handle, whatever the library answers
    // (it frees the handle in every case). Returns the library code.
    int close(const char *comment) noexcept;

private:
    void *m_handle = nullptr;
};

#endif // KCZIPWRITERHANDLE_H
