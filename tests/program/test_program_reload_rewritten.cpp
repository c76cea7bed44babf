// A file written anew on disk and reloaded: what the database had loaded
// no longer matches the file, so it is read again, and the reloaded view
// draws what a fresh open of the file draws, the file's sets coloured on
// the elements they name now. A file that only grew keeps what was loaded.
#include <gtest/gtest.h>

#include "gtest_stderr_capture.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_window_fixture.h"

#include "NGGlobals.h"
#include "NGViewCase.h"

#include "XJOAnnotations.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace test_program_reload_rewritten
{
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The text without the lines listed, compared whole.
std::string WithoutLines(const std::string& text, const std::set<std::string>& gone)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!gone.count(line))
            out += line + "\n";
    return out;
}

// The lines from the one after `from` up to the one before `to` in reverse
// order.
std::string Reversed(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t begin = text.find(from + "\n");
    const size_t end = text.find(to + "\n", begin);
    if (begin == std::string::npos || end == std::string::npos)
        return text;
    const size_t first = begin + from.size() + 1;
    std::istringstream in(text.substr(first, end - first));
    std::string reversed;
    for (std::string line; std::getline(in, line);)
        reversed = line + "\n" + reversed;
    return text.substr(0, first) + reversed + text.substr(end);
}

// The lines from `from` up to the one before `to` moved to just before
// the line `before`, which comes after them.
std::string Moved(const std::string& text, const std::string& from, const std::string& to,
                  const std::string& before)
{
    const size_t begin = text.find(from + "\n");
    const size_t end = text.find(to + "\n", begin);
    const size_t at = text.find(before + "\n", end);
    if (begin == std::string::npos || end == std::string::npos || at == std::string::npos)
        return text;
    return text.substr(0, begin) + text.substr(end, at - end) + text.substr(begin, end - begin) +
           text.substr(at);
}

// The plate with element lines 2 and 4 gone, its nodes listed backwards
// (each node at another place in the list, under its old id) and node 36
// gone with the element and the values that use it.
std::string RenumberedPlate(const std::string& text)
{
    std::istringstream in(WithoutLines(text, {"2 2 3 9 8 ", "4 4 5 11 10 ", "25 29 30 36 35 "}));
    std::string out;
    std::vector<std::string> nodes;
    bool inNodes = false;
    for (std::string line; std::getline(in, line);)
    {
        if (line.compare(0, 3, "36 ") == 0)
            continue;
        if (line == "%WITH_ID" && out.size() >= 9 &&
            out.compare(out.size() - 9, 9, "*NODES 1\n") == 0)
        {
            out += line + "\n";
            inNodes = true;
            continue;
        }
        if (inNodes && !line.empty())
        {
            nodes.push_back(line);
            continue;
        }
        if (inNodes)
        {
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
                out += *it + "\n";
            inNodes = false;
        }
        out += line + "\n";
    }
    return out;
}

// The plate with a fifth state, "Time 1.25", appended: its values are the
// fourth state's.
std::string WithStateAppended(const std::string& text)
{
    std::string out = text;
    const auto replace = [&out](const std::string& from, const std::string& to)
    {
        const size_t at = out.find(from);
        if (at != std::string::npos)
            out.replace(at, from.size(), to);
    };
    for (const char* id : {"104", "204"})
    {
        const std::string next = std::to_string(std::stoi(id) + 1);
        replace(std::string("%STEPTIME 1\n") + id + "\n",
                std::string("%STEPTIME 1\n") + id +
                    "\n%STEP 5\n%STEPNAME \"Load step 5\"\n%STEPTIME 1.25\n" + next + "\n");
        const size_t from = out.find(std::string("*RESULTS ") + id + "\n");
        const size_t to = out.find("\n\n", from);
        if (from == std::string::npos || to == std::string::npos)
            return text;
        std::string block = out.substr(from, to + 2 - from);
        block.replace(9, 3, next);
        replace("*CORVEXSTATEINFO 1\n", block + "*CORVEXSTATEINFO 1\n");
    }
    replace("%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n%REF_TIME\n",
            "%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n%REF_TIME\n%STATE_ID 5\n%STEP 5\n"
            "%STATE_NAME \"Time 1.25\"\n%REF_VALUE 1.25\n%REF_TIME\n");
    return out;
}

