// The attachments panel of the side rail: the list read from the document,
// the selection and a description being edited.
// Reduced for now (the document file panels will complete it): an item holds
// its key and name only, and the drawing of the panel is not part of it yet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane::app::app {

// A file named in the document's list of embedded files, or one attached to
// a page (two numbers that locate it).
struct NamedAttachment {
    std::string name{};
    friend bool operator==(const NamedAttachment&, const NamedAttachment&) = default;
};
struct PageAttachment {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend bool operator==(const PageAttachment&, const PageAttachment&) = default;
};
using AttachmentKey = std::variant<NamedAttachment, PageAttachment>;

struct AttachmentItem {
    AttachmentKey key{};
    std::string name{};
};

struct AttachmentsNotLoaded {};
struct AttachmentsLoading {};
struct AttachmentsLoaded {
    std::vector<AttachmentItem> items{};
};
struct AttachmentsFailed {
    std::string text{};
};
using AttachmentList = std::variant<AttachmentsLoaded, AttachmentsFailed, AttachmentsNotLoaded, AttachmentsLoading>;

struct DescriptionEdit {
    std::string text{};
    AttachmentKey key{};
};

struct AttachmentsPanel {
    AttachmentList list{AttachmentsNotLoaded{}};
    std::optional<DescriptionEdit> description_edit{};
    bool executable_confirmation_pending = false;
    std::optional<AttachmentKey> selected{};
    bool reload_wanted = false;
    bool reload_running = false;
};

// A finished read of the attachments: success with the items, or the text
// of its failure.
using AttachmentReadResult = std::variant<std::vector<AttachmentItem>, std::string>;

// Puts a finished read into the panel: the selection and a description edit
// stay only while their attachment is still listed (a failed read leaves
// both); the list is replaced; both reload flags are cleared.
void apply_attachment_list(AttachmentsPanel& panel, AttachmentReadResult result);

} // namespace quorvane::app::app
