// The annotations of pages copied from one document into another. MuPDF's
// page graft carries the page's contents, resources and boxes but not its
// /Annots, and a plain graft of an annotation would drag in everything it
// names: /P leads to the source page and from there to the whole page tree,
// a widget's /Parent to every other widget of its field. The copy here walks
// the annotations itself and decides at every reference: pages become the
// copied pages (or nothing), annotations of the copied pages become their
// copies, fields are copied down to the copied widgets only, and whatever
// reaches none of these is left to MuPDF's graft, which shares it with the
// copied page contents.
#include "platform/pdfium/src/adapter.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvane::platform::pdfium {

namespace {

// Fields nested deeper than this are not followed up to their root.
constexpr int max_field_depth = 32;
// Direct arrays and dictionaries nested deeper than this are cut off.
constexpr int max_direct_depth = 64;
// A reference graph larger than this is copied by hand rather than judged.
constexpr std::size_t max_judged_objects = 20000;

enum class ObjectKind : std::uint8_t { Other, Page, Annotation, Field };

// What one import carries along. MuPDF errors leave the functions below by
// longjmp, so every container lives here, outside them.
struct AnnotationCopier {
    pdf_document* src = nullptr;
    pdf_document* dst = nullptr;
    pdf_graft_map* map = nullptr;
    std::unordered_set<int> source_pages;             // every page of the source
    std::unordered_map<int, int> page_numbers;        // copied page -> its first copy
    std::vector<std::unordered_map<int, int>> copies; // per copied page: annotation -> copy
    const std::unordered_map<int, int>* current = nullptr;
    std::unordered_map<int, int> first_copies; // annotation -> copy on its first page copy
    std::unordered_set<int> wanted_fields;     // fields above a copied widget
    std::unordered_map<int, int> fields;       // field -> copy
    std::unordered_map<int, int> by_hand;      // other objects copied here
    std::unordered_map<int, bool> graftable;   // verdicts of reaches_structure
    std::vector<int> stack;
    std::unordered_set<int> seen;
    std::vector<int> root_fields; // copies of the fields that have no parent
    std::unordered_set<std::string> taken_names; // root field names of the target
    std::unordered_set<std::string> target_names;
    std::string candidate;
};

// Source object `num` as the cross-reference table holds it (borrowed), null
// when it cannot be read.
pdf_obj* source_object(fz_context* ctx, const AnnotationCopier& c, int num) {
    pdf_obj* ref = pdf_new_indirect(ctx, c.src, num, 0);
    pdf_obj* obj = pdf_resolve_indirect(ctx, ref);
    pdf_drop_obj(ctx, ref);
    return obj;
}

// The object number of the page at `index`: the page lookup answers a
// reference or, through MuPDF's page map, the page dictionary itself.
int page_number(fz_context* ctx, pdf_document* pdf, int index) {
    pdf_obj* page = pdf_lookup_page_obj(ctx, pdf, index);
    return pdf_is_indirect(ctx, page) ? pdf_to_num(ctx, page) : pdf_obj_parent_num(ctx, page);
}

bool is_name(fz_context* ctx, pdf_obj* dict, pdf_obj* key, pdf_obj* name) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, dict, key), name);
}

ObjectKind kind_of(fz_context* ctx, const AnnotationCopier& c, int num, pdf_obj* obj) {
    if (c.source_pages.contains(num)) {
        return ObjectKind::Page;
    }
    if (!pdf_is_dict(ctx, obj)) {
        return ObjectKind::Other;
    }
    if (is_name(ctx, obj, PDF_NAME(Type), PDF_NAME(Page)) ||
        is_name(ctx, obj, PDF_NAME(Type), PDF_NAME(Pages))) {
        return ObjectKind::Page;
    }
    if (pdf_is_stream(ctx, obj)) {
        return ObjectKind::Other;
    }
    if (pdf_is_name(ctx, pdf_dict_get(ctx, obj, PDF_NAME(Subtype))) &&
        pdf_dict_get(ctx, obj, PDF_NAME(Rect)) != nullptr) {
        return ObjectKind::Annotation;
    }
    // Name and number trees have /Kids too, with /Names, /Nums or /Limits.
    if (pdf_dict_get(ctx, obj, PDF_NAME(FT)) != nullptr ||
        (pdf_dict_get(ctx, obj, PDF_NAME(Kids)) != nullptr && pdf_dict_get(ctx, obj, PDF_NAME(Names)) == nullptr &&
         pdf_dict_get(ctx, obj, PDF_NAME(Nums)) == nullptr && pdf_dict_get(ctx, obj, PDF_NAME(Limits)) == nullptr)) {
        return ObjectKind::Field;
    }
    return ObjectKind::Other;
}

