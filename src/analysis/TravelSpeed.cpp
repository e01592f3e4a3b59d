#include "TravelSpeed.h"

#include <algorithm>
#include <cstdlib>

#include "Arithmetic.h"
#include "SampleAccess.h"
#include "core/UDataCenter.h"

namespace {

std::int32_t ContactIndex(std::int32_t k) { return gContactTime[static_cast<std::size_t>(k)]; }

// Rounded mean of the five travel samples from First (half to even).
std::int32_t TravelMeanRounded(std::int32_t First)
{
    std::int32_t sum = 0;
    for (std::int32_t i = First; i < First + 5; ++i) sum += TravelSample(i);
    return RoundHalfEven(sum / 5.0L);
}

// Raw level at Fraction of the stroke from the start mean, as a travel from zero.
std::int32_t StrokeFractionTravel(long double Fraction)
{
    return RawToTravel(RoundHalfEven((gTravelEndAvg - gTravelStartAvg) * Fraction + gTravelStartAvg));
}

// Raw level Percent % of the stroke from the start mean; the product is an integer one.
std::int32_t StrokePercentTravel(std::int32_t Percent)
{
    return RawToTravel(RoundHalfEven(Mul32(gTravelEndAvg - gTravelStartAvg, Percent) / 100.0L + gTravelStartAvg));
}

// Raw level Fraction of the stroke short of the start mean (opening strokes fall).
std::int32_t OpenStrokeFractionTravel(long double Fraction)
{
    return RawToTravel(RoundHalfEven(gTravelStartAvg - (gTravelStartAvg - gTravelEndAvg) * Fraction));
}

std::int32_t OpenStrokePercentTravel(std::int32_t Percent)
{
    return RawToTravel(RoundHalfEven(gTravelStartAvg - Mul32(gTravelStartAvg - gTravelEndAvg, Percent) / 100.0L));
}

struct TCandidate {
    std::int32_t Value;
    std::int32_t Index;
};

std::int32_t FindTravelIndex(std::int32_t& Target, std::int32_t From, std::int32_t To, bool Forward,
                             TCandidate Above, TCandidate Below)
{
    const TTravelScale toTravel;
    auto visit = [&](std::int32_t i) {
        const std::int32_t s = TravelSample(i);
        const std::int32_t travel = toTravel(s);
        if (travel >= Target && s < Above.Value) Above = {s, i};
        if (travel < Target && s > Below.Value) Below = {s, i};
    };
    if (Forward)
        for (std::int32_t i = From; i <= To; ++i) visit(i);
    else
        for (std::int32_t i = From; i >= To; --i) visit(i);

    const std::int64_t dA = std::llabs(static_cast<std::int64_t>(toTravel(Above.Value)) - Target);
    const std::int64_t dB = std::llabs(static_cast<std::int64_t>(toTravel(Below.Value)) - Target);
    const TCandidate& chosen = dB <= dA ? Below : Above;
    Target = chosen.Value;
    return chosen.Index;
}

std::int32_t TravelAtContact(std::int32_t& Index, std::int32_t k)
{
    Index = ContactIndex(k);
    return TravelSample(Index);
}

std::int32_t TravelBefore50(std::int32_t& Index)
{
    Index -= 50;
    return TravelSample(Index);
}

// Contact-side point by the contact instant, or (iHeFenDian = 1) where the travel is the overtravel
// away from the end: modes 0, 1 and 2 of both operations.
std::int32_t ContactOrOvertravelPoint(std::int32_t& Index, std::int32_t k, bool Close)
{
    if (gTestParam.iHeFenDian != 1) return TravelAtContact(Index, k);
    const std::int32_t overtravel = gTestParam.iChaoCheng * 10;
    std::int32_t target = Close ? Add32(RawToTravel(gTravelAtContact), overtravel) : Sub32(RawToTravel(gTravelAtContact), overtravel);
    Index = Close ? FindCloseTravelIndex(target, ContactIndex(k), gTravelExtreme2Index, true)
                  : FindOpenTravelIndex(target, ContactIndex(k), gTravelExtreme2Index, true);
    return target;
}

}  // namespace

