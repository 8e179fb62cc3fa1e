/*
 * Builds the skin nodes for the global section, the context menu, the quick info window and the
 * five tray control windows. Each function fills SgNode values with properties, child elements and
 * pictures made through the shared SgArt, and returns them by value. The window builders paint the
 * body into an image first, because that image serves as the base picture and, in the tray
 * windows, also as the background under the buttons. SgArt carries state between calls:
 * sgGlobalSection turns transparency on for its own frames and off again before it returns.
 */
#include "sgicons.h"
#include "sgnodes.h"
#include "sgscheme.h"
#include "sgwidgetart.h"
#include "sgwindows.h"

#include <QPainterPath>

using namespace sgn;

SgNode sgGlobalSection(SgArt &art)
{
    SgNode g;
    g.tag = "global";
    g.imagePath = "images/global";
    g.properties << sgp::text("Name", "global") << sgp::text("Style", "") << sgp::rgb("Color", sgc::Accent);
    art.setTransparent(true);
    // Frames 0 to 3 take emblem variants 1 to 4; variant 0 is the one sga::emblemButton draws for
    // its enabled states.
    g.pixmaps << art.frames("TrayPixmap", QSize(32, 32), 4, Qt::Horizontal,
                            [](QPainter &p, const QRect &r, int n) { sgDrawEmblem(p, QRectF(r), n + 1); });
    // The flag belongs to art, not to this node, so leaving it on would carry over to whatever the
    // caller draws next.
    art.setTransparent(false);
    return g;
}

