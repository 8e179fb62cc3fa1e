#ifndef KCBIQUAD_H
#define KCBIQUAD_H

#include <algorithm>
#include <cmath>
#include <numbers>

// Coefficients of one second-order section (a0 normalised to 1) with the two
// designs the effects need, and a direct-form-I step over caller-held state
// {x[n-1], x[n-2], y[n-1], y[n-2]}. Frequencies are kept below 0.45 of the
// sample rate so a design always stays stable.
struct KcBiquad {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    static KcBiquad lowPass(double frequency, double q, int rate)
    {
        return design(frequency, q, rate, false);
    }

    // Band pass with 0 dB at the centre.
    static KcBiquad bandPass(double frequency, double q, int rate)
    {
        return design(frequency, q, rate, true);
    }

    float step(float x, float *state) const noexcept
    {
        const float y = b0 * x + b1 * state[0] + b2 * state[1] - a1 * state[2] - a2 * state[3];
        state[1] = state[0];
        state[0] = x;
        state[3] = state[2];
        state[2] = y;
        return y;
    }

private:
    static KcBiquad design(double frequency, double q, int rate, bool bandPass)
    {
        const double f = std::clamp(frequency, 1.0, 0.45 * rate);
        const double w0 = 2.0 * std::numbers::pi * f / rate;
        const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.01));
        const double cosw = std::cos(w0);
        const double a0 = 1.0 + alpha;
        KcBiquad k;
        if (bandPass) {
            k.b0 = static_cast<float>(alpha / a0);
            k.b1 = 0.0f;
            k.b2 = static_cast<float>(-alpha / a0);
        } else {
            k.b0 = static_cast<float>((1.0 - cosw) / 2.0 / a0);
            k.b1 = static_cast<float>((1.0 - cosw) / a0);
            k.b2 = k.b0;
        }
        k.a1 = static_cast<float>(-2.0 * cosw / a0);
        k.a2 = static_cast<float>((1.0 - alpha) / a0);
        return k;
    }
};

#endif // KCBIQUAD_H
