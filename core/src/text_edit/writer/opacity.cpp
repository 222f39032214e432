#include "core/src/text_edit/writer/opacity.hpp"

#include "core/src/text_edit/writer/resources.hpp"

#include <algorithm>

namespace quorvane::core::text_edit::writer {

namespace {

std::optional<std::uint32_t> numeric_thousandths(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    auto number = value->as_number();
    if (!number) {
        return std::nullopt;
    }
    return emit::fill_opacity_thousandths(*number);
}

// Whether an entry is one of the program's own states for `opacity`.
bool own_state_matches(const pdf::Document& document, const ResourceEntry& entry, std::uint32_t opacity) {
    if (entry.name.size() < 5 || !entry.name.starts_with("Tavik")) {
        return false;
    }
    const pdf::Dictionary* dict = nullptr;
    if (auto reference = entry.value.as_reference()) {
        auto resolved = document.get_object(*reference);
        if (!resolved) {
            return false;
        }
        auto d = (*resolved)->as_dict();
        dict = d ? *d : nullptr;
    } else if (auto d = entry.value.as_dict()) {
        dict = *d;
    }
    if (dict == nullptr || dict->size() != 3) {
        return false;
    }
    return numeric_thousandths(*dict, "ca") == opacity && numeric_thousandths(*dict, "CA") == opacity;
}

void add_segment_opacity(
    const layout::StyleTable& styles, std::uint64_t style, std::vector<std::uint32_t>& out) {
    if (style < styles.size()) {
        out.push_back(emit::fill_opacity_thousandths(styles[style].fill_opacity));
    }
}

} // namespace

std::vector<std::uint32_t> collect_block_opacities(
    const layout::StyleTable& styles,
    std::span<const layout::ComposedLine> lines,
    std::span<const std::size_t> line_indices,
    float starting_opacity) {
    std::vector<std::uint32_t> values;
    for (const std::size_t index : line_indices) {
        if (index >= lines.size()) {
            continue;
        }
        const layout::ComposedLine& line = lines[index];
        for (const layout::ComposedRun& run : line.runs) {
            add_segment_opacity(styles, run.style, values);
        }
        if (line.label) {
            add_segment_opacity(styles, line.label->style, values);
        }
        if (line.hyphen) {
            add_segment_opacity(styles, line.hyphen->style, values);
        }
    }
    const std::uint32_t start = emit::fill_opacity_thousandths(starting_opacity);
    if (std::ranges::all_of(values, [start](std::uint32_t v) { return v == start; })) {
        return {};
    }
    values.push_back(start);
    std::ranges::sort(values);
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::expected<std::vector<emit::OpacityGState>, error::CoreError> ensure_opacity_gstates(
    pdf::Document& document,
    ObjectEditJournal& journal,
    pdf::ObjectId page,
    const ContentSource& target,
    std::span<const std::uint32_t> opacities) {
    std::vector<emit::OpacityGState> table;
    if (opacities.empty()) {
        return table;
    }
    auto location = ensure_resource_category(document, journal, page, target, "ExtGState");
    if (!location) {
        return std::unexpected(location.error());
    }
    std::vector<ResourceEntry> entries = list_resource_entries(document, *location);
    for (const std::uint32_t opacity : opacities) {
        const auto found = std::ranges::find_if(entries, [&](const ResourceEntry& entry) {
            return own_state_matches(document, entry, opacity);
        });
        if (found != entries.end()) {
            table.push_back(emit::OpacityGState{opacity, found->name});
            continue;
        }
        pdf::Dictionary state;
        state.set("Type", pdf::Object{pdf::Name{"ExtGState"}});
        const float value = static_cast<float>(opacity) / 1000;
        state.set("ca", pdf::Object{value});
        state.set("CA", pdf::Object{value});
        const pdf::ObjectId id = document.add_object(pdf::Object{std::move(state)});
        std::string name = fresh_resource_name(entries);
        if (auto added = add_resource_entry(document, journal, *location, name, id); !added) {
            return std::unexpected(added.error());
        }
        entries.push_back(ResourceEntry{name, pdf::Object{id}});
        table.push_back(emit::OpacityGState{opacity, std::move(name)});
    }
    return table;
}

} // namespace quorvane::core::text_edit::writer
