/*
 * Tests TIniFile by writing values, serialising them with Text() and reading them back from a new
 * object built on that text. Values must survive byte for byte, including GBK bytes whose trail is
 * a backslash. Only line breaks, and the byte 0xFF that marks them, are encoded, and values with
 * blanks at their ends are quoted. Files from other writers read with case-insensitive names, and
 * writing changes only the lines it must.
 */
#include <gtest/gtest.h>

#include "platform/IniFile.h"

namespace {

TEST(IniFile, ValuesComeBackByteForByte)
{
    // The length 8 keeps the NUL inside the value; the 0x81 cases put a lead byte before CR,
    // before a backslash, or at the very end.
    const std::string cases[] = {
        "",
        "plain",
        "line one\r\nline two\nthree\r",
        "C:\\Data\\new\\",
        "\\r is not a line break",
        "  leading and trailing  ",
        "\ttab\t",
        "\"quoted\"",
        "'single'",
        "\"",
        "a=b=c",
        std::string("nul\0byte", 8),
        "\xE5\x5C" "n",           // a GBK character whose trail byte is a backslash, then n
        "\xE5\x5C\r\n",           // the same before a line break
        "\x81\r",                 // a lead byte without its trail byte, then CR
        "\x81\\n",                // a lead byte before a literal backslash
        "end in lead \x81",
        "\x80\xFF\x7F",
        "[not a section]",
        "; not a comment",
    };
    for (const std::string& value : cases) {
        TIniFile ini;
        ini.WriteString("S", "Key", value);
        // A second key written after Key shows that the encoded value neither swallows nor breaks
        // the next line.
        ini.WriteString("S", "After", "x");
        // Reading from a fresh object built on Text() proves that the serialised form carries the
        // value, not state kept in memory.
        const TIniFile reread(ini.Text());
        EXPECT_EQ(reread.ReadString("S", "Key", "missing"), value) << ini.Text();
        EXPECT_EQ(reread.ReadString("S", "After", "missing"), "x") << ini.Text();
    }
}

TEST(IniFile, TextsAreWrittenAsTheyAreAndOnlyLineBreaksAreMarked)
{
    const struct {
        const char* what;
        std::string value;
        std::string line;
    } cases[] = {
        {"Chinese text with a backslash trail byte", "\xB2\xE2\xCA\xD4\xE5\x5C", "Name=\xB2\xE2\xCA\xD4\xE5\x5C"},  // 测试錦
        {"a Windows path", "D:\\new\\x", "Name=D:\\new\\x"},
        {"control bytes", "a\tb\x01", "Name=a\tb\x01"},
        {"line breaks", "one\r\ntwo\n", "Name=one\xFFr\xFFntwo\xFFn"},
        {"the marker byte itself", "\xFFr", "Name=\xFF\xFFr"},
        {"blanks at the ends", " x ", "Name=\" x \""},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.WriteString("Common", "Name", c.value);
        EXPECT_EQ(ini.Text(), "[Common]\r\n" + c.line + "\r\n") << c.what;
    }
}

// Files of earlier versions and other writers hold texts exactly as typed: a backslash is only a
// backslash, and a byte 0xFF not followed by a mark letter stands for itself.
TEST(IniFile, ReadsFilesOfOtherWriters)
{
    // Backslashes here are plain bytes, a 0xFF not followed by a mark letter is kept, and Dup
    // appears twice.
    const TIniFile ini("[common]\n"
                       "  KEY1 =  spaced value  \r\n"
                       "Key2=\"  kept blanks \"\r\n"
                       "Path=D:\\new\\r\\x41\r\n"
                       "Escaped=a\\\\b\\n\r\n"
                       "Lone=\xFF\xFFx\xFF\r\n"
                       "Euro=\x80\xA1\xA1\r\n"
                       "Dup=first\n"
                       "Dup=second\n"
                       "[Other]\n"
                       "Key1=other\n");
    EXPECT_EQ(ini.ReadString("Common", "key1", ""), "spaced value");
    EXPECT_EQ(ini.ReadString("COMMON", "Key2", ""), "  kept blanks ");
    EXPECT_EQ(ini.ReadString("Common", "Path", ""), "D:\\new\\r\\x41");
    EXPECT_EQ(ini.ReadString("Common", "Escaped", ""), "a\\\\b\\n");
    EXPECT_EQ(ini.ReadString("Common", "Lone", ""), "\xFFx\xFF");
    EXPECT_EQ(ini.ReadString("Common", "Euro", ""), "\x80\xA1\xA1");
    // Of two lines with one key, the first wins.
    EXPECT_EQ(ini.ReadString("Common", "Dup", ""), "first");
    EXPECT_EQ(ini.ReadString("Other", "Key1", ""), "other");
    EXPECT_EQ(ini.ReadString("Common", "Missing", "fallback"), "fallback");
    std::string value = "unchanged";
    // The overload that takes an output value returns false and leaves that value alone when the
    // section is missing.
    EXPECT_FALSE(ini.ReadString("Nowhere", "Key1", value));
    EXPECT_EQ(value, "unchanged");
}

TEST(IniFile, WritingKeepsEverythingElseInPlace)
{
    TIniFile ini("; header comment\n"
                 "[Common]\n"
                 "Unknown=1\n"
                 "KEY=old\n"
                 "\n"
                 "[Other]\n"
                 "x=y\n");
    // KEY matches case-insensitively and is replaced in place, taking the new spelling.
    ini.WriteString("Common", "key", "new");
    ini.WriteString("Common", "Added", "2");
    ini.WriteString("Third", "z", "3");
    // Added goes after the section's last key, before its blank line, and the new section goes at
    // the end; every line ends in CRLF.
    EXPECT_EQ(ini.Text(), "; header comment\r\n"
                          "[Common]\r\n"
                          "Unknown=1\r\n"
                          "key=new\r\n"
                          "Added=2\r\n"
                          "\r\n"
                          "[Other]\r\n"
                          "x=y\r\n"
                          "[Third]\r\n"
                          "z=3\r\n");
}

}  // namespace
