// What the program shows of a file is what the kit reads of it: the program
// opens files no one here wrote (Gmsh decks, a solver's results file) from a
// command file, writes the database as text XJF, and the export holds the
// kit's nodes, elements, element sets and per-node values.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include "vdm_abafil.h"
#include "vdm_anslib.h"
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_nasfil.h"
#include "vdm_sdrclib.h"
#include "vis_connect.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_reader_counts
{
// Counts of a text XJF file: lines of the node and element blocks, element
// block names, sets with their item totals, and per-node result values.
struct XjfCounts
{
    int nodes = 0, elements = 0, sets = 0, setItems = 0;
    std::vector<std::string> partNames;
    // value lines of each result block by what it is given per
    std::vector<int> perNode, perElement, perElementNode;
};

// Reads the file in one pass, with the current block's head and the list being filled as its only
// state. A file that cannot be opened gives all counts zero, which the test's comparison with the
// kit's nonzero node count then catches.
XjfCounts CountXjf(const std::string& path)
{
    XjfCounts c;
    std::ifstream in(path);
    std::string line, block;
    std::vector<int>* values = nullptr;
    while (std::getline(in, line))
    {
        if (line.empty())
        {
            block.clear();
            continue;
        }
        if (line[0] == '*')
        {
            // Drops the block's number, so "*ELEMENTS 2" is kept as "*ELEMENTS" and the blocks of
            // one kind add up. A head without a blank is kept whole.
            block = line.substr(0, line.find(' '));
            if (block == "*SET")
                c.sets++;
            // Until this block names what its values are given per, its value lines are not
            // counted.
            values = nullptr;
            continue;
        }
        if (line[0] == '%')
        {
            if (block == "*ELEMENTS" && line.rfind("%NAME ", 0) == 0)
                c.partNames.push_back(line.substr(6));
            // 17 is the length of the keyword with its blank, so "%TOTAL_NUM_ITEMS 5" adds 5.
            if (block == "*SET" && line.rfind("%TOTAL_NUM_ITEMS ", 0) == 0)
                c.setItems += std::stoi(line.substr(17));
            if (block == "*RESULTS")
            {
                // The blank that ends each keyword matters: without it "%PER_ELEMENT" would also
                // match the "%PER_ELEMENT_NODE" lines.
                std::vector<int>* by = line.rfind("%PER_NODE ", 0) == 0      ? &c.perNode
                                       : line.rfind("%PER_ELEMENT ", 0) == 0 ? &c.perElement
                                       : line.rfind("%PER_ELEMENT_NODE ", 0) == 0
                                           ? &c.perElementNode
                                           : nullptr;
                if (by)
                {
                    by->push_back(0);
                    // Points at the list, not at its last count, so it stays valid when a later
                    // push_back moves the counts.
                    values = by;
                }
            }
            continue;
        }
        // Each line that is neither blank, head nor keyword counts as one item, so this relies on
        // the export writing one node, element or value row per line.
        if (block == "*NODES")
            c.nodes++;
        else if (block == "*ELEMENTS")
            c.elements++;
        else if (block == "*RESULTS" && values)
            values->back()++;
    }
    return c;
}

// What the kit reads of the same file.
struct KitCounts
{
    int err = -1, nodes = 0, elements = 0, sets = 0;
    int64_t setItems = 0, elementNodes = 0;
};

// Picks the reader by the extension given, with the ANSYS one for whatever is not inp, bdf or unv.
// If the open fails, only err is set and the counts stay zero.
KitCounts CountKit(const std::string& path, const std::string& ext)
{
    KitCounts k;
    vdm_DataFun* df = vdm_DataFunBegin();
    // Holds whichever reader is made, with the End call that fits its type. It is released on
    // return, so the reader outlives df, which is ended before that.
    std::shared_ptr<void> lib;
    int type = 0;
    if (ext == "inp")
    {
        vdm_ABAFil* p = vdm_ABAFilBegin();
        vdm_ABAFilDataFun(p, df);
        lib.reset(p, [](void* q) { vdm_ABAFilEnd((vdm_ABAFil*)q); });
        type = VDM_ABAFIL_TYPE;
    }
    else if (ext == "bdf")
    {
        vdm_NASFil* p = vdm_NASFilBegin();
        vdm_NASFilDataFun(p, df);
        lib.reset(p, [](void* q) { vdm_NASFilEnd((vdm_NASFil*)q); });
        type = VDM_NASFIL_TYPE;
    }
    else if (ext == "unv")
    {
        vdm_SDRCLib* p = vdm_SDRCLibBegin();
        vdm_SDRCLibDataFun(p, df);
        lib.reset(p, [](void* q) { vdm_SDRCLibEnd((vdm_SDRCLib*)q); });
        type = VDM_SDRCLIB_TYPE;
    }
    else
    {
        vdm_ANSLib* p = vdm_ANSLibBegin();
        vdm_ANSLibDataFun(p, df);
        lib.reset(p, [](void* q) { vdm_ANSLibEnd((vdm_ANSLib*)q); });
        type = VDM_ANSLIB_TYPE;
    }
    vdm_DataFunOpen(df, 0, path.c_str(), type);
    k.err = vdm_DataFunError(df);
    if (k.err == 0)
    {
        vis_Connect* c = nullptr;
        vdm_DataFunGetConnect(df, &c);
        if (c)
        {
            vis_ConnectInq(c, &k.nodes, &k.elements);
            vis_ConnectLngElemNode(c, &k.elementNodes);
        }
        vdm_Library* l = nullptr;
        vdm_DataFunGetLibrary(df, &l);
        int idx[256], n = 0;
        // The pattern takes the datasets whose names begin with "SET.ELEM.T:", one per element
        // set; idx has room for 256 of them.
        vdm_LibrarySearchDataset(l, "SET.ELEM.T:*", 256, idx, &n);
        k.sets = n;
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, dtype = 0;
            vdm_DataFunInqDataset(df, idx[i], name, &lrec, &nrow, &ncol, &dtype);
            // A set's dataset length is taken as its number of items, to be held against the
            // export's %TOTAL_NUM_ITEMS.
            k.setItems += lrec;
        }
        vdm_DataFunClose(df);
    }
    vdm_DataFunEnd(df);
    return k;
}

