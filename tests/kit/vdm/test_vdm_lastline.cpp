// Files whose last line has no line end, as many writers and editors leave
// them: real files of every text format the kit reads, with their final line
// end taken off, read exactly as the whole files do. What is really cut
// short (a last record with fewer fields than it needs) is refused with what
// was cut; a FEMAP block the file ends in keeps its whole records and says
// what was kept.
#include "corvex_test_env.h"
#include "../kit_test_util.h"
#include "vdm_abafil.h"
#include "vdm_ansinp.h"
#include "vdm_datafun.h"
#include "vdm_femaplib.h"
#include "vdm_nasfil.h"
#include "vdm_patlib.h"
#include "vdm_permaslib.h"
#include "vdm_plot3dlib.h"
#include "vdm_sdrclib.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test_vdm_lastline
{
// A kit library bound to a data function table, ended with it.
using Library = std::function<std::shared_ptr<void>(vdm_DataFun*)>;

template <typename L, L* (*Begin)(), void (*End)(L*), void (*Bind)(L*, vdm_DataFun*)>
Library library()
{
    return [](vdm_DataFun* df)
    {
        L* l = Begin();
        Bind(l, df);
        return std::shared_ptr<void>(l, [](void* v) { End(static_cast<L*>(v)); });
    };
}

const Library kNastran = library<vdm_NASFil, vdm_NASFilBegin, vdm_NASFilEnd, vdm_NASFilDataFun>();
const Library kAbaqus = library<vdm_ABAFil, vdm_ABAFilBegin, vdm_ABAFilEnd, vdm_ABAFilDataFun>();
const Library kAnsys = library<vdm_ANSFil, vdm_ANSFilBegin, vdm_ANSFilEnd, vdm_ANSFilDataFun>();
const Library kPermas =
    library<vdm_PERMASLib, vdm_PERMASLibBegin, vdm_PERMASLibEnd, vdm_PERMASLibDataFun>();
const Library kUniversal =
    library<vdm_SDRCLib, vdm_SDRCLibBegin, vdm_SDRCLibEnd, vdm_SDRCLibDataFun>();
const Library kPlot3d =
    library<vdm_PLOT3DLib, vdm_PLOT3DLibBegin, vdm_PLOT3DLibEnd, vdm_PLOT3DLibDataFun>();
const Library kFemap =
    library<vdm_FEMAPLib, vdm_FEMAPLibBegin, vdm_FEMAPLibEnd, vdm_FEMAPLibDataFun>();
const Library kPatran = library<vdm_PatLib, vdm_PatLibBegin, vdm_PatLibEnd, vdm_PatLibDataFun>();

// What a reader made of a file: its error and report, and the whole mesh.
struct Model
{
    int err = -1;
    std::string report;
    int nodes = 0, elements = 0;
    std::vector<double> xyz;
    std::vector<int> connectivity;
};

Model Read(const Library& make, const std::string& path, int type)
{
    kittest::ReportCapture capture;
    Model m;
    vdm_DataFun* df = vdm_DataFunBegin();
    {
        std::shared_ptr<void> lib = make(df);
        vdm_DataFunOpen(df, 0, path.c_str(), type);
        m.err = vdm_DataFunError(df);
        if (m.err == 0)
        {
            vdm_DataFunGetNumEntities(df, 1, &m.nodes);
            vdm_DataFunGetNumEntities(df, 4, &m.elements);
            vis_Connect* c = nullptr;
            vdm_DataFunGetConnect(df, &c);
            for (int i = 1; c && i <= m.nodes; i++)
            {
                double x[1][3];
                vis_ConnectCoordsdv(c, 1, &i, x);
                m.xyz.insert(m.xyz.end(), x[0], x[0] + 3);
            }
            for (int e = 1; c && e <= m.elements; e++)
            {
                int n = 0, ix[100];
                vis_ConnectElemNode(c, e, &n, ix);
                m.connectivity.push_back(n);
                m.connectivity.insert(m.connectivity.end(), ix, ix + n);
            }
            vdm_DataFunClose(df);
        }
    }
    vdm_DataFunEnd(df);
    if (!capture.reports().empty())
        m.report = capture.reports().back().text;
    return m;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text without the line end (CR LF or LF) after its last line.
std::string Bare(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

int LineCount(const std::string& text)
{
    return 1 + (int)std::count(text.begin(), text.end(), '\n');
}

struct RealFile
{
    const char* path; // under tests/data
    const Library& lib;
    int type;
};

TEST(VdmLastLine, RealFilesWithoutTheirLastLineEndReadAsWhole)
{
    const RealFile files[] = {
        {"nastran/generated/meshio-lbracket.bdf", kNastran, VDM_NASFIL_TYPE},
        {"nastran/unit_pload4_chexa/chexa.bdf", kNastran, VDM_NASFIL_TYPE},
        // the element line "621,193,139,21,185" last
        {"abaqus/meshio-cylinder.inp", kAbaqus, VDM_ABAFIL_TYPE},
        // an element set line ending with a comma last
        {"abaqus/gmsh-lbracket.inp", kAbaqus, VDM_ABAFIL_TYPE},
        // "FINISH" last, with LF and with CR LF line ends
        {"ansys/sector.cdb", kAnsys, VDM_ANSFIL_TYPE},
        {"ansys/hypermesh.cdb", kAnsys, VDM_ANSFIL_TYPE},
        {"ansys/ErnoRadiation.cdb", kAnsys, VDM_ANSFIL_TYPE},
        {"permas/meshio-lbracket.post", kPermas, VDM_PERMASLIB_TYPE},
        {"unv/gmsh-lbracket.unv", kUniversal, VDM_SDRCLIB_TYPE},
        {"unv/mesh_test_uff2412_mixed.uff", kUniversal, VDM_SDRCLIB_TYPE},
        {"plot3d/cube_text.xyz", kPlot3d, VDM_PLOT3D_GRID},
        {"plot3d/cg2_text_noiblank.xyz", kPlot3d, VDM_PLOT3D_GRID},
    };
    corvex_test::TempFolder dir("lastline_");
    for (const RealFile& f : files)
    {
        SCOPED_TRACE(f.path);
        const std::string source = corvex_test::DataPath(f.path);
        const std::string text = Slurp(source);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '\n');
        const Model whole = Read(f.lib, source, f.type);
        ASSERT_EQ(whole.err, 0) << whole.report;
        ASSERT_GT(whole.nodes, 0);
        ASSERT_GT(whole.elements, 0);
        const std::string name = source.substr(source.rfind('/') + 1);
        std::ofstream(dir.Path(name), std::ios::binary) << Bare(text);
        const Model bare = Read(f.lib, dir.Path(name), f.type);
        EXPECT_EQ(bare.err, 0) << bare.report;
        EXPECT_EQ(bare.nodes, whole.nodes);
        EXPECT_EQ(bare.elements, whole.elements);
        EXPECT_EQ(bare.xyz, whole.xyz);
        EXPECT_EQ(bare.connectivity, whole.connectivity);
    }
}

// Real files cut where what their last line holds is not all its record
// needs, or inside a block: refused, naming the cut.
TEST(VdmLastLine, RealFilesCutInTheirLastRecordAreRefused)
{
    const std::string cylinder = Bare(Slurp(corvex_test::DataPath("abaqus/meshio-cylinder.inp")));
    const std::string erno = Slurp(corvex_test::DataPath("ansys/ErnoRadiation.cdb"));
    // the component's format line, then the first of its two lines of items
    const size_t component = erno.find("CMBLOCK,INTERFACE,NODE,      16");
    ASSERT_NE(component, std::string::npos);
    const std::string ernoCut =
        erno.substr(0, erno.find('\n', erno.find('\n', erno.find('\n', component) + 1) + 1) + 1);
    struct Cut
    {
        const char* what;
        const Library& lib;
        int type;
        const char* name;
        std::string text;
        std::string report;
    } cuts[] = {
        // the tetrahedron's last line holds three of its four nodes
        {"an element line short of its nodes", kAbaqus, VDM_ABAFIL_TYPE, "cylinder.inp",
         cylinder.substr(0, cylinder.rfind(',')),
         "Last line cut short, the deck is incomplete, keyword= ELEMENT, line= " +
             std::to_string(LineCount(cylinder))},
        {"an element line that says it goes on", kAbaqus, VDM_ABAFIL_TYPE, "cylinder.inp",
         cylinder.substr(0, cylinder.rfind(',') + 1),
         "Last line cut short, the deck is incomplete, keyword= ELEMENT, line= " +
             std::to_string(LineCount(cylinder))},
        // a node component of 16 items that ends after its first 8
        {"a component block short of its count", kAnsys, VDM_ANSFIL_TYPE, "erno.cdb", ernoCut,
         "CMBLOCK not ended, the file is incomplete, line= " +
             std::to_string(LineCount(ernoCut) - 1)},
    };
    corvex_test::TempFolder dir("lastcut_");
    for (const Cut& c : cuts)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(dir.Path(c.name), std::ios::binary) << c.text;
        const Model m = Read(c.lib, dir.Path(c.name), c.type);
        EXPECT_EQ(m.err, SYS_ERROR_FORMAT);
        EXPECT_EQ(m.report, c.report);
        EXPECT_EQ(m.nodes, 0);
    }
}

// The neutral formats, for which no real file may be kept here: small files
// in their writers' layout. A FEMAP file ends with the delimiter that closes
// its last block, a PATRAN file with its end card.
std::string FemapFile(int elements)
{
    std::string s = "   -1\n   100\na title\n8.3,\n   -1\n   -1\n   403\n";
    for (int i = 1; i <= 4; i++)
        s += std::to_string(i) + ",0,0,46,0,0,0,0,0,0,0," + std::to_string(i & 1) + "," +
             std::to_string(i / 2) + ",0.,0\n";
    s += "   -1\n   -1\n   404\n";
    for (int e = 1; e <= elements; e++)
        s += std::to_string(e) +
             ",124,1,17,4,1,0,0,0,0,0,0,0,0,0,0,0,0\n1,2,4,3,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n"
             "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    return s + "   -1\n";
}

std::string PatranHeader(int it, int id, int iv, int kc, int n1 = 0, int n2 = 0)
{
    char buf[96];
    snprintf(buf, sizeof buf, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", it, id, iv, kc, n1, n2, 0, 0, 0);
    return buf;
}

std::string PatranFile()
{
    std::string s = PatranHeader(25, 0, 0, 1) + "a title\n" + PatranHeader(26, 0, 0, 1, 4, 1) +
                    "18-Dec-26   15:00:00         3.0\n";
    for (int i = 1; i <= 4; i++)
    {
        char buf[96];
        snprintf(buf, sizeof buf, "%16.9E%16.9E%16.9E\n", (double)(i & 1), (double)(i / 2), 0.0);
        s += PatranHeader(1, i, 0, 2) + buf + "1G       6       0       0  000000\n";
    }
    s += PatranHeader(2, 1, 4, 2) + "       4       0       1       0\n" +
         "       1       2       4       3\n";
    return s + PatranHeader(99, 0, 0, 1);
}

TEST(VdmLastLine, NeutralFilesWithoutTheirLastLineEndReadAsWholeAndCutBlocksKeepTheirWholeRecords)
{
    corvex_test::TempFolder dir("lastneutral_");
    // report: the text after the file's path ("" for none, the path then
    // goes unnamed); elements: those kept, -1 for all of the whole file's
    struct Row
    {
        const char* what;
        const Library& lib;
        int type;
        std::string text;
        std::string report, after;
        int elements;
    } rows[] = {
        {"FEMAP, whole", kFemap, VDM_FEMAPLIB_TYPE, FemapFile(2), "", "", -1},
        {"FEMAP, without the last line end", kFemap, VDM_FEMAPLIB_TYPE, Bare(FemapFile(2)), "", "",
         -1},
        {"FEMAP, the element block not closed", kFemap, VDM_FEMAPLIB_TYPE,
         FemapFile(2).substr(0, FemapFile(2).size() - 6),
         "Block 404 not ended, the file is incomplete, line= 28, filename= ",
         "; 4 nodes, 2 elements and 0 result vectors opened", -1},
        {"FEMAP, cut before the second element's node line", kFemap, VDM_FEMAPLIB_TYPE,
         FemapFile(2).substr(0, FemapFile(2).rfind("1,2,4,3")),
         "Block 404 not ended, the file is incomplete, line= 22, filename= ",
         "; 4 nodes, 1 element and 0 result vectors opened", 1},
        // a node line the file ends in, before its line end, may have lost
        // digits of its coordinates: it is left out with its element
        {"FEMAP, cut inside the second element's node line", kFemap, VDM_FEMAPLIB_TYPE,
         FemapFile(2).substr(0, FemapFile(2).rfind("1,2,4,3") + 5),
         "Block 404 not ended, the file is incomplete, line= 22, filename= ",
         "; 4 nodes, 1 element and 0 result vectors opened", 1},
        {"PATRAN, whole", kPatran, 20, PatranFile(), "", "", -1},
        {"PATRAN, without the last line end", kPatran, 20, Bare(PatranFile()), "", "", -1},
    };
    Model whole[2];
    int k = 0;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        const std::string path = dir.Path(std::to_string(k++) + ".txt");
        std::ofstream(path, std::ios::binary) << r.text;
        const Model m = Read(r.lib, path, r.type);
        EXPECT_EQ(m.err, 0) << m.report;
        EXPECT_EQ(m.report, r.report.empty() ? "" : r.report + path + r.after);
        Model& first = whole[&r.lib == &kFemap ? 0 : 1];
        if (first.err < 0)
        {
            first = m;
            EXPECT_GT(m.elements, 0);
            continue;
        }
        EXPECT_EQ(m.nodes, first.nodes);
        EXPECT_EQ(m.xyz, first.xyz);
        if (r.elements < 0)
        {
            EXPECT_EQ(m.elements, first.elements);
            EXPECT_EQ(m.connectivity, first.connectivity);
            continue;
        }
        // the elements before the cut, as the whole file has them
        ASSERT_EQ(m.elements, r.elements);
        EXPECT_EQ(m.connectivity,
                  std::vector<int>(first.connectivity.begin(),
                                   first.connectivity.begin() + (long)m.connectivity.size()));
        EXPECT_EQ(m.connectivity.size(), (size_t)(1 + 4) * (size_t)r.elements);
    }
}
} // namespace test_vdm_lastline
