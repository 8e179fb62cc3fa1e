/*
 * Builds the node tree of the playlist window as four containers: header, tabs, list and footer.
 * Header, tabs and footer each paint a narrow face, mark a region of it that may stretch, and cut
 * the ground of their buttons from that same face. Detail that must keep its shape therefore has
 * to stay outside the stretch region. The list container pairs two side borders with the track
 * view and its scroll bar. All share one SgArt, whose transparent mode is switched on for a few
 * list pictures and off again before the rest are made.
 */
#include "sgnodes.h"
#include "sgscheme.h"
#include "sgwidgetart.h"
#include "sgwindows.h"

using namespace sgn;

namespace
{

// Rows, tab shelf, selected tab, scroll bar and list background share this colour, so they meet
// without a visible seam.
const QColor ListBackground = sgc::Row;

// A container band: the body with the window's outline on the sides named.
QImage band(QSize size, bool top, bool bottom)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter p;
    SgArt::begin(p, image);
    // A side without an outline is drawn two pixels beyond the image and so gets cut off. For the
    // 22-high tabs band the body runs from row -2 to 23, and just its left and right edges are
    // visible. The 18-high header starts at row 0 and loses only its lower edge.
    sga::body(p, QRect(QPoint(0, top ? 0 : -2),
                       QSize(size.width(), size.height() + (top ? 0 : 2) + (bottom ? 0 : 2))));
    return image;
}

// The stretch rectangle is in the face's own pixels. What lies beside it keeps its width when the
// window grows, and what is painted inside it is drawn out.
SgPixmap stretchBase(SgArt &art, const QImage &face, const QRect &stretch)
{
    SgPixmap pix = art.single("BasePixmap", face.size(),
                              [&](QPainter &p, const QRect &, int) { p.drawImage(0, 0, face); });
    pix.style = "Stretch";
    pix.rects << stretch;
    return pix;
}

SgNode header(SgArt &art)
{
    SgNode c = container("containerHeader", "plHeader");
    QImage face = band(QSize(120, 18), true, false);
    {
        // The inner scope destroys the painter, which ends painting on face before the face is
        // read for the base picture and for the button's ground.
        QPainter p;
        SgArt::begin(p, face);
        sga::text(p, QRect(8, 2, 60, 14), "PLAYLIST", 8, sgc::AccentLight, true);
        sga::rule(p, 2, 117, 16);
    }
    // Columns 64 to 87 stretch. The title begins left of them and the close button lies to the
    // right, at x 104, so neither is distorted as long as the word stays short of column 64.
    c.pixmaps << stretchBase(art, face, QRect(64, 0, 24, 18));
    SgNode close = element("buttonClose", "button", "plClose");
    at(close, 104, 3);
    // Alignment 2 ties the button to the right edge. In the preview, at 300 pixels, it moves by
    // 300 - 120 = 180, from x 104 to 284. Its ground still fits, because the columns right of the
    // stretch region move by the same amount.
    close.properties << sgp::integer("Alignment", 2);
    close.pixmaps << sga::flatButton(art, QSize(12, 12), SgGlyph::Close, ground(face, QRect(104, 3, 12, 12)));
    c.elements << close;
    return c;
}

