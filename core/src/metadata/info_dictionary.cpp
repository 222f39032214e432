#include "core/src/metadata/info_dictionary.hpp"

#include "core/src/convert/pdfa/pdf_dates.hpp"
#include "core/src/support/logging.hpp"

#include <algorithm>
#include <utility>

namespace quorvane::core::metadata {

namespace {

pdf::Object mod_date_string(const error::PdfDateTime& date) {
    return pdf::Object{
        pdf::String{convert::pdfa::format_pdf_date(date), pdf::StringFormat::Literal}};
}

// The /Info dictionary to change in place, or null when the trailer names none.
pdf::Dictionary* info_dictionary(pdf::Document& document) {
    pdf::Object* info = document.trailer.get_mut("Info");
    if (info == nullptr) {
        return nullptr;
    }
    if (auto direct = info->as_dict_mut()) {
        return *direct;
    }
    auto id = info->as_reference();
    if (!id) {
        return nullptr;
    }
    pdf::Object* target = document.find_mut(*id);
    if (target == nullptr) {
        return nullptr;
    }
    auto dict = target->as_dict_mut();
    return dict ? *dict : nullptr;
}

} // namespace

void write_info_dictionary(pdf::Document& document, const error::PdfDateTime& date) {
    if (pdf::Dictionary* info = info_dictionary(document)) {
        info->set("ModDate", mod_date_string(date));
        return;
    }
    pdf::Dictionary fresh;
    fresh.set("ModDate", mod_date_string(date));
    const pdf::ObjectId id = document.add_object(pdf::Object{std::move(fresh)});
    document.trailer.set("Info", pdf::Object{id});
}

bool write_document_properties(
    const RevisionState& revision,
    std::vector<std::uint8_t>& bytes,
    const std::vector<pdf::ChangedObject>& objects,
    std::optional<pdf::ObjectId> info) {
    std::uint32_t highest = revision.max_object_number;
    for (const pdf::ChangedObject& object : objects) {
        highest = std::max(highest, object.number);
    }
    pdf::Dictionary trailer = revision.trailer;
    if (info) {
        trailer.set("Info", pdf::Object{*info});
    }
    const pdf::IncrementalUpdateContext context{
        .trailer = &trailer, .encryption = nullptr, .max_object_number = highest};
    auto section = pdf::build_incremental_update_section(bytes, objects, context);
    if (!section) {
        support::logger(log_target)
            ->warn(
                "mise à jour incrémentale des propriétés non écrite : {}",
                section.error().message());
        return false;
    }
    bytes.insert(bytes.end(), section->begin(), section->end());
    return true;
}

} // namespace quorvane::core::metadata
