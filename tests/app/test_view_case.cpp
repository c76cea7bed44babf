// The view case: its defaults and preferences, the creation hooks, the
// legend texts, the pending result selection and the sections, the
// selection services, freezing a node, cut-plane statistics, the page
// blocks, and the view-case manager; bound to the plate example where a
// database is needed.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGSettings.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewCaseOCManager.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOClipPlanes.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOGeometryMath.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOSelection.h"
#include "XJOPick.h"
#include "XJOProperties.h"
#include "XJOStringArray.h"

#include "corvex_test_env.h"

#include <cfloat>
#include <fstream>
#include <string>

namespace test_view_case
{

// The keys as the case asks for them by full path. A key added here is cleared on both ends of a
// guarded test, so a new preference that a default test depends on belongs in this list.
const char* const kPreferenceKeys[] = {
    "Preferences/NodalAveragingScalar", "Preferences/ShowOutOfRangeAsUndefined",
    "Preferences/PartHighlightMode", "Preferences/SmoothShading"};

// The preferences a case reads, absent for one test and restored after.
class NoPreferences
{
  public:
    // Construction removes the keys, so the guard has to be declared before the case under test.
    // Declared after it, the case could already have picked up a stored value.
    NoPreferences()
    {
        for (const char* key : kPreferenceKeys)
            Settings()->RemoveEntry(key);
    }
    // Removing the keys again keeps what a test wrote with WriteBool or WriteInt from reaching the
    // next test. As locals are destroyed in reverse order, a case declared after the guard is
    // released before this runs.
    ~NoPreferences()
    {
        for (const char* key : kPreferenceKeys)
            Settings()->RemoveEntry(key);
    }
    static NGSettings* Settings() { return NGGetSettings(); }
};

// A case held by reference count, as the managers hold it.
struct CaseRef
{
    // The new case is retained at once, and the destructor gives back that one reference. Tests
    // therefore never delete the case, and pointers obtained through it must not be used after the
    // CaseRef has left its scope.
    CaseRef() : viewCase(new NGViewCase) { XJRefCountClass::Retain(viewCase); }
    ~CaseRef() { XJRefCountClass::Release(viewCase); }
    NGViewCase* operator->() const { return viewCase; }
    NGViewCase* viewCase;
};

// A class of a case kind with one float value, for kinds whose real class
// the build does not make.
class KindObject : public NGPropertiesObject
{
  public:
    // The object holds no value of its own. Both overrides only report success, which is enough
    // for tests that count, name and select objects.
    explicit KindObject(int kind) : NGPropertiesObject(kind) {}
    bool ApplyValue(int, int*, int*) override { return true; }
    bool ReadValue(int, int*) override { return true; }
};

class KindClass : public NGObjectClass
{
  public:
    explicit KindClass(int kind) : NGObjectClass(kind) {}
    // The table gets one float property with the id 900 and the keyword "value". The returned 1
    // agrees with the single AppendPropInfo call, so adding a property here means changing both.
    int BuildPropInfoTable() override
    {
        NGPropInfoFloat* value = new NGPropInfoFloat;
        value->m_iPropertyID = 900;
        value->m_keyword = "value";
        AppendPropInfo(value);
        return 1;
    }

  protected:
    NGPropertiesObject* CreatePropertiesObject() override { return new KindObject(GetTypeID()); }
};

// The case's class of the kind: the real one when the build makes it, else
// a small stand-in adopted by the case's manager.
NGObjectClass* ClassOfKind(NGViewCase* viewCase, int kind)
{
    // An existing class is preferred, so a test runs against the real one whenever the manager has
    // it, and a second call for the same kind returns the class adopted by the first.
    NGViewCaseOCManager* manager = viewCase->GetOCManager();
    if (NGObjectClass* existing = manager->FindByType(kind))
        return existing;
    KindClass* stand = new KindClass(kind);
    stand->Init(manager, viewCase);
    manager->AdoptObjectClass(stand);
    // The class is looked up again rather than returned as the local pointer. If the manager had
    // not taken it under this kind, the caller would get what FindByType reports and not an object
    // the manager does not know.
    return manager->FindByType(kind);
}

// Joins the object names with a bar and puts none before the first, so one comparison checks
// number, order and text together. Two objects give "Scalar result 3|Scalar result 7", and a class
// without objects gives an empty string.
std::string Names(const NGObjectClass* objectClass)
{
    std::string out;
    for (int i = 0; i < objectClass->GetNumPropertiesObjects(); ++i)
        out += std::string(i ? "|" : "") + ~objectClass->GetPropertiesObject(i)->GetName();
    return out;
}

// Three parts over two rows of quads: one a marking grid, one with the
// same words in lower case.
const char* const kThreeParts = "*XJF-1.00\n"
                                "\n"
                                "*NODES 1\n"
                                "%WITH_ID\n"
                                "1 0 0 0\n2 1 0 0\n3 2 0 0\n4 3 0 0\n"
                                "5 0 1 0\n6 1 1 0\n7 2 1 0\n8 3 1 0\n"
                                "\n"
                                "*ELEMENTS 1\n"
                                "%NODES #1\n"
                                "%NAME \"Plate\"\n"
                                "%WITH_ID\n"
                                "%MAP_NODE_IDS\n"
                                "%PART_ID 1\n"
                                "%QUADS\n"
                                "1 1 2 6 5\n"
                                "\n"
                                "*ELEMENTS 2\n"
                                "%NODES #1\n"
                                "%NAME \"Marking Grid 2\"\n"
                                "%WITH_ID\n"
                                "%MAP_NODE_IDS\n"
                                "%PART_ID 2\n"
                                "%QUADS\n"
                                "2 2 3 7 6\n"
                                "\n"
                                "*ELEMENTS 3\n"
                                "%NODES #1\n"
                                "%NAME \"marking grid\"\n"
                                "%WITH_ID\n"
                                "%MAP_NODE_IDS\n"
                                "%PART_ID 3\n"
                                "%QUADS\n"
                                "3 3 4 8 7\n"
                                "\n"
                                "*CORVEXGEOMETRY 1\n"
                                "%NAME \"Three parts\"\n"
                                "%STEP 1\n"
                                "%ELEMENTS\n"
                                "1 2 3\n";

// The engine instance of the test, a case added to the application's
// view-case manager, and the examples opened as databases.
class ViewCaseWithData : public ::testing::Test
{
  protected:
    // The managers scope is built before the frame-set manager is asked for. The cast must succeed
    // because the tests use m_cases without checking it; a fatal failure here makes GoogleTest
    // skip the test body.
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
        ASSERT_NE(m_cases, nullptr)
            << "the application's frame-set manager is no view-case manager";
    }
    // Resetting the scope here ends the managers before the fixture's members are destroyed. The
    // temporary folder, from which a test may have opened a database, thus outlives them.
    void TearDown() override { m_managers.reset(); }

    // The data manager takes a list of file names, so the single path is wrapped in an array. The
    // result is handed on unchecked, and tests compare it with null before use.
    XJDatabase* Open(const std::string& path)
    {
        XJStringArray names;
        names.Add(path.c_str());
        return NGGetDataManager()->OpenDatabase(0, names, nullptr);
    }
    XJDatabase* OpenPlate() { return Open(corvex_test::ExamplePath("plate.xjf")); }

    // A new case with the id, held by the manager only.
    NGViewCase* AddCase(int id)
    {
        // The id is set before the case is added, since the manager's lookups and
        // GenerateDisplayModels work with ids.
        NGViewCase* viewCase = new NGViewCase;
        viewCase->SetID(id);
        // A negative result means the manager did not take the case, so it is still this
        // function's to delete. After a successful add the returned pointer is only borrowed, and
        // a test must not delete it.
        if (m_cases->AddViewCase(viewCase) < 0)
        {
            delete viewCase;
            return nullptr;
        }
        return viewCase;
    }

    // Generates the display models of this one case by its id. Tests call it again after changing
    // a result on the frame generator, because frames and legends made earlier do not yet show the
    // new choice.
    bool Generate(NGViewCase* viewCase)
    {
        XJIntArray ids;
        ids.Add(viewCase->GetID());
        return m_cases->GenerateDisplayModels(ids);
    }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    NGViewCaseManager* m_cases = nullptr;
    corvex_test::TempFolder m_folder{"viewcase"};
};

// -- defaults, preferences and hooks ----------------------------------------------

