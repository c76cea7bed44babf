// The view commands inside a project: views made with free ids and unique
// names, cases assigned, move-as styles, projection, logo placement,
// imported images, stereo refusals, and a command file replayed as logged.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCMView.h"
#include "NGCommandHandler.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOBoundingBox.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJOFrameGenerator.h"
#include "XJONavigation.h"
#include "XJONavigationCube.h"
#include "XJORGBImage.h"
#include "XJQRGBImage.h"

#include "corvex_test_env.h"

#include <QImage>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_view_project_commands
{

// Copies the stream buffer whole, so line breaks and blanks come back as stored. A path that can't
// be opened gives "<missing>" instead of an empty string, so a log that was not written looks
// different from one that is empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a new project and its view manager. The tests type commands through Run and then
// compare the returned code, the messages and the state of the views.
class ViewProjectCommands : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so both
        // are asked for here before a command is run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // A command that did its work returns 256 in these tests. Refusals return 16, or 17 when
        // "view delete" finds no view or several.
        ASSERT_EQ(Run("project new"), 256u);
        views = NGGetAppViewManager();
        ASSERT_NE(views, nullptr);
    }

    // Looks the view up afresh on every call and gives null when no NGView is active. A test that
    // activates, deletes or removes views has to ask again instead of keeping an old pointer.
    NGView* Active() const { return dynamic_cast<NGView*>(NGGetActiveView()); }
    // A small picture to load as a logo or texture.
    std::string WriteImage(const char* name)
    {
        const std::string path = ::testing::TempDir() + name;
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        // EXPECT, as an ASSERT can't be used in a function that returns a value. If the save
        // fails, the path is still returned and the test goes on.
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    // The project's images: the views' cube faces are the engine's own and
    // not counted, as the texture list leaves them out too.
    int NumImages() const
    {
        const XJDataImageManager* images = NGGetDataManager()->GetImageManager();
        // Images are told apart by file name alone: Find gives a negative position when the marker
        // is absent, and just those are counted. A refused load shows as an unchanged count.
        int count = 0;
        for (int i = 0; i < images->GetNumImages(); ++i)
            if (images->GetImage(i)->GetFileName().Find("#INTERNAL_CRXPELTA#") < 0)
                ++count;
        return count;
    }

    // Set in SetUp once the project exists, and null until then.
    NGViewManager* views = nullptr;
};

TEST_F(ViewProjectCommands, NewViewsTakeTheLowestFreeIdAndAUniqueName)
{
    views->RemoveAllViews();
    // Ids 0 and 2 leave a gap, so the first "view new" has to take 1 and the second 3. Numbering
    // by the count would give 2, and going on from the highest id would give 3 and then 4.
    for (int id : {0, 2})
    {
        auto* view = new NGView;
        view->SetID(id);
        // Both titles begin with "Held", which the refused delete at the end of the test needs.
        view->SetTitle(XJString::Format("Held %d", id));
        ASSERT_GE(views->AddView(view), 0);
    }
    // These views were removed and added on the manager itself, not by commands, so the sync is
    // asked for by hand before the commands look for views.
    NGGetProject()->GetGlobalOCManager()->SyncViewsAndViewCases(true);
    // The log is opened under a bare file name and so lands in the working directory, which has to
    // be the folder ReadFile looks in below.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log view-new.pxc"), 256u);
    EXPECT_EQ(Run("view new"), 256u);
    EXPECT_EQ(Run("view new"), 256u);
    // Logging ends before the file is read. The expected text holds the two view commands alone,
    // neither "log" nor "nolog".
    EXPECT_EQ(Run("nolog"), 256u);
    ASSERT_EQ(views->GetNumViews(), 4);
    ASSERT_NE(views->FindViewByID(1), nullptr);
    // The ~ gives the characters of an XJString in a form std::string can be built from.
    EXPECT_EQ(std::string(~views->FindViewByID(1)->GetTitle()), "New View");
    ASSERT_NE(views->FindViewByID(3), nullptr);
    EXPECT_EQ(std::string(~views->FindViewByID(3)->GetTitle()), "New View (2)");
    EXPECT_TRUE(Said("Added new view \"New View (2)\""));
    // The log holds the final names, so a replay makes the same views.
    EXPECT_EQ(ReadFile(::testing::TempDir() + "view-new.pxc"),
              "view new \"New View\"\nview new \"New View (2)\"\n");

    // The name holds blanks and brackets and is typed without quotes, so the rest of the line has
    // to be read as one name.
    EXPECT_EQ(Run("view activate New View (2)"), 256u);
    EXPECT_EQ(views->GetCurrentViewID(), 3);
    // The longer name goes first. Once "New View (2)" is gone, "New View" fits one view, even if
    // names are matched by their beginning.
    EXPECT_EQ(Run("view delete New View (2)"), 256u);
    EXPECT_EQ(views->FindViewByID(3), nullptr);
    EXPECT_EQ(Run("view delete New View"), 256u);
    EXPECT_EQ(Run("view delete Nothing"), 17u);
    EXPECT_TRUE(Said("Couldn't find any views matching \"Nothing\""));
    // "Held" fits both "Held 0" and "Held 2". The command deletes neither, so the four views less
    // the two deleted by full name leave two.
    EXPECT_EQ(Run("view delete Held"), 17u);
    EXPECT_TRUE(Said("View name ambigous, \"Held\" has multiple (2) matches"));
    EXPECT_EQ(views->GetNumViews(), 2);
}

