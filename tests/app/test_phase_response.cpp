// The phase response of a frequency state: a source XJF file written here
// with a complex displacement (real and imaginary vectors), the phase file
// made from it, and that file read back through the XJF reader.
#include "NGApplication.h"
#include "NGCMDatabase.h"
#include "NGCMResult.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGPhaseResponse.h"
#include "app_test_env.h"
#include "corvex_test_env.h"

#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJOCommandHandlerBase.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"
#include "XJOPath.h"

#include <QFile>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace test_phase_response
{

// Four nodes of one quad; state 1 at 50 Hz, state 2 at a time.
const float kRe[4][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {1, 1, 1}};
const float kIm[4][3] = {{0, 4, 0}, {5, 0, 0}, {0, 0, -6}, {-1, 2, 0}};
const float kNodes[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

std::string SourceText(const char* realName, bool extras = false)
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n";
    for (const auto& n : kNodes)
        text +=
            std::to_string(n[0]) + " " + std::to_string(n[1]) + " " + std::to_string(n[2]) + "\n";
    text += "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Plate\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
            "%QUADS\n1 2 3 4\n\n";
    if (extras)
        text += "*RESULTS 3\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n7\n8\n9\n10\n\n";
    for (int block = 1; block <= 2; ++block)
    {
        text += "*RESULTS " + std::to_string(block) + "\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n";
        for (const auto& v : block == 1 ? kRe : kIm)
            text += std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) +
                    "\n";
        text += "\n";
    }
    text += "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Mode 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n"
            "%STEP 2\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
            "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Mode 1\"\n%REF_VALUE 50\n"
            "%REF_FREQUENCY\n%STATE_ID 2\n%STEP 2\n%STATE_NAME \"Time 1\"\n%REF_VALUE 0.5\n"
            "%REF_TIME\n\n";
    text += "*CORVEXVECTOR 1\n%NAME \"" + std::string(realName) +
            "\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Mode 1\"\n1\n%STEP 2\n%STEPNAME \"Time "
            "1\"\n1\n\n";
    text += "*CORVEXVECTOR 2\n%NAME \"Displacement (Imaginary)\"\n%RESULT_ID #2\n%STEP 1\n"
            "%STEPNAME \"Mode 1\"\n2\n%STEP 2\n%STEPNAME \"Time 1\"\n2\n\n";
    if (extras)
        text += "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Mode "
                "1\"\n3\n\n*CORVEXSCALAR 2\n%NAME \"X Displacement\"\n%RESULT_ID #2\n%STEP 1\n"
                "%STEPNAME \"Mode 1\"\n3\n\n*CORVEXVECTOR 3\n%NAME \"Velocity\"\n%RESULT_ID #3\n"
                "%STEP 1\n%STEPNAME \"Mode 1\"\n2\n\n";
    return text;
}

XJDatabase* Open(XJDataManager& manager, const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return manager.OpenDatabase(1, names, nullptr);
}

struct Source
{
    corvex_test::TempFolder folder{"phase"};
    std::string path = folder.Path("plate.xjf");
    XJDataManager manager{nullptr};
    XJDatabase* db = nullptr;

    explicit Source(const char* realName = "Displacement (Real)", bool extras = false)
    {
        std::ofstream(path) << SourceText(realName, extras);
        db = Open(manager, path);
    }
};

std::string Messages(const XJStringArray& messages)
{
    std::string text;
    for (int i = 0; i < messages.GetNumItems(); ++i)
        text += std::string(~messages[i]) + "\n";
    return text;
}

