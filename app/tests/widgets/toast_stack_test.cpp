// The toast stack in the window's pass: which toasts are on screen, their
// dismiss and action buttons, the pointer keeping a toast, the wake-up at
// the next expiry.
#include "app/src/widgets/toast/toast_stack.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "core/src/engine/pdf_engine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvane::app::widgets {
namespace {

class ToastStack : public ::testing::Test {
protected:
    void SetUp() override {
        i18n::set_thread_language(i18n::UiLanguage::English);
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value());
        app_ = std::make_unique<app::App>(
            app::build_app_state(app::AppStart{.engine_status = *engine}, &storage_));
        harness_.ctx().set_accessibility_active(true);
    }

    void frame() {
        harness_.run([&](ui::Context& ctx) { show_toast_stack(*app_, ctx); });
    }
    void settle() {
        harness_.run_until_settled([&](ui::Context& ctx) { show_toast_stack(*app_, ctx); }, 40);
    }

    // The node of the control with this automation id in the last frame.
    const ui::A11yNode* control(std::string_view author_id) const {
        const ui::TreeUpdate* tree = harness_.accessibility_tree();
        if (tree == nullptr) {
            return nullptr;
        }
        for (const auto& [id, node] : tree->nodes) {
            if (node.author_id == author_id && node.bounds) {
                return &node;
            }
        }
        return nullptr;
    }
    ui::Vec2 centre_of(std::string_view author_id) const {
        const ui::A11yNode* node = control(author_id);
        EXPECT_NE(node, nullptr) << author_id;
        return node != nullptr ? node->bounds->center() : ui::Vec2{};
    }

    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const Toast& t : app_->toasts.shown) {
            out.push_back(t.text);
        }
        return out;
    }

    quorvane::testing::MemoryStorage storage_;
    ui::testing::Harness harness_{{900.0f, 700.0f}};
    std::unique_ptr<app::App> app_;
};

TEST_F(ToastStack, ThreeOfFiveAreShownAndADismissedOneMakesRoom) {
    for (const char* t : {"one", "two", "three", "four", "five"}) {
        push_toast(app_->toasts, Toast{.text = t});
    }
    settle();
    EXPECT_NE(control("toast.dismiss"), nullptr);
    EXPECT_NE(control("toast.dismiss.2"), nullptr);
    EXPECT_NE(control("toast.dismiss.3"), nullptr);
    EXPECT_EQ(control("toast.dismiss.4"), nullptr);
    ASSERT_TRUE(app_->toasts.shown[2].deadline);
    EXPECT_FALSE(app_->toasts.shown[3].deadline) << "a waiting toast's time has not started";

    harness_.click(centre_of("toast.dismiss.2"));
    frame();
    EXPECT_EQ(queued(), (std::vector<std::string>{"one", "three", "four", "five"}));
    frame();
    EXPECT_TRUE(app_->toasts.shown[2].deadline) << "the fourth became visible";
}

TEST_F(ToastStack, APressedButtonRemovesTheToastAndCarriesOutItsAction) {
    Toast toast{.text = "damaged"};
    toast.buttons[0] = ToastButton{
        "Open what can be read",
        ToastAction{.kind = ToastAction::Kind::OpenSalvaged, .path = "/tmp/quorvane-salvaged.pdf"}};
    push_toast(app_->toasts, toast);
    settle();
    harness_.click(centre_of("toast.open-salvaged"));
    frame();
    EXPECT_TRUE(app_->toasts.shown.empty());
    EXPECT_EQ(app_->active_tab->path, std::optional<std::string>("/tmp/quorvane-salvaged.pdf"));
}

TEST_F(ToastStack, TheDetailsButtonShowsTheReport) {
    Toast toast{.text = "Could not save", .kind = ToastKind::Error, .duration = 8.0};
    toast.buttons[0] = ToastButton{
        "Details", ToastAction{.kind = ToastAction::Kind::ErrorDetails, .details = "disk full (28)"}};
    push_toast(app_->toasts, toast);
    settle();
    harness_.click(centre_of("toast.error-details"));
    frame();
    EXPECT_TRUE(app_->toasts.shown.empty());
    ASSERT_TRUE(app_->blocking_dialog);
    EXPECT_EQ(app_->blocking_dialog->kind, dialogs::BlockingDialog::Kind::Message);
    EXPECT_EQ(app_->blocking_dialog->text, "disk full (28)");
}

TEST_F(ToastStack, ThePointerKeepsAToastAndTheNextExpiryWakesTheWindow) {
    push_toast(app_->toasts, Toast{.text = "left"});
    push_toast(app_->toasts, Toast{.text = "kept"});
    settle();
    // The second toast sits at the bottom of the stack, where it stays.
    harness_.pointer_move(centre_of("toast.dismiss.2"));
    for (int i = 0; i < 10; ++i) {
        harness_.advance_time(1.0);
        frame();
    }
    EXPECT_EQ(queued(), (std::vector<std::string>{"kept"}));
    harness_.pointer_move({5.0f, 5.0f});
    frame();
    const auto& out = harness_.output();
    ASSERT_TRUE(out.repaint_delay);
    EXPECT_GT(*out.repaint_delay, 3.5) << "one wake-up when the toast runs out";
    EXPECT_LE(*out.repaint_delay, 4.0);
}

TEST_F(ToastStack, TheStackSitsAboveTheBottomAndMovesOntoTheDocumentView) {
    push_toast(app_->toasts, Toast{.text = "saved"});
    settle();
    const ui::LayerId layer{ui::Order::Foreground, toast_stack_id};
    const auto centred = harness_.ctx().layer_rect(layer);
    ASSERT_TRUE(centred);
    EXPECT_NEAR(centred->max.y, 700.0f - 48.0f, 1.0f);
    EXPECT_NEAR(centred->center().x, 450.0f, 1.0f);

    // Side panels leave the document view between 500 and 880.
    app_->document_area_band = app::DocumentAreaBand{.shown = true, .left = 500.0f, .right = 880.0f};
    settle();
    const auto moved = harness_.ctx().layer_rect(layer);
    ASSERT_TRUE(moved);
    EXPECT_GE(moved->min.x, 500.0f + 16.0f - 1.0f);
    EXPECT_LE(moved->max.x, 880.0f - 16.0f + 1.0f);
}

TEST_F(ToastStack, TheStackRisesAboveAFloatingControlAtTheBottom) {
    push_toast(app_->toasts, Toast{.text = "saved"});
    // A 40-point control at the bottom centre, on a layer of its own, as a
    // floating bar would be.
    const ui::LayerId bar{ui::Order::Foreground, ui::Id::of("floating-control")};
    const ui::Rect control{{400.0f, 620.0f}, {500.0f, 660.0f}};
    const auto pass = [&](ui::Context& ctx) {
        ui::Ui ui(ctx, bar, bar.id, control, control);
        ui.allocate_rect(control, ui::Sense::click());
        show_toast_stack(*app_, ctx);
    };
    harness_.run_until_settled(pass, 40);
    const auto stack = harness_.ctx().layer_rect(ui::LayerId{ui::Order::Foreground, toast_stack_id});
    ASSERT_TRUE(stack);
    EXPECT_NEAR(stack->max.y, 620.0f - 8.0f, 1.0f);
}

TEST_F(ToastStack, NothingIsDrawnWithoutToasts) {
    frame();
    EXPECT_FALSE(harness_.layer_shown(ui::LayerId{ui::Order::Foreground, toast_stack_id}));
    EXPECT_FALSE(harness_.output().repaint_delay.has_value() && *harness_.output().repaint_delay > 0.0);
}

} // namespace
} // namespace quorvane::app::widgets