TEST_F(ViewProjectCommands, CasesAreAssignedToTheActiveViewOrRefused)
{
    // Nothing has been selected yet, so the case goes to the active view and the messages say so.
    EXPECT_EQ(Run("view case Case 3"), 256u);
    EXPECT_TRUE(Said("No views selected, case will be assigned for active view"));
    EXPECT_TRUE(Said("Case \"Case 3\" assigned to active view \"View 1\"")) << Messages();
    EXPECT_EQ(Active()->GetViewCaseID(), 3);
    // An unknown name is refused before the view is touched, so the case id stays at 3 from the
    // command before.
    EXPECT_EQ(Run("view case Nowhere"), 16u);
    EXPECT_TRUE(Said("Couldn't find any cases matching name \"Nowhere\""));
    EXPECT_EQ(Active()->GetViewCaseID(), 3);

    EXPECT_EQ(Run("view addadditionalcase Case 4"), 256u);
    EXPECT_TRUE(Said("Case Case 4 added to list of additional cases to superimpose on the "
                     "current case in view 1"));

    // With no views left there is neither a selection nor an active view to fall back on. "Case 2"
    // is a name the next test uses with success, so the 16 comes from the missing target and not
    // from the name.
    views->RemoveAllViews();
    NGGetProject()->GetGlobalOCManager()->SyncViewsAndViewCases(true);
    EXPECT_EQ(Run("view case Case 2"), 16u);
    EXPECT_TRUE(Said("Unable to assign case, no views selected and no view active"));
}

TEST_F(ViewProjectCommands, ACaseGivenToSelectedViewsNamesOneByTitleAndMoreTogether)
{
    // The 256 here picks an object class and is unrelated to the 256 that Run returns.
    NGObjectClass* viewClass = NGGetGlobalObjectClass(256);
    ASSERT_NE(viewClass, nullptr);
    ASSERT_GE(viewClass->GetNumPropertiesObjects(), 2);
    // The title is read from the object and not written out, so the expected message follows
    // whatever the new project calls its first view.
    const XJString first = viewClass->GetPropertiesObject(0)->GetName();
    viewClass->SetSelection(0, true, false, false);
    EXPECT_EQ(Run("view case Case 2"), 256u);
    EXPECT_TRUE(Said("Case \"Case 2\" assigned to selected view \"" + std::string(~first) + "\""))
        << Messages();
    // The third argument is what differs from the first call besides the index: with it true,
    // object 1 joins object 0 in the selection instead of replacing it. The message then names no
    // title, so the loop below looks at both views.
    viewClass->SetSelection(1, true, true, false);
    EXPECT_EQ(Run("view case Case 3"), 256u);
    EXPECT_TRUE(Said("Case \"Case 3\" assigned to selected views")) << Messages();
    for (int i = 0; i < 2; ++i)
    {
        // An object of the class carries the id of its view, which is how a selection leads back
        // to the view manager.
        auto* view =
            dynamic_cast<NGView*>(views->FindViewByID(viewClass->GetPropertiesObject(i)->GetID()));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetViewCaseID(), 3);
    }
}