SgNode sgContextMenu(SgArt &art)
{
    SgNode m;
    m.tag = "menu";
    m.word = "menuContext";
    m.typeWord = "menu";
    m.imagePath = "images/Context";
    m.properties << sgp::text("Name", "context") << sgp::font("Font", 12, QColor(220, 224, 230))
                 << sgp::font("FontHovered", 12, QColor(255, 255, 255))
                 << sgp::font("FontSelected", 12, QColor(255, 255, 255))
                 << sgp::font("FontDisabled", 12, QColor(120, 124, 130)) << sgp::integer("Offset", 6)
                 << sgp::margins("MarginsText", QMargins(24, 0, 0, 0));
    // One opaque colour lies under every menu picture, so rows, borders, arrows and ticks meet
    // without a visible seam.
    const QColor face(36, 39, 45);
    // Rows: normal, hovered, pressed, disabled, disabled and hovered.
    const auto rows = [&](const QString &role, int rim) {
        // rim picks the edge line: negative puts a light line on the top pixel row, positive a
        // dark one on the bottom row, zero none. The three row pictures differ in nothing else.
        SgPixmap pix = art.frames(
            role, QSize(100, 20), 5, Qt::Vertical, [&, rim](QPainter &p, const QRect &r, int state) {
                p.fillRect(r, face);
                // The half pixels put the 1 px outline on whole pixels: in a 100 by 20 row it
                // covers columns 2 to 97 and rows 1 to 18. Rows 0 and 19 stay free for the rim
                // lines.
                const QRectF hl = QRectF(r).adjusted(2.5, 1.5, -2.5, -1.5);
                // States 0 and 3 match neither branch and show the bare face; state 4 gets a faint
                // wash without an outline, so a disabled row still reacts to the mouse.
                if (state == 1 || state == 2) {
                    QLinearGradient g(hl.topLeft(), hl.bottomLeft());
                    g.setColorAt(0, state == 1 ? sgc::Accent : sgc::AccentDark);
                    g.setColorAt(1, state == 1 ? QColor(0, 124, 168) : QColor(0, 74, 104));
                    p.setPen(QPen(state == 1 ? QColor(40, 170, 215) : sgc::AccentDark, 1));
                    p.setBrush(g);
                    p.drawRoundedRect(hl, 3, 3);
                } else if (state == 4) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(255, 255, 255, 16));
                    p.drawRoundedRect(hl, 3, 3);
                }
                // Switched off after the rounded highlight, which needs smooth edges, and before
                // the rim line, which must stay one sharp pixel row.
                p.setRenderHint(QPainter::Antialiasing, false);
                if (rim < 0)
                    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(70, 75, 85));
                else if (rim > 0)
                    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(14, 15, 18));
            });
        pix.direction = "Horizontal";
        // 6 + 88 + 6 = 100 columns. The highlight starts at 2.5 and its corner radius is 3, so the
        // curves end at 5.5, outside this middle rect.
        pix.rects << QRect(6, 0, 88, 20);
        return pix;
    };
    m.pixmaps << rows("BasePixmap", 0) << rows("UpPixmap", -1) << rows("DownPixmap", 1);
    SgPixmap separator = art.single("SeparatorPixmap", QSize(100, 7), [&](QPainter &p, const QRect &r, int) {
        p.fillRect(r, face);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Row 3 of 7 leaves three rows above and below, and the line spans the same 88 columns as
        // the rect set below.
        p.fillRect(QRect(r.left() + 6, r.top() + 3, r.width() - 12, 1), QColor(64, 68, 78));
    });
    separator.rects << QRect(6, 0, 88, 7);
    m.pixmaps << separator;
    m.pixmaps << art.frames("ArrowPixmap", QSize(8, 8), 4, Qt::Horizontal,
                            [&](QPainter &p, const QRect &r, int state) {
                                p.fillRect(r, face);
                                // Indexed by the frame number, so the entries must match the frame
                                // count of 4 given to art.frames; a fifth frame would read past
                                // the end.
                                const QColor colours[] = {sgc::TextDim, QColor(255, 255, 255),
                                                          QColor(255, 255, 255), sgc::TextOff};
                                sgDrawGlyph(p, QRectF(r), SgGlyph::Right, colours[state]);
                            });
    m.pixmaps << art.frames(
        "SwitchPixmap", QSize(12, 12), 4, Qt::Horizontal, [&](QPainter &p, const QRect &r, int state) {
            p.fillRect(r, face);
            const QColor colours[] = {sgc::AccentLight, QColor(255, 255, 255), QColor(255, 255, 255),
                                      sgc::TextOff};
            QPen pen(colours[state], 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            // The tick is placed relative to the frame's corner, as the frames lie side by side in
            // one strip. With the 1.8 px pen it reaches from about 1.6 to 10.4 across, inside the
            // 12 px frame.
            const QPointF o = r.topLeft();
            p.drawPolyline(QList<QPointF>{o + QPointF(2.5, 6.5), o + QPointF(5, 9), o + QPointF(9.5, 3)});
        });
    // Makes one side of the menu frame: horizontal chooses header or footer over left or right,
    // and first means the top or left one of the pair, which also gets the light inner line.
    const auto border = [&](const QString &role, QSize size, bool horizontal, bool first) {
        SgPixmap pix = art.single(role, size, [&, horizontal, first](QPainter &p, const QRect &r, int) {
            p.fillRect(r, face);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(sgc::Outline);
            if (horizontal) {
                p.drawLine(r.left(), first ? r.top() : r.bottom(), r.right(), first ? r.top() : r.bottom());
                // The header and footer draw both side lines too, so they own the corners and the
                // left and right pieces need just their own vertical line.
                p.drawLine(r.left(), r.top(), r.left(), r.bottom());
                p.drawLine(r.right(), r.top(), r.right(), r.bottom());
                if (first) {
                    p.setPen(QColor(70, 75, 85));
                    // Kept one pixel in from both ends so that it does not paint over the side
                    // outlines; the left piece continues it in its column 1.
                    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
                }
            } else {
                const int x = first ? r.left() : r.right();
                p.drawLine(x, r.top(), x, r.bottom());
                if (first) {
                    p.setPen(QColor(70, 75, 85));
                    p.drawLine(x + 1, r.top(), x + 1, r.bottom());
                }
            }
        });
        pix.direction = horizontal ? "Horizontal" : "Vertical";
        // The middle part leaves out the ends: 6 + 88 + 6 = 100 across for the header and footer,
        // 4 + 12 + 4 = 20 down for the sides.
        pix.rects << (horizontal ? QRect(6, 0, 88, 4) : QRect(0, 4, 4, 12));
        return pix;
    };
    m.pixmaps << border("HeaderPixmap", QSize(100, 4), true, true)
              << border("FooterPixmap", QSize(100, 4), true, false)
              << border("LeftPixmap", QSize(4, 20), false, true)
              << border("RightPixmap", QSize(4, 20), false, false);
    return m;
}

