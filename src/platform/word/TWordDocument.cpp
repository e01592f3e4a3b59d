/*
 * Edits a .docx held in memory. Open reads the zip package through TZipPackage and parses four
 * parts with pugixml: the content types, the package relationships, the main document's
 * relationships and the main document. The public methods then work on the main document's tree.
 * SetCellText rewrites a table cell, FindWord sets the selection, and AddPicture puts an inline
 * picture at the selection and adds a media part, content type and relationship. All state lives
 * in TImpl, and an empty body node stands for "not opened", which every public method checks
 * first. Save puts the changed parts back into the package and zips it.
 */
#include "TWordDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "TZipPackage.h"
#include "WordXml.h"

namespace {

constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kImageRelationship = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kContentTypesPart = "[Content_Types].xml";
constexpr const char* kPackageRelationshipsPart = "_rels/.rels";
// EMU per point as DrawingML counts them: 72 pt, one inch, gives 914400 EMU.
constexpr double kEmuPerPoint = 12700.0;

// "word/document.xml" gives "word/". A name without a slash gives "", so a part at the package
// root gets "_rels/" straight after it.
std::string FolderOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "word/document.xml" gives "document.xml". A name without a slash is returned whole.
std::string FileOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? part : part.substr(slash + 1);
}

// Only ASCII letters, digits and underscore count as word bytes. Every byte of a multibyte UTF-8
// letter is 0x80 or above, so "chart" right after "é" still starts a word.
bool IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_';
}

// A text node whose blanks at either end stay blanks.
void KeepBlanks(pugi::xml_node text)
{
    // An existing xml:space attribute is left as it is.
    if (!text.attribute("xml:space")) text.append_attribute("xml:space") = "preserve";
}

// ASCII only: letters outside A–Z must match byte for byte in FindWholeWord.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Byte offset of the first whole-word, any-case occurrence of Word in Text; npos when none.
std::size_t FindWholeWord(std::string_view text, std::string_view word)
{
    // An empty word finds nothing, so FindWord("") never moves the selection.
    if (word.empty() || word.size() > text.size()) return std::string_view::npos;
    // Every offset is tried in turn. In "charts chart" the match at 0 is passed over because 's'
    // follows it, and the one at 7 is returned.
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) same = Lower(text[at + i]) == Lower(word[i]);
        if (!same) continue;
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const bool endsWord = at + word.size() == text.size() || !IsWordByte(text[at + word.size()]);
        if (startsWord && endsWord) return at;
    }
    return std::string_view::npos;
}

// A line of a cell's text as runs: tabs become Word's tab, other control characters (which XML
// cannot carry) are left out.
struct TLinePiece {
    bool tab = false;
    std::string text;
};

// "a\tb\x01c" gives the pieces "a", a tab, "bc". Two tabs in a row give two tab pieces. An empty
// line gives no pieces, so its paragraph gets no run.
std::vector<TLinePiece> LinePieces(std::string_view line)
{
    std::vector<TLinePiece> pieces;
    std::string text;
    for (char c : line) {
        if (c == '\t') {
            if (!text.empty()) pieces.push_back({false, std::move(text)});
            // A moved-from string is valid but unspecified, so it is emptied before more bytes are
            // added.
            text.clear();
            pieces.push_back({true, {}});
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            text += c;
        }
    }
    if (!text.empty()) pieces.push_back({false, std::move(text)});
    return pieces;
}

// "\r\n", a lone "\r" and a lone "\n" each end a line. "a\r\nb\n" gives "a", "b" and "", and ""
// gives one empty line, so a written cell always keeps at least one paragraph.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

struct TWordDocument::TImpl {
    TZipPackage package;
    std::string documentPart;  // "word/document.xml"
    pugi::xml_document document;
    std::string w;  // prefix of Word's main namespace, with its colon ("w:"), or "" when it is the default
    // An empty node until Open succeeds. The public methods test it before they touch anything.
    pugi::xml_node body;
    // The cells SetCellText wrote. FindWord walks past them.
    std::set<pugi::xml_node> writtenCells;
    // The package's content types and the main document's relationships, parsed when it opens (so
    // that a part past the bounds is refused then) and written back when a picture changed them.
    pugi::xml_document contentTypes;
    pugi::xml_document relationships;  // no element while the document has no relationships
    // Save writes back only the parts whose flag is set. The main document is always written.
    bool contentTypesChanged = false;
    bool relationshipsChanged = false;

