// Project files: what a save writes ("Project.xml" last, after the set
// entries; its form), what an open brings back (compared through the
// properties objects of the reopened project), the refusals of damaged or
// foreign files, and a failed save that leaves the old file untouched.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGApplication.h"
#include "NGCMProject.h"
#include "NGCommandHandler.h"
#include "NGDatabase.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGProject.h"
#include "NGPropInfo.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSetEntries.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"
#include "NGZipKit.h"

#include "XJQRecentFiles.h"

#include "XJOAnimation.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJONavigation.h"

#include "corvex_test_env.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test_project_file
{

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, just like an empty file. Two failed reads
// would therefore compare equal, so a test that compares bytes first has to know that its old copy
// isn't empty or was written by a successful save.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the names in the order the archive holds them, so a test can check that "Project.xml"
// comes last. An archive that doesn't open gives an empty list, which fails the comparison with an
// expected list that has names in it.
std::vector<std::string> EntryNames(const std::string& path)
{
    std::vector<std::string> names;
    CZipArchive archive;
    // The second argument is the mode: 1 in the helpers that read, 2 in WriteArchive.
    if (!archive.Open(XJString(path.c_str()), 1))
        return names;
    for (int i = 0; i < archive.GetNumEntries(); ++i)
    {
        XJString name;
        archive.GetEntryName(i, name);
        // The ~ operator gives the characters of an XJString. push_back makes a std::string of
        // them, so nothing refers to name once the pass of the loop is over.
        names.push_back(~name);
    }
    archive.Close();
    return names;
}

// An archive that doesn't open and an entry without data both give an empty string. A check that
// some text is not in the document would pass on that too, so it needs another check beside it
// that the document is there.
std::string EntryText(const std::string& path, const char* entry)
{
    CZipArchive archive;
    if (!archive.Open(XJString(path.c_str()), 1))
        return std::string();
    unsigned int size = 0;
    uint8_t* data = archive.ReadDataRaw(XJString(entry), &size);
    // The length comes from the size and not from a terminator, so a NUL inside or at the end of
    // the entry survives and can be tested for. The null test is needed because a std::string must
    // not be built from a null pointer.
    std::string text(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0);
    // The buffer belongs to the caller and is released with free, not delete. A null pointer is
    // fine here, as free ignores it.
    free(data);
    archive.Close();
    return text;
}

// A test-side writer of archives with the entries given, in order.
bool WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& entries)
{
    CZipArchive archive;
    if (!archive.Open(XJString(path.c_str()), 2))
        return false;
    for (const auto& entry : entries)
        if (!archive.WriteDataRaw(XJString(entry.first.c_str()), entry.second.data(),
                                  static_cast<int>(entry.second.size()), false))
            return false;
    // The result of Close counts as well: an archive that could not be finished makes the test
    // stop at its ASSERT instead of going on with half a file.
    return archive.Close();
}

// Every properties object of a class: id, name, subtype and the save text
// of every value the file stores, so that two projects compare as text.
std::string Snapshot(const NGObjectClass* objectClass)
{
    std::string out;
    // A null class gives an empty string, as does a class without objects. Two of those compare
    // equal, so a test that relies on the comparison should first assert that the class exists and
    // has objects.
    for (int i = 0; objectClass && i < objectClass->GetNumPropertiesObjects(); ++i)
    {
        const NGPropertiesObject* object = objectClass->GetPropertiesObject(i);
        // One line per object, in the order of the class: the id, the quoted name, the subtype and
        // a colon, then " id=text" for each stored value. A changed order of objects therefore
        // shows as a difference too.
        out += std::to_string(object->GetID()) + " \"" + ~object->GetName() + "\" " +
               std::to_string(object->GetClassSubType()) + ":";
        // Values marked as display only are left out. A value without an info record can't be
        // marked and is taken as stored.
        for (int v = 0; v < object->GetNumValues(); ++v)
            if (const NGPropVal* value = object->GetValue(v))
                if (!value->GetInfo() || !value->GetInfo()->m_bDisplayOnly)
                    out +=
                        " " + std::to_string(value->GetPropertyID()) + "=" + ~value->GetSaveText();
        out += "\n";
    }
    return out;
}

