// Display-model generation when memory runs out at any single allocation:
// the generation fails with the allocation error, throws nothing, leaves
// nothing behind (the sanitizer's leak check sees every run) and a second
// try with memory to spare builds the whole model.
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetSettings.h"
#include "XJOPart.h"
#include "XJOPartItemColors.h"
#include "XJORef.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <tuple>

namespace test_generate_alloc_failure
{
namespace
{
XJIntArray Ints(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// The sample plate with the displacement read a second time as vector
// result 3, so that vectors are generated too.
std::string WritePlateWithVectors(const corvex_test::TempFolder& folder)
{
    std::ifstream in(corvex_test::ExamplePath("plate.xjf"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text += "\n*CORVEXVECTOR 3\n%NAME \"Motion\"\n%RESULT_ID #3\n"
            "%STEP 1\n201\n%STEP 2\n202\n%STEP 3\n203\n%STEP 4\n204\n";
    const std::string path = folder.Path("plate_vectors.xjf");
    std::ofstream(path) << text;
    return path;
}

struct Settings
{
    const char* name;
    std::initializer_list<int> states;
    int interstate;
    int modeShapes;
    int itemColors;
    bool filter;
    bool visibleSet;
};

void Configure(XJFrameSet* fs, int database, const Settings& s)
{
    XJFrameGenerator* gen = fs->GetFrameGenerator();
    gen->SetDatabaseID(database);
    gen->SetStateIDs(Ints(s.states));
    gen->SetFEMModelIDs(Ints({1}));
    gen->SetFringeResultID(XJResultID(1, -1));
    gen->SetContourResultID(XJResultID(1, -1));
    gen->SetDisplacementResultID(2);
    gen->SetVectorResultID(XJResultID(3, -1));
    gen->SetNumInterstateFrames(s.interstate);
    gen->SetNumModeShapeFrames(s.modeShapes);
    gen->SetModeShapeScalarInterpolation(1);
    gen->SetItemColorSource(s.itemColors);
    if (s.visibleSet)
    {
        gen->SetVisibleSetIDs(Ints({1}));
        gen->SetSetMode(2);
    }
    if (s.filter)
    {
        XJScalarSettings* scalar = new XJScalarSettings;
        scalar->SetResultID(XJResultID(1, -1));
        scalar->SetFilter(true);
        fs->AddScalarSettings(scalar);
    }
}

// What a generation built: frames, and per frame its parts' polygons and
// results, enough to see a part or result gone missing.
std::string Fingerprint(const XJFrameSet* fs)
{
    std::string text = std::to_string(fs->GetNumFrames()) + " frames;";
    for (int f = 0; f < fs->GetNumFrames(); ++f)
    {
        const XJFrame* frame = fs->GetFrame(f);
        text += frame ? " " + std::to_string(frame->GetFrameID()) + ":" : " none";
        for (int j = 0; frame && j < frame->GetNumParts(); ++j)
        {
            const XJPart* part = frame->GetPart(j);
            if (!part)
                continue;
            text += " polygons " + std::to_string(part->GetNumPolygons());
            text += part->GetScalarResult() ? " fringe" : "";
            text += part->GetContourLines() ? " contour" : "";
            text += part->GetDisplacements() ? " moved" : "";
            text += " vectors " + std::to_string(part->GetNumVectorResults());
            text += part->GetItemColors() ? " colours" : "";
        }
    }
    return text;
}

struct Outcome
{
    bool threw = false;
    bool refusedOne = false;
    bool generated = false;
    long allocations = 0;
    int code = 0;
    std::string top;
    std::string fingerprint; // of the generation with memory to spare
};

// One database, read in full once by a frame set of its own, so that each
// generation under test does only its own work. Every run makes its own
// frame set on it; the database outlives them all, so that whatever a
// failed run leaves in it meets every later run.
class Session
{
public:
    Session(const std::string& path, const Settings& s) : m_manager(nullptr), m_settings(s)
    {
        XJStringArray names;
        names.Add(XJString(path.c_str()));
        m_db = m_manager.OpenDatabase(0, names, nullptr);
        if (!m_db)
            return;
        m_loaded = XJRef<XJFrameSet>(new XJFrameSet);
        m_loaded->SetDataManager(&m_manager);
        Configure(m_loaded.Get(), m_db->GetID(), s);
        m_ready = m_loaded->GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, false, false);
    }
    ~Session() { m_loaded.Reset(); }

    bool Ready() const { return m_ready; }

    // failAt 0 refuses nothing.
    Outcome Generate(long failAt)
    {
        Outcome out;
        XJRef<XJFrameSet> fs(new XJFrameSet);
        fs->SetDataManager(&m_manager);
        Configure(fs.Get(), m_db->GetID(), m_settings);
        XJFrameGenerator* gen = fs->GetFrameGenerator();
        {
            // What the steps report on the way is theirs to choose; what
            // the generation ends with is checked by the caller.
            corvex_test::ErrorCapture capture;
            capture.AllowRange(1000, 2999);
            corvex_test::AllocationProbe probe(failAt);
            try
            {
                out.generated = gen->GenerateDisplayModel(nullptr, -1, false, false);
            }
            catch (const std::bad_alloc&)
            {
                out.threw = true;
            }
            out.refusedOne = probe.Failed();
            out.allocations = probe.Count();
        }
        XJError error;
        gen->GetError(error);
        out.code = error.GetCode();
        out.top = ~error.GetText();
        gen->ClearError();
        // A read error keeps the first state only, as designed: ask again.
        gen->SetStateIDs(Ints(m_settings.states));
        if (gen->GenerateDisplayModel(nullptr, -1, false, false))
            out.fingerprint = Fingerprint(fs.Get());
        return out;
    }

private:
    XJDataManager m_manager;
    const Settings& m_settings;
    XJDatabase* m_db = nullptr;
    XJRef<XJFrameSet> m_loaded;
    bool m_ready = false;
};
} // namespace

// Every allocation is refused in one run of its own. The runs of one setting
// are dealt out to kParts tests by allocation number modulo kParts, so that
// the test shards share them; together the parts refuse every allocation,
// however many a generation makes.
const int kParts = 8;

const Settings kSettings[] = {
    {"four states, interstate frames, set colours", {1, 2, 3, 4}, 1, 0,
     XJPartItemColors::kSourceSets, false, false},
    {"mode shapes of one state, fringe filter, outside the visible set", {2}, 0, 3,
     XJPartItemColors::kSourceNone, true, true},
};

class GenerateOutOfMemory : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(GenerateOutOfMemory, EveryRefusedAllocationFailsTheGenerationWith1002)
{
    const Settings& s = kSettings[std::get<0>(GetParam())];
    const int part = std::get<1>(GetParam());
    SCOPED_TRACE(s.name);
    corvex_test::TempFolder folder("generate_oom");
    Session session(WritePlateWithVectors(folder), s);
    ASSERT_TRUE(session.Ready());
    const Outcome whole = session.Generate(0);
    ASSERT_TRUE(whole.generated) << whole.code << " " << whole.top;
    ASSERT_GT(whole.allocations, 100);
    EXPECT_NE(whole.fingerprint.find(" vectors 1"), std::string::npos) << whole.fingerprint;
    std::printf("%s: allocations %d, %d + %d, ... of %ld refused one by one\n", s.name, part + 1,
                part + 1, kParts, whole.allocations);
    for (long n = part + 1; n <= whole.allocations; n += kParts)
    {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const Outcome o = session.Generate(n);
        ASSERT_TRUE(o.refusedOne);
        EXPECT_FALSE(o.threw);
        EXPECT_FALSE(o.generated);
        EXPECT_EQ(o.code, 1002);
        EXPECT_EQ(o.top, "Error creating display model");
        // Nothing of the failed run stands in the way of the next.
        EXPECT_EQ(o.fingerprint, whole.fingerprint);
        if (::testing::Test::HasFailure())
            return;
    }
    // The failed runs left the database as they found it: a new generation
    // makes the same model with the same allocations, so the refusals fell
    // where the first count said they would.
    const Outcome again = session.Generate(0);
    EXPECT_TRUE(again.generated);
    EXPECT_EQ(again.allocations, whole.allocations);
    EXPECT_EQ(again.fingerprint, whole.fingerprint);
}

INSTANTIATE_TEST_SUITE_P(SettingAndPart, GenerateOutOfMemory,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSettings))),
                                            ::testing::Range(0, kParts)));
} // namespace test_generate_alloc_failure
