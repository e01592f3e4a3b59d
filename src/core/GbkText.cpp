#include "GbkText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <stdexcept>

namespace {

class TConverter {
public:
    TConverter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv lacks code page 936");
    }
    ~TConverter() { iconv_close(cd_); }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    // Converts In; at each sequence iconv refuses, SkipBad tells how many input bytes to pass over and
    // Replacement is written in their place.
    template <typename SkipBad>
    std::string Convert(std::string_view in, std::string_view replacement, SkipBad skipBad, std::size_t* invalid)
    {
        std::string out;
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t written = 0;
        std::size_t bad = 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (srcLeft > 0) {
            char* dst = out.data() + written;
            std::size_t dstLeft = out.size() - written;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            written = out.size() - dstLeft;
            if (rc != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (cut short at the end): replace and go on after the bad sequence.
            const std::size_t skip = std::min(skipBad(std::string_view(src, srcLeft)), srcLeft);
            src += skip;
            srcLeft -= skip;
            ++bad;
            out.resize(written);
            out += replacement;
            written = out.size();
            out.resize(written + srcLeft * 2 + 16);
        }
        out.resize(written);
        if (invalid != nullptr) *invalid = bad;
        return out;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence starting In when it is well formed, else 1.
std::size_t Utf8SequenceLength(std::string_view in)
{
    const auto b = static_cast<std::uint8_t>(in[0]);
    const std::size_t length = b < 0xC2 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 1;
    if (length > in.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<std::uint8_t>(in[i]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk, std::size_t* invalid)
{
    thread_local TConverter converter("UTF-8", "CP936");
    return converter.Convert(gbk, "\xEF\xBF\xBD", [](std::string_view) { return std::size_t{1}; }, invalid);
}

std::string Utf8ToGbk(std::string_view utf8, std::size_t* invalid)
{
    thread_local TConverter converter("CP936", "UTF-8");
    return converter.Convert(utf8, "?", Utf8SequenceLength, invalid);
}

std::string CutGbk(std::string_view gbk, std::size_t limit)
{
    // A byte from 0x81 up opens a two-byte character; a lone one at the end counts as one byte.
    std::size_t end = 0;
    while (end < gbk.size()) {
        const std::size_t width = static_cast<unsigned char>(gbk[end]) >= 0x81 && end + 1 < gbk.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return std::string(gbk.substr(0, end));
}
