// The kit reader base end to end: a kit model in a memory library and the
// same model in a kit native file give the same metadata, geometry and
// values; and the catalogue, section and query rules on small libraries.
#include "vdm_reader_fixture.h"

#include "XJONumericArrays.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace test_vdm_reader
{
using vdm_reader_fixture::MemReader;
using vdm_reader_fixture::NativeReader;
using vdm_reader_fixture::Writer;

// Turns the library string into a std::string, so EXPECT_EQ compares characters and a failing
// check prints readable text on both sides.
std::string Text(const XJString& s)
{
    return ~s;
}

// Gives an empty string when the object holds no error record, so it can be streamed into an
// assertion message whether or not the call before it recorded an error.
std::string ErrorText(XJErrorBase& object)
{
    const XJError* e = object.GetErrorRecord();
    return e ? Text(e->GetText()) : std::string();
}

// Catches the warnings a reader posts.
class WarnedMemReader : public MemReader
{
  public:
    using MemReader::MemReader;
    // Keeps a copy of the text in posting order, so a test can check both the wording and how many
    // times the reader warned. Nothing is passed on to the base class.
    void PostInfoMessage(const XJString& text) override { warnings.push_back(Text(text)); }
    std::vector<std::string> warnings;
};

// Init takes an array of names, even for one source. The memory tests pass a plain word because
// their data comes from the stream given to the constructor; the native tests pass the path of the
// file.
XJStringArray Names(const char* name)
{
    XJStringArray names;
    names.Add(name);
    return names;
}

// The end-to-end checks shared by the memory and the native reader.
void CheckModelWithResults(NGVdmReader& reader)
{
    // The fatal checks in here return from this helper alone, and the calling test then runs on. A
    // caller that has work to do afterwards, such as removing a file, still gets to it.
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_iAnalysisType, 4);
    ASSERT_EQ(meta.m_apGeometryInfo.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apGeometryInfo[0]->m_iID, 0);
    ASSERT_EQ(meta.m_apGeometryInfo[0]->m_apGroupInfo.GetNumItems(), 1);
    EXPECT_EQ(Text(meta.m_apGeometryInfo[0]->m_apGroupInfo[0]->m_sName), "One and only group");

    ASSERT_EQ(meta.m_apResultInfo.GetNumItems(), 1);
    // Borrowed from the metadata object, which has to outlive the pointer. The same goes for the
    // state, node and element pointers taken further down.
    const XJFRResultInfo* result = meta.m_apResultInfo[0];
    EXPECT_EQ(Text(result->m_sName), "Displacement");
    EXPECT_EQ(result->m_iKind, 3);
    EXPECT_EQ(result->m_iMapping, 1);
    EXPECT_EQ(result->m_iNumComponents, 3);
    // The reader's own result id travels as a text attribute, hence the comparison with "0" and
    // not with a number. It is the id that requests use as m_iResultID below.
    EXPECT_EQ(Text(result->GetAttribute("Reader ID")), "0");

    // Two "Load Case" groups, then three states.
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 5);
    EXPECT_TRUE(meta.m_apStateInfo[0]->m_bGroup);
    EXPECT_EQ(Text(meta.m_apStateInfo[0]->m_sName), "Load Case 1");
    EXPECT_EQ(Text(meta.m_apStateInfo[1]->m_sName), "Load Case 2");
    // State ids count up from 1000 in the order of the number pairs (1,1), (1,2), (2,1). The
    // parent id is the first number of the pair, which ties a state to its "Load Case" group.
    const int ids[3] = {1000, 1001, 1002};
    const char* names[3] = {"Occurrence (1, 1)", "Occurrence (1, 2)", "Occurrence (2, 1)"};
    const int steps[3] = {1, 1, 2};
    for (int k = 0; k < 3; k++)
    {
        // The two groups fill the first two places of the state list, so the states proper start
        // at index 2.
        const XJFRStateInfo* s = meta.m_apStateInfo[2 + k];
        EXPECT_FALSE(s->m_bGroup);
        EXPECT_EQ(s->m_iID, ids[k]);
        EXPECT_EQ(Text(s->m_sName), names[k]);
        EXPECT_EQ(s->m_iParentID, steps[k]);
        ASSERT_NE(s->GetResultIDs(), nullptr);
        EXPECT_EQ(s->GetResultIDs()->GetNumItems(), 1);
    }

    ASSERT_EQ(meta.m_apSetInfo.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apSetInfo[0]->m_iID, 7);
    EXPECT_EQ(meta.m_apSetInfo[0]->m_iType, 4);
    EXPECT_EQ(meta.m_apSetInfo[0]->m_iNumItems, 2);
    EXPECT_EQ(Text(meta.m_apSetInfo[0]->m_sName), "Element set ID 7");
    ASSERT_EQ(meta.m_apElementPropertyInfo.GetNumItems(), 1);
    ASSERT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames[0]->m_iID, 7);
    EXPECT_EQ(Text(meta.m_apElementPropertyInfo[0]->m_apNames[0]->m_sName), "Part 7");

    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr))
        << ErrorText(reader);
    ASSERT_EQ(geometry.m_apNodes.GetNumItems(), 1);
    const XJFRNodes* nodes = geometry.m_apNodes[0];
    ASSERT_EQ(nodes->m_iNumNodes, 7);
    EXPECT_EQ(nodes->m_piIDs[2], 9);
    // Coordinates lie as x, y, z for one node after another, so 3 * 6 + 2 is the z of the seventh
    // node.
    EXPECT_FLOAT_EQ(nodes->m_pfCoordinates[3 * 6 + 2], 700.0f);
    ASSERT_EQ(geometry.m_apElements.GetNumItems(), 1);
    const XJFRElements* elements = geometry.m_apElements[0];
    ASSERT_EQ(elements->m_iNumElements, 2);
    EXPECT_EQ(elements->m_iConnectivityLength, 7);
    // Connectivity holds node positions counted from 0, not node ids. The triangle takes the first
    // three entries and the quadrilateral the next four, which gives the length of 7 and the
    // starts 0 and 3.
    const int connectivity[7] = {0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(elements->m_piConnectivity[i], connectivity[i]);
    EXPECT_EQ(elements->m_piElementStarts[0], 0);
    EXPECT_EQ(elements->m_piElementStarts[1], 3);
    EXPECT_EQ(elements->GetID(1), 20);
    EXPECT_EQ(elements->GetType(0), 2); // Triangle
    EXPECT_EQ(elements->GetType(1), 4); // Quad
    // The first argument picks the property and the second the element, so this reads property 0
    // of the quadrilateral.
    EXPECT_EQ(elements->GetUserPropertyValue(0, 1), 7);

    XJFRSet set;
    ASSERT_TRUE(reader.GetSet(7, &set, nullptr));
    ASSERT_EQ(set.GetNumItems(), 2);
    EXPECT_EQ(set.GetItem(0).m_iValue, 0);
    EXPECT_EQ(set.GetItem(1).m_iValue, 4);
    // The flag says that the items are not ids. The query further down does the reverse: it fills
    // in node ids and has to set the flag to true.
    EXPECT_FALSE(set.m_bIDs);

    XJFRResultRequest request;
    request.m_iStateID = 1002;
    request.m_iResultID = 0;
    // -1 names no section point. Real section point ids are built as dataset id * 1000 + point
    // index, as ResultsOfOneSectionPoint shows.
    request.m_iSectionID = -1;
    XJFRResults results;
    ASSERT_TRUE(reader.GetResults(request, &results, nullptr)) << ErrorText(reader);
    ASSERT_EQ(results.m_apBlocks.GetNumItems(), 1);
    EXPECT_EQ(results.m_apBlocks[0]->m_iNumItems, 7);
    EXPECT_EQ(results.m_apBlocks[0]->m_iNumComponents, 3);
    // The values checked here follow 1000 * first number + 100 * second number + node position
    // from 1 + 0.25 * component. State 1002 is (2, 1), so the fifth node's second component is
    // 2000 + 100 + 5 + 0.25 = 2105.25. A wrong state, node or component therefore shows up as a
    // different number.
    EXPECT_FLOAT_EQ(results.m_apBlocks[0]->m_pfValues[3 * 4 + 1], 2105.25f);
    XJFRDisplacements displacements;
    // The request is used again with only the state changed. State 1001 is (1, 2), and the seventh
    // node's first component is 1000 + 200 + 7 = 1207.
    request.m_iStateID = 1001;
    ASSERT_TRUE(reader.GetDisplacements(request, &displacements, nullptr));
    ASSERT_EQ(displacements.m_apBlocks.GetNumItems(), 1);
    EXPECT_FLOAT_EQ(displacements.m_apBlocks[0]->m_pfVectors[3 * 6], 1207.0f);

    // Values found by node id.
    XJFRQueryRequest query;
    query.m_aiStateIDs.Add(1000);
    query.m_aiStateIDs.Add(1002);
    query.m_aiResultIDs.Add(0);
    XJFRSet& items = query.GetItems();
    // The items have to be allocated before GetItem can be used to fill them in.
    ASSERT_TRUE(items.Allocate(2));
    items.GetItem(0).m_iValue = 9;
    items.GetItem(1).m_iValue = 14;
    items.m_bIDs = true;
    XJFRDataValueCollection values;
    ASSERT_TRUE(reader.QueryResult(query, &values, nullptr)) << ErrorText(reader);
    // Two states times one result times two items make four answers. The checks look at the first
    // and the last, which are node 9 in state 1000 and node 14 in state 1002, and so leave the
    // order of the two in the middle open.
    ASSERT_EQ(values.GetNumValues(), 4);
    EXPECT_EQ(values.GetValue(0)->m_iItem, 9);
    EXPECT_EQ(values.GetValue(0)->m_iStateID, 1000);
    EXPECT_FLOAT_EQ(values.GetValue(0)->m_afValues[0], 1103.0f);
    // Node id 14 is the seventh node, so its third component in state (2, 1) is 2000 + 100 + 7 +
    // 0.5.
    EXPECT_FLOAT_EQ(values.GetValue(3)->m_afValues[2], 2107.5f);
}