// The face is laid out for 120 pixels: tabs from x 2, arrows at 46 and 55, the search well from
// 67. Columns 8 to 39 stretch, so the tab area takes up the extra width while arrows and search
// keep to the right.
SgNode tabs(SgArt &art)
{
    SgNode c = container("containerCustom", "plTabs");
    c.properties << sgp::integer("Index", 0);
    QImage face = band(QSize(120, 22), false, false);
    {
        QPainter p;
        SgArt::begin(p, face);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Shelf under the tabs, joining the list below.
        p.fillRect(QRect(1, 20, 118, 2), ListBackground);
        // The edge line at row 19 lies directly above the shelf. The lowest row of a tab covers
        // it, which is how the selected tab opens onto the list.
        p.setPen(sgc::PanelEdge);
        p.drawLine(1, 19, 118, 19);
        sga::inset(p, QRect(67, 3, 50, 15), sgc::Panel); // search field well
    }
    c.pixmaps << stretchBase(art, face, QRect(8, 0, 32, 22));

    SgNode t = element("tabWidgetPlaylist", "tabWidget", "tabs");
    // The text margins of 8 on either side are the 16 pixels the preview adds to a tab's text
    // width.
    t.properties << sgp::rect("Geometry", QRect(2, 2, 40, 18)) << sgp::integer("Alignment", 8)
                 << sgp::font("Font", 11, sgc::TextDim) << sgp::font("FontPlayed", 11, sgc::AccentLight)
                 << sgp::font("FontSelected", 11, sgc::Text, true) << sgp::font("FontHovered", 11, sgc::Text)
                 << sgp::font("FontSelectedHovered", 11, QColor(255, 255, 255), true)
                 << sgp::margins("MarginsText", QMargins(8, 0, 8, 0));
    // Makes the two-cell picture for either kind of tab, cell 0 plain and cell 1 hovered. A tab
    // differs between roles in its gradient, and the selected one also gets the joining strip and
    // the accent line.
    const auto tab = [&](const QString &role, bool selected) {
        SgPixmap pix =
            art.frames(role, QSize(64, 18), 2, Qt::Vertical, [&](QPainter &p, const QRect &r, int hover) {
                // The cut runs from x 2 to 65 and so stops just before the search well at 67; a
                // wider cell would carry part of the well into the tabs.
                p.drawImage(r.topLeft(), ground(face, QRect(2, 2, 64, 18)));
                // The half pixels put the one-pixel outline on whole pixels. The lower edge
                // reaches one pixel past the cell, so the bottom outline falls outside it and the
                // tab looks open below.
                QRectF shape = QRectF(r).adjusted(0.5, 1.5, -0.5, 1);
                QLinearGradient g(shape.topLeft(), shape.bottomLeft());
                if (selected) {
                    g.setColorAt(0, hover ? QColor(44, 48, 56) : QColor(36, 39, 46));
                    g.setColorAt(1, ListBackground);
                } else {
                    g.setColorAt(0, hover ? QColor(70, 75, 86) : QColor(52, 56, 64));
                    g.setColorAt(1, hover ? QColor(54, 58, 67) : QColor(42, 45, 52));
                }
                p.setPen(QPen(sgc::Outline, 1));
                p.setBrush(g);
                p.drawRoundedRect(shape, 3, 3);
                if (selected) {
                    p.setRenderHint(QPainter::Antialiasing, false);
                    // Covers the last two rows between the side outlines. The cell starts at
                    // window row 2, so its row 17 is window row 19, and the edge line gives way to
                    // the list colour there.
                    p.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 2), ListBackground);
                    p.fillRect(QRect(r.left() + 3, r.top() + 2, r.width() - 6, 1), sgc::Accent);
                }
            });
        pix.direction = "Horizontal";
        // Six pixels at either end keep the rounded corners in shape while the 52 between them
        // stretch. The rectangle is relative to one cell, not to the two-cell picture.
        pix.rects << QRect(6, 0, 52, 18);
        return pix;
    };
    t.pixmaps << tab("CustomPixmap", false) << tab("SelectedPixmap", true);
    t.pixmaps << art.single("SeparatorPixmap", QSize(2, 18), [&](QPainter &p, const QRect &r, int) {
        p.drawImage(r.topLeft(), ground(face, QRect(44, 2, 2, 18)));
    });
    c.elements << t;

    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x;
    } arrows[] = {
        {"buttonPrevTab", "tabPrev", SgGlyph::Left, 46},
        {"buttonNextTab", "tabNext", SgGlyph::Right, 55},
    };
    // The arrows are 8 wide at x 46 and 55, between the 2-pixel separator ground at 44 and the
    // search well at 67. Alignment 2 moves them with the right edge.
    for (const auto &a : arrows) {
        SgNode b = element(a.word, "button", a.name);
        at(b, a.x, 5);
        b.properties << sgp::integer("Alignment", 2);
        b.pixmaps << sga::flatButton(art, QSize(8, 12), a.glyph, ground(face, QRect(a.x, 5, 8, 12)));
        c.elements << b;
    }
    SgNode search = element("editSearch", "lineEdit", "search");
    // The text field lies inside the well drawn on the face, x 67 to 116 and y 3 to 17, so the two
    // have to move together.
    search.properties << sgp::rect("Geometry", QRect(69, 4, 47, 13)) << sgp::integer("Alignment", 2)
                      << sgp::alignment("AlignmentText", "left") << sgp::font("Font", 11, sgc::Text)
                      << sgp::font("FontHint", 11, sgc::TextOff);
    c.elements << search;
    return c;
}

