// A view with one derived object of each kind written as a polygon model,
// the file opened again as a database in a new view: the model and the
// derived objects come back as they were drawn, read from the file
// instead of computed.
#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFExport.h"

#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace test_xjf_export_reopen
{
using namespace XJFTestFiles;

// Gives the engine a display pointer that is not null without opening an X connection. It points
// at one static byte, so the address stays valid for the whole run, but nothing may read a display
// through it.
_XDisplay* NoConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// Keeps the shown texts in the order they arrive and drops the number that comes with each. The
// test reads from them whether a derived object was computed or taken from the file.
class Messages : public XJInfoHandler
{
  public:
    void ShowMessage(int, const XJString& text) override { texts.push_back(~text); }
    // Compares whole texts, so a message with one more word or a missing full stop is not counted.
    int Count(const std::string& text) const
    {
        int n = 0;
        for (const std::string& t : texts)
            n += t == text;
        return n;
    }
    std::vector<std::string> texts;
};

// What one derived object shows in one frame, to compare across the file.
struct Shown
{
    // One entry for each part that exists, 0 where the part has no polygons, so that polygons and
    // nodes stay in step. A trace leaves this list empty.
    std::vector<int> polygons;
    std::vector<int> nodes;
    // The scalars of all parts one after another; for a trace, the time at each point.
    std::vector<float> values;
    // Either empty or x, y, z of one point, which is enough to notice a model that came back in
    // another place.
    std::vector<float> firstPosition;
    // Text files keep the digits a float needs, not always its last bit.
    static bool Near(const std::vector<float>& a, const std::vector<float>& b)
    {
        // Must come before the loop, which uses the length of a to index b.
        if (a.size() != b.size())
            return false;
        // The tolerance is absolute near zero and relative for large values: 0.00001 at 0, but
        // about 0.001 at 100.
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-5f * (1.0f + std::fabs(a[i])))
                return false;
        return true;
    }
    // Counts must match exactly; only the floats get the tolerance.
    bool operator==(const Shown& o) const
    {
        return polygons == o.polygons && nodes == o.nodes && Near(values, o.values) &&
               Near(firstPosition, o.firstPosition);
    }
};

// GoogleTest prints a failed comparison through this operator. Values appear only as a number of
// items, so two objects that differ just in their values or first position print the same text.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    out << "polygons";
    for (int p : s.polygons)
        out << " " << p;
    out << ", nodes";
    for (int n : s.nodes)
        out << " " << n;
    out << ", " << s.values.size() << " values";
    return out;
}

// Collects over all parts of the object in part order. Two objects with the same geometry split
// differently into parts therefore compare as different.
Shown Of(const XJDisplayDerivedObject& object)
{
    Shown shown;
    for (int p = 0; p < object.GetNumParts(); ++p)
    {
        const XJPart* part = object.GetPart(p);
        if (!part)
            continue;
        shown.polygons.push_back(part->GetPartIFS() ? part->GetPartIFS()->GetNumPolygons() : 0);
        shown.nodes.push_back(part->GetDisplayNodes() ? part->GetDisplayNodes()->GetNumNodes() : 0);
        // Any link of this chain may be null, for a part without a mapped scalar; values is then
        // null and the loop below ends before its first step.
        const XJPartScalarResult* scalar = part->GetScalarResult();
        const XJDataPartScalarResult* data = scalar ? scalar->GetDataPartResult() : nullptr;
        const XJFloatArray* values = data ? data->GetValues() : nullptr;
        for (int i = 0; values && i < values->GetNumItems(); ++i)
            shown.values.push_back((*values)[i]);
        // Only the first part that has nodes sets the position; later parts find it filled.
        if (shown.firstPosition.empty() && part->GetDisplayNodes() &&
            part->GetDisplayNodes()->GetNumNodes() > 0)
        {
            // The matrix is applied to a copy of the node. A part that is moved by a matrix and
            // one whose nodes already hold the moved coordinates thus give the same position.
            XJMatrix4 matrix;
            XJVector first = part->GetDisplayNodes()->GetNodes()->GetCoordinates()[0];
            if (part->GetEffectiveTransformationMatrix(matrix))
                first.TransformPoint(matrix);
            shown.firstPosition = {first.x, first.y, first.z};
        }
    }
    return shown;
}

// Puts a trace into the same form: the number of points as the single entry of nodes, so nodes[0]
// exists even for a trace without points.
Shown Of(const XJDisplayParticleTrace& trace)
{
    Shown shown;
    shown.nodes.push_back(trace.GetNumPoints());
    // A trace without times gets a zero for each point, which keeps the number of values equal to
    // the number of points.
    for (int i = 0; i < trace.GetNumPoints(); ++i)
        shown.values.push_back(trace.HasTimes() ? trace.GetPointTime(i) : 0.0f);
    if (trace.GetNumPoints() > 0)
        shown.firstPosition = {trace.GetPoint(0).x, trace.GetPoint(0).y, trace.GetPoint(0).z};
    return shown;
}

