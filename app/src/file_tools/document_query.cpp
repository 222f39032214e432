#include "app/src/file_tools/document_query.hpp"

#include "core/src/document/open_document.hpp"
#include "core/src/object_io/cached_view.hpp"
#include "core/src/support/logging.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>

namespace quorvane::app::file_tools {

namespace {

auto query_log() {
    return core::support::logger("quorvane_app::file_tools");
}

DocumentQueryReply failed() {
    return DocumentQueryReply{.kind = QueryReplyKind::Failed};
}

} // namespace

DocumentQueryReply
execute_document_query_command(const DocumentCommand& command, const core::document::OpenDocument& document) {
    if (!is_query_command(command.tag)) {
        query_log()->error("modification exécutée comme une lecture : {}", document_command_name(command.tag));
        return failed();
    }
    switch (command.tag) {
    case DocumentCommandTag::ReadLayers: {
        auto layers = core::object_io::with_object_level_view(
            document, [](core::object_io::ObjectLevelView& view) {
                return core::advanced::read_optional_content(view.document);
            });
        if (!layers) {
            query_log()->warn("lecture des calques impossible : {}", layers.error());
            return failed();
        }
        return DocumentQueryReply{.kind = QueryReplyKind::Layers, .payload = std::move(*layers)};
    }
    default:
        query_log()->warn("lecture non disponible : {}", document_command_name(command.tag));
        return failed();
    }
}

std::string first_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        pos += core::support::decode_utf8_at(text, pos).length;
    }
    return std::string(text.substr(0, std::min(pos, text.size())));
}

} // namespace quorvane::app::file_tools
