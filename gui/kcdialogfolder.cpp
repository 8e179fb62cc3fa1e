/*
 * Keeps one folder path in QSettings between runs of the program: chosen() writes it, start()
 * reads it back.
 */
#include "gui/kcdialogfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace
{
const QString FolderKey = QStringLiteral("FileDialogFolder");
} // namespace

QString KcDialogFolder::start() const
{
    const QString last = QSettings().value(FolderKey).toString();
    // The stored folder may have been deleted or its drive removed since, so it is checked again.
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
        QSettings().setValue(FolderKey, QFileInfo(file).absolutePath());
}