    // The tables of the document's text, the rows of a table and the cells of a row, each found once:
    // writing a cell changes what it holds, never which tables, rows and cells there are.
    std::vector<pugi::xml_node> tables;
    // Set even when there are no tables, so an empty list is not searched for again.
    bool tablesFound = false;
    // Keyed by the table node (rowsOf) and by the row node (cellsOf). Children fills an entry on
    // first use.
    std::map<pugi::xml_node, std::vector<pugi::xml_node>> rowsOf;
    std::map<pugi::xml_node, std::vector<pugi::xml_node>> cellsOf;

    // The selection: a stretch of the text of one paragraph, in bytes; no paragraph means the start
    // of the document, where opening leaves it.
    pugi::xml_node selectionParagraph;
    // Half-open byte range [start, end) in the concatenated text of the paragraph's segments, as
    // Segments counts it.
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;

    // A text node of a paragraph, with where its text starts in the paragraph's text.
    struct TSegment {
        pugi::xml_node text;
        std::size_t begin;
        std::string content;
    };

    // With the prefix "w:", W("p") is "w:p"; under the default namespace it is "p". Names are
    // compared as these qualified strings.
    std::string W(const char* local) const { return w + local; }
    bool Is(pugi::xml_node node, const char* local) const { return node.type() == pugi::node_element && W(local) == node.name(); }

    TRefusal Open(std::string_view bytes);
    bool FindMainNamespace(pugi::xml_node root);
    static std::string MainDocumentPart(const pugi::xml_document& packageRelationships);
    std::string RelationshipsPart() const;
    pugi::xml_node Cell(int table, int row, int column);
    const std::vector<pugi::xml_node>& Tables();
    const std::vector<pugi::xml_node>& Children(std::map<pugi::xml_node, std::vector<pugi::xml_node>>& found,
                                                pugi::xml_node parent, const char* local) const;
    pugi::xml_node ParagraphOf(pugi::xml_node node) const;
    std::vector<TSegment> Segments(pugi::xml_node paragraph) const;
    pugi::xml_node FirstParagraph() const;
    pugi::xml_node SplitAt(pugi::xml_node paragraph, std::size_t offset);
    std::string AddImagePart(std::string picture, std::string_view extension);
    void AddContentType(std::string_view extension);
    std::string AddImageRelationship(const std::string& target);
    unsigned NextDrawingId() const;
};

// For a root "w:document" the declaration must be xmlns:w, and for "document" it must be xmlns.
// Only the root's own declaration is looked at. The prefix is kept for W only when it matches.
bool TWordDocument::TImpl::FindMainNamespace(pugi::xml_node root)
{
    const std::string_view name(root.name());
    const auto colon = name.find(':');
    const std::string prefix = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    if (LocalName(root.name()) != "document" || std::string_view(root.attribute(declaration.c_str()).value()) != kMainNamespace)
        return false;
    w = prefix.empty() ? std::string() : prefix + ":";
    return true;
}

// The main document as the package's relationships name it; empty when they name none.
std::string TWordDocument::TImpl::MainDocumentPart(const pugi::xml_document& packageRelationships)
{
    // The first Relationship whose Type ends in "/officeDocument" and has a non-empty Target wins.
    // A leading slash is dropped, so "/word/document.xml" becomes "word/document.xml", a package
    // part name.
    for (pugi::xml_node rel : packageRelationships.document_element().children()) {
        const std::string_view type = rel.attribute("Type").value();
        if (LocalName(rel.name()) != "Relationship" || !type.ends_with("/officeDocument")) continue;
        std::string target = rel.attribute("Target").value();
        if (!target.empty() && target.front() == '/') target.erase(0, 1);
        if (!target.empty()) return target;
    }
    return {};
}

std::string TWordDocument::TImpl::RelationshipsPart() const
{
    // "word/document.xml" gives "word/_rels/document.xml.rels".
    return FolderOf(documentPart) + "_rels/" + FileOf(documentPart) + ".rels";
}

