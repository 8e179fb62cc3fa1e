/*
 * Turns the words of a skin document into numbers and back, by lookup() one way and word() the
 * other. Each of the seven table functions builds its table at the first call and hands out the
 * same one from then on. The words for alignment, orientation and frame direction have no table:
 * pairs of static functions read and write them, and these fall back on a default where lookup()
 * reports an unknown word. Within a table each word and each number must occur once, or the two
 * ways would disagree.
 */
#include "skins/kcskinnametable.h"

#include "skins/keskinelementid.h"
#include "skins/keskinelementtype.h"
#include "skins/keskinpixmapdirection.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinpixmapstyle.h"
#include "skins/keskinproperty.h"
#include "skins/keskinvaluetype.h"

#include <Qt>

// Fills two maps from one list, so that either way is a direct search. A number may well occur
// again in another table. The maps sort their keys, so entries() runs in word order and not in the
// order written below: for valueTypes() it starts with "Alignment" and ends with "int", as
// capitals sort before small letters.
KcSkinNameTable::KcSkinNameTable(std::initializer_list<std::pair<QString, int>> entries)
{
    for (const auto &[word, number] : entries) {
        // Checked only where assertions are compiled in. Elsewhere a repeat goes through: with "a"
        // and "b" both at 5, words keeps both but numbers keeps only the later "b", so "a" would
        // be read as 5 and written back as "b".
        Q_ASSERT(!words.contains(word) && !numbers.contains(number));
        words.insert(word, number);
        numbers.insert(number, word);
    }
}

// The pointer is used unchecked once the word is found, so it must not be null. As a miss writes
// nothing, a caller that wants a fallback sets it beforehand or tests the result.
bool KcSkinNameTable::lookup(const QString &word, int *number) const
{
    const auto found = words.constFind(word);
    if (found == words.constEnd())
        return false;
    *number = found.value();
    return true;
}

QString KcSkinNameTable::word(int number) const
{
    // None of the seven tables has an empty word, so empty text from them can only mean an unknown
    // number.
    return numbers.value(number);
}

// One list serves element nodes as well as windows, containers and menus, so finding a word here
// does not show that its node may have that type.
const KcSkinNameTable &KcSkinNameTable::elementTypes()
{
    // A function-local static is built once, even when several threads arrive together, and later
    // calls only return it. Building it on demand also spares callers the question in which order
    // global objects of different source files are constructed. The other table functions work the
    // same way.
    static const KcSkinNameTable table{
        {QStringLiteral("window"), SkinTypeWindow},
        {QStringLiteral("container"), SkinTypeContainer},
        {QStringLiteral("button"), SkinTypeButton},
        {QStringLiteral("toggledButton"), SkinTypeToggledButton},
        {QStringLiteral("slider"), SkinTypeSlider},
        {QStringLiteral("label"), SkinTypeLabel},
        {QStringLiteral("lineEdit"), SkinTypeLineEdit},
        {QStringLiteral("status"), SkinTypeStatus},
        {QStringLiteral("numberStatus"), SkinTypeNumberStatus},
        {QStringLiteral("scrollBar"), SkinTypeScrollBar},
        {QStringLiteral("creepLine"), SkinTypeCreepLine},
        {QStringLiteral("spectrum"), SkinTypeSpectrum},
        {QStringLiteral("tabWidget"), SkinTypeTabWidget},
        {QStringLiteral("timePanel"), SkinTypeTimePanel},
        {QStringLiteral("display"), SkinTypeDisplay},
        {QStringLiteral("playlist"), SkinTypePlaylist},
        {QStringLiteral("activeLabel"), SkinTypeActiveLabel},
        {QStringLiteral("activeImage"), SkinTypeActiveImage},
        {QStringLiteral("starRating"), SkinTypeStarRating},
        {QStringLiteral("listButton"), SkinTypeListButton},
        {QStringLiteral("menu"), SkinTypeMenu},
        {QStringLiteral("timeStatus"), SkinTypeTimeStatus},
        {QStringLiteral("staticImage"), SkinTypeStaticImage},
        {QStringLiteral("switchButton"), SkinTypeSwitchButton},
        {QStringLiteral("floatStatus"), SkinTypeFloatStatus},
        {QStringLiteral("templateLabel"), SkinTypeTemplateLabel},
    };
    return table;
}

