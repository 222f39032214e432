#include "core/src/form_data/form_data.hpp"

#include <gtest/gtest.h>

namespace quorvane::core::form_data {
namespace {

TEST(FormDataSetEntry, ReplacesInPlaceOrAppends) {
    FormDataRecord record;
    form_data_set_entry(record, "a", TextValue{"1"});
    form_data_set_entry(record, "b", BoolValue{1});
    form_data_set_entry(record, "a", StateValue{"On"});
    form_data_set_entry(record, "A", TextValue{"other"}); // names compare as bytes
    const std::vector<FormDataEntry> expected{
        {"a", StateValue{"On"}}, {"b", BoolValue{1}}, {"A", TextValue{"other"}}};
    EXPECT_EQ(record.entries, expected);
}

TEST(FormDataValueText, EveryKind) {
    EXPECT_EQ(form_data_value_text(TextValue{"t"}), "t");
    EXPECT_EQ(form_data_value_text(StateValue{"Choice"}), "Choice");
    EXPECT_EQ(form_data_value_text(StateValue{}), "Off");
    EXPECT_EQ(form_data_value_text(BoolValue{1}), "Yes");
    EXPECT_EQ(form_data_value_text(BoolValue{0}), "Off");
    EXPECT_EQ(form_data_value_text(ListValue{{"x", "", "z"}}), "x; ; z");
    EXPECT_EQ(form_data_value_text(ListValue{}), "");
}

} // namespace
} // namespace quorvane::core::form_data
