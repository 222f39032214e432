// The real window under Xvfb with Mesa's software renderer: frames drawn,
// clipboard, textures, window commands, close requests (the window's and the
// system's SIGTERM), save points and the exit path.
#include "app/src/ui/panels.hpp"
#include "app/src/ui/runner.hpp"
#include "app/src/ui/storage.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/tests/support/xvfb.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
namespace fs = std::filesystem;

bool have_program(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

using quorvane::testing::Xvfb;

using TempDir = quorvane::testing::TempFolder;

struct Record {
    int frames = 0;
    int close_requests = 0;
    int system_closes = 0;
    bool clipboard_round_trip = false;
    bool texture_loaded = false;
    bool exited = false;
    int saves = 0;
    std::string adapter;
    bool robust = false;
    bool native_handle = false;
};

// Draws a small screen; asks to close after a few frames, cancels the first
// close request, and with `sigterm` asks the system's way instead.
class ProbeApp final : public ui::App {
public:
    ProbeApp(Record& record, bool sigterm)
        : r_(record)
        , sigterm_(sigterm) {}

    void update(ui::Context& ctx, ui::WindowFrame& frame) override {
        if (ctx.pass_index() == 0) {
            ++r_.frames;
        }
        r_.native_handle = frame.native_handle.starts_with("x11:");
        if (ctx.input().viewport.close_requested && ctx.pass_index() == 0) {
            ++r_.close_requests;
            if (ctx.input().viewport.system_close_requested) {
                ++r_.system_closes;
            }
            if (r_.close_requests == 1 && !sigterm_) {
                ctx.send_viewport_cmd(ui::ViewportCommand::cancel_close());
            }
        }
        ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) {
            ui.heading("Quorvane");
            ui.label("Fenêtre de test");
            ui.button("Fermer");
        });
        if (r_.frames == 1) {
            ctx.copy_text("quorvane-e2e");
            ctx.send_viewport_cmd(ui::ViewportCommand::title("Quorvane — essai"));
            ui::ColorImage image{2, 2, std::vector<std::uint8_t>(16, 200)};
            texture_ = *ctx.load_texture("probe", image);
            r_.texture_loaded = texture_.is_valid();
        }
        if (r_.frames == 2 && ctx.pass_index() == 0) {
            r_.clipboard_round_trip =
                ctx.clipboard_text() == std::optional<std::string>("quorvane-e2e");
            texture_ = {};
        }
        if (r_.frames == 4 && ctx.pass_index() == 0) {
            if (sigterm_) {
                raise(SIGTERM);
            } else {
                ctx.send_viewport_cmd(ui::ViewportCommand::close());
            }
        }
        if (r_.frames == 6 && ctx.pass_index() == 0 && !sigterm_) {
            ctx.send_viewport_cmd(ui::ViewportCommand::close());
        }
        if (r_.frames < 12) {
            ctx.request_repaint(); // keep frames coming until the close
        }
    }
    void save(ui::Storage& storage) override {
        ++r_.saves;
        storage.set("e2e", std::to_string(r_.frames));
    }
    void on_exit() override { r_.exited = true; }
    [[nodiscard]] std::array<float, 4> clear_color() const override {
        return {8 / 255.0f, 8 / 255.0f, 8 / 255.0f, 180 / 255.0f};
    }

private:
    Record& r_;
    bool sigterm_;
    ui::TextureHandle texture_{};
};

class RealWindow : public ::testing::TestWithParam<bool> {};

TEST_P(RealWindow, OpensDrawsAndClosesCleanly) {
    const bool sigterm = GetParam();
    if (!have_program("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const Xvfb x;
    ASSERT_TRUE(x.display().has_value()) << "Xvfb did not start";
    quorvane::testing::draw_windows_on(*x.display());
    TempDir dir;
    const fs::path file = dir.path() / "app.ron";

    Record record;
    ui::NativeOptions options;
    options.title = "Quorvane";
    options.inner_size = {800, 600};
    options.storage = std::make_unique<ui::FileStorage>(file, ui::StorageMap{});
    options.graphics = ui::gfx::BackendRequest{ui::gfx::BackendKind::Logiciel, false};
    const auto result = ui::run_native(
        std::move(options), [&](ui::CreationContext& cc) -> std::unique_ptr<ui::App> {
            EXPECT_NE(cc.gpu, nullptr);
            EXPECT_NE(cc.storage, nullptr);
            if (cc.gpu != nullptr) {
                record.adapter = cc.gpu->adapter().name;
                record.robust = cc.gpu->detects_device_loss();
                EXPECT_EQ(cc.gpu->adapter().device_type, ui::gfx::DeviceType::Cpu);
                EXPECT_GE(cc.gpu->max_texture_side(), 2048u);
            }
            return std::make_unique<ProbeApp>(record, sigterm);
        });
    ASSERT_TRUE(result.has_value()) << result.error().text;
    EXPECT_TRUE(record.exited);
    EXPECT_TRUE(record.texture_loaded);
    EXPECT_TRUE(record.clipboard_round_trip);
    EXPECT_TRUE(record.native_handle);
    EXPECT_FALSE(record.adapter.empty());
    if (sigterm) {
        // SIGTERM asked once; nothing cancelled it.
        EXPECT_EQ(record.close_requests, 1);
        EXPECT_EQ(record.system_closes, 1);
        EXPECT_EQ(record.frames, 5);
    } else {
        // The first close was cancelled, the second let through.
        EXPECT_EQ(record.close_requests, 2);
        EXPECT_EQ(record.system_closes, 0);
        EXPECT_EQ(record.frames, 7);
    }
    EXPECT_GE(record.saves, 1); // at exit
    const ui::FileStorage saved = ui::FileStorage::load(file);
    EXPECT_EQ(saved.get("e2e"), std::to_string(record.frames));
    EXPECT_TRUE(saved.get("ui").has_value());
}

INSTANTIATE_TEST_SUITE_P(Xvfb, RealWindow, ::testing::Values(false, true), [](const auto& p) {
    return std::string(p.param ? "system_close" : "window_close");
});

TEST(RealWindow, NoDisplayIsAnEventLoopError) {
    const char* saved = std::getenv("DISPLAY");
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("DISPLAY", ":999", 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const auto result = ui::run_native(
        {}, [](ui::CreationContext&) -> std::unique_ptr<ui::App> { return nullptr; });
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().is_event_loop_error()) << result.error().text;
    EXPECT_TRUE(result.error().before_first_frame);
    if (previous) {
        setenv("DISPLAY", previous->c_str(), 1);
    }
}

TEST(RealWindow, UnbuiltBackEndsAndSimulatedFailuresFailBeforeAnyWindow) {
    struct Case {
        ui::gfx::BackendRequest request;
        std::string text;
    };
    const Case cases[] = {
        {{ui::gfx::BackendKind::Vulkan, false}, "back-end vulkan not available in this build"},
        {{ui::gfx::BackendKind::Gl, true}, "échec simulé du moteur gl"},
    };
    for (const Case& c : cases) {
        ui::NativeOptions options;
        options.graphics = c.request;
        bool created = false;
        const auto result = ui::run_native(
            std::move(options), [&](ui::CreationContext&) -> std::unique_ptr<ui::App> {
                created = true;
                return nullptr;
            });
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().text, c.text);
        EXPECT_FALSE(created);
    }
}

} // namespace
