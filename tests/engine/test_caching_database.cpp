// The caching database: a view's case written as the local XJFx cache of a
// source, reopened from it without touching the source's reader, the
// validity test of the cache against the source file, the swap back to the
// source for what the cache lacks, and the errors of the operations.
#include "XJOCachingDatabase.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODataValues.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayManager.h"
#include "XJOFEMInterface.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxInterface.h"
#include "XJOXmlDocument.h"

#include "FEMTestReader.h"
#include "common/corvex_error_text.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace test_caching_database
{
using corvex_test::AllTexts;
using corvex_test::Code;
using namespace FEMTest;

// Gives Init a display handle that is not null without any X server. It points at a single char,
// so nothing may read a display through it; static storage keeps the address valid after the
// return.
_XDisplay* NoConnection()
{
    static char storage;
    return reinterpret_cast<_XDisplay*>(&storage);
}

// What the source's reader was asked to do.
struct Counts
{
    // The test keeps a shared pointer to these numbers and the reader another, so they can be read
    // and changed while the reader sits inside a database.
    int opens = 0;
    int metaData = 0;
    // Looked at on each Init, so a test can let the source fail after the database has been
    // opened.
    bool failOpen = false;
};

// Scripted reader that records how often the source is opened and asked for metadata. A count of
// zero is the tests' evidence that a database was served from its cache alone.
class CountingReader : public Reader
{
  public:
    CountingReader(std::shared_ptr<Script> script, std::shared_ptr<Counts> counts)
        : Reader(std::move(script)), m_counts(std::move(counts))
    {
    }
    bool Init(const XJStringArray&, XJProgress*) override
    {
        // Counted before the outcome is decided, so a refused open shows up in the count too.
        ++m_counts->opens;
        return !m_counts->failOpen;
    }
    bool GetMetaData(XJFRMetaData* meta, XJProgress* progress) override
    {
        ++m_counts->metaData;
        return Reader::GetMetaData(meta, progress);
    }

  private:
    std::shared_ptr<Counts> m_counts;
};

// Four nodes (IDs 1 to 4) in two triangles of one model (the reader's
// geometry ID); per node the scalars "S" (the state ID times 10 plus the
// node index) and "T" (100 plus the node index), in states 1 and 2.
std::shared_ptr<Script> Model(int geometryID = 1)
{
    auto script = std::make_shared<Script>();
    // The ID is captured by value because the script, and this function with it, outlives the call
    // to Model.
    script->meta = [geometryID](XJFRMetaData* meta)
    {
        AddGeometry(meta, geometryID, {-1});
        AddResult(meta, 1, "S", 1, 1, 1);
        AddResult(meta, 2, "T", 1, 1, 1);
        AddState(meta, 1, 0.5f);
        AddState(meta, 2, 1.0f);
    };
    script->geometry = [](const XJFRGeometryRequest&, XJFRGeometry* g)
    {
        XJFRNodes* nodes = AddNodes(g, 4, {1, 2, 3, 4});
        const float y[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
        {
            // x alternates between 0.25 and 1.25 and y goes 0, 0, 1, 1, which makes a unit square
            // at z = 0.5.
            const float xyz[3] = {float(i % 2) + 0.25f, y[i], 0.5f};
            nodes->SetNode(i, xyz);
        }
        // The triangles name node IDs, not indices, and share the edge between nodes 2 and 3.
        AddElements(g, 2, 3, {1, 2, 3, 2, 4, 3}, true);
        return true;
    };
    script->results = [](const XJFRResultRequest& request, XJFRResults* results)
    {
        std::vector<float> values;
        // For example S in state 2 is 20, 21, 22, 23, while T is 100 to 103 in either state. Any
        // value therefore tells which scalar was read, and for S also which state.
        for (int i = 0; i < 4; ++i)
            values.push_back(request.m_iResultID == 1 ? 10.0f * request.m_iStateID + i
                                                      : 100.0f + i);
        AddBlock(results, 1, values);
        return true;
    };
    return script;
}

// Finds a result ID by its name in the metadata, passing over null entries and groups. Answers -1
// when the name is absent; with equal names the first one wins.
int ScalarID(const XJDatabase& database, const char* name)
{
    const XJDataResultInfoINPArray& list = database.GetMetaData()->m_apScalarInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
        if (list[i] && !list[i]->m_bGroup && list[i]->m_sName == name)
            return list[i]->m_iID;
    return -1;
}

// One state's geometry and the scalar's values, as plain numbers.
struct Loaded
{
    std::vector<float> coordinates;
    int elements = 0;
    std::vector<float> values;
};

// Reads what the database already holds and loads nothing, so the state must have been brought in
// by AddState or by generating a display model. Only the first FEM model is looked at. Without the
// state or a model the result stays empty, which then fails the caller's comparison.
Loaded Read(XJDatabase& database, int stateID, int scalarID)
{
    Loaded loaded;
    XJDataState* state = database.GetStateByID(stateID);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(state, nullptr);
    if (!state || state->GetNumFEMModels() < 1)
        return loaded;
    XJDataFEMModel* model = state->GetFEMModel(0);
    XJDataFEMGeometry* geometry = model->GetGeometry();
    EXPECT_NE(geometry, nullptr);
    // The geometry pointer is tested in the loop condition, so a missing geometry skips the loop
    // after its failure has been recorded.
    for (int p = 0; geometry && p < geometry->GetNumParts(); ++p)
    {
        const XJDataFEMPart* part = geometry->GetPart(p);
        const XJNodes* nodes = part ? part->GetNodes() : nullptr;
        for (int n = 0; nodes && n < nodes->GetNumNodes(); ++n)
        {
            const XJVector& v = nodes->GetCoordinates()[n];
            loaded.coordinates.insert(loaded.coordinates.end(), {v.x, v.y, v.z});
        }
        if (part && part->GetElements())
            loaded.elements += part->GetElements()->GetNumElements();
    }
    for (int r = 0; r < model->GetNumScalarResults(); ++r)
    {
        const XJDataScalarResult* result = model->GetScalarResult(r);
        // A state can hold several scalars; the others are skipped so that values contains the
        // requested one alone, part after part.
        if (result->GetResultID().resultID != scalarID)
            continue;
        for (int p = 0; p < result->GetNumParts(); ++p)
        {
            const XJDataPartScalarResult* part = result->GetPartResult(p);
            for (int i = 0; part && i < part->GetNumResults(); ++i)
                loaded.values.push_back(part->GetValue(i));
        }
    }
    return loaded;
}

// Load request for one scalar. The spec points at the scalars member of the same object, so the
// request must outlive the AddState call, and a copy would still point at the array of the
// original.
struct Request
{
    XJResultIDArray scalars;
    XJDataStateLoadSpec spec;
    explicit Request(int scalarID)
    {
        scalars.Add(XJResultID(scalarID, -1));
        spec.m_pScalarResultIDs = &scalars;
    }
};

// The engine with one view, and the source file in a scratch folder.
struct Engine
{
    XJCorvexAPIInstance instance{1};
    XJView* view = nullptr;
    corvex_test::TempFolder scratch{"cachedb_"};
    std::string source;
    std::string cache;
    int geometryID = 1;

    Engine()
    {
        EXPECT_TRUE(instance.Init(NoConnection()));
        // The expected index 0 makes this the first view of the display manager.
        view = new XJView(0);
        EXPECT_EQ(instance.GetDisplayManager()->GetViewManager()->AddView(view), 0);
        source = scratch.Path("model.fem");
        // The temporary stream is closed at the end of the statement, so the file's 13 bytes and
        // its modification time are settled before any cache records them.
        std::ofstream(source) << "solver output";
        // Tests hand over just the source path; the database finds the cache itself beside the
        // source, as the base name with _cache.xjfx. This string must follow the same pattern,
        // model.fem giving model_cache.xjfx.
        cache = scratch.Path("model_cache.xjfx");
    }

    // A database over the file with a counting reader, as the data manager
    // makes one: numbered and owned by the manager.
    XJCachingDatabase* Add(int id, const std::shared_ptr<Counts>& counts, bool useCache,
                           const std::string& file = "")
    {
        // The ID must differ from those already in use, since frame generators refer to a database
        // by that number.
        auto* database = new XJCachingDatabase;
        database->SetID(id);
        database->SetDataManager(instance.GetDataManager());
        database->SetFileName((file.empty() ? source : file).c_str());
        // The geometry ID is read at this moment, so a test that wants another one sets it before
        // calling Add or WriteCache.
        database->SetInterface(
            new XJDataFEMInterface(new CountingReader(Model(geometryID), counts), 1001, nullptr));
        // Has to be set before Open, which is where the choice between cache and source is made.
        database->SetUseCache(useCache);
        EXPECT_GE(instance.GetDataManager()->GetDatabases().Add(database), 0);
        return database;
    }

    // State 1 with "S" as fringes, in the view.
    void Show(XJDatabase& database)
    {
        // The frame set goes to the manager's list and to the view. WriteCache later reaches it
        // through the view's current frame set.
        XJRef<XJFrameSet> frameSet(new XJFrameSet);
        frameSet->SetID(1);
        ASSERT_GE(
            instance.GetDisplayManager()->GetFrameSetManager()->m_apFrameSets.Add(frameSet.Get()),
            0);
        ASSERT_GE(view->AddFrameSet(frameSet.Get()), 0);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        // The generator gets a database ID, not a pointer, so the database must already be listed
        // in the data manager. Add has seen to that.
        ASSERT_TRUE(generator->SetDatabaseID(database.GetID()));
        XJIntArray models;
        database.GetMetaData()->GetFEMModelIDs(&models);
        ASSERT_TRUE(generator->SetFEMModelIDs(models));
        ASSERT_TRUE(generator->SetStateID(1));
        generator->SetFringeResultID(XJResultID(ScalarID(database, "S"), -1));
        // Generating also loads state 1 with S into the database, which is why tests can call Read
        // on the original without an AddState of their own.
        ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, -1, false, false))
            << AllTexts(*generator);
        ASSERT_EQ(frameSet->GetNumFrames(), 1);
    }

    // The cache of the source, written from the view.
    void WriteCache(const std::shared_ptr<Counts>& counts = std::make_shared<Counts>(),
                    bool hidden = false)
    {
        // Takes ID 1 and the manager's first slot; tests fetch it as GetDatabases()[0] and give
        // their own databases IDs from 2 up. Caching is off, so it stays on the source.
        XJCachingDatabase* database = Add(1, counts, false);
        ASSERT_TRUE(database->Open(nullptr)) << AllTexts(*database);
        Show(*database);
        // Changed after the frames exist and before the cache is written, so the writer meets a
        // view with a hidden part.
        if (hidden)
            view->GetCurrentFrameSet()->GetPartAttributes(0)->m_draw.m_bVisible = false;
        ASSERT_TRUE(database->CreateCacheFile(view)) << AllTexts(*database);
        ASSERT_TRUE(XJFileAccess(cache.c_str(), 0));
    }
};

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets access and modification time alike, to the nanosecond, so a file can be rewritten and still
// carry its former time.
void SetTime(const std::string& path, const struct timespec& time)
{
    const struct timespec times[2] = {time, time};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec GetTime(const std::string& path)
{
    // Zeroed first, so a failed stat returns time 0 along with the recorded failure instead of
    // indeterminate bytes.
    struct stat info = {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    return info.st_mtim;
}

TEST(CachingDatabase, ReopenedFromTheCacheGivesTheSameModelWithoutTheSource)
{
    Engine engine;
    auto counts = std::make_shared<Counts>();
    engine.WriteCache(counts);
    XJDatabase* original = engine.instance.GetDataManager()->GetDatabases()[0];
    const int s = ScalarID(*original, "S");
    const Loaded shown = Read(*original, 1, s);
    // Four nodes with three coordinates each. These checks come first so that a comparison of two
    // empty results cannot pass later.
    ASSERT_EQ(shown.coordinates.size(), 12u);
    ASSERT_EQ(shown.elements, 2);
    ASSERT_EQ(shown.values, (std::vector<float>{10, 11, 12, 13}));

    {
        // The block ends the archive's life before the database opens the same file.
        XJFxAccess archive;
        ASSERT_TRUE(archive.Open(engine.cache.c_str(), 1));
        EXPECT_GE(archive.FindFile("CacheMetaData.xml"), 0);
        EXPECT_GE(archive.FindFile("CacheFileStatus.xml"), 0);
    }

    // A second set of counts, since the first one already holds the opens made while the cache was
    // written.
    auto again = std::make_shared<Counts>();
    XJCachingDatabase* cached = engine.Add(2, again, true);
    ASSERT_TRUE(cached->Open(nullptr)) << AllTexts(*cached);
    EXPECT_TRUE(cached->HasCacheInterface());
    EXPECT_EQ(again->opens, 0);
    EXPECT_EQ(again->metaData, 0);
    // The source's metadata, texts and all; frames take what the cache holds.
    EXPECT_EQ(ScalarID(*cached, "S"), s);
    EXPECT_EQ(ScalarID(*cached, "T"), ScalarID(*original, "T"));
    EXPECT_EQ(cached->GetMetaData()->m_apStateInfo.GetNumItems(),
              original->GetMetaData()->m_apStateInfo.GetNumItems());
    // Set for metadata that comes from the cache; read from the source the same flag is 0.
    EXPECT_EQ(cached->GetMetaData()->m_bPreComputedFeatures, 1);

    Request request(s);
    // The cache holds state 1 with S, so the request is met without opening the source.
    ASSERT_TRUE(cached->AddState(1, request.spec, false, nullptr)) << AllTexts(*cached);
    EXPECT_TRUE(cached->HasCacheInterface());
    EXPECT_EQ(again->opens, 0);
    const Loaded reread = Read(*cached, 1, s);
    // Compared as exact floats: the cache must return coordinates and values without rounding.
    EXPECT_EQ(reread.coordinates, shown.coordinates);
    EXPECT_EQ(reread.elements, shown.elements);
    EXPECT_EQ(reread.values, shown.values);
}

TEST(CachingDatabase, CachedCaseNamesTheModelOfTheSource)
{
    // The archive keeps its one model; the case it hands out and the
    // queries it answers go by the source's model ID, which the cached
    // metadata names, so a case made from them draws the model.
    Engine engine;
    // An ID other than 1 separates the source's model ID from a plain first-model number, which
    // could agree by chance. It must be set before WriteCache builds the reader.
    engine.geometryID = 3;
    engine.WriteCache();
    XJDatabase* original = engine.instance.GetDataManager()->GetDatabases()[0];
    XJIntArray sourceModels;
    original->GetMetaData()->GetFEMModelIDs(&sourceModels);
    ASSERT_EQ(sourceModels.GetNumItems(), 1);
    ASSERT_EQ(sourceModels[0], 3);

    XJCachingDatabase* cached = engine.Add(2, std::make_shared<Counts>(), true);
    ASSERT_TRUE(cached->Open(nullptr)) << AllTexts(*cached);
    // While the cache serves, GetInterface hands out the archive's interface; the cast fails if
    // the source is still in place.
    auto* archive = dynamic_cast<XJDataXJFxInterface*>(cached->GetInterface());
    ASSERT_NE(archive, nullptr);
    XJPropertyGroupAPI properties;
    ASSERT_TRUE(archive->GetProperties(&properties)) << AllTexts(*archive);
    XJRef<XJFrameSet> frameSet(new XJFrameSet);
    frameSet->SetID(2);
    ASSERT_GE(
        engine.instance.GetDisplayManager()->GetFrameSetManager()->m_apFrameSets.Add(frameSet.Get()),
        0);
    XJFrameGenerator* generator = frameSet->GetFrameGenerator();
    // The database is the one setting made by hand, and the model ID checked below has to arrive
    // through the property groups.
    ASSERT_TRUE(generator->SetDatabaseID(cached->GetID()));
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(properties));
    ASSERT_EQ(generator->GetFEMModelIDs().GetNumItems(), 1);
    EXPECT_EQ(generator->GetFEMModelIDs()[0], 3);
    ASSERT_TRUE(generator->GenerateDisplayModel(nullptr, -1, false, false))
        << AllTexts(*generator);
    ASSERT_EQ(frameSet->GetNumFrames(), 1);
    EXPECT_EQ(frameSet->GetFrame(0)->GetNumParts(), 1);
    EXPECT_TRUE(cached->HasCacheInterface());
    const int s = ScalarID(*cached, "S");
    EXPECT_EQ(Read(*cached, 1, s).elements, 2);

    // The history of node 3 from the archive.
    XJDataState* state = cached->GetStateByID(1);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->GetNumFEMModels(), 1);
    XJFEMQuerySpec query;
    query.SetGeometry(state->GetFEMModel(0)->GetGeometry());
    query.m_aiResultIDs.Add(s);
    query.m_aiStateIDs.Add(1);
    query.m_iMapping = 1;
    query.m_iFEMModelID = 3;
    XJFEMQueryItem item;
    // The part is given by 0 in the first place of its pair, the node by its ID 3 in the second
    // place; -1 fills the place not used.
    item.m_part = XJIntPair(0, -1);
    item.m_item = XJIntPair(-1, 3);
    query.SetItem(item);
    XJDataValueCollection history;
    ASSERT_TRUE(archive->Query(query, &history, nullptr)) << AllTexts(*archive);
    XJFloatArray values;
    ASSERT_TRUE(history.GetValues(s, 1, -1, 3, 255, &values, nullptr, false));
    ASSERT_EQ(values.GetNumItems(), 1);
    // Node ID 3 has index 2, so S in state 1 is 10 * 1 + 2.
    EXPECT_FLOAT_EQ(values[0], 12.0f);
}

