#ifndef KCUPDATEFILE_H
#define KCUPDATEFILE_H

#include <QString>

class QTemporaryFile;

namespace updater
{

// One file of an update: what to ask the service for and where it goes.
// type 2 installs into the library folder, 3 into the settings folder, any
// other value into the program folder. The downloaded file belongs to the
// update manager.
struct KcUpdateFile {
    QTemporaryFile *file = nullptr;
    QString fileId;
    QString name;
    int type = 0;
    QString destination;
    QString version;
};

} // namespace updater

#endif // KCUPDATEFILE_H
