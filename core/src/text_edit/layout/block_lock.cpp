#include "core/src/text_edit/layout/block_lock.hpp"

#include <fmt/format.h>

namespace quorvane::core::text_edit::layout {

std::string lock_reason_text(const BlockLockReason& reason) {
    switch (reason.kind) {
    case BlockLockKind::Rtl:
        return "texte écrit de droite à gauche (hébreu, arabe) : modification non prise en charge";
    case BlockLockKind::Empty:
        return "bloc sans glyphe";
    case BlockLockKind::Structure:
        return "géométrie du bloc dégénérée";
    case BlockLockKind::Ocr:
        return "texte invisible (Tr 3), calque de reconnaissance de caractères d'une image";
    case BlockLockKind::Unreadable:
        return "texte des glyphes inconnu : la police ne dit pas quels caractères elle affiche";
    case BlockLockKind::Shared:
        return "XObject de formulaire partagé avec d'autres pages";
    case BlockLockKind::Repeated:
        return "XObject de formulaire dessiné plusieurs fois sur la page";
    case BlockLockKind::Vertical:
        return "écriture verticale";
    case BlockLockKind::FontProblem:
        return fmt::format("police « {} » inutilisable : {}", reason.font, reason.text);
    case BlockLockKind::Other:
        return fmt::format("réécriture risquée : {}", reason.text);
    }
    return {};
}

} // namespace quorvane::core::text_edit::layout
