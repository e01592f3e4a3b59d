#pragma once
// Small helpers for the cases that compute a whole test and read the result texts.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "SampleFixture.h"
#include "analysis/ResultDisplay.h"
#include "analysis/TResultModel.h"

namespace fixture {

// A 0.5 s test of Operation on contacts of TouchType with the breaks Enabled, the delays of 300 ms
// (open to close command) and 40 ms (close to second open command) and a trigger current of 1 A.
inline void OperationSettings(std::uint8_t TouchType, std::uint8_t Operation, std::initializer_list<int> Enabled)
{
    NewRecord(5);
    gTestParam.iTouchType = TouchType;
    gTestParam.iOperateMode = Operation;
    gTestParam.iOpenCloseDelay = 300;
    gTestParam.iCloseOpenDelay = 40;
    gTestParam.iTrigCurrent = 10;
    for (int k : Enabled) gTestParam.TimeDisplay(k) = 1;
}

inline std::string Chan(const char* Column, int k) { return TResultModel::ChanEdit(Column, k); }

// CalculateAndShow on a table that holds Before (texts a computation must keep or replace).
inline TResultModel Compute(TResultModel Before = {})
{
    CalculateAndShow(Before);
    return Before;
}

inline void ExpectTexts(const TResultModel& Results, const std::map<std::string, std::string>& Expected)
{
    for (const auto& [name, text] : Expected) EXPECT_EQ(Results.Text(name), text) << name;
}

}  // namespace fixture
