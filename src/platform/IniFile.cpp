/*
 * Parses profile text into a preamble and sections whose lines each keep their raw text, so Text
 * writes back unchanged every line that WriteString never replaced. Find scans sections in file
 * order for the first line of a key and serves both the const reader and the writer. Values stay
 * in stored form in memory; EncodeValue marks line breaks and 0xFF with 0xFF escapes and adds
 * quotes where blanks or a quote pair would be lost, and DecodeValue undoes both when reading.
 */
#include "IniFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII A to Z are folded, so bytes of GBK text compare exactly as they are.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// GBK never uses this byte, so no text of an earlier version can be mistaken for a marked line break.
constexpr char kMark = '\xFF';

bool IsQuotedPair(std::string_view s)
{
    // A lone quote character is not a pair: the size check keeps "\"" from being stripped to
    // nothing.
    return s.size() >= 2 && s.front() == s.back() && (s.front() == '"' || s.front() == '\'');
}

}  // namespace

std::string TIniFile::EncodeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == '\r' || c == '\n' || c == kMark) {
            out += kMark;
            // For example "a\nb" is stored as 'a', 0xFF, 'n', 'b'.
            out += c == '\r' ? 'r' : c == '\n' ? 'n' : kMark;
        } else {
            out += c;
        }
    }
    // Quoting tests the escaped form; " x" becomes "\" x\"", and "'a'" becomes "\"'a'\"", which
    // DecodeValue strips back to 'a' in single quotes. An empty value is never quoted.
    if (!out.empty() && (IsBlank(out.front()) || IsBlank(out.back()) || IsQuotedPair(out))) out = '"' + out + '"';
    return out;
}

std::string TIniFile::DecodeValue(std::string_view stored)
{
    stored = Trim(stored);
    // Only one outer pair is removed, so a value that was itself quoted comes back with its own
    // quotes.
    if (IsQuotedPair(stored)) stored = stored.substr(1, stored.size() - 2);
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // At the end next is '\0', so a trailing lone 0xFF is copied as it stands.
        const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
        if (stored[i] == kMark && (next == 'r' || next == 'n' || next == kMark)) {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : kMark;
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

TIniFile::TIniFile(std::string_view text)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a newline is still parsed, and text ending in '\n' adds no empty
        // line because the loop stops when nothing is left.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Dropping the CR makes LF and CR LF files parse alike.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view trimmed = Trim(raw);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // Without ']' the name is everything after '['; "[ Main ]" gives the name "Main" while
            // the header keeps the raw line.
            sections_.push_back({std::string(Trim(trimmed.substr(1, close == std::string_view::npos ? close : close - 1))),
                                 std::string(raw), {}});
            continue;
        }
        TLine line{std::string(raw), {}, {}};
        const auto eq = raw.find('=');
        // Trimmed is not empty here because raw holds '='; lines starting with ';' stay keyless
        // comments even when they contain '='.
        if (eq != std::string_view::npos && trimmed.front() != ';') {
            line.key = Trim(raw.substr(0, eq));
            line.value = Trim(raw.substr(eq + 1));
        }
        (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
    }
}

std::string TIniFile::Text() const
{
    std::string out;
    // Every line, the last included, gets CR LF, so a file read without a final newline is written
    // with one.
    for (const TLine& line : preamble_) out += line.raw + "\r\n";
    for (const TSection& section : sections_) {
        out += section.header + "\r\n";
        for (const TLine& line : section.lines) out += line.raw + "\r\n";
    }
    return out;
}

template <typename Self>
auto TIniFile::Find(Self& self, std::string_view section, std::string_view key) -> decltype(&self.preamble_[0])
{
    // Sections of the same name are all searched, so a key found only in a later duplicate section
    // is still returned.
    for (auto& s : self.sections_) {
        if (!SameName(s.name, section)) continue;
        for (auto& line : s.lines)
            if (!line.key.empty() && SameName(line.key, key)) return &line;
    }
    return nullptr;
}

bool TIniFile::ReadString(std::string_view section, std::string_view key, std::string& value) const
{
    const TLine* line = Find(*this, section, key);
    if (line == nullptr) return false;
    value = DecodeValue(line->value);
    return true;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    // ReadString leaves the copied fallback untouched when the key is missing.
    std::string value(fallback);
    ReadString(section, key, value);
    return value;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string stored = EncodeValue(value);
    std::string raw(key);
    raw += '=';
    raw += stored;
    // The new line is built as "key=stored" with no blanks, so a replaced line loses its earlier
    // spacing and any text after the value.
    TLine fresh{std::move(raw), std::string(key), stored};
    // Only the first line of the key is replaced; later duplicates stay as they were.
    if (TLine* line = Find(*this, section, key)) {
        *line = std::move(fresh);
        return;
    }
    TSection* target = nullptr;
    for (TSection& s : sections_)
        if (SameName(s.name, section)) {
            target = &s;
            break;
        }
    if (target == nullptr) {
        std::string header(1, '[');
        header += section;
        header += ']';
        target = &sections_.emplace_back(TSection{std::string(section), std::move(header), {}});
    }
    // New keys go after the section's last non-blank line, so a blank separator stays a separator.
    auto at = target->lines.end();
    while (at != target->lines.begin() && Trim((at - 1)->raw).empty()) --at;
    // With lines "a=1" and a blank one, the new "k=v" goes between them, keeping the blank last.
    target->lines.insert(at, std::move(fresh));
}
