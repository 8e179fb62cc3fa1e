/*
 * Answers two questions about a word of the skin format: which number it has, and whether it
 * belongs to one of five fixed vocabularies. The numbers come from one hash, built on first use
 * and only read afterwards; each vocabulary is a string list inside the function that tests it. An
 * unknown word gives 0 or false without any message, so the caller has to check the answer. The
 * lists are independent: a word added to one does not become known to another.
 */
#include "sgwords.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace sgw
{

namespace
{

// Hands out the word-to-number table by const reference, so id() looks words up without copying
// it. Section words and element words share this one hash, so no word may serve as both; a key
// entered twice would keep just one of its numbers.
const QHash<QString, int> &ids()
{
    // The lambda runs on the first call and its result is kept until the program ends. Two threads
    // making the first call together still build it once.
    static const QHash<QString, int> table = [] {
        // Numbers run in blocks of a thousand, but the block does not follow from how the word
        // begins. Words starting with button lie in both the 3000s and the 4000s, and those
        // starting with status are spread over 8001, 9001, 9002, 22001 and 25001. The runs also
        // have gaps, such as 3003, 3017 and 4010. Look a number up instead of computing it from
        // its neighbours, and give a new word a number that no other entry has.
        QHash<QString, int> t{{"windowPlayer", 1001},
                              {"windowPlaylist", 1002},
                              {"windowEqualizer", 1003},
                              {"windowQuickInfo", 1004},
                              {"windowTrayControl", 1005},
                              {"windowTrayControlTop", 1006},
                              {"windowTrayControlBottom", 1007},
                              {"windowTrayControlLeft", 1008},
                              {"windowTrayControlRight", 1009},
                              {"containerCustom", 2001},
                              {"containerPlaylist", 2002},
                              {"containerHeader", 2003},
                              {"containerFooter", 2004},
                              {"containerLeft", 2005},
                              {"containerRight", 2006},
                              {"menuContext", 21001},
                              {"globalSection", 100000},
                              {"buttonClose", 3001},
                              {"buttonMinimize", 3002},
                              {"buttonPlay", 3004},
                              {"buttonPause", 3005},
                              {"buttonStop", 3006},
                              {"buttonPrevTrack", 3007},
                              {"buttonNextTrack", 3008},
                              {"buttonPlaylist", 3009},
                              {"buttonFind", 3010},
                              {"buttonQuickSearch", 3011},
                              {"buttonOpen", 3012},
                              {"buttonPrevPlaylist", 3013},
                              {"buttonPlaylistMenu", 3014},
                              {"buttonCopyFile", 3015},
                              {"buttonNextPlaylist", 3016},
                              {"buttonEqualizer", 3018},
                              {"buttonEQLibrary", 3019},
                              {"buttonEQDspConfig", 3020},
                              {"buttonPlayerMenu", 3021},
                              {"buttonPlayerSettings", 3022},
                              {"buttonFileInfo", 3023},
                              {"buttonRemoveFile", 3024},
                              {"buttonRemoveTrack", 3025},
                              {"buttonBookmarks", 3026},
                              {"buttonNextTab", 3027},
                              {"buttonPrevTab", 3028},
                              {"buttonAdd", 3029},
                              {"buttonRemove", 3030},
                              {"buttonMisc", 3031},
                              {"buttonSort", 3032},
                              {"buttonPlaylistSettings", 3033},
                              {"buttonEqualizerSettings", 3034},
                              {"buttonShowPlayer", 3035},
                              {"buttonRadio", 4005},
                              {"buttonShutdownTimer", 4006},
                              {"buttonRepeat", 4007},
                              {"buttonRandom", 4008},
                              {"buttonMute", 4009},
                              {"buttonEQSwitchOn", 4011},
                              {"buttonStayOnTop", 4012},
                              {"buttonVisualization", 4013},
                              {"sliderVolume", 5001},
                              {"sliderProgress", 5002},
                              {"sliderBalance", 5003},
                              {"sliderSpeed", 5004},
                              {"sliderTempo", 5005},
                              {"sliderPitch", 5006},
                              {"sliderFlanger", 5007},
                              {"sliderEcho", 5008},
                              {"sliderReverb", 5009},
                              {"sliderPreamp", 5010},
                              {"labelTime", 6001},
                              {"labelSize", 6002},
                              {"labelCount", 6003},
                              {"labelName", 6004},
                              {"labelAlbum", 6005},
                              {"labelArtist", 6006},
                              {"labelYear", 6007},
                              {"labelInfo", 6008},
                              {"labelTrackTime", 6009},
                              {"editSearch", 7001},
                              {"statusPlayback", 8001},
                              {"statusFrequency", 9001},
                              {"statusBitrate", 9002},
                              {"scrollPlaylist", 10001},
                              {"creepLineMain", 11001},
                              {"spectrumMain", 12001},
                              {"tabWidgetPlaylist", 13001},
                              {"timePlayback", 14001},
                              {"timeSleep", 14002},
                              {"displayVisualization", 15001},
                              {"displayEqualizer", 15002},
                              {"playlistMain", 16001},
                              {"activeLabelDspBox", 17001},
                              {"activeLabelFile", 17002},
                              {"activeImageCover", 18001},
                              {"starRatingInfo", 19001},
                              {"listButtonPreset", 20001},
                              {"statusFullTime", 22001},
                              {"staticImageDecoration", 23001},
                              {"switchButtonUniversal", 24001},
                              {"switchButtonVisualization", 24002},
                              {"statusSize", 25001},
                              {"temptaleLabelMain", 26001}};
        // Adds the equalizer bands right behind sliderPreamp at 5010: band 1 becomes
        // sliderEqualizer1 with 5011, band 18 becomes sliderEqualizer18 with 5028. The numbers
        // 5011 to 5028 are therefore taken although they do not appear in the list above. The band
        // is written without leading zeros, so sliderEqualizer01 is unknown, as are bands 0 and
        // 19.
        for (int band = 1; band <= 18; ++band)
            t.insert(QString("sliderEqualizer%1").arg(band), 5010 + band);
        return t;
    }();
    // The reference stays valid for callers because the table is static, not a local of this call.
    return table;
}

// Shared test behind the five vocabulary functions below. The whole word must match one entry; an
// empty word is in none of the lists and gives false.
bool contains(const QStringList &list, const QString &word)
{
    // Case decides: Position is accepted as a property, position is not.
    return list.contains(word, Qt::CaseSensitive);
}

} // namespace

// Looks up the whole word, so a bare kind gets no number: buttonPlay gives 3004, while button
// gives 0 although isType accepts it. No entry carries the number 0, which keeps that answer
// unambiguous.
int id(const QString &word)
{
    return ids().value(word, 0);
}

// Tests for a kind of section or element, not for a named one: window and slider pass,
// windowPlayer and sliderVolume do not. globalSection has a number in ids() but no entry here.
bool isType(const QString &word)
{
    static const QStringList types{
        "window",      "container",    "button",       "toggledButton", "slider",      "label",
        "lineEdit",    "status",       "numberStatus", "scrollBar",     "creepLine",   "spectrum",
        "tabWidget",   "timePanel",    "display",      "playlist",      "activeLabel", "activeImage",
        "starRating",  "listButton",   "menu",         "timeStatus",    "staticImage", "switchButton",
        "floatStatus", "templateLabel"};
    return contains(types, word);
}

// Each role word ends in Pixmap and must be given whole, so BasePixmap passes and Base fails.
bool isRole(const QString &word)
{
    static const QStringList roles{"BasePixmap",   "ProgressPixmap", "ThumbPixmap",        "HeaderPixmap",
                                   "FooterPixmap", "LeftPixmap",     "RightPixmap",        "UpPixmap",
                                   "DownPixmap",   "SpectrumPixmap", "SpectrumPeekPixmap", "ActivePixmap",
                                   "CustomPixmap", "OnPixmap",       "OffPixmap",          "TrayPixmap",
                                   "FullPixmap",   "ShortPixmap",    "SeparatorPixmap",    "ArrowPixmap",
                                   "RatingPixmap", "SelectedPixmap", "SwitchPixmap"};
    return contains(roles, word);
}

// Variants are listed one by one and follow no rule: FontHovered passes, ColorHovered does not.
// Alignment and Orientation are also accepted by isValueType, so the caller must know from the
// word's place which of the two tests applies.
bool isProperty(const QString &word)
{
    static const QStringList properties{"Position",
                                        "Count",
                                        "Geometry",
                                        "Orientation",
                                        "Maximum",
                                        "Index",
                                        "Style",
                                        "Name",
                                        "DataList",
                                        "HideOnUnion",
                                        "Overlap",
                                        "Offset",
                                        "ZLevel",
                                        "Multicolored",
                                        "Font",
                                        "FontPlayed",
                                        "FontSelected",
                                        "FontHovered",
                                        "FontSelectedHovered",
                                        "FontNotAvailable",
                                        "FontDisabled",
                                        "FontProgress",
                                        "FontHint",
                                        "Margins",
                                        "MarginsText",
                                        "Color",
                                        "ColorPlayed",
                                        "ColorSelected",
                                        "ColorBackground",
                                        "ColorSeparator",
                                        "ColorProgress",
                                        "ColorProgressBackground",
                                        "ColorProgressBorder",
                                        "Alignment",
                                        "AlignmentText"};
    return contains(properties, word);
}

// The two enumerations are written without their namespace, so Alignment passes and Qt::Alignment
// fails; a colour goes by QRgb, and QColor is refused.
bool isValueType(const QString &word)
{
    static const QStringList types{"int",   "QString", "QRgb",     "QRect",     "QPoint",
                                   "QFont", "QSize",   "QMargins", "Alignment", "Orientation"};
    return contains(types, word);
}

// Style itself is a property word and fails here.
bool isStyle(const QString &word)
{
    static const QStringList styles{"Fixed", "Stretch", "Brick", "Center"};
    return contains(styles, word);
}

} // namespace sgw
