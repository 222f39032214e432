// Image edits written into generated documents and read back by independent
// readers: qpdf checks every written file, the rendering engine shows the
// image where it was put and the rest of the page unchanged.
#include "core/src/image_edit/write.hpp"

#include "core/src/engine/page_queries.hpp"
#include "core/src/image_edit/page_scan.hpp"
#include "core/src/navigation/unit_square_bounds.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/objects/apply.hpp"
#include "core/src/pdf/filters.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/tests/document/document_test_support.hpp"
#include "core/tests/support/pdf_builder.hpp"
#include "tests/support/qpdf_peer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace quorvane::core::image_edit {
namespace write_test {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb green{0, 255, 0};

std::string red_pixels() {
    std::string data;
    for (int i = 0; i < 4; ++i) {
        data += std::string("\xFF\x00\x00", 3);
    }
    return data;
}

// A 300 × 300 page: the 2 × 2 red image /Im1 drawn at (50, 50) 100 units
// wide, a blue square at (130, 130) 50 wide that overlaps it, painted after.
std::string image_page(std::string content = "q 100 0 0 100 50 50 cm /Im1 Do Q\n0 0 1 rg 130 130 50 50 re f\n") {
    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", content);
    b.add_stream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", red_pixels());
    return b.build("<< /Root 1 0 R >>");
}

struct Written {
    std::string file;
    ImageEditOutcome outcome{};
    bool written = false;
};

std::span<const std::uint8_t> span_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

pdf::Document parse(const std::string& s) {
    auto parsed = pdf::parse_document(span_of(s));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : pdf::Document{};
}

std::vector<pdf::ObjectId> pages_of(const pdf::Document& document) {
    return object_io::collect_page_tree_object_ids(document).value_or(std::vector<pdf::ObjectId>{});
}

std::expected<Written, error::CoreError>
edit(const std::string& pdf, std::vector<ImageEditOp> ops, std::uint64_t object = 0, std::uint64_t page = 0, bool keep = false) {
    const pdf::Document view = parse(pdf);
    const auto pages = pages_of(view);
    auto result = objects::write_image_edit_to_bytes(span_of(pdf), view, nullptr, pages, page, object, ops, keep);
    if (!result) {
        return std::unexpected(result.error());
    }
    return Written{std::string(result->bytes.begin(), result->bytes.end()), result->outcome, result->written};
}

Written edit_ok(const std::string& pdf, std::vector<ImageEditOp> ops, std::uint64_t object = 0, std::uint64_t page = 0) {
    auto written = edit(pdf, std::move(ops), object, page);
    EXPECT_TRUE(written.has_value()) << (written ? std::string() : error::to_string(written.error()));
    if (!written) {
        return {};
    }
    EXPECT_TRUE(written->file.starts_with(pdf)); // one incremental update after the old bytes
    EXPECT_EQ(quorvane::testing::qpdf_problems(written->file), "");
    return *written;
}

engine::RenderedRegion render(const std::string& pdf, std::uint64_t page = 0) {
    document::OpenDocument doc = quorvane::testing::handle_over(pdf);
    auto image = engine::render_page_bitmap(doc, page, 300);
    EXPECT_TRUE(image.has_value());
    return image ? *image : engine::RenderedRegion{};
}

// The colour at user point (x, y) of a 300 × 300 page rendered 300 wide.
Rgb at(const engine::RenderedRegion& region, float x, float y) {
    const auto px = static_cast<std::size_t>(x);
    const auto py = static_cast<std::size_t>(300 - y);
    if (region.width != 300 || py >= region.height) {
        return {1, 2, 3};
    }
    const std::size_t i = (py * region.width + px) * 4;
    return {region.pixels[i], region.pixels[i + 1], region.pixels[i + 2]};
}

// Pixels that differ between the two renderings all lie inside `boxes` (user
// space, widened by 2 pixels); and some differ.
void expect_changes_only_inside(const std::string& before, const std::string& after, std::vector<Bounds> boxes) {
    const auto a = render(before);
    const auto b = render(after);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    std::size_t changed = 0;
    std::size_t outside = 0;
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            if (std::equal(a.pixels.begin() + i, a.pixels.begin() + i + 4, b.pixels.begin() + i)) {
                continue;
            }
            ++changed;
            const float ux = static_cast<float>(x);
            const float uy = 300.0F - static_cast<float>(y);
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Bounds& box) {
                return ux >= box[0] - 2 && ux <= box[2] + 2 && uy >= box[1] - 2 && uy <= box[3] + 2;
            });
            outside += inside ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 0U);
    EXPECT_EQ(outside, 0U);
}

