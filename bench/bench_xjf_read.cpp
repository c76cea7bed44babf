// Opening an XJF model and loading its first state (geometry, a scalar and
// a displacement per node), text, binary and compressed binary, against
// what the bytes cost at best: the text file read whole and every number
// parsed with std::from_chars, the binary file read whole with read().
// The model is a structured block of hexahedra, written by the engine into
// a temporary folder that is removed at the end. After the runs the ratios
// of engine to baseline are printed, with the heap the loaded state holds
// per node plus element.
//
// Each baseline comes twice: with fresh memory per run, as a reader must
// allocate it (the targets are judged against these), and "warm", reusing
// its memory, which times the bare reading and parsing. Page faults cost
// much on some machines, so the two can lie far apart.
//
// Run in a Release build without sanitizers; times are wall-clock. With
// --benchmark_repetitions the medians go into the ratios.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BenchXjfRead
{
// The values index kFormNames, and RemoveFolder casts the integers 0 to 2 back to Form, so they
// must stay consecutive from 0.
enum Form
{
    kText = 0,
    kBinary = 1,
    kCompressed = 2
};

const char* const kFormNames[3] = {"text", "binary", "compressed"};

// Holds only the edge length and the counts derived from it; the coordinates and connectivity are
// generated in WriteModel.
struct Model
{
    int side = 0; // nodes along each edge
    int64_t numNodes = 0;
    int64_t numElements = 0;
};

// Casting the first factor makes each whole product 64-bit. A side of 50 gives 125,000 nodes and
// 49^3 = 117,649 hexahedra; a side of 100 gives 1,000,000 and 99^3 = 970,299.
Model MakeModel(int side)
{
    Model m;
    m.side = side;
    m.numNodes = static_cast<int64_t>(side) * side * side;
    m.numElements = static_cast<int64_t>(side - 1) * (side - 1) * (side - 1);
    return m;
}

// The folder is made on the first call and its name kept for the rest of the run. An unset or
// empty TMPDIR falls back to /tmp, the process ID keeps concurrent runs apart, and mode 0700
// limits access to the owner.
const std::string& Folder()
{
    static const std::string folder = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string base = std::string(dir && *dir ? dir : "/tmp") + "/corvex_bench_xjf_read_" +
                           std::to_string(getpid());
        mkdir(base.c_str(), 0700);
        return base;
    }();
    return folder;
}

// Side and form together make the name, such as hex50_text.xjf, so the models can lie side by
// side. RemoveFolder rebuilds the same names to delete them.
std::string FilePath(int side, Form form)
{
    return Folder() + "/hex" + std::to_string(side) + "_" + kFormNames[form] + ".xjf";
}

