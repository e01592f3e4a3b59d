#pragma once
// Why a Word document, or the zip package it is, was not opened: the first rule or bound it broke,
// and the part it concerns where it concerns one.

#include <string>
#include <utility>

enum class TRefusalKind {
    None,
    ArchiveTooLarge,    // more bytes than TZipPackage::kMaxArchiveBytes
    TooManyParts,       // more entries than TZipPackage::kMaxEntries
    DirectoryTooLarge,  // a central directory past TZipPackage::kMaxDirectoryBytes
    NotZip,             // no zip archive, or one cut short or damaged
    BadPartName,        // a name that is not a safe one, or one that stands for the same part as another
    UnpackedTooLarge,   // parts together inflating past the limit
    PartSizeWrong,      // a part inflating to another size than it declares
    NoContentTypes,
    NoMainDocument,
    NotXml,             // a part that is no well-formed XML
    XmlTooLarge,        // a part of more bytes than kMaxXmlPartBytes
    XmlTooManyTags,     // a part of more tags than kMaxXmlPartTags
    XmlTooDeep,         // a part nested deeper than kMaxXmlDepth
    NotWordDocument,    // a main document that is not Word's XML, or one without a body
};

struct TRefusal {
    TRefusal() = default;
    TRefusal(TRefusalKind why, std::string partConcerned = {}) : kind(why), part(std::move(partConcerned)) {}

    TRefusalKind kind = TRefusalKind::None;
    std::string part;  // empty when it concerns the package as a whole
};
