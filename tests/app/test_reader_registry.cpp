// The readers the application registers at start-up: their order and ids,
// which reader a file goes to, and the file dialogs' filter text.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGDataManager.h"
#include "NGDatabase.h"
#include "NGGlobals.h"
#include "NGReaderRegistry.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOStringArray.h"
#include "XJOXJFInterface.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxXmlDocument.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <string>
#include <vector>

namespace test_reader_registry
{

std::vector<int> RegisteredIDs()
{
    std::vector<int> ids;
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
        ids.push_back(directory->GetInterface(i)->GetKindID());
    return ids;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos;
         start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

const std::vector<int> kOrder = {1,    2,    1001, 1002, 1012, 1013, 1003, 1019, 1004, 1006, 1011,
                                 1014, 1015, 1017, 1007, 1016, 1008, 1009, 101,  102,  103,  107};

TEST(ReaderRegistry, ReadersStandInTheirOrder)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    EXPECT_EQ(RegisteredIDs(), kOrder);

    // Registering again starts from an empty directory.
    ASSERT_TRUE(app_test_env::App()->RegisterInterfaces());
    EXPECT_EQ(RegisteredIDs(), kOrder);

    // A kind registered already is refused.
    XJDataInterface* again = new XJDataXJFInterface(nullptr);
    EXPECT_FALSE(NGGetDataManager()->GetInterfaceDirectory()->AddInterface(again));
    delete again;
}

TEST(ReaderRegistry, FilesGoToTheirReaders)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    const struct
    {
        std::string path;
        int kind;
    } cases[] = {{corvex_test::ExamplePath("two_solids.stl"), 103},
                 {corvex_test::ExamplePath("plate.xjf"), 1}};
    for (const auto& row : cases)
    {
        XJStringArray names;
        names.Add(row.path.c_str());
        EXPECT_EQ(directory->FindInterfaceType(names), row.kind) << row.path;
    }
    NGDataManager* data = dynamic_cast<NGDataManager*>(NGGetDataManager());
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->HasMultipleStates());
    EXPECT_FALSE(data->HasPlots());
    XJStringArray stl;
    stl.Add(corvex_test::ExamplePath("two_solids.stl").c_str());
    XJDatabase* solids = NGGetDataManager()->OpenDatabase(0, stl, nullptr);
    ASSERT_NE(solids, nullptr);
    EXPECT_NE(dynamic_cast<NGDatabase*>(solids), nullptr);
    EXPECT_NE(dynamic_cast<NGDataManager*>(NGGetDataManager()), nullptr);

    // A list of one result keeps its name and writes no source name.
    XJStringArray plate;
    plate.Add(corvex_test::ExamplePath("plate.xjf").c_str());
    XJDatabase* database = NGGetDataManager()->OpenDatabase(0, plate, nullptr);
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(database->GetMetaData()->m_apScalarInfo.GetNumItems(), 1);
    EXPECT_TRUE(database->GetMetaData()->m_apScalarInfo[0]->m_sOrigName.IsEmpty());
    // The plate has four load steps, the solids one state.
    EXPECT_TRUE(data->HasMultipleStates());
    EXPECT_FALSE(data->HasPlots());

    // Bulk data is offered "*.dat" files before the mesh reader.
    const auto bulk = std::find(kOrder.begin(), kOrder.end(), 1006);
    const auto mesh = std::find(kOrder.begin(), kOrder.end(), 1011);
    EXPECT_LT(bulk, mesh);
    int n = 0;
    const NGReaderEntry* entries = NGGetReaderEntries(&n);
    ASSERT_EQ(n, 18);
    EXPECT_STREQ(entries[9].masks, "*.dat;*.bdf");
    EXPECT_STREQ(entries[10].masks, "*.cas;*.dat");

    // The stand-ins accept no file, even one with their mask.
    NGPlaceholderReader reader("Femap", "Femap File", "*.neu");
    XJStringArray neu;
    neu.Add("model.neu");
    EXPECT_FALSE(reader.IsKnownDatabaseType(neu));
}

TEST(ReaderRegistry, FilterTextListsEveryReader)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    const std::string filters = ~app_test_env::App()->GetFileFilters();
    const std::vector<std::string> entries = Split(filters, ";;");
    ASSERT_EQ(entries.size(), 24u) << filters;
    EXPECT_EQ(entries[0].rfind("All Supported Files (*.xjf *.xjfx *.op2 *.fil", 0), 0u)
        << entries[0];
    EXPECT_EQ(entries[0].find("*.*"), std::string::npos) << entries[0];
    EXPECT_EQ(entries[0].find(';'), std::string::npos);
    EXPECT_EQ(entries[7], "ANSYS Binary Result File (*.rst *.rth *.rfl)");
    EXPECT_EQ(entries[17], "Radioss ModAnim File (*.*)");
    EXPECT_EQ(entries[21], "STL File (*.stl *.sla)");
    EXPECT_EQ(entries[23], "All Files (*.*)");
}

} // namespace test_reader_registry

TEST(ReaderRegistry, XJFxArchivesGoToTheSecondInterface)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    corvex_test::TempFolder temp("registry_xjfx");
    const std::string path = temp.Path("model.xjfx");
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(path.c_str(), 2));
        XJFxXmlDocument main(true);
        ASSERT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        ASSERT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
        ASSERT_TRUE(access.Close());
    }
    XJDataInterfaceDirectory* directory = NGGetDataManager()->GetInterfaceDirectory();
    XJStringArray names;
    names.Add(path.c_str());
    EXPECT_EQ(directory->FindInterfaceType(names), 2);
    XJDataInterface* prototype = directory->GetInterfaceByType(2);
    ASSERT_NE(dynamic_cast<XJDataXJFxInterface*>(prototype), nullptr);
    EXPECT_STREQ(~prototype->GetInterfaceInfo().m_sFileFilter, "*.xjfx");
    // The archive lists no database: the opening says so.
    XJDatabase* database = NGGetDataManager()->OpenDatabase(2, names, nullptr);
    EXPECT_EQ(database, nullptr);
}
