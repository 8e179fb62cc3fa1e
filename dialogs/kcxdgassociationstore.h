#ifndef KCXDGASSOCIATIONSTORE_H
#define KCXDGASSOCIATIONSTORE_H

#include "dialogs/kiassociationstore.h"

#include <QHash>
#include <QSet>

// File-type associations on a freedesktop.org desktop. A format's MIME
// types are those the system's shared MIME database gives a file of its
// name, with every type derived from them, but no video type nor the parent
// of one (".ogg": "audio/ogg", "audio/x-vorbis+ogg", "audio/x-flac+ogg",
// ...); its key is that list, sorted and joined by ";" (extensions with the
// same types share a key). The program is declared a handler by its desktop
// file in $XDG_DATA_HOME/applications and, for the four extensions that have
// no type of their own, a shared-mime-info package in
// $XDG_DATA_HOME/mime/packages; a key is ours while our desktop id comes
// first in the "[Default Applications]" line of each of its types in
// $XDG_CONFIG_HOME/mimeapps.list. Only our own id is ever added or removed
// there, no other file or type is touched, tools run without a shell, and
// files are written atomically and only when their bytes change.
//
// Failures: files that cannot be read count as empty; files that cannot be
// written, and tools that cannot be started, are logged and otherwise
// ignored. The tools run detached: nothing here waits for them, and a quit
// leaves them to finish on their own.
class KcXdgAssociationStore : public KiAssociationStore
{
public:
    // The desktop id shared by the association handler and the autostart
    // entry, and the two database tools (an empty path: not installed).
    KcXdgAssociationStore(const QString &desktopId, const QString &updateMimeDatabase,
                          const QString &updateDesktopDatabase);

    QString associationKey(const QString &pattern) const override;
    void registerHandler(const QList<KcAssociationEntry *> &formats) override;
    QList<bool> associated(const QStringList &keys) const override;
    void setAssociated(const QMap<QString, bool> &choices) override;

    // The desktop file's Exec value for a program path: quoted and escaped
    // as the Desktop Entry rules want, then " %F".
    static QString execLine(const QString &program);

private:
    QString desktopFile(const QList<KcAssociationEntry *> &formats) const;
    // The MIME types of a format; empty for a pattern without one.
    QStringList typesOf(const QString &pattern) const;
    // Fills children and videoAncestry from the MIME database, once.
    void readTypeTree() const;

    QString desktopId;
    QString updateMimeDatabase;
    QString updateDesktopDatabase;
    // Read from the MIME database once.
    mutable QHash<QString, QStringList> patternTypes;
    mutable QHash<QString, QStringList> children; // the types derived from each type
    mutable QSet<QString> videoAncestry;          // the video types and their ancestors
};

#endif // KCXDGASSOCIATIONSTORE_H