pugi::xml_node TWordDocument::TImpl::Cell(int table, int row, int column)
{
    // Indices count from 1. Zero, a negative index or one past the end gives an empty node, and
    // every later step then yields an empty node too.
    const auto nth = [](const std::vector<pugi::xml_node>& nodes, int index) {
        return index >= 1 && static_cast<std::size_t>(index) <= nodes.size() ? nodes[static_cast<std::size_t>(index) - 1]
                                                                            : pugi::xml_node();
    };
    const pugi::xml_node tbl = nth(Tables(), table);
    const pugi::xml_node tr = tbl ? nth(Children(rowsOf, tbl, "tr"), row) : pugi::xml_node();
    return tr ? nth(Children(cellsOf, tr, "tc"), column) : pugi::xml_node();
}

const std::vector<pugi::xml_node>& TWordDocument::TImpl::Tables()
{
    // Word's Tables counts the tables of the document's own text, not those nested in a cell.
    if (!tablesFound) {
        for (pugi::xml_node node = body.first_child(); node;) {
            if (!Is(node, "tbl")) {
                node = NextInside(node, body);
                continue;
            }
            tables.push_back(node);
            node = NextOutside(node, body);
        }
        // Written cells keep their node, so the list stays valid.
        tablesFound = true;
    }
    return tables;
}

const std::vector<pugi::xml_node>& TWordDocument::TImpl::Children(
    std::map<pugi::xml_node, std::vector<pugi::xml_node>>& found, pugi::xml_node parent, const char* local) const
{
    // try_emplace fills the list only on the first call for a parent. Later calls return the
    // cached list, even if the parent's children changed since. Only direct children are matched.
    const auto [entry, added] = found.try_emplace(parent);
    if (added)
        for (pugi::xml_node child : parent.children())
            if (Is(child, local)) entry->second.push_back(child);
    return entry->second;
}

pugi::xml_node TWordDocument::TImpl::ParagraphOf(pugi::xml_node node) const
{
    // The node itself is not tested, only its ancestors. The result is empty when no ancestor is a
    // paragraph.
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
        if (Is(up, "p")) return up;
    return {};
}

std::vector<TWordDocument::TImpl::TSegment> TWordDocument::TImpl::Segments(pugi::xml_node paragraph) const
{
    std::vector<TSegment> segments;
    std::size_t offset = 0;
    // Offsets add up across runs: "Hel" then "lo" give segments beginning at 0 and 3, and the
    // paragraph text "Hello". Only text elements count, so tabs and breaks add no bytes.
    for (pugi::xml_node node = paragraph.first_child(); node;) {
        // Text of a box anchored in this paragraph belongs to the box's own paragraphs.
        if (Is(node, "p")) {
            node = NextOutside(node, paragraph);
            continue;
        }
        if (Is(node, "t")) {
            std::string content = node.text().get();
            segments.push_back({node, offset, content});
            offset += content.size();
        }
        node = NextInside(node, paragraph);
    }
    return segments;
}

pugi::xml_node TWordDocument::TImpl::FirstParagraph() const
{
    // The first paragraph in document order anywhere in the body, a table cell's included. Empty
    // when there is none.
    return body.select_node(("descendant::" + W("p")).c_str()).node();
}

