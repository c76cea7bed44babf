// The reader-side records and the abstract reader: ownership of the raw
// buffers, the checks readers rely on, and the loud refusals of the base.
#include "XJOCorvexAPIInstance.h"
#include "XJOFEMInterface.h"
#include "XJOFEMReader.h"
#include "XJOTrace.h"
#include "XJOInfoHandler.h"
#include "XJOVectorArrays.h"

#include "FEMTestReader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_interface_records
{

namespace
{
using FEMTest::Ints;

// A type can come from one common value or from an array with one entry per element. Until such an
// array is set the record stays invalid, although its allocation succeeded and its node record
// index is filled in.
TEST(FEMReaderRecords, ElementsNeedATypeToBeValid)
{
    XJFRElements e;
    ASSERT_TRUE(e.Allocate(2, 6, 0, false, false));
    e.m_iNodeRecordIndex = 0;
    EXPECT_FALSE(e.IsValid()); // common type 21, no per-element types
    // The record takes this heap array over, which is why the test has no delete for it. An array
    // on the stack must not be passed here.
    int* types = new int[2]{2, 2};
    e.SetTypes(types);
    EXPECT_TRUE(e.IsValid());
    e.SetTypes(types); // the same buffer again is kept, not freed
    EXPECT_EQ(e.GetType(1), 2);
}

TEST(FEMReaderRecords, ElementsAllocateWithoutConnectivityLeavesTheRecordEmpty)
{
    XJFRElements e;
    // Five elements and two user properties are asked for, but no connectivity. The refusal must
    // leave both counts at 0, or a caller looping over them would walk into null arrays.
    EXPECT_FALSE(e.Allocate(5, 0, 2, true, true));
    EXPECT_EQ(e.m_iNumElements, 0);
    EXPECT_EQ(e.m_iNumUserProperties, 0);
    EXPECT_EQ(e.m_piIDs, nullptr);
    EXPECT_EQ(e.GetUserPropertyArray(0), nullptr);
}

TEST(FEMReaderRecords, ElementsAssignmentNeverFreesABufferTwice)
{
    XJFRElements a;
    ASSERT_TRUE(a.Allocate(2, 4, 1, true, true));
    for (int i = 0; i < 4; ++i)
        a.SetConnectivityEntry(i, 10 + i);
    // The starts 0 and 2 cut the four entries into two elements of two nodes: 10, 11 and 12, 13.
    a.SetElementStart(0, 0);
    a.SetElementStart(1, 2);
    a.m_piIDs[0] = 7;
    a.m_piIDs[1] = 8;
    a.m_piTypes[0] = a.m_piTypes[1] = 0;
    // The arguments are property, element and value, so element 1 gets 42 for the one property.
    a.SetUserPropertyValue(0, 1, 42);
    a.m_iNodeRecordIndex = 3;

    a = a; // self-assignment keeps everything
    EXPECT_EQ(a.GetConnectivityEntry(3), 13);

    // b holds a's connectivity buffer when it is assigned from a: it lets
    // go of it first and ends with a copy of its own.
    XJFRElements b;
    ASSERT_TRUE(b.Allocate(1, 1, 0, false, false));
    // From here both records name one buffer. An assignment that simply deleted b's old array
    // would take it away from a as well, before a's entries are copied.
    b.SetConnectivity(a.m_piConnectivity);
    b = a;
    EXPECT_NE(b.m_piConnectivity, a.m_piConnectivity);
    EXPECT_EQ(b.GetConnectivityEntry(2), 12);
    // Reading a again shows that its buffer survived the assignment to b.
    EXPECT_EQ(a.GetConnectivityEntry(2), 12);
    EXPECT_EQ(b.GetID(1), 8);
    EXPECT_EQ(b.GetUserPropertyValue(0, 1), 42);
    EXPECT_EQ(b.m_iNodeRecordIndex, 3);

    // Assigning an empty record returns the target to its defaults.
    XJFRElements empty;
    // No array and no count of the old contents may stay behind, and the common type goes back to
    // 21, the same value as in a new record.
    b = empty;
    EXPECT_EQ(b.m_iNumElements, 0);
    EXPECT_EQ(b.m_piConnectivity, nullptr);
    EXPECT_EQ(b.m_iCommonType, 21);
}

TEST(FEMReaderRecords, NodesAssignmentCopiesAndDetachHandsOver)
{
    XJFRNodes a;
    ASSERT_TRUE(a.Allocate(2, true));
    const float p[3] = {1, 2, 3};
    a.SetNode(1, p);
    a.SetNode(5, p); // outside: ignored
    // The nodes are numbered upwards from the value given: node 0 gets 100 and node 1 gets 101.
    ASSERT_TRUE(a.SetConsecutiveIDs(100));
    XJFRNodes b;
    // As with the elements above, b shares a's array before the assignment, so a second delete of
    // the same IDs would show up here.
    b.SetIDs(a.m_piIDs);
    b = a;
    EXPECT_NE(b.m_piIDs, a.m_piIDs);
    EXPECT_EQ(b.GetID(1), 101);
    float q[3] = {0, 0, 0};
    b.GetNode(1, q);
    EXPECT_EQ(q[2], 3.0f);

    // Detaching passes ownership of the coordinates to the caller, who frees them with delete[].
    // The record drops its IDs and its count at the same time, so that it doesn't claim nodes
    // whose coordinates are gone.
    float* coordinates = b.DetachCoordinates();
    EXPECT_EQ(b.m_iNumNodes, 0);
    EXPECT_EQ(b.m_piIDs, nullptr);
    // Coordinates lie flat as x, y, z per node, so index 4 is the y of node 1, set to 2 above.
    EXPECT_EQ(coordinates[4], 2.0f);
    delete[] coordinates;
    EXPECT_FALSE(b.IsValid());
}

TEST(FEMReaderRecords, StateGeometryListsRestrictOnlyWhenPresent)
{
    // A state without lists is open to the geometry asked for. Lists that are present but empty
    // are a restriction that nothing meets, so the two cases must not be merged.
    XJFRStateInfo state;
    EXPECT_TRUE(state.HasGeometry(3, 7));
    XJIntArray empty;
    state.SetGeometries(&empty, &empty);
    EXPECT_FALSE(state.HasGeometry(3, 7));
    // The lists are read in pairs, here (3, 1) and (3, 7). Geometry 3 with key 2 is refused
    // although the ID 3 occurs twice.
    XJIntArray ids = Ints({3, 3}), keys = Ints({1, 7});
    state.SetGeometries(&ids, &keys);
    EXPECT_TRUE(state.HasGeometry(3, 7));
    EXPECT_FALSE(state.HasGeometry(3, 2));
    XJIntArray gotIDs, gotKeys;
    EXPECT_TRUE(state.GetGeometries(&gotIDs, &gotKeys));
    EXPECT_EQ(gotKeys[1], 7);
    // Lists of unequal length are read only as far as both reach.
    XJIntArray longer = Ints({3, 3, 9});
    state.SetGeometries(&longer, &keys);
    EXPECT_FALSE(state.HasGeometry(9, -1));
}

TEST(FEMReaderRecords, ResultAttributesKeepTheFirstValueInNameOrder)
{
    XJFRResultInfo r;
    r.SetAttribute("b", "1");
    r.SetAttribute("a", "2");
    // The second value for "b" is dropped, not stored over the first, so the order of the calls
    // decides which value a reader's result keeps.
    r.SetAttribute("b", "3");
    // The ~ operator turns an XJString into the C string that EXPECT_STREQ compares.
    EXPECT_STREQ(~r.GetAttribute("b"), "1");
    EXPECT_STREQ(~r.GetAttribute("none"), "");
    XJStringArray names = r.GetAttributeNames();
    ASSERT_EQ(names.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "a");

    XJFRResultInfo copy;
    copy.m_sComment = "kept";
    copy.m_uLoadDefault = 1;
    XJIntArray sections = Ints({4});
    r.SetSectionIDs(&sections);
    r.m_iKind = 2;
    // The assignment takes over the kind and makes its own copy of the section list. The target's
    // comment and load default stay as they were, and the attributes of r are not carried over.
    copy = r;
    EXPECT_EQ(copy.m_iKind, 2);
    ASSERT_NE(copy.GetSectionIDs(), nullptr);
    EXPECT_NE(copy.GetSectionIDs(), r.GetSectionIDs());
    EXPECT_STREQ(~copy.m_sComment, "kept");
    EXPECT_EQ(copy.m_uLoadDefault, 1);
    EXPECT_STREQ(~copy.GetAttribute("a"), "");
}

TEST(FEMReaderRecords, SetItemsByBlock)
{
    XJFRSet set;
    ASSERT_TRUE(set.Allocate(3));
    // Items 0 and 2 go to block 0 and item 1 to block 1, with values 0, 10, 20 and sub-indices 0,
    // 1, 2. Asking for block 0 must therefore give the values 0 and 20 with the sub-indices 0 and
    // 2.
    const int blocks[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i)
    {
        set.GetItem(i).m_iGeometryID = 5;
        set.GetItem(i).m_iGroupIndex = blocks[i];
        set.GetItem(i).m_iValue = 10 * i;
        set.GetItem(i).m_uSubIndex = static_cast<uint8_t>(i);
    }
    // The 99 is there to be thrown away: GetItems replaces what the output arrays held and does
    // not append to it.
    XJIntArray values = Ints({99});
    XJUbyteArray subs;
    EXPECT_TRUE(set.GetItems(5, -1, 0, &values, &subs));
    ASSERT_EQ(values.GetNumItems(), 2);
    EXPECT_EQ(values[1], 20);
    EXPECT_EQ(subs[1], 2);
    // A block without items is not an error. The call returns true and empties both arrays.
    EXPECT_TRUE(set.GetItems(5, -1, 7, &values, &subs));
    EXPECT_EQ(values.GetNumItems(), 0);
    EXPECT_EQ(subs.GetNumItems(), 0);

    XJFRSet copy;
    copy.m_bIDs = true;
    set.m_bIDs = false;
    copy = set;
    EXPECT_FALSE(copy.m_bIDs);
    EXPECT_EQ(copy.GetItem(2).m_iValue, 20);
    // A refused allocation also drops the three items the set held before, so the old contents
    // can't be taken for the new ones.
    EXPECT_FALSE(copy.Allocate(0));
    EXPECT_EQ(copy.GetNumItems(), 0);
}

TEST(FEMReaderRecords, ResultBlockAllocation)
{
    XJFRResultBlock block;
    // Two times three gives six values. Each starts as FLT_MAX, the mark for undefined, so a value
    // the reader never writes isn't mistaken for a real zero.
    ASSERT_TRUE(block.Allocate(2, 3, true));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(block.m_pfValues[k], FLT_MAX);
    EXPECT_FALSE(block.Allocate(0, 3, true));
    EXPECT_EQ(block.m_pfValues, nullptr);
    EXPECT_EQ(block.m_iNumComponents, 0);

    XJFRDisplacementBlock moved;
    // Allocate leaves this flag alone, so it may be set before or after the call.
    moved.m_bAbsolute = true;
    ASSERT_TRUE(moved.Allocate(4));
    EXPECT_TRUE(moved.m_bAbsolute);
    EXPECT_FALSE(moved.Allocate(-1));
    EXPECT_EQ(moved.m_iNumItems, 0);
}

TEST(FEMReaderRecords, RequestsCopyDeeply)
{
    XJFRGeometryRequest a;
    XJIntArray groups = Ints({0, 2});
    a.SetGroupIndices(&groups);
    a.m_iGeometryKey = 4;
    // The copy gets a group array of its own. With a shared pointer, clearing the list of a
    // further down would pull it from under b.
    XJFRGeometryRequest b(a);
    ASSERT_NE(b.GetGroupIndices(), nullptr);
    EXPECT_NE(b.GetGroupIndices(), a.GetGroupIndices());
    EXPECT_EQ((*b.GetGroupIndices())[1], 2);
    EXPECT_EQ(b.m_iGeometryKey, 4);
    a.SetGroupIndices(nullptr);
    EXPECT_EQ(a.GetGroupIndices(), nullptr);

    XJFRResultRequest r;
    r.m_iResultID = 9;
    XJFRResultRequest s;
    // A selection that was never set stays null in the copy.
    s = r;
    EXPECT_EQ(s.m_iResultID, 9);
    EXPECT_EQ(s.GetSelection(), nullptr);
}

TEST(FEMReaderRecords, QueryValuesByKeyWithOneWildcard)
{
    XJFRDataValueCollection values;
    // States go in as 3, 1, 2 and must come out as 1, 2, 3, with the keys in step with the values:
    // 10 belongs to state 1, and the last key is 3.
    for (int state : {3, 1, 2})
    {
        XJFRDataValue v;
        v.m_iResultID = 5;
        v.m_iStateID = state;
        v.m_iBlock = 0;
        v.m_iItem = 17;
        v.m_uSubIndex = 2;
        v.AddValue(static_cast<float>(state) * 10);
        values.AddValue(v);
    }
    XJFloatArray found;
    XJIntArray keys;
    // Here -1 leaves the state open and the matching state IDs come back in keys. The sub-index
    // 255 accepts any sub-index and does not count as the one wildcard allowed.
    ASSERT_TRUE(values.GetValues(5, -1, 0, 17, 255, &found, &keys));
    ASSERT_EQ(found.GetNumItems(), 3);
    EXPECT_EQ(found[0], 10.0f);
    EXPECT_EQ(keys[2], 3);

    found.SetSize(0);
    // A query that is well formed but matches nothing still returns true, so callers have to look
    // at the count.
    ASSERT_TRUE(values.GetValues(5, 2, 0, 17, 1, &found));
    EXPECT_EQ(found.GetNumItems(), 0); // sub-index 1 matches nothing

    // With result and state both open, a single key list couldn't tell the matches apart, so the
    // call is refused with an error.
    EXPECT_FALSE(values.GetValues(-1, -1, 0, 17, 255, &found));
    XJError error;
    values.GetError(error);
    EXPECT_EQ(error.GetCode(), 1007);
    EXPECT_STREQ(~error.GetText(), "More than one wildcard specified");

    // A value without numbers gives FLT_MAX as its scalar and refuses to be read as a vector.
    XJFRDataValue v;
    EXPECT_EQ(v.GetScalar(), FLT_MAX);
    float xyz[3];
    EXPECT_FALSE(v.GetVector(xyz));
    v.SetVector(1, 2, 3);
    ASSERT_TRUE(v.GetVector(xyz));
    EXPECT_EQ(xyz[2], 3.0f);
}

// Overrides nothing it need not.
class BareReader : public XJFEMReader
{
  public:
    XJFEMReader* CreateInstance() override { return new BareReader(); }
};

TEST(FEMReaderBase, EveryRequestFailsLoudlyWithItsLocation)
{
    BareReader reader;
    EXPECT_EQ(reader.GetInterface(), nullptr);
    EXPECT_FALSE(reader.GetDebug());
    EXPECT_FALSE(reader.HasError());

    XJStringArray names;
    XJFEMReaderInfo info;
    XJFRMetaData meta;
    XJFRGeometryRequest geometryRequest;
    XJFRGeometry geometry;
    XJFRResultRequest request;
    XJFRResults results;
    XJFRDisplacements displacements;
    XJFRVisibility visibility;
    XJMatrix4Array matrices;
    XJFRSet set;
    XJFRQueryRequest query;
    XJFRDataValueCollection values;
    struct Case
    {
        const char* location;
        std::function<bool()> call;
    };
    // The lambdas capture the locals above by reference, so the table must not outlive them. The
    // location string is both the trace text and the function name expected in the error.
    const std::vector<Case> cases = {
        {"XJFEMReader::IsKnownDatabaseType()", [&] { return reader.IsKnownDatabaseType(names); }},
        {"XJFEMReader::GetReaderInfo()", [&] { return reader.GetReaderInfo(&info); }},
        {"XJFEMReader::Init()", [&] { return reader.Init(names, nullptr); }},
        {"XJFEMReader::Close()", [&] { return reader.Close(); }},
        {"XJFEMReader::GetMetaData()", [&] { return reader.GetMetaData(&meta, nullptr); }},
        {"XJFEMReader::GetGeometry()",
         [&] { return reader.GetGeometry(geometryRequest, &geometry, nullptr); }},
        {"XJFEMReader::GetResults()",
         [&] { return reader.GetResults(request, &results, nullptr); }},
        {"XJFEMReader::GetDisplacements()",
         [&] { return reader.GetDisplacements(request, &displacements, nullptr); }},
        {"XJFEMReader::GetVisibility()",
         [&] { return reader.GetVisibility(request, &visibility, nullptr); }},
        {"XJFEMReader::GetTransformations()",
         [&] { return reader.GetTransformations(request, &matrices, nullptr); }},
        {"XJFEMReader::GetSet()", [&] { return reader.GetSet(1, &set, nullptr); }},
        {"XJFEMReader::QueryResult()", [&] { return reader.QueryResult(query, &values, nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.location);
        EXPECT_FALSE(c.call());
        XJError error;
        // Passing true takes the error out of the reader, so each case is checked against its own
        // error and not one left by the case before.
        reader.GetError(error, true);
        EXPECT_EQ(error.GetCode(), 2002);
        EXPECT_STREQ(~error.GetFunction(), c.location);
        EXPECT_STREQ(~error.GetFile(), "XJOFEMReader");
    }
    // These two calls refuse quietly: they return false without leaving an error behind.
    EXPECT_FALSE(reader.InitWithFileType(names, 2, nullptr));
    EXPECT_FALSE(reader.GetProperties(nullptr));
    EXPECT_FALSE(reader.HasError());
}

class RecordingHandler : public XJInfoHandler
{
  public:
    void ShowMessage(int type, const XJString& text) override
    {
        // Type and text are joined into one string, so a single comparison checks both, as in
        // "0:shown".
        messages.push_back(std::to_string(type) + ":" + ~text);
    }
    std::vector<std::string> messages;
};

TEST(FEMReaderBase, DebugMessagesPassOnlyWhileDebugIsOn)
{
    // The instance stays private to this test, also when an assertion stops it.
    struct PrivateInstances
    {
        PrivateInstances() { XJAPISetGlobalMode(false); }
        ~PrivateInstances() { XJAPISetGlobalMode(true); }
    } privateInstances;
    {
        // The interface is declared after the instance and so is destroyed before it. Both are
        // gone at the end of this block, while the global mode is still off.
        XJCorvexAPIInstance instance(1);
        auto* handler = new RecordingHandler();
        instance.SetInfoHandler(handler);
        XJDataFEMInterface fem(new BareReader(), 1001, &instance);
        XJFEMReader* reader = fem.GetReader();
        EXPECT_EQ(reader->GetInterface(), &fem);
        // Debug is off in a new reader. The message is dropped, not queued, as the count of two
        // further down confirms.
        reader->PostDebugMessage("hidden");
        EXPECT_TRUE(handler->messages.empty());
        reader->SetDebug(true);
        reader->PostDebugMessage("shown");
        reader->PostInfoMessage("info");
        ASSERT_EQ(handler->messages.size(), 2u);
        EXPECT_EQ(handler->messages[0], "0:shown");
        EXPECT_EQ(handler->messages[1], "0:info");
    }
}
} // namespace

} // namespace test_fem_interface_records
