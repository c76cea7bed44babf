// Plot windows and their curves: the legend text of a curve, the values a
// curve takes from a data interface (history abscissae, failing queries),
// the area of a cut-plane polygon, the plot window's curve keys, colours,
// size and file names, the length-plot items in XML, and the curve
// commands on the plate example.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataQuery.h"
#include "XJODataValues.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOXmlDocument.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_canvas.h>
#include <qwt_symbol.h>

#include <QDockWidget>
#include <QStringList>

#include <tinyxml.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_plot_curves
{
// The largest float marks an undefined value. The tests expect it to be skipped in minimum,
// maximum and drawing, to turn an average into N/A, and to be written as "Undefined" in XML.
const float kUndefined = 3.4028235e38f;

// Replaces the content: the old values go first, so filling four values and then {1, 2} leaves
// two. Setting at the index equal to the count appends.
void Fill(XJFloatArray& a, const std::vector<float>& v)
{
    a.Remove(0, a.GetNumItems());
    for (float f : v)
        a.SetGrow(a.GetNumItems(), f);
}

// Returns a copy, which can be compared with == and does not change when the curve is computed
// again.
std::vector<float> Values(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(PlotCurveLegend, TextsForTheFlags)
{
    // The average is the integral over the x span, so a single undefined y makes it N/A, while
    // minimum and maximum just pass over that point. With one point, or two at the same x, there
    // is no span to divide by and the result is 0.
    const struct
    {
        std::vector<float> x, y;
        bool minMax, average;
        std::string text;
    } cases[] = {
        {{0, 1, 2}, {1, 5, 3}, false, false, "T"},
        {{0, 1, 2}, {1, 5, 3}, true, false, "T\nMin: 1, Max: 5"},
        // Trapezoids 3 and 4 over the span 2.
        {{0, 1, 2}, {1, 5, 3}, false, true, "T\nAvg: 3.5"},
        {{0, 1, 2}, {1, 5, 3}, true, true, "T\nMin: 1, Max: 5 Avg: 3.5"},
        {{4}, {2}, true, true, "T\nMin: 2, Max: 2 Avg: 0"},
        {{0, 1, 2}, {1, kUndefined, 3}, true, true, "T\nMin: 1, Max: 3 Avg: N/A"},
        // No span: the integral itself.
        {{1, 1}, {2, 4}, false, true, "T\nAvg: 0"},
    };
    for (const auto& c : cases)
    {
        // A new curve for each case, so no flag or value carries over from the one before.
        NGPOCurve curve(NGPOCurve::kHistory);
        curve.SetTitle("T");
        Fill(curve.GetXValues(), c.x);
        Fill(curve.GetYValues(), c.y);
        curve.SetShowMinMax(c.minMax);
        curve.SetShowAverage(c.average);
        EXPECT_EQ(std::string(~curve.GetLegendText()), c.text);
    }
}

TEST(PlotCurveArea, APolygonHasItsAreaInEveryPlane)
{
    const XJVector flat[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // This square lies in the plane x = 0. Seen along z it collapses to a line, so a formula using
    // x and y alone would give 0 and not 1.
    const XJVector upright[4] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    const XJVector slanted[3] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 1}};
    EXPECT_DOUBLE_EQ(NGPOCurve::PolygonArea(flat, 4), 1.0);
    EXPECT_DOUBLE_EQ(NGPOCurve::PolygonArea(upright, 4), 1.0);
    // The edges (2, 0, 0) and (0, 1, 1) have the cross product (0, -2, 2) of length 2 * sqrt(2);
    // half of that is the triangle's area.
    EXPECT_NEAR(NGPOCurve::PolygonArea(slanted, 3), std::sqrt(2.0), 1e-6);
    // Two points enclose nothing, so the area is exactly 0.
    EXPECT_EQ(NGPOCurve::PolygonArea(flat, 2), 0.0);
}

TEST(PlotCurveItems, LengthPlotSpecKeepsItsItemsAndTheUndefinedPoint)
{
    XJSelectItemArray empty;
    TiXmlElement parent("Curve");
    // An empty array still writes its LengthPlotSpec element with the item type, just without any
    // SelectItem children.
    ASSERT_TRUE(empty.SaveLengthPlotSpec(&parent));
    const TiXmlElement* spec = parent.FirstChildElement("LengthPlotSpec");
    ASSERT_NE(spec, nullptr);
    EXPECT_STREQ(spec->Attribute("ItemType"), "0");
    EXPECT_EQ(spec->FirstChildElement("SelectItem"), nullptr);

    XJSelectItemArray items;
    items.SetItemType(1);
    // The first item fills many fields and the second only its element, so the round trip covers
    // both set fields and defaults. SetAt on the next free index extends the array.
    XJSelectItem a;
    a.m_nPartType = 3;
    a.m_iGeometryID = 5;
    a.m_part = XJIntPair(2, 7);
    a.m_node = XJIntPair(11, 12);
    a.m_nElementFaceNode = 200;
    a.m_coordinate = XJVector(kUndefined, 1.5f, -2.0f);
    ASSERT_TRUE(items.SetAt(0, a));
    XJSelectItem b;
    b.m_element = XJIntPair(4, 40);
    ASSERT_TRUE(items.SetAt(1, b));
    TiXmlElement saved("Curve");
    ASSERT_TRUE(items.SaveLengthPlotSpec(&saved));
    const TiXmlElement* first =
        saved.FirstChildElement("LengthPlotSpec")->FirstChildElement("SelectItem");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Attribute("intersectPoint.x"), "Undefined");
    // TinyXML keeps attributes in the order they were set, so this pins down which one the writer
    // puts first.
    EXPECT_STREQ(first->FirstAttribute()->Name(), "ubPartType");

    XJSelectItemArray back;
    ASSERT_TRUE(back.LoadLengthPlotSpec(saved.FirstChildElement("LengthPlotSpec")));
    EXPECT_EQ(back.GetItemType(), 1);
    ASSERT_EQ(back.GetNumItems(), 2);
    EXPECT_EQ(back[0].m_nPartType, 3);
    EXPECT_EQ(back[0].m_iGeometryID, 5);
    EXPECT_EQ(back[0].m_part.first, 2);
    EXPECT_EQ(back[0].m_part.second, 7);
    EXPECT_EQ(back[0].m_node.first, 11);
    EXPECT_EQ(back[0].m_node.second, 12);
    EXPECT_EQ(back[0].m_nElementFaceNode, 200);
    // Compared exactly: the word "Undefined" has to come back as the very marker value, or later
    // tests for undefined points would miss it.
    EXPECT_EQ(back[0].m_coordinate.x, kUndefined);
    EXPECT_FLOAT_EQ(back[0].m_coordinate.y, 1.5f);
    EXPECT_EQ(back[1].m_element.first, 4);
    EXPECT_EQ(back[1].m_element.second, 40);
}

