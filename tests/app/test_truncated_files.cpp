// Real files cut short: every reader of decks and binary results refuses
// the cut file with its error; none opens it as if it were whole.
#include "NGReaderRegistry.h"
#include "XJOError.h"
#include "corvex_test_env.h"
#include "XJOFEMReader.h"

#include <gtest/gtest.h>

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
    {1007, "lsdyna/tube/d3plot", nullptr},
    {1007, "lsdyna/tube/d3plot", "d3plot01"},
    {1007, "lsdyna/node_temperature/d3plot", "d3plot01"},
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
        std::vector<size_t> cuts = {n / 2, n * 3 / 4, n - 1};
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

} // namespace test_truncated_files
