#ifndef KCUPDATERLANGUAGE_H
#define KCUPDATERLANGUAGE_H

#include <QString>

// The update program speaks the player's language: the player names it in
// the environment as KESTRELLA_LANGUAGE (a language folder's name, "ru"),
// and the program reads the player's translations from that folder below
// the program folder's "lang".
namespace kcupdaterlanguage
{
// Installs every translation of folder/code; false, installing nothing, for
// English, a code that is no plain folder name, or a folder without the
// player's translation.
bool install(const QString &folder, const QString &code);
} // namespace kcupdaterlanguage

#endif // KCUPDATERLANGUAGE_H
