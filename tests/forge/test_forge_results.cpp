// Result lists and values over the writer's step files: a node scalar and
// an element vector joined over two domains, a surface scalar placed on the
// faces of tetrahedra, and blocks whose counts overrun their mesh or record.
#include "forge_fixtures.h"

#include "XJOFEMReader.h"

#include <cfloat>
#include <string>
#include <vector>

namespace test_forge_results
{
using forge_fixtures::ErrorText;
using forge_fixtures::Path;

// Runs once with "le" and once with "be", the folder that GetParam() hands to Path(). Analysis()
// comes first in a test, because Id() searches the list it fills and Get() reads through the
// reader it sets up.
class ForgeResults : public ::testing::TestWithParam<const char*>
{
  protected:
    // A one-step analysis whose file has these domains, with its result list.
    void Analysis(std::initializer_list<const char*> domains)
    {
        auto it = domains.begin();
        // A fatal assertion here leaves only this helper, not the test that called it. The caller
        // goes on with an empty list, where Id() gives -1, so tests check the id before they use
        // it.
        ASSERT_TRUE(reader.AddGeometry(0, Path(GetParam(), *it).c_str(), ""));
        // Held by reference: the further domains become extra paths of the same file object, so a
        // single result is read across them in the order given.
        NGForgeFile& file = *reader.GetGeometryAt(0)->GetFile(0);
        for (++it; it != domains.end(); ++it)
            file.m_paths.Add(Path(GetParam(), *it).c_str());
        // Set by hand, since the geometry is added directly and no analysis file is opened that
        // could supply the steps.
        reader.GetSteps() = {0};
        reader.SetZeroPaddedSteps(true);
        ASSERT_TRUE(reader.GetResultMetaData(list)) << ErrorText(reader);
    }
    // Gives the id of the first entry whose name equals the whole label, kind suffix included.
    // Real ids start at 0, hence -1 for no match.
    int Id(const char* label) const
    {
        for (int i = 0; i < list.GetNumItems(); ++i)
            if (~list[i]->m_sName == std::string(label))
                return list[i]->m_iID;
        return -1;
    }
    // On false the error stays in the reader, where ErrorText() or GetError() can pick it up.
    bool Get(int id, XJFRResults& out)
    {
        XJFRResultRequest request;
        request.m_iStateID = 0;
        request.m_iGeometryID = 0;
        request.m_iResultID = id;
        return reader.GetResults(request, &out, nullptr);
    }
    NGForgeReader reader;
    XJFRList<XJFRResultInfo> list;
};

TEST_P(ForgeResults, TwoDomainsJoinInGlobalOrder)
{
    Analysis({"res1_job", "res2_job"});
    const int temperature = Id("Temperature [node]"), flow = Id("Flow [3D element]");
    ASSERT_EQ(temperature, 0);
    ASSERT_EQ(flow, 1);
    XJFRResults out;
    ASSERT_TRUE(Get(temperature, out)) << ErrorText(reader);
    ASSERT_EQ(out.m_apBlocks.GetNumItems(), 1);
    const XJFRResultBlock& t = *out.m_apBlocks[0];
    ASSERT_EQ(t.m_iNumItems, 30);
    // The expected value equals the joined index, so domains swapped, overlapped or set apart show
    // at the first index that is off.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(t.m_pfValues[i], float(i)) << i;

    XJFRResults vectors;
    ASSERT_TRUE(Get(flow, vectors)) << ErrorText(reader);
    const XJFRResultBlock& v = *vectors.m_apBlocks[0];
    ASSERT_EQ(v.m_iNumItems, 3);
    ASSERT_EQ(v.m_iNumComponents, 3);
    // The mean of three vectors, a count of 0, then the second domain's one.
    const float want[9] = {3, 4, 5, 0, 0, 0, 9, 9, 9};
    // Three floats per element: element 1 fills v[3] to v[5]. Having no values, it reads as zeros,
    // whereas a surface slot without a value holds FLT_MAX.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v.m_pfValues[i], want[i]) << i;

    XJFRResultRequest request;
    request.m_iStateID = 0;
    request.m_iGeometryID = 0;
    request.m_iResultID = flow;
    XJFRDisplacements moved;
    ASSERT_TRUE(reader.GetDisplacements(request, &moved, nullptr)) << ErrorText(reader);
    ASSERT_EQ(moved.m_apBlocks.GetNumItems(), 1);
    // The same vector result asked for as displacements counts as offsets, not positions. Index 6
    // is the x of element 2, the 9 of the second domain.
    EXPECT_FALSE(moved.m_apBlocks[0]->m_bAbsolute);
    EXPECT_EQ(moved.m_apBlocks[0]->m_pfVectors[6], 9.0f);
}

TEST_P(ForgeResults, SurfaceValuesLandOnTheFacesTheyCover)
{
    Analysis({"face_job"});
    const int contact = Id("Contact [surface]");
    ASSERT_GE(contact, 0);
    XJFRResults out;
    ASSERT_TRUE(Get(contact, out)) << ErrorText(reader);
    const XJFRResultBlock& r = *out.m_apBlocks[0];
    ASSERT_EQ(r.m_iNumItems, 32);
    // One value is expected, in slot 30; the other 31 slots keep FLT_MAX as the mark for no value.
    // A value put on the wrong face therefore shows twice, at its own slot and at 30.
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(r.m_pfValues[slot], slot == 30 ? 7.5f : FLT_MAX) << slot;
}

TEST_P(ForgeResults, CountsBeyondTheMeshOrTheRecordAreRejected)
{
    const struct
    {
        const char* file;
        const char* label;
        const char* text; // empty: only the code
    } cases[] = {
        {"manyc_job", "Flow [3D element]", "Illegal number-of-values in reading vector results"},
        {"shortc_job", "Flow [3D element]", ""},
        {"facebad_job", "Contact [surface]", ""},
        {"big_job", "Temperature [node]", ""},
        {"hugec_job", "Heat [3D element]", ""},
        {"hugev_job", "Flow [3D element]", "Illegal number-of-values in reading vector results"},
    };
    for (const auto& row : cases)
    {
        // Reader and list are shared by the rows. Both are emptied first, so that Id() cannot
        // match an entry left by the row before.
        reader.Close();
        list.RemoveFrom(0);
        // Listing has to succeed even for these files; the bad count is met only when Get() reads
        // the values.
        Analysis({row.file});
        const int id = Id(row.label);
        ASSERT_GE(id, 0) << row.file;
        XJFRResults out;
        EXPECT_FALSE(Get(id, out)) << row.file;
        XJError error;
        ASSERT_TRUE(reader.GetError(error, true)) << row.file;
        // An empty text has the terminating zero as its first character, which sends the row to
        // the check of the code.
        if (*row.text)
            EXPECT_STREQ(~error.GetText(), row.text) << row.file;
        else
            EXPECT_EQ(error.GetCode(), 1007) << row.file << " " << ~error.GetText();
    }
}

TEST_P(ForgeResults, GeometryDisplacementIsPositionsOnly)
{
    Analysis({"res1_job", "res2_job"});
    XJFRResults out;
    // Id 999999 is the geometry displacement. GetResults() refuses it with a text of its own,
    // while GetDisplacements() below serves the same id as absolute positions.
    EXPECT_FALSE(Get(999999, out));
    EXPECT_EQ(ErrorText(reader),
              "Geometry displacements are currently not available as scalars or vectors");
    XJFRResultRequest request;
    request.m_iStateID = 0;
    request.m_iGeometryID = 0;
    request.m_iResultID = 999999;
    XJFRDisplacements positions;
    ASSERT_TRUE(reader.GetDisplacements(request, &positions, nullptr)) << ErrorText(reader);
    ASSERT_EQ(positions.m_apBlocks.GetNumItems(), 1);
    const XJFRDisplacementBlock& p = *positions.m_apBlocks[0];
    EXPECT_TRUE(p.m_bAbsolute);
    ASSERT_EQ(p.m_iNumItems, 30);
    // Item 12 of the joined 30 starts at float 36, its x.
    EXPECT_EQ(p.m_pfVectors[3 * 12], 2.0f); // node 2 of the second domain
}

TEST_P(ForgeResults, ListingComesFromTheFirstProcessorWithValues)
{
    Analysis({"emptyfirst_job", "valued_job"});
    std::vector<std::string> names;
    // Leaves out group headings and the geometry displacement entry, so the rest can be compared
    // one to one with the reader's own result names.
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (!list[i]->m_bGroup && list[i]->m_iID < 999999)
            names.push_back(~list[i]->m_sName);
    // "Ghost [3D element]", which the first file lists when read alone below, must not appear: the
    // names come from the second file.
    const std::vector<std::string> want = {"Temperature [node]", "Strain [3D element]",
                                           "Speed [node]", "Density [node]", "Wear [surface]"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(reader.GetResultNames(), want);
    EXPECT_EQ(reader.GetGeometryAt(0)->GetFile(0)->m_resultPositions,
              (std::vector<int>{0, 1, 2, 3, 4}));
    // Scalar node and element results marked as state variables; not the
    // vector or the surface one.
    EXPECT_EQ(reader.GetStateVariableResults(),
              (std::vector<std::string>{"Strain [3D element]", "Density [node]"}));

    // With only the empty processor there is nothing further to look at.
    reader.Close();
    // Closing forgets the analysis' result names and flags.
    EXPECT_TRUE(reader.GetResultNames().empty());
    EXPECT_TRUE(reader.GetStateVariableResults().empty());
    list.RemoveFrom(0);
    // No second file to turn to now, so the names of the empty one stand, Ghost included.
    Analysis({"emptyfirst_job"});
    EXPECT_EQ(reader.GetResultNames(),
              (std::vector<std::string>{"Temperature [node]", "Ghost [3D element]"}));
    // A new listing starts the state variables afresh.
    EXPECT_TRUE(reader.GetStateVariableResults().empty());
}

// The strings are folder names as well as test parameters, so a new value needs a set of step
// files under that name.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ForgeResults, ::testing::Values("le", "be"));
} // namespace test_forge_results