// The engine with one view; files go to a scratch folder.
struct Engine
{
    XJCorvexAPIInstance instance{1};
    XJView* view = nullptr;
    // The instance owns its handler.
    Messages& messages = *new Messages;
    corvex_test::TempFolder scratch{"xjfreopen_"};

    Engine()
    {
        // EXPECT and not ASSERT in this constructor, because the fatal macros return from the
        // function and GoogleTest allows them only where the return type is void.
        EXPECT_TRUE(instance.Init(NoConnection()));
        instance.SetInfoHandler(&messages);
        messages.SetEnabled(true);
        messages.SetDebugEnabled(true);
        view = new XJView(0);
        EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->AddView(view), 0);
    }
};

// The items of the kinds, each with its ID, on a frame set over the grid:
// a plane across the middle, the surface where the node scalar is 1.5, a
// square inside the box as cut surface and a trace from near a corner.
void AddItems(XJFrameSet& fs)
{
    // Shared by the plane, the iso surface and the cut surface, so all three depend on the same
    // scalar being loaded.
    const XJResultID nodeScalar(2, -1);
    XJCutPlaneManager* planes = fs.GetCutPlaneManager();
    // Add takes the ID and returns the position in the list. The calls below use position 0, not
    // ID 5. The four kinds have different IDs, so a mix-up between them shows after reopening.
    ASSERT_EQ(planes->Add(5), 0);
    // With the normal along z only the height 1.25 places the plane; x and y could be any values.
    planes->GetCutPlane(0)->SetPosition(XJVector(1.5f, 1.5f, 1.25f));
    planes->GetCutPlane(0)->SetNormal(XJVector(0, 0, 1));
    planes->GetCutPlane(0)->SetMappedScalarResultID(nodeScalar);
    planes->GetPartAttributes(0)->m_draw.m_bVisible = true;
    planes->GetPartAttributes(0)->m_draw.m_iDrawStyle = 1;

    XJIsoSurfaceManager* isos = fs.GetIsoSurfaceManager();
    ASSERT_EQ(isos->Add(7), 0);
    XJIsoSurface* iso = static_cast<XJIsoSurface*>(isos->GetList().GetRecord(0));
    iso->SetIsoResultID(nodeScalar);
    iso->SetIsoValue(1.5f);

    XJCutSurfaceManager* cuts = fs.GetCutSurfaceManager();
    ASSERT_EQ(cuts->Add(6), 0);
    XJRef<XJPartIFS> square(new XJPartIFS);
    // Indices into the corners added below, so the order of the AddNode calls decides the outline.
    const int quad[4] = {0, 1, 2, 3};
    square->AddGrowPolygon(quad, 4, 0);
    square->ComputeNumNodesPerPolygon();
    XJRef<XJNodes> corners(new XJNodes);
    // The corners lie in the plane z = y, tilted by 45 degrees, so the surface cuts through the
    // grid at a slant, unlike the level cut plane.
    corners->AddNode(XJVector(0.5f, 0.5f, 0.5f));
    corners->AddNode(XJVector(2.5f, 0.5f, 0.5f));
    corners->AddNode(XJVector(2.5f, 2.5f, 2.5f));
    corners->AddNode(XJVector(0.5f, 2.5f, 2.5f));
    XJCutSurface* cut = cuts->GetCutSurface(0);
    cut->SetPartIFS(square.Get());
    cut->SetNodes(corners.Get());
    cut->SetMappedScalarResultID(nodeScalar);

    XJParticleTraceManager* traces = fs.GetParticleTraceManager();
    ASSERT_EQ(traces->Add(8), 0);
    XJParticleTrace* trace = traces->GetParticleTrace(0);
    trace->SetStartPosition(XJVector(0.6f, 0.7f, 0.8f));
    trace->SetTraceVectorID(XJResultID(1, -1));
    trace->SetMaxNumPoints(20);
}

// Runs the same calls for the computed and the reopened model; only the messages tell which way
// the objects came about. The display model must be generated first.
void UpdateItems(XJFrameSet& fs)
{
    // The frames load the results the items use.
    ASSERT_TRUE(fs.GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, false, false));
    fs.UpdateCutPlanes(nullptr, false, nullptr);
    fs.UpdateCutSurfaces(nullptr, false, nullptr);
    fs.UpdateIsoSurfaces(nullptr, false, nullptr);
    fs.ComputeParticleTraces(nullptr, false, nullptr);
}

