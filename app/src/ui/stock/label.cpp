#include "app/src/ui/stock/label.hpp"

#include "app/src/ui/ui_builder.hpp"

#include <limits>

namespace quorvane::app::ui::stock {

Response label_galley(Ui& ui, std::shared_ptr<const Galley> galley, Color32 color, Sense sense) {
    const auto [rect, r] = ui.allocate_exact_size(galley->size(), sense);
    ui.painter().galley(rect.min, galley, color);
    if (A11yNode* node = ui.ctx().accessibility_child(ui.a11y_parent(), r.id)) {
        node->role = Role::Label;
        node->label = galley->job.text;
        node->bounds = rect;
    }
    return r;
}

Response label(Ui& ui, std::string_view text, const LabelOptions& options) {
    const FontId font = options.font.value_or(ui.style().text_styles.body);
    const Color32 color = options.color.value_or(ui.visuals().text());
    const float available = ui.available_width();
    LayoutJob job;
    switch (options.wrap) {
    case LabelOptions::Wrap::Auto:
        job = LayoutJob::simple(
            std::string(text),
            font,
            color,
            ui.layout().is_horizontal() ? std::numeric_limits<float>::infinity() : available);
        break;
    case LabelOptions::Wrap::Wrap:
        job = LayoutJob::simple(std::string(text), font, color, available);
        break;
    case LabelOptions::Wrap::Extend:
        job = LayoutJob::simple(
            std::string(text), font, color, std::numeric_limits<float>::infinity());
        break;
    case LabelOptions::Wrap::Truncate:
        job = LayoutJob::single_row(std::string(text), font, color, available);
        break;
    }
    return label_galley(ui, ui.ctx().layout(std::move(job)), color, options.sense);
}

Response heading(Ui& ui, std::string_view text) {
    LabelOptions o;
    o.font = ui.style().text_styles.heading;
    o.color = ui.visuals().strong_text_color;
    return label(ui, text, o);
}

} // namespace quorvane::app::ui::stock
