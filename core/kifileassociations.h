#ifndef KIFILEASSOCIATIONS_H
#define KIFILEASSOCIATIONS_H

#include <QStringList>

// What the core engine tells the file associations: the patterns that loaded
// plug-ins can play, and a language change, after which the format groups
// are read again in the new language. Implemented above the core by the
// association manager. GUI thread only.
class KiFileAssociations
{
public:
    virtual ~KiFileAssociations() = default;

    virtual void addSupportedFormats(QStringList patterns) = 0;
    virtual void removeSupportedFormats(QStringList patterns) = 0;
    virtual void reloadLibrary() = 0;
};

#endif // KIFILEASSOCIATIONS_H
