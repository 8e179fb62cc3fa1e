#ifndef KCAUDIOERROR_H
#define KCAUDIOERROR_H

// The calling thread's last error code of the audio library (BASS_OK, or a
// BASS_ERROR_* code of kcaudio.h). Every entry point sets it.
class KcAudioError
{
public:
    static void set(int code) noexcept;
    static int last() noexcept;

    // Sets code and answers result: "return KcAudioError::fail(BASS_ERROR_HANDLE, 0);"
    template <typename T> static T fail(int code, T result) noexcept
    {
        set(code);
        return result;
    }
    // Clears the error and answers result.
    template <typename T> static T ok(T result) noexcept
    {
        set(0);
        return result;
    }
};

#endif // KCAUDIOERROR_H