SgNode sgQuickInfoWindow(SgArt &art)
{
    SgNode w = window("windowQuickInfo", "quickInfo", "QuickInfo");
    // The inner block destroys the painter, and so ends painting on face, before the image is used
    // as a source below.
    QImage face(260, 72, QImage::Format_ARGB32);
    {
        QPainter p;
        SgArt::begin(p, face);
        sga::body(p, face.rect());
        // This panel spans x 70 to 173 and y 55 to 67 and frames both number strips, which sit at
        // y 57 and are 9 px high. Moving it means moving the strips and the MB label as well.
        sga::inset(p, QRect(70, 55, 104, 13), sgc::Panel);
        sga::text(p, QRect(154, 56, 18, 11), "MB", 8, sgc::TextDim);
    }
    w.pixmaps << art.single("BasePixmap", face.size(),
                            [&](QPainter &p, const QRect &, int) { p.drawImage(0, 0, face); });

    // With these margins the picture starts at 2 and is 60 - 4 = 56 px wide and high, so it ends
    // at 58 and leaves 2 px on each side.
    SgNode cover = element("activeImageCover", "activeImage", "cover");
    // The cover is drawn at (left, top), (width - right) by (height - bottom):
    // right and bottom hold the gap on both sides to keep it inside the outline.
    cover.properties << sgp::rect("Geometry", QRect(6, 6, 60, 60))
                     << sgp::margins("Margins", QMargins(2, 2, 4, 4))
                     << sgp::rgb("Color", QColor(90, 96, 104));
    cover.pixmaps << art.single("BasePixmap", QSize(60, 60), [](QPainter &p, const QRect &r, int) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(40, 44, 52));
        g.setColorAt(1, QColor(22, 24, 29));
        p.fillRect(r, g);
        // A quaver as the "no cover" picture.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 96, 108));
        // The note is drawn in fixed pixels of the 60 px picture, so another size needs new
        // numbers. The stem ends at y 41, inside the head, and shares its right edge at x 30.
        p.drawEllipse(QRectF(18, 36, 12, 9));
        p.drawRect(QRectF(27.5, 14, 2.5, 27));
        QPainterPath flag;
        // The flag leaves the stem at its top right corner and returns to x 30 further down, so
        // closing the path runs along the stem.
        flag.moveTo(30, 14);
        flag.cubicTo(36, 18, 42, 20, 40, 30);
        flag.cubicTo(38, 24, 34, 22, 30, 21);
        flag.closeSubpath();
        p.drawPath(flag);
    });
    w.elements << cover;

    SgNode title = element("temptaleLabelMain", "templateLabel", "qiTitle");
    // The text column starts at 72, 6 px after the cover ends at 66, and ends at 254, 6 px before
    // the window edge. The three labels share it.
    title.properties << sgp::rect("Geometry", QRect(72, 6, 182, 16)) << sgp::text("DataList", "{AT}; - ;{TL}")
                     << sgp::font("Font", 12, sgc::Text, true) << sgp::alignment("AlignmentText", "left");
    SgNode album = element("labelAlbum", "label", "qiAlbum");
    album.properties << sgp::rect("Geometry", QRect(72, 23, 182, 14)) << sgp::font("Font", 11, sgc::TextDim)
                     << sgp::alignment("AlignmentText", "left");
    SgNode file = element("activeLabelFile", "activeLabel", "qiFile");
    file.properties << sgp::rect("Geometry", QRect(72, 38, 182, 14))
                    << sgp::font("Font", 11, sgc::AccentLight) << sgp::alignment("AlignmentText", "left");
    w.elements << title << album << file;

    SgNode length = element("statusFullTime", "timeStatus", "qiLength");
    at(length, 72, 57);
    // Has to be the colour that sga::digits hands to art.separated as the separator between the
    // frames.
    length.properties << sgp::integer("Maximum", 6) << sgp::rgb("ColorSeparator", sgc::Separator);
    // The ground equals the fill of the panel painted into face, so the opaque digit frames blend
    // into it. From 72 to the next strip at 114 there are 42 px, room for six 6 px digits and two
    // 3 px separators.
    length.pixmaps << sga::digits(art, QSize(6, 9), 3, 3, true, sgc::Panel);
    SgNode size = element("statusSize", "floatStatus", "qiSize");
    at(size, 114, 57);
    size.properties << sgp::integer("Maximum", 6) << sgp::rgb("ColorSeparator", sgc::Separator);
    // One extra and no colon: ten digits and a point, without the minus and blank frames.
    size.pixmaps << sga::digits(art, QSize(6, 9), 3, 1, false, sgc::Panel);
    w.elements << length << size;
    return w;
}

