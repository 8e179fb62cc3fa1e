#ifndef KCLANGUAGEENTRY_H
#define KCLANGUAGEENTRY_H

#include <QPixmap>
#include <QString>

// One language the interface can be shown in. The built-in English has an
// empty folder; a translation's folder holds its "*.qm" files, the main one
// being "kestrella.qm", and its "flag.png".
struct KcLanguageEntry {
    QString folder;
    QString name;
    QPixmap flag;
    QString code;
    QString description;
};

#endif // KCLANGUAGEENTRY_H