// Node block 1 with IDs 1.., one hexahedron block by node ID, geometry step
// 1, scalar result 1 and a relative displacement (block 3) at step 1.
bool WriteModel(const std::string& path, const Model& m, Form form)
{
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // Text passes false, false; binary true, false; compressed true, true. Compression is thus
    // requested only together with the binary form.
    if (!writer.CreateOutputFile(form != kText, form == kCompressed))
        return false;
    const int n = m.side;
    // IDs and item counts are passed on as int, so side^3 must fit in one. The array sizes below
    // are multiplied as size_t, since three floats per node or eight nodes per element need more
    // room than the counts.
    const int numNodes = static_cast<int>(m.numNodes);
    const int numElements = static_cast<int>(m.numElements);
    // Gathers the outcome of the blocks. Each later write is guarded by ok &&, so after one
    // failure no further block is written.
    bool ok = true;
    {
        std::vector<float> xyz(static_cast<size_t>(numNodes) * 3);
        std::vector<int> ids(static_cast<size_t>(numNodes));
        size_t k = 0;
        // x runs fastest, then y, then z. The lambda id() below depends on this order: it must
        // give the same number as k + 1 here.
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x, ++k)
                {
                    xyz[3 * k] = 0.013f * x;
                    xyz[3 * k + 1] = 0.021f * y - 1.5f;
                    xyz[3 * k + 2] = 0.0173f * z + 0.25f;
                    ids[k] = static_cast<int>(k) + 1;
                }
        XJFNodeBlock nodes(&writer, 1);
        ok = ok && nodes.SetNodes(xyz.data(), numNodes, ids.data()) && nodes.WriteBlock();
    }
    {
        std::vector<int> hexes(static_cast<size_t>(numElements) * 8);
        std::vector<int> ids(static_cast<size_t>(numElements));
        // The 1-based node ID of a grid point. With n = 50, id(1, 2, 3) is (3 * 50 + 2) * 50 + 1 +
        // 1 = 7602, the node stored at k = 7601.
        auto id = [n](int x, int y, int z) { return (z * n + y) * n + x + 1; };
        size_t e = 0;
        for (int z = 0; z + 1 < n; ++z)
            for (int y = 0; y + 1 < n; ++y)
                for (int x = 0; x + 1 < n; ++x, ++e)
                {
                    int* c = &hexes[8 * e];
                    // The four corners of the lower z layer go round in order, then the four above
                    // them in the same order. For n = 50 the first element is 1, 2, 52, 51, 2501,
                    // 2502, 2552, 2551.
                    c[0] = id(x, y, z);
                    c[1] = id(x + 1, y, z);
                    c[2] = id(x + 1, y + 1, z);
                    c[3] = id(x, y + 1, z);
                    c[4] = id(x, y, z + 1);
                    c[5] = id(x + 1, y, z + 1);
                    c[6] = id(x + 1, y + 1, z + 1);
                    c[7] = id(x, y + 1, z + 1);
                    ids[e] = static_cast<int>(e) + 1;
                }
        XJFElementBlock elements(&writer, 1);
        elements.SetNodeBlockID(1);
        elements.SetPartID(1);
        // The connectivity holds node IDs starting at 1, not array positions starting at 0, so the
        // block has to be told to map by ID.
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIDs);
        ok = ok &&
             elements.AddElements(XJET_Hexahedron, hexes.data(), numElements, ids.data(), -1, -1) &&
             elements.WriteBlock();
    }
    {
        // The step ties state 1 to element block 1, which in turn names node block 1. OpenAndLoad
        // asks for this same state number.
        XJFCorvexGeometryBlock geometry(&writer, 1);
        XJFGeometryStep* step = new XJFGeometryStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_elementBlockIDs.Add(1);
        ok = ok && geometry.AddStep(step) && geometry.WriteBlock();
    }
    {
        std::vector<float> values(static_cast<size_t>(numNodes));
        for (int j = 0; j < numNodes; ++j)
            values[static_cast<size_t>(j)] = 100.0f + 0.37f * static_cast<float>(j % 9973);
        // The values live in result block 10, one per node of node block 1. The scalar block below
        // refers to them by that number through its step, so the two numbers must agree.
        XJFResultBlock scalarValues(&writer, 10);
        scalarValues.SetDimension(1);
        scalarValues.SetMapping(XJF_MAP_PER_NODE);
        scalarValues.SetMapToBlockID(1);
        ok = ok && scalarValues.SetResults(values.data(), numNodes, nullptr) &&
             scalarValues.WriteBlock();
        XJFCorvexScalarBlock scalar(&writer, 2);
        // OpenAndLoad requests the scalar by this result ID, 1, and not by the block ID 2 given
        // above.
        scalar.SetResultID(1);
        scalar.SetName("Stress");
        XJFResultStep* step = new XJFResultStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_sName = "Load 1";
        step->m_resultBlockIDs.Add(10);
        ok = ok && scalar.AddStep(step) && scalar.WriteBlock();
    }
    {
        // Three components per node, each repeating with its own period: j = 101 gives x = 0,
        // since 101 % 101 = 0, while y uses 101 % 37 = 27 and z uses 101 % 13 = 10.
        XJVectorArray moves;
        if (!moves.SetSize(numNodes, -1, true))
            return false;
        for (int j = 0; j < numNodes; ++j)
            moves[j] = XJVector(0.001f * static_cast<float>(j % 101), -0.0005f * (j % 37),
                                0.002f * static_cast<float>(j % 13));
        XJFResultBlock moveValues(&writer, 11);
        moveValues.SetDimension(3);
        moveValues.SetMapping(XJF_MAP_PER_NODE);
        moveValues.SetMapToBlockID(1);
        ok = ok && moveValues.SetResults(moves, nullptr) && moveValues.WriteBlock();
        // Block ID 3 is the number OpenAndLoad puts in its displacement list, so changing it here
        // means changing it there too.
        XJFCorvexDisplacementBlock displacement(&writer, 3);
        displacement.SetRelative(true);
        XJFResultStep* step = new XJFResultStep;
        step->m_iStepNumber = 1;
        step->m_iState = 1;
        step->m_resultBlockIDs.Add(11);
        ok = ok && displacement.AddStep(step) && displacement.WriteBlock();
    }
    // CloseOutputFile stands first so that the file is closed even when ok is already false; the
    // other order would skip the call.
    return writer.CloseOutputFile() && ok;
}

