// Pages imported from another document keep their annotations: a comment
// with its popup, links, a form field's widgets, an ink drawing. The result
// is saved and read back at object level, and checked by qpdf.
#include "core/src/object_io/object_io.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "platform/pdfium/tests/pdfium_api.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace quorvane::platform::pdfium::testing {
namespace {

using core::pdf::Dictionary;
using core::pdf::Object;
using core::pdf::ObjectId;
using quorvane::testing::PdfBuilder;
using quorvane::testing::qpdf_encrypt;
using quorvane::testing::qpdf_page_count;
using quorvane::testing::qpdf_problems;
using quorvane::testing::QpdfCipher;

// Three pages 1000, 2000 and 3000 wide. The first holds a comment (10) with
// its popup (11), a link to the second page (12), a link to the third
// through a go-to action (13), a widget (14) of the text field "name" (20),
// and an ink drawing (15); the second page holds the field's other widget
// (16). Appearances draw with the form's font (30).
std::string annotated_source() {
    PdfBuilder b;
    b.add(1,
          "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] /DA (/Helv 0 Tf 0 g) "
          "/DR << /Font << /Helv 30 0 R >> >> >> >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    const char* page = "<< /Type /Page /Parent 2 0 R /Resources << >> /Contents 6 0 R /MediaBox [0 0 ";
    b.add(3, std::string(page) + "1000 500] /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>");
    b.add(4, std::string(page) + "2000 500] /Annots [16 0 R] >>");
    b.add(5, std::string(page) + "3000 500] >>");
    b.add_stream(6, "<< >>", "0 0 1 rg 0 0 10 10 re f");
    b.add(10,
          "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (a note) /P 3 0 R "
          "/Popup 11 0 R /AP << /N 40 0 R >> >>");
    b.add(11, "<< /Type /Annot /Subtype /Popup /Rect [40 10 90 40] /Parent 10 0 R /P 3 0 R >>");
    b.add(12, "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] /Dest [4 0 R /XYZ 0 50 0] >>");
    b.add(13, "<< /Type /Annot /Subtype /Link /Rect [5 0 10 5] /A << /S /GoTo /D [5 0 R /Fit] >> >>");
    b.add(14,
          "<< /Type /Annot /Subtype /Widget /Rect [10 40 60 50] /Parent 20 0 R /P 3 0 R "
          "/AP << /N 41 0 R >> >>");
    b.add(15,
          "<< /Type /Annot /Subtype /Ink /Rect [0 0 50 50] /InkList [[1 1 20 20]] /P 3 0 R "
          "/AP << /N 42 0 R >> >>");
    b.add(16,
          "<< /Type /Annot /Subtype /Widget /Rect [10 40 60 50] /Parent 20 0 R /P 4 0 R "
          "/AP << /N 41 0 R >> >>");
    b.add(20, "<< /FT /Tx /T (name) /V (Ada) /Kids [14 0 R 16 0 R] >>");
    b.add(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const char* form = "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /Font << /Helv 30 0 R >> >> >>";
    b.add_stream(40, form, "0 0 1 RG 0 0 20 20 re S");
    b.add_stream(41, form, "BT /Helv 9 Tf 2 2 Td (Ada) Tj ET");
    b.add_stream(42, form, "1 0 0 RG 1 1 m 20 20 l S");
    return b.build("<< /Root 1 0 R >>");
}

// Two plain pages 100 and 200 wide, without annotations or form.
std::string plain_target() {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Resources << >> >>");
    b.add(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 50] /Resources << >> >>");
    return b.build("<< /Root 1 0 R >>");
}

// The saved file read back at object level.
struct Reread {
    core::pdf::Document doc;
    std::vector<ObjectId> pages;

    const Dictionary& dict(const Object& value) const {
        auto resolved = doc.dereference(value);
        EXPECT_TRUE(resolved.has_value());
        static const Dictionary empty;
        if (!resolved) {
            return empty;
        }
        if (auto d = resolved->object->as_dict()) {
            return **d;
        }
        if (auto s = resolved->object->as_stream()) {
            return (*s)->dict;
        }
        return empty;
    }

    std::vector<const Dictionary*> annotations(std::size_t page) const {
        return core::object_io::page_annotation_dictionaries(doc, pages.at(page));
    }

    // The annotation references of a page, by subtype (one of each expected).
    std::map<std::string, ObjectId> annotation_ids(std::size_t page) const {
        std::map<std::string, ObjectId> out;
        const Object* annots = dict(Object{pages.at(page)}).get("Annots");
        if (annots == nullptr) {
            return out;
        }
        auto array = doc.dereference(*annots);
        if (!array || !array->object->as_array()) {
            return out;
        }
        for (const Object& item : (*array->object->as_array())->items) {
            auto id = item.as_reference();
            EXPECT_TRUE(id.has_value()) << "annotations are objects of their own";
            if (!id) {
                continue;
            }
            const Object* subtype = dict(item).get("Subtype");
            std::string name = subtype && subtype->as_name() ? std::string(*subtype->as_name()) : "";
            out.emplace(name + (out.contains(name) ? "#2" : ""), *id);
        }
        return out;
    }

    std::optional<ObjectId> reference(ObjectId holder, std::string_view key) const {
        const Object* value = dict(Object{holder}).get(key);
        if (value == nullptr || !value->as_reference()) {
            return std::nullopt;
        }
        return *value->as_reference();
    }

    std::size_t objects_of_type(std::string_view type) const {
        return static_cast<std::size_t>(std::ranges::count_if(doc.objects, [&](const auto& entry) {
            auto d = entry.second.as_dict();
            if (!d) {
                return false;
            }
            const Object* t = (*d)->get("Type");
            return t && t->as_name() && *t->as_name() == type;
        }));
    }
};

Reread reread(const std::string& saved) {
    auto doc = core::object_io::load_object_document(
        std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()), std::nullopt);
    EXPECT_TRUE(doc.has_value());
    Reread out{.doc = doc ? std::move(doc->document) : core::pdf::Document{}, .pages = {}};
    auto pages = core::object_io::collect_page_tree_object_ids(out.doc);
    EXPECT_TRUE(pages.has_value());
    if (pages) {
        out.pages = *pages;
    }
    return out;
}

std::string imported(const std::string& source, std::vector<int> pages, int at, const char* password = nullptr) {
    Document dest(plain_target());
    Document src(source, password);
    EXPECT_NE(src.get(), nullptr);
    EXPECT_TRUE(api().FPDF_ImportPagesByIndex(
        dest.get(), src.get(), pages.data(), static_cast<unsigned long>(pages.size()), at));
    std::optional<std::string> saved = save(dest.get(), 0);
    EXPECT_TRUE(saved.has_value());
    return saved.value_or("");
}

TEST(AnnotationCopies, ACopiedPageKeepsItsCommentsDrawingsAndWidgets) {
    const std::string saved = imported(annotated_source(), {0}, 1);
    EXPECT_EQ(qpdf_problems(saved), "");
    ASSERT_EQ(qpdf_page_count(saved), 3);
    const Reread r = reread(saved);
    ASSERT_EQ(r.pages.size(), 3u);
    const ObjectId page = r.pages[1];

    // Both links lead to pages that were not copied: they stay behind.
    const std::map<std::string, ObjectId> ids = r.annotation_ids(1);
    std::vector<std::string> subtypes;
    for (const auto& [name, id] : ids) {
        subtypes.push_back(name);
    }
    EXPECT_EQ(subtypes, (std::vector<std::string>{"Ink", "Popup", "Text", "Widget"}));
    for (const auto& [name, id] : ids) {
        EXPECT_EQ(r.reference(id, "P"), page) << name;
    }
    // The comment and its popup point to each other's copies.
    EXPECT_EQ(r.reference(ids.at("Text"), "Popup"), ids.at("Popup"));
    EXPECT_EQ(r.reference(ids.at("Popup"), "Parent"), ids.at("Text"));
    // The appearances came along as streams.
    for (const char* name : {"Text", "Widget", "Ink"}) {
        const Object* ap = r.dict(Object{ids.at(name)}).get("AP");
        ASSERT_NE(ap, nullptr) << name;
        const Object* normal = r.dict(*ap).get("N");
        ASSERT_NE(normal, nullptr) << name;
        auto stream = r.doc.dereference(*normal);
        ASSERT_TRUE(stream.has_value());
        EXPECT_TRUE(stream->object->as_stream().has_value()) << name;
    }
    // The widget keeps its field, which lists only the copied widget and
    // joined the target's form, with the source form's resources.
    const std::optional<ObjectId> field = r.reference(ids.at("Widget"), "Parent");
    ASSERT_TRUE(field.has_value());
    const Dictionary& f = r.dict(Object{*field});
    ASSERT_NE(f.get("T"), nullptr);
    EXPECT_EQ((*f.get("T")->as_string())->bytes, "name");
    EXPECT_EQ((*f.get("V")->as_string())->bytes, "Ada");
    ASSERT_NE(f.get("Kids"), nullptr);
    const auto& kids = (*r.doc.dereference(*f.get("Kids"))->object->as_array())->items;
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(*kids[0].as_reference(), ids.at("Widget"));
    const Dictionary& catalog = **r.doc.catalog();
    ASSERT_NE(catalog.get("AcroForm"), nullptr);
    const Dictionary& form = r.dict(*catalog.get("AcroForm"));
    ASSERT_NE(form.get("Fields"), nullptr);
    const auto& fields = (*r.doc.dereference(*form.get("Fields"))->object->as_array())->items;
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(*fields[0].as_reference(), *field);
    EXPECT_NE(form.get("DR"), nullptr);
    EXPECT_NE(form.get("DA"), nullptr);
    // Nothing of the pages left behind came along.
    EXPECT_EQ(r.objects_of_type("Page"), 3u);
    EXPECT_EQ(r.objects_of_type("Pages"), 1u);
    // The target's own pages are untouched.
    EXPECT_TRUE(r.annotations(0).empty());
    EXPECT_TRUE(r.annotations(2).empty());
}

TEST(AnnotationCopies, ALinkToACopiedPageLeadsToItsCopy) {
    const std::string saved = imported(annotated_source(), {0, 1}, 0);
    EXPECT_EQ(qpdf_problems(saved), "");
    const Reread r = reread(saved);
    ASSERT_EQ(r.pages.size(), 4u);
    const std::map<std::string, ObjectId> ids = r.annotation_ids(0);
    // The link to the second page came along; the one to the third did not.
    ASSERT_TRUE(ids.contains("Link"));
    EXPECT_FALSE(ids.contains("Link#2"));
    const Object* dest = r.dict(Object{ids.at("Link")}).get("Dest");
    ASSERT_NE(dest, nullptr);
    const auto& items = (*r.doc.dereference(*dest)->object->as_array())->items;
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(*items[0].as_reference(), r.pages[1]);
    EXPECT_EQ(*items[1].as_name(), "XYZ");

    // The field reaches both copied widgets and joins the form once.
    const std::map<std::string, ObjectId> second = r.annotation_ids(1);
    ASSERT_TRUE(second.contains("Widget"));
    EXPECT_EQ(r.reference(second.at("Widget"), "P"), r.pages[1]);
    const std::optional<ObjectId> field = r.reference(ids.at("Widget"), "Parent");
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(r.reference(second.at("Widget"), "Parent"), field);
    const auto& kids = (*r.doc.dereference(*r.dict(Object{*field}).get("Kids"))->object->as_array())->items;
    EXPECT_EQ(kids.size(), 2u);
    const Dictionary& form = r.dict(*(**r.doc.catalog()).get("AcroForm"));
    EXPECT_EQ((*r.doc.dereference(*form.get("Fields"))->object->as_array())->items.size(), 1u);
}

TEST(AnnotationCopies, APageCopiedTwiceGetsAnnotationsOfItsOwn) {
    const std::string saved = imported(annotated_source(), {0, 0}, 2);
    EXPECT_EQ(qpdf_problems(saved), "");
    const Reread r = reread(saved);
    ASSERT_EQ(r.pages.size(), 4u);
    const std::map<std::string, ObjectId> first = r.annotation_ids(2);
    const std::map<std::string, ObjectId> second = r.annotation_ids(3);
    ASSERT_TRUE(first.contains("Text"));
    ASSERT_TRUE(second.contains("Text"));
    EXPECT_NE(first.at("Text"), second.at("Text"));
    EXPECT_EQ(r.reference(second.at("Text"), "P"), r.pages[3]);
    EXPECT_EQ(r.reference(second.at("Text"), "Popup"), second.at("Popup"));
    EXPECT_EQ(r.reference(second.at("Popup"), "Parent"), second.at("Text"));
}

TEST(AnnotationCopies, TheEngineSeesTheCopiedAnnotations) {
    Document dest(plain_target());
    Document src(annotated_source());
    const int first[] = {0};
    ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), first, 1, 2));
    Page page(dest.get(), 2);
    ASSERT_NE(page.get(), nullptr);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(page.get()), 4);
    EXPECT_EQ(api().FPDF_GetPageCount(src.get()), 3) << "the source is not changed";
    Page source_page(src.get(), 0);
    EXPECT_EQ(api().FPDFPage_GetAnnotCount(source_page.get()), 6);
}

