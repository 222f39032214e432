// quorvane [FILE.pdf ...]: opens a window showing page 1 of the first file.
#include "app/src/ui/bootstrap_window.hpp"
#include "app/src/viewer/first_page.hpp"

#include "core/src/support/logging.hpp"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    using namespace quorvane;
    core::support::init_logging();
    auto log = core::support::logger("quorvane_app");

    app::ui::BootstrapContent content;
    content.title = "Quorvane";
    if (argc < 2) {
        content.message = "Aucun document : lancez « quorvane FICHIER.pdf ».";
    } else {
        const std::filesystem::path path(argv[1]);
        content.title = path.filename().string() + " — Quorvane";
        auto page = app::viewer::render_first_page(path, 1200);
        if (page) {
            content.page = std::move(*page);
        } else {
            content.message = page.error();
            log->error("ouverture impossible : {}", page.error());
        }
    }
    return app::ui::run_bootstrap_window(content);
}
