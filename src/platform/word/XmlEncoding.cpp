#include "XmlEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <memory>

namespace {

struct TMark {
    std::string_view bytes;
    const char* encoding;
    std::size_t length;  // of the mark, which is no part of the text; 0 for the start of a declaration
};

// Byte order marks, and the start "<?" of a declaration without one, of the encodings in which "<?xml"
// is not ASCII's bytes (XML 1.0, appendix F). UTF-32LE's mark begins with UTF-16LE's, so it comes first.
constexpr TMark kMarks[] = {
    {{"\x00\x00\xFE\xFF", 4}, "UTF-32BE", 4}, {{"\xFF\xFE\x00\x00", 4}, "UTF-32LE", 4}, {{"\xFE\xFF", 2}, "UTF-16BE", 2},
    {{"\xFF\xFE", 2}, "UTF-16LE", 2},         {{"\xEF\xBB\xBF", 3}, "UTF-8", 3},        {{"\x00\x00\x00<", 4}, "UTF-32BE", 0},
    {{"<\x00\x00\x00", 4}, "UTF-32LE", 0},    {{"\x00<\x00?", 4}, "UTF-16BE", 0},       {{"<\x00?\x00", 4}, "UTF-16LE", 0},
};

constexpr std::string_view kDeclarationStart = "<?xml";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// XML's EncName, [A-Za-z] ([A-Za-z0-9._] | '-')*, bounded: no name of iconv's options ("//IGNORE")
// nor pages of text get to iconv or into a message.
bool IsEncodingName(std::string_view name)
{
    const auto inName = [](char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'; };
    return !name.empty() && name.size() <= 40 && IsLetter(name.front()) && std::all_of(name.begin(), name.end(), inName);
}

// The name that the declaration at the start of Text gives in encoding="...", empty when there is no
// declaration or it names no encoding; false when the name is none of XML's.
bool DeclaredEncoding(std::string_view text, std::string& name)
{
    name.clear();
    if (text.size() <= kDeclarationStart.size() || !text.starts_with(kDeclarationStart) || !IsBlank(text[kDeclarationStart.size()]))
        return true;
    const std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos || !IsBlank(declaration[at - 1])) return true;
    at += 8;
    const auto skipBlanks = [&] {
        while (at < declaration.size() && IsBlank(declaration[at])) ++at;
    };
    skipBlanks();
    if (at >= declaration.size() || declaration[at] != '=') return false;
    ++at;
    skipBlanks();
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return false;
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return false;
    const std::string_view declared = declaration.substr(at + 1, end - at - 1);
    if (!IsEncodingName(declared)) return false;
    name = declared;
    return true;
}

struct TIconvClose {
    void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
};

// Text in Encoding converted into Utf8: None, UnknownEncoding or WrongEncoding.
TRefusalKind ConvertToUtf8(std::string_view text, const std::string& encoding, std::string& utf8)
{
    const iconv_t opened = iconv_open("UTF-8", encoding.c_str());
    if (opened == reinterpret_cast<iconv_t>(-1)) return TRefusalKind::UnknownEncoding;
    const std::unique_ptr<void, TIconvClose> converter(opened);
    utf8.assign(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());  // iconv's prototype; it only reads there
    std::size_t inLeft = text.size();
    std::size_t written = 0;
    for (;;) {
        char* out = utf8.data() + written;
        std::size_t outLeft = utf8.size() - written;
        const std::size_t result = iconv(opened, &in, &inLeft, &out, &outLeft);
        written = utf8.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) {  // a sequence that is none of the encoding's, or one cut short at the end
            utf8.clear();
            return TRefusalKind::WrongEncoding;
        }
        utf8.resize(utf8.size() * 2);
    }
    utf8.resize(written);
    return TRefusalKind::None;
}

}  // namespace

TRefusalKind XmlTextInUtf8(std::string_view text, std::string& utf8, std::string& encoding)
{
    utf8.clear();
    const auto mark = std::find_if(std::begin(kMarks), std::end(kMarks), [text](const TMark& m) { return text.starts_with(m.bytes); });
    if (mark != std::end(kMarks)) {
        encoding = mark->encoding;
        text.remove_prefix(mark->length);
    } else if (!DeclaredEncoding(text, encoding)) {
        return TRefusalKind::NotXml;
    } else if (encoding.empty()) {
        encoding = "UTF-8";
    }
    // Also UTF-8 goes through iconv, which tells its bytes as well as those of any other encoding.
    if (const TRefusalKind converted = ConvertToUtf8(text, encoding, utf8); converted != TRefusalKind::None) return converted;
    // A name of UTF-16 in a declaration of ASCII's bytes converts, but not to a declaration.
    if (mark == std::end(kMarks) && text.starts_with(kDeclarationStart) && !std::string_view(utf8).starts_with(kDeclarationStart)) {
        utf8.clear();
        return TRefusalKind::WrongEncoding;
    }
    return TRefusalKind::None;
}
