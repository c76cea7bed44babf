// The view case's tensor ellipsoids and sensors drawn after its frame, in a
// GL window of the test's own: what reaches the GL quadrics is recorded
// instead of drawn. A frame of another state draws nothing; skip, hidden
// parts, part slots the frame lacks, frustum culling and the tessellation
// by distance decide which ellipsoids come and how fine; sensors sit at the
// step nearest the frame's time and take the fringe legend's colours from
// a column of the fringe's name (a short one colours only the steps it
// has, a long one is kept); with sensors shown their GL state is set also
// when no group is visible.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"
#include "NGGlobals.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"

#include "XJOColorLegend.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJONavigation.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <GL/gl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Xlib last: it defines None, Bool and Status as macros.
#include "engine_gl/gl_test_util.h"

namespace test_forge_overlay_draw
{

// "Bar": 20 unit quads along x at y 0..1; "Tip": one quad at x 26..30, y
// 39..40, so that the case's box is 30 by 40 (diagonal 50). A nodal
// Temperature of 10 x on states of time 1.25 and 2.
std::string ModelFile()
{
    std::ostringstream out;
    out << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int i = 0; i <= 20; ++i)
        out << i + 1 << " " << i << " 0 0\n" << i + 22 << " " << i << " 1 0\n";
    out << "43 26 39 0\n44 30 39 0\n45 30 40 0\n46 26 40 0\n";
    out << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Bar\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
           "%QUADS\n";
    for (int e = 1; e <= 20; ++e)
        out << e << " " << e << " " << e + 1 << " " << e + 22 << " " << e + 21 << "\n";
    out << "\n*ELEMENTS 2\n%NODES #1\n%NAME \"Tip\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 2\n"
           "%QUADS\n1 43 44 45 46\n";
    out << "\n*CORVEXGEOMETRY 1\n%NAME \"Model\"\n%STEP 1\n%ELEMENTS\n1 2\n";
    out << "\n*CORVEXSCALAR 1\n%NAME \"Temperature\"\n%RESULT_ID #1\n";
    const char* times[2] = {"1.25", "2"};
    for (int s = 1; s <= 2; ++s)
        out << "%STEP " << s << "\n%STEPNAME \"Step " << s << "\"\n%STEPTIME " << times[s - 1]
            << "\n"
            << 100 + s << "\n";
    for (int s = 1; s <= 2; ++s)
    {
        out << "\n*RESULTS " << 100 + s << "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int i = 1; i <= 46; ++i)
        {
            const int x = i <= 21 ? i - 1 : i <= 42 ? i - 22 : (i == 43 || i == 46) ? 26 : 30;
            out << i << " " << 10 * x << "\n";
        }
    }
    return out.str();
}

struct Ellipsoid
{
    XJVector centre;
    XJVector radii;
    int slices;
    float rgb[3];
};

class EllipsoidRecorder : public NGForgeEllipsoidSink
{
  public:
    EllipsoidRecorder() { NGForgeTensorList::SetEllipsoidSink(this); }
    ~EllipsoidRecorder() override { NGForgeTensorList::SetEllipsoidSink(nullptr); }
    void Ellipsoid(const XJVector& centre, const float*, const XJVector& radii, int slices, bool,
                   const float* rgb) override
    {
        drawn.push_back({centre, radii, slices, {rgb[0], rgb[1], rgb[2]}});
    }
    std::vector<test_forge_overlay_draw::Ellipsoid> drawn;
};

