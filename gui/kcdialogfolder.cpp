#include "gui/kcdialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString KcDialogFolder::start() const
{
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

void KcDialogFolder::chosen(const QString &file)
{
    if (!file.isEmpty())
        last = QFileInfo(file).absolutePath();
}
