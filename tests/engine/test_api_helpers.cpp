// The engine's one-call conveniences: file filters from the registered
// interfaces, opening a file into the current view, the test grid, the key
// handler, stepping and animating states, and the rotation point under the
// view centre. Nothing here needs frames to have been generated; where a
// result depends on generation only what holds without it is checked.
#include "XJOAPIHelpers.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJONavigation.h"
#include "XJOPart.h"
#include "XJOSTLExport.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_api_helpers
{

// The engine takes its display connection as a pointer, and this one is simply the address of a
// static byte. It is non-null and stays valid for the whole run, but there is no display behind
// it, so code reached from these tests must not talk to the connection.
_XDisplay* FakeConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// Copying into a std::vector lets EXPECT_EQ compare whole arrays and print both sides on a
// mismatch. An empty array yields an empty vector.
std::vector<int> Items(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// ------------------------------------------------------------------ filters

class MaskInterface : public XJDataInterface
{
  public:
    // The texts are copied into std::string members, so the caller's pointers need not outlive the
    // constructor. The base gets the kind and a null second argument.
    MaskInterface(int kind, const char* description, const char* masks)
        : XJDataInterface(kind, nullptr), m_description(description), m_masks(masks)
    {
    }
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        // The filter helpers get their material here: a description as the label and a mask list
        // separated by semicolons. The pointers refer to members, so they are good for as long as
        // this object lives.
        return XJDataInterfaceInfo("Mask", m_description.c_str(), m_masks.c_str());
    }
    // A mask interface claims no file, and opening or reading meta data fails as well. It exists
    // for its texts, not as a reader.
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override
    {
        // The new instance carries the same kind and the same texts, so it answers
        // GetInterfaceInfo just as this one does.
        return new MaskInterface(GetKindID(), m_description.c_str(), m_masks.c_str());
    }
    bool Open(const XJStringArray&, XJProgress*) override { return false; }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return false; }

  private:
    std::string m_description;
    std::string m_masks;
};

// The "*.*" interface sits between the two specific ones. A helper that dropped the wrong entry,
// or left a doubled separator where the catch-all was skipped, would therefore show in the
// expected texts.
struct ThreeInterfaces
{
    XJDataInterfaceDirectory directory{nullptr};
    ThreeInterfaces()
    {
        directory.AddInterface(new MaskInterface(1, "XJF File", "*.xjf"));
        directory.AddInterface(new MaskInterface(2, "Any File", "*.*"));
        directory.AddInterface(new MaskInterface(3, "STL File", "*.stl"));
    }
};

TEST(APIFileFilters, MasksSkipTheCatchAll)
{
    ThreeInterfaces three;
    // The old content must be replaced and not appended to. The second call below starts from the
    // result of the first and checks the same thing again.
    XJString masks("stale");
    XJAPIGetFileMasks(masks, XJString(";"), &three.directory);
    // Masks come in the order of registration, and the separator stands only between two masks
    // that are kept: "*.xjf", then "*.*" skipped, then "*.stl".
    EXPECT_STREQ(~masks, "*.xjf;*.stl");
    XJAPIGetFileMasks(masks, XJString(", "), &three.directory);
    EXPECT_STREQ(~masks, "*.xjf, *.stl");
}

TEST(APIFileFilters, FilterStringExactText)
{
    ThreeInterfaces three;
    XJString filter;
    XJAPIGetFileFilterString(filter, &three.directory);
    // Each entry is a label and a pattern, both closed by a bar, and one more bar ends the string.
    // The catch-all is missing from the combined first entry but keeps an entry of its own, and
    // "All Files" is added at the end whatever was registered.
    EXPECT_STREQ(~filter, "All Supported Files (*.xjf;*.stl)|*.xjf;*.stl|"
                          "XJF File (*.xjf)|*.xjf|"
                          "Any File (*.*)|*.*|"
                          "STL File (*.stl)|*.stl|"
                          "All Files (*.*)|*.*||");
}

TEST(APIFileFilters, FilterListWritesBlankLabelsBack)
{
    ThreeInterfaces three;
    XJString list;
    // Blanks and an empty string both count as no label. The defaults are written back through the
    // arguments, so a caller can compare the filter the user picked with the labels really used.
    XJString supported("  ");
    XJString files("");
    XJAPIGetFileFilterList(list, &three.directory, supported, files);
    EXPECT_STREQ(~supported, "All Supported Files");
    EXPECT_STREQ(~files, "All Files");
    // This form separates entries by ";;" with none at the end, and the patterns inside the
    // parentheses by blanks.
    EXPECT_STREQ(~list, "All Supported Files (*.xjf *.stl);;XJF File (*.xjf);;"
                        "Any File (*.*);;STL File (*.stl);;All Files (*.*)");
}

