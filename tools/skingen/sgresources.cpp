#include "sgresources.h"

#include "sgglyphs.h"
#include "sgicons.h"
#include "sgscheme.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace
{

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void begin(QPainter &p, QImage &image)
{
    p.begin(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

bool sgWriteResources(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    const auto save = [&](const QImage &image, const QString &name) {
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
            const QColor colour =
                state == 3 ? QColor(150, 154, 160) : (state == 0 ? QColor(70, 74, 82) : Qt::white);
            QRectF box(0, 0, 9, 9);
            box.moveCenter(r.center() + QPointF(0, state == 2 ? 0.5 : 0));
            sgDrawGlyph(p, box, SgGlyph::Close, colour);
        }
    }
    save(close, "CloseButton.png");
    return ok;
}