bool AnalyzeTravel()
{
    gTravelAtContact = gTravelExtreme1 = gTravelExtreme2 = gTravelStartAvg = gTravelEndAvg = 0;

    const std::int32_t n = SampleCount();
    std::int32_t max = TravelSample(0), min = max;
    for (std::int32_t i = 1; i <= n - 5; ++i) {
        const std::int32_t s = TravelSample(i);
        if (s > max) max = s;
        if (s < min) min = s;
    }
    if (max - min < 100) return false;

    const auto op = gTestParam.iOperateMode;
    if (op > 1) return true;
    const std::int32_t k = TravelReferenceBreak();
    if (k == 0) return false;

    gTravelAtContact = TravelSample(ContactIndex(k));
    const std::int32_t last = LastScanIndex();
    const bool close = op == 0;
    // The first extreme goes beyond the end position (a peak for a close, a trough for an open), the
    // second is the rebound that follows it.
    auto beyond = [close](std::int32_t s, std::int32_t v) { return close ? s > v : s < v; };
    std::int32_t v = gTravelAtContact;
    gTravelExtreme1Index = ContactIndex(k);
    for (std::int32_t i = ContactIndex(k); i <= last; ++i) {
        const std::int32_t s = TravelSample(i);
        if (beyond(s, v)) {
            v = s;
            gTravelExtreme1Index = i;
        }
    }
    gTravelExtreme1 = v;
    gTravelExtreme2Index = gTravelExtreme1Index;
    for (std::int32_t i = gTravelExtreme1Index + 1; i <= last; ++i) {
        const std::int32_t s = TravelSample(i);
        if (beyond(v, s)) {
            v = s;
            gTravelExtreme2Index = i;
        }
    }
    gTravelExtreme2 = v;

    gTravelStartAvg = TravelMeanRounded(0);
    gTravelEndAvg = TravelMeanRounded(n - 18);
    return true;
}

void NormalizeTravelDirection()
{
    double start = 0.0;
    for (std::int32_t i = 0; i < 5; ++i) start += TravelSample(i);
    start /= 5;

    std::int32_t max = TravelSample(0), min = max;
    const std::int32_t last = LastScanIndex();
    for (std::int32_t i = 1; i <= last; ++i) {
        const std::int32_t s = TravelSample(i);
        if (s > max) max = s;
        if (s < min) min = s;
    }
    const double toMax = std::abs(max - start), toMin = std::abs(min - start);
    // A start midway between the extremes shows no direction; turning it would give another midway
    // start, and so a curve turned back and forth at every computation.
    if (toMax == toMin) return;
    const double far = toMax > toMin ? max : min;
    const bool rising = start < far;
    const auto op = gTestParam.iOperateMode;
    const bool expectRising = op == 0 || op == 2;
    if (rising == expectRising) return;

    const std::int32_t n = SampleCount();
    for (std::int32_t i = 0; i < n; ++i) SetTravelSample(max, TravelSample(i), i);
}

std::int32_t FindCloseTravelIndex(std::int32_t& Target, std::int32_t From, std::int32_t To, bool Forward)
{
    return FindTravelIndex(Target, From, To, Forward, {gTravelExtreme1, gTravelExtreme1Index}, {TravelSample(0), 0});
}

std::int32_t FindOpenTravelIndex(std::int32_t& Target, std::int32_t From, std::int32_t To, bool Forward)
{
    return FindTravelIndex(Target, From, To, Forward, {TravelSample(0), 0}, {gTravelExtreme1, gTravelExtreme1Index});
}