TEST(CachingDatabase, PartsTheViewHidesAreCachedAsWell)
{
    // The cache stands in for the source, not for the picture.
    Engine engine;
    engine.WriteCache(std::make_shared<Counts>(), true);
    XJDatabase* original = engine.instance.GetDataManager()->GetDatabases()[0];
    const int s = ScalarID(*original, "S");
    auto counts = std::make_shared<Counts>();
    XJCachingDatabase* cached = engine.Add(2, counts, true);
    ASSERT_TRUE(cached->Open(nullptr));
    Request request(s);
    ASSERT_TRUE(cached->AddState(1, request.spec, false, nullptr)) << AllTexts(*cached);
    EXPECT_TRUE(cached->HasCacheInterface());
    EXPECT_EQ(counts->opens, 0);
    const Loaded shown = Read(*original, 1, s);
    const Loaded reread = Read(*cached, 1, s);
    EXPECT_EQ(reread.coordinates, shown.coordinates);
    // Both triangles are there although their part was hidden when the cache was written.
    EXPECT_EQ(reread.elements, 2);
    EXPECT_EQ(reread.values, shown.values);
}

TEST(CachingDatabase, WithCachingOffTheSourceOpensAsAlways)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    // A matching cache lies beside the source; with the last argument false it must be ignored.
    XJCachingDatabase* database = engine.Add(2, counts, false);
    ASSERT_TRUE(database->Open(nullptr)) << AllTexts(*database);
    EXPECT_FALSE(database->HasCacheInterface());
    EXPECT_EQ(counts->opens, 1);
    EXPECT_EQ(counts->metaData, 1);
    EXPECT_EQ(database->GetMetaData()->m_bPreComputedFeatures, 0);
}

