#pragma once
// The text of an XML part in UTF-8, whatever encoding the part is in. Word writes UTF-8, but a
// template saved by an older program may be in a code page (windows-1252, GBK ...) or in UTF-16: such
// a part is converted with glibc's iconv rather than refused, since Word opens it.

#include <string>
#include <string_view>

#include "Refusal.h"

// The encoding of Text is the one its byte order mark, else the order of the bytes of its first "<?"
// (UTF-16 and UTF-32 without a mark), else its declaration names; UTF-8 when none says otherwise.
// Utf8 takes the text in UTF-8 without the mark, Encoding the name of the encoding found. None, or why
// not: NotXml for a declared name that is no encoding name of XML, UnknownEncoding for one that iconv
// does not know, WrongEncoding for bytes that are no text in it (also for a declaration that does not
// read as itself in the encoding it names).
TRefusalKind XmlTextInUtf8(std::string_view text, std::string& utf8, std::string& encoding);
