#ifndef KETAGNAME_H
#define KETAGNAME_H

#include <QMetaType>

// Keys of stream and file tag maps, QMap<KeTagName,QString>.
// Global namespace on purpose: the player connects by the normalised text
// "streamInfoReceived(QMap<KeTagName,QString>)", which binds every engine.
// Values travel as QString; the last three hold decimal numbers.
enum KeTagName {
    TagArtist = 1,
    TagTitle = 2,
    TagGenre = 3,
    TagBitRate = 4,
    TagSampleRate = 5,
    TagChannels = 6
};

Q_DECLARE_METATYPE(KeTagName)

#endif // KETAGNAME_H