// A data interface that stands for an analysis on a remote server.
class RemoteInterface : public XJDataInterface
{
  public:
    RemoteInterface() : XJDataInterface(999, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Remote", "Remote analysis", "*");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new RemoteInterface; }
    // Reports success without looking at the file names, and GetMetaData below leaves its argument
    // as it is, so the interface can be attached to a database with no server behind it.
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
};

// Asks for the manager on each call, so a test that reopens a project doesn't go on with a pointer
// it took before. The result is null when there is no manager or it has another type; the tests
// use it unchecked, so call it only while a project is open.
NGViewCaseManager* Cases()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// The same for the views, with the same condition that a project is open.
NGViewManager* Views()
{
    return dynamic_cast<NGViewManager*>(NGGetViewManager());
}

// Gives each test its own managers, message window and scratch directory, and puts the shared
// application object back as it was. SetUp can stop at several points and TearDown still runs
// after that, so whatever TearDown touches must be able to cope with never having been set.
class ProjectFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!app_test_env::App())
            GTEST_FAIL() << "no application object";
        m_managers = std::make_unique<app_test_env::ManagersScope>();
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_window = std::make_unique<app_test_env::MessageWindowScope>();
        handler = NGGetCommandHandler();
        ASSERT_NE(handler, nullptr);
        // The application object outlives the test, so the earlier interactive flag is remembered
        // here and put back in TearDown.
        if (NGUILink* link = app_test_env::App()->GetUILink())
        {
            m_bWasInteractive = link->IsInteractive();
            link->SetInteractive(false);
        }
        // Opening changes the current directory to the project's.
        m_cwd = fs::current_path();
        // The process id and the test's name keep parallel runs and neighbouring tests apart:
        // process 4242 running DocumentFormIsFixed gets
        // "corvex_project_file_4242_DocumentFormIsFixed". An earlier process may have had the same
        // id, so leftovers are removed before the directory is created.
        dir = fs::temp_directory_path() /
              ("corvex_project_file_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The fault setting is static and would reach into the next test if an assertion ended the
        // loop that sets it, so it is cleared before anything else.
        NGProject::InjectSaveFault(0);
        // The project is closed while the message window and the managers are still there; both go
        // at the end of this method.
        if (app_test_env::App())
            app_test_env::App()->CloseProject();
        if (NGUILink* link = app_test_env::App() ? app_test_env::App()->GetUILink() : nullptr)
            link->SetInteractive(m_bWasInteractive);
        // a test skipped before SetUp got this far has no directory to go back to
        std::error_code ignored;
        // Has to come before the directory is removed: an open may have made a folder inside it
        // the current one. A process left in a deleted directory would fail in the next SetUp,
        // where fs::current_path() throws.
        if (!m_cwd.empty())
            fs::current_path(m_cwd);
        // The error code overload keeps a file that can't be deleted from throwing out of
        // TearDown.
        if (!dir.empty())
            fs::remove_all(dir, ignored);
        // The reverse of the order in SetUp: the window was made after the managers and goes
        // before them.
        m_window.reset();
        m_managers.reset();
    }

    // Returns the command's status. The tests expect 256 from a command that did its work and 16
    // from a save or open that failed. The command gets a local XJString, so the caller's line is
    // left alone.
    unsigned int Run(const std::string& line)
    {
        XJString text(line.c_str());
        return handler->ExecuteCommandLine(text);
    }
    // Gives the whole text of the window, not just the last message, so the tests search in it
    // instead of comparing it. It is also streamed into many assertions, to show why a command
    // failed.
    std::string Messages() const { return m_window->Text().toStdString(); }
    // The name may hold folders, as in "no/such/folder/p.pxp"; nothing is created for them.
    std::string Path(const char* name) const { return (dir / name).string(); }

    // A new project whose first case shows a copy of the two-solids example.
    void ShowTwoSolids()
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it. Callers
        // therefore wrap this method in ASSERT_NO_FATAL_FAILURE; without that they would go on
        // with a project that isn't set up.
        ASSERT_EQ(Run("project new"), 256u);
        fs::copy_file(corvex_test::ExamplePath("two_solids.stl"), Path("two_solids.stl"));
        ASSERT_EQ(Run("database add \"" + Path("two_solids.stl") + "\""), 256u) << Messages();
        // A case has to be active before the next command, which binds the database to the active
        // case.
        ASSERT_LT(Run("case activeselect"), 512u);
        ASSERT_EQ(Run("case database two_solids"), 256u) << Messages();
    }

    // A new project restored from the file: the result of Open.
    bool Reopen(const std::string& path)
    {
        NGApplication* app = app_test_env::App();
        app->CloseProject();
        // The false asks for a project without the default views and cases, so they can't be
        // mistaken for restored ones: reopening an empty project ends with none of either.
        if (!app->CreateNewProject(false))
            return false;
        // When the open fails the new project stays the current one, and ErrorCode and ErrorText
        // read the reason from it.
        return NGGetProject()->Open(XJString(path.c_str()));
    }
    // Gives 0 both without a project and without an error record, so 0 can't tell those two apart.
    int ErrorCode() const
    {
        const XJError* error = NGGetProject() ? NGGetProject()->GetErrorRecord() : nullptr;
        return error ? error->GetCode() : 0;
    }
    // The text is copied, so it stays valid after the record or the project is gone.
    std::string ErrorText() const
    {
        const XJError* error = NGGetProject() ? NGGetProject()->GetErrorRecord() : nullptr;
        return error ? std::string(~error->GetText()) : std::string();
    }
    // The "--" line keeps the two classes apart, so an object that moved from one to the other
    // can't go unnoticed. The text comes from the properties objects: after setters were called on
    // a view or case directly, refresh the class first.
    std::string ViewsAndCases() const
    {
        return Snapshot(NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass)) + "--\n" +
               Snapshot(NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass));
    }

    // Taken from the application in SetUp and not owned. It is used across a Reopen as well.
    NGCommandHandler* handler = nullptr;
    fs::path dir;

  private:
    // Declared before the window, so that even without TearDown the window is destroyed first.
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_window;
    fs::path m_cwd;
    bool m_bWasInteractive = false;
};