TEST(CachingDatabase, CacheThatDoesNotMatchTheSourceIsPassedBy)
{
    Engine engine;
    engine.WriteCache();
    // Both contents and the source's time are kept so that each row starts from a matching pair,
    // whatever the row before did.
    const std::string cacheBytes = Bytes(engine.cache);
    const std::string sourceBytes = Bytes(engine.source);
    const struct timespec written = GetTime(engine.source);
    const std::string other = engine.scratch.Path("other.fem");

    enum Change
    {
        // The control row: it shows that rewriting the files and restoring the time alone does not
        // spoil the match.
        None,
        OneByteLonger,
        OneSecondLater,
        NoMetaData,
        CacheOfAnotherFile
    };
    const struct
    {
        Change change;
        bool served;
    } rows[] = {{None, true},
                {OneByteLonger, false},
                {OneSecondLater, false},
                {NoMetaData, false},
                {CacheOfAnotherFile, false}};
    int id = 2;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(int(row.change));
        std::ofstream(engine.cache, std::ios::binary) << cacheBytes;
        std::ofstream(engine.source, std::ios::binary) << sourceBytes;
        // Writing the source has just given it a new modification time, so the old one is put back
        // after the write, not before.
        SetTime(engine.source, written);
        std::string opened = engine.source;
        switch (row.change)
        {
        case None:
            break;
        case OneByteLonger:
            std::ofstream(engine.source, std::ios::binary | std::ios::app) << "x";
            // With the time restored, the extra byte is the one difference, so the size alone must
            // reject the cache.
            SetTime(engine.source, written);
            break;
        case OneSecondLater:
        {
            struct timespec later = written;
            // A whole second, because the status keeps the time in seconds; a smaller step could
            // leave the stored number equal.
            later.tv_sec += 1;
            SetTime(engine.source, later);
            break;
        }
        case NoMetaData:
        {
            XJFxAccess archive;
            ASSERT_TRUE(archive.Open(engine.cache.c_str(), 0));
            ASSERT_TRUE(archive.Delete("CacheMetaData.xml")) << AllTexts(archive);
            // Closed before the database opens the file, so that the archive without its metadata
            // is what gets tested.
            ASSERT_TRUE(archive.Close());
            break;
        }
        case CacheOfAnotherFile:
            // This file has 23 bytes against the 13 recorded in the copied cache. The copy carries
            // the name the database looks for beside other.fem, so it is found and then turned
            // down.
            std::ofstream(other, std::ios::binary) << "another solver's output";
            std::filesystem::copy_file(engine.cache, engine.scratch.Path("other_cache.xjfx"),
                                       std::filesystem::copy_options::overwrite_existing);
            opened = other;
            break;
        }
        auto counts = std::make_shared<Counts>();
        XJCachingDatabase* database = engine.Add(id++, counts, true, opened);
        ASSERT_TRUE(database->Open(nullptr)) << AllTexts(*database);
        EXPECT_EQ(database->HasCacheInterface(), row.served);
        EXPECT_EQ(counts->opens, row.served ? 0 : 1);
        // A cache that does not fit is no error: the source opens in its place and no message
        // stays behind.
        EXPECT_FALSE(database->HasError()) << AllTexts(*database);
    }
}

