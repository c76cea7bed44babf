// The Radioss reader front-end and the base of the own-parser readers: a
// written family opened through the engine's FEM interface into a
// database (no application object), the records the reader hands over,
// its errors, and the base's defaults.
#include "NGFEMReader.h"
#include "NGRadiossReader.h"
#include "NGReaderRegistry.h"
#include "XJRadiossParser.h"

#include "../readers/RadiossAnimWriter.h"
#include "corvex_test_env.h"

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOIdArrays.h"
#include "XJOVectorArrays.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace test_radioss_reader
{
using namespace radioss_anim_writer;

// Shared fixture: each test gets a temporary folder of its own, and the working directory is noted
// before the test and put back after it. TearDown runs before the members are destroyed, so the
// process has left the folder by the time m_dir goes away, even when code under test has changed
// directory.
class RadiossReader : public ::testing::Test
{
  protected:
    // getcwd returns null when the path does not fit into the 4096 bytes of m_cwd. The fatal
    // failure then keeps the test body from running.
    void SetUp() override { ASSERT_NE(getcwd(m_cwd, sizeof m_cwd), nullptr); }
    void TearDown() override { ASSERT_EQ(chdir(m_cwd), 0); }
    // Builds the animation file in memory and writes it under the test's folder. The check is an
    // EXPECT because the ASSERT macros cannot be used in a function that returns a value, so the
    // path comes back even after a failed write.
    std::string Write(const std::string& name, const AnimSpec& spec)
    {
        const std::string path = m_dir.Path(name);
        EXPECT_TRUE(WriteFile(path, Build(spec)));
        return path;
    }
    corvex_test::TempFolder m_dir{"radioss_reader_"};
    char m_cwd[4096];
};

// The reader calls take a list of names, even for a family that is opened through its first file.
// A test that needs a second name adds it to the returned list.
XJStringArray Names(const std::string& path)
{
    XJStringArray names;
    names.Add(path.c_str());
    return names;
}

// A reader that only names its translation context.
class ContextReader : public NGFEMReader
{
  public:
    // The context is the only thing that differs between two such readers, so a different
    // translation can only come from the context.
    explicit ContextReader(const char* context) { m_sTranslationContext = context; }
    XJFEMReader* CreateInstance() override { return nullptr; }
};

// Holds a single translation and answers it only when context, source text and comment all match.
// Every other request gets a null string, which Qt takes as "not found" and answers with the
// source text.
class OneTextTranslator : public QTranslator
{
  public:
    // Qt may refuse to install a translator that calls itself empty, so this one must say that it
    // has content.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* comment,
                      int) const override
    {
        // The comment may be null, since Qt passes none when the caller gives none. It is tested
        // before it is compared.
        if (QLatin1String(context) == QLatin1String("NGRadiossTest") &&
            QLatin1String(source) == QLatin1String("Open") && comment &&
            QLatin1String(comment) == QLatin1String("menu"))
            return QStringLiteral("Ouvrir");
        return QString();
    }
};

