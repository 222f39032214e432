#include "app/src/motion/motion.hpp"

#include "app/src/ui/context.hpp"

#include <algorithm>
#include <limits>

namespace quorvane::app::motion {

namespace {

struct MotionRecord {
    std::uint64_t key = 0;
    double start = -std::numeric_limits<double>::infinity();
};

struct ReduceMotion {
    bool on = false;
};

struct InterfaceFlag {
    bool on = false;
};

const ui::Id reduce_motion_key = ui::Id::of("quorvane-reduce-motion");
const ui::Id interface_flag_key = ui::Id::of("quorvane-interface-flag");

} // namespace

void set_reduce_motion_flag(ui::Context& ctx, bool on) {
    ctx.memory().insert_temp(reduce_motion_key, ReduceMotion{on});
}

bool reduce_motion_flag(const ui::Context& ctx) {
    const auto* flag = ctx.memory().get_temp<ReduceMotion>(reduce_motion_key);
    return flag && flag->on;
}

float motion_progress(ui::Context& ctx, ui::Id id, std::uint64_t key) {
    const double now = ctx.input().time;
    MotionRecord* record = ctx.memory().get_temp_mut<MotionRecord>(id);
    if (!record) {
        record = &ctx.memory().get_temp_or_insert(
            id, MotionRecord{key, -std::numeric_limits<double>::infinity()});
    } else if (record->key != key) {
        *record = MotionRecord{key, now};
    }
    if (reduce_motion_flag(ctx)) {
        return 1.0f;
    }
    const double t = std::clamp((now - record->start) / motion_seconds, 0.0, 1.0);
    if (t < 0.99999997) {
        ctx.request_repaint();
    }
    const double rest = 1.0 - t;
    return static_cast<float>(1.0 - rest * rest * rest);
}

void mark_interface_flag(ui::Context& ctx) {
    ctx.memory().insert_temp(interface_flag_key, InterfaceFlag{true});
}

bool take_interface_flag(ui::Context& ctx) {
    const auto flag = ctx.memory().take_temp<InterfaceFlag>(interface_flag_key);
    return flag && flag->on;
}

} // namespace quorvane::app::motion
