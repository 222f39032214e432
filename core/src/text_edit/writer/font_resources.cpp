#include "core/src/text_edit/writer/font_resources.hpp"

#include "core/src/reduce/page_attributes.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/api/font_registry.hpp"
#include "core/src/text_edit/writer/subset_font.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

namespace quorvane::core::text_edit::writer {

namespace {

error::CoreError refused(std::string text) {
    return error::core_error_damaged_structure(std::move(text));
}

// The dictionary of object `id` (a stream's own dictionary), for change.
pdf::Dictionary* holder_dictionary(pdf::Document& document, pdf::ObjectId id) {
    pdf::Object* object = document.find_mut(id);
    if (object == nullptr) {
        return nullptr;
    }
    if (auto* dictionary = std::get_if<pdf::Dictionary>(&object->value)) {
        return dictionary;
    }
    if (auto* stream = std::get_if<pdf::Stream>(&object->value)) {
        return &stream->dict;
    }
    return nullptr;
}

const pdf::Dictionary* holder_dictionary(const pdf::Document& document, pdf::ObjectId id) {
    const pdf::Object* object = document.find(id);
    if (object == nullptr) {
        return nullptr;
    }
    if (const auto* stream = std::get_if<pdf::Stream>(&object->value)) {
        return &stream->dict;
    }
    return std::get_if<pdf::Dictionary>(&object->value);
}

// Where `key` of the dictionary at `location` leads: to an object of its own
// (a reference to a dictionary), to a direct dictionary (the path grows), or
// nowhere (absent or not a dictionary: none, `present` tells which).
std::optional<CategoryLocation> step_into(
    const pdf::Document& document,
    const CategoryLocation& location,
    const pdf::Dictionary& at,
    const std::string& key,
    bool& present) {
    const pdf::Object* value = at.get(key);
    present = value != nullptr && !value->is_null();
    if (!present) {
        return std::nullopt;
    }
    if (const auto* id = std::get_if<pdf::ObjectId>(&value->value)) {
        const pdf::Object* target = document.find(*id);
        if (target == nullptr || !std::holds_alternative<pdf::Dictionary>(target->value)) {
            return std::nullopt;
        }
        return CategoryLocation{*id, {}};
    }
    if (std::holds_alternative<pdf::Dictionary>(value->value)) {
        CategoryLocation inner = location;
        inner.path.push_back(key);
        return inner;
    }
    return std::nullopt;
}

// The resources of the insertion point, made its own when missing.
std::expected<CategoryLocation, error::CoreError>
ensure_resources(pdf::Document& document, ObjectEditJournal& journal, const InsertionPoint& point) {
    const pdf::ObjectId holder = point.form.value_or(point.page);
    const pdf::Dictionary* dictionary = holder_dictionary(document, holder);
    if (dictionary == nullptr) {
        return std::unexpected(refused(
            point.form ? "XObject de formulaire sans ressources propres" : "page illisible"));
    }
    bool present = false;
    const CategoryLocation at{holder, {}};
    if (auto found = step_into(document, at, *dictionary, "Resources", present)) {
        return *found;
    }
    if (present) {
        return std::unexpected(refused("ressources illisibles"));
    }
    if (point.form) {
        return std::unexpected(refused("XObject de formulaire sans ressources propres"));
    }
    // A page that inherits its resources keeps drawing with them: it gets its
    // own copy before anything is added.
    pdf::Dictionary own;
    if (const pdf::Object* inherited =
            reduce::get_inherited_page_attribute(document, *dictionary, "Resources")) {
        if (const auto* inherited_dictionary = std::get_if<pdf::Dictionary>(&inherited->value)) {
            own = *inherited_dictionary;
        }
    }
    record_original_object(journal, document, holder);
    holder_dictionary(document, holder)->set("Resources", std::move(own));
    return CategoryLocation{holder, {"Resources"}};
}

} // namespace

std::expected<CategoryLocation, error::CoreError> ensure_ocr_font_resource(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const InsertionPoint& point,
    std::string_view category) {
    auto resources = ensure_resources(document, journal, point);
    if (!resources) {
        return resources;
    }
    const pdf::Dictionary* dictionary = category_dictionary_for_change(document, *resources);
    if (dictionary == nullptr) {
        return std::unexpected(refused("ressources illisibles"));
    }
    bool present = false;
    const std::string key(category);
    if (auto found = step_into(document, *resources, *dictionary, key, present)) {
        return *found;
    }
    if (present) {
        return std::unexpected(refused("ressources illisibles"));
    }
    record_original_object(journal, document, resources->holder);
    category_dictionary_for_change(document, *resources)->set(key, pdf::Dictionary{});
    CategoryLocation location = *resources;
    location.path.push_back(key);
    return location;
}

std::vector<ResourceEntry> list_resource_entries(
    const pdf::Document& document, const InsertionPoint& point, std::string_view category) {
    const pdf::Dictionary* holder = holder_dictionary(document, point.form.value_or(point.page));
    if (holder == nullptr) {
        return {};
    }
    const pdf::Object* resources = holder->get("Resources");
    if (resources == nullptr && !point.form) {
        resources = reduce::get_inherited_page_attribute(document, *holder, "Resources");
    }
    if (resources == nullptr) {
        return {};
    }
    const auto resolved = document.dereference(*resources);
    const pdf::Dictionary* resource_dictionary =
        resolved ? std::get_if<pdf::Dictionary>(&resolved->object->value) : nullptr;
    const pdf::Object* entries =
        resource_dictionary != nullptr ? resource_dictionary->get(category) : nullptr;
    if (entries == nullptr) {
        return {};
    }
    const auto category_object = document.dereference(*entries);
    const pdf::Dictionary* category_dictionary =
        category_object ? std::get_if<pdf::Dictionary>(&category_object->object->value) : nullptr;
    std::vector<ResourceEntry> out;
    if (category_dictionary != nullptr) {
        for (const auto& [name, value] : *category_dictionary) {
            out.push_back(ResourceEntry{name, value});
        }
    }
    return out;
}

namespace {

struct FaceRequest {
    api::FaceKey face{};
    std::string text{};
    std::optional<std::pair<std::string, std::shared_ptr<const fonts::PdfFont>>> bound{};
};

bool refers_to(const pdf::Object& value, pdf::ObjectId id) {
    const auto* reference = std::get_if<pdf::ObjectId>(&value.value);
    return reference != nullptr && *reference == id;
}

std::expected<std::string, error::CoreError> document_font_name(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const CategoryLocation& location,
    std::vector<ResourceEntry>& entries,
    const layout::TextStyle& style) {
    const pdf::ObjectId id = *style.font_ref;
    for (const ResourceEntry& entry : entries) {
        if (entry.name == style.font_name && refers_to(entry.value, id)) {
            return entry.name;
        }
    }
    for (const ResourceEntry& entry : entries) {
        if (refers_to(entry.value, id)) {
            return entry.name;
        }
    }
    const bool name_free =
        !style.font_name.empty() &&
        std::none_of(entries.begin(), entries.end(), [&](const ResourceEntry& e) {
            return e.name == style.font_name;
        });
    std::string name = name_free ? style.font_name : fresh_resource_name(entries);
    if (auto added = add_resource_entry(document, journal, location, name, id); !added) {
        return std::unexpected(std::move(added.error()));
    }
    entries.push_back(ResourceEntry{name, id});
    return name;
}

} // namespace

std::expected<std::vector<emit::FontSlot>, error::CoreError> ensure_font_resources(
    pdf::Document& document,
    ObjectEditJournal& journal,
    const InsertionPoint& point,
    std::span<const layout::TextStyle> styles,
    std::span<const StyleFontRequest> requests,
    std::span<const StyleTextUse> uses) {
    std::vector<bool> used(styles.size(), false);
    std::vector<FaceRequest> faces;
    std::vector<std::optional<std::size_t>> face_of_style(styles.size());
    for (const StyleTextUse& use : uses) {
        if (use.style >= styles.size()) {
            continue;
        }
        used[use.style] = true;
        if (use.style >= requests.size() || !requests[use.style].substitute) {
            continue;
        }
        const api::FaceKey& key = requests[use.style].face;
        auto same = std::find_if(
            faces.begin(), faces.end(), [&](const FaceRequest& r) { return r.face == key; });
        if (same == faces.end()) {
            faces.push_back(FaceRequest{key, use.text, std::nullopt});
            same = faces.end() - 1;
        } else {
            same->text += use.text;
        }
        face_of_style[use.style] = static_cast<std::size_t>(same - faces.begin());
    }

    auto location = ensure_ocr_font_resource(document, journal, point, "Font");
    if (!location) {
        return std::unexpected(std::move(location.error()));
    }
    std::vector<ResourceEntry> entries = list_resource_entries(document, point, "Font");

    for (FaceRequest& request : faces) {
        auto program = loaded_font_program(document, request.face, request.text);
        if (!program) {
            return std::unexpected(std::move(program.error()));
        }
        if (!program->missing.empty()) {
            std::string character;
            support::append_utf8(character, program->missing.front());
            return std::unexpected(
                refused(fmt::format("caractère « {} » absent des polices disponibles", character)));
        }
        std::string name = fresh_resource_name(entries);
        if (auto added = add_resource_entry(document, journal, *location, name, program->font);
            !added) {
            return std::unexpected(std::move(added.error()));
        }
        entries.push_back(ResourceEntry{name, program->font});
        request.bound.emplace(std::move(name), std::move(program->encoder));
    }

    std::vector<emit::FontSlot> slots(styles.size());
    for (std::size_t s = 0; s < styles.size(); ++s) {
        if (!used[s]) {
            continue;
        }
        const layout::TextStyle& style = styles[s];
        if (s < requests.size() && requests[s].substitute) {
            const FaceRequest* request = face_of_style[s] ? &faces[*face_of_style[s]] : nullptr;
            if (request == nullptr || !request->bound) {
                return std::unexpected(refused("police de substitution non incorporée"));
            }
            slots[s] = emit::FontSlot{request->bound->first, request->bound->second, false};
        } else if (style.font_ref) {
            auto name = document_font_name(document, journal, *location, entries, style);
            if (!name) {
                return std::unexpected(std::move(name.error()));
            }
            slots[s] = emit::FontSlot{std::move(*name), style.font, true};
        } else {
            const bool listed =
                std::any_of(entries.begin(), entries.end(), [&](const ResourceEntry& e) {
                    return e.name == style.font_name;
                });
            if (!listed) {
                return std::unexpected(refused(
                    "police définie directement dans un autre flux que le point d'insertion"));
            }
            slots[s] = emit::FontSlot{style.font_name, style.font, true};
        }
    }
    return slots;
}

std::vector<StyleFontRequest> block_font_table(const layout::StyleTable& styles) {
    std::vector<StyleFontRequest> table(styles.size());
    for (std::size_t s = 0; s < styles.size(); ++s) {
        if (const auto face = api::find_registered_font(styles[s].font)) {
            table[s] = StyleFontRequest{true, face->key()};
        }
    }
    return table;
}

std::vector<StyleTextUse>
line_text_uses(const layout::ComposedBlock& lines, std::span<const std::size_t> line_indices) {
    std::vector<StyleTextUse> uses;
    for (const std::size_t index : line_indices) {
        if (index >= lines.lines.size()) {
            continue;
        }
        const layout::ComposedLine& line = lines.lines[index];
        for (const layout::ComposedRun& run : line.runs) {
            uses.push_back(StyleTextUse{run.style, run.text});
        }
        for (const auto* extra : {&line.label, &line.hyphen}) {
            if (*extra) {
                uses.push_back(StyleTextUse{(*extra)->style, (*extra)->text});
            }
        }
    }
    return uses;
}

} // namespace quorvane::core::text_edit::writer