QList<SgNode> sgTrayControlWindows(SgArt &art)
{
    struct Variant {
        const char *word, *name, *folder;
        QSize size;
    };
    // The shape decides the layout: a size taller than wide makes a vertical bar. The long side
    // must stay 132 px, because the offsets below are fixed.
    const Variant variants[] = {
        {"windowTrayControl", "trayControl", "TrayControl", {132, 28}},
        {"windowTrayControlTop", "trayControlTop", "TrayControlTop", {132, 24}},
        {"windowTrayControlBottom", "trayControlBottom", "TrayControlBottom", {132, 24}},
        {"windowTrayControlLeft", "trayControlLeft", "TrayControlLeft", {28, 132}},
        {"windowTrayControlRight", "trayControlRight", "TrayControlRight", {28, 132}},
    };
    // offset runs along the long side. The 18 px buttons stand 2 px apart, as in 6 + 18 + 2 = 26;
    // the last one follows a wider gap of 6 px, 66 + 18 + 6 = 90.
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int offset;
    } buttons[] = {
        {"buttonPrevTrack", "tcPrev", SgGlyph::Prev, 6},     {"buttonPlay", "tcPlay", SgGlyph::Play, 26},
        {"buttonPause", "tcPause", SgGlyph::Pause, 46},      {"buttonNextTrack", "tcNext", SgGlyph::Next, 66},
        {"buttonShowPlayer", "tcShow", SgGlyph::Window, 90},
    };
    QList<SgNode> windows;
    for (const Variant &v : variants) {
        SgNode w = window(v.word, v.name, v.folder);
        QImage face(v.size, QImage::Format_ARGB32);
        {
            QPainter p;
            SgArt::begin(p, face);
            sga::body(p, face.rect());
        }
        w.pixmaps << art.single("BasePixmap", v.size,
                                [&](QPainter &p, const QRect &, int) { p.drawImage(0, 0, face); });
        const bool vertical = v.size.height() > v.size.width();
        // Centres the 18 px buttons on the short side: (28 - 18) / 2 = 5, or (24 - 18) / 2 = 3 for
        // the slimmer bars.
        const int across = ((vertical ? v.size.width() : v.size.height()) - 18) / 2;
        for (const auto &b : buttons) {
            const QPoint place = vertical ? QPoint(across, b.offset) : QPoint(b.offset, across);
            SgNode e = element(b.word, "button", b.name);
            at(e, place.x(), place.y());
            // The player's emblem brings the player back; in the accent
            // colour, it takes on the custom skin colour as the player does.
            const QImage under = ground(face, QRect(place, QSize(18, 18)));
            // The background is taken from the very rect the button occupies; if place and the
            // element's position differed, the body's gradient would show a step around the
            // button.
            e.pixmaps << (b.glyph == SgGlyph::Window ? sga::emblemButton(art, QSize(18, 18), under)
                                                     : sga::button(art, QSize(18, 18), b.glyph, under));
            w.elements << e;
        }
        const int closeAcross = ((vertical ? v.size.width() : v.size.height()) - 12) / 2;
        // The 12 px close button runs from 114 to 126, which leaves 6 px at the end of the bar,
        // the same as before the first button.
        const QPoint closePlace = vertical ? QPoint(closeAcross, 114) : QPoint(114, closeAcross);
        SgNode close = element("buttonClose", "button", "tcClose");
        at(close, closePlace.x(), closePlace.y());
        close.pixmaps << sga::flatButton(art, QSize(12, 12), SgGlyph::Close,
                                         ground(face, QRect(closePlace, QSize(12, 12))));
        w.elements << close;
        // Appending copies the node, so this has to come after the last element has been added.
        windows << w;
    }
    return windows;
}
