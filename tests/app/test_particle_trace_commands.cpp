// Particle traces in the program on a block of one hexahedron from 0 to 10
// with a uniform velocity along x (particle_block.h): new single traces and boxes by command,
// what the properties object keeps and pushes to the engine traces, the box
// limit, deleting by name, and the text export of the current frame.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "particle_block.h"

#include "NGCMParticleTrace.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOParticleTrace.h"
#include "NGPropVal.h"
#include "NGSettings.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOParticleTrace.h"

#include "corvex_test_env.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace test_particle_trace_commands
{

using particle_block::BlockText;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

class ParticleTraceCommands : public app_test_env::CommandTest
{
  protected:
    // A new project whose active case shows the block; the case or null.
    NGViewCase* OpenBlock(bool withPressure = false)
    {
        const std::string path = folder.Path("block.xjf");
        std::ofstream(path) << BlockText(withPressure);
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database block") != 256)
            return nullptr;
        NGView* view = static_cast<NGView*>(NGGetActiveView());
        return view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
    }
    static NGObjectClass* Traces(NGViewCase* viewCase)
    {
        return viewCase->GetObjectClassManager()->FindByType(4096);
    }
    static NGPOParticleTrace* Object(NGViewCase* viewCase, const char* name)
    {
        NGObjectClass* objects = Traces(viewCase);
        const int i = objects->FindObjectIndexByName(name);
        return i < 0 ? nullptr : dynamic_cast<NGPOParticleTrace*>(objects->GetPropertiesObject(i));
    }
    static std::vector<int> EngineIDs(NGViewCase* viewCase)
    {
        std::vector<int> ids;
        const XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
        for (int i = 0; i < manager->GetNumParticleTraces(); ++i)
            ids.push_back(manager->GetParticleTraceID(i));
        return ids;
    }
    static std::vector<int> IDs(const NGPOParticleTrace* object)
    {
        std::vector<int> ids;
        for (int i = 0; i < object->GetTraceIDs().GetNumItems(); ++i)
            ids.push_back(object->GetTraceIDs()[i]);
        return ids;
    }
    // Applies a value of the object as the property pane would; the status
    // word comes back through status.
    static bool Apply(NGPOParticleTrace* object, int propertyID,
                      const std::function<void(NGPropVal*)>& set, int* status = nullptr)
    {
        const int index = object->FindValueIndex(propertyID);
        NGPropVal* value = object->GetValue(index);
        if (!value)
            return false;
        set(value);
        int word = 0;
        const bool applied = object->ApplyValue(index, &word, nullptr);
        if (status)
            *status = word;
        return applied;
    }
    static bool ApplyInt(NGPOParticleTrace* object, int propertyID, int v, int* status = nullptr)
    {
        return Apply(
            object, propertyID, [v](NGPropVal* value) { value->SetInt(v, nullptr); }, status);
    }
    static float ReadFloat(NGPOParticleTrace* object, int propertyID)
    {
        const int index = object->FindValueIndex(propertyID);
        object->ReadValue(index, nullptr);
        return object->GetValue(index)->GetFloat();
    }

    corvex_test::TempFolder folder{"particle"};
};

TEST_F(ParticleTraceCommands, ANewBoxIsTheMiddleHalfOfTheModelWithOneTracePerSeed)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    EXPECT_TRUE(Said("Created new particle trace \"T\"")) << Messages();
    NGPOParticleTrace* box = Object(viewCase, "T");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetClassSubType(), 4);
    const NGParticleTraceBoxParams* params = box->GetBoxParams();
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params->sizeX, 5.0f);
    EXPECT_FLOAT_EQ(params->sizeY, 5.0f);
    EXPECT_FLOAT_EQ(params->sizeZ, 5.0f);
    EXPECT_FLOAT_EQ(params->center.x, 5.0f);
    EXPECT_FLOAT_EQ(params->center.y, 5.0f);
    EXPECT_FLOAT_EQ(params->center.z, 5.0f);
    EXPECT_EQ(params->countX * 100 + params->countY * 10 + params->countZ, 222);
    // The view took the box.
    NGView* view = static_cast<NGView*>(NGGetActiveView());
    EXPECT_TRUE(view->GetSeedBoxParams() == *params);

    // Eight engine traces, each started at its own corner of the box and
    // tracing the case's velocity.
    EXPECT_EQ(IDs(box), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(EngineIDs(viewCase), IDs(box));
    const XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
    std::vector<std::string> corners;
    for (int i = 0; i < 8; ++i)
    {
        const XJParticleTrace* trace = manager->GetParticleTrace(i);
        const XJVector& p = trace->GetStartPosition();
        corners.push_back(std::to_string(int(p.x * 10)) + "," + std::to_string(int(p.y * 10)) +
                          "," + std::to_string(int(p.z * 10)));
        EXPECT_EQ(trace->GetTraceVectorID().resultID, 1);
    }
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::string>{"25,25,25", "25,25,75", "25,75,25", "25,75,75",
                                                 "75,25,25", "75,25,75", "75,75,25", "75,75,75"}));
    // The frame shows the eight traces.
    ASSERT_NE(view->GetCurrentFrame(), nullptr);
    EXPECT_EQ(view->GetCurrentFrame()->GetNumDisplayParticleTraces(), 8);

    // The information tab is the case's page of the trace: a box counts
    // its traces.
    box->ReadValue(box->FindValueIndex(1790), nullptr);
    const std::string info = ~box->FindValue(1790)->GetString();
    EXPECT_NE(info.find("Particle trace type:"), std::string::npos) << info;
    EXPECT_NE(info.find("Box"), std::string::npos) << info;
    EXPECT_NE(info.find("No traces:"), std::string::npos) << info;
    EXPECT_NE(info.find(">8<"), std::string::npos) << info;

    // Fewer particles along X: the last four ids go, the first stay.
    ASSERT_TRUE(ApplyInt(box, 1710, 1));
    EXPECT_EQ(IDs(box), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(EngineIDs(viewCase), IDs(box));
    EXPECT_EQ(view->GetSeedBoxParams().countX, 1);
    // ... and on the centre plane x = 5.
    EXPECT_FLOAT_EQ(manager->GetParticleTrace(0)->GetStartPosition().x, 5.0f);

    // The comet length is kept squared.
    ASSERT_TRUE(Apply(box, 1791, [](NGPropVal* v) { v->SetFloat(0.5f, nullptr); }));
    EXPECT_FLOAT_EQ(box->GetDrawAttributes()->m_fCometLength, 0.25f);
    EXPECT_FLOAT_EQ(manager->GetAttributes(0)->m_fCometLength, 0.25f);
    EXPECT_FLOAT_EQ(ReadFloat(box, 1791), 0.5f);
}

