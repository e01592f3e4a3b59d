/*
 * Checks that the password scramble maps each byte on its own and is undone by DecodePassword, and
 * that RegStringValue stores and reads a string value in an ini file under a scoped
 * XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/Password.h"
#include "platform/ScopedEnv.h"

namespace {

TEST(PasswordScramble, EachByteByItselfModulo256)
{
    struct TCase {
        std::uint8_t plain, scrambled;
    };
    // The pairs show the map wraps around modulo 256, as 0x10 and 0x11 land on 0x00 and 0xFF.
    for (const TCase& c : {TCase{0x10, 0x00}, TCase{0x11, 0xFF}, TCase{'6', 0x26}, TCase{0xEE, 0xFE}}) {
        std::string text(1, static_cast<char>(c.plain));
        EncodePassword(text, 1);
        EXPECT_EQ(static_cast<std::uint8_t>(text[0]), c.scrambled) << int(c.plain);
        DecodePassword(text, 1);
        EXPECT_EQ(static_cast<std::uint8_t>(text[0]), c.plain);
    }

    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string text = all;
    // All 256 byte values round-trip, so decoding inverts encoding for every byte.
    EncodePassword(text, 256);
    EXPECT_NE(text, all);
    DecodePassword(text, 256);
    EXPECT_EQ(text, all);
}

TEST(PasswordScramble, OnlyTheFirstLenBytesChange)
{
    std::string text = "6093";
    EncodePassword(text, 2);
    EXPECT_EQ(text.substr(2), "93");
    EXPECT_NE(text.substr(0, 2), "60");
    std::string shortText = "ab";
    EncodePassword(shortText, 100);  // no further than the end
    DecodePassword(shortText, 100);
    EXPECT_EQ(shortText, "ab");
    // A negative length changes nothing.
    EncodePassword(shortText, -1);
    EXPECT_EQ(shortText, "ab");
}

class RegistryValueTest : public CoreFixture {
protected:
    // Redirects the configuration root into the temporary folder for the fixture's lifetime.
    TScopedEnv config_{"XDG_CONFIG_HOME", Path("config")};
};

TEST_F(RegistryValueTest, StoredPasswordComesBack)
{
    std::string value = "unchanged";
    // Reading an absent value empties the string instead of leaving it as it was.
    RegStringValue(kPasswordKey, kPasswordValue, value, false);
    EXPECT_EQ(value, "");  // no value yet

    // A backslash, CR LF and a byte above 0x7F check that the stored text comes back byte for
    // byte.
    std::string scrambled = "pass\\word\r\n\x81";
    EncodePassword(scrambled, static_cast<int>(scrambled.size()));
    RegStringValue(kPasswordKey, kPasswordValue, scrambled, true);
    EXPECT_TRUE(std::filesystem::exists(Path("config/ORLO/TAV.ini")));

    std::string read;
    RegStringValue(kPasswordKey, kPasswordValue, read, false);
    EXPECT_EQ(read, scrambled);
    DecodePassword(read, static_cast<int>(read.size()));
    EXPECT_EQ(read, "pass\\word\r\n\x81");
}

TEST_F(RegistryValueTest, KeyThatCannotBeOpenedChangesNothing)
{
    std::string value = "kept";
    // Keys that climb out with .. are refused: a read leaves the value, and a write creates no
    // file.
    RegStringValue("SOFTWARE\\..\\..\\etc", "x", value, false);
    EXPECT_EQ(value, "kept");
    RegStringValue("SOFTWARE\\..\\escape", "x", value, true);
    EXPECT_FALSE(std::filesystem::exists(Path("escape.ini")));

    std::filesystem::create_directories(Path("config/ORLO/TAV.ini"));  // something unreadable in its place
    RegStringValue(kPasswordKey, kPasswordValue, value, false);
    EXPECT_EQ(value, "kept");
}

}  // namespace
