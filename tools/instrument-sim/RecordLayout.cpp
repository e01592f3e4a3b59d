/*
 * Builds part 0 of a stored record: a 'K' mark, the name's codes, one-byte parameter values at the
 * offsets of RecordParameterSlots, then twelve 256-byte contact blocks from offset 119, with a sum
 * appended last. Each contact block is a run-length list from ContactRunBlock.
 */
#include "RecordLayout.h"

#include <stdexcept>

#include "CharacterCode.h"

namespace sim {

namespace {

constexpr std::size_t kNameAt = 3;
constexpr std::size_t kContactBlocksAt = 119;
constexpr std::size_t kContactBlockSize = 256;
constexpr std::size_t kContactRunEntries = 64;

}  // namespace

const std::array<TParameterSlot, kRecordParameterCount>& RecordParameterSlots()
{
    // Offsets run from 27 to 117 in steps of two, so the last slot ends at 118, just before the
    // contact blocks.
    static const std::array<TParameterSlot, kRecordParameterCount> slots = {{
        {27, "iM3TestTime"},          {29, "iM3TestEntry"},          {31, "iTouchType"},
        {33, "iMinRes"},              {35, "iMaxRes"},               {37, "iMinCRes"},
        {39, "iMaxCRes"},             {41, "iFixedParam"},           {43, "iTestResLength"},
        {45, "iTestResDistance"},     {47, "iResSetup"},             {49, "iTrigModeVoltage"},
        {51, "iTrigVoltage"},         {53, "iTrigModeCurrent"},      {55, "iTrigCurrent"},
        {57, "iTrigModeSensor"},      {59, "iTrigModeCloseOpen"},    {61, "iTimeDisplay1"},
        {63, "iTimeDisplay2"},        {65, "iTimeDisplay3"},         {67, "iTimeDisplay4"},
        {69, "iParamDisplay"},        {71, "iSwitchTimeDisplay"},    {73, "iCloseOpenTimeDisplay"},
        {75, "iAllDistanceDisplay"},  {77, "iOpenDistanceDisplay"},  {79, "iOverDistanceDisplay"},
        {81, "iExcessDistanceDisplay"}, {83, "iReboundDistanceDisplay"}, {85, "iSpeedDisplay"},
        {87, "iMaxSpeedDisplay"},     {89, "iHeFenDian"},            {91, "iChaoCheng"},
        {93, "iCloseVMode"},          {95, "iClosePreS"},            {97, "iCloseStartPer"},
        {99, "iOpenVMode"},           {101, "iOpenLastS"},           {103, "iOpenEndPer"},
        {105, "iMaxSpeedMode"},       {107, "iOperateMode"},         {109, "iCloseTime"},
        {111, "iOpenTime"},           {113, "iHFSetup"},             {115, "iCloseOpenDelay"},
        {117, "iOpenCloseDelay"},
    }};
    return slots;
}

std::array<std::uint8_t, 256> ContactRunBlock(const std::vector<std::uint8_t>& samples)
{
    std::vector<std::pair<std::size_t, std::uint8_t>> runs;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (i == 0 || samples[i] != samples[i - 1]) runs.emplace_back(i, samples[i]);
    // No samples still give one run of value 0 at index 0.
    if (runs.empty()) runs.emplace_back(0, 0);
    // At most 63 runs are kept, leaving the 64th entry for the closing mark; later changes are
    // lost.
    if (runs.size() > kContactRunEntries - 1) runs.resize(kContactRunEntries - 1);
    // The closing entry repeats the last start with value 0: samples {0,0,1,1,1,0} give (0,0),
    // (2,1), (5,0) and the mark (5,0).
    runs.emplace_back(runs.back().first, 0);
    std::array<std::uint8_t, 256> block{};
    for (std::size_t j = 0; j < runs.size(); ++j) {
        // Four bytes per entry: the start index low byte first, only its low 16 bits kept, then
        // the value and a zero byte.
        block[4 * j] = static_cast<std::uint8_t>(runs[j].first & 0xFF);
        block[4 * j + 1] = static_cast<std::uint8_t>((runs[j].first >> 8) & 0xFF);
        block[4 * j + 2] = runs[j].second;
    }
    return block;
}

TSimBytes BuildRecordHeader(const std::string& name, const TRecordValues& values,
                            const std::array<std::vector<std::uint8_t>, 12>& contacts)
{
    // Zero-filled, one byte short of kRecordHeaderSize before AppendSum extends it.
    TSimBytes part(kRecordHeaderSize - 1, 0);
    part[0] = 'K';
    const TNameCodes codes = EncodeName(name);
    // Name codes go at offsets 3, 5, 7 and on; the bytes between stay zero.
    for (std::size_t i = 0; i < codes.size(); ++i) part[kNameAt + 2 * i] = codes[i];

    std::size_t placed = 0;
    for (const TParameterSlot& slot : RecordParameterSlots()) {
        const auto value = values.find(slot.field);
        if (value == values.end()) continue;
        // The value fills one byte at the slot's offset; the slot's second byte stays zero.
        part[slot.offset] = value->second;
        ++placed;
    }
    // A key of values that names no slot throws.
    if (placed != values.size()) throw std::invalid_argument("a record value names no parameter of part 0");

    for (std::size_t k = 0; k < contacts.size(); ++k) {
        const auto block = ContactRunBlock(contacts[k]);
        std::copy(block.begin(), block.end(), part.begin() + static_cast<std::ptrdiff_t>(kContactBlocksAt + kContactBlockSize * k));
    }
    AppendSum(part);
    return part;
}

}  // namespace sim
