// The FEM interface: opening, the engine IDs it gives models, geometries,
// parts and results, and the geometry it builds from the reader's records.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataQuery.h"
#include "XJODisplayGeometry.h"
#include "XJOFEMInterface.h"
#include "XJOFEMInterfaceElements.h"
#include "XJOElementTypes.h"
#include "XJOFEMReader.h"
#include "XJOObject.h"
#include "XJORef.h"

#include "FEMTestReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_fem_interface
{

namespace
{
using namespace FEMTest;

// An opened interface over a script, with its metadata read.
struct Opened
{
    // The script's callbacks must be filled in before Open, because Open reads the metadata
    // straight away. GeometryCase relies on the same order for its geometry callback.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<XJDataFEMInterface> fem;
    XJDatabaseMetaData meta{nullptr};
    bool metaOK = false;

    // Builds a fresh interface on each call, so a repeated Open drops the previous one. It returns
    // false both when opening fails and when the metadata is refused, so tests that expect a
    // failure read the code through Error to tell which one it was.
    bool Open()
    {
        fem.reset(MakeInterface(script));
        XJStringArray names;
        names.Add("model.fem");
        if (!fem->Open(names, nullptr))
            return false;
        metaOK = fem->GetMetaData(&meta, 0);
        return metaOK;
    }
    // Dereferences fem, which is null until Open has run, so it may only be called after Open,
    // whether or not that succeeded.
    XJError Error()
    {
        XJError error;
        fem->GetError(error, true);
        return error;
    }
};

// Keeps the order of the list, so comparing the outcome with a vector checks the order of
// registration as well as the names.
std::vector<std::string> Names(const XJDataResultInfoINPArray& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetNumItems(); ++i)
        names.push_back(~list[i]->m_sName);
    return names;
}

// One reader result takes nine engine IDs: 0 for the generated group, 1 to 6 for the components, 7
// for "All V" and 8 for the vector itself. The checks below all rest on this numbering.
TEST(FEMInterfaceMeta, SixComponentVectorUnderAGeneratedGroup)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        // The arguments after the metadata are the reader's result ID, the name, the kind, the
        // number of components and the mapping. Kind 2 with six components gives three
        // translations and three rotations.
        AddResult(meta, 4, "V", 2, 6, 1);
    };
    ASSERT_TRUE(o.Open());
    const XJIntArray& readerIDs = o.fem->GetResultReaderIDs();
    ASSERT_EQ(readerIDs.GetNumItems(), 9);
    EXPECT_EQ(readerIDs[0], 5); // one above the largest reader result ID
    const std::vector<std::string> expected = {"V",    "X V",  "Y V",  "Z V",
                                               "RX V", "RY V", "RZ V", "All V"};
    EXPECT_EQ(Names(o.meta.m_apScalarInfo), expected);
    // Starts at 1 because entry 0 is the group, whose ID 0 is the parent expected here. ID and
    // list position agree only because the scalars are registered directly after the group.
    for (int i = 1; i < o.meta.m_apScalarInfo.GetNumItems(); ++i)
    {
        EXPECT_EQ(o.meta.m_apScalarInfo[i]->m_iID, i);
        EXPECT_EQ(o.meta.m_apScalarInfo[i]->m_iParentID, 0);
        EXPECT_EQ(o.meta.m_apScalarInfo[i]->m_mappingType, 1);
    }
    ASSERT_EQ(o.meta.m_apVectorInfo.GetNumItems(), 2);
    EXPECT_TRUE(o.meta.m_apVectorInfo[0]->m_bGroup);
    EXPECT_EQ(o.meta.m_apVectorInfo[1]->m_iID, 8);
    EXPECT_STREQ(~o.meta.m_apVectorInfo[1]->m_sName, "V");
    // The group stands in all four lists with one ID.
    ASSERT_EQ(o.meta.m_apDisplacementInfo.GetNumItems(), 1);
    EXPECT_EQ(o.meta.m_apTensorInfo[0]->m_iID, 0);
    // The dimensions are indexed by engine ID: the group has 0, "All V" is a single value, and the
    // vector has 3 although the reader announced six components.
    const XJIntArray& dims = o.fem->GetResultDimensions();
    EXPECT_EQ(dims[0], 0);
    EXPECT_EQ(dims[7], 1);
    EXPECT_EQ(dims[8], 3);
    // Engine ID 7 is "All V". Its component index 6 equals the number of components, one past the
    // last zero-based component 5, which keeps it apart from the real ones.
    EXPECT_EQ(o.fem->GetComponentIndex(7, 4), 6);
}

