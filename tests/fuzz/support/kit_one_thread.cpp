// Linked into every fuzz target that links the reading kit: the ANSYS
// record layer reads no block ahead on a thread of its own, so that what an
// input covers does not depend on thread timing and a fixed seed reaches
// the same inputs on every machine. Reading ahead is left to the tests.
#include "vdm_anslibio.h"

namespace fuzz_kit_one_thread
{
const bool g_noReadAhead = []
{
    vdm_ANSLibioSetReadAhead(0);
    return true;
}();
} // namespace fuzz_kit_one_thread
