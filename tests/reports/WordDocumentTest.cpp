// The Word stand-in on small documents written here: which word the picture replaces, what a cell
// keeps when its text is replaced, which table and cell an index names, the encodings its parts are
// read in, and documents it refuses.
// Also the range names of the Excel stand-in.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/excel/TExcelWorkbook.h"
#include "platform/word/TWordDocument.h"
#include "platform/word/TZipPackage.h"
#include "HandBuiltZip.h"

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string kContentTypesHead =
    kDeclaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                   R"(<Default Extension="xml" ContentType="application/xml"/>)";
const std::string kRelationshipsHead =
    kDeclaration + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
const std::string kMainRelationship =
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)";

// Word's main document with the body Body, without a declaration.
std::string MainDocument(const std::string& body)
{
    return std::string(R"(<w:document xmlns:w=")") + kW + R"("><w:body>)" + body + "</w:body></w:document>";
}

// A .docx whose body is Body (Word's XML with the prefix w), put together with libzip; Parts take the
// place of the standard parts of their names or come in addition.
std::string Docx(const std::string& body, const THandEntries& parts = {})
{
    const std::string types = kContentTypesHead + "</Types>";
    const std::string relationships = kRelationshipsHead + kMainRelationship + "</Relationships>";
    const std::string document = kDeclaration + MainDocument(body);
    THandEntries entries{{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document}};
    entries.insert(entries.end(), parts.begin(), parts.end());
    return AddToZip({}, entries);
}

std::string TextRun(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
std::string Paragraph(const std::string& runs) { return "<w:p>" + runs + "</w:p>"; }
// A run holding a text box, the box holding Paragraphs.
std::string BoxRun(const std::string& paragraphs) { return "<w:r><w:pict><w:txbxContent>" + paragraphs + "</w:txbxContent></w:pict></w:r>"; }

struct TSaved {
    TZipPackage package;
    pugi::xml_document document;
};

void Load(const std::string& docx, TSaved& saved)
{
    ASSERT_TRUE(saved.package.Read(docx));
    const std::string* main = saved.package.Part("word/document.xml");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(saved.document.load_string(main->c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
}

// Each paragraph of the body as its text, a picture shown as "[picture]", paragraphs joined by "|".
std::string Paragraphs(const pugi::xml_document& document)
{
    std::string out;
    for (pugi::xpath_node p : document.select_nodes("/w:document/w:body/w:p")) {
        if (!out.empty()) out += "|";
        pugi::xpath_node_set nodes = p.node().select_nodes("descendant::w:t | descendant::w:drawing");
        nodes.sort();  // a union comes in no particular order
        for (pugi::xpath_node node : nodes)
            out += std::string(node.node().name()) == "w:drawing" ? std::string("[picture]") : node.node().text().get();
    }
    return out;
}

std::string PictureIn(const std::string& body, bool* found = nullptr)
{
    TWordDocument document;
    EXPECT_TRUE(document.Open(Docx(body)));
    const bool wordFound = document.FindWord("pic");
    if (found != nullptr) *found = wordFound;
    document.AddPicture("BM picture bytes", "bmp", 469, 350);
    TSaved saved;
    Load(document.Save(), saved);
    return Paragraphs(saved.document);
}

struct TPicCase {
    const char* name;
    std::string body;
    bool found;
    const char* after;
};

class WordPicture : public testing::TestWithParam<TPicCase> {};

TEST_P(WordPicture, TakesThePlaceOfTheFirstWholeWordPic)
{
    bool found = false;
    std::string paragraphs;
    ASSERT_NO_FATAL_FAILURE(paragraphs = PictureIn(GetParam().body, &found));
    EXPECT_EQ(paragraphs, GetParam().after);
    EXPECT_EQ(found, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordPicture,
    testing::Values(
        TPicCase{"Alone", Paragraph(TextRun("Title")) + Paragraph(TextRun("pic")), true, "Title|[picture]"},
        TPicCase{"AnyCaseMidSentence", Paragraph(TextRun("See the PIC below")), true, "See the [picture] below"},
        TPicCase{"OnlyTheWholeWord", Paragraph(TextRun("picture epic pic_1 pic")), true, "picture epic pic_1 [picture]"},
        TPicCase{"FirstOfTwo", Paragraph(TextRun("pic")) + Paragraph(TextRun("pic")), true, "[picture]|pic"},
        TPicCase{"BeforePunctuation", Paragraph(TextRun("(pic).")), true, "([picture])."},
        TPicCase{"AcrossRuns", Paragraph(TextRun("a p") + TextRun("i") + TextRun("c b")), true, "a [picture] b"},
        TPicCase{"BesideChinese", Paragraph(TextRun("曲线图pic图")), true, "曲线图[picture]图"},
        // A box's text is its own paragraph's: it neither splits the word around it nor joins it.
        TPicCase{"AroundABox", Paragraph(TextRun("see ") + BoxRun(Paragraph(TextRun("box text"))) + TextRun("pic")), true,
                 "see box text[picture]"},
        TPicCase{"InABox", Paragraph(TextRun("a ") + BoxRun(Paragraph(TextRun("the pic"))) + TextRun("b")), true,
                 "a the [picture]b"},
        // Absent: the picture goes where opening leaves the selection, at the start.
        TPicCase{"Absent", Paragraph(TextRun("No place")) + Paragraph(TextRun("here")), false, "[picture]No place|here"},
        TPicCase{"EmptyDocument", "", false, "[picture]"}),
    [](const testing::TestParamInfo<TPicCase>& info) { return std::string(info.param.name); });

const std::string kTable =
    "<w:tbl>"
    "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/></w:tcPr>"
    "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>old</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>second old line</w:t></w:r></w:p></w:tc>"
    "<w:tc><w:tcPr><w:gridSpan w:val=\"3\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>"
    "<w:tr><w:tc><w:tbl><w:tr><w:tc><w:p><w:r><w:t>nested</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr>"
    "</w:tbl>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>second table</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";

TEST(WordCell, TextReplacesTheCellKeepingItsFormattingOneParagraphALine)
{
    TWordDocument document;
    ASSERT_TRUE(document.Open(Docx(kTable)));
    ASSERT_TRUE(document.SetCellText(1, 1, 1, " first\r\nsecond\tpart\x01\nthird"));
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
    const pugi::xml_node cell = saved.document.select_node("//w:tbl[1]/w:tr[1]/w:tc[1]").node();
    EXPECT_STREQ(cell.child("w:tcPr").child("w:tcW").attribute("w:w").value(), "900");
    std::vector<std::string> lines;
    for (pugi::xml_node p : cell.children("w:p")) {
        EXPECT_STREQ(p.child("w:pPr").child("w:jc").attribute("w:val").value(), "center");
        std::string line;
        for (pugi::xml_node r : p.children("w:r")) {
            EXPECT_TRUE(r.child("w:rPr").child("w:b"));
            line += r.child("w:tab") ? "<tab>" : r.child("w:t").text().get();
        }
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{" first", "second<tab>part", "third"}));
}

TEST(WordCell, EmptyTextLeavesOneEmptyParagraph)
{
    TWordDocument document;
    ASSERT_TRUE(document.Open(Docx(kTable)));
    ASSERT_TRUE(document.SetCellText(1, 1, 1, ""));
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
    const pugi::xml_node cell = saved.document.select_node("//w:tbl[1]/w:tr[1]/w:tc[1]").node();
    EXPECT_EQ(cell.select_nodes("w:p").size(), 1u);
    EXPECT_TRUE(cell.select_nodes("descendant::w:t").empty());
}

TEST(WordCell, IndexesCountTablesOfTheTextAndCellsOfTheRow)
{
    TWordDocument document;
    ASSERT_TRUE(document.Open(Docx(kTable)));
    EXPECT_TRUE(document.SetCellText(1, 1, 3, "third cell, after a merged one"));
    EXPECT_TRUE(document.SetCellText(2, 1, 1, "table two"));
    EXPECT_FALSE(document.SetCellText(1, 1, 4, "no fourth cell"));
    EXPECT_FALSE(document.SetCellText(1, 3, 1, "no third row"));
    EXPECT_FALSE(document.SetCellText(3, 1, 1, "no third table"));
    EXPECT_FALSE(document.SetCellText(1, 0, 1, "rows count from 1"));
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
    const auto text = [&saved](const char* path) {
        std::string t;
        for (pugi::xpath_node n : saved.document.select_nodes((std::string(path) + "/descendant::w:t").c_str())) t += n.node().text().get();
        return t;
    };
    EXPECT_EQ(text("/w:document/w:body/w:tbl[1]/w:tr[1]/w:tc[3]"), "third cell, after a merged one");
    EXPECT_EQ(text("/w:document/w:body/w:tbl[2]"), "table two");
    EXPECT_EQ(text("//w:tbl[1]/w:tr[2]/w:tc[1]/w:tbl"), "nested");
}

TEST(WordCell, ATypedPicDoesNotTakeThePicture)
{
    TWordDocument document;
    ASSERT_TRUE(document.Open(Docx(kTable + Paragraph(TextRun("pic")))));
    ASSERT_TRUE(document.SetCellText(1, 1, 1, "see pic"));
    EXPECT_TRUE(document.FindWord("pic"));
    document.AddPicture("BM", "bmp", 469, 350);
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
    EXPECT_EQ(Paragraphs(saved.document), "[picture]");
    EXPECT_TRUE(saved.document.select_node("//w:tbl[1]/w:tr[1]/w:tc[1][not(descendant::w:drawing)]"));
}

TEST(WordPictureParts, EachPictureIsStoredWithItsOwnPartRelationshipAndType)
{
    TWordDocument document;
    ASSERT_TRUE(document.Open(Docx(Paragraph(TextRun("pic")) + Paragraph(TextRun("pic")))));
    document.FindWord("pic");
    document.AddPicture("first", "bmp", 469, 350);
    document.FindWord("pic");
    document.AddPicture("second", "bmp", 10, 20);
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
    EXPECT_EQ(Paragraphs(saved.document), "[picture]|[picture]");
    pugi::xml_document rels;
    ASSERT_TRUE(rels.load_string(saved.package.Part("word/_rels/document.xml.rels")->c_str()));
    std::map<std::string, std::string> targets;
    for (pugi::xml_node rel : rels.document_element().children("Relationship")) targets[rel.attribute("Id").value()] = rel.attribute("Target").value();
    std::vector<std::string> contents;
    std::set<std::string> drawingIds;
    for (pugi::xpath_node inlined : saved.document.select_nodes("//wp:inline")) {
        const std::string id = inlined.node().select_node("descendant::a:blip").node().attribute("r:embed").value();
        ASSERT_EQ(targets.count(id), 1u);
        contents.push_back(*saved.package.Part("word/" + targets[id]));
        drawingIds.insert(inlined.node().child("wp:docPr").attribute("id").value());
    }
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(drawingIds.size(), 2u);
    const pugi::xml_node second = saved.document.select_nodes("//wp:inline")[1].node();
    EXPECT_STREQ(second.child("wp:extent").attribute("cx").value(), "127000");
    EXPECT_STREQ(second.child("wp:extent").attribute("cy").value(), "254000");
    EXPECT_NE(saved.package.Part("[Content_Types].xml")->find(R"(Extension="bmp" ContentType="image/bmp")"), std::string::npos);
}

// A template's document with "pic" in it, the picture put there and the document saved.
std::string SavedWithPicture(const std::string& docx)
{
    TWordDocument document;
    EXPECT_TRUE(document.Open(docx));
    EXPECT_TRUE(document.FindWord("pic"));
    document.AddPicture("ours", "bmp", 469, 350);
    return document.Save();
}

std::size_t Declarations(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("<?xml "); at != std::string::npos; at = text.find("<?xml ", at + 1)) ++count;
    return count;
}

// Text of ASCII and of code points below U+10000 laid out in UTF-16 or UTF-32 (Unit the size of a
// code unit), most significant byte first or last, with the byte order mark first where asked.
template <typename TUnit>
std::string InUnits(const std::basic_string<TUnit>& text, bool bigEndian, bool mark)
{
    std::basic_string<TUnit> units = text;
    if (mark) units.insert(units.begin(), TUnit(0xFEFF));
    std::string bytes;
    for (const TUnit unit : units)
        for (std::size_t i = 0; i < sizeof(TUnit); ++i) {
            const std::size_t shift = 8 * (bigEndian ? sizeof(TUnit) - 1 - i : i);
            bytes += static_cast<char>((static_cast<std::uint32_t>(unit) >> shift) & 0xFF);
        }
    return bytes;
}

template <typename TUnit>
std::basic_string<TUnit> Widened(std::string_view ascii)
{
    return std::basic_string<TUnit>(ascii.begin(), ascii.end());
}

// Parts in an encoding: Head, then the text Middle, then Tail, the declaration naming Encoding.
const std::string kEncodedHead = R"(<?xml version="1.0" encoding="@" standalone="yes"?><w:document xmlns:w=")" + std::string(kW) +
                                 R"("><w:body><w:p><w:r><w:t>)";
const std::string kEncodedTail = "</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>" + Paragraph(TextRun("pic")) +
                                 "</w:body></w:document>";

std::string Declaring(std::string head, std::string_view encoding) { return head.replace(head.find('@'), 1, encoding); }

// The main document with its caption Middle (bytes of Encoding) between the head and the tail.
std::string EncodedDocument(std::string_view encoding, std::string_view middle)
{
    return Declaring(kEncodedHead, encoding) + std::string(middle) + kEncodedTail;
}

template <typename TUnit>
std::string WideDocument(std::string_view encoding, const std::basic_string<TUnit>& middle, bool bigEndian, bool mark)
{
    return InUnits(Widened<TUnit>(Declaring(kEncodedHead, encoding)) + middle + Widened<TUnit>(kEncodedTail), bigEndian, mark);
}

// A template whose document is in another encoding than UTF-8, as older programs save one, gives a
// report in UTF-8 whose declaration says so (and keeps the rest): the caption reads as it did, and
// the value written beside it reads as written.
TEST(WordEncoding, ADocumentInAnotherEncodingIsWrittenInUtf8)
{
    struct TCase {
        const char* what;
        std::string document;
        const char* caption;
    };
    const TCase cases[] = {
        {"windows-1252", EncodedDocument("windows-1252", "Pr\xFC" "fung \x80 5"), "Prüfung € 5"},
        {"ISO-8859-1 in small letters", EncodedDocument("iso-8859-1", "Pr\xFC" "fung"), "Prüfung"},
        {"GBK", EncodedDocument("GBK", "\xB6\xCF\xC2\xB7\xC6\xF7 Pr\xA8\xB9" "fung"), "断路器 Prüfung"},
        {"GB18030, a character GBK lacks", EncodedDocument("GB18030", "\xB6\xCF \x81\x30\x8B\x38"), "断 Ā"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + EncodedDocument("UTF-8", "断路器"), "断路器"},
        {"UTF-16 with its mark, low byte first", WideDocument<char16_t>("UTF-16", u"断路器 Prüfung", false, true),
         "断路器 Prüfung"},
        {"UTF-16 with its mark, high byte first", WideDocument<char16_t>("UTF-16", u"断路器", true, true), "断路器"},
        {"UTF-16 without a mark, high byte first", WideDocument<char16_t>("UTF-16", u"断路器", true, false), "断路器"},
        {"UTF-32 with its mark", WideDocument<char32_t>("UTF-32", U"断路器", false, true), "断路器"},
    };
    // A fatal failure ends its case only.
    const auto check = [](const TCase& c) {
        TWordDocument document;
        TRefusal refusal;
        ASSERT_TRUE(document.Open(Docx("", {{"word/document.xml", c.document}}), &refusal)) << static_cast<int>(refusal.kind);
        ASSERT_TRUE(document.SetCellText(1, 1, 1, "西郊变 10kV"));
        EXPECT_TRUE(document.FindWord("pic"));
        document.AddPicture("BM", "bmp", 469, 350);
        TSaved saved;
        ASSERT_NO_FATAL_FAILURE(Load(document.Save(), saved));
        EXPECT_EQ(saved.package.Part("word/document.xml")->rfind(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)", 0), 0u);
        EXPECT_EQ(Paragraphs(saved.document), std::string(c.caption) + "|[picture]");
        EXPECT_STREQ(saved.document.select_node("//w:tc/w:p/w:r/w:t").node().text().get(), "西郊变 10kV");
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

// The declaration is optional in XML, and none may follow the first: a part of the template without
// one, and the relationships of a document that had none, are written with one, at their start; and
// a part the template has in another encoding is written in UTF-8, as its declaration then says.
TEST(WordSave, EveryPartWrittenHoldsOneDeclarationFirstSayingUtf8)
{
    const std::string body = Paragraph(TextRun("pic"));
    const std::string types = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"></Types>)";
    const std::string documentRelationships = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    const std::string styles =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        "</Relationships>";
    struct TCase {
        const char* what;
        std::string docx;
        std::size_t relationships;  // the template's and the picture's
    };
    const TCase cases[] = {
        {"parts with declarations, the document without relationships", Docx(body), 1},
        {"parts without declarations",
         Docx(body, {{"[Content_Types].xml", types}, {"word/document.xml", MainDocument(body)},
                     {"word/_rels/document.xml.rels", documentRelationships}}),
         1},
        {"content types in windows-1252, relationships in UTF-16",
         Docx(body, {{"[Content_Types].xml", R"(<?xml version="1.0" encoding="windows-1252"?>)" + types},
                     {"word/_rels/document.xml.rels",
                      InUnits(Widened<char16_t>(R"(<?xml version="1.0" encoding="UTF-16"?>)" + styles), false, true)}}),
         2},
    };
    const auto check = [](const TCase& c) {
        TZipPackage saved;
        ASSERT_TRUE(saved.Read(SavedWithPicture(c.docx)));
        for (const char* part : {"[Content_Types].xml", "word/document.xml", "word/_rels/document.xml.rels"}) {
            SCOPED_TRACE(part);
            ASSERT_NE(saved.Part(part), nullptr);
            const std::string& text = *saved.Part(part);
            EXPECT_EQ(text.rfind("<?xml ", 0), 0u);
            EXPECT_NE(text.substr(0, text.find("?>")).find(R"(encoding="UTF-8")"), std::string::npos);
            EXPECT_EQ(Declarations(text), 1u);
        }
        pugi::xml_document rels;
        ASSERT_TRUE(rels.load_string(saved.Part("word/_rels/document.xml.rels")->c_str()));
        EXPECT_EQ(rels.select_nodes("/Relationships/Relationship").size(), c.relationships);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

// The parts the export writes are found by any name that stands for them, as the reader and Office
// compare names: a template's part named in other capitals is written in its place, never beside it,
// under the name LibreOffice looks for; a picture's name never stands for a part the template has,
// nor for the folder of one, nor stands in a folder that is one.
TEST(WordSave, PartsWrittenAreFoundByAnyNameThatStandsForThem)
{
    const std::string body = Paragraph(TextRun("pic"));
    const std::string types = kContentTypesHead + "</Types>";
    const std::string relationships = kRelationshipsHead + kMainRelationship + "</Relationships>";
    const std::string document = kDeclaration + MainDocument(body);
    const std::string styles =
        kRelationshipsHead +
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
        "</Relationships>";
    struct TCase {
        const char* what;
        THandEntries templateParts;
        std::vector<std::string> savedNames;
        std::vector<std::string> targets;  // of the main document's relationships
    };
    const TCase cases[] = {
        {"a picture of the name ours would take, in capitals",
         {{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document},
          {"word/media/TAV_CHART1.bmp", "theirs"}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/media/TAV_CHART1.bmp", "word/media/tav_chart2.bmp",
          "word/_rels/document.xml.rels"},
         {"media/tav_chart2.bmp"}},
        {"the document's relationships in capitals",
         {{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document},
          {"word/_rels/Document.xml.rels", styles}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels", "word/media/tav_chart1.bmp"},
         {"styles.xml", "media/tav_chart1.bmp"}},
        {"the content types in small letters",
         {{"[content_types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/media/tav_chart1.bmp", "word/_rels/document.xml.rels"},
         {"media/tav_chart1.bmp"}},
        {"a part named media beside the document",
         {{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document}, {"word/media", "theirs"}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/media", "word/tav_chart1.bmp", "word/_rels/document.xml.rels"},
         {"tav_chart1.bmp"}},
        {"a part inside the name the chart's would take",
         {{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"word/document.xml", document},
          {"word/media/TAV_CHART1.bmp/x", "theirs"}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/media/TAV_CHART1.bmp/x", "word/media/tav_chart2.bmp",
          "word/_rels/document.xml.rels"},
         {"media/tav_chart2.bmp"}},
        // The name the package's relationships give it.
        {"the main document in capitals",
         {{"[Content_Types].xml", types}, {"_rels/.rels", relationships}, {"Word/Document.xml", document}},
         {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/media/tav_chart1.bmp", "word/_rels/document.xml.rels"},
         {"media/tav_chart1.bmp"}},
    };
    // A fatal failure ends its case only.
    const auto check = [](const TCase& c) {
        const std::string docx = AddToZip({}, c.templateParts);
        ASSERT_FALSE(docx.empty());
        const std::string saved = SavedWithPicture(docx);
        EXPECT_EQ(ZipNames(saved), c.savedNames);
        TZipPackage package;
        ASSERT_TRUE(package.Read(saved));
        pugi::xml_document rels;
        ASSERT_NE(package.Part("word/_rels/document.xml.rels"), nullptr);
        ASSERT_TRUE(rels.load_string(package.Part("word/_rels/document.xml.rels")->c_str()));
        std::vector<std::string> targets;
        for (pugi::xml_node rel : rels.document_element().children("Relationship")) targets.emplace_back(rel.attribute("Target").value());
        ASSERT_EQ(targets, c.targets);
        EXPECT_EQ(*package.Part("word/" + targets.back()), "ours");
        const std::string* types = package.Part("[Content_Types].xml");
        ASSERT_NE(types, nullptr);
        EXPECT_NE(types->find(R"(Extension="bmp")"), std::string::npos);
        for (const auto& [name, content] : package.Parts()) {
            if (name == "word/media/TAV_CHART1.bmp") {
                EXPECT_EQ(content, "theirs");
            }
        }
        TSaved document;
        ASSERT_NO_FATAL_FAILURE(Load(saved, document));
        EXPECT_EQ(Paragraphs(document.document), "[picture]");
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

// A document to open and why it is refused (None: it opens), with the part and the encoding concerned.
struct TOpenCase {
    const char* what;
    std::string docx;
    TRefusalKind refusal;
    const char* part;
    const char* encoding = "";
};

TEST(WordOpen, RefusesWhatIsNoWordDocumentSayingWhy)
{
    TZipPackage withoutBody;
    ASSERT_TRUE(withoutBody.Read(Docx("")));
    withoutBody.SetPart("word/document.xml", std::string(R"(<w:document xmlns:w=")") + kW + R"("/>)");
    TZipPackage otherNamespace;
    ASSERT_TRUE(otherNamespace.Read(Docx("")));
    otherNamespace.SetPart("word/document.xml", R"(<w:document xmlns:w="urn:other"><w:body/></w:document>)");
    const std::string relationships = kRelationshipsHead + kMainRelationship + "</Relationships>";
    const std::string types = kContentTypesHead + "</Types>";
    const std::string properties =
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)";
    // An even count of bytes of ASCII reads as UTF-16, though not as the declaration it was.
    std::string asciiNamingUtf16 = EncodedDocument("UTF-16", "x");
    if (asciiNamingUtf16.size() % 2 != 0) asciiNamingUtf16 += ' ';
    const TOpenCase cases[] = {
        {"nothing", "", TRefusalKind::NotZip, ""},
        {"no zip", "not a zip at all", TRefusalKind::NotZip, ""},
        {"a zip cut short", Docx("<w:p>").substr(0, 60), TRefusalKind::NotZip, ""},
        {"no content types", AddToZip({}, {{"_rels/.rels", relationships}, {"word/document.xml", MainDocument("")}}),
         TRefusalKind::NoContentTypes, ""},
        {"no main document", AddToZip({}, {{"[Content_Types].xml", kContentTypesHead + "</Types>"}, {"_rels/.rels", relationships}}),
         TRefusalKind::NoMainDocument, ""},
        {"no body", withoutBody.Write(), TRefusalKind::NotWordDocument, "word/document.xml"},
        {"another namespace", otherNamespace.Write(), TRefusalKind::NotWordDocument, "word/document.xml"},
        // Only the package's relationships name the main document for a reader.
        {"no package relationships", AddToZip({}, {{"[Content_Types].xml", types}, {"word/document.xml", MainDocument("")}}),
         TRefusalKind::NoPackageRelationships, ""},
        {"package relationships that are no XML", Docx("", {{"_rels/.rels", "<Relationships"}}), TRefusalKind::NotXml, "_rels/.rels"},
        {"package relationships naming no main document",
         Docx("", {{"_rels/.rels", kRelationshipsHead + properties + "</Relationships>"}}), TRefusalKind::NoMainRelationship,
         "_rels/.rels"},
        {"a main document relationship without a target",
         Docx("", {{"_rels/.rels", kRelationshipsHead + R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target=""/>)" + "</Relationships>"}}),
         TRefusalKind::NoMainRelationship, "_rels/.rels"},
        // The document's relationships, which the picture needs, could not be added.
        {"a part bearing the name of the folder of the document's relationships", Docx("", {{"word/_rels", "x"}}),
         TRefusalKind::PartIsFolder, "word/_rels"},
        {"encodings that the converter does not know", Docx("", {{"word/document.xml", EncodedDocument("x-tav-unknown", "")}}),
         TRefusalKind::UnknownEncoding, "word/document.xml", "x-tav-unknown"},
        {"bytes that are no GBK", Docx("", {{"word/document.xml", EncodedDocument("GBK", "\xB6\xCF\xFF")}}),
         TRefusalKind::WrongEncoding, "word/document.xml", "GBK"},
        {"bytes that are no UTF-8, declared", Docx("", {{"word/document.xml", EncodedDocument("UTF-8", "\xB6\xCF")}}),
         TRefusalKind::WrongEncoding, "word/document.xml", "UTF-8"},
        {"bytes that are no UTF-8, undeclared", Docx("", {{"word/document.xml", MainDocument(Paragraph(TextRun("\xC0\xAE")))}}),
         TRefusalKind::WrongEncoding, "word/document.xml", "UTF-8"},
        {"UTF-16 cut short", Docx("", {{"word/document.xml", WideDocument<char16_t>("UTF-16", u"x", false, true) + "x"}}),
         TRefusalKind::WrongEncoding, "word/document.xml", "UTF-16LE"},
        {"UTF-16 named for bytes of ASCII", Docx("", {{"word/document.xml", asciiNamingUtf16}}), TRefusalKind::WrongEncoding,
         "word/document.xml", "UTF-16"},
        // Which iconv would take for a way to pass bad bytes over.
        {"an encoding with an option of the converter",
         Docx("", {{"word/document.xml", EncodedDocument("UTF-8//IGNORE", "\xB6\xCF")}}), TRefusalKind::NotXml,
         "word/document.xml"},
        {"content types in an unknown encoding",
         Docx("", {{"[Content_Types].xml", R"(<?xml version="1.0" encoding="x-tav-unknown"?>)" + types.substr(kDeclaration.size())}}),
         TRefusalKind::UnknownEncoding, "[Content_Types].xml", "x-tav-unknown"},
        {"package relationships in bytes that are no windows-1252",
         Docx("", {{"_rels/.rels", R"(<?xml version="1.0" encoding="windows-1252"?>)" + relationships.substr(kDeclaration.size()) + "\x81"}}),
         TRefusalKind::WrongEncoding, "_rels/.rels", "windows-1252"},
    };
    for (const TOpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        TWordDocument document;
        TRefusal refusal;
        EXPECT_FALSE(document.Open(c.docx, &refusal));
        EXPECT_EQ(refusal.kind, c.refusal);
        EXPECT_EQ(refusal.part, c.part);
        EXPECT_EQ(refusal.encoding, c.encoding);
        EXPECT_FALSE(document.SetCellText(1, 1, 1, "x"));  // nothing opened: nothing to write
        EXPECT_EQ(document.Save(), "");
    }
}

// Parts that would take many times their bytes once parsed, or nest deeper than a walk through them
// should go, are refused when the document opens, whichever of the parts the export parses they are;
// beside them documents of the same kind within the bounds, whose table is still found behind the
// paragraphs.
TEST(WordOpen, PartsPastTheBoundsOfParsingAreRefused)
{
    const std::string table = "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
    const std::string emptyElements = Repeated("<a/>", 250000);
    const std::string documentRelationships = "word/_rels/document.xml.rels";
    // The document's element is the first level, its body the second.
    const auto nested = [](std::size_t levels) { return Repeated("<w:p>", levels - 2) + Repeated("</w:p>", levels - 2); };
    const TOpenCase cases[] = {
        {"150 000 empty paragraphs", Docx(Repeated("<w:p/>", 150000) + table), TRefusalKind::None, ""},
        {"250 000 empty paragraphs", Docx(Repeated("<w:p/>", 250000) + table), TRefusalKind::XmlTooManyTags, "word/document.xml"},
        {"a paragraph of 1.5 MiB of text", Docx(Paragraph(TextRun(std::string(std::size_t{3} << 19, 'x'))) + table),
         TRefusalKind::None, ""},
        {"a paragraph of 3 MiB of text", Docx(Paragraph(TextRun(std::string(std::size_t{3} << 20, 'x'))) + table),
         TRefusalKind::XmlTooLarge, "word/document.xml"},
        {"paragraphs nested 256 levels deep", Docx(nested(256) + table), TRefusalKind::None, ""},
        {"paragraphs nested 257 levels deep", Docx(nested(257) + table), TRefusalKind::XmlTooDeep, "word/document.xml"},
        {"content types of 250 000 elements", Docx(table, {{"[Content_Types].xml", kContentTypesHead + emptyElements + "</Types>"}}),
         TRefusalKind::XmlTooManyTags, "[Content_Types].xml"},
        {"relationships of the document of 250 000 elements",
         Docx(table, {{documentRelationships, kRelationshipsHead + emptyElements + "</Relationships>"}}), TRefusalKind::XmlTooManyTags,
         "word/_rels/document.xml.rels"},
        {"relationships of the document that are no XML", Docx(table, {{documentRelationships, "<Relationships"}}),
         TRefusalKind::NotXml, "word/_rels/document.xml.rels"},
    };
    for (const TOpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.docx.empty());
        TWordDocument document;
        TRefusal refusal;
        const bool opens = c.refusal == TRefusalKind::None;
        EXPECT_EQ(document.Open(c.docx, &refusal), opens);
        EXPECT_EQ(refusal.kind, c.refusal);
        EXPECT_EQ(refusal.part, c.part);
        EXPECT_EQ(document.SetCellText(1, 1, 1, "x"), opens);
    }
}

TEST(ZipPackage, APartLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    TZipPackage package;
    package.SetPart("big", std::string(4096, 'x'));
    const std::string bytes = package.Write();
    TZipPackage read;
    TRefusal refusal;
    EXPECT_FALSE(read.Read(bytes, 4095, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::UnpackedTooLarge);
    EXPECT_TRUE(read.Parts().empty());
    EXPECT_TRUE(read.Read(bytes, 4096));
    EXPECT_EQ(*read.Part("big"), std::string(4096, 'x'));
}

// Archives that could make us allocate without bound or name a file outside the package, written
// with libzip itself; beside them one that is fine, so that the refusals are the archives' doing.
TEST(ZipPackage, HostileArchivesAreRefused)
{
    const std::string part(2000, 'x');
    struct TCase {
        const char* what;
        THandEntries entries;
        TRefusalKind refusal;
    };
    const TCase cases[] = {
        {"plain names", {{"[Content_Types].xml", part}, {"word/media/image1.png", part}}, TRefusalKind::None},
        {"absolute name", {{"word/document.xml", part}, {"/tmp/x", part}}, TRefusalKind::BadPartName},
        {"way up", {{"word/document.xml", part}, {"../../x", part}}, TRefusalKind::BadPartName},
        {"way up inside", {{"word/../../x", part}}, TRefusalKind::BadPartName},
        {"backslash", {{"word\\document.xml", part}}, TRefusalKind::BadPartName},
        {"drive letter", {{"C:/x", part}}, TRefusalKind::BadPartName},
        {"drive letter without slash", {{"c:x", part}}, TRefusalKind::BadPartName},
        // Each part within the limit, all of them together past it.
        {"parts together past the limit", {{"a", part}, {"b", part}, {"c", part}}, TRefusalKind::UnpackedTooLarge},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = AddToZip({}, c.entries);
        ASSERT_FALSE(bytes.empty());
        TZipPackage package;
        TRefusal refusal;
        const bool readable = c.refusal == TRefusalKind::None;
        EXPECT_EQ(package.Read(bytes, 4096, &refusal), readable);
        EXPECT_EQ(refusal.kind, c.refusal);
        EXPECT_EQ(package.Parts().size(), readable ? c.entries.size() : 0u);
    }
}

// Names that another program could take for another part, or for a file outside the package, laid
// out byte by byte as no zip library writes them; beside them names that are fine. libzip hands a
// name over with a blank for each NUL, where a reader of C strings stops at the NUL.
TEST(ZipPackage, NamesThatDoNotStandForOnePartAreRefused)
{
    struct TCase {
        const char* what;
        THandEntries entries;
        bool readable;
    };
    const TCase cases[] = {
        {"a folder entry and Chinese", {{"word/", ""}, {"word/document.xml", "a"}, {"word/media/曲线.bmp", "b"}}, true},
        {"a blank", {{"word/media/chart 1.bmp", "a"}}, true},
        {"a NUL", {{std::string("word/document.xml\0x", 19), "a"}}, false},
        {"a NUL after a part's name", {{"word/document.xml", "a"}, {std::string("word/document.xml\0", 18), "b"}}, false},
        {"two parts of one name", {{"word/document.xml", "first"}, {"word/document.xml", "second"}}, false},
        {"two names apart only in case", {{"word/document.xml", "first"}, {"Word/Document.XML", "second"}}, false},
        {"an overlong ../", {{"\xC0\xAE\xC0\xAE/x", "a"}}, false},
        {"an overlong slash", {{"word\xC0\xAF" "x", "a"}}, false},
        {"bytes that are no UTF-8", {{"word/\xFF.xml", "a"}}, false},
        {"a character cut short", {{"word/\xE6\x9B", "a"}}, false},
        {"a surrogate", {{"word/\xED\xA0\x80.xml", "a"}}, false},
        {"past U+10FFFF", {{"word/\xF4\x90\x80\x80", "a"}}, false},
        {"a control character", {{"word/\x01.xml", "a"}}, false},
        {"a delete", {{"word/\x7F.xml", "a"}}, false},
        {"a control character of Latin-1", {{"word/\xC2\x85.xml", "a"}}, false},
        {"an empty segment", {{"word//document.xml", "a"}}, false},
        {"a dot segment", {{"word/./document.xml", "a"}}, false},
        {"a dot segment first", {{"./document.xml", "a"}}, false},
        {"a folder entry of a dot", {{"./", ""}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TZipPackage package;
        TRefusal refusal;
        EXPECT_EQ(package.Read(StoredZip(c.entries), TZipPackage::kDefaultMaxTotalBytes, &refusal), c.readable);
        EXPECT_EQ(refusal.kind, c.readable ? TRefusalKind::None : TRefusalKind::BadPartName);
        EXPECT_EQ(package.Parts().empty(), !c.readable);
    }
    TZipPackage package;
    ASSERT_TRUE(package.Read(StoredZip(cases[0].entries)));
    ASSERT_NE(package.Part("word/media/曲线.bmp"), nullptr);
    EXPECT_EQ(*package.Part("word/media/曲线.bmp"), "b");
    EXPECT_EQ(package.Parts().size(), 2u);  // the folder entry holds no part
}

// No program unpacks a file and a folder of one name: a part's name that is the folder of another's
// (as Office compares names, a folder entry included) is refused, named as the package has it;
// beside them names that only begin alike.
TEST(ZipPackage, APartNamedAsTheFolderOfAnotherIsRefused)
{
    struct TCase {
        const char* what;
        THandEntries entries;
        const char* clash;  // empty: readable
    };
    const TCase cases[] = {
        {"names that begin alike", {{"word/media", "a"}, {"word/media2/x.png", "b"}, {"word/mediax", "c"}}, ""},
        {"a part, then one in its folder", {{"word/media", "a"}, {"word/media/image1.png", "b"}}, "word/media"},
        {"a part in a folder, then a part of the folder's name", {{"word/media/image1.png", "b"}, {"word/media", "a"}}, "word/media"},
        {"the folder in other capitals", {{"Word/Media", "a"}, {"word/media/image1.png", "b"}}, "Word/Media"},
        {"a part where the chart would go, as a folder",
         {{"word/media/tav_chart1.bmp/x", "a"}, {"word/media/tav_chart1.bmp", "b"}}, "word/media/tav_chart1.bmp"},
        {"a folder entry of a part's name", {{"word/document.xml", "a"}, {"word/document.xml/", ""}}, "word/document.xml"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TZipPackage package;
        TRefusal refusal;
        const bool readable = std::string_view(c.clash).empty();
        EXPECT_EQ(package.Read(StoredZip(c.entries), TZipPackage::kDefaultMaxTotalBytes, &refusal), readable);
        EXPECT_EQ(refusal.kind, readable ? TRefusalKind::None : TRefusalKind::PartIsFolder);
        EXPECT_EQ(refusal.part, c.clash);
        EXPECT_EQ(package.Parts().empty(), !readable);
    }
}

// Empty entries named "word/p0", "word/p1" ...
THandEntries EmptyEntries(std::vector<std::string>& names, std::size_t count)
{
    names.clear();
    for (std::size_t i = 0; i < count; ++i) names.push_back("word/p" + std::to_string(i));
    THandEntries entries;
    for (const std::string& name : names) entries.emplace_back(name, "");
    return entries;
}

// libzip takes memory for every entry of the directory it reads, and the whole archive is in memory:
// both are bounded before libzip sees the archive.
TEST(ZipPackage, ArchivesOfTooManyEntriesOrTooLargeAreRefused)
{
    std::vector<std::string> names;
    THandEntries entries = EmptyEntries(names, 1001);
    TZipPackage package;
    TRefusal refusal;
    EXPECT_FALSE(package.Read(StoredZip(entries), TZipPackage::kDefaultMaxTotalBytes, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::TooManyParts);
    entries.pop_back();
    EXPECT_TRUE(package.Read(StoredZip(entries)));
    EXPECT_EQ(package.Parts().size(), 1000u);

    // Noise does not shrink: 33 MiB of it make an archive past 32 MiB.
    const std::string noise = Noise(std::size_t{33} << 20);
    const std::string large = AddToZip({}, {{"word/media/noise.bin", noise}});
    ASSERT_GT(large.size(), std::size_t{32} << 20);
    TZipPackage tooLarge;
    EXPECT_FALSE(tooLarge.Read(large, std::size_t{1} << 30, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::ArchiveTooLarge);
    const std::string within = AddToZip({}, {{"word/media/noise.bin", std::string_view(noise).substr(0, std::size_t{31} << 20)}});
    EXPECT_TRUE(tooLarge.Read(within, std::size_t{1} << 30));
}

// libzip makes a record of every extra field in the directory: 13 107 fields of one byte fill an
// entry's 65 535 bytes of them and cost some 16 times that. 508 such entries make an archive of
// 33 MB, within the bounds on bytes and entries, that took 455 MB to open: the directory is bounded.
TEST(ZipPackage, ACentralDirectoryPastItsBoundIsRefused)
{
    std::vector<std::string> names;
    const std::string fields = OneByteExtraFields(13107);
    ASSERT_EQ(fields.size(), 65535u);
    const std::string costly = StoredZip(EmptyEntries(names, 508), fields);
    ASSERT_LE(costly.size(), std::size_t{32} << 20);
    TZipPackage package;
    TRefusal refusal;
    EXPECT_FALSE(package.Read(costly, TZipPackage::kDefaultMaxTotalBytes, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::DirectoryTooLarge);
    EXPECT_TRUE(package.Parts().empty());

    // A record: 46 fixed bytes, the name, the extra field. 15 of them, "word/p0" to "word/p14",
    // take 15 x 46 + 10 x 7 + 5 x 8 + 15 x 65 535 = 983 825 bytes, within 1 MiB (1 048 576); a
    // sixteenth of 46 + 8 + 65 535 bytes takes them to 1 049 414.
    EXPECT_TRUE(package.Read(StoredZip(EmptyEntries(names, 15), fields)));
    EXPECT_EQ(package.Parts().size(), 15u);
    EXPECT_FALSE(package.Read(StoredZip(EmptyEntries(names, 16), fields), TZipPackage::kDefaultMaxTotalBytes, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::DirectoryTooLarge);
}

// A central directory that understates what a part inflates to does not get past: the part is
// counted as it inflates.
TEST(ZipPackage, APartLargerThanItsHeaderSaysIsRefused)
{
    const std::string zeros(100000, '\0');
    std::string bytes = AddToZip(Docx(Paragraph(TextRun("pic"))), {{"word/media/zeros.bin", zeros}});
    TWordDocument honest;
    ASSERT_TRUE(honest.Open(bytes));
    ASSERT_TRUE(UnderstateSize(bytes, "word/media/zeros.bin", 1000));
    TZipPackage package;
    TRefusal refusal;
    EXPECT_FALSE(package.Read(bytes, TZipPackage::kDefaultMaxTotalBytes, &refusal));
    EXPECT_EQ(refusal.kind, TRefusalKind::PartSizeWrong);
    EXPECT_EQ(refusal.part, "word/media/zeros.bin");
    EXPECT_TRUE(package.Parts().empty());
    TWordDocument lying;
    EXPECT_FALSE(lying.Open(bytes));
}

struct TRangeCase {
    const char* text;
    bool valid;
    TCellRange range;
};

TEST(ExcelRange, NamesParseAsExcelReadsThem)
{
    const TRangeCase cases[] = {
        {"A3:I20", true, {3, 1, 20, 9}}, {"b3:e3", true, {3, 2, 3, 5}}, {"C4", true, {4, 3, 4, 3}},
        {"aa1:AB2", true, {1, 27, 2, 28}}, {"I20:A3", true, {3, 1, 20, 9}},
        {"", false, {}}, {"3A", false, {}}, {"A0", false, {}}, {"A3:", false, {}}, {"A", false, {}},
        {"A3:I20:J21", false, {}}, {"AAAA1", false, {}}, {"A1048577", false, {}},
    };
    for (const TRangeCase& c : cases) {
        TCellRange range;
        EXPECT_EQ(ParseCellRange(c.text, range), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(range.firstRow, c.range.firstRow) << c.text;
        EXPECT_EQ(range.firstColumn, c.range.firstColumn) << c.text;
        EXPECT_EQ(range.lastRow, c.range.lastRow) << c.text;
        EXPECT_EQ(range.lastColumn, c.range.lastColumn) << c.text;
    }
}

}  // namespace