// Once the reader marks a result as a group itself, no further groups are made. V names reader
// result 1 as its parent and W names none, so the test covers both a translated and a missing
// parent.
TEST(FEMInterfaceMeta, ReaderGroupsSuppressGeneratedOnes)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        AddResult(meta, 1, "Stress group", 1, 0, -99)->m_bGroup = true;
        AddResult(meta, 2, "V", 2, 3, 1)->m_iParentID = 1;
        AddResult(meta, 3, "W", 2, 3, 1);
    };
    ASSERT_TRUE(o.Open());
    ASSERT_EQ(o.meta.m_apVectorInfo.GetNumItems(), 3); // the reader's group, V, W
    EXPECT_TRUE(o.meta.m_apVectorInfo[0]->m_bGroup);
    // The parent is given as an engine ID: reader ID 1 became 0. W, without a parent, gets -1 and
    // not 0, since 0 is a valid ID.
    EXPECT_EQ(o.meta.m_apVectorInfo[1]->m_iParentID, 0);
    EXPECT_EQ(o.meta.m_apVectorInfo[2]->m_iParentID, -1);
    // Generated groups would be appended to the reader's own result list, so a count that stays at
    // three shows that none was added.
    EXPECT_EQ(o.fem->GetReaderMetaData()->m_apResultInfo.GetNumItems(), 3);
}

TEST(FEMInterfaceMeta, GroupThatCannotBeListedFailsTheMetadata)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        AddResult(meta, 1, "V", 2, 3, 1);
        // The result list is full and its grow step too large to grow by:
        // the generated group cannot be appended.
        meta->m_apResultInfo.SetSize(1, INT_MAX);
    };
    EXPECT_FALSE(o.Open());
    XJClearAllocationFailed();
    // The same code 1002 is expected in SplitRecordWithoutElementsAndRepeatedLoad, where the part
    // element array cannot be allocated.
    EXPECT_EQ(o.Error().GetCode(), 1002);
    // Nothing after the failed registration was made.
    EXPECT_EQ(o.meta.m_apStateInfo.GetNumItems(), 0);
    EXPECT_EQ(o.meta.m_apScalarInfo.GetNumItems(), 0);
}

// Six results of different kinds run through one registration. The expected list starts with the
// generated groups of the first five results, then holds the scalars of each result in reader
// order. The transformation M adds neither a group nor a scalar.
TEST(FEMInterfaceMeta, ComponentNamesKindsAndDefaults)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        AddResult(meta, 1, "S", 1, 3, 0);  // scalar kind: one info
        AddResult(meta, 2, "V", 99, 3, 6); // unknown kind: 1, 2, 3
        AddResult(meta, 3, "D", 3, 3, 1);  // displacement
        AddResult(meta, 4, "T", 4, 3, 2);  // 2D tensor
        // The empty name leaves the separating space in place, so the components are called "XX "
        // and so on. This result has principal values but no von Mises entry, unlike T.
        AddResult(meta, 5, "", 5, 6, 2)->m_bNoComponents = true;
        AddResult(meta, 6, "M", 6, 0, 2); // transformation
    };
    ASSERT_TRUE(o.Open());
    const std::vector<std::string> scalars = {"S",
                                              "V",
                                              "D",
                                              "T",
                                              "",
                                              "S",
                                              "1 V",
                                              "2 V",
                                              "3 V",
                                              "X D",
                                              "Y D",
                                              "Z D",
                                              "All D",
                                              "XX T",
                                              "YY T",
                                              "XY T",
                                              "vonMises T",
                                              "1st Principal T",
                                              "2nd Principal T",
                                              "XX ",
                                              "YY ",
                                              "ZZ ",
                                              "XY ",
                                              "YZ ",
                                              "ZX ",
                                              "1st Principal ",
                                              "2nd Principal ",
                                              "3rd Principal "};
    EXPECT_EQ(Names(o.meta.m_apScalarInfo), scalars);
    const auto& scalarInfos = o.meta.m_apScalarInfo;
    // Index 5 is the scalar S, after the five groups at 0 to 4, and index 6 is "1 V". Mappings 0
    // and 6 both turn into 99, while the mapping 1 of the first test is passed on as it is.
    EXPECT_EQ(scalarInfos[5]->m_mappingType, 99); // reader mapping 0
    EXPECT_EQ(scalarInfos[6]->m_mappingType, 99); // reader mapping 6
    EXPECT_FALSE(scalarInfos[5]->m_bLoadDefault);
    // The groups stand in the displacement list too, so D itself comes sixth, at index 5.
    // Displacements and transformations are loaded by default, the scalar S is not.
    ASSERT_EQ(o.meta.m_apDisplacementInfo.GetNumItems(), 6); // 5 groups and D
    EXPECT_TRUE(o.meta.m_apDisplacementInfo[5]->m_bLoadDefault);
    ASSERT_EQ(o.meta.m_apTransformationInfo.GetNumItems(), 1);
    EXPECT_TRUE(o.meta.m_apTransformationInfo[0]->m_bLoadDefault);
    // Every engine ID has its own dimension entry, the transformation's too.
    const int transformationID = o.meta.m_apTransformationInfo[0]->m_iID;
    EXPECT_EQ(o.fem->GetResultDimensions()[transformationID], 0);
    // Both arrays are indexed by the same engine ID, so they must grow together. A result kind
    // that added to only one of them would shift each later lookup.
    EXPECT_EQ(o.fem->GetResultDimensions().GetNumItems(),
              o.fem->GetResultReaderIDs().GetNumItems());
    // M is the last result of the reader and gets the last ID, which also proves that its entry
    // was appended and does not share one with D or the tensors.
    EXPECT_EQ(transformationID, o.fem->GetResultReaderIDs().GetNumItems() - 1);
}