TEST_F(ProjectFile, WithoutDatabaseViewsAndCasesComeBackUngenerated)
{
    ASSERT_EQ(Run("project new"), 256u);
    NGView* view2 = Views()->GetViewByID(2);
    ASSERT_NE(view2, nullptr);
    // Each setting is moved away from its default, since one that was lost would otherwise come
    // back looking right. View 1 is left alone and checked at the end as the counterpart.
    view2->SetZoomNavigate(false);
    view2->SetContinousPicking(true);
    view2->SetUseCustomTitle(true);
    // The characters <, &, > and the quotation mark have a meaning in XML. The title sits in an
    // attribute, so it only comes back whole if the save escapes them and the open undoes it.
    view2->SetCustomTitle(XJString("Front <&> \"quoted\""));
    auto* case3 = dynamic_cast<NGViewCase*>(Cases()->FindFrameSet(3));
    ASSERT_NE(case3, nullptr);
    // Flips whatever the default is, so the test holds for either one; the new value is kept for
    // the comparison after the reopen.
    case3->SetShowSetColors(!case3->GetShowSetColors());
    const bool setColors = case3->GetShowSetColors();
    // The setters above went to the objects themselves. The refresh brings their values into the
    // properties objects, from which the text to compare is built.
    NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass)->RefreshAllObjects();
    NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass)->RefreshAllObjects();
    const std::string before = ViewsAndCases();

    const std::string path = Path("plain.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    EXPECT_NE(Messages().find("Project saved to file: " + path), std::string::npos);
    // No database: no set entry, no Database element.
    EXPECT_EQ(EntryNames(path), std::vector<std::string>{"Project.xml"});
    // An empty text would pass this as well; the list of entries checked just before shows that
    // the document is there.
    EXPECT_EQ(EntryText(path, "Project.xml").find("<Database"), std::string::npos);

    ASSERT_TRUE(Reopen(path)) << ErrorText();
    EXPECT_EQ(~NGGetProject()->GetFileName(), path);
    EXPECT_EQ(ViewsAndCases(), before);
    // The four cases that "project new" makes.
    ASSERT_EQ(Cases()->GetNumViewCases(), 4);
    for (int i = 0; i < 4; ++i)
    {
        NGViewCase* viewCase = Cases()->GetViewCase(i);
        EXPECT_EQ(viewCase->GetDatabaseID(), -1);
        // Nothing was generated for a case without a database.
        EXPECT_EQ(viewCase->GetNumFrames(), 0);
    }
    EXPECT_EQ(dynamic_cast<NGViewCase*>(Cases()->FindFrameSet(3))->GetShowSetColors(), setColors);
    NGView* back = Views()->GetViewByID(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetViewCaseID(), 2);
    EXPECT_FALSE(back->IsZoomNavigate());
    EXPECT_TRUE(back->IsContinousPicking());
    EXPECT_TRUE(back->IsUseCustomTitle());
    EXPECT_EQ(~back->GetCustomTitle(), std::string("Front <&> \"quoted\""));
    // View 1 was never changed: it shows that the settings came back to view 2 and not to all
    // views.
    EXPECT_TRUE(Views()->GetViewByID(1)->IsZoomNavigate());
}

TEST_F(ProjectFile, TwoSetsAreEntriesBeforeTheDocumentAndComeBackWithTheBoundCase)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\""), 256u)
        << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    ASSERT_EQ(Run("case database two_solids"), 256u) << Messages();
    XJDatabase* database = NGGetDataManager()->GetDatabases()[0];
    ASSERT_EQ(database->GetID(), 1);
    for (int id : {1, 2})
    {
        auto* set = new XJDataSet;
        set->SetID(id);
        set->SetType(XJDataSet::kElementSet);
        // The last number is 11 for set 1 and 12 for set 2, so the two sets don't hold the same
        // item.
        set->Add(XJPartItem(1, 2, 0, 5, 10 + id));
        NGMarkSetUserModified(*set);
        ASSERT_GE(database->GetSetManager()->AddSet(set), 0);
    }
    NGViewCase* bound = NGGetActiveViewCase();
    ASSERT_NE(bound, nullptr);
    // Only the id is kept for later, because the case behind the pointer goes with the project
    // that Reopen closes.
    const int caseID = bound->GetID();
    NGViewCaseOCManager* classes = bound->GetObjectClassManager();
    // The class must exist and hold something. Otherwise the text taken from it would be empty
    // before and after, and the comparison at the end would prove nothing.
    ASSERT_NE(classes->FindByType(8), nullptr);
    ASSERT_GT(classes->FindByType(8)->GetNumPropertiesObjects(), 0);
    const std::string parts = Snapshot(classes->FindByType(8));

    const std::string path = Path("sets.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    // A set's entry is named after the database id and the set id: database 1 with sets 1 and 2
    // gives "1-1.set" and "1-2.set".
    EXPECT_EQ(EntryNames(path), (std::vector<std::string>{"1-1.set", "1-2.set", "Project.xml"}));

    ASSERT_TRUE(Reopen(path)) << ErrorText();
    ASSERT_EQ(NGGetDataManager()->GetDatabases().GetNumItems(), 1);
    XJDatabase* reopened = NGGetDataManager()->GetDatabases()[0];
    EXPECT_EQ(reopened->GetID(), 1);
    ASSERT_NE(reopened->GetSetManager()->GetSetByID(2), nullptr);
    EXPECT_EQ(reopened->GetSetManager()->GetSetByID(2)->GetNumItems(), 1);
    auto* viewCase = dynamic_cast<NGViewCase*>(Cases()->FindFrameSet(caseID));
    ASSERT_NE(viewCase, nullptr);
    EXPECT_EQ(viewCase->GetDatabaseID(), 1);
    // The bound case has frames again after the open, unlike a case without a database, which
    // stays at 0.
    EXPECT_GT(viewCase->GetNumFrames(), 0);
    EXPECT_EQ(Snapshot(viewCase->GetObjectClassManager()->FindByType(8)), parts);
    // The other cases had no database and still have none.
    for (int i = 0; i < Cases()->GetNumViewCases(); ++i)
        if (Cases()->GetViewCase(i) != viewCase)
        {
            EXPECT_EQ(Cases()->GetViewCase(i)->GetDatabaseID(), -1);
        }
}

