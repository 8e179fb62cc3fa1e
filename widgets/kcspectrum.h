#ifndef KCSPECTRUM_H
#define KCSPECTRUM_H

#include "widgets/wabstractskinwidget.h"

#include <QMap>

#include <array>
#include <vector>

// The spectrum bars. setSpectrum copies the 1024 values it is handed during
// the call (the core engine's buffer, valid until its second next spectrum
// signal; KcCoreEngine::signalSpectrumChanged), measures the
// bars and schedules a repaint of the bars whose height or peak mark moves,
// of this widget alone; values that move nothing repaint nothing. "Count" bars (14 when 0 or absent, none
// below 1) are cut from "SpectrumPixmap" over "BasePixmap". The bars share
// the values 1..1023 out on a logarithmic frequency scale (each bar at least
// one value, bars past the last value empty), as the ear hears pitch; a bar
// shows the power of its values in decibels, from FloorDb (empty) to TopDb
// (full height H), rounded down to the peak mark's height. Each bar's peak
// mark ("SpectrumPeekPixmap" frame i, or a line from Base's bottom row)
// falls half a pixel per repaint and rests at the mark's height. An
// all-zero spectrum (what the engine sends on Stop) clears bars and peaks at
// once. Without Base or Spectrum pictures nothing is painted. In the
// editing modes a click shows random bars. The widget wants the spectrum
// only while it is shown (neither hidden nor in a minimised window) and its
// skin has Base and Spectrum pictures; spectrumWantedChanged() reports each
// change, so nothing computes a spectrum no one sees. GUI thread only.
class KcSpectrum : public WAbstractSkinWidget
{
    Q_OBJECT
public:
    static constexpr int ValueCount = 1024;
    static constexpr float FloorDb = -80.0f;
    static constexpr float TopDb = -20.0f;

    explicit KcSpectrum(QWidget *parent = nullptr);

    void applySkin() override;

    const std::array<float, ValueCount> &values() const { return spectrum; }
    // Peak height in pixels by bar index.
    const QMap<int, double> &peaks() const { return peakHeights; }
    // The number of bars the skin asks for.
    int barCount() const;
    bool wantsSpectrum() const { return wanted; }

Q_SIGNALS:
    void spectrumWantedChanged(bool wanted);

public Q_SLOTS:
    // Ignores a null pointer.
    void setSpectrum(float *values);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A bar's values (first .. last) and its column in the pictures.
    struct Bar {
        int first = 0;
        int last = 0;
        int x = 0;
        // Height in pixels as measured and as last painted (-1: never).
        int height = 0;
        int painted = -1;
        // Whether a repaint at the painted height would move its peak mark.
        bool markMoving = false;
    };

    void updateWanted();
    // Cuts the values into the skin's bars once per skin.
    void layOutBars();
    // Measures every bar from the values and repaints those that change.
    void measureBars();
    // What a bar and its peak mark cover.
    QRect column(const Bar &bar) const;
    // The last value of the window of bar `bar` of `bars` that starts at
    // value `first` (the window of the bar below ends just before it).
    static int windowEnd(int first, int bar, int bars);
    // Height in pixels (0 .. H) of the power of the values first .. last.
    int barHeight(int first, int last, int H) const;

    std::array<float, ValueCount> spectrum{};
    QMap<int, double> peakHeights;
    std::vector<Bar> bars;
    // The Spectrum picture's height, read once per skin: a recoloured
    // picture keeps its size.
    int pictureHeight = 0;
    int barStep = 0;
    int markWidth = 0;
    int markHeight = 0;
    // Shown and hidden follow the show and hide events, which a minimised
    // window sends its widgets too.
    bool shown = false;
    bool wanted = false;
};

#endif // KCSPECTRUM_H