// Counts of up to 1000 per axis would allow 10^9 engine traces; a box is
// refused whole above the limit and nothing is added.
TEST_F(ParticleTraceCommands, ABoxAboveTheTraceLimitIsRefusedAndAddsNothing)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    NGPOParticleTrace* box = Object(viewCase, "T");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ApplyInt(box, 1710, 100)); // 100 x 2 x 2 is within
    EXPECT_EQ(box->GetNumTraces(), 400);
    int status = 0;
    EXPECT_FALSE(ApplyInt(box, 1711, 1000, &status)); // 100 x 1000 x 2 is not
    EXPECT_EQ(status & NGPropVal::kOutOfRange, NGPropVal::kOutOfRange);
    EXPECT_EQ(box->GetNumTraces(), 400);
    EXPECT_EQ(viewCase->GetParticleTraceManager()->GetNumParticleTraces(), 400);
    EXPECT_EQ(box->GetBoxParams()->countY, 2);
    EXPECT_EQ(static_cast<NGView*>(NGGetActiveView())->GetSeedBoxParams().countY, 2);

    // Counts outside 1..1000 are refused as values.
    ASSERT_TRUE(box->IsSelected());
    for (const char* text : {"0", "1001", "-3"})
    {
        EXPECT_LT(Traces(viewCase)->SetPropertyFromText(1710, XJString(text), 0), 256) << text;
        EXPECT_EQ(box->GetBoxParams()->countX, 100) << text;
    }
    EXPECT_EQ(box->GetNumTraces(), 400);

    // The limit is a setting.
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->WriteInt("Preferences/MaxParticleTraceBoxTraces", 8));
    EXPECT_FALSE(ApplyInt(box, 1710, 3, &status)); // 3 x 2 x 2 = 12 > 8
    EXPECT_TRUE(ApplyInt(box, 1710, 2));
    EXPECT_EQ(box->GetNumTraces(), 8);
    settings->RemoveEntry("Preferences/MaxParticleTraceBoxTraces");
    EXPECT_EQ(NGPOParticleTrace::GetMaxBoxTraces(), 100000);
}

