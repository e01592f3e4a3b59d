/*
 * Reads exported Word and Excel packages for the tests. Each package is opened with TZipPackage,
 * its XML parts are parsed with pugixml, and every lookup matches elements by local name, so
 * namespace prefixes never matter. TDocxReader keeps the document and its relationships and
 * searches them again on each query. TXlsxReader reads the first sheet's cells, styles, row
 * heights, merges and margins into maps once in Read. Looks, column widths, page fitting and the
 * picture are worked out later from the kept sheet, styles and package.
 */
#include "OfficeReaders.h"

#include <cctype>
#include <cmath>

namespace {

// A missing part (null) or XML that fails to parse gives false. parse_ws_pcdata_single keeps a
// whitespace-only text node when it is an element's only child, so a run that holds just a space
// still counts.
bool Parse(pugi::xml_document& document, const std::string* text)
{
    return text != nullptr && document.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

// Drops any prefix, so "w:tbl" gives "tbl"; a name without a colon is returned whole.
std::string Local(const pugi::xml_node& node)
{
    const std::string name = node.name();
    const auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Element children of Node with that local name.
std::vector<pugi::xml_node> Children(pugi::xml_node node, const std::string& local)
{
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && Local(child) == local) found.push_back(child);
    return found;
}

// Returns the first match or a null node. Attributes and text of a null pugixml node read as "" or
// 0, so chained lookups on absent elements give defaults instead of failing.
pugi::xml_node Child(pugi::xml_node node, const std::string& local)
{
    const auto found = Children(node, local);
    return found.empty() ? pugi::xml_node() : found.front();
}

// Every descendant element with that local name, in document order.
std::vector<pugi::xml_node> Descendants(pugi::xml_node node, const std::string& local)
{
    std::vector<pugi::xml_node> found;
    // The descendant axis skips Node itself, and local-name() matches whatever the prefix is.
    for (pugi::xpath_node x : node.select_nodes(("descendant::*[local-name()='" + local + "']").c_str()))
        found.push_back(x.node());
    return found;
}

std::string ParagraphText(pugi::xml_node paragraph)
{
    std::string text;
    // Runs are concatenated with no separator.
    for (pugi::xml_node t : Descendants(paragraph, "t")) text += t.text().get();
    return text;
}

std::string JoinedParagraphs(pugi::xml_node node)
{
    std::string text;
    bool first = true;
    for (pugi::xml_node p : Children(node, "p")) {
        if (!first) text += "\n";
        first = false;
        text += ParagraphText(p);
    }
    return text;
}

// Bijective base 26 with no zero digit: "A" is 1, "Z" is 26, and "AA" is 1*26+1 = 27. Lowercase
// letters are accepted.
int ColumnNumber(const std::string& letters)
{
    int n = 0;
    for (char c : letters) n = n * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    return n;
}

}  // namespace

bool TDocxReader::Read(const std::string& bytes)
{
    return FPackage.Read(bytes) && Parse(FDocument, FPackage.Part("word/document.xml")) &&
           Parse(FRelationships, FPackage.Part("word/_rels/document.xml.rels"));
}

pugi::xml_node TDocxReader::Table(int table) const
{
    // Nested tables are counted in document order along with top-level ones. An out-of-range
    // number gives a null node, which Cell and RowCount treat as a table with no rows.
    const auto tables = Descendants(FDocument.document_element(), "tbl");
    return table >= 1 && table <= static_cast<int>(tables.size()) ? tables[static_cast<std::size_t>(table - 1)] : pugi::xml_node();
}

std::string TDocxReader::Cell(int table, int row, int column) const
{
    // Only direct rows and cells are taken, so spanned cells are not expanded.
    const auto rows = Children(Table(table), "tr");
    if (row < 1 || row > static_cast<int>(rows.size())) return "<none>";
    const auto cells = Children(rows[static_cast<std::size_t>(row - 1)], "tc");
    if (column < 1 || column > static_cast<int>(cells.size())) return "<none>";
    return JoinedParagraphs(cells[static_cast<std::size_t>(column - 1)]);
}

// A missing table gives 0.
int TDocxReader::RowCount(int table) const { return static_cast<int>(Children(Table(table), "tr").size()); }

std::string TDocxReader::BodyText() const
{
    std::string text;
    // Paragraphs inside table cells are included too, and every paragraph, the last one as well,
    // is followed by "\n".
    for (pugi::xml_node p : Descendants(FDocument.document_element(), "p")) text += ParagraphText(p) + "\n";
    return text;
}

std::vector<TDocxReader::TPicture> TDocxReader::Pictures() const
{
    std::vector<TPicture> pictures;
    // Only inline drawings are listed.
    for (pugi::xml_node inlined : Descendants(FDocument.document_element(), "inline")) {
        TPicture picture;
        const pugi::xml_node extent = Child(inlined, "extent");
        picture.cx = extent.attribute("cx").as_llong();
        picture.cy = extent.attribute("cy").as_llong();
        const auto blips = Descendants(inlined, "blip");
        // The embed id is read by its literal "r:" prefixed name. Without a blip the id is "", and
        // the picture then normally gets no part.
        const std::string id = blips.empty() ? "" : blips.front().attribute("r:embed").value();
        // If several relationships match, the last one wins. Its target is taken relative to the
        // "word/" folder.
        for (pugi::xml_node rel : Children(FRelationships.document_element(), "Relationship"))
            if (id == rel.attribute("Id").value()) picture.part = std::string("word/") + rel.attribute("Target").value();
        // Climbs to the enclosing paragraph. When there is none, up ends up null, the text is ""
        // and inTable stays false.
        pugi::xml_node up = inlined.parent();
        while (up && Local(up) != "p") up = up.parent();
        picture.paragraphText = ParagraphText(up);
        // Any table-cell ancestor, at any depth, marks the picture as in a table.
        for (pugi::xml_node a = up; a; a = a.parent()) picture.inTable = picture.inTable || Local(a) == "tc";
        pictures.push_back(picture);
    }
    return pictures;
}

bool TXlsxReader::Read(const std::string& bytes)
{
    // The sheet and styles are required; only "sheet1" is read.
    if (!FPackage.Read(bytes) || !Parse(FSheet, FPackage.Part("xl/worksheets/sheet1.xml")) ||
        !Parse(FStyles, FPackage.Part("xl/styles.xml")))
        return false;
    pugi::xml_document strings;
    // The shared strings are optional. Without them every "s" cell reads "<bad string>".
    if (Parse(strings, FPackage.Part("xl/sharedStrings.xml"))) {
        for (pugi::xml_node si : Children(strings.document_element(), "si")) {
            std::string text;
            // Rich-text runs within one item are joined.
            for (pugi::xml_node t : Descendants(si, "t")) text += t.text().get();
            FStrings.push_back(text);
        }
    }
    const pugi::xml_node worksheet = FSheet.document_element();
    if (const pugi::xml_node format = Child(worksheet, "sheetFormatPr"))
        FDefaultRowHeight = format.attribute("defaultRowHeight").as_double(15);
    for (pugi::xml_node row : Children(Child(worksheet, "sheetData"), "row")) {
        // Maps are keyed by the 1-based "r" attribute; a row without one is filed under 0.
        const int r = row.attribute("r").as_int();
        if (row.attribute("ht")) FRowHeights[r] = row.attribute("ht").as_double();
        if (row.attribute("s")) FRowStyles[r] = row.attribute("s").as_int();
        for (pugi::xml_node c : Children(row, "c")) {
            const std::string reference = c.attribute("r").value();
            std::string text;
            const std::string type = c.attribute("t").value();
            if (type == "s") {
                const auto index = static_cast<std::size_t>(Child(c, "v").text().as_int());
                // The value is an index into the shared strings.
                text = index < FStrings.size() ? FStrings[index] : "<bad string>";
            } else if (type == "inlineStr") {
                for (pugi::xml_node t : Descendants(c, "t")) text += t.text().get();
            } else {
                // Numbers, booleans and formula results are kept as their raw value text.
                text = Child(c, "v").text().get();
            }
            // A repeated reference overwrites the earlier one. Every written cell gets a style
            // entry, 0 when it has no "s".
            FCells[reference] = text;
            FCellStyles[reference] = c.attribute("s").as_int();
        }
    }
    for (pugi::xml_node merge : Children(Child(worksheet, "mergeCells"), "mergeCell")) FMerges.push_back(merge.attribute("ref").value());
    // Missing margins read as 0.
    const pugi::xml_node margins = Child(worksheet, "pageMargins");
    FTopMargin = margins.attribute("top").as_double();
    FBottomMargin = margins.attribute("bottom").as_double();
    return true;
}

std::string TXlsxReader::Cell(const std::string& reference) const
{
    const auto it = FCells.find(reference);
    return it == FCells.end() ? std::string() : it->second;
}

TXlsxCellLook TXlsxReader::StyleLook(int style) const
{
    TXlsxCellLook look;
    const pugi::xml_node root = FStyles.document_element();
    const auto xfs = Children(Child(root, "cellXfs"), "xf");
    // An index outside cellXfs gives the default look.
    if (style < 0 || style >= static_cast<int>(xfs.size())) return look;
    const pugi::xml_node xf = xfs[static_cast<std::size_t>(style)];
    const auto fonts = Children(Child(root, "fonts"), "font");
    // An absent fontId or borderId reads as 0, the first entry.
    const auto fontId = static_cast<std::size_t>(xf.attribute("fontId").as_int());
    if (fontId < fonts.size()) {
        look.font = Child(fonts[fontId], "name").attribute("val").value();
        look.size = Child(fonts[fontId], "sz").attribute("val").as_double();
    }
    const auto borders = Children(Child(root, "borders"), "border");
    const auto borderId = static_cast<std::size_t>(xf.attribute("borderId").as_int());
    if (borderId < borders.size()) {
        const pugi::xml_node border = borders[borderId];
        look.borders = {Child(border, "left").attribute("style").value(), Child(border, "right").attribute("style").value(),
                        Child(border, "top").attribute("style").value(), Child(border, "bottom").attribute("style").value()};
    }
    // Without an alignment element, horizontal is "" and wrap is false.
    const pugi::xml_node alignment = Child(xf, "alignment");
    look.horizontal = alignment.attribute("horizontal").value();
    look.wrap = alignment.attribute("wrapText").as_bool();
    return look;
}

TXlsxCellLook TXlsxReader::Look(const std::string& reference) const
{
    // Written cells always have an entry, even a 0, so the row and column fallbacks only apply to
    // unwritten cells.
    if (const auto it = FCellStyles.find(reference); it != FCellStyles.end()) return StyleLook(it->second);
    std::size_t digits = 0;
    while (digits < reference.size() && std::isalpha(static_cast<unsigned char>(reference[digits]))) ++digits;
    const int row = std::stoi(reference.substr(digits));
    if (const auto it = FRowStyles.find(row); it != FRowStyles.end()) return StyleLook(it->second);
    const int column = ColumnNumber(reference.substr(0, digits));
    // The first col range holding the column wins; a range without a style gives style 0.
    for (pugi::xml_node col : Children(Child(FSheet.document_element(), "cols"), "col"))
        if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int()) return StyleLook(col.attribute("style").as_int());
    // With no cell, row or column style, the look of style 0 is used.
    return StyleLook(0);
}

