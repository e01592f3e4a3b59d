#pragma once
// Why a Word document, or the zip package it is, was not opened: the first rule or bound it broke,
// the part it concerns where it concerns one, and the encoding where that is what is wrong.

#include <string>
#include <utility>

enum class TRefusalKind {
    None,
    ArchiveTooLarge,         // more bytes than TZipPackage::kMaxArchiveBytes
    TooManyParts,            // more entries than TZipPackage::kMaxEntries
    DirectoryTooLarge,       // a central directory past TZipPackage::kMaxDirectoryBytes
    NotZip,                  // no zip archive, or one cut short or damaged
    BadPartName,             // a name that is not a safe one, or one that stands for the same part as another
    PartIsFolder,            // a part's name that is the folder of another part, or of one the document adds
    UnpackedTooLarge,        // parts together inflating past the limit
    PartSizeWrong,           // a part inflating to another size than it declares
    NoContentTypes,
    NoPackageRelationships,  // no _rels/.rels, which names the main document
    NoMainRelationship,      // package relationships that name no main document
    NoMainDocument,
    NotXml,                  // a part that is no well-formed XML
    UnknownEncoding,         // a part in an encoding that the converter does not know
    WrongEncoding,           // a part whose bytes are not text in its encoding
    XmlTooLarge,             // a part of more bytes than kMaxXmlPartBytes
    XmlTooManyTags,          // a part of more tags than kMaxXmlPartTags
    XmlTooDeep,              // a part nested deeper than kMaxXmlDepth
    NotWordDocument,         // a main document that is not Word's XML, or one without a body
};

struct TRefusal {
    TRefusal() = default;
    TRefusal(TRefusalKind why, std::string partConcerned = {}, std::string encodingConcerned = {})
        : kind(why), part(std::move(partConcerned)), encoding(std::move(encodingConcerned))
    {
    }

    TRefusalKind kind = TRefusalKind::None;
    std::string part;      // empty when it concerns the package as a whole
    std::string encoding;  // the part's encoding, for UnknownEncoding and WrongEncoding
};