// A reader without states still needs one for the engine to show, so a single state is made up. It
// names no models and carries a null result list rather than an empty one.
TEST(FEMInterfaceMeta, WithoutStatesOneInitialGeometry)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 3, {-1});
        AddGeometry(meta, 8, {-1});
        meta->m_iAnalysisType = 17;
        meta->m_sAnalysisTitle = "Title";
    };
    ASSERT_TRUE(o.Open());
    ASSERT_EQ(o.meta.m_apStateInfo.GetNumItems(), 1);
    const XJDataStateInfo* state = o.meta.m_apStateInfo[0];
    EXPECT_EQ(state->m_iID, 1);
    EXPECT_STREQ(~state->m_sName, "Initial geometry");
    EXPECT_EQ(state->GetScalarResultIDs(), nullptr);
    EXPECT_EQ(state->m_aiModelIDs.GetNumItems(), 0);
    // The reader's analysis type 17 is not passed through; the engine sees 4.
    EXPECT_EQ(o.meta.m_analysisType, 4);
    EXPECT_STREQ(~o.meta.m_sAnalysisTitle, "Title");
    ASSERT_EQ(o.meta.m_apFEMGeometryInfo.GetNumItems(), 2);
    EXPECT_STREQ(~o.meta.m_apFEMGeometryInfo[1]->m_sName, "FEMReader GeoID: 8");
    // Engine geometry IDs run on over all models: model 3 takes 0 and model 8 takes 1. With no
    // state to name a key, the key of geometry 1 is -1, while its model ID is still the reader's
    // 8.
    EXPECT_EQ(o.meta.m_apFEMGeometryInfo[1]->m_aiIDs[0], 1);
    EXPECT_EQ(o.fem->GetGeometryKey(1), -1);
    EXPECT_EQ(o.fem->GetGeometryModelID(1), 8);
    EXPECT_EQ(o.meta.m_apFEMModelInfo[1]->m_iID, 8);
}

TEST(FEMInterfaceMeta, GeometryKeysGiveEngineGeometryIDs)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 3, {-1});
        // The first two states share key 0 and therefore share engine geometry 0. The third has
        // key 1 and gets geometry 1, so three states give only two geometry IDs.
        const int keys[3] = {0, 0, 1};
        for (int s = 0; s < 3; ++s)
        {
            XJIntArray ids = Ints({3}), key = Ints({keys[s]});
            AddState(meta, s + 1, static_cast<float>(s))->SetGeometries(&ids, &key);
        }
        // Only the third state is given results. The reader's result ID 9 must come out as engine
        // ID 0, the first one registered, and not as 9.
        XJIntArray results = Ints({9});
        meta->m_apStateInfo[2]->SetResultIDs(&results);
        AddResult(meta, 9, "P", 1, 1, 1);
    };
    ASSERT_TRUE(o.Open());
    const XJDataFEMGeometryInfo* info = o.meta.m_apFEMGeometryInfo[0];
    ASSERT_EQ(info->m_aiIDs.GetNumItems(), 2);
    EXPECT_EQ(o.meta.m_apStateInfo[1]->m_aiGeometryIDs[0], 0);
    EXPECT_EQ(o.meta.m_apStateInfo[2]->m_aiGeometryIDs[0], 1);
    EXPECT_EQ(o.meta.m_apStateInfo[2]->m_aiModelIDs[0], 3);
    EXPECT_EQ(o.meta.m_apStateInfo[0]->m_refType, 0);
    ASSERT_NE(o.meta.m_apStateInfo[2]->GetScalarResultIDs(), nullptr);
    EXPECT_EQ((*o.meta.m_apStateInfo[2]->GetScalarResultIDs())[0], 0);
}