// The object's copy is what counts: when the engine cannot take the
// change, the value is kept all the same and the engine keeps its traces.
TEST_F(ParticleTraceCommands, AnApplyTheEngineCannotTakeIsKeptInTheCopy)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    NGPOParticleTrace* single = Object(viewCase, "S");
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->GetNumTraces(), 1);
    // Its engine trace goes behind its back.
    viewCase->GetParticleTraceManager()->RemoveAll();
    int status = 0;
    EXPECT_TRUE(Apply(
        single, 1730, [](NGPropVal* v) { v->SetBool(false, nullptr); }, &status));
    EXPECT_EQ(status & NGPropVal::kGeneralError, 0);
    EXPECT_EQ(viewCase->GetParticleTraceManager()->GetNumParticleTraces(), 0);
    single->FindValue(1730)->SetBool(true, nullptr);
    single->ReadValue(single->FindValueIndex(1730), nullptr);
    EXPECT_FALSE(single->FindValue(1730)->GetBool());
}

TEST_F(ParticleTraceCommands, NewSingleTracesRectanglesAndNames)
{
    EXPECT_EQ(Run("particletrace new T"), 17u); // no project
    EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << Messages();
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();

    // A name alone makes a single trace, with its one engine trace at the
    // seed point.
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    NGPOParticleTrace* single = Object(viewCase, "S");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetClassSubType(), 1);
    EXPECT_EQ(single->GetNumTraces(), 1);
    EXPECT_EQ(single->GetBoxParams(), nullptr);
    ASSERT_TRUE(Apply(single, 1700,
                      [](NGPropVal* v) { v->SetVector(XJVector(1.0f, 2.0f, 3.0f), nullptr); }));
    const XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
    ASSERT_EQ(manager->GetNumParticleTraces(), 1);
    EXPECT_FLOAT_EQ(manager->GetParticleTrace(0)->GetStartPosition().y, 2.0f);
    // Turning the trace off disables its drawing values, not the tail's.
    ASSERT_TRUE(Apply(single, 1771, [](NGPropVal* v) { v->SetBool(true, nullptr); }));
    EXPECT_TRUE(single->FindValue(1774)->IsEnabled());
    ASSERT_TRUE(Apply(single, 1751, [](NGPropVal* v) { v->SetBool(false, nullptr); }));
    EXPECT_FALSE(single->FindValue(1754)->IsEnabled());
    EXPECT_TRUE(single->FindValue(1774)->IsEnabled());
    EXPECT_FALSE(manager->GetAttributes(0)->m_bShowTrace);

    // The interpolation norm reaches the engine at once, as a change of the
    // trace's settings.
    auto engineNorm = [manager]()
    {
        const auto* basic =
            dynamic_cast<const XJBasicParticle*>(manager->GetParticleTrace(0)->GetMethod());
        return basic ? basic->GetInterpolationNorm() : -1;
    };
    ASSERT_EQ(engineNorm(), 1);
    const int count = manager->GetParticleTrace(0)->GetModificationCount();
    ASSERT_TRUE(ApplyInt(single, 1733, 2));
    EXPECT_EQ(engineNorm(), 2);
    EXPECT_GT(manager->GetParticleTrace(0)->GetModificationCount(), count);
    ASSERT_TRUE(Apply(single, 1730, [](NGPropVal* v) { v->SetBool(false, nullptr); }));
    EXPECT_EQ(engineNorm(), 2);
    EXPECT_FALSE(manager->GetParticleTrace(0)->GetForward());

    // With the preference on, a new trace shows the parts as outlines.
    NGObjectClass* parts = viewCase->GetObjectClassManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetNumPropertiesObjects(), 0);
    EXPECT_NE(parts->GetPropertiesObject(0)->FindValue(64)->GetInt(), 3);
    ASSERT_TRUE(NGGetSettings()->WriteBool("Preferences/NewParticleTraceShowAsOutline", true));
    ASSERT_EQ(Run("particletrace new Other, basic"), 256u) << Messages();
    EXPECT_EQ(parts->GetPropertiesObject(0)->FindValue(64)->GetInt(), 3);
    EXPECT_EQ(Object(viewCase, "Other")->GetClassSubType(), 1);
    ClearMessages();
    EXPECT_EQ(Run("particletrace new T, rectangle"), 16u);
    EXPECT_TRUE(Said("Error adding new rectangle particle trace, not yet supported type"))
        << Messages();
    EXPECT_EQ(Object(viewCase, "T"), nullptr);

    // The workspace's menu makes them without a name.
    NGCMParticleTrace module;
    module.Init(handler->GetAPIInstance(), handler);
    EXPECT_EQ(module.New(XJString(""), 1), 256u);
    EXPECT_EQ(module.New(XJString(""), 1), 256u);
    EXPECT_NE(Object(viewCase, "Single"), nullptr);
    EXPECT_NE(Object(viewCase, "Single (2)"), nullptr);
    EXPECT_EQ(manager->GetNumParticleTraces(), 4);
}

