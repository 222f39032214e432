#include "app/src/ui/bootstrap_window.hpp"

#include "app/src/ui/panels.hpp"
#include "app/src/ui/runner.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <memory>

namespace quorvane::app::ui {

namespace {

// The page, fitted to the window's width (never above its natural size),
// under the message; the whole scrolls when taller than the window.
class BootstrapApp final : public App {
public:
    explicit BootstrapApp(const BootstrapContent& content)
        : content_(content) {}

    void update(Context& ctx, WindowFrame& /*frame*/) override {
        if (!tried_upload_ && content_.page) {
            tried_upload_ = true;
            upload(ctx);
        }
        Frame background = Frame::central_panel(ctx.style());
        background.fill = Color32::rgb(0x5a, 0x5a, 0x5e);
        CentralPanel{background}.show(ctx, [&](Ui& ui) {
            ScrollArea{.id = Id::of("page")}.show(ui, [&](Ui& inner) {
                if (!content_.message.empty()) {
                    inner.label(
                        content_.message,
                        {.color = Color32::white(), .wrap = stock::LabelOptions::Wrap::Wrap});
                }
                if (texture_.is_valid()) {
                    const Vec2 natural = texture_.size_vec2();
                    const float scale = std::min(1.0f, inner.available_width() / natural.x);
                    inner.with_layout(Layout::centered(), [&](Ui& column) {
                        column.image(texture_.id(), natural * scale);
                    });
                }
            });
        });
    }

    [[nodiscard]] std::array<float, 4> clear_color() const override {
        return {0.35f, 0.35f, 0.37f, 1.0f};
    }
    [[nodiscard]] bool persist_memory() const override { return false; }

private:
    void upload(Context& ctx) {
        const PageImage& page = *content_.page;
        if (page.width <= 0 || page.height <= 0) {
            return;
        }
        const ColorImage image{
            static_cast<std::uint32_t>(page.width),
            static_cast<std::uint32_t>(page.height),
            page.rgba};
        auto texture = ctx.load_texture("page-0", image);
        if (texture) {
            texture_ = std::move(*texture);
        } else {
            core::support::logger("quorvane_app::ui")
                ->error("image de la page refusée ({}×{})", page.width, page.height);
        }
    }

    const BootstrapContent& content_;
    TextureHandle texture_{};
    bool tried_upload_ = false;
};

} // namespace

int run_bootstrap_window(const BootstrapContent& content) {
    NativeOptions options;
    options.title = content.title;
    options.inner_size = {1024.0f, 768.0f};
    options.min_inner_size = {320.0f, 240.0f};
    const auto result =
        run_native(std::move(options), [&](CreationContext&) -> std::unique_ptr<App> {
            return std::make_unique<BootstrapApp>(content);
        });
    if (!result) {
        core::support::logger("quorvane_app::ui")
            ->error("fenêtre impossible à créer : {}", result.error().text);
        return 1;
    }
    return 0;
}

} // namespace quorvane::app::ui
