/*
 * Checks how XJDataManager turns file names into numbered databases. AddCreateDatabase picks a
 * reader kind and adds a database with a reader of that kind to the list; OpenDatabase also opens
 * the files through the reader. Manager swaps the registered readers for fakes and can refuse to
 * make databases, so that failures can be forced. After a refusal the tests check that the list is
 * unchanged, that the error code fits the cause, and that the live count of fakes is back where it
 * was, so no reader is left over.
 */
#include "XJODataImageManager.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_manager
{

namespace DataMgrTest
{
// Counts prototypes as well as the readers made for databases, so a test takes a reading first and
// compares later ones with it.
int g_liveInterfaces = 0;

// Accepts files ending with its suffix; opening a name containing "broken"
// fails with a file-open error.
class FakeInterface : public XJDataInterface
{
  public:
    FakeInterface(int kind, const char* suffix, XJCorvexAPIInstance* instance = nullptr)
        : XJDataInterface(kind, instance), m_suffix(suffix)
    {
        ++g_liveInterfaces;
    }
    ~FakeInterface() override { --g_liveInterfaces; }

    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Fake", "Fake File", ("*" + m_suffix).c_str());
    }
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override
    {
        if (fileNames.GetNumItems() == 0)
            return false;
        const std::string name = ~fileNames[0];
        return name.size() >= m_suffix.size() &&
               name.compare(name.size() - m_suffix.size(), m_suffix.size(), m_suffix) == 0;
    }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override
    {
        FakeInterface* copy = new FakeInterface(GetKindID(), m_suffix.c_str(), instance);
        copy->CopySettings(*this);
        return copy;
    }
    bool Open(const XJStringArray& fileNames, XJProgress*) override
    {
        m_opened = fileNames;
        // The first name alone decides. For "/m/broken.stl" the name becomes the error text with
        // code 1104, and the result of SetError is returned as the failure.
        if (fileNames.GetNumItems() > 0 && XJString(fileNames[0]).Contains("broken"))
            return SetError(XJ_ERROR_LOCATION("FakeInterface::Open"), 1104, "%s", ~fileNames[0]);
        return SetOpened();
    }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }

    XJStringArray m_opened;

  private:
    std::string m_suffix;
};

// A data manager with the fake kinds 103 (".stl") and, unless asked not
// to, 1001 (every file).
class Manager : public XJDataManager
{
  public:
    // A new manager already has the XJF reader registered, so the directory is emptied first. Kind
    // 103 must go in before 1001: the catch-all accepts every file, and the first accepting kind
    // wins.
    explicit Manager(bool catchAll = true) : XJDataManager(nullptr)
    {
        GetInterfaceDirectory()->RemoveAllInterfaces();
        GetInterfaceDirectory()->AddInterface(new FakeInterface(103, ".stl"));
        if (catchAll)
            GetInterfaceDirectory()->AddInterface(new FakeInterface(1001, ""));
    }
    // The manager gets its databases from this method, so returning null forces the failure that
    // RefusalsTable expects as code 1002.
    XJDatabase* CreateNewDatabase() override
    {
        return m_bRefuseDatabases ? nullptr : XJDataManager::CreateNewDatabase();
    }
    bool m_bRefuseDatabases = false;
};

std::vector<int> Numbers(const XJDataManager& m)
{
    // Kept in list order, not sorted, so a comparison checks the order of the databases as well as
    // their numbers.
    std::vector<int> numbers;
    for (int i = 0; i < m.GetDatabases().GetNumItems(); ++i)
        numbers.push_back(m.GetDatabases()[i]->GetID());
    return numbers;
}

std::vector<std::string> Names(const XJDataManager& m)
{
    std::vector<std::string> names;
    for (int i = 0; i < m.GetDatabases().GetNumItems(); ++i)
        names.push_back(~m.GetDatabases()[i]->GetName());
    return names;
}

XJStringArray Files(std::initializer_list<const char*> names)
{
    XJStringArray a;
    for (const char* n : names)
        a.Add(n);
    return a;
}
} // namespace DataMgrTest

using namespace DataMgrTest;

TEST(DataMgr, FreshManagerHasXJFAndNoDatabases)
{
    // A plain XJDataManager, because the constructor of Manager removes the XJF reader looked for
    // here.
    XJDataManager manager(nullptr);
    ASSERT_NE(manager.GetInterfaceDirectory(), nullptr);
    ASSERT_NE(manager.GetImageManager(), nullptr);
    EXPECT_EQ(manager.GetInterfaceDirectory()->GetNumInterfaces(), 1);
    const XJDataInterface* xjf = manager.GetInterfaceDirectory()->GetInterfaceByType(1);
    ASSERT_NE(xjf, nullptr);
    EXPECT_STREQ(~xjf->GetInterfaceInfo().m_sKindName, "XJF");
    EXPECT_TRUE(manager.GetFreeUnusedStates());
    EXPECT_TRUE(manager.GetFreeUnusedResults());
    EXPECT_EQ(manager.GetDatabases().GetNumItems(), 0);
    EXPECT_STREQ(manager.GetClassName(), "XJDataManager");
}

