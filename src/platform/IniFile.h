#pragma once
// A small profile (INI) file in memory: sections of "key=value" lines. Section and key names are
// compared without regard to ASCII case. Text bytes pass through unconverted (the settings are GBK).
// Everything the program does not touch (unknown keys, other sections, comments, their order) is
// written back as it was read; lines end in CR LF.
//
// Values are written and read as they are, as Windows profile files keep them, so a file of an
// earlier version ("D:\new") reads back unchanged. Only what one line cannot hold is marked, with the
// byte 0xFF, which GBK never uses and so no earlier text contains:
// - CR and LF inside a value are written as 0xFF 'r' and 0xFF 'n', and a 0xFF of the value as 0xFF 0xFF;
//   a 0xFF followed by anything else is read as it stands;
// - a value with leading or trailing blanks, or one already wrapped in matching quotes, is wrapped
//   in double quotes (readers strip one matching pair, as Windows profile readers do).

#include <string>
#include <string_view>
#include <vector>

class TIniFile {
public:
    TIniFile() = default;
    explicit TIniFile(std::string_view text);

    // The whole file as text, each line ended by CR LF.
    std::string Text() const;

    // Value of Key in Section; false (Value unchanged) when there is no such key.
    bool ReadString(std::string_view section, std::string_view key, std::string& value) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Sets Key in Section, replacing the first line of that key or adding one at the end of the section
    // (the section is added at the end of the file when missing).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    static std::string EncodeValue(std::string_view value);
    static std::string DecodeValue(std::string_view stored);

private:
    struct TLine {
        std::string raw;
        std::string key;  // empty for comments, blank lines and anything without "="
        std::string value;  // stored form, blanks trimmed
    };
    struct TSection {
        std::string name;
        std::string header;
        std::vector<TLine> lines;
    };

    // The first line of Key in a section named Section, in a const or a changeable file.
    template <typename Self>
    static auto Find(Self& self, std::string_view section, std::string_view key) -> decltype(&self.preamble_[0]);

    std::vector<TLine> preamble_;  // lines before the first section
    std::vector<TSection> sections_;
};
