// Decisions of part drawing that need no GL.
#include "XJOPart.h"

#include <gtest/gtest.h>

namespace test_part_draw_logic
{

// The word has to stand alone, in whatever case: brackets, spaces and the ends of the string bound
// it, so "(ATI)" matches while the same letters inside "Corporation" or "STATIC" do not. Null and
// empty vendors give false.
TEST(PartDrawLogic, LegendVertexShaderOnlyForTheVendorWordATI)
{
    struct Case
    {
        const char* vendor;
        bool wanted;
    } cases[] = {
        {"ATI Technologies Inc.", true},
        {"ati", true},
        {"Vendor (ATI)", true},
        {"NVIDIA Corporation", false}, // "ati" inside a word
        {"Intel Corporation", false},
        {"Mesa", false},
        {"Advanced Micro Devices, Inc.", false},
        {"STATIC", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.wanted, XJPart::NeedsLegendVertexShader(c.vendor))
            << (c.vendor ? c.vendor : "(null)");
}

} // namespace test_part_draw_logic