// Windows, containers and menus are not listed here but in sectionNames(), although both tables
// give KeSkinElementId numbers. Code that turns such a number back into a word must therefore ask
// the table that fits its node.
const KcSkinNameTable &KcSkinNameTable::elementNames()
{
    // Words are matched letter for letter, so changing one here makes documents that use the old
    // word miss it. The equalizer sliders are separate entries counted from 1 without a leading
    // zero: "sliderEqualizer1" is found, "sliderEqualizer01" is not.
    static const KcSkinNameTable table{
        {QStringLiteral("buttonClose"), SkinIdButtonClose},
        {QStringLiteral("buttonMinimize"), SkinIdButtonMinimize},
        {QStringLiteral("buttonPlay"), SkinIdButtonPlay},
        {QStringLiteral("buttonPause"), SkinIdButtonPause},
        {QStringLiteral("buttonStop"), SkinIdButtonStop},
        {QStringLiteral("buttonPrevTrack"), SkinIdButtonPrevTrack},
        {QStringLiteral("buttonNextTrack"), SkinIdButtonNextTrack},
        {QStringLiteral("buttonPlaylist"), SkinIdButtonPlaylist},
        {QStringLiteral("buttonFind"), SkinIdButtonFind},
        {QStringLiteral("buttonQuickSearch"), SkinIdButtonQuickSearch},
        {QStringLiteral("buttonOpen"), SkinIdButtonOpen},
        {QStringLiteral("buttonPrevPlaylist"), SkinIdButtonPrevPlaylist},
        {QStringLiteral("buttonPlaylistMenu"), SkinIdButtonPlaylistMenu},
        {QStringLiteral("buttonCopyFile"), SkinIdButtonCopyFile},
        {QStringLiteral("buttonNextPlaylist"), SkinIdButtonNextPlaylist},
        {QStringLiteral("buttonEqualizer"), SkinIdButtonEqualizer},
        {QStringLiteral("buttonEQLibrary"), SkinIdButtonEQLibrary},
        {QStringLiteral("buttonEQDspConfig"), SkinIdButtonEQDspConfig},
        {QStringLiteral("buttonPlayerMenu"), SkinIdButtonPlayerMenu},
        {QStringLiteral("buttonPlayerSettings"), SkinIdButtonPlayerSettings},
        {QStringLiteral("buttonFileInfo"), SkinIdButtonFileInfo},
        {QStringLiteral("buttonRemoveFile"), SkinIdButtonRemoveFile},
        {QStringLiteral("buttonRemoveTrack"), SkinIdButtonRemoveTrack},
        {QStringLiteral("buttonBookmarks"), SkinIdButtonBookmarks},
        {QStringLiteral("buttonNextTab"), SkinIdButtonNextTab},
        {QStringLiteral("buttonPrevTab"), SkinIdButtonPrevTab},
        {QStringLiteral("buttonAdd"), SkinIdButtonAdd},
        {QStringLiteral("buttonRemove"), SkinIdButtonRemove},
        {QStringLiteral("buttonMisc"), SkinIdButtonMisc},
        {QStringLiteral("buttonSort"), SkinIdButtonSort},
        {QStringLiteral("buttonPlaylistSettings"), SkinIdButtonPlaylistSettings},
        {QStringLiteral("buttonEqualizerSettings"), SkinIdButtonEqualizerSettings},
        {QStringLiteral("buttonShowPlayer"), SkinIdButtonShowPlayer},
        {QStringLiteral("buttonRadio"), SkinIdButtonRadio},
        {QStringLiteral("buttonShutdownTimer"), SkinIdButtonShutdownTimer},
        {QStringLiteral("buttonRepeat"), SkinIdButtonRepeat},
        {QStringLiteral("buttonRandom"), SkinIdButtonRandom},
        {QStringLiteral("buttonMute"), SkinIdButtonMute},
        {QStringLiteral("buttonEQSwitchOn"), SkinIdButtonEQSwitchOn},
        {QStringLiteral("buttonStayOnTop"), SkinIdButtonStayOnTop},
        {QStringLiteral("buttonVisualization"), SkinIdButtonVisualization},
        {QStringLiteral("sliderVolume"), SkinIdSliderVolume},
        {QStringLiteral("sliderProgress"), SkinIdSliderProgress},
        {QStringLiteral("sliderBalance"), SkinIdSliderBalance},
        {QStringLiteral("sliderSpeed"), SkinIdSliderSpeed},
        {QStringLiteral("sliderTempo"), SkinIdSliderTempo},
        {QStringLiteral("sliderPitch"), SkinIdSliderPitch},
        {QStringLiteral("sliderFlanger"), SkinIdSliderFlanger},
        {QStringLiteral("sliderEcho"), SkinIdSliderEcho},
        {QStringLiteral("sliderReverb"), SkinIdSliderReverb},
        {QStringLiteral("sliderPreamp"), SkinIdSliderPreamp},
        {QStringLiteral("sliderEqualizer1"), SkinIdSliderEqualizer1},
        {QStringLiteral("sliderEqualizer2"), SkinIdSliderEqualizer2},
        {QStringLiteral("sliderEqualizer3"), SkinIdSliderEqualizer3},
        {QStringLiteral("sliderEqualizer4"), SkinIdSliderEqualizer4},
        {QStringLiteral("sliderEqualizer5"), SkinIdSliderEqualizer5},
        {QStringLiteral("sliderEqualizer6"), SkinIdSliderEqualizer6},
        {QStringLiteral("sliderEqualizer7"), SkinIdSliderEqualizer7},
        {QStringLiteral("sliderEqualizer8"), SkinIdSliderEqualizer8},
        {QStringLiteral("sliderEqualizer9"), SkinIdSliderEqualizer9},
        {QStringLiteral("sliderEqualizer10"), SkinIdSliderEqualizer10},
        {QStringLiteral("sliderEqualizer11"), SkinIdSliderEqualizer11},
        {QStringLiteral("sliderEqualizer12"), SkinIdSliderEqualizer12},
        {QStringLiteral("sliderEqualizer13"), SkinIdSliderEqualizer13},
        {QStringLiteral("sliderEqualizer14"), SkinIdSliderEqualizer14},
        {QStringLiteral("sliderEqualizer15"), SkinIdSliderEqualizer15},
        {QStringLiteral("sliderEqualizer16"), SkinIdSliderEqualizer16},
        {QStringLiteral("sliderEqualizer17"), SkinIdSliderEqualizer17},
        {QStringLiteral("sliderEqualizer18"), SkinIdSliderEqualizer18},
        {QStringLiteral("labelTime"), SkinIdLabelTime},
        {QStringLiteral("labelSize"), SkinIdLabelSize},
        {QStringLiteral("labelCount"), SkinIdLabelCount},
        {QStringLiteral("labelName"), SkinIdLabelName},
        {QStringLiteral("labelAlbum"), SkinIdLabelAlbum},
        {QStringLiteral("labelArtist"), SkinIdLabelArtist},
        {QStringLiteral("labelYear"), SkinIdLabelYear},
        {QStringLiteral("labelInfo"), SkinIdLabelInfo},
        {QStringLiteral("labelTrackTime"), SkinIdLabelTrackTime},
        {QStringLiteral("editSearch"), SkinIdEditSearch},
        {QStringLiteral("statusPlayback"), SkinIdStatusPlayback},
        {QStringLiteral("statusFrequency"), SkinIdStatusFrequency},
        {QStringLiteral("statusBitrate"), SkinIdStatusBitrate},
        {QStringLiteral("scrollPlaylist"), SkinIdScrollPlaylist},
        {QStringLiteral("creepLineMain"), SkinIdCreepLineMain},
        {QStringLiteral("spectrumMain"), SkinIdSpectrumMain},
        {QStringLiteral("tabWidgetPlaylist"), SkinIdTabWidgetPlaylist},
        {QStringLiteral("timePlayback"), SkinIdTimePlayback},
        {QStringLiteral("timeSleep"), SkinIdTimeSleep},
        {QStringLiteral("displayVisualization"), SkinIdDisplayVisualization},
        {QStringLiteral("displayEqualizer"), SkinIdDisplayEqualizer},
        {QStringLiteral("playlistMain"), SkinIdPlaylistMain},
        {QStringLiteral("activeLabelDspBox"), SkinIdActiveLabelDspBox},
        {QStringLiteral("activeLabelFile"), SkinIdActiveLabelFile},
        {QStringLiteral("activeImageCover"), SkinIdActiveImageCover},
        {QStringLiteral("starRatingInfo"), SkinIdStarRatingInfo},
        {QStringLiteral("listButtonPreset"), SkinIdListButtonPreset},
        {QStringLiteral("statusFullTime"), SkinIdStatusFullTime},
        {QStringLiteral("staticImageDecoration"), SkinIdStaticImageDecoration},
        {QStringLiteral("switchButtonUniversal"), SkinIdSwitchButtonUniversal},
        {QStringLiteral("switchButtonVisualization"), SkinIdSwitchButtonVisualization},
        {QStringLiteral("statusSize"), SkinIdStatusSize},
        {QStringLiteral("temptaleLabelMain"), SkinIdTemptaleLabelMain},
    };
    return table;
}

