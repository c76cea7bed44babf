// OUTPUT2 results read: a generated file of a 1000 x 1000 grid of
// four-node shells (1,002,001 grids) with one displacement subtable
// (OUGV1) and one centre-output shell stress subtable (OES1X, element type
// 33) of one subcase. Open plus reading "D.N:1:1" and "S.E:1:1" whole,
// against a plain read() of the same bytes in the same run.
#include "bench_op2_records.h"
#include "bench_plain_read.h"
#include "bench_ratio.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"
#include "vis_connect.h"
#include "vis_shape.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kSide = 1000;
// Grid ids run row by row from 1: column i of row j is j * 1001 + i + 1.
const int kGrids = (kSide + 1) * (kSide + 1);
const int kShells = kSide * kSide;

using BenchOp2::Out;

// The bits of a float as a file word, copied with memcpy because a pointer cast would break the
// aliasing rules. word2f is the way back.
int word(float x)
{
    int w;
    std::memcpy(&w, &x, 4);
    return w;
}

float word2f(int w)
{
    float x;
    std::memcpy(&x, &w, 4);
    return x;
}

// The 146-word record that goes ahead of a result table's data. Word 9 holds the length of one
// entry in words; leastRead knows the record by its size of 146 and takes the entry length from
// that word.
std::vector<int> ident(int table, int etype, int len)
{
    std::vector<int> r(146, 0);
    r[0] = 11;
    r[1] = table;
    r[2] = etype;
    r[3] = 1;
    r[8] = 1;
    r[9] = len;
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = 0x20202020;
    return r;
}

const std::string& op2Path()
{
    static const std::string path = []
    {
        std::string p = "/tmp/bench_nastran_op2_" + std::to_string((long)getpid()) + ".op2";
        Out o{std::fopen(p.c_str(), "wb")};
        std::vector<int> words;
        words.reserve((size_t)kGrids * 8);
        // Three heading words come before the first grid, so the 8-word entries do not line up
        // with records of 8000 words and leastRead has to join entries that are cut.
        words.insert(words.end(), {4501, 45, 1});
        for (int j = 0; j <= kSide; j++)
            for (int i = 0; i <= kSide; i++)
            {
                int id = j * (kSide + 1) + i + 1;
                words.insert(words.end(),
                             {id, 0, word((float)i), word((float)j), word(0.0f), 0, 0, 0});
            }
        o.head("GEOM1   ");
        o.logical(words, 8000, -1);
        o.end();
        words.assign({2958, 51, 177});
        for (int j = 0; j < kSide; j++)
            for (int i = 0; i < kSide; i++)
            {
                // The corners go round the cell: shell 1 has grids 1, 2, 1003, 1002.
                int g = j * (kSide + 1) + i + 1;
                int e = j * kSide + i + 1;
                words.insert(words.end(), {e, 1, g, g + 1, g + kSide + 2, g + kSide + 1, 0, 0, 0,
                                           0, word(1), word(1), word(1), word(1)});
            }
        o.head("GEOM2   ");
        o.logical(words, 14 * 500, -1);
        o.end();
        o.head("OUGV1   ");
        o.logical(ident(1, 0, 8), 146, -1);
        words.clear();
        // An entry is 8 words: the id word, a 1 and six values. The id word is 10 * g + 1, so a
        // reader gets the grid back by dividing by 10.
        for (int g = 1; g <= kGrids; g++)
        {
            words.insert(words.end(), {10 * g + 1, 1});
            for (int c = 0; c < 6; c++)
                words.push_back(word(0.001f * (float)(g % 97) + (float)c));
        }
        o.logical(words, 8000, -2);
        o.end();
        o.head("OES1X   ");
        o.logical(ident(5, 33, 17), 146, -1);
        words.clear();
        // An entry is 17 words: the id word, coded as for the grids, and 16 values, where word k
        // holds e % 89 + 0.5 * k.
        for (int e = 1; e <= kShells; e++)
        {
            words.push_back(10 * e + 1);
            for (int k = 1; k < 17; k++)
                words.push_back(word((float)(e % 89) + 0.5f * (float)k));
        }
        o.logical(words, 8000, -2);
        o.end();
        std::fclose(o.f);
        return p;
    }();
    return path;
}

