// Temporary and persistent memory, and the persistent values' trip through
// the storage file and back.
#include "app/src/ui/memory.hpp"

#include "app/src/ui/panels.hpp"
#include "app/src/ui/persistence.hpp"
#include "app/src/ui/storage.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
namespace fs = std::filesystem;
using ui::Id;
using ui::Memory;

using TempDir = quorvane::testing::TempFolder;

TEST(TempMemory, ValuesAreKeptPerIdAndType) {
    Memory m;
    const Id id = Id::of("panel");
    m.insert_temp<int>(id, 7);
    m.insert_temp<std::string>(id, "seven");
    ASSERT_NE(m.get_temp<int>(id), nullptr);
    EXPECT_EQ(*m.get_temp<int>(id), 7);
    EXPECT_EQ(*m.get_temp<std::string>(id), "seven");
    EXPECT_EQ(m.get_temp<float>(id), nullptr);
    EXPECT_EQ(m.get_temp<int>(Id::of("other")), nullptr);

    EXPECT_EQ(m.get_temp_or_default<float>(id), 0.0f); // inserted
    EXPECT_EQ(m.temp_count(), 3u);
    EXPECT_EQ(m.take_temp<int>(id), 7);
    EXPECT_EQ(m.get_temp<int>(id), nullptr); // taken out
    EXPECT_EQ(m.take_temp<int>(id), std::nullopt);
    m.remove_temp<std::string>(id);
    EXPECT_EQ(m.get_temp<std::string>(id), nullptr);
}

TEST(TempMemory, PopupsOneOpenAtATime) {
    Memory m;
    const Id a = Id::of("a");
    const Id b = Id::of("b");
    EXPECT_FALSE(m.any_popup_open());
    m.open_popup(a);
    m.open_popup(b);
    EXPECT_FALSE(m.is_popup_open(a));
    EXPECT_TRUE(m.is_popup_open(b));
    m.toggle_popup(b);
    EXPECT_FALSE(m.any_popup_open());
}

TEST(PersistedMemory, RoundTripThroughTheStorageFile) {
    TempDir dir;
    const fs::path file = dir.path() / "data" / "app.ron";
    const Id open = Id::of("section").with("fonts");
    const Id width = Id::of("panel").with("width");
    const Id note = Id::of("note");
    const Id unit = Id::of("unit");
    const Id offset = Id::of("offset");
    {
        Memory m;
        m.insert_persisted<bool>(open, true);
        m.insert_persisted<float>(width, 243.5f);
        m.insert_persisted<std::string>(note, "ligne 1\n\tligne 2 \\ fin");
        m.insert_persisted<std::int64_t>(unit, -42);
        m.insert_persisted<ui::Vec2>(offset, {1.25f, -3.0f});
        ui::FileStorage storage(file, {});
        int app_saves = 0;
        ui::run_save_point(storage, m, true, [&](ui::Storage& s) {
            ++app_saves;
            s.set("preferences", "theme=dark");
        });
        EXPECT_EQ(app_saves, 1);
        EXPECT_FALSE(storage.has_unsaved_changes());
    }
    ASSERT_TRUE(fs::exists(file));
    const ui::FileStorage reloaded = ui::FileStorage::load(file);
    EXPECT_EQ(reloaded.get("preferences"), "theme=dark");
    Memory m;
    ui::load_persisted_memory(m, reloaded);
    EXPECT_EQ(m.get_persisted<bool>(open), true);
    EXPECT_EQ(m.get_persisted<float>(width), 243.5f);
    EXPECT_EQ(m.get_persisted<std::string>(note), "ligne 1\n\tligne 2 \\ fin");
    EXPECT_EQ(m.get_persisted<std::int64_t>(unit), -42);
    EXPECT_EQ(m.get_persisted<ui::Vec2>(offset), (ui::Vec2{1.25f, -3.0f}));
    // A value is read back only as the type it was stored as.
    EXPECT_EQ(m.get_persisted<int>(unit), std::nullopt);
}