std::string last_section(const std::string& file, const std::string& original) {
    return file.substr(original.size());
}

std::string decoded(const pdf::Document& document, pdf::ObjectId id) {
    const auto object = document.get_object(id);
    if (!object || !(*object)->as_stream()) {
        return {};
    }
    return pdf::decode_stream(document, **(*object)->as_stream(), 1U << 24U).value_or("");
}

// View matrix of a user-space placement on a 300 × 300 page.
Matrix view_of(Matrix user) {
    return {user[0], -user[1], user[2], -user[3], user[4], 300 - user[5]};
}

TEST(ImageEditWrite, MoveShowsTheImageAtItsNewPlaceAndNothingElseChanges) {
    const std::string pdf = image_page();
    const Written w = edit_ok(pdf, {PlaceOp{view_of({100, 0, 0, 100, 20, 180})}});
    EXPECT_TRUE(w.written);
    EXPECT_TRUE(w.outcome.changed);
    EXPECT_EQ(w.outcome.bounds_before, (Bounds{50, 150, 150, 250}));
    EXPECT_EQ(w.outcome.bounds_after, (Bounds{20, 20, 120, 120}));
    const auto after = render(w.file);
    EXPECT_EQ(at(after, 70, 70), white);
    EXPECT_EQ(at(after, 70, 230), red);
    EXPECT_EQ(at(after, 160, 160), blue);
    expect_changes_only_inside(pdf, w.file, {{50, 50, 150, 150}, {20, 180, 120, 280}});
    // Written as the program's own block in place of the old operator.
    const pdf::Document reread = parse(w.file);
    const std::string content = decoded(reread, {4, 0});
    EXPECT_NE(content.find("/TavikImage BMC\nq\n1 0 0 1 -0.3 1.3 cm\n/Im1 Do\nQ\nEMC\n"), std::string::npos) << content;
    // Read again, the block is one image at its new place.
    const auto set = collect_page_objects(reread, {3, 0}, {{0, 0, 300, 300}, 1, 0});
    ASSERT_TRUE(set.has_value());
    ASSERT_TRUE(set->images[0].has_value());
    const Matrix expected{100, 0, 0, 100, 20, 180};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(set->images[0]->matrix[i], expected[i], 1e-3) << i;
    }
}

TEST(ImageEditWrite, CropOpacityAndAlternateTextOfOwnBlockReadBack) {
    const std::string pdf = image_page();
    const Written w = edit_ok(
        pdf,
        {CropOp{1, {0, 0, 0.5F, 1}}, OpacityOp{0.5F}, AltTextOp{std::string("  é ")}});
    EXPECT_EQ(w.outcome.bounds_after, (Bounds{50, 150, 100, 250}));
    const auto after = render(w.file);
    EXPECT_EQ(at(after, 120, 60), white); // the cropped right half
    const Rgb half = at(after, 70, 60);
    EXPECT_EQ(half[0], 255);
    EXPECT_NEAR(half[1], 128, 3);
    const std::string section = last_section(w.file, pdf);
    const pdf::Document reread = parse(w.file);
    const std::string content = decoded(reread, {4, 0});
    // The hexadecimal string closes before the dictionary does.
    EXPECT_NE(content.find("/TavikImage <</Alt <FEFF00E9>>> BDC\n"), std::string::npos) << content;
    EXPECT_NE(content.find("0 0 0.5 1 re\nW n\n"), std::string::npos) << content;
    const auto set = collect_page_objects(reread, {3, 0}, {{0, 0, 300, 300}, 1, 0});
    ASSERT_TRUE(set.has_value());
    const PageImageUse& use = *set->images[0];
    EXPECT_TRUE(use.cropped);
    EXPECT_EQ(use.crop, (Bounds{0, 0, 0.5F, 1}));
    EXPECT_TRUE(use.gstate_opacity);
    EXPECT_FLOAT_EQ(use.gstate_opacity_value, 0.5F);
    EXPECT_EQ(use.alt_text, std::optional<std::string>("é"));
    // The same state asked again writes nothing.
    auto again = edit(w.file, {CropOp{1, {0, 0, 0.5F, 1}}, OpacityOp{0.5F}});
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->written);
    EXPECT_EQ(again->file, w.file);
}