// Runs on a reader with no file open, so the answers are the defaults and not the outcome of a
// load. Questions about the menu are answered with false, while the drawing hooks return true even
// for null arguments, so that a reader without drawing of its own does not count as a failure.
TEST_F(RadiossReader, BaseDefaultsAndMenuState)
{
    NGRadiossReader reader;
    EXPECT_EQ(reader.GetReaderLevel(), 10);
    EXPECT_FALSE(reader.HasReaderMenu());
    XJString title;
    XJIdNameArray items;
    EXPECT_FALSE(reader.GetReaderMenu(title, items));
    EXPECT_EQ(items.GetNumItems(), 0);
    // Starts at 0 so the check after the call shows that a refused query leaves the caller's value
    // alone.
    unsigned char state = 0;
    NGFEMReaderContext context;
    EXPECT_FALSE(reader.GetMenuItemState(4, state, context));
    EXPECT_EQ(state, 0);
    NGFEMReaderActionResult result;
    EXPECT_FALSE(reader.MenuItemActivated(4, context, result));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
    // An action that was refused must not ask the application to reload the database or redraw its
    // views.
    EXPECT_FALSE(result.m_bReloadDatabase || result.m_bRedrawViews);
    EXPECT_TRUE(reader.PreDrawFrame(nullptr, context, nullptr, 0, true));
    EXPECT_TRUE(reader.PostDrawFrame(nullptr, context, nullptr, 0, true));
    EXPECT_TRUE(reader.DisplayModelGenerated(nullptr));
    // State 3: disabled and checked.
    EXPECT_FALSE(NGFEMReader::IsItemEnabled(3));
    EXPECT_TRUE(NGFEMReader::IsItemChecked(3));
    // The state is a set of bits: 1 disables the item and 2 checks it. So 2 is enabled and
    // checked, 1 is disabled and unchecked, and 3 is both disabled and checked.
    EXPECT_TRUE(NGFEMReader::IsItemEnabled(2));
    EXPECT_FALSE(NGFEMReader::IsItemChecked(1));
    EXPECT_EQ(NGGetFEMReader(nullptr), nullptr);
}

// Four lookups separate the parts of the key: the full match gives "Ouvrir"; another comment, an
// empty context, or no installed translator each give the source text "Open".
TEST_F(RadiossReader, TranslateLooksUpTheReadersContext)
{
    // Translators are installed on the application object, so without one the rest of the test
    // would mean nothing.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    OneTextTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    ContextReader mine("NGRadiossTest");
    ContextReader other("");
    EXPECT_STREQ(~mine.Translate("Open", "menu"), "Ouvrir");
    EXPECT_STREQ(~mine.Translate("Open", "button"), "Open");
    EXPECT_STREQ(~other.Translate("Open", "menu"), "Open");
    QCoreApplication::removeTranslator(&translator);
    // The same reader now returns the source text, which shows that the lookup is made at each
    // call and the earlier "Ouvrir" is not kept.
    EXPECT_STREQ(~mine.Translate("Open", "menu"), "Open");
}

TEST_F(RadiossReader, InfoRecognitionAndRegistration)
{
    NGRadiossReader reader;
    XJFEMReaderInfo info;
    ASSERT_TRUE(reader.GetReaderInfo(&info));
    EXPECT_STREQ(~info.m_sName, "Radioss");
    EXPECT_STREQ(~info.m_sShortName, "rad");
    EXPECT_STREQ(~info.m_sDescription, "Radioss ModAnim File");
    EXPECT_STREQ(~info.m_sFileFilter, "*.*");
    EXPECT_EQ(info.m_iNumber1, 1);
    EXPECT_FALSE(info.m_bAnswersQueries);

    // The caller owns what the registry and CreateInstance return, hence the smart pointers. The
    // casts check that id 1008 and a fresh instance both give the Radioss front-end.
    std::unique_ptr<XJFEMReader> registered(NGCreateFrontEnd(1008));
    ASSERT_NE(dynamic_cast<NGRadiossReader*>(registered.get()), nullptr);
    std::unique_ptr<XJFEMReader> fresh(reader.CreateInstance());
    ASSERT_NE(dynamic_cast<NGRadiossReader*>(fresh.get()), nullptr);

    const std::string good = Write("recA001", SmallModel(21548, true));
    ASSERT_TRUE(WriteFile(m_dir.Path("text"), "not an animation file"));
    EXPECT_TRUE(reader.IsKnownDatabaseType(Names(good)));
    EXPECT_FALSE(reader.IsKnownDatabaseType(Names(m_dir.Path("text"))));
    // The valid file comes first and the text file second. The list is refused, so the first name
    // alone does not decide.
    XJStringArray both = Names(good);
    both.Add(m_dir.Path("text").c_str());
    EXPECT_FALSE(reader.IsKnownDatabaseType(both));
}

