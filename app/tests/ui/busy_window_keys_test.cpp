// A window too busy to read its events as they come: keys and wheel clicks
// typed while it draws a long frame are read in one go afterwards. Each
// event must still carry the modifiers of its own moment, and the modifier
// changes must come in the order the keys did (Alt+2 is no lone Alt tap,
// the wheel turned with Ctrl held carries Ctrl).
#include "app/src/ui/panels.hpp"
#include "app/src/ui/runner.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/tests/support/child_process.hpp"
#include "app/tests/support/xvfb.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

namespace ui = quorvane::app::ui;
using namespace std::chrono_literals;

std::string modifier_word(ui::Modifiers m) {
    std::string out;
    out += m.ctrl ? "ctrl+" : "";
    out += m.alt ? "alt+" : "";
    out += m.shift ? "shift+" : "";
    return out.empty() ? "none" : out.substr(0, out.size() - 1);
}

// Keys, modifier changes and wheel turns, one line each, in order.
void add_trace(const std::vector<ui::Event>& events, std::string& out) {
    for (const ui::Event& e : events) {
        switch (e.kind) {
        case ui::Event::Kind::ModifiersChanged:
            out += "modifiers " + modifier_word(e.modifiers) + "\n";
            break;
        case ui::Event::Kind::Key:
            if (!e.repeat) {
                out += std::string(ui::key_name(e.key)) + (e.pressed ? " down " : " up ") +
                       modifier_word(e.modifiers) + "\n";
            }
            break;
        case ui::Event::Kind::MouseWheel:
            out += "wheel " + modifier_word(e.modifiers) + "\n";
            break;
        default:
            break;
        }
    }
}

struct Seen {
    std::string trace;
    std::string typing_error;
    bool typed = false;
};

// Types into its own window from inside a frame, so that nothing is read
// until the frame ends, then records what the following frames receive.
class BusyApp final : public ui::App {
public:
    BusyApp(Seen& seen, std::string display)
        : seen_(seen)
        , display_(std::move(display)) {}

    void raw_input_hook(ui::RawInput& raw) override {
        if (seen_.typed) {
            add_trace(raw.events, seen_.trace);
        }
    }

    void update(ui::Context& ctx, ui::WindowFrame& frame) override {
        ui::CentralPanel{}.show(ctx, [](ui::Ui& ui) { ui.label("Fenêtre occupée"); });
        if (ctx.pass_index() != 0) {
            return;
        }
        ++frames_;
        if (frames_ == 3 && frame.native_handle.starts_with("x11:")) {
            type_while_busy("0x" + frame.native_handle.substr(4));
            started_ = std::chrono::steady_clock::now();
        }
        const bool all_seen = seen_.trace.find("CtrlLeft up") != std::string::npos;
        const bool given_up = seen_.typed && std::chrono::steady_clock::now() - started_ > 30s;
        if (frames_ > 3 && (all_seen || given_up || !seen_.typing_error.empty())) {
            ctx.send_viewport_cmd(ui::ViewportCommand::close());
        }
        ctx.request_repaint();
    }

private:
    void type_while_busy(const std::string& id) {
        const std::string command = "DISPLAY=" + display_ + " xdotool windowmap --sync " + id + " windowfocus --sync " + id +
                                    " mousemove --window " + id + " 40 40 key alt+2 keydown ctrl click 4 click 4 keyup ctrl";
        if (std::system(command.c_str()) != 0) {
            seen_.typing_error = command;
            return;
        }
        // The server hands the typed events to the window while this frame
        // still runs; they are all there when the next frame reads.
        std::this_thread::sleep_for(300ms);
        seen_.typed = true;
    }

    Seen& seen_;
    std::string display_;
    int frames_ = 0;
    std::chrono::steady_clock::time_point started_{};
};

TEST(BusyWindow, EventsReadTogetherKeepTheirOwnModifiers) {
    if (!quorvane::testing::have_program("Xvfb") || !quorvane::testing::have_program("xdotool")) {
        GTEST_SKIP() << "Xvfb or xdotool missing";
    }
    const quorvane::testing::Xvfb x;
    ASSERT_TRUE(x.display().has_value()) << "Xvfb did not start";
    quorvane::testing::draw_windows_on(*x.display());
    Seen seen;
    ui::NativeOptions options;
    options.title = "Quorvane";
    options.inner_size = {400, 300};
    options.graphics = ui::gfx::BackendRequest{ui::gfx::BackendKind::Logiciel, false};
    const auto result = ui::run_native(std::move(options), [&](ui::CreationContext&) -> std::unique_ptr<ui::App> {
        return std::make_unique<BusyApp>(seen, *x.display());
    });
    ASSERT_TRUE(result.has_value()) << result.error().text;
    ASSERT_TRUE(seen.typing_error.empty()) << seen.typing_error;
    ASSERT_TRUE(seen.typed);
    // xdotool lets go of the keys of a chord in the order it pressed them.
    EXPECT_EQ(
        seen.trace,
        "modifiers alt\nAltLeft down alt\n2 down alt\nmodifiers none\nAltLeft up none\n2 up none\n"
        "modifiers ctrl\nCtrlLeft down ctrl\nwheel ctrl\nwheel ctrl\nmodifiers none\nCtrlLeft up none\n");
}

} // namespace
