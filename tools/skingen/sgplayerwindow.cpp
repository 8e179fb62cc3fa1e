/*
 * Builds the node tree of the player window: the base and footer pictures first, then the controls
 * with their places, properties and pictures. The whole face is painted at 300 x 132 in a free and
 * a joint form, and the base and footer cells are cut from it. One face picture then serves as bg,
 * from which controls take the ground beneath them, so it must exist before the first control is
 * made. Element coordinates are window pixels, and a control's place, size and ground rectangle
 * have to change together.
 */
#include "sgicons.h"
#include "sgnodes.h"
#include "sgscheme.h"
#include "sgwidgetart.h"
#include "sgwindows.h"

using namespace sgn;

namespace
{

// The base takes the top 124 of the 132 rows, which leaves 132 - 124 = 8 for the footer. Controls
// that cut their ground from bg must end by row 123, because bg may be the base picture alone. The
// lowest buttons, 13 high at y 111, end exactly there.
const QSize PlayerSize(300, 132);
const int BaseHeight = 124;
// Covers x 5 to 294 and y 16 to 71. The text lines, clock, numbers and spectrum are placed inside
// it by hand, so moving it means moving them as well.
const QRect Display(5, 16, 290, 56);
// The three text fields to the left end at x 203, and the numbers to the right start at x 208.
const int DisplayDivider = 206;

// The whole player face without elements; Base and Footer are cut from it.
QImage playerFace(bool joint)
{
    QImage face(PlayerSize, QImage::Format_ARGB32);
    QPainter p;
    SgArt::begin(p, face);
    sga::body(p, face.rect());
    // The fill takes rows 130 and 131 but skips the first and last columns, so the side edges of
    // the body stay. The base ends at row 123 and is the same for both faces.
    if (joint) {
        // Lower footer half: the body runs on into a united playlist.
        p.fillRect(QRect(1, PlayerSize.height() - 2, PlayerSize.width() - 2, 2), sgc::BodyBottom);
    }
    sga::inset(p, Display, sgc::Panel);
    // Without antialiasing the one-pixel line and the small marks land on whole pixels instead of
    // blurring over two.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(40, 44, 52));
    p.drawLine(DisplayDivider, Display.top() + 3, DisplayDivider, Display.bottom() - 3);
    // The unit words belong to the face and are not elements. They start two pixels after the
    // digits: four 5-pixel digits from x 208 reach 228 and "kbps" starts at 230; three from 259
    // reach 274 and "kHz" starts at 276.
    sga::text(p, QRect(230, 36, 24, 9), "kbps", 8, sgc::TextDim);
    sga::text(p, QRect(276, 36, 18, 9), "kHz", 8, sgc::TextDim);
    sga::rule(p, 6, 293, 109);
    // Centre mark of the balance slider.
    p.fillRect(QRect(264, 99, 1, 2), sgc::TextOff);
    // The marks sit above and below the balance track, which takes y 102 to 105. The slider is 58
    // wide from x 236, so its middle line is 236 + 29 = 265, the right edge of column 264.
    p.fillRect(QRect(264, 107, 1, 2), sgc::TextOff);
    return face;
}

} // namespace

