#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGSettings.h"
#include "NGUILink.h"

#include "qt_leak_support.h"

#include "XJQCommandWindow.h"
#include "XJQRecentFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace app_test_env
{
namespace
{
TestApp* s_app = nullptr;
int s_argc = 1;
char s_name[] = "app_tests";
char* s_argv[] = {s_name, nullptr};
std::string s_settingsDir;

class AppEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        // Qt's off-screen platform unless the run chose one.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // One folder per process: shards run side by side, and one's
        // recent files or layout must not reach another's.
        std::string pattern = ::testing::TempDir() + "app-settings-XXXXXX";
        if (mkdtemp(pattern.data()))
            s_settingsDir = pattern;
        else
            s_settingsDir = ::testing::TempDir() + "app-settings";
        mkdir(s_settingsDir.c_str(), 0700);
        // Both ways Qt finds the user's settings folder point into ours.
        setenv("XDG_CONFIG_HOME", s_settingsDir.c_str(), 1);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromLocal8Bit(s_settingsDir.c_str()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromLocal8Bit(s_settingsDir.c_str()));
        s_app = new TestApp(s_argc, s_argv);
        // A message box nobody closes would hang the run: tests that want
        // boxes switch them on next to a BoxWatcher.
        if (NGUILink* link = s_app->GetUILink())
            link->SetInteractive(false);
    }
    void TearDown() override
    {
        qt_leak_support::PinLoadedLibraries();
        delete s_app;
        s_app = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(s_settingsDir, ignored);
    }
};

// Every test starts with boxes off, whatever the one before it left: a
// test that switches them on and fails before switching them off must not
// hang the rest of its shard on a box nobody closes. It also starts with an
// empty settings store, as on a first start: a main window writes its
// defaults and layout when it comes and goes, and what one test left must
// not change what the next one reads.
class NonInteractiveStart : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (NGUILink* link = s_app ? s_app->GetUILink() : nullptr)
            link->SetInteractive(false);
        if (NGSettings* settings = s_app ? NGGetSettings() : nullptr)
            settings->clear();
        // The recent lists live in the application as well: a file another
        // test opened where it lies must not be offered to this one, whose
        // writes beside it would land outside its folder.
        for (XJRecentFileList* recent : {s_app ? s_app->GetRecentFiles() : nullptr,
                                         s_app ? s_app->GetRecentProjectFiles() : nullptr})
            while (recent && recent->GetNumFiles() > 0)
                recent->RemoveAt(0);
    }
};

const bool s_registered =
    (::testing::AddGlobalTestEnvironment(new AppEnvironment),
     ::testing::UnitTest::GetInstance()->listeners().Append(new NonInteractiveStart), true);
} // namespace

TestApp::TestApp(int& argc, char** argv) : NGApplication(argc, argv) {}

bool TestApp::OnTimer()
{
    ++timerCalls;
    return NGApplication::OnTimer();
}

TestApp* App()
{
    (void)s_registered;
    return s_app;
}

bool WaitUntil(const std::function<bool()>& done, int ms, int stepMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, stepMs);
    }
    return true;
}

std::string SettingsDir()
{
    return s_settingsDir;
}

ManagersScope::ManagersScope() : m_ok(App() && App()->CreateManagers()) {}

ManagersScope::~ManagersScope()
{
    if (App())
        App()->Close();
}

MessageWindowScope::MessageWindowScope()
    : m_pWindow(new XJQCommandWindow(nullptr)), m_pPrevious(nullptr), m_bInteractive(true)
{
    NGUILink* link = App() ? App()->GetUILink() : nullptr;
    if (link)
    {
        m_pPrevious = link->GetMessageWindow();
        m_bInteractive = link->IsInteractive();
        link->SetMessageWindow(m_pWindow);
    }
}

MessageWindowScope::~MessageWindowScope()
{
    if (NGUILink* link = App() ? App()->GetUILink() : nullptr)
    {
        link->SetMessageWindow(m_pPrevious);
        link->SetInteractive(m_bInteractive);
    }
    delete m_pWindow;
}

QString MessageWindowScope::Text() const
{
    return m_pWindow->toPlainText();
}

QColor MessageWindowScope::ColourOf(const QString& text) const
{
    for (QTextBlock block = m_pWindow->document()->begin(); block.isValid(); block = block.next())
    {
        const int at = block.text().indexOf(text);
        if (at < 0)
            continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + at + 1);
        return cursor.charFormat().foreground().color();
    }
    return QColor();
}

struct BoxWatcher::Impl
{
    QTimer timer;
};

BoxWatcher::BoxWatcher(int button) : m_pImpl(new Impl)
{
    m_pImpl->timer.setInterval(5);
    QObject::connect(&m_pImpl->timer, &QTimer::timeout,
                     [this, button]()
                     {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!box)
                             return;
                         ++count;
                         title = box->windowTitle();
                         text = box->text();
                         icon = int(box->icon());
                         QAbstractButton* chosen =
                             button ? box->button(QMessageBox::StandardButton(button))
                                    : box->escapeButton();
                         if (chosen)
                             chosen->click();
                         else
                             box->done(0);
                     });
    m_pImpl->timer.start();
}

BoxWatcher::~BoxWatcher()
{
    delete m_pImpl;
}

EnvScope::EnvScope(const char* name) : m_name(name), m_bWasSet(false)
{
    if (const char* value = std::getenv(name))
    {
        m_bWasSet = true;
        m_value = value;
    }
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer))
        m_cwd = buffer;
}

EnvScope::~EnvScope()
{
    if (m_bWasSet)
        setenv(m_name.c_str(), m_value.c_str(), 1);
    else
        unsetenv(m_name.c_str());
    if (!m_cwd.empty() && chdir(m_cwd.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << m_cwd;
}

} // namespace app_test_env