TEST(ImageEditWrite, DeleteRemovesOnlyTheImage) {
    const std::string pdf = image_page();
    const Written w = edit_ok(pdf, {DeleteOp{}, ReorderOp{ReorderKind::Front}});
    EXPECT_EQ(w.outcome.bounds_after, w.outcome.bounds_before);
    const auto after = render(w.file);
    EXPECT_EQ(at(after, 70, 70), white);
    EXPECT_EQ(at(after, 160, 160), blue);
    expect_changes_only_inside(pdf, w.file, {{50, 50, 150, 150}});
    const pdf::Document reread = parse(w.file);
    EXPECT_EQ(decoded(reread, {4, 0}).find("Im1"), std::string::npos);
}

TEST(ImageEditWrite, FrontAndBackChangeWhatIsPaintedOnTop) {
    const std::string pdf = image_page();
    EXPECT_EQ(at(render(pdf), 140, 140), blue);
    const Written front = edit_ok(pdf, {ReorderOp{ReorderKind::Front}});
    EXPECT_EQ(at(render(front.file), 140, 140), red);
    EXPECT_EQ(at(render(front.file), 170, 170), blue);
    expect_changes_only_inside(pdf, front.file, {{130, 130, 150, 150}});
    // And back behind everything: painted first, under the square again.
    const Written back = edit_ok(front.file, {ReorderOp{ReorderKind::Back}}, 1);
    EXPECT_EQ(at(render(back.file), 140, 140), blue);
    EXPECT_EQ(at(render(back.file), 60, 60), red);
    const pdf::Document reread = parse(back.file);
    const auto pages = pages_of(reread);
    const std::string first = decoded(reread, *(*reread.get_dictionary(pages[0]))->get("Contents")->as_array().value()->items[0].as_reference());
    // Moved under everything inside a group of its own.
    EXPECT_TRUE(first.starts_with("%TavikFond\n\nq\n/TavikImage BMC\n")) << first;
}

TEST(ImageEditWrite, ForwardAndBackwardStepOverTheOverlappingNeighbour) {
    const std::string pdf = image_page();
    const Written forward = edit_ok(pdf, {ReorderOp{ReorderKind::Forward}});
    EXPECT_EQ(at(render(forward.file), 140, 140), red);
    // Topmost now: a further Forward finds no neighbour and writes nothing.
    auto again = edit(forward.file, {ReorderOp{ReorderKind::Forward}}, 1);
    ASSERT_TRUE(again.has_value()) << error::to_string(again.error());
    EXPECT_FALSE(again->written);
    const Written backward = edit_ok(forward.file, {ReorderOp{ReorderKind::Backward}}, 1);
    EXPECT_EQ(at(render(backward.file), 140, 140), blue);
}

TEST(ImageEditWrite, ReplacedPixelsAreFittedIntoTheOldPlace) {
    const std::string pdf = image_page();
    auto image = std::make_shared<DecodedImage>();
    image->width = 4;
    image->height = 1;
    for (int i = 0; i < 4; ++i) {
        image->pixels.insert(image->pixels.end(), {0, 255, 0, 255});
    }
    const Written w = edit_ok(pdf, {ReplaceOp{image}});
    // 100 wide, 25 high, centred vertically in the old square.
    EXPECT_EQ(w.outcome.bounds_after, (Bounds{50, 187.5F, 150, 212.5F}));
    const auto after = render(w.file);
    EXPECT_EQ(at(after, 70, 100), green);
    EXPECT_EQ(at(after, 70, 60), white);
    EXPECT_EQ(at(after, 70, 140), white);
    expect_changes_only_inside(pdf, w.file, {{50, 50, 150, 150}});
    const pdf::Document reread = parse(w.file);
    EXPECT_TRUE(reread.find({5, 0}) != nullptr); // the old image stays for other users
}

