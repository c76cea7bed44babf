// A real ANSYS results file opened through the kit reader base into an
// engine database: its mesh, ids, coordinates and sets. Expected values come from the .expected.json beside
// each file (an independent reader; see tests/data/ansys/SOURCE.txt).
#include "NGVdmReader.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include "vdm_anslib.h"
#include "vdm_datafun.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_vdm_reader_ansys
{
// The folder is given with its trailing slash because the file name is appended to the result as
// it stands.
std::string DataPath(const char* file)
{
    return corvex_test::DataPath("ansys/") + file;
}

// The smallest front-end over the kit's ANSYS results library.
class AnsysReader : public NGVdmReader
{
  public:
    // The library handle lives as long as the reader. A null handle is let through here and makes
    // Init() return false.
    AnsysReader() : m_lib(vdm_ANSLibBegin()) {}
    ~AnsysReader() override
    {
        // The access layer reads through functions the library supplied, so it has to be closed
        // while the handle is still valid. The base destructor would run only after this body,
        // which is too late.
        Close();
        vdm_ANSLibEnd(m_lib);
    }
    XJFEMReader* CreateInstance() override { return new AnsysReader(); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        // Only the first name counts, and it must be longer than the extension itself: "a.rst"
        // passes, ".rst" does not. The length test also keeps size() - 4 from wrapping below zero.
        // The comparison is case-sensitive.
        return names.GetNumItems() > 0 && std::string(~names[0]).size() > 4 &&
               std::string(~names[0]).substr(std::string(~names[0]).size() - 4) == ".rst";
    }
    bool Init(const XJStringArray& names, XJProgress* progress) override
    {
        if (!m_lib || names.GetNumItems() < 1)
            return false;
        // The library has to fill the function table before Open(), because the access layer
        // reaches the file through that table.
        vdm_ANSLibDataFun(m_lib, m_access.GetDataFun());
        // A failed open hands the access layer's error to the reader, so callers can ask the
        // reader for it after Init() has returned.
        if (!m_access.Open(16, names[0]))
            return SetErrorFromObject(XJ_ERROR_LOCATION("AnsysReader::Init()"), m_access);
        return NGVdmReader::Init(names, progress);
    }

  private:
    vdm_ANSLib* m_lib;
};

TEST(VdmReaderAnsys, BeamModelIntoAnEngineDatabase)
{
    XJDataManager manager(nullptr);
    // OpenDatabase() below passes the same 1003, which leads the manager to this reader.
    ASSERT_TRUE(manager.GetInterfaceDirectory()->AddInterface(
        new XJDataFEMInterface(new AnsysReader(), 1003, nullptr)));
    XJStringArray names;
    names.Add(DataPath("beam_static_bc.rst").c_str());
    XJDatabase* db = manager.OpenDatabase(1003, names, nullptr);
    ASSERT_NE(db, nullptr);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    // -1 means not found yet. The state < 0 test keeps the first entry that is not a group; later
    // ones do not replace it.
    int state = -1;
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); i++)
        if (!meta->m_apStateInfo[i]->m_bGroup && state < 0)
            state = meta->m_apStateInfo[i]->m_iID;
    ASSERT_GE(state, 0);
    ASSERT_EQ(meta->m_apSetInfo.GetNumItems(), 3);

    XJDataStateLoadSpec request;
    ASSERT_TRUE(db->AddState(state, request, false, nullptr));
    const XJDataFEMModel* model = db->GetStateByID(state)->GetFEMModel(0);
    ASSERT_NE(model, nullptr);
    const XJDataFEMGeometry* geometry = model->GetGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->GetNumNodes(), 321);
    EXPECT_EQ(geometry->GetNumElements(), 40);

    // Node 161 at (1, 0.5, 4), found by id through the access layer of the
    // open database.
    XJDataFEMInterface* fem = dynamic_cast<XJDataFEMInterface*>(db->GetInterface());
    ASSERT_NE(fem, nullptr);
    NGVdmReader* reader = dynamic_cast<NGVdmReader*>(fem->GetReader());
    ASSERT_NE(reader, nullptr);
    NGVdmAccessLayer& layer = reader->GetAccessLayer();
    // Node indices count from one, so 1 is the lowest valid result and the array is read at
    // node161 - 1. Rows follow that index, not the node id.
    const int node161 = layer.GetNodeIndex(161);
    ASSERT_GE(node161, 1);
    XJVectorArray x;
    ASSERT_TRUE(layer.ReadArrayDataset("X.N", x));
    EXPECT_NEAR(x[node161 - 1].x, 1.0f, 1e-6);
    EXPECT_NEAR(x[node161 - 1].y, 0.5f, 1e-6);
    EXPECT_NEAR(x[node161 - 1].z, 4.0f, 1e-6);

    XJIntArray elementIDs;
    ASSERT_TRUE(reader->GetElementIds(elementIDs));
    ASSERT_EQ(elementIDs.GetNumItems(), 40);
    EXPECT_EQ(elementIDs[0], 1);
    EXPECT_EQ(elementIDs[39], 40);
    // The pointers taken from the database (model, geometry, reader, layer) must not be used after
    // this call.
    manager.RemoveAllDatabases();
}

