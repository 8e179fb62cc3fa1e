// element_repaint [PACKAGE]: what the player's moving widgets cost at their
// 30 repaints a second, drawn from the shipped skin (build/bin/Skins/
// Default.skin unless PACKAGE is given) on the offscreen platform. Prints
// the microseconds of one spectrum update and repaint, of one creeping-line
// step and repaint, and, as the headline, the share of the 33 ms tick both
// take together in percent.
#include "skins/kcaudioplayerskin.h"
#include "skins/kcskinelement.h"
#include "widgets/kcspectrum.h"
#include "widgets/wcreepline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "tests/fixtures/kcbuildtree.h"
#include <array>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int Frames = 2000;

// The best of a few runs of Frames frames, in microseconds a frame.
template <typename Frame> double microsPerFrame(Frame frame)
{
    double best = 1e12;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < Frames; ++i)
            frame(i);
        best = std::min(best, timer.nsecsElapsed() / 1e3 / Frames);
    }
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString package = argc > 1 ? QString::fromLocal8Bit(argv[1]) : kctree::bin("/Skins/Default.skin");
    KcAudioPlayerSkin skin;
    if (!skin.load(package, false)) {
        std::fprintf(stderr, "element_repaint: %s does not load\n", qPrintable(package));
        return 1;
    }
    KcSkinElement *spectrumElement = nullptr, *lineElement = nullptr;
    for (KcSkinElement *element : skin.childElements(skin.element(1001))) {
        if (element->id == 12001)
            spectrumElement = element;
        else if (element->id == 11001)
            lineElement = element;
    }
    if (!spectrumElement || !lineElement) {
        std::fprintf(stderr, "element_repaint: the skin has no spectrum or no creeping line\n");
        return 1;
    }

    KcSpectrum spectrum;
    spectrum.setSkinElement(spectrumElement);
    QImage spectrumTarget(spectrum.size(), QImage::Format_ARGB32_Premultiplied);
    std::array<float, KcSpectrum::ValueCount> values{};
    const double spectrumCost = microsPerFrame([&](int t) {
        for (int i = 1; i < KcSpectrum::ValueCount; ++i)
            values[i] = float(0.05 * std::exp(-3.0 * i / KcSpectrum::ValueCount) *
                              (0.6 + 0.4 * std::sin(t * 0.21 + i)));
        spectrum.setSpectrum(values.data());
        spectrum.render(&spectrumTarget);
    });

    WCreepLine line;
    line.setSkinElement(lineElement);
    // Only a line on screen moves.
    line.show();
    line.setFirstDirection(Gui::MoveToLeft);
    line.setText(QStringLiteral("The Kestrels - Hover (Open Skies, 2012) :: 44100 Hz, 320 kbps"));
    // Past the entry pause, so that every step scrolls.
    while (line.state() == WCreepLine::State::Moving)
        line.fullUpdate();
    QMetaObject::invokeMethod(line.findChild<QObject *>(QStringLiteral("creepTimer")), "timeout");
    QImage lineTarget(line.size(), QImage::Format_ARGB32_Premultiplied);
    const double lineCost = microsPerFrame([&](int) {
        line.fullUpdate();
        line.render(&lineTarget);
    });

    std::printf("spectrum_frame_us: %.1f\n", spectrumCost);
    std::printf("creep_line_frame_us: %.1f\n", lineCost);
    std::printf("tick_share_percent: %.2f\n", (spectrumCost + lineCost) / 33333.0 * 100.0);
    return 0;
}