// -- the plot window, off screen ------------------------------------------------------

TEST(PlotWindow, KeysColoursSizeAndFileNames)
{
    auto* dock = new QDockWidget(QStringLiteral("Plot"));
    auto* plot = new NGPlot(dock, 3, "Forces", nullptr);
    dock->setWidget(plot);
    plot->SetDockWindow(dock);
    // The dock owns the plot through setWidget, so deleting the dock at the end of the test
    // deletes the plot too.
    std::unique_ptr<QDockWidget> owner(dock);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Plt: Forces"));

    // The vector owns the curves; AddCurve is handed a bare pointer.
    std::vector<std::unique_ptr<NGPOCurve>> curves;
    for (int i = 0; i < 7; ++i)
    {
        curves.emplace_back(new NGPOCurve(NGPOCurve::kDerived));
        // Keys start at 1 and not at 0, so the curve added at i = 6 gets key 7. The curve object
        // is told its key as well, as the next check shows.
        EXPECT_EQ(plot->AddCurve(curves.back().get()), i + 1);
    }
    EXPECT_EQ(curves[6]->GetCurveKey(), 7);
    EXPECT_EQ(plot->GetCurve(7)->pen().color(), QColor(225, 0, 0));
    EXPECT_EQ(plot->GetCurve(2)->pen().color(), QColor(64, 64, 255));
    EXPECT_EQ(plot->GetCurve(6)->pen().color(), QColor(255, 128, 0));

    // Undefined points are left out; unequal arrays change nothing.
    NGPOCurve* c = curves[0].get();
    Fill(c->GetXValues(), {0, 1, 2, 3});
    Fill(c->GetYValues(), {1, kUndefined, 3, 4});
    plot->UpdateCurve(c);
    ASSERT_EQ(plot->GetCurve(1)->dataSize(), 3u);
    // Of the points (0, 1), (1, undefined), (2, 3) and (3, 4) the second is dropped, so index 1 in
    // the window is array index 2.
    EXPECT_EQ(plot->GetCurve(1)->sample(1), QPointF(2, 3));
    // Now four x values stand against two y values, and the window must keep the three points it
    // had.
    Fill(c->GetYValues(), {1, 2});
    plot->UpdateCurve(c);
    EXPECT_EQ(plot->GetCurve(1)->dataSize(), 3u);

    // The nearest point over all curves, in canvas pixels.
    plot->resize(400, 300);
    // The pixel position below is computed from the axis scales and the canvas size, so both have
    // to be up to date before transform is called.
    plot->replot();
    const QPoint at(plot->transform(QwtPlot::xBottom, 2.0),
                    plot->transform(QwtPlot::yLeft, 3.0));
    EXPECT_EQ(plot->NearestPointText(at), QStringLiteral("(2, 3)"));
    EXPECT_TRUE(plot->RemoveCurve(1));
    // The first call took the curve out, so the same key is no longer found and the result is
    // false.
    EXPECT_FALSE(plot->RemoveCurve(1));
    // The six curves that remain were never given points, so there is nothing near and the text is
    // empty.
    EXPECT_TRUE(plot->NearestPointText(at).isEmpty());

    // A QRect built from two corners includes both, so left and right are exactly 500 and 1000.
    // Resizing holds the right and top edges: the new left is 1000 - 400 = 600.
    dock->setGeometry(QRect(QPoint(500, 100), QPoint(1000, 400)));
    plot->SetWindowSize(400, 300);
    EXPECT_EQ(dock->geometry().left(), 600);
    EXPECT_EQ(dock->geometry().right(), 1000);
    EXPECT_EQ(dock->geometry().top(), 100);
    dock->setGeometry(QRect(QPoint(100, 100), QPoint(300, 400)));
    plot->SetWindowSize(400, 300);
    // Holding the right edge would put the left at 300 - 400 = -100, outside the screen. The left
    // stops at 0 and the right edge moves to 400 to keep the width.
    EXPECT_EQ(dock->geometry().left(), 0);
    EXPECT_EQ(dock->geometry().right(), 400);

    // The ending is compared with its case: "result.png" is kept, but "result.PNG" does not count
    // as having the ending and gets another one.
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {{"result", "result.png"}, {"result.png", "result.png"},
                 {"result.PNG", "result.PNG.png"}};
    for (const auto& n : names)
    {
        // Filled by the call with the ending of the chosen filter, without the dot.
        XJString format;
        EXPECT_STREQ(~NGPlot::FileNameForFilter(n.typed, "PNG Files (*.png)", &format), n.written);
        EXPECT_STREQ(~format, "png");
    }

    // The save dialog offers the formats the other image exports offer,
    // those the program writes itself as well as the toolkit's.
    const QStringList filters = NGPlot::SaveFilters().split(QStringLiteral(";;"),
                                                            Qt::SkipEmptyParts);
    for (const char* entry : {"PNG Files (*.png)", "TIF Files (*.tif)", "EPS Files (*.eps)",
                              "PPM Files (*.ppm)", "RGB Files (*.rgb)", "JPEG Files (*.jpg)"})
        EXPECT_TRUE(filters.contains(QString::fromLatin1(entry))) << entry;
    // The ending comes from the pattern in the filter and not from its label, hence "jpg" and not
    // "jpeg".
    XJString format;
    EXPECT_STREQ(~NGPlot::FileNameForFilter("result", "JPEG Files (*.jpg)", &format),
                 "result.jpg");
    EXPECT_STREQ(~format, "jpg");
}