TEST(DataMgr, SameFileGetsNumberedNames)
{
    Manager manager;
    // -1 asks for an automatic number and 0 for detecting the kind from the file name. The
    // database name is the last part of the path, with a counter added from the second use on.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager.AddCreateDatabase(XJString("/data/run/f.stl"), -1, 0), nullptr);
    EXPECT_EQ(Names(manager), std::vector<std::string>({"f.stl", "f.stl (2)", "f.stl (3)"}));
    EXPECT_EQ(Numbers(manager), std::vector<int>({1, 2, 3}));

    const XJDatabase* db = manager.GetDatabases()[0];
    EXPECT_EQ(db->GetDataManager(), &manager);
    ASSERT_NE(db->GetInterface(), nullptr);
    EXPECT_EQ(db->GetInterface()->GetKindID(), 103);
    // AddCreateDatabase attaches a reader but does not open it; that is left to OpenDatabase or
    // the database's own Open.
    EXPECT_FALSE(db->IsOpen());
    ASSERT_EQ(db->GetFileNames().GetNumItems(), 1);
    EXPECT_STREQ(~db->GetFileNames()[0], "/data/run/f.stl");
}

TEST(DataMgr, AutomaticNumbersAfterRemovals)
{
    Manager manager;
    for (int i = 0; i < 3; ++i)
        manager.AddCreateDatabase(XJString("a.stl"), -1, 0);
    // 2 becomes free, yet the next number is 4: automatic numbers go on from the last one instead
    // of filling gaps.
    EXPECT_TRUE(manager.GetDatabases().RemoveByID(2));
    manager.AddCreateDatabase(XJString("a.stl"), -1, 0);
    EXPECT_EQ(Numbers(manager), std::vector<int>({1, 3, 4}));

    // With 1 and 3 gone as well, the list holds only 4, and the next number is 5, not one of the
    // freed ones.
    manager.GetDatabases().RemoveByID(1);
    manager.GetDatabases().RemoveByID(3);
    manager.AddCreateDatabase(XJString("a.stl"), -1, 0);
    EXPECT_EQ(Numbers(manager), std::vector<int>({4, 5}));
}

TEST(DataMgr, TakenNextNumberFallsBackToTheLowestFree)
{
    Manager manager;
    ASSERT_NE(manager.AddCreateDatabase(XJString("a.stl"), 1, 0), nullptr);
    ASSERT_NE(manager.AddCreateDatabase(XJString("a.stl"), -1, 0), nullptr);
    ASSERT_NE(manager.AddCreateDatabase(XJString("a.stl"), -1, 0), nullptr);
    // 1 was taken by hand, so the search from 0 gives 0; then 0 + 1 = 1 is
    // taken again and 2 is the lowest free.
    EXPECT_EQ(Numbers(manager), std::vector<int>({1, 0, 2}));
}

TEST(DataMgr, ExplicitNumbers)
{
    Manager manager;
    ASSERT_NE(manager.AddCreateDatabase(XJString("a.stl"), 7, 0), nullptr);
    // An explicit number leaves the automatic sequence where it was.
    ASSERT_NE(manager.AddCreateDatabase(XJString("b.stl"), -1, 0), nullptr);
    EXPECT_EQ(Numbers(manager), std::vector<int>({7, 1}));

    // Read before the refused call: number 7 is in use, so the call fails with 1004 and must not
    // leave a reader alive.
    const int live = g_liveInterfaces;
    EXPECT_EQ(manager.AddCreateDatabase(XJString("c.stl"), 7, 0), nullptr);
    EXPECT_EQ(manager.GetErrorCode(true), 1004);
    EXPECT_EQ(Numbers(manager), std::vector<int>({7, 1}));
    EXPECT_EQ(g_liveInterfaces, live);
}

TEST(DataMgr, RefusalsTable)
{
    struct Case
    {
        const char* label;
        std::vector<const char*> files;
        // 0 means detect from the files, and failed detection gives 1302. Another value names the
        // kind directly, so the unregistered 4444 gives 1301.
        int type;
        bool refuseDatabases;
        int code;
    } cases[] = {
        {"no files to detect from", {}, 0, false, 1302},
        {"no kind accepts the file", {"model.xjf"}, 0, false, 1302},
        {"kind not registered", {"a.stl"}, 4444, false, 1301},
        {"no database made", {"a.stl"}, 0, true, 1002},
    };
    for (const Case& c : cases)
    {
        // Without the catch-all, ".stl" is the one suffix accepted, so "model.xjf" finds no
        // reader. A new manager per case keeps an earlier error from being read again.
        Manager manager(false);
        manager.m_bRefuseDatabases = c.refuseDatabases;
        XJStringArray files;
        for (const char* f : c.files)
            files.Add(f);
        const int live = g_liveInterfaces;
        EXPECT_EQ(manager.AddCreateDatabase(files, -1, c.type), nullptr) << c.label;
        EXPECT_EQ(manager.GetErrorCode(), c.code) << c.label;
        EXPECT_EQ(manager.GetDatabases().GetNumItems(), 0) << c.label;
        // This holds for the last case too, where a kind accepts the file and the failure comes
        // later, at the database.
        EXPECT_EQ(g_liveInterfaces, live) << c.label;
    }
}

