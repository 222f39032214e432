#include "core/src/form_data/object_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::core::form_data {
namespace {

struct Parsed {
    std::expected<PdfTextObject, error::CoreError> object;
    std::size_t position;
};

Parsed parse(std::string_view text, bool allow_reference = false) {
    PdfTextCursor cursor{{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0};
    auto object = allow_reference ? parse_pdf_value_or_reference(cursor, 0)
                                  : parse_pdf_object_text(cursor, 0);
    return {std::move(object), cursor.position};
}

PdfTextObject string(std::string bytes) {
    return PdfTextObject{PdfTextString{std::move(bytes)}};
}
PdfTextObject number(double v) {
    return PdfTextObject{PdfTextNumber{v}};
}

TEST(PdfObjectText, Values) {
    const struct {
        std::string_view text;
        PdfTextObject expected;
        std::size_t position;
    } cases[] = {
        {"(a(b)c)", string("a(b)c"), 7},
        {"(\\101\\n\\(\\\\)", string("A\n(\\"), 12},
        {"(line\\\ncontinued)", string("linecontinued"), 17},
        {"(x\\\r\ny)", string("xy"), 7},
        {"(\\0530)", string("+0"), 7},
        {"(\\777)", string("\xFF"), 6},
        {"<4 8 6>", string("\x48\x60"), 7},
        {"<>", string(""), 2},
        {"/A#20B", PdfTextObject{PdfTextName{"A B"}}, 6},
        {"/A#2", PdfTextObject{PdfTextName{"A#2"}}, 4},
        {"/", PdfTextObject{PdfTextName{""}}, 1},
        {"-.5", number(-0.5), 3},
        {"+12", number(12), 3},
        {"1e5", number(1), 1},
        {"  % comment\n true]", PdfTextObject{PdfTextBool{1}}, 17},
        {"false", PdfTextObject{PdfTextBool{0}}, 5},
        {"null", PdfTextObject{PdfTextNull{}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = parse(c.text);
        ASSERT_TRUE(p.object) << error::to_string(p.object.error());
        EXPECT_EQ(*p.object, c.expected);
        EXPECT_EQ(p.position, c.position);
    }
}

TEST(PdfObjectText, ArraysReferencesAndDictionaries) {
    const Parsed refs = parse("[1 0 R 2 1 0 2]");
    ASSERT_TRUE(refs.object);
    const PdfTextArray& items = std::get<PdfTextArray>(refs.object->value);
    ASSERT_EQ(items.items.size(), 5U);
    EXPECT_EQ(items.items[0], (PdfTextObject{PdfTextReference{1, 0}}));
    EXPECT_EQ(items.items[1], number(2));
    EXPECT_EQ(items.items[4], number(2));

    const Parsed dict = parse("<< /K 1 /K (two) /R 4294967295 65535 R >>");
    ASSERT_TRUE(dict.object);
    const PdfTextDictionary& d = std::get<PdfTextDictionary>(dict.object->value);
    EXPECT_EQ(d.entries.size(), 3U);
    EXPECT_EQ(*d.find("K"), string("two"));
    EXPECT_EQ(*d.find("R"), (PdfTextObject{PdfTextReference{4294967295U, 65535}}));
    EXPECT_EQ(d.find("X"), nullptr);

    // A reference is read only inside arrays and dictionaries.
    const Parsed top = parse("1 0 R");
    ASSERT_TRUE(top.object);
    EXPECT_EQ(*top.object, number(1));
    const Parsed value = parse("1 0 R", true);
    ASSERT_TRUE(value.object);
    EXPECT_EQ(*value.object, (PdfTextObject{PdfTextReference{1, 0}}));
}

TEST(PdfObjectText, Failures) {
    const struct {
        std::string_view text;
        std::string_view message;
    } cases[] = {
        {"(abc\\", "chaîne non fermée"},
        {"(abc", "chaîne non fermée"},
        {"<48G>", "chiffre hexadécimal attendu"},
        {"<48", "chaîne hexadécimale non fermée"},
        {"[1 2", "tableau non fermé"},
        {"[1 % to the end", "tableau non fermé"},
        {"<< /K 1", "dictionnaire non fermé"},
        {"<< 5 1 >>", "nom de clé attendu"},
        {"<< /K 1 > >>", "nom de clé attendu"},
        {"[4294967296 0 R]", "référence invalide"},
        {"[1 65536 R]", "référence invalide"},
        {"truex", "objet inconnu"},
        {"}", "objet inconnu"},
        {"1.2.3", "nombre invalide"},
        {"-", "nombre invalide"},
        {"   % only a comment", "objet attendu, fin du fichier trouvée"},
        {"", "objet attendu, fin du fichier trouvée"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = parse(c.text);
        ASSERT_FALSE(p.object);
        EXPECT_EQ(
            error::to_string(p.object.error()),
            "paramètre invalide : fichier FDF illisible : " + std::string(c.message));
    }
}

TEST(PdfObjectText, NestingLimit) {
    const std::string inside = std::string(65, '[') + std::string(65, ']');
    EXPECT_TRUE(parse(inside).object);
    const std::string deeper = std::string(66, '[') + std::string(66, ']');
    const Parsed p = parse(deeper);
    ASSERT_FALSE(p.object);
    EXPECT_EQ(
        error::to_string(p.object.error()),
        "paramètre invalide : fichier FDF illisible : objets trop imbriqués");
}

TEST(PdfObjectText, UnsignedTokensAndKeywords) {
    std::string text = " % c\n 0123456789 12345678901";
    PdfTextCursor cursor{{reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, 0};
    const auto first = read_pdf_unsigned_token(cursor);
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.second, 123456789U);
    const auto second = read_pdf_unsigned_token(cursor);
    EXPECT_FALSE(second.first); // eleven digits
    EXPECT_EQ(cursor.position, text.find("12345678901"));

    std::string words = "trailer<<";
    PdfTextCursor w{{reinterpret_cast<const std::uint8_t*>(words.data()), words.size()}, 0};
    EXPECT_FALSE(match_pdf_keyword(w, "trail"));
    EXPECT_EQ(w.position, 0U);
    EXPECT_TRUE(match_pdf_keyword(w, "trailer"));
    EXPECT_EQ(w.position, 7U);
}

} // namespace
} // namespace quorvane::core::form_data
