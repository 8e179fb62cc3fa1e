#ifndef KCSKINPACKAGECONTENTS_H
#define KCSKINPACKAGECONTENTS_H

#include <QByteArray>
#include <QHash>
#include <QString>

// Every entry of a skin package, read in one pass, so that loading a skin
// looks up its pictures and fonts without reopening the archive for each.
// Entry names are compared without regard to case; of two entries whose
// names differ only in case the first counts. A package whose entries
// unpack to more than 64 MB in all is refused with a warning. GUI thread
// only.
class KcSkinPackageContents
{
public:
    // Replaces the contents by those of package; false (contents empty) when
    // it is not a zip archive, cannot be read or is too large.
    bool read(const QString &package);
    // The entry called name; false when there is none.
    bool entry(const QString &name, QByteArray *bytes) const;
    void clear() { entries.clear(); }

private:
    QHash<QString, QByteArray> entries;
};

#endif // KCSKINPACKAGECONTENTS_H
