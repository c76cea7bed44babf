// The computed flags of a stored cut-plane grid come from float values:
// values no int holds (a crafted or damaged file) must read as flags, not
// be cast blindly.
#include "XJODerivedObjects.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFTextureBlock.h"

#include "XJFQuadModel.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace test_xjf_grid_flag_range
{
using namespace XJFTestFiles;

// Writes one float per entry of values as a one-dimensional result block. The first refused value
// ends the loop and skips WriteBlock, so no partly filled block is written.
bool WriteFlags(XJFParser& parser, int id, const std::vector<float>& values)
{
    XJFResultBlock block(&parser, id);
    block.SetDimension(1);
    block.SetMapping(0);
    block.SetMapToBlockID(1);
    bool ok = block.Allocate(int(values.size()), false, true);
    for (size_t i = 0; ok && i < values.size(); ++i)
        ok = block.SetResult(int(i), -1, values[i]);
    return ok && block.WriteBlock();
}

TEST(XjfGridFlagRange, FlagsBeyondIntReadAsNotComputed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting a float to int is undefined in C++ when the value does not fit. 2147483648 is one
    // more than the largest 32-bit int, and NaN fits no range.
    const std::vector<float> stored = {1.0f,  1e30f, -1e30f, 3.4028235e38f, 2147483648.0f,
                                       -3.0f, 0.5f,  0.0f,   255.0f,        nan};
    // Values an int can hold are cut to whole numbers and count as computed when not zero: -3
    // does, 0.5 becomes 0 and does not. Values out of range do not count, whatever their sign.
    const std::vector<bool> expected = {true, false, false, false, false,
                                        true, false, false, true,  false};
    for (Form form : {kText, kBinary})
    {
        SCOPED_TRACE(FormName(form));
        Writer writer(form);
        ASSERT_TRUE(writer.created && XJFQuadModel::WriteQuadModel(writer.parser));
        XJFParser& p = writer.parser;
        XJFNodeBlock grid(&p, 12);
        std::vector<float> xyz;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 2; ++i)
                xyz.insert(xyz.end(), {float(i), float(j), 0.0f});
        ASSERT_TRUE(grid.SetNodes(xyz.data(), 10, nullptr) && grid.WriteBlock());
        // Text files have no word for NaN: the last flag stays out there.
        std::vector<float> flags = stored;
        // Zero also reads as not computed, so the same expected list serves both forms.
        if (form == kText)
            flags.back() = 0.0f;
        ASSERT_TRUE(WriteFlags(p, 13, flags));
        XJFInternalStringBlock text(&p, 100000);
        // The GRID entry names node block 12, the size 2 by 5 and flag block 13, so it must agree
        // with the blocks written above.
        text.SetText("%CUTPLANE 1 1\n1 0  GRID: 12,2,5,13,-1,-1\n");
        ASSERT_TRUE(text.WriteBlock());
        ASSERT_TRUE(writer.Close());

        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(writer.path), nullptr)) << Description(xjf);
        XJCutPlane plane;
        plane.SetID(1);
        XJDisplayCutPlane display;
        ASSERT_TRUE(xjf.GetCutPlane(nullptr, &plane, 1, 0, &display)) << Description(xjf);
        const XJCutPlaneGrid* g = display.GetGrid();
        ASSERT_NE(g, nullptr);
        // The flags are reached through a bare pointer without a length, so the size is checked
        // before ten of them are copied.
        ASSERT_EQ(g->m_iNumI * g->m_iNumJ, 10);
        const std::vector<bool> valid(g->m_pValid, g->m_pValid + 10);
        EXPECT_EQ(valid, expected);
    }
}

} // namespace test_xjf_grid_flag_range
