#include "core/src/text_edit/writer/opacity.hpp"

#include "core/src/text_edit/writer/resources.hpp"
#include "core/tests/text_edit/writer/writer_test_pdf.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvane::core::text_edit::writer {
namespace {

layout::StyleTable styles_with(std::vector<float> opacities) {
    layout::StyleTable styles;
    for (const float o : opacities) {
        layout::TextStyle style;
        style.fill_opacity = o;
        styles.push_back(style);
    }
    return styles;
}

layout::ComposedLine line_of_styles(std::vector<std::uint64_t> styles, std::optional<std::uint64_t> label = {}) {
    layout::ComposedLine line;
    for (const std::uint64_t s : styles) {
        layout::ComposedRun run;
        run.style = s;
        line.runs.push_back(run);
    }
    if (label) {
        layout::ComposedRun run;
        run.style = *label;
        line.label = run;
    }
    return line;
}

TEST(CollectBlockOpacities, StartingOpacityJoinsAnyChange) {
    const auto styles = styles_with({1, 0.5F, 0.5004F, 0.4996F, 2, -1, std::numeric_limits<float>::quiet_NaN()});
    const std::vector<layout::ComposedLine> lines{
        line_of_styles({0}), line_of_styles({1, 2}), line_of_styles({3}, 4), line_of_styles({5, 6, 9})};
    const std::size_t all_plain[] = {0};
    EXPECT_TRUE(collect_block_opacities(styles, lines, all_plain, 1).empty());
    const std::size_t half[] = {1};
    EXPECT_EQ(collect_block_opacities(styles, lines, half, 1), (std::vector<std::uint32_t>{500, 1000}));
    const std::size_t with_label[] = {2, 7};
    EXPECT_EQ(collect_block_opacities(styles, lines, with_label, 0.5F), (std::vector<std::uint32_t>{500, 1000}));
    const std::size_t clamped[] = {3};
    EXPECT_EQ(collect_block_opacities(styles, lines, clamped, 1), (std::vector<std::uint32_t>{0, 1000}));
}

struct Page {
    pdf::Document document;
    ObjectEditJournal journal;
};

Page page_with_resources(const std::string& extra_objects_resources) {
    // Object 4 holds the resources; the test adds its ExtGState entries.
    std::string pdf = testing::writer_test_pdf({"BT ET"});
    Page page{fonts::testing::parse_test_pdf(pdf), {}};
    if (!extra_objects_resources.empty()) {
        auto* resources = *page.document.get_dictionary_mut({4, 0});
        pdf::Dictionary states;
        const pdf::ObjectId own = page.document.add_object(pdf::Object{pdf::Dictionary{}});
        states.set(extra_objects_resources, pdf::Object{own});
        resources->set("ExtGState", pdf::Object{std::move(states)});
    }
    page.journal = begin_object_edit(page.document);
    return page;
}

pdf::Dictionary own_state(float ca, float big_ca, bool fourth_entry) {
    pdf::Dictionary state;
    state.set("Type", pdf::Object{pdf::Name{"ExtGState"}});
    state.set("ca", pdf::Object{ca});
    state.set("CA", pdf::Object{big_ca});
    if (fourth_entry) {
        state.set("BM", pdf::Object{pdf::Name{"Normal"}});
    }
    return state;
}

TEST(EnsureOpacityGStates, EmptyListTouchesNothing) {
    Page page = page_with_resources("");
    const pdf::Document before = page.document;
    auto table = ensure_opacity_gstates(page.document, page.journal, testing::page_id, content::PageOrigin{0}, {});
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(table->empty());
    EXPECT_EQ(page.document.objects, before.objects);
}

TEST(EnsureOpacityGStates, NewStatesGetFreshNamesAndConsecutiveObjects) {
    Page page = page_with_resources("");
    const std::uint32_t highest = page.document.max_id;
    const std::uint32_t wanted[] = {500, 1000};
    auto table = ensure_opacity_gstates(page.document, page.journal, testing::page_id, content::PageOrigin{0}, wanted);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), 2U);
    EXPECT_EQ((*table)[0].name, "Tavik1");
    EXPECT_EQ((*table)[1].name, "Tavik2");
    const pdf::Dictionary* states = *(*page.document.get_dictionary({4, 0}))->get("ExtGState")->as_dict();
    EXPECT_EQ(*states->get("Tavik1")->as_reference(), (pdf::ObjectId{highest + 1, 0}));
    EXPECT_EQ(*states->get("Tavik2")->as_reference(), (pdf::ObjectId{highest + 2, 0}));
    const pdf::Dictionary* half = *page.document.get_dictionary({highest + 1, 0});
    EXPECT_EQ(*half, own_state(0.5F, 0.5F, false));
    // The resources object was recorded before its change; new objects are not.
    ASSERT_EQ(page.journal.entries.size(), 1U);
    EXPECT_EQ(page.journal.entries[0].id, (pdf::ObjectId{4, 0}));

    // A later write finds them again.
    ObjectEditJournal again = begin_object_edit(page.document);
    const std::uint32_t half_only[] = {500};
    auto reused = ensure_opacity_gstates(page.document, again, testing::page_id, content::PageOrigin{0}, half_only);
    ASSERT_TRUE(reused.has_value());
    EXPECT_EQ((*reused)[0].name, "Tavik1");
    EXPECT_TRUE(again.entries.empty());
}