TEST(VdmReader, MemoryLibraryEndToEnd)
{
    Writer w;
    // Both end-to-end tests fill their writer with this same call and run the same checks, so a
    // difference between the two readers makes one of the tests fail.
    vdm_reader_fixture::saveModelWithResults(w);
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);
    EXPECT_EQ(reader.GetNumNodes(), 7);
    EXPECT_EQ(reader.GetNumResults(), 1);
    CheckModelWithResults(reader);
}

TEST(VdmReader, NativeFileEndToEnd)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    const std::string path = vdm_reader_fixture::tempPath("vdm_reader_native") + ".ntv";
    ASSERT_TRUE(vdm_reader_fixture::writeNative(w, path));
    {
        // The inner block ends the reader's life before the file is removed, so the reader is gone
        // by the time its file disappears.
        NativeReader reader;
        ASSERT_TRUE(reader.Init(Names(path.c_str()), nullptr)) << ErrorText(reader);
        CheckModelWithResults(reader);
    }
    std::remove(path.c_str());
}

TEST(VdmReader, MissingNativeFileFailsToOpen)
{
    NativeReader reader;
    EXPECT_FALSE(reader.Init(Names("/nonexistent/dir/none.ntv"), nullptr));
    // 1104 is the code seen when Init itself fails. Failed reads after a successful Init give
    // 1105, as the next test shows.
    EXPECT_EQ(reader.GetErrorCode(), 1104);
}

TEST(VdmReader, GeometryFailuresAreReadErrors)
{
    Writer w;
    // This model has a mesh but no sets and no results, so a request for either has nothing to
    // find while the metadata can still be read.
    vdm_reader_fixture::saveTwoElementModel(w);
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    XJFRSet set;
    EXPECT_FALSE(reader.GetSet(3, &set, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1105);
    // The set id becomes the number after the colon of the dataset name, so the message tells
    // which dataset was looked for.
    EXPECT_EQ(ErrorText(reader), "Error reading dataset SET.ELEM.T:3");
    XJFRResultRequest request;
    request.m_iStateID = 1000;
    request.m_iResultID = 0;
    XJFRResults results;
    // Clearing the record first makes sure that the text checked next comes from the following
    // call and not from the failed GetSet.
    reader.ClearError();
    EXPECT_FALSE(reader.GetResults(request, &results, nullptr));
    EXPECT_EQ(ErrorText(reader), "Error getting dataset info");
    XJFRMetaData meta;
    // The absence of sets and results is not an error for the metadata: the call succeeds and
    // leaves both lists empty.
    EXPECT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_apSetInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_apResultInfo.GetNumItems(), 0);
    reader.ClearError();
    // A null target for the metadata is answered with false and a recorded error.
    EXPECT_FALSE(reader.GetMetaData(nullptr, nullptr));
    EXPECT_EQ(ErrorText(reader), "Error reading geometries");
}

// Model datasets written by hand, each count one larger than its data.
TEST(VdmReader, TruncatedDatasetsFailCleanly)
{
    // One dataset is shortened per round and the mesh datasets around it stay whole, so a failure
    // message with the name in it points at the table whose length was not checked.
    const char* shortened[] = {"X.N", "NID.N", "ELEM.NODE.EL", "ELEM.SIZE.E", "EID.E",
                               "ELEM.MIJK.E", "ELEM.SHAP.E"};
    for (const char* which : shortened)
    {
        Writer w;
        // Gives the full length for a dataset that stays whole and one less for the one under
        // test. The sizes passed to put are not changed, so the dataset still declares the missing
        // value.
        auto cut = [&](const char* name, size_t n) { return std::strcmp(name, which) == 0 ? n - 1 : n; };
        std::vector<float> x = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        x.resize(cut("X.N", 12));
        w.put("X.N", 3, 4, 2, x);
        std::vector<int> nid = {1, 2, 3, 4};
        nid.resize(cut("NID.N", 4));
        w.put("NID.N", 1, 4, 1, nid);
        // Two triangles that share the edge between nodes 2 and 3, with node numbers counted from
        // 1. The table is declared with one column per element, not per entry, so its real length
        // is the sum of ELEM.SIZE.E, here 3 + 3 = 6.
        std::vector<int> conn = {1, 2, 3, 2, 4, 3};
        conn.resize(cut("ELEM.NODE.EL", 6));
        w.put("ELEM.NODE.EL", 1, 2, 1, conn);
        std::vector<int> size = {3, 3};
        size.resize(cut("ELEM.SIZE.E", 2));
        w.put("ELEM.SIZE.E", 1, 2, 1, size);
        std::vector<int> eid = {10, 20};
        eid.resize(cut("EID.E", 2));
        w.put("EID.E", 1, 2, 1, eid);
        // Three order words per element. With one cut off, only the second element's last word is
        // missing.
        std::vector<int> mijk = {2, 0, 0, 2, 0, 0};
        mijk.resize(cut("ELEM.MIJK.E", 6));
        w.put("ELEM.MIJK.E", 3, 2, 1, mijk);
        std::vector<int> shap = {2, 2};
        shap.resize(cut("ELEM.SHAP.E", 2));
        w.put("ELEM.SHAP.E", 1, 2, 1, shap);
        std::vector<float> d(12, 1.0f);
        // The displacement dataset is short in every round, whichever mesh table is cut: it
        // declares 3 x 4 values and holds 11.
        d.resize(11);
        const int idst = w.put("D.N:1", 3, 4, 2, d);
        w.text(idst, "Contents", "Displacement");
        w.text(idst, "DataType", "Vector");

        MemReader reader(w.stream());
        if (!reader.Init(Names("memory"), nullptr))
            continue; // refused at open: fine
        XJFRGeometry geometry;
        const bool read = reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr);
        if (read)
        {
            // Only a shape or order table may be short: the types fall back.
            EXPECT_TRUE(std::strcmp(which, "ELEM.MIJK.E") == 0 ||
                        std::strcmp(which, "ELEM.SHAP.E") == 0)
                << which;
            // 21 is the unknown type. The missing value belongs to the second element, yet the
            // first one is checked: a short table is dropped as a whole and not used for the
            // elements it still covers.
            EXPECT_EQ(geometry.m_apElements[0]->GetType(0), 21) << which;
        }
        else
        {
            EXPECT_EQ(reader.GetErrorCode(), 1105) << which;
            // Nothing half-built was appended.
            EXPECT_EQ(geometry.m_apElements.GetNumItems(), 0) << which;
            EXPECT_EQ(geometry.m_apNodes.GetNumItems(), 0) << which;
        }
        XJFRDisplacements displacements;
        XJFRResultRequest request;
        request.m_iStateID = 1000;
        request.m_iResultID = 0;
        // The return value is left out on purpose, since failing and answering are both
        // acceptable. What counts is the loop below: a block that does come back has to cover all
        // four nodes, and with no block the loop does nothing.
        reader.GetDisplacements(request, &displacements, nullptr);
        for (int b = 0; b < displacements.m_apBlocks.GetNumItems(); b++)
            EXPECT_EQ(displacements.m_apBlocks[b]->m_iNumItems, 4) << which;
    }
}