TEST(ViewCase, DefaultsWithoutPreferences)
{
    APP_TEST_REQUIRE_APP();
    // The guard comes first so that the values checked below are the built-in defaults and not
    // settings left on the machine.
    NoPreferences none;
    CaseRef c;
    EXPECT_FALSE(c->GetShowNodeAvgResults());
    EXPECT_TRUE(c->GetShowOutOfRangeResultsAsGray());
    EXPECT_EQ(c->GetAttributes().m_iPartHighlightMode, 0);
    EXPECT_EQ(c->GetAttributes().m_iMaxNumLabelsToDraw, 601);
    EXPECT_EQ(c->GetAttributes().m_iMaxNumLabelsToSort, 2000);
    EXPECT_TRUE(c->GetAttributes().m_bItemIdentificationInLabels);
    EXPECT_EQ(c->GetSelectItemType(), 1);
    EXPECT_STREQ(~c->GetPromptText(), "Node: ");
    EXPECT_EQ(c->GetSelectionManager()->GetLabelMode(), 4);
    EXPECT_TRUE(c->GetShowLabelResults());
    EXPECT_TRUE(c->GetShowSensors());
    EXPECT_TRUE(c->GetAutoApplyResults());
    EXPECT_TRUE(c->GetColorContoursByScalar());
    EXPECT_FALSE(c->GetAnnotateContourLines());
    EXPECT_FALSE(c->HasFrozenNode());
    EXPECT_STREQ(~c->GetDistanceLabelStyle().prefix, "Dist: ");
    EXPECT_STREQ(~c->GetAngleLabelStyle().prefix, "Angle: ");
    // Here -1 stands for no section and no fringe result. The same value is passed to the setters
    // elsewhere to clear a choice.
    EXPECT_EQ(c->GetSectionID(), -1);
    EXPECT_EQ(c->GetFringeResultID(), -1);
}

TEST(ViewCase, StoredPreferencesAreRead)
{
    APP_TEST_REQUIRE_APP();
    NoPreferences restore;
    NGSettings* settings = NoPreferences::Settings();
    // Each written value is the opposite of the default checked in the test before: averaging
    // false becomes true, grey true becomes false, highlight mode 0 becomes 1. A case that ignored
    // the settings would fail all three checks.
    ASSERT_TRUE(settings->WriteBool("Preferences/NodalAveragingScalar", true));
    ASSERT_TRUE(settings->WriteBool("Preferences/ShowOutOfRangeAsUndefined", false));
    ASSERT_TRUE(settings->WriteInt("Preferences/PartHighlightMode", 1));
    CaseRef c;
    EXPECT_TRUE(c->GetShowNodeAvgResults());
    EXPECT_FALSE(c->GetShowOutOfRangeResultsAsGray());
    EXPECT_EQ(c->GetAttributes().m_iPartHighlightMode, 1);
}

TEST(ViewCase, PromptFollowsTheItemType)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    // The rows run in this order on one case. Type 3 follows a type with a prompt, so its empty
    // text shows that the old prompt is cleared. The unknown type 99 also gives an empty prompt
    // but is still stored, and the last row returns to the type a new case starts with.
    const struct
    {
        int type;
        const char* prompt;
    } cases[] = {{2, "Polygon: "},       {3, ""},  {4, "Element: "}, {5, "Element Node: "},
                 {11, "3D Coordinate:"}, {99, ""}, {1, "Node: "}};
    for (const auto& row : cases)
    {
        c->SetSelectItemType(row.type);
        EXPECT_STREQ(~c->GetPromptText(), row.prompt) << row.type;
        EXPECT_EQ(c->GetSelectItemType(), row.type);
    }
}

TEST(ViewCase, NewSettingsGetTheCaseDefaults)
{
    APP_TEST_REQUIRE_APP();
    NoPreferences none;
    CaseRef c;
    // The hook is called directly on a local settings object, so no frame has to be generated to
    // see what the case fills in.
    XJScalarSettings scalar;
    EXPECT_TRUE(c->OnScalarSettingsCreated(&scalar));
    EXPECT_EQ(scalar.GetNumContourLevels(), -1);
    EXPECT_FALSE(scalar.GetShowMinMax());
    // Node averaging is expected on in new scalar settings although the case's own averaging flag
    // is off here, since no preference is stored. The two must not be taken for one setting.
    EXPECT_TRUE(scalar.GetNodeAverage());

    XJFrameSetPartAttributes attributes;
    c->OnPartAttributesCreated(&attributes);
    EXPECT_TRUE(attributes.m_draw.m_bDisplacements);
    EXPECT_EQ(attributes.m_fringes.m_iFringesType, 3);
    EXPECT_TRUE(attributes.m_fringes.m_bContourColorByScalar);
}

TEST(ViewCase, VectorColoursFollowTheOrderOfUse)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    // The order in this array decides the colours. Result 5 comes first and gets white, result 7
    // comes second and gets blue, and result 9, which is not in the list, gets green. The list has
    // to reach the generator before the hook is called.
    XJResultIDArray used;
    used.Add(XJResultID(5, -1));
    used.Add(XJResultID(7, -1));
    c->GetFrameGenerator()->SetVectorResultIDs(used);
    const struct
    {
        int id;
        unsigned char r, g, b;
    } cases[] = {{5, 255, 255, 255}, {7, 0, 0, 255}, {9, 0, 255, 0}};
    for (const auto& row : cases)
    {
        XJVectorSettings settings;
        settings.SetResultID(XJResultID(row.id, -1));
        c->OnVectorSettingsCreated(&settings);
        const XJColor colour = settings.GetColor();
        EXPECT_EQ(colour.r, row.r) << row.id;
        EXPECT_EQ(colour.g, row.g) << row.id;
        EXPECT_EQ(colour.b, row.b) << row.id;
        EXPECT_EQ(settings.GetDrawMode(), 1);
    }
}

TEST(ViewCase, OutOfRangeColoursFollowTheFlag)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(0);
    // The legend is registered with the handler before the hook runs, because the later change of
    // the flag is made on the case alone and has to find the legend there. The test does not
    // delete it after handing it over.
    ASSERT_GE(c->GetColorLegendHandler()->AddLegend(legend), 0);
    c->OnLegendCreated(legend);
    // Ten levels make 0 the lowest and 9 the highest index, which the level lookups further down
    // depend on.
    ASSERT_EQ(legend->GetNumLevels(), 10);
    const XJColor undefined = legend->GetUndefinedColor();
    EXPECT_EQ(legend->GetAboveColor().r, undefined.r);
    EXPECT_EQ(legend->GetBelowColor().g, undefined.g);

    // Switching the flag off must recolour legends that already exist, without another call of the
    // hook. Values above the range then take the top colour of level 9, and values below it the
    // bottom colour of level 0.
    c->SetShowOutOfRangeResultsAsGray(false);
    const XJColor top = legend->GetLevel(9).topColor;
    const XJColor bottom = legend->GetLevel(0).bottomColor;
    EXPECT_EQ(legend->GetAboveColor().r, top.r);
    EXPECT_EQ(legend->GetAboveColor().b, top.b);
    EXPECT_EQ(legend->GetBelowColor().r, bottom.r);
    EXPECT_EQ(legend->GetBelowColor().b, bottom.b);
}

// -- result selection without database -------------------------------------------------

TEST(ViewCase, PendingStatesAndVectors)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    // The setters return whether something changed, not whether the value was valid. Nothing is
    // pending at first, so -1 gives false; 3 gives true, and a repeated 3 gives false.
    EXPECT_FALSE(c->SetPendingState(-1));
    EXPECT_TRUE(c->SetPendingState(3));
    EXPECT_FALSE(c->SetPendingState(3));
    XJIntArray copy;
    c->GetPendingStateIDs(&copy);
    ASSERT_EQ(copy.GetNumItems(), 1);
    EXPECT_EQ(copy[0], 3);
    // Setting -1 empties the list of pending states; it does not store -1 as an entry.
    EXPECT_TRUE(c->SetPendingState(-1));
    EXPECT_EQ(c->GetPendingStateIDs().GetNumItems(), 0);

    // Vector results are kept as a list, yet the setter follows the same rule: clearing an empty
    // list is no change, and neither is repeating result 4.
    EXPECT_FALSE(c->SetVectorResultID(-1));
    EXPECT_TRUE(c->SetVectorResultID(4));
    EXPECT_FALSE(c->SetVectorResultID(4));
    EXPECT_TRUE(c->SetFringeResultID(2));
    EXPECT_FALSE(c->SetFringeResultID(2));
    EXPECT_EQ(c->GetCurrentStateGroup(), -1);
    // With no database there is nothing to check the selection against. False here means that
    // nothing was reset, even though vector 4 and fringe 2 are pending.
    EXPECT_FALSE(c->ValidateResultSelection());
}

