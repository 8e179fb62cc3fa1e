#ifndef KIFILEASSOCIATIONS_H
#define KIFILEASSOCIATIONS_H

#include <QStringList>

// What the core tells the file associations: at start-up the format groups,
// the skin package pattern and the group states; then the patterns that
// loaded plug-ins can play, and a language change, after which the format
// groups are read again in the new language. The interface asks it for the
// filters of its file dialogs. Implemented above the core by
// the association manager. GUI thread only.
class KiFileAssociations
{
public:
    virtual ~KiFileAssociations() = default;

    virtual void addSupportedFormat(const QString &pattern) = 0;
    virtual void addSupportedFormats(QStringList patterns) = 0;
    virtual void removeSupportedFormats(QStringList patterns) = 0;
    virtual void reloadLibrary() = 0;
    virtual void updateGroupStates() = 0;
    // The filter of the open-file dialogs for a format group (1 audio,
    // 2 playlists).
    virtual QString fileDialogFilter(int group) const = 0;
};

#endif // KIFILEASSOCIATIONS_H
