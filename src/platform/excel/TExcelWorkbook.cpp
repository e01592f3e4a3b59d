/*
 * Collects a one-sheet workbook in memory and writes it through libxlsxwriter only at Save.
 * TExcelSheet's setters record texts, borders, row fonts, merges and pictures in maps and vectors
 * keyed by 1-based row and column. Create makes a work folder and a library workbook whose file
 * and temporaries live in it, all held by TImpl, whose destructor frees the workbook and removes
 * the folder. Save turns the recorded state into library calls, sharing one library format among
 * cells of equal look, then closes the workbook and reads the written file back. A workbook saves
 * once, since closing it ends the library's handle.
 */
#include "TExcelWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/AtomicFile.h"

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kDefaultRowHeight = 15.0;  // points, the standard row of an 11-point font
constexpr double kPointsPerInch = 72.0;

// The height Excel gives a row for its largest type: 1.3 lines of it, in whole pixels.
double RowHeightFor(double fontSize)
{
    // For an 11-point font, 14.3 points are 19.07 pixels, rounded up to 20, which is 15 points,
    // the default; a 20-point font gives 34.67, so 35 pixels or 26.25 points. The small
    // subtraction keeps a product that is whole in exact arithmetic, such as 26 pixels for 15
    // points, from rounding up to 27 through floating error.
    const double pixels = std::ceil(fontSize * 1.3 * kPixelsPerPoint - 1e-9);
    return std::max(kDefaultRowHeight, pixels / kPixelsPerPoint);
}

// Reads one cell name into a 1-based row and column, letters in base 26 with A as 1: "AB12" gives
// column 1*26+2 = 28 and row 12. Fails on no letters, more than three letters, no digits, anything
// after the digits, row 0, or a row or column past the library's limits; the loop guards stop
// before int can overflow.
bool ParseCell(std::string_view text, int& row, int& column)
{
    std::size_t i = 0;
    column = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && column <= LXW_COL_MAX) {
        column = column * 26 + (std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 1);
        ++i;
    }
    if (i == 0 || i > 3 || column > LXW_COL_MAX) return false;
    row = 0;
    const std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && row <= LXW_ROW_MAX) {
        row = row * 10 + (text[i] - '0');
        ++i;
    }
    return i == text.size() && i > digits && row >= 1 && row <= static_cast<int>(LXW_ROW_MAX);
}

// Width and height of a BMP file in pixels; false when Bytes is none.
bool BmpSize(const std::string& bytes, int& width, int& height)
{
    // Bytes 18 and 22 hold the width and height as little-endian 32-bit integers in the standard
    // info header, which is why 26 bytes are needed.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const auto int32At = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(v);
    };
    width = int32At(18);
    height = std::abs(int32At(22));  // a negative height: rows stored top down
    return width > 0 && height > 0;
}

// Unlisted weights, 0 among them, draw no border.
lxw_format_borders BorderStyle(int weight)
{
    switch (weight) {
    case 1: return LXW_BORDER_HAIR;
    case 2: return LXW_BORDER_THIN;
    case -4138: return LXW_BORDER_MEDIUM;
    case 4: return LXW_BORDER_THICK;
    default: return LXW_BORDER_NONE;
    }
}

}  // namespace

// Without a colon the one cell stands for both corners. Reversed corners are put in order, so
// "C4:A1" covers rows 1 to 4 and columns 1 to 3; Range is left untouched when either side fails,
// as with "A1:".
bool ParseCellRange(std::string_view text, TCellRange& range)
{
    const auto colon = text.find(':');
    const std::string_view first = text.substr(0, colon);
    const std::string_view last = colon == std::string_view::npos ? first : text.substr(colon + 1);
    TCellRange parsed;
    if (!ParseCell(first, parsed.firstRow, parsed.firstColumn) || !ParseCell(last, parsed.lastRow, parsed.lastColumn))
        return false;
    if (parsed.lastRow < parsed.firstRow) std::swap(parsed.lastRow, parsed.firstRow);
    if (parsed.lastColumn < parsed.firstColumn) std::swap(parsed.lastColumn, parsed.firstColumn);
    range = parsed;
    return true;
}

bool TExcelSheet::SetBorderWeight(std::string_view range, TCellEdge edge, int weight)
{
    TCellRange cells;
    if (!ParseCellRange(range, cells)) return false;
    // Each cell gets its own format entry, so "A1:C2" adds six; edges a cell already has keep
    // their weights.
    for (int row = cells.firstRow; row <= cells.lastRow; ++row)
        for (int column = cells.firstColumn; column <= cells.lastColumn; ++column)
            FFormats[{row, column}].borders[static_cast<int>(edge)] = weight;
    return true;
}

