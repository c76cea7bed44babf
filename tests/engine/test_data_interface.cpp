/*
 * Checks the reader base class XJDataInterface and the directory that holds one prototype per file
 * kind. FakeInterface accepts file names by suffix and counts its live objects, so a test can see
 * when the directory destroys a prototype. Prototypes go in through AddInterface, file names are
 * matched against them in the order they were added, and CreateInterface returns a new reader made
 * from the prototype of the requested kind. The live count is shared by the tests, so they compare
 * it with a reading taken earlier in the same test.
 */
#include "XJODataInterface.h"
#include "XJODataQuery.h"
#include "XJOXJFInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_data_interface
{

namespace DataIfTest
{
// The constructor of FakeInterface raises this and its destructor lowers it. Readers of other
// classes do not count.
int g_liveInterfaces = 0;

// Accepts the files whose first name ends with its suffix (every file for
// an empty suffix).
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
        // The kind number goes into the name, so kind 103 gives "Fake 103" and "Fake 103 File",
        // which lets the list tests tell entries apart.
        const std::string name = "Fake " + std::to_string(GetKindID());
        return XJDataInterfaceInfo(name.c_str(), (name + " File").c_str(),
                                   ("*" + m_suffix).c_str());
    }
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override
    {
        // Counted before the empty-list check, so the counter records each question the directory
        // asks, whatever the answer.
        ++m_asked;
        if (fileNames.GetNumItems() == 0)
            return false;
        const std::string name = ~fileNames[0];
        // The size test must come first: for a name shorter than the suffix the unsigned
        // subtraction would wrap round and compare would throw. For "b.stl" and ".stl" it compares
        // 4 characters from position 1; an empty suffix matches every name.
        return name.size() >= m_suffix.size() &&
               name.compare(name.size() - m_suffix.size(), m_suffix.size(), m_suffix) == 0;
    }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override
    {
        // The copy starts closed and with its own m_asked of 0; CopySettings then brings over the
        // base class settings, such as the node average switch. The caller owns the result.
        FakeInterface* copy = new FakeInterface(GetKindID(), m_suffix.c_str(), instance);
        copy->CopySettings(*this);
        return copy;
    }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }

    int m_asked = 0;

  private:
    std::string m_suffix;
};

XJStringArray Files(std::initializer_list<const char*> names)
{
    XJStringArray a;
    for (const char* n : names)
        a.Add(n);
    return a;
}

std::vector<int> Kinds(const XJDataInterfaceDirectory& d)
{
    std::vector<int> kinds;
    for (int i = 0; i < d.GetNumInterfaces(); ++i)
        kinds.push_back(d.GetInterface(i) ? d.GetInterface(i)->GetKindID() : 0);
    return kinds;
}
} // namespace DataIfTest

using namespace DataIfTest;

