#include "app/src/file_tools/document_command.hpp"

#include <array>

namespace quorvane::app::file_tools {

namespace {

constexpr std::array<std::string_view, 34> names{
    "Protect",          "RemoveProtection",     "Unlock",           "PlaceSignature",
    "SetProperties",    "ReadProtection",       "ReadDocumentProperties", "EditOutline",
    "EditLinks",        "SetPageLabels",        "ApplyDecoration",  "RemoveDecoration",
    "FindHeadings",     "FindAddresses",        "ReadDecorationSettings", "ReadPageLabels",
    "PreviewDecoration", "ReadAttachments",     "AddAttachments",   "ExtractAttachment",
    "ReadLayers",       "SetLayerVisibility",   "ResetLayerVisibility", "FlattenLayers",
    "DeleteLayer",      "CheckIncrementalSave", "Sanitize",         "ReadViewSettings",
    "SetViewSettings",  "SetPdfVersion",        "EmbedFonts",       "ReadTags",
    "AutoTagDocument",  "EditTags",
};

} // namespace

bool is_query_command(DocumentCommandTag tag) {
    switch (tag) {
    case DocumentCommandTag::ReadProtection:
    case DocumentCommandTag::ReadDocumentProperties:
    case DocumentCommandTag::FindHeadings:
    case DocumentCommandTag::FindAddresses:
    case DocumentCommandTag::ReadDecorationSettings:
    case DocumentCommandTag::ReadPageLabels:
    case DocumentCommandTag::PreviewDecoration:
    case DocumentCommandTag::ReadAttachments:
    case DocumentCommandTag::ExtractAttachment:
    case DocumentCommandTag::ReadLayers:
    case DocumentCommandTag::CheckIncrementalSave:
    case DocumentCommandTag::ReadViewSettings:
    case DocumentCommandTag::ReadTags:
        return true;
    default:
        return false;
    }
}

std::string_view document_command_name(DocumentCommandTag tag) {
    const auto index = static_cast<std::size_t>(tag);
    return index < names.size() ? names[index] : std::string_view("?");
}

} // namespace quorvane::app::file_tools