// What any reader of this file has to do, done as plainly as it can be: the
// file read once with read() in blocks of 1 MB, the framed records walked,
// grid ids and coordinates, element ids, properties and grids kept in fresh
// arrays, each element's grids checked against the grids, and the
// displacements and centre fibre stresses placed by id into the callers'
// buffers. It knows this file's layout and nothing else: the floor under
// what the reader can take here.
struct LeastModel
{
    // gid, eid and pid have one entry per grid or shell, conn four grid ids per shell and xyz
    // three coordinates per grid. gindex and eindex turn an id into a position in gid or eid.
    std::vector<int> gid, eid, pid, conn, gindex, eindex;
    std::vector<float> xyz;
    // Counts the shell corners whose grid id is unknown; the benchmarks demand 0.
    long bad = 0;
};

// Owns the descriptor and the block buffer and frees both at the end. record hands out one framed
// record at a time, and get below it moves bytes and refills the buffer.
class LeastFile
{
  public:
    // A failed open leaves m_fd at -1, which shows up as a null from the first record call.
    // aligned_alloc needs a size that is a multiple of the alignment, so kBlock must stay a
    // multiple of 4096.
    explicit LeastFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY)),
          m_buf(static_cast<char*>(std::aligned_alloc(4096, kBlock)))
    {
    }
    ~LeastFile()
    {
        if (m_fd >= 0)
            close(m_fd);
        std::free(m_buf);
    }
    // the next record's words, where they lie or gathered; null at the end
    const int* record(int* n)
    {
        // A record is framed by its byte count before and after the data. A negative count, one
        // that is no multiple of 4, or two counts that differ give null just as the end of the
        // file does, so the caller cannot tell them apart and has to check what it read.
        int bytes = 0;
        if (!get(&bytes, 4) || bytes < 0 || bytes % 4)
            return nullptr;
        const int* w = nullptr;
        if (m_len - m_pos >= (size_t)bytes)
        {
            w = reinterpret_cast<const int*>(m_buf + m_pos);
            m_pos += (size_t)bytes;
        }
        else
        {
            // The record runs past what the buffer holds, so get collects it piece by piece across
            // refills, however many blocks it spans. The next gathered record overwrites it.
            m_gather.resize((size_t)bytes / 4 + 1);
            if (!get(m_gather.data(), (size_t)bytes))
                return nullptr;
            w = m_gather.data();
        }
        int trail = 0;
        if (!get(&trail, 4) || trail != bytes)
            return nullptr;
        *n = bytes / 4;
        return w;
    }

  private:
    static const size_t kBlock = 1 << 20;
    // Copies exactly n bytes, refilling as often as needed. A short read is fine, since m_len
    // takes what came; end of file, a read error or a file that did not open returns false.
    bool get(void* to, size_t n)
    {
        char* o = static_cast<char*>(to);
        while (n)
        {
            if (m_pos == m_len)
            {
                ssize_t got = m_fd >= 0 ? read(m_fd, m_buf, kBlock) : -1;
                if (got <= 0)
                    return false;
                m_pos = 0;
                m_len = (size_t)got;
            }
            size_t k = std::min(n, m_len - m_pos);
            std::memcpy(o, m_buf + m_pos, k);
            o += k;
            m_pos += k;
            n -= k;
        }
        return true;
    }
    int m_fd;
    char* m_buf;
    // Equal positions mean an empty buffer, so the first get starts with a read.
    size_t m_pos = 0, m_len = 0;
    std::vector<int> m_gather;
};

// Maps each id to its position, with -1 in the gaps: ids {3, 1} give {-1, 1, -1, 0}. Ids of 0 or
// less are left out and the last of equal ids wins. The table is as long as the greatest id, which
// suits ids numbered without large gaps.
std::vector<int> denseIndex(const std::vector<int>& ids)
{
    int top = 0;
    for (int id : ids)
        top = std::max(top, id);
    std::vector<int> index((size_t)top + 1, -1);
    for (size_t k = 0; k < ids.size(); k++)
        if (ids[k] > 0)
            index[(size_t)ids[k]] = (int)k;
    return index;
}