TEST(EnsureOpacityGStates, ReusesOnlyTheProgramsOwnExactStates) {
    struct Case {
        const char* name;
        bool fourth_entry;
        bool reused;
    };
    const Case cases[] = {{"Tavik7", false, true}, {"Tavik7", true, false}, {"GS1", false, false}};
    for (const Case& c : cases) {
        Page page = page_with_resources(c.name);
        const pdf::ObjectId existing{page.document.max_id, 0};
        page.document.set_object(existing, pdf::Object{own_state(0.5F, 0.5F, c.fourth_entry)});
        page.journal = begin_object_edit(page.document);
        const std::uint32_t wanted[] = {500};
        auto table = ensure_opacity_gstates(page.document, page.journal, testing::page_id, content::PageOrigin{0}, wanted);
        ASSERT_TRUE(table.has_value()) << c.name;
        if (c.reused) {
            EXPECT_EQ((*table)[0].name, c.name);
            EXPECT_EQ(page.document.max_id, existing.number);
        } else {
            EXPECT_NE((*table)[0].name, c.name);
            EXPECT_TRUE((*table)[0].name.starts_with("Tavik"));
            EXPECT_EQ(page.document.max_id, existing.number + 1);
        }
    }
}

TEST(EnsureOpacityGStates, FormWithoutOwnResourcesIsRefused) {
    Page page = page_with_resources("");
    (*page.document.get_object_mut({6, 0}))->as_stream_mut().value()->dict.remove("Resources");
    const std::uint32_t wanted[] = {500};
    auto table = ensure_opacity_gstates(
        page.document, page.journal, testing::page_id, content::FormOrigin{{"X1"}, {6, 0}}, wanted);
    ASSERT_FALSE(table.has_value());
    EXPECT_EQ(table.error().get_if<error::DamagedStructure>()->text, "XObject de formulaire sans ressources propres");
}

TEST(EnsureResourceCategory, InheritedResourcesAreCopiedIntoThePage) {
    Page page = page_with_resources("");
    // Move the page's resources up to the page tree node.
    auto* node = *page.document.get_dictionary_mut({2, 0});
    node->set("Resources", pdf::Object{pdf::ObjectId{4, 0}});
    (*page.document.get_dictionary_mut(testing::page_id))->remove("Resources");
    const pdf::Object shared_before = *page.document.find({4, 0});
    page.journal = begin_object_edit(page.document);
    auto location = ensure_resource_category(
        page.document, page.journal, testing::page_id, content::PageOrigin{0}, "ExtGState");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->holder, testing::page_id);
    EXPECT_EQ(*page.document.find({4, 0}), shared_before);
    const pdf::Dictionary* own = *(*page.document.get_dictionary(testing::page_id))->get("Resources")->as_dict();
    EXPECT_NE(own->get("Font"), nullptr);
    EXPECT_NE(own->get("ExtGState"), nullptr);
    EXPECT_EQ(fresh_resource_name(list_resource_entries(page.document, *location)), "Tavik1");
}

TEST(FreshResourceName, FirstFreeNumber) {
    const std::vector<ResourceEntry> entries{{"Tavik1", {}}, {"F1", {}}, {"Tavik3", {}}};
    EXPECT_EQ(fresh_resource_name(entries), "Tavik2");
    EXPECT_EQ(fresh_resource_name({}), "Tavik1");
}

} // namespace
} // namespace quorvane::core::text_edit::writer
