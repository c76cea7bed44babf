// What a database opened through the data manager shows in its progress:
// the open of its file and then the steps of its metadata, in the one
// progress the open was given, for an XJF file, an XJFx archive and a
// solver file behind the FEM interface.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOInfoHandler.h"
#include "XJOXJFInterface.h"
#include "XJOXJFxInterface.h"
#include "XJOZipArchive.h"

#include "FEMTestReader.h"
#include "corvex_error_text.h"
#include "corvex_test_env.h"
#include "corvex_xjfx_strip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_open_progress
{

// Every percentage (of the whole scale) and message, in order.
class Recorder : public XJProgress
{
  public:
    void SetPercentImpl(int percent) override { events.push_back(std::to_string(percent)); }
    void SetMessageImpl(const XJString& text) override { events.push_back(~text); }
    std::vector<std::string> events;
};

// A solver reader that is half way through its file and its metadata once
// in each, so that the ranges the interface gives it show.
class HalfwayReader : public FEMTest::Reader
{
  public:
    explicit HalfwayReader(std::shared_ptr<FEMTest::Script> script)
        : FEMTest::Reader(script), m_script(script)
    {
    }
    XJFEMReader* CreateInstance() override { return new HalfwayReader(m_script); }
    bool Init(const XJStringArray& names, XJProgress* progress) override
    {
        XJProgress::SetPercent(progress, 50);
        return FEMTest::Reader::Init(names, progress);
    }
    bool GetMetaData(XJFRMetaData* meta, XJProgress* progress) override
    {
        XJProgress::SetPercent(progress, 50);
        return FEMTest::Reader::GetMetaData(meta, progress);
    }

  private:
    std::shared_ptr<FEMTest::Script> m_script;
};

// A data manager with the XJF, XJFx and test solver kinds.
class Manager : public XJDataManager
{
  public:
    Manager() : XJDataManager(nullptr)
    {
        auto script = std::make_shared<FEMTest::Script>();
        script->meta = [](XJFRMetaData* meta) { FEMTest::AddGeometry(meta, 1, {-1}); };
        XJDataInterfaceDirectory* directory = GetInterfaceDirectory();
        directory->RemoveAllInterfaces();
        EXPECT_TRUE(directory->AddInterface(new XJDataXJFInterface(nullptr)));
        EXPECT_TRUE(directory->AddInterface(new XJDataXJFxInterface(nullptr)));
        EXPECT_TRUE(directory->AddInterface(
            new XJDataFEMInterface(new HalfwayReader(script), 1001, nullptr)));
    }
};

std::vector<std::string> Opened(const std::string& path, int kind)
{
    Manager manager;
    Recorder progress;
    XJStringArray names;
    names.Add(path.c_str());
    XJDatabase* database = manager.OpenDatabase(0, names, &progress);
    EXPECT_NE(database, nullptr) << corvex_test::AllTexts(manager);
    if (database)
    {
        EXPECT_EQ(database->GetInterface()->GetKindID(), kind);
        EXPECT_GT(database->GetMetaData()->m_apFEMModelInfo.GetNumItems(), 0);
    }
    return progress.events;
}

std::string Joined(const std::vector<std::string>& events)
{
    std::string text;
    for (const std::string& e : events)
        text += (text.empty() ? "" : " | ") + e;
    return text;
}

TEST(OpenProgress, TheMetadataStepsFollowTheOpenInTheSameProgress)
{
    corvex_test::TempFolder folder("open-progress");
    XJRef<XJZipMemFile> strip = corvex_test::MakeXJFxStrip(40, "progress", false);
    ASSERT_TRUE(strip.Get());
    const std::string archive = folder.Path("strip.xjfx");
    ASSERT_TRUE(strip->WriteToFile(archive.c_str()));
    const std::string solverFile = folder.Path("model.fem");
    std::ofstream(solverFile) << "model\n";

    // The solver reader's halves land at 50 in the open's 10..90 and at 45
    // in the metadata's 10..80.
    EXPECT_EQ(Joined(Opened(solverFile, 1001)),
              "10 | 50 | 100 | 10 | 45 | 80 | 81 | 85 | 90 | 95 | 97 | 98 | 100");
    EXPECT_EQ(Joined(Opened(archive, 2)), "Opening XJFx file... | Parsing XJFx file... | XJFx "
                                          "file opened | 0 | 16 | 33 | 50 | 66 | 83 | 100");

    // An XJF file: the parse goes by the bytes read up to 100; its
    // metadata has no steps of its own to show.
    const std::vector<std::string> xjf = Opened(corvex_test::ExamplePath("plate.xjf"), 1);
    ASSERT_GE(xjf.size(), 5u) << Joined(xjf);
    EXPECT_EQ(xjf[0], "Opening XJF file...");
    EXPECT_EQ(xjf[1], "Parsing XJF file...");
    EXPECT_EQ(xjf[xjf.size() - 2], "100");
    EXPECT_EQ(xjf.back(), "XJF file opened");
    int last = -1;
    for (size_t i = 2; i + 1 < xjf.size(); ++i)
    {
        const int percent = std::atoi(xjf[i].c_str());
        EXPECT_EQ(xjf[i], std::to_string(percent)) << Joined(xjf);
        EXPECT_GT(percent, last) << Joined(xjf);
        last = percent;
    }
}

} // namespace test_open_progress
