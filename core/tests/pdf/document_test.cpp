#include "core/src/pdf/document.hpp"
#include "core/tests/pdf/object_builders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace quorvane::core::pdf {
namespace {

using testing::keys_of;

TEST(Dictionary, SetReplacesInPlaceAndAppendsNewKeys) {
    Dictionary d;
    d.set("Type", Object{Name{"Page"}});
    d.set("Parent", Object{ObjectId{2, 0}});
    d.set("MediaBox", Object{Array{}});
    d.set("Type", Object{Name{"Pages"}});
    d.set("Count", Object{3});
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"Type", "Parent", "MediaBox", "Count"}));
    EXPECT_EQ(*d.get("Type")->as_name(), "Pages");
    EXPECT_EQ(d.size(), 4u);
}

TEST(Dictionary, RemoveKeepsTheOrderOfTheRest) {
    Dictionary d;
    d.set("A", Object{1});
    d.set("B", Object{2});
    d.set("C", Object{3});
    auto removed = d.remove("B");
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, Object{2});
    EXPECT_FALSE(d.remove("B"));
    d.set("B", Object{4});
    EXPECT_EQ(keys_of(d), (std::vector<std::string>{"A", "C", "B"}));
}

TEST(Dictionary, RequireNamesTheMissingKey) {
    Dictionary d;
    d.set("Type", Object{Name{"Catalog"}});
    EXPECT_TRUE(d.require("Type"));
    auto r = d.require("Pages");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, ObjectError::Code::DictKey);
    EXPECT_EQ(r.error().message(), "missing required dictionary key \"Pages\"");
}

TEST(Dictionary, OrderMattersForEquality) {
    Dictionary a;
    a.set("A", Object{1});
    a.set("B", Object{2});
    Dictionary b;
    b.set("B", Object{2});
    b.set("A", Object{1});
    EXPECT_NE(a, b);
}

TEST(Dictionary, FromEntriesMatchesSettingOneByOne) {
    std::vector<Dictionary::Entry> entries;
    Dictionary one_by_one;
    const std::vector<std::pair<std::string, int>> rows = {
        {"A", 1}, {"B", 2}, {"A", 3}, {"a_long_key_beyond_the_small_string_buffer", 4}, {"B", 5}, {"C", 6},
        {"a_long_key_beyond_the_small_string_buffer", 7}};
    for (const auto& [key, value] : rows) {
        entries.emplace_back(key, Object{value});
        one_by_one.set(key, Object{value});
    }
    const Dictionary gathered = Dictionary::from_entries(std::move(entries));
    EXPECT_EQ(gathered, one_by_one);
    EXPECT_EQ(keys_of(gathered),
              (std::vector<std::string>{"A", "B", "a_long_key_beyond_the_small_string_buffer", "C"}));
    EXPECT_EQ(*gathered.get("A"), Object{3});
}

TEST(Stream, WithContentAppendsLengthAndSetContentUpdatesItInPlace) {
    Dictionary d;
    d.set("Filter", Object{Name{"FlateDecode"}});
    Stream s = Stream::with_content(d, "abcde");
    EXPECT_EQ(keys_of(s.dict), (std::vector<std::string>{"Filter", "Length"}));
    EXPECT_EQ(*s.dict.get("Length")->as_integer(), 5);
    s.dict.set("Subtype", Object{Name{"Image"}});
    s.set_content("xy");
    EXPECT_EQ(keys_of(s.dict), (std::vector<std::string>{"Filter", "Length", "Subtype"}));
    EXPECT_EQ(*s.dict.get("Length")->as_integer(), 2);
    EXPECT_TRUE(s.allows_compression);
}

TEST(Object, KindsAndTheirNames) {
    struct Row {
        Object object;
        Kind kind;
        std::string_view name;
    };
    const Row rows[] = {
        {Object{}, Kind::Null, "Null"},
        {Object{true}, Kind::Boolean, "Boolean"},
        {Object{7}, Kind::Integer, "Integer"},
        {Object{1.5f}, Kind::Real, "Real"},
        {Object{Name{"N"}}, Kind::Name, "Name"},
        {Object{String{"s"}}, Kind::String, "String"},
        {Object{Array{}}, Kind::Array, "Array"},
        {Object{Dictionary{}}, Kind::Dictionary, "Dictionary"},
        {Object{Stream{}}, Kind::Stream, "Stream"},
        {Object{ObjectId{1, 0}}, Kind::Reference, "Reference"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.object.kind(), r.kind);
        EXPECT_EQ(kind_name(r.object.kind()), r.name);
    }
}

