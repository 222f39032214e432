#include "core/src/merge/merge.hpp"

#include "core/src/merge/acroform.hpp"
#include "core/src/merge/catalog_helpers.hpp"
#include "core/src/merge/destinations.hpp"
#include "core/src/merge/outlines.hpp"
#include "core/src/merge/structure.hpp"
#include "core/src/navigation/labels.hpp"
#include "core/src/object_io/page_tree.hpp"
#include "core/src/pdf/limits.hpp"
#include "core/src/reduce/prune.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace quorvane::core::merge {

namespace {

constexpr std::uint32_t max_u32 = std::numeric_limits<std::uint32_t>::max();

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
    return a > max_u32 - b ? max_u32 : a + b;
}

void shift_in_dictionary(pdf::Dictionary& dict, std::uint32_t offset, std::uint32_t& largest);

void shift(pdf::Object& object, std::uint32_t offset, std::uint32_t& largest) {
    if (auto* id = std::get_if<pdf::ObjectId>(&object.value)) {
        if (id->number != 0) {
            id->number = saturating_add(id->number, offset);
            largest = std::max(largest, id->number);
        }
    } else if (auto* array = std::get_if<pdf::Array>(&object.value)) {
        for (pdf::Object& item : array->items) {
            shift(item, offset, largest);
        }
    } else if (auto* dict = std::get_if<pdf::Dictionary>(&object.value)) {
        shift_in_dictionary(*dict, offset, largest);
    } else if (auto* stream = std::get_if<pdf::Stream>(&object.value)) {
        shift_in_dictionary(stream->dict, offset, largest);
    }
}

void shift_in_dictionary(pdf::Dictionary& dict, std::uint32_t offset, std::uint32_t& largest) {
    for (auto& [key, value] : dict) {
        shift(value, offset, largest);
    }
}

void shift_dictionary(pdf::Dictionary& dict, std::uint32_t offset) {
    std::uint32_t largest = 0;
    shift_in_dictionary(dict, offset, largest);
}

struct Side {
    std::vector<object_io::PageRecord> pages{};
    std::vector<pdf::ObjectId> nodes{};
};

std::expected<Side, error::CoreError>
expected_pages(const pdf::Document& document, std::uint64_t count) {
    const object_io::PageTreeReading reading = object_io::page_tree_page_ids(document);
    auto pages = object_io::take_expected_pages(reading, static_cast<std::size_t>(count));
    if (!pages) {
        return std::unexpected(pages.error());
    }
    return Side{std::move(*pages), reading.intermediate_nodes};
}

// What the appended catalog brings besides its pages.
struct AppendedParts {
    std::optional<pdf::Dictionary> form{};
    std::vector<pdf::ObjectId> outline_items{};
    std::vector<navigation::PageLabelRange> labels{};
    NamedDestinations destinations{};
    std::optional<StructureTreeParts> structure{};
};

AppendedParts read_appended_parts(const pdf::Document& appended) {
    AppendedParts parts;
    if (auto catalog = appended.catalog()) {
        if (const pdf::Dictionary* form =
                resolved_dictionary_entry(appended, **catalog, "AcroForm")) {
            parts.form = *form;
        }
        if (const pdf::Dictionary* outlines =
                resolved_dictionary_entry(appended, **catalog, "Outlines")) {
            parts.outline_items = outline_top_level_items(appended, *outlines);
        }
    }
    parts.labels = navigation::read_page_labels(appended);
    parts.destinations = read_named_destinations(appended);
    parts.structure = read_structure_tree_parts(appended);
    return parts;
}