// A part info ID is the model's index times 1000000 plus the part's number within the model. The
// third model has index 2, so its parts start at 2000000 whatever its reader ID 30 is.
TEST(FEMInterfaceMeta, PartInfoIDsCarryTheModelIndex)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 10, {-1});
        AddGeometry(meta, 20, {-1});
        // The first and last groups are not split and give one part each. The middle one is split
        // by property 0 with its three values, which makes 1 + 3 + 1 = 5 parts.
        AddGeometry(meta, 30, {-1, 0, -1});
        AddProperty(meta, 0, {7, 9, -5});
    };
    ASSERT_TRUE(o.Open());
    const XJDataFEMGeometryInfo* info = o.meta.m_apFEMGeometryInfo[2];
    ASSERT_EQ(info->m_apPartInfo.GetNumItems(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(info->m_apPartInfo[i]->m_iID, 2000000 + i);
    // Part 0 belongs to the first group and part 1 to value 7, so part 2 is value 9.
    EXPECT_STREQ(~info->m_apPartInfo[2]->m_sName, "Value 9");
    EXPECT_STREQ(~info->m_apPartInfo[2]->m_sDescription, "PropID: 9. Group: Property 0");
    const XJDataElementPropertyInfo* property = o.meta.m_apElementPropertyInfo[0];
    // The third value is the negative -5, which is not kept as the ID of its property name; 999999
    // is given instead.
    EXPECT_EQ(property->m_apPropertyNames[2]->m_iID, 999999);
}

// Each case supplies metadata that must be refused as a whole. The texts are compared in full, so
// a change in their wording has to be made here too.
TEST(FEMInterfaceMeta, BadMetadataFails)
{
    struct Case
    {
        const char* name;
        std::function<void(XJFRMetaData*)> meta;
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no geometry", [](XJFRMetaData*) {}, 1400, "No geometry meta data present"},
        {"group-by past the properties",
         [](XJFRMetaData* meta)
         {
             // Index 1 is the first one out of range, as the single property has index 0.
             AddGeometry(meta, 4, {1});
             AddProperty(meta, 0, {1});
         },
         1007,
         "Group specifies group by index that does not exist. GeoID:4, GroupID:100, "
         "GroupByIndex:1 (num available: 1)."},
        {"property without names",
         [](XJFRMetaData* meta)
         {
             // Here the index 0 is valid, but the property lists no values, so there would be
             // nothing to split the group by.
             AddGeometry(meta, 4, {0});
             AddProperty(meta, 0, {});
         },
         1007,
         "Group specifies group by index to an element property info without any property "
         "names. GeoID:4, GroupID:100, Element property: Property 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o;
        o.script->meta = c.meta;
        EXPECT_FALSE(o.Open());
        XJError error = o.Error();
        EXPECT_EQ(error.GetCode(), c.code);
        EXPECT_STREQ(~error.GetText(), c.text);
        EXPECT_STREQ(~error.GetFile(), "XJODataInterfaceFEM");
    }
}

// Closing must clear the state built by Open, and later calls must fail with an error. The two
// geometry calls report different codes, 1400 and 2002.
TEST(FEMInterfaceMeta, ClosedInterfaceRefusesAndReopens)
{
    Opened o;
    o.script->meta = [](XJFRMetaData* meta) { AddGeometry(meta, 1, {-1}); };
    ASSERT_TRUE(o.Open());
    EXPECT_TRUE(o.fem->IsInitialized());
    EXPECT_STREQ(~o.fem->GetInterfaceInfo().m_sKindName, "Test reader");
    EXPECT_TRUE(o.fem->Close());
    EXPECT_FALSE(o.fem->IsInitialized());
    EXPECT_EQ(o.fem->GetResultReaderIDs().GetNumItems(), 0);
    XJFEMGeometrySpec spec;
    XJDataFEMGeometry geometry;
    XJDataFEMGeometry* held = &geometry;
    // The geometry lives on the stack and must not be deleted through its reference count. Holding
    // one reference here means that a balanced retain and release inside the calls cannot bring
    // the count to zero.
    XJRefCountClass::Retain(held);
    EXPECT_FALSE(o.fem->GetGeometry(spec, held, nullptr));
    EXPECT_EQ(o.Error().GetCode(), 1400);
    EXPECT_FALSE(o.fem->GetInitialGeometry(spec, held, nullptr));
    EXPECT_EQ(o.Error().GetCode(), 2002);

    // The new instance is made from an interface that is already closed, so the kind ID and the
    // test for known file names may not depend on an open database. The caller owns the returned
    // object.
    std::unique_ptr<XJDataInterface> copy(o.fem->CreateInstance(nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetKindID(), 1001);
    XJStringArray names;
    names.Add("other.fem");
    EXPECT_TRUE(copy->IsKnownDatabaseType(names));
}

// A reader whose Init and GetMetaData fail, with or without an error.
class FailingReader : public Reader
{
  public:
    // A code of 0 stands for a reader that returns false without setting an error; any other code
    // is reported before the failure.
    FailingReader(std::shared_ptr<Script> script, int code) : Reader(script), m_code(code) {}
    bool Init(const XJStringArray&, XJProgress*) override
    {
        if (m_code)
            SetError(XJString(""), m_code, "disk on fire");
        return false;
    }
    bool GetMetaData(XJFRMetaData*, XJProgress*) override
    {
        return m_code ? SetError(XJString(""), m_code) : false;
    }

  private:
    int m_code;
};

// Runs once with the reader's own code 1205 and once with a silent failure. The interface's error
// takes over the reader's code and keeps the reader's error as the earlier one; in the silent case
// it falls back to 1400 and has no earlier error.
TEST(FEMInterfaceMeta, ReaderFailuresAreTakenOver)
{
    for (int code : {1205, 0})
    {
        SCOPED_TRACE(code);
        XJDataFEMInterface fem(new FailingReader(std::make_shared<Script>(), code), 1001, nullptr);
        XJStringArray names;
        EXPECT_FALSE(fem.Open(names, nullptr));
        XJError error;
        fem.GetError(error, true);
        // A reader that fails without saying why still leaves a failure.
        EXPECT_EQ(error.GetCode(), code ? code : 1400);
        EXPECT_STREQ(~error.GetText(), "Error initing reader object");
        EXPECT_EQ(error.GetEarlier() != nullptr, code != 0);
        EXPECT_FALSE(fem.IsOpen());

        XJDatabaseMetaData meta(nullptr);
        // Open has just failed, so the interface is marked as open by hand. Otherwise GetMetaData
        // would not get as far as the reader's failure that is to be tested.
        fem.SetOpened();
        EXPECT_FALSE(fem.GetMetaData(&meta, 0));
        fem.GetError(error, true);
        EXPECT_EQ(error.GetCode(), code ? code : 1400);
        // The metadata record exists from the call on, even after a failure.
        EXPECT_TRUE(fem.IsInitialized());
    }
}

// -- geometry -------------------------------------------------------------------

struct GeometryCase : Opened
{
    // One geometry object serves all Load calls of a case, so parts from an earlier load are still
    // in it at the next one. The repeated-load test depends on this.
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry()};
    // The model ID is the reader's geometry ID, while geometryID is the engine's number, counted
    // over all models. The default 0 therefore fits only the first model; a later one needs its
    // own number, as in Load(30, 2).
    bool Load(int modelID, int geometryID = 0)
    {
        XJFEMGeometrySpec spec;
        spec.m_iFEMModelID = modelID;
        spec.m_iGeometryID = geometryID;
        spec.m_iStateID = 1;
        return fem->GetGeometry(spec, geometry.Get(), nullptr);
    }
};

TEST(FEMInterfaceGeometry, NodeIDsBecomeIndicesInFirstUseOrder)
{
    GeometryCase c;
    c.script->meta = [](XJFRMetaData* meta) { AddGeometry(meta, 1, {-1}); };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 3, {10, 20, 30});
        // After type 2 and three nodes per element come the connectivity, the flag saying that it
        // holds node IDs, the node record index and the element IDs.
        AddElements(g, 2, 3, {30, 10, 20}, true, 0, {55});
        return true;
    };
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.Load(1));
    ASSERT_EQ(c.geometry->GetNumParts(), 1);
    const XJDataFEMPart* part = c.geometry->GetPart(0);
    EXPECT_EQ(part->GetID(), 0);
    EXPECT_EQ(part->GetInterfaceElementKey(), 0);
    EXPECT_EQ(part->GetInterfaceNodeKey(), 0);
    const XJNodes* nodes = part->GetNodes();
    ASSERT_EQ(nodes->GetNumNodes(), 3);
    // Part nodes are numbered as the connectivity meets them. ID 30 comes first and sits at record
    // position 2, then ID 10 at position 0 and ID 20 at position 1. The new connectivity is
    // therefore simply 0, 1, 2.
    const int sources[3] = {2, 0, 1}, ids[3] = {30, 10, 20};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(nodes->GetSourceIndex(i), sources[i]);
        EXPECT_EQ(nodes->GetID(i), ids[i]);
        // The test nodes have their record position as x coordinate, so x shows that the
        // coordinates were moved along with the IDs.
        EXPECT_EQ(nodes->GetCoordinates()[i].x, static_cast<float>(sources[i]));
        EXPECT_EQ(part->GetElements()->GetConnectivity()[i], i);
    }
    EXPECT_EQ(part->GetElements()->GetElementID(0), 55);
    EXPECT_EQ(part->GetElements()->GetGlobalIndex(0), 0);
}