TEST(Object, AccessorsNameExpectedAndFoundKinds) {
    const Object integer{12};
    auto d = integer.as_dict();
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error().code, ObjectError::Code::ObjectType);
    EXPECT_EQ(
        d.error().message(), "object has wrong type; expected type Dictionary but found type Integer");
    // A stream is not a dictionary.
    const Object stream{Stream{}};
    EXPECT_FALSE(stream.as_dict());
    EXPECT_TRUE(stream.as_stream());
    EXPECT_FLOAT_EQ(*integer.as_number(), 12.0f);
    EXPECT_FLOAT_EQ(*Object{2.5f}.as_number(), 2.5f);
    EXPECT_FALSE(Object{Name{"x"}}.as_number());
    EXPECT_FALSE((Object{ObjectId{1, 0}}.as_integer())); // accessors never follow references
}

TEST(Object, MutableAccessorsChangeTheValue) {
    Object o{Dictionary{}};
    auto d = o.as_dict_mut();
    ASSERT_TRUE(d);
    (*d)->set("K", Object{Array{}});
    auto a = (*d)->get_mut("K")->as_array_mut();
    ASSERT_TRUE(a);
    (*a)->items.push_back(Object{1});
    EXPECT_EQ((*o.as_dict())->get("K")->as_array().value()->items.size(), 1u);
}

TEST(Object, CopiesAreDeep) {
    Dictionary inner;
    inner.set("X", Object{1});
    Object a{Array{{Object{inner}}}};
    Object b = a;
    std::get<Dictionary>(std::get<Array>(b.value).items[0].value).set("X", Object{2});
    EXPECT_NE(a, b);
    EXPECT_EQ(*std::get<Dictionary>(std::get<Array>(a.value).items[0].value).get("X"), Object{1});
}

TEST(ObjectId, OrdersByNumberThenGenerationAndHashesDistinctly) {
    EXPECT_LT((ObjectId{1, 5}), (ObjectId{2, 0}));
    EXPECT_LT((ObjectId{2, 0}), (ObjectId{2, 1}));
    std::unordered_set<std::size_t> hashes;
    for (std::uint32_t n = 0; n < 100; ++n) {
        hashes.insert(ObjectIdHash{}(ObjectId{n, 0}));
        hashes.insert(ObjectIdHash{}(ObjectId{n, 1}));
    }
    EXPECT_EQ(hashes.size(), 200u);
}

// A chain 1 -> 2 -> … -> n of references ending in an integer at n + 1.
Document chain(std::uint32_t n) {
    Document doc;
    for (std::uint32_t i = 1; i <= n; ++i) {
        doc.set_object({i, 0}, Object{ObjectId{i + 1, 0}});
    }
    doc.set_object({n + 1, 0}, Object{42});
    return doc;
}

TEST(Document, DereferenceFollowsAtMost128Steps) {
    const Limits limits;
    ASSERT_EQ(limits.max_dereference_steps, 128u);
    {
        const Document doc = chain(127); // the reference given + 127 stored ones = 128 steps
        auto r = doc.dereference(Object{ObjectId{1, 0}});
        ASSERT_TRUE(r) << r.error().message();
        EXPECT_EQ(*r->object, Object{42});
        EXPECT_EQ(r->last_id, (ObjectId{128, 0}));
    }
    {
        const Document doc = chain(128);
        auto r = doc.dereference(Object{ObjectId{1, 0}});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().code, ObjectError::Code::ReferenceLimit);
        EXPECT_EQ(
            r.error().message(), "dereferencing object reached limit, may indicate a reference cycle");
    }
}