// Pushes the numbers of the references inside a direct value.
void push_references(fz_context* ctx, AnnotationCopier& c, pdf_obj* obj, int depth) {
    if (depth > max_direct_depth) {
        return;
    }
    if (pdf_is_indirect(ctx, obj)) {
        const int num = pdf_to_num(ctx, obj);
        if (num > 0 && c.seen.insert(num).second) {
            c.stack.push_back(num);
        }
        return;
    }
    if (pdf_is_array(ctx, obj)) {
        const int n = pdf_array_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            push_references(ctx, c, pdf_array_get(ctx, obj, i), depth + 1);
        }
    } else if (pdf_is_dict(ctx, obj)) {
        const int n = pdf_dict_len(ctx, obj);
        for (int i = 0; i < n; ++i) {
            push_references(ctx, c, pdf_dict_get_val(ctx, obj, i), depth + 1);
        }
    }
}

// Whether MuPDF's graft may copy object `num` as it is: nothing it reaches
// is a page, an annotation or a field. Objects too many to judge count as
// reaching one.
bool may_graft(fz_context* ctx, AnnotationCopier& c, int num) {
    if (auto known = c.graftable.find(num); known != c.graftable.end()) {
        return known->second;
    }
    c.stack.clear();
    c.seen.clear();
    c.seen.insert(num);
    c.stack.push_back(num);
    bool clean = true;
    while (!c.stack.empty() && clean) {
        const int at = c.stack.back();
        c.stack.pop_back();
        if (auto known = c.graftable.find(at); known != c.graftable.end()) {
            clean = known->second;
            continue;
        }
        pdf_obj* obj = source_object(ctx, c, at);
        if (kind_of(ctx, c, at, obj) != ObjectKind::Other) {
            clean = false;
        } else {
            push_references(ctx, c, obj, 0);
        }
        if (c.seen.size() > max_judged_objects) {
            clean = false;
        }
    }
    if (clean) {
        for (int reached : c.seen) {
            c.graftable[reached] = true;
        }
    }
    c.graftable[num] = clean;
    return clean;
}

pdf_obj* copy_value(fz_context* ctx, AnnotationCopier& c, pdf_obj* value, int depth);

// A direct copy in the target of a source dictionary, keys whose value is
// dropped left out, `skip` (null-terminated) left out too.
pdf_obj* copy_dict(fz_context* ctx, AnnotationCopier& c, pdf_obj* dict, pdf_obj* const* skip, int depth) {
    const int n = pdf_dict_len(ctx, dict);
    pdf_obj* out = pdf_new_dict(ctx, c.dst, n);
    for (int i = 0; i < n; ++i) {
        pdf_obj* key = pdf_dict_get_key(ctx, dict, i);
        bool skipped = false;
        for (pdf_obj* const* s = skip; s != nullptr && *s != nullptr; ++s) {
            skipped = skipped || pdf_name_eq(ctx, key, *s);
        }
        if (skipped) {
            continue;
        }
        pdf_obj* copy = copy_value(ctx, c, pdf_dict_get_val(ctx, dict, i), depth + 1);
        if (copy == nullptr) {
            continue;
        }
        // A list of kids or fields only names what was copied; elsewhere a
        // position in an array means something, so a dropped element
        // becomes null.
        if (pdf_name_eq(ctx, key, PDF_NAME(Kids)) || pdf_name_eq(ctx, key, PDF_NAME(Fields))) {
            pdf_obj* compact = pdf_new_array(ctx, c.dst, pdf_array_len(ctx, copy));
            for (int k = 0; k < pdf_array_len(ctx, copy); ++k) {
                pdf_obj* item = pdf_array_get(ctx, copy, k);
                // Not resolved: the copy it names may still be empty.
                if (pdf_is_indirect(ctx, item) || !pdf_is_null(ctx, item)) {
                    pdf_array_push(ctx, compact, item);
                }
            }
            pdf_drop_obj(ctx, copy);
            copy = compact;
        }
        pdf_dict_put_drop(ctx, out, key, copy);
    }
    return out;
}