// The appended objects to move, in the order the walk met them: what the
// pages and top-level outline items reach (not through a seed's /Parent), and
// what the form, the named destinations and the structure tree reach.
std::vector<pdf::ObjectId>
objects_to_move(const pdf::Document& appended, const Side& pages, const AppendedParts& parts) {
    reduce::ObjectIdSet seeds;
    std::vector<pdf::ObjectId> work;
    for (const object_io::PageRecord& page : pages.pages) {
        seeds.insert(page.id);
        work.push_back(page.id);
    }
    for (pdf::ObjectId item : parts.outline_items) {
        seeds.insert(item);
        work.push_back(item);
    }
    if (parts.structure) {
        for (const pdf::Object& kid : parts.structure->kids) {
            reduce::collect_references_in_object(kid, work);
        }
        for (const auto* map : {&parts.structure->role_map, &parts.structure->class_map}) {
            if (*map) {
                reduce::collect_references_in_object(pdf::Object{**map}, work);
            }
        }
    }
    if (parts.form) {
        reduce::collect_references_in_object(pdf::Object{*parts.form}, work);
    }
    for (const auto* list : {&parts.destinations.name_tree, &parts.destinations.dests}) {
        for (const NamedDestination& d : *list) {
            reduce::collect_references_in_object(d.value, work);
        }
    }

    std::vector<pdf::ObjectId> order;
    reduce::ObjectIdSet visited;
    while (!work.empty()) {
        const pdf::ObjectId id = work.back();
        work.pop_back();
        if (!visited.insert(id).second) {
            continue;
        }
        order.push_back(id);
        const pdf::Object* object = appended.find(id);
        if (object == nullptr) {
            continue;
        }
        const auto* dict = std::get_if<pdf::Dictionary>(&object->value);
        if (dict != nullptr && seeds.contains(id)) {
            for (const auto& [key, value] : *dict) {
                if (key != "Parent") {
                    reduce::collect_references_in_object(value, work);
                }
            }
        } else {
            reduce::collect_references_in_object(*object, work);
        }
    }
    return order;
}

// Moves the objects into the target under their number plus `offset`.
std::expected<void, error::CoreError> move_objects(
    pdf::Document& target,
    pdf::Document& appended,
    const std::vector<pdf::ObjectId>& ids,
    std::uint32_t offset,
    const DestinationRenames& renames) {
    const std::uint32_t limit = pdf::Limits{}.max_object_number;
    for (pdf::ObjectId id : ids) {
        if (id.number != 0 && appended.find(id) != nullptr &&
            (offset > limit || id.number > limit - offset)) {
            return std::unexpected(error::core_error_damaged_structure("trop d'objets"));
        }
    }
    std::uint32_t counter = offset;
    for (pdf::ObjectId id : ids) {
        // Object 0 heads the free list: nothing can be stored under it.
        if (id.number == 0) {
            continue;
        }
        std::optional<pdf::Object> object = appended.remove_object(id);
        if (!object) {
            continue;
        }
        shift_object_references(*object, offset);
        if (!renames.empty()) {
            rename_destinations_in_object(*object, renames);
        }
        // References to objects beyond the limit name nothing a reader keeps;
        // only those below it could meet a number handed out later.
        std::vector<pdf::ObjectId> references;
        reduce::collect_references_in_object(*object, references);
        for (pdf::ObjectId r : references) {
            if (r.number <= limit) {
                counter = std::max(counter, r.number);
            }
        }
        const pdf::ObjectId new_id{.number = id.number + offset, .generation = id.generation};
        counter = std::max(counter, new_id.number);
        target.objects.insert_or_assign(new_id, std::move(*object));
    }
    target.max_id = std::max(target.max_id, counter);
    return {};
}

std::expected<void, error::CoreError> merge_page_labels(
    pdf::Document& target,
    const std::vector<navigation::PageLabelRange>& target_ranges,
    std::uint64_t target_count,
    const std::vector<navigation::PageLabelRange>& appended_ranges,
    std::uint64_t appended_count,
    std::uint64_t position) {
    if (target_ranges.empty() && appended_ranges.empty()) {
        return {};
    }
    const std::vector<navigation::PageLabel> own =
        navigation::expand_page_labels(target_ranges, target_count);
    std::vector<std::optional<navigation::PageLabel>> added(
        static_cast<std::size_t>(appended_count));
    if (!appended_ranges.empty()) {
        const auto expanded = navigation::expand_page_labels(appended_ranges, appended_count);
        std::copy(expanded.begin(), expanded.end(), added.begin());
    }
    std::vector<std::optional<navigation::PageLabel>> spliced;
    spliced.reserve(own.size() + added.size());
    const auto cut = own.begin() + static_cast<std::ptrdiff_t>(position);
    spliced.insert(spliced.end(), own.begin(), cut);
    spliced.insert(spliced.end(), added.begin(), added.end());
    spliced.insert(spliced.end(), cut, own.end());
    return navigation::write_page_labels(target, navigation::page_labels_to_ranges(spliced));
}

} // namespace

