#ifndef KCASSOCIATIONENTRY_H
#define KCASSOCIATIONENTRY_H

#include <QPixmap>
#include <QString>

// One row of the file-type list: a file format (group 1 to 3) or, with
// group 0, the header of a group whose pattern is the group id in decimal.
// A default entry has a null pattern.
struct KcAssociationEntry {
    int group = 0;
    QString name;
    QString description;
    QString pattern;
    QPixmap icon;
    QString iconPath;
};

#endif // KCASSOCIATIONENTRY_H
