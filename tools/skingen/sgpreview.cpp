/*
 * Paints still pictures of a finished skin from its node tree, with made-up tracks, times and
 * slider values. Small readers turn properties into points, rectangles and fonts, and the draw
 * helpers copy or stretch cells out of the element pictures. Most windows go through
 * windowPicture, while the playlist and the menu have painters of their own because their parts
 * stretch. sgPreview places all of them on one desk picture. The painters follow pointers found by
 * name, so the skin has to hold the windows, containers, elements and pictures they ask for.
 */
#include "sgpreview.h"

#include "sgproperties.h"
#include "sgscheme.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

// Accepts a null property and then returns 0, as it does for a tag that is absent or whose text is
// not a number. Callers can therefore pass the result of a lookup on unchecked.
int field(const SgProperty *p, const QString &tag)
{
    if (p)
        for (const SgField &f : p->children)
            if (f.tag == tag)
                return f.text.toInt();
    return 0;
}

// An element without a Position property counts as being at 0, 0.
QPoint position(const SgNode &e)
{
    if (const SgProperty *p = e.property("Position"))
        return {field(p, "x"), field(p, "y")};
    return {};
}

// Without a Geometry property all four values are 0 and the rectangle is empty.
QRect geometry(const SgNode &e)
{
    const SgProperty *g = e.property("Geometry");
    return {field(g, "x"), field(g, "y"), field(g, "width"), field(g, "height")};
}

// Sets both font and pen colour. If the node has no such property the painter keeps what it had,
// so text may appear in the font used last.
void useFont(QPainter &p, const SgNode &e, const QString &word)
{
    const SgProperty *f = e.property(word);
    if (!f)
        return;
    QFont font(sgp::FontFamily);
    QColor colour;
    for (const SgField &c : f->children) {
        if (c.tag == "pixelSize")
            font.setPixelSize(c.text.toInt());
        else if (c.tag == "bold")
            font.setBold(c.text == "true");
        else if (c.tag == "color")
            colour =
                QColor(c.children[0].text.toInt(), c.children[1].text.toInt(), c.children[2].text.toInt());
    }
    p.setFont(font);
    p.setPen(colour);
}

// Looks through the parent's own elements first and then goes down into its containers, depth
// first. The result points into the skin and is valid as long as the tree is not changed.
const SgNode *findElement(const SgNode &parent, const QString &word)
{
    for (const SgNode &e : parent.elements)
        if (e.word == word)
            return &e;
    for (const SgNode &c : parent.containers)
        if (const SgNode *e = findElement(c, word))
            return e;
    return nullptr;
}

// Draws a picture cell at a new size, stretching only its first stretch
// region along the picture's direction, as the windows do.
void drawStretched(QPainter &p, const QRect &target, const SgPixmap &pix, const QRect &cell)
{
    // With no stretch region the whole cell is scaled to the target; with equal sizes this is a
    // plain copy.
    if (pix.rects.isEmpty() || target.size() == cell.size()) {
        p.drawImage(target, pix.image, cell);
        return;
    }
    // The region is relative to the cell, which is why the cell's left and top are added below.
    // That lets one rectangle serve all the states in a strip.
    const QRect band = pix.rects.first();
    if (pix.direction == "Horizontal") {
        // QRect::right() is the last column inside the region, hence the - 1. A 64-pixel tab cell
        // with columns 6 to 57 has a tail of 64 - 57 - 1 = 6. Drawn 100 wide, it keeps 6 at both
        // ends and spreads the middle 52 over 88. The target has to be wider than head and tail
        // together.
        const int tail = cell.width() - band.right() - 1;
        p.drawImage(QRect(target.left(), target.top(), band.left(), target.height()), pix.image,
                    QRect(cell.left(), cell.top(), band.left(), cell.height()));
        p.drawImage(QRect(target.left() + band.left(), target.top(), target.width() - band.left() - tail,
                          target.height()),
                    pix.image, QRect(cell.left() + band.left(), cell.top(), band.width(), cell.height()));
        p.drawImage(QRect(target.right() - tail + 1, target.top(), tail, target.height()), pix.image,
                    QRect(cell.left() + band.right() + 1, cell.top(), tail, cell.height()));
    } else {
        // A direction other than "Horizontal" ends up here. A 40-high side border with rows 8 to
        // 31 keeps 8 at both ends, so at a height of 238 the middle covers 222.
        const int tail = cell.height() - band.bottom() - 1;
        p.drawImage(QRect(target.left(), target.top(), target.width(), band.top()), pix.image,
                    QRect(cell.left(), cell.top(), cell.width(), band.top()));
        p.drawImage(QRect(target.left(), target.top() + band.top(), target.width(),
                          target.height() - band.top() - tail),
                    pix.image, QRect(cell.left(), cell.top() + band.top(), cell.width(), band.height()));
        p.drawImage(QRect(target.left(), target.bottom() - tail + 1, target.width(), tail), pix.image,
                    QRect(cell.left(), cell.top() + band.bottom() + 1, cell.width(), tail));
    }
}

