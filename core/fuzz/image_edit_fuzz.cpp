// Fuzzes the image edit writer with edit scripts over generated pages: the
// input chooses the page (an image XObject or an inline image, drawn at the
// top level, in a clipped or translucent group, inside a form, over several
// content streams, next to a square that overlaps it) and a few edits (move,
// crop, opacity, delete, paint order, alternate text, new pixels). Every edit
// that is accepted is appended as an incremental update and the result read
// back: the file must parse, keep the earlier bytes as its prefix, list its
// objects again with one image fewer after a delete and as many otherwise,
// and show a moved image at the asked place.
#include "core/src/image_edit/page_scan.hpp"
#include "core/src/object_io/page_listing.hpp"
#include "core/src/objects/apply.hpp"
#include "core/src/pdf/parser.hpp"
#include "core/tests/support/pdf_builder.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace quorvane::core;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    float unit() { return static_cast<float>(next()) / 255.0F; }
};

std::string pixels(std::size_t count) {
    std::string data;
    for (std::size_t i = 0; i < count; ++i) {
        data += std::string("\xFF\x20\x20", 3);
    }
    return data;
}

std::string page_of(Input& in) {
    const bool inline_image = in.next() % 3 == 0;
    const std::string image =
        inline_image ? "BI /W 2 /H 2 /CS /RGB /BPC 8 ID\n" + pixels(4) + "\nEI" : std::string("/Im1 Do");
    const std::string place = std::to_string(10 + in.next() % 150) + " " + std::to_string(10 + in.next() % 150);
    std::string drawn = "q " + std::to_string(20 + in.next() % 100) + " 0 0 " +
                        std::to_string(20 + in.next() % 100) + " " + place + " cm " + image + " Q\n";
    switch (in.next() % 4) {
    case 1:
        drawn = "q 0 0 250 250 re W n " + drawn + "Q\n";
        break;
    case 2:
        drawn = "q /GS1 gs " + drawn + "Q\n";
        break;
    case 3:
        drawn = "/Fm Do\n";
        break;
    default:
        break;
    }
    std::string square = "0 0 1 rg " + place + " 60 60 re f\n";
    std::string content = in.next() % 2 == 0 ? drawn + square : square + drawn;
    quorvane::testing::PdfBuilder b;
    b.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string contents = "4 0 R";
    if (in.next() % 3 == 0) {
        const std::size_t cut = content.find('\n') + 1;
        b.add_stream(8, "<< >>", content.substr(cut));
        content = content.substr(0, cut);
        contents = "[4 0 R 8 0 R]";
    }
    b.add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /Im1 5 0 R /Fm 7 0 R >> "
             "/ExtGState << /GS1 6 0 R >> >> /Contents " + contents + " >>");
    b.add_stream(4, "<< >>", content);
    b.add_stream(5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", pixels(4));
    b.add(6, "<< /Type /ExtGState /ca 0.5 /CA 0.5 >>");
    b.add_stream(7, "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /XObject << /Im1 5 0 R >> >> >>",
                 "q 50 0 0 50 100 100 cm /Im1 Do Q");
    return b.build("<< /Root 1 0 R >>");
}

