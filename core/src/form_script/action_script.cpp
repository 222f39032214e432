#include "core/src/form_script/action_script.hpp"

#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/text_string.hpp"

#include <utility>

namespace quorvane::core::form_script {

ActionScript read_action_script_text(const pdf::Document& document, const pdf::Object& js) {
    auto resolved = document.dereference(js);
    if (!resolved || resolved->object == nullptr) {
        return {};
    }
    const pdf::Object& value = *resolved->object;
    if (const auto* string = std::get_if<pdf::String>(&value.value)) {
        return {ActionScriptKind::Text, pdf::decode_text_string(string->bytes)};
    }
    const auto* stream = std::get_if<pdf::Stream>(&value.value);
    if (stream == nullptr) {
        return {};
    }
    auto decoded = pdf::decode_stream(document, *stream, max_action_script_bytes);
    if (!decoded && decoded.error().code == pdf::ObjectError::Code::DecodeLimitExceeded) {
        return {ActionScriptKind::TooLarge, {}};
    }
    std::string bytes = decoded ? std::move(*decoded) : stream->content;
    if (bytes.size() > max_action_script_bytes) {
        return {ActionScriptKind::TooLarge, {}};
    }
    return {ActionScriptKind::Text, pdf::decode_text_string(bytes)};
}

} // namespace quorvane::core::form_script
