#ifndef KCSETTINGSCHECK_H
#define KCSETTINGSCHECK_H

#include <QStringList>

class KcXmlSerializer;

// Checks a settings document read from the disk before the settings store
// uses it. A value that cannot be read back (Base64 that does not decode, a
// type Qt does not know) is removed, so that its key reads its default; a
// number outside the range the player works with is replaced by the nearest
// bound of that range, and each such change is logged with the key, the
// value read and the value used. One table holds the ranges.
//
// GUI thread, on the store's document.
class KcSettingsCheck
{
public:
    // The values removed from document, each as "Group/Key"; numbers out of
    // range are clamped in place and logged.
    static QStringList run(KcXmlSerializer &document);
};

#endif // KCSETTINGSCHECK_H