// A connection table declaring more elements than three order words each
// could count in an int: the order table is refused as short, not compared
// through an overflowed product.
TEST(VdmReader, ElementCountsPastAThirdOfTheLargestIntAreRefused)
{
    // 715827883 is the smallest count whose triple no longer fits an int: 3 * 715827883 =
    // 2147483649, which wraps to -2147483647 in 32 bits. The three order words present would look
    // like enough against that. 1610612738 wraps to the positive 536870918, and 2147483647 is the
    // largest int.
    for (const int declared : {1610612738, 715827883, 2147483647})
    {
        Writer w;
        w.put("X.N", 3, 3, 2, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
        w.put("ELEM.NODE.EL", 1, declared, 1, std::vector<int>{1, 2, 3});
        w.put("ELEM.SHAP.E", 1, 1, 1, std::vector<int>{2});
        w.put("ELEM.MIJK.E", 3, 1, 1, std::vector<int>{2, 0, 0});
        MemReader reader(w.stream());
        if (!reader.Init(Names("memory"), nullptr))
            continue;
        // The element count is the declared column count of the connection table, although that
        // table holds the nodes of a single triangle. Code that sizes or multiplies by this count
        // has to check it against the data first.
        ASSERT_EQ(reader.GetNumElements(), declared);
        XJIntArray types;
        EXPECT_FALSE(reader.GetElementOrders(types)) << declared;
        // A refusal leaves the output array empty, so a caller cannot mistake part of a table for
        // an answer.
        EXPECT_EQ(types.GetNumItems(), 0) << declared;
    }
}

// A library of named result datasets without a mesh.
struct Catalogue
{
    Writer w;
    // Writes a dataset of rows x 2 values, all 1, and labels it. The returned dataset id lets a
    // test add further attributes, and a null type leaves the DataType attribute out.
    int put(const char* name, const char* contents, const char* type = "Scalar", int rows = 1)
    {
        const int idst = w.put(name, rows, 2, 2, std::vector<float>((size_t)rows * 2, 1.0f));
        w.text(idst, "Contents", contents);
        if (type)
            w.text(idst, "DataType", type);
        return idst;
    }
};

TEST(VdmReader, CatalogueRules)
{
    Catalogue c;
    // The first dataset of a state gives its reference.
    int f = c.put("V.N:1:1", "Velocity", "Vector", 3);
    // The dataset carries both a time and a frequency. The state is named "Frequency (1, 1)
    // 2.00000" below, so the frequency wins when both are there.
    c.w.real(f, "Time", 0.5f);
    c.w.real(f, "Frequency", 2.0f);
    c.put("TEMP.N:1:1", "Temperature");
    c.put("TEMP.N:1:2", "Temperature");
    c.put("TEMP.N:2:1", "Temperature");
    // The number 999999 yields no state, which is why three states and two groups are expected
    // below and no "Load Case 3".
    c.put("TEMP.N:3:999999", "Temperature"); // no result
    c.put("S", "Stress");                    // model data, as "SET" begins with it
    c.put("S.N:1:2", "Stress", "Tensor", 6);
    c.put("S.EL:1:2", "Stress", "Tensor", 6);
    c.put("S.E:2:1", "Stress", "Tensor", 6);
    MemReader reader(c.w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    // A name counts as model data when a known model name begins with it, as with "S" and "SET",
    // and a number after the colon does not matter: "X.N:2" is still model data. A result dataset
    // such as "D.N:2" is not.
    EXPECT_TRUE(NGVdmReader::IsModelDataset("S"));
    EXPECT_TRUE(NGVdmReader::IsModelDataset("X.N"));
    EXPECT_TRUE(NGVdmReader::IsModelDataset("X.N:2"));
    EXPECT_FALSE(NGVdmReader::IsModelDataset("D.N:2"));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    // States 1000..1002 from the pairs (1,1), (1,2), (2,1).
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 5);
    EXPECT_EQ(meta.m_apStateInfo[2]->m_iID, 1000);
    EXPECT_EQ(Text(meta.m_apStateInfo[2]->m_sName), "Frequency (1, 1) 2.00000");
    EXPECT_EQ(meta.m_apStateInfo[2]->m_iReferenceType, 2);
    EXPECT_EQ(meta.m_apStateInfo[3]->m_iID, 1001);
    EXPECT_EQ(Text(meta.m_apStateInfo[3]->m_sName), "Occurrence (1, 2)");
    EXPECT_EQ(meta.m_apStateInfo[4]->m_iID, 1002);
    std::vector<std::string> names;
    for (int k = 0; k < meta.m_apResultInfo.GetNumItems(); k++)
        names.push_back(Text(meta.m_apResultInfo[k]->m_sName));
    // The third no longer meets the undecorated first name.
    const std::vector<std::string> expected = {"Velocity", "Temperature", "Stress [N]",
                                               "Stress [EN]", "Stress"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(meta.m_apResultInfo[2]->m_iKind, 4);
    // Velocity and Displacement are both written as vectors, but the kinds differ: 2 here and 3
    // for the displacement in CheckModelWithResults. The tensor stress is kind 4.
    EXPECT_EQ(meta.m_apResultInfo[0]->m_iKind, 2);
    ASSERT_GE(reader.GetNumResultDatasets(), 1);
    // The whole line is compared, with the double blank in the middle and the blank at its end, so
    // a change of format shows up here. It starts with the id 0 and ends with the state id 1000,
    // and the 2.000000 is the frequency set above.
    EXPECT_EQ(Text(reader.GetResultDataset(0)->GetLine()),
              "0 V.N:1:1 Velocity  1 2 2 2.000000 0 1000 ");
    // 36 characters reach just to the colon after the second label: 19 for the first line, its
    // line break, then 16. The dataset name behind it is not compared.
    EXPECT_EQ(Text(reader.GetResultDataset(0)->GetText()).substr(0, 36),
              "VdmID          : 0 \nsDatasetName   :");
}

TEST(VdmReader, StatesByFirstNumberAndResultNames)
{
    Catalogue c;
    // These names carry one number instead of a pair, so there is no first number to group by and
    // the states fall under step 1.
    c.put("TEMP.N:3", "Temperature");
    c.put("TEMP.N:5", "Temperature");
    int d = c.put("P.N:3", "Pressure");
    c.w.text(d, "Complex", "Magnitude");
    c.put("Q.N:3", "Heat");
    c.put("H.N:3", "Heat");
    MemReader reader(c.w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    ASSERT_EQ(reader.GetNumStates(), 2);
    EXPECT_EQ(reader.GetState(0).iStep, 1);
    EXPECT_EQ(reader.GetState(0).iNumber, 1);
    // The numbers are shifted so that the lowest becomes 1 and the gaps stay: 3 gives 1, and 5
    // gives 5 - 3 + 1 = 3, not 2.
    EXPECT_EQ(reader.GetState(1).iNumber, 3);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    std::vector<std::string> names;
    for (int k = 0; k < meta.m_apResultInfo.GetNumItems(); k++)
        names.push_back(Text(meta.m_apResultInfo[k]->m_sName));
    // The "Complex" attribute is added in brackets to the contents. Q.N and H.N share both the
    // contents and the location, so a location suffix could not tell them apart and the second
    // gets a star.
    const std::vector<std::string> expected = {"Temperature", "Pressure(Magnitude)", "Heat",
                                               "Heat*"};
    EXPECT_EQ(names, expected);
    // Two states of a single-numbered file are named by their number only
    // through the group of step 1.
    EXPECT_EQ(Text(meta.m_apStateInfo[1]->m_sName), "Occurrence (1, 1)");
    EXPECT_EQ(Text(meta.m_apStateInfo[2]->m_sName), "Occurrence (1, 3)");
}

TEST(VdmReader, AppendingOfAnUnknownKindRefusesTheInit)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    // The reader is already open from a good library here. Adding data of this kind is refused
    // with the same code as a failed open.
    EXPECT_FALSE(reader.InitWithFileType(Names("more"), 1005, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1104);
}

TEST(VdmReader, NameReadings)
{
    // The second argument tells which number after the colons is wanted, counted from 1. A number
    // that is not there and one that cannot be read both give 0, so a caller cannot tell these
    // cases from a real 0.
    EXPECT_EQ(NGVdmReader::GetNameNumber("D.N:3:5", 1), 3);
    EXPECT_EQ(NGVdmReader::GetNameNumber("D.N:3:5", 2), 5);
    EXPECT_EQ(NGVdmReader::GetNameNumber("D.N:3", 2), 0);
    EXPECT_EQ(NGVdmReader::GetNameNumber("D.N:x", 1), 0);
    // The base name loses the numbers at the end and also the section and phase parts in the
    // middle, so datasets of different sections or phases meet under one result.
    EXPECT_EQ(Text(NGVdmReader::GetResultBaseName("S.SEC.2.PHA.1.EL:1:2")), "S.EL");
    // SE and SF share their first letter but belong to different families, so the part before the
    // dot has to be looked at beyond that letter.
    EXPECT_EQ(NGVdmReader::GetQuantityFamily("SE.E"), 4);
    EXPECT_EQ(NGVdmReader::GetQuantityFamily("SF.E"), 3);
    EXPECT_EQ(NGVdmReader::GetQuantityFamily("D.N"), 0);
    EXPECT_EQ(NGVdmReader::GetQuantityFamily("Q.N"), 6);
}

TEST(VdmReader, SectionsOfALayeredShell)
{
    Catalogue c;
    // A section word packs the kind into the bits from 24 up and the number of points into the 24
    // bits below. (3 << 24) | 3 is kind 3 with three points, the same for both elements.
    c.w.put("SEC.E", 1, 2, 1, std::vector<int>{(3 << 24) | 3, (3 << 24) | 3});
    MemReader reader(c.w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    // The 4 passed here becomes the base of the point ids: 4 * 1000 + 0, 1 and 2.
    VdmResultSectionInfoPtrArray array(4);
    XJIntArray sections(int((3 << 24) | 3), int((3 << 24) | 3));
    ASSERT_TRUE(reader.BuildSectionInfoArray(array, sections, XJIntArray()));
    ASSERT_EQ(array.GetNumElements(), 2);
    // Both elements have the same kind and count, so they share three points instead of getting
    // three each.
    ASSERT_EQ(array.GetNumPoints(), 3);
    const char* labels[3] = {"Layer 1 Shell Bot", "Layer 2 Shell Mid", "Layer 3 Shell Top"};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(array.GetPoint(i)->m_iID, 4000 + i);
        EXPECT_EQ(Text(NGVdmReader::GetSectionLabel(*array.GetPoint(i))), labels[i]);
    }
    // Kind 0 with point kinds Bot and Top is a two-point shell.
    XJIntArray plain(2);
    XJIntArray layers(int((7 << 24) | 1), int((8 << 24) | 1));
    ASSERT_TRUE(reader.BuildSectionInfoArray(array, plain, layers));
    // The same array is built a second time. Its first element was kind 3 before, so this also
    // shows that a build replaces what was there and does not append to it.
    EXPECT_EQ(array.GetElement(0)->m_iKind, 2);
    // Layer values shorter than the counts are refused.
    XJIntArray shortLayers(int((7 << 24) | 1));
    EXPECT_FALSE(reader.BuildSectionInfoArray(array, plain, shortLayers));
    VdmResultSectionInfo p;
    p.m_iKind = 4;
    // The index counts from 0 and the label from 1, so index 1 reads as point 2.
    p.m_iIndex = 1;
    EXPECT_EQ(Text(NGVdmReader::GetSectionLabel(p)), "Int. Pnt. 2");
    p.m_iKind = 9;
    EXPECT_EQ(Text(NGVdmReader::GetSectionLabel(p)), "Unknown Section 2");
}

TEST(VdmReader, FailedSectionBuildOpensWithoutResultsAndWarns)
{
    Catalogue c;
    int d = c.put("S.E:1:1", "Stress", "Tensor", 6);
    // The attribute names the dataset that holds the section words. Without this link the reader
    // would have no reason to read SEC.E for the stress.
    c.w.text(d, "Link.Section", "SEC.E");
    c.put("TEMP.N:1:1", "Temperature");
    // The section dataset holds floats: it cannot be read as sections.
    c.w.put("SEC.E", 1, 2, 2, std::vector<float>{1.0f, 2.0f});
    WarnedMemReader reader(c.w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    // The temperature has no section link, yet it is gone too: when the section build fails, the
    // whole result catalogue is dropped, states included. Init still succeeds, so the mesh stays
    // usable and the warning is the sign of what happened.
    EXPECT_EQ(reader.GetNumResults(), 0);
    EXPECT_EQ(reader.GetNumResultDatasets(), 0);
    EXPECT_EQ(reader.GetNumStates(), 0);
    ASSERT_EQ(reader.warnings.size(), 1u);
    EXPECT_NE(reader.warnings[0].find("Error reading dataset Name=SEC.E"), std::string::npos)
        << reader.warnings[0];
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_apResultInfo.GetNumItems(), 0);
    EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 0);
}

TEST(VdmReader, SectionPickKeepsInsideTheValues)
{
    Catalogue c;
    MemReader reader(c.w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    VdmResultDatasetInfo record;
    // Mapping 1 is what the nodal displacement has in CheckModelWithResults. The refusal names the
    // mapping, although the value array passed in is empty as well.
    record.ieResMapping = 1;
    XJFloatArray all, out;
    EXPECT_FALSE(reader.GetResultSectionResults(record, 0, 1, all, out));
    EXPECT_EQ(ErrorText(reader), "Unsupported result mapping type");
}

// Cut and damaged streams of a good library: every query answers or fails.
TEST(VdmReader, DamagedLibrariesAreAnsweredSafely)
{
    Writer w;
    vdm_reader_fixture::saveModelWithResults(w);
    const std::vector<char> good = w.stream();
    ASSERT_TRUE(vdm_reader_fixture::exerciseStream(good));
    int opened = 0;
    for (size_t k = 1; k < 12; k++)
    {
        // The cuts run from one twelfth to eleven twelfths of the stream. The full length is left
        // out because it is the good stream, already exercised above.
        std::vector<char> cut(good.begin(), good.begin() + (long)(good.size() * k / 12));
        opened += vdm_reader_fixture::exerciseStream(cut);
    }
    EXPECT_EQ(opened, 0); // a cut stream never opens
    // Damages one byte per round at about 29 places spread over the stream, leaving the first 56
    // bytes alone. The step is the size divided by 29, so the stream has to be at least 29 bytes
    // long for the loop to move on.
    for (size_t at = 56; at < good.size(); at += good.size() / 29)
    {
        std::vector<char> bad(good);
        // An exclusive or with a nonzero value is sure to change the byte, so no round repeats the
        // good stream by chance.
        bad[at] = (char)(bad[at] ^ 0x5a);
        // The answer is ignored, since a changed byte may or may not keep the stream from opening.
        // The round passes if the call returns at all.
        vdm_reader_fixture::exerciseStream(bad);
    }
}

// A section word declares up to 2^24 points an element; the element's values
// in the result dataset bound how many it can have. A count beyond them
// (a 4.2 KB stream once made millions of section entries, one at a time)
// drops the result with a warning.
TEST(VdmReader, SectionPointsBeyondTheValuesAreRefused)
{
    // The same library is built twice, differing only in the point count of the first element. The
    // second round shows that the limit does not refuse a count that fits.
    for (bool beyond : {true, false})
    {
        SCOPED_TRACE(beyond);
        Writer w;
        vdm_reader_fixture::saveTwoElementModel(w);
        const int many = beyond ? 0x10000 : 3;
        // The first element claims 65536 points in one round and 3 in the other, the second
        // element always 1. Both are of kind 4, integration points.
        w.put("SEC.E", 1, 2, 1, std::vector<int>{(4 << 24) | many, (4 << 24) | 1});
        // Two columns for two elements but four values: 10, 11 and 12 for the three points of the
        // first element and 20 for the single point of the second.
        const int idst = w.put("T.E:1:1", 1, 2, 2, std::vector<float>{10, 11, 12, 20});
        w.text(idst, "Contents", "Integration points");
        w.text(idst, "DataType", "Scalar");
        w.text(idst, "Link.Section", "SEC.E");
        WarnedMemReader reader(w.stream());
        ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);
        XJFRMetaData meta;
        ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
        if (beyond)
        {
            EXPECT_EQ(reader.GetNumResults(), 0);
            EXPECT_EQ(meta.m_apResultSectionInfo.GetNumItems(), 0);
            ASSERT_EQ(reader.warnings.size(), 1u);
            EXPECT_NE(reader.warnings[0].find("Section points beyond the values of dataset T.E:1:1"),
                      std::string::npos)
                << reader.warnings[0];
            continue;
        }
        EXPECT_TRUE(reader.warnings.empty());
        // Three points and not four: the second element's only point has the same kind and index
        // as the first point of the first element, so the two are one entry.
        ASSERT_EQ(meta.m_apResultSectionInfo.GetNumItems(), 3);
        EXPECT_EQ(Text(meta.m_apResultSectionInfo[2]->m_sName), "Int. Pnt. 3");
    }
}

// Element values per section point: a three-layer shell and a one-point
// section side by side; a point of the other section is undefined.
namespace test_vdm_reader_sections
{
// two elements: a three-layer shell (kind 3) and one point of the given
// kind, with a layered scalar at their points (10, 11, 12 and 20)
std::vector<char> layeredPair(int secondKind, int* sec)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    *sec = w.put("SEC.E", 1, 2, 1, std::vector<int>{(3 << 24) | 3, (secondKind << 24) | 1});
    // Values follow the elements in order, point after point, so the second element's value sits
    // at index 3, behind the three layers of the first. The caller gets the section dataset's id
    // through sec, because the section point ids are built from it.
    const int idst = w.put("T.E:1:1", 1, 2, 2, std::vector<float>{10, 11, 12, 20});
    w.text(idst, "Contents", "Layered");
    w.text(idst, "DataType", "Scalar");
    w.text(idst, "Link.Section", "SEC.E");
    return w.stream();
}
} // namespace test_vdm_reader_sections

TEST(VdmReader, ResultsOfOneSectionPoint)
{
    int sec = 0;
    MemReader reader(test_vdm_reader_sections::layeredPair(1, &sec));
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    ASSERT_EQ(meta.m_apResultSectionInfo.GetNumItems(), 4);
    // Points in ascending kind order: the one-point section first.
    const char* labels[4] = {"Layer 1 Shell Mid", "Layer 1 Shell Bot", "Layer 2 Shell Mid",
                             "Layer 3 Shell Top"};
    for (int i = 0; i < 4; i++)
    {
        // The ids follow the sorted order of the points, not the order in which the elements name
        // them. The one-point section of kind 1 gets 0, although it belongs to the second element,
        // and the layers of kind 3 get 1 to 3.
        EXPECT_EQ(meta.m_apResultSectionInfo[i]->m_iID, sec * 1000 + i);
        EXPECT_EQ(Text(meta.m_apResultSectionInfo[i]->m_sName), labels[i]);
    }
    ASSERT_EQ(meta.m_apResultInfo.GetNumItems(), 1);
    ASSERT_NE(meta.m_apResultInfo[0]->GetSectionIDs(), nullptr);
    EXPECT_EQ(meta.m_apResultInfo[0]->GetSectionIDs()->GetNumItems(), 4);

    XJFRResultRequest request;
    request.m_iStateID = 1000;
    request.m_iResultID = 0;
    // Point 2 is the middle layer, so the first element gives 11 and the second, which has no such
    // point, the undefined value. Point 0 belongs to the second element alone and turns this
    // around. Each answer still has one entry per element, so positions go on matching the mesh.
    const struct
    {
        int point;
        float first, second;
    } cases[] = {{2, 11.0f, NGVdmUndefinedValue},
                 {3, 12.0f, NGVdmUndefinedValue},
                 {0, NGVdmUndefinedValue, 20.0f}};
    for (const auto& c : cases)
    {
        request.m_iSectionID = sec * 1000 + c.point;
        XJFRResults results;
        ASSERT_TRUE(reader.GetResults(request, &results, nullptr)) << ErrorText(reader);
        ASSERT_EQ(results.m_apBlocks[0]->m_iNumItems, 2);
        EXPECT_EQ(results.m_apBlocks[0]->m_pfValues[0], c.first) << c.point;
        EXPECT_EQ(results.m_apBlocks[0]->m_pfValues[1], c.second) << c.point;
    }
    // A section id no array holds is no data, not a read out of range.
    request.m_iSectionID = sec * 1000 + 77;
    XJFRResults results;
    EXPECT_FALSE(reader.GetResults(request, &results, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1105);
}

// One element's values at one section point out of the values of all: a
// three-layer quadrilateral (4 nodes) beside a triangle (3 nodes) of one
// integration point, a section of the other family.
TEST(VdmReader, ValuesOfOneElementAtOneSectionPoint)
{
    int sec = 0;
    MemReader reader(test_vdm_reader_sections::layeredPair(4, &sec));
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);
    // The array belongs to the reader and is only looked at, so the reader has to stay open while
    // the pointer and the lambda below are in use.
    const VdmResultSectionInfoPtrArray* array = reader.FindSectionArray(sec);
    ASSERT_NE(array, nullptr);
    // Looks the id up by kind and index, so the cases below do not depend on the order in which
    // the points were numbered. A point that is missing is reported as a failure and gives -1, and
    // the test goes on.
    auto pid = [&](int kind, int index)
    {
        for (int i = 0; i < array->GetNumPoints(); i++)
            if (array->GetPoint(i)->m_iKind == kind && array->GetPoint(i)->m_iIndex == index)
                return array->GetPoint(i)->m_iID;
        ADD_FAILURE() << "no point " << kind << " " << index;
        return -1;
    };
    // Ids in element order: 7 is the layered quadrilateral and 9 the triangle. They are handed in
    // by the caller along with the values.
    const XJIntArray ids(7, 9);
    const float U = NGVdmUndefinedValue;

    // element values, one component
    XJFloatArray all;
    // Setting the entry just past the end makes the array one longer, so this appends.
    for (float v : {10.0f, 11.0f, 12.0f, 20.0f})
        all.SetGrow(all.GetNumItems(), v);
    const struct
    {
        int element, kind, index;
        float want;
    } elem[] = {{7, 3, 0, 10.0f}, {7, 3, 2, 12.0f}, {9, 4, 0, 20.0f}, {7, 4, 0, U}, {9, 3, 0, U}};
    for (const auto& c : elem)
    {
        XJFloatArray out;
        ASSERT_TRUE(
            reader.GetElementResultValues(sec, c.element, ids, all, 1, pid(c.kind, c.index), out))
            << ErrorText(reader);
        ASSERT_EQ(out.GetNumItems(), 1);
        EXPECT_EQ(out[0], c.want) << c.element << " " << c.kind << " " << c.index;
    }
    XJFloatArray out;
    // An element that is not in the id list is an error, unlike a point the element does not have,
    // which gives undefined values.
    EXPECT_FALSE(reader.GetElementResultValues(sec, 8, ids, all, 1, pid(3, 0), out));
    EXPECT_EQ(reader.GetErrorCode(), 1105);
    EXPECT_EQ(ErrorText(reader), "Error element result. Element not found");
    reader.ClearError();

    // element-node values, two components: the quadrilateral's block of
    // 3 points x 4 nodes x 2, then the triangle's 1 x 3 x 2
    XJFloatArray nodal;
    // 3 * 4 * 2 + 1 * 3 * 2 = 30 values, each equal to its own index, so the numbers expected
    // below are the offsets themselves.
    for (int k = 0; k < 30; k++)
        nodal.SetGrow(k, (float)k);
    const XJIntArray sizes(4, 3);
    const struct
    {
        int element, node, kind, index;
        float first, second;
    } nodes[] = {{7, 0, 3, 1, 8, 9},
                 {7, 3, 3, 1, 14, 15},
                 {7, 1, 3, 2, 18, 19},
                 {9, 2, 4, 0, 28, 29},
                 {9, 0, 3, 1, U, U}};
    for (const auto& c : nodes)
    {
        XJFloatArray two;
        ASSERT_TRUE(reader.GetElementNodeResultValues(sec, c.element, c.node, ids, sizes, nodal, 2,
                                                      pid(c.kind, c.index), two))
            << ErrorText(reader);
        ASSERT_EQ(two.GetNumItems(), 2);
        EXPECT_EQ(two[0], c.first) << c.element << " " << c.node << " " << c.index;
        EXPECT_EQ(two[1], c.second);
    }
    EXPECT_FALSE(
        reader.GetElementNodeResultValues(sec, 8, 0, ids, sizes, nodal, 2, pid(3, 0), out));
    EXPECT_EQ(reader.GetErrorCode(), 1105);
    EXPECT_EQ(ErrorText(reader), "Error reading element node results. Element not found.");
    reader.ClearError();
    // a node the element does not have reads nothing; values cut short are
    // undefined
    EXPECT_FALSE(
        reader.GetElementNodeResultValues(sec, 9, 3, ids, sizes, nodal, 2, pid(4, 0), out));
    reader.ClearError();
    XJFloatArray cut;
    cut.SetGrow(0, 0.0f);
    cut.SetGrow(1, 1.0f);
    // The triangle's values would start at index 24 and the array holds two, so the answer is
    // undefined. The call still succeeds, because the element, node and point are all valid.
    ASSERT_TRUE(reader.GetElementNodeResultValues(sec, 9, 0, ids, sizes, cut, 2, pid(4, 0), out));
    EXPECT_EQ(out[0], U);
}

// Element-node values by element id and node position.
TEST(VdmReader, QueryOfElementNodeValues)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // Seven element nodes, three of the first element and four of the second, with six components
    // each. The hundreds tell the element node and the units the component, so 505 is the last
    // component of element node 5.
    std::vector<float> v;
    for (int k = 0; k < 7; k++)
        for (int c = 0; c < 6; c++)
            v.push_back(100.0f * k + c);
    // Declared as 6 components by 2 elements although it holds 42 values: the nodes per element
    // come from the mesh and not from the dataset's size.
    const int idst = w.put("S.EL:1:1", 6, 2, 2, v);
    w.text(idst, "Contents", "Stress");
    w.text(idst, "DataType", "Tensor");
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    XJFRQueryRequest query;
    query.m_aiStateIDs.Add(1000);
    query.m_aiResultIDs.Add(0);
    XJFRSet& items = query.GetItems();
    ASSERT_TRUE(items.Allocate(4));
    const int ids[4] = {20, 20, 20, 20};
    // Element 20 starts behind the three nodes of the first element, so position 2 is element node
    // 3 + 2 = 5 and gives 500. 255 gives the element's first node, 300, and 9 is past its four
    // nodes and gives undefined values. The repeated 2 checks that equal items are each answered.
    const uint8_t subs[4] = {255, 2, 2, 9};
    for (int i = 0; i < 4; i++)
    {
        items.GetItem(i).m_iValue = ids[i];
        items.GetItem(i).m_uSubIndex = subs[i];
    }
    XJFRDataValueCollection values;
    ASSERT_TRUE(reader.QueryResult(query, &values, nullptr)) << ErrorText(reader);
    ASSERT_EQ(values.GetNumValues(), 4);
    const float first[4] = {300.0f, 500.0f, 500.0f, NGVdmUndefinedValue};
    for (int i = 0; i < 4; i++)
    {
        const XJFRDataValue* value = values.GetValue(i);
        EXPECT_EQ(value->m_iItem, 20);
        EXPECT_EQ(value->m_uSubIndex, subs[i]);
        ASSERT_EQ(value->m_afValues.GetNumItems(), 6) << i;
        EXPECT_EQ(value->m_afValues[0], first[i]) << i;
    }
    EXPECT_EQ(values.GetValue(1)->m_afValues[5], 505.0f);
    // An id of no element: undefined values, no read out of range.
    items.GetItem(0).m_iValue = 99;
    XJFRDataValueCollection more;
    ASSERT_TRUE(reader.QueryResult(query, &more, nullptr));
    // The entry is searched for instead of taken from a fixed place. Without this flag the loop
    // would pass silently if the unknown element were left out of the answer altogether.
    bool sawUnknown = false;
    for (int i = 0; i < more.GetNumValues(); i++)
        if (more.GetValue(i)->m_iItem == 99)
        {
            sawUnknown = true;
            EXPECT_EQ(more.GetValue(i)->m_afValues[0], NGVdmUndefinedValue);
        }
    EXPECT_TRUE(sawUnknown);
}

