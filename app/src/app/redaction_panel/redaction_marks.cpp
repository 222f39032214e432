#include "app/src/app/redaction_panel/redaction_marks.hpp"

#include "core/src/annotations/read.hpp"
#include "core/src/error/core_error.hpp"
#include "core/src/object_io/cached_view.hpp"

#include <algorithm>
#include <bit>
#include <compare>

namespace quorvane::app::app::redaction_panel {

namespace {

// The IEEE total order of two floats, through their sign-magnitude bits.
std::strong_ordering total_order(float a, float b) {
    const auto key = [](float value) {
        const auto bits = std::bit_cast<std::int32_t>(value);
        return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7fffffff) : bits;
    };
    return key(a) <=> key(b);
}

bool is_redaction_mark(const core::pdf::Document& document, const core::pdf::Dictionary& annotation) {
    const core::pdf::Object* subtype = annotation.get("Subtype");
    if (subtype == nullptr) {
        return false;
    }
    const auto resolved = document.dereference(*subtype);
    if (!resolved) {
        return false;
    }
    const auto name = resolved->object->as_name();
    return name && *name == "Redact";
}

} // namespace

std::expected<std::vector<RedactionMarkEntry>, core::error::CoreError>
read_redaction_marks(const core::engine::OpenDocumentCore& document) {
    return core::object_io::with_object_level_view(document, [](core::object_io::ObjectLevelView& view) {
        std::vector<RedactionMarkEntry> marks;
        for (std::size_t page = 0; page < view.page_ids.size(); ++page) {
            for (const core::annotations::PageAnnotationRef& ref :
                 core::annotations::page_annotation_refs(view.document, view.page_ids[page])) {
                if (ref.dictionary != nullptr && is_redaction_mark(view.document, *ref.dictionary)) {
                    marks.push_back({.page = page,
                                     .annotation = ref.position,
                                     .rect = core::annotations::annotation_rect(view.document, *ref.dictionary)
                                                 .value_or(std::array<float, 4>{0, 0, 0, 0})});
                }
            }
        }
        return marks;
    });
}

void sort_redaction_marks(std::vector<RedactionMarkEntry>& marks) {
    std::ranges::stable_sort(marks, [](const RedactionMarkEntry& a, const RedactionMarkEntry& b) {
        if (a.page != b.page) {
            return a.page < b.page;
        }
        if (const auto y = total_order(a.rect[1], b.rect[1]); y != 0) {
            return y < 0;
        }
        if (const auto x = total_order(a.rect[0], b.rect[0]); x != 0) {
            return x < 0;
        }
        return a.annotation < b.annotation;
    });
}

std::optional<std::size_t>
mark_position(const std::vector<RedactionMarkEntry>& marks, std::uint64_t page, std::uint64_t annotation) {
    const auto found = std::ranges::find_if(marks, [&](const RedactionMarkEntry& entry) {
        return entry.page == page && entry.annotation == annotation;
    });
    if (found == marks.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - marks.begin());
}

std::optional<std::size_t> mark_step_target(
    std::optional<std::size_t> current, std::size_t count, bool previous, bool next) {
    std::optional<std::size_t> target;
    if (previous) {
        if (current && *current > 0 && *current < count) {
            target = *current - 1;
        }
    } else if (next) {
        target = current && *current < count ? *current + 1 : 0;
    }
    if (target && *target >= count) {
        return std::nullopt;
    }
    return target;
}

std::uint8_t effective_redaction_kind(std::uint8_t stored, std::optional<bool> page_has_text) {
    if (stored == 0 || stored == 1) {
        return stored;
    }
    return page_has_text.value_or(false) ? 0 : 1;
}

} // namespace quorvane::app::app::redaction_panel
