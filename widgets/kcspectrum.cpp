/*
 * Turns spectrum values into vertical bars with falling peak marks and repaints the columns where
 * something moves. applySkin cuts the values into bars, setSpectrum stores new values, and
 * measureBars turns them into heights and schedules the changed columns. paintEvent draws those
 * heights, lowers the peaks and notes in each bar what it painted, which the next measureBars
 * compares with. Peaks therefore fall by repaints and not by time, and they need further
 * setSpectrum calls to keep falling. Visibility and skin pictures together decide whether a
 * spectrum is wanted at all.
 */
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
    // Qt does not clear the background of an opaque widget, so this holds only if Base covers
    // every pixel without transparency.
    setAttribute(Qt::WA_OpaquePaintEvent, base && base->size() == size() && isOpaquePicture(*base));
    // The bars and the picture height must exist before measuring. The full update afterwards is
    // needed because new pictures change the look even at equal heights.
    layOutBars();
    measureBars();
    update();
    updateWanted();
}

void KcSpectrum::layOutBars()
{
    bars.clear();
    const QPixmap *picture = pixmap(SkinPixmapSpectrum);
    const int n = barCount();
    if (!picture || n < 1)
        return;
    const int W = picture->width();
    pictureHeight = picture->height();
    // The last step may run one pixel past the picture: 69 pixels and 14 bars give 56 / 14 + 1 =
    // 5, and 14 * 5 is 70.
    barStep = (W - n + 1) / n + 1;
    const QPixmap *peek = pixmap(SkinPixmapSpectrumPeek);
    // The peek picture holds one frame per bar, side by side.
    markWidth = peek ? peek->width() / n : 0;
    markHeight = peek ? peek->height() : 0;
    // Value 0 belongs to no bar.
    int first = 1;
    for (int i = 0; i < n; ++i) {
        const int last = windowEnd(first, i, n);
        // Bars past the picture's right edge have nowhere to go.
        const int x = i * barStep;
        if (x >= W)
            break;
        bars.push_back(Bar{first, last, x});
        first = last + 1;
    }
}

QRect KcSpectrum::column(const Bar &bar) const
{
    const QRect rect(bar.x, 0, barStep, height());
    // A mark wider than its bar sticks out on both sides: step 5 and mark 7 start it at x - 1.
    // Without the union those edges would not be repainted.
    return markWidth > 0 ? rect | QRect(bar.x + (barStep - markWidth) / 2, 0, markWidth, height()) : rect;
}

void KcSpectrum::measureBars()
{
    // Without a Spectrum picture there are no bars.
    const int H = pictureHeight;
    QRect changed;
    for (Bar &bar : bars) {
        // Rounded down to whole marks below: 17 pixels with a mark of 5 become 15.
        bar.height = barHeight(bar.first, bar.last, H);
        if (markHeight > 0)
            bar.height -= bar.height % markHeight;
        // Compared with the painted height, not the last measured one, as several measurements can
        // pass before one repaint.
        if (bar.height != bar.painted || bar.markMoving)
            changed |= column(bar);
    }
    if (!changed.isEmpty())
        update(changed);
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
    // Stored before the signal, so a receiver that calls wantsSpectrum() gets the new answer.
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
    // The silence the engine sends on Stop clears the peaks once.
    if (std::memcmp(spectrum.data(), values, sizeof(float) * ValueCount) != 0) {
        std::memcpy(spectrum.data(), values, sizeof(float) * ValueCount);
        if (std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0; })) {
            peakHeights.clear();
            // Bars already at height 0 would not count as changed, and their old marks would stay
            // on screen. A second all-zero spectrum equals the stored one and skips this.
            for (Bar &bar : bars)
                bar.markMoving = true;
        }
    }
    // Runs for unchanged values too, since marks may still be falling.
    measureBars();
}

int KcSpectrum::windowEnd(int first, int bar, int bars)
{
    // The last bar takes whatever remains, so rounding loses no value at the top.
    if (bar == bars - 1)
        return ValueCount - 1;
    // Bar b + 1 starts where (ValueCount - 1)^((b + 1) / bars) lies.
    const int next = int(std::pow(double(ValueCount - 1), double(bar + 1) / double(bars)));
    // With 14 bars, bar 0 gets value 1 alone, bar 7 gets 31 to 51 and bar 13 gets 623 to 1023. The
    // lower bound gives narrow windows one value; a first past the end yields last < first, an
    // empty window.
    return qMin(qMax(first, next - 1), ValueCount - 1);
}

int KcSpectrum::barHeight(int first, int last, int H) const
{
    double power = 0;
    for (int i = first; i <= last; ++i)
        power += double(spectrum[i]) * double(spectrum[i]);
    // Written as a negation so that NaN is caught along with silence and empty windows, before the
    // logarithm.
    if (!(power > 0) || !std::isfinite(power))
        return 0;
    // A power of 0.00001 is -50 dB, halfway between -80 and -20, so a picture 40 pixels high gets
    // a bar of 20.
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
        // Shrinks the random integer until it is at most 1; dividing by i then makes the higher
        // values fainter.
        while (x > 1)
            x *= 0.04f;
        spectrum[i] = x / float(i);
    }
    measureBars();
}

void KcSpectrum::paintEvent(QPaintEvent *event)
{
    const QPixmap *base = pixmap(SkinPixmapBase);
    const QPixmap *picture = pixmap(SkinPixmapSpectrum);
    if (!base || !picture)
        return;
    {
        QPainter painter(this);
        const QRect exposed = event->rect();
        // Restores the background first, which wipes what a shrunken bar or moved mark leaves
        // behind.
        painter.drawPixmap(exposed.topLeft(), *base, exposed);
        const QPixmap *peek = pixmap(SkinPixmapSpectrumPeek);
        const int H = picture->height(), ph = markHeight, pw = markWidth, step = barStep;
        for (int i = 0; i < int(bars.size()); ++i) {
            Bar &bar = bars[std::size_t(i)];
            // A bar outside the repainted area keeps its mark where it stands.
            if (!exposed.intersects(column(bar)))
                continue;
            const int h = bar.height, x = bar.x;
            // The top ph pixels are left out for the mark: with H = 40, h = 20 and ph = 2, picture
            // rows 22 to 39 are drawn.
            if (h > ph)
                painter.drawPixmap(QPoint(x, H - h + ph), *picture, QRect(x, H - h + ph, step, h - ph));
            auto peak = peakHeights.find(i);
            if (peak == peakHeights.end())
                peak = peakHeights.insert(i, 0);
            else if (h > *peak)
                *peak = h;
            const double p = *peak;
            if (pw > 0 && peek)
                painter.drawPixmap(QPoint(x + (step - pw) / 2, int(H - p)), *peek, QRect(i * pw, 0, pw, ph));
            else
                painter.drawPixmap(QPoint(x, int(H - p - 1)), *base, QRect(x, base->height() - 1, step, 1));
            // p is below h only for a peak just inserted at 0, which jumps to the bar's height.
            // Otherwise a peak of 20 falls to 19.5, and at ph it stops.
            const double fallen = p < h ? h : qMax(p - 0.5, double(ph));
            // The next repaint at this height draws the mark at the higher
            // of the fallen peak and the bar.
            bar.markMoving = qMax(fallen, double(h)) != p;
            bar.painted = h;
            *peak = fallen;
        }
    }
    // The block above has ended its painter, since a widget can have only one active painter at a
    // time.
    drawSkinSelection(this);
}
