// Linked into every engine fuzz target: oneTBB runs the engine's parallel
// loops on one thread, so that what an input covers does not depend on the
// machine's core count or on thread timing, and a fixed seed reaches the
// same inputs on every machine. The parallel paths are left to the tests
// and to scripts/tsan.sh.
#include <tbb/global_control.h>

namespace fuzz_one_thread
{
const tbb::global_control g_oneThread(tbb::global_control::max_allowed_parallelism, 1);
} // namespace fuzz_one_thread
