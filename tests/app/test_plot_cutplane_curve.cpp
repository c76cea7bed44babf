// A cut-plane area curve made while the case shows several frames: the new
// curve brings the plane of every frame up to date, so it has one value per
// frame, each the area the plane cuts from the block.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOIdArrays.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_plot_cutplane_curve
{
// A 10 x 10 x 10 block in three states with the same geometry.
std::string ThreeStateBlock()
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n"
                       "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
                       "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
                       "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
                       "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n"
                       "0\n1\n2\n3\n4\n5\n6\n7\n\n"
                       "*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 3; ++s)
        text += "%STEP " + std::to_string(s) + "\n%STEPNAME \"Time " + std::to_string(s) +
                "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    text += "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 3; ++s)
        text += "%STATE_ID " + std::to_string(s) + "\n%STEP " + std::to_string(s) +
                "\n%STATE_NAME \"Time " + std::to_string(s) + "\"\n%REF_VALUE " +
                std::to_string(s) + "\n%REF_TIME\n";
    text += "\n*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 3; ++s)
        text +=
            "%STEP " + std::to_string(s) + "\n%STEPNAME \"Time " + std::to_string(s) + "\"\n1\n";
    return text + "\n";
}

class PlotCutplaneCurve : public app_test_env::CommandTest
{
  protected:
    corvex_test::TempFolder m_folder{"cutplanecurve"};
};

TEST_F(PlotCutplaneCurve, ANewCurveHasTheAreaOfEveryFrame)
{
    const std::string model = m_folder.Path("block.xjf");
    std::ofstream(model) << ThreeStateBlock();
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + model + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database block"), 256u) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    XJDatabase* database = viewCase->GetDatabase();
    ASSERT_NE(database, nullptr);
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 3);

    // The plane first, on the one frame shown; then a frame per state.
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJIntArray states;
    for (int i = 0; i < 3; ++i)
        states.Add(meta->m_apStateInfo[i]->m_iID);
    ASSERT_TRUE(viewCase->GetFrameGenerator()->SetStateIDs(states));
    auto* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    ASSERT_NE(cases, nullptr);
    XJIntArray ids;
    ids.Add(viewCase->GetID());
    ASSERT_TRUE(cases->GenerateDisplayModels(ids));
    ASSERT_EQ(viewCase->GetNumFrames(), 3);

    ASSERT_EQ(Run("plot new"), 256u) << Messages();
    ASSERT_EQ(Run("curve new Area, cutplanearea"), 256u) << Messages();
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 1);
    const NGPOCurve* curve = plot->GetCurve(0);
    ASSERT_NE(curve, nullptr);
    const XJFloatArray& area = curve->GetYValues();
    ASSERT_EQ(area.GetNumItems(), 3) << "one value per frame";
    // The default plane runs through the block's centre: a 10 x 10 cut.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(area[i], 100.0f, 1e-3f) << "frame " << i;
}
} // namespace test_plot_cutplane_curve
