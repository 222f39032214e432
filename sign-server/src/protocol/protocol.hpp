// The records exchanged with the online signing service. The records
// themselves come with the online-signing work; this library is their home.
#pragma once

namespace quorvane::sign_server::protocol {} // namespace quorvane::sign_server::protocol
