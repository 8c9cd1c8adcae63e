#pragma once
// What a crash leaves behind. A fatal signal (a bad pointer, an abort, a stack run out) writes
// a short report into a folder, names it on standard error and then dies of the signal as it
// would have anyway, so the exit status still tells a crash. Everything the handler does is
// safe inside a signal handler: plain write()s of buffers prepared beforehand, a backtrace that
// was warmed up at install time, and an alternate stack so a stack overflow is reported too.
//
// The log's echo to standard output is flushed first, so what the game said up to the crash is
// out; the report repeats its last lines.
#include <string>
#include <string_view>

namespace bb {

// Fatal signals from now on write `folder`/crash-SECONDS-PID.txt (standard error when the file
// cannot be made). Installing again moves the reports to the new folder.
void InstallCrashReport(const std::string& folder);

// One line of what the program was doing, copied into the report (the monkey names its seed
// and its event). Longer text is cut.
void SetCrashContext(std::string_view text);

}  // namespace bb
