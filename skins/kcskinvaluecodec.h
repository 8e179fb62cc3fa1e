#ifndef KCSKINVALUECODEC_H
#define KCSKINVALUECODEC_H

#include <pugixml.hpp>

class KcSkinProperty;

// The content of a skin document's property node, by the property's value
// type (KeSkinValueType): numbers and texts as the node's text, colours,
// rectangles, points, sizes and margins as child nodes of their parts, fonts
// as their parts plus a colour, alignments and orientations as words.
//
// Reading: a missing part reads as empty text, numbers as 0; a colour
// without "alpha" is opaque, a font colour without "alpha" transparent.
// Writing: placeholders (invalid values) write the empty value of their type.
// Both fail only for a value type outside 1-10, with the warning
// "KcSkinReader::prepareProperty: unsupported property type".
class KcSkinValueCodec
{
public:
    // Reads node's content into property->value by property->valueType.
    static bool read(pugi::xml_node node, KcSkinProperty *property);
    // Writes property's value as node's content.
    static bool write(pugi::xml_node node, const KcSkinProperty &property);
};

#endif // KCSKINVALUECODEC_H
