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

struct AppearedAt {
    double time = 0.0;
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

float appear_progress(ui::Context& ctx, ui::Id id) {
    const double now = ctx.input().time;
    const double start = ctx.memory().get_temp_or_insert<AppearedAt>(id, AppearedAt{now}).time;
    if (reduce_motion_flag(ctx)) {
        return 1.0f;
    }
    const auto t = static_cast<float>(std::clamp((now - start) / motion_seconds, 0.0, 1.0));
    if (t < 0.99999997f) {
        ctx.request_repaint();
    }
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

void apply_reduce_motion(ui::Context& ctx, bool reduced) {
    const auto* applied = ctx.memory().get_temp<ReduceMotion>(reduce_motion_key);
    if (applied != nullptr && applied->on == reduced) {
        return;
    }
    set_reduce_motion_flag(ctx, reduced);
    const float seconds = reduced ? 0.0f : static_cast<float>(motion_seconds);
    ctx.style_of_mut(ui::Theme::Light).animation_time = seconds;
    ctx.style_of_mut(ui::Theme::Dark).animation_time = seconds;
}

void mark_interface_flag(ui::Context& ctx) {
    ctx.memory().insert_temp(interface_flag_key, InterfaceFlag{true});
}

bool take_interface_flag(ui::Context& ctx) {
    const auto flag = ctx.memory().take_temp<InterfaceFlag>(interface_flag_key);
    return flag && flag->on;
}

} // namespace quorvane::app::motion