TEST(ProgramReaderCounts, TextXjfExportHoldsWhatTheKitReads)
{
    const struct
    {
        const char* file;
        const char* ext;
        int partNames; // element blocks the engine makes (one per part)
        bool results;  // the file holds results
    } files[] = {
        {"gmsh-order2/tet10.inp", "inp", 1, false},
        {"gmsh-order2/hex20.inp", "inp", 1, false},
        {"gmsh-order2/wedge15.bdf", "bdf", 1, false},
        {"gmsh-order2/quad8.unv", "unv", 1, false},
        {"gmsh-order2/tri6.unv", "unv", 1, false},
        {"ansys/beam44.rst", "rst", 1, true},
        // Gmsh's default second order: 27-node bricks, 9-node quadrilaterals.
        {"gmsh-order2/hex27.inp", "inp", 1, false},
        {"gmsh-order2/quad9.inp", "inp", 1, false},
    };
    corvex_test::TempFolder folder("readercounts");
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        const std::string path = corvex_test::DataPath(f.file);
        const KitCounts kit = CountKit(path, f.ext);
        // An ASSERT ends the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(kit.err, 0);
        ASSERT_GT(kit.nodes, 0);
        const std::string xjf = folder.Path("model.xjf");
        // All rows export to the same path, so the previous row's file must go or it could be
        // counted for this one.
        std::remove(xjf.c_str());
        const std::string commands = folder.Path("counts.pxc");
        // The stream is a temporary, closed at the end of this statement, so the commands are on
        // disk before the program starts. The case is given the file name alone, "tet10.inp" for
        // the first row.
        std::ofstream(commands) << "exitonerror on\nproject new\ndatabase add \"" << path
                                << "\"\ncase database \"" << path.substr(path.rfind('/') + 1)
                                << "\"\nexport datamodelxjf \"" << xjf << "\", 1, asc\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(commands)});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const XjfCounts x = CountXjf(xjf);
        EXPECT_EQ(x.nodes, kit.nodes) << run.output;
        EXPECT_EQ(x.elements, kit.elements);
        EXPECT_EQ(x.sets, kit.sets);
        EXPECT_EQ(x.setItems, kit.setItems);
        EXPECT_EQ((int)x.partNames.size(), f.partNames);
        // Only per-node blocks decide whether results are there. The loops below check each block
        // on its own, and pass without a check where a kind is absent.
        EXPECT_EQ(!x.perNode.empty(), f.results);
        for (int n : x.perNode)
            EXPECT_EQ(n, kit.nodes);
        for (int n : x.perElement)
            EXPECT_EQ(n, kit.elements);
        for (int n : x.perElementNode)
            EXPECT_EQ(n, kit.elementNodes);
    }
}
} // namespace test_program_reader_counts
