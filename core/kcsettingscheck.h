#ifndef KCSETTINGSCHECK_H
#define KCSETTINGSCHECK_H

#include <QStringList>

class KcXmlSerializer;

// Checks a settings document read from the disk before the settings store
// uses it. A value that cannot be read back (Base64 that does not decode, a
// type Qt does not know) is removed, so that its key reads its default; so
// is a value of the wrong kind (a number, truth value, colour or plug-in id
// that is none), a number that is none of its key's choices and a text
// longer than its key takes, each with a log line naming the key and the
// value. A number outside the range the player works with is replaced by
// the nearest bound of that range, logged with the key, the value read and
// the value used. Tables hold the ranges, the choices and the text limits.
//
// GUI thread, on the store's document.
class KcSettingsCheck
{
public:
    // The unreadable values removed from document, each as "Group/Key";
    // wrong values are removed and numbers out of range clamped, and logged.
    static QStringList run(KcXmlSerializer &document);
};

#endif // KCSETTINGSCHECK_H
