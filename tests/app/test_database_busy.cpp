// Adding and reloading a database read under a busy operation: the reader
// is handed the main window's status bar as its progress, so a long read
// shows its figures there, its metadata's steps after its open, and the
// bar goes when the read ends.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGCommandHandler.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJOInfoHandler.h"
#include "XJQStatusBar.h"

#include "corvex_xjfx_strip.h"

#include <QFile>
#include <QMainWindow>
#include <QProgressBar>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace test_database_busy
{

// What the status bar showed while the reader was reading, once per open.
struct Read
{
    bool hadProgress = false;
    bool progressIsTheBar = false;
    bool barShown = false;
    int barValue = -1;
    QString message;
};

// Files ending ".busy": no model, only the reading.
class BusyInterface : public XJDataInterface
{
  public:
    explicit BusyInterface(std::shared_ptr<std::vector<Read>> reads)
        : XJDataInterface(1953, nullptr), m_reads(std::move(reads))
    {
    }
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Busy", "Busy test file", "*.busy");
    }
    bool IsKnownDatabaseType(const XJStringArray& names) override
    {
        return names.GetNumItems() > 0 && names[0].Find(".busy") >= 0;
    }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        return new BusyInterface(m_reads);
    }
    bool Open(const XJStringArray&, XJProgress* progress) override
    {
        XJProgress::SetPercent(progress, 40);
        XJProgress::Message(progress, "Reading %d", 40);
        Read read;
        XJQStatusBar* bar = XJQGetStatusBar();
        read.hadProgress = progress != nullptr;
        read.progressIsTheBar = bar && progress == static_cast<XJProgress*>(bar);
        if (bar)
        {
            read.barShown = !bar->GetProgressBar()->isHidden();
            read.barValue = bar->GetProgressBar()->value();
            read.message = bar->currentMessage();
        }
        m_reads->push_back(read);
        return SetOpened();
    }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }

  private:
    std::shared_ptr<std::vector<Read>> m_reads;
};

class DatabaseBusy : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        m_bar = new XJQStatusBar(&m_window, "statusBar");
        m_window.setStatusBar(m_bar);
        app_test_env::App()->setMainWidget(&m_window);
    }
    void TearDown() override
    {
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        CommandTest::TearDown();
    }

    corvex_test::TempFolder m_folder{"busy"};
    QMainWindow m_window;
    XJQStatusBar* m_bar = nullptr;
};

TEST_F(DatabaseBusy, AddAndReloadReadWithTheStatusBarAsTheirProgress)
{
    auto reads = std::make_shared<std::vector<Read>>();
    ASSERT_TRUE(NGGetDataManager()->GetInterfaceDirectory()->AddInterface(
        new BusyInterface(reads)));
    const std::string path = m_folder.Path("model.busy");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("busy\n");
    file.close();
    ASSERT_EQ(Run("project new"), 256u);

    ASSERT_EQ(Run("database add \"" + path + "\""), 256u) << Messages();
    ASSERT_EQ(Run("database reload model.busy"), 256u) << Messages();
    ASSERT_EQ(reads->size(), 2u);
    for (size_t i = 0; i < reads->size(); ++i)
    {
        SCOPED_TRACE(i == 0 ? "add" : "reload");
        const Read& read = (*reads)[i];
        EXPECT_TRUE(read.hadProgress);
        EXPECT_TRUE(read.progressIsTheBar);
        EXPECT_TRUE(read.barShown);
        EXPECT_EQ(read.barValue, 40);
        EXPECT_EQ(read.message, QStringLiteral("Reading 40"));
    }
    // The operation ended with the read.
    EXPECT_TRUE(m_bar->GetProgressBar()->isHidden());
    EXPECT_TRUE(m_bar->currentMessage().isEmpty());
}

// The values the bar shows while a real file is added: for an XJFx archive
// and for a solver deck behind the FEM interface, the metadata's steps
// after the open.
TEST_F(DatabaseBusy, AddShowsTheStepsOfTheMetadataAfterTheOpen)
{
    std::vector<int> values;
    QObject::connect(m_bar->GetProgressBar(), &QProgressBar::valueChanged,
                     [&values](int value) { values.push_back(value); });
    const auto added = [&](const std::string& path)
    {
        values.clear();
        EXPECT_EQ(Run("database add \"" + path + "\""), 256u) << Messages();
        return values;
    };
    XJRef<XJZipMemFile> strip = corvex_test::MakeXJFxStrip(40, "progress", false);
    ASSERT_TRUE(strip.Get());
    const std::string archive = m_folder.Path("strip.xjfx");
    ASSERT_TRUE(strip->WriteToFile(archive.c_str()));
    // A copy: the add moves the working directory beside the file.
    const std::string deckPath = m_folder.Path("cylinder.inp");
    {
        std::ifstream in(corvex_test::DataPath("abaqus/meshio-cylinder.inp"), std::ios::binary);
        ASSERT_TRUE(in.good());
        std::ofstream(deckPath, std::ios::binary) << in.rdbuf();
    }
    ASSERT_EQ(Run("project new"), 256u);

    // The archive's open shows messages only; its metadata five steps.
    EXPECT_EQ(added(archive), (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));

    // The deck's reader shows what it shows of its open and its metadata;
    // after it, the steps that register what it found.
    const std::vector<int> deck = added(deckPath);
    const std::vector<int> steps = {80, 81, 85, 90, 95, 97, 98, 100};
    ASSERT_GT(deck.size(), steps.size());
    EXPECT_EQ(std::vector<int>(deck.end() - static_cast<long>(steps.size()), deck.end()), steps);
    // The open ends at 100 and the metadata starts again at 10.
    const auto opened = std::find(deck.begin(), deck.end(), 100);
    ASSERT_NE(opened, deck.end());
    EXPECT_EQ(*(opened + 1), 10);
}

} // namespace test_database_busy
