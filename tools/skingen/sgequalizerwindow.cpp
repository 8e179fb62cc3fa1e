/*
 * Builds the equalizer window: its face, buttons, preset list, curve display, six effect sliders,
 * preamp and 18 band sliders. The face, with its labels and tick marks, is painted once as a plain
 * image; it becomes the window's base picture, and pieces of it are cut out as grounds for the
 * elements on top. The element positions must therefore agree with the rectangles cut for them.
 * Labels and sliders take their places from the same constants and from effectPlace(), so that
 * they move together.
 */
#include "sgnodes.h"
#include "sgscheme.h"
#include "sgwidgetart.h"
#include "sgwindows.h"

using namespace sgn;

namespace
{

// These places are shared by the painted face and the elements over it. The 18 bands start at x 36
// and come every 14 pixels, so the last one begins at 274, and its 12 pixel thumb ends inside the
// 300 pixel face.
const QRect DisplayRect(186, 18, 108, 40);
const int BandTop = 62;
const int BandHeight = 58;
const int FirstBandX = 36;
const int BandStep = 14;

// One effect slider: word and name go to the element, while label is painted on the face. The
// index in the table decides the place, so reordering entries moves the sliders.
struct Effect {
    const char *word, *name, *label;
};
const Effect Effects[] = {
    {"sliderSpeed", "speed", "Speed"}, {"sliderTempo", "tempo", "Tempo"},
    {"sliderPitch", "pitch", "Pitch"}, {"sliderFlanger", "flanger", "Flanger"},
    {"sliderEcho", "echo", "Echo"},    {"sliderReverb", "reverb", "Reverb"},
};
QPoint effectPlace(int i)
{
    // Three to a row, in two rows. Index 4 is column 1 of row 1, which gives (64, 48). The label
    // box of 33 pixels, the gap of 4 and the slider of 21 add up to the column step of 58.
    return QPoint(6 + (i % 3) * 58, 38 + (i / 3) * 10);
}

const char *const BandLabels[] = {"55",   "77",   "110",  "156",  "220", "311", "440", "622", "880",
                                  "1.2K", "1.8K", "2.5K", "3.5K", "5K",  "7K",  "10K", "14K", "20K"};

QImage equalizerFace()
{
    QImage face(300, 132, QImage::Format_ARGB32);
    QPainter p;
    SgArt::begin(p, face);
    sga::body(p, face.rect());
    sga::text(p, QRect(6, 1, 100, 13), "EQUALIZER", 8, sgc::AccentLight, true);
    for (int i = 0; i < 6; ++i)
        sga::text(p, QRect(effectPlace(i), QSize(33, 9)), Effects[i].label, 8, sgc::TextDim, false,
                  Qt::AlignRight | Qt::AlignVCenter);
    sga::rule(p, 6, 293, 59);
    // Every second band gets a label, as a 20 pixel box does not fit the 14 pixel step. The offset
    // of -4 centres the box on the slider: for k = 2 the box spans 60 to 80, and the 12 pixel
    // thumb at x 64 has the same centre, 70.
    for (int k = 0; k < 18; k += 2)
        sga::text(p, QRect(FirstBandX + k * BandStep - 4, 121, 20, 9), BandLabels[k], 7, sgc::TextDim, false,
                  Qt::AlignHCenter | Qt::AlignVCenter);
    sga::text(p, QRect(4, 121, 20, 9), "PRE", 7, sgc::TextDim, false, Qt::AlignHCenter | Qt::AlignVCenter);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(100, 106, 116));
    // Marks at y 65, 91 and 116, for the top, middle and bottom of the sliders. The outer two are
    // set in by about half the 6 pixel height of the thumb.
    for (int y : {BandTop + 3, BandTop + BandHeight / 2, BandTop + BandHeight - 4})
        p.drawLine(24, y, 31, y);
    return face;
}

