#pragma once
// The fields of TTestParam in record order, with their keys, defaults and places in the files. The
// settings file and the test-data file walk this one list, so their field orders cannot drift apart.

#include <cstdint>
#include <span>
#include <string>

#include "TTestParam.h"

enum class TFieldKind { Text, Byte, Integer, TimeDisplay };

// Where a field stands in the head of a test-data file: not at all, in record order, or among the
// information texts that close the head.
enum class THeadPlace { None, InOrder, InfoText };

struct TRecordField {
    const char* name;  // also the Ruv.ini key
    TFieldKind kind;
    std::string TTestParam::*text = nullptr;
    std::uint8_t TTestParam::*byte = nullptr;
    std::int32_t TTestParam::*integer = nullptr;
    int breakNo = 0;  // TimeDisplay: k = 1..12
    std::size_t capacity = 0;  // Text: bytes kept
    std::int32_t defaultValue = 0;
    bool inSettings = true;
    THeadPlace head = THeadPlace::InOrder;
};

std::span<const TRecordField> RecordFields();

// The record as a first start with no settings file gives it.
TTestParam DefaultTestParam();

// Numeric value of a Byte, Integer or TimeDisplay field.
std::int32_t FieldNumber(const TTestParam& record, const TRecordField& field);
void SetFieldNumber(TTestParam& record, const TRecordField& field, std::int32_t value);
