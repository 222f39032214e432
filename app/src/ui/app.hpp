// The application as the window's runner sees it: its operations, in the
// order of the toolkit's operation table.
#pragma once

#include "app/src/ui/gfx/backend.hpp"
#include "app/src/ui/storage.hpp"

#include <array>
#include <chrono>
#include <string>

namespace quorvane::app::ui {

class Context;
struct RawInput;

// What the window offers the frame besides the context.
struct WindowFrame {
    const gfx::RenderState* gpu = nullptr; // none in the testing harness
    std::string native_handle{};           // "x11:<window id in hex>" where there is one
    // The key-value storage of the window, none when the program runs
    // without one.
    Storage* storage = nullptr;
};

class App {
public:
    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    virtual ~App() = default;

    // One pass of the interface.
    virtual void update(Context& ctx, WindowFrame& frame) = 0;
    // Writes the application's keys at a save point.
    virtual void save(Storage& /*storage*/) {}
    // Once, when the loop has ended (after the last save point).
    virtual void on_exit() {}
    [[nodiscard]] virtual std::chrono::seconds auto_save_interval() const {
        return std::chrono::seconds(30);
    }
    // Straight RGBA, 0..1, of what lies behind the panels.
    [[nodiscard]] virtual std::array<float, 4> clear_color() const {
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Keep the toolkit's own memory (under the key "ui") in the storage.
    [[nodiscard]] virtual bool persist_memory() const { return true; }
    // The raw input of every frame, before the passes.
    virtual void raw_input_hook(RawInput& /*raw*/) {}
};

// What the application's creator gets, once the window and its GPU exist.
struct CreationContext {
    Context& ctx;
    Storage* storage = nullptr;
    gfx::RenderState* gpu = nullptr; // the creator installs its device callbacks
};

} // namespace quorvane::app::ui