// Splits the run holding the text at Offset of the paragraph so that a new run can go in just there;
// returns the node to insert before, or an empty node to append to the paragraph.
pugi::xml_node TWordDocument::TImpl::SplitAt(pugi::xml_node paragraph, std::size_t offset)
{
    // The segment must satisfy begin ≤ offset < begin + size. An offset at the very end of the
    // paragraph's text matches no segment, so the caller appends.
    const std::vector<TSegment> segments = Segments(paragraph);
    for (const TSegment& segment : segments) {
        if (offset < segment.begin || offset >= segment.begin + segment.content.size()) continue;
        const std::size_t local = offset - segment.begin;
        pugi::xml_node run = segment.text.parent();
        // The copy carries the run properties, so both halves keep the run's formatting. For
        // "Hello" split at 2, the run keeps "He", the copy gets "llo", and the caller inserts
        // before the copy.
        pugi::xml_node tail = run.parent().insert_copy_after(run, run);
        // The first run keeps what stands before the split, the copy what stands after it.
        bool before = true;
        std::vector<pugi::xml_node> drop;
        // The copy has the same children in the same order, so both runs are walked in step.
        for (pugi::xml_node a = run.first_child(), b = tail.first_child(); a; a = a.next_sibling(), b = b.next_sibling()) {
            if (Is(a, "rPr")) continue;
            if (a == segment.text) {
                a.text().set(segment.content.substr(0, local).c_str());
                b.text().set(segment.content.substr(local).c_str());
                KeepBlanks(a);
                KeepBlanks(b);
                before = false;
                continue;
            }
            // Children before the split text leave the copy, those after it leave the original.
            // They are removed only after the walk, so next_sibling is not taken from a removed
            // node.
            drop.push_back(before ? b : a);
        }
        for (pugi::xml_node node : drop) node.parent().remove_child(node);
        return tail;
    }
    return {};
}

std::string TWordDocument::TImpl::AddImagePart(std::string picture, std::string_view extension)
{
    // In media/ beside the document, where Word keeps pictures; beside the document itself where a
    // part bears the name media, which then cannot be a folder. Every name passed over is one part's
    // (its own, or one inside it taken as a folder: the folders above it hold the document), so the
    // search ends.
    const std::string folder = FolderOf(documentPart);
    // When a part is named "<folder>media", that name cannot also be a folder. The pictures then
    // go straight into the document's folder.
    const std::string media = package.Has(folder + "media") ? "" : "media/";
    std::string name;
    // NameTaken is non-empty when the name is a part or either name is a folder of the other. If
    // "word/media/tav_chart1.png" exists, "tav_chart2.png" is tried next.
    for (int n = 1;; ++n) {
        name = media + "tav_chart" + std::to_string(n) + "." + std::string(extension);
        if (package.NameTaken(folder + name).empty()) break;
    }
    package.SetPart(folder + name, std::move(picture));
    AddContentType(extension);
    // The target is relative to the document's folder, e.g. "media/tav_chart1.png". The returned
    // relationship Id is what the picture embeds.
    return AddImageRelationship(name);
}

void TWordDocument::TImpl::AddContentType(std::string_view extension)
{
    // Extensions already declared are lowercased before the comparison, so an existing "PNG" entry
    // serves "png". The new entry's type is "image/" plus the extension as given: "bmp" gives
    // "image/bmp".
    pugi::xml_node root = contentTypes.document_element();
    for (pugi::xml_node entry : root.children()) {
        std::string known = entry.attribute("Extension").value();
        std::transform(known.begin(), known.end(), known.begin(), Lower);
        if (LocalName(entry.name()) == "Default" && known == extension) return;
    }
    pugi::xml_node entry = root.prepend_child("Default");
    entry.append_attribute("Extension") = std::string(extension).c_str();
    entry.append_attribute("ContentType") = ("image/" + std::string(extension)).c_str();
    contentTypesChanged = true;
}

std::string TWordDocument::TImpl::AddImageRelationship(const std::string& target)
{
    // When the document had no relationships part, a root in the package relationships namespace
    // is made. Save then writes it under RelationshipsPart, since the flag is set.
    if (!relationships.document_element())
        relationships.append_child("Relationships").append_attribute("xmlns") = kPackageRelationships;
    pugi::xml_node root = relationships.document_element();
    std::set<std::string> ids;
    // The Ids of all children are collected. If "rIdTavChart1" is among them, "rIdTavChart2" is
    // used.
    for (pugi::xml_node rel : root.children()) ids.insert(rel.attribute("Id").value());
    std::string id;
    for (int n = 1;; ++n) {
        id = "rIdTavChart" + std::to_string(n);
        if (ids.count(id) == 0) break;
    }
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = kImageRelationship;
    rel.append_attribute("Target") = target.c_str();
    relationshipsChanged = true;
    return id;
}

unsigned TWordDocument::TImpl::NextDrawingId() const
{
    // docPr elements of any prefix are counted. An id that is missing or not a number counts as 0,
    // so a document without pictures gets 1.
    unsigned highest = 0;
    for (pugi::xpath_node found : document.select_nodes("//*[local-name()='docPr']"))
        highest = std::max(highest, found.node().attribute("id").as_uint());
    return highest + 1;
}