// Part numbers come from the metadata, not from the parts that turn out to have elements. A
// property value without elements leaves a gap in the numbers instead of moving up the parts
// behind it.
TEST(FEMInterfaceGeometry, SplitGroupsAndPartNumbers)
{
    GeometryCase c;
    c.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 10, {-1});
        AddGeometry(meta, 20, {-1});
        AddGeometry(meta, 30, {-1, 0, -1});
        AddProperty(meta, 0, {7, 9, 11});
    };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 6, {});
        AddElements(g, 0, 2, {0, 1}, false);
        // Values 11, 7, 11, 42: no element has 9, and 42 names no part.
        XJFRElements* split = AddElements(g, 0, 2, {0, 1, 1, 2, 2, 3, 3, 4}, false, 0, {}, 1);
        const int values[4] = {11, 7, 11, 42};
        for (int i = 0; i < 4; ++i)
            split->SetUserPropertyValue(0, i, values[i]);
        AddElements(g, 0, 2, {4, 5}, false);
        return true;
    };
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.Load(30, 2));
    EXPECT_EQ(c.geometry->GetID(), 2);
    ASSERT_EQ(c.geometry->GetNumParts(), 4);
    // Group 0 is part 0, value 7 is part 1, value 11 is part 3 and the last group is part 4.
    // Number 2 belongs to value 9, which has no elements, so that part is left out. The element
    // with value 42 is in none of the parts.
    const int ids[4] = {2000000, 2000001, 2000003, 2000004};
    const int elements[4] = {1, 1, 2, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(c.geometry->GetPart(i)->GetID(), ids[i]);
        EXPECT_EQ(c.geometry->GetPart(i)->GetNumElements(), elements[i]);
    }
    // The two elements of value 11 keep their source positions 0 and 2.
    const XJDataFEMElements* eleven = c.geometry->GetPart(2)->GetElements();
    EXPECT_EQ(eleven->GetGlobalIndex(1), 2);
    // Parts of one record that share a node each get their own copy of it.
    EXPECT_EQ(c.geometry->GetPart(2)->GetNumNodes(), 4);
    // The record's elements are (0,1), (1,2), (2,3) and (3,4). Value 11 has the first and third,
    // so four nodes; value 7 has the second, whose first node is source node 1. Node 1 is thus in
    // both parts.
    EXPECT_EQ(c.geometry->GetPart(1)->GetNodes()->GetSourceIndex(0), 1);
    // Going back from a part ID to its group must undo the split: value 11 lies in group 1, the
    // part after it in group 2, and a number past the last part gives -1.
    EXPECT_EQ(c.fem->FindGroupIndex(2, 2000003), 1);
    EXPECT_EQ(c.fem->FindGroupIndex(2, 2000004), 2);
    EXPECT_EQ(c.fem->FindGroupIndex(2, 2000005), -1);
}

