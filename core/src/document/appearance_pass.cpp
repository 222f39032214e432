#include "core/src/document/appearance_pass.hpp"

#include "core/src/document/field_values.hpp"
#include "core/src/engine/load_with_repairs.hpp"
#include "core/src/form_write/field_appearances.hpp"
#include "core/src/object_io/flat_page_tree.hpp"
#include "core/src/object_io/object_io.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quorvane::core::document {

namespace {

bool text_needs_more_than_winansi(std::string_view text) {
    for (const char32_t c : support::decode_utf8(text)) {
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (!control && !winansi_byte_for_char(c)) {
            return true;
        }
    }
    return false;
}

// /AcroForm /NeedAppearances is true (references followed).
bool asks_for_appearances(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return false;
    }
    const pdf::Object* acroform = (*catalog)->get("AcroForm");
    if (acroform == nullptr) {
        return false;
    }
    auto resolved = document.dereference(*acroform);
    if (!resolved) {
        return false;
    }
    auto dict = resolved->object->as_dict();
    if (!dict) {
        return false;
    }
    const pdf::Object* need = (*dict)->get("NeedAppearances");
    if (need == nullptr) {
        return false;
    }
    auto value = document.dereference(*need);
    if (!value) {
        return false;
    }
    auto flag = value->object->as_bool();
    return flag && *flag;
}

bool is_check_or_radio(const forms::AcroField& field) {
    return field.field_type == "Btn" && (field.flags & forms::field_flag_push_button) == 0;
}

} // namespace

bool form_needs_more_than_winansi(
    const forms::AcroFieldTree& tree, std::span<const std::optional<std::string>> shown) {
    for (std::size_t i = 0; i < tree.fields.size() && i < shown.size(); ++i) {
        const forms::AcroField& field = tree.fields[i];
        if (!shown[i]) {
            continue;
        }
        if (field.field_type == "Tx" && (field.flags & forms::field_flag_password) != 0) {
            continue;
        }
        std::string tested;
        if (field.field_type == "Ch" && (field.flags & forms::field_flag_combo) == 0) {
            if (field.options.empty()) {
                continue;
            }
            for (std::size_t k = 0; k < field.options.size(); ++k) {
                if (k > 0) {
                    tested.push_back('\n');
                }
                tested += field.options[k].label;
            }
        } else {
            tested = *shown[i];
        }
        if (text_needs_more_than_winansi(tested)) {
            return true;
        }
    }
    return false;
}

std::expected<AppearancePassResult, error::CoreError> run_appearance_pass(
    const engine::PdfEngine& engine,
    std::span<const std::uint8_t> bytes,
    const std::optional<std::string>& password) {
    std::optional<std::string_view> password_view;
    if (password) {
        password_view = *password;
    }
    auto loaded = object_io::load_object_document(bytes, password_view);
    if (!loaded) {
        return std::unexpected(std::move(loaded.error()));
    }
    pdf::Document& document = loaded->document;
    if (!asks_for_appearances(document)) {
        return AppearancePassResult{};
    }
    const forms::AcroFieldTree tree = forms::load_form_field_tree(document);
    std::vector<std::optional<std::string>> shown;
    shown.reserve(tree.fields.size());
    for (const forms::AcroField& field : tree.fields) {
        if (field.field_type == "Tx" || field.field_type == "Ch") {
            shown.emplace_back(
                field_value_display_texts(field.options, read_field_value(document, field)));
        } else {
            shown.emplace_back(std::nullopt);
        }
    }
    const bool needs_more = form_needs_more_than_winansi(tree, shown);

    AppearancePassResult result;
    form_write::AppearanceWriterContext context{.fonts = {}, .read_field_value = &read_field_value};
    bool written = false;
    for (std::size_t i = 0; i < tree.fields.size(); ++i) {
        const forms::AcroField& field = tree.fields[i];
        std::string text;
        if (is_check_or_radio(field)) {
            const bool lacks = std::any_of(
                field.widgets.begin(), field.widgets.end(), [&](const forms::AcroWidget& w) {
                    return widget_lacks_normal_appearance(document, w.id);
                });
            if (!lacks) {
                continue;
            }
        } else if (shown[i] && needs_more) {
            text = *shown[i];
        } else {
            continue;
        }
        auto undrawable = form_write::write_field_values_with_appearances(
            document, tree, field, text, 0, context);
        if (!undrawable) {
            return std::unexpected(std::move(undrawable.error()));
        }
        written = true;
        if (!undrawable->empty()) {
            result.records.push_back(
                AppearanceRecord{field.full_name, std::move(text), std::move(*undrawable)});
        }
    }
    if (needs_more) {
        auto acroform = acroform_dictionary_mut(document, tree.acroform_ref);
        if (!acroform) {
            return std::unexpected(std::move(acroform.error()));
        }
        (*acroform)->remove("NeedAppearances");
    }
    if (!written) {
        return AppearancePassResult{};
    }
    auto rewritten = object_io::serialize_object_document(std::move(*loaded));
    if (!rewritten) {
        return std::unexpected(std::move(rewritten.error()));
    }
    auto reloaded = engine::load_document_into_engine(
        engine, std::move(*rewritten), password, object_io::engine_load_steps());
    if (!reloaded) {
        return std::unexpected(std::move(reloaded.error()));
    }
    result.document = std::move(*reloaded);
    return result;
}

} // namespace quorvane::core::document