TEST(VdmReader, UnitNamesAndTitles)
{
    Writer w;
    // The expected names below stand in the same order as these codes: 3 gives Millimeter, 101
    // Kilogram and 402 Degree.
    const int codes[6] = {3, 101, 201, 301, 402, 501};
    vdm_reader_fixture::saveTwoElementModel(w, codes);
    int idst = w.put("TEMP.N:1:1", 1, 7, 2, std::vector<float>(7, 20.0f));
    w.text(idst, "Contents", "Temperature");
    w.text(idst, "DataType", "Scalar");
    w.text(idst, "Title", "First");
    idst = w.put("TEMP.N:1:2", 1, 7, 2, std::vector<float>(7, 30.0f));
    w.text(idst, "Contents", "Temperature");
    w.text(idst, "DataType", "Scalar");
    w.text(idst, "Title", "Plate");
    w.text(idst, "Subtitle", "Load 2");
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    const char* names[6] = {"Millimeter", "Kilogram", "Second", "Kelvin", "Degree", "Coulomb"};
    ASSERT_EQ(reader.GetUnitNames().GetNumItems(), 6);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(Text(reader.GetUnitNames()[k]), names[k]);
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    ASSERT_EQ(meta.m_apResultInfo.GetNumItems(), 1);
    // The dataset carries no unit of its own. The result gets the temperature name out of the
    // model's unit list.
    EXPECT_EQ(Text(meta.m_apResultInfo[0]->m_sUnit), "Kelvin");
    // The last titled dataset names the model.
    EXPECT_EQ(Text(meta.m_sAnalysisTitle), "Plate");
    EXPECT_EQ(Text(meta.m_sAnalysisDescription), "Load 2");
}

