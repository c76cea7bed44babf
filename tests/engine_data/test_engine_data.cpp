// The data side of the engine on its own: this program links CorvexData and
// nothing of the display, so what it does here is what a program that only
// reads and computes models can do.
#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOError.h"
#include "XJOGlobals.h"
#include "XJOIFSReader.h"
#include "XJOStringArray.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_engine_data
{

namespace
{
// The data side never looks inside the X connection.
_XDisplay* FakeConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

XJStringArray OneFile(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

std::string ErrorText(XJErrorBase& object)
{
    XJError error;
    object.GetError(error, false);
    return ~error.GetDescription(false, -1);
}

std::vector<int> Kinds(const XJDataManager& manager)
{
    std::vector<int> kinds;
    const XJDataInterfaceDirectory* directory = manager.GetInterfaceDirectory();
    for (int i = 0; directory && i < directory->GetNumInterfaces(); ++i)
        kinds.push_back(directory->GetInterface(i)->GetKindID());
    return kinds;
}
} // namespace

// The global instance goes after each test.
class EngineData : public testing::Test
{
  protected:
    void TearDown() override { XJAPIExit(); }
};

// Without the display side an instance still starts: a data manager and an
// info handler, reached through the global accessors, and no display.
TEST_F(EngineData, InstanceStartsWithoutTheDisplay)
{
    XJCorvexAPIInstance* instance = XJAPIInitCorvexAPI(FakeConnection());
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsInitialised());
    ASSERT_NE(instance->GetDataManager(), nullptr);
    EXPECT_EQ(instance->GetDisplayManager(), nullptr);
    ASSERT_NE(instance->GetInfoHandler(), nullptr);
    EXPECT_EQ(XJAPIGetInstance(), instance);
    EXPECT_EQ(XJAPIGetDataManager(), instance->GetDataManager());
    EXPECT_EQ(XJAPIGetImageManager(), instance->GetDataManager()->GetImageManager());
    EXPECT_EQ(XJAPIGetDisplayManager(), nullptr);
    // A timer window is kept for a display that may come; nothing ticks.
    XJAPISetTimerWindow(0x2a00005ul);
    EXPECT_EQ(instance->GetTimerWindow(), 0x2a00005ul);
}

// The display's managers are reached through accessors the display side
// fills; a program without it links them and gets none.
TEST_F(EngineData, DisplayManagerAccessorsAnswerNullWithoutTheDisplay)
{
    ASSERT_NE(XJAPIInitCorvexAPI(FakeConnection()), nullptr);
    EXPECT_EQ(XJAPIGetViewManager(), nullptr);
    EXPECT_EQ(XJAPIGetFrameSetManager(), nullptr);
    EXPECT_EQ(XJAPIGetPlotManager(), nullptr);
}

// The X connection is still required, as with the display.
TEST_F(EngineData, InstanceWithoutConnectionFails)
{
    XJCorvexAPIInstance instance(1);
    EXPECT_FALSE(instance.Init(nullptr));
    EXPECT_FALSE(instance.IsInitialised());
    EXPECT_EQ(instance.GetDataManager(), nullptr);
    EXPECT_EQ(XJAPIInitCorvexAPI(nullptr), nullptr);
}

// XJF is read by a module this program does not link: the data manager
// offers the surface kinds it holds, and no XJF.
TEST_F(EngineData, DataManagerOffersOnlyTheKindsLinked)
{
    XJCorvexAPIInstance instance(1);
    XJDataManager* manager = XJNewDataManager(&instance);
    ASSERT_NE(manager, nullptr);
    instance.SetDataManager(manager);
    EXPECT_TRUE(Kinds(*manager).empty());
    EXPECT_FALSE(manager->GetInterfaceDirectory()->AddInterfaceFactory(1));
    ASSERT_TRUE(XJRegisterAllIFSInterfaces(&instance));
    EXPECT_EQ(Kinds(*manager), (std::vector<int>{101, 102, 103, 106, 107, 109}));
    EXPECT_EQ(manager->FindInterfaceKindForFile(corvex_test::ExamplePath("plate.xjf").c_str()), 0);
}

// A surface model opens through the data manager: the kind is found from
// the file, its geometry and node values read back, and the manager lets
// the database go again.
TEST_F(EngineData, SurfaceFileOpensThroughTheDataManager)
{
    XJCorvexAPIInstance instance(1);
    XJDataManager* manager = XJNewDataManager(&instance);
    instance.SetDataManager(manager);
    ASSERT_TRUE(XJRegisterAllIFSInterfaces(&instance));
    const std::string path = corvex_test::ExamplePath("two_solids.stl");
    const int kind = manager->FindInterfaceKindForFile(path.c_str());
    EXPECT_NE(kind, 0);
    XJDatabase* db = manager->OpenDatabase(kind, OneFile(path), nullptr);
    ASSERT_NE(db, nullptr) << ErrorText(*manager);
    EXPECT_EQ(manager->GetDatabases().GetNumItems(), 1);
    ASSERT_TRUE(db->AddState(1, XJDataStateLoadSpec(), false, nullptr)) << ErrorText(*db);
    const XJDataFEMGeometry* geometry = db->GetStateByID(1)->GetFEMModel(0)->GetGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 2);
    // The hull's corners span x 0..2, y 0..1, z -1..0 in the file.
    const XJDataFEMPart* hull = geometry->GetPart(0);
    ASSERT_GT(hull->GetNumNodes(), 0);
    const XJVector* nodes = hull->GetNodes()->GetCoordinates();
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < hull->GetNumNodes(); ++i)
    {
        const float xyz[3] = {nodes[i].x, nodes[i].y, nodes[i].z};
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], xyz[k]);
            high[k] = std::max(high[k], xyz[k]);
        }
    }
    EXPECT_FLOAT_EQ(low[0], 0.0f);
    EXPECT_FLOAT_EQ(high[0], 2.0f);
    EXPECT_FLOAT_EQ(low[1], 0.0f);
    EXPECT_FLOAT_EQ(high[1], 1.0f);
    EXPECT_FLOAT_EQ(low[2], -1.0f);
    EXPECT_FLOAT_EQ(high[2], 0.0f);
    manager->RemoveAllDatabases();
    EXPECT_EQ(manager->GetDatabases().GetNumItems(), 0);
}

// A file that is no model is refused with a message, and nothing is kept.
TEST_F(EngineData, UnknownFileIsRefused)
{
    XJCorvexAPIInstance instance(1);
    XJDataManager* manager = XJNewDataManager(&instance);
    instance.SetDataManager(manager);
    ASSERT_TRUE(XJRegisterAllIFSInterfaces(&instance));
    const std::string path = ::testing::TempDir() + "not_a_model.txt";
    {
        std::ofstream out(path);
        out << "nothing to see\n";
    }
    EXPECT_EQ(manager->OpenDatabase(0, OneFile(path), nullptr), nullptr);
    EXPECT_FALSE(ErrorText(*manager).empty());
    EXPECT_EQ(manager->GetDatabases().GetNumItems(), 0);
}

} // namespace test_engine_data