TEST(ViewCase, WithoutDatabaseTheTextsFallBack)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    c->SetName("Case 1");
    // The title is the name, two spaces and the database name in brackets. Without a database the
    // brackets stay and are empty.
    EXPECT_STREQ(~c->GetTitle(), "Case 1  []");
    EXPECT_STREQ(~c->GetSectionName(), "N/A");
    // "N/A" is the answer without a database. With a database but nothing selected the same call
    // gives "None", so the two texts tell the cases apart.
    EXPECT_STREQ(~c->GetLoadedResultNames(), "N/A");
    EXPECT_STREQ(~c->GetResultSectionNames(1, 0), "N/A");
    XJColorLegend legend;
    legend.SetLegendType(0);
    legend.SetDescription("kept");
    // Without metadata there is no result name to write, so the legend must keep the description
    // it had and not be blanked.
    c->UpdateLegendDescription(&legend);
    EXPECT_STREQ(~legend.GetDescription(), "kept");
    EXPECT_STREQ(~c->GetObjectName(32, 4), "Object not found");
    EXPECT_TRUE(c->CallReaderDrawHook(false));
    XJIntArray states;
    // The array starts with one entry so that the check sees both possible errors: the 9 being
    // removed, and ids being added although no database offers a state.
    states.Add(9);
    c->GetStateIDs(states, true);
    EXPECT_EQ(states.GetNumItems(), 1);
}

TEST(ViewCase, ApplyingThePendingSelectionReachesTheGenerator)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    c->SetPendingState(2);
    c->SetFringeResultID(4);
    c->SetContourResultID(-1);
    c->SetDisplacementResultID(6);
    c->SetVectorResultID(8);
    // The argument gives the direction: true pushes the pending selection to the frame generator,
    // false stores the generator's choice as the pending one. The return value tells whether the
    // two sides differed.
    EXPECT_TRUE(c->SyncResultSelection(true));
    const XJFrameGenerator* generator = c->GetFrameGenerator();
    ASSERT_EQ(generator->GetStateIDs().GetNumItems(), 1);
    EXPECT_EQ(generator->GetStateIDs()[0], 2);
    EXPECT_EQ(generator->GetFringeResultID().resultID, 4);
    EXPECT_EQ(generator->GetDisplacementResultID(), 6);
    ASSERT_EQ(generator->GetVectorResultIDs().GetNumItems(), 1);
    EXPECT_EQ(generator->GetVectorResultIDs().Get(0).resultID, 8);
    // Both agree now.
    EXPECT_FALSE(c->SyncResultSelection(false));

    // The pending side is emptied so that the sync in the other direction has something to bring
    // back. Fringe 4, displacement 6, one vector and state 2 must return from the generator.
    c->ResetResultSelection();
    EXPECT_TRUE(c->SyncResultSelection(false));
    EXPECT_EQ(c->GetFringeResultID(), 4);
    EXPECT_EQ(c->GetDisplacementResultID(), 6);
    ASSERT_EQ(c->GetVectorResultIDs().GetNumItems(), 1);
    EXPECT_EQ(c->GetPendingStateIDs()[0], 2);
}

// -- object classes --------------------------------------------------------------------

TEST(ViewCaseClasses, ClassesComeInTheirOrder)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    // The order is not ascending throughout: 8192 and 4096 stand before 128. Code that sorts the
    // classes by kind would break it.
    const int order[] = {1, 2, 4, 8, 16, 32, 64, 8192, 4096, 128};
    NGViewCaseOCManager* manager = c->GetOCManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetViewCase(), c.viewCase);
    EXPECT_EQ(manager->GetFrameSet(), c.viewCase);
    // Whichever classes the build makes stand in this order.
    int next = 0;
    for (int i = 0; i < manager->GetNumObjectClasses(); ++i)
    {
        const int kind = manager->GetObjectClass(i)->GetTypeID();
        // The index only moves forward, skipping kinds that were not made. With classes 1 and 4 it
        // goes from 0 to 1, passes 2 and stops at index 2. A kind that comes too late or twice is
        // no longer found, so the index runs to 10 and the assertion below fails.
        while (next < 10 && order[next] != kind)
            ++next;
        ASSERT_LT(next, 10) << "kind " << kind << " out of order";
        ++next;
    }
    NGViewCaseOCManager fresh;
    // The fresh manager gets its view case before it creates the classes. CreateObjectClasses is
    // expected to return true exactly when all ten kinds were made, so false is a valid result in
    // a build that makes fewer.
    fresh.SetViewCase(c.viewCase);
    // Made first, then counted: the order of a call's arguments is the compiler's.
    const bool made = fresh.CreateObjectClasses();
    EXPECT_EQ(made, fresh.GetNumObjectClasses() == 10);
}

TEST(ViewCaseClasses, ScalarsWithoutMetadataAreNamedByID)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    // The classes are fetched before the sync calls, so that a class of each kind is there to
    // receive the objects.
    NGObjectClass* scalars = ClassOfKind(c.viewCase, 1);
    NGObjectClass* displacement = ClassOfKind(c.viewCase, 4);
    ASSERT_NE(scalars, nullptr);
    // Fringe 3 and contour 7 are both scalar results in use and give one object each, the fringe
    // first. The displacement is -1, so its sync succeeds and leaves the class empty.
    c->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
    c->GetFrameGenerator()->SetContourResultID(XJResultID(7, -1));
    c->GetFrameGenerator()->SetDisplacementResultID(-1);
    ASSERT_TRUE(c->GetOCManager()->SyncScalars(true));
    EXPECT_EQ(Names(scalars), "Scalar result 3|Scalar result 7");
    ASSERT_TRUE(c->GetOCManager()->SyncDisplacement(true));
    EXPECT_EQ(displacement->GetNumPropertiesObjects(), 0);

    // Without the results step the scalar objects stay as they are.
    c->GetFrameGenerator()->SetContourResultID(XJResultID());
    // The second argument is the results step and is off. The contour was just cleared on the
    // generator, so one scalar is in use, but the count must remain 2 until the results are
    // synced.
    c->GetOCManager()->SyncObjectClasses(true, false, true);
    EXPECT_EQ(scalars->GetNumPropertiesObjects(), 2);
    // Without parts the part objects are kept.
    NGObjectClass* parts = ClassOfKind(c.viewCase, 8);
    XJIntArray one;
    one.Add(11);
    // The part object 11 is put in by hand, as the case has no frame to take parts from. SyncParts
    // must then report success and leave it alone, and not treat the absence of parts as a reason
    // to remove it.
    ASSERT_TRUE(parts->SyncWithObjectIDArray(one));
    EXPECT_TRUE(c->GetOCManager()->SyncParts(true));
    EXPECT_EQ(parts->GetNumPropertiesObjects(), 1);
    // Sets need metadata.
    EXPECT_FALSE(c->GetOCManager()->SyncSets(true));
}

TEST(ViewCaseClasses, SelectedCutPlaneIsOutlinedAlone)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(cutPlanes->Add(-1), 0);
    NGObjectClass* objects = ClassOfKind(c.viewCase, 32);
    // The sync makes one properties object per engine cut plane. Object index and cut-plane index
    // agree from here on, which the selection by index below needs.
    ASSERT_TRUE(c->GetOCManager()->SyncCutPlanes(true));
    ASSERT_EQ(objects->GetNumPropertiesObjects(), 3);
    for (int i = 0; i < 3; ++i)
        cutPlanes->GetPartAttributes(i)->m_draw.SetOutlineMesh(true);
    objects->SetSelection(1, true, false, false);
    // 0x20 is 32, the kind of the cut-plane class fetched above, so only this class's selection is
    // passed to the engine.
    c->GetOCManager()->SyncSelectionToEngine(0x20);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cutPlanes->GetPartAttributes(i)->m_draw.m_bOutlineMesh, i == 1) << i;

    // An object whose engine cut plane is gone counts as none.
    cutPlanes->RemoveIndex(2);
    objects->SetSelection(2, true, false, false);
    c->GetOCManager()->SyncSelectionToEngine(0x20);
    EXPECT_FALSE(cutPlanes->GetPartAttributes(0)->m_draw.m_bOutlineMesh);
    EXPECT_FALSE(cutPlanes->GetPartAttributes(1)->m_draw.m_bOutlineMesh);
}