TEST(XjfExportReopen, DerivedObjectsComeBackFromTheFileAsTheyWereDrawn)
{
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // A new engine for each format, so views and messages start from nothing.
        Engine engine;
        const std::string source = engine.scratch.Path("grid.xjf");
        {
            XJFExport grid;
            grid.SetFileName(source.c_str());
            ASSERT_TRUE(grid.Export3DGrid(3, 3, 3, 2, 1)) << Description(grid);
        }
        ASSERT_TRUE(XJAPIOpenFile(XJString(source.c_str()), &engine.instance));
        XJFrameSet* original = engine.view->GetFrameSet(0);
        ASSERT_NE(original, nullptr);
        ASSERT_EQ(original->GetNumFrames(), 1);
        AddItems(*original);
        UpdateItems(*original);
        const XJFrame* frame = original->GetFrame(0);
        ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
        // Held by value, so neither the export nor the second view can change what is compared at
        // the end.
        const Shown plane = Of(*frame->GetDisplayCutPlane(0));
        const Shown cut = Of(*frame->GetDisplayCutSurface(0));
        const Shown iso = Of(*frame->GetDisplayIsoSurface(0));
        const Shown trace = Of(*frame->GetDisplayParticleTrace(0));
        // Each was computed and has something to show.
        ASSERT_FALSE(plane.polygons.empty());
        ASSERT_FALSE(cut.polygons.empty());
        ASSERT_FALSE(iso.polygons.empty());
        ASSERT_GT(trace.nodes[0], 1);
        // Shows that computing a plane does not give this text, which makes the count of 1 after
        // reopening mean something.
        EXPECT_EQ(engine.messages.Count("Pre-computed cutplane read from interface."), 0);
        const int modelPolygons = frame->GetNumPolygons();
        ASSERT_GT(modelPolygons, 0);

        const std::string exported = engine.scratch.Path("model.xjf");
        XJFExExporter exporter;
        exporter.settings.fileName = exported.c_str();
        exporter.settings.binary = binary;
        ASSERT_TRUE(exporter.ExportPolygonModel(engine.view, nullptr, true))
            << Description(exporter);

        // Into a new view, as a user opens it.
        engine.messages.texts.clear();
        XJView* second = new XJView(1);
        ASSERT_EQ(engine.instance.GetDisplayManager()->GetViewManager()->AddView(second), 1);
        // The open call below names no view. Without this switch the model would not be expected
        // in the second view, where the next lines look for it.
        engine.instance.GetDisplayManager()->GetViewManager()->SetCurrentView(1);
        ASSERT_TRUE(XJAPIOpenFile(XJString(exported.c_str()), &engine.instance));
        XJFrameSet* reopened = second->GetFrameSet(0);
        ASSERT_NE(reopened, nullptr);
        ASSERT_NE(reopened->GetDatabase(), nullptr);
        EXPECT_EQ(reopened->GetDatabase()->GetMetaData()->m_bPreComputedFeatures, 1);
        ASSERT_EQ(reopened->GetNumFrames(), 1);
        const XJFrame* again = reopened->GetFrame(0);
        EXPECT_EQ(again->GetNumPolygons(), modelPolygons);

        // A binary file carries the view's settings, the items among them;
        // a text file has none, so the items are made again by hand.
        if (binary)
        {
            // The IDs are those AddItems gave, so both branches reach the update with the same
            // items.
            EXPECT_EQ(reopened->GetCutPlaneManager()->GetList().GetCount(), 1);
            EXPECT_EQ(reopened->GetCutPlaneManager()->GetList().GetID(0), 5);
            EXPECT_EQ(reopened->GetCutSurfaceManager()->GetList().GetCount(), 1);
            EXPECT_EQ(reopened->GetCutSurfaceManager()->GetList().GetID(0), 6);
            EXPECT_EQ(reopened->GetIsoSurfaceManager()->GetList().GetID(0), 7);
            ASSERT_EQ(reopened->GetParticleTraceManager()->GetNumParticleTraces(), 1);
            EXPECT_EQ(reopened->GetParticleTraceManager()->GetParticleTraceID(0), 8);
        }
        else
            AddItems(*reopened);
        UpdateItems(*reopened);
        // Exactly one message for each kind, counted since the list was cleared: 0 would mean the
        // object was computed again, and equal shapes alone could not reveal that.
        EXPECT_EQ(engine.messages.Count("Pre-computed cutplane read from interface."), 1);
        EXPECT_EQ(engine.messages.Count("Pre-computed cut surface read from interface."), 1);
        EXPECT_EQ(engine.messages.Count("Pre-computed iso surface read from interface."), 1);
        EXPECT_EQ(engine.messages.Count("All pre-computed particle trace(s) read from interface."),
                  1);
        EXPECT_EQ(Of(*again->GetDisplayCutPlane(0)), plane);
        EXPECT_EQ(Of(*again->GetDisplayCutSurface(0)), cut);
        EXPECT_EQ(Of(*again->GetDisplayIsoSurface(0)), iso);
        ASSERT_EQ(again->GetNumDisplayParticleTraces(), 1);
        EXPECT_EQ(Of(*again->GetDisplayParticleTrace(0)), trace);
    }
}

} // namespace test_xjf_export_reopen
