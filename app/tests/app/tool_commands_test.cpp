// The frame's tool commands carried out on a generated four-page document
// (widths 100, 110, 120, 130 points, height 200): catalogue commands with
// their refusals, annotation batches under the document's permissions, the
// annotation tools' defaults, the crop tool, and the on states of menus.
#include "app/src/app/tool_commands/command_checked_state.hpp"
#include "app/src/app/tool_commands/execute_command.hpp"

#include "app/src/app/app_state.hpp"
#include "app/src/app/modes/work_modes.hpp"
#include "app/src/app/tabs/tab_list.hpp"
#include "app/src/diagnostics/session_diagnostics.hpp"
#include "app/src/i18n/translate.hpp"
#include "app/src/ui/context.hpp"
#include "app/tests/app/journal_child.hpp"
#include "app/tests/app/memory_storage.hpp"
#include "app/tests/app/settle_open_jobs.hpp"
#include "app/tests/support/page_documents.hpp"
#include "core/src/document/page_caches/page_boxes.hpp"
#include "core/src/document/page_caches/page_structure.hpp"
#include "core/src/engine/page_queries.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane::app::app {
namespace {

using annotate::AnnotationOpKind;
using catalogue::CatalogKind;
using catalogue::command;

ToolCommands one(ToolCommand c) {
    ToolCommands list;
    list.push_back(std::move(c));
    return list;
}

ToolCommand catalog(catalogue::CatalogCommand c) {
    return ToolCommand{ToolCommand::Catalog{c}};
}

class ToolCommands_ : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = core::engine::initialize_pdf_engine();
        ASSERT_TRUE(engine.has_value()) << core::error::to_string(engine.error());
        app_.emplace(build_app_state(AppStart{.engine_status = *engine}, &storage_));
        const auto path = temp_.path() / "doc.pdf";
        std::ofstream(path, std::ios::binary) << quorvane::testing::pages_of_widths(4);
        tabs::open_path_in_tab(app(), path.string(), std::nullopt);
        ASSERT_TRUE(quorvane::testing::settle_open_jobs_without_rescans(app()));
        ASSERT_TRUE(tab().document);
    }

    App& app() { return *app_; }
    tabs::Tab& tab() { return *app().active_tab; }

    void run(ToolCommand c) { execute_command(app(), one(std::move(c)), ctx_); }

    bool toast_with(std::string_view text) {
        return std::ranges::any_of(app().toasts.shown, [&](const Toast& t) { return t.text == text; });
    }

    int rotation(std::uint64_t page) {
        auto r = core::document::page_caches::page_rotation(*tab().document, page);
        return r ? *r : -1;
    }

    std::vector<int> widths() {
        std::vector<int> out;
        for (std::uint64_t i = 0; i < core::engine::document_page_count(*tab().document); ++i) {
            const auto size = core::engine::page_size_points(*tab().document, i);
            out.push_back(size ? static_cast<int>(size->width + 0.5f) : -1);
        }
        return out;
    }

    annotate::SelectedAnnotation select_square(annotate::AnnotationToolStyle style) {
        annotate::SelectedAnnotation selected{.page = 1, .id = "12 0 R", .tool = 7, .style = style};
        tab().annotation_tools.selected = selected;
        return selected;
    }

    quorvane::testing::MemoryStorage storage_;
    quorvane::testing::TempFolder temp_{"tool-commands"};
    std::optional<App> app_;
    ui::Context ctx_;
};

TEST_F(ToolCommands_, AnEmptyListChangesNothing) {
    const float zoom = tab().zoom;
    execute_command(app(), {}, ctx_);
    EXPECT_TRUE(app().toasts.shown.empty());
    EXPECT_TRUE(tab().annotations.queue.empty());
    EXPECT_EQ(tab().zoom, zoom);
}