// A camera comes back where it was, bit for bit: its numbers in the file's
// short forms would come back a step beside it, enough to change which of
// two parts' shared edges is drawn on top.
TEST_F(ProjectFile, ACameraComesBackExactlyAsSaved)
{
    ASSERT_NO_FATAL_FAILURE(ShowTwoSolids());
    NGView* view = Views()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    XJNavigationHandler* navigation = view->GetNavigationHandler();
    XJMatrix4 matrix = navigation->GetNavigationMatrixConst();
    // The four values near 0.7071 are the sine and cosine of 45 degrees, a turn about the y axis;
    // elements 12 and 14 hold the shift. They need all their digits: cut to six, 0.707106769
    // becomes 0.707107, which is a different float. Nine significant digits are enough to bring
    // back any float.
    matrix.m[0] = 0.707106769f;
    matrix.m[2] = -0.707106769f;
    matrix.m[8] = 0.707106769f;
    matrix.m[10] = 0.707106769f;
    matrix.m[12] = 6.5f;
    matrix.m[14] = -18.1816177f;
    ASSERT_TRUE(navigation->SetNavigationMatrix(matrix));
    navigation->SetZoomFactor(1.23456788f);
    // Read back from the handler after the zoom was set, so the comparison is with what the view
    // really held at the save. It has to be a copy, because Reopen closes the project that owns
    // the handler.
    const XJMatrix4 saved = navigation->GetNavigationMatrixConst();
    const float zoom = navigation->GetZoomFactor();

    const std::string path = Path("camera.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    ASSERT_TRUE(Reopen(path)) << ErrorText();
    NGView* back = Views()->GetViewByID(1);
    ASSERT_NE(back, nullptr);
    const XJMatrix4& opened = back->GetNavigationHandler()->GetNavigationMatrixConst();
    // Compared with EXPECT_EQ on purpose: EXPECT_FLOAT_EQ accepts neighbouring floats and would
    // hide the very step this test looks for.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(opened.m[i], saved.m[i]) << i;
    EXPECT_EQ(back->GetNavigationHandler()->GetZoomFactor(), zoom);
}

// A case drawn over a view's own one and then deleted is no longer held by
// the view (whose title and picture went on drawing what it held).
TEST_F(ProjectFile, ADeletedCaseLeavesTheViewsItWasSuperimposedOn)
{
    ASSERT_NO_FATAL_FAILURE(ShowTwoSolids());
    ASSERT_EQ(Run("case new \"Over\""), 256u) << Messages();
    ASSERT_EQ(Run("view addadditionalcase \"Over\""), 256u) << Messages();
    NGView* view = Views()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    // The count takes in only the cases drawn over the view's own one: the view has its own case
    // and "Over", and the count is 1.
    ASSERT_EQ(view->GetNumSynchronisedFrameSets(), 1);
    ASSERT_EQ(Run("case delete \"Over\""), 256u) << Messages();
    EXPECT_EQ(view->GetNumSynchronisedFrameSets(), 0);
}

TEST_F(ProjectFile, MoreCasesThanViewsAndAViewWithoutCase)
{
    ASSERT_EQ(Run("project new"), 256u);
    // "project new" makes four views and four cases; the fifth case has no view that shows it, so
    // it can't come back by way of a view.
    ASSERT_EQ(Run("case new extra"), 256u) << Messages();
    ASSERT_EQ(Cases()->GetNumViewCases(), 5);
    NGView* view4 = Views()->GetViewByID(4);
    // In the file a view without a case has the ViewCaseID -1, and it must come back as -1 and not
    // be given a case by default.
    view4->SetViewCase(nullptr);
    view4->SetContinousPicking(true);
    NGGetGlobalObjectClass(NGGlobalOCManager::kViewClass)->RefreshAllObjects();
    const std::string before = ViewsAndCases();
    const std::string path = Path("cases.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    const std::string xml = EntryText(path, "Project.xml");
    EXPECT_NE(xml.find("<View ID=\"4\" Name=\"View 4\""), std::string::npos);
    EXPECT_NE(xml.find("ViewCaseID=\"-1\""), std::string::npos);

    ASSERT_TRUE(Reopen(path)) << ErrorText();
    EXPECT_EQ(Cases()->GetNumViewCases(), 5);
    EXPECT_EQ(Views()->GetNumViews(), 4);
    EXPECT_EQ(ViewsAndCases(), before);
    NGView* back = Views()->GetViewByID(4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetViewCaseID(), -1);
    EXPECT_EQ(~back->GetTitle(), std::string("View 4"));
    // A view without case keeps its settings too: its picking flag, which
    // only the element's attribute carries, comes back.
    EXPECT_TRUE(back->IsContinousPicking());
}

TEST_F(ProjectFile, ViewportLayoutThreeIsKeptWithoutAWindow)
{
    const std::string path = Path("layout.pxp");
    // Written by hand to have a gap and a stranger in the layout: View2 is missing, and View3
    // names a view 7 that the file doesn't define. The id 7 is still kept and saved again. The
    // root has no xmlns and the product line is absent, and the open accepts that.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
        "<CorvexPeltaProject>\n"
        "\t<View ID=\"3\" Name=\"Side\" ClassType=\"256\" ClassSubType=\"1\" />\n"
        "\t<ViewPorts ViewPortConfig=\"3\" View1=\"3\" View3=\"7\" />\n"
        "</CorvexPeltaProject>\n";
    ASSERT_TRUE(WriteArchive(path, {{"Project.xml", xml}}));
    ASSERT_TRUE(Reopen(path)) << ErrorText();
    ASSERT_NE(Views()->GetViewByID(3), nullptr);
    EXPECT_EQ(~Views()->GetViewByID(3)->GetTitle(), std::string("Side"));
    const std::string again = Path("layout2.pxp");
    // A new name before the save sends the result to a second file, so the hand-written one isn't
    // overwritten.
    NGGetProject()->SetFileName(XJString(again.c_str()));
    ASSERT_TRUE(NGGetProject()->Save()) << ErrorText();
    // The kept ids move up to the first viewports, in order.
    EXPECT_NE(EntryText(again, "Project.xml")
                  .find("<ViewPorts ViewPortConfig=\"3\" View1=\"3\" View2=\"7\" />"),
              std::string::npos)
        << EntryText(again, "Project.xml");
}

TEST_F(ProjectFile, DocumentFormIsFixed)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = Path("golden.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    const std::string xml = EntryText(path, "Project.xml");
    // Must stop the test here: back() on an empty string is undefined.
    ASSERT_FALSE(xml.empty());
    // Declaration first, no NUL at the end, a tab per level.
    EXPECT_EQ(xml.substr(0, xml.find('\n')),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>");
    EXPECT_NE(xml.back(), '\0');
    // Version, build and platform differ between builds, so only their form is checked. View 1 has
    // to follow the product line directly.
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex(
            "\n<CorvexPeltaProject xmlns=\"[^\"]+\">\n\t<CorvexPelta Version=\"[0-9]+\\.[0-9]+\" "
            "Build=\"[0-9]+\" Platform=\"[^\"]+\" />\n\t<View ID=\"1\" ")))
        << xml.substr(0, 400);
    // A view's attributes in their order, "Undefined" for the unset time.
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex("\n\t<View ID=\"1\" Name=\"View 1\" ClassType=\"256\" ClassSubType=\"-?[0-9]+\" "
                   "ViewCaseID=\"1\" CurrentFrameSetIdx=\"-?[0-9]+\" CurrentFrameIdx=\"-?[0-9]+\" "
                   "CurrentParticleTraceTime=\"Undefined\" ZoomNavigate=\"true\" "
                   "AutomaticRotPoint=\"(true|false)\" ContinousPicking=\"false\" "
                   "UseCustomTitle=\"false\" CustomTitle=\"\" ShowDimensions=\"false\" "
                   // The projection after them: nothing else in the file holds it.
                   "PerspectiveProjection=\"true\">\n"
                   "\t\t<Property ID=\"")));
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex(
            "\n\t\t<AnimationControlSettings CurrentStepIndex=\"-?[0-9]+\">\n\t\t\t<Property ")));
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex(
            "\n\t<Case ID=\"1\" Name=\"Case 1\" ClassType=\"512\" ClassSubType=\"-?[0-9]+\" "
            "DatabaseID=\"-1\" ShowNodeAvgResults=\"(true|false)\" "
            "ShowScalarMinMax=\"(true|false)\" ShowScalarMinMaxFromVisibleItems=\"(true|false)\" "
            "ShowLabelResults=\"(true|false)\" ShowSetColors=\"(true|false)\" "
            "ShowOutOfRangeResultsAsGray=\"(true|false)\" ShowSensors=\"(true|false)\" "
            "SectionID=\"-?[0-9]+\">\n")));
    EXPECT_TRUE(
        std::regex_search(xml, std::regex("\n\t\t<FrameGeneratorSettings>\n\t\t\t<Property ")));
    // Views, then cases, then the viewports last.
    EXPECT_LT(xml.rfind("<View "), xml.find("<Case "));
    // The pattern is tied to the end of the text, so nothing may follow the root's closing tag but
    // one line break.
    EXPECT_TRUE(std::regex_search(
        xml,
        std::regex("\n\t<ViewPorts ViewPortConfig=\"-?[0-9]+\"[^>]*/>\n</CorvexPeltaProject>\n$")));
}

