#include "widgets/kcspectrum.h"

#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcopaquepicture.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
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
    updateWanted();
}

void KcSpectrum::showEvent(QShowEvent *event)
{
    WAbstractSkinWidget::showEvent(event);
    shown = true;
    updateWanted();
}

void KcSpectrum::hideEvent(QHideEvent *event)
{
    WAbstractSkinWidget::hideEvent(event);
    shown = false;
    updateWanted();
}

void KcSpectrum::updateWanted()
{
    const bool now = shown && pixmap(SkinPixmapBase) && pixmap(SkinPixmapSpectrum);
    if (now == wanted)
        return;
    wanted = now;
    Q_EMIT spectrumWantedChanged(wanted);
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
    if (std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0; })) {
        peakHeights.clear();
        settled = false;
    }
    update();
}

int KcSpectrum::windowEnd(int first, int bar, int bars)
{
    if (bar == bars - 1)
        return ValueCount - 1;
    // Bar b + 1 starts where (ValueCount - 1)^((b + 1) / bars) lies.
    const int next = int(std::pow(double(ValueCount - 1), double(bar + 1) / double(bars)));
    return qMin(qMax(first, next - 1), ValueCount - 1);
}

int KcSpectrum::barHeight(int first, int last, int H) const
{
    double power = 0;
    for (int i = first; i <= last; ++i)
        power += double(spectrum[i]) * double(spectrum[i]);
    if (!(power > 0) || !std::isfinite(power))
        return 0;
    const double level = (10 * std::log10(power) - FloorDb) / (TopDb - FloorDb);
    return int(std::clamp(level, 0.0, 1.0) * H);
}

void KcSpectrum::mousePressEvent(QMouseEvent *event)
{
    WAbstractSkinWidget::mousePressEvent(event);
    if (!isEditing())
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
            int first = 1;
            for (int i = 0; i < n; ++i) {
                const int last = windowEnd(first, i, n);
                int h = barHeight(first, last, H);
                first = last + 1;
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