TEST_F(ViewProjectCommands, MoveAsStylesAndProjectionTexts)
{
    const struct
    {
        // Several texts share a style: "box" and "boundingbox" give 1, "normal" and "fast" give 0.
        // "Outline" has a capital here, and the log test further down types it in lower case.
        const char* text;
        int style;
    } styles[] = {{"Outline", 4}, {"box", 1}, {"boundingbox", 1}, {"normal", 0}, {"fast", 0}};
    // Each text goes through the parser on its own and then through the command, so a failure
    // shows whether the reading or the setting of the view went wrong. The view's mode runs 4, 1,
    // 1, 0, 0.
    for (const auto& c : styles)
    {
        EXPECT_EQ(NGCMView::MoveAsStyle(XJString(c.text)), c.style) << c.text;
        EXPECT_EQ(Run(std::string("view moveas ") + c.text), 256u) << c.text;
        EXPECT_EQ(Active()->GetViewSettings().GetMoveAsMode(), c.style) << c.text;
    }

    XJView* view = Active();
    // Sets a known start, as the checks on toggling below depend on the state left by the command
    // before them.
    EXPECT_EQ(Run("view perspective of"), 256u);
    EXPECT_FALSE(view->IsPerspectiveProjection());
    EXPECT_TRUE(Said("Parallel projection selected."));
    EXPECT_EQ(Run("view perspective on"), 256u);
    EXPECT_TRUE(view->IsPerspectiveProjection());
    // Only lower-case "on" and "of" choose; anything else toggles.
    EXPECT_EQ(Run("view perspective ON"), 256u);
    // "ON" is not taken as "on". Perspective was on, so this toggle turns it off and the same text
    // again turns it back on.
    EXPECT_FALSE(view->IsPerspectiveProjection());
    EXPECT_EQ(Run("view perspective ON"), 256u);
    EXPECT_TRUE(view->IsPerspectiveProjection());
    // An empty text is handed to the method directly, on a module of the test's own, which needs
    // Init for the handler it works with. It toggles as well, from on to off.
    NGCMView module;
    module.Init(handler->GetAPIInstance(), handler);
    EXPECT_EQ(module.Perspective(XJString("")), 256u);
    EXPECT_FALSE(view->IsPerspectiveProjection());
}

