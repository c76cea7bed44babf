#include "elemchk_uneven_hexes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_elemchk_uneven
{
using namespace elemchk_uneven_hexes;

// The digests are those of the checks before the linear hexahedron kept its
// shape functions per rule point: any change to a value, however small,
// shows. The inside-out element keeps a negative Jacobian.
TEST(KitElemChkUneven, HexahedraKeepEveryValue)
{
    const struct
    {
        int reduced;
        uint64_t digest;
    } rows[] = {{0, 0xa9766dc04bbf7f28ull}, {1, 0xd6014128f48d64e5ull}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.reduced);
        std::vector<double> v = checks(r.reduced);
        ASSERT_EQ(v.size(), 469u);
        EXPECT_EQ(v.back(), 0.0);
        EXPECT_EQ(digest(v), r.digest);
        // check 2 of the eleven is the Jacobian minimum; element 5 is inside out
        EXPECT_GT(v[2], 0.0);
        EXPECT_LT(v[4 * 11 + 2], 0.0);
    }
}
} // namespace test_elemchk_uneven