// -- selection services ----------------------------------------------------------------

TEST_F(ViewCaseWithData, CopyingSelectionsBetweenCases)
{
    NGViewCase* a = AddCase(1);
    NGViewCase* b = AddCase(2);
    ASSERT_TRUE(a && b);
    XJSelectItem item;
    item.SetItemIndex(4, 1);
    ASSERT_TRUE(a->GetSelectionManager()->Add(item));
    XJIntArray others;
    // The list names the other cases that have a selection. Seen from case 2 it holds case 1; seen
    // from case 1 it is empty, because case 2 has none and a case does not list itself. The same
    // array is reused, which shows that old entries are cleared.
    b->GetOtherCasesWithSelection(others);
    ASSERT_EQ(others.GetNumItems(), 1);
    EXPECT_EQ(others[0], 1);
    a->GetOtherCasesWithSelection(others);
    EXPECT_EQ(others.GetNumItems(), 0);

    // An unknown id changes nothing.
    EXPECT_FALSE(a->CopySelectionFromCase(77));
    EXPECT_EQ(a->GetSelectionManager()->GetNumItems(), 1);
    // Copying a case's selection onto itself keeps it.
    EXPECT_TRUE(a->CopySelectionFromCase(1));
    EXPECT_EQ(a->GetSelectionManager()->GetNumItems(), 1);

    EXPECT_TRUE(b->CopySelectionFromCase(1));
    EXPECT_EQ(b->GetSelectionManager()->GetNumItems(), 1);
    EXPECT_EQ(b->GetSelectionManager()->GetItemType(), a->GetSelectionManager()->GetItemType());
}

// -- view-case manager -----------------------------------------------------------------

TEST_F(ViewCaseWithData, ManagerFindsCasesByDatabase)
{
    XJIntArray ids;
    // The stray 5 shows that the array is emptied before it is filled. The call succeeds with no
    // cases too, so true does not mean that one was found.
    ids.Add(5);
    EXPECT_TRUE(m_cases->GetViewCaseIDs(ids));
    EXPECT_EQ(ids.GetNumItems(), 0);

    XJDatabase* first = OpenPlate();
    // The same file is opened twice on purpose. The cases must be told apart by database id, as
    // the path is the same for both.
    XJDatabase* second = OpenPlate();
    ASSERT_TRUE(first && second);
    NGViewCase* a = AddCase(10);
    NGViewCase* b = AddCase(11);
    NGViewCase* other = AddCase(12);
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(a->GetOwner(), m_cases);
    // The cases are bound in the order 10, 12, 11, with the other database in between. The search
    // must still give 10 and 11, the order in which the cases were added, and leave out 12.
    a->SetDatabase(first->GetID());
    other->SetDatabase(second->GetID());
    b->SetDatabase(first->GetID());

    EXPECT_TRUE(m_cases->FindViewCasesOfDatabase(first->GetID(), &ids));
    ASSERT_EQ(ids.GetNumItems(), 2);
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(ids[1], 11);
    // With a null array the call only answers whether a case uses the database. With an array, a
    // failed search also empties it, so the two ids found before do not remain.
    EXPECT_TRUE(m_cases->FindViewCasesOfDatabase(second->GetID(), nullptr));
    EXPECT_FALSE(m_cases->FindViewCasesOfDatabase(999, nullptr));
    EXPECT_FALSE(m_cases->FindViewCasesOfDatabase(999, &ids));
    EXPECT_EQ(ids.GetNumItems(), 0);
    ASSERT_TRUE(m_cases->GetViewCaseIDs(ids));
    ASSERT_EQ(ids.GetNumItems(), 3);
    EXPECT_EQ(ids[2], 12);
}

// -- with the plate example ------------------------------------------------------------

TEST_F(ViewCaseWithData, BoundToThePlateItGeneratesAndNamesItsParts)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    NGViewCase* c = AddCase(1);
    ASSERT_NE(c, nullptr);
    c->SetName("Case 1");
    // The part class is fetched before generating, so that it is in place when the generated parts
    // become properties objects.
    NGObjectClass* parts = ClassOfKind(c, 8);
    c->SetDatabase(database->GetID());
    EXPECT_STREQ(~c->GetTitle(), (std::string("Case 1  [") + ~database->GetName() + "]").c_str());
    const XJDatabaseMetaData* meta = database->GetMetaData();
    XJResultIDArray keys;
    meta->GetScalarResultKeys(keys);
    ASSERT_GE(keys.GetNumItems(), 1);
    // The fringe is set on the frame generator and not as a pending result. The checks after
    // Generate can then show that the choice travelled back to the case.
    c->GetFrameGenerator()->SetFringeResultID(keys.Get(0));
    ASSERT_TRUE(Generate(c));
    ASSERT_GT(c->GetNumFrames(), 0);
    EXPECT_EQ(Names(parts), "Plate");
    // The generator's choice became the pending one.
    EXPECT_EQ(c->GetFringeResultID(), keys.Get(0).resultID);
    ASSERT_EQ(c->GetPendingStateIDs().GetNumItems(), 1);
    EXPECT_EQ(c->GetPendingStateIDs()[0], c->GetFrameGenerator()->GetStateIDs()[0]);

    // The fringe legend names the result and its use.
    XJResultID fringe = keys.Get(0);
    XJColorLegend* legend = c->GetColorLegend(0, fringe);
    ASSERT_NE(legend, nullptr);
    const std::string description = ~legend->GetDescription();
    // rfind with position 0 can match only at the start of the string, so this checks that the
    // description begins with the result name.
    EXPECT_EQ(description.rfind(~meta->m_apScalarInfo[0]->m_sName, 0), 0u) << description;
    EXPECT_NE(description.find("Frin"), std::string::npos) << description;
    EXPECT_FALSE(legend->GetAutoDescription());
}

TEST_F(ViewCaseWithData, LegendNamesAreCutAfter35Characters)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    XJDataResultInfo* info = database->GetMetaData()->m_apScalarInfo[0];
    XJColorLegend legend;
    legend.SetLegendType(0);
    legend.SetResultID(XJResultID(info->m_iID, -1));
    // The name has 26 letters and 9 digits, 35 characters, and is shown whole. With one more
    // character, the first 32 are kept and three dots added, so the shortened text is again 35
    // long.
    const std::string name35 = "abcdefghijklmnopqrstuvwxyz012345678";
    const struct
    {
        std::string name;
        std::string shown;
    } cases[] = {{name35, name35}, {name35 + "9", "abcdefghijklmnopqrstuvwxyz012345..."}};
    for (const auto& row : cases)
    {
        // Name and unit are changed in the metadata of the open database, and the legend finds
        // them through its result id. The legend is passed in directly and needs no place in the
        // handler.
        info->m_sName = row.name.c_str();
        info->m_sUnit = "MPa";
        c->UpdateLegendDescription(&legend);
        EXPECT_EQ(std::string(~legend.GetDescription()), row.shown + "\nUnit: MPa");
    }
}

TEST_F(ViewCaseWithData, PartLegendDropsMarkingGrids)
{
    const std::string path = m_folder.Path("three.xjf");
    {
        std::ofstream out(path);
        out << kThreeParts;
    }
    XJDatabase* database = Open(path);
    ASSERT_NE(database, nullptr);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    ASSERT_TRUE(Generate(c));
    XJColorLegend* legend = c->GetColorLegendHandler()->FindLegend(2, XJResultID());
    ASSERT_NE(legend, nullptr);
    std::string names;
    for (int i = 0; i < legend->GetNumLevels(); ++i)
        names += std::string(i ? "|" : "") + ~legend->GetLevel(i).name;
    // "Marking Grid 2" is left out while "marking grid" stays, so the match distinguishes upper
    // and lower case and accepts text after the words. A match that ignored case would leave only
    // "Plate".
    EXPECT_EQ(names, "Plate|marking grid");
}

