// The headless application: nothing to open, no events to wait for, errors on stderr.
#include <cstdio>

#include "Backend.h"

namespace backend {
void Initialize() {}
// There are no events to wait for: the loop ends at once.
void Run() {}
void Quit() {}
void ReportFatalError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }
void Shutdown() {}
}  // namespace backend