TEST_F(ParticleTraceCommands, DeleteTakesPartOfTheNameAndRemovesTheEngineTraces)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new Seeds, box"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace new Probe"), 256u) << Messages();
    ASSERT_EQ(viewCase->GetParticleTraceManager()->GetNumParticleTraces(), 9);
    ClearMessages();
    EXPECT_EQ(Run("particletrace delete nowhere"), 16u);
    EXPECT_TRUE(Said("Couldn't find any particle traces matching name \"nowhere\"")) << Messages();
    EXPECT_EQ(Run("particletrace delete eed"), 256u) << Messages();
    EXPECT_TRUE(Said("Particle trace \"Seeds\" deleted.")) << Messages();
    EXPECT_EQ(Object(viewCase, "Seeds"), nullptr);
    EXPECT_EQ(viewCase->GetParticleTraceManager()->GetNumParticleTraces(), 1);
    // A new box takes the free ids from 0 up, around the probe's 8.
    ASSERT_EQ(Run("particletrace new Again, box"), 256u) << Messages();
    NGPOParticleTrace* again = Object(viewCase, "Again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(IDs(again), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(ApplyInt(again, 1710, 3));
    EXPECT_EQ(IDs(again), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}));
    ASSERT_EQ(Run("particletrace delete Again"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace new Probe"), 256u) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("particletrace delete Pro"), 256u) << Messages();
    EXPECT_TRUE(Said("Multiple (2) particle traces matching name, selecting first match"))
        << Messages();
    EXPECT_EQ(Traces(viewCase)->GetNumPropertiesObjects(), 1);
}

// Lines of the export: a block head per trace, then time and position, and
// the scalar when the trace carries one.
TEST_F(ParticleTraceCommands, ExportWritesEachTraceOfTheFrameAsABlock)
{
    NGViewCase* viewCase = OpenBlock(true);
    ASSERT_NE(viewCase, nullptr) << Messages();
    const std::string out = folder.Path("traces.txt");
    EXPECT_EQ(Run("particletrace exportdata \"" + out + "\""), 16u);
    EXPECT_TRUE(Said("No traces found in current frame")) << Messages();
    EXPECT_FALSE(FileExists(out));

    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    ClearMessages();
    ASSERT_EQ(Run("particletrace exportdata \"" + out + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("Particle trace data exported to file \"" + out + "\".")) << Messages();
    const std::string plain = ReadFile(out);
    const std::string golden = ReadFile(corvex_test::DataPath("particle/block_box_traces.txt"));
    EXPECT_EQ(plain, golden);
    std::istringstream lines(plain);
    std::string line;
    int blocks = 0, points = 0;
    const std::regex point(R"( *-?[0-9.e+-]+   <-?[0-9.e+-]+ -?[0-9.e+-]+ -?[0-9.e+-]+>)");
    while (std::getline(lines, line))
        if (line.rfind("#TRACE ", 0) == 0)
            EXPECT_EQ(line, "#TRACE " + std::to_string(++blocks));
        else
        {
            EXPECT_TRUE(std::regex_match(line, point)) << line;
            ++points;
        }
    EXPECT_EQ(blocks, 8);
    EXPECT_GE(points, 16);

    // With a mapped scalar each point carries its value, the pressure x.
    NGPOParticleTrace* box = Object(viewCase, "T");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsSelected());
    ASSERT_EQ(Traces(viewCase)->SetPropertyFromText(1702, XJString("Pressure"), 0), 256)
        << Messages();
    EXPECT_EQ(box->GetSettings()->GetMapScalarID().resultID, 1);
    // The class's view update with the apply's flags loads the result.
    ASSERT_TRUE(Traces(viewCase)->UpdateView(5));
    ASSERT_EQ(Run("particletrace exportdata \"" + out + "\""), 256u) << Messages();
    const std::string withScalar = ReadFile(out);
    std::istringstream scalarLines(withScalar);
    const std::regex scalarPoint(
        R"( *(-?[0-9.e+-]+)   <(-?[0-9.e+-]+) -?[0-9.e+-]+ -?[0-9.e+-]+>  (-?[0-9.e+-]+))");
    int checked = 0;
    while (std::getline(scalarLines, line))
    {
        std::smatch m;
        if (line[0] == '#')
            continue;
        ASSERT_TRUE(std::regex_match(line, m, scalarPoint)) << withScalar;
        // Exact on the faces the traces end on, within the range inside.
        const float x = std::stof(m[2]), pressure = std::stof(m[3]);
        if (x == 0.0f || x == 10.0f)
        {
            EXPECT_NEAR(pressure, x, 1e-3) << line;
        }
        EXPECT_GT(pressure, -1e-3f) << line;
        EXPECT_LT(pressure, 10.001f) << line;
        ++checked;
    }
    EXPECT_EQ(checked, points) << withScalar;
}

TEST_F(ParticleTraceCommands, AnExportThatCannotBeWrittenFailsAndLeavesNoFile)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    ClearMessages();
    EXPECT_EQ(Run("particletrace exportdata \"" + folder.Path("missing/t.txt") + "\""), 16u);
    EXPECT_TRUE(Said("Cannot create file \"" + folder.Path("missing/t.txt") + "\"")) << Messages();
    // A device is no file that a finished export could take the place of.
    ClearMessages();
    EXPECT_EQ(Run("particletrace exportdata /dev/full"), 16u);
    EXPECT_TRUE(Said("Cannot create file \"/dev/full\"")) << Messages();
    EXPECT_FALSE(Said("exported")) << Messages();

    // A plain file cut short by the file-size limit goes again.
    const std::string out = folder.Path("short.txt");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const unsigned int status = Run("particletrace exportdata \"" + out + "\"");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, 16u);
    EXPECT_FALSE(FileExists(out));
}

