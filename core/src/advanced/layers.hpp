// Optional content (layers, ISO 32000-2, 8.11) read at object level: the list
// of groups the layers panel shows and the page-text reader tests, with their
// on/off state for the screen and for printing in the default configuration,
// and the display order. Reading never fails: missing or malformed entries
// fall back to empty names, "on" states and the /OCGs order. Every array walk
// is capped at 100,000 elements and every recursion at 32 levels.
#pragma once

#include "core/src/pdf/document.hpp"
#include "core/src/pdf/object.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvane::core::advanced {

// One optional-content group as the layers panel shows it.
struct LayerInfo {
    std::string name{}; // /Name as a text string; empty when absent or not decodable
    pdf::ObjectId id{};
    bool default_visible = true; // on for the screen in the default configuration
    bool locked = false;         // listed in /D /Locked
    bool exclusive = false;      // member of a radio-button group of /D /RBGroups
    bool visible = true;         // shown now; the open document applies the user's choice
    bool printed = true;         // on for printing
    // /Usage /Print /PrintState: true for ON, false for any other name, absent
    // when the chain is missing.
    std::optional<bool> print_state{};
    friend bool operator==(const LayerInfo&, const LayerInfo&) = default;
};

// One node of the display order: a layer (with the nodes that follow it in a
// nested array) or a labelled group.
struct LayerOrderNode {
    enum class Kind : std::uint8_t { Layer, Group };
    Kind kind = Kind::Layer;
    pdf::ObjectId id{};  // Layer
    std::string label{}; // Group
    std::vector<LayerOrderNode> children;
    friend bool operator==(const LayerOrderNode&, const LayerOrderNode&);
};

struct OptionalContent {
    std::vector<LayerInfo> layers{};     // in /OCProperties /OCGs order
    std::vector<LayerOrderNode> order{}; // every layer id exactly once
};

using LayerStates = std::unordered_map<pdf::ObjectId, bool, pdf::ObjectIdHash>;

// The catalog's /OCProperties (a dictionary, or a stream's dictionary), or null.
[[nodiscard]] const pdf::Dictionary* ocproperties_dictionary(const pdf::Document& document);
// /OCProperties /D when it is a dictionary, or null.
[[nodiscard]] const pdf::Dictionary* default_configuration(const pdf::Document& document);
// /OCProperties /OCGs: the references to dictionaries, later duplicates dropped.
[[nodiscard]] std::vector<pdf::ObjectId> optional_content_group_ids(const pdf::Document& document);

// The on/off state of every group for "View" or "Print": /BaseState, then /ON,
// then /OFF, then the usage applications (/AS) of that event in array order.
[[nodiscard]] LayerStates visibility_states(const pdf::Document& document, std::string_view event);

// The display order of /D /Order elements; `placed` collects the ids placed.
[[nodiscard]] std::vector<LayerOrderNode> read_layer_order(
    const pdf::Document& document,
    std::span<const pdf::Object> elements,
    const std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& known,
    std::unordered_set<pdf::ObjectId, pdf::ObjectIdHash>& placed,
    int depth);

// The layers and their order; both empty when the document has no group.
[[nodiscard]] OptionalContent read_optional_content(const pdf::Document& document);

} // namespace quorvane::core::advanced
