#include "core/src/image_edit/image_block.hpp"

#include "core/src/image_edit/page_scan.hpp"
#include "core/src/image_edit/xobject_build.hpp"
#include "core/src/navigation/text_string_object.hpp"
#include "core/src/pdf/serialize.hpp"
#include "core/src/pdf_number/pdf_number.hpp"
#include "core/src/text_edit/writer/opacity.hpp"
#include "core/src/text_edit/writer/resources.hpp"

#include <algorithm>
#include <cmath>

namespace quorvane::core::image_edit {

namespace writer = text_edit::writer;

namespace {

error::CoreError not_editable(std::string text) {
    return error::CoreError{error::ImageNotEditable{std::move(text)}};
}

// A form without resources of its own cannot receive new entries.
error::CoreError resource_refusal(const error::CoreError& failure) {
    if (const auto* damaged = std::get_if<error::DamagedStructure>(&failure.value);
        damaged != nullptr && damaged->text == "XObject de formulaire sans ressources propres") {
        return not_editable("groupe d'objets sans ressources propres");
    }
    return failure;
}

void push_matrix(std::string& out, const Matrix& m) {
    for (const float v : m) {
        pdf_number::push_pdf_number(out, 6, v);
        out += ' ';
    }
    out += "cm\n";
}

void push_hex(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '<';
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4U];
        out += digits[b & 15U];
    }
    out += '>';
}

std::expected<std::string, error::CoreError> add_xobject(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    pdf::ObjectId id) {
    auto location = writer::ensure_resource_category(document, journal, page, target, "XObject");
    if (!location) {
        return std::unexpected(resource_refusal(location.error()));
    }
    std::string name = writer::fresh_resource_name(writer::list_resource_entries(document, *location));
    if (auto added = writer::add_resource_entry(document, journal, *location, name, id); !added) {
        return std::unexpected(added.error());
    }
    return name;
}

// The name under which the target's resources hold `state`: its own name when
// it holds the same value there, else a fresh one.
std::expected<std::string, error::CoreError> ensure_graphics_state(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    const GraphicsStateUse& state) {
    auto location = writer::ensure_resource_category(document, journal, page, target, "ExtGState");
    if (!location) {
        return std::unexpected(resource_refusal(location.error()));
    }
    const auto entries = writer::list_resource_entries(document, *location);
    for (const writer::ResourceEntry& entry : entries) {
        if (entry.name == state.name && entry.value == state.value) {
            return entry.name;
        }
    }
    pdf::ObjectId id{};
    if (state.reference) {
        id = *state.reference;
    } else {
        id = document.add_object(state.value);
    }
    std::string name = writer::fresh_resource_name(entries);
    if (auto added = writer::add_resource_entry(document, journal, *location, name, id); !added) {
        return std::unexpected(added.error());
    }
    return name;
}

} // namespace

PlacementContext top_level_placement_context() {
    return PlacementContext{};
}

bool crop_is_whole_image(const Bounds& crop) noexcept {
    return crop[0] <= 0.001F && crop[1] <= 0.001F && crop[2] >= 0.999F && crop[3] >= 0.999F;
}

std::expected<ContextToRecreate, error::CoreError>
compare_placement_contexts(const PlacementContext& image, const PlacementContext& target) {
    if (image.layer != target.layer) {
        return std::unexpected(not_editable("l'image et l'endroit visé ne sont pas sur le même calque"));
    }
    if (target.clips.size() > image.clips.size() ||
        !std::equal(target.clips.begin(), target.clips.end(), image.clips.begin())) {
        return std::unexpected(not_editable("l'endroit visé est découpé autrement : l'image y serait coupée"));
    }
    std::size_t shared = 0;
    while (shared < image.states.size() && shared < target.states.size() &&
           image.states[shared] == target.states[shared]) {
        ++shared;
    }
    for (std::size_t i = shared; i < target.states.size(); ++i) {
        if (target.states[i].sets_opacity || target.states[i].sets_blend) {
            return std::unexpected(not_editable("l'endroit visé a une transparence ou un mélange différent"));
        }
    }
    ContextToRecreate recreate;
    recreate.clips.assign(image.clips.begin() + static_cast<std::ptrdiff_t>(target.clips.size()), image.clips.end());
    recreate.states.assign(image.states.begin() + static_cast<std::ptrdiff_t>(shared), image.states.end());
    return recreate;
}

bool same_resources(const text_edit::content::ContentOrigin& a, const text_edit::content::ContentOrigin& b) {
    const auto* fa = std::get_if<text_edit::content::FormOrigin>(&a);
    const auto* fb = std::get_if<text_edit::content::FormOrigin>(&b);
    if (fa == nullptr || fb == nullptr) {
        return fa == nullptr && fb == nullptr;
    }
    return fa->id == fb->id;
}