class SphereRecorder : public NGForgeSphereSink
{
  public:
    SphereRecorder() { NGForgeSetSphereSink(this); }
    ~SphereRecorder() override { NGForgeSetSphereSink(nullptr); }
    void Sphere(const XJVector& centre, float radius, const unsigned char* rgb) override
    {
        centres.push_back(centre);
        radii.push_back(radius);
        colours.push_back((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
    std::vector<XJVector> centres;
    std::vector<float> radii;
    std::vector<int> colours;
};

// Sensor files: "*.sensor", one line per column, its name and its values.
class SensorInterface : public XJDataInterface
{
  public:
    SensorInterface() : XJDataInterface(9804, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Sensor", "Sensor", "*.sensor");
    }
    bool IsKnownDatabaseType(const XJStringArray& files) override
    {
        const std::string name = files.GetNumItems() ? ~files[0] : "";
        return name.size() > 7 && name.compare(name.size() - 7, 7, ".sensor") == 0;
    }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new SensorInterface; }
    bool Open(const XJStringArray& files, XJProgress*) override
    {
        std::ifstream in(~files[0]);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string name;
            if (!(words >> name))
                continue;
            m_names.push_back(name);
            m_columns.emplace_back();
            float v;
            while (words >> v)
                m_columns.back().push_back(v);
        }
        return in.eof() && SetOpened();
    }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    int GetNumPlots() override { return 1; }
    XJStringArray GetPlotVariableNameList(int) override
    {
        XJStringArray names;
        for (const std::string& name : m_names)
            names.Add(name.c_str());
        return names;
    }
    bool GetPlotValues(int, int a, int b, XJFloatArray* va, XJFloatArray* vb) override
    {
        if (a < 0 || b < 0 || size_t(a) >= m_columns.size() || size_t(b) >= m_columns.size())
            return false;
        Fill(m_columns[size_t(a)], *va);
        Fill(m_columns[size_t(b)], *vb);
        return true;
    }

  private:
    static void Fill(const std::vector<float>& values, XJFloatArray& out)
    {
        out.Free();
        for (float v : values)
            out.SetGrow(out.GetNumItems(), v);
    }
    std::vector<std::string> m_names;
    std::vector<std::vector<float>> m_columns;
};

class ForgeOverlayDraw : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        ASSERT_TRUE(NGGetDataManager()->GetInterfaceDirectory()->AddInterface(new SensorInterface));
        m_cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        ASSERT_NE(m_cases, nullptr);
        const std::string path = m_folder.Path("model.xjf");
        {
            std::ofstream out(path);
            out << ModelFile();
        }
        XJStringArray names;
        names.Add(path.c_str());
        m_database = NGGetDataManager()->OpenDatabase(0, names, nullptr);
        ASSERT_NE(m_database, nullptr);
        c = new NGViewCase;
        c->SetID(1);
        ASSERT_GE(m_cases->AddViewCase(c), 0);
        c->SetDatabase(m_database->GetID());
        ASSERT_TRUE(Generate());
        ASSERT_EQ(c->GetNumFrames(), 2);
        ASSERT_GE(PartSlot(20), 0);
        ASSERT_GE(PartSlot(1), 0);

        ASSERT_TRUE(m_window.Open(200, 200));
        m_window.Context()->SetFlag(false);
        m_dc.SetRenderContext(m_window.Context());
        ASSERT_TRUE(m_dc.MakeCurrent());
        ASSERT_TRUE(m_dc.SetViewport(0, 0, 200, 200, 1));
        // One pixel is 0.001 wide at the near distance 1.
        ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-0.1f, -0.1f, 0.1f, 0.1f), 1, 1.0f, 5000.0f));
        m_view.reset(new XJView(1));
    }
    void TearDown() override
    {
        m_view.reset();
        if (m_window.Context())
            m_dc.DetachRenderContext();
        m_managers.reset();
    }

    bool Generate()
    {
        const XJDatabaseMetaData* meta = m_database->GetMetaData();
        XJIntArray states;
        for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
            states.Add(meta->m_apStateInfo[i]->m_iID);
        if (!c->GetFrameGenerator()->SetStateIDs(states))
            return false;
        XJIntArray ids;
        ids.Add(c->GetID());
        return m_cases->GenerateDisplayModels(ids);
    }

    // The part slot of the frame whose part has that many elements.
    int PartSlot(int elements) const
    {
        const XJFrame* frame = c->GetFrame(0);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
            if (frame->GetPart(i) && frame->GetPart(i)->GetNumElements() == elements)
                return i;
        return -1;
    }

    // Looks down -z from (x, y, z), the view's eye where the ellipsoids'
    // distances are measured.
    void PlaceEye(float x, float y, float z)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(-x, -y, -z);
        ASSERT_TRUE(m_dc.ReadModelviewMatrix());
        ASSERT_TRUE(m_view->GetNavigationHandler()->SetEyeVrpUp(
            XJVector(x, y, z), XJVector(x, y, 0.0f), XJVector(0.0f, 1.0f, 0.0f)));
    }

    // The tensor diag(1, 2, 4) at every element of the frame's parts (null
    // for the slots in `skip`), and extra empty slots beyond the frame's.
    XJDataTensorResult* MakeTensors(const std::vector<int>& skip, int extraSlots = 0)
    {
        XJDataTensorResult* result = new XJDataTensorResult;
        const XJFrame* frame = c->GetFrame(0);
        for (int w = 0; w < frame->GetNumParts() + extraSlots; ++w)
        {
            const bool inFrame = w < frame->GetNumParts();
            if (std::find(skip.begin(), skip.end(), w) != skip.end())
            {
                result->AddPartResult(nullptr);
                continue;
            }
            // Slots the frame lacks get as many items as the bar, so that
            // only the missing part can keep them from being drawn.
            const int n = inFrame ? frame->GetPart(w)->GetNumElements() : 20;
            XJFloatArray* values = new XJFloatArray;
            for (int e = 0; e < n; ++e)
                for (float v : {1.0f, 2.0f, 4.0f, 0.0f, 0.0f, 0.0f})
                    values->SetGrow(values->GetNumItems(), v);
            XJDataPartTensorResult* part = new XJDataPartTensorResult;
            part->SetValueArray(values);
            result->AddPartResult(part);
        }
        result->ComputePrincipals();
        result->ComputeMatrices();
        result->ComputeComponentRanges();
        result->ComputePrincipalRanges();
        return result;
    }

    // Loads the tensors for frame 0's state; the scale makes the largest
    // half-axis 0.08 * 50 = 4 model units.
    NGForgeTensorList& Load(XJDataTensorResult* result)
    {
        NGForgeTensorList& list = *c->GetTensorList();
        list.Clear();
        NGForgeTensorEntry* entry = new NGForgeTensorEntry;
        entry->SetTensorResult(result);
        list.Add(entry);
        list.SetStateID(c->GetFrame(0)->GetFrameID());
        list.SetScale(0.08f);
        return list;
    }

    int Draw(int frameIndex)
    {
        return c->GetTensorList()->Draw(&m_dc, m_view.get(), c, frameIndex);
    }

    corvex_test::TempFolder m_folder{"forge_overlay_draw_"};
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGViewCaseManager* m_cases = nullptr;
    XJDatabase* m_database = nullptr;
    NGViewCase* c = nullptr;
    gl_test_util::GLWindow m_window;
    XJDrawContext m_dc;
    std::unique_ptr<XJView> m_view;
};

