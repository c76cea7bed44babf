// The own d3plot reader front-end: handed out by the registered LS-DYNA
// front-end while the legacy switch is on, its texts and recognition, its
// records and errors, and a real family opened through the engine's FEM
// interface into a database.
#include "NGDynaAccess.h"
#include "NGDynaReader.h"
#include "NGLSDYNAReader.h"

#include "../readers/D3plotWriter.h"
#include "corvex_test_env.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOIdArrays.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_dyna_reader
{
using namespace d3plot_writer;

// The reader takes a list of file names, so a single path is wrapped in an array.
XJStringArray Names(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

// Two shells of materials 3 and 1 over six nodes, coordinates in states.
Model Shells()
{
    Model m;
    m.numnp = 6;
    // The nodes form a flat grid of three by two: index 4 gives x = 4 % 3 = 1 and y = 4 / 3 = 1.
    for (int i = 0; i < 6; ++i)
    {
        m.xyz.push_back(float(i % 3));
        m.xyz.push_back(float(i / 3));
        m.xyz.push_back(0.0f);
    }
    // Each row holds four node numbers counted from 1, then the material. The higher material
    // comes first, so the sorted names expected later can't come from the element order.
    m.shells = {{1, 2, 5, 4, 3}, {2, 3, 6, 5, 1}};
    m.ioshl1 = 1000;
    m.nv2d = 3 * 6 + 12;
    return m;
}

// Appends the states after the head words and returns the base path for Init. Zero states leave a
// family with geometry only. A failed write is reported but the path is still returned, as a fatal
// assertion can't be used in a function that returns a value.
std::string WriteShells(const corvex_test::TempFolder& dir, const char* name, int states)
{
    const Model m = Shells();
    std::vector<Word> w = HeadWords(m);
    for (int k = 0; k < states; ++k)
        AppendState(m, w, k, float(k));
    const std::string base = dir.Path(name);
    EXPECT_TRUE(WriteFamily(base, Split(w, m.title, {{"", 0}}), 0, false));
    return base;
}

TEST(DynaReader, LegacySwitchHandsOutTheOwnReader)
{
    NGLSDYNAReader registered;
    std::unique_ptr<XJFEMReader> kit(registered.CreateInstance());
    EXPECT_NE(dynamic_cast<NGLSDYNAReader*>(kit.get()), nullptr);
    NGLSDYNAReader::SetLegacyReader(1);
    std::unique_ptr<XJFEMReader> own(registered.CreateInstance());
    // The switch is static and would carry over to later tests, so it is put back before an
    // assertion can end this one. The instance already made keeps its type.
    NGLSDYNAReader::SetLegacyReader(0);
    NGDynaReader* reader = dynamic_cast<NGDynaReader*>(own.get());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetAccess(), nullptr);
    // The switch is off by now, so this shows that the own reader creates its own kind without
    // consulting it.
    std::unique_ptr<XJFEMReader> again(reader->CreateInstance());
    EXPECT_NE(dynamic_cast<NGDynaReader*>(again.get()), nullptr);
}

TEST(DynaReader, InfoAndRecognitionByContent)
{
    corvex_test::TempFolder dir("dyna_reader_");
    NGDynaReader reader;
    // The first pass asks before any Init and the second after a successful one, and the texts
    // must be the same both times.
    for (int pass = 0; pass < 2; ++pass)
    {
        XJFEMReaderInfo info;
        ASSERT_TRUE(reader.GetReaderInfo(&info));
        EXPECT_STREQ(~info.m_sName, "LS-Dyna");
        EXPECT_STREQ(~info.m_sShortName, "dyn");
        EXPECT_STREQ(~info.m_sDescription, "LS-Dyna State Database");
        EXPECT_STREQ(~info.m_sFileFilter, "d3plot; *.ptf");
        EXPECT_EQ(info.m_iNumber1, 1);
        EXPECT_EQ(info.m_iNumber2, 1);
        EXPECT_FALSE(info.m_bAnswersQueries);
        ASSERT_TRUE(reader.Init(Names(WriteShells(dir, "any.name", 1)), nullptr));
    }
    EXPECT_TRUE(reader.IsKnownDatabaseType(Names(dir.Path("any.name"))));
    // The reverse case: a file with the usual name, whose words are zero except one, must be
    // refused. The family above had an unusual name and was accepted.
    std::vector<Word> w(20, Int(0));
    w[15] = Int(6);
    const std::vector<unsigned char> bytes = Encode(w, 0, false);
    ASSERT_TRUE(WriteFile(dir.Path("d3plot"), bytes.data(), bytes.size()));
    EXPECT_FALSE(reader.IsKnownDatabaseType(Names(dir.Path("d3plot"))));
    NGDynaReader other;
    EXPECT_FALSE(other.Init(Names(dir.Path("d3plot")), nullptr));
    // Being refused at Init leaves the error code at zero, unlike the failed result request in the
    // next test.
    EXPECT_EQ(other.GetErrorCode(true), 0);
}

TEST(DynaReader, RecordsAndErrors)
{
    corvex_test::TempFolder dir("dyna_reader_");
    NGDynaReader reader;
    ASSERT_TRUE(reader.Init(Names(WriteShells(dir, "one", 1)), nullptr));
    // A second Init reads the second family only.
    ASSERT_TRUE(reader.Init(Names(WriteShells(dir, "two", 3)), nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_iAnalysisType, 1);
    EXPECT_STREQ(~meta.m_sAnalysisTitle, "CUBE 12");
    EXPECT_STREQ(~meta.m_sOccurrenceHeading, "Time");
    // The first family had one state and the second has three, so keeping both would give four.
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 3);
    ASSERT_EQ(meta.m_apGeometryInfo.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apGeometryInfo[0]->m_apGroupInfo[0]->m_iGroupByIndex, 0);
    EXPECT_STREQ(~meta.m_apGeometryInfo[0]->m_apGroupInfo[0]->m_sName, "One and only group");
    const XJFRElementPropertyInfo* property = meta.m_apElementPropertyInfo[0];
    EXPECT_STREQ(~property->m_sName, "Material number");
    ASSERT_EQ(property->m_apNames.GetNumItems(), 2);
    // The names come in ascending order of material, although the first shell has material 3.
    EXPECT_STREQ(~property->m_apNames[0]->m_sName, "Material #1");
    EXPECT_STREQ(~property->m_apNames[1]->m_sName, "Material #3");
    std::vector<std::string> results;
    for (int i = 0; i < meta.m_apResultInfo.GetNumItems(); ++i)
        results.push_back(~meta.m_apResultInfo[i]->m_sName);
    EXPECT_EQ(results, (std::vector<std::string>{"Displacement", "Stress"}));
    EXPECT_EQ(meta.m_apResultInfo[1]->GetSectionIDs()->GetNumItems(), 3);

    XJFRResultRequest request;
    request.m_iStateID = 2;
    // A result the reader can't deliver must fail with code 1006 and add no blocks.
    request.m_iResultID = 11;
    XJFRResults results11;
    EXPECT_FALSE(reader.GetResults(request, &results11, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1006);
    EXPECT_EQ(results11.m_apBlocks.GetNumItems(), 0);

    request.m_iResultID = NGDynaAccess::kDisplacement;
    XJFRResults disp;
    ASSERT_TRUE(reader.GetResults(request, &disp, nullptr));
    // Offset of the coordinates within a state's words. The x of the fifth node, index 4, is word
    // 1 + 3 * 4 = 13.
    const int E = 1; // time; no globals or temperatures
    // Displacement is the state's coordinate less the initial one, and the fifth node starts at x
    // = 1. The positions below are absolute, so nothing is subtracted there.
    EXPECT_EQ(disp.m_apBlocks[0]->m_pfValues[3 * 4], StateValue(2, E + 3 * 4) - 1.0f);
    XJFRDisplacements positions;
    ASSERT_TRUE(reader.GetDisplacements(request, &positions, nullptr));
    EXPECT_TRUE(positions.m_apBlocks[0]->m_bAbsolute);
    EXPECT_EQ(positions.m_apBlocks[0]->m_pfVectors[3 * 4], StateValue(2, E + 3 * 4));

    XJFRGeometryRequest g;
    // The family has only three states, so this one doesn't exist. The request must fail and leave
    // the geometry empty.
    g.m_iStateID = 7;
    XJFRGeometry geometry;
    EXPECT_FALSE(reader.GetGeometry(g, &geometry, nullptr));
    EXPECT_EQ(geometry.m_apNodes.GetNumItems(), 0);
    EXPECT_TRUE(reader.Close());
    EXPECT_EQ(reader.GetAccess(), nullptr);
}

TEST(DynaReader, GeometryOnlyFamilyIsOneWholeGroup)
{
    corvex_test::TempFolder dir("dyna_reader_");
    NGDynaReader reader;
    ASSERT_TRUE(reader.Init(Names(WriteShells(dir, "bare", 0)), nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 0);
    ASSERT_EQ(meta.m_apGeometryInfo.GetNumItems(), 1);
    // Without states the group index is -1, where the family with states gave 0.
    EXPECT_EQ(meta.m_apGeometryInfo[0]->m_apGroupInfo[0]->m_iGroupByIndex, -1);
    XJFRGeometryRequest g;
    // With no states in the family a state number is no obstacle: the geometry is still delivered,
    // while the family with three states refused an unknown one.
    g.m_iStateID = 3;
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(g, &geometry, nullptr));
    EXPECT_EQ(geometry.m_apElements[0]->m_iNumElements, 2);
}

} // namespace test_dyna_reader