// A new object of the target holding a copy of source object `num`, which
// `value` names; `mapped` remembers it before its contents are copied, so
// that cycles end at the copy.
pdf_obj* copy_object(fz_context* ctx, AnnotationCopier& c, pdf_obj* value, std::unordered_map<int, int>& mapped) {
    const int num = pdf_to_num(ctx, value);
    const int fresh = pdf_create_object(ctx, c.dst);
    mapped[num] = fresh;
    pdf_obj* resolved = pdf_resolve_indirect(ctx, value);
    pdf_obj* content = nullptr;
    if (pdf_is_dict(ctx, resolved)) {
        pdf_obj* const skip[] = {PDF_NAME(Length), nullptr};
        content = copy_dict(ctx, c, resolved, pdf_is_stream(ctx, resolved) ? skip : nullptr, 0);
    } else {
        content = copy_value(ctx, c, resolved, 0);
    }
    if (content == nullptr) {
        content = PDF_NULL;
    }
    pdf_update_object(ctx, c.dst, fresh, content);
    pdf_drop_obj(ctx, content);
    pdf_obj* ref = pdf_new_indirect(ctx, c.dst, fresh, 0);
    if (pdf_is_stream(ctx, resolved)) {
        // The raw data, decrypted but still encoded by its /Filter.
        fz_buffer* data = pdf_load_raw_stream(ctx, value);
        fz_try(ctx) {
            pdf_update_stream(ctx, c.dst, ref, data, 1);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, data);
        }
        fz_catch(ctx) {
            pdf_drop_obj(ctx, ref);
            fz_rethrow(ctx);
        }
    }
    return ref;
}

std::optional<int> mapped_annotation(const AnnotationCopier& c, int num) {
    if (c.current != nullptr) {
        if (auto it = c.current->find(num); it != c.current->end()) {
            return it->second;
        }
    }
    if (auto it = c.first_copies.find(num); it != c.first_copies.end()) {
        return it->second;
    }
    return std::nullopt;
}

