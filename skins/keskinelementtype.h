#ifndef KESKINELEMENTTYPE_H
#define KESKINELEMENTTYPE_H

// The kind of a skin element: the "type" word of its node, by which the
// interface chooses the widget that shows it. 100 is the global section,
// which has no word (its node is found by name).
enum KeSkinElementType {
    SkinTypeWindow = 1,
    SkinTypeContainer = 2,
    SkinTypeButton = 3,
    SkinTypeToggledButton = 4,
    SkinTypeSlider = 5,
    SkinTypeLabel = 6,
    SkinTypeLineEdit = 7,
    SkinTypeStatus = 8,
    SkinTypeNumberStatus = 9,
    SkinTypeScrollBar = 10,
    SkinTypeCreepLine = 11,
    SkinTypeSpectrum = 12,
    SkinTypeTabWidget = 13,
    SkinTypeTimePanel = 14,
    SkinTypeDisplay = 15,
    SkinTypePlaylist = 16,
    SkinTypeActiveLabel = 17,
    SkinTypeActiveImage = 18,
    SkinTypeStarRating = 19,
    SkinTypeListButton = 20,
    SkinTypeMenu = 21,
    SkinTypeTimeStatus = 22,
    SkinTypeStaticImage = 23,
    SkinTypeSwitchButton = 24,
    SkinTypeFloatStatus = 25,
    SkinTypeTemplateLabel = 26,
    SkinTypeGlobal = 100
};

#endif // KESKINELEMENTTYPE_H
