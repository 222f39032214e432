#include "app/src/open_requests/queue.hpp"

#include "app/src/open_requests/message.hpp"

#include <utility>

namespace quorvane::app::open_requests {

void OpenRequestQueue::push_documents(const std::vector<std::string>& entries) {
    std::function<void()> repaint;
    bool grew = false;
    {
        const std::lock_guard guard(lock_);
        const std::size_t before = paths_.size() + links_.size();
        for (const std::string& entry : entries) {
            if (auto link = normalize_open_request(entry)) {
                links_.push_back(std::move(*link));
            } else {
                paths_.push_back(entry);
            }
        }
        grew = paths_.size() + links_.size() > before;
        repaint = repaint_target_;
    }
    if (grew && repaint) {
        repaint();
    }
}

void OpenRequestQueue::request_raise() {
    std::function<void()> repaint;
    {
        const std::lock_guard guard(lock_);
        raise_requested_ = true;
        repaint = repaint_target_;
    }
    if (repaint) {
        repaint();
    }
}

void OpenRequestQueue::register_repaint_target(std::function<void()> repaint) {
    const std::lock_guard guard(lock_);
    if (!repaint_target_) {
        repaint_target_ = std::move(repaint);
    }
}

bool OpenRequestQueue::take_raise_requested() {
    const std::lock_guard guard(lock_);
    return std::exchange(raise_requested_, false);
}

std::vector<std::string> OpenRequestQueue::take_paths() {
    const std::lock_guard guard(lock_);
    return std::exchange(paths_, {});
}

std::vector<std::string> OpenRequestQueue::take_links() {
    const std::lock_guard guard(lock_);
    return std::exchange(links_, {});
}

} // namespace quorvane::app::open_requests