TEST(CachingDatabase, UncachedScalarSwapsBackToTheSource)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    XJCachingDatabase* database = engine.Add(2, counts, true);
    ASSERT_TRUE(database->Open(nullptr));
    ASSERT_TRUE(database->HasCacheInterface());
    const int s = ScalarID(*database, "S");
    // The ID of T is known from the cached metadata even though the cache has no values for it;
    // that is what allows the request to be made at all.
    const int t = ScalarID(*database, "T");
    const XJString title = database->GetMetaData()->m_apScalarInfo[0]->m_sName;

    Request cachedRequest(s);
    ASSERT_TRUE(database->AddState(1, cachedRequest.spec, false, nullptr));
    // Holding a reference keeps the old state alive through the swap. Were it freed, a new state
    // could get the same address and the pointer comparison below would mean nothing.
    XJRef<XJDataState> fromCache(database->GetStateByID(1));
    ASSERT_NE(fromCache.Get(), nullptr);
    EXPECT_EQ(counts->opens, 0);

    Request uncached(t);
    // The cache cannot supply T, so the database opens the source, drops what it loaded from the
    // cache and reads the state again.
    ASSERT_TRUE(database->AddState(1, uncached.spec, false, nullptr)) << AllTexts(*database);
    EXPECT_FALSE(database->HasCacheInterface());
    EXPECT_EQ(counts->opens, 1);
    // Every state went: the one loaded now is read from the source.
    ASSERT_EQ(database->GetNumStates(), 1);
    EXPECT_NE(database->GetStateByID(1), fromCache.Get());
    EXPECT_EQ(Read(*database, 1, t).values, (std::vector<float>{100, 101, 102, 103}));
    // The cached metadata stays, with the source's own flag.
    EXPECT_EQ(database->GetMetaData()->m_apScalarInfo[0]->m_sName, title);
    // Falls from 1 to 0 with the swap, while the names and IDs remain those of the cached
    // metadata.
    EXPECT_EQ(database->GetMetaData()->m_bPreComputedFeatures, 0);

    // From now on the source serves every request.
    ASSERT_TRUE(database->AddState(2, cachedRequest.spec, false, nullptr));
    // State 2 was not cached, and S there is 20 plus the node index.
    EXPECT_EQ(Read(*database, 2, s).values, (std::vector<float>{20, 21, 22, 23}));
    // Still one open: the swap happens once and later requests use the source already opened.
    EXPECT_EQ(counts->opens, 1);
}

