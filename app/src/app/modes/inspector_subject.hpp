// What the inspector would show now: a kind (0 read, 1 annotate, 2 edit,
// 3 form, 4 organize, 5 protect, 6 the hand tool), a sub-kind (the tool or
// panel chosen in the mode) and the object it concerns.
//
// Reduced for now (the selections of the editing tools come later): the
// subject follows the work panel and its tool; no object is named yet.
#pragma once

#include <cstdint>
#include <optional>

namespace quorvane::app::app {

struct App;

struct InspectorSubject {
    std::uint8_t kind = 0;
    std::optional<std::uint8_t> sub_kind{};
    std::optional<std::uint64_t> object{};
    friend bool operator==(const InspectorSubject&, const InspectorSubject&) = default;
};

[[nodiscard]] InspectorSubject inspector_subject(const App& app);

// A subject that, once it changes to it, opens the inspector: it names an
// object, or it is the hand tool's, or a tool of the annotate, edit, form
// or protect mode is chosen, or a page tool of the organize mode.
[[nodiscard]] bool subject_wants_inspector(const InspectorSubject& subject);

} // namespace quorvane::app::app