TEST(FEMInterfaceGeometry, ElementNodeSourcesOfAPartFollowTheRecord)
{
    GeometryCase c;
    c.script->elementNodeResults = true;
    c.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {0});
        AddProperty(meta, 0, {1, 2});
    };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 10, {});
        XJFRElements* quads =
            AddElements(g, 4, 4, {0, 1, 6, 5, 1, 2, 7, 6, 2, 3, 8, 7, 3, 4, 9, 8}, false, 0, {}, 1);
        const int values[4] = {2, 1, 2, 1};
        for (int i = 0; i < 4; ++i)
            quads->SetUserPropertyValue(0, i, values[i]);
        return true;
    };
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.Load(1));
    ASSERT_EQ(c.geometry->GetNumParts(), 2);
    const auto* elements =
        dynamic_cast<const XJDataFEMInterfaceElements*>(c.geometry->GetPart(0)->GetElements());
    ASSERT_NE(elements, nullptr);
    ASSERT_NE(elements->GetElementNodeSourceIndices(), nullptr);
    // Part 0 holds value 1, which elements 1 and 3 have. With four nodes each, their entries in
    // the record start at 4 and 12, so results stored per element node are read from 4 to 7 and 12
    // to 15.
    EXPECT_EQ(*elements->GetElementNodeSourceIndices(), Ints({4, 5, 6, 7, 12, 13, 14, 15}));
    // No result with mapping 4 or 5 was announced here, so no face indices are built. The next
    // test announces both and gets them.
    EXPECT_EQ(elements->GetElementFaceSourceIndices(), nullptr);
    std::unique_ptr<XJDataFEMElements> clone(elements->Clone());
    // The copy must keep the derived type, or the source indices would be lost. This check also
    // has to come before the static_cast below.
    ASSERT_NE(dynamic_cast<XJDataFEMInterfaceElements*>(clone.get()), nullptr);
    EXPECT_EQ(*static_cast<XJDataFEMInterfaceElements*>(clone.get())->GetElementNodeSourceIndices(),
              Ints({4, 5, 6, 7, 12, 13, 14, 15}));
}

