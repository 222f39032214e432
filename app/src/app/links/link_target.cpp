#include "app/src/app/links/link_target.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/status_bar/page_controls.hpp"
#include "app/src/app/tabs/page_geometry.hpp"
#include "app/src/document_actions/file_actions.hpp"
#include "app/src/i18n/translate.hpp"
#include "core/src/engine/page_queries.hpp"
#include "core/src/navigation/web_address.hpp"
#include "core/src/support/ascii_case.hpp"
#include "core/src/support/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::app::app::links {

namespace {

bool usable_coordinate(std::optional<float> v) {
    return v && std::isfinite(*v) && *v > 0.0f;
}

} // namespace

std::optional<std::string> normalize_web_address(std::string_view text) {
    const std::string_view trimmed = core::support::trim_unicode_white_space(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    if (std::ranges::any_of(core::support::decode_utf8(trimmed), core::navigation::is_blank_or_control)) {
        return std::nullopt;
    }
    if (trimmed.size() > 4 && core::support::equal_ignoring_ascii_case(trimmed.substr(0, 4), "www.")) {
        return "http://" + std::string(trimmed);
    }
    if (core::navigation::is_safe_web_address(trimmed)) {
        return std::string(trimmed);
    }
    return std::nullopt;
}

void go_to_page_position(tabs::Tab& tab, std::uint64_t page, std::optional<float> x, std::optional<float> y) {
    const std::uint64_t count = tab.document ? core::engine::document_page_count(*tab.document) : 0;
    if (page >= count) {
        return;
    }
    status_bar::note_page_left(tab, page);
    if (!usable_coordinate(y) && !usable_coordinate(x)) {
        status_bar::show_page(tab, page);
        return;
    }
    tab.current_page = page;
    viewer::ScrollTarget target{.page = page, .kind = viewer::ScrollTarget::Kind::PagePoint};
    if (const auto geometry = tabs::tab_page_geometry(tab, page)) {
        // The destination is a point of the page's user space: on the page
        // as displayed, its own rotation decides which coordinate gives the
        // distance from the top and which the one from the left.
        const bool sideways = (geometry->rotation & 1u) != 0;
        const bool known_x = usable_coordinate(x);
        const bool known_y = usable_coordinate(y);
        const core::text::ViewPoint shown = core::text::to_view(
            *geometry, known_x ? *x : geometry->left, known_y ? *y : geometry->top);
        target.y = (sideways ? known_x : known_y) ? std::max(shown.y, 0.0f) : 0.0f;
        if (sideways ? known_y : known_x) {
            target.x = std::max(shown.x, 0.0f);
        }
    } else {
        // The page view counts from the page's top; PDF positions from its bottom.
        const std::vector<viewer::PageExtent>& sizes = tab.view.page_sizes;
        const float height = page < sizes.size() ? sizes[page].height : 0.0f;
        target.y = usable_coordinate(y) && height > 0.0f ? std::max(height - *y, 0.0f) : 0.0f;
        if (usable_coordinate(x)) {
            target.x = *x;
        }
    }
    tab.view.page_view.scroll_target = target;
}

void open_link_target(App& app, const LinkTarget& target) {
    tabs::Tab& tab = *app.active_tab;
    if (const auto* page = std::get_if<PageLinkTarget>(&target)) {
        go_to_page_position(tab, page->page, page->x, page->y);
        return;
    }
    const auto* web = std::get_if<WebLinkTarget>(&target);
    if (web == nullptr) {
        return;
    }
    const std::optional<std::string> address = normalize_web_address(web->address);
    if (!address) {
        document_actions::report_error(
            app,
            document_actions::ErrorReport{
                .title = std::string(i18n::tr("error-link-unsupported")),
                .cause = std::string(i18n::tr("cause-link-unsupported")),
                .details = web->address});
        return;
    }
    Toast toast{
        .text = i18n::tr_args("link-dialog-text", {{"url", *address}}),
        .kind = widgets::ToastKind::Info,
        .duration = link_offer_seconds};
    push_toast(
        app.toasts,
        widgets::toast_with_action(
            std::move(toast),
            std::string(i18n::tr("common-open")),
            widgets::ToastAction{.kind = widgets::ToastAction::Kind::OpenUrl, .path = *address}));
}

} // namespace quorvane::app::app::links