// Ids outside the table give -1, the same as a gap, so callers test one value.
int lookUp(const std::vector<int>& index, int id)
{
    return id > 0 && (size_t)id < index.size() ? index[(size_t)id] : -1;
}

// Needs an empty model, room for 6 floats per grid in d and 12 per shell in s, and the grids,
// shells and results in that order in the file, because each index is built when its table is
// left. Entries with unknown ids write nothing.
void leastRead(const std::string& path, LeastModel& m, float* d, float* s)
{
    LeastFile f(path);
    enum Table
    {
        kNone,
        kGrids,
        kShells,
        kDisp,
        kStress
    } table = kNone;
    // name says that the next longer record is a table name, ident that the result table's
    // 146-word record has been seen.
    bool name = false, ident = false;
    // len is the entry length in words, 0 until known. part keeps the first have words of an entry
    // cut by the end of a record.
    int len = 0, have = 0, part[32];
    // Gets one whole entry, either in the record itself or put together in part.
    auto take = [&](const int* e)
    {
        if (table == kGrids)
        {
            m.gid.push_back(e[0]);
            m.xyz.insert(m.xyz.end(), {word2f(e[2]), word2f(e[3]), word2f(e[4])});
        }
        else if (table == kShells)
        {
            m.eid.push_back(e[0]);
            m.pid.push_back(e[1]);
            m.conn.insert(m.conn.end(), e + 2, e + 6);
        }
        else if (table == kDisp)
        {
            // Undoes the id coding: 21 / 10 is grid 2. The 24 bytes are the six values from word 2
            // on.
            int at = lookUp(m.gindex, e[0] / 10);
            if (at >= 0)
                std::memcpy(d + 6 * (size_t)at, e + 2, 24);
        }
        else if (table == kStress)
        {
            int at = lookUp(m.eindex, e[0] / 10);
            if (at < 0)
                return;
            float* o = s + 12 * (size_t)at;
            for (int fibre = 0; fibre < 2; fibre++, o += 6)
            {
                // Word 1 is passed over. The first fibre starts at word 2 and the second at word
                // 10, and the first three words of each are used.
                const int* w = e + 2 + 8 * fibre;
                o[0] = word2f(w[0]);
                o[1] = word2f(w[1]);
                // Each fibre fills six places, but the file gives three values: they go to places
                // 0, 1 and 3, and the others are set to zero, since s comes in from the caller.
                o[2] = 0.0f;
                o[3] = word2f(w[2]);
                o[4] = o[5] = 0.0f;
            }
        }
    };
    int n = 0;
    while (const int* w = f.record(&n))
    {
        if (n == 1)
        {
            // A one-word record is a key, and a key of 2 announces a table name. The flag holds
            // until a longer record comes. A data record of one word would be taken for a key too,
            // so the generated sizes must not leave one.
            name = name || w[0] == 2;
            continue;
        }
        if (name)
        {
            name = false;
            // Five characters tell the tables apart; an unknown name gives kNone and its records
            // are skipped.
            Table next = std::memcmp(w, "GEOM1", 5) == 0   ? kGrids
                         : std::memcmp(w, "GEOM2", 5) == 0 ? kShells
                         : std::memcmp(w, "OUGV1", 5) == 0 ? kDisp
                         : std::memcmp(w, "OES1X", 5) == 0 ? kStress
                                                           : kNone;
            // The grid ids are complete once another table begins. The index has to exist before
            // the shells are checked and the displacements placed.
            if (next != table && table == kGrids)
                m.gindex = denseIndex(m.gid);
            if (next != table && table == kShells)
            {
                m.eindex = denseIndex(m.eid);
                for (int g : m.conn)
                    m.bad += lookUp(m.gindex, g) < 0;
            }
            // A name equal to the current one changes nothing, so a table that repeats its name in
            // its head keeps its state.
            if (next != table)
                len = have = 0, ident = false;
            table = next;
            continue;
        }
        // the block's trailer, and the tables' heads
        if (table == kNone || (n == 7 && w[0] == 101))
            continue;
        int k = 0;
        if (table == kDisp || table == kStress)
        {
            if (!ident)
            {
                // Records before the 146-word one are skipped, and that one only sets the length;
                // entries start with the next record.
                ident = n == 146;
                len = ident ? w[9] : 0;
                continue;
            }
        }
        else if (len == 0)
        {
            // The first data record of a geometry table starts with the three heading words, so
            // entries begin at word 3.
            len = table == kGrids ? 8 : 14;
            k = 3;
        }
        // part holds 32 words, so longer entries are not read.
        if (len <= 0 || len > 32)
            continue;
        // Whole entries are taken in place and only cut ones copied. A first grid record of 8000
        // words has 999 grids up to word 7995 and 5 words left for part; the next record gives the
        // missing 3 and goes on in place from word 3.
        while (k < n)
        {
            if (have == 0 && n - k >= len)
            {
                take(w + k);
                k += len;
                continue;
            }
            int c = std::min(len - have, n - k);
            std::memcpy(part + have, w + k, 4 * (size_t)c);
            have += c;
            k += c;
            if (have == len)
            {
                take(part);
                have = 0;
            }
        }
    }
}