TEST(APIFileFilters, TwoPatternsOfOneInterfaceShownWithABlank)
{
    XJDataInterfaceDirectory directory(nullptr);
    // The mask text holds a semicolon between its patterns, which has to become a blank both in
    // the combined entry and in the interface's own one. Labels that are not blank come back
    // unchanged.
    directory.AddInterface(new MaskInterface(103, "STL File", "*.stl;*.sla"));
    XJString list;
    XJString supported("Readable");
    XJString files("Everything");
    XJAPIGetFileFilterList(list, &directory, supported, files);
    EXPECT_STREQ(~supported, "Readable");
    EXPECT_STREQ(~files, "Everything");
    EXPECT_STREQ(~list, "Readable (*.stl *.sla);;STL File (*.stl *.sla);;Everything (*.*)");
}

TEST(APIFileFilters, WithoutAnyDirectory)
{
    XJString masks("stale");
    XJAPIGetFileMasks(masks, XJString(";"), nullptr);
    // Without a directory the output is still written: it becomes empty instead of keeping
    // "stale".
    EXPECT_STREQ(~masks, "");
    XJString filter;
    XJAPIGetFileFilterString(filter, nullptr);
    // The combined entry stays even with no masks, giving "()" and then an empty pattern between
    // two bars. The closing "All Files" entry does not depend on a directory.
    EXPECT_STREQ(~filter, "All Supported Files ()||All Files (*.*)|*.*||");
}

// ------------------------------------------------------------------ views

class CountingRedraw : public XJViewRedrawHandler
{
  public:
    // Requests are counted whatever the flag says, so tests compare counts before and after an
    // action.
    void Redraw(bool) override { ++count; }
    int count = 0;
};

class RecordingView : public XJView
{
  public:
    // Members are initialised before the constructor body runs, so the handler passed here is
    // complete and its count is already 0.
    explicit RecordingView(int id) : XJView(id) { SetRedrawHandler(&redraws); }
    // The flag is recorded and the call then goes on to the base, so the navigation is really
    // reset. Comparing the whole vector checks both how often the reset was asked for and with
    // which flag.
    bool ResetNavigation(bool redraw) override
    {
        resets.push_back(redraw);
        return XJView::ResetNavigation(redraw);
    }
    CountingRedraw redraws;
    std::vector<bool> resets;
};

// The global engine instance with one view.
struct Engine
{
    XJCorvexAPIInstance instance{1};
    RecordingView* view = nullptr;

    // With withView false the engine is initialised but has no view, and the view member stays
    // null. Tests using that form must not touch it.
    explicit Engine(bool withView = true)
    {
        // Init comes before the view is added, since the view manager is reached through the
        // instance. EXPECT is used because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(instance.Init(FakeConnection()));
        if (withView)
        {
            view = new RecordingView(0);
            // The view is handed to the view manager and is not deleted here; the member is only a
            // handle for the tests. The expected result 0 equals the id the view was created with.
            EXPECT_EQ(Views()->AddView(view), 0);
        }
    }
    XJViewManager* Views() { return instance.GetDisplayManager()->GetViewManager(); }
    XJFrameSetManager* FrameSets() { return instance.GetDisplayManager()->GetFrameSetManager(); }
    XJDataManager* Data() { return instance.GetDataManager(); }
};

// The path is worked out on the first call and kept, so the returned reference stays valid between
// tests.
const std::string& Plate()
{
    static const std::string path = corvex_test::ExamplePath("plate.xjf");
    return path;
}

