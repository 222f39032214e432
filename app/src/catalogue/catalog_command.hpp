// The two-byte command of the command catalogue: a kind byte and an argument
// byte (0 where the kind takes none). The tool finder runs it.
#pragma once

#include <cstdint>

namespace quorvane::app::catalogue {

struct CatalogCommand {
    std::uint8_t kind = 0;
    std::uint8_t argument = 0;
    friend bool operator==(const CatalogCommand&, const CatalogCommand&) = default;
};

} // namespace quorvane::app::catalogue
