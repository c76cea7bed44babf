// The frame marker of each plot window follows the frame a view case draws:
// to the value the first curve's x axis stands for in a FORGE state name,
// else to the state's time.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropVal.h"
#include "NGViewCase.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOView.h"
#include "XJOXJFInterface.h"
#include "XJORef.h"

#include <qwt_plot_marker.h>


namespace test_plot_time_markers
{

// Stands in for the FORGE reader: only its kind matters.
class ForgeKind : public XJDataXJFInterface
{
  public:
    ForgeKind() : XJDataXJFInterface(nullptr) { m_iKindID = 1009; }
};

struct DatabaseAccess : XJDatabase
{
    using XJDatabase::ExchangeInterface;
};

XJDataInterface* Exchange(XJDatabase* database, XJDataInterface* next)
{
    XJDataInterface* (XJDatabase::*exchange)(XJDataInterface*) = &DatabaseAccess::ExchangeInterface;
    return (database->*exchange)(next);
}

class PlotTimeMarkers : public app_test_env::CommandTest
{
  protected:
    void TearDown() override
    {
        if (m_saved)
            delete Exchange(m_case->GetDatabase(), m_saved);
        app_test_env::CommandTest::TearDown();
    }
    static NGPlotManager* Plots() { return NGGetProject()->GetPlotManager(); }
    // The plate's case, with frame 0's state at time 0.75 named as FORGE
    // names its states.
    bool Prepare()
    {
        m_case = OpenPlate();
        if (!m_case || m_case->GetNumFrames() < 1)
            return false;
        m_frame = m_case->GetFrame(0);
        XJDataState* state = m_frame ? m_frame->GetDataState() : nullptr;
        m_info = state ? m_case->GetDatabase()->GetMetaData()->m_apStateInfo.FindByID(state->GetID())
                       : nullptr;
        if (!m_info)
            return false;
        m_info->m_refType = 0; // time
        m_info->m_sName = "s, pilot:1.5";
        m_info->m_fReferenceValue = 0.75f;
        return true;
    }
    void BecomeForge() { m_saved = Exchange(m_case->GetDatabase(), new ForgeKind); }
    static double Marker(int plot)
    {
        NGPlot* window = Plots()->GetPlot(plot);
        return window && window->GetMarker() ? window->GetMarker()->xValue() : -1.0;
    }

