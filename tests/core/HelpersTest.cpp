/*
 * Checks the pure string helpers, fixed-point parsing and GBK/UTF-8 conversion as plain tests, and
 * the report template lookup through CoreFixture, which supplies the program folder and catches
 * the message that lookup shows.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/FixedPoint.h"
#include "core/GbkText.h"
#include "core/ReportTemplate.h"
#include "core/StringHelpers.h"

namespace {

TEST(StringHelpers, AddBackslashRightStrLeftStr)
{
    EXPECT_EQ(AddBackslash("/data"), "/data/");
    EXPECT_EQ(AddBackslash("/data/"), "/data/");
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(RightStr(".ruv", 3), "ruv");
    EXPECT_EQ(RightStr("ab", 7), "ab");
    EXPECT_EQ(RightStr("ab", 0), "");
    // A zero or negative count yields an empty string rather than failing.
    EXPECT_EQ(RightStr("ab", -2), "");
    EXPECT_EQ(LeftStr("abc", 7), "abc");
    EXPECT_EQ(LeftStr("abc", 2), "ab");
    EXPECT_EQ(LeftStr("abc", -1), "");
}

TEST(FixedPoint, DigitsAndPoints)
{
    struct TCase {
        const char* text;
        std::int32_t value, scale;
    };
    // The scale is ten to the number of fraction digits kept; later points are skipped and the
    // first other character ends the number. In "214748364.8" the extra digit would make
    // 2147483648, past the 32-bit limit, so it is dropped and the scale stays 1; the scale itself
    // stops at 1000000000.
    const TCase cases[] = {
        {"12.5", 125, 10},
        {"7", 7, 1},
        {"1.2.3", 123, 100},
        {"12a5", 12, 1},
        {"abc", 0, 1},
        {"", 0, 1},
        {".5", 5, 10},
        {"2147483647", 2147483647, 1},
        // Beyond 32 bits: the fraction loses digits, never its size.
        {"3.14159265358979", 314159265, 100000000},
        {"214748364.8", 214748364, 1},
        {"214748364.80", 214748364, 1},
        {"0.00000000001", 0, 1000000000},
        // A whole part that 32 bits cannot hold is the largest value.
        {"99999999999", 2147483647, 1},
        {"99999999999.5", 2147483647, 1},
    };
    for (const TCase& c : cases) {
        // Preset to -1 so each case proves the parser writes the scale.
        std::int32_t scale = -1;
        EXPECT_EQ(ParseFixedPoint(c.text, scale), c.value) << c.text;
        EXPECT_EQ(scale, c.scale) << c.text;
    }
}

TEST(GbkText, ConvertsBothWays)
{
    const std::string gbk = "\xB2\xE2\xCA\xD4 A1";  // 测试 A1
    // Preset to 9 so the expected 0 shows the count is assigned, not added to.
    std::size_t invalid = 9;
    EXPECT_EQ(GbkToUtf8(gbk, &invalid), "测试 A1");
    EXPECT_EQ(invalid, 0u);
    EXPECT_EQ(Utf8ToGbk("测试 A1", &invalid), gbk);
    EXPECT_EQ(invalid, 0u);
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(GbkText, BadInputIsReplacedAndCountedNeverDropped)
{
    struct TCase {
        const char* name;
        std::string in;
        bool fromGbk;
        std::string out;
        std::size_t invalid;
    };
    // GBK input gives the replacement character for each bad byte and UTF-8 input gives '?'; a
    // lead byte followed by a space does not swallow the space, and each byte of broken UTF-8
    // counts once.
    const TCase cases[] = {
        {"lone lead byte at the end", "ab\x81", true, "ab\xEF\xBF\xBD", 1},
        {"lead byte before a space", "\x81 \xB2\xE2", true, "\xEF\xBF\xBD \xE6\xB5\x8B", 1},
        {"0xFF", "x\xFFy", true, "x\xEF\xBF\xBDy", 1},
        {"Hangul", "A가B", false, "A?B", 1},
        {"emoji", "😀测", false, "?\xB2\xE2", 1},
        {"broken UTF-8", "a\xFF\xC3z", false, "a??z", 2},
        {"cut UTF-8 at the end", "a\xE6\xB5", false, "a??", 2},
    };
    for (const TCase& c : cases) {
        std::size_t invalid = 0;
        EXPECT_EQ(c.fromGbk ? GbkToUtf8(c.in, &invalid) : Utf8ToGbk(c.in, &invalid), c.out) << c.name;
        EXPECT_EQ(invalid, c.invalid) << c.name;
    }
}

TEST(GbkText, LongTextsConvertWhole)
{
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "断路器x";
    const std::string gbk = Utf8ToGbk(utf8);
    // Each repeat is three two-byte GBK characters plus 'x', seven bytes, so 35000 bytes means
    // nothing was cut.
    EXPECT_EQ(gbk.size(), 5000u * 7);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

class ReportTemplateTest : public CoreFixture {};

TEST_F(ReportTemplateTest, PathWhenPresentMessageWhenMissing)
{
    EXPECT_EQ(GetReportTemplatePath(), "");
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_EQ(messages_.Messages()[0].text, "系统数据已遭到破坏！\r\r请重新安装系统！");
    EXPECT_EQ(messages_.Messages()[0].icon, TMsgIcon::Warning);
    EXPECT_EQ(messages_.Messages()[0].caption, "TavmeterV1.2");

    std::filesystem::create_directory(Path("Model"));
    WriteBytes(Path("Model/Model.pat"), "doc");
    // Cleared so only the second lookup's messages are counted.
    messages_.Clear();
    EXPECT_EQ(GetReportTemplatePath(), Path("Model/Model.pat"));
    EXPECT_TRUE(messages_.Messages().empty());
}

}  // namespace
