#pragma once
// Contact analysis of metal contacts: the per-break times and bounces of a close or open, and the
// instants and operation times of the compound operations (close-open, open-close, open-close-open).
// The summary of the compound operations is shared with the closing-resistor analysis.

#include <array>
#include <cstdint>
#include <optional>

#include "core/TTestParam.h"

class TResultModel;

// Contact analysis for iTouchType 0 (and every type other than 1 and 2). Operations above 4 are
// analysed as open-close-open.
void AnalyzeContactChannels(TResultModel& Results);

// Per-break instants of one compound operation, in samples, 0 when not found: a the first event, b the
// second, c the last closed sample before the final opening (open-close-open).
struct TBreakInstants {
    std::array<std::int32_t, kBreakCount + 1> a{};  // [1..12]
    std::array<std::int32_t, kBreakCount + 1> b{};
    std::array<std::int32_t, kBreakCount + 1> c{};
};

// EdtJDTime of a close-open: from the last break to close to the last break to open.
void ShowCloseOpenSummary(TResultModel& Results, const TBreakInstants& Instants);
// EdtWLTime, EdtFh, EdtcH of an open-close.
void ShowOpenCloseSummary(TResultModel& Results, const TBreakInstants& Instants);
// The seven summary fields of an open-close-open. SecondOpenCommand is the instant of the second open
// command for iHFSetup 0 (when the breaks have reclosed); it is called only for that setting.
void ShowOpenCloseOpenSummary(TResultModel& Results, const TBreakInstants& Instants,
                              std::int32_t (*SecondOpenCommand)());
