#ifndef KCSETTINGSCHECK_H
#define KCSETTINGSCHECK_H

#include <QStringList>

class KcXmlSerializer;

// Checks a settings document read from the disk before the settings store
// uses it. One table holds every key the player reads, with the type it
// reads it as and, for a number, its range or its choices, for a text the
// most characters the player shows. Each value is checked against its key's
// entry, not against the type the file claims: a value stored as another
// type (a number in a truth-value key), a text that is no number, colour or
// plug-in id where one is read, a number that is none of its key's choices
// or outside a range where nothing near it means anything (a playlist id),
// and a text longer than its key takes are removed, so that the key reads
// its default, each with one log line naming the key and the value cut
// short. A number outside a range of amounts (a volume) is replaced by the
// nearest bound, logged with the value used. Equalizer presets the
// equalizer cannot read are dropped from "Presets", which is removed when
// none is left, so that the built-in presets are used. A key the table does
// not know is checked by the type it claims. A value that cannot be read
// back at all (Base64 that does not decode, a type Qt does not know) is
// removed and returned for the store to tell.
//
// GUI thread, on the store's document.
class KcSettingsCheck
{
public:
    // The unreadable values removed from document, each as "Group/Key";
    // wrong values are removed or mended, and logged.
    static QStringList run(KcXmlSerializer &document);
};

#endif // KCSETTINGSCHECK_H
