// Following a page's links: page targets move the view, web addresses are
// offered with an "Open" button and never opened directly, other addresses
// are refused with an error.
#include "app/src/app/links/link_target.hpp"

#include "app/tests/app/window_driver.hpp"
#include "core/tests/support/turned_pages_pdf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace quorvane::app::app::links {
namespace {

TEST(WebAddresses, AreCleanedOrRefused) {
    struct Case {
        std::string_view text;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"  www.example.org  ", "http://www.example.org"},
        {"WWW.Example.org", "http://WWW.Example.org"},
        {"www.", std::nullopt},
        {"WWW.", std::nullopt},
        {" https://example.org/page ", "https://example.org/page"},
        {"https://", std::nullopt},
        {"mailto:a", "mailto:a"},
        {"javascript:alert(1)", std::nullopt},
        {"file:///home/user/secret.pdf", std::nullopt},
        {"ftp://example.org/file", std::nullopt},
        {"https://example.org/a b", std::nullopt},
        {"https://example.org/a\tb", std::nullopt},
        {"www.exa\u2003mple.org", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize_web_address(c.text), c.want) << "'" << c.text << "'";
    }
}

class FollowingLinks : public ::testing::Test {
protected:
    void SetUp() override {
        driver_.open(driver_.write_pdf("links.pdf", 6));
        driver_.frame();
        driver_.frame();
    }
    tabs::Tab& tab() { return *driver_.app().active_tab; }
    App& app() { return driver_.app(); }
    quorvane::testing::WindowDriver driver_{"link-targets"};
};

TEST_F(FollowingLinks, AWebAddressIsOfferedWithAnOpenButton) {
    app().toasts.shown.clear();
    open_link_target(app(), WebLinkTarget{" www.example.org "});
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const widgets::Toast& toast = app().toasts.shown.front();
    EXPECT_NE(toast.text.find("http://www.example.org"), std::string::npos) << toast.text;
    EXPECT_EQ(toast.duration, std::optional<double>(link_offer_seconds));
    ASSERT_TRUE(toast.buttons[0].has_value());
    EXPECT_EQ(toast.buttons[0]->label, i18n::tr("common-open"));
    EXPECT_EQ(toast.buttons[0]->action.kind, widgets::ToastAction::Kind::OpenUrl);
    EXPECT_EQ(toast.buttons[0]->action.path, "http://www.example.org");
}

TEST_F(FollowingLinks, AnUnsafeAddressIsRefusedWithAnError) {
    app().toasts.shown.clear();
    open_link_target(app(), WebLinkTarget{"javascript:alert(1)"});
    ASSERT_EQ(app().toasts.shown.size(), 1u);
    const widgets::Toast& toast = app().toasts.shown.front();
    EXPECT_EQ(toast.kind, widgets::ToastKind::Error);
    EXPECT_NE(toast.text.find(i18n::tr("error-link-unsupported")), std::string::npos) << toast.text;
    for (const auto& button : toast.buttons) {
        if (button) {
            EXPECT_NE(button->action.kind, widgets::ToastAction::Kind::OpenUrl) << "nothing to open";
        }
    }
    open_link_target(app(), OtherLinkTarget{});
    EXPECT_EQ(app().toasts.shown.size(), 1u) << "other targets do nothing";
}

TEST_F(FollowingLinks, APageTargetMovesTheViewAndKeepsTheWayBack) {
    tab().current_page = 1;
    tab().view.page_view.scroll_target.reset();
    open_link_target(app(), PageLinkTarget{.page = 4});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(4));
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(4));
    EXPECT_EQ(tab().back_pages, (std::vector<std::uint64_t>{1}));

    open_link_target(app(), PageLinkTarget{.page = 6});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(4)) << "past the last page: ignored";

    tab().scroll_request.reset();
    open_link_target(app(), PageLinkTarget{.page = 2, .y = 0.0f});
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(2)) << "a position of 0 only moves to the page";
    EXPECT_FALSE(tab().view.page_view.scroll_target.has_value());
    open_link_target(app(), PageLinkTarget{.page = 3, .y = std::numeric_limits<float>::quiet_NaN()});
    EXPECT_FALSE(tab().view.page_view.scroll_target.has_value());

    open_link_target(app(), PageLinkTarget{.page = 5, .x = 72.0f, .y = 700.0f});
    EXPECT_EQ(tab().current_page, std::optional<std::uint64_t>(5));
    ASSERT_TRUE(tab().view.page_view.scroll_target.has_value());
    const viewer::ScrollTarget& target = *tab().view.page_view.scroll_target;
    EXPECT_EQ(target.page, 5u);
    EXPECT_EQ(target.x, std::optional<float>(72.0f));
    ASSERT_GT(tab().view.page_sizes.size(), 5u);
    EXPECT_NEAR(target.y, tab().view.page_sizes[5].height - 700.0f, 0.01f) << "counted from the page's top";
    EXPECT_EQ(tab().back_pages, (std::vector<std::uint64_t>{1, 4, 2, 3}));
}

TEST(FollowingLinksOnTurnedPages, APointLandsWhereThePageShowsIt) {
    // Four pages of 600 × 800 points, each turned by its own /Rotate.
    quorvane::testing::WindowDriver driver{"link-turned-pages"};
    const std::filesystem::path path = driver.folder() / "turned.pdf";
    std::ofstream(path, std::ios::binary) << quorvane::testing::turned_pages_pdf(600, 800);
    driver.open(path.string());
    driver.frame();
    tabs::Tab& tab = *driver.app().active_tab;
    // The point 100 points from the unturned page's left edge and 100 below
    // its top: a clockwise turn carries that corner to the top right.
    struct Case {
        std::uint64_t page;
        float from_left;
        float from_top;
    };
    for (const Case c : {Case{0, 100, 100}, Case{1, 700, 100}, Case{2, 500, 700}, Case{3, 100, 500}}) {
        SCOPED_TRACE(c.page);
        tab.view.page_view.scroll_target.reset();
        go_to_page_position(tab, c.page, 100.0f, 700.0f);
        ASSERT_TRUE(tab.view.page_view.scroll_target.has_value());
        const viewer::ScrollTarget& target = *tab.view.page_view.scroll_target;
        ASSERT_TRUE(target.x.has_value());
        EXPECT_NEAR(*target.x, c.from_left, 0.01f);
        EXPECT_NEAR(target.y, c.from_top, 0.01f);
    }
    // Only a height on a sideways page: it says how far from the left, not from the top.
    tab.view.page_view.scroll_target.reset();
    go_to_page_position(tab, 1, std::nullopt, 700.0f);
    ASSERT_TRUE(tab.view.page_view.scroll_target.has_value());
    EXPECT_EQ(tab.view.page_view.scroll_target->x, std::optional<float>(700.0f));
    EXPECT_EQ(tab.view.page_view.scroll_target->y, 0.0f);
}

} // namespace
} // namespace quorvane::app::app::links