TEST(DataIf, FreshInterfaceRefusesEveryOptionalRequest)
{
    FakeInterface fake(1001, ".op2");
    // Requests the fake does not override get the base class's answer, which for an unsupported
    // request is false, 0, -1 or an empty value.
    XJDataInterface& i = fake;
    EXPECT_EQ(i.GetKindID(), 1001);
    EXPECT_FALSE(i.IsOpen());
    EXPECT_TRUE(i.GetComputeNodeAverages());
    EXPECT_FALSE(i.GetReloadOnSettingsChange());
    EXPECT_STREQ(i.GetClassName(), "XJDataInterface");
    EXPECT_EQ(i.GetResultTransform().IsEnabled(), 0);

    XJFEMGeometrySpec g;
    XJFEMResultSpec r;
    XJFEMSetSpec s;
    XJFEMQuerySpec q;
    // The base version does not pass the call on to Open, which would succeed here.
    EXPECT_FALSE(i.OpenWithFileType(Files({"a.op2"}), 1001, nullptr));
    EXPECT_FALSE(i.GetGeometry(g, nullptr, nullptr));
    EXPECT_FALSE(i.GetSets(s, nullptr, nullptr));
    EXPECT_FALSE(i.GetScalar(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetVector(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetDisplacement(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetVisibility(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetTensor(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetElementResult(r, nullptr, nullptr));
    EXPECT_FALSE(i.Query(q, nullptr, nullptr));
    EXPECT_FALSE(i.GetInitialGeometry(g, nullptr, nullptr));
    EXPECT_FALSE(i.GetLowResGeometry(g, nullptr, nullptr));
    EXPECT_FALSE(i.GetTransformations(r, nullptr, nullptr));
    EXPECT_FALSE(i.GetProperties(nullptr));
    EXPECT_FALSE(i.GetCutPlane(nullptr, nullptr, 1, 1, nullptr));
    EXPECT_FALSE(i.GetParticleTrace(nullptr, nullptr, 1, nullptr));
    EXPECT_EQ(i.GetNumPlots(), 0);
    EXPECT_EQ(i.GetPlotIndex(3), -1);
    EXPECT_TRUE(i.GetPlotName(0).IsEmpty());
    EXPECT_EQ(i.GetPlotVariableNames(0).GetNumItems(), 0);
    EXPECT_FALSE(i.GetPlotValues(0, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(i.OpenFileOnDisk());
    EXPECT_TRUE(i.CloseFileOnDisk());
    // A refused request is not an error: the refusals above must leave none behind.
    EXPECT_FALSE(i.HasError());
}

TEST(DataIf, CloseClearsTheOpenFlag)
{
    FakeInterface fake(101, ".stl");
    ASSERT_TRUE(fake.Open(Files({"a.stl"}), nullptr));
    EXPECT_TRUE(fake.IsOpen());
    EXPECT_TRUE(fake.Close());
    EXPECT_FALSE(fake.IsOpen());
}

TEST(DataIf, FirstRegisteredKindThatAcceptsWins)
{
    XJDataInterfaceDirectory directory(nullptr);
    // The directory takes over the prototypes it accepts, so they are made with new and not
    // deleted here. The raw pointers stay usable while the directory holds them.
    FakeInterface* stl = new FakeInterface(103, ".stl");
    FakeInterface* any = new FakeInterface(1001, "");
    ASSERT_TRUE(directory.AddInterface(stl));
    ASSERT_TRUE(directory.AddInterface(any));

    // The catch-all would accept both names, so getting 103 for the first shows that the order of
    // registration decides.
    EXPECT_EQ(directory.FindInterfaceType(Files({"/m/part.stl"})), 103);
    EXPECT_EQ(directory.FindInterfaceType(Files({"/m/part.op2"})), 1001);
    // The accepting kind ends the walk: later kinds are not asked.
    const int askedBefore = any->m_asked;
    directory.FindInterfaceType(Files({"b.stl"}));
    EXPECT_EQ(any->m_asked, askedBefore);
}

TEST(DataIf, DuplicateKindIsRefusedWhateverItsClass)
{
    XJDataInterfaceDirectory directory(nullptr);
    ASSERT_TRUE(directory.AddInterface(new FakeInterface(7, ".a")));
    // Lives on the stack because a refused interface stays with the caller; the directory must not
    // delete it.
    FakeInterface duplicate(7, ".b");
    EXPECT_FALSE(directory.AddInterface(&duplicate));
    XJDataXJFInterface xjf(nullptr);
    EXPECT_TRUE(directory.AddInterface(new XJDataXJFInterface(nullptr)));
    EXPECT_FALSE(directory.AddInterface(&xjf));
    EXPECT_EQ(Kinds(directory), std::vector<int>({7, 1}));
    EXPECT_FALSE(directory.AddInterface(nullptr));
}

TEST(DataIf, EngineFactoryKnowsOnlyXJF)
{
    XJDataInterfaceDirectory directory(nullptr);
    EXPECT_FALSE(directory.AddInterfaceFactory(2));
    EXPECT_EQ(directory.GetNumInterfaces(), 0);
    EXPECT_TRUE(directory.AddInterfaceFactory(1));
    const int live = g_liveInterfaces;
    // The refused second prototype is deleted, not leaked (the leak checker
    // would report it).
    EXPECT_FALSE(directory.AddInterfaceFactory(1));
    EXPECT_EQ(g_liveInterfaces, live);
    ASSERT_EQ(directory.GetNumInterfaces(), 1);
    const XJDataInterface* xjf = directory.GetInterfaceByType(1);
    ASSERT_NE(xjf, nullptr);
    const XJDataInterfaceInfo info = xjf->GetInterfaceInfo();
    EXPECT_STREQ(~info.m_sKindName, "XJF");
    EXPECT_STREQ(~info.m_sDescription, "XJF File");
    EXPECT_STREQ(~info.m_sFileFilter, "*.xjf");
}

TEST(DataIf, InstancesAreNewClosedAndTakeThePrototypeSettings)
{
    XJDataInterfaceDirectory directory(nullptr);
    FakeInterface* prototype = new FakeInterface(1003, ".rst");
    // Turned off because a fresh interface has it on; otherwise a setting lost on the way to the
    // instance would go unnoticed.
    prototype->SetComputeNodeAverages(false);
    ASSERT_TRUE(directory.AddInterface(prototype));

    XJDataInterface* instance = directory.CreateInterface(1003);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, prototype);
    EXPECT_EQ(instance->GetKindID(), 1003);
    EXPECT_FALSE(instance->IsOpen());
    EXPECT_FALSE(instance->GetComputeNodeAverages());
    // The directory does not keep the instance, so the caller must delete it.
    delete instance;

    EXPECT_EQ(directory.CreateInterface(4444), nullptr);
}

TEST(DataIf, RemovalKeepsTheOrderOfTheOthers)
{
    XJDataInterfaceDirectory directory(nullptr);
    directory.AddInterface(new FakeInterface(1, ".xjf"));
    directory.AddInterface(new FakeInterface(2, ".xjfx"));
    directory.AddInterface(new FakeInterface(1001, ".op2"));
    // Taken with all three prototypes alive: removing kind 2 gives live - 1, and clearing the rest
    // gives live - 3.
    const int live = g_liveInterfaces;
    EXPECT_TRUE(directory.RemoveInterface(2));
    EXPECT_EQ(g_liveInterfaces, live - 1);
    EXPECT_EQ(Kinds(directory), std::vector<int>({1, 1001}));
    EXPECT_FALSE(directory.RemoveInterface(2));

    EXPECT_TRUE(directory.RemoveAllInterfaces());
    EXPECT_EQ(directory.GetNumInterfaces(), 0);
    EXPECT_EQ(g_liveInterfaces, live - 3);
    EXPECT_EQ(directory.FindInterfaceType(Files({"a.xjf"})), 0);
    EXPECT_EQ(directory.CreateInterface(1), nullptr);
}

TEST(DataIf, DescriptionsAndMasksAppendInListOrder)
{
    XJDataInterfaceDirectory directory(nullptr);
    directory.AddInterface(new FakeInterface(103, ".stl"));
    directory.AddInterface(new FakeInterface(1001, ".op2"));
    XJStringArray names, masks;
    // An entry present beforehand shows that the call appends: the two descriptions land at 1 and
    // 2, while the masks start in an empty array.
    names.Add("kept");
    directory.GetFileTypeNames(&names);
    directory.GetFileMasks(&masks);
    ASSERT_EQ(names.GetNumItems(), 3);
    EXPECT_STREQ(~names[0], "kept");
    EXPECT_STREQ(~names[1], "Fake 103 File");
    EXPECT_STREQ(~names[2], "Fake 1001 File");
    ASSERT_EQ(masks.GetNumItems(), 2);
    EXPECT_STREQ(~masks[0], "*.stl");
    EXPECT_STREQ(~masks[1], "*.op2");
}

TEST(DataIf, XJFInterfaceRefusesToOpen)
{
    XJDataXJFInterface prototype(nullptr);
    EXPECT_EQ(prototype.GetKindID(), 1);
    // The reader declines even its own extension, so detection by file name does not select it.
    EXPECT_FALSE(prototype.IsKnownDatabaseType(Files({"model.xjf"})));
    prototype.SetComputeNodeAverages(false);
    XJDataInterface* instance = prototype.CreateInstance(nullptr);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->GetComputeNodeAverages());
    EXPECT_FALSE(instance->Open(Files({"model.xjf"}), nullptr));
    EXPECT_FALSE(instance->IsOpen());
    EXPECT_EQ(instance->GetErrorCode(), 1109);
    delete instance;
}

} // namespace test_data_interface