TEST_F(ViewProjectCommands, LogoPlacementAndImportedImages)
{
    const std::string logo = WriteImage("logo-small.png");
    EXPECT_EQ(NumImages(), 0);
    // With the file name alone the other values take their defaults: position 2, scale 1 in both
    // directions and an offset of 5 by 5.
    EXPECT_EQ(Run("view logo draw \"" + logo + "\""), 256u);
    NGView* view = Active();
    EXPECT_TRUE(view->HasLogoImage());
    EXPECT_EQ(std::string(~view->GetLogoFileName()), logo);
    EXPECT_EQ(view->GetLogoPosition(), 2);
    EXPECT_EQ(view->GetLogoScale(0), 1.0f);
    EXPECT_EQ(view->GetLogoScale(1), 1.0f);
    EXPECT_EQ(view->GetLogoOffset(0), 5);
    EXPECT_EQ(view->GetLogoOffset(1), 5);
    EXPECT_EQ(NumImages(), 1);

    // The values after the file are the corner, two scales and two offsets. "bl" becomes position
    // 1, and the scale -2 is stored as 2, without its sign. Drawing the same file again adds no
    // image, so the count stays at 1.
    EXPECT_EQ(Run("view logo draw \"" + logo + "\", bl, -2, 3, 7, 9"), 256u);
    EXPECT_EQ(view->GetLogoPosition(), 1);
    EXPECT_EQ(view->GetLogoScale(0), 2.0f);
    EXPECT_EQ(view->GetLogoScale(1), 3.0f);
    EXPECT_EQ(view->GetLogoOffset(0), 7);
    EXPECT_EQ(view->GetLogoOffset(1), 9);
    EXPECT_EQ(NumImages(), 1);

    // An unknown corner is refused as a whole, and the logo keeps position 1 from the last good
    // command.
    EXPECT_EQ(Run("view logo draw \"" + logo + "\", xy"), 16u);
    EXPECT_TRUE(Said("xy: Illegal parameter."));
    EXPECT_EQ(view->GetLogoPosition(), 1);
    // Removing the logo takes it off the view but leaves the image loaded, which is why the import
    // that follows reports the file as loaded already and still returns 256.
    EXPECT_EQ(Run("view logo remove"), 256u);
    EXPECT_FALSE(view->HasLogoImage());

    // The same file twice is kept once; an unreadable one adds nothing.
    EXPECT_EQ(Run("import image " + logo), 256u);
    EXPECT_TRUE(Said("Image has been loaded from file '" + logo + "' already."));
    const std::string other = WriteImage("logo-other.png");
    EXPECT_EQ(Run("import image " + other), 256u);
    EXPECT_TRUE(Said("Loaded image: " + other));
    EXPECT_NE(NGGetDataManager()->GetImageManager()->FindImage(XJString(other.c_str())), nullptr);
    EXPECT_EQ(NumImages(), 2);
    const std::string broken = ::testing::TempDir() + "not-an-image.png";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // import reads it. The name ends in .png, so the content is what must lead to the refusal.
    std::ofstream(broken) << "plain text";
    EXPECT_EQ(Run("import image " + broken), 16u);
    EXPECT_EQ(Run("view logo draw \"" + broken + "\""), 16u);
    EXPECT_EQ(NumImages(), 2);
}

// Face, image name and the colour in the middle of the face's tile (the
// strip's model colours: red, blue, green, yellow, orange, cyan by tile).
struct CubeFaceCase
{
    // The number GetFaceImage takes, 1 to 6, with the positive side of each axis before its
    // negative side.
    int face;
    // The file name the image carries and the key under which the image manager finds it.
    const char* name;
    // In the order of the bytes in the image, red first.
    uint8_t r, g, b;
};

TEST_F(ViewProjectCommands, ANewViewShowsTheNavigationCubeWithTheStripsFaces)
{
    XJDataImageManager* images = NGGetDataManager()->GetImageManager();
    ASSERT_NE(images, nullptr);
    // Faces go axis by axis, but the tiles hold the three positive sides first. So face 2, the
    // negative x side, shows the fourth tile, yellow, and face 3, the positive y side, shows the
    // second, blue.
    const CubeFaceCase faces[] = {{1, "#INTERNAL_CRXPELTA#_NAV_CUBE_POSX", 0xD0, 0x20, 0x20},
                                  {2, "#INTERNAL_CRXPELTA#_NAV_CUBE_NEGX", 0xE8, 0xC8, 0x20},
                                  {3, "#INTERNAL_CRXPELTA#_NAV_CUBE_POSY", 0x20, 0x40, 0xD0},
                                  {4, "#INTERNAL_CRXPELTA#_NAV_CUBE_NEGY", 0xE0, 0x78, 0x18},
                                  {5, "#INTERNAL_CRXPELTA#_NAV_CUBE_POSZ", 0x20, 0xA0, 0x40},
                                  {6, "#INTERNAL_CRXPELTA#_NAV_CUBE_NEGZ", 0x20, 0xB0, 0xC8}};
    NGView* active = Active();
    ASSERT_NE(active, nullptr);
    NGView& view = *active;
    const XJNavigationCube& cube = view.GetNavigationCube();
    EXPECT_TRUE(cube.IsEnabled());
    EXPECT_EQ(cube.GetAnchor(), 2);
    EXPECT_EQ(cube.GetViewportSize()[0], 100);
    EXPECT_EQ(cube.GetViewportSize()[1], 100);
    EXPECT_TRUE(cube.GetShowAxisLabels());
    EXPECT_FALSE(view.GetAxisCross().GetShowFixed());
    // The manager's full count, with the cube's own images in it, unlike NumImages. It is taken
    // before the second view is made.
    const int held = images->GetNumImages();
    for (const CubeFaceCase& c : faces)
    {
        SCOPED_TRACE(c.name);
        // The cast gives null for a missing face as well as for another image type, and the pixel
        // checks below need this type.
        auto* image = dynamic_cast<XJQRGBImage*>(cube.GetFaceImage(c.face));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::string(~image->GetFileName()), c.name);
        EXPECT_EQ(images->FindImage(XJString(c.name)), image) << "kept by the image manager";
        ASSERT_EQ(image->GetWidth(), 100);
        ASSERT_EQ(image->GetHeight(), 100);
        ASSERT_EQ(image->GetBytesPerPixel(), 3);
        // Row 50, column 50 of a picture 100 wide with 3 bytes a pixel: (50 * 100 + 50) * 3 =
        // 15150 bytes in. The size and depth are asserted above because this sum is built on them.
        const uint8_t* middle = image->GetDataConst() + (50 * 100 + 50) * 3;
        EXPECT_EQ(middle[0], c.r);
        EXPECT_EQ(middle[1], c.g);
        EXPECT_EQ(middle[2], c.b);
        // The strip's clear colour comes back as white, not black.
        const uint8_t* corner = image->GetDataConst();
        // The three bytes can add up to 765 only when each is 255, so one sum stands for three
        // checks.
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255);
    }
    // The project counts none of them as its own images.
    EXPECT_EQ(NumImages(), 0);
    // A second view takes the images the manager already holds.
    NGView second;
    // An unchanged count shows that nothing was loaded again, and the equal pointers below show
    // that both cubes use the very same images.
    EXPECT_EQ(images->GetNumImages(), held);
    for (const CubeFaceCase& c : faces)
        EXPECT_EQ(second.GetNavigationCube().GetFaceImage(c.face),
                  view.GetNavigationCube().GetFaceImage(c.face))
            << c.name;
}