// None of these words is in elementNames(), so an element's name on a window node, or the reverse,
// fails the lookup instead of giving a number of the wrong kind. "windowTrayControl" and its four
// variants with a side are separate entries; a lookup does not fall back from one to another.
const KcSkinNameTable &KcSkinNameTable::sectionNames()
{
    static const KcSkinNameTable table{
        {QStringLiteral("windowPlayer"), SkinIdWindowPlayer},
        {QStringLiteral("windowPlaylist"), SkinIdWindowPlaylist},
        {QStringLiteral("windowEqualizer"), SkinIdWindowEqualizer},
        {QStringLiteral("windowQuickInfo"), SkinIdWindowQuickInfo},
        {QStringLiteral("windowTrayControl"), SkinIdWindowTrayControl},
        {QStringLiteral("windowTrayControlTop"), SkinIdWindowTrayControlTop},
        {QStringLiteral("windowTrayControlBottom"), SkinIdWindowTrayControlBottom},
        {QStringLiteral("windowTrayControlLeft"), SkinIdWindowTrayControlLeft},
        {QStringLiteral("windowTrayControlRight"), SkinIdWindowTrayControlRight},
        {QStringLiteral("containerCustom"), SkinIdContainerCustom},
        {QStringLiteral("containerPlaylist"), SkinIdContainerPlaylist},
        {QStringLiteral("containerHeader"), SkinIdContainerHeader},
        {QStringLiteral("containerFooter"), SkinIdContainerFooter},
        {QStringLiteral("containerLeft"), SkinIdContainerLeft},
        {QStringLiteral("containerRight"), SkinIdContainerRight},
        {QStringLiteral("menuContext"), SkinIdMenuContext},
        {QStringLiteral("globalSection"), SkinIdGlobalSection},
    };
    return table;
}

