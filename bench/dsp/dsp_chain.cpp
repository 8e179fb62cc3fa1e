// Pushes stereo 44.1 kHz float audio through the audio library's effect chain
// in 10 ms blocks, as the mixer thread does, and prints how many seconds of audio one
// second of CPU processes:
//   sox_eq_x_realtime       sox applying 18 "equalizer" stages to the same
//                           audio (for comparison; 0 when sox is missing)
//   silence_over_loud_cost  CPU per second of silence after a loud tone
//                           against the loud part itself (denormal check)
//   eq_x_realtime           18 bands at non-zero gains plus pre-amplification
//   chain_x_realtime        the same with all five effects on
// Usage: dsp_chain [SECONDS of audio per measurement, default 60]

#include "platform/audio/dsp/kcaudiofx.h"
#include "platform/audio/dsp/kcdenormalguard.h"
#include "platform/audio/dsp/kceffectunit.h"
#include "platform/audio/kcaudiochain.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr int Block = Rate / 100;
constexpr float Centres[18] = {55,   77,   110,  156,  220,  311,  440,   622,   880,
                               1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Ten seconds of a music-like signal: a few tones over quiet noise.
std::vector<float> music()
{
    std::vector<float> out(static_cast<size_t>(10) * Rate * Channels);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    for (size_t i = 0; i < out.size() / Channels; ++i) {
        const double t = double(i) / Rate;
        const double tone =
            0.2 * std::sin(2 * std::numbers::pi * 220 * t) + 0.1 * std::sin(2 * std::numbers::pi * 1375 * t);
        out[i * 2] = static_cast<float>(tone) + noise(random);
        out[i * 2 + 1] = static_cast<float>(-tone) + noise(random);
    }
    return out;
}

// The library's chain as the engine builds it: pre-amplification (priority
// 100), reverb 64, flanger 8, echo 4, distortion 2, chorus 1, equalizer 0,
// the effects at the engine's default strengths.
std::unique_ptr<KcAudioChain> makeChain(bool effects)
{
    auto chain = std::make_unique<KcAudioChain>(Rate, Channels, Block);
    DWORD handle = 1;
    const auto add = [&](DWORD type, int priority, const void *block) {
        auto unit = KcEffectUnit::create(type);
        KcEffectUnit *effect = unit.get();
        chain->add(handle++, priority, std::move(unit));
        return effect->setParameters(block);
    };
    const BASS_BFX_VOLUME preamp{0, std::pow(10.0f, 1.0f / 20)};
    add(BASS_FX_BFX_VOLUME, 100, &preamp);
    if (effects) {
        const BASS_DX8_REVERB reverb{0, 0, 990, 0.001f};
        add(BASS_FX_DX8_REVERB, 64, &reverb);
        const BASS_DX8_FLANGER flanger{50, 100, -50, 0.25f, 1, 2, 2};
        add(BASS_FX_DX8_FLANGER, 8, &flanger);
        const BASS_DX8_ECHO echo{50, 50, 500, 500, 0};
        add(BASS_FX_DX8_ECHO, 4, &echo);
        const BASS_DX8_DISTORTION distortion{-18, 15, 2400, 2400, 8000};
        add(BASS_FX_DX8_DISTORTION, 2, &distortion);
        const BASS_DX8_CHORUS chorus{50, 10, 25, 1.1f, 1, 16, 3};
        add(BASS_FX_DX8_CHORUS, 1, &chorus);
    }
    auto eq = KcEffectUnit::create(BASS_FX_BFX_PEAKEQ);
    KcEffectUnit *bands = eq.get();
    chain->add(handle++, 0, std::move(eq));
    for (int b = 0; b < 18; ++b) {
        const BASS_BFX_PEAKEQ band{
            b, 0.6f, 0.0f, Centres[b], (b % 2 ? 3.0f : -3.0f) + b * 0.25f, BASS_BFX_CHANALL};
        bands->setParameters(&band);
    }
    return chain;
}

// CPU seconds to push `seconds` of source (looped) through the chain.
double push(KcAudioChain &chain, const std::vector<float> &source, double seconds)
{
    std::vector<float> block(Block * Channels);
    const size_t sourceFrames = source.size() / Channels;
    const long total = static_cast<long>(seconds * Rate);
    size_t at = 0;
    const double start = threadSeconds();
    for (long done = 0; done < total; done += Block) {
        for (int i = 0; i < Block * Channels; ++i)
            block[i] = source[(at * Channels + i) % source.size()];
        at = (at + Block) % sourceFrames;
        chain.process(block.data(), Block);
    }
    return threadSeconds() - start;
}

double soxRealtime(const std::vector<float> &source, double seconds)
{
    char path[] = "/tmp/dsp_chain_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    // Raw 32-bit float stereo, the whole run's length.
    const long frames = static_cast<long>(seconds * Rate);
    FILE *file = fdopen(fd, "wb");
    for (long i = 0; i < frames; i += static_cast<long>(source.size() / Channels)) {
        const long n = std::min<long>(frames - i, static_cast<long>(source.size() / Channels));
        std::fwrite(source.data(), sizeof(float) * Channels, n, file);
    }
    std::fclose(file);
    std::vector<std::string> args = {"sox", "-t", "f32", "-r", "44100", "-c", "2", path, "-n"};
    for (float centre : Centres) {
        args.insert(args.end(), {"equalizer", std::to_string(int(centre)), "0.6o", "3"});
    }
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    const pid_t child = fork();
    if (child == 0) {
        execvp("sox", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    getrusage(RUSAGE_CHILDREN, &after);
    unlink(path);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    const auto cpu = [](const rusage &r) {
        return r.ru_utime.tv_sec + r.ru_utime.tv_usec / 1e6 + r.ru_stime.tv_sec + r.ru_stime.tv_usec / 1e6;
    };
    return seconds / (cpu(after) - cpu(before));
}
} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: dsp_chain [SECONDS]\n");
        return 2;
    }
    const KcDenormalGuard flush;
    const std::vector<float> source = music();

    std::printf("sox_eq_x_realtime: %.1f\n", soxRealtime(source, seconds));

    // Five seconds of a loud tone, then five of silence, through everything.
    const auto tailChain = makeChain(true);
    std::vector<float> loud(static_cast<size_t>(5) * Rate * Channels), silence(loud.size(), 0.0f);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = static_cast<float>(0.9 * std::sin(2 * std::numbers::pi * 440 * double(i / 2) / Rate));
    const double loudCost = push(*tailChain, loud, 5);
    const double silenceCost = push(*tailChain, silence, 5);
    std::printf("silence_over_loud_cost: %.2f\n", silenceCost / loudCost);

    const auto eq = makeChain(false);
    std::printf("eq_x_realtime: %.1f\n", seconds / push(*eq, source, seconds));
    const auto chain = makeChain(true);
    std::printf("chain_x_realtime: %.1f\n", seconds / push(*chain, source, seconds));
    return 0;
}