TEST_F(ForgeOverlayDraw, OnlyTheLoadedStatesFrameDrawsEllipsoids)
{
    ASSERT_NO_FATAL_FAILURE(PlaceEye(15.0f, 20.0f, 808.0f));
    NGForgeTensorList& list = Load(MakeTensors({}));
    list.SetSkip(1);
    ASSERT_NE(c->GetFrame(1)->GetFrameID(), list.GetStateID());
    {
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(1), 0);
        EXPECT_TRUE(recorder.drawn.empty());
    }
    EllipsoidRecorder recorder;
    EXPECT_EQ(Draw(0), 1);
    ASSERT_EQ(recorder.drawn.size(), 21u);
    // Half-axes |λ| s with s = scale * diagonal / largest λ = 1.
    std::vector<float> radii = {recorder.drawn[0].radii.x, recorder.drawn[0].radii.y,
                                recorder.drawn[0].radii.z};
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 1.0f, 1e-4f);
    EXPECT_NEAR(radii[1], 2.0f, 1e-4f);
    EXPECT_NEAR(radii[2], 4.0f, 1e-4f);
    // At the bar's element centres, in element order.
    std::vector<float> xs;
    for (const auto& e : recorder.drawn)
        if (e.centre.y < 2.0f)
            xs.push_back(e.centre.x);
    ASSERT_EQ(xs.size(), 20u);
    EXPECT_FLOAT_EQ(xs[0], 0.5f);
    EXPECT_FLOAT_EQ(xs[19], 19.5f);
    // The fixed colour without a fringe shown: cyan.
    EXPECT_FLOAT_EQ(recorder.drawn[0].rgb[0], 0.0f);
    EXPECT_FLOAT_EQ(recorder.drawn[0].rgb[1], 1.0f);
    EXPECT_FLOAT_EQ(recorder.drawn[0].rgb[2], 1.0f);

    // Twice the scale, twice the size: the largest value always maps to
    // scale times the diagonal.
    list.SetScale(0.16f);
    {
        EllipsoidRecorder doubled;
        EXPECT_EQ(Draw(0), 1);
        ASSERT_EQ(doubled.drawn.size(), 21u);
        const XJVector& r = doubled.drawn[0].radii;
        EXPECT_NEAR(std::max(r.x, std::max(r.y, r.z)), 8.0f, 1e-3f);
    }

    // Clearing forgets the state: nothing is drawn any more.
    list.Clear();
    EllipsoidRecorder after;
    EXPECT_EQ(Draw(0), 0);
    EXPECT_TRUE(after.drawn.empty());
}