// A copy of `value` in the target, or null when it must be left out: a page
// that was not copied, an annotation of such a page, a field without copied
// widgets.
pdf_obj* copy_value(fz_context* ctx, AnnotationCopier& c, pdf_obj* value, int depth) {
    if (value == nullptr || depth > max_direct_depth) {
        return nullptr;
    }
    if (pdf_is_indirect(ctx, value)) {
        const int num = pdf_to_num(ctx, value);
        if (std::optional<int> copy = mapped_annotation(c, num)) {
            return pdf_new_indirect(ctx, c.dst, *copy, 0);
        }
        for (const auto* map : {&c.fields, &c.by_hand}) {
            if (auto it = map->find(num); it != map->end()) {
                return pdf_new_indirect(ctx, c.dst, it->second, 0);
            }
        }
        pdf_obj* resolved = pdf_resolve_indirect(ctx, value);
        if (resolved == nullptr || pdf_is_null(ctx, resolved)) {
            return nullptr;
        }
        switch (kind_of(ctx, c, num, resolved)) {
        case ObjectKind::Page:
            if (auto it = c.page_numbers.find(num); it != c.page_numbers.end()) {
                return pdf_new_indirect(ctx, c.dst, it->second, 0);
            }
            return nullptr;
        case ObjectKind::Annotation:
            return nullptr;
        case ObjectKind::Field:
            if (!c.wanted_fields.contains(num)) {
                return nullptr;
            }
            return copy_object(ctx, c, value, c.fields);
        case ObjectKind::Other:
            if (may_graft(ctx, c, num)) {
                return pdf_graft_mapped_object(ctx, c.map, value);
            }
            return copy_object(ctx, c, value, c.by_hand);
        }
        return nullptr;
    }
    if (pdf_is_array(ctx, value)) {
        const int n = pdf_array_len(ctx, value);
        pdf_obj* out = pdf_new_array(ctx, c.dst, n);
        for (int i = 0; i < n; ++i) {
            pdf_obj* copy = copy_value(ctx, c, pdf_array_get(ctx, value, i), depth + 1);
            pdf_array_push_drop(ctx, out, copy != nullptr ? copy : PDF_NULL);
        }
        return out;
    }
    if (pdf_is_dict(ctx, value)) {
        return copy_dict(ctx, c, value, nullptr, depth);
    }
    return pdf_keep_obj(ctx, value); // numbers, names, strings, booleans
}

// A link whose destination is a page left behind: in the target it would
// lead nowhere, so it is not copied. Named destinations are kept.
bool link_leads_out(fz_context* ctx, const AnnotationCopier& c, pdf_obj* annot) {
    if (!is_name(ctx, annot, PDF_NAME(Subtype), PDF_NAME(Link))) {
        return false;
    }
    pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
    if (dest == nullptr) {
        pdf_obj* action = pdf_dict_get(ctx, annot, PDF_NAME(A));
        if (!is_name(ctx, action, PDF_NAME(S), PDF_NAME(GoTo))) {
            return false;
        }
        dest = pdf_dict_get(ctx, action, PDF_NAME(D));
    }
    if (!pdf_is_array(ctx, dest)) {
        return false;
    }
    pdf_obj* target = pdf_array_get(ctx, dest, 0);
    if (!pdf_is_indirect(ctx, target)) {
        return false;
    }
    const int num = pdf_to_num(ctx, target);
    return c.source_pages.contains(num) && !c.page_numbers.contains(num);
}

pdf_obj* page_annotations(fz_context* ctx, pdf_document* src, int index) {
    pdf_obj* page = pdf_lookup_page_obj(ctx, src, index);
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    return pdf_is_array(ctx, annots) ? annots : nullptr;
}

// Gives every annotation that will be copied its object number in the
// target and notes the fields above copied widgets.
void plan_copies(fz_context* ctx, AnnotationCopier& c, std::span<const int> pages) {
    for (int index : pages) {
        std::unordered_map<int, int>& planned = c.copies.emplace_back();
        pdf_obj* annots = page_annotations(ctx, c.src, index);
        const int n = pdf_array_len(ctx, annots);
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, annots, i);
            if (!pdf_is_indirect(ctx, item) || !pdf_is_dict(ctx, item) || link_leads_out(ctx, c, item)) {
                continue;
            }
            const int num = pdf_to_num(ctx, item);
            if (planned.contains(num)) {
                continue;
            }
            const int fresh = pdf_create_object(ctx, c.dst);
            planned[num] = fresh;
            c.first_copies.try_emplace(num, fresh);
            if (!is_name(ctx, item, PDF_NAME(Subtype), PDF_NAME(Widget))) {
                continue;
            }
            pdf_obj* parent = pdf_dict_get(ctx, item, PDF_NAME(Parent));
            for (int depth = 0; depth < max_field_depth && pdf_is_indirect(ctx, parent); ++depth) {
                if (!c.wanted_fields.insert(pdf_to_num(ctx, parent)).second) {
                    break;
                }
                parent = pdf_dict_get(ctx, parent, PDF_NAME(Parent));
            }
        }
    }
}