TEST_F(ProjectFile, AnEmptyProjectIsExactlyTheGoldenDocument)
{
    // With "off" the project starts without the default views and cases.
    ASSERT_EQ(Run("project new off"), 256u);
    const std::string path = Path("empty.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    std::string xml = EntryText(path, "Project.xml");
    // The product line carries this build's version: the rest is fixed.
    xml = std::regex_replace(xml, std::regex("<CorvexPelta [^>]*/>"), "<CorvexPelta />");
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                   "<CorvexPeltaProject xmlns=\"urn:corvexpelta:project\">\n"
                   "\t<CorvexPelta />\n"
                   "\t<ViewPorts ViewPortConfig=\"0\" />\n"
                   "</CorvexPeltaProject>\n");
    ASSERT_TRUE(Reopen(path)) << ErrorText();
    EXPECT_EQ(Views()->GetNumViews(), 0);
    EXPECT_EQ(Cases()->GetNumViewCases(), 0);
}

TEST_F(ProjectFile, OpenFailuresCarryTheirCodeAndText)
{
    const std::string declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
    const std::string view =
        "<View ID=\"1\" Name=\"V\" ClassType=\"256\" ClassSubType=\"1\" ViewCaseID=\"1\">";
    const std::string kase = "<Case ID=\"1\" Name=\"C\" ClassType=\"512\" ClassSubType=\"1\" />";
    // Puts a body into a root element. This root has no xmlns, so the rows also rely on the open
    // not asking for one.
    auto project = [&](const std::string& body)
    { return declaration + "<CorvexPeltaProject>" + body + "</CorvexPeltaProject>"; };
    // A saved view with two animation frames, whose frame elements the
    // rows replace.
    ASSERT_EQ(Run("project new"), 256u);
    // Two frames make 0 and 1 the valid indices, so -1 and 2 in the rows below lie just outside at
    // either end.
    ASSERT_TRUE(Views()->GetViewByID(1)->GetAnimationControl()->SetNumAnimationFrames(2));
    const std::string saved = Path("frames_source.pxp");
    ASSERT_EQ(Run("project saveas \"" + saved + "\""), 256u) << Messages();
    const std::string savedXml = EntryText(saved, "Project.xml");
    const size_t first = savedXml.find("<FrameSettings FrameIndex=\"0\"");
    const size_t end = savedXml.find("</AnimationControlSettings>", first);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // Swaps everything from the first FrameSettings element up to the closing tag for the text
    // given. The rest of the document stays as it was saved, so a refusal can only come from the
    // frame settings.
    auto frames = [&](const std::string& settings)
    { return savedXml.substr(0, first) + settings + savedXml.substr(end); };
    struct Row
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries; // empty: not a ZIP
        // A negative code stands for any code but 0; the loop below then checks only that there is
        // one.
        int code;
        // Only the beginning of the message is compared, so a row may leave out an ending that
        // varies. The pointer is not owned: the strings behind it must live as long as the rows,
        // which is why gone and junk are variables of their own.
        const char* text;
    };
    const std::string good = project(view + "</View>" + kase);
    // The analysis file is named, and a lost one said to be lost.
    const std::string gone = "Error loading databases: file not found: " + Path("gone.xjf");
    const std::string junk = "Error loading databases: could not open " + Path("junk.xjf");
    {
        std::ofstream out(Path("junk.xjf"), std::ios::binary);
        out << "no analysis results in here";
    }
    // "truncated" drops the last 12 of the 21 characters of the closing root tag, which leaves
    // "</CorvexP". "nul inside" puts a NUL and "<x" after a complete document: a reader that
    // stopped at the NUL would take it for a good one. The row with the missing database has to
    // stay last, as the checks after the loop look at the project it leaves.
    const Row rows[] = {
        {"not a zip", {}, 1105, "Error returned from ZipArchive : "},
        {"no document", {{"1-1.set", "abcd"}}, 1007, "Project.xml not found in archive"},
        {"other root",
         {{"Project.xml", declaration + "<Workspace />"}},
         1007,
         "Missing root node from project file"},
        {"no root", {{"Project.xml", declaration}}, 1007, "Missing root node from project file"},
        {"truncated",
         {{"Project.xml", good.substr(0, good.size() - 12)}},
         1007,
         "Error parsing Project.xml"},
        {"nul inside",
         {{"Project.xml", good + std::string(1, '\0') + "<x"}},
         1007,
         "Error parsing Project.xml"},
        {"lost analysis file",
         {{"Project.xml",
           project("<Database ID=\"1\" Name=\"gone\" InterfaceType=\"-1\"><File Filename=\"" +
                   Path("gone.xjf") + "\" /></Database>")}},
         -1,
         gone.c_str()},
        {"unreadable analysis file",
         {{"Project.xml",
           project("<Database ID=\"1\" Name=\"junk\" InterfaceType=\"-1\"><File Filename=\"" +
                   Path("junk.xjf") + "\" /></Database>")}},
         -1,
         junk.c_str()},
        {"frame without index",
         {{"Project.xml", frames("<FrameSettings />")}},
         1007,
         "FrameSettings of view 1 without FrameIndex"},
        {"negative frame index",
         {{"Project.xml", frames("<FrameSettings FrameIndex=\"-1\" />")}},
         1007,
         "FrameIndex -1 of view 1 outside its 2 animation frames"},
        {"frame index past the frames",
         {{"Project.xml", frames("<FrameSettings FrameIndex=\"2\" />")}},
         1007,
         "FrameIndex 2 of view 1 outside its 2 animation frames"},
        {"case of a missing database",
         {{"Project.xml", project("<Case ID=\"4\" Name=\"C\" ClassType=\"512\" ClassSubType=\"1\" "
                                  "DatabaseID=\"9\" />")}},
         1007,
         "Database 9 of case \"C\" not found in the project"},
    };
    for (const Row& row : rows)
    {
        const std::string path = Path("bad.pxp");
        // All rows share one path, so the previous row's file is removed; an archive must not be
        // opened over it.
        fs::remove(path);
        if (row.entries.empty())
        {
            std::ofstream out(path, std::ios::binary);
            // The first four bytes are the signature a ZIP entry begins with, so looking at the
            // start of the file alone doesn't expose it.
            out << "PK\x03\x04 this is no archive";
        }
        else
            ASSERT_TRUE(WriteArchive(path, row.entries)) << row.name;
        // EXPECT and not ASSERT, so that one failing row doesn't hide the results of those after
        // it.
        EXPECT_FALSE(Reopen(path)) << row.name;
        if (row.code >= 0)
            EXPECT_EQ(ErrorCode(), row.code) << row.name;
        else
            EXPECT_NE(ErrorCode(), 0) << row.name;
        // rfind with position 0 can match only at the very start, so 0 means that the message
        // begins with the text.
        EXPECT_EQ(ErrorText().rfind(row.text, 0), 0u) << row.name << ": " << ErrorText();
        // A failed open never takes the file's name.
        EXPECT_EQ(~NGGetProject()->GetFileName(), std::string("")) << row.name;
    }
    // The case of the missing database is there, unbound.
    ASSERT_NE(Cases()->FindFrameSet(4), nullptr);
    EXPECT_EQ(dynamic_cast<NGViewCase*>(Cases()->FindFrameSet(4))->GetDatabaseID(), -1);

    // Good frame settings pass and the animation has its two frames.
    const std::string path = Path("frames.pxp");
    // The saved text goes back unedited through the same test-side writer. This shows that the
    // refusals above come from the edits and not from the way the archive was written.
    ASSERT_TRUE(WriteArchive(path, {{"Project.xml", savedXml}}));
    ASSERT_TRUE(Reopen(path)) << ErrorText();
    EXPECT_EQ(Views()->GetViewByID(1)->GetAnimationControl()->GetNumAnimationFrames(), 2);
}

