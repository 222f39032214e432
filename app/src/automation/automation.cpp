#include "app/src/automation/automation.hpp"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace quorvane::app::automation {

namespace {

// A per-thread map behind a borrow counter: a writer while another borrow is
// held is a fault of the program, never something to wait for.
struct BorrowedMap {
    std::unordered_map<std::uint64_t, std::string> ids;
    int readers = 0;
    bool writer = false;
};

struct ThreadRecords {
    bool recording = false;
    BorrowedMap widgets;
};

ThreadRecords& records() {
    thread_local ThreadRecords r;
    return r;
}

[[noreturn]] void borrow_conflict() {
    std::fputs("quorvane: conflicting borrow of the widget message map\n", stderr);
    std::abort();
}

class ExclusiveBorrow {
public:
    explicit ExclusiveBorrow(BorrowedMap& map)
        : map_(map) {
        if (map_.writer || map_.readers > 0) {
            borrow_conflict();
        }
        map_.writer = true;
    }
    ExclusiveBorrow(const ExclusiveBorrow&) = delete;
    ExclusiveBorrow& operator=(const ExclusiveBorrow&) = delete;
    ~ExclusiveBorrow() { map_.writer = false; }
    std::unordered_map<std::uint64_t, std::string>& operator*() { return map_.ids; }

private:
    BorrowedMap& map_;
};

class SharedBorrow {
public:
    explicit SharedBorrow(BorrowedMap& map)
        : map_(map) {
        if (map_.writer) {
            borrow_conflict();
        }
        ++map_.readers;
    }
    SharedBorrow(const SharedBorrow&) = delete;
    SharedBorrow& operator=(const SharedBorrow&) = delete;
    ~SharedBorrow() { --map_.readers; }
    const std::unordered_map<std::uint64_t, std::string>& operator*() const { return map_.ids; }

private:
    BorrowedMap& map_;
};

} // namespace

bool automation_recording() {
    return records().recording;
}

void set_automation_recording(bool on) {
    records().recording = on;
}

void record_widget_message(std::uint64_t widget_id, std::string message_id) {
    ExclusiveBorrow map(records().widgets);
    (*map).insert_or_assign(widget_id, std::move(message_id));
}

std::optional<std::string> widget_message_id(std::uint64_t widget_id) {
    const SharedBorrow map(records().widgets);
    const auto it = (*map).find(widget_id);
    if (it == (*map).end()) {
        return std::nullopt;
    }
    return it->second;
}

std::size_t widget_message_count() {
    const SharedBorrow map(records().widgets);
    return (*map).size();
}

void begin_automation_frame() {
    ExclusiveBorrow map(records().widgets);
    (*map).clear();
}

void end_automation_frame(bool carried_tree_update) {
    set_automation_recording(carried_tree_update);
}

} // namespace quorvane::app::automation