// The plate with the last value of each line of its result blocks whose
// header starts so changed.
std::string ValuesChanged(const std::string& text, const char* blocks, double (*change)(double))
{
    std::istringstream in(text);
    std::string out;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '*')
        {
            inBlock = line.compare(0, std::strlen(blocks), blocks) == 0;
            out += line + "\n";
            continue;
        }
        const size_t blank = line.rfind(' ');
        if (inBlock && line[0] != '%' && blank != std::string::npos)
        {
            std::ostringstream changed;
            changed << line.substr(0, blank) << " " << change(std::stod(line.substr(blank + 1)));
            line = changed.str();
        }
        out += line + "\n";
    }
    return out;
}

// The scalar's blocks are 101 to 104, the displacements' 201 to 204.
std::string StressesRaised(const std::string& text)
{
    return ValuesChanged(text, "*RESULTS 1", [](double v) { return v + 1000.0; });
}

std::string DeflectionsDoubled(const std::string& text)
{
    return ValuesChanged(text, "*RESULTS 2", [](double v) { return 2.0 * v; });
}

struct Rewritten
{
    const char* what;
    std::string source;
    const char* name;
    std::function<std::string(const std::string&)> rewrite;
    // Drawn in their set colours: the deck's sets take other ids when its
    // element blocks move, and each keeps the colour it had where a fresh
    // open hands the colours out by id anew.
    bool setColours = true;
};

std::vector<Rewritten> RewrittenFiles()
{
    return {
        {"plate without elements 2 and 4", corvex_test::ExamplePath("plate.xjf"), "plate.xjf",
         [](const std::string& text) {
             return WithoutLines(text, {"2 2 3 9 8 ", "4 4 5 11 10 "});
         }},
        {"ABAQUS deck with its elements reordered",
         corvex_test::DataPath("abaqus/gmsh-lbracket.inp"), "lbracket.inp",
         [](const std::string& text)
         {
             // The first block of elements goes last, and the lines of
             // another one are listed backwards.
             return Reversed(Moved(text, "*ELEMENT, type=CPS4, ELSET=Surface1",
                                   "*ELEMENT, type=CPS4, ELSET=Surface2", "*ELSET,ELSET=fixed"),
                             "*ELEMENT, type=C3D8, ELSET=Volume1",
                             "*ELEMENT, type=C3D8, ELSET=Volume2");
         },
         false},
    };
}

using Messages = corvex_test::StderrCapture;

class ProgramReloadRewritten : public program_window_fixture::MainWindowTest
{
  protected:
    // A new project whose active case shows the folder's file in the
    // window; false when it did not show.
    bool OpenCase(const std::string& path, const char* name)
    {
        if (Run("project new") & 16u)
            return false;
        if (Run("database add \"" + path + "\"") & 16u)
            return false;
        Run("case activeselect");
        Run(std::string("case database \"") + name + "\"");
        m_window->resize(800, 600);
        m_window->show();
        XJView* view = NGGetActiveView();
        return view && program_window_fixture::WaitUntil(
                           [&] { return view->GetCurrentFrame() != nullptr; });
    }

    // The view framed first: a second project's view does not start
    // with the camera of the first one.
    void Picture(const std::string& path)
    {
        Run("view frame");
        Run("export image save \"" + path + "\", png, 400, 300");
    }
};
} // namespace test_program_reload_rewritten

using namespace test_program_reload_rewritten;
using program_pictures::Load;
using program_pictures::PixelsApart;

TEST_F(ProgramReloadRewritten, AReloadedFileIsDrawnAsAFreshOpenOfItDrawsIt)
{
    for (const Rewritten& file : RewrittenFiles())
    {
        SCOPED_TRACE(file.what);
        corvex_test::TempFolder folder("reload_rewritten");
        const std::string path = folder.Path(file.name);
        const std::string original = ReadText(file.source);
        ASSERT_FALSE(original.empty()) << file.source;
        const std::string rewritten = file.rewrite(original);
        ASSERT_NE(rewritten, original);
        Write(path, original);
        // Both projects are opened into the window as it is then shown.
        m_window->resize(800, 600);
        m_window->show();
        ASSERT_TRUE(OpenCase(path, file.name));
        ASSERT_EQ(Run(file.setColours ? "set showsetcolors on" : "set showsetcolors off") & 16u,
                  0u);
        Picture(folder.Path("before.png"));

        Write(path, rewritten);
        Messages messages;
        const unsigned reloaded = Run(std::string("database reload \"") + file.name + "\"");
        Picture(folder.Path("reloaded.png"));
        const std::string out = messages.Take();
        ASSERT_EQ(reloaded & 16u, 0u) << out;

        ASSERT_TRUE(OpenCase(path, file.name));
        ASSERT_EQ(Run(file.setColours ? "set showsetcolors on" : "set showsetcolors off") & 16u,
                  0u);
        Picture(folder.Path("fresh.png"));

        const QImage fresh = Load(folder.Path("fresh.png"));
        ASSERT_FALSE(fresh.isNull());
        // The new file draws otherwise than the old one did ...
        EXPECT_GT(PixelsApart(Load(folder.Path("before.png")), fresh), 0);
        // ... and the reload draws it as the fresh open does.
        EXPECT_EQ(PixelsApart(Load(folder.Path("reloaded.png")), fresh), 0) << out;
        Run("project close");
    }
}