TEST(CachingDatabase, StateOutsideTheCacheAlsoSwaps)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    XJCachingDatabase* database = engine.Add(2, counts, true);
    ASSERT_TRUE(database->Open(nullptr));
    Request request(ScalarID(*database, "S"));
    // The scalar S is cached but for state 1 alone, so a missing state forces the swap just as a
    // missing scalar does.
    ASSERT_TRUE(database->AddState(2, request.spec, false, nullptr)) << AllTexts(*database);
    EXPECT_FALSE(database->HasCacheInterface());
    EXPECT_EQ(Read(*database, 2, ScalarID(*database, "S")).values,
              (std::vector<float>{20, 21, 22, 23}));
}

TEST(CachingDatabase, SourceThatCannotBeOpenedLeavesTheCacheServing)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    XJCachingDatabase* database = engine.Add(2, counts, true);
    ASSERT_TRUE(database->Open(nullptr));
    // Set after Open, which did not need the source, so the failure first shows when the swap is
    // tried.
    counts->failOpen = true;

    Request uncached(ScalarID(*database, "T"));
    EXPECT_FALSE(database->AddState(1, uncached.spec, false, nullptr));
    EXPECT_NE(AllTexts(*database).find("Error (re)opening non-cached file(s)"), std::string::npos)
        << AllTexts(*database);
    // The swap takes effect only once the source has opened; a failed attempt leaves the cache
    // interface in place.
    EXPECT_TRUE(database->HasCacheInterface());
    database->ClearError();

    const int s = ScalarID(*database, "S");
    Request cached(s);
    ASSERT_TRUE(database->AddState(1, cached.spec, false, nullptr)) << AllTexts(*database);
    EXPECT_EQ(Read(*database, 1, s).values, (std::vector<float>{10, 11, 12, 13}));
    // The one open is the refused attempt. The cached request after it does not try the source
    // again.
    EXPECT_EQ(counts->opens, 1);
}