TEST_F(ViewProjectCommands, StereoWithoutAStereoVisualIsRefused)
{
    // "*" is not accepted here and is reported as an illegal parameter, while "on" is understood
    // and then fails for want of a stereo visual.
    EXPECT_EQ(Run("view stereo enable *"), 16u);
    EXPECT_TRUE(Said("Illegal parameter"));
    EXPECT_EQ(Run("view stereo enable on"), 16u);
    EXPECT_TRUE(Said("Unable to enter stereo mode."));
    NGView* view = Active();
    // The refused command must not have changed the navigation, since walk navigation is set when
    // stereo is really entered.
    EXPECT_TRUE(view->IsZoomNavigate());
    // Turning either mode off succeeds though it was not on, and leaves zoom navigation alone.
    EXPECT_EQ(Run("view stereo enable off"), 256u);
    EXPECT_EQ(Run("view sbs enable off"), 256u);
    EXPECT_TRUE(view->IsZoomNavigate());
    // This mode is entered without a stereo visual and takes the view to walk navigation.
    EXPECT_EQ(Run("view sbs enable on"), 256u);
    EXPECT_FALSE(view->IsZoomNavigate());
    EXPECT_TRUE(Said("Navigation mode set to walk."));
    // A missing on or off is refused here, not read as a toggle as "view perspective" does.
    EXPECT_EQ(Run("view sbs enable"), 16u);
}

