// The program from its first instruction to its exit status: the message
// process, the command line, the hand-over to a running window, the data
// folder, the interface language, logging, the stored-state check, the
// graphics plan, the engine loading thread, the open-request queue and its
// listener, the window run and the ordered exit (the engine awaited before
// the process ends).
#pragma once

namespace quorvane::app::lib {

// 0: normal close, documents handed to a running window, --help/--version,
// the message process; 1: the window could not be made; 2: an option the
// program does not know.
int run_program(int argc, char** argv);

} // namespace quorvane::app::lib