// Draws nothing for a missing picture or a cell number past the end, so optional pictures need no
// check by the caller. The number must not be negative.
void drawCell(QPainter &p, QPoint at, const SgPixmap *pix, int cell)
{
    if (pix && cell < pix->cells.size())
        p.drawImage(at, pix->image, pix->cells[cell]);
}

// Draws symbols flush right in a field Maximum frames wide, or one frame if that property is
// missing.
void drawStrip(QPainter &p, const SgNode &e, const QList<int> &symbols)
{
    const SgPixmap *base = e.pixmap("BasePixmap");
    const SgProperty *maximum = e.property("Maximum");
    int x = position(e).x() + (maximum ? maximum->text.toInt() : 1) * base->frame.width();
    // Runs from the last symbol to the first, since the right edge is the fixed one, and steps by
    // the width of the cell itself, so narrow symbols take less room. With 5-pixel cells, the
    // bitrate field of 4 from x 208 ends at 228 and its three digits start at 223, 218 and 213.
    for (int i = int(symbols.size()) - 1; i >= 0; --i) {
        const QRect cell = base->cells.value(symbols[i]);
        x -= cell.width();
        p.drawImage(QPoint(x, position(e).y()), base->image, cell);
    }
}

// The value runs from 0 to 1, with 1 at the right, or at the top of a vertical slider.
void drawSlider(QPainter &p, const SgNode &e, double value)
{
    const SgPixmap *track = e.pixmap("BasePixmap");
    const SgPixmap *fill = e.pixmap("ProgressPixmap");
    const SgPixmap *thumb = e.pixmap("ThumbPixmap");
    const bool vertical = e.property("Orientation")->text == "vertical";
    // The slider's box is large enough for track, fill and thumb, and the smaller parts are
    // centred across it. For the seek slider 290 x 4 and 12 x 10 give 290 x 10, so the track lies
    // 3 rows down.
    QSize size = track->image.size().expandedTo(fill->image.size()).expandedTo(thumb->frame);
    const QPoint at = position(e);
    const QPoint trackAt =
        at + QPoint((size.width() - track->image.width()) / 2, (size.height() - track->image.height()) / 2);
    p.drawImage(trackAt, track->image);
    const int length = vertical ? size.height() : size.width();
    const int t = vertical ? thumb->frame.height() : thumb->frame.width();
    // The thumb's centre travels over the length less one thumb, so the thumb never leaves the
    // box. Seek at 0.36 gives int(0.36 * 278) + 6 = 106, and the thumb starts 100 pixels in.
    const int centre = int((vertical ? 1 - value : value) * (length - t)) + t / 2;
    // The fill is cut at the thumb's centre, where the thumb hides the cut. A vertical fill runs
    // from there to the foot; its source rectangle reaches past the picture and QPainter trims it.
    if (vertical)
        p.drawImage(QPoint(trackAt.x(), at.y() + centre), fill->image,
                    QRect(0, centre - (trackAt.y() - at.y()), fill->image.width(), fill->image.height()));
    else
        p.drawImage(trackAt, fill->image, QRect(0, 0, centre - (trackAt.x() - at.x()), fill->image.height()));
    const QPoint thumbAt =
        vertical ? QPoint(at.x() + (size.width() - thumb->frame.width()) / 2, at.y() + centre - t / 2)
                 : QPoint(at.x() + centre - t / 2, at.y() + (size.height() - thumb->frame.height()) / 2);
    drawCell(p, thumbAt, thumb, 0);
}

