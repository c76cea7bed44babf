// A real d3plot family opened by the own reader through the engine's FEM
// interface into a database: states, parts by material, geometry.
#include "NGDynaReader.h"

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

#include <string>

namespace test_dyna_reader_database
{
// The data manager with only the own reader registered under id 1007.
struct Manager
{
    XJDataManager manager{nullptr};
    Manager()
    {
        manager.GetInterfaceDirectory()->AddInterface(
            new XJDataFEMInterface(new NGDynaReader, 1007, nullptr));
    }
    ~Manager() { manager.RemoveAllDatabases(); }
};

TEST(DynaReaderDatabase, RealFamilyLoadsIntoADatabase)
{
    Manager m;
    XJStringArray names;
    names.Add(corvex_test::DataPath("lsdyna/lasso_written_tube/d3plot").c_str());
    XJDatabase* db = m.manager.OpenDatabase(1007, names, nullptr);
    ASSERT_NE(db, nullptr);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 5);
    EXPECT_STREQ(~meta->m_apStateInfo[4]->m_sName, "Time: 0.001");
    ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 1);
    EXPECT_EQ(meta->m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems(), 2);
    XJDataStateLoadSpec load;
    ASSERT_TRUE(db->AddState(4, load, false, nullptr));
    const XJDataFEMGeometry* g = db->GetStateByID(4)->GetFEMModel(0)->GetGeometry();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNumParts(), 2);
    EXPECT_EQ(g->GetPart(0)->GetNumElements() + g->GetPart(1)->GetNumElements(), 72);
    EXPECT_EQ(g->GetPart(0)->GetNumElements(), 48);
}
} // namespace test_dyna_reader_database