TEST(ImageEditWrite, DownscaledPixelsKeepPlacementAndCropExactly) {
    const std::string pdf = image_page();
    const Written cropped = edit_ok(pdf, {CropOp{1, {0.25F, 0, 1, 1}}});
    auto image = std::make_shared<DecodedImage>();
    image->width = 4;
    image->height = 1;
    image->pixels.assign(16, 255);
    auto kept = edit(cropped.file, {ReplaceOp{image}, DownscaleOp{72}}, 0, 0, true);
    ASSERT_TRUE(kept.has_value()) << error::to_string(kept.error());
    EXPECT_TRUE(kept->written);
    EXPECT_EQ(kept->outcome.bounds_after, kept->outcome.bounds_before);
    EXPECT_EQ(kept->outcome.bounds_after, (Bounds{75, 150, 150, 250})); // the visible part
    const pdf::Document reread = parse(kept->file);
    const auto set = collect_page_objects(reread, {3, 0}, {{0, 0, 300, 300}, 1, 0});
    ASSERT_TRUE(set.has_value());
    const PageImageUse& use = *set->images[0];
    EXPECT_TRUE(use.cropped);
    EXPECT_EQ(use.crop, (Bounds{0.25F, 0, 1, 1}));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(use.matrix[i], (Matrix{100, 0, 0, 100, 50, 50})[i], 1e-3) << i;
    }
    EXPECT_NE(use.xobject, std::optional<pdf::ObjectId>(pdf::ObjectId{5, 0})); // new pixels
}

TEST(ImageEditWrite, SharedImageEditedOnOnePageOnly) {
    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 /Resources << /XObject << /Im1 5 0 R >> >> /MediaBox [0 0 300 300] >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "q 100 0 0 100 50 50 cm /Im1 Do Q\n");
    b.add_stream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", red_pixels());
    b.add(6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R >>");
    const std::string pdf = b.build("<< /Root 1 0 R >>");
    const Written w = edit_ok(pdf, {PlaceOp{view_of({100, 0, 0, 100, 150, 150})}}, 0, 1);
    EXPECT_EQ(at(render(w.file, 1), 200, 200), red);
    EXPECT_EQ(at(render(w.file, 1), 100, 100), white);
    const auto untouched_before = render(pdf, 0);
    const auto untouched_after = render(w.file, 0);
    EXPECT_EQ(untouched_before.pixels, untouched_after.pixels);
    const pdf::Document reread = parse(w.file);
    EXPECT_EQ(decoded(reread, {4, 0}), "q 100 0 0 100 50 50 cm /Im1 Do Q\n"); // shared stream kept
}

TEST(ImageEditWrite, InlineImageIsMovedWithItsData) {
    const std::string pdf = image_page(
        "q 100 0 0 100 50 50 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID\n" + red_pixels() + "\nEI Q\n");
    const Written w = edit_ok(pdf, {PlaceOp{view_of({100, 0, 0, 100, 180, 180})}});
    const auto after = render(w.file);
    EXPECT_EQ(at(after, 230, 230), red);
    EXPECT_EQ(at(after, 100, 100), white);
    expect_changes_only_inside(pdf, w.file, {{50, 50, 150, 150}, {180, 180, 280, 280}});
}

TEST(ImageEditWrite, AlternateTextReachesTheStructureElement) {
    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 8 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /StructParents 0 /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "/Figure <</MCID 0>> BDC q 100 0 0 100 50 50 cm /Im1 Do Q EMC\n");
    b.add_stream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", red_pixels());
    b.add(8, "<< /Type /StructTreeRoot /K 10 0 R /ParentTree 9 0 R >>");
    b.add(9, "<< /Nums [0 [10 0 R]] >>");
    b.add(10, "<< /Type /StructElem /S /Figure /P 8 0 R /Alt (Ancien) /K 0 >>");
    const std::string pdf = b.build("<< /Root 1 0 R >>");
    const pdf::Document view = parse(pdf);
    const auto set = collect_page_objects(view, {3, 0}, {{0, 0, 300, 300}, 1, 0});
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->images[0]->alt_text, std::optional<std::string>("Ancien"));

    const Written w = edit_ok(pdf, {AltTextOp{std::string("Nouveau")}});
    const pdf::Document reread = parse(w.file);
    EXPECT_EQ(read_structure_alt_text(reread, {10, 0}), std::optional<std::string>("Nouveau"));
    EXPECT_NE(decoded(reread, {4, 0}).find("/TavikImage <</Alt <FEFF004E006F00750076006500610075>>> BDC"), std::string::npos);

    // Equal to the current text: nothing written at all.
    auto same = edit(pdf, {AltTextOp{std::string(" Ancien ")}});
    ASSERT_TRUE(same.has_value());
    EXPECT_FALSE(same->written);
    // Only spaces: the alternate text is removed.
    const Written removed = edit_ok(pdf, {AltTextOp{std::string("   ")}});
    EXPECT_EQ(read_structure_alt_text(parse(removed.file), {10, 0}), std::nullopt);
    EXPECT_EQ((*parse(removed.file).get_dictionary({10, 0}))->get("Alt"), nullptr);
}