TEST(DataMgr, FirstAcceptingKindReadsTheFile)
{
    Manager manager;
    EXPECT_EQ(manager.FindInterfaceKindForFile(XJString("x.stl")), 103);
    EXPECT_EQ(manager.FindInterfaceKindForFile(XJString("x.op2")), 1001);
    EXPECT_EQ(manager.FindInterfaceKind(XJStringArray()), 0);
    XJDatabase* db = manager.AddCreateDatabase(XJString("x.op2"), -1, 0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetInterface()->GetKindID(), 1001);
    // A kind given by the caller is used without asking it.
    db = manager.AddCreateDatabase(XJString("y.op2"), -1, 103);
    ASSERT_NE(db, nullptr);
    // Kind 103 would have declined this suffix had it been asked.
    EXPECT_EQ(db->GetInterface()->GetKindID(), 103);
}

TEST(DataMgr, OpenDatabaseOpensThroughTheInterface)
{
    Manager manager;
    XJDatabase* db = manager.OpenDatabase(0, Files({"/m/a.stl", "/m/a.res"}), nullptr);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->IsOpen());
    // The cast holds because Manager registers nothing but FakeInterface readers, whose
    // CreateInstance makes the same class.
    const FakeInterface* fake = static_cast<const FakeInterface*>(db->GetInterface());
    ASSERT_EQ(fake->m_opened.GetNumItems(), 2);
    EXPECT_STREQ(~fake->m_opened[1], "/m/a.res");
    EXPECT_EQ(manager.OpenFile(0, XJString("b.stl"), nullptr)->GetID(), 2);
}

TEST(DataMgr, FailedOpenLeavesTheListAndPassesTheErrorOn)
{
    Manager manager;
    ASSERT_NE(manager.OpenDatabase(0, Files({"good.stl"}), nullptr), nullptr);
    // Includes the reader of good.stl, so an equal count after the failure means that the failed
    // database took its reader with it.
    const int live = g_liveInterfaces;
    EXPECT_EQ(manager.OpenDatabase(0, Files({"/m/broken.stl"}), nullptr), nullptr);
    EXPECT_EQ(Names(manager), std::vector<std::string>({"good.stl"}));
    EXPECT_EQ(g_liveInterfaces, live);

    XJError error;
    ASSERT_TRUE(manager.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 1104);
    // The chain ends at the interface's own report.
    const XJError* cause = &error;
    // Each report links to the one before it. The newest carries code 1104 as well, so the text is
    // what identifies the oldest: it holds the file name set by FakeInterface::Open.
    while (cause->GetEarlier())
        cause = cause->GetEarlier();
    EXPECT_STREQ(~cause->GetText(), "/m/broken.stl");
    EXPECT_EQ(cause->GetCode(), 1104);
}

TEST(DataMgr, DatabaseFindsItsInterfaceThroughTheManager)
{
    Manager manager;
    // Declared after the manager so that it is destroyed first, since it is given a pointer to it.
    // The test does not add it to the manager's list; SetDataManager alone lets it find a reader.
    XJDatabase db;
    db.SetDataManager(&manager);
    EXPECT_FALSE(db.Open(nullptr));
    EXPECT_EQ(db.GetErrorCode(true), 1302);

    db.SetFileName(XJString("p.stl"));
    ASSERT_TRUE(db.Open(nullptr));
    ASSERT_NE(db.GetInterface(), nullptr);
    EXPECT_EQ(db.GetInterface()->GetKindID(), 103);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
}

TEST(DataMgr, RemoveAllDatabasesAlsoForgetsImages)
{
    Manager manager;
    manager.AddCreateDatabase(XJString("a.stl"), -1, 0);
    XJRGBImage* image = new XJRGBImage;
    ASSERT_EQ(manager.GetImageManager()->AddImage(image), 0);
    const int live = g_liveInterfaces;
    manager.RemoveAllDatabases();
    EXPECT_EQ(manager.GetDatabases().GetNumItems(), 0);
    EXPECT_EQ(manager.GetImageManager()->GetNumImages(), 0);
    // Two prototypes and one database reader were alive; the prototypes stay registered and just
    // the reader goes.
    EXPECT_EQ(g_liveInterfaces, live - 1);
}

} // namespace test_data_manager