void TExcelSheet::SetRowFont(int row, std::string name, double size) { FRowFonts[row] = {std::move(name), size}; }

void TExcelSheet::SetCell(int row, int column, std::string text) { FCells[{row, column}] = std::move(text); }

bool TExcelSheet::Merge(std::string_view range)
{
    TCellRange cells;
    if (!ParseCellRange(range, cells)) return false;
    FMerges.push_back(cells);
    return true;
}

bool TExcelSheet::InsertPicture(std::string picture, double left, double top, double width, double height)
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    if (!BmpSize(picture, pixelWidth, pixelHeight)) return false;
    FPictures.push_back({std::move(picture), left, top, width, height, pixelWidth, pixelHeight});
    return true;
}

struct TExcelWorkbook::TImpl {
    // The library writes the workbook to a file by name and keeps its own temporaries beside it: all
    // of them in a work folder of this workbook, which a sweep finds should the process be killed.
    std::string folder;
    std::string path;  // the working file libxlsxwriter writes
    lxw_workbook* workbook = nullptr;
    std::map<std::string, lxw_format*> formats;

    // The workbook is freed before the folder is removed and before the folder string, which the
    // library was given as its temporary directory, is destroyed.
    ~TImpl()
    {
        if (workbook != nullptr) lxw_workbook_free(workbook);
        RemoveWorkFolder(folder);
    }

    // One format per look, as Excel keeps one style per look.
    lxw_format* Format(const std::string& font, double size, THorizontalAlignment alignment, const int* borders,
                       bool wrap)
    {
        // The key joins the font and each number in std::to_string form with '|', so cells equal
        // in font, size, alignment, wrap and all four borders share one library format.
        std::string key = font;
        for (const double part : {size, static_cast<double>(alignment), wrap ? 1.0 : 0.0, static_cast<double>(borders[0]),
                                  static_cast<double>(borders[1]), static_cast<double>(borders[2]),
                                  static_cast<double>(borders[3])}) {
            key += '|';
            key += std::to_string(part);
        }
        lxw_format*& format = formats[key];
        if (format != nullptr) return format;
        // A new look adds a format the workbook owns; General alignment sets nothing, leaving the
        // library's default.
        format = workbook_add_format(workbook);
        format_set_font_name(format, font.c_str());
        format_set_font_size(format, size);
        if (alignment == THorizontalAlignment::Left) format_set_align(format, LXW_ALIGN_LEFT);
        if (alignment == THorizontalAlignment::Centre) format_set_align(format, LXW_ALIGN_CENTER);
        if (alignment == THorizontalAlignment::Right) format_set_align(format, LXW_ALIGN_RIGHT);
        if (wrap) format_set_text_wrap(format);
        format_set_left(format, BorderStyle(borders[static_cast<int>(TCellEdge::Left)]));
        format_set_right(format, BorderStyle(borders[static_cast<int>(TCellEdge::Right)]));
        format_set_top(format, BorderStyle(borders[static_cast<int>(TCellEdge::Top)]));
        format_set_bottom(format, BorderStyle(borders[static_cast<int>(TCellEdge::Bottom)]));
        return format;
    }
};

TExcelWorkbook::TExcelWorkbook() = default;

TExcelWorkbook::~TExcelWorkbook() = default;

bool TExcelWorkbook::Create(const std::string& workParent)
{
    // Built locally and moved into FImpl only on success; on any failure it is destroyed, freeing
    // a half-made workbook and removing its folder, while UnmadeFolder stays empty once the folder
    // was made.
    auto impl = std::make_unique<TImpl>();
    FUnmadeFolder.clear();
    std::string folder;
    if (!MakeWorkFolder(workParent, "workbook", folder)) {
        FUnmadeFolder = std::move(folder);
        return false;
    }
    impl->folder = std::move(folder);
    impl->path = impl->folder + "/workbook.xlsx";
    lxw_workbook_options options{};
    // Points into impl->folder, which must outlive the workbook; TImpl holds both.
    options.tmpdir = impl->folder.data();
    impl->workbook = workbook_new_opt(impl->path.c_str(), &options);
    if (impl->workbook == nullptr || workbook_add_worksheet(impl->workbook, nullptr) == nullptr) return false;
    FImpl = std::move(impl);
    FSheet = TExcelSheet();
    return true;
}

