#include "app/src/ui/testing/sample_screen.hpp"

#include "app/src/ui/menu.hpp"
#include "app/src/ui/panels.hpp"
#include "app/src/ui/scroll_area.hpp"
#include "app/src/ui/ui_builder.hpp"
#include "app/src/ui/window.hpp"

#include <fmt/format.h>

namespace quorvane::app::ui::testing {

void SampleScreen::draw(Context& ctx) {
    TopBottomPanel{.id = Id::of("menu-bar")}.show(ctx, [&](Ui& ui) {
        menu_bar(ui, [&](Ui& bar) {
            for (const char* title :
                 {"Fichier", "Édition", "Affichage", "Document", "Outils", "Fenêtre", "Aide"}) {
                menu_button(bar, title, [&](Ui& menu) {
                    for (int i = 0; i < 12; ++i) {
                        menu.button(fmt::format("Commande {}", i));
                    }
                });
            }
        });
    });
    TopBottomPanel{.id = Id::of("tool-bar"), .exact_height = 40.0f}.show(ctx, [&](Ui& ui) {
        ui.horizontal([&](Ui& row) {
            for (int i = 0; i < 24; ++i) {
                row.button(fmt::format("Outil {}", i)).on_hover_text("Une aide");
            }
        });
    });
    TopBottomPanel{.id = Id::of("status-bar"), .top = false, .exact_height = 24.0f}.show(
        ctx, [&](Ui& ui) {
            ui.horizontal([&](Ui& row) {
                row.label(fmt::format("Page {} sur 120", page));
                row.separator();
                row.label(fmt::format("Zoom {:.0f} %", zoom * 100.0f));
                row.separator();
                row.label(fmt::format("Image {}", frame)); // changes every frame
            });
        });
    SidePanel{.id = Id::of("pages-sidebar"), .default_width = 220.0f}.show(ctx, [&](Ui& ui) {
        ui.heading("Vignettes");
        ui.text_edit(search, {.id = Id::of("search"), .hint = "Rechercher"});
        ScrollArea{.id = Id::of("thumbnails")}.show_rows(
            ui, 20.0f, 400, [&](Ui& rows, std::size_t first, std::size_t end) {
                for (std::size_t i = first; i < end; ++i) {
                    if (rows.selectable(
                                static_cast<int>(i) == selected_row, fmt::format("Page {}", i + 1))
                            .clicked()) {
                        selected_row = static_cast<int>(i);
                    }
                }
            });
    });
    SidePanel{.id = Id::of("inspector"), .left = false, .default_width = 260.0f}.show(
        ctx, [&](Ui& ui) {
            ui.heading("Propriétés");
            for (int i = 0; i < 8; ++i) {
                ui.checkbox(flags[i], fmt::format("Option {}", i));
            }
            ui.slider(zoom, 0.1f, 8.0f, {.text = "Zoom"});
            ui.slider(page, 1, 120, {.text = "Page"});
            ui.drag_value(margin, {.speed = 0.1, .range = std::pair{0.0, 100.0}, .suffix = " mm"});
            ui.text_edit(note, {.id = Id::of("note"), .multiline = true, .desired_rows = 3});
            ui.progress_bar(static_cast<float>(frame % 100) / 100.0f, {.show_percentage = true});
        });
    CentralPanel{}.show(ctx, [&](Ui& ui) {
        ScrollArea{.id = Id::of("document")}.show(ui, [&](Ui& page_ui) {
            for (int p = 0; p < 6; ++p) {
                const auto [rect, r] =
                    page_ui.allocate_exact_size({500.0f, 300.0f}, Sense::click_and_drag());
                page_ui.painter().shadow(
                    rect,
                    CornerRadius::same(2.0f),
                    {{0, 4}, 12.0f, 0.0f, Color32::premultiplied(0, 0, 0, 40)});
                page_ui.painter().rect(rect, {}, Color32::white(), {1.0f, Color32::gray(200)});
                page_ui.painter().text(
                    rect.center(),
                    Align2::center_center(),
                    fmt::format("Page {}", p + 1),
                    FontId::proportional(24.0f),
                    Color32::gray(60));
                (void)r;
            }
            page_ui.label("Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                          "tempor incididunt ut "
                          "labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud "
                          "exercitation ullamco.");
        });
    });
    Window{
        .id = Id::of("find"),
        .width = 240.0f,
        .anchor = Align2::right_top(),
        .anchor_offset = {-280.0f, 90.0f}}
        .show(ctx, [&](Ui& ui) {
            ui.label("Rechercher dans le document");
            ui.horizontal([&](Ui& row) {
                row.button("Précédent");
                row.button("Suivant");
            });
        });
}

} // namespace quorvane::app::ui::testing