TEST_F(ForgeOverlayDraw, TheQuadricsReachThePicture)
{
    ASSERT_NO_FATAL_FAILURE(PlaceEye(15.0f, 20.0f, 808.0f));
    NGForgeTensorList& list = Load(MakeTensors({}));
    list.SetSkip(1);
    list.SetColorByScalar(false);
    list.SetColor(255, 255, 255);
    GLint depth = 0, after = 0;
    const auto drawnPixels = [&](int frameIndex)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        c->DrawFrameOverlays(&m_dc, m_view.get(), frameIndex, true);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        glFinish();
        // Around element 10's centre, (10.5, 0.5) seen from the eye.
        return gl_test_util::CountOtherPixels(84, 66, 104, 86, 0, 0, 0, 4);
    };
    EXPECT_EQ(drawnPixels(1), 0);
    EXPECT_GT(drawnPixels(0), 20);
    EXPECT_EQ(after, depth);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The sensors' spheres, in a frame without ellipsoids.
    const std::string track = m_folder.Path("dot.sensor");
    std::ofstream(track) << "TIME 1.25\nX 10.5\nY 0.5\nZ 0\n";
    XJStringArray files;
    files.Add(track.c_str());
    ASSERT_TRUE(c->GetSensorList()->AddSensor(files, "Group 1"));
    list.Clear();
    c->GetSensorList()->GetGroup(0)->SetRelative(false);
    c->GetSensorList()->GetGroup(0)->SetRadius(3.0f);
    EXPECT_GT(drawnPixels(0), 20);
    EXPECT_EQ(after, depth);
    c->SetShowSensors(false);
    EXPECT_EQ(drawnPixels(0), 0);
    // With nothing to draw the overlays leave the GL state to what comes
    // after them.
    m_dc.SetLighting(false);
    c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true);
    EXPECT_FALSE(m_dc.IsLighting());
}

TEST_F(ForgeOverlayDraw, SkipHiddenPartsAndMissingParts)
{
    ASSERT_NO_FATAL_FAILURE(PlaceEye(15.0f, 20.0f, 808.0f));
    const int bar = PartSlot(20), tip = PartSlot(1);
    const struct
    {
        int skip;
        size_t expected;
    } cases[] = {{1, 21}, {10, 3}, {19, 3}, {20, 2}, {1000, 2}, {2147483647, 2}};
    for (const auto& row : cases)
    {
        NGForgeTensorList& list = Load(MakeTensors({}));
        list.SetSkip(row.skip);
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1);
        EXPECT_EQ(recorder.drawn.size(), row.expected) << "skip " << row.skip;
    }

    // A hidden part gets none; a null part result is passed over.
    Load(MakeTensors({})).SetSkip(1);
    c->GetPartAttributes(tip)->m_draw.m_bVisible = false;
    {
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1);
        EXPECT_EQ(recorder.drawn.size(), 20u);
    }
    c->GetPartAttributes(tip)->m_draw.m_bVisible = true;
    Load(MakeTensors({bar})).SetSkip(1);
    {
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1);
        ASSERT_EQ(recorder.drawn.size(), 1u);
        EXPECT_FLOAT_EQ(recorder.drawn[0].centre.x, 28.0f);
    }
    // Results for part slots the frame does not have draw nothing there
    // (and read nothing beyond the frame's parts).
    Load(MakeTensors({}, 3)).SetSkip(1);
    {
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1);
        EXPECT_EQ(recorder.drawn.size(), 21u);
    }
}

TEST_F(ForgeOverlayDraw, TessellationAndCullingByDistance)
{
    // The largest diameter is 8: 5 pixels at distance 1600, 500 at 16.
    const struct
    {
        float eyeZ;
        size_t drawn;
        int slices;
    } cases[] = {{808.0f, 21, 11}, {1601.0f, 0, 0}, {5.0f, 1, 20}};
    for (const auto& row : cases)
    {
        ASSERT_NO_FATAL_FAILURE(PlaceEye(10.5f, 0.5f, row.eyeZ));
        Load(MakeTensors({})).SetSkip(1);
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1) << row.eyeZ;
        if (row.eyeZ < 10.0f)
        {
            // Close up only the bar's middle is in view (half a unit each
            // way at the bar); the tip, 39 units up, is culled.
            ASSERT_GE(recorder.drawn.size(), row.drawn) << row.eyeZ;
            EXPECT_LT(recorder.drawn.size(), 20u);
            for (const auto& e : recorder.drawn)
                EXPECT_LT(e.centre.y, 2.0f);
            const auto middle = std::find_if(recorder.drawn.begin(), recorder.drawn.end(),
                                             [](const Ellipsoid& e) { return e.centre.x == 10.5f; });
            ASSERT_NE(middle, recorder.drawn.end());
            EXPECT_EQ(middle->slices, row.slices);
            continue;
        }
        ASSERT_EQ(recorder.drawn.size(), row.drawn) << row.eyeZ;
        for (const auto& e : recorder.drawn)
            EXPECT_EQ(e.slices, row.slices) << row.eyeZ;
    }
}

