#ifndef KCADDRESSMASK_H
#define KCADDRESSMASK_H

#include <QString>
#include <QStringList>

// A station's address as the player writes it to the log or shows it
// outside the playlist's own storage: the password of an address that
// carries credentials ("http://alice:S3cretPw@host/stream") becomes "***"
// ("http://alice:***@host/stream"); the user name, the rest of the address
// and any text that is no such address stay as they are. Users paste their
// logs into reports. Reentrant: any thread.
class KcAddressMask
{
public:
    static QString masked(const QString &text);
    // Each of texts masked, as the log's line of arguments shows them.
    static QStringList masked(const QStringList &texts);
};

#endif // KCADDRESSMASK_H