// Copies the annotations of the k-th copied page onto its copy at `dst_page`.
void copy_annotations_of(fz_context* ctx, AnnotationCopier& c, std::size_t k, int index, pdf_obj* dst_page) {
    pdf_obj* annots = page_annotations(ctx, c.src, index);
    const int n = pdf_array_len(ctx, annots);
    if (n == 0) {
        return;
    }
    c.current = &c.copies[k];
    const int page_num = pdf_is_indirect(ctx, dst_page) ? pdf_to_num(ctx, dst_page) : pdf_obj_parent_num(ctx, dst_page);
    // /P is set to the new page below; a structure tree is not carried.
    pdf_obj* const skip[] = {PDF_NAME(P), PDF_NAME(StructParent), PDF_NAME(Length), nullptr};
    pdf_obj* list = pdf_new_array(ctx, c.dst, n);
    fz_try(ctx) {
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, annots, i);
            pdf_obj* dict = pdf_resolve_indirect(ctx, item);
            if (!pdf_is_dict(ctx, dict) || link_leads_out(ctx, c, dict)) {
                continue;
            }
            std::optional<int> fresh;
            if (pdf_is_indirect(ctx, item)) {
                auto it = c.current->find(pdf_to_num(ctx, item));
                if (it == c.current->end()) {
                    continue;
                }
                fresh = it->second;
                for (int done = 0; done < pdf_array_len(ctx, list); ++done) {
                    if (pdf_to_num(ctx, pdf_array_get(ctx, list, done)) == *fresh) {
                        fresh.reset(); // listed twice on the page: once is enough
                        break;
                    }
                }
                if (!fresh) {
                    continue;
                }
            } else {
                fresh = pdf_create_object(ctx, c.dst);
            }
            pdf_obj* copy = copy_dict(ctx, c, dict, skip, 0);
            pdf_dict_put_drop(ctx, copy, PDF_NAME(P), pdf_new_indirect(ctx, c.dst, page_num, 0));
            pdf_update_object(ctx, c.dst, *fresh, copy);
            pdf_drop_obj(ctx, copy);
            pdf_array_push_drop(ctx, list, pdf_new_indirect(ctx, c.dst, *fresh, 0));
        }
        if (pdf_array_len(ctx, list) > 0) {
            pdf_dict_put(ctx, dst_page, PDF_NAME(Annots), list);
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, list);
        c.current = nullptr;
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// A copied root field named like a root field of the target would merge
// with it by name: it is renamed "name_2" (or the next number free among
// the target's and the copied names), as a merge of whole documents does.
void rename_clashing_fields(fz_context* ctx, AnnotationCopier& c, pdf_obj* fields) {
    const int n = pdf_array_len(ctx, fields);
    for (int i = 0; i < n; ++i) {
        pdf_obj* name = pdf_dict_get(ctx, pdf_array_get(ctx, fields, i), PDF_NAME(T));
        if (pdf_is_string(ctx, name)) {
            c.target_names.insert(pdf_to_text_string(ctx, name));
        }
    }
    c.taken_names = c.target_names;
    for (int fresh : c.root_fields) {
        pdf_obj* field = pdf_load_object(ctx, c.dst, fresh);
        pdf_obj* name = pdf_dict_get(ctx, field, PDF_NAME(T));
        if (pdf_is_string(ctx, name)) {
            c.taken_names.insert(pdf_to_text_string(ctx, name));
        }
        pdf_drop_obj(ctx, field);
    }
    for (int fresh : c.root_fields) {
        pdf_obj* field = pdf_load_object(ctx, c.dst, fresh);
        pdf_obj* name = pdf_dict_get(ctx, field, PDF_NAME(T));
        if (pdf_is_string(ctx, name) && c.target_names.contains(pdf_to_text_string(ctx, name))) {
            for (int k = 2;; ++k) {
                c.candidate = pdf_to_text_string(ctx, name);
                c.candidate += "_" + std::to_string(k);
                if (!c.taken_names.contains(c.candidate)) {
                    break;
                }
            }
            c.taken_names.insert(c.candidate);
            pdf_dict_put_text_string(ctx, field, PDF_NAME(T), c.candidate.c_str());
        }
        pdf_drop_obj(ctx, field);
    }
}