// Element-node stress averaged at the nodes, and a result offered from
// another result's dataset.
TEST(VdmReader, NodeAveragedSubstituteResult)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w);
    // Element node k holds 10 * (k + 1) plus the component number, while the nodal dataset written
    // next is 1 throughout. Reading the wrong one of the two would show at once.
    std::vector<float> v;
    for (int k = 0; k < 7; k++)
        for (int c = 0; c < 6; c++)
            v.push_back(10.0f * (k + 1) + c);
    int idst = w.put("S.EL:1:1", 6, 2, 2, v);
    w.text(idst, "Contents", "Stress");
    w.text(idst, "DataType", "Tensor");
    idst = w.put("S.N:1:1", 6, 7, 2, std::vector<float>(42, 1.0f));
    w.text(idst, "Contents", "Stress");
    w.text(idst, "DataType", "Tensor");
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    NGVdmAccessLayer& layer = reader.GetAccessLayer();
    XJFloatArray values;
    // Averaging needs values per element node, so the dataset that is already nodal is refused.
    EXPECT_FALSE(layer.ReadNodeAveragedResult("S.N:1:1", values));
    ASSERT_TRUE(layer.ReadNodeAveragedResult("S.EL:1:1", values));
    ASSERT_EQ(values.GetNumItems(), 7 * 6);
    // Each node belongs to one element here: its own values come back.
    EXPECT_FLOAT_EQ(values[6 * 4 + 0], 50.0f);
    EXPECT_FLOAT_EQ(values[6 * 4 + 5], 55.0f);
    // Six-row stress on element nodes goes through the tensor reader,
    // element after element; the same on nodes is read as it is.
    ASSERT_TRUE(layer.ReadArrayDataset("S.EL:1:1", values));
    EXPECT_EQ(values.GetNumItems(), 42);
    EXPECT_FLOAT_EQ(values[6], 20.0f);
    ASSERT_TRUE(layer.ReadArrayDataset("S.N:1:1", values));
    EXPECT_EQ(values.GetNumItems(), 42);

    // Result 5 has no dataset of its own in this library. Requests for it are served from result
    // 0, the element-node stress.
    reader.SetSubstituteResult(5, 0); // result 0: "S.EL"
    XJFRResultRequest request;
    request.m_iStateID = 1000;
    request.m_iResultID = 5;
    request.m_iSectionID = -1;
    XJFRResults results;
    ASSERT_TRUE(reader.GetResults(request, &results, nullptr)) << ErrorText(reader);
    ASSERT_EQ(results.m_apBlocks.GetNumItems(), 1);
    // Seven nodes and not two elements: the substitute is delivered as averaged nodal values. Node
    // position 2 gives 10 * 3 = 30.
    EXPECT_EQ(results.m_apBlocks[0]->m_iNumItems, 7);
    EXPECT_FLOAT_EQ(results.m_apBlocks[0]->m_pfValues[6 * 2], 30.0f);
    XJFRQueryRequest query;
    query.m_aiStateIDs.Add(1000);
    query.m_aiResultIDs.Add(5);
    ASSERT_TRUE(query.GetItems().Allocate(1));
    query.GetItems().GetItem(0).m_iValue = 14; // node 7
    XJFRDataValueCollection answers;
    ASSERT_TRUE(reader.QueryResult(query, &answers, nullptr)) << ErrorText(reader);
    ASSERT_EQ(answers.GetNumValues(), 1);
    // The answer carries the id that was asked for, not the id of the result it was taken from, so
    // the caller can match it to its request.
    EXPECT_EQ(answers.GetValue(0)->m_iResultID, 5);
    EXPECT_FLOAT_EQ(answers.GetValue(0)->m_afValues[0], 70.0f);
    // Displacements do not substitute.
    XJFRDisplacements displacements;
    EXPECT_FALSE(reader.GetDisplacements(request, &displacements, nullptr));
}