// One source page whose /Annots is `annots`; object 10 is a square
// annotation whose appearance names a missing object.
std::string page_with_annotations(const std::string& annots) {
    PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1000 500] /Resources << >> /Annots " + annots + " >>");
    b.add(10, "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /AP << /N 99 0 R >> /P 3 0 R >>");
    return b.build("<< /Root 1 0 R >>");
}

TEST(AnnotationCopies, OddAnnotationListsAreCopiedAsFarAsTheyGo) {
    struct Case {
        const char* name;
        std::string annots;
        std::vector<std::string> subtypes; // of the copy, in order
    };
    const Case cases[] = {
        {"not an array", "(none)", {}},
        {"nulls, numbers and a missing object skipped", "[null 5 10 0 R 77 0 R]", {"Square"}},
        {"a dictionary written in the list", "[<< /Subtype /Circle /Rect [1 1 5 5] /P 3 0 R >> 10 0 R]",
         {"Circle", "Square"}},
        {"an annotation listed twice is copied once", "[10 0 R 10 0 R]", {"Square"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = imported(page_with_annotations(c.annots), {0}, 0);
        EXPECT_EQ(qpdf_problems(saved), "");
        const Reread r = reread(saved);
        ASSERT_EQ(r.pages.size(), 3u);
        std::vector<std::string> subtypes;
        for (const Dictionary* annot : r.annotations(0)) {
            subtypes.emplace_back(*annot->get("Subtype")->as_name());
            const Object* page = annot->get("P");
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(*page->as_reference(), r.pages[0]);
            // The appearance that named nothing is left out, not made null.
            EXPECT_EQ(annot->get("AP") == nullptr || r.dict(*annot->get("AP")).get("N") == nullptr, true);
        }
        EXPECT_EQ(subtypes, c.subtypes);
    }
}

TEST(AnnotationCopies, AFieldNamedLikeOneOfTheTargetsIsRenamed) {
    Document dest(plain_target());
    Document src(annotated_source());
    const int first[] = {0};
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(api().FPDF_ImportPagesByIndex(dest.get(), src.get(), first, 1, 0));
    }
    const std::optional<std::string> saved = save(dest.get(), 0);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(qpdf_problems(*saved), "");
    const Reread r = reread(*saved);
    const Dictionary& form = r.dict(*(**r.doc.catalog()).get("AcroForm"));
    std::vector<std::string> names;
    for (const Object& field : (*r.doc.dereference(*form.get("Fields"))->object->as_array())->items) {
        names.push_back((*r.dict(field).get("T")->as_string())->bytes);
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"name", "name_2", "name_3"}));
}

TEST(AnnotationCopies, AnEncryptedSourceGivesReadableAnnotations) {
    const std::string source = qpdf_encrypt(annotated_source(), "u", "o", {}, QpdfCipher::Aes256);
    const std::string saved = imported(source, {0}, 0, "u");
    EXPECT_EQ(qpdf_problems(saved), "");
    const Reread r = reread(saved);
    const std::map<std::string, ObjectId> ids = r.annotation_ids(0);
    ASSERT_TRUE(ids.contains("Text"));
    const Object* contents = r.dict(Object{ids.at("Text")}).get("Contents");
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ((*contents->as_string())->bytes, "a note");
}

} // namespace
} // namespace quorvane::platform::pdfium::testing