struct RefusalCase {
    const char* name;
    std::vector<ImageEditOp> ops;
    std::uint64_t object;
    std::string message; // empty: accepted
};

TEST(ImageEditWrite, OperationValuesAreCheckedBeforeAnythingIsWritten) {
    const std::string pdf = image_page();
    const std::vector<RefusalCase> cases = {
        {"past the objects", {}, 9, "paramètre invalide : image introuvable"},
        {"not an image", {}, 1, "paramètre invalide : image introuvable"},
        {"determinant 1e-10", {PlaceOp{{1e-5F, 0, 0, 1e-5F, 10, 10}}}, 0,
         "paramètre invalide : placement d'image invalide"},
        {"determinant 2e-9 is accepted", {PlaceOp{{2e-5F, 0, 0, 1e-4F, 10, 10}}}, 0, ""},
        {"infinite coefficient", {PlaceOp{{INFINITY, 0, 0, 1, 0, 0}}}, 0,
         "paramètre invalide : placement d'image invalide"},
        {"narrow crop", {CropOp{1, {0.2F, 0.2F, 0.2005F, 0.8F}}}, 0, "paramètre invalide : recadrage vide"},
        {"NaN crop", {CropOp{1, {NAN, 0, 1, 1}}}, 0, "paramètre invalide : recadrage vide"},
        {"NaN opacity", {OpacityOp{NAN}}, 0, "paramètre invalide : opacité invalide"},
        {"opacity 1.5 is clamped", {OpacityOp{1.5F}}, 0, ""},
    };
    for (const RefusalCase& c : cases) {
        auto result = edit(pdf, c.ops, c.object);
        if (c.message.empty()) {
            EXPECT_TRUE(result.has_value()) << c.name;
        } else {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(error::to_string(result.error()), c.message) << c.name;
        }
    }
}

TEST(ImageEditWrite, CropsThatCoverTheWholeImageSwitchTheCropOff) {
    const std::string pdf = image_page();
    for (const Bounds whole : {Bounds{0, 0, 1, 1}, Bounds{0.0005F, 0, 0.9995F, 1}}) {
        auto result = edit(pdf, {CropOp{1, whole}});
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->written);
        EXPECT_FALSE(result->outcome.changed);
        EXPECT_EQ(result->outcome.bounds_after, (Bounds{50, 150, 150, 250}));
    }
}

TEST(ImageEditWrite, ImagesThatCannotBeRewrittenAreRefused) {
    struct Case {
        const char* name;
        std::string content;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"inside a text object", "BT q 100 0 0 100 50 50 cm /Im1 Do Q ET\n",
         "cette image ne peut pas être modifiée : image peinte dans un bloc de texte BT … ET"},
        {"no area", "q 0 0 0 0 50 50 cm /Im1 Do Q\n",
         "cette image ne peut pas être modifiée : image sans surface ou de taille inconnue"},
    };
    for (const Case& c : cases) {
        auto result = edit(image_page(c.content), {PlaceOp{view_of({10, 0, 0, 10, 0, 0})}});
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(error::to_string(result.error()), c.message) << c.name;
    }
}

