#pragma once
// A Word document (.docx) in memory, worked on the way the export drives Word: write the text of a
// cell of a table, find a word, put a picture where the selection is, save. Plain C++ on libzip and
// pugixml; texts are UTF-8.

#include <memory>
#include <string>
#include <string_view>

#include "Refusal.h"

class TWordDocument {
public:
    TWordDocument();
    ~TWordDocument();
    TWordDocument(const TWordDocument&) = delete;
    TWordDocument& operator=(const TWordDocument&) = delete;

    // Opens the document held in Bytes. False when they are no Word document: no zip archive (or one
    // TZipPackage refuses), no content types, no package relationships or none that name the main
    // document part, no such part, a main document that is not Word's XML, or a main document,
    // content types or relationships (the package's or the document's) that do not parse within the
    // bounds of ParseXmlPart; or when a part of the template bears the name of the folder of the
    // document's relationships, which the document lacks. Refusal (when given) then says why, and the
    // document stays as it was. The selection stands at the start of the document.
    bool Open(std::string_view bytes, TRefusal* refusal = nullptr);

    // As Word's Tables.Count: the tables of the document's text, not those nested in a cell.
    int TableCount();

    // As Word's Tables(Table).Cell(Row, Column).Range.Text := Text (all from 1; Column counts the
    // cells of the row, merged ones as one): the text replaces what the cell held, each line of it a
    // paragraph with the formatting of the cell's first paragraph and first run. False when the
    // document has no such table, row or cell.
    bool SetCellText(int table, int row, int column, std::string_view text);

    // As Word's Selection.Find from the start of the document, whole word, any case: the selection
    // becomes the first occurrence; when there is none it stays where it was. Text written by
    // SetCellText is not searched, so a typed word cannot take the place the template keeps.
    bool FindWord(std::string_view word);

    // As Word's Selection.InlineShapes.AddPicture, stored in the document: Picture (the bytes of a
    // picture file of that Extension, "bmp" or "png") replaces the selection as an inline picture of
    // Width x Height points.
    void AddPicture(std::string picture, std::string_view extension, double widthPoints, double heightPoints);

    // The document as the bytes of a .docx file; empty when it could not be put together.
    std::string Save();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
