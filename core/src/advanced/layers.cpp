#include "core/src/advanced/layers.hpp"

#include "core/src/pdf/text_string.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>

namespace quorvane::core::advanced {

namespace {

constexpr std::size_t max_elements = 100'000;
constexpr int max_order_depth = 32;

const pdf::Object* resolve(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto resolved = document.dereference(*object);
    return resolved ? resolved->object : nullptr;
}

// A dictionary, or a stream's dictionary.
const pdf::Dictionary* dictionary_or_stream(const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    if (const auto* dictionary = std::get_if<pdf::Dictionary>(&object->value)) {
        return dictionary;
    }
    if (const auto* stream = std::get_if<pdf::Stream>(&object->value)) {
        return &stream->dict;
    }
    return nullptr;
}

const pdf::Dictionary*
get_dictionary(const pdf::Document& document, const pdf::Dictionary& d, std::string_view key) {
    const pdf::Object* value = resolve(document, d.get(key));
    return value != nullptr ? std::get_if<pdf::Dictionary>(&value->value) : nullptr;
}

const std::vector<pdf::Object>*
get_array(const pdf::Document& document, const pdf::Dictionary& d, std::string_view key) {
    const pdf::Object* value = resolve(document, d.get(key));
    const auto* array = value != nullptr ? std::get_if<pdf::Array>(&value->value) : nullptr;
    return array != nullptr ? &array->items : nullptr;
}

std::optional<std::string_view>
get_name(const pdf::Document& document, const pdf::Dictionary& d, std::string_view key) {
    const pdf::Object* value = resolve(document, d.get(key));
    const auto* name = value != nullptr ? std::get_if<pdf::Name>(&value->value) : nullptr;
    if (name == nullptr) {
        return std::nullopt;
    }
    return std::string_view(name->bytes);
}

// A text string that decodes cleanly: UTF-16BE without unpaired surrogates,
// valid UTF-8 after its mark, or PDFDocEncoding. Anything else is empty.
bool text_string_decodes(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF")) {
        const std::string_view units = bytes.substr(2);
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
            const unsigned unit = static_cast<unsigned char>(units[i]) << 8U |
                                  static_cast<unsigned char>(units[i + 1]);
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                return false;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (i + 3 >= units.size()) {
                    return false;
                }
                const unsigned next = static_cast<unsigned char>(units[i + 2]) << 8U |
                                      static_cast<unsigned char>(units[i + 3]);
                if (next < 0xDC00 || next > 0xDFFF) {
                    return false;
                }
                i += 2;
            }
        }
        return true;
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return support::is_valid_utf8(bytes.substr(3));
    }
    return true;
}

std::string
get_text_string(const pdf::Document& document, const pdf::Dictionary& d, std::string_view key) {
    const pdf::Object* value = resolve(document, d.get(key));
    const auto* string = value != nullptr ? std::get_if<pdf::String>(&value->value) : nullptr;
    if (string == nullptr || !text_string_decodes(string->bytes)) {
        return {};
    }
    return pdf::decode_text_string(string->bytes);
}

