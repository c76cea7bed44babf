// An XJF file with a small model, the 2D plot table 7 (time 0..7.3 and
// force -0.35..0.42) and property groups naming an embedded plot and its
// curves: what the plot tests of the engine and of drawing open.
#pragma once

#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFPropertiesBlock.h"

#include "engine/XJFQuadModel.h"
#include "engine/XJFTestFiles.h"

#include <string>
#include <vector>

namespace test_plot_files
{
using namespace XJFTestFiles;

// Table 7: time 0..7.3 and force -0.35..0.42.
inline bool WriteTable(XJFParser& parser)
{
    const float time[] = {0.0f, 1.0f, 2.5f, 4.0f, 5.5f, 7.3f};
    const float force[] = {-0.35f, -0.1f, 0.0f, 0.2f, 0.42f, 0.3f};
    XJF2DPlotDataBlock b(&parser, 7);
    b.SetName("history");
    bool ok = b.SetNumVariables(2);
    b.SetVariableName(0, "time");
    b.SetVariableName(1, "force");
    for (int r = 0; ok && r < 6; ++r)
        ok = b.AddRow() && b.SetLastRowValue(0, time[r]) && b.SetLastRowValue(1, force[r]);
    return ok && b.WriteBlock();
}

inline XJRef<XJPropertyGroupAPI> PlotGroup(int plotID)
{
    XJRef<XJPropertyGroupAPI> g(new XJPropertyGroupAPI);
    g->SetGroupType(125);
    g->SetTargetID(0, 0);
    g->SetTargetID(1, plotID);
    g->SetString(XJ_PS_EP_TITLE, XJString("Force history"), true);
    g->SetString(XJ_PS_EP_X_AXIS_TITLE, XJString("time"), true);
    g->SetInt(XJ_PI_EP_BACKGROUND_ALPHA, 255, true);
    g->SetBool(XJ_PB_EP_RELATIVE_PLACEMENT, 1, true);
    g->SetFloat(XJ_PF_EP_POS_LEFT, 0.0f, true);
    g->SetColor(XJ_PC_EP_BACKGROUND_COLOR, XJColor(10, 20, 30), true);
    return g;
}

inline XJRef<XJPropertyGroupAPI> CurveGroup(int plotID, int curveID, int block)
{
    XJRef<XJPropertyGroupAPI> g(new XJPropertyGroupAPI);
    g->SetGroupType(126);
    g->SetTargetID(0, 0);
    g->SetTargetID(1, plotID);
    g->SetTargetID(2, curveID);
    g->SetString(XJ_PS_EC_NAME, XJString("force"), true);
    g->SetColor(XJ_PC_EC_LINE_COLOR, XJColor(255, 255, 0), true);
    g->SetInt(XJ_PI_EC_POINT_MARKER_TYPE, 1, true);
    g->SetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, block, true);
    g->SetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_X, 0, true);
    g->SetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y, 1, true);
    return g;
}

// A binary XJF file with the model, optionally the table, and the groups
// (the curve group first, to show the order in the file does not matter).
inline std::string WritePlotFile(bool withTable,
                                 const std::vector<XJRef<XJPropertyGroupAPI>>& groups)
{
    Writer w(kBinary);
    EXPECT_TRUE(XJFQuadModel::WriteQuadModel(w.parser));
    if (withTable)
    {
        EXPECT_TRUE(WriteTable(w.parser));
    }
    int id = 1;
    for (const XJRef<XJPropertyGroupAPI>& g : groups)
    {
        XJFPropertiesBlock block(&w.parser, id++);
        EXPECT_TRUE(block.WritePropertiesBlock(g.Get())) << Description(block);
    }
    EXPECT_TRUE(w.Close());
    const std::string path = TempPath("plot.xjf");
    WriteFile(path, ReadFile(w.path));
    return path;
}

} // namespace test_plot_files
