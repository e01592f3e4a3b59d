#include "WordXml.h"

#include <algorithm>
#include <sstream>

#include "XmlEncoding.h"

namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

bool TooDeep(pugi::xml_document& document)
{
    struct TDepth : pugi::xml_tree_walker {
        bool tooDeep = false;
        bool for_each(pugi::xml_node&) override
        {
            tooDeep = depth() >= kMaxXmlDepth;  // the root element stands at depth 0
            return !tooDeep;
        }
    } walker;
    document.traverse(walker);
    return walker.tooDeep;
}

}  // namespace

TRefusal ParseXmlPart(pugi::xml_document& document, const std::string& text)
{
    // The bound on bytes is the part's as stored, before it is converted.
    if (text.size() > kMaxXmlPartBytes) return {TRefusalKind::XmlTooLarge};
    std::string utf8;
    std::string encoding;
    if (const TRefusalKind kind = XmlTextInUtf8(text, utf8, encoding); kind != TRefusalKind::None) return {kind, {}, encoding};
    // Every node but text starts with "<", and text stands between two of them: counting them
    // bounds the nodes before any is made.
    if (static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '<')) > kMaxXmlPartTags) return {TRefusalKind::XmlTooManyTags};
    if (!document.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8)) {
        document.reset();
        return {TRefusalKind::NotXml};
    }
    if (TooDeep(document)) {
        document.reset();
        return {TRefusalKind::XmlTooDeep};
    }
    const pugi::xml_node declaration = document.first_child();
    if (declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
        declaration.attribute("encoding").set_value("UTF-8");
    return {};
}

std::string SerialiseXmlPart(const pugi::xml_document& document)
{
    std::ostringstream out;
    if (document.first_child().type() != pugi::node_declaration)
        out << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    // pugixml would write a declaration of its own where the document has none.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::string_view LocalName(const char* name)
{
    const std::string_view full(name);
    const auto colon = full.find(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

pugi::xml_node NextOutside(pugi::xml_node node, pugi::xml_node root)
{
    for (; node && node != root; node = node.parent())
        if (pugi::xml_node next = node.next_sibling()) return next;
    return {};
}

pugi::xml_node NextInside(pugi::xml_node node, pugi::xml_node root)
{
    if (pugi::xml_node child = node.first_child()) return child;
    return NextOutside(node, root);
}