    NGViewCase* m_case = nullptr;
    XJFrame* m_frame = nullptr;
    XJDataStateInfo* m_info = nullptr;
    XJDataInterface* m_saved = nullptr;
};

TEST_F(PlotTimeMarkers, AnOrdinaryCaseMovesEveryMarkerToTheStateTime)
{
    ASSERT_TRUE(Prepare()) << Messages();
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(Run("curve new A, history"), 256u) << Messages();
    ASSERT_EQ(Run("plot new"), 256u); // a plot without curves
    ASSERT_EQ(Plots()->GetNumPlots(), 2);
    EXPECT_EQ(m_case->UpdatePlotTimeMarkers(0), 1);
    EXPECT_DOUBLE_EQ(Marker(0), 0.75);
    EXPECT_DOUBLE_EQ(Marker(1), 0.75);
    // A new time of the state moves them on.
    const float next = 2.25f;
    m_info->m_fReferenceValue = next;
    EXPECT_EQ(m_case->UpdatePlotTimeMarkers(0), 1);
    EXPECT_DOUBLE_EQ(Marker(0), next);
    EXPECT_DOUBLE_EQ(Marker(1), next);
    // A frame index outside the case (stale after a regeneration) leaves
    // them where they are.
    for (int stale : {-1, m_case->GetNumFrames()})
    {
        m_case->UpdatePlotTimeMarkers(stale);
        EXPECT_DOUBLE_EQ(Marker(0), next) << stale;
    }
}

TEST_F(PlotTimeMarkers, AForgeStateNamePutsThePilotPlotsMarkerAtThePilotValue)
{
    ASSERT_TRUE(Prepare()) << Messages();
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(Run("curve new S, xjf"), 256u) << Messages();
    NGPOCurve* curve = Plots()->GetPlot(0)->GetPlotObject()->GetCurve(0);
    ASSERT_NE(curve, nullptr);
    // A series whose x variable is the pilot value.
    auto* variable = dynamic_cast<NGPropValDynamicEnum*>(curve->FindValue(NGPOCurve::kXJFXVariable));
    ASSERT_NE(variable, nullptr);
    variable->SetCurrentIDAndText(0, XJString("pilot"));
    XJString x, y;
    curve->GetAxisTitles(x, y);
    ASSERT_STREQ(~x, "pilot");
    ASSERT_EQ(Run("plot new"), 256u); // a plot without curves
    // Not the FORGE reader: the state's time.
    m_case->UpdatePlotTimeMarkers(0);
    EXPECT_DOUBLE_EQ(Marker(0), 0.75);
    BecomeForge();
    EXPECT_EQ(m_case->UpdatePlotTimeMarkers(0), 1);
    EXPECT_DOUBLE_EQ(Marker(0), 1.5);
    EXPECT_DOUBLE_EQ(Marker(1), 0.75);
}

// The plot shown inside a 3D view draws its marker line where the plot
// window has its marker: at the time of the frame the case draws.
TEST_F(PlotTimeMarkers, APlotShownInAViewTakesTheMarkerOfItsWindow)
{
    ASSERT_TRUE(Prepare()) << Messages();
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(Run("curve new A, history"), 256u) << Messages();
    ASSERT_LT(Run("plot select Plot"), 512u) << Messages();
    ASSERT_LT(Run("plot xmarkerline on"), 512u) << Messages();
    const XJString title = NGGetActiveView()->GetTitle();
    ASSERT_LT(Run("plot showinview " + std::string(~title)), 512u) << Messages();
    const int id = Plots()->GetPlot(0)->GetPlotObject()->GetID();
    XJPlot* embedded = XJAPIGetPlotManager() ? XJAPIGetPlotManager()->Find(id) : nullptr;
    ASSERT_NE(embedded, nullptr);
    ASSERT_EQ(NGGetActiveView()->GetNumPlots(), 1);
    EXPECT_TRUE(embedded->GetShowMarkerLines());
    EXPECT_EQ(m_case->UpdatePlotTimeMarkers(0), 1);
    EXPECT_FLOAT_EQ(embedded->GetMarkerX(), 0.75f);
    m_info->m_fReferenceValue = 2.25f;
    m_case->UpdatePlotTimeMarkers(0);
    EXPECT_FLOAT_EQ(embedded->GetMarkerX(), 2.25f);
    EXPECT_DOUBLE_EQ(Marker(0), 2.25);
    // Shown again (its settings copied anew) it starts where the window's
    // marker stands.
    embedded->SetMarkerX(3.4028235e38f);
    ASSERT_LT(Run("plot 3dplotsize medium"), 512u) << Messages();
    EXPECT_FLOAT_EQ(embedded->GetMarkerX(), 2.25f);
}

// An engine plot no window stands for (one a view took from stored
// settings) moves its marker too: to the value its own x axis stands for in
// a FORGE state name, else to the state's time; its title stays as it was.
TEST_F(PlotTimeMarkers, EnginePlotsWithoutAWindowFollowTheFrame)
{
    ASSERT_TRUE(Prepare()) << Messages();
    XJPlotManager* engine = XJAPIGetPlotManager();
    ASSERT_NE(engine, nullptr);
    const struct
    {
        int id;
        const char* title;
        float forge;
    } rows[] = {{41, " Pilot Pressure ", 1.5f}, {42, "Time", 0.75f}};
    for (const auto& row : rows)
    {
        const XJRef<XJPlot> plot(new XJPlot);
        plot->SetID(row.id);
        plot->GetXAxis().SetTitle(XJString(row.title));
        ASSERT_GE(engine->AddPlot(plot.Get()), 0);
    }
    EXPECT_EQ(m_case->UpdatePlotTimeMarkers(0), 1);
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(engine->Find(row.id)->GetMarkerX(), 0.75f) << row.title;
    m_info->m_fReferenceValue = 2.25f;
    m_case->UpdatePlotTimeMarkers(0);
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(engine->Find(row.id)->GetMarkerX(), 2.25f) << row.title;
    m_info->m_fReferenceValue = 0.75f;
    BecomeForge();
    m_case->UpdatePlotTimeMarkers(0);
    for (const auto& row : rows)
    {
        EXPECT_FLOAT_EQ(engine->Find(row.id)->GetMarkerX(), row.forge) << row.title;
        EXPECT_STREQ(~engine->Find(row.id)->GetXAxis().GetTitle(), row.title);
    }
    for (const auto& row : rows)
        engine->RemoveByID(row.id);
}

} // namespace test_plot_time_markers