TEST_F(ProjectFile, AFailedSaveLeavesTheOldFileByteIdentical)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = Path("kept.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    const std::string old = ReadBytes(path);
    ASSERT_FALSE(old.empty());
    // The project has to differ from the file, or a save that went through by mistake would write
    // the same content and not be noticed.
    ASSERT_EQ(Run("case new another"), 256u);
    NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass)->RefreshAllObjects();
    for (int step = 1; step <= 5; ++step)
    {
        // The fault is set anew for each pass, so five different points of the save are tried one
        // after the other against the same old file.
        NGProject::InjectSaveFault(step);
        EXPECT_EQ(Run("project save"), 16u) << step;
        EXPECT_NE(Messages().find("Error saving project"), std::string::npos) << step;
        EXPECT_EQ(ReadBytes(path), old) << step;
        // Nothing is left beside it.
        int files = 0;
        // Only "kept.pxp" may be there, so the count is 1; a temporary file left by the failed
        // save would make it 2.
        for (const auto& entry : fs::directory_iterator(dir))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1) << step;
    }
    NGProject::InjectSaveFault(0);
    // After five failures the same project can still be saved, so a failed save leaves nothing
    // behind that blocks the next one.
    ASSERT_EQ(Run("project save"), 256u) << Messages();
    // The counterpart to the loop: the bytes do change when a save succeeds, so their staying the
    // same above meant something.
    EXPECT_NE(ReadBytes(path), old);
    EXPECT_NE(EntryText(path, "Project.xml").find("Name=\"another\""), std::string::npos);
}

