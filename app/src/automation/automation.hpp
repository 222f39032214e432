// The interface thread's automation records: whether texts are being traced
// back to their message ids in this frame, and which message id each widget
// of the frame shows.
//
// Reduced for now; the automation plug-in that will name accessibility nodes
// from these records is still to come. Left out:
// - turning the recorded message ids into automation ids on the nodes;
// - the pass text map's own clearing (the translation service keeps it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::app::automation {

// Off at thread start; only the interface thread ever turns it on.
[[nodiscard]] bool automation_recording();
void set_automation_recording(bool on);

// The calling thread's widget id -> message id records of the current frame.
void record_widget_message(std::uint64_t widget_id, std::string message_id);
[[nodiscard]] std::optional<std::string> widget_message_id(std::uint64_t widget_id);
[[nodiscard]] std::size_t widget_message_count();

// Start-of-frame hook: the records describe the frame about to be laid out.
void begin_automation_frame();
// End-of-frame hook: recording stays on for the next frame only when this
// frame's output carried an accessibility tree update.
void end_automation_frame(bool carried_tree_update);

} // namespace quorvane::app::automation