std::uint32_t shift_object_references(pdf::Object& object, std::uint32_t offset) {
    std::uint32_t largest = 0;
    shift(object, offset, largest);
    return largest;
}

std::expected<std::vector<std::string>, error::CoreError> merge_documents_at_object_level(
    pdf::Document& target,
    std::uint64_t target_page_count,
    pdf::Document appended,
    std::uint64_t appended_page_count,
    std::uint64_t position) {
    auto target_side = expected_pages(target, target_page_count);
    if (!target_side) {
        return std::unexpected(target_side.error());
    }
    auto appended_side = expected_pages(appended, appended_page_count);
    if (!appended_side) {
        return std::unexpected(appended_side.error());
    }
    if (position > target_page_count) {
        return std::unexpected(
            error::CoreError{error::PageOutOfRange{position, target_page_count}});
    }
    object_io::flatten_inherited_page_attributes(appended, appended_side->pages);

    AppendedParts parts = read_appended_parts(appended);
    const std::vector<navigation::PageLabelRange> target_labels =
        navigation::read_page_labels(target);
    const NamedDestinations target_destinations = read_named_destinations(target);
    const DestinationRenames renames =
        resolve_destination_clashes(target_destinations, parts.destinations);

    const std::vector<pdf::ObjectId> moved = objects_to_move(appended, *appended_side, parts);
    std::uint32_t offset = target.max_id;
    if (!target.objects.empty()) {
        offset = std::max(offset, target.objects.rbegin()->first.number);
    }
    if (auto done = move_objects(target, appended, moved, offset, renames); !done) {
        return std::unexpected(done.error());
    }
    for (object_io::PageRecord& page : appended_side->pages) {
        page.id.number = saturating_add(page.id.number, offset);
    }

    std::vector<object_io::PageRecord> pages;
    pages.reserve(target_side->pages.size() + appended_side->pages.size());
    const auto cut = target_side->pages.begin() + static_cast<std::ptrdiff_t>(position);
    pages.insert(pages.end(), target_side->pages.begin(), cut);
    pages.insert(pages.end(), appended_side->pages.begin(), appended_side->pages.end());
    pages.insert(pages.end(), cut, target_side->pages.end());
    if (auto rebuilt =
            object_io::repair_page_tree_structure(target, std::move(pages), target_side->nodes);
        !rebuilt) {
        return std::unexpected(rebuilt.error());
    }

    std::vector<std::string> result;
    if (parts.form) {
        shift_dictionary(*parts.form, offset);
        auto fields = merge_acroform(target, *parts.form);
        if (!fields) {
            return std::unexpected(fields.error());
        }
        result = std::move(*fields);
    }
    for (pdf::ObjectId& item : parts.outline_items) {
        item.number = saturating_add(item.number, offset);
    }
    if (auto linked = merge_outlines(target, parts.outline_items); !linked) {
        return std::unexpected(linked.error());
    }
    for (auto* list : {&parts.destinations.name_tree, &parts.destinations.dests}) {
        for (NamedDestination& d : *list) {
            shift_object_references(d.value, offset);
        }
    }
    if (auto named = merge_named_destinations(target, parts.destinations, renames); !named) {
        return std::unexpected(named.error());
    }
    if (parts.structure) {
        for (pdf::Object& kid : parts.structure->kids) {
            shift_object_references(kid, offset);
        }
        for (auto* map : {&parts.structure->role_map, &parts.structure->class_map}) {
            if (*map) {
                shift_dictionary(**map, offset);
            }
        }
        if (auto tagged = merge_structure_trees(target, *parts.structure); !tagged) {
            return std::unexpected(tagged.error());
        }
    }
    if (auto labelled = merge_page_labels(
            target, target_labels, target_page_count, parts.labels, appended_page_count, position);
        !labelled) {
        return std::unexpected(labelled.error());
    }
    if (appended.version > target.version) {
        target.version = appended.version;
    }
    return result;
}

} // namespace quorvane::core::merge
