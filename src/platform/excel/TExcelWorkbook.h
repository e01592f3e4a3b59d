#pragma once
// An Excel workbook of one sheet, built the way the export drives Excel: borders, margins, column
// widths, alignment and row fonts set on the sheet, cells written, ranges merged, a picture placed,
// then saved as an .xlsx file through libxlsxwriter. The sheet keeps Excel's rules: a cell takes the
// sheet's alignment and its row's font, a range keeps its borders whatever is written into it.
// Plain C++; texts are UTF-8; rows and columns count from 1.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TCellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

// "A3:I20", "b3:e3" or "C4" (letters in either case); false when Text names no range of cells.
bool ParseCellRange(std::string_view text, TCellRange& range);

enum class TCellEdge { Left, Right, Top, Bottom };
enum class THorizontalAlignment { General, Left, Centre, Right };

class TExcelSheet {
public:
    // Range(Text).Borders(Edge).Weight := Weight, on that edge of every cell of the range; Weight as
    // Excel counts it (1 hairline, 2 thin, -4138 medium, 4 thick). False for a text that is no range.
    bool SetBorderWeight(std::string_view range, TCellEdge edge, int weight);
    // PageSetup.TopMargin, PageSetup.BottomMargin in points.
    void SetTopMargin(double points) { FTopMargin = points; }
    void SetBottomMargin(double points) { FBottomMargin = points; }
    // PageSetup.FitToPagesWide := 1, FitToPagesTall := False: printed one page wide.
    void FitToPageWidth() { FFitToPageWidth = true; }
    // Cells.ColumnWidth: every column, in characters of the standard font.
    void SetColumnWidth(double characters) { FColumnWidth = characters; }
    // Cells.HorizontalAlignment: every cell.
    void SetHorizontalAlignment(THorizontalAlignment alignment) { FAlignment = alignment; }
    // Rows(Row).Font.Name and .Size; the row grows to hold the type, as Excel makes it.
    void SetRowFont(int row, std::string name, double size);
    // Cells(Row, Column) := Text. A text with line breaks is shown on several lines.
    void SetCell(int row, int column, std::string text);
    // Range(Text).Merge: one cell showing the text and format of its top-left cell. False for a text
    // that is no range.
    bool Merge(std::string_view range);
    // Pictures.Insert with Left, Top, Width and Height set, in points from the sheet's top-left
    // corner. Picture holds a BMP file; false when it is none.
    bool InsertPicture(std::string picture, double left, double top, double width, double height);

private:
    friend class TExcelWorkbook;
    struct TCellFormat {
        int borders[4] = {0, 0, 0, 0};  // by TCellEdge; 0 none
    };
    struct TPicture {
        std::string bmp;
        double left, top, width, height;
        int pixelWidth, pixelHeight;
    };
    std::map<std::pair<int, int>, std::string> FCells;
    std::map<std::pair<int, int>, TCellFormat> FFormats;
    std::map<int, std::pair<std::string, double>> FRowFonts;
    std::vector<TCellRange> FMerges;
    std::vector<TPicture> FPictures;
    double FTopMargin = -1;     // -1: Excel's own
    double FBottomMargin = -1;
    double FColumnWidth = -1;
    bool FFitToPageWidth = false;
    THorizontalAlignment FAlignment = THorizontalAlignment::General;
};

class TExcelWorkbook {
public:
    TExcelWorkbook();
    ~TExcelWorkbook();
    TExcelWorkbook(const TExcelWorkbook&) = delete;
    TExcelWorkbook& operator=(const TExcelWorkbook&) = delete;

    // A new workbook of one sheet, its working files in a work folder under WorkParent (see
    // MakeWorkFolder), removed with the workbook. False when it cannot be made: UnmadeFolder() then
    // names the work folder that could not be made (errno the reason), or is empty when the folder was
    // made and the library could not start (no memory).
    bool Create(const std::string& workParent);
    const std::string& UnmadeFolder() const { return FUnmadeFolder; }
    TExcelSheet& ActiveSheet() { return FSheet; }
    // The workbook as the bytes of an .xlsx file; false when it could not be written.
    bool Save(std::string& bytes);

    // The sheet's default font, which Excel on a Chinese system uses.
    static constexpr const char* kDefaultFont = "宋体";
    static constexpr double kDefaultFontSize = 11;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    TExcelSheet FSheet;
    std::string FUnmadeFolder;
};