TEST(VdmReader, ElementKindFilterKeepsKindsOutOfTheProperties)
{
    Writer w;
    vdm_reader_fixture::saveTwoElementModel(w, nullptr, true);
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr));
    // The flag is the one for kind 2, the triangle. The element stays in the geometry and only its
    // property value becomes -1, while the quadrilateral keeps its 7.
    reader.AddElementKindFilter(NGVdmReader::ElementKindFlag(2));
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr)) << ErrorText(reader);
    EXPECT_EQ(geometry.m_apElements[0]->GetUserPropertyValue(0, 0), -1);
    EXPECT_EQ(geometry.m_apElements[0]->GetUserPropertyValue(0, 1), 7);
    // The filter is applied when the geometry is read, so the second read has the property back
    // without a new Init.
    reader.ClearElementKindFilter();
    XJFRGeometry again;
    ASSERT_TRUE(reader.GetGeometry(XJFRGeometryRequest(), &again, nullptr));
    EXPECT_EQ(again.m_apElements[0]->GetUserPropertyValue(0, 0), 7);
}

TEST(VdmReader, ElementKindFlags)
{
    // The flags are not a plain shift by the kind: 1 gives 1 but 4 gives 16. Kind 12 and the
    // numbers outside the range, 0 and 16, share 32768, so a filter cannot tell these apart.
    EXPECT_EQ(NGVdmReader::ElementKindFlag(1), 1);
    EXPECT_EQ(NGVdmReader::ElementKindFlag(4), 16);
    EXPECT_EQ(NGVdmReader::ElementKindFlag(12), 32768);
    EXPECT_EQ(NGVdmReader::ElementKindFlag(15), 16384);
    EXPECT_EQ(NGVdmReader::ElementKindFlag(0), 32768);
    EXPECT_EQ(NGVdmReader::ElementKindFlag(16), 32768);
}
} // namespace test_vdm_reader

