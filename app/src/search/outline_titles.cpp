#include "app/src/search/outline_titles.hpp"

#include "core/src/text/search_text.hpp"

namespace quorvane::app::search {

void fold_outline_titles(const std::vector<OutlineNode>& nodes, std::vector<std::u32string>& out) {
    for (const OutlineNode& node : nodes) {
        out.push_back(core::text::fold_text_for_search(node.title, 0));
        fold_outline_titles(node.children, out);
    }
}

} // namespace quorvane::app::search