// Writes each side and form at most once per run with success, and answers the stored path. A
// failure leaves the entry empty, which callers test for, and the next call tries again. The
// reference stays valid as other models are added, because std::map does not move its elements.
const std::string& EnsureFile(int side, Form form)
{
    static std::map<std::pair<int, int>, std::string> made;
    std::string& path = made[{side, form}];
    if (path.empty())
    {
        const std::string candidate = FilePath(side, form);
        if (WriteModel(candidate, MakeModel(side), form))
            path = candidate;
    }
    return path;
}

// glibc counts blocks it maps directly with mmap in hblkhd, apart from uordblks. Large arrays
// usually end up there, so leaving out either term would lose part of the loaded state.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The engine: open through the data manager, load state 1 with the scalar
// and the displacement. Answers false on any failure.
bool OpenAndLoad(const std::string& path, size_t* pHeldBytes)
{
    // Taken before the manager exists, so the difference covers the manager and the small request
    // arrays as well as the loaded data.
    const size_t before = HeapInUse();
    XJDataManager manager(nullptr);
    XJStringArray names;
    names.Add(path.c_str());
    XJDatabase* db = manager.OpenDatabase(1, names, nullptr);
    if (!db)
        return false;
    XJResultIDArray scalars;
    scalars.Add(XJResultID(1, -1));
    XJIntArray displacements;
    displacements.Add(3);
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    request.m_pDisplacementIDs = &displacements;
    if (!db->AddState(1, request, false, nullptr))
        return false;
    // The heap must be read here, while the manager is still alive; it is a local and is destroyed
    // on return. That destruction also falls into the time Engine measures.
    if (pHeldBytes)
        *pHeldBytes = HeapInUse() - before;
    benchmark::DoNotOptimize(db);
    return true;
}

