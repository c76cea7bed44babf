// Real files cut short: every reader of decks and binary results refuses
// the cut file with its error; none opens it as if it were whole. A state
// family (a run killed before its end) opens with the states that are whole
// and says what was cut; only a cut inside its geometry is refused.
#include "NGReaderRegistry.h"
#include "NGVdmAccessLayer.h"
#include "NGVdmFrontEnds.h"
#include "XJOError.h"
#include "XJOVectorArrays.h"
#include "corvex_test_env.h"
#include "XJOFEMReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test_truncated_files
{
std::string DataPath(const std::string& file)
{
    return corvex_test::DataPath("") + file;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a file of the folder.
void Write(const corvex_test::TempFolder& dir, const std::string& name, const std::string& bytes)
{
    std::ofstream(dir.Path(name), std::ios::binary) << bytes;
}

// Opens through the front-end: whether it opened, and its error when not.
struct Opened
{
    bool open = false;
    std::string error;
    int states = 0;
};

Opened Open(int id, const std::string& path)
{
    Opened out;
    std::unique_ptr<XJFEMReader> reader(NGCreateFrontEnd(id));
    if (!reader)
        return out;
    XJStringArray names;
    names.Add(path.c_str());
    out.open = reader->Init(names, nullptr);
    if (out.open)
    {
        XJFRMetaData meta;
        out.open = reader->GetMetaData(&meta, nullptr);
        out.states = meta.m_apStateInfo.GetNumItems();
    }
    if (!out.open)
    {
        const XJError* e = reader->GetErrorRecord();
        out.error = e ? std::string(~e->GetDescription(false, 8)) : std::string();
    }
    return out;
}

struct File
{
    int id;
    const char* path;   // under tests/data
    const char* family; // a second file of the family, cut instead of the first
    size_t content = 0; // the bytes the file holds, when not all up to its padding
    bool keepsWholeStates = false; // a state family: a cut drops the states it cuts
};

// The geometry file of node_temperature is not cut alone: what follows its
// part names is not read, so losing its last byte loses nothing read.
const File kFiles[] = {
    {1006, "nastran/generated/meshio-lbracket.bdf", nullptr},
    {1006, "nastran/unit_pload4_chexa/chexa.bdf", nullptr},
    {1014, "abaqus/hex_C3D8.inp", nullptr},
    {1014, "abaqus/gmsh-lbracket.inp", nullptr},
    {1002, "abaqus/hex_C3D8.fil", nullptr},
    {1002, "abaqus/quad_CPE4.fil", nullptr},
    {1015, "ansys/hypermesh.cdb", nullptr},
    {1015, "ansys/sector.cdb", nullptr},
    {1003, "ansys/shell181_4sets.rst", nullptr},
    // the header's file length: the words behind it were left by an
    // earlier run of the solver
    {1003, "ansys/beam_static_bc.rst", nullptr, 4 * (89181 + 1)},
    {1007, "lsdyna/tube/d3plot", nullptr, 0, true},
    {1007, "lsdyna/tube/d3plot", "d3plot01", 0, true},
    {1007, "lsdyna/node_temperature/d3plot", "d3plot01", 0, true},
};

TEST(TruncatedFiles, WholeFilesOpen)
{
    for (const File& f : kFiles)
    {
        SCOPED_TRACE(f.path);
        const Opened o = Open(f.id, DataPath(f.path));
        EXPECT_TRUE(o.open) << o.error;
    }
}

// The cuts: half and three quarters of what the file holds, and one byte
// short of it. What it holds ends with its last byte that is not padding
// (zero words after a binary file's end mark, the line end of a deck's last
// line): losing only those loses nothing, and the file still opens.
size_t Content(const std::string& bytes)
{
    size_t n = bytes.size();
    while (n > 0 && (bytes[n - 1] == '\0' || bytes[n - 1] == '\n' || bytes[n - 1] == '\r' ||
                     bytes[n - 1] == ' '))
        n--;
    return n;
}

TEST(TruncatedFiles, CutFilesAreRefused)
{
    for (const File& f : kFiles)
    {
        if (f.keepsWholeStates)
            continue;
        const std::string source = DataPath(f.path);
        const std::string cutName =
            f.family ? f.family : std::filesystem::path(source).filename().string();
        const std::string whole =
            Slurp(std::filesystem::path(source).replace_filename(cutName).string());
        ASSERT_FALSE(whole.empty()) << f.path;
        const size_t n = f.content ? f.content : Content(whole);
        if (f.content)
        {
            // up to its own length the file is whole
            corvex_test::TempFolder dir("truncated_");
            const std::string name = std::filesystem::path(source).filename().string();
            Write(dir, name, whole.substr(0, n));
            const Opened o = Open(f.id, dir.Path(name));
            EXPECT_TRUE(o.open) << f.path << ": " << o.error;
        }
        // A deck's last line one character short can still be whole (a set
        // line without its trailing comma, FINIS for FINISH): it opens, as
        // no reader can tell it from a deck written so.
        const std::string ext = std::filesystem::path(source).extension().string();
        std::vector<size_t> cuts = {n / 2, n * 3 / 4};
        if (ext != ".inp" && ext != ".cdb")
            cuts.push_back(n - 1);
        if (f.family)
            cuts.push_back(0);
        for (size_t cut : cuts)
        {
            // A mesh deck (no step, no scope, no end mark) cut at a line end
            // is a whole deck of fewer lines, which no reader can tell; the
            // cut is moved into the line that follows.
            while (!f.family && cut > 0 && cut < n && whole[cut - 1] == '\n' &&
                   std::string(f.path).find(".inp") != std::string::npos)
                cut += 2;
            SCOPED_TRACE(std::string(f.path) + (f.family ? std::string(" with ") + f.family : "") +
                         " cut to " + std::to_string(cut) + " of " + std::to_string(whole.size()) +
                         " bytes");
            corvex_test::TempFolder dir("truncated_");
            const std::string name = std::filesystem::path(source).filename().string();
            if (f.family)
                Write(dir, name, Slurp(source));
            Write(dir, cutName, whole.substr(0, cut));
            const Opened o = Open(f.id, dir.Path(name));
            EXPECT_FALSE(o.open);
            EXPECT_NE(o.error, "");
        }
    }
}


// What a reader made of a file: the model's sizes and every coordinate.
struct Model
{
    bool open = false;
    std::string error;
    int nodes = 0, elements = 0, connectivity = 0;
    std::vector<float> xyz;
    bool operator==(const Model& o) const
    {
        return nodes == o.nodes && elements == o.elements && connectivity == o.connectivity &&
               xyz == o.xyz;
    }
};

Model Read(int id, const std::string& path)
{
    Model m;
    std::unique_ptr<XJFEMReader> reader(NGCreateFrontEnd(id));
    if (!reader)
        return m;
    XJStringArray names;
    names.Add(path.c_str());
    XJFRMetaData meta;
    m.open = reader->Init(names, nullptr) && reader->GetMetaData(&meta, nullptr);
    if (!m.open)
    {
        const XJError* e = reader->GetErrorRecord();
        m.error = e ? std::string(~e->GetDescription(false, 8)) : std::string();
        return m;
    }
    if (NGVdmReader* vdm = dynamic_cast<NGVdmReader*>(reader.get()))
    {
        NGVdmAccessLayer& layer = vdm->GetAccessLayer();
        XJIntArray shapes;
        layer.GetModelSizes(&m.nodes, &m.elements, &m.connectivity, shapes);
        XJVectorArray v;
        if (layer.ReadArrayDataset("X.N", v))
            for (int i = 0; i < v.GetNumItems(); i++)
            {
                m.xyz.push_back(v[i].x);
                m.xyz.push_back(v[i].y);
                m.xyz.push_back(v[i].z);
            }
    }
    return m;
}

// Damaged copies of real files, the ways disks and copies damage them: cut
// at a tenth, a half, three quarters and 99 % of their bytes, a byte of the
// header flipped, a run in the middle zeroed. Each is refused with a reason,
// or reads as the whole file does; none opens as a different model without
// a word.
TEST(TruncatedFiles, DamagedCopiesAreRefusedOrReadWhole)
{
    struct Source
    {
        int id;
        const char* path;
        // A zeroed run reads as zeros where nothing tells them from data:
        // the words of a binary file without checksums.
        bool zeroedUnseen = false;
    };
    const Source sources[] = {
        {1006, "nastran/generated/meshio-lbracket.bdf"},
        {1014, "abaqus/gmsh-lbracket.inp"},
        {1015, "ansys/sector.cdb"},
        {1007, "lsdyna/tube/d3plot", true},
        {1004, "unv/gmsh-lbracket.unv"},
        {1004, "unv/mesh_test_uff2412_mixed.uff"},
        {1002, "abaqus/hex_C3D8.fil"},
        {1013, "cgns/cgnslib_vers-3000.cgns"},
    };
    for (const Source& f : sources)
    {
        const std::string source = DataPath(f.path);
        const std::string whole = Slurp(source);
        ASSERT_FALSE(whole.empty()) << f.path;
        const Model intact = Read(f.id, source);
        ASSERT_TRUE(intact.open) << f.path << ": " << intact.error;
        const size_t n = Content(whole);
        struct Damage
        {
            std::string what, bytes;
        };
        std::vector<Damage> damages;
        for (int percent : {10, 50, 75, 99})
        {
            size_t cut = n * (size_t)percent / 100;
            // a deck cut at a line end is a whole deck of fewer lines
            while (cut > 0 && cut < n && whole[cut - 1] == '\n')
                cut += 2;
            damages.push_back({"cut at " + std::to_string(percent) + " %", whole.substr(0, cut)});
        }
        std::string flipped = whole;
        flipped[4] = (char)(flipped[4] ^ 0x5a);
        damages.push_back({"a header byte flipped", flipped});
        std::string zeroed = whole;
        std::fill(zeroed.begin() + (long)(n / 2), zeroed.begin() + (long)(n / 2 + 64), '\0');
        if (!f.zeroedUnseen)
            damages.push_back({"the middle zeroed", zeroed});
        for (const Damage& d : damages)
        {
            SCOPED_TRACE(std::string(f.path) + ", " + d.what);
            corvex_test::TempFolder dir("damaged_");
            const std::string name = std::filesystem::path(source).filename().string();
            Write(dir, name, d.bytes);
            const Model m = Read(f.id, dir.Path(name));
            if (m.open)
                EXPECT_TRUE(m == intact) << "opened as another model: " << m.nodes << " nodes, "
                                         << m.elements << " elements against " << intact.nodes
                                         << ", " << intact.elements;
            else
            {
                EXPECT_NE(m.error, "");
                // more than the title of its code: the reason follows it
                const std::string last = m.error.substr(m.error.rfind('\n') + 1);
                EXPECT_NE(last, "File open error") << m.error;
            }
        }
    }
}


// A damaged universal file says where it stopped being one and what was
// expected there, not only that it could not be opened.
TEST(TruncatedFiles, DamagedUniversalFilesSayWhereAndWhat)
{
    const std::string whole = Slurp(DataPath("unv/gmsh-lbracket.unv"));
    ASSERT_FALSE(whole.empty());
    auto lineOf = [&](size_t at) {
        return 1 + (int)std::count(whole.begin(), whole.begin() + (long)at, '\n');
    };
    // inside the node records, inside the element records
    const size_t nodes = whole.find("\n", whole.find("\n  2411\n") + 1) + 40;
    const size_t elements = whole.find("\n", whole.find("\n  2412\n") + 1) + 30;
    std::string flipped = whole;
    flipped[4] = (char)(flipped[4] ^ 0x5a);
    // the second coordinate of the first node, inside its line
    const size_t coordinate = whole.find("\n", nodes) + 30;
    std::string zeroed = whole;
    std::fill(zeroed.begin() + (long)coordinate, zeroed.begin() + (long)coordinate + 10, '\0');
    const struct
    {
        const char* what;
        std::string bytes, reason;
    } rows[] = {
        {"cut in a node record", whole.substr(0, nodes),
         "Read dataset 2411, line= " + std::to_string(lineOf(nodes)) + ": "},
        {"cut in an element record", whole.substr(0, elements),
         "Read dataset 2412, line= " + std::to_string(lineOf(elements)) + ": "},
        {"a byte of the first delimiter flipped", flipped,
         "Not a universal file, line= 1: a dataset delimiter \"    -1\" and a dataset number "
         "expected"},
        {"a node record zeroed", zeroed,
         "Read dataset 2411, line= " + std::to_string(lineOf(coordinate)) + ": "},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder dir("damaged_unv_");
        Write(dir, "bracket.unv", row.bytes);
        const Opened o = Open(1004, dir.Path("bracket.unv"));
        EXPECT_FALSE(o.open);
        EXPECT_NE(o.error.find(row.reason), std::string::npos) << o.error;
    }
}

} // namespace test_truncated_files

namespace test_truncated_files
{
// A cut state database opens with its whole states, fewer than the whole
// file's; cut inside its geometry it is refused, saying which file it is.
TEST(TruncatedFiles, CutStateDatabaseKeepsItsWholeStates)
{
    const Opened full = Open(1007, DataPath("lsdyna/tube/d3plot"));
    ASSERT_TRUE(full.open) << full.error;
    const std::string whole = Slurp(DataPath("lsdyna/tube/d3plot"));
    ASSERT_FALSE(whole.empty());
    const size_t n = Content(whole);
    int opened = 0, refused = 0;
    for (int percent : {1, 10, 50, 75, 99})
    {
        SCOPED_TRACE("cut at " + std::to_string(percent) + " %");
        corvex_test::TempFolder dir("cut_d3plot_");
        Write(dir, "d3plot", whole.substr(0, n * (size_t)percent / 100));
        const Opened o = Open(1007, dir.Path("d3plot"));
        if (o.open)
        {
            ++opened;
            EXPECT_LT(o.states, full.states);
            continue;
        }
        ++refused;
        const std::string last = o.error.substr(o.error.rfind('\n') + 1);
        EXPECT_NE(last.find("filename= " + dir.Path("d3plot")), std::string::npos)
            << o.error;
        EXPECT_EQ(last.find("filename= "), last.find(", filename= ") + 2) << o.error;
    }
    // The small cuts lose the geometry.
    EXPECT_GT(refused, 0);
    EXPECT_LT(opened, 5);

    // A member of states cut inside its second state, and each family row
    // of the table cut as the other files are.
    for (const File& f : kFiles)
    {
        if (!f.keepsWholeStates || !f.family)
            continue;
        const std::string source = DataPath(f.path);
        const Opened all = Open(f.id, source);
        ASSERT_TRUE(all.open) << all.error;
        const std::string states =
            Slurp(std::filesystem::path(source).replace_filename(f.family).string());
        ASSERT_FALSE(states.empty());
        const size_t m = Content(states);
        for (size_t cut : {m / 2, m * 3 / 4, m - 1, size_t(0)})
        {
            SCOPED_TRACE(std::string(f.path) + " with " + f.family + " cut to " +
                         std::to_string(cut));
            corvex_test::TempFolder dir("cut_family_");
            Write(dir, "d3plot", Slurp(source));
            Write(dir, f.family, states.substr(0, cut));
            const Opened o = Open(f.id, dir.Path("d3plot"));
            ASSERT_TRUE(o.open) << o.error;
            // One byte short loses only the end mark: every state is whole.
            if (cut == m - 1)
                EXPECT_EQ(o.states, all.states);
            else
                EXPECT_LT(o.states, all.states);
        }
    }
}
} // namespace test_truncated_files