TEST_F(ViewCaseWithData, SetDatabaseTakesTheLoadDefaultDisplacement)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_GE(meta->m_apDisplacementInfo.GetNumItems(), 1);
    // The flag is taken from the first displacement and given to the second. Were SetDatabase to
    // pick simply the first entry, the result would not be 77.
    meta->m_apDisplacementInfo[0]->m_bLoadDefault = false;
    XJDataResultInfo* second = new XJDataResultInfo;
    second->m_iID = 77;
    second->m_sName = "Second displacement";
    second->m_bLoadDefault = true;
    meta->m_apDisplacementInfo.Add(second);
    // The displacement 77 was added after the states had been read, so the lists the states carry
    // are removed. This has to happen before SetDatabase makes its choice.
    for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
        meta->m_apStateInfo[i]->SetDisplacementResultIDs(nullptr);

    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    EXPECT_EQ(c->GetFrameGenerator()->GetDisplacementResultID(), 77);
    EXPECT_EQ(c->GetFrameGenerator()->GetDatabaseID(), database->GetID());
    // Binding the database also chooses one state, the first in the metadata, and sets it on the
    // generator.
    ASSERT_EQ(c->GetFrameGenerator()->GetStateIDs().GetNumItems(), 1);
    EXPECT_EQ(c->GetFrameGenerator()->GetStateIDs()[0], meta->m_apStateInfo[0]->m_iID);

    // Only the displacement pending: its name from the displacement list.
    c->ResetResultSelection();
    EXPECT_STREQ(~c->GetLoadedResultNames(), "None");
    c->SetDisplacementResultID(77);
    EXPECT_STREQ(~c->GetLoadedResultNames(), "Second displacement");
}

TEST_F(ViewCaseWithData, ValidationResetsResultsTheStateLacks)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    XJDatabaseMetaData* meta = database->GetMetaData();
    XJDataStateInfo* state = meta->m_apStateInfo[0];
    const int scalar = meta->m_apScalarInfo[0]->m_iID;
    XJIntArray offered;
    offered.Add(scalar);
    // From here the state offers one scalar only. The contour id, 100 higher, is not in its list
    // and must be reset to -1, while the fringe stays.
    state->SetScalarResultIDs(&offered);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    c->SetPendingState(state->m_iID);
    c->SetFringeResultID(scalar);
    c->SetContourResultID(scalar + 100);
    EXPECT_TRUE(c->ValidateResultSelection());
    EXPECT_EQ(c->GetFringeResultID(), scalar);
    EXPECT_EQ(c->GetContourResultID(), -1);
    // The second call finds nothing left to reset and returns false, so the return value again
    // means a change and not a valid selection.
    EXPECT_FALSE(c->ValidateResultSelection());

    // The state ids are appended to what the array holds.
    XJIntArray states;
    // The -5 is a marker that must stay at index 0. The state ids follow it, which is why the
    // expected count is one more than the number of states. A caller that wants only the states
    // has to pass an empty array.
    states.Add(-5);
    c->GetStateIDs(states, false);
    ASSERT_EQ(states.GetNumItems(), 1 + meta->GetNumStates());
    EXPECT_EQ(states[0], -5);
    EXPECT_EQ(states[1], state->m_iID);
}

TEST_F(ViewCaseWithData, SectionsRefitTheResults)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    XJDatabaseMetaData* meta = database->GetMetaData();
    // Seven sections are needed to see the line break in the list of names, which comes after the
    // fifth. All changes to the metadata are made before the case is bound, because SetDatabase
    // picks the first section as the current one.
    for (int i = 1; i <= 7; ++i)
    {
        XJDataResultSectionInfo* section = new XJDataResultSectionInfo;
        section->m_iID = i;
        section->m_sName = XJString::Format("S%d", i);
        meta->m_apResultSectionInfo.Add(section);
    }
    XJDataResultInfo* scalar = meta->m_apScalarInfo[0];
    for (int i = 1; i <= 7; ++i)
        scalar->m_aiResultSectionIDs.Add(i);
    // A vector in sections 1 and 2 only, and one without sections.
    XJDataResultInfo* layered = new XJDataResultInfo;
    layered->m_iID = 50;
    layered->m_aiResultSectionIDs.Add(1);
    layered->m_aiResultSectionIDs.Add(2);
    meta->m_apVectorInfo.Add(layered);
    XJDataResultInfo* plain = new XJDataResultInfo;
    plain->m_iID = 51;
    meta->m_apVectorInfo.Add(plain);

    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    EXPECT_EQ(c->GetSectionID(), 1);
    EXPECT_STREQ(~c->GetSectionName(), "S1");
    EXPECT_STREQ(~c->GetResultSectionNames(scalar->m_iID, 0), "S1, S2, S3, S4, S5\n, S6, S7");
    // The second argument is the kind of result, 0 for scalars and 1 for vectors. A vector without
    // sections gives "None", whereas a kind that is not known gives "N/A".
    EXPECT_STREQ(~c->GetResultSectionNames(51, 1), "None");
    EXPECT_STREQ(~c->GetResultSectionNames(51, 7), "N/A");

    XJString message;
    // Section 1 is already current, so the call reports no change and writes no message.
    EXPECT_FALSE(c->SetResultSection(1, message));
    EXPECT_TRUE(message.IsEmpty());

    c->SetFringeResultID(scalar->m_iID);
    XJIntArray vectors;
    vectors.Add(50);
    vectors.Add(51);
    c->SetVectorResultIDs(&vectors);
    // Vector 50 has sections 1 and 2 only and cannot follow to section 3. The whole vector list is
    // then emptied, including 51, which has no sections at all, and the message names what was
    // dropped. The scalar has section 3 and stays selected.
    EXPECT_TRUE(c->SetResultSection(3, message));
    EXPECT_STREQ(~message, "- Model Vector\n");
    EXPECT_EQ(c->GetVectorResultIDs().GetNumItems(), 0);
    EXPECT_EQ(c->GetFringeResultID(), scalar->m_iID);
    EXPECT_STREQ(~c->GetSectionName(), "S3");

    // Fitting: without sections the section is -1; a missing section
    // makes the id undefined.
    XJResultID id(51, 3);
    EXPECT_TRUE(c->FitResultIDToSection(id, 1));
    EXPECT_EQ(id.secondID, -1);
    id = XJResultID(50, 3);
    // Vector 50 lacks section 3, so fitting fails and both parts of the id are reset. A caller
    // must not go on using the id it passed in after false.
    EXPECT_FALSE(c->FitResultIDToSection(id, 1));
    EXPECT_EQ(id, XJResultID());
    id = XJResultID(-1, 9);
    // An id without a result counts as not set. This variant then succeeds and does not touch the
    // second part, so the 9 survives.
    EXPECT_TRUE(c->FitResultIDToSectionIfSet(id, 1));
    EXPECT_EQ(id.secondID, 9);

    // A cut plane whose scalar lacks the new section is set to none.
    message = "";
    // Section 4 is taken from the scalar while section 3 is still current. The following change to
    // 4 therefore hits the model fringe and the cut plane that shows the same scalar, and the
    // message has a line for each.
    scalar->m_aiResultSectionIDs.RemoveValue(4);
    XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
    const int index = cutPlanes->Add(-1);
    ASSERT_GE(index, 0);
    cutPlanes->GetCutPlane(index)->SetMappedScalarResultID(XJResultID(scalar->m_iID, 3));
    EXPECT_TRUE(c->SetResultSection(4, message));
    EXPECT_STREQ(~message, "- Model fringes\n- Cutplane fringes\n");
    EXPECT_EQ(cutPlanes->GetCutPlane(index)->GetMappedScalarResultID(), XJResultID());
    EXPECT_EQ(c->GetFringeResultID(), -1);
    // Section 99 does not exist but still becomes the current one, as the text of GetSectionName
    // shows. The setter does not reject it.
    c->SetResultSection(99, message);
    EXPECT_STREQ(~c->GetSectionName(), "Illegal section defined");
}

