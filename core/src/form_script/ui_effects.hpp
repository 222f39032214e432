// What a form's scripts and actions ask of the window, and the question a
// script asks the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::core::form_script {

struct FocusField {
    std::string full_name{};
    friend bool operator==(const FocusField&, const FocusField&) = default;
};
struct ShowPage {
    std::uint64_t page = 0; // zero-based
    friend bool operator==(const ShowPage&, const ShowPage&) = default;
};
struct ShowMessage {
    std::string text{};
    friend bool operator==(const ShowMessage&, const ShowMessage&) = default;
};
struct PrintDocument {
    friend bool operator==(const PrintDocument&, const PrintDocument&) = default;
};
struct OpenAddress {
    std::string address{};
    friend bool operator==(const OpenAddress&, const OpenAddress&) = default;
};
// The form's calculations are to run again; carried out by the write of the
// fields, never by the window.
struct Recalculate {
    friend bool operator==(const Recalculate&, const Recalculate&) = default;
};

using FormUiEffect = std::variant<FocusField, ShowPage, ShowMessage, PrintDocument, OpenAddress, Recalculate>;

// The event a script or action runs on. Mouse Up and Mouse Down are the
// user's own actions: only they may print or open an address.
enum class ScriptTrigger : std::uint8_t {
    MouseUp = 0,
    MouseDown = 1,
    MouseEnter = 2,
    MouseExit = 3,
    Focus = 4,
    Blur = 5,
    Keystroke = 6,
    Format = 7,
    Validate = 8,
    Calculate = 9,
    Open = 10,
};

[[nodiscard]] constexpr bool is_user_action(ScriptTrigger trigger) {
    return trigger == ScriptTrigger::MouseUp || trigger == ScriptTrigger::MouseDown;
}

// The fields a reset of the form covers: every field, only the listed ones,
// or all but the listed ones. A listed name covers the field of that full
// name and the fields below it ("a" covers "a.b").
struct FormResetRequest {
    enum class Mode : std::uint8_t { AllFields = 0, OnlyListed = 1, AllExceptListed = 2 };
    Mode mode = Mode::AllFields;
    std::vector<std::string> names{};
    friend bool operator==(const FormResetRequest&, const FormResetRequest&) = default;
};

// A question a script asked and that the answers given so far do not cover.
struct ScriptQuestion {
    std::string title{};
    std::string text{};
    std::optional<std::string> default_answer{};
    friend bool operator==(const ScriptQuestion&, const ScriptQuestion&) = default;
};

// The answers given so far, in the order the questions were asked; an
// answer may be no value (the user gave none).
using ScriptAnswers = std::vector<std::optional<std::string>>;

} // namespace quorvane::core::form_script
