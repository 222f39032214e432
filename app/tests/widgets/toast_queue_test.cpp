// The toast queue: what a push keeps, replaces and removes, how long a
// toast stays, and the timers that run while toasts are on screen.
#include "app/src/widgets/toast/toast.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvane::app::widgets {
namespace {

Toast info(std::string text) {
    return Toast{.text = std::move(text)};
}
Toast error(std::string text) {
    return Toast{.text = std::move(text), .kind = ToastKind::Error};
}

std::vector<std::string> texts(const Toasts& toasts) {
    std::vector<std::string> out;
    for (const Toast& t : toasts.shown) {
        out.push_back(t.text);
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(PushToast, TheQueueKeepsSixAndMakesRoomForErrors) {
    struct Case {
        std::string_view name;
        std::vector<Toast> pushed;
        Texts queue;
    };
    std::vector<Toast> seven;
    for (int i = 1; i <= 7; ++i) {
        seven.push_back(info("i" + std::to_string(i)));
    }
    const std::vector<Case> cases = {
        {"the fourth waiting toast leaves first", seven, {"i1", "i2", "i3", "i5", "i6", "i7"}},
        {"waiting errors stay, an information leaves",
         {error("e1"), error("e2"), error("e3"), info("i1"), error("e4"), info("i2"), info("i3"), info("i4")},
         {"e1", "e2", "e3", "e4", "i3", "i4"}},
        {"the fourth leaves when every waiting one is an error",
         {error("e1"), error("e2"), error("e3"), error("e4"), error("e5"), error("e6"), error("e7")},
         {"e1", "e2", "e3", "e5", "e6", "e7"}},
        {"an error takes the first visible place that is not an error",
         {error("e1"), info("i1"), info("i2"), error("e2")},
         {"e1", "i2", "e2"}},
        {"an error does not push out a sticky toast",
         {Toast{.text = "s", .sticky = true}, info("i1"), info("i2"), error("e1")},
         {"s", "i2", "e1"}},
        {"an error among fewer than three takes nothing", {info("i1"), info("i2"), error("e1")}, {"i1", "i2", "e1"}},
        {"the same kind and text replaces in place",
         {info("a"), info("b"), info("a")},
         {"a", "b"}},
        {"the same text of another kind is another toast",
         {info("a"), Toast{.text = "a", .kind = ToastKind::Warning}},
         {"a", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Toasts toasts;
        for (const Toast& t : c.pushed) {
            push_toast(toasts, t);
        }
        EXPECT_EQ(texts(toasts), c.queue);
        ASSERT_FALSE(toasts.shown.empty());
    }
}

TEST(PushToast, AReplacedToastKeepsItsIdAndPlaceAndStartsItsTimeAgain) {
    Toasts toasts;
    push_toast(toasts, info("a"));
    push_toast(toasts, info("b"));
    const std::uint64_t id = toasts.shown[0].id;
    toasts.shown[0].deadline = 12.0;
    Toast again = info("a");
    again.sticky = true;
    push_toast(toasts, again);
    ASSERT_EQ(toasts.shown.size(), 2u);
    EXPECT_EQ(toasts.shown[0].id, id);
    EXPECT_FALSE(toasts.shown[0].deadline.has_value());
    EXPECT_TRUE(toasts.shown[0].sticky) << "the new contents are taken";
    EXPECT_NE(toasts.shown[1].id, id);
    push_toast(toasts, info("c"));
    EXPECT_GT(toasts.shown[2].id, toasts.shown[1].id) << "ids grow";
}

TEST(PushToast, TheHistoryKeepsFiftyWithoutDuplicatesOrTransientToasts) {
    Toasts toasts;
    for (int i = 0; i < 60; ++i) {
        push_toast(toasts, info("n" + std::to_string(i)));
    }
    push_toast(toasts, Toast{.text = "passing", .transient = true});
    push_toast(toasts, info("n30"));
    ASSERT_EQ(toasts.history.size(), max_notifications);
    EXPECT_EQ(toasts.history.front().toast.text, "n10");
    EXPECT_EQ(toasts.history.back().toast.text, "n30");
    for (const NotificationEntry& e : toasts.history) {
        EXPECT_NE(e.toast.text, "passing");
        EXPECT_EQ(e.time_of_day.size(), 5u);
    }
    EXPECT_EQ(std::count_if(toasts.history.begin(), toasts.history.end(), [](const NotificationEntry& e) {
                  return e.toast.text == "n30";
              }),
              1);
}

TEST(RemoveToast, OnlyTheToastWithThatIdLeaves) {
    Toasts toasts;
    for (const char* t : {"a", "b", "c"}) {
        push_toast(toasts, info(t));
    }
    remove_toast(toasts, toasts.shown[1].id);
    EXPECT_EQ(texts(toasts), (Texts{"a", "c"}));
    remove_toast(toasts, 9999);
    EXPECT_EQ(texts(toasts), (Texts{"a", "c"}));
}

TEST(ToastWithAction, TheButtonTakesTheFirstPlace) {
    Toast t = info("x");
    t.buttons[0] = ToastButton{"old", {}};
    t.buttons[1] = ToastButton{"second", {}};
    const Toast out = toast_with_action(t, "new", ToastAction{.kind = ToastAction::Kind::ShowFolder, .path = "/d"});
    ASSERT_TRUE(out.buttons[0]);
    EXPECT_EQ(out.buttons[0]->label, "new");
    EXPECT_EQ(out.buttons[0]->action.path, "/d");
    ASSERT_TRUE(out.buttons[1]);
    EXPECT_EQ(out.buttons[1]->label, "second");
}

TEST(ToastDuration, FollowsTheTextTheKindAndTheButtons) {
    const ToastButton button{"b", {}};
    struct Case {
        std::string_view name;
        Toast toast;
        double seconds;
    };
    Toast with_button = info("short");
    with_button.buttons[1] = button;
    Toast explicit_with_button = error("failed");
    explicit_with_button.duration = 8.0;
    explicit_with_button.buttons[0] = button;
    Toast long_with_button = info(std::string(110, 'x'));
    long_with_button.buttons[0] = button;
    const std::vector<Case> cases = {
        {"empty", info(""), 4.0},
        {"fifty characters", info(std::string(50, 'x')), 4.0},
        {"fifty-one characters", info(std::string(51, 'x')), 4.0 + 1.0 / 15.0},
        {"a hundred and ten", info(std::string(110, 'x')), 8.0},
        {"capped", info(std::string(200, 'x')), 12.0},
        {"characters, not bytes", info(std::string(60, 'x') + "\u00e9\u00e9\u00e9"), 4.0 + 13.0 / 15.0},
        {"an error at least eight", error("ten chars."), 8.0},
        {"a button at least ten", with_button, 10.0},
        {"an explicit time with a button", explicit_with_button, 10.0},
        {"a long text with a button", long_with_button, 10.0},
        {"an explicit time alone", Toast{.text = "x", .duration = 3.0}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(toast_duration(c.toast), c.seconds, 1e-9);
    }
    EXPECT_TRUE(std::isinf(toast_duration(Toast{.text = "s", .sticky = true})));
}

TEST(ToastTimers, OnlyTheVisibleToastsRunAndTheNextOneGetsItsWholeTime) {
    Toasts toasts;
    for (const char* t : {"a", "b", "c", "d", "e"}) {
        push_toast(toasts, info(t));
    }
    const auto wake = run_toast_timers(toasts, 100.0, std::nullopt);
    ASSERT_TRUE(wake);
    EXPECT_DOUBLE_EQ(*wake, 4.0);
    for (std::size_t i = 0; i < toasts.shown.size(); ++i) {
        EXPECT_EQ(toasts.shown[i].deadline.has_value(), i < 3) << i;
    }
    toasts.shown[0].deadline = 102.0;
    run_toast_timers(toasts, 102.0, std::nullopt);
    EXPECT_EQ(texts(toasts), (Texts{"b", "c", "d", "e"})) << "a deadline equal to the time expires";
    ASSERT_TRUE(toasts.shown[2].deadline);
    EXPECT_DOUBLE_EQ(*toasts.shown[2].deadline, 106.0) << "d starts when it becomes visible";
}

TEST(ToastTimers, AHoveredToastStaysAndGetsItsFullTimeWhenLeft) {
    Toasts toasts;
    for (const char* t : {"a", "b"}) {
        push_toast(toasts, info(t));
    }
    const std::uint64_t b = toasts.shown[1].id;
    double now = 0.0;
    run_toast_timers(toasts, now, std::nullopt);
    for (int frame = 0; frame < 60; ++frame) {
        now += 1.0;
        run_toast_timers(toasts, now, b);
    }
    EXPECT_EQ(texts(toasts), (Texts{"b"})) << "the other toast expired normally";
    run_toast_timers(toasts, now + 3.9, std::nullopt);
    EXPECT_EQ(texts(toasts), (Texts{"b"}));
    run_toast_timers(toasts, now + 4.0, std::nullopt);
    EXPECT_TRUE(toasts.shown.empty());
}

TEST(ToastTimers, StickyToastsNeverExpireNorAskForAWakeUp) {
    Toasts toasts;
    push_toast(toasts, Toast{.text = "s", .sticky = true});
    EXPECT_FALSE(run_toast_timers(toasts, 0.0, std::nullopt).has_value());
    run_toast_timers(toasts, 1.0e9, std::nullopt);
    EXPECT_EQ(toasts.shown.size(), 1u);
}

} // namespace
} // namespace quorvane::app::widgets