TEST(CachingDatabase, CloseReturnsToTheSourceAndOpenFindsTheCacheAgain)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    XJCachingDatabase* database = engine.Add(2, counts, true);
    // Taken before Open, so this is the source's interface, the one Close has to bring back.
    XJDataInterface* source = database->GetInterface();
    ASSERT_TRUE(database->Open(nullptr));
    EXPECT_NE(database->GetInterface(), source);
    ASSERT_TRUE(database->Close());
    EXPECT_FALSE(database->HasCacheInterface());
    EXPECT_EQ(database->GetInterface(), source);
    ASSERT_TRUE(database->Open(nullptr));
    EXPECT_TRUE(database->HasCacheInterface());
    // Two opens and a close without a call to the source's reader: the cache is checked and used
    // anew each time.
    EXPECT_EQ(counts->opens, 0);
}

TEST(CachingDatabase, ErrorsOfTheOperations)
{
    Engine engine;
    auto counts = std::make_shared<Counts>();
    // Caching is on but WriteCache has not run, so there is nothing to find beside the source.
    XJCachingDatabase* database = engine.Add(1, counts, true);
    // No cache file yet: the source, and no error.
    ASSERT_TRUE(database->Open(nullptr));
    EXPECT_FALSE(database->HasCacheInterface());
    // Swapping needs a cache interface to leave and a source to return to; with the source alone
    // it is refused with code 1007.
    EXPECT_FALSE(database->SwapToOriginalInterface());
    EXPECT_EQ(Code(*database), 1007);
    EXPECT_NE(AllTexts(*database).find("Both caching and original interface needs to be present"),
              std::string::npos);
    database->ClearError();

    // A view without a case, and a view showing another database's case.
    XJView empty(7);
    EXPECT_FALSE(database->CreateCacheFile(&empty));
    EXPECT_FALSE(database->CreateCacheFile(nullptr));
    XJCachingDatabase* other = engine.Add(2, std::make_shared<Counts>(), false);
    ASSERT_TRUE(other->Open(nullptr));
    engine.Show(*other);
    // The view now shows the case of database 2, so database 1 declines to write it. Like the
    // empty and the null view, this answers false without setting an error.
    EXPECT_FALSE(database->CreateCacheFile(engine.view));
    EXPECT_FALSE(database->HasError()) << AllTexts(*database);
    EXPECT_FALSE(XJFileAccess(engine.cache.c_str(), 3));

    // A cache file that cannot be created.
    XJCachingDatabase* lost =
        engine.Add(3, std::make_shared<Counts>(), false, engine.scratch.Path("gone/model.fem"));
    // The folder "gone" does not exist. The view's case is first pointed at database 3, since
    // otherwise the call would be turned down for showing another database and would not get as
    // far as creating the file.
    ASSERT_TRUE(engine.view->GetCurrentFrameSet()->GetFrameGenerator()->SetDatabaseID(3));
    EXPECT_FALSE(lost->CreateCacheFile(engine.view));
    EXPECT_NE(AllTexts(*lost).find("Could not create export cache file."), std::string::npos)
        << AllTexts(*lost);
}

