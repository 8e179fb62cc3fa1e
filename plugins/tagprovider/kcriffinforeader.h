#ifndef KCRIFFINFOREADER_H
#define KCRIFFINFOREADER_H

#include <QByteArray>
#include <QMap>
#include <QString>

// Reads the text fields of the "LIST"/"INFO" chunk of a RIFF WAVE file as
// the raw bytes the file stores (such text is usually in a local code page),
// by their four-letter ids ("INAM", "IART", ...). Trailing NUL bytes are
// dropped. A file that is no RIFF WAVE file, or a damaged chunk list, gives
// what was read before the damage. Any thread.
class KcRiffInfoReader
{
public:
    static QMap<QByteArray, QByteArray> read(const QString &file);
};

#endif // KCRIFFINFOREADER_H