// -- values from a data interface -----------------------------------------------------

// Answers every query with value 10 * (position of the state) + section for
// each asked result, or fails with the given code when the section is the
// failing one.
class FakeValues : public XJDataInterface
{
  public:
    FakeValues() : XJDataInterface(93, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Fake", "Fake", "*.fake");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return nullptr; }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values, XJProgress*) override
    {
        // Counted before the failure check, so failing queries are included.
        ++queries;
        if (spec.m_iResultSectionID == failingSection)
            return SetError(XJ_ERROR_LOCATION("FakeValues::Query"), failCode, "no values");
        for (int r = 0; r < spec.m_aiResultIDs.GetNumItems(); ++r)
            for (int s = 0; s < spec.m_aiStateIDs.GetNumItems(); ++s)
            {
                // One value goes out for each pair of result and state. Here s is the position in
                // the asked list and not the state's ID, so the expected numbers don't depend on
                // the IDs in the file.
                XJDataValue v;
                v.m_iResultID = spec.m_aiResultIDs[r];
                v.m_iStateID = spec.m_aiStateIDs[s];
                // Only the first item of the query is answered, which is enough for curves of a
                // single node.
                v.m_iPartID = spec.GetItem(0).m_part.second;
                v.m_iItemID = spec.GetItem(0).m_item.second;
                v.m_iSubIndex = 255;
                // For example, the third state (s = 2) asked in section 2 gives 10 * 2 + 2 = 22.
                // The last digit thus tells which section a value came from.
                v.AddValue(10.0f * float(s) + float(spec.m_iResultSectionID));
                values->AddValue(v);
            }
        return true;
    }
    // Matches none of the sections asked for in these tests, so nothing fails until a test names a
    // section.
    int failingSection = -100;
    int failCode = 1001;
    int queries = 0;
};

class PlotCurveCommands : public app_test_env::CommandTest
{
  protected:
    static NGPlotManager* Plots() { return NGGetProject()->GetPlotManager(); }
    // Null when there is no active plot; Curve() passes that on as null, so a test can assert on
    // one pointer.
    static NGOCCurve* Curves()
    {
        NGPOPlot* plot = Plots() ? Plots()->GetActivePlot() : nullptr;
        return plot ? plot->GetCurveClass() : nullptr;
    }
    static NGPOCurve* Curve(const char* name)
    {
        NGOCCurve* curves = Curves();
        const int i = curves ? curves->FindObjectIndexByName(name) : -1;
        // The cast gives null if the object under that name is not a plot curve.
        return i < 0 ? nullptr : dynamic_cast<NGPOCurve*>(curves->GetPropertiesObject(i));
    }
    // A history curve A of node 8's stress on the plate in a new plot.
    NGPOCurve* HistoryOfNode8()
    {
        // The order matters: the item and the result are given without a curve name and go to the
        // curve just made, which itself needs an active plot. The first command that fails ends
        // the chain and the caller gets null.
        if (!OpenPlate() || Run("plot new") != 256 || Run("curve new A, history") != 256 ||
            Run("curve itemspec node 8") != 256 ||
            Run("curve yvalues \"Von Mises stress\"") != 256)
            return nullptr;
        return Curve("A");
    }
};

TEST_F(PlotCurveCommands, NewAndDeleteCurves)
{
    ASSERT_EQ(Run("project new"), 256u);
    // The project has no plot yet. In this fixture a refused command returns 16 and a successful
    // one 256.
    EXPECT_EQ(Run("curve new A, history"), 16u);
    EXPECT_TRUE(Said("Cannot create new curve, no active plot"));
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_NE(Plots()->GetActivePlotWindow(), nullptr);
    EXPECT_EQ(Plots()->GetActivePlotWindow()->GetDockWindow()->windowTitle(),
              QStringLiteral("Plt: Plot"));

    // The curve type is accepted in capitals as well.
    EXPECT_EQ(Run("curve new A, HISTORY"), 256u);
    NGPOCurve* a = Curve("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetKind(), NGPOCurve::kHistory);
    EXPECT_EQ(a->GetItemType(), 1);
    // A new history curve starts with all four states of the plate, without a command choosing
    // them.
    EXPECT_EQ(a->GetStateIDs().GetNumItems(), 4);
    EXPECT_EQ(a->GetCurveKey(), 1);
    EXPECT_TRUE(Said("Added new curve \"A\""));

    ASSERT_EQ(Run("curve new B, historyall"), 256u);
    EXPECT_EQ(Run("curve new \"\", cross"), 256u);
    // This name was not typed: it is built from the curve's type and its number, here 3 because A
    // and B already exist.
    NGPOCurve* cross = Curve("Cross Curve 3");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->GetKind(), NGPOCurve::kCross);

    EXPECT_EQ(Run("curve new C, xyz"), 16u);
    EXPECT_TRUE(Said("Invalid curve type specification"));
    EXPECT_EQ(Run("curve new C"), 16u);
    EXPECT_TRUE(Said("No curve type specified"));
    // The refused commands before this must not have left a half-made curve behind.
    EXPECT_EQ(Curves()->GetNumCurves(), 3);

    EXPECT_EQ(Run("curve delete nothing"), 16u);
    EXPECT_TRUE(Said("Cannot delete curve. Curve nothing not found"));
    // The start of the name is enough to find "Cross Curve 3".
    EXPECT_EQ(Run("curve delete Cross"), 256u);
    EXPECT_EQ(Curve("Cross Curve 3"), nullptr);
    EXPECT_EQ(Plots()->GetActivePlotWindow()->GetNumCurves(), 2);

    // A derived curve holds the arrays it was given.
    XJFloatArray x, y;
    Fill(x, {0, 1});
    Fill(y, {2, kUndefined});
    EXPECT_EQ(handler->GetCurveModule().AddDerived("D", x, y), 256u);
    ASSERT_NE(Curve("D"), nullptr);
    EXPECT_EQ(Curve("D")->GetKind(), NGPOCurve::kDerived);
    // The curve holds two points, but the second has an undefined y and is not drawn.
    EXPECT_EQ(Plots()->GetActivePlotWindow()->GetCurve(Curve("D")->GetCurveKey())->dataSize(),
              1u);
}

TEST_F(PlotCurveCommands, HistoryOfANodeOverTheStates)
{
    NGPOCurve* curve = HistoryOfNode8();
    ASSERT_NE(curve, nullptr) << Messages();
    // The x values are the reference values of the four states, not their indices.
    EXPECT_EQ(Values(curve->GetXValues()), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    ASSERT_EQ(curve->GetYValues().GetNumItems(), 4);
    // The node's stress grows with the load.
    EXPECT_LT(curve->GetYValues()[0], curve->GetYValues()[3]);
    // A successful update clears the changed mark; the failing queries in ValuesFromAFakeInterface
    // leave it set.
    EXPECT_FALSE(curve->IsChanged());
    QwtPlotCurve* drawn = Plots()->GetActivePlotWindow()->GetCurve(curve->GetCurveKey());
    ASSERT_EQ(drawn->dataSize(), 4u);
    // Qwt stores doubles, so the drawn value is cast back to float before it is compared.
    EXPECT_FLOAT_EQ(float(drawn->sample(3).y()), curve->GetYValues()[3]);
    // Axis titles from the curve where the user gave none.
    NGPlot* window = Plots()->GetActivePlotWindow();
    EXPECT_EQ(window->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time"));
    EXPECT_EQ(window->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Von Mises stress"));
}

TEST_F(PlotCurveCommands, AnEmptiedPlotDropsTheAutomaticTitlesButKeepsTheUsers)
{
    ASSERT_NE(HistoryOfNode8(), nullptr) << Messages();
    NGPlot* window = Plots()->GetActivePlotWindow();
    // Only the y title is set by the user; the x title stays the one taken from the curve. That
    // gives one title of each sort to follow through the deletion.
    ASSERT_EQ(Run("plot ytitle Load"), 256u) << Messages();
    // Shows that the automatic title was there, so that finding it empty later means it was
    // removed.
    ASSERT_EQ(window->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time"));
    ASSERT_EQ(Run("curve delete A"), 256u) << Messages();
    ASSERT_EQ(window->GetNumCurves(), 0);
    EXPECT_EQ(window->axisTitle(QwtPlot::xBottom).text(), QString());
    EXPECT_EQ(window->axisTitle(QwtPlot::yLeft).text(), QStringLiteral("Load"));
}

TEST_F(PlotCurveCommands, ValuesFromAFakeInterface)
{
    NGPOCurve* curve = HistoryOfNode8();
    ASSERT_NE(curve, nullptr) << Messages();
    XJDatabase* database = curve->GetDatabase();
    ASSERT_NE(database, nullptr);
    auto* fake = new FakeValues;
    // From here on the curve's values come from the fake, while the states are still those of the
    // opened plate.
    database->SetInterface(fake);

    // Abscissae: the states' reference values, the index where undefined.
    XJDatabaseMetaData* meta = database->GetMetaData();
    XJIntArray states;
    const float references[3] = {0.0f, 0.5f, kUndefined};
    int k = 0;
    // Load case groups share this array with the states and are skipped, so the three references
    // go to real states only.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems() && k < 3; ++i)
        if (!meta->m_apStateInfo[i]->m_bGroup)
        {
            // The reference is set and the ID added in the same step, so position k in the asked
            // list always belongs to references[k].
            meta->m_apStateInfo[i]->m_fReferenceValue = references[k++];
            states.Add(meta->m_apStateInfo[i]->m_iID);
        }
    curve->SetStates(curve->GetLoadCaseID(), states);
    curve->SetChanged();
    ASSERT_EQ(curve->UpdateCurveData(), 1);
    // The third state has no reference value, so its position, 2, is used instead.
    EXPECT_EQ(Values(curve->GetXValues()), (std::vector<float>{0.0f, 0.5f, 2.0f}));
    // The curve's y section is -1 here: 0 - 1, 10 - 1 and 20 - 1.
    EXPECT_EQ(Values(curve->GetYValues()), (std::vector<float>{-1.0f, 9.0f, 19.0f}));

    // A single failing query: its message, 0, still marked changed.
    const struct
    {
        int code;
        const char* text;
    } singles[] = {{1006, "Cannot create plot. Geometry may be adaptive."},
                   {1001, "Error getting data from interface."}};
    for (const auto& s : singles)
    {
        ClearMessages();
        // The fake keeps the error of the previous round until it is cleared, so each round starts
        // from a clean state.
        fake->ClearError();
        // With the curve's own y section named as the failing one, its only query is certain to
        // fail.
        fake->failingSection = curve->GetYResult().secondID;
        fake->failCode = s.code;
        curve->SetChanged();
        EXPECT_EQ(curve->UpdateCurveData(), 0);
        EXPECT_TRUE(Said(s.text)) << Messages();
        // The failure must not pass for a finished update, so the mark stays.
        EXPECT_TRUE(curve->IsChanged());
    }

    // Results of two sections take two queries; a failing x query is
    // reported as the single one is, with 0, and the curve stays changed.
    const XJResultID y = curve->GetYResult();
    // A query carries a single section ID, so x in section 1 and y in section 2 cannot share one.
    // The last digits of the expected values, 1 for x and 2 for y, show that the two were not
    // swapped.
    curve->SetXResult(XJResultID(y.resultID, 1));
    curve->SetYResult(XJResultID(y.resultID, 2));
    fake->ClearError();
    fake->failingSection = -100;
    // Reset because the earlier updates were counted too.
    fake->queries = 0;
    curve->SetChanged();
    ASSERT_EQ(curve->UpdateCurveData(), 1);
    EXPECT_EQ(fake->queries, 2);
    EXPECT_EQ(Values(curve->GetXValues()), (std::vector<float>{1.0f, 11.0f, 21.0f}));
    EXPECT_EQ(Values(curve->GetYValues()), (std::vector<float>{2.0f, 12.0f, 22.0f}));
    ClearMessages();
    // Only the x query fails now; section 2 could still be answered.
    fake->failingSection = 1;
    fake->failCode = 1001;
    curve->SetChanged();
    EXPECT_EQ(curve->UpdateCurveData(), 0);
    EXPECT_TRUE(Said("Error getting data from interface.")) << Messages();
    EXPECT_TRUE(curve->IsChanged());
    // The x values of the last good update must not survive the failure.
    EXPECT_EQ(curve->GetXValues().GetNumItems(), 0);

    // A curve of no database leaves its window curve as it was.
    const size_t before =
        Plots()->GetActivePlotWindow()->GetCurve(curve->GetCurveKey())->dataSize();
    // No database has this ID. The update still returns 1, unlike a failed query, and the points
    // drawn before stay.
    curve->SetDatabaseID(-1);
    curve->SetChanged();
    EXPECT_EQ(curve->UpdateCurveData(), 1);
    EXPECT_EQ(Plots()->GetActivePlotWindow()->GetCurve(curve->GetCurveKey())->dataSize(), before);
}

TEST_F(PlotCurveCommands, LegendOfTheWindowCurveFollowsTheFlags)
{
    NGPOCurve* curve = HistoryOfNode8();
    ASSERT_NE(curve, nullptr) << Messages();
    EXPECT_EQ(Run("curve showminmax on"), 256u) << Messages();
    // Fetched once and used after both commands, so the test also shows that the title changes on
    // the same window curve.
    QwtPlotCurve* drawn = Plots()->GetActivePlotWindow()->GetCurve(curve->GetCurveKey());
    // Only the beginning is compared, as the numbers after it depend on the stresses in the
    // example.
    EXPECT_TRUE(drawn->title().text().startsWith(QStringLiteral("A\nMin: "))) 
        << drawn->title().text().toStdString();
    // The title has a space and no quotes: the command takes the rest of the line.
    EXPECT_EQ(Run("curve title Node 8"), 256u);
    EXPECT_TRUE(drawn->title().text().startsWith(QStringLiteral("Node 8\nMin: ")))
        << drawn->title().text().toStdString() << Messages();
}
TEST_F(PlotCurveCommands, AppearanceLivesInTheWindowCurve)
{
    NGPOCurve* curve = HistoryOfNode8();
    ASSERT_NE(curve, nullptr) << Messages();
    QwtPlotCurve* drawn = Plots()->GetActivePlotWindow()->GetCurve(curve->GetCurveKey());
    // The cases run in order on one curve and build on each other: the marker is set before its
    // size and colour, and the last line style is the one read back at the end.
    const struct
    {
        const char* command;
        // Called after the command has run. The lambdas look at the window curve afresh and check
        // for a symbol first, since a curve may have none.
        std::function<bool()> holds;
    } cases[] = {
        {"curve linecolor 0 128 255", [&] { return drawn->pen().color() == QColor(0, 128, 255); }},
        {"curve marker rect",
         [&] { return drawn->symbol() && drawn->symbol()->style() == QwtSymbol::Rect; }},
        {"curve markersize 9",
         [&] { return drawn->symbol() && drawn->symbol()->size() == QSize(9, 9); }},
        {"curve markercolor 10 20 30",
         [&] { return drawn->symbol() && drawn->symbol()->pen().color() == QColor(10, 20, 30); }},
        {"curve line sticks", [&] { return drawn->style() == QwtPlotCurve::Sticks; }},
        {"curve line nocurve", [&] { return drawn->style() == QwtPlotCurve::NoCurve; }},
        {"curve line spline",
         [&] {
             // A spline has the same Lines style as a plain line in Qwt; only the Fitted attribute
             // tells them apart.
             return drawn->style() == QwtPlotCurve::Lines &&
                    drawn->testCurveAttribute(QwtPlotCurve::Fitted);
         }},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.command), 256u) << c.command << Messages();
        EXPECT_TRUE(c.holds()) << c.command;
    }
    // Read back from the window curve into the values.
    curve->ReadValues();
    EXPECT_EQ(std::string(~curve->FindValue(NGPOCurve::kLine)->GetText()), "spline");
    EXPECT_EQ(std::string(~curve->FindValue(NGPOCurve::kMarker)->GetText()), "rect");
    EXPECT_EQ(std::string(~curve->FindValue(NGPOCurve::kLineColor)->GetText()), "0 128 255");
}
TEST_F(PlotCurveCommands, ReadingTheLoadCaseKeepsTheChosenOne)
{
    NGPOCurve* curve = HistoryOfNode8();
    ASSERT_NE(curve, nullptr) << Messages();
    // Two load cases over the plate's four states.
    XJDatabaseMetaData* meta = curve->GetDatabase()->GetMetaData();
    // The loops and indices below count on exactly four states.
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 4);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
    {
        ids.push_back(meta->m_apStateInfo[i]->m_iID);
        // The first two states go under load case 100 and the last two under 200.
        meta->m_apStateInfo[i]->m_iParentID = i < 2 ? 100 : 200;
    }
    // The groups are appended after the states, so indices 0 to 3 still mean the states.
    for (int id : {100, 200})
    {
        auto* group = new XJDataStateInfo;
        group->m_iID = id;
        group->m_bGroup = true;
        group->m_sName = id == 100 ? "First" : "Second";
        meta->m_apStateInfo.Add(group);
    }
    // Read after the groups were added and before the command picks one of them by name.
    curve->ReadValues();
    EXPECT_EQ(Run("curve loadcase Second"), 256u) << Messages();
    EXPECT_EQ(curve->GetLoadCaseID(), 200);
    ASSERT_EQ(curve->GetStateIDs().GetNumItems(), 2);
    // Choosing the second load case replaces the curve's states with that case's own, the third
    // and fourth of the file.
    EXPECT_EQ(curve->GetStateIDs()[0], ids[2]);
    // What the property pane does on every showing: the load case stays.
    curve->ReadValues();
    // Read twice, since the second reading starts from whatever the first one left in the curve.
    curve->ReadValues();
    EXPECT_EQ(curve->GetLoadCaseID(), 200);
    EXPECT_EQ(curve->FindValue(NGPOCurve::kLoadCase)->GetInt(), 200);
    EXPECT_EQ(curve->GetStateIDs()[1], ids[3]);
}
TEST_F(PlotCurveCommands, ThePlotManagerKeepsOneWindowPerPlot)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGPlotManager* plots = Plots();
    EXPECT_EQ(plots->GetActivePlotWindow(), nullptr);
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(plots->GetNumPlots(), 2);
    // The name "Plot" was taken by the first window, so the second gets a number.
    EXPECT_TRUE(Said("Added new plot \"Plot (2)\"")) << Messages();
    NGPOPlot* second = plots->GetActivePlot();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), XJString("Plot (2)"));
    // A second window for the same plot is refused; the first stays.
    EXPECT_EQ(plots->CreatePlot(second), 0);
    EXPECT_EQ(plots->GetNumPlots(), 2);
    // An unknown ID returns 0 and removes nothing.
    EXPECT_EQ(plots->RemovePlot(42), 0);
    EXPECT_EQ(plots->GetNumPlots(), 2);
    EXPECT_EQ(Run("plot activate Plot"), 256u);
    EXPECT_EQ(plots->GetActivePlot()->GetName(), XJString("Plot"));
    // With false the call only looks up: a known ID gives the existing object, and an unknown one
    // gives null instead of a new plot.
    EXPECT_EQ(plots->GetOrCreatePlotObject(second->GetID(), false), second);
    EXPECT_EQ(plots->GetOrCreatePlotObject(42, false), nullptr);
    // With -1 no plot is active, although both still exist.
    plots->SetActivePlotID(-1);
    EXPECT_EQ(plots->GetActivePlotWindow(), nullptr);
    // Removal goes by ID and does not need the plot to be active. The pointer second is not used
    // after this line.
    EXPECT_EQ(plots->RemovePlot(second->GetID()), 1);
    EXPECT_EQ(plots->GetNumPlots(), 1);
    // Here 0 is the normal result, unlike RemovePlot, which returns 0 when it found nothing to
    // remove.
    EXPECT_EQ(plots->RemoveAllPlots(), 0);
    EXPECT_EQ(plots->GetNumPlots(), 0);
}
TEST_F(PlotCurveCommands, SeriesCurveOfAnXJFPlotFile)
{
    corvex_test::TempFolder folder("plotseries");
    const std::string path = folder.Path("series.xjf");
    {
        // The inner block closes the stream, so the whole file is on disk before "database add"
        // reads it.
        std::ofstream out(path);
        // Two named columns separated by commas, then three rows: the first column becomes x and
        // the second y.
        out << "*XJF-1.00\n*2DPLOTDATA 2\n%SEPARATOR ,\n%VARIABLE_NAMES\ntime,force\n"
               "%VARIABLE_TYPES\ntime,none\n%DATA\n0,1\n1,4\n2,9\n";
    }
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + path + "\""), 256u) << Messages();
    ASSERT_EQ(Run("plot new"), 256u);
    ASSERT_EQ(Run("curve new S, xjf"), 256u) << Messages();
    NGPOCurve* curve = Curve("S");
    ASSERT_NE(curve, nullptr);
    // The file has one data block, and the curve picks it without being told: index 0.
    EXPECT_EQ(curve->GetXJFBlockIndex(), 0);
    EXPECT_EQ(Values(curve->GetXValues()), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Values(curve->GetYValues()), (std::vector<float>{1, 4, 9}));
    XJString x, y;
    curve->GetAxisTitles(x, y);
    // Both titles come from the variable names in the file.
    EXPECT_STREQ(~x, "time");
    EXPECT_STREQ(~y, "force");
    // The file read again gives the values again.
    EXPECT_EQ(curve->Reload(), 1);
    // Still three values and not six: reading again replaces the old ones.
    EXPECT_EQ(Values(curve->GetYValues()), (std::vector<float>{1, 4, 9}));
}
} // namespace test_plot_curves
