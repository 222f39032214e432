// The answers of document queries, and the query executor that a worker
// thread runs on a shared document. A query that cannot be answered answers
// Failed; the frame shows that as an error and the panel keeps its data.
#pragma once

#include "app/src/file_tools/document_command.hpp"
#include "core/src/advanced/layers.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <variant>

namespace quorvane::core::document {
class OpenDocument;
}

namespace quorvane::app::file_tools {

// The reply kinds, each for the panel or record that takes it.
enum class QueryReplyKind : std::uint8_t {
    Empty = 0,
    ConvertFacts = 1,
    DocumentInfo = 2,
    TabList = 3,
    Addresses = 4,
    DecorationSettings = 5,
    Attachments = 6,
    DecorationPreview = 7,
    NamedItems = 8,
    ExtractedAttachment = 9,
    Layers = 10,
    IncrementalSaveCheck = 11,
    ViewSettings = 12,
    FilesForAttaching = 13,
    TagStructure = 14,
    Failed = 255,
};

// An attachment written to a file: its path or the error's text, and
// whether the user asked to open it (else to save it).
struct ExtractedAttachment {
    std::expected<std::filesystem::path, std::string> written{};
    bool open = false;
};

struct DocumentQueryReply {
    QueryReplyKind kind = QueryReplyKind::Empty;
    std::variant<std::monostate, ExtractedAttachment, core::advanced::OptionalContent> payload{};
};

// Reads what the query names from the document. Today the layers are read;
// the other queries wait for the readers of their panels and answer Failed
// (logged), as does a reading that fails and an edit command given here.
DocumentQueryReply
execute_document_query_command(const DocumentCommand& command, const core::document::OpenDocument& document);

// The first `count` characters (code points) of a UTF-8 text.
std::string first_chars(std::string_view text, std::size_t count);

} // namespace quorvane::app::file_tools