std::int32_t CalcSpeedContactPoint(std::int32_t& Index)
{
    Index = 0;
    const std::int32_t k = TravelReferenceBreak();
    const auto op = gTestParam.iOperateMode;
    if (k == 0 || op > 1) return 0;
    const bool close = op == 0;
    std::int32_t target = 0;
    switch (close ? gTestParam.iCloseVMode : gTestParam.iOpenVMode) {
    case 0:
    case 2:
        return ContactOrOvertravelPoint(Index, k, close);
    case 1:
        ContactOrOvertravelPoint(Index, k, close);
        return TravelBefore50(Index);
    case 3:
        return TravelAtContact(Index, k);
    case 4:
        target = close ? StrokeFractionTravel(0.1L) : OpenStrokeFractionTravel(0.1L);
        Index = close ? FindCloseTravelIndex(target, ContactIndex(k), 0, false)
                      : FindOpenTravelIndex(target, ContactIndex(k), 0, false);
        return target;
    default:
        return 0;
    }
}

std::int32_t CalcSpeedFarPoint(std::int32_t ContactIndexOfSpeed, std::int32_t& Index)
{
    Index = 0;
    const std::int32_t k = TravelReferenceBreak();
    const auto op = gTestParam.iOperateMode;
    if (k == 0 || op > 1) return 0;
    const std::int32_t c = ContactIndexOfSpeed;
    std::int32_t target = 0;
    if (op == 0) {
        switch (gTestParam.iCloseVMode) {
        case 0:  // the 10 ms before the contact point
            Index = c - 100;
            return TravelSample(Index);
        case 1:  // 5 ms on each side of the contact
            Index = c + 100;
            return TravelSample(Index);
        case 2:  // a set distance before the contact point
            target = Sub32(RawToTravel(TravelSample(c)), Mul32(gTestParam.iClosePreS, 10));
            Index = FindCloseTravelIndex(target, ContactIndex(k), 0, false);
            return target;
        case 3:  // from a set percentage of the stroke
            target = StrokePercentTravel(gTestParam.iCloseStartPer);
            Index = FindCloseTravelIndex(target, 0, ContactIndex(k), true);
            return target;
        case 4:  // 10 % to 90 % of the stroke
            target = StrokeFractionTravel(0.9L);
            Index = FindCloseTravelIndex(target, gTravelExtreme1Index, ContactIndex(k), false);
            return target;
        default:
            return 0;
        }
    }
    switch (gTestParam.iOpenVMode) {
    case 0:  // the 10 ms after the contact point
    case 1:  // 5 ms on each side of the contact
        Index = c + 100;
        return TravelSample(Index);
    case 2:  // a set distance after the contact point
        target = Sub32(RawToTravel(TravelSample(c)), Mul32(gTestParam.iOpenLastS, 10));
        Index = FindOpenTravelIndex(target, ContactIndex(k), gTravelExtreme1Index, true);
        return target;
    case 3:  // up to a set percentage of the stroke
        target = OpenStrokePercentTravel(gTestParam.iOpenEndPer);
        Index = FindOpenTravelIndex(target, gTravelExtreme1Index, ContactIndex(k), false);
        return target;
    case 4:  // 10 % to 90 % of the stroke
        target = OpenStrokeFractionTravel(0.9L);
        Index = FindOpenTravelIndex(target, gTravelExtreme1Index, ContactIndex(k), false);
        return target;
    default:
        return 0;
    }
}

float AverageSpeed()
{
    std::int32_t i1 = 0, i2 = 0;
    const std::int32_t s1 = CalcSpeedContactPoint(i1);
    const std::int32_t s2 = CalcSpeedFarPoint(i1, i2);
    if (i1 == i2) return 0.0f;
    const long double speed = RawToTravel(s2 - s1) / (static_cast<long double>(i2) - i1);
    return static_cast<float>(speed < 0 ? -speed : speed);
}

std::int32_t MaxSpeedWindow() { return gTestParam.iMaxSpeedMode >= 1 ? 100 : 1; }

std::int32_t CalcMaxSpeed()
{
    const std::int32_t w = MaxSpeedWindow();
    std::int32_t best = std::abs(TravelSample(w) - TravelSample(0));
    const std::int32_t last = SampleCount() - 200;
    for (std::int32_t i = 1; i <= last; ++i) {
        const std::int32_t d = std::abs(TravelSample(i + w) - TravelSample(i));
        if (d > best) best = d;
    }
    return RawToTravel(best);
}