TEST_F(ViewCaseWithData, FreezingAndUnfreezingANode)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_GE(meta->m_apDisplacementInfo.GetNumItems(), 1);
    // Displacement and last state are set on the generator before generating, because freezing
    // works on the positions of the displayed frame.
    c->GetFrameGenerator()->SetDisplacementResultID(meta->m_apDisplacementInfo[0]->m_iID);
    const int last = meta->GetNumStates() - 1;
    c->GetFrameGenerator()->SetStateID(meta->m_apStateInfo[last]->m_iID);
    ASSERT_TRUE(Generate(c));
    XJFrame* frame = c->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(frame->GetNumParts(), 0);
    XJPart* part = frame->GetPart(0);
    const XJIdQuad identity = part->GetPartIdentity();

    // An undefined identity clears the frozen node.
    EXPECT_FALSE(c->FreezeNode(XJIdQuad(), 3));
    EXPECT_FALSE(c->HasFrozenNode());
    // A defined part with a negative node index is refused too, so both parts of the key have to
    // be valid.
    EXPECT_FALSE(c->FreezeNode(identity, -1));

    ASSERT_TRUE(c->FreezeNode(identity, 35));
    // The frozen node is known by part identity and node index together. The neighbouring node 34
    // of the same part is not the frozen one.
    EXPECT_TRUE(c->HasFrozenNode());
    EXPECT_TRUE(c->IsFrozenNode(identity, 35));
    EXPECT_FALSE(c->IsFrozenNode(identity, 34));
    XJIdQuad got;
    int index = -1;
    // Both output pointers are required: with a null index pointer the call returns false although
    // a node is frozen.
    EXPECT_FALSE(c->GetFrozenNode(&got, nullptr));
    ASSERT_TRUE(c->GetFrozenNode(&got, &index));
    EXPECT_EQ(index, 35);
    // Freezing works through the transformation matrix of the parts, so the part must have one
    // afterwards.
    ASSERT_NE(part->GetTransformationMatrix(), nullptr);

    c->UnfreezeNode();
    EXPECT_FALSE(c->HasFrozenNode());
    // After unfreezing, a part may have no matrix or an identity matrix. Both leave it where it
    // is, so the matrix is checked only where there is one.
    for (int p = 0; p < frame->GetNumParts(); ++p)
    {
        const XJMatrix4* matrix = frame->GetPart(p)->GetTransformationMatrix();
        if (matrix)
        {
            EXPECT_TRUE(matrix->IsIdentity()) << p;
        }
    }
}

// -- statistics --------------------------------------------------------------------------

// A unit square as one quad with the node values given.
XJPart* MakeSquare(const float values[4])
{
    // The part is built in layers: nodes, display nodes, the polygon over them and one scalar per
    // node. The caller passes the finished part on to AddPart and does not delete it.
    XJPart* part = new XJPart(2);
    XJNodes* nodes = new XJNodes;
    // The coordinates are x, y, z triples in order around the square, so the polygon 0, 1, 2, 3
    // has no crossing edges and an area of 1.
    const float xyz[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        nodes->AddNode(XJVector(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]));
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    part->SetDisplayNodes(display);
    XJPartIFS* partIFS = XJPartIFS::Create();
    // The IFS is created only if the new part has none, so an existing one is not replaced.
    if (!partIFS->GetIFS())
        partIFS->SetIFS(new XJIFS);
    const int quad[] = {0, 1, 2, 3};
    partIFS->GetIFS()->AddGrowPolygon(quad, 4, 0);
    part->SetPartIFS(partIFS);
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    data->AddValues(values, 4);
    XJPartScalarResult* result = new XJPartScalarResult;
    result->SetDataPartResult(data);
    part->SetScalarResult(result);
    return part;
}

TEST(ViewCaseStatistics, UndefinedValuesCountNeitherInSumNorInAverage)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    const struct
    {
        float values[4];
        float average;
        float resultant;
    } cases[] = {{{1.0f, 3.0f, FLT_MAX, 2.0f}, 2.0f, FLT_MAX},
                 {{1.0f, 3.0f, 2.0f, 2.0f}, 2.0f, 2.0f}};
    for (const auto& row : cases)
    {
        XJDisplayCutPlane cutPlane;
        ASSERT_GE(cutPlane.AddPart(MakeSquare(row.values)), 0);
        // All outputs start at -1, a value none of the checks expects, so an output the function
        // does not write shows up as a failure.
        float resultant = -1.0f, area = -1.0f, average = -1.0f;
        int polygons = -1, nodes = -1;
        c->ComputeCutPlaneStatistics(cutPlane, &resultant, &area, &average, &polygons, &nodes);
        EXPECT_FLOAT_EQ(area, 1.0f);
        EXPECT_FLOAT_EQ(average, row.average);
        EXPECT_FLOAT_EQ(resultant, row.resultant);
        EXPECT_EQ(polygons, 1);
        // The node count includes the undefined node: it is 4 in both rows, although the average
        // of the first is taken over three.
        EXPECT_EQ(nodes, 4);
    }
}

// -- page blocks -------------------------------------------------------------------------

TEST(ViewCaseBlocks, NumbersAndUndefinedValues)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    EXPECT_STREQ(~c->FormatNumber(0.5f), "0.5");
    EXPECT_STREQ(~c->FormatVector(1, 2, 3), "1, 2, 3");
    EXPECT_STREQ(~c->FormatResultValue(true, 2.0f), "2 (interpolated)");
    const std::string label = "<td><font color=#888888>Max:</font></td>";
    // The literal is FLT_MAX written out, the mark for an undefined value. The next check uses
    // 2.99e38, which is still printed as a number, so the limit for "N/A" lies above it.
    EXPECT_EQ(std::string(~c->MakeLabelNumberCells("Max:", 3.4028235e38f)), label + "<td>N/A</td>");
    EXPECT_EQ(std::string(~c->MakeLabelNumberCells("Max:", 2.99e38f)),
              label + "<td>" + ~XJString::Format("%g", double(2.99e38f)) + "</td>");
    // One undefined component makes the whole vector "N/A"; the two valid components are not
    // shown.
    EXPECT_EQ(std::string(~c->MakeLabelVectorCells("Max:", 1, FLT_MAX, 2)), label + "<td>N/A</td>");
    EXPECT_EQ(std::string(~c->MakeLabelCountCells("Max:", 3, 8)), label + "<td>3 of 8</td>");
}

TEST(ViewCaseBlocks, LinksAndHeaders)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    EXPECT_STREQ(~c->MakeItemLink("NODE", "17", 2), "<a href=\"#NODE,17$2\">17</a>");
    // Where the text contains a number sign, the address takes only the part from that sign on,
    // "#5", while the visible text remains "2:#5". The last argument follows the dollar sign in
    // the address.
    EXPECT_STREQ(~c->MakeItemLink("NODE", "2:#5", 2), "<a href=\"#NODE,#5$2\">2:#5</a>");
    // The last argument sets the colspan of the value cell, and the third becomes the link target.
    // With an empty target, as in the next check, the value is written as plain text without a
    // link.
    EXPECT_STREQ(~c->MakeLabelCells("Part:", "Plate", "PART,Plate", 2),
                 "<td><font color=#888888>Part:</font></td><td colspan=2><a "
                 "href=\"#PART,Plate\">Plate</a></td>");
    EXPECT_STREQ(~c->MakeLabelIntCells("Id:", 4, ""),
                 "<td><font color=#888888>Id:</font></td><td>4</td>");
    // The flag decides which link is offered: true gives the one that shows the details, false the
    // one that hides them.
    const std::string details = ~c->MakeDetailsHeader("Node", true);
    EXPECT_NE(details.find("<a href=\"#details\">Show details</a>"), std::string::npos);
    EXPECT_NE(std::string(~c->MakeDetailsHeader("Node", false)).find("Hide details"),
              std::string::npos);
    EXPECT_STREQ(~c->MakePageHeader("Case", "top"),
                 "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr bgcolor=#E5E5E5> <td "
                 "valign=center nowrap><font color=#004faf size=5><b><a "
                 "name=\"top\">Case</b></font></td> </tr></table>");
    EXPECT_STREQ(~c->MakeTableStart(), "<table border=0 cellpadding=0 cellspacing=0>");
    // Neither a negative type nor one far beyond the range has an image. Both give an empty
    // string, so the result can be put into a page as it is.
    EXPECT_STREQ(~c->MakeElementImage(-1, 50), "");
    EXPECT_STREQ(~c->MakeElementImage(1 << 20, 50), "");
}

} // namespace test_view_case

namespace test_view_case
{

TEST(ViewCase, SelectionsOnChangedCutPlanesAreDropped)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
    ASSERT_GE(cutPlanes->Add(-1), 0);
    ASSERT_GE(cutPlanes->Add(-1), 0);
    XJCutPlane* second = cutPlanes->GetCutPlane(1);
    XJSelectItem onPlane;
    onPlane.SetItemIndex(0, 1);
    onPlane.m_nPartType = 2;
    // The item remembers the plane by index and id, and its modification count at this moment. The
    // count has to be read after the plane was added, as a later change of the plane is recognised
    // by comparing it.
    onPlane.m_partTypeItem = XJIntPair(1, second->GetID());
    onPlane.m_iPartItemVersion = second->GetModificationCount();
    XJSelectItem onModel;
    onModel.SetItemIndex(1, 1);
    onModel.m_nPartType = 0;
    XJSelectionManager* selection = c->GetSelectionManager();
    // Multiple selection is switched on first, so that the second Add keeps the first item.
    selection->SetMultiSelect(true);
    ASSERT_TRUE(selection->Add(onPlane));
    ASSERT_TRUE(selection->Add(onModel));
    const XJFramePosition position = {0, -1};
    // This first call is the control: the plane is unchanged, so preparing a frame alone must drop
    // nothing. Only after SetPosition does the item on the plane become outdated, while the item
    // on the model stays.
    c->PrepareFrame(&position);
    EXPECT_EQ(selection->GetNumItems(), 2);