TEST(Document, DereferenceOfCyclesAndMissingObjectsFails) {
    Document doc;
    doc.set_object({1, 0}, Object{ObjectId{2, 0}});
    doc.set_object({2, 0}, Object{ObjectId{1, 0}});
    doc.set_object({3, 0}, Object{ObjectId{3, 0}});
    doc.set_object({4, 0}, Object{ObjectId{9, 0}});
    EXPECT_EQ(doc.get_object({1, 0}).error().code, ObjectError::Code::ReferenceLimit);
    EXPECT_EQ(doc.get_object({3, 0}).error().code, ObjectError::Code::ReferenceLimit);
    auto missing = doc.get_object({4, 0});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "object ID 9 0 not found");
    EXPECT_EQ(doc.get_object({7, 0}).error().message(), "object ID 7 0 not found");
    // A non-reference resolves to itself with no id.
    const Object plain{5};
    auto r = doc.dereference(plain);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->object, &plain);
    EXPECT_FALSE(r->last_id);
}

TEST(Document, CatalogNeedsARootReferenceToADictionary) {
    Document doc;
    EXPECT_EQ(doc.catalog().error().code, ObjectError::Code::DictKey);
    doc.trailer.set("Root", Object{Dictionary{}});
    EXPECT_EQ(doc.catalog().error().message(),
              "object has wrong type; expected type Reference but found type Dictionary");
    doc.trailer.set("Root", Object{ObjectId{1, 0}});
    EXPECT_EQ(doc.catalog().error().code, ObjectError::Code::ObjectNotFound);
    doc.set_object({1, 0}, Object{3});
    EXPECT_EQ(doc.catalog().error().code, ObjectError::Code::ObjectType);
    Dictionary catalog;
    catalog.set("Type", Object{Name{"Catalog"}});
    doc.set_object({1, 0}, Object{catalog});
    ASSERT_TRUE(doc.catalog());
    EXPECT_EQ(**doc.catalog(), catalog);
}

TEST(Document, NewIdsFollowMaxIdWhichMayRunAhead) {
    Document doc;
    doc.set_object({5, 0}, Object{1});
    EXPECT_EQ(doc.max_id, 5u);
    doc.set_object({3, 0}, Object{2}); // lower: max_id stays
    EXPECT_EQ(doc.max_id, 5u);
    doc.max_id = 10; // reserved ahead
    EXPECT_EQ(doc.add_object(Object{3}), (ObjectId{11, 0}));
    EXPECT_EQ(doc.new_object_id(), (ObjectId{12, 0}));
    EXPECT_EQ(doc.max_id, 12u);
    EXPECT_EQ(doc.objects.size(), 3u);
    EXPECT_TRUE(doc.remove_object({3, 0}));
    EXPECT_FALSE(doc.remove_object({3, 0}));
    EXPECT_EQ(doc.find({3, 0}), nullptr);
}

TEST(Document, IsEncryptedOnlyForAReferenceToADictionary) {
    Document doc;
    EXPECT_FALSE(doc.is_encrypted());
    doc.trailer.set("Encrypt", Object{Dictionary{}}); // direct: not recognised
    EXPECT_FALSE(doc.is_encrypted());
    doc.trailer.set("Encrypt", Object{ObjectId{4, 0}});
    EXPECT_FALSE(doc.is_encrypted()); // dangling
    doc.set_object({4, 0}, Object{Dictionary{}});
    EXPECT_TRUE(doc.is_encrypted());
}

TEST(Document, GetDictionaryMutFollowsReferences) {
    Document doc;
    doc.set_object({1, 0}, Object{ObjectId{2, 0}});
    doc.set_object({2, 0}, Object{Dictionary{}});
    auto d = doc.get_dictionary_mut({1, 0});
    ASSERT_TRUE(d);
    (*d)->set("K", Object{true});
    EXPECT_TRUE((*doc.get_dictionary({2, 0}))->has("K"));
}

TEST(ObjectError, MessagesOfEveryCode) {
    EXPECT_EQ(ObjectError::parse("bad").message(), "parse error: bad");
    EXPECT_EQ(ObjectError::decryption("x").message(), "decryption error: x");
    EXPECT_EQ(ObjectError::encryption("x").message(), "encryption error: x");
    EXPECT_EQ(ObjectError::decompress("x").message(), "decompression error: x");
    EXPECT_EQ(ObjectError::decode_limit(268435456).message(),
              "decompressed output exceeded the 268435456-byte limit");
    EXPECT_EQ(ObjectError::unsupported_filter("JBIG2Decode").message(),
              "unsupported filter: JBIG2Decode");
    EXPECT_EQ(ObjectError::write("Invalid binary mark").message(), "Invalid binary mark");
}

} // namespace
} // namespace quorvane::core::pdf