TEST_F(ToolCommands_, ViewCommandsOfTheCatalogue) {
    tab().zoom = 1.0f;
    run(catalog(command(CatalogKind::ZoomIn)));
    EXPECT_FLOAT_EQ(tab().zoom, 1.25f);
    run(catalog(command(CatalogKind::ZoomOut)));
    EXPECT_FLOAT_EQ(tab().zoom, 1.0f);
    tab().zoom = 2.0f;
    run(catalog(command(CatalogKind::ActualSize)));
    EXPECT_FLOAT_EQ(tab().zoom, 1.0f);
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::Scale);
    run(catalog(command(CatalogKind::FitPage)));
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitPage);
    run(catalog(command(CatalogKind::FitWidth)));
    EXPECT_EQ(tab().zoom_mode, tabs::ZoomMode::FitWidth);

    tab().current_page = 2;
    tab().scroll_request.reset();
    run(catalog(command(CatalogKind::View, viewer::ViewLayoutMode::SinglePage)));
    EXPECT_EQ(tab().view_mode, viewer::ViewLayoutMode::SinglePage);
    EXPECT_EQ(app().view_defaults.view_mode, viewer::ViewLayoutMode::SinglePage);
    EXPECT_EQ(tab().scroll_request, std::optional<std::uint64_t>(2));

    run(catalog(command(CatalogKind::RotateView, 1)));
    run(catalog(command(CatalogKind::RotateView, 1)));
    EXPECT_EQ(tab().view_rotation, 2);
    run(catalog(command(CatalogKind::RotateView, 0)));
    EXPECT_EQ(tab().view_rotation, 1);
    run(catalog(command(CatalogKind::ResetViewRotation)));
    EXPECT_EQ(tab().view_rotation, 0);
    EXPECT_TRUE(app().toasts.shown.empty());
}

// Each refused command leaves the state alone and names its reason.
TEST_F(ToolCommands_, RefusedCommandsShowTheirReason) {
    struct Case {
        const char* name;
        std::function<void(App&)> prepare;
        catalogue::CatalogCommand command;
        std::string_view reason;
    };
    const std::vector<Case> cases{
        {"not turned", [](App&) {}, command(CatalogKind::ResetViewRotation), "reason-not-rotated"},
        {"largest zoom", [](App& a) { a.active_tab->zoom = 8.0f; }, command(CatalogKind::ZoomIn), "reason-largest-scale"},
        {"page assembly forbidden",
         [](App& a) {
             a.active_tab->document->permissions.assemble = false;
             a.active_tab->document->permissions.modify = false; // either right would do
         },
         command(CatalogKind::RotateRight), "reason-restricted-assemble"},
        {"copy forbidden", [](App& a) { a.active_tab->document->permissions.copy = false; },
         command(CatalogKind::Copy), "reason-restricted-copy"},
        {"nothing selected", [](App&) {}, command(CatalogKind::Copy), "reason-nothing-selected"},
        {"annotation forbidden", [](App& a) { a.active_tab->document->permissions.annotate = false; },
         command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Ink), "reason-restricted-annotate"},
        {"a question is open",
         [](App& a) { a.blocking_dialog = dialogs::BlockingDialog{}; },
         command(CatalogKind::FitPage), "reason-quorvane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare(app());
        const tabs::ZoomMode mode = tab().zoom_mode;
        const float zoom = tab().zoom;
        run(catalog(c.command));
        EXPECT_TRUE(toast_with(i18n::tr(c.reason))) << c.reason;
        EXPECT_EQ(tab().zoom, zoom);
        EXPECT_EQ(tab().zoom_mode, mode);
        EXPECT_EQ(rotation(0), 0);
        EXPECT_EQ(app().mode, AppMode::Read);
    }
}

TEST_F(ToolCommands_, WithoutADocumentDocumentCommandsAreRefused) {
    tabs::switch_to_tab(app(), tabs::insert_new_tab(app(), 1));
    ASSERT_FALSE(tab().document);
    run(catalog(command(CatalogKind::ZoomIn)));
    EXPECT_TRUE(toast_with(i18n::tr("reason-no-document")));
    // A side panel needs no document.
    run(catalog(command(CatalogKind::ShowPanel, catalogue::SidePanelKind::Bookmarks)));
    EXPECT_EQ(app().side_panel.selected, catalogue::SidePanelKind::Bookmarks);
}

TEST_F(ToolCommands_, RotationTurnsTheChosenPagesFromTheirOwnRotation) {
    tab().page_selection = {3, 1};
    run(catalog(command(CatalogKind::RotateRight)));
    // Quarter turns.
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(rotation(1), 1);
    EXPECT_EQ(rotation(3), 1);
    tab().page_selection = {0, 1};
    run(catalog(command(CatalogKind::RotateLeft)));
    EXPECT_EQ(rotation(0), 3);
    EXPECT_EQ(rotation(1), 0);
    EXPECT_EQ(rotation(3), 1);
}