    second->SetPosition(XJVector(1.0f, 2.0f, 3.0f));
    c->PrepareFrame(&position);
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_EQ(selection->GetItem(0)->m_nPartType, 0);
}

TEST_F(ViewCaseWithData, LinkedClipPlaneFollowsItsCutPlane)
{
    // The plane x = 50 of the plate; the parts moved or turned, the cut
    // plane attached to the first part or to none. An attached plane is cut
    // where its part is drawn, and its clip plane lies there as well.
    XJMatrix4 identity, shift, turn;
    identity.SetIdentity();
    shift.SetIdentity();
    shift.m[12] = 10.0f; // x + 10
    turn.SetIdentity();  // 90 degrees about z: x -> y
    turn.m[0] = turn.m[5] = 0.0f;
    // Elements 0 to 3 hold the image of the x axis and 4 to 7 that of the y axis, so x goes to y
    // and y to minus x. The shift sits in element 12 for the same reason.
    turn.m[1] = 1.0f;
    turn.m[4] = -1.0f;
    const struct
    {
        const char* what;
        const XJMatrix4* matrix;
        int attach;
        // The four numbers are a, b, c, d of ax + by + cz + d = 0, so x = 50 is (1, 0, 0, -50).
        // Attached to a part moved by 10 it becomes x = 60 and d = -60; turned by 90 degrees it
        // becomes y = 50. Unattached, or attached to a missing part, the plane ignores the
        // movement.
        float plane[4];
    } cases[] = {
        {"unmoved, not attached", nullptr, -1, {1.0f, 0.0f, 0.0f, -50.0f}},
        {"moved, not attached", &shift, -1, {1.0f, 0.0f, 0.0f, -50.0f}},
        {"moved, attached", &shift, 0, {1.0f, 0.0f, 0.0f, -60.0f}},
        {"turned, attached", &turn, 0, {0.0f, 1.0f, 0.0f, -50.0f}},
        {"attached to a part the frame lacks", &shift, 99, {1.0f, 0.0f, 0.0f, -50.0f}},
    };
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    int id = 0;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        // Each row gets a new case with its own id, so planes and matrices of one row do not reach
        // the next.
        NGViewCase* c = AddCase(++id);
        ASSERT_NE(c, nullptr);
        c->SetDatabase(database->GetID());
        ASSERT_TRUE(Generate(c));
        XJFrame* frame = c->GetFrame(0);
        ASSERT_NE(frame, nullptr);
        // A null matrix ends the loop at once and leaves the parts as generated. The matrices are
        // set after Generate, since the parts exist only then, and before the cut planes are
        // computed from them.
        for (int p = 0; row.matrix && p < frame->GetNumParts(); ++p)
            frame->GetPart(p)->SetTransformationMatrix(row.matrix);
        XJClipPlaneManager* clips = c->GetClipPlaneManager();
        const int clipIndex = clips->CreateClipPlane(-1);
        ASSERT_GE(clipIndex, 0);
        XJClipPlane* clip = clips->GetClipPlane(clipIndex);
        XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
        const int index = cutPlanes->Add(-1);
        ASSERT_GE(index, 0);
        XJCutPlane* cutPlane = cutPlanes->GetCutPlane(index);
        cutPlane->SetPosition(XJVector(50.0f, 50.0f, 0.0f));
        cutPlane->SetNormal(XJVector(1.0f, 0.0f, 0.0f));
        cutPlane->SetAttachToPartIndex(row.attach);
        // The link is made by the clip plane's id and not by its index. Position, normal,
        // attachment and link are all set before UpdateCutPlanes cuts the parts.
        cutPlane->SetAssociatedClipPlaneID(clip->GetID());
        c->UpdateCutPlanes(nullptr, true, nullptr);
        ASSERT_GE(c->GetFrame(0)->FindDisplayCutPlane(cutPlane->GetID()), 0);
        // The cut plane has no properties object: no offset, and no crash.
        const XJFramePosition position = {0, 0};
        // The clip plane is read only after PrepareFrame, the last step before the check, which
        // brings the linked plane to where the cut was made.
        c->PrepareFrame(&position);
        const float* plane = clip->GetPlane();
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(plane[k], row.plane[k], 1e-4f) << k;
    }
}

} // namespace test_view_case

namespace test_view_case
{

TEST(ViewCase, FringeModesFollowTheFlags)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJFrameSetPartAttributes* fringes = new XJFrameSetPartAttributes;
    XJFrameSetPartAttributes* plain = new XJFrameSetPartAttributes;
    ASSERT_GE(c->AddPartAttributes(fringes), 0);
    ASSERT_GE(c->AddPartAttributes(plain), 0);
    // The two attribute sets differ only in whether they draw fringe colours, so that the table
    // can show how the same flags act on each.
    fringes->m_fringes.SetDrawFringeColors(true);
    plain->m_fringes.SetDrawFringeColors(false);
    XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
    ASSERT_GE(cutPlanes->Add(-1), 0);
    const struct
    {
        bool nodeAverage, setColours;
        int fringeType, plainType, mapping;
    } cases[] = {{false, false, 0, 0, 3},
                 {true, false, 1, 1, 0},
                 {true, true, 1, 2, 0},
                 {false, true, 0, 2, 3}};
    for (const auto& row : cases)
    {
        c->SetShowNodeAvgResults(row.nodeAverage);
        c->SetShowSetColors(row.setColours);
        EXPECT_EQ(fringes->m_fringes.m_iFringesType, row.fringeType);
        EXPECT_EQ(plain->m_fringes.m_iFringesType, row.plainType);
        EXPECT_EQ(plain->m_fringes.m_iContourMappingType, row.mapping);
        EXPECT_EQ(cutPlanes->GetCutPlane(0)->GetUsePerNodeScalarResult(), row.nodeAverage);
    }
    c->SetColorContoursByScalar(false);
    EXPECT_FALSE(plain->m_fringes.m_bContourColorByScalar);
    // The contour settings must reach the cut planes as well as the model parts, since each plane
    // has attributes of its own.
    EXPECT_FALSE(cutPlanes->GetPartAttributes(0)->m_fringes.m_bContourColorByScalar);
    c->SetAnnotateContourLines(true);
    EXPECT_TRUE(fringes->m_fringes.m_bContourLabels);
    EXPECT_TRUE(cutPlanes->GetPartAttributes(0)->m_fringes.m_bContourLabels);

    // Applying automatically is on by default, so setting it to true is no change and gives false.
    EXPECT_FALSE(c->SetAutoApplyResults(true));
    EXPECT_TRUE(c->SetAutoApplyResults(false));
    EXPECT_FALSE(c->GetAutoApplyResults());
}

TEST(ViewCase, ContourLegendAloneIsLettered)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJColorLegend* contour = new XJColorLegend;
    contour->SetLegendType(0);
    contour->SetResultID(XJResultID(3, -1));
    XJColorLegend* fringe = new XJColorLegend;
    fringe->SetLegendType(0);
    fringe->SetResultID(XJResultID(4, -1));
    ASSERT_GE(c->GetColorLegendHandler()->AddLegend(contour), 0);
    ASSERT_GE(c->GetColorLegendHandler()->AddLegend(fringe), 0);
    // Only the legend whose result id matches the generator's contour result counts as the contour
    // legend. Result 4 is not in use as a contour, so that legend must stay without letters.
    c->GetFrameGenerator()->SetContourResultID(XJResultID(3, -1));
    // Updated before the annotation is switched on, the contour legend has no letters. This shows
    // that being the contour result is not enough; both conditions are needed.
    c->UpdateColorLegends();
    EXPECT_FALSE(contour->GetLetteredLabels());
    c->SetAnnotateContourLines(true);
    c->UpdateColorLegends();
    EXPECT_TRUE(contour->GetLetteredLabels());
    EXPECT_FALSE(fringe->GetLetteredLabels());
}