namespace test_vdm_reader
{
// A 27-node brick on the grid node i + 3j + 9k (1-based ids) at (i, j, k), an
// 8-node brick on its corners and a line of 4 nodes.
const int kBrickCorners[8] = {1, 3, 9, 7, 19, 21, 27, 25};
// Saves the three elements through the kit's own model calls instead of writing the datasets by
// hand, so the tables have the form the kit gives them.
void SaveBricksAndALine(Writer& w)
{
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 27, 3);
    for (int i = 1; i <= 27; i++)
    {
        // Undoes the numbering of the grid: node 14 has the offset 13 and lands on (1, 1, 1), the
        // middle of the brick. Coordinates are therefore equal to grid positions.
        const double x[3] = {(double)((i - 1) % 3), (double)((i - 1) / 3 % 3),
                             (double)((i - 1) / 9)};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, i);
    }
    int all[27];
    for (int i = 0; i < 27; i++)
        all[i] = i + 1;
    const int line[4] = {1, 2, 3, 4};
    // Three order numbers of 3 describe the brick with nodes on its edges, faces and body. The
    // plain brick below uses 2, 0, 0 and the line of four nodes 4, 0, 0.
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 3, 3, 3);
    vis_ConnectSetElemNode(c, 1, all);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 2, kBrickCorners);
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_LINE, 4, 0, 0);
    vis_ConnectSetElemNode(c, 3, line);
    for (int e = 1; e <= 3; e++)
    {
        // All three elements get the same value 1 under association 3, while association 10 gives
        // each its own number, which the queries below use as the element id.
        vis_ConnectSetElemAssoc(c, 3, e, 1);
        vis_ConnectSetElemAssoc(c, 10, e, e);
    }
    vis_ModelSetObject(model, 2080, c);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, w.df);
    vdm_LManSaveModel(lm, model);
    vdm_LManEnd(lm);
    // The connection object was handed to the model and is released with the model's objects, so
    // it has no end call of its own. This has to come before vis_ModelEnd, while the model still
    // exists.
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
}