TEST_F(ForgeOverlayDraw, TheFixedColourAndShowingAnotherDatabase)
{
    ASSERT_NO_FATAL_FAILURE(PlaceEye(15.0f, 20.0f, 808.0f));
    NGForgeTensorList& list = Load(MakeTensors({}));
    list.SetColor(255, 128, 0);
    list.SetColorByScalar(false);
    EllipsoidRecorder recorder;
    // Through the case's own hook after the frame.
    EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
    ASSERT_EQ(recorder.drawn.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.drawn[2].rgb[0], 1.0f);
    EXPECT_NEAR(recorder.drawn[2].rgb[1], 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(recorder.drawn[2].rgb[2], 0.0f);

    // Another database in the case empties the overlays.
    const std::string other = m_folder.Path("other.xjf");
    {
        std::ofstream out(other);
        out << ModelFile();
    }
    XJStringArray names;
    names.Add(other.c_str());
    XJDatabase* second = NGGetDataManager()->OpenDatabase(0, names, nullptr);
    ASSERT_NE(second, nullptr);
    XJStringArray sensorFiles;
    sensorFiles.Add(m_folder.Path("none.sensor").c_str());
    std::ofstream(~sensorFiles[0]) << "TIME 1\nX 0\nY 0\nZ 0\n";
    ASSERT_TRUE(c->GetSensorList()->AddSensor(sensorFiles, "Group 1"));
    c->SetDatabase(second->GetID());
    m_database = second;
    ASSERT_TRUE(Generate());
    EXPECT_FALSE(c->GetTensorList()->HasTensors());
    EXPECT_EQ(c->GetSensorList()->GetNumGroups(), 0);
}

TEST_F(ForgeOverlayDraw, EllipsoidsTakeTheFringeLegendsColours)
{
    const XJDatabaseMetaData* meta = m_database->GetMetaData();
    int temperature = -1;
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->m_sName == "Temperature")
            temperature = meta->m_apScalarInfo[i]->m_iID;
    ASSERT_GE(temperature, 0);
    c->SetFringeResultID(temperature);
    c->SyncResultSelection(true);
    ASSERT_TRUE(Generate());
    ASSERT_NO_FATAL_FAILURE(PlaceEye(15.0f, 20.0f, 808.0f));
    NGForgeTensorList& list = Load(MakeTensors({}));
    list.SetSkip(19);
    const auto colours = [&]
    {
        EllipsoidRecorder recorder;
        EXPECT_EQ(Draw(0), 1);
        std::vector<std::vector<float>> out;
        for (const auto& e : recorder.drawn)
            out.push_back({e.rgb[0], e.rgb[1], e.rgb[2]});
        return out;
    };
    // Bar elements 0 and 19 (5 and 195 degrees) and the tip (280).
    const std::vector<std::vector<float>> byScalar = colours();
    ASSERT_EQ(byScalar.size(), 3u);
    const std::vector<float> cyan = {0.0f, 1.0f, 1.0f};
    for (const auto& rgb : byScalar)
        EXPECT_NE(rgb, cyan);
    EXPECT_NE(byScalar[0], byScalar[1]);
    list.SetColorByScalar(false);
    for (const auto& rgb : colours())
        EXPECT_EQ(rgb, cyan);
}