TEST(ImageEditWrite, ImageOfAFormDrawnTwiceIsRefused) {
    testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /Fm 6 0 R >> >> /Contents 4 0 R >>");
    b.add_stream(4, "<< >>", "/Fm Do q 1 0 0 1 150 0 cm /Fm Do Q\n");
    b.add_stream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", red_pixels());
    b.add_stream(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /XObject << /Im1 5 0 R >> >> >>", "q 100 0 0 100 10 10 cm /Im1 Do Q");
    const std::string pdf = b.build("<< /Root 1 0 R >>");
    const pdf::Document view = parse(pdf);
    const auto set = collect_page_objects(view, {3, 0}, {{0, 0, 300, 300}, 1, 0});
    ASSERT_TRUE(set.has_value());
    ASSERT_EQ(set->objects.size(), 2U);
    EXPECT_EQ(set->objects[1].matrix, (Matrix{100, 0, 0, 100, 160, 10}));
    auto result = edit(pdf, {DeleteOp{}}, 1);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(
        error::to_string(result.error()),
        "cette image ne peut pas être modifiée : image d'un XObject de formulaire dessiné plusieurs fois");
}

TEST(ImageEditWrite, NewImagesArePaintedOnTopFromPixelsOrAPastedXObject) {
    const std::string pdf = image_page();
    const pdf::Document view = parse(pdf);
    const auto pages = pages_of(view);
    auto pixels = std::make_shared<DecodedImage>();
    pixels->width = 1;
    pixels->height = 1;
    pixels->pixels = {0, 255, 0, 255};
    objects::NewImage from_pixels;
    from_pixels.placement = view_of({60, 0, 0, 60, 120, 120});
    from_pixels.pixels = pixels;
    auto written = objects::write_new_image_to_bytes(span_of(pdf), view, nullptr, pages, 0, from_pixels);
    ASSERT_TRUE(written.has_value()) << error::to_string(written.error());
    const std::string file(written->bytes.begin(), written->bytes.end());
    EXPECT_EQ(quorvane::testing::qpdf_problems(file), "");
    EXPECT_EQ(at(render(file), 140, 140), green); // over the square and the red image
    expect_changes_only_inside(pdf, file, {{120, 120, 180, 180}});

    // An image XObject captured from another document.
    testing::PdfBuilder other;
    other.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    other.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    other.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    other.add_stream(7, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 8 0 R >>", std::string("\x00\x00\xFF", 3));
    other.add_stream(8, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 >>", std::string("\xFF", 1));
    const pdf::Document source = parse(other.build("<< /Root 1 0 R >>"));
    objects::NewImage pasted;
    pasted.placement = view_of({30, 0, 0, 30, 10, 250});
    pasted.xobject = objects::collect_object_subgraph(source.objects, {7, 0}).value();
    auto second = objects::write_new_image_to_bytes(span_of(file), parse(file), nullptr, pages, 0, pasted);
    ASSERT_TRUE(second.has_value()) << error::to_string(second.error());
    const std::string file2(second->bytes.begin(), second->bytes.end());
    EXPECT_EQ(quorvane::testing::qpdf_problems(file2), "");
    EXPECT_EQ(at(render(file2), 25, 265), blue);
    expect_changes_only_inside(file, file2, {{10, 250, 40, 280}});
}

TEST(ImageEditWrite, PlacementMatricesAndCorners) {
    struct Case {
        std::uint8_t orientation;
        Matrix expected;
    };
    const Matrix unit{1, 0, 0, 1, 0, 0};
    const std::vector<Case> cases = {
        {1, unit}, {0, unit}, {9, unit}, {2, {-1, 0, 0, 1, 1, 0}}, {3, {-1, 0, 0, -1, 1, 1}},
        {4, {1, 0, 0, -1, 0, 1}}, {5, {0, -1, -1, 0, 1, 1}}, {6, {0, -1, 1, 0, 0, 1}},
        {7, {0, 1, 1, 0, 0, 0}}, {8, {0, 1, -1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orient_placement_matrix(unit, c.orientation), c.expected) << int(c.orientation);
    }
    const Matrix m{2, 0, 0, 3, 10, 20};
    EXPECT_EQ(placed_image_corners(m), (std::array<Point, 4>{{{10, 20}, {12, 20}, {12, 23}, {10, 23}}}));
    EXPECT_EQ(placed_crop_corners(m, {0.5F, 0, 1, 0.5F}), (std::array<Point, 4>{{{11, 20}, {12, 20}, {12, 21.5F}, {11, 21.5F}}}));
    EXPECT_EQ(navigation::unit_square_bounds({0, 2, -3, 0, 10, 20}), (Bounds{7, 20, 10, 22}));
    // A coordinate that is not a number is left out.
    EXPECT_EQ(navigation::unit_square_bounds({1, 0, 0, 1, NAN, 5}), (Bounds{INFINITY, 5, -INFINITY, 6}));
    // View to user on a page turned a quarter: the inverse of the page's view matrix.
    const text_edit::layout::ViewPlacement turned{{0, 0, 200, 100}, 2, 1};
    const Matrix there = view_matrix_to_user_space(
        text_edit::content::multiply_matrices(m, page_to_view_matrix(turned)), view_to_user_matrix(turned));
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(there[i], m[i], 1e-4) << i;
    }
}

} // namespace write_test
} // namespace quorvane::core::image_edit