// With a stereo visual every view goes to walk navigation and perspective;
// the warning names each change once, however many views it touched.
TEST_F(ViewProjectCommands, StereoNamesEachChangeOnceForAllViews)
{
    ASSERT_EQ(Run("view new"), 256u);
    ASSERT_EQ(Run("view new"), 256u);
    XJViewManager* views = NGGetViewManager();
    // The views added here join at least one the project came with, so a warning given once per
    // view would be counted three times or more.
    ASSERT_GE(views->GetNumViews(), 3);
    for (int i = 0; i < views->GetNumViews(); ++i)
    {
        auto* view = dynamic_cast<NGView*>(views->GetView(i));
        ASSERT_NE(view, nullptr);
        // Every view starts with the opposite of both settings, so each has two changes to make.
        view->SetZoomNavigate(true);
        view->SetPerspectiveProjection(false, false);
    }
    // The handler stands in for a stereo visual and reports success for whatever it is asked.
    NGCMView::SetStereoHandler([](bool) { return true; });
    // Drops the texts from "view new", so the counts below see this command alone.
    ClearMessages();
    EXPECT_EQ(Run("view stereo enable on"), 256u);
    // The handler is set on the class and would outlast this test, so it is taken back before the
    // checks.
    NGCMView::SetStereoHandler(nullptr);
    const std::string text = Messages();
    // Counts the places where a text occurs, moving one character past each hit before searching
    // again.
    auto count = [&text](const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Navigation mode set to walk."), 1) << text;
    EXPECT_EQ(count("Projection set perspective."), 1) << text;
    EXPECT_LT(text.find("Navigation mode set to walk."), text.find("Projection set perspective."));
    EXPECT_TRUE(Said("Stereo mode enabled for all views"));
    // The messages come once, but the change has to reach every view, so the views are gone
    // through one by one.
    for (int i = 0; i < views->GetNumViews(); ++i)
    {
        auto* view = dynamic_cast<NGView*>(views->GetView(i));
        EXPECT_FALSE(view->IsZoomNavigate());
        EXPECT_TRUE(view->IsPerspectiveProjection());
    }
}

TEST_F(ViewProjectCommands, CameraCommandsMoveTheActiveView)
{
    // A model is loaded and made the view's case, so the camera commands have something to look
    // at. The quotes keep a path with blanks in one piece.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGView* view = Active();
    XJNavigationHandler* navigation = view->GetNavigationHandler();

    // Sets a zoom of its own, so it can be told whether the next command kept it.
    navigation->SetZoomFactor(2.5f);
    EXPECT_EQ(Run("view lookat 0 0 10, 0 0 0, 0 1 0"), 256u);
    XJVector eye, vrp, up;
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye, &vrp, &up));
    // Compares the distance along z, not the two points, so a shift of both together would pass.
    EXPECT_FLOAT_EQ(eye.z - vrp.z, 10.0f);
    // Without a zoom the view keeps its own.
    EXPECT_FLOAT_EQ(navigation->GetZoomFactor(), 2.5f);
    EXPECT_EQ(Run("view lookat 0 0 10, 0 0 0, 0 1 0, 1.5"), 256u);
    EXPECT_FLOAT_EQ(navigation->GetZoomFactor(), 1.5f);

    // The direction alone is checked, as the command chooses the distance. The eye must lie on the
    // positive x side, with y and z at most a ten-thousandth of the x distance.
    EXPECT_EQ(Run("view viewfrom 1 0 0"), 256u);
    ASSERT_TRUE(navigation->GetEyeVrpUp(&eye, &vrp, &up));
    const XJVector d = eye - vrp;
    EXPECT_GT(d.x, 0.0f);
    EXPECT_NEAR(d.y, 0.0f, 1e-4f * std::fabs(d.x));
    EXPECT_NEAR(d.z, 0.0f, 1e-4f * std::fabs(d.x));
    EXPECT_TRUE(Said("View the model from the <1 0 0> axis"));

    EXPECT_EQ(Run("view setrotpoint 1 2 3"), 256u);
    EXPECT_FLOAT_EQ(navigation->GetRotationPoint().y, 2.0f);
    // A point needs three numbers, so two are refused.
    EXPECT_EQ(Run("view setrotpoint 1 2"), 16u);
    EXPECT_EQ(Run("view showrotpoint on"), 256u);
    EXPECT_TRUE(view->GetViewSettings().GetShowRotationPoint());
    EXPECT_EQ(Run("view autorotpoint *"), 256u);
    EXPECT_FALSE(view->IsAutomaticRotPoint());
    EXPECT_EQ(Run("view walknavigation"), 256u);
    EXPECT_FALSE(view->IsZoomNavigate());
    EXPECT_EQ(Run("view zoomnavigation"), 256u);
    EXPECT_TRUE(view->IsZoomNavigate());
    EXPECT_EQ(Run("view frame"), 256u);
    EXPECT_EQ(Run("view reset"), 256u);
    // No cutting plane has been made in this test, so there is no direction to look from.
    EXPECT_EQ(Run("view viewfromactivecut"), 16u);
    EXPECT_TRUE(Said("No active cutting plane"));
}