TEST_F(ProjectFile, SavingIntoAMissingFolderFailsAndWritesNothing)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = Path("no/such/folder/p.pxp");
    // The save doesn't create the missing folders on its own; it fails and reports the full path.
    EXPECT_EQ(Run("project saveas \"" + path + "\""), 16u);
    EXPECT_NE(Messages().find("Error saving project to file: " + path), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
    // The name stays for the next "project save".
    EXPECT_EQ(~NGGetProject()->GetFileName(), path);
}

TEST_F(ProjectFile, TheOpenOperationReportsAndKeepsAPartlyRestoredProject)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = Path("command.pxp");
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    NGCMProject& module = handler->GetProjectModule();
    // Called on the module and not on the project as in Reopen, because the messages and the list
    // of recent files are part of what is tested here.
    EXPECT_EQ(module.Open(XJString(path.c_str())), 256u);
    EXPECT_NE(Messages().find("Project opened successfully from file: " + path), std::string::npos)
        << Messages();
    XJQRecentFileList* recent = app_test_env::App()->GetRecentProjectFiles();
    ASSERT_NE(recent, nullptr);
    ASSERT_GT(recent->GetNumFiles(), 0);
    EXPECT_EQ(~recent->GetFile(0), path);
    EXPECT_EQ(Cases()->GetNumViewCases(), 4);

    // A file whose views come back but whose frame settings are bad: the
    // views stay in the project, which stays the current one.
    const std::string xml = EntryText(path, "Project.xml");
    const std::string bad = Path("bad_frames.pxp");
    // The first closing tag belongs to view 1. The element put in before it has no FrameIndex,
    // which is enough for the open to be refused.
    const size_t at = xml.find("</AnimationControlSettings>");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(WriteArchive(
        bad, {{"Project.xml", xml.substr(0, at) + "<FrameSettings />" + xml.substr(at)}}));
    EXPECT_EQ(module.Open(XJString(bad.c_str())), 16u);
    EXPECT_NE(Messages().find("Error opening project file"), std::string::npos);
    ASSERT_NE(NGGetProject(), nullptr);
    // All four views are there, although the bad frame settings belong to the first one: the error
    // doesn't keep the later views from coming back.
    EXPECT_EQ(Views()->GetNumViews(), 4);
    EXPECT_EQ(~NGGetProject()->GetFileName(), std::string(""));
}

