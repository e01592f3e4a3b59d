#pragma once
// The numbers of the measuring cursors beside the chart: what the curves hold at the pointer, and the
// travel, time and average speed between the two cursor times. Texts are formatted as the read-out
// shows them; the windows only place them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The read-out at pointer time X (ms): EdtT, EdtS, EdtV, EdtU, EdtI and, for contact types other than
// metal (iTouchType != 0), the resistances of channels A1, A2, B1, B2, C1, C2.
struct TPointerValues {
    std::string time;     // "%.1f" of X
    std::string travel;   // mm from the first sample
    std::string speed;    // m/s over a 100-sample window
    std::string voltage;  // V
    std::string current;  // A
    bool hasResistances = false;  // false: the resistance edits keep their texts
    std::array<std::string, 6> resistances;
};

// The channels whose resistance the read-out shows, in the order of EdtRA1, EdtRA2, EdtRB1, EdtRB2,
// EdtRC1, EdtRC2.
inline constexpr std::array<int, 6> kReadOutResistorChannels = {1, 2, 5, 6, 9, 10};

// The sample under pointer time X: Round(X x 10), at most the last sample the analysis uses.
std::int32_t PointerSample(double X);

TPointerValues PointerValues(double X);

// Sample of a cursor time T (ms), or nothing when T lies below 0 or beyond the record's end.
std::optional<std::int32_t> CursorSample(double T);

// Travel at a sample in tenths of a millimetre, measured from the first sample.
std::int32_t CursorTravel(std::int32_t Index);

// The figures between two cursors at samples Index1 and Index2 with travels Travel1 and Travel2
// (CursorTravel): Edtxt, EdtxS and EdtAveV. Two cursors on the same sample give no average speed.
struct TCursorSpan {
    std::string time;    // ms
    std::string travel;  // mm
    std::optional<std::string> averageSpeed;  // m/s
};
TCursorSpan CursorSpan(std::int32_t Index1, std::int32_t Travel1, std::int32_t Index2, std::int32_t Travel2);
