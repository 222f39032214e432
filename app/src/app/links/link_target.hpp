// Following a link of a page: a page of the same document moves the view
// there at once; a web or mail address is never opened silently: cleaned
// and checked, it is offered in a notification with an "Open" button, and
// any other address is refused with an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane::app::app {
struct App;
namespace tabs {
struct Tab;
}
} // namespace quorvane::app::app

namespace quorvane::app::app::links {

struct PageLinkTarget {
    std::uint64_t page = 0;
    std::optional<float> x{}; // page space
    std::optional<float> y{};
};

struct WebLinkTarget {
    std::string address{}; // as the document gives it
};

// Kinds of target that are not followed here (launch actions and the like).
struct OtherLinkTarget {};

using LinkTarget = std::variant<PageLinkTarget, WebLinkTarget, OtherLinkTarget>;

// How long the offer of an address stays, in seconds.
inline constexpr double link_offer_seconds = 8.0;

// The address to offer, or none: trimmed; refused when empty or when it
// holds white space or a control character; "www." with more after it gets
// "http://" in front; otherwise kept only when it is a safe web address.
[[nodiscard]] std::optional<std::string> normalize_web_address(std::string_view text);

// Moves the view to `page` (ignored when not below the page count): the
// page left enters the back list, and a position whose coordinates are
// finite and positive is scrolled to.
void go_to_page_position(tabs::Tab& tab, std::uint64_t page, std::optional<float> x, std::optional<float> y);

// Follows the target on the active tab.
void open_link_target(App& app, const LinkTarget& target);

} // namespace quorvane::app::app::links