TEST_F(ProjectFile, SaveAsPutsTheFileFirstInTheRecentWorkspaces)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string first = Path("first.pxp");
    const std::string second = Path("second.pxp");
    ASSERT_EQ(Run("project saveas \"" + first + "\""), 256u) << Messages();
    ASSERT_EQ(Run("project saveas \"" + second + "\""), 256u) << Messages();
    XJQRecentFileList* recent = app_test_env::App()->GetRecentProjectFiles();
    ASSERT_NE(recent, nullptr);
    // Two entries are needed before the second one may be read. The newest file is at 0, and the
    // one before it moves to 1.
    ASSERT_GT(recent->GetNumFiles(), 1);
    EXPECT_EQ(~recent->GetFile(0), second);
    EXPECT_EQ(~recent->GetFile(1), first);
    // A failed save-as offers nothing new.
    EXPECT_EQ(Run("project saveas \"" + Path("no/such/folder/p.pxp") + "\""), 16u);
    EXPECT_EQ(~recent->GetFile(0), second);
}

TEST_F(ProjectFile, ARemoteAnalysisIsNotSavedAndTheFileIsUntouched)
{
    ASSERT_EQ(Run("project new"), 256u);
    const std::string path = Path("remote.pxp");
    // Saved while the project has no database yet, so there is a good file that the refused save
    // could damage.
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u) << Messages();
    const std::string old = ReadBytes(path);
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\""), 256u)
        << Messages();
    // Only the interface is exchanged; the database was loaded from a local file. The refusal
    // therefore goes by the interface the database has at the time of the save.
    NGGetDataManager()->GetDatabases()[0]->SetInterface(new RemoteInterface);
    EXPECT_FALSE(NGGetProject()->Save());
    EXPECT_EQ(ErrorCode(), 2002);
    EXPECT_EQ(ErrorText(), "Saving of workspaces with remote analysis is not supported");
    EXPECT_EQ(ReadBytes(path), old);
    // The second half tries a name with no file behind it: the refusal must come before anything
    // is created there.
    const std::string fresh = Path("never.pxp");
    NGGetProject()->SetFileName(XJString(fresh.c_str()));
    EXPECT_FALSE(NGGetProject()->Save());
    EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(ProjectFile, ARelativeNameStillNamesTheFileAfterOpenMovedIntoItsFolder)
{
    fs::create_directories(dir / "sub");
    // Makes the relative name in the next commands start from the scratch directory.
    fs::current_path(dir);
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("project saveas sub/rel.pxp"), 256u) << Messages();
    ASSERT_TRUE(fs::exists(dir / "sub" / "rel.pxp"));
    ASSERT_TRUE(Reopen("sub/rel.pxp")) << ErrorText();
    // Opening moved into the project's folder.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir / "sub"));
    // The stored name is absolute by now. Had it stayed "sub/rel.pxp", the next save would look
    // for it from inside "sub" and aim at "sub/sub/rel.pxp".
    EXPECT_EQ(~NGGetProject()->GetFileName(), (fs::current_path() / "rel.pxp").string());
    ASSERT_EQ(Run("case new later"), 256u);
    ASSERT_EQ(Run("project save"), 256u) << Messages();
    EXPECT_FALSE(fs::exists(dir / "sub" / "sub"));
    // Read by its full path, since the current directory is no longer the one the test started in.
    // Finding the new case there shows that the save reached the file that was opened.
    EXPECT_NE(EntryText((dir / "sub" / "rel.pxp").string(), "Project.xml").find("Name=\"later\""),
              std::string::npos);
}

} // namespace test_project_file
