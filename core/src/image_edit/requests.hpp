// What an edit of one image asks: the operations of the image tool, the
// desired state of one placement, where its pixels come from, and what the
// edit reports back.
#pragma once

#include "core/src/image_edit/placement.hpp"
#include "core/src/pdf/object_id.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::core::image_edit {

// A decoded raster: 8-bit RGBA pixels, rows top to bottom, and its EXIF
// orientation (1 to 8; 1 is upright). Shared read-only.
struct DecodedImage {
    std::vector<std::uint8_t> pixels{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t orientation = 1;
};

using SharedDecodedImage = std::shared_ptr<const DecodedImage>;

enum class ReorderKind : std::uint8_t { Front = 0, Forward = 1, Backward = 2, Back = 3 };

struct PlaceOp {
    Matrix matrix{}; // view space
};
struct CropOp {
    std::uint32_t enabled = 0;
    Bounds rectangle{0, 0, 1, 1}; // fractions of the image
};
struct ReplaceOp {
    SharedDecodedImage image{};
};
struct DeleteOp {};
struct OpacityOp {
    float opacity = 1;
};
struct ReorderOp {
    ReorderKind kind = ReorderKind::Front;
};
struct AltTextOp {
    std::optional<std::string> text{};
};
struct DownscaleOp {
    float resolution = 0;
};

using ImageEditOp = std::variant<PlaceOp, CropOp, ReplaceOp, DeleteOp, OpacityOp, ReorderOp, AltTextOp, DownscaleOp>;

// Where the pixels of a placement come from.
struct SourceUnchanged {};
struct SourcePixels {
    SharedDecodedImage image{};
};
struct SourceXObject {
    pdf::ObjectId id{};
};
struct SourceInlineData {
    std::string bytes{}; // "BI … EI"
};
using ImageSource = std::variant<SourceUnchanged, SourcePixels, SourceXObject, SourceInlineData>;

// The desired state of one placement.
struct ImagePlacementRequest {
    std::optional<std::string> alt_text{};
    ImageSource source = SourceUnchanged{};
    bool opacity_set = false;
    float opacity = 1;
    Matrix matrix = text_edit::content::identity_matrix; // user space
    bool crop_set = false;
    Bounds crop{0, 0, 1, 1};
    bool remove = false;
    std::optional<ReorderKind> reorder{};
};

struct ImageEditOutcome {
    Bounds bounds_before{0, 0, 0, 0};
    Bounds bounds_after{0, 0, 0, 0};
    bool changed = false;
};

} // namespace quorvane::core::image_edit