// A TImpl with no body, so until Open succeeds every method does nothing and returns false, 0 or
// empty.
TWordDocument::TWordDocument() : FImpl(std::make_unique<TImpl>()) {}

TWordDocument::~TWordDocument() = default;

TRefusal TWordDocument::TImpl::Open(std::string_view bytes)
{
    TRefusal refusal;
    // TZipPackage applies its own bounds and name rules here. Its refusal is passed on unchanged.
    if (!package.Read(bytes, TZipPackage::kDefaultMaxTotalBytes, &refusal)) return refusal;
    // Part is dereferenced only after Has has checked it. Any refusal from parsing is tagged with
    // the part's name.
    const auto parse = [this](pugi::xml_document& into, const std::string& part) {
        TRefusal why = ParseXmlPart(into, *package.Part(part));
        if (why.kind != TRefusalKind::None) why.part = part;
        return why;
    };
    if (!package.Has(kContentTypesPart)) return TRefusalKind::NoContentTypes;
    if (refusal = parse(contentTypes, kContentTypesPart); refusal.kind != TRefusalKind::None) return refusal;
    // Only the package's relationships tell a reader which part is the document: without them a
    // report would have none that it finds.
    if (!package.Has(kPackageRelationshipsPart)) return TRefusalKind::NoPackageRelationships;
    pugi::xml_document packageRelationships;
    if (refusal = parse(packageRelationships, kPackageRelationshipsPart); refusal.kind != TRefusalKind::None) return refusal;
    documentPart = MainDocumentPart(packageRelationships);
    if (documentPart.empty()) return {TRefusalKind::NoMainRelationship, kPackageRelationshipsPart};
    // If the document lacks relationships, a picture will need them at Save. A part that holds or
    // blocks that name, such as a file named "word/_rels", is refused now, with the name NameTaken
    // returns.
    if (!package.Has(RelationshipsPart())) {
        // The picture's relationship needs them, under the one name they can have.
        if (std::string taken = package.NameTaken(RelationshipsPart()); !taken.empty())
            return {TRefusalKind::PartIsFolder, std::move(taken)};
    } else if (refusal = parse(relationships, RelationshipsPart()); refusal.kind != TRefusalKind::None) {
        return refusal;
    }
    if (!package.Has(documentPart)) return TRefusalKind::NoMainDocument;
    if (refusal = parse(document, documentPart); refusal.kind != TRefusalKind::None) return refusal;
    if (!FindMainNamespace(document.document_element())) return {TRefusalKind::NotWordDocument, documentPart};
    // The body must be a direct child of the root, under the prefix just found.
    body = document.document_element().child(W("body").c_str());
    if (!body) return {TRefusalKind::NotWordDocument, documentPart};
    return {};
}

bool TWordDocument::Open(std::string_view bytes, TRefusal* refusal)
{
    // The document is opened into a fresh TImpl and swapped in only on success. A failed Open
    // leaves the previous document, selection and caches as they were. A successful one replaces
    // all of them, including the written cells.
    auto impl = std::make_unique<TImpl>();
    TRefusal why = impl->Open(bytes);
    const bool opened = why.kind == TRefusalKind::None;
    if (opened) FImpl = std::move(impl);
    if (refusal != nullptr) *refusal = std::move(why);
    return opened;
}

int TWordDocument::TableCount()
{
    TImpl& d = *FImpl;
    return d.body ? static_cast<int>(d.Tables().size()) : 0;
}