// The copy into std::string makes == in FindResult() compare characters and not pointers.
std::string Text(const XJString& s)
{
    return std::string(~s);
}

// Returns the first result whose name matches exactly, or null. The result belongs to the meta
// data and is valid only while that lives.
const XJFRResultInfo* FindResult(const XJFRMetaData& meta, const char* name)
{
    for (int i = 0; i < meta.m_apResultInfo.GetNumItems(); i++)
        if (Text(meta.m_apResultInfo[i]->m_sName) == name)
            return meta.m_apResultInfo[i];
    return nullptr;
}

TEST(VdmReaderAnsys, ResultsCatalogued)
{
    // The reader is driven directly here, without a data manager or a database around it.
    AnsysReader reader;
    XJStringArray names;
    names.Add(DataPath("beam_static_bc.rst").c_str());
    ASSERT_TRUE(reader.Init(names, nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    // The displacement and stress the file holds are offered as results.
    const XJFRResultInfo* displacement = FindResult(meta, "Displacement");
    const XJFRResultInfo* stress = FindResult(meta, "Stress");
    ASSERT_NE(displacement, nullptr);
    ASSERT_NE(stress, nullptr);
    EXPECT_EQ(displacement->m_iKind, 3);   // vector
    EXPECT_EQ(displacement->m_iMapping, 1); // at the nodes
    EXPECT_EQ(stress->m_iKind, 4);          // stress tensor
    EXPECT_EQ(stress->m_iMapping, 3);       // at the element nodes
    EXPECT_EQ(stress->m_iNumComponents, 6);
    int state = -1;
    for (int i = 0; i < meta.m_apStateInfo.GetNumItems(); i++)
        if (!meta.m_apStateInfo[i]->m_bGroup)
            state = meta.m_apStateInfo[i]->m_iID;
    ASSERT_GE(state, 0);

    // Node 162 of the one set.
    XJFRQueryRequest query;
    query.m_aiStateIDs.Add(state);
    query.m_aiResultIDs.Add(displacement->m_iID);
    ASSERT_TRUE(query.GetItems().Allocate(1));
    // With m_bIDs set below, 162 is taken as a node id and not as a position in the list.
    query.GetItems().GetItem(0).m_iValue = 162;
    query.GetItems().m_bIDs = true;
    XJFRDataValueCollection values;
    ASSERT_TRUE(reader.QueryResult(query, &values, nullptr));
    ASSERT_EQ(values.GetNumValues(), 1);
    // The literals are rounded to seven decimals, an error of at most 5e-8, which the tolerance of
    // 1e-7 covers.
    const float d162[3] = {-0.0069998f, 0.0060374f, 0.000525f};
    ASSERT_GE(values.GetValue(0)->m_afValues.GetNumItems(), 3);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(values.GetValue(0)->m_afValues[c], d162[c], 1e-7) << c;

    // Element 1 at its first node (node 1): the six stress components.
    XJFRQueryRequest squery;
    squery.m_aiStateIDs.Add(state);
    squery.m_aiResultIDs.Add(stress->m_iID);
    ASSERT_TRUE(squery.GetItems().Allocate(1));
    squery.GetItems().GetItem(0).m_iValue = 1;
    // Stress is stored per element node, so the item needs both the element id and the node's
    // place within the element, counted from zero.
    squery.GetItems().GetItem(0).m_uSubIndex = 0;
    squery.GetItems().m_bIDs = true;
    XJFRDataValueCollection svalues;
    ASSERT_TRUE(reader.QueryResult(squery, &svalues, nullptr));
    ASSERT_EQ(svalues.GetNumValues(), 1);
    ASSERT_EQ(svalues.GetValue(0)->m_afValues.GetNumItems(), 6);
    const float s1[6] = {946.2576904f, -217.9323883f, 2100.4421387f,
                         -26.9149132f, 1060.9842529f, -870.8441772f};
    // Near 2100 neighbouring floats lie about 0.00024 apart, so 1e-3 allows some four steps of
    // rounding.
    for (int c = 0; c < 6; c++)
        EXPECT_NEAR(svalues.GetValue(0)->m_afValues[c], s1[c], 1e-3) << c;
}

TEST(VdmReaderAnsys, NotAResultsFile)
{
    // Init() does not look at the extension, so the text file gets as far as being opened and
    // fails there.
    AnsysReader reader;
    XJStringArray names;
    names.Add(DataPath("beam_static_bc.rst.expected.json").c_str());
    EXPECT_FALSE(reader.Init(names, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1104);
}
} // namespace test_vdm_reader_ansys