// Makes one row picture with four states stacked; the height alone tells the short role from the
// full one. The preview pairs state 1 with the selected font and state 2 with the played font.
SgPixmap rows(SgArt &art, const QString &role, int height)
{
    SgPixmap pix =
        art.frames(role, QSize(64, height), 4, Qt::Vertical, [](QPainter &p, const QRect &r, int state) {
            p.setRenderHint(QPainter::Antialiasing, false);
            switch (state) {
            case 1: {
                QLinearGradient g(r.topLeft(), r.bottomLeft());
                g.setColorAt(0, QColor(0, 104, 142));
                g.setColorAt(1, QColor(0, 84, 118));
                p.fillRect(r, g);
                p.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(30, 140, 180));
                break;
            }
            case 2:
                p.fillRect(r, QColor(34, 38, 46));
                // This bar is two pixels wide and stays so, because the first 8 columns are
                // outside the stretch region.
                p.fillRect(QRect(r.left(), r.top(), 2, r.height()), sgc::Accent);
                break;
            case 3:
                p.fillRect(r, QColor(70, 34, 36));
                break;
            default:
                p.fillRect(r, ListBackground);
                break;
            }
            // Drawn after the switch so that it darkens the last line of all four states and keeps
            // neighbouring rows apart.
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(0, 0, 0, 70));
        });
    pix.direction = "Horizontal";
    pix.rects << QRect(8, 0, 48, height);
    return pix;
}

