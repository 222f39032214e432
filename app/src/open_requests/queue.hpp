// The documents on their way to the window: those of the command line and
// those handed over by later launches travel the same way. The listener
// thread and the program entry push; the window's frame takes everything
// each frame. One mutex guards all fields; it is a leaf lock (the repaint
// request is made after it is released).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane::app::open_requests {

class OpenRequestQueue {
public:
    // Classifies each entry (normalize_open_request) and appends it to the
    // links or the paths; asks for a repaint when something was added and a
    // repaint target is known.
    void push_documents(const std::vector<std::string>& entries);
    // Asks the window to come forward (and repaint).
    void request_raise();

    // ---- for the window's frame
    // Registers the window's repaint request when none is registered yet.
    void register_repaint_target(std::function<void()> repaint);
    // Whether a raise was asked for since the last call.
    bool take_raise_requested();
    std::vector<std::string> take_paths();
    std::vector<std::string> take_links();

private:
    std::mutex lock_;
    std::vector<std::string> paths_;
    std::vector<std::string> links_;
    std::function<void()> repaint_target_;
    bool raise_requested_ = false;
};

} // namespace quorvane::app::open_requests
