#include "core/src/image_edit/structure_tree.hpp"

namespace quorvane::core::image_edit {

StructTreeRootRef catalog_struct_tree_root(const pdf::Document& document) {
    auto catalog = document.catalog();
    if (!catalog) {
        return StructTreeAbsent{};
    }
    const pdf::Object* entry = (*catalog)->get("StructTreeRoot");
    if (entry == nullptr) {
        return StructTreeAbsent{};
    }
    if (auto direct = entry->as_dict()) {
        return StructTreeDirect{*direct};
    }
    auto id = entry->as_reference();
    if (!id) {
        return StructTreeAbsent{};
    }
    auto target = document.get_object(*id);
    if (!target) {
        return StructTreeAbsent{};
    }
    auto dictionary = (*target)->as_dict();
    if (!dictionary) {
        return StructTreeAbsent{};
    }
    return StructTreeReferenced{*id, *dictionary};
}

} // namespace quorvane::core::image_edit
