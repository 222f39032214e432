#include "core/src/support/logging.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::support {
namespace {

TEST(Logging, OneLoggerPerTarget) {
    auto engine = logger("quorvane_core::engine");
    auto again = logger("quorvane_core::engine");
    auto other = logger("quorvane_core::object_io");
    EXPECT_EQ(engine.get(), again.get());
    EXPECT_NE(engine.get(), other.get());
    EXPECT_EQ(engine->name(), "quorvane_core::engine");
}

TEST(Logging, LevelsFollowTheSpecificationPerTarget) {
    apply_log_levels("warn,quorvane_core::render=debug");
    EXPECT_EQ(logger("quorvane_core::render")->level(), spdlog::level::debug);
    EXPECT_EQ(logger("quorvane_core::fresh_target")->level(), spdlog::level::warn);
    apply_log_levels("info");
    EXPECT_EQ(logger("quorvane_core::another_target")->level(), spdlog::level::info);
}

} // namespace
} // namespace quorvane::core::support