TEST_F(ForgeOverlayDraw, SensorsAtTheFramesTimeInTheLegendsColours)
{
    const std::string track = m_folder.Path("track.sensor");
    std::ofstream(track) << "TIME 1.0 1.5 2.0\nX 1 2 3\nY 0 0 0\nZ 0 0 0\n"
                            "Temperature 0 150 290\n";
    const std::string shortColumn = m_folder.Path("short.sensor");
    std::ofstream(shortColumn) << "TIME 1.0 1.5 2.0\nX 5 6 7\nY 0 0 0\nZ 0 0 0\n"
                                  "Temperature 0\n";
    const std::string longColumn = m_folder.Path("long.sensor");
    std::ofstream(longColumn) << "TIME 1.0 1.5 2.0\nX 8 9 10\nY 0 0 0\nZ 0 0 0\n"
                                 "Temperature 0 150 290 400\n";
    XJStringArray files;
    files.Add(track.c_str());
    files.Add(shortColumn.c_str());
    files.Add(longColumn.c_str());
    NGForgeSensorList& sensors = *c->GetSensorList();
    ASSERT_TRUE(sensors.AddSensor(files, "Group 1"));
    NGForgeSensorGroup& group = *sensors.GetGroup(0);
    group.SetColor(255, 0, 0);

    // Frame 0 is at time 1.25: the first of the two nearest steps, 1.0.
    {
        SphereRecorder spheres;
        EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
        ASSERT_EQ(spheres.centres.size(), 3u);
        EXPECT_FLOAT_EQ(spheres.centres[0].x, 1.0f);
        EXPECT_FLOAT_EQ(spheres.centres[1].x, 5.0f);
        EXPECT_FLOAT_EQ(spheres.centres[2].x, 8.0f);
        // Relative radius: 0.005 of half the largest extent, 40.
        EXPECT_NEAR(spheres.radii[0], 0.1f, 1e-6f);
        EXPECT_EQ(spheres.colours[0], 0xff0000);
    }
    {
        SphereRecorder spheres;
        EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 1, true));
        ASSERT_EQ(spheres.centres.size(), 3u);
        EXPECT_FLOAT_EQ(spheres.centres[0].x, 3.0f);
    }

    // With the Temperature fringe shown the sensor of a full column takes
    // the legend's colours, and so does the one of a longer column; the
    // short column colours its one step, the steps it lacks keep the
    // group's colour.
    const XJDatabaseMetaData* meta = m_database->GetMetaData();
    int temperature = -1;
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->m_sName == "Temperature")
            temperature = meta->m_apScalarInfo[i]->m_iID;
    ASSERT_GE(temperature, 0);
    c->SetFringeResultID(temperature);
    c->SyncResultSelection(true);
    ASSERT_TRUE(Generate());
    XJResultID fringe;
    const XJColorLegend* legend = c->GetColorLegend(0, fringe);
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(c->SetPartAttributeBool(XJ_PB_PA_DRAW_FRINGE_COLORS, true, 0, -1));
    group.SetShowAllSteps(true);
    group.SetRelative(false);
    group.SetRadius(2.0f);
    SphereRecorder spheres;
    EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
    ASSERT_EQ(spheres.centres.size(), 9u);
    EXPECT_FLOAT_EQ(spheres.radii[0], 2.0f);
    EXPECT_NE(spheres.colours[0], 0xff0000);
    EXPECT_NE(spheres.colours[0], spheres.colours[2]);
    EXPECT_EQ(spheres.colours[3], spheres.colours[0]);
    EXPECT_EQ(spheres.colours[4], 0xff0000);
    EXPECT_EQ(spheres.colours[5], 0xff0000);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(spheres.colours[6 + i], spheres.colours[i]) << i;

    // Fringes off on one part: the group's colour again.
    ASSERT_TRUE(c->SetPartAttributeBool(XJ_PB_PA_DRAW_FRINGE_COLORS, false, 0, 0));
    SphereRecorder plain;
    EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
    ASSERT_EQ(plain.colours.size(), 9u);
    for (int colour : plain.colours)
        EXPECT_EQ(colour, 0xff0000);

    // Sensors switched off, or a hidden group: nothing.
    c->SetShowSensors(false);
    SphereRecorder off;
    EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
    EXPECT_TRUE(off.centres.empty());
    EXPECT_FALSE(sensors.HasVisibleGroup(c));
    c->SetShowSensors(true);
    EXPECT_TRUE(sensors.HasVisibleGroup(c));
    group.SetVisible(false);
    EXPECT_FALSE(sensors.HasVisibleGroup(c));
    SphereRecorder hidden;
    m_dc.SetLighting(false);
    EXPECT_TRUE(c->DrawFrameOverlays(&m_dc, m_view.get(), 0, true));
    EXPECT_TRUE(hidden.centres.empty());
    // Shown sensors set their shading, lighting and colour material before
    // the groups are looked at.
    EXPECT_TRUE(m_dc.IsLighting());
}
} // namespace test_forge_overlay_draw