// Files may grow only so far while it lives, as on a disk that fills up:
// a write past the limit fails (EFBIG) instead of raising SIGXFSZ.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // SIGXFSZ ends the process by default, so it is ignored before the limit is lowered.
        previous = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        // Just the soft limit changes. The hard limit stays as it was, which lets the destructor
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back first and the signal handler after it, so there is no moment with a
        // low limit and a deadly signal.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }
    struct rlimit saved;
    void (*previous)(int);
    bool ok;
};

// A disk that fills while the cache is written, in the case itself or in
// the metadata and status after it: no cache file is left behind, and the
// write answers false with its error.
TEST(CachingDatabase, CacheFileLeftOutWhenTheDiskFills)
{
    Engine engine;
    XJCachingDatabase* database = engine.Add(1, std::make_shared<Counts>(), false);
    ASSERT_TRUE(database->Open(nullptr)) << AllTexts(*database);
    engine.Show(*database);
    ASSERT_TRUE(database->CreateCacheFile(engine.view)) << AllTexts(*database);
    // A complete cache of the same view is written first to learn its size, from which the second
    // limit is taken.
    const rlim_t whole = rlim_t(std::filesystem::file_size(engine.cache));
    // With 64 bytes the write fails near its start; with 16 bytes less than the whole it fails
    // close to the end.
    for (rlim_t room : {rlim_t(64), whole - 16})
    {
        SCOPED_TRACE(room);
        // Without this, the complete file of the first write would still be there and the check
        // for a leftover would say nothing about the failed one.
        std::filesystem::remove(engine.cache);
        bool written = true;
        {
            // The limit holds for all files the process writes, a redirected test log included, so
            // it covers the one call and the expectations on the result follow after the block.
            FileSizeLimit limit(room);
            ASSERT_TRUE(limit.ok);
            written = database->CreateCacheFile(engine.view);
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(database->HasError());
        EXPECT_FALSE(std::filesystem::exists(engine.cache));
        database->ClearError();
    }
    // With room again the cache is written whole. It holds the time of its
    // writing, whose deflated length can differ by a byte from one write to
    // the next; a cut file would be 16 bytes short at least.
    EXPECT_TRUE(database->CreateCacheFile(engine.view)) << AllTexts(*database);
    EXPECT_NEAR(double(std::filesystem::file_size(engine.cache)), double(whole), 4.0);
}

TEST(CachingDatabase, StatusDocumentIsWrittenOnceAndFollowsTheSource)
{
    Engine engine;
    // A bare database without ID, manager or interface will do, as the status methods get the
    // archive and the source path as arguments.
    XJCachingDatabase database;
    const std::string path = engine.scratch.Path("status.xjfx");
    XJFxAccess archive;
    ASSERT_TRUE(archive.Open(path.c_str(), 2));
    EXPECT_TRUE(database.WriteCacheFileStatus(&archive, engine.source.c_str()));
    // The archive already contains a status document, and a second one is refused rather than
    // written over the first.
    EXPECT_FALSE(database.WriteCacheFileStatus(&archive, engine.source.c_str()));
    // Closed before the same path is opened again for reading.
    ASSERT_TRUE(archive.Close());

    XJFxAccess reader;
    ASSERT_TRUE(reader.Open(path.c_str(), 1));
    XJXmlDocument document(false);
    ASSERT_TRUE(reader.ReadXmlFile("CacheFileStatus.xml", &document));
    const TiXmlElement* root = document.GetRootElement("CacheFileStatus");
    ASSERT_NE(root, nullptr);
    // Stored as decimal text: the size in bytes, and below it the modification time in whole
    // seconds.
    EXPECT_EQ(std::string(root->Attribute("FileSize")),
              std::to_string(Bytes(engine.source).size()));
    EXPECT_EQ(std::string(root->Attribute("LastModTime")),
              std::to_string(GetTime(engine.source).tv_sec));
    EXPECT_TRUE(database.ReadCacheFileStatus(&reader, engine.source.c_str()));
    struct timespec later = GetTime(engine.source);
    // The archive is unchanged, so the answer turns from true to false through the source's new
    // time alone.
    later.tv_sec += 1;
    SetTime(engine.source, later);
    EXPECT_FALSE(database.ReadCacheFileStatus(&reader, engine.source.c_str()));
    EXPECT_FALSE(database.ReadCacheFileStatus(nullptr, engine.source.c_str()));
}

TEST(CachingDatabase, StatusValuesAreNumbersWithBlanksAround)
{
    Engine engine;
    const std::string size = std::to_string(Bytes(engine.source).size());
    const std::string time = std::to_string(GetTime(engine.source).tv_sec);
    // Blanks around a number are accepted; a missing LastModTime or a size that is not a number
    // makes the status fail to match, even when the other value is right.
    const struct
    {
        std::string attributes;
        bool matches;
    } rows[] = {{"FileSize=\" " + size + " \" LastModTime=\"" + time + "\"", true},
                {"FileSize=\"" + size + "\"", false},
                {"FileSize=\"many\" LastModTime=\"" + time + "\"", false}};
    int k = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.attributes);
        // Each row gets an archive of its own, numbered by k, because a status document is written
        // into a newly created file.
        const std::string path = engine.scratch.Path("status" + std::to_string(k++) + ".xjfx");
        XJXmlDocument document(false);
        ASSERT_TRUE(document.ParseText(("<CacheFileStatus " + row.attributes + "/>").c_str()));
        {
            XJFxAccess archive;
            ASSERT_TRUE(archive.Open(path.c_str(), 2));
            ASSERT_TRUE(archive.WriteXmlFile("CacheFileStatus.xml", &document, false));
            ASSERT_TRUE(archive.Close());
        }
        XJFxAccess reader;
        ASSERT_TRUE(reader.Open(path.c_str(), 1));
        XJCachingDatabase database;
        EXPECT_EQ(database.ReadCacheFileStatus(&reader, engine.source.c_str()), row.matches);
    }
}