// The elements that are references to dictionaries, in order, duplicates kept.
std::vector<pdf::ObjectId> collect_dictionary_references(
    const pdf::Document& document, std::span<const pdf::Object> elements) {
    std::vector<pdf::ObjectId> ids;
    const std::size_t count = std::min(elements.size(), max_elements);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* id = std::get_if<pdf::ObjectId>(&elements[i].value);
        if (id == nullptr) {
            continue;
        }
        if (document.get_dictionary(*id)) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::vector<pdf::ObjectId>
references_of(const pdf::Document& document, const pdf::Dictionary& d, std::string_view key) {
    const std::vector<pdf::Object>* array = get_array(document, d, key);
    return array != nullptr ? collect_dictionary_references(document, *array)
                            : std::vector<pdf::ObjectId>{};
}

void apply_usage_applications(
    const pdf::Document& document,
    const pdf::Dictionary& configuration,
    std::string_view event,
    LayerStates& states) {
    const std::vector<pdf::Object>* applications = get_array(document, configuration, "AS");
    if (applications == nullptr) {
        return;
    }
    const std::string_view usage_key = event == "View" ? "View" : "Print";
    const std::string_view state_key = event == "View" ? "ViewState" : "PrintState";
    const std::size_t count = std::min(applications->size(), max_elements);
    for (std::size_t i = 0; i < count; ++i) {
        const pdf::Dictionary* application =
            dictionary_or_stream(resolve(document, &(*applications)[i]));
        if (application == nullptr || get_name(document, *application, "Event") != event) {
            continue;
        }
        const std::vector<pdf::Object>* categories = get_array(document, *application, "Category");
        if (categories == nullptr) {
            continue;
        }
        const bool matches = std::ranges::any_of(*categories, [&](const pdf::Object& category) {
            const auto* name = std::get_if<pdf::Name>(&category.value);
            return name != nullptr && name->bytes == usage_key;
        });
        if (!matches) {
            continue;
        }
        for (const pdf::ObjectId id : references_of(document, *application, "OCGs")) {
            auto group = document.get_dictionary(id);
            if (!group) {
                continue;
            }
            const pdf::Dictionary* usage = get_dictionary(document, **group, "Usage");
            const pdf::Dictionary* entry =
                usage != nullptr ? get_dictionary(document, *usage, usage_key) : nullptr;
            const auto state =
                entry != nullptr ? get_name(document, *entry, state_key) : std::nullopt;
            if (state == "ON") {
                states[id] = true;
            } else if (state == "OFF") {
                states[id] = false;
            }
        }
    }
}

bool state_or_on(const LayerStates& states, pdf::ObjectId id) {
    const auto found = states.find(id);
    return found == states.end() || found->second;
}

} // namespace

bool operator==(const LayerOrderNode& a, const LayerOrderNode& b) {
    return a.kind == b.kind && a.id == b.id && a.label == b.label && a.children == b.children;
}

const pdf::Dictionary* ocproperties_dictionary(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return nullptr;
    }
    return dictionary_or_stream(resolve(document, (*catalog)->get("OCProperties")));
}

const pdf::Dictionary* default_configuration(const pdf::Document& document) {
    const pdf::Dictionary* properties = ocproperties_dictionary(document);
    return properties != nullptr ? get_dictionary(document, *properties, "D") : nullptr;
}

std::vector<pdf::ObjectId> optional_content_group_ids(const pdf::Document& document) {
    const pdf::Dictionary* properties = ocproperties_dictionary(document);
    if (properties == nullptr) {
        return {};
    }
    std::vector<pdf::ObjectId> unique;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> seen;
    for (const pdf::ObjectId id : references_of(document, *properties, "OCGs")) {
        if (seen.insert(id).second) {
            unique.push_back(id);
        }
    }
    return unique;
}

LayerStates visibility_states(const pdf::Document& document, std::string_view event) {
    LayerStates states;
    const std::vector<pdf::ObjectId> ids = optional_content_group_ids(document);
    const pdf::Dictionary* configuration = default_configuration(document);
    if (configuration == nullptr) {
        for (const pdf::ObjectId id : ids) {
            states[id] = true;
        }
        return states;
    }
    const bool base = get_name(document, *configuration, "BaseState") != "OFF";
    for (const pdf::ObjectId id : ids) {
        states[id] = base;
    }
    for (const pdf::ObjectId id : references_of(document, *configuration, "ON")) {
        states[id] = true;
    }
    for (const pdf::ObjectId id : references_of(document, *configuration, "OFF")) {
        states[id] = false;
    }
    apply_usage_applications(document, *configuration, event, states);
    return states;
}

