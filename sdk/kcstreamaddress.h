#ifndef KCSTREAMADDRESS_H
#define KCSTREAMADDRESS_H

#include <QString>

// The one rule by which the player tells a stream's address from a file's
// path: a location is an address when it begins with "http://", "https://"
// or "ftp://", in any letter case; every other location is a path (a file
// whose name holds a colon, "Live: Song.mp3", or an address of another kind,
// "smb://host/a.mp3", which nothing plays). The command line, a second
// start, the Add actions, playlist files, the library's track creator and
// the sound engine all ask it. Reentrant: any thread.
class KcStreamAddress
{
public:
    static bool isAddress(const QString &location);
};

#endif // KCSTREAMADDRESS_H