void drawSpectrum(QPainter &p, const SgNode &e)
{
    const SgPixmap *base = e.pixmap("BasePixmap");
    const SgPixmap *bars = e.pixmap("SpectrumPixmap");
    const SgPixmap *peaks = e.pixmap("SpectrumPeekPixmap");
    const QPoint at = position(e);
    p.drawImage(at, base->image);
    const int count = e.property("Count")->text.toInt();
    // Whole-number division: 75 / 15 gives a pitch of 5, while a width that is no multiple of the
    // count leaves unused columns on the right. The count must not be 0.
    const int step = base->image.width() / count;
    const double levels[] = {0.55, 0.8, 0.95, 0.7, 0.62, 0.74, 0.5, 0.58,
                             0.44, 0.5, 0.36, 0.3, 0.24, 0.18, 0.1, 0.06};
    const int h = base->image.height();
    for (int i = 0; i < count; ++i) {
        const int bar = int(levels[i % 16] * h);
        // The same rectangle serves as source and target, so a bar shows the lower part of the
        // full-height gradient instead of a squeezed copy. At 0.55 of 22 rows the bar is 12 high
        // and starts at row 10. One column is left free between bars.
        const QRect r(i * step, h - bar, step - 1, bar);
        p.drawImage(at + r.topLeft(), bars->image, r);
        // The peak floats 4 pixels above its bar and is held at the top edge: a level of 0.95
        // gives a bar of 20, and 22 - 20 - 4 = -2 becomes 0. Each bar has its own peak cell.
        drawCell(p, at + QPoint(i * step, std::max(0, h - bar - 4)), peaks, i);
    }
}