bool TWordDocument::SetCellText(int table, int row, int column, std::string_view text)
{
    TImpl& d = *FImpl;
    if (!d.body) return false;
    pugi::xml_node tc = d.Cell(table, row, column);
    if (!tc) return false;

    // The text takes the formatting the cell's text starts with.
    pugi::xml_document formatting;
    const pugi::xml_node firstParagraph = tc.child(d.W("p").c_str());
    const pugi::xml_node paragraphProperties = firstParagraph.child(d.W("pPr").c_str());
    // The first rPr anywhere in the paragraph is taken only when its paragraph is this one and its
    // parent is a run. An rPr under the paragraph's pPr, or in a box's paragraph, gives no run
    // formatting at all.
    const pugi::xml_node runProperties = firstParagraph.select_node(("descendant::" + d.W("rPr")).c_str()).node();
    if (paragraphProperties) formatting.append_copy(paragraphProperties);
    if (runProperties && d.ParagraphOf(runProperties) == firstParagraph && d.Is(runProperties.parent(), "r"))
        formatting.append_copy(runProperties);

    // A selection inside this cell would point at a removed paragraph, so it goes back to the
    // start of the document.
    for (pugi::xml_node up = d.selectionParagraph; up; up = up.parent()) {
        if (up == tc) {  // the selected text is replaced: the selection goes back to the start
            d.selectionParagraph = pugi::xml_node();
            d.selectionStart = d.selectionEnd = 0;
            break;
        }
    }
    // Children are collected first and removed after, so the walk does not lose its place. The
    // cell's tcPr stays, along with whatever it sets.
    std::vector<pugi::xml_node> old;
    for (pugi::xml_node child : tc.children())
        if (!d.Is(child, "tcPr")) old.push_back(child);
    for (pugi::xml_node child : old) tc.remove_child(child);

    // "Total\t12\nNet" gives two paragraphs. The first holds the runs "Total", a tab and "12"; the
    // second holds "Net".
    for (std::string_view line : Lines(text)) {
        pugi::xml_node p = tc.append_child(d.W("p").c_str());
        if (const pugi::xml_node pPr = formatting.child(d.W("pPr").c_str())) p.append_copy(pPr);
        for (const TLinePiece& piece : LinePieces(line)) {
            pugi::xml_node r = p.append_child(d.W("r").c_str());
            if (const pugi::xml_node rPr = formatting.child(d.W("rPr").c_str())) r.append_copy(rPr);
            if (piece.tab) {
                r.append_child(d.W("tab").c_str());
                continue;
            }
            pugi::xml_node t = r.append_child(d.W("t").c_str());
            KeepBlanks(t);
            t.text().set(piece.text.c_str());
        }
    }
    // The cell node itself stays the same, so cellsOf and the tables cache still hold.
    d.writtenCells.insert(tc);
    return true;
}

bool TWordDocument::FindWord(std::string_view word)
{
    TImpl& d = *FImpl;
    if (!d.body) return false;
    // The paragraphs in the order of the text, a box's after the paragraph it stands in; one walk.
    for (pugi::xml_node node = d.body.first_child(); node;) {
        // A written cell is passed over whole, its nested content included.
        if (d.Is(node, "tc") && d.writtenCells.count(node) != 0) {
            node = NextOutside(node, d.body);
            continue;
        }
        if (d.Is(node, "p")) {
            std::string text;
            for (const TImpl::TSegment& segment : d.Segments(node)) text += segment.content;
            const std::size_t at = FindWholeWord(text, word);
            if (at != std::string_view::npos) {
                d.selectionParagraph = node;
                d.selectionStart = at;
                // The match is ASCII case-insensitive byte for byte, so the selected length equals
                // the word's.
                d.selectionEnd = at + word.size();
                return true;
            }
        }
        node = NextInside(node, d.body);
    }
    return false;
}