TEST(APIOpenFile, ShowsOneFrameSetWithTheFirstState)
{
    Engine engine;
    // Only the path is passed. The instance and the frame set are left to their defaults, so the
    // call has to find the engine by itself and make a new frame set.
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str())));

    ASSERT_EQ(engine.Data()->GetDatabases().GetNumItems(), 1);
    XJDatabase* database = engine.Data()->GetDatabases()[0];
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 1);
    XJFrameSet* frameSet = engine.FrameSets()->m_apFrameSets[0];
    EXPECT_EQ(frameSet->GetID(), 0);
    EXPECT_EQ(frameSet->GetOwner(), engine.FrameSets());
    ASSERT_EQ(engine.view->GetNumFrameSets(), 1);
    EXPECT_EQ(engine.view->GetFrameSet(0), frameSet);
    EXPECT_EQ(engine.view->GetCurrentFrameSet(), frameSet);

    const XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    EXPECT_EQ(generator->GetDatabaseID(), database->GetID());
    EXPECT_EQ(frameSet->GetDatabase(), database);
    // The generator is set to exactly one state, the first in the meta data, but to the complete
    // list of FEM models.
    EXPECT_EQ(Items(generator->GetStateIDs()), std::vector<int>{meta->m_apStateInfo[0]->GetID()});
    XJIntArray models;
    meta->GetFEMModelIDs(&models);
    EXPECT_EQ(Items(generator->GetFEMModelIDs()), Items(models));

    // The first state became the one frame shown: the plate's 25 elements.
    ASSERT_EQ(frameSet->GetNumFrames(), 1);
    EXPECT_EQ(engine.view->GetCurrentFrameRef()->frameSetIndex, 0);
    EXPECT_EQ(engine.view->GetCurrentFrameRef()->frameIndex, 0);
    const XJFrame* frame = engine.view->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetNumParts(), 1);
    EXPECT_EQ(frame->GetNumElements(), 25);

    // The navigation was reset once, and the flag asking for it is down.
    EXPECT_EQ(engine.view->resets, std::vector<bool>{false});
    EXPECT_FALSE(engine.view->GetNavigationHandler()->GetResetFlag());
    // Only a lower bound is checked, so the number of redraws during opening is free to change.
    EXPECT_GE(engine.view->redraws.count, 1);
}

TEST(APIOpenFile, AFrameSetIDAlreadyHeldIsNotAddedAgain)
{
    Engine engine;
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str())));
    XJFrameSet* first = engine.FrameSets()->m_apFrameSets[0];

    // The same frame set again: still one entry, shown once.
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str()), nullptr, first));
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(first), 2); // the manager and the view
    ASSERT_EQ(engine.view->GetNumFrameSets(), 1);
    EXPECT_EQ(engine.view->GetFrameSet(0), first);

    // Another frame set under the held id is shown but not listed.
    XJFrameSet* other = new XJFrameSet;
    // The id clashes on purpose with that of the first frame set, which the manager already lists
    // under 0.
    other->SetID(0);
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str()), &engine.instance, other));
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 1);
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets[0], first);
    ASSERT_EQ(engine.view->GetNumFrameSets(), 1);
    // The view replaces its frame set instead of collecting them: the count stays at 1 while the
    // entry changes from first to other.
    EXPECT_EQ(engine.view->GetFrameSet(0), other);
    // Again, while only the view holds it: it survives the swap.
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str()), &engine.instance, other));
    ASSERT_EQ(engine.view->GetNumFrameSets(), 1);
    EXPECT_EQ(engine.view->GetFrameSet(0), other);
    // The one reference left is the view's. If the view let go of its frame set before another
    // reference was taken, the count would reach 0 in the middle of the swap.
    EXPECT_EQ(XJRefCountClass::GetRefCount(other), 1);
    EXPECT_EQ(engine.view->GetCurrentFrameSet(), other);

    // A new frame set takes the smallest free id.
    ASSERT_TRUE(XJAPIOpenFile(XJString(Plate().c_str())));
    ASSERT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 2);
    // Only listed frame sets occupy ids here. The manager holds id 0, so the new one gets 1,
    // although the view was showing an unlisted frame set that also had id 0.
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets[1]->GetID(), 1);
}

TEST(APIOpenFile, FailuresLeaveNoErrorAndShowNothing)
{
    corvex_test::TempFolder folder("open");
    // A binary XJF header and nothing sensible behind it: the interface
    // takes the file, opening it fails.
    const std::string broken = folder.Path("broken.xjf");
    FILE* f = fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const int32_t words[8] = {231272, -160871, 251271, 7, -5, 123456789, 1, 2};
    fwrite(words, sizeof words, 1, f);
    fclose(f);
    const std::string unknown = folder.Path("notes.txt");
    f = fopen(unknown.c_str(), "w");
    fputs("nothing a reader knows\n", f);
    fclose(f);

    Engine engine;
    // This makes sure the broken file is matched to a reader. Otherwise its failure below would
    // come from the lookup, as for the text file, and the failing open would go untested.
    ASSERT_NE(engine.Data()->FindInterfaceKindForFile(XJString(broken.c_str())), 0);
    const std::string missing = folder.Path("missing.xjf");
    // The three names fail at different points: no reader for the content, no file at all, and a
    // reader that cannot open it. They share one engine, so an error left by one would still be
    // there for the next.
    for (const std::string& name : {unknown, missing, broken})
    {
        EXPECT_FALSE(XJAPIOpenFile(XJString(name.c_str()))) << name;
        EXPECT_FALSE(engine.Data()->HasError()) << name;
    }
    EXPECT_EQ(engine.Data()->GetDatabases().GetNumItems(), 0);
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 0);
    EXPECT_EQ(engine.view->GetNumFrameSets(), 0);
}

