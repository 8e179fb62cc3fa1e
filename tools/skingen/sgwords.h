#pragma once

#include <QString>

// The words of the skin format this generator writes, with their numbers.
// Kept here on purpose, apart from the player's own tables, so that a test
// reading our skins checks the player against an independent list.
namespace sgw
{

// Number of a section word (windows, containers, menu) or an element word;
// 0 for a word that is in neither list.
int id(const QString &word);
bool isType(const QString &word);
bool isRole(const QString &word);
bool isProperty(const QString &word);
bool isValueType(const QString &word);
bool isStyle(const QString &word);

} // namespace sgw