// The words start with a capital and end in "Pixmap"; neither "basePixmap" nor "Base" is found.
// KcSkinPixmap has 0 for no role, and since lookup() writes nothing on a miss, that 0 has to be
// there beforehand.
const KcSkinNameTable &KcSkinNameTable::pixmapRoles()
{
    static const KcSkinNameTable table{
        {QStringLiteral("BasePixmap"), SkinPixmapBase},
        {QStringLiteral("ProgressPixmap"), SkinPixmapProgress},
        {QStringLiteral("ThumbPixmap"), SkinPixmapThumb},
        {QStringLiteral("HeaderPixmap"), SkinPixmapHeader},
        {QStringLiteral("FooterPixmap"), SkinPixmapFooter},
        {QStringLiteral("LeftPixmap"), SkinPixmapLeft},
        {QStringLiteral("RightPixmap"), SkinPixmapRight},
        {QStringLiteral("UpPixmap"), SkinPixmapUp},
        {QStringLiteral("DownPixmap"), SkinPixmapDown},
        {QStringLiteral("SpectrumPixmap"), SkinPixmapSpectrum},
        {QStringLiteral("SpectrumPeekPixmap"), SkinPixmapSpectrumPeek},
        {QStringLiteral("ActivePixmap"), SkinPixmapActive},
        {QStringLiteral("CustomPixmap"), SkinPixmapCustom},
        {QStringLiteral("OnPixmap"), SkinPixmapOn},
        {QStringLiteral("OffPixmap"), SkinPixmapOff},
        {QStringLiteral("TrayPixmap"), SkinPixmapTray},
        {QStringLiteral("FullPixmap"), SkinPixmapFull},
        {QStringLiteral("ShortPixmap"), SkinPixmapShort},
        {QStringLiteral("SeparatorPixmap"), SkinPixmapSeparator},
        {QStringLiteral("ArrowPixmap"), SkinPixmapArrow},
        {QStringLiteral("RatingPixmap"), SkinPixmapRating},
        {QStringLiteral("SelectedPixmap"), SkinPixmapSelected},
        {QStringLiteral("SwitchPixmap"), SkinPixmapSwitch},
    };
    return table;
}