// After a project is read the case rebuilds its traces from the objects'
// values: a box makes its seeds' traces, a single trace its one, and no
// stray trace is left.
TEST_F(ParticleTraceCommands, RebuildingTheCaseMakesTheTracesFromTheValues)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    NGPOParticleTrace* box = Object(viewCase, "T");
    NGPOParticleTrace* single = Object(viewCase, "S");
    ASSERT_TRUE(ApplyInt(box, 1712, 1));
    ASSERT_TRUE(Apply(single, 1700,
                      [](NGPropVal* v) { v->SetVector(XJVector(1.0f, 2.0f, 3.0f), nullptr); }));
    XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
    ASSERT_EQ(manager->GetNumParticleTraces(), 5);

    ASSERT_TRUE(viewCase->GetObjectClassManager()->SyncObjectClasses(false, false, true));
    EXPECT_EQ(box->GetBoxParams()->countZ, 1);
    EXPECT_EQ(box->GetNumTraces(), 4);
    ASSERT_EQ(single->GetNumTraces(), 1);
    EXPECT_EQ(manager->GetNumParticleTraces(), 5);
    const int index = manager->GetIndexOfID(single->GetTraceIDs()[0]);
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(manager->GetParticleTrace(index)->GetStartPosition().z, 3.0f);
    for (int i = 0; i < manager->GetNumParticleTraces(); ++i)
        EXPECT_TRUE(box->HasTraceID(manager->GetParticleTraceID(i)) ||
                    single->HasTraceID(manager->GetParticleTraceID(i)));

    // The values are applied one by one: a box whose counts pass through
    // more than the limit on the way is checked only as it ends.
    ASSERT_TRUE(NGGetSettings()->WriteInt("Preferences/MaxParticleTraceBoxTraces", 8));
    box->FindValue(1710)->SetInt(4, nullptr); // 4 x 2 x 1 = 8, but 4 x 2 x 2 first
    box->FindValue(1712)->SetInt(1, nullptr);
    ASSERT_TRUE(viewCase->GetObjectClassManager()->SyncObjectClasses(false, false, true));
    EXPECT_EQ(box->GetBoxParams()->countX, 4);
    EXPECT_EQ(box->GetNumTraces(), 8);
    NGGetSettings()->RemoveEntry("Preferences/MaxParticleTraceBoxTraces");
}