TEST(PhaseResponse, FourStepsTurnThePhaseByQuarters)
{
    Source source;
    ASSERT_NE(source.db, nullptr);
    NGPhaseResponseOptions options;
    options.steps = 4;
    XJString path;
    XJStringArray messages;
    ASSERT_TRUE(NGCreatePhaseResponse(source.db, 1, options, 3, path, messages, nullptr))
        << Messages(messages);
    EXPECT_EQ(std::string(~path), source.folder.Path("plate[phase][50-4].xjf"));

    XJDataManager second(nullptr);
    XJDatabase* phase = Open(second, ~path);
    ASSERT_NE(phase, nullptr);
    const XJDatabaseMetaData* meta = phase->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 4);
    const char* names[] = {"Phase Angle 0 deg", "Phase Angle 90 deg", "Phase Angle 180 deg",
                           "Phase Angle 270 deg"};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_STREQ(~meta->m_apStateInfo[k]->m_sName, names[k]);
        EXPECT_NEAR(meta->m_apStateInfo[k]->m_fReferenceValue, k * 3.14159274f / 2, 1e-6);
    }
    ASSERT_EQ(meta->m_apVectorInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta->m_apVectorInfo[0]->m_sName, "Displacement (ID 1) (nodes)");
    ASSERT_EQ(meta->m_apScalarInfo.GetNumItems(), 4);
    EXPECT_STREQ(~meta->m_apScalarInfo[0]->m_sName, "X Displacement (ID 1) (nodes)");
    EXPECT_STREQ(~meta->m_apScalarInfo[3]->m_sName, "All Displacement (ID 1) (nodes)");
    ASSERT_EQ(meta->m_apDisplacementInfo.GetNumItems(), 1);

    XJResultIDArray vectors, scalars;
    meta->GetVectorResultKeys(vectors);
    meta->GetScalarResultKeys(scalars);
    XJIntArray displacements;
    meta->GetDisplacementResultIDs(&displacements);
    XJDataStateLoadSpec request;
    request.m_pVectorResultIDs = &vectors;
    request.m_pScalarResultIDs = &scalars;
    request.m_pDisplacementIDs = &displacements;
    // Re, -Im, -Re, Im.
    const float signs[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k)
    {
        ASSERT_TRUE(phase->AddState(k + 1, request, false, nullptr));
        XJDataFEMModel* model = phase->GetStateByID(k + 1)->GetFEMModel(0);
        ASSERT_NE(model, nullptr);
        const XJDataPartVectorResult* part = model->GetVectorResult(0)->GetPartResult(0);
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->GetNumVectors(), 4);
        const XJDataDisplacements* moved = model->GetDisplacements(0);
        ASSERT_NE(moved, nullptr);
        for (int i = 0; i < 4; ++i)
        {
            const XJVector v = part->GetVector(i);
            const float expected[3] = {signs[k][0] * kRe[i][0] + signs[k][1] * kIm[i][0],
                                       signs[k][0] * kRe[i][1] + signs[k][1] * kIm[i][1],
                                       signs[k][0] * kRe[i][2] + signs[k][1] * kIm[i][2]};
            EXPECT_NEAR(v.x, expected[0], 1e-5) << "state " << k << " node " << i;
            EXPECT_NEAR(v.y, expected[1], 1e-5) << "state " << k << " node " << i;
            EXPECT_NEAR(v.z, expected[2], 1e-5) << "state " << k << " node " << i;
            const XJVector p = const_cast<XJNodes*>(moved->GetPartDisplacements(0)->GetNodes())
                                   ->GetCoordinates()[i];
            EXPECT_NEAR(p.x, kNodes[i][0] + expected[0], 1e-5);
            EXPECT_NEAR(p.y, kNodes[i][1] + expected[1], 1e-5);
        }
        EXPECT_EQ(model->GetNumScalarResults(), 4);
    }

    // The file is there now: a second run refuses without overwrite.
    XJStringArray refused;
    EXPECT_FALSE(NGCreatePhaseResponse(source.db, 1, options, 3, path, refused, nullptr));
    EXPECT_EQ(Messages(refused), "File " + source.folder.Path("plate[phase][50-4].xjf") +
                                     " already exists. Delete it on disk if you wish to "
                                     "recompute the phase response database.\n");
}

