// Clipboard text and the drag-and-drop payload.
#include "app/src/ui/testing/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = quorvane::app::ui;
using ui::Id;
using ui::Vec2;

TEST(Clipboard, CopiedTextGoesOutAndPasteComesIn) {
    ui::testing::Harness h;
    h.set_clipboard("depuis le bureau");
    std::optional<std::string> read;
    h.run([&](ui::Context& ctx) {
        read = ctx.clipboard_text();
        ctx.copy_text("premier");
        ctx.copy_text("second");
    });
    EXPECT_EQ(read, "depuis le bureau");
    EXPECT_EQ(h.output().platform.copied_text, (std::vector<std::string>{"premier", "second"}));
    EXPECT_EQ(h.clipboard(), "second"); // the last copy wins

    std::string field;
    const Id id = Id::of("field");
    h.run_ui([&](ui::Ui& ui) { ui.text_edit(field, {.id = id}); });
    h.ctx().focus().request(id);
    h.paste("collé");
    h.run_ui([&](ui::Ui& ui) { ui.text_edit(field, {.id = id}); });
    EXPECT_EQ(field, "collé");
}

// A page carried from one list to another.
struct Page {
    int number = 0;
};

struct DragScreen {
    ui::Response source{};
    ui::Response target{};
    bool target_saw_payload = false;
    std::optional<Page> dropped{};

    void draw(ui::Ui& ui) {
        source = ui.allocate_response({100, 40}, ui::Sense::drag());
        if (source.drag_started()) {
            ui.ctx().dnd().set_payload(Page{7});
        }
        ui.add_space(100.0f);
        target = ui.allocate_response({100, 40}, ui::Sense::hover());
        if (target.contains_pointer() && ui.ctx().dnd().payload<Page>() != nullptr) {
            target_saw_payload = true;
            if (ui.ctx().input().primary_released()) {
                dropped = ui.ctx().dnd().take_payload<Page>();
            }
        }
    }
};

TEST(DragAndDrop, APayloadIsCarriedToItsTargetAndTakenThere) {
    ui::testing::Harness h;
    DragScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    const Vec2 from = s.source.rect.center();
    const Vec2 to = s.target.rect.center();
    h.pointer_move(from);
    h.pointer_press(from);
    h.run_ui(frame);
    EXPECT_TRUE(h.ctx().is_dragging_payload());
    h.pointer_move(to);
    h.run_ui(frame);
    EXPECT_TRUE(s.target_saw_payload);
    EXPECT_EQ(h.ctx().dnd().payload<int>(), nullptr); // typed: not an int
    h.pointer_release(to);
    h.run_ui(frame);
    ASSERT_TRUE(s.dropped.has_value());
    EXPECT_EQ(s.dropped->number, 7);
    EXPECT_FALSE(h.ctx().is_dragging_payload());
}

TEST(DragAndDrop, APayloadDroppedElsewhereIsGoneAfterTheRelease) {
    ui::testing::Harness h;
    DragScreen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    const Vec2 from = s.source.rect.center();
    h.pointer_move(from);
    h.pointer_press(from);
    h.run_ui(frame);
    h.pointer_move({600, 500});
    h.pointer_release({600, 500});
    h.run_ui(frame);
    EXPECT_FALSE(s.dropped.has_value());
    EXPECT_FALSE(h.ctx().is_dragging_payload());
}

} // namespace