TEST(FEMInterfaceGeometry, UnknownElementsAdvanceTheReaderNumbering)
{
    // Record: quad, a type-21 element spanning 5 connectivity entries with
    // 2 faces (the reader gives the node count of one face only), quad.
    GeometryCase c;
    c.script->elementNodeResults = true;
    c.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        AddResult(meta, 1, "F", 1, 1, 4);
        AddResult(meta, 2, "N", 1, 1, 5);
    };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        AddNodes(g, 8, {});
        XJFRElements* e = AddElements(g, 4, 4, {0, 1, 2, 3, 0, 1, 2, 3, 4, 4, 5, 6, 7}, false);
        e->m_iNumElements = 3; // the helper cut 13 entries into 3 quads
        // The middle element starts at entry 4 and the second quad at 9, which gives the span of
        // 5. The starts must be set by hand because the helper assumes four entries per element.
        e->SetElementStart(1, 4);
        e->SetElementStart(2, 9);
        e->SetTypes(new int[3]{4, 21, 4});
        // Face data is given only for the one element of type 21, so the arrays have a single
        // entry, not one for each element in the record.
        e->SetFaceCounts(new int[1]{2}, 1);
        e->SetFaceNodeCounts(new int[1]{3}, 1);
        return true;
    };
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.Load(1));
    const auto* elements =
        dynamic_cast<const XJDataFEMInterfaceElements*>(c.geometry->GetPart(0)->GetElements());
    ASSERT_NE(elements, nullptr);
    // The part's connectivity holds only the quads' nodes, not the span.
    EXPECT_EQ(elements->GetConnectivity().GetNumItems(), 8);
    // The first quad reads entries 0 to 3. The skipped element takes up 4 to 8, so the second quad
    // reads 9 to 12 and not 4 to 7.
    EXPECT_EQ(*elements->GetElementNodeSourceIndices(), Ints({0, 1, 2, 3, 9, 10, 11, 12}));
    // The quad's face and face node counts are taken from the element type table, so the expected
    // values follow that table.
    const int faces = XJElementTypeNumFaces(4);
    int faceNodes = 0;
    for (int f = 0; f < faces; ++f)
        faceNodes += XJElementTypeFaceNodeCount(4, f);
    XJIntArray expectedFaces, expectedFaceNodes;
    for (int f = 0; f < faces; ++f)
    {
        expectedFaces.Add(f);
    }
    for (int f = 0; f < faces; ++f)
        expectedFaces.Add(faces + 2 + f);
    for (int k = 0; k < faceNodes; ++k)
        expectedFaceNodes.Add(k);
    for (int k = 0; k < faceNodes; ++k)
        expectedFaceNodes.Add(faceNodes + 3 + k);
    ASSERT_NE(elements->GetElementFaceSourceIndices(), nullptr);
    EXPECT_EQ(*elements->GetElementFaceSourceIndices(), expectedFaces);
    ASSERT_NE(elements->GetElementFaceNodeSourceIndices(), nullptr);
    EXPECT_EQ(*elements->GetElementFaceNodeSourceIndices(), expectedFaceNodes);
}

TEST(FEMInterfaceGeometry, MergedNodesAndEmptyRecords)
{
    GeometryCase c;
    c.script->meta = [](XJFRMetaData* meta) { AddGeometry(meta, 1, {-1, -1}); };
    c.script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        XJFRNodes* nodes = AddNodes(g, 4, {});
        const float same[3] = {0, 0, 0};
        nodes->SetNode(3, same); // node 3 sits on node 0
        XJFRElements* e = AddElements(g, 2, 3, {0, 1, 3}, false);
        // Nodes at the same place are merged only in records that ask for it. Nodes 0 and 3 become
        // one, so the triangle is left with two nodes, and its first and third corners have the
        // same index.
        e->m_bMergeNodes = true;
        auto* empty = new XJFRElements();
        empty->m_iNodeRecordIndex = 0;
        g->m_apElements.Add(empty);
        return true;
    };
    ASSERT_TRUE(c.Open());
    ASSERT_TRUE(c.Load(1));
    ASSERT_EQ(c.geometry->GetNumParts(), 2);
    const XJDataFEMPart* merged = c.geometry->GetPart(0);
    EXPECT_EQ(merged->GetNumNodes(), 2);
    EXPECT_EQ(merged->GetElements()->GetConnectivity()[0],
              merged->GetElements()->GetConnectivity()[2]);
    // An empty record of an unsplit group still yields a part, with no elements and no nodes. An
    // empty record of a split group makes the load fail instead, as
    // SplitRecordWithoutElementsAndRepeatedLoad shows.
    EXPECT_EQ(c.geometry->GetPart(1)->GetNumElements(), 0);
    EXPECT_EQ(c.geometry->GetPart(1)->GetNumNodes(), 0);
}