// A word counts only as a whole: "Font" and "FontPlayed" are two entries with their own numbers.
// Which value type belongs to a property is not recorded here; a property node names its type
// separately, with a word of valueTypes().
const KcSkinNameTable &KcSkinNameTable::propertyNames()
{
    static const KcSkinNameTable table{
        {QStringLiteral("Position"), SkinPropertyPosition},
        {QStringLiteral("Count"), SkinPropertyCount},
        {QStringLiteral("Geometry"), SkinPropertyGeometry},
        {QStringLiteral("Orientation"), SkinPropertyOrientation},
        {QStringLiteral("Maximum"), SkinPropertyMaximum},
        {QStringLiteral("Index"), SkinPropertyIndex},
        {QStringLiteral("Style"), SkinPropertyStyle},
        {QStringLiteral("Name"), SkinPropertyName},
        {QStringLiteral("DataList"), SkinPropertyDataList},
        {QStringLiteral("HideOnUnion"), SkinPropertyHideOnUnion},
        {QStringLiteral("Overlap"), SkinPropertyOverlap},
        {QStringLiteral("Offset"), SkinPropertyOffset},
        {QStringLiteral("ZLevel"), SkinPropertyZLevel},
        {QStringLiteral("Multicolored"), SkinPropertyMulticolored},
        {QStringLiteral("Font"), SkinPropertyFont},
        {QStringLiteral("FontPlayed"), SkinPropertyFontPlayed},
        {QStringLiteral("FontSelected"), SkinPropertyFontSelected},
        {QStringLiteral("FontHovered"), SkinPropertyFontHovered},
        {QStringLiteral("FontSelectedHovered"), SkinPropertyFontSelectedHovered},
        {QStringLiteral("FontNotAvailable"), SkinPropertyFontNotAvailable},
        {QStringLiteral("FontDisabled"), SkinPropertyFontDisabled},
        {QStringLiteral("FontProgress"), SkinPropertyFontProgress},
        {QStringLiteral("FontHint"), SkinPropertyFontHint},
        {QStringLiteral("Margins"), SkinPropertyMargins},
        {QStringLiteral("MarginsText"), SkinPropertyMarginsText},
        {QStringLiteral("Color"), SkinPropertyColor},
        {QStringLiteral("ColorPlayed"), SkinPropertyColorPlayed},
        {QStringLiteral("ColorSelected"), SkinPropertyColorSelected},
        {QStringLiteral("ColorBackground"), SkinPropertyColorBackground},
        {QStringLiteral("ColorSeparator"), SkinPropertyColorSeparator},
        {QStringLiteral("ColorProgress"), SkinPropertyColorProgress},
        {QStringLiteral("ColorProgressBackground"), SkinPropertyColorProgressBackground},
        {QStringLiteral("ColorProgressBorder"), SkinPropertyColorProgressBorder},
        {QStringLiteral("Alignment"), SkinPropertyAlignment},
        {QStringLiteral("AlignmentText"), SkinPropertyAlignmentText},
    };
    return table;
}