// The text is set flush left whatever the element's alignment says, and is shortened with an
// ellipsis when it is too wide.
void drawLabel(QPainter &p, const SgNode &e, const QString &text)
{
    useFont(p, e, "Font");
    const QRect r = geometry(e);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

// Paints elements in list order, so later ones cover earlier ones. The tests on type come before
// most tests on word, and an element that fits no branch is left out. The base picture may be null
// for labels and is followed just in branches whose elements have one.
void drawElements(QPainter &p, const SgNode &w)
{
    for (const SgNode &e : w.elements) {
        const QString &type = e.typeWord;
        const SgPixmap *base = e.pixmap("BasePixmap");
        // It shares its place with the spectrum and would paint over the bars, since it comes
        // after them in the list.
        if (e.word == "displayVisualization")
            continue;
        if (type == "toggledButton")
            drawCell(p, position(e), base, e.word == "buttonRepeat" || e.word == "buttonEQSwitchOn" ? 3 : 0);
        else if (type == "button" || type == "switchButton" || type == "staticImage" || type == "display")
            drawCell(p, position(e), base, 0);
        else if (type == "creepLine") {
            drawCell(p, position(e), base, 0);
            useFont(p, e, "Font");
            p.drawText(QRect(position(e), base->frame), Qt::AlignLeft | Qt::AlignVCenter,
                       " The Nightjar Ensemble - Kestrel over the Heath");
        } else if (type == "spectrum")
            drawSpectrum(p, e);
        else if (type == "slider") {
            // Used for seek, volume and the other sliders in that order. Equalizer sliders instead
            // take their number from the text after the 15 letters of "sliderEqualizer" and follow
            // a cosine: number 1 gives 0.5 + 0.3 = 0.8, and number 18 about 0.26.
            const double values[] = {0.36, 0.78, 0.5};
            drawSlider(p, e,
                       e.word.startsWith("sliderEqualizer")
                           ? 0.5 + 0.3 * std::cos((e.word.mid(15).toInt() - 1) / 17.0 * 3.14159 * 1.2)
                           : (e.word == "sliderProgress" ? values[0]
                              : e.word == "sliderVolume" ? values[1]
                                                         : values[2]));
        } else if (e.word == "timePlayback")
            drawStrip(p, e, {12, 0, 3, 10, 2, 7});
        else if (e.word == "statusFullTime")
            drawStrip(p, e, {12, 0, 5, 10, 4, 1});
        else if (e.word == "statusSize")
            drawStrip(p, e, {9, 10, 4});
        else if (e.word == "statusPlayback")
            drawStrip(p, e, {1});
        else if (e.word == "statusBitrate")
            drawStrip(p, e, {3, 2, 0});
        else if (e.word == "statusFrequency")
            drawStrip(p, e, {4, 4});
        else if (e.word == "labelName")
            drawLabel(p, e, "Kestrel over the Heath");
        else if (e.word == "labelArtist")
            drawLabel(p, e, "The Nightjar Ensemble");
        else if (e.word == "temptaleLabelMain")
            drawLabel(p, e, "The Nightjar Ensemble - Kestrel over the Heath");
        else if (e.word == "labelAlbum")
            drawLabel(p, e, "Open Country (2011)");
        else if (e.word == "activeLabelFile")
            drawLabel(p, e, "03 Kestrel over the Heath.flac");
        else if (type == "activeImage")
            p.drawImage(geometry(e).topLeft(), base->image);
        else if (type == "starRating") {
            // Stars are stored four cells to a row, one row per star. The first four stars show
            // column 2, the filled look, and the last one column 0, the empty look.
            const SgPixmap *stars = e.pixmap("RatingPixmap");
            for (int i = 0; i < 5; ++i)
                p.drawImage(position(e) + QPoint(i * stars->frame.width(), 0), stars->image,
                            stars->cells[i * 4 + (i < 4 ? 2 : 0)]);
        } else if (type == "listButton") {
            const SgPixmap *up = e.pixmap("UpPixmap");
            const SgPixmap *down = e.pixmap("DownPixmap");
            const SgPixmap *names = e.pixmap("ProgressPixmap");
            // Lays the three parts side by side and moves on by the frame width of each. The names
            // picture also has four cells to a row, so 4 * 37 is the first cell of row 37.
            QPoint at = position(e);
            drawCell(p, at, up, 0);
            at.rx() += up->frame.width();
            drawCell(p, at, names, 4 * 37); // "Rock"
            at.rx() += base->frame.width();
            drawCell(p, at, down, 0);
        }
    }
    // Runs after the loop because the curve has to lie on top of the equalizer display, which the
    // loop has painted. Windows without that element skip it.
    if (const SgNode *display = findElement(w, "displayEqualizer")) {
        const QRect r(position(*display), display->pixmap("BasePixmap")->image.size());
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 190, 0), 1));
        p.drawLine(QPointF(r.left() + 1, r.center().y() + 0.5), QPointF(r.right() - 1, r.center().y() + 0.5));
        QPainterPath curve;
        // Uses the same cosine as the slider values, with k = slider number - 1, so the curve
        // agrees with the thumbs. The 18 points keep 3 pixels clear of the display's edges.
        for (int k = 0; k < 18; ++k) {
            const double v = 0.5 + 0.3 * std::cos(k / 17.0 * 3.14159 * 1.2);
            const QPointF pt(r.left() + 3 + k * (r.width() - 6) / 17.0,
                             r.bottom() - 3 - v * (r.height() - 6));
            k ? curve.lineTo(pt) : curve.moveTo(pt);
        }
        p.setPen(QPen(QColor(0, 200, 255), 1.5));
        p.drawPath(curve);
        p.restore();
    }
}