std::expected<ResolvedSource, error::CoreError> resolve_image_source(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    const ImageSource& source,
    const PageImageUse* original) {
    if (const auto* pixels = std::get_if<SourcePixels>(&source)) {
        if (!pixels->image) {
            return std::unexpected(error::CoreError{error::InvalidParameter{"image sans pixels"}});
        }
        auto encoded = encode_decoded_image(*pixels->image);
        if (!encoded) {
            return std::unexpected(encoded.error());
        }
        auto id = build_image_xobject(document, *encoded);
        if (!id) {
            return std::unexpected(id.error());
        }
        auto name = add_xobject(document, journal, page, target, *id);
        if (!name) {
            return std::unexpected(name.error());
        }
        return ResolvedXObjectName{std::move(*name)};
    }
    if (const auto* xobject = std::get_if<SourceXObject>(&source)) {
        auto name = add_xobject(document, journal, page, target, xobject->id);
        if (!name) {
            return std::unexpected(name.error());
        }
        return ResolvedXObjectName{std::move(*name)};
    }
    if (const auto* data = std::get_if<SourceInlineData>(&source)) {
        return ResolvedInlineBytes{data->bytes};
    }
    if (original == nullptr) {
        return std::unexpected(error::CoreError{error::InvalidParameter{"image d'origine absente"}});
    }
    const bool here = same_resources(original->origin, target);
    if (original->xobject) {
        if (here && original->resource_name) {
            return ResolvedXObjectName{*original->resource_name};
        }
        auto name = add_xobject(document, journal, page, target, *original->xobject);
        if (!name) {
            return std::unexpected(name.error());
        }
        return ResolvedXObjectName{std::move(*name)};
    }
    if (!here && original->inline_colours_from_resources) {
        return std::unexpected(not_editable("image en ligne dont les couleurs viennent des ressources de son groupe"));
    }
    return ResolvedInlineBytes{original->inline_bytes};
}

std::expected<std::string, error::CoreError> write_image_placement(
    pdf::Document& document,
    writer::ObjectEditJournal& journal,
    pdf::ObjectId page,
    const text_edit::content::ContentOrigin& target,
    const ImagePlacementRequest& request,
    const Matrix& in_force,
    const ResolvedSource& source,
    const std::optional<ContextToRecreate>& recreate) {
    const std::optional<Matrix> undo = invert_matrix(in_force);
    if (!undo) {
        return std::unexpected(not_editable("endroit de la page sans surface (matrice dégénérée)"));
    }
    std::string out;
    if (recreate) {
        out += "q\n";
        for (const ClipPath& clip : recreate->clips) {
            const Matrix relative = text_edit::content::multiply_matrices(clip.matrix, *undo);
            const std::optional<Matrix> back = invert_matrix(relative);
            if (!back) {
                return std::unexpected(not_editable("découpage dégénéré"));
            }
            push_matrix(out, relative);
            out += clip.operators;
            out += '\n';
            push_matrix(out, *back);
        }
        for (const GraphicsStateUse& state : recreate->states) {
            auto name = ensure_graphics_state(document, journal, page, target, state);
            if (!name) {
                return std::unexpected(name.error());
            }
            pdf::write_content_name(out, *name);
            out += " gs\n";
        }
    }
    out += '/';
    out += image_tag;
    if (request.alt_text) {
        out += " <</Alt ";
        push_hex(out, navigation::utf16be_text_string(*request.alt_text));
        out += ">> BDC\n";
    } else {
        out += " BMC\n";
    }
    out += "q\n";
    push_matrix(out, text_edit::content::multiply_matrices(request.matrix, *undo));
    if (request.crop_set && !crop_is_whole_image(request.crop)) {
        const Bounds& c = request.crop;
        for (const float v : {c[0], c[1], c[2] - c[0], c[3] - c[1]}) {
            pdf_number::push_pdf_number(out, 6, v);
            out += ' ';
        }
        out += "re\nW n\n";
    }
    if (request.opacity_set) {
        const auto thousandths =
            static_cast<std::uint32_t>(std::lround(std::clamp(request.opacity, 0.0F, 1.0F) * 1000));
        auto states = writer::ensure_opacity_gstates(document, journal, page, target, std::span(&thousandths, 1));
        if (!states) {
            return std::unexpected(resource_refusal(states.error()));
        }
        if (!states->empty()) {
            pdf::write_content_name(out, states->front().name);
            out += " gs\n";
        }
    }
    if (const auto* name = std::get_if<ResolvedXObjectName>(&source)) {
        pdf::write_content_name(out, name->name);
        out += " Do\n";
    } else {
        out += std::get<ResolvedInlineBytes>(source).bytes;
        out += '\n';
    }
    out += "Q\nEMC\n";
    if (recreate) {
        out += "Q\n";
    }
    return out;
}

} // namespace quorvane::core::image_edit