void BM_PlainRead(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, op2Path());
}

// Returns the index of the dataset called want, with its length in lrec, or -1. After a miss lrec
// may hold another dataset's length, so test the index first.
int find(vdm_DataFun* df, const char* want, int64_t* lrec)
{
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, lrec, &nrow, &ncol, &type);
        if (std::strcmp(name, want) == 0)
            return i;
    }
    return -1;
}

void BM_OpenAndReadDS(benchmark::State& state)
{
    // the caller's buffer is made before the timing, as the least reader's
    std::vector<float> values((size_t)kShells * 12);
    // Argument 0 times the open alone, 1 the open and both reads.
    const bool read = state.range(0) != 0;
    for (auto _ : state)
    {
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        // The library is tied to the data function object before the open, which then goes through
        // df.
        vdm_NASLibDataFun(lib, df);
        vdm_DataFunOpen(df, 0, op2Path().c_str(), 10);
        bool ok = vdm_DataFunError(df) == 0;
        for (const char* name : {"D.N:1:1", "S.E:1:1"})
        {
            if (!read)
                break;
            int64_t lrec = 0;
            int idst = ok ? find(df, name, &lrec) : -1;
            if (idst < 0)
            {
                ok = false;
                break;
            }
            // The capacity is kept, so this allocates only for more than 12,000,000 values.
            values.resize((size_t)lrec);
            vdm_DataFunReadDataset(df, idst, values.data());
            ok = ok && vdm_DataFunError(df) == 0 && values[6] != 0.0f;
        }
        if (!ok)
            state.SkipWithError("the generated file did not read");
        vdm_DataFunClose(df);
        vdm_DataFunEnd(df);
        vdm_NASLibEnd(lib);
    }
}
// the two reads alone, on a file opened once before the timing
void BM_ReadsOnly(benchmark::State& state)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, op2Path().c_str(), 10);
    int64_t ld = 0, ls = 0;
    int d = find(df, "D.N:1:1", &ld), s = find(df, "S.E:1:1", &ls);
    // SkipWithError before the loop keeps it from running, so no read is made with an index of -1.
    if (d < 0 || s < 0)
        state.SkipWithError("the generated file did not read");
    // Both datasets are read into the same buffer, so it takes the longer one.
    std::vector<float> values((size_t)std::max(ld, ls));
    for (auto _ : state)
    {
        vdm_DataFunReadDataset(df, d, values.data());
        vdm_DataFunReadDataset(df, s, values.data());
        benchmark::DoNotOptimize(values.data());
    }
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(lib);
}
// the floor: the least reader, its model made afresh each time as an open's is
void BM_LeastReader(benchmark::State& state)
{
    std::vector<float> d((size_t)kGrids * 6), s((size_t)kShells * 12);
    for (auto _ : state)
    {
        LeastModel m;
        leastRead(op2Path(), m, d.data(), s.data());
        // leastRead reports no failure, so the counts and one value of each result are checked.
        // d[6] is the first value of grid 2, 0.002, and s[12] that of shell 2, 2 + 0.5 * 2 = 3;
        // both would stay 0 if nothing was placed.
        if ((int)m.gid.size() != kGrids || (int)m.eid.size() != kShells || m.bad != 0 ||
            d[6] == 0.0f || s[12] == 0.0f)
            state.SkipWithError("the least reader did not read the generated file");
        benchmark::DoNotOptimize(d.data());
        benchmark::DoNotOptimize(s.data());
    }
}
// The least reader whose model is the kit's mesh, as the open's must be:
// after the same read, the grids and shells go into a vis_Connect the way
// the library gives them (coordinates at once, elements of one topology
// as one range, grid ids turned into node indices first). A floor under
// the open and the reads that holds what they must build.
void BM_LeastReaderKitMesh(benchmark::State& state)
{
    std::vector<float> d((size_t)kGrids * 6), s((size_t)kShells * 12);
    std::vector<int> ix;
    for (auto _ : state)
    {
        LeastModel m;
        leastRead(op2Path(), m, d.data(), s.data());
        ix.resize(m.conn.size());
        // Node indices count from 1, so the position goes up by one; an unknown grid becomes 0 and
        // is also counted in m.bad.
        for (size_t k = 0; k < ix.size(); k++)
            ix[k] = lookUp(m.gindex, m.conn[k]) + 1;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, (int)m.gid.size(), (int)m.eid.size());
        vis_ConnectSetCoordsArray(c, (int)m.gid.size(), (float(*)[3])m.xyz.data());
        vis_ConnectSetElemRange(c, 1, (int)m.eid.size(), SYS_SHAPE_QUADRILATERAL, 0, 0, 0,
                                ix.data());
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        if (ne != kShells || m.bad != 0 || vis_ConnectError(c))
            state.SkipWithError("the least reader's mesh did not build");
        benchmark::DoNotOptimize(d.data());
        benchmark::DoNotOptimize(s.data());
        vis_ConnectEnd(c);
    }
}
} // namespace

