/*
 * Gives the properties of skin elements fixed numbers, grouped in bands: 1-15 general, 30-38
 * fonts, 40-41 margins, 60-67 colours and 70-71 alignments. Each value is written out, so adding
 * an entry does not shift the ones after it.
 */
#ifndef KESKINPROPERTY_H
#define KESKINPROPERTY_H

// The properties of skin elements: the "name" word of a property node. The
// numbers between the groups are not assigned.
enum KeSkinProperty {
    SkinPropertyPosition = 1,
    // 2 is unassigned as well, although it lies inside the first group.
    SkinPropertyCount = 3,
    SkinPropertyGeometry = 4,
    SkinPropertyOrientation = 5,
    SkinPropertyMaximum = 6,
    SkinPropertyIndex = 7,
    SkinPropertyStyle = 8,
    SkinPropertyName = 9,
    SkinPropertyDataList = 10,
    SkinPropertyHideOnUnion = 11,
    SkinPropertyOverlap = 12,
    SkinPropertyOffset = 13,
    SkinPropertyZLevel = 14,
    SkinPropertyMulticolored = 15,
    // Fonts end at 38, so 39 is the one free number before the margins.
    SkinPropertyFont = 30,
    SkinPropertyFontPlayed = 31,
    SkinPropertyFontSelected = 32,
    SkinPropertyFontHovered = 33,
    SkinPropertyFontSelectedHovered = 34,
    SkinPropertyFontNotAvailable = 35,
    SkinPropertyFontDisabled = 36,
    SkinPropertyFontProgress = 37,
    SkinPropertyFontHint = 38,
    SkinPropertyMargins = 40,
    SkinPropertyMarginsText = 41,
    SkinPropertyColor = 60,
    SkinPropertyColorPlayed = 61,
    SkinPropertyColorSelected = 62,
    SkinPropertyColorBackground = 63,
    SkinPropertyColorSeparator = 64,
    SkinPropertyColorProgress = 65,
    SkinPropertyColorProgressBackground = 66,
    SkinPropertyColorProgressBorder = 67,
    SkinPropertyAlignment = 70,
    SkinPropertyAlignmentText = 71
};

#endif // KESKINPROPERTY_H