SgNode list(SgArt &art)
{
    SgNode c = container("containerPlaylist", "plList");
    c.properties << sgp::integer("Index", 1);
    // Makes one side border. An 8-wide body gives both: the left one takes its columns 0 to 5, the
    // right one columns 2 to 7, so the outline ends up on the outer side of each.
    const auto side = [&](const QString &role, bool left) {
        SgPixmap pix = art.single(role, QSize(6, 40), [left](QPainter &p, const QRect &r, int) {
            QImage face(8, 40, QImage::Format_ARGB32);
            QPainter f;
            SgArt::begin(f, face);
            // The body is 4 pixels taller than the picture at both ends, so its top and bottom
            // edges are cut off and the border can stretch downwards.
            sga::body(f, QRect(0, -4, 8, 48));
            // Painting on face has to end before p reads from it.
            f.end();
            p.drawImage(r.topLeft(), face, QRect(left ? 0 : 2, 0, 6, 40));
            // No light rim inside the outline: the side runs plain beside the
            // list, as the right one does.
            if (left)
                p.drawImage(r.topLeft() + QPoint(1, 0), face, QRect(2, 0, 1, 40));
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(sgc::PanelEdge);
            // The edge line goes on the column next to the list, the last one on the left border
            // and the first on the right.
            const int x = left ? r.right() : r.left();
            p.drawLine(x, r.top(), x, r.bottom());
        });
        pix.direction = "Vertical";
        pix.style = "Stretch";
        pix.rects << QRect(0, 8, 6, 24);
        return pix;
    };
    c.pixmaps << side("LeftPixmap", true) << side("RightPixmap", false);

    SgNode view = element("playlistMain", "playlist", "tracks");
    // The flat colours follow the row pictures: the selected colour 0, 94, 130 is the midpoint of
    // the row gradient from 0, 104, 142 to 0, 84, 118, and the played colour is the fill of state
    // 2. Change them in both places.
    view.properties << sgp::margins("Margins", QMargins(0, 0, 0, 0))
                    << sgp::rgb("ColorBackground", ListBackground) << sgp::rgb("Color", ListBackground)
                    << sgp::rgb("ColorSelected", QColor(0, 94, 130))
                    << sgp::rgb("ColorPlayed", QColor(34, 38, 46)) << sgp::rgb("ColorProgress", sgc::Accent)
                    << sgp::rgb("ColorProgressBackground", sgc::Panel)
                    << sgp::rgb("ColorProgressBorder", QColor(60, 64, 72))
                    << sgp::font("Font", 12, QColor(200, 204, 210))
                    << sgp::font("FontSelected", 12, QColor(255, 255, 255))
                    << sgp::font("FontPlayed", 12, sgc::AccentLight, true)
                    << sgp::font("FontHovered", 12, QColor(236, 238, 242))
                    << sgp::font("FontSelectedHovered", 12, QColor(255, 255, 255))
                    << sgp::font("FontDisabled", 12, QColor(110, 114, 120))
                    << sgp::font("FontNotAvailable", 12, QColor(220, 100, 96))
                    << sgp::font("FontProgress", 11, sgc::Text) << sgp::integer("Count", 5);
    view.pixmaps << rows(art, "ShortPixmap", 20) << rows(art, "FullPixmap", 36);
    // The switch and rating painters lay down no background, since their marks lie over rows of
    // differing colours. The mode belongs to the shared art and stays on until it is reset, so it
    // has to go off again before the scroll bar pictures.
    art.setTransparent(true);
    view.pixmaps << art.frames(
        "SwitchPixmap", QSize(10, 10), 7, Qt::Horizontal, [](QPainter &p, const QRect &r, int n) {
            const QRectF box = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
            if (n == 6) {
                sgDrawGlyph(p, QRectF(r).adjusted(1, 1, -1, -1), SgGlyph::Close, sgc::Warn);
                return;
            }
            const bool enabled = n < 3;
            // Cells 0 to 2 are the enabled states and 3 to 5 the disabled ones, with 6 handled
            // above. For example n = 4 gives state 1, a light ring with a dark fill and no inner
            // dot. Cells 3 and 5 come out alike.
            const int state = n % 3;
            p.setPen(QPen(state == 1 ? QColor(200, 206, 216) : QColor(120, 126, 136), 1));
            p.setBrush(enabled ? (state == 2 ? sgc::AccentDark : sgc::Accent) : QColor(0, 0, 0, 60));
            p.drawEllipse(box);
            if (enabled) {
                p.setPen(Qt::NoPen);
                p.setBrush(state == 1 ? QColor(255, 255, 255) : sgc::AccentLight);
                p.drawEllipse(box.adjusted(2, 2, -2, -2));
            }
        });
    // 12-pixel stars: a target a pointer hits without care.
    view.pixmaps << art.grid("RatingPixmap", QSize(12, 12), 4, 5,
                             [](QPainter &p, const QRect &r, int column, int) {
                                 // The column alone picks the colours, and the row number is
                                 // ignored, so the five rows are identical. Both tables need one
                                 // entry for each of the four columns.
                                 const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
                                 const QColor fills[] = {QColor(0, 0, 0, 0), QColor(250, 196, 60, 110),
                                                         sgc::Star, QColor(0, 0, 0, 0)};
                                 const QColor edges[] = {QColor(100, 106, 116), sgc::Star,
                                                         QColor(200, 140, 20), QColor(64, 68, 76)};
                                 sga::star(p, box, fills[column], edges[column]);
                             });
    art.setTransparent(false);
    c.elements << view;

    SgNode scroll = element("scrollPlaylist", "scrollBar", "plScroll");
    scroll.properties << sgp::integer("Overlap", 0);
    SgPixmap track = art.single("BasePixmap", QSize(10, 40), [](QPainter &p, const QRect &r, int) {
        p.fillRect(r, ListBackground);
        p.setPen(QPen(QColor(12, 13, 16), 1));
        p.setBrush(QColor(18, 20, 24));
        // Insets of 2.5 leave a groove 5 pixels wide, and a radius of 2.5 makes its ends fully
        // round. The stretch region below keeps 8 pixels at both ends, so they stay round on a
        // longer bar.
        p.drawRoundedRect(QRectF(r).adjusted(2.5, 0.5, -2.5, -0.5), 2.5, 2.5);
    });
    track.direction = "Vertical";
    track.rects << QRect(0, 8, 10, 24);
    scroll.pixmaps << track;
    scroll.pixmaps << art.frames("ThumbPixmap", QSize(10, 24), 4, Qt::Horizontal,
                                 [](QPainter &p, const QRect &r, int state) {
                                     // Transparent mode is off here, so the corners around the
                                     // rounded thumb are filled with the list colour.
                                     p.fillRect(r, ListBackground);
                                     const QColor fills[] = {QColor(84, 90, 102), QColor(112, 120, 134),
                                                             sgc::Accent, QColor(50, 53, 60)};
                                     p.setPen(QPen(QColor(12, 13, 16), 1));
                                     p.setBrush(fills[state]);
                                     p.drawRoundedRect(QRectF(r).adjusted(1.5, 0.5, -1.5, -0.5), 3, 3);
                                 });
    // Arrows half a thumb long: a thumb grabbed by its middle then stays
    // under the pointer, since the bar maps the pointer less one thumb
    // length over the travel between the arrows.
    const auto arrow = [&](const QString &role, SgGlyph glyph) {
        return art.frames(role, QSize(10, 12), 4, Qt::Horizontal,
                          [glyph](QPainter &p, const QRect &r, int state) {
                              p.fillRect(r, ListBackground);
                              const QColor colours[] = {sgc::TextDim, QColor(255, 255, 255), sgc::AccentLight,
                                                        sgc::TextOff};
                              sgDrawGlyph(p, QRectF(r), glyph, colours[state]);
                          });
    };
    scroll.pixmaps << arrow("UpPixmap", SgGlyph::Up) << arrow("DownPixmap", SgGlyph::Down);
    c.elements << scroll;
    return c;
}

