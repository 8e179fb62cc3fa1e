/*
 * Paints a set of small icons in code and saves them as PNG files. A table pairs each file's base
 * name with a function that draws on a 16 x 16 painter; the loop at the end gives each entry its
 * own transparent image and painter, so no pen or brush carries over between icons. Several
 * entries start from a shared gradient tile and add a glyph, bars or a curve on top.
 */
#include "sgdialogart.h"

#include "sgglyphs.h"
#include "sgscheme.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace
{

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A rounded tile in a colour with a white glyph on it.
void tile(QPainter &p, const QColor &colour, SgGlyph glyph)
{
    // The gradient is in icon coordinates and spans the full 16 pixel height, light at the top.
    QLinearGradient body(0, 0, 0, 16);
    body.setColorAt(0, colour.lighter(125));
    body.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(body);
    // With a pen 1 pixel wide, the half-pixel offset puts the straight edges on whole pixels: the
    // outline covers 0 to 1 on the left and 15 to 16 on the right.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
    if (glyph != SgGlyph::None)
        sgDrawGlyph(p, QRectF(3, 3, 10, 10), glyph, Qt::white);
}

// Draws bars that stand on a common base line at y 12.5, with a new bar every 2.5 pixels. Heights
// 4, 7, 9 and 5 start at x 3.5, 6, 8.5 and 11 and reach up to y 8.5, 5.5, 3.5 and 7.5. More than
// four would run into the tile's right edge.
void bars(QPainter &p, const QList<double> &heights, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < heights.size(); ++i)
        p.drawRect(QRectF(3.5 + i * 2.5, 12.5 - heights[i], 1.6, heights[i]));
}

} // namespace

bool sgWriteDialogArt(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    // Adding an icon takes one entry here: the name becomes the file name with "_16.png" appended,
    // and the function must stay within 16 x 16.
    const QList<std::pair<const char *, std::function<void(QPainter &)>>> icons{
        {"BulletIcon",
         [](QPainter &p) {
             p.setPen(QPen(sgc::AccentDark, 1));
             p.setBrush(sgc::Accent);
             p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
         }},
        {"KeyboardIcon",
         [](QPainter &p) {
             p.setPen(QPen(QColor(70, 76, 88), 1));
             p.setBrush(QColor(236, 240, 245));
             p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(70, 76, 88));
             for (int row = 0; row < 2; ++row)
                 for (int key = 0; key < 5; ++key)
                     p.drawRect(QRectF(2.5 + key * 2.4, 5.5 + row * 2.2, 1.4, 1.3));
             p.drawRect(QRectF(4.5, 10, 7, 1.2));
         }},
        {"PlaylistIcon", [](QPainter &p) { tile(p, QColor(0, 140, 190), SgGlyph::Playlist); }},
        {"PluginsIcon",
         [](QPainter &p) {
             // A plug: body, two pins and a cable.
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(90, 96, 108));
             p.drawRect(QRectF(5.5, 0.5, 1.6, 4));
             p.drawRect(QRectF(8.9, 0.5, 1.6, 4));
             p.setBrush(sgc::Accent);
             // Drawn after the pins, so that it covers their lower ends.
             p.drawRoundedRect(QRectF(3.5, 4, 9, 6.5), 1.5, 1.5);
             p.setBrush(QColor(60, 64, 72));
             p.drawRect(QRectF(7.2, 10.5, 1.6, 5));
         }},
        {"SoundEngineIcon", [](QPainter &p) { tile(p, QColor(0, 140, 190), SgGlyph::Speaker); }},
        {"SoundEngineExtensionIcon",
         [](QPainter &p) {
             tile(p, QColor(0, 140, 190), SgGlyph::Speaker);
             p.setPen(QPen(Qt::white, 1));
             p.setBrush(QColor(60, 170, 90));
             // The badge overlaps the tile's lower right corner, and the plus is centred in it at
             // (12, 12).
             p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
             sgDrawGlyph(p, QRectF(9.5, 9.5, 5, 5), SgGlyph::Plus, Qt::white);
         }},
        {"AddonIcon", [](QPainter &p) { tile(p, QColor(60, 160, 90), SgGlyph::Plus); }},
        {"VisualizationEngineIcon",
         [](QPainter &p) {
             tile(p, QColor(60, 64, 76), SgGlyph::None);
             bars(p, {4, 7, 9, 5}, sgc::AccentLight);
         }},
        {"VisualizationIcon",
         [](QPainter &p) {
             tile(p, QColor(120, 70, 170), SgGlyph::None);
             QPainterPath wave;
             wave.moveTo(2.5, 8);
             wave.cubicTo(5, 2, 6, 2, 8, 8);
             // The control points on either side of (8, 8) lie on one line, (6, 2) and (10, 14),
             // so the two halves join without a kink.
             wave.cubicTo(10, 14, 11, 14, 13.5, 8);
             p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
             // tile() leaves its gradient brush set, and drawPath would fill the curve with it.
             p.setBrush(Qt::NoBrush);
             p.drawPath(wave);
         }},
        {"SkinsIcon",
         [](QPainter &p) {
             // A painter's palette with three dabs of colour.
             p.setPen(QPen(QColor(150, 120, 80), 1));
             p.setBrush(QColor(236, 214, 170));
             p.drawEllipse(QRectF(0.5, 2.5, 15, 12));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(214, 70, 60));
             p.drawEllipse(QRectF(3, 5, 3.2, 3.2));
             p.setBrush(sgc::Accent);
             p.drawEllipse(QRectF(7, 4, 3.2, 3.2));
             p.setBrush(QColor(60, 170, 90));
             p.drawEllipse(QRectF(10.5, 6.5, 3.2, 3.2));
             p.setBrush(Qt::white);
             p.drawEllipse(QRectF(5, 10, 3, 3));
         }},
    };
    for (const auto &[name, draw] : icons) {
        QImage icon = canvas(16, 16);
        QPainter p(&icon);
        p.setRenderHints(QPainter::Antialiasing);
        draw(p);
        // Painting has to be finished before the image is saved.
        p.end();
        // The save stands before "&& ok" so that it still runs after an earlier failure; one bad
        // file does not stop the others. A folder that could not be created also shows up here, as
        // failed saves.
        ok = icon.save(folder + QStringLiteral("/%1_16.png").arg(QLatin1String(name)), "PNG") && ok;
    }
    return ok;
}