bool TExcelWorkbook::Save(std::string& bytes)
{
    // Also false on a second Save, since the first closed the workbook.
    if (!FImpl || FImpl->workbook == nullptr) return false;
    TImpl& d = *FImpl;
    lxw_worksheet* sheet = workbook_get_worksheet_by_name(d.workbook, "Sheet1");
    const TExcelSheet& s = FSheet;
    const int noBorders[4] = {0, 0, 0, 0};

    const auto fontOf = [&s](int row) {
        const auto it = s.FRowFonts.find(row);
        return it == s.FRowFonts.end() ? std::pair<std::string, double>(kDefaultFont, kDefaultFontSize) : it->second;
    };
    const auto formatOf = [&](int row, int column) {
        const auto [font, size] = fontOf(row);
        const auto look = s.FFormats.find({row, column});
        const auto cell = s.FCells.find({row, column});
        // A text with a line break gets a wrapping format, so it shows on several lines.
        const bool wrap = cell != s.FCells.end() && cell->second.find('\n') != std::string::npos;
        return d.Format(font, size, s.FAlignment, look == s.FFormats.end() ? noBorders : look->second.borders, wrap);
    };

    lxw_error error = LXW_NO_ERROR;
    // Keeps only the first error; later calls still run, so the workbook is still closed.
    const auto check = [&error](lxw_error result) {
        if (error == LXW_NO_ERROR) error = result;
    };
    // The sheet's look for cells nobody wrote: every column, every row with a font of its own.
    check(worksheet_set_column(sheet, 0, LXW_COL_MAX - 1, s.FColumnWidth >= 0 ? s.FColumnWidth : LXW_DEF_COL_WIDTH,
                               d.Format(kDefaultFont, kDefaultFontSize, s.FAlignment, noBorders, false)));
    // Each row with its own font gets a height fitted to that font and a default format in it;
    // rows become 0-based for the library.
    for (const auto& [row, font] : s.FRowFonts)
        check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row - 1), RowHeightFor(font.second),
                                d.Format(font.first, font.second, s.FAlignment, noBorders, false)));

    // Every cell with text or borders, in row then column order; a bordered cell without text, or
    // with an empty one, is written blank so its borders still show.
    std::set<std::pair<int, int>> cells;
    for (const auto& entry : s.FCells) cells.insert(entry.first);
    for (const auto& entry : s.FFormats) cells.insert(entry.first);
    for (const auto& [row, column] : cells) {
        const auto text = s.FCells.find({row, column});
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(column - 1);
        if (text != s.FCells.end() && !text->second.empty())
            check(worksheet_write_string(sheet, r, c, text->second.c_str(), formatOf(row, column)));
        else
            check(worksheet_write_blank(sheet, r, c, formatOf(row, column)));
    }
    // Written after the cells, so each merge takes the text and format its top-left cell was
    // given.
    for (const TCellRange& merge : s.FMerges) {
        const auto text = s.FCells.find({merge.firstRow, merge.firstColumn});
        check(worksheet_merge_range(sheet, static_cast<lxw_row_t>(merge.firstRow - 1),
                                    static_cast<lxw_col_t>(merge.firstColumn - 1),
                                    static_cast<lxw_row_t>(merge.lastRow - 1), static_cast<lxw_col_t>(merge.lastColumn - 1),
                                    text == s.FCells.end() ? "" : text->second.c_str(),
                                    formatOf(merge.firstRow, merge.firstColumn)));
    }
    // Points become inches, 36 points giving 0.5; -1 keeps the library's default, as left and
    // right always do.
    worksheet_set_margins(sheet, -1, -1, s.FTopMargin >= 0 ? s.FTopMargin / kPointsPerInch : -1,
                          s.FBottomMargin >= 0 ? s.FBottomMargin / kPointsPerInch : -1);
    // One page wide and, with a height of 0, as many pages tall as needed.
    if (s.FFitToPageWidth) worksheet_fit_to_pages(sheet, 1, 0);
    for (const TExcelSheet::TPicture& picture : s.FPictures) {
        lxw_image_options options{};
        // Each picture is anchored at the top-left cell and moved by its offset in pixels: 36
        // points give 48.
        options.x_offset = static_cast<std::int32_t>(std::lround(picture.left * kPixelsPerPoint));
        options.y_offset = static_cast<std::int32_t>(std::lround(picture.top * kPixelsPerPoint));
        // Scales the BMP's own pixels to the requested size: 72 points are 96 pixels, so a
        // 192-pixel-wide BMP is scaled by 0.5.
        options.x_scale = picture.width * kPixelsPerPoint / picture.pixelWidth;
        options.y_scale = picture.height * kPixelsPerPoint / picture.pixelHeight;
        check(worksheet_insert_image_buffer_opt(sheet, 0, 0, reinterpret_cast<const unsigned char*>(picture.bmp.data()),
                                                picture.bmp.size(), &options));
    }
    const lxw_error closed = workbook_close(d.workbook);
    d.workbook = nullptr;  // closed and freed, written or not
    if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) return false;
    return ReadWholeFile(d.path, bytes);
}
