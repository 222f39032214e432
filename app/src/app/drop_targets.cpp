#include "app/src/app/drop_targets.hpp"

#include "app/src/app/drop.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/src/ui/painter.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/widgets/theme_colors.hpp"
#include "core/src/imaging/image_kind.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace quorvane::app::app {

namespace {

constexpr double pulse_period = 1.5;
constexpr float frame_inset = 16.0f;
constexpr float frame_radius = 10.0f;
constexpr float text_margin = 32.0f;
constexpr float narrowest_text = 80.0f;
constexpr float sentence_size = 17.0f;

const widgets::ThemedColor frame_fill = widgets::colors::accent_tint;
const widgets::ThemedColor sentence_color{
    ui::Color32::rgb(27, 31, 36), ui::Color32::rgb(230, 232, 235)};

std::uint8_t scaled_channel(std::uint8_t value, float factor) {
    const float scaled = std::round(static_cast<float>(value) * factor);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

ui::FontId sentence_font(const ui::Context& ctx) {
    ui::FontFamily family = ui::FontFamily::named("semibold");
    if (!ctx.font_definitions().has_family(family)) {
        family = ui::FontFamily::proportional();
    }
    return ui::FontId{sentence_size, family};
}

} // namespace

DropPulse drop_pulse(double t) {
    const double phase = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t / pulse_period);
    const auto c = static_cast<float>(phase);
    return {.phase = c, .intensity = 0.4f * c + 0.6f};
}

ui::Color32 drop_stroke_color(bool dark, float intensity) {
    const ui::Color32 accent = widgets::pick(dark, widgets::colors::accent);
    return ui::Color32::premultiplied(
        scaled_channel(accent.r, intensity),
        scaled_channel(accent.g, intensity),
        scaled_channel(accent.b, intensity),
        scaled_channel(255, intensity));
}

bool hovered_file_is_image(const ui::HoveredFile& file) {
    if (!file.path) {
        return false;
    }
    const std::string name = file.path->filename().string();
    if (!core::support::is_valid_utf8(name)) {
        return false;
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    return core::imaging::image_kind_from_extension(std::string_view(name).substr(dot + 1)).has_value();
}

std::string_view drop_target_message_id(const std::vector<ui::HoveredFile>& files, bool insert_possible) {
    const bool any_image = std::any_of(files.begin(), files.end(), hovered_file_is_image);
    if (files.size() == 1 && !any_image) {
        return "drop-to-open";
    }
    return insert_possible ? "drop-to-choose-insert" : "drop-to-choose";
}

ui::LayerId drop_targets_layer() {
    return ui::LayerId{ui::Order::Foreground, ui::Id::of("quorvane.drop-targets")};
}

void show_drop_targets(ui::Ui& ui) {
    ui::Context& ctx = ui.ctx();
    const std::vector<ui::HoveredFile>& files = ctx.input().hovered_files;
    if (files.empty()) {
        return;
    }
    ctx.request_repaint();
    ui::Painter painter = ctx.layer_painter(drop_targets_layer());
    const bool dark = widgets::dark_theme(ctx);
    const DropPulse pulse = drop_pulse(ctx.input().time);
    const ui::Rect frame = ui.max_rect().shrink(frame_inset);
    painter.rect_filled(frame, ui::CornerRadius::same(frame_radius), widgets::pick(dark, frame_fill));
    painter.rect_stroke(
        frame,
        ui::CornerRadius::same(frame_radius),
        ui::Stroke{2.0f + pulse.phase, drop_stroke_color(dark, pulse.intensity)},
        ui::StrokeKind::Inside);
    const std::string_view id = drop_target_message_id(files, drop_hint_tab_idle(ctx));
    const float wrap = std::max(frame.width() - text_margin, narrowest_text);
    const auto galley = ctx.layout(
        ui::LayoutJob::simple(std::string(i18n::tr(id)), sentence_font(ctx), widgets::pick(dark, sentence_color), wrap));
    if (galley->row_count() > 0) {
        painter.galley(frame.center() - galley->size() * 0.5f, galley, widgets::pick(dark, sentence_color));
    }
}

} // namespace quorvane::app::app