TEST_F(RadiossReader, InitFailsOnMissingOrTruncatedFiles)
{
    // Two kinds of failure are told apart: a file that exists but ends after 120 bytes gives 1105,
    // and a file that is not there gives 1104. The same reader object is used for both, so a
    // failed Init must leave it ready for another.
    const std::string whole = Build(SmallModel(21547, false));
    ASSERT_TRUE(WriteFile(m_dir.Path("cut"), whole.substr(0, 120)));
    NGRadiossReader reader;
    EXPECT_FALSE(reader.Init(Names(m_dir.Path("cut")), nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1105);
    // No half-built parser may stay behind after a failed Init.
    EXPECT_EQ(reader.GetParser(), nullptr);
    EXPECT_FALSE(reader.Init(Names(m_dir.Path("absent")), nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1104);
    // Requests before a successful Init are refused, not crashed on.
    XJFRMetaData meta;
    EXPECT_FALSE(reader.GetMetaData(&meta, nullptr));
    // Close succeeds with nothing open, so callers may close without knowing whether Init worked.
    EXPECT_TRUE(reader.Close());
}

TEST_F(RadiossReader, UnreadableLaterMemberIsAnEmptyState)
{
    const AnimSpec spec = SmallModel(21547, false);
    // Only the first file is named to Init. The second is found as the next member of the family
    // and, though cut to 300 bytes, still counts as a state, so the numbering of the states does
    // not shift.
    Write("cutA001", spec);
    ASSERT_TRUE(WriteFile(m_dir.Path("cutA002"), Build(spec).substr(0, 300)));
    NGRadiossReader reader;
    ASSERT_TRUE(reader.Init(Names(m_dir.Path("cutA001")), nullptr));
    XJRadiossParser* parser = reader.GetParser();
    ASSERT_EQ(parser->GetNumStates(), 2);
    EXPECT_EQ(parser->GetNumNodes(1), 0);
    EXPECT_EQ(parser->GetGeometryState(1), 1); // a geometry of its own
    XJFRGeometryRequest request;
    request.m_iStateID = 1;
    XJFRGeometry geometry;
    EXPECT_FALSE(reader.GetGeometry(request, &geometry, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1006);
    EXPECT_EQ(geometry.m_apNodes.GetNumItems(), 0);
    // The refusal for state 1 must not spoil the reader: state 0 is read next with the same
    // request and the same geometry object, which the failed call left without nodes.
    request.m_iStateID = 0;
    ASSERT_TRUE(reader.GetGeometry(request, &geometry, nullptr));
    ASSERT_EQ(geometry.m_apNodes.GetNumItems(), 1);
    ASSERT_EQ(geometry.m_apElements.GetNumItems(), 1);
    const XJFRElements* elements = geometry.m_apElements[0];
    EXPECT_EQ(elements->m_iNumElements, 6);
    EXPECT_TRUE(elements->m_bConnectivityIDs);
    EXPECT_EQ(elements->GetUserPropertyValue(0, 5), 3);
    EXPECT_EQ(geometry.m_apNodes[0]->GetID(13), 13); // no numbering: ids are indices
}

TEST_F(RadiossReader, UnofferedQueriesReport2002)
{
    NGRadiossReader reader;
    // A file is opened first, so that the refusals below mean "this reader does not offer it" and
    // not "nothing is open". Each call must return false and leave 2002 for the caller to read.
    ASSERT_TRUE(reader.Init(Names(Write("q", SmallModel(21547, false))), nullptr));
    XJFRResultRequest request;
    XJFRVisibility visibility;
    EXPECT_FALSE(reader.GetVisibility(request, &visibility, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
    XJFRSet set;
    EXPECT_FALSE(reader.GetSet(0, &set, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
    XJMatrix4Array matrices;
    EXPECT_FALSE(reader.GetTransformations(request, &matrices, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
    XJFRQueryRequest query;
    XJFRDataValueCollection values;
    EXPECT_FALSE(reader.QueryResult(query, &values, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 2002);
}

TEST_F(RadiossReader, TensorResultCountsItemsNotValues)
{
    // Fifteen coordinates make five nodes, and eight indices make two four-cornered facets, both
    // in one part. The tensor has six values, three for each facet. An item count of 6 would mean
    // that values had been counted in place of facets.
    AnimSpec spec;
    spec.xyz.assign(15, 0.0f);
    spec.facets = {0, 1, 2, 3, 1, 2, 3, 4};
    spec.parts = {2};
    spec.tensors = {{"Stress", {1, 2, 3, 4, 5, 6}}};
    NGRadiossReader reader;
    ASSERT_TRUE(reader.Init(Names(Write("tensor", spec)), nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    ASSERT_EQ(meta.m_apResultInfo.GetNumItems(), 1);
    XJFRResultRequest request;
    request.m_iStateID = 0;
    // The id is taken from the metadata, as an application would do, so the test does not depend
    // on how the reader numbers its results.
    request.m_iResultID = meta.m_apResultInfo[0]->m_iID;
    XJFRResults results;
    ASSERT_TRUE(reader.GetResults(request, &results, nullptr));
    ASSERT_EQ(results.m_apBlocks.GetNumItems(), 1);
    const XJFRResultBlock* block = results.m_apBlocks[0];
    EXPECT_EQ(block->m_iNumItems, 2); // F items of three values
    EXPECT_EQ(block->m_iNumComponents, 3);
    EXPECT_EQ(std::vector<float>(block->m_pfValues, block->m_pfValues + 6),
              (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // The file offers a single result and 7 is not its id, so the request is refused with 1400.
    request.m_iResultID = 7;
    EXPECT_FALSE(reader.GetResults(request, &results, nullptr));
    EXPECT_EQ(reader.GetErrorCode(true), 1400);
}

TEST_F(RadiossReader, DisplacementsFromVectorOrCoordinates)
{
    // Four files follow: the start; the same mesh with a moved node and a displacement vector; a
    // mesh with one node less; and the first mesh again with the moved node but no vector. They
    // become states 0 to 3.
    AnimSpec spec = SmallModel(21547, false);
    Write("dspA001", spec);
    // Index 3 is the x of node 1. It moves by 2 while the vector below keeps 0 there, so the
    // result tells which of the two sources the reader used.
    spec.xyz[3] += 2.0f;
    std::vector<float> d(42, 0.0f);
    // Index 5 is the z of node 1; 42 values are three for each of the 14 nodes.
    d[5] = -1.0f;
    spec.vectors = {{"Displacement", d}};
    Write("dspA002", spec);
    AnimSpec fewer = spec;
    fewer.xyz.resize(13 * 3);
    fewer.vectors.clear();
    // With 13 nodes the highest index is 12, so the brick repeats node 12 as its last corner and
    // does not point past the end.
    fewer.solids = {6, 7, 8, 9, 10, 11, 12, 12};
    Write("dspA003", fewer); // another geometry: starts its own
    spec.vectors.clear();
    Write("dspA004", spec);

    NGRadiossReader reader;
    ASSERT_TRUE(reader.Init(Names(m_dir.Path("dspA001")), nullptr));
    XJFRMetaData meta;
    ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
    XJFRResultRequest request;
    // Returns the vectors as a copy, because the block belongs to the local result object. An
    // empty vector stands for a refusal or for a block count other than one.
    auto displacement = [&](int s) -> std::vector<float>
    {
        request.m_iStateID = s;
        XJFRDisplacements out;
        if (!reader.GetDisplacements(request, &out, nullptr) || out.m_apBlocks.GetNumItems() != 1)
            return {};
        const XJFRDisplacementBlock* b = out.m_apBlocks[0];
        return std::vector<float>(b->m_pfVectors, b->m_pfVectors + 3 * b->m_iNumItems);
    };
    const std::vector<float> first = displacement(0);
    ASSERT_EQ(first.size(), 42u);
    EXPECT_EQ(first[3], 0.0f);
    // The file's vector, not the coordinate change.
    const std::vector<float> second = displacement(1);
    ASSERT_EQ(second.size(), 42u);
    EXPECT_EQ(second[3], 0.0f);
    EXPECT_EQ(second[5], -1.0f);
    // 39 values are three for each of the 13 nodes of this state's own geometry.
    EXPECT_EQ(displacement(2).size(), 39u);
    // State 3 refers to state 2, which has one node less.
    EXPECT_TRUE(displacement(3).empty());
    // The code left by the refused request for state 3 just above.
    EXPECT_EQ(reader.GetErrorCode(true), 1400);
}

// Catches the notes the reader posts for the user.
class NotingReader : public NGRadiossReader
{
  public:
    // Keeps the texts in the order in which they are posted, so a test can compare the whole list
    // and would notice a second note.
    void PostInfoMessage(const XJString& text) override { notes.push_back(~text); }
    std::vector<std::string> notes;
};

// Where the mesh changes, the reader says so on open, and the displacement
// computed from coordinates holds for the states before it only.
TEST_F(RadiossReader, MeshChangeIsNotedAndEndsTheComputedDisplacement)
{
    // In "lateA" the third file drops a node, so states 0 and 1 have a computed displacement and
    // states 2 and 3 do not, although 2 and 3 match each other. In "earlyA" the change comes at
    // once, no later state shares the first mesh, and the result is not offered at all.
    const struct
    {
        const char* stem;
        std::vector<int> nodes;     // per file
        const char* note;           // empty: none
        std::vector<bool> computed; // per state; empty: not offered
    } cases[] = {
        {"oneA", {14, 14, 14}, "", {true, true, true}},
        {"lateA",
         {14, 14, 13, 13},
         "The mesh changes at state \"TIME=2\" (file lateA003): it and the later states are "
         "shown on the first state's mesh",
         {true, true, false, false}},
        {"earlyA",
         {14, 13},
         "The mesh changes at state \"TIME=1\" (file earlyA002): it and the later states are "
         "shown on the first state's mesh",
         {}},
    };
    for (const auto& c : cases)
    {
        AnimSpec spec = SmallModel(21547, false);
        spec.masses = false;
        for (size_t k = 0; k < c.nodes.size(); ++k)
        {
            // The time equals the file's index, so "TIME=2" is the third file, whose name ends in
            // 003. The expected notes rely on this.
            spec.time = float(k);
            spec.xyz.resize(3 * size_t(c.nodes[k]));
            // The last corner follows the node count, 13 for 14 nodes and 12 for 13, so the brick
            // stays within the nodes that are there.
            spec.solids = {6, 7, 8, 9, 10, 11, 12, c.nodes[k] - 1};
            Write(std::string(c.stem) + "00" + std::to_string(k + 1), spec);
        }
        NotingReader reader;
        ASSERT_TRUE(reader.Init(Names(m_dir.Path(std::string(c.stem) + "001")), nullptr));
        EXPECT_EQ(reader.notes,
                  c.note[0] ? std::vector<std::string>{c.note} : std::vector<std::string>{})
            << c.stem;
        XJFRMetaData meta;
        ASSERT_TRUE(reader.GetMetaData(&meta, nullptr));
        // Stays at -1 when no result has the name "Displacement". In that case the list of states
        // is empty too, so -1 is never sent as a request.
        int r = -1;
        for (int i = 0; i < meta.m_apResultInfo.GetNumItems(); ++i)
            if (meta.m_apResultInfo[i]->m_sName == "Displacement")
                r = meta.m_apResultInfo[i]->m_iID;
        ASSERT_EQ(r >= 0, !c.computed.empty()) << c.stem;
        for (size_t s = 0; s < c.computed.size(); ++s)
        {
            XJFRResultRequest request;
            request.m_iStateID = int(s);
            request.m_iResultID = r;
            XJFRResults results;
            EXPECT_EQ(reader.GetResults(request, &results, nullptr), c.computed[s])
                << c.stem << " " << s;
            if (c.computed[s])
                continue;
            // Reached only in the "lateA" case, the only one with refused states, which is why the
            // expected text can name lateA003 directly.
            XJError error;
            ASSERT_TRUE(reader.GetError(error, true));
            EXPECT_EQ(error.GetCode(), 1400);
            EXPECT_EQ(std::string(~error.GetText()),
                      "No computed Displacement at state \"TIME=" + std::to_string(s) +
                          "\": the mesh changes at state \"TIME=2\" (file lateA003)");
            EXPECT_EQ(results.m_apBlocks.GetNumItems(), 0);
        }
    }
}

// The data manager with only this reader registered.
struct Manager
{
    XJDataManager manager{nullptr};
    // Registers the reader under 1008, the id by which the tests find and open databases. The
    // databases are removed in the destructor's body, before the manager itself is destroyed.
    Manager()
    {
        manager.GetInterfaceDirectory()->AddInterface(
            new XJDataFEMInterface(new NGRadiossReader, 1008, nullptr));
    }
    ~Manager() { manager.RemoveAllDatabases(); }
};

TEST_F(RadiossReader, ThreeFileFamilyLoadsIntoADatabase)
{
    AnimSpec spec = SmallModel(21548, false);
    spec.element = {{"Thickness", {0.1f, 0.2f, 0.3f}}};
    for (int i = 0; i < 3; ++i)
    {
        spec.time = float(i) * 0.25f;
        // Moves the x of node 0 to 0, 1 and 2 while the elements stay the same. The files
        // therefore share one geometry and still differ enough for a computed displacement.
        spec.xyz[0] = float(i);
        Write("famA00" + std::to_string(i + 1), spec);
    }
    Manager m;
    const XJStringArray names = Names(m_dir.Path("famA001"));
    ASSERT_EQ(m.manager.GetInterfaceDirectory()->FindInterfaceType(names), 1008);
    XJDatabase* db = m.manager.OpenDatabase(1008, names, nullptr);
    ASSERT_NE(db, nullptr);
    NGFEMReader* own = NGGetFEMReader(db);
    ASSERT_NE(dynamic_cast<NGRadiossReader*>(own), nullptr);
    EXPECT_EQ(own->GetReaderLevel(), 10);
    const XJDatabaseMetaData* meta = db->GetMetaData();
    ASSERT_EQ(meta->m_apStateInfo.GetNumItems(), 3);
    const char* titles[3] = {"TIME=0", "TIME=0.25", "TIME=0.5"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(meta->m_apStateInfo[i]->m_iID, i);
        EXPECT_STREQ(~meta->m_apStateInfo[i]->m_sName, titles[i]);
    }
    ASSERT_EQ(meta->m_apFEMGeometryInfo.GetNumItems(), 1);
    const XJDataFEMGeometryInfo* geometry = meta->m_apFEMGeometryInfo[0];
    std::vector<std::string> parts;
    for (int i = 0; i < geometry->m_apPartInfo.GetNumItems(); ++i)
        parts.push_back(~geometry->m_apPartInfo[i]->m_sName);
    EXPECT_EQ(parts, (std::vector<std::string>{"shell one", "shell two", "brick", "beam"}));
    // Looks for the displacement by name, since its place among the others is not part of what is
    // tested.
    bool computed = false;
    for (int i = 0; i < meta->m_apDisplacementInfo.GetNumItems(); ++i)
        computed = computed || meta->m_apDisplacementInfo[i]->m_sName == "Displacement";
    EXPECT_TRUE(computed);

    for (int s = 0; s < 3; ++s)
    {
        XJDataStateLoadSpec load;
        ASSERT_TRUE(db->AddState(s, load, false, nullptr)) << s;
        XJDataState* state = db->GetStateByID(s);
        ASSERT_NE(state, nullptr);
        ASSERT_GE(state->GetNumFEMModels(), 1);
        const XJDataFEMGeometry* g = state->GetFEMModel(0)->GetGeometry();
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->GetNumParts(), 4);
        std::vector<int> counts;
        for (int p = 0; p < 4; ++p)
            counts.push_back(g->GetPart(p)->GetNumElements());
        // The same four counts must come back for each state: three shells in two parts, one brick
        // and two beams, in the order of the part names above.
        EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 2})) << s;
    }
}

// A file that lists no parts still opens: its elements make one part.
TEST_F(RadiossReader, FileWithoutPartsOpensAsOnePart)
{
    // Four nodes and one facet, with the part list left empty. Indices 3 and 7 are the x of node 1
    // and the y of node 2.
    AnimSpec spec;
    spec.xyz.assign(12, 0.0f);
    spec.xyz[3] = 1.0f;
    spec.xyz[7] = 1.0f;
    spec.facets = {0, 1, 2, 3};
    Write("nopartA001", spec);
    Manager m;
    XJDatabase* db = m.manager.OpenDatabase(1008, Names(m_dir.Path("nopartA001")), nullptr);
    ASSERT_NE(db, nullptr);
    XJDataStateLoadSpec load;
    ASSERT_TRUE(db->AddState(0, load, false, nullptr));
    const XJDataFEMGeometry* g = db->GetStateByID(0)->GetFEMModel(0)->GetGeometry();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNumParts(), 1);
    EXPECT_EQ(g->GetPart(0)->GetNumElements(), 1);
}

// A block that lists no parts, while another does, keeps its elements in a
// part of its own after the listed ones.
TEST_F(RadiossReader, BlockWithoutPartsKeepsItsElements)
{
    // Each case empties the part list of one block. Its elements must turn up last under a general
    // name: the brick as "3D elements", or the three shells together as "2D elements", since the
    // split into 2 and 1 went with the part list.
    struct Case
    {
        const char* what;
        int block; // 0 2D, 1 3D
        std::vector<std::string> parts;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"3D without parts", 1, {"shell one", "shell two", "beam", "3D elements"}, {2, 1, 2, 1}},
        {"2D without parts", 0, {"brick", "beam", "2D elements"}, {1, 2, 3}},
    };
    for (const Case& k : cases)
    {
        AnimSpec spec = SmallModel(21548, false);
        if (k.block == 0)
        {
            spec.parts.clear();
            spec.partTitles.clear();
        }
        else
        {
            spec.parts3.clear();
            spec.partTitles3.clear();
        }
        // The digit gives each case a family name of its own, "ownpart1A001" and "ownpart0A001",
        // so the second case does not pick up the first one's file in the shared folder.
        const std::string name = std::string("ownpart") + char('0' + k.block) + "A001";
        Write(name, spec);
        Manager m;
        XJDatabase* db = m.manager.OpenDatabase(1008, Names(m_dir.Path(name)), nullptr);
        ASSERT_NE(db, nullptr) << k.what;
        const XJDataFEMGeometryInfo* info = db->GetMetaData()->m_apFEMGeometryInfo[0];
        std::vector<std::string> parts;
        for (int i = 0; i < info->m_apPartInfo.GetNumItems(); ++i)
            parts.push_back(~info->m_apPartInfo[i]->m_sName);
        EXPECT_EQ(parts, k.parts) << k.what;
        XJDataStateLoadSpec load;
        ASSERT_TRUE(db->AddState(0, load, false, nullptr)) << k.what;
        const XJDataFEMGeometry* g = db->GetStateByID(0)->GetFEMModel(0)->GetGeometry();
        ASSERT_NE(g, nullptr);
        std::vector<int> counts;
        for (int p = 0; p < g->GetNumParts(); ++p)
            counts.push_back(g->GetPart(p)->GetNumElements());
        EXPECT_EQ(counts, k.counts) << k.what;
    }
}

} // namespace test_radioss_reader