TEST_F(ToolCommands_, ToolsAndPanelsOfTheCatalogue) {
    run(catalog(command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Ink)));
    EXPECT_EQ(app().mode, AppMode::Annotate);
    EXPECT_EQ(tab().annotation_tool, 11);
    run(catalog(command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Redact)));
    EXPECT_EQ(app().mode, AppMode::Protect);
    EXPECT_EQ(tab().annotation_tool, 13);
    run(catalog(command(CatalogKind::PageTool, catalogue::PageToolKind::Crop)));
    EXPECT_EQ(app().mode, AppMode::Organize);
    EXPECT_EQ(tab().page_tool, 1);
    run(catalog(command(CatalogKind::File, catalogue::FileToolKind::Sign)));
    EXPECT_EQ(app().mode, AppMode::Form);
    EXPECT_EQ(app().active_task_panel, 2);
    run(catalog(command(CatalogKind::File, catalogue::FileToolKind::Links)));
    EXPECT_EQ(app().mode, AppMode::Edit);
    EXPECT_EQ(app().active_task_panel, 7);
    run(catalog(command(CatalogKind::Pointer, catalogue::PointerKind::Hand)));
    EXPECT_TRUE(app().hand_tool);
    EXPECT_TRUE(app().toasts.shown.empty());
}

TEST_F(ToolCommands_, CommandsThisVersionLacksSaySoAndChangeNothing) {
    const std::vector<ToolCommand> lacking{
        ToolCommand{ToolCommand::Stamp{StampSetting{.text = "URGENT"}}},
        ToolCommand{ToolCommand::Image{ImageCommand{.kind = ImageCommand::Kind::Insert}}},
        ToolCommand{ToolCommand::RotateImageRight{}},
    };
    for (const ToolCommand& c : lacking) {
        app().toasts.shown.clear();
        run(c);
        EXPECT_TRUE(toast_with(i18n::tr("menu-not-ready")));
        EXPECT_EQ(core::engine::document_page_count(*tab().document), 4u);
        EXPECT_FALSE(tab().document->modified);
    }
}

TEST_F(ToolCommands_, PageCommandsActOnTheChosenPages) {
    const auto count = [&] { return core::engine::document_page_count(*tab().document); };
    tab().page_selection = {1};
    run(catalog(command(CatalogKind::Duplicate)));
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(tab().page_selection, (std::vector<std::uint64_t>{2}));
    run(catalog(command(CatalogKind::Delete)));
    EXPECT_EQ(count(), 4u);
    EXPECT_TRUE(toast_with(i18n::tr_args("toast-deleted-page", {{"page", 3.0}})));
    // Nothing chosen: the blank page goes after the current page, its size.
    tab().current_page = 3;
    run(catalog(command(CatalogKind::InsertBlank)));
    ASSERT_EQ(count(), 5u);
    EXPECT_EQ(core::engine::page_size_points(*tab().document, 4)->width, 130.0F);
    run(catalog(command(CatalogKind::Extract)));
    EXPECT_EQ(app().mode, AppMode::Organize);
    EXPECT_EQ(tab().page_tool, static_cast<std::uint8_t>(catalogue::PageToolKind::Extract));
    EXPECT_EQ(tab().history.undo.size(), 3u);
    EXPECT_FALSE(toast_with(i18n::tr("menu-not-ready")));
}

// The journal line comes before the availability test: a refused command
// is in the journal too. The journal belongs to the process, so a child
// process sets it up.
TEST(ToolCommandJournal, CatalogueCommandsAreJournaledEvenWhenRefused) {
    EXPECT_TRUE(quorvane::testing::journal_check_passes(
        [](App& app, ui::Context& ctx) {
            ToolCommands list;
            list.push_back(catalog(command(CatalogKind::ZoomIn)));
            list.push_back(ToolCommand{ToolCommand::SetDefaultRedactionText{"X"}});
            list.push_back(catalog(command(CatalogKind::View, viewer::ViewLayoutMode::TwoPages)));
            execute_command(app, std::move(list), ctx);
        },
        [](const App& app, const std::vector<std::string>& recorded) {
            std::vector<std::string> lines;
            for (const std::string& line : recorded) {
                if (line.find("commande") != std::string::npos) {
                    lines.push_back(line);
                }
            }
            return lines.size() == 2 && lines[0].ends_with(" s \tcommande ZoomIn") &&
                   lines[1].ends_with(" s \tcommande View(TwoPages)") &&
                   std::ranges::any_of(app.toasts.shown, [](const Toast& t) {
                       return t.text == i18n::tr("reason-no-document");
                   });
        }));
}