TEST(CachingDatabase, CacheInterfaceGivenByTheCaller)
{
    Engine engine;
    engine.WriteCache();
    auto counts = std::make_shared<Counts>();
    // Opened from the source with caching off, so any cache interface it has later must come from
    // the caller.
    XJCachingDatabase* database = engine.Add(2, counts, false);
    ASSERT_TRUE(database->Open(nullptr));
    EXPECT_EQ(counts->opens, 1);

    XJXmlDocument cachedMeta(false);
    {
        XJFxAccess archive;
        ASSERT_TRUE(archive.Open(engine.cache.c_str(), 1));
        ASSERT_TRUE(archive.ReadXmlFile("CacheMetaData.xml", &cachedMeta));
    }
    XJStringArray names;
    names.Add(engine.cache.c_str());

    // Metadata under another root is refused.
    auto* refused = new XJDataXJFxInterface(nullptr);
    // The caller opens the interface on the archive before handing it over.
    ASSERT_TRUE(refused->Open(names, nullptr));
    XJXmlDocument wrong(false);
    ASSERT_TRUE(wrong.ParseText("<Other/>"));
    // The metadata must have the expected root element. When it does not, the database keeps its
    // source interface and reports the refusal.
    EXPECT_FALSE(database->SetCacheInterface(refused, &wrong));
    EXPECT_EQ(Code(*database), 1007);
    EXPECT_NE(AllTexts(*database).find("Error setting the cached meta data"), std::string::npos);
    EXPECT_FALSE(database->HasCacheInterface());
    database->ClearError();

    // A new interface is made for the second attempt instead of passing the refused one again.
    auto* given = new XJDataXJFxInterface(nullptr);
    ASSERT_TRUE(given->Open(names, nullptr));
    ASSERT_TRUE(database->SetCacheInterface(given, &cachedMeta)) << AllTexts(*database);
    EXPECT_TRUE(database->HasCacheInterface());
    const int s = ScalarID(*database, "S");
    Request request(s);
    ASSERT_TRUE(database->AddState(1, request.spec, false, nullptr)) << AllTexts(*database);
    EXPECT_TRUE(database->HasCacheInterface());
    // The count stays at the one open from the start: after the cache interface is in place, state
    // 1 with S comes from the archive.
    EXPECT_EQ(counts->opens, 1);
    EXPECT_EQ(Read(*database, 1, s).values, (std::vector<float>{10, 11, 12, 13}));
}
} // namespace test_caching_database
