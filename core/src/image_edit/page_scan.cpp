#include "core/src/image_edit/page_scan.hpp"

#include "core/src/image_edit/scan_operands.hpp"
#include "core/src/image_edit/structure_tree.hpp"
#include "core/src/pdf/text_string.hpp"
#include "core/src/reduce/page_attributes.hpp"
#include "core/src/support/utf8.hpp"
#include "core/src/text_edit/writer/content_edits.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <unordered_map>
#include <variant>

namespace quorvane::core::image_edit {

namespace content = text_edit::content;

namespace {

constexpr std::size_t max_saved_states = 256;
constexpr std::size_t max_form_depth = 12;

struct MarkedContent {
    std::string tag{};
    std::optional<std::int64_t> mcid{};
    std::optional<std::string> layer{};
    bool own_image = false;
    std::optional<std::string> alt{};
    std::size_t start = 0;      // of the BMC/BDC operation
    Matrix ctm{};               // in force at it
    PlacementContext context{}; // in force at it
    std::vector<std::size_t> images{}; // own image block: the objects it paints
    content::ContentOrigin origin{};   // the stream it was opened in
};

struct GraphicsLevel {
    Matrix ctm = content::identity_matrix;
    PlacementContext context{};
    float fill_opacity = 1;
    // Clips and states set inside the innermost own image block.
    std::vector<ClipPath> own_clips{};
    std::optional<float> own_opacity{};
};

struct Resources {
    const pdf::Dictionary* dictionary = nullptr;
};

struct PendingImage {
    PageObjectInfo info{};
    ObjectPlace place{};
    PageImageUse use{};
    std::vector<pdf::ObjectId> forms{}; // the forms it is drawn through
};

struct PageScan {
    const pdf::Document& document;
    pdf::ObjectId page{};
    Matrix page_to_view{};
    std::vector<PendingImage> found{}; // every object; images carry their use
    std::vector<bool> is_image{};
    std::unordered_map<pdf::ObjectId, std::uint32_t, pdf::ObjectIdHash> form_draws{};
};

const pdf::Dictionary* resolve_dictionary(const pdf::Document& document, const pdf::Object* object) {
    if (object == nullptr) {
        return nullptr;
    }
    const auto resolved = document.dereference(*object);
    return resolved ? pdf::dictionary_of(*resolved->object) : nullptr;
}

const pdf::Dictionary* category(const pdf::Document& document, Resources resources, std::string_view key) {
    return resources.dictionary != nullptr ? resolve_dictionary(document, resources.dictionary->get(key))
                                           : nullptr;
}

float number_entry(const pdf::Document& document, const pdf::Dictionary& dict, std::string_view key, float fallback) {
    const pdf::Object* value = dict.get(key);
    if (value == nullptr) {
        return fallback;
    }
    const auto resolved = document.dereference(*value);
    const auto number = resolved ? resolved->object->as_number() : std::unexpected(pdf::ObjectError{});
    return number && std::isfinite(*number) ? *number : fallback;
}

std::string_view name_entry(const pdf::Dictionary& dict, std::string_view key) {
    const pdf::Object* value = dict.get(key);
    const auto* name = value != nullptr ? std::get_if<pdf::Name>(&value->value) : nullptr;
    return name != nullptr ? std::string_view(name->bytes) : std::string_view{};
}

bool device_colour_space(std::string_view name) {
    return name == "G" || name == "RGB" || name == "CMYK" || name == "DeviceGray" ||
           name == "DeviceRGB" || name == "DeviceCMYK";
}

// Whether an inline image takes its colour space from the resources.
bool inline_colours_from_resources(const content::ContentOperation& image) {
    const content::ContentDictionary* dict =
        image.operands.empty() ? nullptr : image.operands.front().dictionary();
    const content::ContentToken* space = dict != nullptr ? dict->find_either("ColorSpace", "CS") : nullptr;
    if (space == nullptr) {
        return false;
    }
    if (const content::ContentName* name = space->name()) {
        return !device_colour_space(name->bytes) && name->bytes != "I" && name->bytes != "Indexed";
    }
    if (const content::ContentArray* array = space->array(); array != nullptr && array->items.size() >= 2) {
        const content::ContentName* base = array->items[1].name();
        return base == nullptr || !device_colour_space(base->bytes);
    }
    return false;
}

float inline_dimension(const content::ContentOperation& image, std::string_view key, std::string_view full) {
    const content::ContentDictionary* dict =
        image.operands.empty() ? nullptr : image.operands.front().dictionary();
    const content::ContentToken* value = dict != nullptr ? dict->find_either(key, full) : nullptr;
    const float* number = value != nullptr ? value->number() : nullptr;
    return number != nullptr ? *number : 0;
}

Bounds view_bounds(const Matrix& user, const Matrix& page_to_view) {
    return corner_bounds(placed_image_corners(content::multiply_matrices(user, page_to_view)));
}

bool has_area(const Matrix& m) {
    const double det = static_cast<double>(m[0]) * m[3] - static_cast<double>(m[1]) * m[2];
    return std::isfinite(det) && std::fabs(det) > 1e-12 &&
           std::ranges::all_of(m, [](float v) { return std::isfinite(v); });
}

// One stream (a page piece or a form's content) read with its resources.
struct StreamPass {
    PageScan& scan;
    content::ContentOrigin origin{};
    Resources resources{};
    std::vector<GraphicsLevel>& levels;
    std::vector<MarkedContent>& marks;
    std::vector<pdf::ObjectId> forms{};
    std::size_t depth = 0;
    bool in_text = false;
    // Path under construction: user-space points and where its operators start.
    std::vector<Point> path_points{};
    std::optional<std::size_t> path_start{};
    bool clip_pending = false;
    std::string_view bytes{};
    // Text placement.
    Matrix text_matrix = content::identity_matrix;
    Matrix line_matrix = content::identity_matrix;
    float font_size = 0;
    float leading = 0;
    std::vector<Point> text_points{};
    std::size_t text_start = 0;
};

void scan_stream(StreamPass& pass);

GraphicsLevel& current(StreamPass& pass) {
    return pass.levels.back();
}

// The innermost own image block, when it was opened in the stream being read.
const MarkedContent* own_image_block(const StreamPass& pass) {
    for (auto it = pass.marks.rbegin(); it != pass.marks.rend(); ++it) {
        if (it->own_image && it->origin == pass.origin) {
            return &*it;
        }
    }
    return nullptr;
}

MarkedContent* own_image_block_mut(StreamPass& pass) {
    for (auto it = pass.marks.rbegin(); it != pass.marks.rend(); ++it) {
        if (it->own_image && it->origin == pass.origin) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::int64_t> innermost_mcid(const StreamPass& pass) {
    for (auto it = pass.marks.rbegin(); it != pass.marks.rend(); ++it) {
        if (it->mcid) {
            return it->mcid;
        }
    }
    return std::nullopt;
}

std::optional<std::string> innermost_layer(const StreamPass& pass) {
    for (auto it = pass.marks.rbegin(); it != pass.marks.rend(); ++it) {
        if (it->layer) {
            return it->layer;
        }
    }
    return std::nullopt;
}

void add_object(PageScan& scan, PendingImage object, bool image) {
    scan.found.push_back(std::move(object));
    scan.is_image.push_back(image);
}

MarkedContent* own_image_block_mut(StreamPass& pass);

void add_image(
    StreamPass& pass,
    const content::ContentOperationView& op,
    const Matrix& matrix,
    bool known_size,
    std::optional<pdf::ObjectId> xobject,
    std::optional<std::string> name) {
    const GraphicsLevel& level = current(pass);
    PendingImage image;
    image.forms = pass.forms;
    image.info.kind = PageObjectKind::Image;
    image.info.matrix = matrix;
    image.info.bounds = view_bounds(matrix, pass.scan.page_to_view);
    if (!known_size || !has_area(matrix)) {
        image.info.reason = static_cast<std::uint8_t>(ImageNotEditableReason::NoAreaOrUnknownSize);
    } else if (pass.in_text) {
        image.info.reason = static_cast<std::uint8_t>(ImageNotEditableReason::PaintedInsideTextBlock);
    }
    PageImageUse& use = image.use;
    use.marked_content_id = innermost_mcid(pass);
    use.xobject = xobject;
    use.resource_name = std::move(name);
    use.origin = pass.origin;
    use.operators_start = op.start;
    use.operators_end = op.end;
    use.matrix = matrix;
    use.ctm = level.ctm;
    use.context = level.context;
    use.context.layer = innermost_layer(pass);
    use.inside_text_object = pass.in_text;
    use.opacity = level.fill_opacity;
    if (op.inline_image != nullptr) {
        use.inline_bytes = std::string(pass.bytes.substr(op.start, op.end - op.start));
        use.inline_colours_from_resources = inline_colours_from_resources(*op.inline_image);
    }
    if (const MarkedContent* own = own_image_block(pass)) {
        // The whole block is the image's: its range, the place it stands in
        // and its own clip (the crop) and opacity.
        use.operators_start = own->start;
        use.ctm = own->ctm;
        use.context = own->context;
        use.context.layer = innermost_layer(pass);
        use.tag_alt_text = own->alt;
        use.alt_text = own->alt;
        if (level.own_opacity) {
            use.gstate_opacity = true;
            use.gstate_opacity_value = *level.own_opacity;
        }
        if (!level.own_clips.empty()) {
            const ClipPath& clip = level.own_clips.back();
            std::optional<OperandRect> rect;
            std::size_t operations = 0;
            content::for_each_content_operation(clip.operators, [&](const content::ContentOperationView& o) {
                ++operations;
                if (o.operator_bytes == "re") {
                    rect = rect_from_operands(o.operands);
                }
            });
            if (rect && operations == 3 && clip.matrix == matrix) {
                use.cropped = true;
                use.crop = {rect->x, rect->y, rect->x + rect->width, rect->y + rect->height};
                // A cropped image shows, and is selected by, its visible part.
                image.info.bounds = corner_bounds(placed_crop_corners(
                    content::multiply_matrices(matrix, pass.scan.page_to_view), use.crop));
            }
        }
    }
    image.place = ObjectPlace{
        use.origin, use.operators_start, use.operators_end, use.ctm, use.context, use.inside_text_object};
    if (MarkedContent* own = own_image_block_mut(pass)) {
        own->images.push_back(pass.scan.found.size());
    }
    add_object(pass.scan, std::move(image), true);
}

void add_plain_object(
    StreamPass& pass, PageObjectKind kind, std::span<const Point> user_points, std::size_t start, std::size_t end) {
    std::vector<Point> view;
    const Matrix& m = pass.scan.page_to_view;
    for (const Point& p : user_points) {
        view.push_back({m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5]});
    }
    PendingImage object;
    object.info.kind = kind;
    object.info.matrix = current(pass).ctm;
    object.place = ObjectPlace{pass.origin, start, end, current(pass).ctm, current(pass).context, pass.in_text};
    object.place.context.layer = innermost_layer(pass);
    if (view.empty()) {
        object.info.bounds = {0, 0, 0, 0};
    } else {
        object.info.bounds = {view[0][0], view[0][1], view[0][0], view[0][1]};
        for (const Point& p : view) {
            object.info.bounds = {
                std::min(object.info.bounds[0], p[0]),
                std::min(object.info.bounds[1], p[1]),
                std::max(object.info.bounds[2], p[0]),
                std::max(object.info.bounds[3], p[1])};
        }
    }
    add_object(pass.scan, std::move(object), false);
}

Point to_user(const Matrix& m, float x, float y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

void set_graphics_state(StreamPass& pass, std::string_view name) {
    const pdf::Dictionary* states = category(pass.scan.document, pass.resources, "ExtGState");
    const pdf::Object* entry = states != nullptr ? states->get(name) : nullptr;
    GraphicsStateUse use;
    use.name = std::string(name);
    if (entry != nullptr) {
        use.value = *entry;
        if (const auto* id = std::get_if<pdf::ObjectId>(&entry->value)) {
            use.reference = *id;
        }
    }
    const pdf::Dictionary* dict = resolve_dictionary(pass.scan.document, entry);
    GraphicsLevel& level = current(pass);
    if (dict != nullptr) {
        use.sets_opacity = dict->get("ca") != nullptr || dict->get("CA") != nullptr;
        const std::string_view blend = name_entry(*dict, "BM");
        const std::string_view mask = name_entry(*dict, "SMask");
        use.sets_blend = (dict->get("BM") != nullptr && blend != "Normal" && blend != "Compatible") ||
                         (dict->get("SMask") != nullptr && mask != "None");
        if (dict->get("ca") != nullptr) {
            use.opacity = std::clamp(number_entry(pass.scan.document, *dict, "ca", 1), 0.0F, 1.0F);
            level.fill_opacity = use.opacity;
        }
    }
    if (own_image_block(pass) != nullptr) {
        if (use.sets_opacity) {
            level.own_opacity = use.opacity;
        }
        return;
    }
    level.context.states.push_back(std::move(use));
}

void begin_marked_content(StreamPass& pass, const content::ContentOperationView& op) {
    MarkedContent mark;
    mark.start = op.start;
    mark.origin = pass.origin;
    mark.ctm = current(pass).ctm;
    mark.context = current(pass).context;
    if (!op.operands.empty()) {
        if (const content::ContentName* tag = op.operands.front().name()) {
            mark.tag = tag->bytes;
        }
    }
    if (op.operator_bytes == "BDC" && op.operands.size() >= 2) {
        const content::ContentToken& properties = op.operands[1];
        if (const content::ContentDictionary* dict = properties.dictionary()) {
            if (const content::ContentToken* mcid = dict->find("MCID"); mcid != nullptr && mcid->number()) {
                mark.mcid = static_cast<std::int64_t>(*mcid->number());
            }
            if (const content::ContentToken* alt = dict->find("Alt"); alt != nullptr && alt->string()) {
                const std::string text = pdf::decode_text_string(alt->string()->bytes);
                const std::string_view trimmed = support::trim_unicode_white_space(text);
                if (!trimmed.empty()) {
                    mark.alt = std::string(trimmed);
                }
            }
        } else if (const content::ContentName* name = properties.name(); name != nullptr && mark.tag == "OC") {
            mark.layer = name->bytes;
        }
    }
    mark.own_image = mark.tag == image_tag;
    pass.marks.push_back(std::move(mark));
    if (pass.marks.back().own_image) {
        current(pass).own_clips.clear();
        current(pass).own_opacity.reset();
    }
}

void draw_xobject(StreamPass& pass, const content::ContentOperationView& op) {
    if (op.operands.empty() || op.operands.back().name() == nullptr) {
        return;
    }
    const std::string& name = op.operands.back().name()->bytes;
    const pdf::Dictionary* xobjects = category(pass.scan.document, pass.resources, "XObject");
    const pdf::Object* entry = xobjects != nullptr ? xobjects->get(name) : nullptr;
    if (entry == nullptr) {
        return;
    }
    const auto resolved = pass.scan.document.dereference(*entry);
    if (!resolved) {
        return;
    }
    const auto stream = resolved->object->as_stream();
    if (!stream) {
        return;
    }
    const pdf::Dictionary& dict = (*stream)->dict;
    const std::string_view subtype = name_entry(dict, "Subtype");
    const Matrix ctm = current(pass).ctm;
    if (subtype == "Image") {
        const bool known = number_entry(pass.scan.document, dict, "Width", 0) > 0 &&
                           number_entry(pass.scan.document, dict, "Height", 0) > 0;
        add_image(pass, op, ctm, known, resolved->last_id, name);
        return;
    }
    if (subtype != "Form" || !resolved->last_id || pass.depth >= max_form_depth ||
        std::ranges::find(pass.forms, *resolved->last_id) != pass.forms.end()) {
        return;
    }
    const pdf::ObjectId form = *resolved->last_id;
    ++pass.scan.form_draws[form];
    content::FormOrigin origin;
    if (const auto* outer = std::get_if<content::FormOrigin>(&pass.origin)) {
        origin.path = outer->path;
    }
    origin.path.push_back(name);
    origin.id = form;
    auto decoded = text_edit::writer::read_content_source_bytes(pass.scan.document, pass.scan.page, origin);
    if (!decoded) {
        return;
    }
    const pdf::Dictionary* own = form_resources_dictionary(pass.scan.document, dict);
    std::vector<GraphicsLevel> levels{current(pass)};
    levels.back().ctm = content::form_ctm(pass.scan.document, dict, ctm);
    std::vector<MarkedContent> marks = pass.marks;
    StreamPass inner{
        .scan = pass.scan,
        .origin = origin,
        .resources = Resources{own != nullptr ? own : pass.resources.dictionary},
        .levels = levels,
        .marks = marks,
        .forms = pass.forms,
        .depth = pass.depth + 1,
    };
    inner.forms.push_back(form);
    inner.bytes = *decoded;
    scan_stream(inner);
}

void show_text(StreamPass& pass, const content::ContentOperationView& op) {
    std::size_t length = 0;
    for (const content::ContentToken& token : op.operands) {
        if (const content::ContentString* string = token.string()) {
            length += string->bytes.size();
        } else if (const content::ContentArray* array = token.array()) {
            for (const content::ContentToken& item : array->items) {
                if (const content::ContentString* piece = item.string()) {
                    length += piece->bytes.size();
                }
            }
        }
    }
    const Matrix m = content::multiply_matrices(pass.text_matrix, current(pass).ctm);
    const float size = pass.font_size;
    const float width = size * 0.5F * static_cast<float>(length);
    pass.text_points.push_back(to_user(m, 0, -0.25F * size));
    pass.text_points.push_back(to_user(m, width, size));
}

void next_line(StreamPass& pass, float tx, float ty) {
    pass.line_matrix = content::multiply_matrices(Matrix{1, 0, 0, 1, tx, ty}, pass.line_matrix);
    pass.text_matrix = pass.line_matrix;
}

void handle(StreamPass& pass, const content::ContentOperationView& op) {
    const std::string_view o = op.operator_bytes;
    GraphicsLevel& level = current(pass);
    const auto number = [&](std::size_t from_end) -> float {
        if (op.operands.size() < from_end) {
            return 0;
        }
        const float* value = op.operands[op.operands.size() - from_end].number();
        return value != nullptr && std::isfinite(*value) ? *value : 0;
    };
    if (op.inline_image != nullptr) {
        const bool known = inline_dimension(*op.inline_image, "W", "Width") > 0 &&
                           inline_dimension(*op.inline_image, "H", "Height") > 0;
        add_image(pass, op, level.ctm, known, std::nullopt, std::nullopt);
        return;
    }
    if (o == "q") {
        if (pass.levels.size() < max_saved_states) {
            pass.levels.push_back(level);
        }
    } else if (o == "Q") {
        if (pass.levels.size() > 1) {
            pass.levels.pop_back();
        }
    } else if (o == "cm") {
        if (const auto m = content::last_six_operands_as_matrix(op.operands)) {
            level.ctm = content::multiply_matrices(*m, level.ctm);
        }
    } else if (o == "gs") {
        if (!op.operands.empty() && op.operands.back().name() != nullptr) {
            set_graphics_state(pass, op.operands.back().name()->bytes);
        }
    } else if (o == "BMC" || o == "BDC") {
        begin_marked_content(pass, op);
    } else if (o == "EMC") {
        if (!pass.marks.empty()) {
            // An own image block is rewritten whole: its images' operators
            // run to this EMC.
            for (const std::size_t index : pass.marks.back().images) {
                PendingImage& image = pass.scan.found[index];
                if (image.use.origin == pass.origin) {
                    image.use.operators_end = op.end;
                    image.place.end = op.end;
                }
            }
            pass.marks.pop_back();
        }
    } else if (o == "Do") {
        draw_xobject(pass, op);
    } else if (o == "BT") {
        pass.in_text = true;
        pass.text_start = op.start;
        pass.text_matrix = content::identity_matrix;
        pass.line_matrix = content::identity_matrix;
        pass.text_points.clear();
    } else if (o == "ET") {
        pass.in_text = false;
        if (!pass.text_points.empty()) {
            add_plain_object(pass, PageObjectKind::Text, pass.text_points, pass.text_start, op.end);
            pass.text_points.clear();
        }
    } else if (o == "Tf") {
        pass.font_size = number(1);
    } else if (o == "TL") {
        pass.leading = number(1);
    } else if (o == "Td") {
        next_line(pass, number(2), number(1));
    } else if (o == "TD") {
        pass.leading = -number(1);
        next_line(pass, number(2), number(1));
    } else if (o == "Tm") {
        if (const auto m = content::last_six_operands_as_matrix(op.operands)) {
            pass.text_matrix = *m;
            pass.line_matrix = *m;
        }
    } else if (o == "T*") {
        next_line(pass, 0, -pass.leading);
    } else if (o == "Tj" || o == "TJ") {
        show_text(pass, op);
    } else if (o == "'" || o == "\"") {
        next_line(pass, 0, -pass.leading);
        show_text(pass, op);
    } else if (o == "m" || o == "l" || o == "c" || o == "v" || o == "y" || o == "re" || o == "h") {
        if (!pass.path_start) {
            pass.path_start = op.start;
            pass.path_points.clear();
        }
        if (o == "re") {
            if (const auto rect = rect_from_operands(op.operands)) {
                for (const Point& p : {Point{rect->x, rect->y},
                                       Point{rect->x + rect->width, rect->y + rect->height},
                                       Point{rect->x + rect->width, rect->y},
                                       Point{rect->x, rect->y + rect->height}}) {
                    pass.path_points.push_back(to_user(level.ctm, p[0], p[1]));
                }
            }
        } else {
            for (std::size_t i = 0; i + 1 < op.operands.size(); i += 2) {
                const float* x = op.operands[i].number();
                const float* y = op.operands[i + 1].number();
                if (x != nullptr && y != nullptr) {
                    pass.path_points.push_back(to_user(level.ctm, *x, *y));
                }
            }
        }
    } else if (o == "W" || o == "W*") {
        pass.clip_pending = true;
    } else if (o == "n" || o == "S" || o == "s" || o == "f" || o == "F" || o == "f*" || o == "B" ||
               o == "B*" || o == "b" || o == "b*") {
        if (pass.clip_pending && pass.path_start) {
            ClipPath clip{level.ctm, std::string(pass.bytes.substr(*pass.path_start, op.end - *pass.path_start))};
            if (own_image_block(pass) != nullptr) {
                level.own_clips.push_back(std::move(clip));
            } else {
                level.context.clips.push_back(std::move(clip));
            }
        }
        if (o != "n" && !pass.path_points.empty()) {
            add_plain_object(pass, PageObjectKind::Path, pass.path_points, *pass.path_start, op.end);
        }
        pass.clip_pending = false;
        pass.path_start.reset();
        pass.path_points.clear();
    }
}

void scan_stream(StreamPass& pass) {
    content::for_each_content_operation(pass.bytes, [&](const content::ContentOperationView& op) {
        handle(pass, op);
    });
}

const pdf::Object* array_item(const pdf::Document& document, const pdf::Object* array_object, std::size_t index) {
    if (array_object == nullptr) {
        return nullptr;
    }
    const auto resolved = document.dereference(*array_object);
    const auto array = resolved ? resolved->object->as_array() : std::unexpected(pdf::ObjectError{});
    return array && index < (*array)->items.size() ? &(*array)->items[index] : nullptr;
}

// The value under integer key `key` of a number tree, at most 32 levels deep.
const pdf::Object* number_tree_find(const pdf::Document& document, const pdf::Dictionary* node, std::int64_t key, int depth) {
    if (node == nullptr || depth > 32) {
        return nullptr;
    }
    if (const pdf::Dictionary* nums_owner = node; nums_owner->get("Nums") != nullptr) {
        const pdf::Object* nums = nums_owner->get("Nums");
        const auto resolved = document.dereference(*nums);
        const auto array = resolved ? resolved->object->as_array() : std::unexpected(pdf::ObjectError{});
        if (array) {
            const auto& items = (*array)->items;
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                const auto k = items[i].as_integer();
                if (k && *k == key) {
                    return &items[i + 1];
                }
            }
        }
    }
    const pdf::Object* kids = node->get("Kids");
    for (std::size_t i = 0;; ++i) {
        const pdf::Object* kid = array_item(document, kids, i);
        if (kid == nullptr) {
            return nullptr;
        }
        const pdf::Dictionary* child = resolve_dictionary(document, kid);
        if (child == nullptr) {
            continue;
        }
        if (const pdf::Object* limits = child->get("Limits")) {
            const pdf::Object* low = array_item(document, limits, 0);
            const pdf::Object* high = array_item(document, limits, 1);
            const auto lo = low != nullptr ? low->as_integer() : std::unexpected(pdf::ObjectError{});
            const auto hi = high != nullptr ? high->as_integer() : std::unexpected(pdf::ObjectError{});
            if (lo && hi && (key < *lo || key > *hi)) {
                continue;
            }
        }
        if (const pdf::Object* found = number_tree_find(document, child, key, depth + 1)) {
            return found;
        }
    }
}

} // namespace

std::string image_not_editable_reason(std::uint8_t reason) {
    switch (reason) {
    case 0:
        return "image d'un XObject de formulaire dessiné plusieurs fois";
    case 1:
        return "image peinte dans un bloc de texte BT … ET";
    case 2:
        return "opérateur à cheval sur deux flux de /Contents";
    case 3:
        return "image sans surface ou de taille inconnue";
    default:
        return {};
    }
}

std::size_t content_stream_count(const pdf::Document& document, pdf::ObjectId page) {
    const auto dict = document.get_dictionary(page);
    const pdf::Object* contents = dict ? (*dict)->get("Contents") : nullptr;
    if (contents == nullptr) {
        return 0;
    }
    const auto resolved = document.dereference(*contents);
    if (!resolved) {
        return 0;
    }
    if (const auto array = resolved->object->as_array()) {
        return (*array)->items.size();
    }
    return resolved->object->as_stream() ? 1 : 0;
}

std::expected<PageObjectSet, error::CoreError> collect_page_objects(
    const pdf::Document& document, pdf::ObjectId page, const text_edit::layout::ViewPlacement& placement) {
    const auto page_dict = document.get_dictionary(page);
    if (!page_dict) {
        return std::unexpected(error::core_error_damaged_structure(
            fmt::format("page {} {} illisible", page.number, page.generation)));
    }
    PageObjectSet set;
    set.page = page;
    set.page_to_view = page_to_view_matrix(placement);
    set.view_to_user = view_to_user_matrix(placement);
    set.view_to_page = set.view_to_user;
    PageScan scan{.document = document, .page = page, .page_to_view = set.page_to_view};
    const pdf::Dictionary* resources =
        resolve_dictionary(document, reduce::get_inherited_page_attribute(document, **page_dict, "Resources"));
    std::vector<GraphicsLevel> levels{GraphicsLevel{}};
    std::vector<MarkedContent> marks;
    const std::size_t pieces = content_stream_count(document, page);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        const content::ContentOrigin origin = content::PageOrigin{piece};
        auto decoded = text_edit::writer::read_content_source_bytes(document, page, origin);
        if (!decoded) {
            continue;
        }
        StreamPass pass{.scan = scan, .origin = origin, .resources = Resources{resources}, .levels = levels, .marks = marks};
        pass.bytes = *decoded;
        scan_stream(pass);
    }
    for (std::size_t i = 0; i < scan.found.size(); ++i) {
        PendingImage& object = scan.found[i];
        if (scan.is_image[i]) {
            for (const pdf::ObjectId form : object.forms) {
                if (scan.form_draws[form] > 1 && object.info.reason == object_editable) {
                    object.info.reason =
                        static_cast<std::uint8_t>(ImageNotEditableReason::FormXObjectDrawnSeveralTimes);
                }
            }
            if (!object.use.alt_text) {
                if (const auto element = find_image_structure_element(document, page, object.use.marked_content_id)) {
                    object.use.alt_text = read_structure_alt_text(document, *element);
                }
            }
        }
        set.bounds.push_back(object.info.bounds);
        set.objects.push_back(object.info);
        set.places.push_back(std::move(object.place));
        set.images.push_back(scan.is_image[i] ? std::optional<PageImageUse>(std::move(object.use)) : std::nullopt);
    }
    return set;
}

std::optional<pdf::ObjectId>
find_image_structure_element(const pdf::Document& document, pdf::ObjectId page, std::optional<std::int64_t> mcid) {
    if (!mcid || *mcid < 0) {
        return std::nullopt;
    }
    const auto page_dict = document.get_dictionary(page);
    const pdf::Object* parents = page_dict ? (*page_dict)->get("StructParents") : nullptr;
    const auto key = parents != nullptr ? parents->as_integer() : std::unexpected(pdf::ObjectError{});
    if (!key) {
        return std::nullopt;
    }
    const StructTreeRootRef root = catalog_struct_tree_root(document);
    const pdf::Dictionary* tree = nullptr;
    if (const auto* direct = std::get_if<StructTreeDirect>(&root)) {
        tree = direct->dictionary;
    } else if (const auto* referenced = std::get_if<StructTreeReferenced>(&root)) {
        tree = referenced->dictionary;
    }
    if (tree == nullptr) {
        return std::nullopt;
    }
    const pdf::Dictionary* parent_tree = resolve_dictionary(document, tree->get("ParentTree"));
    const pdf::Object* entry = number_tree_find(document, parent_tree, *key, 0);
    const pdf::Object* element = array_item(document, entry, static_cast<std::size_t>(*mcid));
    if (element == nullptr) {
        return std::nullopt;
    }
    const auto id = element->as_reference();
    if (!id || !document.get_dictionary(*id)) {
        return std::nullopt;
    }
    return *id;
}

std::optional<std::string> read_structure_alt_text(const pdf::Document& document, pdf::ObjectId element) {
    const auto dict = document.get_dictionary(element);
    const pdf::Object* alt = dict ? (*dict)->get("Alt") : nullptr;
    if (alt == nullptr) {
        return std::nullopt;
    }
    const auto resolved = document.dereference(*alt);
    const auto string = resolved ? resolved->object->as_string() : std::unexpected(pdf::ObjectError{});
    if (!string) {
        return std::nullopt;
    }
    const std::string text = pdf::decode_text_string((*string)->bytes);
    const std::string_view trimmed = support::trim_unicode_white_space(text);
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

} // namespace quorvane::core::image_edit