SgNode verticalSlider(SgArt &art, const QImage &bg, const QString &word, const QString &name, int x)
{
    SgNode e = element(word, "slider", name);
    at(e, x, BandTop);
    e.properties << sgp::orientation("Orientation", Qt::Vertical);
    // The track is 4 pixels wide and sits in the middle of the 12 pixel thumb, hence x + 4. Both
    // track pictures are the same size and use the same ground.
    const QImage g = ground(bg, QRect(x + 4, BandTop, 4, BandHeight));
    e.pixmaps << sga::track(art, "BasePixmap", QSize(4, BandHeight), Qt::Vertical, false, g)
              << sga::track(art, "ProgressPixmap", QSize(4, BandHeight), Qt::Vertical, true, g)
              << sga::thumb(art, QSize(12, 6), Qt::Vertical, ground(bg, QRect(x, BandTop + 20, 12, 6)));
    return e;
}

SgPixmap arrowKeys(SgArt &art, const QString &role, SgGlyph glyph, const QImage &ground)
{
    // The key takes its size from the ground, so the piece cut out of the face must be exactly as
    // large as the key. The role is then replaced, because one list button holds several keys made
    // by the same builder.
    SgPixmap pix = sga::button(art, ground.size(), glyph, ground);
    pix.role = role;
    return pix;
}

} // namespace

QStringList sgPresetNames()
{
    // The order matters: the list is joined into the button's DataList and also gives the rows of
    // its name grid, so row n shows name n. A name must not contain a semicolon, which is the
    // separator used in the joining.
    return {"Custom",    "Air",       "Alt",         "Bass",         "Bass & Treble", "Brittle",
            "Chamber",   "Classic V", "Classical",   "Clear",        "Clear 2",       "Club",
            "Dance",     "Dance 2",   "Dark",        "Death",        "Disco",         "Drum'n'Bass",
            "Drums",     "Flat",      "Heavy Metal", "Home Theater", "Jazz",          "Latin",
            "Live",      "Loudness",  "Metal",       "New Age",      "Party",         "Pop",
            "Pop 2",     "Pop 3",     "Pop 4",       "Premaster",    "Presence",      "Punch & Sparkle",
            "Reggae",    "Rock",      "Rock 2",      "Rock 3",       "Rock 4",        "Rock 5",
            "Rock 6",    "Shimmer",   "Soft",        "Soft Bass",    "Soft Heavy",    "Soft Maniac",
            "Soft Rock", "Strings",   "Techno",      "Techno 2",     "Techno 3",      "Vocal"};
}

