// The views of a new project take the logo that the preferences name.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGSettings.h"
#include "NGView.h"

#include "XJOViewManager.h"

#include <QColor>
#include <QImage>

#include <string>

namespace test_new_project_views
{

// Both tests write the two logo entries into the settings that NGGetSettings hands out, run
// commands through the base fixture and read the resulting view back. The settings are shared, so
// each test must leave them without these entries.
class NewProjectViews : public app_test_env::CommandTest
{
  protected:
    void TearDown() override
    {
        // The entries go before the base fixture takes its own things down. The null check lets a
        // test that stopped early still tear down.
        if (NGSettings* settings = NGGetSettings())
            for (const char* key : {"Preferences/LogoFilename", "Preferences/LogoPosition"})
                settings->RemoveEntry(XJString(key));
        CommandTest::TearDown();
    }
    corvex_test::TempFolder folder{"new_project_views"};
};

TEST_F(NewProjectViews, TheViewsShowThePreferencesLogo)
{
    const std::string logo = folder.Path("logo.png");
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // The picture is on disk before any preference names it, so the view is made with a path that
    // leads to a real PNG.
    ASSERT_TRUE(picture.save(QString::fromStdString(logo), "PNG"));
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->WriteString(XJString("Preferences/LogoFilename"), XJString(logo.c_str())));
    ASSERT_TRUE(settings->WriteInt(XJString("Preferences/LogoPosition"), 3));

    // The preferences must be written by now, since the command makes the view. The messages are
    // printed if the result is not 256.
    ASSERT_EQ(Run("project new"), 256u) << Messages();
    auto* view = static_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(~view->GetLogoFileName()), logo);
    EXPECT_EQ(view->GetLogoPosition(), 3);
}

// "view new" gives the new view the preferences' logo as well.
TEST_F(NewProjectViews, AViewAddedByCommandShowsThePreferencesLogo)
{
    // The project comes first here, while no logo is set, so the logo checked below can only have
    // reached the view through "view new".
    ASSERT_EQ(Run("project new"), 256u) << Messages();
    const std::string logo = folder.Path("later.png");
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(logo), "PNG"));
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->WriteString(XJString("Preferences/LogoFilename"), XJString(logo.c_str())));
    ASSERT_TRUE(settings->WriteInt(XJString("Preferences/LogoPosition"), 1));

    ASSERT_EQ(Run("view new Extra"), 256u) << Messages();
    NGView* added = nullptr;
    XJViewManager* views = NGGetViewManager();
    // A null manager gives no passes, which leaves added null for the assertion after the loop.
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (std::string(~views->GetView(i)->GetTitle()) == "Extra")
            added = static_cast<NGView*>(views->GetView(i));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::string(~added->GetLogoFileName()), logo);
    EXPECT_EQ(added->GetLogoPosition(), 1);
}

} // namespace test_new_project_views
