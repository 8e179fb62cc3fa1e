#ifndef BUTTONTOOLTIPS_H
#define BUTTONTOOLTIPS_H

#include <QString>

#include <array>

// The skin buttons that carry a tooltip: their element id, the key prefix
// under which the GUI engine keeps them for re-translation (the prefix,
// then the widget's address in decimal digits) and the tooltip (context
// "KcGuiEngine"). In the order in which a change of language tests the
// prefixes. Pure data; any thread.
namespace buttontooltips
{

struct Button {
    int id;
    const char *prefix;
    const char *toolTip;
};

const std::array<Button, 34> &buttons();
// The translated tooltip for a key of the engine's named widgets; a null
// string when the key starts with no button prefix.
QString toolTipForKey(const QString &key);
// The translated tooltip of a button element id; a null string for ids
// without one.
QString toolTipForId(int id);

} // namespace buttontooltips

#endif // BUTTONTOOLTIPS_H