void TWordDocument::AddPicture(std::string picture, std::string_view extension, double widthPoints, double heightPoints)
{
    TImpl& d = *FImpl;
    if (!d.body) return;
    // Without a selection the picture goes at the start of the first paragraph.
    if (!d.selectionParagraph) {
        d.selectionParagraph = d.FirstParagraph();
        d.selectionStart = d.selectionEnd = 0;
    }
    // With no paragraph at all, a new empty one at the start of the body takes the picture.
    if (!d.selectionParagraph) d.selectionParagraph = d.body.prepend_child(d.W("p").c_str());  // no paragraph at all
    const std::string relationship = d.AddImagePart(std::move(picture), extension);
    // The id is taken before the new docPr exists, so it is not counted against itself.
    const unsigned id = d.NextDrawingId();

    // The selected text goes; the picture takes its place.
    for (TImpl::TSegment& segment : d.Segments(d.selectionParagraph)) {
        const std::size_t end = segment.begin + segment.content.size();
        if (end <= d.selectionStart || segment.begin >= d.selectionEnd) continue;
        const std::size_t cutFrom = d.selectionStart > segment.begin ? d.selectionStart - segment.begin : 0;
        const std::size_t cutTo = std::min(d.selectionEnd, end) - segment.begin;
        segment.text.text().set((segment.content.substr(0, cutFrom) + segment.content.substr(cutTo)).c_str());
    }
    // When the selection ran to the end of the paragraph's text, SplitAt finds no segment and the
    // run is appended.
    const pugi::xml_node before = d.SplitAt(d.selectionParagraph, d.selectionStart);
    pugi::xml_node run = before ? before.parent().insert_child_before(d.W("r").c_str(), before)
                                : d.selectionParagraph.append_child(d.W("r").c_str());

    // lround: 100 points gives 1270000 EMU.
    const std::string cx = std::to_string(std::lround(widthPoints * kEmuPerPoint));
    const std::string cy = std::to_string(std::lround(heightPoints * kEmuPerPoint));
    pugi::xml_node drawing = run.append_child(d.W("drawing").c_str());
    // The namespaces are declared on the drawing itself, since the document's root need not
    // declare these prefixes.
    drawing.append_attribute("xmlns:wp") = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
    drawing.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
    drawing.append_attribute("xmlns:pic") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    drawing.append_attribute("xmlns:r") = kRelationshipsNamespace;
    pugi::xml_node inlined = drawing.append_child("wp:inline");
    for (const char* distance : {"distT", "distB", "distL", "distR"}) inlined.append_attribute(distance) = "0";
    pugi::xml_node extent = inlined.append_child("wp:extent");
    extent.append_attribute("cx") = cx.c_str();
    extent.append_attribute("cy") = cy.c_str();
    pugi::xml_node docPr = inlined.append_child("wp:docPr");
    // Unique among the document's docPr ids. With id 3 the name is "Picture 3".
    docPr.append_attribute("id") = id;
    docPr.append_attribute("name") = ("Picture " + std::to_string(id)).c_str();
    inlined.append_child("wp:cNvGraphicFramePr").append_child("a:graphicFrameLocks").append_attribute("noChangeAspect") = "1";
    pugi::xml_node data = inlined.append_child("a:graphic").append_child("a:graphicData");
    data.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/picture";
    pugi::xml_node pic = data.append_child("pic:pic");
    pugi::xml_node nv = pic.append_child("pic:nvPicPr");
    pugi::xml_node cNvPr = nv.append_child("pic:cNvPr");
    cNvPr.append_attribute("id") = "0";
    cNvPr.append_attribute("name") = ("chart." + std::string(extension)).c_str();
    nv.append_child("pic:cNvPicPr");
    pugi::xml_node fill = pic.append_child("pic:blipFill");
    // The Id from AddImageRelationship, which ties the picture to its media part.
    fill.append_child("a:blip").append_attribute("r:embed") = relationship.c_str();
    fill.append_child("a:stretch").append_child("a:fillRect");
    pugi::xml_node shape = pic.append_child("pic:spPr");
    pugi::xml_node xfrm = shape.append_child("a:xfrm");
    pugi::xml_node off = xfrm.append_child("a:off");
    off.append_attribute("x") = "0";
    off.append_attribute("y") = "0";
    pugi::xml_node ext = xfrm.append_child("a:ext");
    ext.append_attribute("cx") = cx.c_str();
    ext.append_attribute("cy") = cy.c_str();
    pugi::xml_node geometry = shape.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
}

std::string TWordDocument::Save()
{
    TImpl& d = *FImpl;
    // Before a successful Open there is nothing to save.
    if (!d.body) return {};
    if (d.contentTypesChanged) d.package.SetPart(kContentTypesPart, SerialiseXmlPart(d.contentTypes));
    if (d.relationshipsChanged) d.package.SetPart(d.RelationshipsPart(), SerialiseXmlPart(d.relationships));
    d.package.SetPart(d.documentPart, SerialiseXmlPart(d.document));
    // Empty when libzip fails. The parts set above stay in the package either way.
    return d.package.Write();
}
