#ifndef KCDIALOGFOLDER_H
#define KCDIALOGFOLDER_H

#include <QString>

// The folder the player's file dialogs open in: the folder of the file last
// chosen in one of them, also in an earlier run (kept in the application's
// QSettings beside the folder selector's), else the user's music folder
// when it exists, else the home folder; never the current folder of the
// process (the program's folder). GUI thread only.
class KcDialogFolder
{
public:
    QString start() const;
    // Remembers the folder of a chosen file; an empty name changes nothing.
    void chosen(const QString &file);
};

#endif // KCDIALOGFOLDER_H