TEST(FEMInterfaceGeometry, BadReaderGeometryIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(XJFRGeometry*)> build;
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unknown node ID",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {10, 20, 30});
             // No node has the ID 25, so the last corner cannot be converted.
             AddElements(g, 2, 3, {30, 10, 25}, true);
         },
         1400, "Unable to convert node IDs to indices"},
        {"IDs without node IDs",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             // The connectivity is declared to hold node IDs, but the node record has none to look
             // them up in.
             AddElements(g, 2, 3, {0, 1, 2}, true);
         },
         1400, "Unable to convert node IDs to indices"},
        {"index past the node record",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             // Three nodes allow the indices 0 to 2, so 3 is the first invalid one.
             AddElements(g, 2, 3, {0, 1, 3}, false);
         },
         1400, "Invalid element data in group 0: element 0"},
        {"type outside the table",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             AddElements(g, 2, 3, {0, 1, 2, 2, 1, 0}, false)->m_iCommonType = 40;
         },
         1400, "Invalid element data in group 0: element 0"},
        {"start past the connectivity",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             // Element 1 needs three entries from 4 on, that is 4 to 6, but the connectivity ends
             // at entry 5. The message therefore names element 1, not 0.
             AddElements(g, 2, 3, {0, 1, 2, 2, 1, 0}, false)->SetElementStart(1, 4);
         },
         1400, "Invalid element data in group 0: element 1"},
        {"more records than groups",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             AddElements(g, 2, 3, {0, 1, 2}, false);
             // The metadata gives model 1 a single group, and records are matched to groups by
             // position, so the second record has no group.
             AddElements(g, 2, 3, {0, 1, 2}, false);
         },
         1007, "Element group at index 1 does not exist"},
        {"missing node record",
         [](XJFRGeometry* g)
         {
             AddNodes(g, 3, {});
             AddElements(g, 2, 3, {0, 1, 2}, false, 5);
         },
         1007, "Node group at index 5 does not exist"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        GeometryCase c;
        c.script->meta = [](XJFRMetaData* meta) { AddGeometry(meta, 1, {-1}); };
        // Capturing k by reference is fine because the script is used only within this round of
        // the loop.
        c.script->geometry = [&k](const XJFRGeometryRequest&, XJFRGeometry* g)
        {
            k.build(g);
            return true;
        };
        ASSERT_TRUE(c.Open());
        EXPECT_FALSE(c.Load(1));
        XJError error = c.Error();
        EXPECT_EQ(error.GetCode(), k.code);
        EXPECT_STREQ(~error.GetText(), k.text);
    }
}

TEST(FEMInterfaceGeometry, SplitRecordWithoutElementsAndRepeatedLoad)
{
    GeometryCase c;
    c.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1});
        AddGeometry(meta, 2, {0});
        AddProperty(meta, 0, {1});
    };
    c.script->geometry = [](const XJFRGeometryRequest& request, XJFRGeometry* g)
    {
        AddNodes(g, 3, {});
        // The request carries the reader's geometry ID, so the callback can tell the unsplit model
        // 1 from the split model 2.
        if (request.m_iGeometryID == 1)
            AddElements(g, 2, 3, {0, 1, 2}, false);
        else
        {
            auto* empty = new XJFRElements();
            empty->m_iNodeRecordIndex = 0;
            g->m_apElements.Add(empty);
        }
        return true;
    };
    ASSERT_TRUE(c.Open());
    EXPECT_FALSE(c.Load(2, 1));
    XJError error = c.Error();
    EXPECT_EQ(error.GetCode(), 1002);
    // The text is searched for in the whole description, not compared with the error's own text,
    // as the allocation message need not be the outermost one.
    EXPECT_TRUE(
        std::string(~error.GetDescription(false, 5)).find("Error allocating part element array") !=
        std::string::npos);

    ASSERT_TRUE(c.Load(1));
    // Loading into a geometry that holds the part already: two parts, one ID.
    EXPECT_FALSE(c.Load(1));
    error = c.Error();
    EXPECT_EQ(error.GetCode(), 1400);
    EXPECT_STREQ(~error.GetText(), "Error adding part. There are two parts within one geometry "
                                   "with the same ID: 0. GeoID: 1");
    // The refused part was not added, so the geometry still holds just the one from the first
    // load.
    EXPECT_EQ(c.geometry->GetNumParts(), 1);
}

TEST(FEMInterfaceGeometry, RequestNamesTheGroupsOfTheParts)
{
    GeometryCase c;
    c.script->meta = [](XJFRMetaData* meta)
    {
        AddGeometry(meta, 1, {-1, 0, -1});
        AddProperty(meta, 0, {1, 2});
    };
    ASSERT_TRUE(c.Open());
    XJFEMGeometrySpec spec;
    spec.m_iFEMModelID = 1;
    spec.m_iGeometryID = 0;
    // Part 0 is group 0, parts 1 and 2 are the two values of group 1, and part 3 is group 2. The
    // parts 3, 2 and 0 thus give groups 2, 1 and 0, and the unknown 77 gives -1. The request holds
    // them in ascending order.
    XJIntArray parts = Ints({3, 2, 0, 77});
    spec.SetPartIDs(&parts);
    XJFRGeometryRequest request;
    c.fem->CreateGeometryRequest(spec, &request);
    ASSERT_NE(request.GetGroupIndices(), nullptr);
    EXPECT_EQ(*request.GetGroupIndices(), Ints({-1, 0, 1, 2}));
    // The spec names engine geometry 0, but the request to the reader carries the reader's own ID,
    // 1.
    EXPECT_EQ(request.m_iGeometryID, 1);
}
} // namespace

} // namespace test_fem_interface
