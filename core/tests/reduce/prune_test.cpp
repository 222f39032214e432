#include "core/src/reduce/prune.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::core::reduce {
namespace {

pdf::ObjectId id(std::uint32_t number, std::uint16_t generation = 0) {
    return pdf::ObjectId{.number = number, .generation = generation};
}

TEST(CollectReferencesInObject, WalksArraysDictionariesAndStreamDictionaries) {
    struct Row {
        std::string_view name;
        pdf::Object object;
        std::vector<pdf::ObjectId> expected;
    };
    pdf::Dictionary ab;
    ab.set("A", id(2));
    ab.set("B", pdf::Array{{id(1)}});
    pdf::Dictionary stream_dict;
    stream_dict.set("Font", id(7, 3));
    stream_dict.set("Nested", pdf::Dictionary{});
    const std::vector<Row> rows = {
        {"array_then_dictionary_in_order", pdf::Array{{id(1), ab}}, {id(1), id(2), id(1)}},
        {"reference_itself", id(4), {id(4)}},
        {"stream_dictionary_not_data",
         pdf::Stream::with_content(stream_dict, "9 0 R /X Do"),
         {id(7, 3)}},
        {"scalars_add_nothing", pdf::Object{std::int64_t{12}}, {}},
        {"string_that_looks_like_a_reference", pdf::String{"5 0 R"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<pdf::ObjectId> out;
        collect_references_in_object(row.object, out);
        EXPECT_EQ(out, row.expected);
    }
}

TEST(CollectReferencesInObject, AppendsWithoutClearing) {
    std::vector<pdf::ObjectId> out{id(9)};
    collect_references_in_object(pdf::Array{{id(1), id(1)}}, out);
    EXPECT_EQ(out, (std::vector{id(9), id(1), id(1)}));
}

TEST(AllObjectIds, ListsEveryKeyOfTheTable) {
    std::map<pdf::ObjectId, pdf::Object> objects;
    objects[id(1)] = pdf::Object{};
    objects[id(4, 2)] = pdf::Object{id(1)};
    EXPECT_EQ(all_object_ids(objects), (ObjectIdSet{id(1), id(4, 2)}));
    EXPECT_TRUE(all_object_ids({}).empty());
}

} // namespace
} // namespace quorvane::core::reduce