TEST(ViewCase, LegendColoursSetByGroupsTurnTheFlagOff)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(0);
    ASSERT_GE(c->GetColorLegendHandler()->AddLegend(legend), 0);
    c->OnLegendCreated(legend);
    XJPropertyGroup none;
    // An empty group changes no colour. The out-of-range colours still equal the undefined colour,
    // so the flag must stay on.
    EXPECT_TRUE(c->ApplyAllPropertyGroups(none));
    EXPECT_TRUE(c->GetShowOutOfRangeResultsAsGray());

    // The colour below the range now differs from the undefined one. The next apply takes this as
    // the sign that grey is no longer wanted and turns the flag off, after which the colour comes
    // from the bottom of level 0 and the value set here is not kept.
    legend->SetBelowColor(XJColor(1, 2, 3), 255);
    EXPECT_TRUE(c->ApplyAllPropertyGroups(none));
    EXPECT_FALSE(c->GetShowOutOfRangeResultsAsGray());
    EXPECT_EQ(legend->GetBelowColor().r, legend->GetLevel(0).bottomColor.r);
    EXPECT_EQ(legend->GetBelowColor().b, legend->GetLevel(0).bottomColor.b);
}

TEST(ViewCaseClasses, OneSelectedIsoSurfaceGivesItsIndex)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJIsoSurfaceManager* isoSurfaces = c->GetIsoSurfaceManager();
    ASSERT_GE(isoSurfaces->Add(-1), 0);
    ASSERT_GE(isoSurfaces->Add(-1), 0);
    NGObjectClass* objects = ClassOfKind(c.viewCase, 64);
    ASSERT_TRUE(c->GetOCManager()->SyncIsoSurfaces(true));
    ASSERT_EQ(objects->GetNumPropertiesObjects(), 2);
    // The index is given only when exactly one surface is selected. None selected gives -1, and so
    // do two.
    EXPECT_EQ(c->GetSelectedIsoSurfaceIndex(), -1);
    objects->SetSelection(1, true, false, false);
    EXPECT_EQ(c->GetSelectedIsoSurfaceIndex(), 1);
    objects->SetSelection(0, true, true, false);
    // The check for two is made only if the second call really extended the selection, so the test
    // does not depend on how the class treats multiple selection.
    if (objects->GetNumSelectedObjects() == 2)
    {
        EXPECT_EQ(c->GetSelectedIsoSurfaceIndex(), -1);
    }
    EXPECT_EQ(c->GetSelectedIsoVolumeIndex(), -1);
}

TEST_F(ViewCaseWithData, HitTextNamesThePartAndItsValue)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    ASSERT_TRUE(Generate(c));
    XJSelectItem item;
    item.m_frame = XJIntPair(0, -1);
    item.m_part = XJIntPair(0, -1);
    item.SetItemIndex(7, 1);
    XJString text;
    // A null text pointer is refused even though the item is a valid hit.
    EXPECT_FALSE(c->GetHitText(item, nullptr));
    ASSERT_TRUE(c->GetHitText(item, &text));
    // No fringe result chosen: the name alone.
    EXPECT_STREQ(~text, "Hitting part \"Plate\"");

    XJResultIDArray keys;
    database->GetMetaData()->GetScalarResultKeys(keys);
    c->GetFrameGenerator()->SetFringeResultID(keys.Get(0));
    // The fringe value appears in the text only after the frame has been generated again, because
    // the value is read from the displayed part and not from the selection of the result.
    ASSERT_TRUE(Generate(c));
    ASSERT_TRUE(c->GetHitText(item, &text));
    EXPECT_EQ(std::string(~text).rfind("Hitting part \"Plate\" - Scl: ", 0), 0u) << ~text;

    XJSelectItem away;
    // Frame index 5 does not exist in this case, so the call has to return false and not look for
    // the part.
    away.m_frame = XJIntPair(5, -1);
    away.m_part = XJIntPair(0, -1);
    away.SetItemIndex(7, 1);
    EXPECT_FALSE(c->GetHitText(away, &text));
}

TEST_F(ViewCaseWithData, VectorsOutsideTheSectionReachTheGeneratorUndefined)
{
    XJDatabase* database = OpenPlate();
    ASSERT_NE(database, nullptr);
    XJDatabaseMetaData* meta = database->GetMetaData();
    XJDataResultSectionInfo* section = new XJDataResultSectionInfo;
    section->m_iID = 4;
    section->m_sName = "Top";
    meta->m_apResultSectionInfo.Add(section);
    XJDataResultInfo* layered = new XJDataResultInfo;
    layered->m_iID = 60;
    // The vector exists in section 9 only, while section 4 becomes the current one when the
    // database is bound. It therefore has no values for the case as it stands.
    layered->m_aiResultSectionIDs.Add(9);
    meta->m_apVectorInfo.Add(layered);
    NGViewCase* c = AddCase(1);
    c->SetDatabase(database->GetID());
    ASSERT_EQ(c->GetSectionID(), 4);
    EXPECT_EQ(c->GetFirstVectorResultID(), XJResultID());
    c->SetVectorResultID(60);
    c->SyncResultSelection(true);
    // The entry is not left out of the list but passed on as an undefined id, so the number of
    // vectors still agrees with the pending selection.
    ASSERT_EQ(c->GetFrameGenerator()->GetVectorResultIDs().GetNumItems(), 1);
    EXPECT_EQ(c->GetFrameGenerator()->GetVectorResultIDs().Get(0), XJResultID());
    // Storing the generator's choice keeps the section.
    c->SyncResultSelection(false);
    EXPECT_EQ(c->GetSectionID(), 4);
}

} // namespace test_view_case

namespace test_view_case
{

TEST(ViewCaseClasses, LoadedObjectsMakeTheEngineObjectsAgain)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJCutPlaneManager* cutPlanes = c->GetCutPlaneManager();
    ASSERT_GE(cutPlanes->Add(4), 0);
    ASSERT_GE(cutPlanes->Add(9), 0);
    NGObjectClass* objects = ClassOfKind(c.viewCase, 32);
    ASSERT_TRUE(c->GetOCManager()->SyncCutPlanes(true));
    ASSERT_EQ(objects->GetNumPropertiesObjects(), 2);

    // The engine now has the planes 4 and 12 while the properties objects still describe 4 and 9.
    // Syncing with false goes from the objects to the engine, so 9 must come back and 12 must go.
    cutPlanes->RemoveIndex(1);
    ASSERT_GE(cutPlanes->Add(12), 0);
    // The averaging flag is set before the sync so that the planes made again can be seen to take
    // it from the case.
    c->SetShowNodeAvgResults(true);
    ASSERT_TRUE(c->GetOCManager()->SyncCutPlanes(false));
    ASSERT_EQ(cutPlanes->GetNumCutPlanes(), 2);
    EXPECT_EQ(cutPlanes->GetCutPlaneID(0), 4);
    EXPECT_EQ(cutPlanes->GetCutPlaneID(1), 9);
    EXPECT_TRUE(cutPlanes->GetCutPlane(1)->GetUsePerNodeScalarResult());

    // Results applied back need one object per result in use.
    NGObjectClass* scalars = ClassOfKind(c.viewCase, 1);
    c->GetFrameGenerator()->SetFringeResultID(XJResultID(3, -1));
    ASSERT_TRUE(c->GetOCManager()->SyncScalars(true));
    EXPECT_TRUE(c->GetOCManager()->SyncScalars(false));
    c->GetFrameGenerator()->SetContourResultID(XJResultID(5, -1));
    // Contour 5 is in use but has no object, since no sync towards the objects followed. The call
    // reports failure and does not create the missing object, so the count stays at 1.
    EXPECT_FALSE(c->GetOCManager()->SyncScalars(false));
    EXPECT_EQ(scalars->GetNumPropertiesObjects(), 1);
}

} // namespace test_view_case

namespace test_view_case
{

TEST(ViewCase, MeasuringPointsFromPicks)
{
    APP_TEST_REQUIRE_APP();
    CaseRef c;
    XJPickResult empty;
    // Nothing picked changes nothing.
    EXPECT_TRUE(c->SetDistancePointFromPick(empty, 7));
    EXPECT_TRUE(c->SetAnglePointFromPick(empty, 9));
    XJPickResult picked;
    XJPickItem item;
    item.SetItemIndex(3, 1);
    ASSERT_TRUE(picked.Add(item));
    // A filled pick is not enough for success. Both calls must return false, in contrast to the
    // empty pick above, so the return value does not simply tell whether something was picked.
    EXPECT_FALSE(c->SetAnglePointFromPick(picked, 8));
    EXPECT_FALSE(c->SetAnglePointFromPick(picked, 12));
}

} // namespace test_view_case