SgNode sgEqualizerWindow(SgArt &art)
{
    SgNode w = window("windowEqualizer", "equalizer", "Equalizer");
    const QImage face = equalizerFace();
    // The lambda can capture face by reference because it is called before single() returns, if at
    // all: a probe run fills the frame with a flat colour instead.
    SgPixmap base = art.single("BasePixmap", face.size(),
                               [&](QPainter &p, const QRect &, int) { p.drawImage(0, 0, face); });
    w.pixmaps << base;
    const QImage &bg = face;

    {
        SgNode e = element("buttonClose", "button", "eqClose");
        at(e, 282, 2);
        e.pixmaps << sga::flatButton(art, QSize(12, 12), SgGlyph::Close, ground(bg, QRect(282, 2, 12, 12)));
        w.elements << e;
    }
    {
        SgNode e = element("buttonEQSwitchOn", "toggledButton", "eqOn");
        at(e, 6, 19);
        e.pixmaps << sga::toggle(art, QSize(26, 14), SgGlyph::Power, ground(bg, QRect(6, 19, 26, 14)));
        w.elements << e;
    }
    {
        SgNode e = element("buttonEQLibrary", "button", "eqLib");
        at(e, 34, 19);
        e.pixmaps << sga::button(art, QSize(26, 14), SgGlyph::Library, ground(bg, QRect(34, 19, 26, 14)));
        w.elements << e;
    }
    {
        const QStringList presets = sgPresetNames();
        const QSize arrow(12, 14), main(90, 14);
        SgNode e = element("listButtonPreset", "listButton", "presets");
        at(e, 64, 19);
        e.properties << sgp::orientation("Orientation", Qt::Horizontal) << sgp::integer("Multicolored", 0)
                     << sgp::text("DataList", presets.join(';'));
        // The three keys lie edge to edge: 12 pixels from x 64, 90 from 76 and 12 from 166, ending
        // at 178, just left of the display at 186.
        e.pixmaps << arrowKeys(art, "UpPixmap", SgGlyph::Left, ground(bg, QRect(64, 19, 12, 14)));
        const QImage mainGround = ground(bg, QRect(76, 19, 90, 14));
        // The main key carries no symbol: the preset name is drawn over it.
        SgPixmap keys = sga::button(art, main, SgGlyph::None, mainGround);
        e.pixmaps << keys;
        e.pixmaps << arrowKeys(art, "DownPixmap", SgGlyph::Right, ground(bg, QRect(166, 19, 12, 14)));
        const QColor colours[] = {sgc::Text, QColor(255, 255, 255), sgc::AccentLight, sgc::TextOff};
        // One column for each of the four text colours and one row for each preset: 54 names make
        // a picture of 360 x 756 pixels.
        e.pixmaps << art.grid("ProgressPixmap", main, 4, int(presets.size()),
                              [&](QPainter &p, const QRect &r, int column, int row) {
                                  // Each cell carries its own copy of the main key's face, taken
                                  // from the frame with the same number as the column, so the text
                                  // lies on the background that belongs to that state.
                                  p.drawImage(r.topLeft(), keys.image, keys.cells.value(column));
                                  sga::text(p, r.adjusted(4, 0, -4, 0), presets[row], 10, colours[column],
                                            false, Qt::AlignCenter);
                              });
        w.elements << e;
    }
    {
        SgNode e = element("displayEqualizer", "display", "eqDisplay");
        at(e, DisplayRect.x(), DisplayRect.y());
        e.properties << sgp::rgb("Color", QColor(0, 200, 255))
                     << sgp::rgb("ColorBackground", QColor(255, 190, 0));
        e.pixmaps << art.single("BasePixmap", DisplayRect.size(), [](QPainter &p, const QRect &r, int) {
            p.fillRect(r, sgc::Panel);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(30, 34, 40));
            // Lines every 6 pixels divide the 108 pixel width into 18 columns, as many as there
            // are bands. A change to the display's width would break that match.
            for (int x = r.left() + 6; x < r.right(); x += 6)
                p.drawLine(x, r.top() + 1, x, r.bottom() - 1);
            for (int y = r.top() + 5; y < r.bottom(); y += 10)
                p.drawLine(r.left() + 1, y, r.right() - 1, y);
            p.setPen(QColor(52, 58, 68));
            p.drawLine(r.left() + 1, r.center().y(), r.right() - 1, r.center().y());
            p.setPen(sgc::PanelEdge);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(QColor(70, 75, 85));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        });
        w.elements << e;
    }
    for (int i = 0; i < 6; ++i) {
        // A 4 px gap between the label and the knob at its leftmost place.
        const QPoint place = effectPlace(i) + QPoint(37, 0);
        SgNode e = element(Effects[i].word, "slider", Effects[i].name);
        at(e, place.x(), place.y());
        e.properties << sgp::orientation("Orientation", Qt::Horizontal);
        // The track is 4 pixels high and starts 2 pixels below the top of the 9 pixel thumb.
        const QImage g = ground(bg, QRect(place.x(), place.y() + 2, 21, 4));
        e.pixmaps << sga::track(art, "BasePixmap", QSize(21, 4), Qt::Horizontal, false, g)
                  << sga::track(art, "ProgressPixmap", QSize(21, 4), Qt::Horizontal, true, g)
                  << sga::thumb(art, QSize(6, 9), Qt::Horizontal,
                                ground(bg, QRect(place.x(), place.y(), 6, 9)));
        w.elements << e;
    }
    w.elements << verticalSlider(art, bg, "sliderPreamp", "preamp", 8);
    // Words and names count from 1, places from 0: sliderEqualizer1 stands at FirstBandX.
    for (int k = 1; k <= 18; ++k)
        w.elements << verticalSlider(art, bg, QString("sliderEqualizer%1").arg(k), QString("eq%1").arg(k),
                                     FirstBandX + (k - 1) * BandStep);
    return w;
}
