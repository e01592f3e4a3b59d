// Writes the twelve lamp bitmaps of the lamp widget: 16-colour BMP files, a pure green ($00FF00) lamp
// body with a few white highlight pixels and a grey (upper left) and black (lower right) outline, on a
// silver ($C0C0C0) ground. The framed ones ("B...") add a one-pixel white top/left and grey
// bottom/right frame; the borderless ones ("N...") let the ground reach the edges. The lamp widget
// recolours body and ground by flood fills, so the body and the ground must each be one 4-connected
// area, the centre pixel must be body, and the outline must keep them apart.
//
// Usage: tav-led-bitmaps FOLDER (the files in resources/leds are its output).

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The 16 colours of the classic palette, as (red, green, blue).
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
}};
constexpr std::uint8_t kBlack = 0, kSilver = 7, kGrey = 8, kLime = 10, kWhite = 15;

enum class TShape { Round, Square, Rectangle };

struct TLamp {
    const char* name;  // without the "B"/"N" of framed or borderless
    int width, height;
    TShape shape;
};

constexpr TLamp kLamps[] = {
    {"SM", 16, 16, TShape::Round},     {"LG", 22, 22, TShape::Round},
    {"SQSM", 16, 16, TShape::Square},  {"SQLG", 22, 22, TShape::Square},
    {"VT", 16, 22, TShape::Rectangle}, {"HZ", 22, 16, TShape::Rectangle},
};

using TPixels = std::vector<std::vector<std::uint8_t>>;  // [y][x], palette indexes

// Whether (x, y) lies in the lamp. Every shape keeps two pixels of ground to the edges (room for the
// frame and a ring of ground inside it), so the ground stays one area around the lamp.
bool InLamp(const TLamp& lamp, int x, int y)
{
    const int left = 2, top = 2, right = lamp.width - 3, bottom = lamp.height - 3;
    switch (lamp.shape) {
    case TShape::Round: {
        const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0, r = (right - left + 1) / 2.0;
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r - r / 2;
    }
    case TShape::Square:
        return x >= left && x <= right && y >= top && y <= bottom;
    case TShape::Rectangle: {
        // The long side takes the whole room, the short side half of it.
        const bool upright = lamp.height > lamp.width;
        const int across = upright ? lamp.width : lamp.height;
        const int margin = across / 4;
        return upright ? (x >= margin && x < lamp.width - margin && y >= top && y <= bottom)
                       : (y >= margin && y < lamp.height - margin && x >= left && x <= right);
    }
    }
    return false;
}

TPixels Draw(const TLamp& lamp, bool framed)
{
    TPixels px(static_cast<std::size_t>(lamp.height), std::vector<std::uint8_t>(static_cast<std::size_t>(lamp.width), kSilver));
    auto at = [&](int x, int y) -> std::uint8_t& { return px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; };
    const double cx = (lamp.width - 1) / 2.0, cy = (lamp.height - 1) / 2.0;
    for (int y = 0; y < lamp.height; ++y)
        for (int x = 0; x < lamp.width; ++x) {
            if (!InLamp(lamp, x, y)) continue;
            const bool upLeft = !InLamp(lamp, x - 1, y) || !InLamp(lamp, x, y - 1);
            const bool downRight = !InLamp(lamp, x + 1, y) || !InLamp(lamp, x, y + 1);
            if (!upLeft && !downRight)
                at(x, y) = kLime;
            else if (upLeft != downRight)
                at(x, y) = upLeft ? kGrey : kBlack;
            else  // a corner facing both ways: the diagonal through the centre decides
                at(x, y) = (x - cx) + (y - cy) < 0 ? kGrey : kBlack;
        }
    // The highlight: a short hook of white up and left of the centre, inside the body.
    const int hx = static_cast<int>(cx) - (lamp.width - 4) / 5, hy = static_cast<int>(cy) - (lamp.height - 4) / 5;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}})
        if (at(hx + dx, hy + dy) == kLime) at(hx + dx, hy + dy) = kWhite;
    if (framed) {
        for (int x = 0; x < lamp.width; ++x) {
            at(x, 0) = kWhite;
            at(x, lamp.height - 1) = kGrey;
        }
        for (int y = 0; y < lamp.height; ++y) {
            at(0, y) = kWhite;
            at(lamp.width - 1, y) = kGrey;
        }
        at(0, lamp.height - 1) = kGrey;  // the shadow owns the corner where both sides meet
    }
    return px;
}

void Put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A BMP of 4 bits a pixel: file header, info header, 16 palette entries, rows bottom-up, each padded to
// four bytes.
std::string Encode(const TPixels& px)
{
    const auto height = static_cast<std::uint32_t>(px.size());
    const auto width = static_cast<std::uint32_t>(px.front().size());
    const std::uint32_t rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t dataOffset = 14 + 40 + 16 * 4;
    const std::uint32_t dataBytes = rowBytes * height;
    std::string out;
    out += "BM";
    Put32(out, dataOffset + dataBytes);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);   // planes
    Put16(out, 4);   // bits a pixel
    Put32(out, 0);   // no compression
    Put32(out, dataBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 16);  // colours used
    Put32(out, 0);   // all of them important
    for (const auto& [r, g, b] : kPalette) {
        out += static_cast<char>(b);
        out += static_cast<char>(g);
        out += static_cast<char>(r);
        out += '\0';
    }
    for (std::uint32_t row = height; row-- > 0;) {
        std::string line(rowBytes, '\0');
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t index = px[row][x];
            line[x / 2] = static_cast<char>(line[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out += line;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const TLamp& lamp : kLamps)
        for (const bool framed : {true, false}) {
            const std::string file = folder + "/" + (framed ? "B" : "N") + lamp.name + ".bmp";
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << Encode(Draw(lamp, framed));
            if (!out.flush()) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
    return 0;
}
