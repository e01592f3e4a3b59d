#pragma once
// The XML parts of a Word package: parsed only within bounds, written back, walked in document order.
//
// A parsed node takes some sixteen times the bytes of its markup, so the bounds are on what is parsed,
// not only on what is inflated: far above the parts Word writes for a report template, far below what
// would tire the machine.

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "Refusal.h"

constexpr std::size_t kMaxXmlPartBytes = 2u << 20;
constexpr std::size_t kMaxXmlPartTags = 200000;  // opening, closing and empty tags, comments and the like
constexpr int kMaxXmlDepth = 256;                // levels of nodes, the root element the first

// Parses Text into Document: None, or why it was not parsed (an encoding it cannot be read in, no
// well-formed XML, larger, of more tags or deeper than the bounds); Document is then empty, and the
// refusal names the encoding where that is what is wrong (the caller names the part). A part in
// another encoding than UTF-8 is parsed from its text in UTF-8 (see XmlTextInUtf8), and its
// declaration then says UTF-8, as the part is written.
TRefusal ParseXmlPart(pugi::xml_document& document, const std::string& text);

// The part's text in UTF-8, with one XML declaration: the document's own, or a new one when it has none.
std::string SerialiseXmlPart(const pugi::xml_document& document);

// "t" of "w:t".
std::string_view LocalName(const char* name);

// The node that follows Node and everything inside it, in document order, without leaving Root;
// empty at the end of Root.
pugi::xml_node NextOutside(pugi::xml_node node, pugi::xml_node root);

// The node that follows Node in document order, its children first, without leaving Root.
pugi::xml_node NextInside(pugi::xml_node node, pugi::xml_node root);