TEST_F(ToolCommands_, AnnotationOperationsFollowTheAnnotatePermission) {
    annotate::AnnotationOp remove{.kind = AnnotationOpKind::Remove, .page = 0, .annotation = "7 0 R"};
    run(ToolCommand{ToolCommand::Annotation{remove}});
    ASSERT_EQ(tab().annotations.queue.size(), 1u);
    EXPECT_EQ(tab().annotations.queue.front().kind, AnnotationOpKind::Remove);
    EXPECT_TRUE(app().toasts.shown.empty());

    tab().annotations.queue.clear();
    tab().document->permissions.annotate = false;
    run(ToolCommand{ToolCommand::Annotation{remove}});
    EXPECT_TRUE(tab().annotations.queue.empty());
    EXPECT_TRUE(toast_with(i18n::tr("reason-restricted-annotate")));
    // A tool's default is no change of the document.
    run(ToolCommand{ToolCommand::Annotation{annotate::AnnotationOp{.kind = AnnotationOpKind::SetToolStyle, .tool = 7}}});
    EXPECT_EQ(tab().annotations.queue.size(), 1u);
}

TEST_F(ToolCommands_, RestyleEditsTheSelectedAnnotationAndTheToolDefault) {
    // Without a selection nothing happens.
    annotate::AnnotationToolStyle style{.width = 3.0f};
    run(ToolCommand{ToolCommand::Restyle{style}});
    EXPECT_TRUE(tab().annotations.queue.empty());
    EXPECT_EQ(tab().annotation_tools.styles[7].width, 1.0f);

    // The same style submits nothing.
    select_square(style);
    run(ToolCommand{ToolCommand::Restyle{style}});
    EXPECT_TRUE(tab().annotations.queue.empty());

    // A width out of range is brought to 12; the square tool's default
    // takes the style and the annotation gets the changed width only.
    annotate::AnnotationToolStyle wider = style;
    wider.width = 50.0f;
    run(ToolCommand{ToolCommand::Restyle{wider}});
    EXPECT_EQ(tab().annotation_tools.styles[7].width, 12.0f);
    ASSERT_EQ(tab().annotations.queue.size(), 1u);
    const annotate::AnnotationOp& op = tab().annotations.queue.front();
    EXPECT_EQ(op.kind, AnnotationOpKind::ModifyStyle);
    EXPECT_EQ(op.page, 1u);
    EXPECT_EQ(op.annotation, "12 0 R");
    EXPECT_EQ(op.change, (annotate::StyleChange{.width = 12.0f}));
}

TEST_F(ToolCommands_, TheRedactionToolKeepsNoStyleDefault) {
    annotate::SelectedAnnotation mark{.page = 0, .id = "3 0 R", .tool = 13, .style = {}, .redaction_mark = true};
    tab().annotation_tools.selected = mark;
    annotate::AnnotationToolStyle red{.colour = {200, 0, 0}};
    run(ToolCommand{ToolCommand::Restyle{red}});
    EXPECT_EQ(tab().annotation_tools.styles[13].colour, (annotate::Rgb{0, 0, 0}));
    ASSERT_EQ(tab().annotations.queue.size(), 1u);
    EXPECT_EQ(tab().annotations.queue.front().kind, AnnotationOpKind::ModifyStyle);
}

