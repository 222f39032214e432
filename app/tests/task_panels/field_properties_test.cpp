// The form design's field-properties record kept in step with the field
// selection, the selection clicks, the options text and the hint.
#include "app/src/app/form_fields_panel/field_properties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane::app::app::form_fields_panel {
namespace {

// What the fake document read and what was committed, in order.
struct Traffic {
    std::vector<std::string> events{};
    bool fail_reads = false;

    FieldReader reader() {
        return [this](const FieldRef& field) -> std::expected<FieldDesignProperties, core::error::CoreError> {
            events.push_back("read " + field.name);
            if (fail_reads) {
                return std::unexpected(core::error::CoreError{core::error::FieldNotFound{.field = field.name}});
            }
            return FieldDesignProperties{.name = field.name, .field_type = "Tx", .options = {{"A", "a"}}};
        };
    }
    FieldCommitter committer() {
        return [this](FieldPropertiesRecord& record) {
            events.push_back("commit " + (record.editable ? record.editable->name : std::string("?")));
        };
    }
};

TEST(FieldProperties, AnotherFieldIsShownOnlyAfterTheFirstOnesEditsAreCommitted) {
    FormDesignState design;
    Traffic traffic;
    design.selection = {{"first", 0}};
    sync_field_properties(design, 7, traffic.reader(), traffic.committer());
    ASSERT_TRUE(design.record.editable);
    EXPECT_EQ(design.record.key, (FieldKey{{"first", 0}, 7}));
    EXPECT_EQ(design.record.options_text, "A | a");

    // The same key: nothing happens.
    sync_field_properties(design, 7, traffic.reader(), traffic.committer());
    design.selection = {{"second", 0}};
    sync_field_properties(design, 7, traffic.reader(), traffic.committer());
    EXPECT_EQ(traffic.events, (std::vector<std::string>{"read first", "commit first", "read second"}));
    EXPECT_EQ(design.record.editable->name, "second");
}

TEST(FieldProperties, ANewSerialKeepsWhatTheUserIsTyping) {
    FormDesignState design;
    Traffic traffic;
    design.selection = {{"name", 1}};
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    design.record.typed[0] = "half typed";
    sync_field_properties(design, 2, traffic.reader(), traffic.committer());
    EXPECT_EQ(design.record.typed[0], "half typed");
    EXPECT_EQ(design.record.key->document_serial, 2u);
    EXPECT_EQ(traffic.events, (std::vector<std::string>{"read name", "read name"}));

    // Another widget of the same field is another field: committed, typing dropped.
    design.selection = {{"name", 0}};
    sync_field_properties(design, 2, traffic.reader(), traffic.committer());
    EXPECT_FALSE(design.record.typed[0]);
    EXPECT_EQ(traffic.events.back(), "read name");
    EXPECT_EQ(traffic.events[2], "commit name");
}

TEST(FieldProperties, LeavingASingleSelectionCommitsAndEmptiesTheRecord) {
    FormDesignState design;
    Traffic traffic;
    design.selection = {{"a", 0}};
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    design.selection = {{"a", 0}, {"b", 0}};
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    EXPECT_FALSE(design.record.editable);
    EXPECT_FALSE(design.record.key);
    EXPECT_EQ(traffic.events, (std::vector<std::string>{"read a", "commit a"}));
    // Nothing held: nothing to commit.
    design.selection.clear();
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    EXPECT_EQ(traffic.events.size(), 2u);
}

TEST(FieldProperties, AFailedReadEmptiesTheRecordAndIsTriedAgain) {
    FormDesignState design;
    Traffic traffic;
    traffic.fail_reads = true;
    design.selection = {{"broken", 0}};
    design.record.reveal = 1;
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    EXPECT_FALSE(design.record.editable);
    EXPECT_EQ(design.record.reveal, 0);
    traffic.fail_reads = false;
    sync_field_properties(design, 1, traffic.reader(), traffic.committer());
    EXPECT_TRUE(design.record.editable);
    EXPECT_EQ(traffic.events, (std::vector<std::string>{"read broken", "read broken"}));
}

TEST(FieldSelection, AddingTogglesAndAPlainClickLeavesTheFieldAlone) {
    std::vector<FieldRef> selection{{"a", 0}};
    click_field(selection, {"b", 0}, true);
    EXPECT_EQ(selection, (std::vector<FieldRef>{{"a", 0}, {"b", 0}}));
    click_field(selection, {"b", 0}, true);
    EXPECT_EQ(selection, (std::vector<FieldRef>{{"a", 0}}));
    click_field(selection, {"c", 2}, true);
    click_field(selection, {"a", 0}, false);
    EXPECT_EQ(selection, (std::vector<FieldRef>{{"a", 0}}));
}

TEST(FieldOptions, EqualTextsOnceOtherwiseLabelBarValue) {
    EXPECT_EQ(field_options_text({}), "");
    EXPECT_EQ(field_options_text({{"Oui", "Oui"}, {"Non", "N"}}), "Oui\nNon | N");
}

TEST(FormFieldsHint, IsNeverAbsent) {
    FormDesignState design;
    EXPECT_EQ(form_fields_hint_id(design), "form-fields-hint");
    design.selection = {{"a", 0}};
    EXPECT_EQ(form_fields_hint_id(design), "form-fields-hint-selection");
    design.drawing_started = false;
    EXPECT_EQ(form_fields_hint_id(design), "form-fields-hint-selection");
    design.drawing_started = true;
    EXPECT_EQ(form_fields_hint_id(design), "form-fields-hint-drawing");
    design.drawing_started.reset();
    design.tool = 2;
    EXPECT_EQ(form_fields_hint_id(design), "form-fields-hint-drawing");
}

TEST(FieldCommit, AnUnchangedCopyHasNothingToWriteAndAChangedOneIsRefused) {
    FieldPropertiesRecord record;
    EXPECT_TRUE(commit_field_properties(record));
    record.read = FieldDesignProperties{.name = "x"};
    record.editable = record.read;
    EXPECT_TRUE(commit_field_properties(record));
    record.editable->flags = 2;
    EXPECT_FALSE(commit_field_properties(record));
}

} // namespace
} // namespace quorvane::app::app::form_fields_panel
