#include "platform/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace rc::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr, not through the log: the program ends here, and a test's capture
    // would swallow the line.
    std::fprintf(stderr, "roadcrew: assertion failed: %s (%s) at %s:%d\n", condition, message, file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace rc::detail
