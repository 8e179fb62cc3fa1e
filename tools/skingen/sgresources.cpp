/*
 * Paints the player's fixed pictures with QPainter and saves them as PNG files in one folder.
 * sgWriteResources makes the folder, then draws and saves the pictures one after another; the
 * banner and the rename icon have functions of their own, the others are painted in place. Strips
 * hold their frames side by side, so a frame's left edge is its index times the frame width. One
 * flag gathers the results of the saves.
 */
#include "sgresources.h"

#include "sgglyphs.h"
#include "sgicons.h"
#include "sgscheme.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace
{

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so the fill has to come before any painting.
    image.fill(Qt::transparent);
    return image;
}

void begin(QPainter &p, QImage &image)
{
    p.begin(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

// The dialog banner: a dark band in the skin's body grey with the emblem and the name in its
// middle 350 px (the narrowest dialog shows no more), room for the dialog's
// title in the lower third, and an accent rule along the bottom edge.
QImage sgBanner()
{
    QImage image(1200, 68, QImage::Format_RGB32);
    QPainter p;
    begin(p, image);
    QLinearGradient ground(0, 0, 0, 68);
    ground.setColorAt(0, sgc::BodyTop);
    ground.setColorAt(1, sgc::BodyBottom);
    p.fillRect(image.rect(), ground);

    // Soft sweeps echoing the emblem's wing, fading toward the sides.
    for (int n = 0; n < 6; ++n) {
        QPainterPath sweep;
        const double y = 14 + n * 9;
        sweep.moveTo(0, y + 30);
        sweep.cubicTo(300, y - 20, 900, y + 40, 1200, y - 10);
        QLinearGradient fade(0, 0, 1200, 0);
        // Both ends use the same tint at alpha 0, so only the opacity changes along the line, not
        // the hue. The peak alpha falls from 40 for the first sweep to 20 for the sixth.
        QColor tint = sgc::Accent;
        tint.setAlpha(0);
        fade.setColorAt(0, tint);
        tint.setAlpha(40 - n * 4);
        fade.setColorAt(0.3, tint);
        fade.setColorAt(0.7, tint);
        tint.setAlpha(0);
        fade.setColorAt(1, tint);
        p.setPen(QPen(QBrush(fade), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sweep);
    }

    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    font.setBold(true);
    const QString name = "Kestrella";
    const int textWidth = QFontMetrics(font).horizontalAdvance(name);
    const int emblem = 26;
    // Centres emblem, 8 px gap and name as one group: for a name 100 px wide, left is (1200 - 134)
    // / 2 = 533 and the text starts at 567.
    const int left = (1200 - (emblem + 8 + textWidth)) / 2;
    sgDrawEmblem(p, QRectF(left, 7, emblem, emblem), 0);
    p.setFont(font);
    p.setPen(sgc::Text);
    p.drawText(QRect(left + emblem + 8, 7, textWidth + 4, emblem), Qt::AlignLeft | Qt::AlignVCenter, name);

    p.fillRect(QRect(0, 66, 1200, 2), sgc::Accent);
    p.fillRect(QRect(0, 65, 1200, 1), sgc::Outline);
    return image;
}

// A pencil over a text line, for the rename command.
QImage sgRenameIcon(int size)
{
    QImage icon = canvas(size, size);
    QPainter p;
    begin(p, icon);
    // From here on coordinates are in a 16-unit square, so size 32 doubles every length.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 126, 136));
    p.drawRoundedRect(QRectF(1, 12.5, 14, 2), 1, 1);
    // The pencil is laid out along the x axis and tilted by the transform: its tip at x = -8 lands
    // near (3.3, 12.2), just above the text line that starts at 12.5.
    p.translate(9, 6.5);
    p.rotate(-45);
    p.setBrush(sgc::Accent);
    p.drawRect(QRectF(-5.5, -1.6, 9, 3.2));
    p.setBrush(QColor(214, 96, 84));
    p.drawRect(QRectF(3.5, -1.6, 2, 3.2));
    p.setBrush(QColor(236, 214, 170));
    QPainterPath tip;
    tip.moveTo(-5.5, -1.6);
    tip.lineTo(-8, 0);
    tip.lineTo(-5.5, 1.6);
    tip.closeSubpath();
    p.drawPath(tip);
    return icon;
}

} // namespace

bool sgWriteResources(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    const auto save = [&](const QImage &image, const QString &name) {
        // save() stands left of && so that it runs even after an earlier failure; swapped, the
        // first failure would keep the later pictures from being written.
        ok = image.save(folder + '/' + name, "PNG") && ok;
    };

    QImage tray = canvas(64, 16);
    {
        QPainter p;
        begin(p, tray);
        for (int n = 0; n < 4; ++n)
            sgDrawEmblem(p, QRectF(n * 16, 0, 16, 16), n + 1);
    }
    save(tray, "tray.png");

    for (int size : {16, 32}) {
        QImage icon = canvas(size, size);
        QPainter p;
        begin(p, icon);
        sgDrawEmblem(p, QRectF(0, 0, size, size), 0);
        // The painter shares this scope with save(), so it is ended by hand; the strips get the
        // same effect by closing an inner block.
        p.end();
        save(icon, QString("MainIcon_%1.png").arg(size));
    }

    QImage check = canvas(16, 16);
    {
        QPainter p;
        begin(p, check);
        p.setPen(Qt::NoPen);
        p.setBrush(sgc::Accent);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QList<QPointF>{{4.2, 8.2}, {7, 11}, {11.8, 5.2}});
    }
    save(check, "check.png");

    QImage close = canvas(84, 19);
    {
        QPainter p;
        begin(p, close);
        for (int state = 0; state < 4; ++state) {
            const QRectF r(state * 21, 0, 21, 19);
            if (state == 1 || state == 2) {
                p.setPen(Qt::NoPen);
                p.setBrush(state == 1 ? QColor(200, 64, 52) : QColor(150, 40, 32));
                p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
            }
            const QColor colour = state == 3 ? sgc::TextOff : (state == 0 ? sgc::TextDim : QColor(Qt::white));
            QRectF box(0, 0, 9, 9);
            // The pressed cross sits half a pixel lower: frame 2 spans x 42 to 63, so its centre
            // moves from (52.5, 9.5) to (52.5, 10).
            box.moveCenter(r.center() + QPointF(0, state == 2 ? 0.5 : 0));
            sgDrawGlyph(p, box, SgGlyph::Close, colour);
        }
    }
    save(close, "CloseButton.png");

    save(sgBanner(), "KestrellaHeader.png");
    for (int size : {16, 32})
        save(sgRenameIcon(size), QString("RenameIcon_%1.png").arg(size));
    return ok;
}
