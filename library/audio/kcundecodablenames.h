#ifndef KCUNDECODABLENAMES_H
#define KCUNDECODABLENAMES_H

#include <QStringList>

namespace library::audio
{

// File names whose bytes are not text in the system's 8-bit encoding: a
// QString cannot carry them (QFile::decodeName and encodeName do not give
// the bytes back), so no path built from one reaches the file.
class KcUndecodableNames
{
public:
    // The names in folder that do not survive the round trip, each byte that
    // is not text shown as \xNN; empty when the folder cannot be read. Any
    // thread.
    static QStringList in(const QString &folder);
};

} // namespace library::audio

#endif // KCUNDECODABLENAMES_H
