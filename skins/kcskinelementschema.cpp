/*
 * Answers what an element carries from fixed tables. The public functions take an element id, add
 * what depends on the id itself, then turn it into a type with skinTypeOfId and append that type's
 * list from the two switches below. The value type of a property is found separately, from the
 * property id alone.
 */
#include "skins/kcskinelementschema.h"

#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "skins/keskinvaluetype.h"

namespace
{

// The properties that depend on the type only; skinElementPropertyIds puts the common ones in
// front. Windows and containers have no case and get an empty list, so what they carry is decided
// entirely there.
QList<int> propertiesOfType(int type)
{
    switch (type) {
    case SkinTypeButton:
    case SkinTypeToggledButton:
        return {SkinPropertyPosition, SkinPropertyAlignment};
    case SkinTypeSlider:
        return {SkinPropertyPosition, SkinPropertyOrientation};
    case SkinTypeLabel:
    case SkinTypeActiveLabel:
        // Kinds with a size of their own carry a geometry in place of a position; no list here
        // holds both. KcSkinElement::position() then takes the rectangle's top-left corner.
        return {SkinPropertyGeometry, SkinPropertyAlignment, SkinPropertyAlignmentText, SkinPropertyFont};
    case SkinTypeLineEdit:
        return {SkinPropertyGeometry, SkinPropertyAlignment, SkinPropertyAlignmentText, SkinPropertyFont,
                SkinPropertyFontHint};
    case SkinTypeStatus:
    case SkinTypeNumberStatus:
    case SkinTypeTimePanel:
    case SkinTypeTimeStatus:
    case SkinTypeFloatStatus:
        return {SkinPropertyPosition, SkinPropertyMaximum, SkinPropertyColorSeparator};
    case SkinTypeScrollBar:
        // Neither a position nor a geometry is listed for scroll bars, nor for playlists further
        // down; these two types get no z level from skinElementPropertyIds either.
        return {SkinPropertyOverlap};
    case SkinTypeCreepLine:
        return {SkinPropertyPosition, SkinPropertyFont};
    case SkinTypeSpectrum:
    case SkinTypeStarRating:
        return {SkinPropertyPosition, SkinPropertyCount};
    case SkinTypeTabWidget:
        return {SkinPropertyGeometry,     SkinPropertyAlignment,          SkinPropertyMarginsText,
                SkinPropertyFont,         SkinPropertyFontPlayed,         SkinPropertyFontHovered,
                SkinPropertyFontSelected, SkinPropertyFontSelectedHovered};
    case SkinTypeDisplay:
    case SkinTypeStaticImage:
        return {SkinPropertyPosition};
    case SkinTypePlaylist:
        return {SkinPropertyMargins,
                SkinPropertyColorBackground,
                SkinPropertyColor,
                SkinPropertyColorSelected,
                SkinPropertyColorPlayed,
                SkinPropertyFont,
                SkinPropertyFontSelected,
                SkinPropertyFontPlayed,
                SkinPropertyFontDisabled,
                SkinPropertyFontNotAvailable,
                SkinPropertyCount,
                SkinPropertyColorProgressBackground,
                SkinPropertyColorProgressBorder,
                SkinPropertyColorProgress,
                SkinPropertyFontProgress};
    case SkinTypeActiveImage:
        return {SkinPropertyGeometry, SkinPropertyMargins, SkinPropertyColor};
    case SkinTypeListButton:
        return {SkinPropertyPosition, SkinPropertyOrientation, SkinPropertyDataList};
    case SkinTypeMenu:
        return {SkinPropertyFont,         SkinPropertyFontHovered, SkinPropertyFontSelected,
                SkinPropertyFontDisabled, SkinPropertyOffset,      SkinPropertyMarginsText};
    case SkinTypeSwitchButton:
        return {SkinPropertyPosition, SkinPropertyDataList};
    case SkinTypeTemplateLabel:
        return {SkinPropertyGeometry, SkinPropertyAlignment, SkinPropertyAlignmentText, SkinPropertyFont,
                SkinPropertyDataList};
    case SkinTypeGlobal:
        return {SkinPropertyStyle, SkinPropertyColor};
    default:
        return {};
    }
}

// The roles that depend on the type only. Text kinds such as SkinTypeLabel and SkinTypeLineEdit
// have no case and so no pictures; windows and containers have none either, as
// skinElementPixmapRoles gives them roles by id.
QList<int> rolesOfType(int type)
{
    switch (type) {
    case SkinTypeButton:
    case SkinTypeToggledButton:
    case SkinTypeStatus:
    case SkinTypeNumberStatus:
    case SkinTypeCreepLine:
    case SkinTypeTimePanel:
    case SkinTypeDisplay:
    case SkinTypeActiveImage:
    case SkinTypeTimeStatus:
    case SkinTypeStaticImage:
    case SkinTypeFloatStatus:
        return {SkinPixmapBase};
    case SkinTypeSlider:
        return {SkinPixmapBase, SkinPixmapProgress, SkinPixmapThumb};
    case SkinTypeScrollBar:
        return {SkinPixmapBase, SkinPixmapUp, SkinPixmapDown, SkinPixmapThumb};
    case SkinTypeSpectrum:
        return {SkinPixmapBase, SkinPixmapSpectrum, SkinPixmapSpectrumPeek};
    case SkinTypeTabWidget:
        return {SkinPixmapSelected, SkinPixmapCustom, SkinPixmapSeparator};
    case SkinTypePlaylist:
        return {SkinPixmapHeader, SkinPixmapFooter, SkinPixmapLeft,   SkinPixmapRight,
                SkinPixmapShort,  SkinPixmapFull,   SkinPixmapSwitch, SkinPixmapRating};
    case SkinTypeStarRating:
        return {SkinPixmapRating};
    case SkinTypeListButton:
        return {SkinPixmapBase, SkinPixmapUp, SkinPixmapDown, SkinPixmapProgress};
    case SkinTypeMenu:
        return {SkinPixmapUp,   SkinPixmapBase,  SkinPixmapDown,  SkinPixmapHeader,    SkinPixmapFooter,
                SkinPixmapLeft, SkinPixmapRight, SkinPixmapArrow, SkinPixmapSeparator, SkinPixmapSwitch};
    case SkinTypeSwitchButton:
        return {SkinPixmapBase, SkinPixmapProgress};
    case SkinTypeGlobal:
        return {SkinPixmapTray};
    default:
        return {};
    }
}

} // namespace

