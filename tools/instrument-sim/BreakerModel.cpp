#include "BreakerModel.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kSamplesPerMs = 10;
constexpr int kCommandStart = 10 * kSamplesPerMs;  // the first command 10 ms into the record
constexpr double kTravelOpen = 600;                // raw travel of the open and closed positions
constexpr double kTravelClosed = 3060;             // about 30 mm on a 50 mm sensor

struct TStroke {
    int commandAt;  // sample index of the coil command
    int length;     // command length in samples
    bool closing;
};

// The operation's strokes in order; each later command follows the previous one by its delay.
std::vector<TStroke> Strokes(const TTestSetup& s)
{
    const int closeLen = std::max(1, s.closeTime) * kSamplesPerMs;
    const int openLen = std::max(1, s.openTime) * kSamplesPerMs;
    const int co = std::max(0, s.closeOpenDelay) * kSamplesPerMs;
    const int oc = std::max(0, s.openCloseDelay) * kSamplesPerMs;
    const int t0 = kCommandStart;
    switch (s.operateMode) {
    case 1: return {{t0, openLen, false}};
    case 2: return {{t0, closeLen, true}, {t0 + co, openLen, false}};
    case 3: return {{t0, openLen, false}, {t0 + oc, closeLen, true}};
    case 4: return {{t0, openLen, false}, {t0 + oc, closeLen, true}, {t0 + oc + co, openLen, false}};
    default: return {{t0, closeLen, true}};
    }
}

std::uint8_t Clamp8(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

}  // namespace

TTestCurves SimulateOperation(const TTestSetup& setup, std::uint32_t seed)
{
    const int n = setup.testTime * 1000;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);

    TTestCurves curves;
    curves.voltage.assign(static_cast<std::size_t>(n), 0);
    curves.current.assign(static_cast<std::size_t>(n), 0);
    curves.travel.assign(static_cast<std::size_t>(n), 0);
    const std::vector<TStroke> strokes = Strokes(setup);
    const bool startsClosed = !strokes.front().closing;

    // Coil: the supply voltage while a command lasts, a current that rises with the coil's time
    // constant, dips when the armature moves and falls away at the end of the command.
    const double volts = (setup.ratedVoltage == 1 ? 110.0 : 220.0) * setup.voltagePercent / 100.0;
    const double voltRaw = std::max(1.0, (volts - 3.0) * 255.0 / 260.0);
    const double peakAmps = 1.8 + 0.4 * volts / 220.0;
    for (const TStroke& stroke : strokes)
        for (int i = std::max(0, stroke.commandAt); i < std::min(n, stroke.commandAt + stroke.length); ++i) {
            const double ms = (i - stroke.commandAt) / 10.0;
            const double rise = 1.0 - std::exp(-ms / 6.0);
            const double dip = (ms > 12 && ms < 20) ? 0.35 * std::sin((ms - 12) / 8.0 * M_PI) : 0.0;
            curves.voltage[static_cast<std::size_t>(i)] = Clamp8(voltRaw - 4.0 * rise + jitter(random));
            curves.current[static_cast<std::size_t>(i)] = Clamp8(peakAmps * (rise - dip) * 255.0 / 20.0);
        }

    // Travel: each stroke moves the contacts in about 25 ms along a smooth profile, overshoots by a few
    // percent and settles after one rebound.
    double position = startsClosed ? kTravelClosed : kTravelOpen;
    int from = 0;
    std::vector<int> contactMoments;  // contact make or break of the mean break, one per stroke
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const TStroke& stroke = strokes[k];
        const int moveStart = stroke.commandAt + (stroke.closing ? 180 : 120);
        const int moveLength = stroke.closing ? 260 : 220;
        const double target = stroke.closing ? kTravelClosed : kTravelOpen;
        const double start = position;
        const int next = k + 1 < strokes.size() ? strokes[k + 1].commandAt : n;
        for (int i = from; i < std::min(next, n); ++i) {
            double value = start;
            if (i >= moveStart) {
                const double u = std::min(1.0, (i - moveStart) / static_cast<double>(moveLength));
                const double eased = u * u * (3 - 2 * u);
                value = start + (target - start) * eased;
                if (u >= 1.0) {
                    const double after = (i - moveStart - moveLength) / 10.0;  // ms after arrival
                    value = target + (target - start) * 0.06 * std::exp(-after / 6.0) * std::cos(after / 3.0);
                }
            }
            curves.travel[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(std::clamp(value + 2.0 * jitter(random), 0.0, 4095.0));
        }
        // The contacts make at 70 % of a closing stroke and part at 25 % of an opening one.
        contactMoments.push_back(moveStart + static_cast<int>(moveLength * (stroke.closing ? 0.62 : 0.33)));
        position = target;
        from = std::min(next, n);
    }
    curves.closedAtEnd = strokes.back().closing;

    // Contacts: each break makes or breaks near the mean moment, phases and breaks scattered by a
    // fraction of a millisecond; closing contacts bounce two or three times.
    for (int channel = 0; channel < 12; ++channel) {
        std::vector<std::uint8_t>& samples = curves.contacts[static_cast<std::size_t>(channel)];
        const int phase = channel / 4;
        const int breakNo = channel % 4;
        const bool inUse = setup.breakInUse[static_cast<std::size_t>(breakNo)];
        const bool resistorBranch = setup.touchType == 1 && breakNo < 2;
        const bool graphite = setup.touchType == 2 && breakNo < 2;
        const std::uint8_t closedLevel = graphite ? 40 : resistorBranch ? 250 : 255;
        const std::uint8_t openLevel = graphite ? 255 : 0;
        samples.assign(static_cast<std::size_t>(n), startsClosed && inUse ? closedLevel : openLevel);
        if (!inUse) continue;
        const int offset = phase * 4 + breakNo * 2 + static_cast<int>(3 * jitter(random));
        for (std::size_t k = 0; k < strokes.size(); ++k) {
            const int at = contactMoments[k] + offset;
            const int end = k + 1 < strokes.size() ? strokes[k + 1].commandAt : n;
            for (int i = std::max(0, at); i < std::min(end, n); ++i)
                samples[static_cast<std::size_t>(i)] = strokes[k].closing ? closedLevel : openLevel;
            if (resistorBranch) {  // the resistor is in circuit for about 8 ms before the main contact
                const int insertFrom = strokes[k].closing ? at - 80 : at;
                const int insertTo = strokes[k].closing ? at : at + 60;
                for (int i = std::max(0, insertFrom); i < std::min({insertTo, end, n}); ++i) samples[static_cast<std::size_t>(i)] = 98;
            }
            if (strokes[k].closing && !graphite) {
                int bounceAt = at + 6;
                for (int b = 0; b < 2 + (channel + static_cast<int>(seed)) % 2; ++b) {
                    for (int i = std::max(0, bounceAt); i < std::min(bounceAt + 3 + b, n); ++i) samples[static_cast<std::size_t>(i)] = openLevel;
                    bounceAt += 12 + 5 * b;
                }
            }
            if (graphite && strokes[k].closing)  // the arcing contact touches first at a middle level
                for (int i = std::max(0, at - 50); i < std::min(at, n); ++i) samples[static_cast<std::size_t>(i)] = 120;
        }
    }
    return curves;
}
