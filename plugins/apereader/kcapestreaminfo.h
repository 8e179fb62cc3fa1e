#ifndef KCAPESTREAMINFO_H
#define KCAPESTREAMINFO_H

#include <QString>

#include <optional>

// The technical values of an APE file's header, read through TagLib. The
// only place of this plug-in that uses TagLib's file classes. Any thread.
struct KcApeStreamInfo {
    int channels = 0;
    int sampleRate = 0; // Hz
    int bitRate = 0;    // kbit/s, from the file size and the length
    int lengthMs = 0;

    // The values of the file; nothing when TagLib cannot open it as an APE file.
    static std::optional<KcApeStreamInfo> read(const QString &path);
};

#endif // KCAPESTREAMINFO_H