// "Alignment" and "Orientation" are also in propertyNames(), there with numbers of another enum,
// so a word must be looked up in the table of the attribute it came from. Nor does the word always
// name the class that holds the value: in KcSkinProperty a "QRgb" is a QColor and a "QMargins" is
// a QRect.
const KcSkinNameTable &KcSkinNameTable::valueTypes()
{
    static const KcSkinNameTable table{
        {QStringLiteral("int"), SkinValueInt},
        {QStringLiteral("QString"), SkinValueString},
        {QStringLiteral("QRgb"), SkinValueRgb},
        {QStringLiteral("QRect"), SkinValueRect},
        {QStringLiteral("QPoint"), SkinValuePoint},
        {QStringLiteral("QFont"), SkinValueFont},
        {QStringLiteral("QSize"), SkinValueSize},
        {QStringLiteral("QMargins"), SkinValueMargins},
        {QStringLiteral("Alignment"), SkinValueAlignment},
        {QStringLiteral("Orientation"), SkinValueOrientation},
    };
    return table;
}

// KcSkinPixmap::style is to be 0 for a word that is no style, yet it starts at 1. A failed
// lookup() straight into it would leave the 1 standing, so the 0 has to be set separately.
const KcSkinNameTable &KcSkinNameTable::pixmapStyles()
{
    static const KcSkinNameTable table{
        {QStringLiteral("Fixed"), SkinStyleFixed},
        {QStringLiteral("Stretch"), SkinStyleStretch},
        {QStringLiteral("Brick"), SkinStyleBrick},
        {QStringLiteral("Center"), SkinStyleCenter},
    };
    return table;
}

// Only the letter case is evened out; blanks are not trimmed. "Right" gives 2, while "right " with
// a blank at its end gives 1. Nothing signals an unknown word, so a caller cannot tell it from
// "left".
int KcSkinNameTable::alignmentFromWord(const QString &word)
{
    const QString lower = word.toLower();
    if (lower == QLatin1String("justify"))
        return Qt::AlignJustify;
    if (lower == QLatin1String("right"))
        return Qt::AlignRight;
    // Horizontal centring alone, without the vertical flag that Qt::AlignCenter adds.
    if (lower == QLatin1String("center"))
        return Qt::AlignHCenter;
    // "left" has no test of its own and arrives here with the unknown words.
    return Qt::AlignLeft;
}

// Compares the whole number, not single flags: right plus vertical centring, 2 + 128 = 130,
// matches no case and is written "left".
QString KcSkinNameTable::alignmentWord(int alignment)
{
    switch (alignment) {
    case Qt::AlignJustify:
        return QStringLiteral("justify");
    case Qt::AlignRight:
        return QStringLiteral("right");
    // 4 and 132 (4 + 128) share one word, so 132 does not survive a round trip: written as
    // "center", it is read back as 4.
    case Qt::AlignHCenter:
    case Qt::AlignCenter:
        return QStringLiteral("center");
    default:
        return QStringLiteral("left");
    }
}

// "VERTICAL" gives 2, but a shortened "vert" gives 1, just as "horizontal" does.
int KcSkinNameTable::orientationFromWord(const QString &word)
{
    return word.toLower() == QLatin1String("vertical") ? Qt::Vertical : Qt::Horizontal;
}

// The fallback is the opposite of the one in reading: a number that is neither 1 nor 2, such as 0,
// is written "vertical" and then read back as 2.
QString KcSkinNameTable::orientationWord(int orientation)
{
    return orientation == Qt::Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical");
}

// Falls back on Vertical, the reverse of orientationFromWord(): an unknown word such as "diagonal"
// is a vertical frame direction but a horizontal orientation. A fresh KcSkinPixmap starts as
// Horizontal, so a direction that is never read and one read from an unknown word come out
// differently.
int KcSkinNameTable::directionFromWord(const QString &word)
{
    return int(word.toLower() == QLatin1String("horizontal") ? KeSkinPixmapDirection::Horizontal
                                                             : KeSkinPixmapDirection::Vertical);
}

// Writes a capital first letter where orientationWord() writes small ones; directionFromWord()
// lowers the case, so both directions read back as they were. A number outside the enum becomes
// Vertical by the round trip.
QString KcSkinNameTable::directionWord(int direction)
{
    return direction == int(KeSkinPixmapDirection::Horizontal) ? QStringLiteral("Horizontal")
                                                               : QStringLiteral("Vertical");
}