// The copied fields that have no copied parent join the target's form, with
// the source form's default resources and appearance when the target has
// none, so that their appearances can be made again there.
void join_target_form(fz_context* ctx, AnnotationCopier& c) {
    for (const auto& [num, fresh] : c.fields) {
        pdf_obj* parent = pdf_dict_get(ctx, source_object(ctx, c, num), PDF_NAME(Parent));
        const bool root = !pdf_is_indirect(ctx, parent) || !c.fields.contains(pdf_to_num(ctx, parent));
        if (root) {
            c.root_fields.push_back(fresh);
        }
    }
    // A widget that is its own field and has no parent is a root field too.
    for (const auto& [num, fresh] : c.first_copies) {
        pdf_obj* annot = source_object(ctx, c, num);
        const bool own_field = is_name(ctx, annot, PDF_NAME(Subtype), PDF_NAME(Widget)) &&
                               pdf_dict_get(ctx, annot, PDF_NAME(Parent)) == nullptr &&
                               (pdf_dict_get(ctx, annot, PDF_NAME(FT)) != nullptr ||
                                pdf_dict_get(ctx, annot, PDF_NAME(T)) != nullptr);
        if (own_field) {
            c.root_fields.push_back(fresh);
        }
    }
    if (c.root_fields.empty()) {
        return;
    }
    std::sort(c.root_fields.begin(), c.root_fields.end());
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, c.dst), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    if (!pdf_is_dict(ctx, form)) {
        form = pdf_dict_put_dict(ctx, root, PDF_NAME(AcroForm), 2);
    }
    pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    if (!pdf_is_array(ctx, fields)) {
        fields = pdf_dict_put_array(ctx, form, PDF_NAME(Fields), static_cast<int>(c.root_fields.size()));
    }
    rename_clashing_fields(ctx, c, fields);
    for (int fresh : c.root_fields) {
        pdf_array_push_drop(ctx, fields, pdf_new_indirect(ctx, c.dst, fresh, 0));
    }
    pdf_obj* src_form = pdf_dict_getp(ctx, pdf_trailer(ctx, c.src), "Root/AcroForm");
    for (pdf_obj* key : {PDF_NAME(DR), PDF_NAME(DA)}) {
        pdf_obj* value = pdf_dict_get(ctx, src_form, key);
        if (value == nullptr || pdf_dict_get(ctx, form, key) != nullptr) {
            continue;
        }
        if (pdf_obj* copy = copy_value(ctx, c, value, 0)) {
            pdf_dict_put_drop(ctx, form, key, copy);
        }
    }
}

} // namespace

bool copy_page_annotations(
    fz_context* ctx,
    pdf_graft_map* map,
    pdf_document* src,
    pdf_document* dst,
    std::span<const int> pages,
    int first_index) {
    AnnotationCopier c;
    c.src = src;
    c.dst = dst;
    c.map = map;
    c.copies.reserve(pages.size());
    return mu_try(ctx, [&] {
        const int count = pdf_count_pages(ctx, src);
        for (int i = 0; i < count; ++i) {
            c.source_pages.insert(page_number(ctx, src, i));
        }
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const int from = page_number(ctx, src, pages[k]);
            const int to = page_number(ctx, dst, first_index + static_cast<int>(k));
            c.page_numbers.try_emplace(from, to);
        }
        plan_copies(ctx, c, pages);
        for (std::size_t k = 0; k < pages.size(); ++k) {
            pdf_obj* dst_page = pdf_lookup_page_obj(ctx, dst, first_index + static_cast<int>(k));
            copy_annotations_of(ctx, c, k, pages[k], dst_page);
        }
        join_target_form(ctx, c);
    });
}

} // namespace quorvane::platform::pdfium
