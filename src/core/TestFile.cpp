#include "TestFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <new>

#include "platform/AtomicFile.h"
#include "FileReader.h"
#include "LittleEndian.h"
#include "ReadFailure.h"
#include "RecordFields.h"
#include "UDataCenter.h"
#include "WriteFailure.h"

namespace {

constexpr std::size_t kBufferCount = 15;
constexpr std::size_t kTextBytes = 1 + kShortTextBytes;  // length byte, then the characters

std::array<TByteBuffer*, kBufferCount> StoredBuffers()
{
    std::array<TByteBuffer*, kBufferCount> buffers{&gVoltData, &gCurrData, &gTravelData};
    for (int k = 1; k <= kBreakCount; ++k) buffers[static_cast<std::size_t>(2 + k)] = &gChanData[static_cast<std::size_t>(k)];
    return buffers;
}

// Visits the head's fields in file order: the record's fields in order, then the information texts.
template <typename Visit>
void ForEachHeadField(Visit visit)
{
    for (THeadPlace place : {THeadPlace::InOrder, THeadPlace::InfoText})
        for (const TRecordField& field : RecordFields())
            if (field.head == place) visit(field);
}

std::size_t FieldWidth(const TRecordField& field)
{
    switch (field.kind) {
    case TFieldKind::Text:
        return kTextBytes;
    case TFieldKind::Integer:
        return 4;
    case TFieldKind::Byte:
    case TFieldKind::TimeDisplay:
        break;
    }
    return 1;
}

void AppendHead(std::string& out, const TTestParam& record)
{
    ForEachHeadField([&](const TRecordField& field) {
        if (field.kind == TFieldKind::Text) {
            const std::string& text = record.*field.text;
            const std::size_t length = std::min(text.size(), kShortTextBytes);
            AppendByte(out, static_cast<std::uint8_t>(length));
            out.append(text, 0, length);
            out.append(kShortTextBytes - length, '\0');
        } else if (field.kind == TFieldKind::Integer) {
            AppendInt32(out, FieldNumber(record, field));
        } else {
            AppendByte(out, static_cast<std::uint8_t>(FieldNumber(record, field)));
        }
    });
}

void DecodeHead(const std::uint8_t* head, TTestParam& record)
{
    ForEachHeadField([&](const TRecordField& field) {
        if (field.kind == TFieldKind::Text) {
            const std::size_t length = std::min<std::size_t>(head[0], kShortTextBytes);
            record.*field.text = std::string(reinterpret_cast<const char*>(head + 1), length);
        } else if (field.kind == TFieldKind::Integer) {
            SetFieldNumber(record, field, Int32At(head));
        } else {
            SetFieldNumber(record, field, head[0]);
        }
        head += FieldWidth(field);
    });
}

// Reasons of a file that is there but not a sound test file.
constexpr const char* kEmptyFile = "文件是空的";
constexpr const char* kShorterThanTheHead = "文件太短，不是测试数据文件";
constexpr const char* kCutShort = "文件不完整，数据被截短";
constexpr const char* kNotATestFile = "文件格式不是测试数据文件";
constexpr const char* kNoMemory = "系统可用内存不够";

// The file's bytes of the test in memory; false (with Error) when a buffer is too long for its field.
bool EncodeTestFile(std::string& content, int* error)
{
    const auto buffers = StoredBuffers();
    std::size_t total = kTestFileHeadBytes;
    for (const TByteBuffer* buffer : buffers) {
        if (buffer->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            if (error != nullptr) *error = EFBIG;  // its length would not fit the file's field
            return false;
        }
        total += 4 + buffer->size();
    }
    content.clear();
    content.reserve(total);
    AppendHead(content, gTestParam);
    for (const TByteBuffer* buffer : buffers) {
        AppendInt32(content, static_cast<std::int32_t>(buffer->size()));
        content.append(reinterpret_cast<const char*>(buffer->data()), buffer->size());
    }
    return true;
}

// The writer failed: its errno, or EIO when it left none.
void KeepWriteError(int* error)
{
    if (error != nullptr) *error = FailedWriteErrno();
}

}  // namespace

bool SaveTestFile(const std::string& fileName, int* error)
{
    std::string content;
    if (!EncodeTestFile(content, error)) return false;
    errno = 0;
    if (WriteFileAtomically(fileName, content)) return true;
    KeepWriteError(error);
    return false;
}

int SaveNewTestFile(const std::vector<std::string>& fileNames, int* error)
{
    std::string content;
    if (!EncodeTestFile(content, error)) return -1;
    errno = 0;
    const int taken = WriteNewFileAtomically(fileNames, content);
    if (taken < 0) KeepWriteError(error);
    return taken;
}

bool LoadTestFile(const std::string& fileName, std::string* reason)
{
    const auto fail = [reason](std::string why) {
        if (reason != nullptr) *reason = std::move(why);
        return false;
    };
    TFileReader file(fileName);
    if (file.Error()) return fail(ReadFailureReason(file.ErrorNumber()));
    if (file.Remaining() == 0) return fail(kEmptyFile);
    // Reads Count bytes; a file that ends before them has the reason EarlyEnd.
    const auto readExact = [&](void* into, std::size_t count, const char* earlyEnd) {
        const TReadResult result = file.Read(into, count);
        if (result == TReadResult::Whole) return true;
        return fail(result == TReadResult::Error ? ReadFailureReason(file.ErrorNumber()) : earlyEnd);
    };

    std::array<std::uint8_t, kTestFileHeadBytes> head{};
    if (!readExact(head.data(), head.size(), kShorterThanTheHead)) return false;
    TTestParam record = gTestParam;  // the fields the file does not hold stay as they are
    DecodeHead(head.data(), record);

    std::array<TByteBuffer, kBufferCount> loaded;
    for (TByteBuffer& buffer : loaded) {
        std::uint8_t lengthBytes[4];
        if (!readExact(lengthBytes, sizeof lengthBytes, kCutShort)) return false;
        const std::int32_t length = Int32At(lengthBytes);
        if (length < 0) return fail(kNotATestFile);
        // A length past the end of the file is a short file, not a reason to allocate.
        if (static_cast<std::uint64_t>(length) > file.Remaining()) return fail(kCutShort);
        try {
            buffer.resize(static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            return fail(kNoMemory);
        }
        if (!readExact(buffer.data(), buffer.size(), kCutShort)) return false;
    }

    gTestParam = std::move(record);
    const auto buffers = StoredBuffers();
    for (std::size_t i = 0; i < kBufferCount; ++i) buffers[i]->swap(loaded[i]);
    return true;
}