TEST(PhaseResponse, RefusalsLeaveNoFile)
{
    Source source;
    ASSERT_NE(source.db, nullptr);
    NGPhaseResponseOptions options;
    options.steps = 4;
    XJString path;
    XJStringArray messages;
    EXPECT_FALSE(NGCreatePhaseResponse(source.db, 2, options, 3, path, messages, nullptr));
    EXPECT_EQ(Messages(messages),
              "Phase response computation is only valid on frequency states.\n");
    messages.Free();
    EXPECT_FALSE(NGCreatePhaseResponse(source.db, 9, options, 3, path, messages, nullptr));
    EXPECT_EQ(Messages(messages), "No state info found for state id = 9\n");
    EXPECT_FALSE(
        QFile::exists(QString::fromStdString(source.folder.Path("plate[phase][50-4].xjf"))));

    // No steps, or fewer: refused before the output file is looked at, so
    // overwrite on leaves a file of that name as it was.
    for (const int steps : {0, -2})
    {
        const std::string existing =
            source.folder.Path("plate[phase][50-" + std::to_string(steps) + "].xjf");
        std::ofstream(existing) << "kept";
        NGPhaseResponseOptions none;
        none.steps = steps;
        none.overwrite = true;
        messages.Free();
        EXPECT_FALSE(NGCreatePhaseResponse(source.db, 1, none, 3, path, messages, nullptr));
        EXPECT_EQ(Messages(messages), "Invalid number of phase steps: " + std::to_string(steps) +
                                          ". At least one step is needed.\n");
        std::ifstream in(existing);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "kept") << steps;
    }

    Source noReal("Displacement (Other)");
    ASSERT_NE(noReal.db, nullptr);
    messages.Free();
    EXPECT_FALSE(NGCreatePhaseResponse(noReal.db, 1, options, 3, path, messages, nullptr));
    EXPECT_EQ(Messages(messages),
              "Complex displacement real component not found\n"
              "Did not find real and imaginary components of the displacement\n"
              "Failed to load source state to create phase response database.\n");
}

TEST(PhaseResponse, OutputNameIsTakenInTheWorkingDirectory)
{
    Source source;
    ASSERT_NE(source.db, nullptr);
    corvex_test::TempFolder work("phasework");
    XJString previous;
    XJFileGetCurrentDirectory(previous);
    ASSERT_TRUE(XJFileChangeDirectory(work.Dir().c_str()));
    NGPhaseResponseOptions options;
    options.steps = 2;
    options.outputName = "result";
    XJString path;
    XJStringArray messages;
    const bool ok = NGCreatePhaseResponse(source.db, 1, options, 0, path, messages, nullptr);
    const bool there = QFile::exists(QString::fromStdString(work.Path("result.xjf")));
    XJFileChangeDirectory(previous);
    EXPECT_TRUE(ok) << Messages(messages);
    EXPECT_STREQ(~path, "result.xjf");
    EXPECT_TRUE(there);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(source.folder.Path("result.xjf"))));
}