std::vector<image_edit::ImageEditOp> script_of(Input& in, bool& moved, image_edit::Matrix& place) {
    std::vector<image_edit::ImageEditOp> ops;
    const std::size_t count = 1 + in.next() % 3;
    for (std::size_t i = 0; i < count; ++i) {
        switch (in.next() % 8) {
        case 0: {
            const float size = 5 + in.unit() * 200;
            place = {size, 0, 0, -size * (0.5F + in.unit()), in.unit() * 250, 50 + in.unit() * 250};
            if (in.next() % 5 == 0) {
                place = {0, size, size, 0, in.unit() * 250, in.unit() * 250}; // a quarter turn and a mirror
            }
            ops.push_back(image_edit::PlaceOp{place});
            moved = true;
            break;
        }
        case 1:
            ops.push_back(image_edit::CropOp{in.next() % 4 == 0 ? 0U : 1U, {in.unit() / 2, in.unit() / 2, 0.5F + in.unit() / 2, 0.5F + in.unit() / 2}});
            break;
        case 2:
            ops.push_back(image_edit::OpacityOp{in.unit() * 1.2F - 0.1F});
            break;
        case 3:
            ops.push_back(image_edit::DeleteOp{});
            break;
        case 4:
            ops.push_back(image_edit::ReorderOp{static_cast<image_edit::ReorderKind>(in.next() % 4)});
            break;
        case 5:
            ops.push_back(image_edit::AltTextOp{in.next() % 3 == 0 ? std::optional<std::string>() : std::optional<std::string>("Légende " + std::to_string(in.next()))});
            break;
        case 6: {
            auto image = std::make_shared<image_edit::DecodedImage>();
            image->width = 1 + in.next() % 4;
            image->height = 1 + in.next() % 4;
            image->orientation = static_cast<std::uint8_t>(1 + in.next() % 8);
            image->pixels.assign(static_cast<std::size_t>(image->width) * image->height * 4, in.next());
            ops.push_back(image_edit::ReplaceOp{image});
            moved = false; // fitted: the place moves
            break;
        }
        default:
            ops.push_back(image_edit::DownscaleOp{150});
            break;
        }
    }
    return ops;
}

std::size_t image_count(const image_edit::PageObjectSet& set) {
    return static_cast<std::size_t>(std::ranges::count_if(set.images, [](const auto& i) { return i.has_value(); }));
}

const text_edit::layout::ViewPlacement page_box{{0, 0, 300, 300}, 1, 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    const std::string text = page_of(in);
    std::vector<std::uint8_t> file(text.begin(), text.end());
    for (int round = 0; round < 3 && in.at < in.size; ++round) {
        auto view = pdf::parse_document(file);
        check(view.has_value());
        const auto pages = object_io::collect_page_tree_object_ids(*view).value_or(std::vector<pdf::ObjectId>{});
        check(pages.size() == 1);
        const auto before = image_edit::collect_page_objects(*view, pages[0], page_box);
        check(before.has_value());
        if (before->objects.empty()) {
            return 0;
        }
        const std::size_t object = in.next() % before->objects.size();
        bool moved = false;
        image_edit::Matrix place{};
        const auto ops = script_of(in, moved, place);
        const bool deletes = std::ranges::any_of(ops, [](const auto& op) { return std::holds_alternative<image_edit::DeleteOp>(op); });
        auto result = objects::write_image_edit_to_bytes(file, *view, nullptr, pages, 0, object, ops, false);
        if (!result) {
            continue; // a refusal changes nothing
        }
        check(result->bytes.size() >= file.size());
        check(std::equal(file.begin(), file.end(), result->bytes.begin()));
        check(result->written == result->outcome.changed || !result->written);
        auto after_view = pdf::parse_document(result->bytes);
        check(after_view.has_value());
        const auto after = image_edit::collect_page_objects(*after_view, pages[0], page_box);
        check(after.has_value());
        if (result->written) {
            check(image_count(*after) + (deletes ? 1 : 0) == image_count(*before));
        }
        if (result->written && moved && !deletes) {
            // Some image of the page now stands where the last Place put it.
            const image_edit::Matrix wanted =
                image_edit::view_matrix_to_user_space(place, image_edit::view_to_user_matrix(page_box));
            const bool found = std::ranges::any_of(after->images, [&](const auto& image) {
                if (!image) {
                    return false;
                }
                for (std::size_t i = 0; i < 6; ++i) {
                    if (!(std::fabs(image->matrix[i] - wanted[i]) <= 0.01F * std::max(1.0F, std::fabs(wanted[i])))) {
                        return false;
                    }
                }
                return true;
            });
            check(found);
        }
        file = std::move(result->bytes);
    }
    return 0;
}
