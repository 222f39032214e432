// What the checks before a save read of a tab: the redaction marks known
// per page with the state of their reading, the memos of applied and kept
// marks, and the form's fields with the flags that the user's answers set.
// The annotation tools and the form filling fill these in as they learn.
#pragma once

#include "core/src/forms/field_info.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::app::app::tabs {

// The annotations of one page as the tab last read them.
struct PageAnnotationState {
    bool loaded = false;
    std::uint64_t generation_read = 0;
    std::uint64_t generation_wanted = 0;
    // The generation last asked of the annotation worker, and the state of
    // that request (2: to be asked again).
    std::uint64_t generation_asked = 0;
    std::uint8_t request_state = 0;
    // The number of redaction marks among them.
    std::uint64_t redaction_marks = 0;
    [[nodiscard]] bool current() const { return loaded && generation_read == generation_wanted; }
};

struct SaveChecks {
    std::vector<PageAnnotationState> pages{};
    // Annotation operations were submitted and are not written yet.
    bool annotation_ops_in_flight = false;
    // The marks were applied for the document of this serial number.
    bool redactions_applied = false;
    std::uint64_t redactions_applied_serial = 0;
    // The user chose to keep this many marks unapplied.
    std::optional<std::uint64_t> kept_marks{};
    // A field was filled in this tab; the user chose to save in spite of
    // empty required fields; the document is a hybrid XFA form, and the
    // user answered the question about its XFA data.
    bool field_filled = false;
    bool save_anyway = false;
    bool hybrid_xfa = false;
    bool xfa_answered = false;
    std::vector<core::forms::FormFieldInfo> form_fields{};
    std::vector<std::string> signed_fields{};
};

} // namespace quorvane::app::app::tabs
