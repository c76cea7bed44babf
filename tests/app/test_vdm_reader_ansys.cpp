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

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace test_vdm_reader_ansys
{
std::string DataPath(const char* file)
{
    const char* dir = std::getenv("CORVEX_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/ansys/" + file;
}

// The smallest front-end over the kit's ANSYS results library.
class AnsysReader : public NGVdmReader
{
  public:
    AnsysReader() : m_lib(vdm_ANSLibBegin()) {}
    ~AnsysReader() override
    {
        Close();
        vdm_ANSLibEnd(m_lib);
    }
    XJFEMReader* CreateInstance() override { return new AnsysReader(); }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        return names.GetNumItems() > 0 && std::string(~names[0]).size() > 4 &&
               std::string(~names[0]).substr(std::string(~names[0]).size() - 4) == ".rst";
    }
    bool Init(const XJStringArray& names, XJProgress* progress) override
    {
        if (!m_lib || names.GetNumItems() < 1)
            return false;
        vdm_ANSLibDataFun(m_lib, m_access.GetDataFun());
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
    ASSERT_TRUE(manager.GetInterfaceDirectory()->AddInterface(
        new XJDataFEMInterface(new AnsysReader(), 1003, nullptr)));
    XJStringArray names;
    names.Add(DataPath("beam_static_bc.rst").c_str());
    XJDatabase* db = manager.OpenDatabase(1003, names, nullptr);
    ASSERT_NE(db, nullptr);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    // One state; the kit's ANSYS library gives its result datasets no
    // "Contents", so the catalogue holds no results of this file.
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
    manager.RemoveAllDatabases();
}

TEST(VdmReaderAnsys, NotAResultsFile)
{
    AnsysReader reader;
    XJStringArray names;
    names.Add(DataPath("beam_static_bc.rst.expected.json").c_str());
    EXPECT_FALSE(reader.Init(names, nullptr));
    EXPECT_EQ(reader.GetErrorCode(), 1104);
}
} // namespace test_vdm_reader_ansys