// In a view whose model is scaled the typed point is a model point: the
// camera turns about it where the scaled model shows it.
TEST_F(ViewProjectCommands, SetrotpointPutsThePointOnTheScaledModel)
{
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u);
    ASSERT_EQ(Run("case database plate"), 256u);
    NGView* view = Active();
    // Three different factors, so mixed-up axes would show. Y keeps 1 and serves as the unscaled
    // case.
    view->SetModelScaleFactorsXYZ(2.0f, 1.0f, 4.0f);
    XJBoundingBox box;
    // The centre is read after the scale is set, as it is the fixed point of the scaling in the
    // formulas below.
    ASSERT_TRUE(view->GetBoundingBox(&box, true, false, false));
    const XJVector c = box.GetCenter();
    ASSERT_EQ(Run("view setrotpoint 1 2 3"), 256u);
    const XJVector got = view->GetNavigationHandler()->GetRotationPoint();
    // Scaling about the centre c moves p to c + s * (p - c). With c.x = 5, for instance, the typed
    // 1 would land at 5 + 2 * (1 - 5) = -3. On y the factor is 1, so the point stays at 2.
    EXPECT_NEAR(got.x, c.x + 2.0f * (1.0f - c.x), 1e-4f);
    EXPECT_NEAR(got.y, 2.0f, 1e-4f);
    EXPECT_NEAR(got.z, c.z + 4.0f * (3.0f - c.z), 1e-4f);
    // The message and the log keep the point as typed.
    EXPECT_TRUE(Said("Setting rotation point to <1.000000 2.000000 3.000000>"));
}

// Commands typed one by one: each line is logged as typed, and a camera
// move made between commands comes out as "view lookat" before the next.
TEST_F(ViewProjectCommands, ACommandFileIsLoggedAsTyped)
{
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log replay-log.pxc"), 256u);
    for (const std::string& line :
         {"database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
          std::string("case database plate"), std::string("result state Time 0.5"),
          std::string("result fringes Von Mises stress"), std::string("view viewfrom 1 0 0"),
          std::string("view frame")})
        EXPECT_EQ(Run(line), 256u) << line << "\n" << Messages();
    NGViewCase* viewCase = dynamic_cast<NGViewCase*>(Active()->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    // The typed result name has been turned into a result id, so the command did more than return
    // its code.
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetFringeResultID().resultID, 1);
    // Moves the camera without a command. Nothing is logged for it at this moment, so the next
    // command has to bring the line along.
    ASSERT_TRUE(Active()->GetNavigationHandler()->SetEyeVrpUp(
        XJVector(0.0f, 0.0f, 10.0f), XJVector(0.0f, 0.0f, 0.0f), XJVector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(Run("view moveas outline"), 256u);
    EXPECT_EQ(Run("nolog"), 256u);
    const std::string log = ReadFile(::testing::TempDir() + "replay-log.pxc");
    // In order, each as typed, the database by the whole name it was found
    // under (a camera the commands moved may come between them as "view
    // lookat").
    size_t at = 0;
    // Names come out in quotes and numbers with six decimals. The leading line break ties each
    // text to the start of a line, so "database add", which opens the log, is not looked for here.
    for (const char* line : {"\ncase database \"plate.xjf\"\n", "\nresult state \"Time 0.5\"\n",
                             "\nresult fringes \"Von Mises stress\"\n",
                             "\nview viewfrom 1.000000 0.000000 0.000000\n", "\nview frame"})
    {
        // The search goes on one character after the last hit, which keeps the order and still
        // lets the line break that ends one line begin the next.
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        if (found != std::string::npos)
            at = found + 1;
    }
    // The text stops after the comma before the zoom, as that value is not fixed by this test.
    EXPECT_NE(log.find("\nview lookat 0.000000 0.000000 10.000000, 0.000000 0.000000 0.000000, "
                       "0.000000 1.000000 0.000000, "),
              std::string::npos)
        << log;
    EXPECT_LT(log.find("view lookat"), log.find("view moveas outline")) << log;
}

} // namespace test_view_project_commands