// Elements are appended in the order the blocks run, and the preview paints them in that order
// too, so a later element covers an earlier one at the same place.
SgNode sgPlayerWindow(SgArt &art)
{
    SgNode w = window("windowPlayer", "player", "Player");
    const QImage face = playerFace(false);
    const QImage jointFace = playerFace(true);
    // The face is taller than this picture, so its last eight rows fall off the lower edge; the
    // footer cells below pick them up.
    SgPixmap base = art.single("BasePixmap", QSize(300, BaseHeight),
                               [&](QPainter &p, const QRect &, int) { p.drawImage(0, 0, face); });
    // This binds a reference and copies nothing; both candidates are locals that live until the
    // function returns. They differ in height, 132 rows for face and 124 for the base.
    const QImage &bg = art.probe() ? face : base.image;
    w.pixmaps << base;
    {
        const int half = PlayerSize.height() - BaseHeight;
        SgPixmap footer = art.frames(
            "FooterPixmap", QSize(300, half), 2, Qt::Vertical, [&](QPainter &p, const QRect &r, int n) {
                // Cell 0 holds the free lower edge and cell 1 the joint one, both cut from the
                // rows just under the base.
                p.drawImage(r.topLeft(), n ? jointFace : face, QRect(0, BaseHeight, 300, half));
            });
        // The direction is separate from the cell layout: the cells are stacked vertically while
        // the picture is marked Horizontal.
        footer.direction = "Horizontal";
        w.pixmaps << footer;
    }

    auto add = [&w](SgNode e) { w.elements << e; };

    {
        SgNode e = element("staticImageDecoration", "staticImage", "logo");
        at(e, 5, 2);
        e.pixmaps << art.single("BasePixmap", QSize(70, 12), [&](QPainter &p, const QRect &r, int) {
            // The ground goes down first, from the rectangle that matches the element's place and
            // size, so the logo's opaque picture shows no seam. The emblem takes 12 pixels and the
            // word starts at 15, which leaves a gap of 3.
            p.drawImage(r.topLeft(), ground(bg, QRect(5, 2, 70, 12)));
            sgDrawEmblem(p, QRectF(r.left(), r.top(), 12, 12), 0);
            sga::text(p, r.adjusted(15, 0, 0, 0), "KESTRELLA", 8, sgc::AccentLight, true);
        });
        add(e);
    }
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x;
    } titleButtons[] = {
        {"buttonPlayerMenu", "menu", SgGlyph::Menu, 250},
        {"buttonMinimize", "min", SgGlyph::Minimize, 266},
        {"buttonClose", "close", SgGlyph::Close, 282},
    };
    // The buttons are 12 wide at a pitch of 16, so the gaps are 4. The last one ends at x 293,
    // level with the right end of the rule.
    for (const auto &b : titleButtons) {
        SgNode e = element(b.word, "button", b.name);
        at(e, b.x, 2);
        e.pixmaps << sga::flatButton(art, QSize(12, 12), b.glyph, ground(bg, QRect(b.x, 2, 12, 12)));
        add(e);
    }

    {
        SgNode e = element("creepLineMain", "creepLine", "creep");
        at(e, 8, 19);
        e.properties << sgp::font("Font", 12, sgc::Text);
        e.pixmaps << art.single("BasePixmap", QSize(196, 16),
                                [&](QPainter &p, const QRect &r, int) { p.fillRect(r, sgc::Panel); });
        add(e);
    }
    {
        SgNode e = element("labelName", "label", "title");
        e.properties << sgp::rect("Geometry", QRect(8, 37, 196, 16)) << sgp::font("Font", 12, sgc::Lcd, true)
                     << sgp::alignment("AlignmentText", "left");
        add(e);
        SgNode a = element("labelArtist", "label", "artist");
        a.properties << sgp::rect("Geometry", QRect(8, 54, 196, 15)) << sgp::font("Font", 11, sgc::TextDim)
                     << sgp::alignment("AlignmentText", "left");
        add(a);
    }
    {
        SgNode e = element("timePlayback", "timePanel", "time");
        at(e, 210, 19);
        // In the preview, Maximum times the frame width gives the field's width: six frames of 9
        // pixels from x 210 reach 264, clear of the status picture at 278.
        e.properties << sgp::integer("Maximum", 6) << sgp::rgb("ColorSeparator", sgc::Separator);
        e.pixmaps << sga::digits(art, QSize(9, 14), 5, 3, true, sgc::Panel);
        add(e);
    }
    {
        SgNode e = element("statusPlayback", "status", "state");
        at(e, 278, 20);
        e.properties << sgp::integer("Maximum", 1) << sgp::rgb("ColorSeparator", sgc::Separator);
        // This set is a source for the strip below and is not added to the element itself, which
        // would otherwise carry two base pictures.
        SgPixmap states = sga::playbackStates(art, QSize(12, 12), sgc::Panel);
        // The state strip is cut at separator columns too: rebuild it with them.
        SgPixmap cut = art.separated("BasePixmap", {12, 12, 12, 12}, 12, sgc::Separator,
                                     [&](QPainter &p, const QRect &r, int n) {
                                         // Copies state n from the plain strip into cell n of the
                                         // separated one, so both strips have to keep the same
                                         // state order.
                                         p.drawImage(r.topLeft(), states.image, states.cells.value(n));
                                     });
        e.pixmaps << cut;
        add(e);
    }
    const struct {
        const char *word, *name;
        int x, digits;
    } numbers[] = {
        // Four digits: lossless tracks run to 1411 and 1536 kbps.
        {"statusBitrate", "kbps", 208, 4},
        {"statusFrequency", "khz", 259, 3},
    };
    for (const auto &n : numbers) {
        SgNode e = element(n.word, "numberStatus", n.name);
        at(e, n.x, 37);
        e.properties << sgp::integer("Maximum", n.digits) << sgp::rgb("ColorSeparator", sgc::Separator);
        e.pixmaps << sga::digits(art, QSize(5, 7), 0, 0, false, sgc::Panel);
        add(e);
    }
    {
        const QSize size(75, 22);
        SgNode e = element("spectrumMain", "spectrum", "spectrum");
        at(e, 210, 47);
        // Fifteen bars over 75 pixels give a pitch of exactly 5, which is also the width of a peak
        // cell. Change the count, the picture width and the peak cells together.
        e.properties << sgp::integer("Count", 15) << sgp::integer("ZLevel", 1);
        e.pixmaps << art.single("BasePixmap", size, [](QPainter &p, const QRect &r, int) {
            p.fillRect(r, sgc::Panel);
            p.setRenderHint(QPainter::Antialiasing, false);
            for (int y = r.top() + 3; y < r.bottom(); y += 4)
                p.fillRect(QRect(r.left(), y, r.width(), 1), QColor(22, 25, 30));
        });
        e.pixmaps << art.single("SpectrumPixmap", size, [](QPainter &p, const QRect &r, int) {
            // Bars light from the accent at the foot to a pale top.
            QLinearGradient g(r.bottomLeft(), r.topLeft());
            g.setColorAt(0, sgc::AccentDark);
            g.setColorAt(0.5, sgc::Accent);
            g.setColorAt(1, sgc::AccentLight);
            p.fillRect(r, g);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Starts and steps like the loop in the base picture, so the dark lines on lit and
            // unlit bars share the same rows: 3, 7, 11, 15 and 19 from the top.
            for (int y = r.top() + 3; y < r.bottom(); y += 4)
                p.fillRect(QRect(r.left(), y, r.width(), 1), QColor(0, 0, 0, 90));
        });
        e.pixmaps << art.frames("SpectrumPeekPixmap", QSize(5, 2), 15, Qt::Horizontal,
                                [](QPainter &p, const QRect &r, int) {
                                    p.fillRect(r, sgc::Panel);
                                    // Leaves the last column in the panel colour, so a peak is 4
                                    // pixels wide in its 5-pixel cell and neighbouring peaks stay
                                    // apart.
                                    p.fillRect(r.adjusted(0, 0, -1, -1 + 1), QColor(230, 246, 255));
                                });
        add(e);

        // Shares place and size with the spectrum but sits one ZLevel lower. The switch beside
        // them lists both.
        SgNode v = element("displayVisualization", "display", "visual");
        at(v, 210, 47);
        v.properties << sgp::integer("ZLevel", 0);
        v.pixmaps << art.single("BasePixmap", size,
                                [](QPainter &p, const QRect &r, int) { p.fillRect(r, sgc::Panel); });
        add(v);
    }
    {
        SgNode e = element("switchButtonUniversal", "switchButton", "switch");
        at(e, 287, 47);
        // These are the names given to the two elements above; renaming either one means changing
        // this list.
        e.properties << sgp::text("DataList", "spectrum;visual");
        e.pixmaps << art.frames("BasePixmap", QSize(6, 22), 4, Qt::Horizontal,
                                [](QPainter &p, const QRect &r, int state) {
                                    p.fillRect(r, sgc::Panel);
                                    QColor c = state == 1   ? QColor(70, 76, 88)
                                               : state == 2 ? QColor(24, 26, 31)
                                                            : QColor(40, 44, 52);
                                    // State 3 has taken the default grey by now and gets its own
                                    // darker one here.
                                    if (state == 3)
                                        c = QColor(30, 32, 38);
                                    p.setPen(Qt::NoPen);
                                    p.setBrush(c);
                                    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
                                });
        // Two rows of 11 pixels add up to the 22-pixel height of the base cell. The column picks
        // the background as in the base, and the row picks the dot colour, except in column 3,
        // where the dot is dim in both rows.
        e.pixmaps << art.grid(
            "ProgressPixmap", QSize(6, 11), 4, 2, [](QPainter &p, const QRect &r, int col, int row) {
                p.fillRect(r, col == 1   ? QColor(70, 76, 88)
                              : col == 2 ? QColor(24, 26, 31)
                                         : QColor(40, 44, 52));
                const QColor dot = col == 3 ? sgc::TextOff : (row == 0 ? sgc::AccentLight : sgc::Star);
                p.setPen(Qt::NoPen);
                p.setBrush(dot);
                // QRect::center() gives a whole pixel, left + 2 and top + 5 here. Adding 0.5 aims
                // at the middle of that pixel, so the 3-pixel dot spans whole pixels.
                p.drawEllipse(QRectF(r.center().x() - 1.5 + 0.5, r.center().y() - 1.5 + 0.5, 3, 3));
            });
        add(e);
    }
    {
        SgNode e = element("sliderProgress", "slider", "seek");
        const QRect place(5, 76, 290, 10);
        at(e, place.x(), place.y());
        e.properties << sgp::orientation("Orientation", Qt::Horizontal);
        // The 4-pixel track is centred in the 10-pixel slider, (10 - 4) / 2 = 3 rows down, and its
        // ground is cut from those rows.
        const QImage g = ground(bg, QRect(place.x(), place.y() + 3, 290, 4));
        SgPixmap trackPix = sga::track(art, "BasePixmap", QSize(290, 4), Qt::Horizontal, false, g);
        SgPixmap fill = sga::track(art, "ProgressPixmap", QSize(290, 4), Qt::Horizontal, true, g);
        // The thumb moves but carries one fixed ground, taken 100 pixels along the track. This
        // relies on the face looking the same along the whole row.
        QImage thumbGround = ground(bg, QRect(place.x() + 100, place.y(), 12, 10));
        e.pixmaps << trackPix << fill << sga::thumb(art, QSize(12, 10), Qt::Horizontal, thumbGround);
        add(e);
    }
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x;
    } transport[] = {
        {"buttonPrevTrack", "prev", SgGlyph::Prev, 6},   {"buttonPlay", "play", SgGlyph::Play, 32},
        {"buttonPause", "pause", SgGlyph::Pause, 58},    {"buttonStop", "stop", SgGlyph::Stop, 84},
        {"buttonNextTrack", "next", SgGlyph::Next, 110}, {"buttonOpen", "open", SgGlyph::Eject, 140},
    };
    // The first five buttons have a pitch of 26, 24 plus a gap of 2. The open button stands 6
    // pixels apart from them.
    for (const auto &b : transport) {
        SgNode e = element(b.word, "button", b.name);
        at(e, b.x, 88);
        e.pixmaps << sga::button(art, QSize(24, 20), b.glyph, ground(bg, QRect(b.x, 88, 24, 20)));
        add(e);
    }
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x, y, w, h;
    } toggles[] = {
        {"buttonRepeat", "repeat", SgGlyph::Repeat, 172, 91, 18, 14},
        {"buttonRandom", "shuffle", SgGlyph::Shuffle, 192, 91, 18, 14},
        {"buttonMute", "mute", SgGlyph::Speaker, 214, 91, 18, 14},
        {"buttonStayOnTop", "ontop", SgGlyph::Pin, 54, 111, 22, 13},
        {"buttonRadio", "capture", SgGlyph::Record, 126, 111, 22, 13},
    };
    // The two entries at y 111 fill the gaps at x 54 and 126 in the row of small buttons below,
    // which has a pitch of 24.
    for (const auto &b : toggles) {
        SgNode e = element(b.word, "toggledButton", b.name);
        at(e, b.x, b.y);
        e.pixmaps << sga::toggle(art, QSize(b.w, b.h), b.glyph, ground(bg, QRect(b.x, b.y, b.w, b.h)));
        add(e);
    }
    const struct {
        const char *word, *name;
        int y;
    } levels[] = {
        {"sliderVolume", "volume", 88},
        {"sliderBalance", "balance", 99},
    };
    for (const auto &s : levels) {
        SgNode e = element(s.word, "slider", s.name);
        at(e, 236, s.y);
        e.properties << sgp::orientation("Orientation", Qt::Horizontal);
        const QImage g = ground(bg, QRect(236, s.y + 3, 58, 4));
        // The thumb's ground comes from x 240 to 249, clear of the centre marks at x 264, which
        // would otherwise travel with the balance thumb.
        e.pixmaps << sga::track(art, "BasePixmap", QSize(58, 4), Qt::Horizontal, false, g)
                  << sga::track(art, "ProgressPixmap", QSize(58, 4), Qt::Horizontal, true, g)
                  << sga::thumb(art, QSize(10, 10), Qt::Horizontal, ground(bg, QRect(240, s.y, 10, 10)));
        add(e);
    }
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x;
    } small[] = {
        {"buttonPlaylist", "pl", SgGlyph::Playlist, 6},
        {"buttonEqualizer", "eq", SgGlyph::Equalizer, 30},
        {"buttonFileInfo", "info", SgGlyph::Info, 78},
        {"buttonPlayerSettings", "settings", SgGlyph::Settings, 102},
    };
    for (const auto &b : small) {
        SgNode e = element(b.word, "button", b.name);
        at(e, b.x, 111);
        e.pixmaps << sga::button(art, QSize(22, 13), b.glyph, ground(bg, QRect(b.x, 111, 22, 13)));
        add(e);
    }
    {
        SgNode e = element("starRatingInfo", "starRating", "rating");
        // 12-pixel stars: a target a pointer hits without care.
        at(e, 172, 111);
        e.properties << sgp::integer("Count", 5);
        // Five stars of 12 pixels span x 172 to 231, while the ground handed over is just one star
        // wide.
        e.pixmaps << sga::stars(art, QSize(12, 12), 5, ground(bg, QRect(172, 111, 12, 12)));
        add(e);
    }
    return w;
}
