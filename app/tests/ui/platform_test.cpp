// Tables of the platform layer that need no display: SDL keys, the
// graphics back-end words and renderer kinds.
#include "app/src/ui/gfx/backend.hpp"
#include "app/src/ui/platform/sdl_keys.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
namespace gfx = quorvane::app::ui::gfx;
using ui::Key;

// SDL key codes are the characters they type; keys without one are their
// scancode with bit 30 set (SDL_SCANCODE_TO_KEYCODE).
constexpr std::int32_t keycode_of_scancode(std::int32_t scancode) {
    return scancode | (1 << 30);
}

TEST(SdlKeys, LogicalKeys) {
    struct Case {
        std::int32_t keycode;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {'a', Key::A},
        {'z', Key::Z},
        {'0', Key::Num0},
        {'9', Key::Num9},
        {'\r', Key::Enter},
        {'\t', Key::Tab},
        {27, Key::Escape},
        {' ', Key::Space},
        {8, Key::Backspace},
        {127, Key::Delete},
        {'-', Key::Minus},
        {'=', Key::Equals},
        {'+', Key::Plus},
        {',', Key::Comma},
        {'.', Key::Period},
        {';', Key::Semicolon},
        {'\'', Key::Quote},
        {'`', Key::Backtick},
        {'|', Key::Pipe},
        {'{', Key::OpenCurlyBracket},
        {keycode_of_scancode(58), Key::F1},
        {keycode_of_scancode(67), Key::F10},
        {keycode_of_scancode(81), Key::ArrowDown},
        {keycode_of_scancode(224), Key::CtrlLeft},
        {keycode_of_scancode(230), Key::AltRight},
        {0xE9, std::nullopt}, // 'é' on a French layout: the physical key decides
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::platform::key_from_sdl_keycode(c.keycode), c.key) << c.keycode;
    }
}

TEST(SdlKeys, PhysicalKeys) {
    struct Case {
        std::int32_t scancode;
        Key key;
    };
    // USB HID usage ids, which SDL's scancodes are.
    const Case cases[] = {
        {4, Key::A},
        {29, Key::Z},
        {30, Key::Num1},
        {38, Key::Num9},
        {39, Key::Num0},
        {40, Key::Enter},
        {41, Key::Escape},
        {45, Key::Minus},
        {52, Key::Quote},
        {53, Key::Backtick},
        {58, Key::F1},
        {69, Key::F12},
        {225, Key::ShiftLeft}};
    for (const Case& c : cases) {
        EXPECT_EQ(ui::platform::key_from_sdl_scancode(c.scancode), c.key) << c.scancode;
    }
    EXPECT_EQ(ui::platform::key_from_sdl_scancode(0), std::nullopt);
}

TEST(SdlKeys, ModifierBits) {
    // KMOD_LSHIFT 0x1, KMOD_LCTRL 0x40, KMOD_LALT 0x100, KMOD_LGUI 0x400.
    const ui::Modifiers ctrl_shift = ui::platform::modifiers_from_sdl(0x1 | 0x40);
    EXPECT_TRUE(ctrl_shift.ctrl);
    EXPECT_TRUE(ctrl_shift.command);
    EXPECT_TRUE(ctrl_shift.shift);
    EXPECT_FALSE(ctrl_shift.alt);
    const ui::Modifiers gui = ui::platform::modifiers_from_sdl(0x400);
    EXPECT_TRUE(gui.is_none());
    EXPECT_TRUE(ui::platform::modifiers_from_sdl(0x100).alt);
}

TEST(GraphicsBackend, Words) {
    struct Case {
        std::string_view text;
        std::optional<gfx::BackendKind> kind;
    };
    const Case cases[] = {
        {"auto", gfx::BackendKind::Auto},
        {"VULKAN", gfx::BackendKind::Vulkan},
        {"vk", gfx::BackendKind::Vulkan},
        {" gl\n", gfx::BackendKind::Gl},
        {"gles", gfx::BackendKind::Gl},
        {"OpenGL", gfx::BackendKind::Gl},
        {"d3d12", gfx::BackendKind::Dx12},
        {"mtl", gfx::BackendKind::Metal},
        {"software", gfx::BackendKind::Logiciel},
        {"\u00A0logiciel\u3000", gfx::BackendKind::Logiciel},
        {"opengl3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::parse_backend_word(c.text), c.kind) << c.text;
    }
    for (const auto kind :
         {gfx::BackendKind::Auto,
          gfx::BackendKind::Dx12,
          gfx::BackendKind::Metal,
          gfx::BackendKind::Vulkan,
          gfx::BackendKind::Gl,
          gfx::BackendKind::Logiciel}) {
        EXPECT_EQ(gfx::parse_backend_word(gfx::backend_word(kind)), kind);
    }
}

TEST(GraphicsBackend, TheVariableChoosesTheBackEnd) {
    const std::string name(gfx::backend_variable);
    EXPECT_EQ(name, "QUORVANE_GRAPHICS_BACKEND");
    const char* saved = std::getenv(name.c_str());
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv(name.c_str(), "vk", 1);
    EXPECT_EQ(gfx::backend_from_environment(), gfx::BackendKind::Vulkan);
    setenv(name.c_str(), "nonsense", 1);
    EXPECT_EQ(gfx::backend_from_environment(), std::nullopt);
    unsetenv(name.c_str());
    EXPECT_EQ(gfx::backend_from_environment(), std::nullopt);
    if (previous) {
        setenv(name.c_str(), previous->c_str(), 1);
    }
}

TEST(GraphicsBackend, SoftwareRenderersAreCpuAdapters) {
    EXPECT_EQ(
        gfx::device_type_of_renderer("llvmpipe (LLVM 15.0.6, 256 bits)"), gfx::DeviceType::Cpu);
    EXPECT_EQ(gfx::device_type_of_renderer("Mesa softpipe"), gfx::DeviceType::Cpu);
    EXPECT_EQ(gfx::device_type_of_renderer("virgl"), gfx::DeviceType::VirtualGpu);
    EXPECT_EQ(gfx::device_type_of_renderer("AMD Radeon RX 6600"), gfx::DeviceType::Other);
}

} // namespace