// main finds the times by full name, with argument, iteration count and time mode, so a change in
// these lines has to be made there too.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LeastReader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LeastReaderKitMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// 0: the open alone, 1: the open and the two reads
BENCHMARK(BM_ReadsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenAndReadDS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Generates the file before any timing starts.
    op2Path();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainRead/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenAndReadDS/0/iterations:3/real_time");
    const double ours = reporter.Time("BM_OpenAndReadDS/1/iterations:3/real_time");
    // Without a plain read time, for instance when a filter left that benchmark out, there is
    // nothing to divide by and no ratio is printed.
    if (plain > 0.0)
    {
        std::printf("OUTPUT2 open and D and S read / plain read: %.2f\n", ours / plain);
        std::printf("  the open alone / plain read: %.2f\n", open / plain);
        const double reads = reporter.Time("BM_ReadsOnly/iterations:5/real_time");
        std::printf("  the two reads alone (file open) / plain read: %.2f\n", reads / plain);
        const double least = reporter.Time("BM_LeastReader/iterations:3/real_time");
        std::printf("the least reader of the same file / plain read: %.2f\n", least / plain);
        if (least > 0.0)
            std::printf("OUTPUT2 open and D and S read / the least reader: %.2f\n", ours / least);
        const double mesh = reporter.Time("BM_LeastReaderKitMesh/iterations:3/real_time");
        if (least > 0.0 && mesh > 0.0)
        {
            std::printf("the least reader with the kit's mesh / the least reader: %.2f\n",
                        mesh / least);
            std::printf("OUTPUT2 open and D and S read / the least reader with the kit's mesh: "
                        "%.2f\n",
                        ours / mesh);
        }
    }
    std::remove(op2Path().c_str());
    return 0;
}
