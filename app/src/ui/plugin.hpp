// Plug-ins of a context: hooks called on the raw input of every pass, at the
// start and at the end of every pass, and on the output of every pass, in the
// order the plug-ins were registered.
#pragma once

#include <string_view>

namespace quorvane::app::ui {

class Context;
struct FullOutput;
struct RawInput;

class Plugin {
public:
    Plugin() = default;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    virtual ~Plugin() = default;

    [[nodiscard]] virtual std::string_view debug_name() const = 0;
    // Once, when registered.
    virtual void setup(Context& /*ctx*/) {}
    // The raw input of the coming pass, before the pass runs.
    virtual void on_input(RawInput& /*raw*/) {}
    virtual void on_begin_pass(Context& /*ctx*/) {}
    virtual void on_end_pass(Context& /*ctx*/) {}
    // The output of each pass (its accessibility update may be rewritten).
    virtual void on_output(FullOutput& /*output*/) {}
};

} // namespace quorvane::app::ui
