#pragma once
// A plausible high-voltage breaker for the stand-in instrument: from the set-up of a test it produces
// the sampled curves the instrument would have recorded (10 samples per millisecond): coil voltage
// and current, travel, and the twelve contact channels.

#include <array>
#include <cstdint>
#include <vector>

// What the instrument takes from the parameter frame to run a test.
struct TTestSetup {
    std::uint8_t testMode = 3;          // 1 low-voltage run, 2 mechanical life, 3 time and speed
    std::uint8_t testTime = 5;          // tenths of a second: N = testTime x 1000 samples
    std::uint8_t touchType = 0;         // 0 metal, 1 closing resistor, 2 graphite
    std::uint8_t operateMode = 0;       // 0 C, 1 O, 2 CO, 3 OC, 4 OCO
    std::array<bool, 4> breakInUse{true, false, false, false};  // breaks 1..4 of each phase
    std::uint8_t ratedVoltage = 1;      // 1: 110 V, else 220 V
    std::uint8_t voltagePercent = 100;
    std::int32_t closeTime = 300;       // command lengths and delays, ms
    std::int32_t openTime = 300;
    std::int32_t closeOpenDelay = 200;
    std::int32_t openCloseDelay = 300;
    std::int32_t lifeOperations = 100;  // mechanical-life run
    std::uint8_t voltageStep = 5;       // low-voltage run, V
    std::int32_t startVoltage = 60;
};

struct TTestCurves {
    std::vector<std::uint8_t> voltage;
    std::vector<std::uint8_t> current;
    std::vector<std::uint16_t> travel;
    std::array<std::vector<std::uint8_t>, 12> contacts;  // A1..A4, B1..B4, C1..C4
    bool closedAtEnd = false;
};

// Deterministic for a given setup and seed: the seed varies the scatter between breaks and bounces.
TTestCurves SimulateOperation(const TTestSetup& setup, std::uint32_t seed);