QImage windowPicture(const SgNode &w)
{
    const SgPixmap *base = w.pixmap("BasePixmap");
    const SgPixmap *footer = w.pixmap("FooterPixmap");
    // The footer picture holds two cells stacked, and one is shown, hence the halved height. For
    // the player this gives 124 + 16 / 2 = 132.
    QImage image(base->image.width(), base->image.height() + (footer ? footer->image.height() / 2 : 0),
                 QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(0, 0, base->image);
    if (footer)
        p.drawImage(QPoint(0, base->image.height()), footer->image, footer->cells[0]);
    drawElements(p, w);
    return image;
}

// Looks at the window's direct containers only, unlike findElement, and returns null if none has
// that word.
const SgNode *container(const SgNode &w, const QString &word)
{
    for (const SgNode &c : w.containers)
        if (c.word == word)
            return &c;
    return nullptr;
}

// The playlist window at 300 x 300: its four containers stacked.
QImage playlistPicture(const SgNode &w)
{
    QImage image(300, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Paints one container across the full 300 pixels with its buttons, and returns its height so
    // that the next one can be placed under it. Tabs, labels and the search field need text and
    // are painted further down.
    const auto band = [&](const SgNode *c, int y) {
        const SgPixmap *base = c->pixmap("BasePixmap");
        const int h = base->image.height();
        drawStretched(p, QRect(0, y, 300, h), *base, base->image.rect());
        const int extra = 300 - base->image.width();
        for (const SgNode &e : c->elements) {
            const SgProperty *align = e.property("Alignment");
            // Elements with Alignment 2 keep their distance from the right edge. The shift depends
            // on the width of the container's own picture: 180 for the header and tabs, 140 for
            // the footer.
            const int shift = align && align->text == "2" ? extra : 0;
            if (const SgPixmap *pix = e.pixmap("BasePixmap"))
                if (e.typeWord == "button")
                    drawCell(p, position(e) + QPoint(shift, y), pix, 0);
        }
        return h;
    };
    const SgNode *header = container(w, "containerHeader");
    const SgNode *tabs = container(w, "containerCustom");
    const SgNode *list = container(w, "containerPlaylist");
    const SgNode *footer = container(w, "containerFooter");
    // The header takes 18 rows and the tabs 22, so the list starts at y 40. The 22-high footer is
    // set from the bottom at 278, which leaves the list 238 rows.
    int y = band(header, 0);
    const int tabsTop = y;
    y += band(tabs, y);
    const int footerHeight = footer->pixmap("BasePixmap")->image.height();
    const QRect area(0, y, 300, 300 - footerHeight - y);
    band(footer, 300 - footerHeight);

    // Tabs and the search field hint.
    const SgNode *tabWidget = findElement(w, "tabWidgetPlaylist");
    const SgPixmap *selected = tabWidget->pixmap("SelectedPixmap");
    const SgPixmap *custom = tabWidget->pixmap("CustomPixmap");
    int x = geometry(*tabWidget).x();
    for (const QString &name : {QString("Default"), QString("Radio"), QString("Late night")}) {
        const bool current = name == "Default";
        // The font has to be set before the text is measured, since the current tab uses a bold
        // one and comes out wider.
        useFont(p, *tabWidget, current ? "FontSelected" : "Font");
        const int width = p.fontMetrics().horizontalAdvance(name) + 16;
        const QRect r(x, tabsTop + geometry(*tabWidget).y(), width, 18);
        drawStretched(p, r, current ? *selected : *custom, QRect(0, 0, 64, 18));
        p.drawText(r, Qt::AlignCenter, name);
        // The gap of 2 equals the width of the tab separator picture.
        x += width + 2;
    }
    const SgNode *search = findElement(w, "editSearch");
    useFont(p, *search, "FontHint");
    // Moved like an element with Alignment 2: the tabs face is 120 wide, so the field's x 69
    // becomes 249.
    p.drawText(geometry(*search).translated(300 - 120, tabsTop), Qt::AlignLeft | Qt::AlignVCenter, "Search");
    const SgNode *count = findElement(w, "labelCount");
    useFont(p, *count, "Font");
    p.drawText(geometry(*count).translated(300 - 160, 300 - footerHeight), Qt::AlignRight | Qt::AlignVCenter,
               "12 tracks");

    // The list: side borders, rows, scroll bar.
    const SgPixmap *left = list->pixmap("LeftPixmap");
    const SgPixmap *right = list->pixmap("RightPixmap");
    // The borders are 6 wide. QRect::right() is the last column, 299, so right() - 5 starts the
    // right border at 294.
    drawStretched(p, QRect(area.left(), area.top(), 6, area.height()), *left, left->image.rect());
    drawStretched(p, QRect(area.right() - 5, area.top(), 6, area.height()), *right, right->image.rect());
    const QRect view = area.adjusted(6, 0, -6, 0);
    const SgNode *playlist = findElement(w, "playlistMain");
    const SgPixmap *rows = playlist->pixmap("ShortPixmap");
    const SgProperty *bg = playlist->property("ColorBackground");
    p.fillRect(view, QColor(field(bg, "red"), field(bg, "green"), field(bg, "blue")));
    const char *const tracks[][2] = {
        {"The Nightjar Ensemble - Morning Thermal", "4:12"},
        {"The Nightjar Ensemble - Hover", "3:05"},
        {"The Nightjar Ensemble - Kestrel over the Heath", "5:41"},
        {"Lowland Wires - Field Notes", "2:58"},
        {"Lowland Wires - Hedgerow", "3:33"},
        {"Cinder Moth - Slow Lantern", "6:20"},
        {"Cinder Moth - Ember Walk", "4:47"},
        {"Marram - Dune Songs", "3:16"},
        {"Marram - Tideline", "4:02"},
        {"Marram - Spindrift", "2:44"},
        {"Old Quarry Band - Chalk", "3:59"},
    };
    const SgPixmap *stars = playlist->pixmap("RatingPixmap");
    // Leaves the last 10 columns of the view to the scroll bar, so rows run from x 6 to 283 and
    // the bar from 284 to 293.
    const QRect rowsArea = view.adjusted(0, 0, -10, 0);
    // The second limit is the number of sample tracks and keeps the index inside the table. The
    // 238 rows of height would leave room to start a twelfth row.
    for (int i = 0; i * 20 < rowsArea.height() && i < 11; ++i) {
        // Shows the third track as played and the fifth as selected, so both looks appear among
        // plain rows.
        const int state = i == 2 ? 2 : (i == 4 ? 1 : 0);
        const QRect r(rowsArea.left(), rowsArea.top() + i * 20, rowsArea.width(), 20);
        // Keeps a row that runs past the lower end of the list from painting over the footer.
        p.setClipRect(rowsArea);
        drawStretched(p, r, *rows, rows->cells[state]);
        useFont(p, *playlist, state == 2 ? "FontPlayed" : state == 1 ? "FontSelected" : "Font");
        // The 80 pixels on the right are kept for the stars and the time, so a long title is
        // shortened before it reaches them.
        const QRect text = r.adjusted(6, 0, -80, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(QString("%1. %2").arg(i + 1).arg(tracks[i][0]), Qt::ElideRight,
                                              text.width()));
        p.drawText(r.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, tracks[i][1]);
        // Filled stars number i % 4 + 2, so the rows go through 2, 3, 4 and 5 and then start
        // again.
        for (int s = 0; s < 5; ++s)
            p.drawImage(QPoint(r.right() - 78 + s * stars->frame.width(), r.top() + 5), stars->image,
                        stars->cells[s * 4 + (s < (i % 4) + 2 ? 2 : 0)]);
        p.setClipping(false);
    }
    const SgNode *scroll = findElement(w, "scrollPlaylist");
    const QRect bar(view.right() - 9, view.top(), 10, view.height());
    drawStretched(p, bar, *scroll->pixmap("BasePixmap"), scroll->pixmap("BasePixmap")->image.rect());
    const SgPixmap *down = scroll->pixmap("DownPixmap");
    drawCell(p, bar.topLeft(), scroll->pixmap("UpPixmap"), 0);
    // bottom() is the last row of the bar, so the + 1 puts the arrow's lower edge flush with the
    // end of the bar.
    drawCell(p, QPoint(bar.left(), bar.bottom() + 1 - down->frame.height()), down, 0);
    drawCell(p, QPoint(bar.left(), bar.top() + scroll->pixmap("UpPixmap")->frame.height() + 4),
             scroll->pixmap("ThumbPixmap"), 0);
    return image;
}

QImage menuPicture(const SgNode &m)
{
    const QStringList items{"Play",          "Pause", "-",           "Add files...",
                            "Add folder...", "-",     "Stay on top", "Settings"};
    // The 8 pixels are the 4-high top and bottom edges. The row heights 7 and 20 must match the
    // steps in the painting loop: six entries and two separators give 8 + 120 + 14 = 142.
    int height = 8;
    for (const QString &i : items)
        height += i == "-" ? 7 : 20;
    QImage image(150, height, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The edges go around the outside first; entries then fill the 142 columns between the 4-wide
    // sides.
    drawStretched(p, QRect(0, 0, 150, 4), *m.pixmap("HeaderPixmap"), m.pixmap("HeaderPixmap")->image.rect());
    drawStretched(p, QRect(0, height - 4, 150, 4), *m.pixmap("FooterPixmap"),
                  m.pixmap("FooterPixmap")->image.rect());
    drawStretched(p, QRect(0, 4, 4, height - 8), *m.pixmap("LeftPixmap"),
                  m.pixmap("LeftPixmap")->image.rect());
    drawStretched(p, QRect(146, 4, 4, height - 8), *m.pixmap("RightPixmap"),
                  m.pixmap("RightPixmap")->image.rect());
    int y = 4;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i] == "-") {
            drawStretched(p, QRect(4, y, 142, 7), *m.pixmap("SeparatorPixmap"),
                          m.pixmap("SeparatorPixmap")->image.rect());
            y += 7;
            continue;
        }
        // The first and last entries have pictures of their own, and the ones between them share
        // the base.
        const SgPixmap *rows = m.pixmap(i == 0                  ? "UpPixmap"
                                        : i + 1 == items.size() ? "DownPixmap"
                                                                : "BasePixmap");
        // Entry 3 is shown hovered and entry 1 disabled, and the font chosen below follows the
        // same state number.
        const int state = i == 3 ? 1 : (i == 1 ? 3 : 0);
        drawStretched(p, QRect(4, y, 142, 20), *rows, rows->cells[state]);
        useFont(p, m, state == 1 ? "FontHovered" : state == 3 ? "FontDisabled" : "Font");
        p.drawText(QRect(28, y, 110, 20), Qt::AlignLeft | Qt::AlignVCenter, items[i]);
        if (items[i] == "Stay on top")
            drawCell(p, QPoint(10, y + 4), m.pixmap("SwitchPixmap"), 0);
        y += 20;
    }
    return image;
}