TEST(APIOpenFile, NoCurrentViewIsRefused)
{
    Engine engine(false);
    EXPECT_FALSE(XJAPIOpenFile(XJString(Plate().c_str())));
    // The plate file is good, so the refusal comes from the absent view alone, and it must not
    // leave a frame set behind in the manager.
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 0);
    EXPECT_FALSE(XJAPIAnimateAllStates());
    EXPECT_FALSE(XJAPIStepState(true));
    EXPECT_FALSE(XJAPIShowFirstResults());
    EXPECT_FALSE(XJAPIHandleKey('m', nullptr));
    EXPECT_FALSE(XJAPISetRotationPointFromView(nullptr, 2, 0.5f));
}

TEST(APIOpenFile, ADatabaseWithoutStatesIsRefused)
{
    corvex_test::TempFolder folder("open");
    const std::string path = folder.Path("nostates.xjf");
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The file holds its header line and nothing else, so there is no first state to show. The
    // test checks the view and the frame set list but not whether the database stays loaded.
    fputs("*XJF-1.00\n", f);
    fclose(f);
    Engine engine;
    EXPECT_FALSE(XJAPIOpenFile(XJString(path.c_str())));
    EXPECT_EQ(engine.view->GetNumFrameSets(), 0);
    EXPECT_EQ(engine.FrameSets()->m_apFrameSets.GetNumItems(), 0);
}

// Runs in a folder of its own and comes back.
struct WorkingFolder
{
    // The folder is the first member, so it exists before the constructor body changes into it. It
    // is destroyed after the destructor body, when the process has already gone back to the
    // previous directory.
    corvex_test::TempFolder folder{"grid"};
    std::string previous;
    WorkingFolder()
    {
        char buffer[4096];
        // If the current directory cannot be read, "." is kept, and the destructor's chdir then
        // stays where it is.
        previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
        EXPECT_EQ(chdir(folder.Dir().c_str()), 0);
    }
    ~WorkingFolder() { EXPECT_EQ(chdir(previous.c_str()), 0); }
};

TEST(APIOpenTestGrid, WritesTheGridFileAndShowsIt)
{
    // Declared before the engine, so the engine is torn down first, while its folder is still
    // there and still current.
    WorkingFolder here;
    Engine engine;
    // The grid file is written under a relative name into the current directory. The first three
    // arguments give the cells in each direction, so 2, 2, 2 lead to the 8 elements checked at the
    // end.
    ASSERT_TRUE(XJAPIOpenTestGrid(2, 2, 2, 0, 0));
    struct stat info;
    ASSERT_EQ(stat(here.folder.Path("3dgrid.xjf").c_str(), &info), 0);
    EXPECT_GT(info.st_size, 0);

    ASSERT_EQ(engine.Data()->GetDatabases().GetNumItems(), 1);
    XJDatabase* database = engine.Data()->GetDatabases()[0];
    const XJDatabaseMetaData* meta = database->GetMetaData();
    ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta->m_apFEMGeometryInfo[0]->GetName(), "3D Grid Geometry");
    ASSERT_EQ(engine.view->GetNumFrameSets(), 1);
    EXPECT_EQ(engine.view->GetFrameSet(0)->GetDatabase(), database);
    const XJFrame* frame = engine.view->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetNumElements(), 8);
}

// ------------------------------------------------------------------ keys

struct KeyScene
{
    // The key tests need no engine instance, because the view is passed to the handler directly.
    RecordingView view{3};
    XJFrameSet* frameSet;

    KeyScene()
    {
        frameSet = new XJFrameSet;
        frameSet->SetNumPartAttributes(3);
        view.AddFrameSet(frameSet);
    }
    bool Bool(int id)
    {
        bool value = false;
        EXPECT_TRUE(frameSet->GetPartAttributeBool(id, value, 0, -1)) << id;
        return value;
    }
    int Int(int id)
    {
        // The start value -1 is outside the styles 0 to 4 that are compared, so a value left
        // unwritten cannot pass for a style.
        int value = -1;
        EXPECT_TRUE(frameSet->GetPartAttributeInt(id, value, 0, -1)) << id;
        return value;
    }
};