std::vector<LayerOrderNode> read_layer_order(
    const pdf::Document& document,
    std::span<const pdf::Object> elements,
    const std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& known,
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& placed,
    int depth) {
    std::vector<LayerOrderNode> nodes;
    if (depth > max_order_depth) {
        return nodes;
    }
    const std::size_t count = std::min(elements.size(), max_elements);
    for (std::size_t i = 0; i < count; ++i) {
        const pdf::Object& element = elements[i];
        if (const auto* id = std::get_if<pdf::ObjectId>(&element.value);
            id != nullptr && known.contains(*id)) {
            if (placed.insert(*id).second) {
                nodes.push_back(LayerOrderNode{
                    .kind = LayerOrderNode::Kind::Layer, .id = *id, .label = {}, .children = {}});
            }
            continue;
        }
        const pdf::Object* resolved = resolve(document, &element);
        const pdf::Object& value = resolved != nullptr ? *resolved : element;
        const auto* array = std::get_if<pdf::Array>(&value.value);
        if (array == nullptr) {
            continue;
        }
        const auto* label =
            array->items.empty() ? nullptr : std::get_if<pdf::String>(&array->items.front().value);
        if (label == nullptr) {
            std::vector<LayerOrderNode> children =
                read_layer_order(document, array->items, known, placed, depth + 1);
            if (!nodes.empty() && nodes.back().kind == LayerOrderNode::Kind::Layer &&
                nodes.back().children.empty()) {
                nodes.back().children = std::move(children);
            } else {
                for (LayerOrderNode& child : children) {
                    nodes.push_back(std::move(child));
                }
            }
            continue;
        }
        LayerOrderNode group{
            .kind = LayerOrderNode::Kind::Group, .id = {}, .label = {}, .children = {}};
        if (text_string_decodes(label->bytes)) {
            group.label = pdf::decode_text_string(label->bytes);
        }
        group.children = read_layer_order(
            document, std::span(array->items).subspan(1), known, placed, depth + 1);
        nodes.push_back(std::move(group));
    }
    return nodes;
}

OptionalContent read_optional_content(const pdf::Document& document) {
    OptionalContent content;
    const std::vector<pdf::ObjectId> ids = optional_content_group_ids(document);
    if (ids.empty()) {
        return content;
    }
    const LayerStates print = visibility_states(document, "Print");
    const LayerStates view = visibility_states(document, "View");
    const pdf::Dictionary* configuration = default_configuration(document);
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> locked;
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> exclusive;
    if (configuration != nullptr) {
        for (const pdf::ObjectId id : references_of(document, *configuration, "Locked")) {
            locked.insert(id);
        }
        if (const std::vector<pdf::Object>* groups =
                get_array(document, *configuration, "RBGroups")) {
            for (std::size_t i = 0; i < std::min(groups->size(), max_elements); ++i) {
                const pdf::Object* group = resolve(document, &(*groups)[i]);
                const auto* array =
                    group != nullptr ? std::get_if<pdf::Array>(&group->value) : nullptr;
                if (array != nullptr) {
                    for (const pdf::ObjectId id :
                         collect_dictionary_references(document, array->items)) {
                        exclusive.insert(id);
                    }
                }
            }
        }
    }
    for (const pdf::ObjectId id : ids) {
        LayerInfo layer;
        layer.id = id;
        if (auto group = document.get_dictionary(id)) {
            layer.name = get_text_string(document, **group, "Name");
            const pdf::Dictionary* usage = get_dictionary(document, **group, "Usage");
            const pdf::Dictionary* print_usage =
                usage != nullptr ? get_dictionary(document, *usage, "Print") : nullptr;
            if (print_usage != nullptr) {
                if (const auto state = get_name(document, *print_usage, "PrintState")) {
                    layer.print_state = *state == "ON";
                }
            }
        }
        layer.default_visible = state_or_on(view, id);
        layer.visible = layer.default_visible;
        layer.printed = state_or_on(print, id);
        layer.locked = locked.contains(id);
        layer.exclusive = exclusive.contains(id);
        content.layers.push_back(std::move(layer));
    }
    const std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> known(ids.begin(), ids.end());
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash> placed;
    if (configuration != nullptr) {
        if (const std::vector<pdf::Object>* order = get_array(document, *configuration, "Order")) {
            content.order = read_layer_order(document, *order, known, placed, 0);
        }
    }
    for (const pdf::ObjectId id : ids) {
        if (!placed.contains(id)) {
            content.order.push_back(LayerOrderNode{
                .kind = LayerOrderNode::Kind::Layer, .id = id, .label = {}, .children = {}});
        }
    }
    return content;
}

} // namespace quorvane::core::advanced