// The kit's grid positions of a 27-node brick's 20-node form, in the engine's
// order: corners counter-clockwise below, then above; then the edges 0-1,
// 1-2, 2-3, 3-0, the same above, and the four upright ones.
const int kBrick20From27[20] = {0, 2, 8,  6,  18, 20, 26, 24, 1,  5,
                                7, 3, 19, 23, 25, 21, 9,  11, 17, 15};

// A 27-node brick is shown as the engine's 20-node brick: its corners and
// the middles of its edges in the engine's order, the face and body centres
// left in the node list. A layout with no engine form at all (a line of 4
// nodes) is left out with a warning that says how many and what, while the
// brick of 8 nodes stays.
TEST(VdmReader, BricksOf27NodesTakeTheirTwentyNodeFormAndOnlyLayoutsWithoutOneAreLeftOut)
{
    Writer w;
    SaveBricksAndALine(w);

    WarnedMemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(XJFRGeometryRequest(), &geometry, nullptr)) << ErrorText(reader);
    ASSERT_EQ(geometry.m_apElements.GetNumItems(), 1);
    const XJFRElements& elements = *geometry.m_apElements[0];
    // The line that cannot be shown still counts as an element with the unknown type, so the
    // numbering of the elements stays in step with the kit's.
    ASSERT_EQ(elements.m_iNumElements, 3);
    EXPECT_EQ(elements.m_piTypes[0], 11); // Hexahedron_20
    EXPECT_EQ(elements.m_piTypes[1], 9);  // hexahedron
    EXPECT_EQ(elements.m_piTypes[2], 21); // unknown
    ASSERT_EQ(elements.GetElementStart(1) - elements.GetElementStart(0), 20);
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(elements.GetConnectivityEntry(elements.GetElementStart(0) + k), kBrick20From27[k])
            << k;
    ASSERT_EQ(elements.GetElementStart(2) - elements.GetElementStart(1), 8);
    // The corner list counts nodes from 1 and the connectivity from 0, hence the minus one.
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(elements.GetConnectivityEntry(elements.GetElementStart(1) + k),
                  kBrickCorners[k] - 1);
    ASSERT_EQ(reader.warnings.size(), 1u);
    EXPECT_EQ(reader.warnings[0], "1 of 3 elements have a node layout the program cannot show "
                                  "(the first: line of 4 nodes) and are left out");
}

// Element-node values of a 27-node brick follow its 20 shown nodes, in the
// whole-model read and in a query by element and node position; the
// elements after it keep theirs.
TEST(VdmReader, ElementNodeValuesOfA27NodeBrickFollowItsShownNodes)
{
    Writer w;
    SaveBricksAndALine(w);
    // value 100 x element + the node's position in the kit's element
    std::vector<float> v;
    for (int k = 0; k < 27; k++)
        v.push_back(100.0f + k);
    for (int k = 0; k < 8; k++)
        v.push_back(200.0f + k);
    for (int k = 0; k < 4; k++)
        v.push_back(300.0f + k);
    // 39 columns, one for each element node in the kit's layout: 27 + 8 + 4.
    const int idst = w.put("TEMP.EL:1:1", 1, 39, 2, v);
    w.text(idst, "Contents", "Temperature");
    w.text(idst, "DataType", "Scalar");
    MemReader reader(w.stream());
    ASSERT_TRUE(reader.Init(Names("memory"), nullptr)) << ErrorText(reader);

    XJFRResultRequest request;
    request.m_iStateID = 1000;
    request.m_iResultID = 0;
    request.m_iSectionID = -1;
    XJFRResults results;
    ASSERT_TRUE(reader.GetResults(request, &results, nullptr)) << ErrorText(reader);
    ASSERT_EQ(results.m_apBlocks.GetNumItems(), 1);
    const XJFRResultBlock& block = *results.m_apBlocks[0];
    // The first brick gives up its seven centre values, so 39 become 32. The line keeps its four
    // although it is not shown, and the elements behind the brick start at 20 and 28 instead of 27
    // and 35.
    ASSERT_EQ(block.m_iNumItems, 20 + 8 + 4);
    ASSERT_EQ(block.m_iNumComponents, 1);
    for (int k = 0; k < 20; k++)
        EXPECT_EQ(block.m_pfValues[k], 100.0f + kBrick20From27[k]) << k;
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(block.m_pfValues[20 + k], 200.0f + k) << k;
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(block.m_pfValues[28 + k], 300.0f + k) << k;

    XJFRQueryRequest query;
    query.m_aiStateIDs.Add(1000);
    query.m_aiResultIDs.Add(0);
    XJFRSet& items = query.GetItems();
    ASSERT_TRUE(items.Allocate(4));
    const int ids[4] = {1, 1, 1, 2};
    // Positions count in the shown order, not the kit's. Position 2 maps to kit position 8 and
    // gives 108; position 8 maps to 1 and gives 101. Position 20 is undefined although the dataset
    // does hold a value for the kit's position 20.
    const uint8_t subs[4] = {2, 8, 20, 3};
    for (int i = 0; i < 4; i++)
    {
        items.GetItem(i).m_iValue = ids[i];
        items.GetItem(i).m_uSubIndex = subs[i];
    }
    XJFRDataValueCollection values;
    ASSERT_TRUE(reader.QueryResult(query, &values, nullptr)) << ErrorText(reader);
    ASSERT_EQ(values.GetNumValues(), 4);
    // the third corner (grid node 8), the first edge's middle (grid node 1),
    // a position past the 20 shown nodes, the 8-node brick's fourth node
    const float want[4] = {108.0f, 101.0f, NGVdmUndefinedValue, 203.0f};
    for (int i = 0; i < 4; i++)
    {
        bool found = false;
        // Answers are matched by element id and position, so the test does not rely on their
        // order. The flag checked after the loop catches an item that got no answer.
        for (int j = 0; j < values.GetNumValues() && !found; j++)
        {
            const XJFRDataValue* other = values.GetValue(j);
            if (other->m_iItem == ids[i] && other->m_uSubIndex == subs[i])
            {
                found = true;
                ASSERT_EQ(other->m_afValues.GetNumItems(), 1) << i;
                EXPECT_EQ(other->m_afValues[0], want[i]) << i;
            }
        }
        EXPECT_TRUE(found) << i;
    }
}
} // namespace test_vdm_reader
