#ifndef KCSPECTRUM_H
#define KCSPECTRUM_H

#include "widgets/wabstractskinwidget.h"

#include <QMap>

#include <array>

// The spectrum bars. setSpectrum copies the 1024 values it is handed (the
// buffer lives only during the call, so connect it directly) and schedules
// a repaint of this widget alone. "Count" bars (14 when 0 or absent, none
// below 1) are cut from "SpectrumPixmap" over "BasePixmap"; bar i averages
// its window of values, the first being 1..N with N = min(1024 / Count,
// 1023), each later one the next N values, the last taking the rest up to
// 1023; windows past the end are empty and give 0. A bar is
// trunc(sqrt(mean |v|) * 4 * H) high, capped at H and rounded down to the
// peak mark's height. Each bar's peak mark ("SpectrumPeekPixmap" frame i,
// or a line from Base's bottom row) falls half a pixel per repaint and
// rests at the mark's height; peaks are never reset. Without Base or
// Spectrum pictures nothing is painted. In the editing modes a click shows
// random bars. GUI thread only.
class KcSpectrum : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    static constexpr int ValueCount = 1024;

    explicit KcSpectrum(QWidget *parent = nullptr);

    void applySkin() override;

    const std::array<float, ValueCount> &values() const { return spectrum; }
    // Peak height in pixels by bar index.
    const QMap<int, double> &peaks() const { return peakHeights; }
    // The number of bars the skin asks for.
    int barCount() const;

public Q_SLOTS:
    // Ignores a null pointer.
    void setSpectrum(float *values);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Mean absolute value of the bar's window of values.
    float level(int bar, int bars) const;

    std::array<float, ValueCount> spectrum{};
    QMap<int, double> peakHeights;
    // True when the last repaint moved no peak: the same values again need
    // no repaint.
    bool settled = false;
};

#endif // KCSPECTRUM_H
