#pragma once
// Readers of the exported files for the tests, written from the Office Open XML formats: the cells
// of a Word table and the pictures of the document, the cells, looks and picture of a workbook's
// first sheet. Texts are UTF-8.

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

#include "platform/word/TZipPackage.h"

// Office's unit of drawing lengths: 12 700 to the point.
inline constexpr long long kEmuPerPoint = 12700;

class TDocxReader {
public:
    bool Read(const std::string& bytes);
    // Text of a cell of a table (1-based, cells counted in their row), its paragraphs joined by
    // "\n"; "<none>" when there is no such cell.
    std::string Cell(int table, int row, int column) const;
    int RowCount(int table) const;
    // The text of the whole document body, paragraphs joined by "\n".
    std::string BodyText() const;

    struct TPicture {
        long long cx = 0, cy = 0;  // extent in EMU
        std::string part;          // the picture's part in the package
        std::string paragraphText; // the text of the paragraph that holds it
        bool inTable = false;
    };
    std::vector<TPicture> Pictures() const;
    const TZipPackage& Package() const { return FPackage; }

private:
    pugi::xml_node Table(int table) const;
    TZipPackage FPackage;
    pugi::xml_document FDocument;
    pugi::xml_document FRelationships;
};

struct TXlsxBorders {
    std::string left, right, top, bottom;  // "thin", "" for none
};

struct TXlsxCellLook {
    std::string font;
    double size = 0;
    std::string horizontal;  // "center", "" for general
    bool wrap = false;
    TXlsxBorders borders;
};

class TXlsxReader {
public:
    bool Read(const std::string& bytes);
    // "A3" -> text ("" for a cell without text or not written).
    std::string Cell(const std::string& reference) const;
    bool Written(const std::string& reference) const { return FCells.count(reference) != 0; }
    // The look of a cell: its own style, else its row's, else its column's.
    TXlsxCellLook Look(const std::string& reference) const;
    std::vector<std::string> Merges() const { return FMerges; }
    // Width of column N (1-based) as stored, and whether it is the width of every column.
    double ColumnWidth(int column) const;
    // Height of row N in points (the default when the row has none).
    double RowHeight(int row) const;
    double TopMargin() const { return FTopMargin; }
    double BottomMargin() const { return FBottomMargin; }
    // Printed one page wide, as many pages tall as it takes.
    bool FitsPageWidth() const;

    // The first picture: its top-left corner and size in points, worked out from the anchor cells
    // with the row heights and column widths of the sheet (at 96 pixels to the inch).
    struct TPicture {
        bool found = false;
        double left = 0, top = 0, width = 0, height = 0;
        std::string part;
    };
    TPicture Picture() const;
    const TZipPackage& Package() const { return FPackage; }

private:
    TXlsxCellLook StyleLook(int style) const;
    TZipPackage FPackage;
    pugi::xml_document FSheet;
    pugi::xml_document FStyles;
    std::vector<std::string> FStrings;
    std::map<std::string, std::string> FCells;
    std::map<std::string, int> FCellStyles;
    std::map<int, int> FRowStyles;
    std::map<int, double> FRowHeights;
    std::vector<std::string> FMerges;
    double FDefaultRowHeight = 15;
    double FTopMargin = 0, FBottomMargin = 0;
};