TEST_F(ToolCommands_, OverlayTextOfTheSelectedMarkOrOfTheTool) {
    // No mark selected: the tool's default text changes, nothing is queued.
    run(ToolCommand{ToolCommand::SetRedactionText{"CONFIDENTIEL"}});
    EXPECT_EQ(tab().annotation_tools.redaction_overlay_text, "CONFIDENTIEL");
    EXPECT_TRUE(tab().annotations.queue.empty());

    annotate::SelectedAnnotation mark{
        .page = 2, .id = "9 0 R", .tool = 13, .redaction_mark = true, .overlay_text = "A", .rect = {10, 20, 110, 40}};
    tab().annotation_tools.selected = mark;
    run(ToolCommand{ToolCommand::SetRedactionText{"A"}});
    EXPECT_TRUE(tab().annotations.queue.empty());

    run(ToolCommand{ToolCommand::SetRedactionText{"B"}});
    ASSERT_EQ(tab().annotations.queue.size(), 1u);
    const annotate::AnnotationOp& op = tab().annotations.queue.front();
    EXPECT_EQ(op.kind, AnnotationOpKind::SetOverlayText);
    EXPECT_EQ(op.overlay_text, "B");
    ASSERT_EQ(op.zones.size(), 1u);
    EXPECT_EQ(op.zones[0], (annotate::Quad{10, 40, 110, 40, 10, 20, 110, 20}));
    EXPECT_FALSE(op.multi_zone);
    EXPECT_EQ(tab().annotation_tools.redaction_overlay_text, "CONFIDENTIEL");
}

TEST_F(ToolCommands_, ToolDefaultsAndTheMeasuringScale) {
    annotate::AnnotationToolStyle thick{.width = 4.0f};
    // The callout shares the free text's slot.
    run(ToolCommand{ToolCommand::SetToolStyle{thick, 6}});
    EXPECT_EQ(tab().annotation_tools.styles[5].width, 4.0f);
    EXPECT_EQ(tab().annotation_tools.styles[6].width, 1.0f);
    EXPECT_TRUE(tab().annotations.queue.empty());
    // The redaction tool's slot too, the style brought into range.
    annotate::AnnotationToolStyle too_thick{.width = 40.0f};
    run(ToolCommand{ToolCommand::SetToolStyle{too_thick, 13}});
    EXPECT_EQ(tab().annotation_tools.styles[13].width, 12.0f);

    annotate::MeasureScale scale{.document_length = 72.0f, .real_length = 1.0f, .unit = "m"};
    run(ToolCommand{ToolCommand::SetMeasureScale{scale}});
    EXPECT_EQ(tab().annotation_tools.measure_scale, scale);
    EXPECT_TRUE(tab().annotations.queue.empty());

    annotate::SelectedAnnotation measure{.page = 0, .id = "5 0 R", .tool = 14, .measure_scale = annotate::MeasureScale{}};
    tab().annotation_tools.selected = measure;
    run(ToolCommand{ToolCommand::SetMeasureScale{scale}});
    ASSERT_EQ(tab().annotations.queue.size(), 1u);
    EXPECT_EQ(tab().annotations.queue.front().kind, AnnotationOpKind::SetMeasureScale);
    EXPECT_EQ(tab().annotations.queue.front().scale, scale);
}

TEST_F(ToolCommands_, TheCropToolTakesMarginsOnlyWhileOpen) {
    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::SetMargins, .margins = {1, 2, 3, 4}}}});
    EXPECT_FALSE(tab().organize.crop_tool);
    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::SetScope, .scope = 1}}});
    EXPECT_EQ(tab().organize.crop_scope, 1);

    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::UnknownUnit, .typed_text = "12 furlongs"}}});
    EXPECT_TRUE(toast_with(i18n::tr_args("length-unknown-unit", {{"text", std::string("12 furlongs")}})));
}

TEST_F(ToolCommands_, ApplyingAndResettingTheCrop) {
    run(catalog(command(CatalogKind::PageTool, catalogue::PageToolKind::Crop)));
    tab().organize.crop_tool = tabs::CropToolState{.page = 1};
    tab().organize.crop_scope = 1;
    tab().page_selection = {1, 2};

    // Page 1 is 110 points wide: margins of 60 and 48 leave 2 points, and
    // the button refuses.
    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::SetMargins, .margins = {0, 60, 0, 48}}}});
    EXPECT_FALSE(crop_button_enabled(tab()));
    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::Apply}}});
    EXPECT_EQ(widths(), (std::vector<int>{100, 110, 120, 130}));

    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::SetMargins, .margins = {0, 10, 0, 20}}}});
    EXPECT_TRUE(crop_button_enabled(tab()));
    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::Apply}}});
    EXPECT_EQ(widths(), (std::vector<int>{100, 80, 90, 130}));
    ASSERT_TRUE(tab().organize.crop_tool);
    EXPECT_FALSE(tab().organize.crop_tool->pending_change);
    EXPECT_EQ(tab().organize.crop_tool->page, 1u);

    run(ToolCommand{ToolCommand::Crop{CropCommand{.kind = CropCommand::Kind::Reset}}});
    EXPECT_EQ(widths(), (std::vector<int>{100, 110, 120, 130}));
    EXPECT_EQ(tab().page_tool, 255);
    EXPECT_FALSE(tab().organize.crop_tool);
    EXPECT_EQ(tab().organize.crop_scope, 0);
}

