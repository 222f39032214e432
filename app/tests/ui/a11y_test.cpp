// The accessibility tree built with each pass while a client is connected:
// nodes of widgets under their layers, properties, focus, announcements,
// assistive actions and the output hooks that rewrite the update.
#include "app/src/ui/panels.hpp"
#include "app/src/ui/stock/toggles.hpp"
#include "app/src/ui/testing/harness.hpp"
#include "app/src/ui/window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace ui = quorvane::app::ui;
using ui::A11yNode;
using ui::Id;
using ui::Role;

struct Screen {
    ui::Response save{};
    ui::Response check{};
    ui::Response label{};
    ui::Response field{};
    bool checked = true;
    std::string text = "rapport.pdf";
    int clicks = 0;

    void draw(ui::Ui& ui) {
        save = ui.button("Enregistrer");
        clicks += save.clicked() ? 1 : 0;
        if (A11yNode* n = ui.ctx().accessibility_node(save.id)) {
            n->author_id = "cmd.file.save";
        }
        ui.scope([&](ui::Ui& inner) {
            inner.disable();
            check = ui::stock::checkbox(inner, checked, "Recto verso");
        });
        label = ui.label("Nom du fichier");
        field = ui.text_edit(text, {.id = Id::of("name"), .hint = "nom"});
        if (A11yNode* n = ui.ctx().accessibility_node(field.id)) {
            n->labelled_by.push_back(label.id);
        }
    }
};

const A11yNode* node(const ui::TreeUpdate& t, Id id) {
    return t.find(id);
}

TEST(Accessibility, NodesCarryRolesLabelsStatesAndRelations) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    Screen s;
    h.run_ui_until_settled([&](ui::Ui& ui) { s.draw(ui); });
    const ui::TreeUpdate* t = h.accessibility_tree();
    ASSERT_NE(t, nullptr);

    const A11yNode* save = node(*t, s.save.id);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->role, Role::Button);
    EXPECT_EQ(save->label, "Enregistrer");
    EXPECT_EQ(save->author_id, "cmd.file.save");
    EXPECT_TRUE(save->focusable);
    EXPECT_EQ(save->bounds, s.save.rect);

    const A11yNode* check = node(*t, s.check.id);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->role, Role::CheckBox);
    EXPECT_EQ(check->toggled, true);
    EXPECT_TRUE(check->disabled);

    const A11yNode* label = node(*t, s.label.id);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role, Role::Label);
    EXPECT_EQ(label->label, "Nom du fichier");

    const A11yNode* field = node(*t, s.field.id);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role, Role::TextInput);
    EXPECT_EQ(field->value, "rapport.pdf");
    EXPECT_EQ(field->placeholder, "nom");
    EXPECT_EQ(field->labelled_by, (std::vector<Id>{s.label.id}));

    // Every widget hangs under the central panel's layer node, in layout order.
    const A11yNode* root = node(*t, *t->root);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->children.size(), 1u);
    const A11yNode* panel = node(*t, root->children[0]);
    ASSERT_NE(panel, nullptr);
    const auto& kids = panel->children;
    const auto pos = [&](Id id) { return std::find(kids.begin(), kids.end(), id) - kids.begin(); };
    EXPECT_LT(pos(s.save.id), pos(s.check.id));
    EXPECT_LT(pos(s.check.id), pos(s.label.id));
    EXPECT_LT(pos(s.label.id), pos(s.field.id));
    EXPECT_LT(pos(s.field.id), static_cast<std::ptrdiff_t>(kids.size()));
}

TEST(Accessibility, NothingIsBuiltWhileNoClientIsConnected) {
    ui::testing::Harness h;
    Screen s;
    bool had_node = true;
    h.run_ui_until_settled([&](ui::Ui& ui) {
        s.draw(ui);
        had_node = ui.ctx().accessibility_node(s.save.id) != nullptr;
    });
    EXPECT_FALSE(had_node);
    EXPECT_EQ(h.accessibility_tree(), nullptr);
}

TEST(Accessibility, FocusNodeAndAssistiveActions) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    Screen s;
    const auto frame = [&](ui::Ui& ui) { s.draw(ui); };
    h.run_ui_until_settled(frame);
    // The click action is a primary click.
    h.push_event(ui::Event::a11y_action(s.save.id, ui::A11yActionKind::Click));
    h.run_ui(frame);
    EXPECT_EQ(s.clicks, 1);
    // The focus action moves keyboard focus; the update names the node.
    h.push_event(ui::Event::a11y_action(s.field.id, ui::A11yActionKind::Focus));
    h.run_ui(frame);
    EXPECT_TRUE(h.ctx().focus().has(s.field.id));
    EXPECT_EQ(h.accessibility_tree()->focus, s.field.id);
}

TEST(Accessibility, AnnouncementsAreLiveStatusNodes) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    const Id note = Id::of("found");
    h.run([&](ui::Context& ctx) { ctx.announce(note, {{0, 0}, {10, 10}}, Id{}, "12 résultats"); });
    const A11yNode* n = h.accessibility_tree()->find(note);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->role, Role::Status);
    EXPECT_EQ(n->live, ui::Live::Polite);
    EXPECT_EQ(n->label, "12 résultats");
}

// Hides every layer beneath a blocking window, as the program's plug-in does.
class HideBehindDialogs : public ui::Plugin {
public:
    std::string_view debug_name() const override { return "hide"; }
    void on_output(ui::FullOutput& out) override {
        if (!out.accessibility_update) {
            return;
        }
        ui::TreeUpdate& t = *out.accessibility_update;
        A11yNode* root = t.find_mut(*t.root);
        for (const Id child : root->children) {
            if (t.find(child)->modal) {
                break;
            }
            t.find_mut(child)->hidden = true;
        }
    }
};

TEST(Accessibility, OutputHooksRewriteTheUpdate) {
    ui::testing::Harness h;
    h.ctx().set_accessibility_active(true);
    h.ctx().add_plugin(std::make_shared<HideBehindDialogs>());
    Screen s;
    h.run_until_settled([&](ui::Context& ctx) {
        ui::CentralPanel{}.show(ctx, [&](ui::Ui& ui) { s.draw(ui); });
        ui::Modal{.id = Id::of("question")}.show(ctx, [](ui::Ui& ui) {
            if (A11yNode* n = ui.accessibility_node()) {
                n->role = Role::Dialog;
            }
            ui.button("OK");
        });
    });
    const ui::TreeUpdate* t = h.accessibility_tree();
    ASSERT_NE(t, nullptr);
    const A11yNode* root = t->find(*t->root);
    std::size_t hidden = 0;
    for (const Id child : root->children) {
        hidden += t->find(child)->hidden ? 1 : 0;
    }
    EXPECT_EQ(hidden, 2u); // the panel and the backdrop
    const A11yNode* dialog = t->find(Id::of("question"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->role, Role::Dialog);
    EXPECT_TRUE(dialog->modal);
    EXPECT_FALSE(dialog->hidden);
}

} // namespace
