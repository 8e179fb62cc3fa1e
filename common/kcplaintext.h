#ifndef KCPLAINTEXT_H
#define KCPLAINTEXT_H

#include <QString>

// Text the player did not write itself (tags, stream titles, file names,
// skin texts, a server's answers) in the places Qt reads as rich text when
// it looks like markup: tooltips. There a title "<img src=/dev/zero>" would
// have Qt open and read the named file whole on the GUI thread. Labels take
// Qt::PlainText instead, the message boxes show their text plainly.
namespace kcplaintext
{
// The tooltip that shows text exactly as written: escaped, its spaces and
// line breaks kept, and marked as rich text so that the escapes are read
// (escaped text without a tag would otherwise show "&amp;" as it stands).
// An empty text stays empty: no tooltip. Any thread.
QString toolTip(const QString &text);
} // namespace kcplaintext

#endif // KCPLAINTEXT_H