double TXlsxReader::ColumnWidth(int column) const
{
    for (pugi::xml_node col : Children(Child(FSheet.document_element(), "cols"), "col"))
        if (column >= col.attribute("min").as_int() && column <= col.attribute("max").as_int()) return col.attribute("width").as_double();
    return 0;
}

double TXlsxReader::RowHeight(int row) const
{
    const auto it = FRowHeights.find(row);
    return it == FRowHeights.end() ? FDefaultRowHeight : it->second;
}

bool TXlsxReader::FitsPageWidth() const
{
    const pugi::xml_node worksheet = FSheet.document_element();
    const pugi::xml_node setup = Child(worksheet, "pageSetup");
    // All three must hold, and fitToHeight must be written as 0 because its default of 1 fails the
    // test. For example, fitToPage="1" with only fitToWidth="1" gives false.
    return Child(Child(worksheet, "sheetPr"), "pageSetUpPr").attribute("fitToPage").as_bool() &&
           setup.attribute("fitToWidth").as_int(1) == 1 && setup.attribute("fitToHeight").as_int(1) == 0;
}

TXlsxReader::TPicture TXlsxReader::Picture() const
{
    TPicture picture;
    pugi::xml_document drawing;
    // Only the first drawing part and its first two-cell anchor are read.
    if (!Parse(drawing, FPackage.Part("xl/drawings/drawing1.xml"))) return picture;
    const auto anchors = Descendants(drawing.document_element(), "twoCellAnchor");
    if (anchors.empty()) return picture;
    // The corner from its anchor cell (columns left of it counted at the width of every column
    // here), the size as the drawing gives it.
    const pugi::xml_node anchor = anchors.front();
    const pugi::xml_node from = Child(anchor, "from");
    // The anchor's col and row are 0-based. For a row of 2 the loop adds the heights of rows 1 and
    // 2, which are the rows above it.
    const int column = Child(from, "col").text().as_int();
    const int row = Child(from, "row").text().as_int();
    double top = 0;
    for (int r = 1; r <= row; ++r) top += RowHeight(r);
    picture.found = true;
    // Character width goes to pixels at 7 per character, rounded, then to points at 0.75 per
    // pixel. A width of 10 gives 70 px, which is 52.5 pt, so column 3 starts at 157.5 pt before
    // colOff is added.
    picture.left = column * (std::floor(ColumnWidth(1) * 7.0 + 0.5) * 0.75) +
                   static_cast<double>(Child(from, "colOff").text().as_llong()) / kEmuPerPoint;
    picture.top = top + static_cast<double>(Child(from, "rowOff").text().as_llong()) / kEmuPerPoint;
    const auto extents = Descendants(anchor, "ext");
    for (pugi::xml_node ext : extents) {
        // ext elements without cx are skipped; the last one with cx sets the size.
        if (!ext.attribute("cx")) continue;
        picture.width = static_cast<double>(ext.attribute("cx").as_llong()) / kEmuPerPoint;
        picture.height = static_cast<double>(ext.attribute("cy").as_llong()) / kEmuPerPoint;
    }
    pugi::xml_document rels;
    // Without the relationships part, the part stays empty.
    if (Parse(rels, FPackage.Part("xl/drawings/_rels/drawing1.xml.rels"))) {
        const auto blips = Descendants(anchor, "blip");
        const std::string id = blips.empty() ? "" : blips.front().attribute("r:embed").value();
        for (pugi::xml_node rel : Children(rels.document_element(), "Relationship"))
            if (id == rel.attribute("Id").value()) {
                std::string target = rel.attribute("Target").value();
                std::string folder = "xl/drawings/";
                while (target.rfind("../", 0) == 0) {  // up from the drawing's folder
                    target.erase(0, 3);
                    // Each "../" cuts the folder back by one level. Searching from size()-2 skips
                    // the trailing slash, so "xl/drawings/" becomes "xl/", and
                    // "../media/image1.png" resolves to "xl/media/image1.png".
                    folder.erase(folder.rfind('/', folder.size() - 2) + 1);
                }
                picture.part = folder + target;
            }
    }
    return picture;
}
