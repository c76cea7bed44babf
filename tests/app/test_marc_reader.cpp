// The MARC reader front-end over the own parser: recognition, the factory
// and its switches, the records it hands over, its errors, and a written
// post file opened through the engine's FEM interface into a database.
#include "app_test_env.h"

#include "NGCMGlobal.h"
#include "NGGlobals.h"
#include "NGMARCReader.h"
#include "NGMARCReaderVdm.h"
#include "NGReaderRegistry.h"
#include "NGVdmAccessLayer.h"

#include "../readers/MarcPostWriter.h"
#include "corvex_test_env.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOInfoHandler.h"
// test_vdm_access_layer.cpp, batched after this file, needs the vector
// arrays without including them.
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_marc_reader
{
using namespace marc_post_writer;

// The readers take a list of file names even where, as here, there is a single file.
XJStringArray Names(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

// Sets the three process-wide switches and puts them back off.
class Switches
{
  public:
    // Make one before the reader is created: the instance a factory call returns reflects the
    // switches at that moment.
    Switches(bool legacy, bool setParts, bool firstSet)
    {
        m_global.MarcUselegacyreader(legacy ? 1 : 0);
        m_global.MarcElementsetparts(setParts ? 1 : 0);
        m_global.MarcPrioritizefirstelementset(firstSet ? 1 : 0);
    }
    // Runs also when a failed assertion leaves the test early, so no switch leaks into later
    // tests. It sets zeros and not the former values, so a nested object would turn off the
    // switches of the outer one.
    ~Switches()
    {
        m_global.MarcElementsetparts(0);
        m_global.MarcPrioritizefirstelementset(0);
        m_global.MarcUselegacyreader(0);
    }

  private:
    NGCMGlobal m_global;
};

// Keeps every percentage and message in the order received, so a test can check both how many
// there were and what they said.
class Percents : public XJProgress
{
  public:
    void SetPercentImpl(int percent) override { shown.push_back(percent); }
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
    std::vector<int> shown;
    std::vector<std::string> messages;
};

class MarcReader : public ::testing::Test
{
  protected:
    // Writes the model in the given form and returns the path, ready for Names.
    std::string Write(const std::string& name, const Model& m, const Form& f = Form{})
    {
        const std::string path = m_dir.Path(name);
        // EXPECT and not ASSERT, because the fatal macros can only be used in functions that
        // return void.
        EXPECT_TRUE(WriteFile(path, Build(m, f)));
        return path;
    }
    // Google Test builds a new fixture for each test, so tests get a folder each and may use the
    // same file names.
    corvex_test::TempFolder m_dir{"marc_reader_"};
};

// The files named "absent" are never written, so a positive answer for them can only come from the
// extension, in either letter case.
TEST_F(MarcReader, InfoRecognitionAndFactory)
{
    NGMARCReader reader;
    XJFEMReaderInfo info;
    ASSERT_TRUE(reader.GetReaderInfo(&info));
    EXPECT_STREQ(~info.m_sName, "MARC");
    EXPECT_STREQ(~info.m_sShortName, "marc");
    EXPECT_STREQ(~info.m_sDescription, "MARC Post File");
    EXPECT_STREQ(~info.m_sFileFilter, "*.t16;*.t19");
    EXPECT_EQ(info.m_iNumber2, 9);

    // By name without opening, by content, and a plain file without the name.
    EXPECT_TRUE(reader.IsKnownDatabaseType(Names(m_dir.Path("absent.T16"))));
    EXPECT_TRUE(reader.IsKnownDatabaseType(Names(m_dir.Path("absent.t19"))));
    EXPECT_TRUE(reader.IsKnownDatabaseType(Names(Write("marked.post", SmallModel(1)))));
    // The same model as in marked.post under the same extension; only the form it is written in
    // makes the answer different.
    EXPECT_FALSE(reader.IsKnownDatabaseType(Names(Write("plain.post", SmallModel(1), Form{false, true, false, false}))));
    EXPECT_FALSE(reader.IsKnownDatabaseType(Names(m_dir.Path("absent.post"))));

    {
        // The braces end this object's life before the next switches are set; otherwise its
        // destructor would run later and clear them.
        Switches off(false, false, false);
        // With the legacy switch off the factory gives NGMARCReaderVdm, and with it on
        // NGMARCReader. The caller owns the instance, hence the unique_ptr.
        std::unique_ptr<XJFEMReader> kit(reader.CreateInstance());
        EXPECT_NE(dynamic_cast<NGMARCReaderVdm*>(kit.get()), nullptr);
    }
    {
        Switches on(true, true, true);
        std::unique_ptr<XJFEMReader> own(reader.CreateInstance());
        auto* marc = dynamic_cast<NGMARCReader*>(own.get());
        ASSERT_NE(marc, nullptr);
        // The two element set switches have to arrive in the instance itself as its own flags.
        EXPECT_TRUE(marc->m_bElementSetParts);
        EXPECT_TRUE(marc->m_bPrioritizeFirstElementSet);
    }
}

TEST_F(MarcReader, InitErrors)
{
    NGMARCReader reader;
    EXPECT_FALSE(reader.Init(Names(m_dir.Path("missing.t16")), nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1104);
    Model m = SmallModel(1);
    // The first revision beyond the supported range, which ends at 12.
    m.revision = 13;
    EXPECT_FALSE(reader.Init(Names(Write("r13.t16", m)), nullptr));
    // Asked with false, so the error record is still there for the text check below.
    EXPECT_EQ(reader.GetErrorCode(false), 1105);
    ASSERT_NE(reader.GetErrorRecord(), nullptr);
    EXPECT_STREQ(~reader.GetErrorRecord()->GetText(),
                 "MARC Post File revision 13 is not supported.\nSupported: Up to and including revision 12.");
    reader.GetErrorCode(true);
    // A failed Init must leave no file object behind.
    EXPECT_EQ(reader.GetFile(), nullptr);
    // This file exists but is no usable post file, so the code is 1105 and not the 1104 given for
    // the missing one.
    ASSERT_TRUE(WriteFile(m_dir.Path("short.t16"), std::string(100, '\x01')));
    EXPECT_FALSE(reader.Init(Names(m_dir.Path("short.t16")), nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1105);
}

TEST_F(MarcReader, GeometryWithoutElementsAndSetsWithoutIncrements)
{
    Model m = SmallModel(1);
    // Everything that refers to elements goes with them: their variables, the sets and the values
    // in the increment. The file is then consistent, and Init accepts it.
    m.elements.clear();
    m.elementVars.clear();
    m.sets.clear();
    m.increments[0].elementValues.clear();
    NGMARCReader reader;
    ASSERT_TRUE(reader.Init(Names(Write("noelements.t16", m)), nullptr));
    XJFRGeometryRequest g;
    g.m_iStateID = 1;
    XJFRGeometry geometry;
    // Only the geometry query fails; it reports 1006 and leaves the element list empty.
    EXPECT_FALSE(reader.GetGeometry(g, &geometry, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1006);
    EXPECT_EQ(geometry.m_apElements.GetNumItems(), 0);

    // Only the model header: the sets it lists are the ones that read.
    NGMARCReader header;
    XJFRSet set;
    // Asked before Init there is nothing to look in, which gives 1400, unlike the 1004 below for
    // an id that an opened file does not have.
    EXPECT_FALSE(header.GetSet(1, &set, nullptr));
    EXPECT_EQ(header.GetErrorCode(true), 1400);
    ASSERT_TRUE(header.Init(Names(Write("header.t16", SmallModel(0))), nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(header.GetMetaData(&meta, nullptr));
    EXPECT_EQ(meta.m_apStateInfo.GetNumItems(), 0);
    ASSERT_EQ(meta.m_apSetInfo.GetNumItems(), 2);
    EXPECT_STREQ(~meta.m_apSetInfo[1]->m_sName, "right");
    // The id is taken from the metadata, since a set's place in the list need not be its id.
    ASSERT_TRUE(header.GetSet(meta.m_apSetInfo[1]->m_iID, &set, nullptr));
    ASSERT_EQ(set.GetNumItems(), 1);
    EXPECT_EQ(set.GetItem(0).m_iValue, 2);
    EXPECT_FALSE(header.GetSet(9, &set, nullptr));
    EXPECT_EQ(header.GetErrorCode(true), 1004);
}

TEST_F(MarcReader, StatesGeometriesNamesAndProgress)
{
    Model m = SmallModel(4);
    // A new model at index 2, the third increment, makes the geometry change from state 3 on.
    m.increments[2].newModel = true;
    // Three nodal codes the reader has no name for; they come out numbered by appearance, 1 to 3,
    // and not by their codes.
    for (int code : {41, 42, 43})
        for (Increment& inc : m.increments)
            inc.nodal.push_back({code, 1, std::vector<float>(12, 1.0f)});
    NGMARCReader reader;
    Percents progress;
    ASSERT_TRUE(reader.Init(Names(Write("states.t16", m)), &progress));
    ASSERT_EQ(progress.messages.size(), 1u);
    EXPECT_EQ(progress.messages[0], "Scanning MARC Post File...");
    // One percentage for each of the four increments scanned.
    EXPECT_EQ(progress.shown.size(), 4u);
    reader.UpdateProgress(&progress, 100, "");
    // A request for 100 is shown as 99.
    EXPECT_EQ(progress.shown.back(), 99);

    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    EXPECT_STREQ(~meta.m_sAnalysisTitle, "marc test model");
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 4);
    // The key is the id of the state at which a geometry began: states 1 and 2 share key 1, states
    // 3 and 4 share key 3. The geometry id stays 1 throughout.
    const int geometry[4] = {1, 1, 3, 3};
    for (int i = 0; i < 4; ++i)
    {
        const XJFRStateInfo* s = meta.m_apStateInfo[i];
        EXPECT_EQ(s->m_iID, i + 1);
        // The times run 0.5, 1, 1.5, 2, and %g writes the whole ones without decimals, as in
        // "Time: 1".
        EXPECT_STREQ(~s->m_sName, ~XJString::Format("Time: %g", 0.5 * (i + 1)));
        XJIntArray ids, keys;
        ASSERT_TRUE(s->GetGeometries(&ids, &keys));
        EXPECT_EQ(ids[0], 1);
        EXPECT_EQ(keys[0], geometry[i]) << i;
    }
    std::vector<std::string> unknown;
    // rfind with position 0 can only match at the start of the name, so this is a prefix test.
    for (int i = 0; i < meta.m_apResultInfo.GetNumItems(); ++i)
        if (std::string(~meta.m_apResultInfo[i]->m_sName).rfind("UNKNOWN", 0) == 0)
            unknown.push_back(~meta.m_apResultInfo[i]->m_sName);
    EXPECT_EQ(unknown, (std::vector<std::string>{"UNKNOWN 1", "UNKNOWN 2", "UNKNOWN 3"}));
    ASSERT_GE(meta.m_apResultInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta.m_apResultInfo[0]->m_sName, "Displacement");
    EXPECT_EQ(meta.m_apResultInfo[0]->m_iKind, 3);
    ASSERT_EQ(meta.m_apSetInfo.GetNumItems(), 2);
    EXPECT_STREQ(~meta.m_apSetInfo[1]->m_sName, "right");
    EXPECT_EQ(meta.m_apSetInfo[1]->m_iType, 4);
    ASSERT_EQ(meta.m_apElementPropertyInfo.GetNumItems(), 1);
    EXPECT_EQ(meta.m_apElementPropertyInfo[0]->m_apNames.GetNumItems(), 3);
}

TEST_F(MarcReader, DieDisplacementsSetsAndUnofferedQueries)
{
    Model m = SmallModel(1);
    Die d;
    // One four-node die element, with ids from 100 up so that they do not collide with the model's
    // own.
    d.elements = {{100, 18, {101, 102, 103, 104}}};
    d.nodes = {{101, 1, 0, 0}, {102, 0, 1, 0}, {103, 1, 1, 0}, {104, 0, 0, 0}};
    // Moves the die by 1 along the first axis; the first component of its displacement block has
    // to show this.
    d.position[0] = 1.0f;
    m.dies = {d};
    NGMARCReader reader;
    ASSERT_TRUE(reader.Init(Names(Write("dies.t16", m)), nullptr));
    XJFRResultRequest request;
    request.m_iStateID = 1;
    request.m_iResultID = 1;
    XJFRDisplacements displacements;
    ASSERT_TRUE(reader.GetDisplacements(request, &displacements, nullptr));
    // Block 0 belongs to the model and block 1 to the die, with one vector for each of its four
    // nodes.
    ASSERT_EQ(displacements.m_apBlocks.GetNumItems(), 2);
    EXPECT_EQ(displacements.m_apBlocks[1]->m_iNumItems, 4);
    EXPECT_FLOAT_EQ(displacements.m_apBlocks[1]->m_pfVectors[0], 1.0f);
    XJFRResults results;
    ASSERT_TRUE(reader.GetResults(request, &results, nullptr));
    // Asked for as a plain result, the same quantity has a single block, without one for the die.
    EXPECT_EQ(results.m_apBlocks.GetNumItems(), 1);

    XJFRGeometryRequest g;
    g.m_iStateID = 1;
    XJFRGeometry geometry;
    ASSERT_TRUE(reader.GetGeometry(g, &geometry, nullptr));
    ASSERT_EQ(geometry.m_apNodes.GetNumItems(), 2);
    ASSERT_EQ(geometry.m_apElements.GetNumItems(), 2);
    // The die's elements must point at the die's own node record, index 1; with 0 they would be
    // joined to the model's nodes.
    EXPECT_EQ(geometry.m_apElements[1]->m_iNodeRecordIndex, 1);

    XJFRSet set;
    EXPECT_FALSE(reader.GetSet(9, &set, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1004);
    // The set object of the failed query is used again, so a failure must not spoil it for the
    // next one.
    ASSERT_TRUE(reader.GetSet(2, &set, nullptr));
    ASSERT_EQ(set.GetNumItems(), 1);
    EXPECT_EQ(set.GetItem(0).m_iValue, 2);
    EXPECT_TRUE(set.m_bIDs);

    XJFRVisibility visibility;
    EXPECT_FALSE(reader.GetVisibility(request, &visibility, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
    XJFRQueryRequest query;
    // The output pointer is null, so the query has to be refused before anything is written.
    EXPECT_FALSE(reader.QueryResult(query, nullptr, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
}

TEST_F(MarcReader, TheOwnReaderIsThePrototypeOfTheInterface)
{
    APP_TEST_REQUIRE_APP();
    // The managers must exist before the data manager is asked for, and live until the end of the
    // test.
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    XJDataFEMInterface* marc = nullptr;
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
        if (directory->GetInterface(i)->GetKindID() == 1016)
            marc = dynamic_cast<XJDataFEMInterface*>(directory->GetInterface(i));
    ASSERT_NE(marc, nullptr);
    EXPECT_NE(dynamic_cast<NGMARCReader*>(marc->GetReader()), nullptr);
    // A post file without block markers under another name is still found
    // by its extension.
    EXPECT_EQ(directory->FindInterfaceType(Names(Write("plain.t16", SmallModel(1), Form{false, true, false, false}))),
              1016);
}

// The data manager with only this reader registered.
struct Manager
{
    XJDataManager manager{nullptr};
    Manager()
    {
        // 1016 is the kind id under which the tests find this interface and open databases through
        // it.
        manager.GetInterfaceDirectory()->AddInterface(new XJDataFEMInterface(new NGMARCReader, 1016, nullptr));
    }
    // The body of the destructor runs before the member is destroyed, so the databases go while
    // the manager is still whole.
    ~Manager() { manager.RemoveAllDatabases(); }
};

TEST_F(MarcReader, PostFileLoadsIntoADatabase)
{
    // Stays on for both passes, because the reader is created during OpenDatabase. The element set
    // switch is what the part names checked below depend on.
    Switches on(true, true, false);
    for (const Form& f : {Form{false, true, false, true}, Form{true, false, false, false}})
    {
        // A new manager for each file, so the database of the first pass cannot answer for the
        // second.
        Manager mg;
        const XJStringArray names = Names(Write(f.formatted ? "db.t19" : "db.t16", SmallModel(2), f));
        ASSERT_EQ(mg.manager.GetInterfaceDirectory()->FindInterfaceType(names), 1016);
        XJDatabase* db = mg.manager.OpenDatabase(1016, names, nullptr);
        ASSERT_NE(db, nullptr);
        const XJDatabaseMetaData* meta = db->GetMetaData();
        ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 2);
        // The second state lies at 0.5 * 2 = 1.
        EXPECT_STREQ(~meta->m_apStateInfo[1]->m_sName, "Time: 1");
        const XJDataFEMGeometryInfo* geometry = meta->m_apFEMGeometryInfo[0];
        std::vector<std::string> parts;
        for (int i = 0; i < geometry->m_apPartInfo.GetNumItems(); ++i)
            parts.push_back(~geometry->m_apPartInfo[i]->m_sName);
        EXPECT_EQ(parts, (std::vector<std::string>{"Noname", "left", "right"}));
        XJDataStateLoadSpec load;
        // State 2 is loaded by its id first; the lookup that follows depends on it.
        ASSERT_TRUE(db->AddState(2, load, false, nullptr));
        XJDataState* state = db->GetStateByID(2);
        ASSERT_NE(state, nullptr);
        const XJDataFEMGeometry* g = state->GetFEMModel(0)->GetGeometry();
        ASSERT_NE(g, nullptr);
        int elements = 0;
        // Summed over all parts, the count also shows that no element is lost or doubled: one
        // placed in two parts would make it 3.
        for (int p = 0; p < g->GetNumParts(); ++p)
            elements += g->GetPart(p)->GetNumElements();
        EXPECT_EQ(elements, 2);
    }
}

// The files of the test-side writer are read by the kit's post-file reader
// as well: the two readers agree on the layout the writer follows.
TEST_F(MarcReader, TheKitReadsTheWritersFilesToo)
{
    // One increment is enough here, since only the node coordinates are compared.
    const Model m = SmallModel(1);
    for (const Form& f : {Form{false, true, false, true}, Form{false, false, false, true}})
    {
        SCOPED_TRACE(f.markers);
        NGMARCReaderVdm kit;
        // The error code is only fetched and printed when Init fails.
        ASSERT_TRUE(kit.Init(Names(Write(f.markers ? "kit_m.t16" : "kit_n.t16", m, f)), nullptr))
            << kit.GetErrorCode(true);
        NGVdmAccessLayer& layer = kit.GetAccessLayer();
        XJVectorArray xyz;
        ASSERT_TRUE(layer.ReadArrayDataset("X.N", xyz));
        ASSERT_EQ(xyz.GetNumItems(), 12);
        // The index counts from 1, so the array is read at last - 1, and the assertion below keeps
        // that from going negative.
        const int last = layer.GetNodeIndex(12);
        ASSERT_GE(last, 1);
        EXPECT_FLOAT_EQ(xyz[last - 1].x, 2.0f);
        EXPECT_FLOAT_EQ(xyz[last - 1].z, 1.0f);
    }
}

} // namespace test_marc_reader
