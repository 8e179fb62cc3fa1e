#include "widgets/kcspectrum.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcopaquepicture.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <cstring>

namespace
{
constexpr int DefaultBars = 14;
}

KcSpectrum::KcSpectrum(QWidget *parent) : WAbstractSkinWidget(parent) {}

void KcSpectrum::applySkin()
{
    WAbstractSkinWidget::applySkin();
    const QPixmap *base = pixmap(SkinPixmapBase);
    setAttribute(Qt::WA_OpaquePaintEvent, base && base->size() == size() && isOpaquePicture(*base));
    settled = false;
}

int KcSpectrum::barCount() const
{
    const int n = property(SkinPropertyCount).toInt();
    return n == 0 ? DefaultBars : n;
}

void KcSpectrum::setSpectrum(float *values)
{
    if (!values)
        return;
    if (settled && std::memcmp(spectrum.data(), values, sizeof(float) * ValueCount) == 0)
        return;
    std::memcpy(spectrum.data(), values, sizeof(float) * ValueCount);
    update();
}

float KcSpectrum::level(int bar, int bars) const
{
    const int n = qMin(ValueCount / bars, ValueCount - 1);
    if (n < 1)
        return 0;
    const qint64 first = 1 + qint64(bar) * n;
    const qint64 last = bar == bars - 1 ? ValueCount - 1 : qMin<qint64>(ValueCount - 1, qint64(bar + 1) * n);
    if (first > last)
        return 0;
    float sum = 0;
    for (qint64 i = first; i <= last; ++i)
        sum += std::fabs(spectrum[i]);
    const float mean = sum / float(last - first + 1);
    return std::isfinite(mean) ? mean : 0;
}

void KcSpectrum::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    if (mode() != 2 && mode() != 3)
        return;
    for (int i = 1; i < ValueCount; ++i) {
        float x = float(QRandomGenerator::global()->generate());
        while (x > 1)
            x *= 0.04f;
        spectrum[i] = x / float(i);
    }
    settled = false;
    update();
}

void KcSpectrum::paintEvent(QPaintEvent *)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    const QPixmap *bars = pixmap(SkinPixmapSpectrum);
    if (!base || !bars)
        return;
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *base);
        const int n = barCount();
        const int W = bars->width(), H = bars->height();
        const QPixmap *peek = pixmap(SkinPixmapSpectrumPeek);
        int pw = 0, ph = 0;
        if (peek && n > 0) {
            pw = peek->width() / n;
            ph = peek->height();
        }
        bool moved = false;
        if (n >= 1) {
            const int step = (W - n + 1) / n + 1;
            for (int i = 0; i < n; ++i) {
                const float scaled = std::sqrt(level(i, n)) * 4.0f * float(H);
                int h = scaled >= float(H) ? H : int(scaled);
                if (ph > 0)
                    h -= h % ph;
                const int x = i * step;
                // Bars past the picture's right edge have nowhere to go.
                if (x >= W)
                    break;
                if (h > ph)
                    painter.drawPixmap(QPoint(x, H - h + ph), *bars, QRect(x, H - h + ph, step, h - ph));
                auto peak = peakHeights.find(i);
                if (peak == peakHeights.end())
                    peak = peakHeights.insert(i, 0);
                else if (h > *peak)
                    *peak = h;
                const double p = *peak;
                if (pw > 0)
                    painter.drawPixmap(QPoint(x + (step - pw) / 2, int(H - p)), *peek,
                                       QRect(i * pw, 0, pw, ph));
                else
                    painter.drawPixmap(QPoint(x, int(H - p - 1)), *base,
                                       QRect(x, base->height() - 1, step, 1));
                const double fallen = p < h ? h : qMax(p - 0.5, double(ph));
                moved = moved || fallen != p;
                *peak = fallen;
            }
        }
        settled = !moved;
    }
    drawSkinSelection(this);
}