TEST_F(ParticleTraceCommands, AReopenedProjectBringsItsTracesBack)
{
    NGViewCase* viewCase = OpenBlock();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("particletrace new T, box"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    ASSERT_TRUE(Apply(Object(viewCase, "S"), 1700,
                      [](NGPropVal* v) { v->SetVector(XJVector(1.0f, 2.0f, 3.0f), nullptr); }));
    const std::string path = folder.Path("traces.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    ASSERT_EQ(Run("project open \"" + path + "\""), 256u) << Messages();

    NGView* view = static_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    viewCase = dynamic_cast<NGViewCase*>(view->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    NGPOParticleTrace* box = Object(viewCase, "T");
    NGPOParticleTrace* single = Object(viewCase, "S");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(box->GetNumTraces(), 8);
    ASSERT_EQ(single->GetNumTraces(), 1);
    const XJParticleTraceManager* manager = viewCase->GetParticleTraceManager();
    EXPECT_EQ(manager->GetNumParticleTraces(), 9);
    const int index = manager->GetIndexOfID(single->GetTraceIDs()[0]);
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(manager->GetParticleTrace(index)->GetStartPosition().z, 3.0f);
}

TEST(ParticleTraceBoxParams, SizesWithinTheFloatToleranceCompareEqual)
{
    NGParticleTraceBoxParams a, b;
    a.sizeX = 5.0f;
    b.sizeX = 5.0f * (1.0f + 1e-7f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.sizeX = 5.01f;
    EXPECT_TRUE(a != b);
    b = a;
    b.countZ = 3; // counts, axes and flags compare exactly
    EXPECT_FALSE(a == b);
    b = a;
    b.particlesOnEdge = !a.particlesOnEdge;
    EXPECT_FALSE(a == b);
}

} // namespace test_particle_trace_commands