// Returns null for an unknown word. The callers here follow the pointer at once, so a skin to be
// previewed needs all the windows they name.
const SgNode *window(const SgSkin &skin, const QString &word)
{
    for (const SgNode &w : skin.windows)
        if (w.word == word)
            return &w;
    return nullptr;
}

} // namespace

QImage sgPlayerPicture(const SgSkin &skin)
{
    return windowPicture(*window(skin, "windowPlayer"));
}

// Needs at least one menu and four tray cells besides the windows. The player is 132 high at y 10,
// so the equalizer at y 142 touches its lower edge.
QImage sgPreview(const SgSkin &skin)
{
    QImage image(640, 420, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient desk(0, 0, 0, image.height());
    desk.setColorAt(0, QColor(74, 92, 110));
    desk.setColorAt(1, QColor(44, 56, 70));
    p.fillRect(image.rect(), desk);
    p.drawImage(10, 10, sgPlayerPicture(skin));
    p.drawImage(10, 142, windowPicture(*window(skin, "windowEqualizer")));
    p.drawImage(330, 10, playlistPicture(*window(skin, "windowPlaylist")));
    p.drawImage(10, 300, windowPicture(*window(skin, "windowQuickInfo")));
    p.drawImage(282, 300, windowPicture(*window(skin, "windowTrayControl")));
    p.drawImage(282, 336, windowPicture(*window(skin, "windowTrayControlBottom")));
    // The menu has to come after the playlist, because it covers its lower right part: it starts
    // at y 196 while the playlist reaches down to 309.
    p.drawImage(480, 196, menuPicture(skin.menus.first()));
    for (int n = 0; n < 4; ++n) {
        const SgPixmap *tray = skin.global.pixmap("TrayPixmap");
        // Shows the first four tray cells side by side at a pitch of 36.
        p.drawImage(QPoint(282 + n * 36, 376), tray->image, tray->cells[n]);
    }
    return image;
}