TEST(APIHandleKey, PartAttributeKeysSetEveryPart)
{
    KeyScene scene;
    struct Case
    {
        char on, off;
        int id;
    };
    // The lower case key switches on and the upper case key off. Checking on before off forces the
    // second key to change the value, whatever the default was.
    const Case cases[] = {
        {'m', 'M', XJ_PB_PA_MESH},
        {'c', 'C', XJ_PB_PA_CONTOUR_LINES},
        {'f', 'F', XJ_PB_PA_DRAW_FRINGE_COLORS},
        {'v', 'V', XJ_PB_PA_DRAW_VECTORS},
        {'d', 'D', XJ_PB_PA_DISPLACEMENTS},
        {'g', 'G', XJ_PB_PA_SMOOTH},
    };
    for (const Case& k : cases)
    {
        EXPECT_TRUE(XJAPIHandleKey(k.on, &scene.view)) << k.on;
        EXPECT_TRUE(scene.Bool(k.id)) << k.on;
        EXPECT_TRUE(XJAPIHandleKey(k.off, &scene.view)) << k.off;
        EXPECT_FALSE(scene.Bool(k.id)) << k.off;
    }
    // The position in the array is the style expected from the key: 's' gives 0 and 'o' gives 3.
    // Reordering the array breaks the comparison below.
    const char styles[] = {'s', 'l', 'p', 'o', 'h'};
    for (int style = 4; style >= 0; --style)
    {
        EXPECT_TRUE(XJAPIHandleKey(styles[style], &scene.view));
        EXPECT_EQ(scene.Int(XJ_PI_PA_DRAW_STYLE), style) << styles[style];
    }

    // A key that changes nothing asks for no redraw.
    XJAPIHandleKey('m', &scene.view);
    const int before = scene.view.redraws.count;
    // True means the key was handled, not that something changed. An unknown key such as 'x'
    // returns false.
    EXPECT_TRUE(XJAPIHandleKey('m', &scene.view));
    EXPECT_EQ(scene.view.redraws.count, before);
    EXPECT_TRUE(XJAPIHandleKey('M', &scene.view));
    EXPECT_EQ(scene.view.redraws.count, before + 1);

    EXPECT_FALSE(XJAPIHandleKey('x', &scene.view));
    EXPECT_FALSE(XJAPIHandleKey('m', nullptr));
}