TEST(PersistedMemory, WithoutWidgetMemoryOnlyTheApplicationKeysAreWritten) {
    TempDir dir;
    Memory m;
    m.insert_persisted<bool>(Id::of("x"), true);
    ui::FileStorage storage(dir.path() / "app.ron", {});
    ui::run_save_point(storage, m, false, [](ui::Storage& s) { s.set("zoom", "1.000"); });
    EXPECT_EQ(storage.get("zoom"), "1.000");
    EXPECT_EQ(storage.get(std::string(ui::memory_storage_key)), std::nullopt);
}

TEST(PersistedMemory, DamagedTextKeepsWhatItCanRead) {
    struct Case {
        std::string_view name;
        std::string text;
        std::size_t kept;
    };
    const std::string good = "00000000000000ab bool\t1\n";
    const Case cases[] = {
        {"well_formed", "quorvane-ui 1\n" + good, 1},
        {"unknown_header", "quorvane-ui 9\n" + good, 0},
        {"no_header", good, 0},
        {"short_id", "quorvane-ui 1\nab bool\t1\n" + good, 1},
        {"not_hex", "quorvane-ui 1\nzz000000000000ab bool\t1\n" + good, 1},
        {"no_tab", "quorvane-ui 1\n00000000000000ac bool 1\n" + good, 1},
        {"bad_escape", "quorvane-ui 1\n00000000000000ad str\tx\\q\n" + good, 1},
        {"trailing_backslash", "quorvane-ui 1\n00000000000000ae str\tx\\", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        Memory m;
        m.load_persisted_text(c.text);
        EXPECT_EQ(m.persisted_count(), c.kept);
    }
}

TEST(PersistedMemory, ANewContextFindsTheSidePanelWidthTheUserDragged) {
    TempDir dir;
    const fs::path file = dir.path() / "app.ron";
    const ui::SidePanel panel{
        .id = Id::of("pages-sidebar"),
        .left = true,
        .default_width = 200.0f,
        .min_width = 160.0f,
        .max_width = 360.0f};
    const auto frame = [&](ui::Context& ctx) {
        panel.show(ctx, [](ui::Ui& ui) { ui.label("vignettes"); });
        ui::CentralPanel{}.show(ctx, [](ui::Ui&) {});
    };
    {
        ui::testing::Harness h;
        h.run_until_settled(frame);
        // Drag the inner edge from x = 200 to x = 300.
        h.pointer_move({200.0f, 300.0f});
        h.pointer_press({200.0f, 300.0f});
        h.run(frame);
        h.pointer_move({300.0f, 300.0f});
        h.run(frame);
        h.pointer_release({300.0f, 300.0f});
        h.run(frame);
        EXPECT_FLOAT_EQ(panel.width(h.ctx()), 300.0f);
        ui::FileStorage storage(file, {});
        ui::run_save_point(storage, h.ctx().memory(), true, [](ui::Storage&) {});
    }
    ui::testing::Harness h;
    ui::load_persisted_memory(h.ctx().memory(), ui::FileStorage::load(file));
    h.run(frame);
    EXPECT_FLOAT_EQ(panel.width(h.ctx()), 300.0f);
}

TEST(SaveSchedule, DueEveryIntervalFromTheLastSave) {
    using namespace std::chrono_literals;
    const auto t0 = ui::SaveSchedule::Clock::time_point{} + 1000s;
    ui::SaveSchedule s(30s, t0);
    EXPECT_FALSE(s.due(t0 + 29s));
    EXPECT_EQ(s.remaining(t0 + 29s), 1s);
    EXPECT_TRUE(s.due(t0 + 30s));
    EXPECT_EQ(s.remaining(t0 + 40s), 0s);
    s.saved(t0 + 40s);
    EXPECT_FALSE(s.due(t0 + 60s));
    EXPECT_TRUE(s.due(t0 + 70s));
}

} // namespace
