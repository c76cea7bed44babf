// Adding and reloading a database read under a busy operation: the reader
// is handed the main window's status bar as its progress, so a long read
// shows its figures there, and the bar goes when the read ends.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGCommandHandler.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJOInfoHandler.h"
#include "XJQStatusBar.h"

#include <QFile>
#include <QMainWindow>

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
    bool GetMetaData(XJDatabaseMetaData*, int) override { return true; }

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

} // namespace test_database_busy