SgNode footer(SgArt &art)
{
    SgNode c = container("containerFooter", "plFooter");
    QImage face = band(QSize(160, 22), false, true);
    {
        QPainter p;
        SgArt::begin(p, face);
        p.setRenderHint(QPainter::Antialiasing, false);
        // A faint light line on the top row sets the footer off from the list above it.
        p.setPen(QColor(255, 255, 255, 20));
        p.drawLine(1, 0, 158, 0);
        // Resize grip in the corner.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
                p.fillRect(QRect(156 - j * 3, 12 + i * 3, 1, 1), sgc::TextOff);
    }
    // Columns 84 to 99 stretch. The buttons end at x 75 on the left, and the count label starts at
    // 100 with the grip beyond it, so both groups keep their shape.
    c.pixmaps << stretchBase(art, face, QRect(84, 0, 16, 22));
    const struct {
        const char *word, *name;
        SgGlyph glyph;
        int x;
    } buttons[] = {
        {"buttonAdd", "add", SgGlyph::Plus, 6},
        {"buttonRemove", "remove", SgGlyph::Minus, 24},
        {"buttonMisc", "misc", SgGlyph::Dots, 42},
        {"buttonSort", "sort", SgGlyph::Sort, 60},
    };
    // Alignment 1 leaves the buttons unshifted in the preview, while the label with Alignment 2
    // moves with the right edge.
    for (const auto &b : buttons) {
        SgNode e = element(b.word, "button", b.name);
        at(e, b.x, 3);
        e.properties << sgp::integer("Alignment", 1);
        e.pixmaps << sga::button(art, QSize(16, 16), b.glyph, ground(face, QRect(b.x, 3, 16, 16)));
        c.elements << e;
    }
    SgNode count = element("labelCount", "label", "count");
    // The label ends at x 147, short of the grip, whose leftmost dot is at 150.
    count.properties << sgp::rect("Geometry", QRect(100, 4, 48, 14)) << sgp::integer("Alignment", 2)
                     << sgp::alignment("AlignmentText", "right") << sgp::font("Font", 11, sgc::TextDim);
    c.elements << count;
    return c;
}

} // namespace

SgNode sgPlaylistWindow(SgArt &art)
{
    SgNode w = window("windowPlaylist", "playlist", "Playlist");
    // The containers are listed from top to bottom. The tabs and the list also carry Index 0 and
    // 1, which follow the same order.
    w.containers << header(art) << tabs(art) << list(art) << footer(art);
    return w;
}
