// The results tree of a real view case: what the case's derived objects
// draw with is marked in use, read from the case itself.
#include "app_command_test.h"

#include "NGListViewResults.h"
#include "NGViewCase.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"

#include <algorithm>
#include <string>

namespace test_results_tree_case_use
{
// Checks that a results tree reads from its view case which results the derived objects draw with.
// ResultIdByName turns result names from the database's metadata into ids, the test assigns those
// ids to a particle trace and a cut surface, and ReadCaseUse collects them into lists that Holds
// searches. The tree must be filled from the same metadata before rows can be looked up, and the
// rows are checked after their icons are updated.
int ResultIdByName(const XJDataResultInfoINPArray& list, const char* name)
{
    // Group entries are passed over even if the name matches, and the first match wins.
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (!list[i]->m_bGroup && list[i]->m_sName == XJString(name))
            return list[i]->m_iID;
    // The test's ASSERT_GE checks against 0 catch this value, so a missing result stops it before
    // the id is used.
    return -1;
}

// A linear search, so it gives the right answer whether or not the ids are sorted.
bool Holds(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

class ResultsTreeCaseUse : public app_test_env::CommandTest
{
};

TEST_F(ResultsTreeCaseUse, ParticleTracesAndCutSurfacesMarkTheirResults)
{
    NGViewCase* viewCase =
        OpenFile(corvex_test::DataPath("ansys/shell181_4sets.rst"), "\"shell181_4sets.rst\"");
    ASSERT_NE(viewCase, nullptr) << Messages();
    const XJDatabaseMetaData* meta = viewCase->GetCurrentDatabase()->GetMetaData();
    ASSERT_NE(meta, nullptr);
    // Four different result names, so each later expectation points to one source: the trace's own
    // vector, its two mappings or the cut surface.
    const int traced = ResultIdByName(meta->m_apVectorInfo, "3rd Principal Stress");
    const int mappedVector = ResultIdByName(meta->m_apVectorInfo, "1st Principal Stress");
    const int mappedScalar = ResultIdByName(meta->m_apScalarInfo, "Temperature");
    const int onSurface = ResultIdByName(meta->m_apScalarInfo, "vonMises Stress");
    ASSERT_GE(traced, 0);
    ASSERT_GE(mappedVector, 0);
    ASSERT_GE(mappedScalar, 0);
    ASSERT_GE(onSurface, 0);

    NGListViewResults tree(viewCase->GetID(), nullptr, "pListViewAllResults");
    tree.FillResults(meta);
    // Read before any trace exists; without this baseline, a tree that marked every vector would
    // pass the later checks.
    NGCaseResultUse use;
    ASSERT_TRUE(tree.ReadCaseUse(use));
    EXPECT_FALSE(Holds(use.derivedVectors, traced)) << "nothing derived yet";

    ASSERT_EQ(Run("particletrace new Trace, basic"), 256u) << Messages();
    ASSERT_EQ(Run("particletrace vector \"3rd Principal Stress\""), 256u) << Messages();
    XJParticleTraceManager* traces = viewCase->GetParticleTraceManager();
    ASSERT_NE(traces, nullptr);
    ASSERT_EQ(traces->GetNumParticleTraces(), 1);
    traces->GetParticleTrace(0)->SetMapScalarID(XJResultID(mappedScalar, -1));
    traces->GetParticleTrace(0)->SetMapVectorID(XJResultID(mappedVector, -1));
    XJCutSurfaceManager* surfaces = viewCase->GetCutSurfaceManager();
    ASSERT_NE(surfaces, nullptr);
    const int index = surfaces->Add(-1);
    ASSERT_GE(index, 0);
    surfaces->SetMapScalarResultID(index, XJResultID(onSurface, -1));

    // Starts from an empty record so that nothing left from the first read can satisfy the checks
    // below.
    use = NGCaseResultUse();
    ASSERT_TRUE(tree.ReadCaseUse(use));
    EXPECT_TRUE(Holds(use.derivedVectors, traced)) << "the traced vector";
    EXPECT_TRUE(Holds(use.derivedVectors, mappedVector)) << "the trace's mapped vector";
    EXPECT_TRUE(Holds(use.derivedScalars, mappedScalar)) << "the trace's mapped scalar";
    EXPECT_TRUE(Holds(use.derivedScalars, onSurface)) << "the cut surface's scalar";
    EXPECT_TRUE(std::is_sorted(use.derivedVectors.begin(), use.derivedVectors.end()));

    // The rows carry the cross.
    tree.UpdateResultIcons();
    ASSERT_NE(tree.FindResultItem(1, traced), nullptr);
    EXPECT_TRUE(tree.FindResultItem(1, traced)->IsInUse());
    EXPECT_TRUE(tree.FindResultItem(0, onSurface)->IsInUse());
    // No derived object here was given this vector, so its row must stay unmarked.
    EXPECT_FALSE(tree.FindResultItem(1, ResultIdByName(meta->m_apVectorInfo,
                                                       "2nd Principal Stress"))
                     ->IsInUse());
}

} // namespace test_results_tree_case_use