TEST(PhaseResponse, AllResultsAreCarriedIntoEveryPhase)
{
    Source source("Displacement (Real)", true);
    ASSERT_NE(source.db, nullptr);
    NGPhaseResponseOptions options;
    options.steps = 2;
    options.allResults = true;
    XJString path;
    XJStringArray messages;
    ASSERT_TRUE(NGCreatePhaseResponse(source.db, 1, options, 3, path, messages, nullptr))
        << Messages(messages);
    XJDataManager second(nullptr);
    XJDatabase* phase = Open(second, ~path);
    ASSERT_NE(phase, nullptr);
    const XJDatabaseMetaData* meta = phase->GetMetaData();
    // The source's other vector comes along; its displacement parts and
    // displacement components do not. The phase result takes the number
    // after the source's highest.
    std::vector<std::string> vectors, scalars;
    for (int i = 0; i < meta->m_apVectorInfo.GetNumItems(); ++i)
        vectors.push_back(~meta->m_apVectorInfo[i]->m_sName);
    for (int i = 0; i < meta->m_apScalarInfo.GetNumItems(); ++i)
        scalars.push_back(~meta->m_apScalarInfo[i]->m_sName);
    EXPECT_EQ(vectors, (std::vector<std::string>{"Velocity", "Displacement (ID 4) (nodes)"}));
    EXPECT_EQ(scalars, (std::vector<std::string>{"Pressure", "X Displacement (ID 4) (nodes)",
                                                 "Y Displacement (ID 4) (nodes)",
                                                 "Z Displacement (ID 4) (nodes)",
                                                 "All Displacement (ID 4) (nodes)"}));
    XJResultIDArray vectorKeys, scalarKeys;
    meta->GetVectorResultKeys(vectorKeys);
    meta->GetScalarResultKeys(scalarKeys);
    XJDataStateLoadSpec request;
    request.m_pVectorResultIDs = &vectorKeys;
    request.m_pScalarResultIDs = &scalarKeys;
    for (int k = 1; k <= 2; ++k)
    {
        ASSERT_TRUE(phase->AddState(k, request, false, nullptr));
        XJDataFEMModel* model = phase->GetStateByID(k)->GetFEMModel(0);
        const XJDataScalarResult* pressure = model->GetScalarResultByID(XJResultID(1, -1));
        ASSERT_NE(pressure, nullptr);
        const XJFloatArray* values = pressure->GetPartResult(0)->GetValues();
        ASSERT_NE(values, nullptr);
        ASSERT_EQ(values->GetNumItems(), 4);
        EXPECT_FLOAT_EQ((*values)[3], 10);
        const XJDataScalarResult* length = model->GetScalarResultByID(XJResultID(5, -1));
        ASSERT_NE(length, nullptr);
        // Node 2 at phase 180 degrees: -Re = (0, 0, -3), length 3.
        if (k == 2)
        {
            EXPECT_NEAR((*length->GetPartResult(0)->GetValues())[2], 3.0f, 1e-5);
        }
    }
}

// The command's operation on the active view's current state.
TEST(PhaseResponse, CommandWorksOnTheCurrentState)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    corvex_test::TempFolder folder("phasecmd");
    const std::string path = folder.Path("plate.xjf");
    std::ofstream(path) << SourceText("Displacement (Real)");
    app_test_env::MessageWindowScope messages;
    ASSERT_TRUE(NGGetApplication()->OpenAnalysisInNewProject(path.c_str(), "", 0));
    NGCommandHandler* handler = NGGetCommandHandler();
    ASSERT_NE(handler, nullptr);
    NGCMDatabase& module = handler->GetDatabaseModule();
    ASSERT_GE(handler->GetResultModule().State("Mode 1", false), 256u);

    const std::string written = folder.Path("plate[phase][50-4].xjf");
    EXPECT_EQ(module.Createphaseresponse(4, 255, 255, 0, ""), 256u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(written)));
    EXPECT_TRUE(messages.Text().contains(
        QString::fromStdString("Phase response states have been written to file " + written + ".")))
        << messages.Text().toStdString();

    // Refused without overwrite, made again with it, then added.
    EXPECT_EQ(module.Createphaseresponse(4, 255, 255, 0, ""), 16u);
    EXPECT_TRUE(messages.Text().contains("already exists."));
    const int before = NGGetDataManager()->GetDatabases().GetNumItems();
    EXPECT_EQ(module.Createphaseresponse(4, 0, 1, 255, ""), 256u);
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), before + 1);
    EXPECT_TRUE(messages.Text().contains("Phase response states added as new database"));

    // The same through the command line, under a name of its own: the
    // flags reach the operation in their order (overwrite on, auto-load off).
    const std::string named = folder.Path("byline.xjf");
    XJString line(("database createphaseresponse 3, off, on, off, " + folder.Path("byline")).c_str());
    EXPECT_EQ(handler->ExecuteCommandLine(line), 256u) << messages.Text().toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(named)));
    EXPECT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), before + 1);
    XJString noSteps("database createphaseresponse");
    EXPECT_EQ(handler->ExecuteCommandLine(noSteps), 16u);

    ASSERT_GE(handler->GetResultModule().State("Time 1", false), 256u);
    EXPECT_EQ(module.Createphaseresponse(4, 255, 1, 0, ""), 16u);
    EXPECT_TRUE(
        messages.Text().contains("Phase response computation is only valid on frequency states."));
}

} // namespace test_phase_response