// Allocates a new buffer on every call, which is what makes the baseline without warm memory pay
// for fresh pages. It succeeds only if the full size reported by fstat was read; after a short
// read *pSize still holds the bytes obtained.
bool ReadWhole(const std::string& path, std::unique_ptr<char[]>& buffer, size_t* pSize)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0)
    {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // +1 for a terminating zero.
    buffer.reset(new char[size + 1]);
    size_t done = 0;
    while (done < size)
    {
        // read() may deliver less than asked for, so the loop continues from done. Zero (end of
        // file) or a negative result stops it, and the comparison at the end turns that into
        // false.
        const ssize_t got = read(fd, buffer.get() + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    buffer[done] = '\0';
    *pSize = done;
    return done == size;
}

// The counterpart of ReadWhole for warm runs: it allocates nothing and asks for no file size. The
// buffer must hold at least size bytes, and no terminating zero is written.
bool ReadInto(const std::string& path, char* pBuffer, size_t size)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = read(fd, pBuffer + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    close(fd);
    return done == size;
}

// Every number of the data lines into one float array; keyword, directive
// and comment lines are passed over.
size_t ParseNumbers(const char* p, const char* end, std::vector<float>& out)
{
    // Clearing keeps the vector's capacity, so a warm caller parses into memory that is already
    // allocated.
    out.clear();
    while (p < end)
    {
        // The last line may lack a newline; it then runs up to end.
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lineEnd)
            lineEnd = end;
        // Only the very first character decides whether a line is skipped. An empty line is not
        // skipped here, but it has q == lineEnd at once and yields nothing.
        const char first = *p;
        if (first != '*' && first != '%' && first != '!' && first != '#' && first != ';')
        {
            const char* q = p;
            while (q < lineEnd)
            {
                while (q < lineEnd && (*q == ' ' || *q == '\t' || *q == '\r' || *q == ','))
                    ++q;
                if (q >= lineEnd)
                    break;
                float v = 0.0f;
                const std::from_chars_result r = std::from_chars(q, lineEnd, v);
                // A token that is no number, or does not fit a float, adds nothing. from_chars
                // also takes no leading plus sign, so "+5" is passed over.
                if (r.ec == std::errc())
                {
                    out.push_back(v);
                    q = r.ptr;
                }
                // Drops whatever is left of the token up to the next separator: "1.5abc" gives 1.5
                // and nothing more. After a failed parse this is also what moves q forward, so the
                // loop cannot hang.
                while (q < lineEnd && *q != ' ' && *q != '\t' && *q != '\r' && *q != ',')
                    ++q;
            }
        }
        // With no final newline this becomes end + 1, which is still a valid one-past position
        // because ReadWhole allocates one byte beyond the data.
        p = lineEnd + 1;
    }
    return out.size();
}

// The Arg value of the registration, read as the number of nodes along an edge.
int SideOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// The model is written before the timed loop. Each iteration opens the file anew through a new
// manager, so no loaded state is carried over from one pass to the next.
void Engine(benchmark::State& state, Form form)
{
    const Model m = MakeModel(SideOf(state));
    const std::string& path = EnsureFile(m.side, form);
    if (path.empty())
    {
        state.SkipWithError("cannot write the model");
        return;
    }
    // Overwritten in each iteration, so the counter reports the last load rather than a sum.
    size_t held = 0;
    for (auto _ : state)
    {
        if (!OpenAndLoad(path, &held))
        {
            state.SkipWithError("open or load failed");
            return;
        }
    }
    struct stat info;
    stat(path.c_str(), &info);
    // Uses the size on disk, so the throughput of the compressed form counts compressed bytes and
    // is not comparable with that of the other forms.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * info.st_size);
    state.counters["bytes_per_item"] =
        static_cast<double>(held) / static_cast<double>(m.numNodes + m.numElements);
}

// warm: the buffer and the number array are made once and reused, so only
// reading and parsing are timed; else both are fresh each time, as a reader
// would make them.
void TextBaseline(benchmark::State& state, bool warm)
{
    const Model m = MakeModel(SideOf(state));
    const std::string& path = EnsureFile(m.side, kText);
    if (path.empty())
    {
        state.SkipWithError("cannot write the model");
        return;
    }
    // Per node 1 ID, 3 coordinates, 1 scalar and 3 displacement components make 8; per element 1
    // ID and 8 nodes make 9. For a side of 50 that is 1,000,000 + 1,058,841 numbers. It only sizes
    // the reservation; the vector would still grow if more came.
    const size_t numNumbers = static_cast<size_t>(m.numNodes * 8 + m.numElements * 9);
    size_t size = 0;
    std::vector<float> warmNumbers;
    std::unique_ptr<char[]> warmBuffer;
    if (warm)
    {
        warmNumbers.reserve(numNumbers);
        if (!ReadWhole(path, warmBuffer, &size))
        {
            state.SkipWithError("short read");
            return;
        }
        // reserve() obtains the memory but does not write to it. One untimed parse touches the
        // pages, so their faults do not fall into the first timed iteration.
        ParseNumbers(warmBuffer.get(), warmBuffer.get() + size, warmNumbers);
    }
    for (auto _ : state)
    {
        if (warm)
        {
            if (!ReadInto(path, warmBuffer.get(), size))
            {
                state.SkipWithError("short read");
                return;
            }
            benchmark::DoNotOptimize(
                ParseNumbers(warmBuffer.get(), warmBuffer.get() + size, warmNumbers));
            continue;
        }
        // Declared inside the loop so that allocating, first touching and freeing both the array
        // and the buffer are part of each measured pass.
        std::vector<float> numbers;
        numbers.reserve(numNumbers);
        std::unique_ptr<char[]> buffer;
        if (!ReadWhole(path, buffer, &size))
        {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(ParseNumbers(buffer.get(), buffer.get() + size, numbers));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// warm: the same buffer every time, so only the copy out of the page cache
// is timed; else a fresh buffer per read, as a reader would allocate one.
void BinaryBaseline(benchmark::State& state, bool warm)
{
    const Model m = MakeModel(SideOf(state));
    const std::string& path = EnsureFile(m.side, kBinary);
    if (path.empty())
    {
        state.SkipWithError("cannot write the model");
        return;
    }
    size_t size = 0;
    std::unique_ptr<char[]> buffer;
    // Reads once before timing to learn the size and allocate the buffer, which ReadInto then
    // fills again in every iteration.
    if (warm && !ReadWhole(path, buffer, &size))
    {
        state.SkipWithError("short read");
        return;
    }
    for (auto _ : state)
    {
        // Without warm, ReadWhole replaces the buffer each time. The new one is allocated before
        // the old one is freed, so from the second pass on two exist for a moment.
        if (!(warm ? ReadInto(path, buffer.get(), size) : ReadWhole(path, buffer, &size)))
        {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The mean wall time (the median of repetitions) and the memory counter of
// every run, for the ratio table printed at the end.
BenchRatio::Options ReadOptions()
{
    // UseRealTime adds "/real_time" to the names of the runs, while PrintRatios asks for names
    // such as BM_EngineText/50, without that ending.
    BenchRatio::Options options(BenchRatio::RunNameBeforeRealTime, BenchRatio::RealSeconds,
                                BenchRatio::Runs::IterationsAndMedian);
    options.skipFailed = true;
    options.counter = "bytes_per_item";
    return options;
}

// Prints nothing if there is no ratio, as when a filter left one of the runs out. A target of 0
// means no verdict; otherwise a ratio equal to the target still counts as met. With a target of 2,
// 0.500 s against 0.200 s is 2.50x and missed.
void PrintRead(const BenchRatio::RatioReporter& r, const char* label, const std::string& engine,
               const std::string& baseline, double target)
{
    const std::optional<double> a = r.Find(engine);
    const std::optional<double> b = r.Find(baseline);
    const std::optional<double> ratio = r.Ratio(engine, baseline);
    // Only ratio is checked before a and b are dereferenced, so this relies on a ratio existing
    // just when both times do.
    if (!ratio)
        return;
    if (target > 0.0)
        std::printf("%s %7.3f s / %7.3f s = %5.2fx (target %.0fx: %s)\n", label, *a, *b, *ratio,
                    target, *ratio <= target ? "met" : "missed");
    else
        std::printf("%s %7.3f s / %7.3f s = %5.2fx\n", label, *a, *b, *ratio);
}

void PrintRatios(const BenchRatio::RatioReporter& r)
{
    std::printf("\nRatios (engine / baseline, wall time)\n");
    // These sides must match the Arg values of the registrations, since the run names are put
    // together from them. The heading and the model line are printed even if none of the runs took
    // place.
    for (const int side : {50, 100})
    {
        const std::string arg = "/" + std::to_string(side);
        const Model m = MakeModel(side);
        std::printf("model %d^3: %lld nodes, %lld hexahedra\n", side,
                    static_cast<long long>(m.numNodes), static_cast<long long>(m.numElements));
        PrintRead(r, "  text vs from_chars parse ", "BM_EngineText" + arg, "BM_TextFromChars" + arg,
                  2.0);
        PrintRead(r, "  text vs warm from_chars  ", "BM_EngineText" + arg,
                  "BM_TextFromCharsWarm" + arg, 0.0);
        PrintRead(r, "  binary vs read()         ", "BM_EngineBinary" + arg,
                  "BM_BinaryRead" + arg, 3.0);
        PrintRead(r, "  binary vs warm read()    ", "BM_EngineBinary" + arg,
                  "BM_BinaryReadWarm" + arg, 0.0);
        // The compressed form is set against the read of the uncompressed binary file, so the
        // ratio includes the decompression.
        PrintRead(r, "  compressed vs read()     ", "BM_EngineCompressed" + arg,
                  "BM_BinaryRead" + arg, 0.0);
        for (const char* engine : {"BM_EngineText", "BM_EngineBinary", "BM_EngineCompressed"})
        {
            // The counter is set only at the end of Engine, after all loads succeeded, so a failed
            // or filtered run has no line here.
            if (const std::optional<double> held = r.FindCounter(engine + arg))
                std::printf("  heap held after load, %-20s %.1f bytes per node+element\n", engine,
                            *held);
        }
    }
}

// rmdir removes only an empty folder, so the files go first. Names that were never written make
// std::remove fail, which does no harm. A new side or form must be added to these loops, or its
// file would keep the folder in place.
void RemoveFolder()
{
    for (const int side : {50, 100})
        for (int form = 0; form < 3; ++form)
            std::remove(FilePath(side, static_cast<Form>(form)).c_str());
    rmdir(Folder().c_str());
}
} // namespace BenchXjfRead

// The function names of these wrappers are also the text PrintRatios searches for. After a rename
// in one place only, the matching ratio line would silently disappear.
static void BM_TextFromChars(benchmark::State& state)
{
    BenchXjfRead::TextBaseline(state, false);
}
static void BM_TextFromCharsWarm(benchmark::State& state)
{
    BenchXjfRead::TextBaseline(state, true);
}
static void BM_EngineText(benchmark::State& state)
{
    BenchXjfRead::Engine(state, BenchXjfRead::kText);
}
static void BM_BinaryRead(benchmark::State& state)
{
    BenchXjfRead::BinaryBaseline(state, false);
}
static void BM_BinaryReadWarm(benchmark::State& state)
{
    BenchXjfRead::BinaryBaseline(state, true);
}
static void BM_EngineBinary(benchmark::State& state)
{
    BenchXjfRead::Engine(state, BenchXjfRead::kBinary);
}
static void BM_EngineCompressed(benchmark::State& state)
{
    BenchXjfRead::Engine(state, BenchXjfRead::kCompressed);
}

// Sides 50 and 100: 125,000 and 1,000,000 nodes.
BENCHMARK(BM_TextFromChars)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each registration needs the same two sides as its partner, because a ratio is formed between
// runs of equal side.
BENCHMARK(BM_TextFromCharsWarm)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineText)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BinaryRead)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BinaryReadWarm)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineBinary)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineCompressed)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // A failing open would print its errors on every iteration.
    XJSetErrorLogEnabled(false);
    // Keeps trace output from being produced during the timed loops.
    XJTraceEnabled = false;
    benchmark::Initialize(&argc, argv);
    // Leaves on a mistyped option before any benchmark has run, and so before the folder or a
    // model has been made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Collects the times and the memory counter while the benchmarks run, so it has to outlive
    // them for PrintRatios.
    BenchRatio::RatioReporter reporter(BenchXjfRead::ReadOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchXjfRead::PrintRatios(reporter);
    benchmark::Shutdown();
    // The models are shared between benchmarks through EnsureFile, so they can be deleted only
    // after all runs are over.
    BenchXjfRead::RemoveFolder();
    return 0;
}