namespace test_program_reload_rewritten
{
// The set of that name in the database's list, -1 when none.
int SetID(const XJDatabase& database, const char* name)
{
    const XJDatabaseMetaData* meta = database.GetMetaData();
    for (int i = 0; meta && i < meta->m_apSetInfo.GetNumItems(); ++i)
        if (meta->m_apSetInfo[i] && meta->m_apSetInfo[i]->m_sName == XJString(name))
            return meta->m_apSetInfo[i]->m_iID;
    return -1;
}

// The element ids the items of the set of that name name in the model as
// loaded; none when there is no such set.
std::set<int> ElementIDs(const XJDatabase& database, const char* name)
{
    std::set<int> ids;
    const XJDataSet* set = database.GetSetManager()->GetSetByID(SetID(database, name));
    for (int i = 0; set && i < set->GetNumItems(); ++i)
    {
        const XJPartItem* item = set->GetItem(i);
        const XJDataFEMGeometry* geometry = database.FindLoadedGeometry(item->geometryID);
        const XJDataFEMPart* part = geometry ? geometry->FindPart(item->partID) : nullptr;
        const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
        ids.insert(elements && item->itemIndex < elements->GetNumElements()
                       ? elements->GetElementID(item->itemIndex)
                       : -1);
    }
    return ids;
}

// Where the note of that name stands in the view's frame; undefined when
// it stands nowhere, or there is no such note.
XJVector NoteAt(NGViewCase& viewCase, XJView& view, const char* name)
{
    XJAnnotationManager* notes = viewCase.GetAnnotationManager();
    for (int i = 0; notes && i < notes->GetNumAnnotations(); ++i)
        if (auto* note = dynamic_cast<XJAnnotationNote*>(notes->GetAnnotation(i)))
            if (note->GetName() == XJString(name))
                return note->GetAnchor().GetPlainPosition(view.GetCurrentFrame());
    XJVector nowhere;
    nowhere.SetUndefined();
    return nowhere;
}
} // namespace test_program_reload_rewritten

// What the user made on the plate is found again by its ids in the file as
// it is now, each thing gone named once; a workspace saved after the
// reload gives back what the reload showed.
TEST_F(ProgramReloadRewritten, WhatTheUserMadeIsFoundAgainByIdAndTheWorkspaceKeepsIt)
{
    corvex_test::TempFolder folder("reload_rewritten_made");
    const std::string path = folder.Path("plate.xjf");
    const std::string original = ReadText(corvex_test::ExamplePath("plate.xjf"));
    Write(path, original);
    m_window->resize(800, 600);
    m_window->show();
    ASSERT_TRUE(OpenCase(path, "plate.xjf"));
    Run("selection multiselect on");
    for (int element : {2, 3, 4})
        ASSERT_EQ(Run("selection element " + std::to_string(element)) & 16u, 0u);
    ASSERT_EQ(Run("set new \"Hand\"") & 16u, 0u);
    ASSERT_EQ(Run("set addelements") & 16u, 0u);
    Run("selection clear");
    for (int node : {8, 36})
    {
        const std::string note = "N" + std::to_string(node);
        ASSERT_EQ(Run("annotation new " + note + ", note") & 16u, 0u);
        ASSERT_EQ(Run("annotation note anchor node " + std::to_string(node)) & 16u, 0u);
    }
    Run("set showsetcolors on");
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJView* view = NGGetActiveView();
    ASSERT_TRUE(viewCase && view);
    const XJDatabase* database = viewCase->GetDatabase();
    ASSERT_NE(database, nullptr);
    ASSERT_EQ(ElementIDs(*database, "Hand"), (std::set<int>{2, 3, 4}));

    Write(path, RenumberedPlate(original));
    Messages messages;
    ASSERT_EQ(Run("database reload \"plate.xjf\"") & 16u, 0u);
    Run("set list");
    Picture(folder.Path("reloaded.png"));
    const XJVector at8 = NoteAt(*viewCase, *view, "N8");
    const XJVector at36 = NoteAt(*viewCase, *view, "N36");
    ASSERT_EQ(Run("project saveas \"" + folder.Path("after.pxp") + "\"") & 16u, 0u);
    const std::string out = messages.Take();

    // One warning for the set, one for the note whose node went.
    EXPECT_EQ(program_process::CountIn(out, "WARNING:"), 2u) << out;
    EXPECT_NE(out.find("WARNING: Set \"Hand\": elements 2, 4 are not in \"plate.xjf\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("WARNING: Annotation \"N36\" of case \"Case 1\": node 36 is not in "
                       "\"plate.xjf\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"Hand\", item type element, #items 1"), std::string::npos) << out;
    EXPECT_EQ(ElementIDs(*database, "Hand"), (std::set<int>{3}));
    // Node 8 is at (20, 20) wherever the file lists it.
    EXPECT_FLOAT_EQ(at8.x, 20.0f);
    EXPECT_FLOAT_EQ(at8.y, 20.0f);
    EXPECT_TRUE(at36.IsUndefined()) << at36.x << " " << at36.y;

    Run("project close");
    ASSERT_EQ(Run("project open \"" + folder.Path("after.pxp") + "\"") & 16u, 0u);
    viewCase = NGGetActiveViewCase();
    view = NGGetActiveView();
    ASSERT_TRUE(viewCase && view && viewCase->GetDatabase());
    ASSERT_TRUE(
        program_window_fixture::WaitUntil([&] { return view->GetCurrentFrame() != nullptr; }));
    EXPECT_EQ(ElementIDs(*viewCase->GetDatabase(), "Hand"), (std::set<int>{3}));
    const XJVector opened8 = NoteAt(*viewCase, *view, "N8");
    EXPECT_FLOAT_EQ(opened8.x, 20.0f);
    EXPECT_FLOAT_EQ(opened8.y, 20.0f);
    Picture(folder.Path("opened.png"));
    EXPECT_EQ(PixelsApart(Load(folder.Path("reloaded.png")), Load(folder.Path("opened.png"))), 0);
    Run("project close");
}

