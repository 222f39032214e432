// The document-level commands of the file tools, by their tags: edits that
// change the active document and queries that only read it. Queries run on
// a worker thread and answer with a DocumentQueryReply.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane::app::file_tools {

enum class DocumentCommandTag : std::uint8_t {
    Protect = 0,
    RemoveProtection = 1,
    Unlock = 2,
    PlaceSignature = 3,
    SetProperties = 4,
    ReadProtection = 5,
    ReadDocumentProperties = 6,
    EditOutline = 7,
    EditLinks = 8,
    SetPageLabels = 9,
    ApplyDecoration = 10,
    RemoveDecoration = 11,
    FindHeadings = 12,
    FindAddresses = 13,
    ReadDecorationSettings = 14,
    ReadPageLabels = 15,
    PreviewDecoration = 16,
    ReadAttachments = 17,
    AddAttachments = 18,
    ExtractAttachment = 19,
    ReadLayers = 20,
    SetLayerVisibility = 21,
    ResetLayerVisibility = 22,
    FlattenLayers = 23,
    DeleteLayer = 24,
    CheckIncrementalSave = 25,
    Sanitize = 26,
    ReadViewSettings = 27,
    SetViewSettings = 28,
    SetPdfVersion = 29,
    EmbedFonts = 30,
    ReadTags = 31,
    AutoTagDocument = 32,
    EditTags = 33,
};

// A command with the payloads the queries carry today (the edits' payloads
// come with the panels that build them).
struct DocumentCommand {
    DocumentCommandTag tag = DocumentCommandTag::ReadProtection;
    std::uint64_t page_index = 0; // PreviewDecoration: the page
    friend bool operator==(const DocumentCommand&, const DocumentCommand&) = default;
};

// Tags 5, 6, 12 to 17, 19, 20, 25, 27 and 31 only read the document.
bool is_query_command(DocumentCommandTag tag);

// The variant's name, for log lines.
std::string_view document_command_name(DocumentCommandTag tag);

} // namespace quorvane::app::file_tools