TEST(APIHandleKey, LegendKeysNeedALegend)
{
    KeyScene scene;
    // The frame set has no legend yet, so the key finds nothing to act on and reports itself as
    // not handled.
    EXPECT_FALSE(XJAPIHandleKey('t', &scene.view));
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(XJColorLegend::kResultLegend);
    // The legend carries the fringe result id that the generator currently has, so it belongs to
    // the result being shown.
    legend->SetResultID(scene.frameSet->GetFrameGenerator()->GetFringeResultID());
    ASSERT_GE(scene.frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    const int before = scene.view.redraws.count;
    EXPECT_TRUE(XJAPIHandleKey('T', &scene.view));
    EXPECT_FALSE(legend->GetShow());
    EXPECT_TRUE(XJAPIHandleKey('t', &scene.view));
    EXPECT_TRUE(legend->GetShow());
    // Both presses changed something, so each asked for one redraw. This also means that the
    // legend was visible before 'T' hid it.
    EXPECT_EQ(scene.view.redraws.count, before + 2);
}

TEST(APIHandleKey, AnimationKeysWorkWithoutAFrameSet)
{
    RecordingView view(1);
    XJAnimationControl* animation = view.GetAnimationControl();
    // The entries refer to frames 0 to 2 of frame set 0, although the view holds no frame set.
    // Stepping works on this list and does not need the frames to exist.
    for (int i = 0; i < 3; ++i)
        animation->AddAnimationFrame(XJAnimationFrame(0, i));

    // Part attribute keys have nothing to act on here, so they are refused and cause no redraw.
    EXPECT_FALSE(XJAPIHandleKey('m', &view));
    EXPECT_FALSE(XJAPIHandleKey('s', &view));
    EXPECT_EQ(view.redraws.count, 0);

    EXPECT_TRUE(XJAPIHandleKey('+', &view));
    EXPECT_EQ(animation->GetCurrentAnimationFrameIndex(), 1);
    // A step also moves the view's current frame reference, not just the index inside the
    // animation control.
    EXPECT_EQ(view.GetCurrentFrameRef()->frameIndex, 1);
    EXPECT_EQ(view.redraws.count, 1);
    EXPECT_TRUE(XJAPIHandleKey('-', &view));
    EXPECT_TRUE(XJAPIHandleKey('-', &view)); // wraps to the last
    EXPECT_EQ(animation->GetCurrentAnimationFrameIndex(), 2);

    // Backward: "+" now steps towards the start.
    EXPECT_TRUE(XJAPIHandleKey('<', &view));
    EXPECT_EQ(animation->GetAnimationDirection(), XJAnimationControl::kBackward);
    // The index goes from 2 to 1, because "+" follows the animation direction instead of always
    // counting up.
    EXPECT_TRUE(XJAPIHandleKey('+', &view));
    EXPECT_EQ(animation->GetCurrentAnimationFrameIndex(), 1);
    EXPECT_TRUE(XJAPIHandleKey('>', &view));
    EXPECT_EQ(animation->GetCurrentDirection(), XJAnimationControl::kForward);

    EXPECT_TRUE(XJAPIHandleKey('a', &view));
    EXPECT_TRUE(animation->IsAnimationRunning());
    EXPECT_TRUE(XJAPIHandleKey('A', &view));
    EXPECT_FALSE(animation->IsAnimationRunning());
    EXPECT_TRUE(XJAPIHandleKey('z', &view));
    EXPECT_TRUE(animation->IsCycle());
    EXPECT_TRUE(XJAPIHandleKey('Z', &view));
    EXPECT_FALSE(animation->IsCycle());

    EXPECT_TRUE(XJAPIHandleKey('q', &view));
    // The key asks for the reset together with a redraw, unlike opening a file, which passes
    // false.
    EXPECT_EQ(view.resets, std::vector<bool>{true});
}

// ------------------------------------------------------------------ states

struct OpenPlate : Engine
{
    XJFrameSet* frameSet = nullptr;
    XJIntArray states;
    // The Engine base is built first, so there is already an instance and a view when the file is
    // opened. The state ids are taken from the meta data to compare with what the generator shows.
    OpenPlate()
    {
        EXPECT_TRUE(XJAPIOpenFile(XJString(Plate().c_str())));
        frameSet = FrameSets()->m_apFrameSets[0];
        frameSet->GetDatabase()->GetMetaData()->GetStateIDs(&states);
    }
    std::vector<int> Shown() { return Items(frameSet->GetFrameGenerator()->GetStateIDs()); }
};

// The generated plate frame, written as the view shows it.
TEST(APIOpenFile, TheShownFrameExportsAsSTL)
{
    OpenPlate plate;
    corvex_test::TempFolder folder("stl");
    const std::string path = folder.Path("plate.stl");
    ASSERT_TRUE(XJExportFrameSTL(plate.frameSet->GetDatabase(), plate.view->GetCurrentFrame(),
                                 XJString(path.c_str()), true));
    std::ifstream in(path);
    std::string line, first;
    // The header line is read on its own, so the loop below sees only what follows it.
    std::getline(in, first);
    int facets = 0;
    while (std::getline(in, line))
        facets += line.rfind(" facet normal ", 0) == 0;
    EXPECT_EQ(first, "solid Plate");
    EXPECT_EQ(facets, 50); // 25 quadrilaterals, two triangles each
    EXPECT_TRUE(XJAPISetRotationPointFromView(plate.view, 0, 0.0f));
}

TEST(APIStates, StepStateWrapsAtBothEnds)
{
    OpenPlate plate;
    const int n = plate.states.GetNumItems();
    // With a single state, stepping either way would end on the same one and the wrap could not be
    // seen.
    ASSERT_GE(n, 2);
    EXPECT_EQ(plate.Shown(), std::vector<int>{plate.states[0]});
    EXPECT_TRUE(XJAPIStepState(false));
    // The steps go from 0 back to n - 1, forward to 0 and on to 1, so both ends are crossed.
    EXPECT_EQ(plate.Shown(), std::vector<int>{plate.states[n - 1]});
    EXPECT_TRUE(XJAPIStepState(true));
    EXPECT_EQ(plate.Shown(), std::vector<int>{plate.states[0]});
    EXPECT_TRUE(XJAPIStepState(true));
    EXPECT_EQ(plate.Shown(), std::vector<int>{plate.states[1]});
    // A step replaces the shown frame and does not add one.
    EXPECT_EQ(plate.frameSet->GetNumFrames(), 1);

    // Not exactly one state shown, or one the database does not list.
    XJFrameGenerator* generator = plate.frameSet->GetFrameGenerator();
    generator->SetStateIDs(plate.states);
    // There are at least two states, so with the full list set there is no single position to step
    // from.
    EXPECT_FALSE(XJAPIStepState(true));
    generator->SetStateID(9999);
    EXPECT_FALSE(XJAPIStepState(true));
    // A refused step leaves the generator as it was, even when its state id is not in the
    // database.
    EXPECT_EQ(plate.Shown(), std::vector<int>{9999});
}

TEST(APIStates, AnimateAllStatesAndShowFirstResults)
{
    OpenPlate plate;
    ASSERT_TRUE(XJAPIAnimateAllStates());
    // Three things have to agree after the call: the states in the generator, the frames in the
    // frame set and the entries in the animation list, one for each state.
    EXPECT_EQ(plate.Shown(), Items(plate.states));
    EXPECT_TRUE(plate.view->GetAnimationControl()->IsAnimationRunning());
    EXPECT_EQ(plate.frameSet->GetNumFrames(), plate.states.GetNumItems());
    EXPECT_EQ(plate.view->GetAnimationControl()->GetNumAnimationFrames(),
              plate.states.GetNumItems());

    ASSERT_TRUE(XJAPIShowFirstResults());
    const XJFrameGenerator* generator = plate.frameSet->GetFrameGenerator();
    // Starting from the animation shows that the list of states is cut back to the first one and
    // the extra frames go away.
    EXPECT_EQ(plate.Shown(), std::vector<int>{plate.states[0]});
    EXPECT_EQ(plate.frameSet->GetNumFrames(), 1);
    const XJDatabaseMetaData* meta = plate.frameSet->GetDatabase()->GetMetaData();
    XJResultIDArray scalars;
    meta->GetScalarResultKeys(scalars);
    ASSERT_GT(scalars.GetNumItems(), 0);
    // The choice is the first key in the meta data's own order. The displacement result below is
    // picked in the same way.
    EXPECT_EQ(generator->GetFringeResultID(), scalars.Get(0));
    XJIntArray displacements;
    meta->GetDisplacementResultIDs(&displacements);
    ASSERT_GT(displacements.GetNumItems(), 0);
    EXPECT_EQ(generator->GetDisplacementResultID(), displacements[0]);
}

// ------------------------------------------------------------ rotation point

// One square x 0..3, y -3..3 at z = 1, looked at from (1, 0, 5).
struct PickScene
{
    RecordingView view{2};
    XJFrameSet* frameSet;
    XJPart* part;

    PickScene()
    {
        frameSet = new XJFrameSet;
        frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(0, frame);
        XJPartIFS* ifs = new XJPartIFS;
        // The corners run counter-clockwise as seen from the viewer at positive z.
        const int square[4] = {0, 1, 2, 3};
        ifs->AddGrowPolygon(square, 4, 0);
        ifs->ComputeNumNodesPerPolygon();
        XJDisplayNodes* nodes = new XJDisplayNodes;
        XJNodes* n = new XJNodes;
        // Seen from x = 1 the square reaches 1 to the left but 2 to the right, so rays spread by
        // the same amount can miss on one side and hit on the other. In y it is symmetric.
        n->AddNode(XJVector(0.0f, -3.0f, 1.0f));
        n->AddNode(XJVector(3.0f, -3.0f, 1.0f));
        n->AddNode(XJVector(3.0f, 3.0f, 1.0f));
        n->AddNode(XJVector(0.0f, 3.0f, 1.0f));
        nodes->SetNodes(n);
        part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(nodes);
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        // The part id matches its slot in the frame and the index of its part attributes, which is
        // how a test can hide this part through attribute 0.
        part->SetID(0);
        part->SetFrame(frame);
        frameSet->SetNumPartAttributes(1);
        view.AddFrameSet(frameSet);
        XJNavigationState state;
        // The viewer stands at z = 5 and looks along negative z towards (1, 0, 0) with y up. The
        // centre ray therefore meets the square at (1, 0, 1), a distance of 4.
        state.Set(XJVector(1.0f, 0.0f, 5.0f), XJVector(1.0f, 0.0f, 0.0f),
                  XJVector(0.0f, 1.0f, 0.0f));
        view.GetNavigationHandler()->SetNavigationState(state);
    }
    XJVector Point() const { return view.GetNavigationHandler()->GetRotationPoint(); }
};

TEST(APIRotationPoint, CentreRayOnly)
{
    PickScene scene;
    ASSERT_EQ(scene.view.GetCurrentFrame(), scene.frameSet->GetFrame(0));
    // With the second argument 1 only the centre ray is used, so the spread of 0.5 has no
    // influence on the result.
    ASSERT_TRUE(XJAPISetRotationPointFromView(&scene.view, 1, 0.5f));
    EXPECT_NEAR(scene.Point().x, 1.0f, 1e-5f);
    EXPECT_NEAR(scene.Point().y, 0.0f, 1e-5f);
    EXPECT_NEAR(scene.Point().z, 1.0f, 1e-5f);
}

TEST(APIRotationPoint, FiveRaysAverageTheirHits)
{
    PickScene scene;
    XJRectF extents;
    scene.view.GetFrustumExtents(extents);
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    scene.view.GetClipDistances(nearDistance, farDistance);
    const float spread = 1.0f;
    // The spread scales half the width of the view at the near plane; with 1 the outer rays start
    // at its left and right edges.
    const float h = spread * (extents.x2 - extents.x1) * 0.5f;
    // Offsets at the near plane grow with the distance to the square (4).
    const float offset = h * 4.0f / nearDistance;
    ASSERT_GT(offset, 1.0f); // the two left rays miss the square
    ASSERT_TRUE(XJAPISetRotationPointFromView(&scene.view, 2, spread));
    // The average covers only rays that hit: the centre at x = 1 and two at 1 + offset. With an
    // offset of 1.5 that is (1 + 2.5 + 2.5) / 3 = 2. The formula relies on both right rays staying
    // on the square, so on an offset below 2.
    EXPECT_NEAR(scene.Point().x, (1.0f + 2.0f * (1.0f + offset)) / 3.0f, 1e-4f);
    // The two right rays lie equally far above and below the centre, so their y values cancel.
    EXPECT_NEAR(scene.Point().y, 0.0f, 1e-4f);
    EXPECT_NEAR(scene.Point().z, 1.0f, 1e-5f);
}

TEST(APIRotationPoint, NothingHitLeavesThePoint)
{
    PickScene scene;
    scene.view.GetNavigationHandler()->SetRotationPoint(XJVector(7.0f, 7.0f, 7.0f), 0);
    // A hidden part must not be picked, even though the rays still pass through its polygon. It is
    // made visible again below, so the second failure can come only from the view direction.
    scene.frameSet->GetPartAttributes(0)->m_draw.m_bVisible = false;
    EXPECT_FALSE(XJAPISetRotationPointFromView(&scene.view, 2, 0.5f));
    scene.frameSet->GetPartAttributes(0)->m_draw.m_bVisible = true;
    XJNavigationState away;
    // The point looked at is now behind the old viewing direction, so the rays run towards
    // positive z and leave the square at their back.
    away.Set(XJVector(1.0f, 0.0f, 5.0f), XJVector(1.0f, 0.0f, 9.0f), XJVector(0.0f, 1.0f, 0.0f));
    scene.view.GetNavigationHandler()->SetNavigationState(away);
    EXPECT_FALSE(XJAPISetRotationPointFromView(&scene.view, 2, 0.5f));
    // The point set at the start must survive both failed calls.
    EXPECT_EQ(scene.Point().x, 7.0f);

    // A view without a frame set has no current frame to pick in, and the call must return false.
    RecordingView empty(9);
    EXPECT_FALSE(XJAPISetRotationPointFromView(&empty, 2, 0.5f));
}

TEST(APIRotationPoint, HitsLieWhereTheScaledModelIsDrawn)
{
    PickScene scene;
    // A second square at z = -1 far to the side: the box centre is at z = 0.
    XJFrame* frame = scene.frameSet->GetFrame(0);
    XJPartIFS* ifs = new XJPartIFS;
    const int square[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(square, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJDisplayNodes* nodes = new XJDisplayNodes;
    XJNodes* n = new XJNodes;
    // From x = 20 on, this square is far from the centre ray, so it influences the result through
    // the bounding box only.
    n->AddNode(XJVector(20.0f, -3.0f, -1.0f));
    n->AddNode(XJVector(23.0f, -3.0f, -1.0f));
    n->AddNode(XJVector(23.0f, 3.0f, -1.0f));
    n->AddNode(XJVector(20.0f, 3.0f, -1.0f));
    nodes->SetNodes(n);
    XJPart* other = new XJPart(XJPart::kFEMPart);
    other->SetPartIFS(ifs);
    other->SetDisplayNodes(nodes);
    frame->SetNumParts(2);
    frame->SetPart(1, other);
    other->SetID(1);
    other->SetFrame(frame);
    scene.frameSet->SetNumPartAttributes(2);
    // The order matters: the frame set's cached box is built from the part boxes, so both parts
    // are updated before the cache is refreshed.
    scene.part->UpdateBoundingBoxes(true, true, false);
    other->UpdateBoundingBoxes(true, true, false);
    scene.frameSet->RefreshCachedBoundingBoxes(true);

    // Drawn twice as deep: the square at z = 1 shows at z = 2.
    scene.view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 2.0f);
    // The zoom narrows or widens the view around the centre, so the centre ray must still give the
    // same point.
    scene.view.GetNavigationHandler()->SetZoomFactor(4.0f);
    ASSERT_TRUE(XJAPISetRotationPointFromView(&scene.view, 1, 0.5f));
    EXPECT_NEAR(scene.Point().x, 1.0f, 1e-4f);
    EXPECT_NEAR(scene.Point().y, 0.0f, 1e-4f);
    EXPECT_NEAR(scene.Point().z, 2.0f, 1e-4f);
}

} // namespace test_api_helpers