// Joins the lists in a fixed order: common, by id, by placement, by type. An id of type
// SkinTypeButton gives name, multicolored, z level, hide on union, position, alignment.
QList<int> skinElementPropertyIds(int elementId)
{
    QList<int> ids{SkinPropertyName, SkinPropertyMulticolored};
    if (elementId == SkinIdContainerCustom || elementId == SkinIdContainerPlaylist)
        ids << SkinPropertyIndex;
    else if (elementId == SkinIdDisplayEqualizer)
        ids << SkinPropertyColor;
    const int type = skinTypeOfId(elementId);
    // Containers, scroll bars and playlists can be hidden on union but have no z level; a window
    // gets neither, and every other type, an unknown one included, gets both.
    if (type == SkinTypeContainer || type == SkinTypeScrollBar || type == SkinTypePlaylist)
        ids << SkinPropertyHideOnUnion;
    else if (type != SkinTypeWindow)
        ids << SkinPropertyZLevel << SkinPropertyHideOnUnion;
    return ids + propertiesOfType(type);
}

QList<int> skinElementPixmapRoles(int elementId)
{
    QList<int> roles;
    // The range tests below take in every id between their ends, so an id newly numbered inside a
    // range gets SkinPixmapBase with no change here. Check them when the numbering of the ids
    // changes.
    if (elementId == SkinIdWindowPlayer)
        roles << SkinPixmapBase << SkinPixmapFooter;
    else if ((elementId >= SkinIdWindowEqualizer && elementId <= SkinIdWindowTrayControlRight) ||
             elementId == SkinIdContainerCustom ||
             (elementId >= SkinIdContainerHeader && elementId <= SkinIdContainerRight))
        roles << SkinPixmapBase;
    else if (elementId == SkinIdContainerPlaylist)
        roles << SkinPixmapLeft << SkinPixmapRight << SkinPixmapHeader << SkinPixmapFooter;
    return roles + rolesOfType(skinTypeOfId(elementId));
}

// The cases are tried before the ranges in the default branch, so a property listed by name keeps
// its type whatever its number is.
int defaultValueType(int propertyId)
{
    switch (propertyId) {
    case SkinPropertyPosition:
        return SkinValuePoint;
    case SkinPropertyCount:
    case SkinPropertyMaximum:
    case SkinPropertyIndex:
    case SkinPropertyHideOnUnion:
    case SkinPropertyOverlap:
    case SkinPropertyOffset:
    case SkinPropertyMulticolored:
        return SkinValueInt;
    case SkinPropertyGeometry:
        return SkinValueRect;
    case SkinPropertyMargins:
    case SkinPropertyMarginsText:
        return SkinValueMargins;
    default:
        // Relies on the font properties being numbered without a gap for others from
        // SkinPropertyFont to SkinPropertyFontHint: a property of another kind numbered between
        // them needs a case above, or it becomes a font. The colour range below works the same
        // way.
        if (propertyId >= SkinPropertyFont && propertyId <= SkinPropertyFontHint)
            return SkinValueFont;
        if (propertyId >= SkinPropertyColor && propertyId <= SkinPropertyColorProgressBorder)
            return SkinValueRgb;
        // Whatever is left counts as text, including a number outside both ranges that belongs to
        // no property.
        return SkinValueString;
    }
}
