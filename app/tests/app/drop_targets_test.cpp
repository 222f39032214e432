#include "app/src/app/drop_targets.hpp"

#include "app/src/ui/context.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/ui_builder.hpp"

#include <gtest/gtest.h>

namespace quorvane::app::app {
namespace {

std::vector<ui::HoveredFile> files(std::initializer_list<const char*> names) {
    std::vector<ui::HoveredFile> out;
    for (const char* name : names) {
        out.push_back(ui::HoveredFile{.path = name == nullptr ? std::nullopt : std::optional<std::filesystem::path>(name)});
    }
    return out;
}

TEST(DropTargetSentence, SaysWhatDroppingWillDo) {
    struct Case {
        const char* name;
        std::vector<ui::HoveredFile> hovered;
        bool insert_possible;
        std::string_view id;
    };
    const Case cases[] = {
        {"one PDF, idle document", files({"/tmp/a.pdf"}), true, "drop-to-open"},
        {"one PDF, no document", files({"/tmp/a.pdf"}), false, "drop-to-open"},
        {"one file without a path", files({nullptr}), true, "drop-to-open"},
        {"one PNG, idle document", files({"/tmp/a.png"}), true, "drop-to-choose-insert"},
        {"one PNG, no document or busy", files({"/tmp/a.png"}), false, "drop-to-choose"},
        {"two PDFs", files({"/tmp/a.pdf", "/tmp/b.pdf"}), false, "drop-to-choose"},
        {"two PDFs, idle document", files({"/tmp/a.pdf", "/tmp/b.pdf"}), true, "drop-to-choose-insert"},
        {"an image among others", files({"/tmp/a.pdf", "/tmp/scan.JPG"}), true, "drop-to-choose-insert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drop_target_message_id(c.hovered, c.insert_possible), c.id);
    }
}

TEST(DropTargetSentence, ImagesAreToldByTheTextAfterTheLastDot) {
    const std::pair<const char*, bool> cases[] = {
        {"/tmp/scan.JPG", true},      {"/tmp/photo.jpeg", true}, {"/tmp/a.tiff", true},
        {"/tmp/a.webp", true},        {"/tmp/a.bmp", true},      {"/tmp/a.gif", true},
        {"/tmp/jpg", false},          {"/tmp/a.png.pdf", false}, {"/tmp/a.", false},
        {"/tmp/notes.txt", false},    {"/tmp/\xff\xfe.png", false},
    };
    for (const auto& [path, image] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(hovered_file_is_image(ui::HoveredFile{.path = std::filesystem::path(path)}), image);
    }
    EXPECT_FALSE(hovered_file_is_image(ui::HoveredFile{}));
}

TEST(DropTargetPulse, OneCycleEveryOneAndAHalfSeconds) {
    const struct {
        double t;
        float phase;
        float intensity;
    } cases[] = {{0.0, 0.0f, 0.6f}, {0.375, 0.5f, 0.8f}, {0.75, 1.0f, 1.0f}, {1.5, 0.0f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const DropPulse pulse = drop_pulse(c.t);
        EXPECT_NEAR(pulse.phase, c.phase, 1e-5f);
        EXPECT_NEAR(pulse.intensity, c.intensity, 1e-5f);
        EXPECT_NEAR(2.0f + pulse.phase, 2.0f + c.phase, 1e-5f);
    }
    // The accent colour at 60 %, premultiplied: channels and alpha scaled.
    EXPECT_EQ(drop_stroke_color(false, 0.6f), ui::Color32::premultiplied(28, 57, 125, 153));
    EXPECT_EQ(drop_stroke_color(true, 1.0f), ui::Color32::premultiplied(122, 162, 255, 255));
}

TEST(DropTargetFrames, DrawnOnlyWhileFilesHover) {
    ui::testing::Harness harness({600.0f, 400.0f}, 1.0f);
    const auto frame = [&] { return harness.run_ui([](ui::Ui& ui) { show_drop_targets(ui); }); };
    frame();
    EXPECT_FALSE(harness.layer_shown(drop_targets_layer()));
    harness.hover_files({"/tmp/a.pdf"});
    const ui::FullOutput& hovering = frame();
    EXPECT_TRUE(harness.layer_shown(drop_targets_layer()));
    // The pulse keeps the window repainting.
    ASSERT_TRUE(hovering.repaint_delay.has_value());
    EXPECT_EQ(*hovering.repaint_delay, 0.0);
    harness.hover_files({});
    frame();
    EXPECT_FALSE(harness.layer_shown(drop_targets_layer()));
}

} // namespace
} // namespace quorvane::app::app