// What was loaded stays when the file still holds it: unchanged, or grown
// by a state appended; a file whose values changed has them read again.
TEST_F(ProgramReloadRewritten, WhatWasLoadedStaysUnlessTheFileNoLongerHoldsIt)
{
    struct Row
    {
        const char* what;
        // Null: the file is left as it was opened.
        std::string (*rewrite)(const std::string&);
        bool kept;
        float highest; // the first state's highest stress after the reload
        // A state the reload brings, when the file grew by one.
        const char* added;
    };
    const Row rows[] = {
        {"unchanged", nullptr, true, 50.0f, nullptr},
        {"a state appended", WithStateAppended, true, 50.0f, "Time 1.25"},
        {"stresses raised by 1000", StressesRaised, false, 1050.0f, nullptr},
        {"deflections doubled", DeflectionsDoubled, false, 50.0f, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("reload_rewritten_kept");
        const std::string path = folder.Path("plate.xjf");
        const std::string original = ReadText(corvex_test::ExamplePath("plate.xjf"));
        Write(path, original);
        m_window->resize(800, 600);
        m_window->show();
        ASSERT_TRUE(OpenCase(path, "plate.xjf"));
        ASSERT_EQ(Run("result fringes \"Von Mises stress\"") & 16u, 0u);
        NGViewCase* viewCase = NGGetActiveViewCase();
        ASSERT_NE(viewCase, nullptr);
        const XJDatabase* database = viewCase->GetDatabase();
        ASSERT_TRUE(database && database->GetNumStates() > 0);
        // Held here, so that what a reload lets go is still there to be
        // told apart.
        const XJRef<XJDataState> before(const_cast<XJDataState*>(database->GetState(0)));
        const XJRef<XJDataFEMGeometry> geometryBefore(before.Get()->GetFEMModel(0)->GetGeometry());

        if (row.rewrite)
            Write(path, row.rewrite(original));
        Run("internal debuginfo on");
        Messages messages;
        const unsigned reloaded = Run("database reload \"plate.xjf\"");
        Run("internal debuginfo off");
        const std::string out = messages.Take();
        ASSERT_EQ(reloaded & 16u, 0u) << out;
        ASSERT_TRUE(database->GetNumStates() > 0);
        const XJDataState* after = database->GetStateByID(before.Get()->GetID());
        ASSERT_NE(after, nullptr);
        const XJDataFEMModel* model = after->GetFEMModel(0);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(after == before.Get(), row.kept);
        EXPECT_EQ(model->GetGeometry() == geometryBefore.Get(), row.kept);
        XJFloatRangeIds range;
        ASSERT_TRUE(model->GetScalarRange(XJResultID(1, -1), range, 1));
        EXPECT_FLOAT_EQ(range.max, row.highest);
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        // The file as it was opened is not read again at all.
        if (!row.rewrite)
        {
            EXPECT_EQ(out.find("Geometry loaded from current interface"), std::string::npos) << out;
        }
        if (row.added)
        {
            EXPECT_EQ(Run(std::string("result state \"") + row.added + "\"") & 16u, 0u) << out;
        }
        Run("project close");
    }
}

// A file that opens but no longer gives what was loaded from it (the
// stress values of the state shown are gone) fails the reload, as a file
// that does not open does: nothing of the old file is kept under its name.
TEST_F(ProgramReloadRewritten, AFileThatNoLongerGivesWhatWasLoadedFailsTheReload)
{
    corvex_test::TempFolder folder("reload_rewritten_broken");
    const std::string path = folder.Path("plate.xjf");
    const std::string original = ReadText(corvex_test::ExamplePath("plate.xjf"));
    Write(path, original);
    m_window->resize(800, 600);
    m_window->show();
    ASSERT_TRUE(OpenCase(path, "plate.xjf"));
    ASSERT_EQ(Run("result fringes \"Von Mises stress\"") & 16u, 0u);
    std::string broken = original;
    const size_t block = broken.find("*RESULTS 101\n");
    ASSERT_NE(block, std::string::npos);
    broken.replace(block, 13, "*RESULTS 901\n");
    Write(path, broken);
    Messages messages;
    const unsigned reloaded = Run("database reload \"plate.xjf\"");
    const std::string out = messages.Take();
    EXPECT_NE(reloaded & 16u, 0u) << out;
    EXPECT_NE(out.find("Error reloading database, the changed file could not be read again."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Database \"plate.xjf\" deleted"), std::string::npos) << out;
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    EXPECT_EQ(viewCase->GetNumFrames(), 0);
    Run("project close");
}
// The plate without its scalar result: its block and its values gone.
std::string WithoutStresses(const std::string& text)
{
    std::string out = text;
    const auto cut = [&out](const std::string& from, const std::string& to)
    {
        const size_t begin = out.find(from);
        const size_t end = out.find(to, begin);
        if (begin != std::string::npos && end != std::string::npos)
            out.erase(begin, end - begin);
    };
    cut("*CORVEXSCALAR 1\n", "*CORVEXDISPLACEMENT 2\n");
    for (int block = 101; block <= 104; ++block)
        cut("*RESULTS " + std::to_string(block) + "\n", "*RESULTS " + std::to_string(block + 100));
    return out;
}

// A result the case and its objects show that the file no longer has is
// given up with one warning for each that showed it, and the model is drawn
// without it: the reload does not fail at making the case's model.
TEST_F(ProgramReloadRewritten, AResultTheFileLostIsNamedAndTheModelDrawnWithoutIt)
{
    corvex_test::TempFolder folder("reload_rewritten_result");
    const std::string path = folder.Path("plate.xjf");
    const std::string original = ReadText(corvex_test::ExamplePath("plate.xjf"));
    const std::string lost = WithoutStresses(original);
    ASSERT_EQ(lost.find("Von Mises"), std::string::npos);
    Write(path, original);
    m_window->resize(800, 600);
    m_window->show();
    ASSERT_TRUE(OpenCase(path, "plate.xjf"));
    ASSERT_EQ(Run("result fringes \"Von Mises stress\"") & 16u, 0u);
    ASSERT_EQ(Run("isosurface new I1") & 16u, 0u);
    ASSERT_EQ(Run("isosurface compute \"Von Mises stress\"") & 16u, 0u);
    Write(path, lost);
    Messages messages;
    const unsigned reloaded = Run("database reload \"plate.xjf\"");
    const std::string out = messages.Take();
    EXPECT_EQ(reloaded & 16u, 0u) << out;
    for (const char* warning :
         {"WARNING: Case \"Case 1\": fringe result \"Von Mises stress\" is not in \"plate.xjf\"; "
          "the model is shown without it\n",
          "WARNING: IsoSurface \"I1\" of case \"Case 1\": result \"Von Mises stress\" is not in "
          "\"plate.xjf\"; it is shown without it\n"})
        EXPECT_EQ(program_process::CountIn(out, warning), 1u) << out;
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);
    EXPECT_GT(viewCase->GetNumFrames(), 0);
    // Made again later, the model needs nothing the file lacks.
    EXPECT_EQ(Run("database reload \"plate.xjf\"") & 16u, 0u);
    Run("project close");
}