TEST_F(ToolCommands_, CheckedStatesOfMenusAndStrips) {
    app().preferences.interface_level = preferences::InterfaceLevel::Advanced;
    tab().zoom_mode = tabs::ZoomMode::FitPage;
    tab().view_mode = viewer::ViewLayoutMode::TwoPages;
    app().side_panel.open = true;
    app().side_panel.selected = catalogue::SidePanelKind::Bookmarks;
    struct Case {
        catalogue::CatalogCommand command;
        bool on;
    };
    const std::vector<Case> cases{
        {command(CatalogKind::FitPage), true},
        {command(CatalogKind::FitWidth), false},
        {command(CatalogKind::View, viewer::ViewLayoutMode::TwoPages), true},
        {command(CatalogKind::View, viewer::ViewLayoutMode::Continuous), false},
        {command(CatalogKind::ShowPanel, catalogue::SidePanelKind::Bookmarks), true},
        {command(CatalogKind::ShowPanel, catalogue::SidePanelKind::Thumbnails), false},
        {command(CatalogKind::Pointer, catalogue::PointerKind::Select), true},
        {command(CatalogKind::Pointer, catalogue::PointerKind::Hand), false},
        {command(CatalogKind::AllTools), false},
        {command(CatalogKind::AdminSettings), false},
        {command(CatalogKind::Bates), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_checked_state(app(), c.command), c.on) << catalogue::command_text(c.command);
    }

    switch_app_mode(app(), AppMode::Annotate);
    tab().annotation_tool = 11;
    EXPECT_TRUE(command_checked_state(app(), command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Ink)));
    EXPECT_FALSE(command_checked_state(app(), command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Note)));
    // With no tool chosen, the selected annotation's tool shows.
    tab().annotation_tool = 0;
    select_square({});
    EXPECT_TRUE(command_checked_state(app(), command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Rectangle)));
    // The simple interface shows no annotation tool as on.
    app().preferences.interface_level = preferences::InterfaceLevel::Simple;
    EXPECT_FALSE(command_checked_state(app(), command(CatalogKind::Annotate, catalogue::AnnotateToolKind::Rectangle)));
    EXPECT_TRUE(command_checked_state(app(), command(CatalogKind::Pointer, catalogue::PointerKind::Hand)));

    switch_app_mode(app(), AppMode::Organize);
    tab().page_tool = 1;
    EXPECT_TRUE(command_checked_state(app(), command(CatalogKind::PageTool, catalogue::PageToolKind::Crop)));
    EXPECT_FALSE(command_checked_state(app(), command(CatalogKind::PageTool, catalogue::PageToolKind::Delete)));
}

TEST(AnnotationZones, OneRectangleOrMore) {
    using annotate::Quad;
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        bool more;
    };
    const std::vector<Case> cases{
        {"none", {}, false},
        {"an axis-aligned rectangle", {Quad{0, 10, 100, 10, 0, 0, 100, 0}}, false},
        {"within the tolerance", {Quad{0, 10, 100.005f, 10, 0, 0, 100, 0}}, false},
        {"a turned square", {Quad{50, 100, 100, 50, 0, 50, 50, 0}}, true},
        {"two rectangles", {Quad{0, 10, 100, 10, 0, 0, 100, 0}, Quad{0, 30, 100, 30, 0, 20, 100, 20}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(annotate::zones_exceed_one_rectangle(c.quads), c.more) << c.name;
    }
}

TEST(AnnotationZones, ToolStyleSlots) {
    const std::vector<std::pair<std::uint8_t, std::size_t>> cases{{0, 0}, {1, 1}, {5, 5}, {6, 5}, {7, 7}, {14, 14}, {15, 0}, {200, 0}};
    for (const auto& [tool, slot] : cases) {
        EXPECT_EQ(annotate::tool_style_slot(tool), slot) << int(tool);
    }
}

} // namespace
} // namespace quorvane::app::app
