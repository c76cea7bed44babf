// The universal file reader on real files from other tools and on small
// files written here: the mesh, inverted solids, systems, units, property
// tables, groups, result datasets and their values, in both forms.
#include "vdm_sdrclib.h"
#include "vdm_sdrclib_impl.h"

#include "corvex_test_env.h"
#include "dataset_bounds.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_lcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_units.h"
#include "vis_uprop.h"
#include "vis_idtran.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_sdrclib
{
// One list for the whole test program. Each Lib empties it on construction, so where a test makes
// several readers, errors of an earlier one must be checked before the next is constructed.
std::vector<std::string> g_errors;

// Stores an error as name|code|message on one line. Tests search for parts of it: "|Read" finds a
// message that begins with Read, and a full prefix pins down the function and the code too.
void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

std::string dataPath(const char* name)
{
    return corvex_test::DataPath((std::string("unv/") + name).c_str());
}

// Read in binary mode, so line ends arrive exactly as they stand in the file.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/* text datasets: an opening and a closing delimiter around the records */
struct Unv
{
    // The text built so far. Tests may append another model's text to it or cut it short to get a
    // damaged file.
    std::string s;
    // Starts a dataset with the delimiter line and the dataset number in six columns. Every open
    // needs a close, unless a test wants a file that ends too early. The builder methods return
    // the object itself, so calls can be chained.
    Unv& open(int n)
    {
        char t[32];
        snprintf(t, sizeof t, "    -1\n%6d\n", n);
        s += t;
        return *this;
    }
    Unv& close()
    {
        s += "    -1\n";
        return *this;
    }
    // Adds the text as it is. The reader takes fixed columns from many records, so the blanks in
    // the literals passed here are part of the data.
    Unv& line(const std::string& l)
    {
        s += l + "\n";
        return *this;
    }
    // Puts all values on one line in fields of ten columns. Where a record format limits the
    // fields per line, the caller has to split the values.
    Unv& ints(std::initializer_list<int> v)
    {
        std::string l;
        char t[16];
        for (int x : v)
        {
            snprintf(t, sizeof t, "%10d", x);
            l += t;
        }
        return line(l);
    }
    // Width 25 writes coordinates with 16 decimals, as node records need them. Any other width
    // gives fields of 13 columns with 5 decimals, the form used in result records.
    Unv& reals(std::initializer_list<double> v, int width = 25)
    {
        std::string l;
        char t[40];
        for (double x : v)
        {
            if (width == 25)
                snprintf(t, sizeof t, "%25.16E", x);
            else
                snprintf(t, sizeof t, "%13.5E", x);
            l += t;
        }
        return line(l);
    }
    /* 2411 nodes: label, coordinates */
    Unv& nodes(const std::vector<std::array<double, 4>>& ns)
    {
        open(2411);
        for (const auto& n : ns)
        {
            // The label travels as a double in the same array as the coordinates and is cast back
            // here. A node takes two lines: one with its label and attributes, one with x, y and
            // z.
            ints({(int)n[0], 1, 1, 11});
            reals({n[1], n[2], n[3]});
        }
        return close();
    }
    /* 2412 elements: label, descriptor, node labels */
    Unv& elements(const std::vector<std::pair<std::array<int, 2>, std::vector<int>>>& es)
    {
        open(2412);
        for (const auto& e : es)
        {
            int desc = e.first[1];
            // The constant 1 after the descriptor is the property table number, so a table
            // numbered 1 applies to each element made here. The last field gives the count of node
            // labels that follow.
            ints({e.first[0], desc, 1, 1, 7, (int)e.second.size()});
            // Beam-like descriptors carry one more record between the element line and its nodes.
            // Without it the reader would take the node labels for that record.
            if (desc == 11 || (desc >= 21 && desc <= 25) || desc == 31 || desc == 32)
                ints({0, 0, 0});
            std::string l;
            char t[16];
            for (size_t k = 0; k < e.second.size(); k++)
            {
                snprintf(t, sizeof t, "%10d", e.second[k]);
                l += t;
                // Eight labels fill a line, and the last line may be shorter. A ten-node element
                // therefore gives a line of 8 and a line of 2, and the line buffer is emptied
                // after each.
                if (k % 8 == 7 || k + 1 == e.second.size())
                {
                    line(l);
                    l.clear();
                }
            }
        }
        return close();
    }
    /* a 2414 header up to the data records */
    Unv& header2414(int label, const std::string& name, int location, const std::string& id2,
                    const std::string& id5, std::initializer_list<int> kinds,
                    std::initializer_list<int> ip, std::initializer_list<double> rp)
    {
        // Writes the header only and leaves the dataset open: the caller adds the data records and
        // then calls close. The first, third and fourth ID lines are fixed to NONE, while the
        // second and fifth can be chosen.
        open(2414);
        ints({label});
        line(name);
        ints({location});
        line("NONE");
        line(id2);
        line("NONE");
        line("NONE");
        line(id5);
        ints(kinds);
        std::vector<int> i(ip);
        // Short lists are padded with zeros, because the header always has 10 integers on two
        // lines (8 and 2) and 12 reals on two lines of 6. The caller names only the leading values
        // that matter.
        i.resize(10, 0);
        ints({i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7]});
        ints({i[8], i[9]});
        std::vector<double> r(rp);
        r.resize(12, 0.0);
        reals({r[0], r[1], r[2], r[3], r[4], r[5]}, 13);
        reals({r[6], r[7], r[8], r[9], r[10], r[11]}, 13);
        return *this;
    }
};

/* a unit cube: nodes 1..8 and one brick on them in the order given */
Unv cubeWith(std::initializer_list<int> brick)
{
    Unv u;
    u.nodes({{1, 0, 0, 0},
             {2, 1, 0, 0},
             {3, 1, 1, 0},
             {4, 0, 1, 0},
             {5, 0, 0, 1},
             {6, 1, 0, 1},
             {7, 1, 1, 1},
             {8, 0, 1, 1}});
    // Descriptor 115 is a solid with eight nodes; its single element has label 1. Nodes 1 to 4 lie
    // at z = 0 and nodes 5 to 8 straight above them at z = 1.
    u.elements({{{1, 115}, std::vector<int>(brick)}});
    return u;
}

Unv cube()
{
    return cubeWith({1, 2, 3, 4, 5, 6, 7, 8});
}

/* the same brick with its top and bottom faces swapped */
Unv insideOutCube()
{
    return cubeWith({5, 6, 7, 8, 1, 2, 3, 4});
}

// A reader with its own temporary folder, with errors caught for as long as it lives. Several may
// exist in one test: each saves the handler it found, and since locals are destroyed in reverse
// order the handler from before the test is back at the end.
struct Lib
{
    vdm_SDRCLib* p = vdm_SDRCLibBegin();
    corvex_test::TempFolder dir{"sdrclib"};
    vut_ErrorHandler previous = nullptr;
    Lib()
    {
        vut_getErrorHandler(&previous);
        g_errors.clear();
        vut_setErrorHandler(captureError);
    }
    ~Lib()
    {
        // frame.type is nonzero while a file is open, and a failed open leaves it set as well, so
        // both cases need the close. Closing a reader that is not open would be reported as an
        // error.
        if (p->frame.type)
            vdm_SDRCLibClose(p);
        vdm_SDRCLibEnd(p);
        vut_setErrorHandler(previous);
    }
    // Returns the code without clearing it, unlike vdm_ReadFrame_Error. A test that has already
    // provoked errors on this reader must clear them before it relies on a 0 from here.
    int openPath(const std::string& path)
    {
        vdm_SDRCLibOpen(p, 0, path.c_str(), VDM_SDRCLIB_TYPE);
        return p->frame.ierr;
    }
    int openText(const std::string& text, const char* name = "t.unv")
    {
        std::string path = dir.Path(name);
        // The temporary stream closes at the end of the statement, so the text is complete on disk
        // when the reader opens it. Binary mode keeps the bytes as given, which the binary form
        // depends on.
        std::ofstream(path, std::ios::binary) << text;
        return openPath(path);
    }
    vis_Connect* mesh() { return p->frame.connect; }
    // Searches by pattern with room for one hit, and returns its index, or -1 if nothing matches.
    // Unlike result, it also finds model datasets.
    int find(const std::string& pattern)
    {
        int idst = -1, count = 0;
        vdm_LibrarySearchDataset(p->frame.library, pattern.c_str(), 1, &idst, &count);
        return count ? idst : -1;
    }
    // Position i in the list is dataset index i, which result and several tests rely on. It runs
    // up to frame.numdataset; the append tests ask the library for its count instead.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < p->frame.numdataset; i++)
        {
            char name[VDM_NAME_MAX];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_LibraryInqDataset(p->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    std::string namesText()
    {
        std::string t;
        for (const std::string& n : names())
            t += n + " ";
        return t;
    }
    /* the first result dataset whose name begins with prefix */
    int result(const std::string& prefix)
    {
        // Only datasets with an object count as results here; in this reader the object describes
        // where the values lie in the file. The match is on the beginning of the name, so a short
        // prefix such as "D" takes the first result that starts with it.
        std::vector<std::string> n = names();
        for (size_t i = 0; i < n.size(); i++)
            if (n[i].compare(0, prefix.size(), prefix) == 0)
            {
                void* obj = nullptr;
                vdm_LibraryGetObject(p->frame.library, (int)i, &obj);
                if (obj)
                    return (int)i;
            }
        return -1;
    }
    std::vector<float> values(int idst)
    {
        char name[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(p->frame.library, idst, name, &lrec, &nrow, &ncol, &type);
        // lrec counts values, and a complex value takes two floats, so the buffer doubles for that
        // type. The -99 shows any entry the read leaves alone. It suits only datasets read as
        // floats; integer and double datasets are read by the tests into buffers of their own.
        int words = type == SYS_COMPLEX ? 2 : 1;
        std::vector<float> v((size_t)(lrec * words), -99.0f);
        vdm_SDRCLibReadDataset(p, idst, v.data());
        return v;
    }
    std::string att(int idst, const char* name)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        int idx = -1, n = 0;
        vdm_DatasetSearchAttribute(d, name, 1, &idx, &n);
        if (!n)
            return "<none>";
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx, &a);
        char text[300] = {0};
        char aname[VDM_NAME_MAX];
        int len = 0, type = 0;
        vdm_AttributeInq(a, aname, &len, &type);
        // Type 3 is text and is returned as it is. Any other attribute is read as a single float
        // and printed with %g, so a frequency of 12.5 compares as "12.5" and a mass of 1 as "1".
        if (type == 3)
        {
            vdm_AttributeValue(a, text);
            return text;
        }
        float f = 0;
        vdm_AttributeValue(a, &f);
        char t[40];
        snprintf(t, sizeof t, "%g", f);
        return t;
    }
    // Gives node indices into the mesh, counted from 1, not the labels of the file. The two agree
    // only when the nodes were written with labels 1, 2, 3 and so on.
    std::vector<int> elemNodes(int index)
    {
        int n = 0;
        int ix[64];
        vis_ConnectElemNode(mesh(), index, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    // Passes on the shape and the first two size values and drops the third.
    void topology(int index, int* shape, int* maxi, int* maxj)
    {
        int maxk = 0;
        vis_ConnectTopology(mesh(), index, shape, maxi, maxj, &maxk);
    }
    /* index of the node or element (enttype 1 or 4) with a label, 0 none */
    int indexOf(int enttype, int label)
    {
        int n = enttype == 1 ? p->frame.numnp : p->frame.numel;
        // Walks all nodes or elements and asks for the label of each, association 10. Indices
        // start at 1, which leaves 0 free to mean that no entity has the label.
        for (int i = 1; i <= n; i++)
        {
            int l = 0;
            if (enttype == 1)
                vis_ConnectNodeAssoc(mesh(), 10, 1, &i, &l);
            else
                vis_ConnectElemAssoc(mesh(), 10, 1, &i, &l);
            if (l == label)
                return i;
        }
        return 0;
    }
    // Searches all errors since the list was last emptied, not just the last one, so an earlier
    // report can satisfy it as well.
    bool errorWith(const std::string& text)
    {
        for (const std::string& e : g_errors)
            if (e.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// ---------------------------------------------------------------- real files

TEST(SDRCLib, HeatEngineHousingMeshAndTemperature)
{
    Lib lib;
    ASSERT_EQ(lib.openPath(dataPath("heat_engine_housing.uff")), 0);
    EXPECT_EQ(lib.p->frame.numnp, 10);
    EXPECT_EQ(lib.p->frame.numel, 8);
    double x[1][3];
    int one = 1;
    vis_ConnectCoordsdv(lib.mesh(), 1, &one, x);
    EXPECT_NEAR(x[0][0], -171.1755676, 1e-6);
    EXPECT_NEAR(x[0][1], 103.6403427, 1e-6);
    EXPECT_NEAR(x[0][2], 138.4829102, 1e-6);
    int shape = 0, maxi = 0, maxj = 0;
    lib.topology(1, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 4);
    std::vector<int> n = lib.elemNodes(1);
    // Only the set of nodes is checked. Sorting makes the test independent of the order in which
    // the reader holds the corners.
    std::sort(n.begin(), n.end());
    EXPECT_EQ(n, (std::vector<int>{1, 3, 6, 7}));
    lib.topology(5, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 2); // descriptor 91, a thin shell triangle
    int t = lib.result("TEMP");
    ASSERT_GE(t, 0) << lib.namesText();
    std::vector<float> v = lib.values(t);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_NEAR(v[0], 24.9968f, 1e-4f);
    // The name TEMP is the reader's own; the text from the file survives as the Title attribute.
    EXPECT_EQ(lib.att(t, "Title"), "Temperature");
    EXPECT_EQ(lib.att(t, "DataSource"), "5");
    // units 5 with the temperature offset of kelvin
    vis_Units* u = lib.p->st->units;
    ASSERT_NE(u, nullptr);
    int length = 0, mass = 0, temp = 0;
    vis_UnitsGetBase(u, 1, &length);
    vis_UnitsGetBase(u, 2, &mass);
    vis_UnitsGetBase(u, 4, &temp);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(mass, 101); // length and force factors both 1000: kilograms
    EXPECT_EQ(temp, 302);
}

TEST(SDRCLib, RealMeshesCountAsTheIndependentReader)
{
    struct C
    {
        const char* file;
        int nodes, elems;
        // Indexed by shape number. The entries of a row add up to its element count: 48 + 144 +
        // 149 = 341 for the first file.
        int byShape[8];
    } cases[] = {
        {"groups_test.uff", 74, 341, {0, 48, 144, 0, 149, 0, 0, 0}},
        {"mesh_test_uff2412_mixed.uff", 5, 5, {0, 0, 4, 1, 0, 0, 0, 0}},
        {"mesh_Oros-modal_uff15_uff2412.uff", 96, 72, {0, 0, 0, 72, 0, 0, 0, 0}},
        {"gmsh-lbracket.unv", 90, 54, {0, 0, 0, 18, 0, 0, 0, 36}},
        {"gmsh-cylinder.unv", 199, 951, {0, 0, 330, 0, 621, 0, 0, 0}},
        {"gmsh-tet10-groups.unv", 63, 36, {0, 0, 12, 0, 24, 0, 0, 0}},
    };
    for (const C& c : cases)
    {
        Lib lib;
        ASSERT_EQ(lib.openPath(dataPath(c.file)), 0) << c.file;
        EXPECT_EQ(lib.p->frame.numnp, c.nodes) << c.file;
        EXPECT_EQ(lib.p->frame.numel, c.elems) << c.file;
        int count[8] = {0};
        for (int e = 1; e <= lib.p->frame.numel; e++)
        {
            int shape = 0, maxi = 0, maxj = 0;
            lib.topology(e, &shape, &maxi, &maxj);
            // A shape number outside the table is not counted, but it still shows up, because the
            // counts then fall short of the expected row.
            if (shape >= 0 && shape < 8)
                count[shape]++;
        }
        for (int s = 0; s < 8; s++)
            EXPECT_EQ(count[s], c.byShape[s]) << c.file << " shape " << s;
    }
}

TEST(SDRCLib, GroupsOfARealFile)
{
    Lib lib;
    ASSERT_EQ(lib.openPath(dataPath("groups_test.uff")), 0);
    int nodegroups = 0, elemgroups = 0;
    vsy_HashTableCount(lib.p->st->nodegroups, &nodegroups);
    vsy_HashTableCount(lib.p->st->elemgroups, &elemgroups);
    EXPECT_EQ(lib.p->st->groups.size(), 3u);
    // A group can land in the node table, the element table or both, so three groups mean at least
    // three entries in total.
    EXPECT_GE(nodegroups + elemgroups, 3);
    // element 49 is a triangle on nodes 6, 8, 17
    int e49 = lib.indexOf(4, 49);
    ASSERT_GT(e49, 0);
    int shape = 0, maxi = 0, maxj = 0;
    lib.topology(e49, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 2);
    std::vector<int> n = lib.elemNodes(e49);
    std::vector<int> labels;
    // The connectivity holds indices, so each is turned back into its label before the comparison
    // with the labels in the file.
    for (int ix : n)
    {
        int l = 0;
        vis_ConnectNodeAssoc(lib.mesh(), 10, 1, &ix, &l);
        labels.push_back(l);
    }
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<int>{6, 8, 17}));
}

TEST(SDRCLib, PhysicalGroupsOfGmshFiles)
{
    // Group numbers are the keys of the table of element groups. The counts given for each file
    // add up to all its elements, such as 621 + 330 = 951, so every element belongs to one of the
    // groups.
    struct C
    {
        const char* file;
        int group;
        const char* name;
        int elems;
    } cases[] = {
        {"gmsh-lbracket.unv", 1, "bracket", 36},
        {"gmsh-lbracket.unv", 2, "fixed", 18},
        {"gmsh-cylinder.unv", 1, "cylinder", 621},
        {"gmsh-cylinder.unv", 2, "skin", 330},
        // second order, four groups: the groups follow ten-node records
        {"gmsh-tet10-groups.unv", 1, "bottom", 4},
        {"gmsh-tet10-groups.unv", 2, "top", 4},
        {"gmsh-tet10-groups.unv", 3, "side", 4},
        {"gmsh-tet10-groups.unv", 4, "solid", 24},
    };
    for (const C& c : cases)
    {
        Lib lib;
        ASSERT_EQ(lib.openPath(dataPath(c.file)), 0) << c.file;
        void* v = nullptr;
        vsy_HashTableLookup(lib.p->st->elemgroups, c.group, &v);
        ASSERT_NE(v, nullptr) << c.file << " " << c.name;
        char name[84] = {0};
        vis_IdTranGetName((vis_IdTran*)v, name);
        EXPECT_STREQ(name, c.name);
        int n = 0;
        vis_IdTranInq((vis_IdTran*)v, &n);
        EXPECT_EQ(n, c.elems) << c.name;
        // a mesher's solids are not inside out
        int inverted = 0;
        // Sums over all elements, the surface ones included; a single element taken as inverted
        // would make the total nonzero.
        for (int e = 1; e <= lib.p->frame.numel; e++)
            inverted += vdm_SDRCLibInverted(lib.p, e);
        EXPECT_EQ(inverted, 0) << c.file;
    }
}

// gmsh saving groups of nodes writes a group's node entries first and starts
// its element entries on a line of their own after an odd count of nodes
TEST(SDRCLib, GmshGroupsOfNodesAndElementsOfASecondOrderMesh)
{
    Lib lib;
    ASSERT_EQ(lib.openPath(dataPath("gmsh-tet10-groups.unv")), 0);
    const struct
    {
        int group, nodes, elems;
    } groups[] = {{1, 13, 4}, {2, 13, 4}, {3, 13, 4}, {4, 63, 24}};
    for (const auto& g : groups)
    {
        void* n = nullptr;
        void* e = nullptr;
        // A group of nodes and elements is split: both parts are stored under the same number, one
        // in each table. Group 4 holds all 63 nodes and the 24 solids of the mesh.
        vsy_HashTableLookup(lib.p->st->nodegroups, g.group, &n);
        vsy_HashTableLookup(lib.p->st->elemgroups, g.group, &e);
        ASSERT_NE(n, nullptr) << g.group;
        ASSERT_NE(e, nullptr) << g.group;
        int nn = 0, ne = 0;
        vis_IdTranInq((vis_IdTran*)n, &nn);
        vis_IdTranInq((vis_IdTran*)e, &ne);
        EXPECT_EQ(nn, g.nodes) << g.group;
        EXPECT_EQ(ne, g.elems) << g.group;
    }
}

TEST(SDRCLib, ModalDataOnARealMesh)
{
    // the modal dataset alone has no mesh
    {
        Lib lib;
        EXPECT_NE(lib.openPath(dataPath("uff55_translation_rotation.uff")), 0);
        EXPECT_TRUE(lib.errorWith("No nodes or elements defined"));
    }
    // behind the 96-node mesh of another real file its values are read
    Lib lib;
    // A universal file is a plain sequence of delimited datasets, so two files joined end to end
    // make one valid file, with the mesh ahead of the results that need it.
    std::string text = readAll(dataPath("mesh_Oros-modal_uff15_uff2412.uff")) +
                       readAll(dataPath("uff55_translation_rotation.uff"));
    ASSERT_EQ(lib.openText(text), 0);
    int d = lib.result("D");
    ASSERT_GE(d, 0) << lib.namesText();
    EXPECT_NEAR(std::stof(lib.att(d, "Frequency")), 97.013f, 1e-3f);
    std::vector<float> v = lib.values(d);
    // Six values for each of the 96 nodes, stored node after node. The values of the node with
    // index n start at (n - 1) * 6.
    ASSERT_EQ(v.size(), 96u * 6u);
    // node 1 is not the first node of the mesh
    int n1 = lib.indexOf(1, 1);
    // The node with label 1 must not be at index 1; otherwise a reader that filled values in file
    // order would pass the check below too.
    ASSERT_GT(n1, 1);
    const float first[6] = {0.053569f, 0.020271f, 0.0046623f, 0, 0, 0};
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(v[(size_t)(n1 - 1) * 6 + k], first[k], 1e-6f) << k;
}

// ------------------------------------------------------------------- meshes

TEST(SDRCLib, BrickInFileOrderAndInvertedBrickMirrored)
{
    Lib lib;
    ASSERT_EQ(lib.openText(cube().s), 0);
    // A brick that is the right way round keeps the node order of the file.
    EXPECT_EQ(lib.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(vdm_SDRCLibInverted(lib.p, 1), 0);

    Lib inside;
    Unv u = insideOutCube();
    ASSERT_EQ(inside.openText(u.s), 0);
    // The file gives 5 6 7 8 1 2 3 4. The reader swaps the two faces, and the mesh holds 1 to 8
    // again.
    EXPECT_EQ(inside.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The flag must outlive the swap: values given per element node still come in file order and
    // have to be moved in the same way when they are read.
    EXPECT_EQ(vdm_SDRCLibInverted(inside.p, 1), 1);
}

TEST(SDRCLib, ElementForms)
{
    Unv u;
    u.nodes({{1, 0, 0, 0},
             {2, 1, 0, 0},
             {3, 0, 1, 0},
             {4, 0, 0, 1},
             {5, 0.5, 0, 0},
             {6, 0.5, 0.5, 0},
             {7, 0, 0.5, 0},
             {8, 0, 0, 0.5},
             {9, 0.5, 0, 0.5},
             {10, 0, 0.5, 0.5}});
    // The first element lists ten nodes with a 0 in second place, a midside node that is absent.
    // The beam after it has label 0 as its second node, and the fourth element has one node only.
    u.elements({{{1, 118}, {1, 0, 2, 6, 3, 7, 8, 9, 10, 4}},
                {{2, 21}, {5, 0}},
                {{3, 11}, {1, 2}},
                {{4, 138}, {3}}});
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int shape = 0, maxi = 0, maxj = 0;
    lib.topology(1, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 4);
    EXPECT_EQ(maxi, 3);
    // Nine nodes remain after the absent one is dropped, and the bit 0x10000 in maxj goes with
    // this incomplete element.
    EXPECT_EQ(lib.elemNodes(1).size(), 9u);
    EXPECT_NE(maxj & 0x10000, 0) << std::hex << maxj;
    lib.topology(2, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 0);
    // The beam whose second node is 0 is kept as an element on a single node instead of being
    // refused.
    EXPECT_EQ(lib.elemNodes(2).size(), 1u);
    int feature = 0, ix = 3;
    vis_ConnectElemAssoc(lib.mesh(), 0, 1, &ix, &feature);
    EXPECT_EQ(feature, 5);
    ix = 4;
    vis_ConnectElemAssoc(lib.mesh(), 0, 1, &ix, &feature);
    EXPECT_EQ(feature, 9);
    lib.topology(4, &shape, &maxi, &maxj);
    EXPECT_EQ(shape, 0);
    EXPECT_EQ(lib.elemNodes(4).size(), 1u);
}

TEST(SDRCLib, NodeLabelZeroTakesTheIndex)
{
    Unv u;
    // The second node has label 0 and so takes its index, 2, as its label. The element can then
    // name it as 2, and its nodes 5, 2, 7 resolve to the indices 1, 2, 3.
    u.nodes({{5, 0, 0, 0}, {0, 1, 0, 0}, {7, 0, 1, 0}});
    u.elements({{{0, 41}, {5, 2, 7}}});
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    EXPECT_EQ(lib.indexOf(1, 2), 2); // the second node, label 0
    EXPECT_EQ(lib.indexOf(4, 1), 1); // the first element, label 0
    EXPECT_EQ(lib.elemNodes(1), (std::vector<int>{1, 2, 3}));
}

TEST(SDRCLib, HeaderDatasetFillsTheModelText)
{
    Unv u;
    // The lines of this dataset are known by position alone, so every one must be present. The
    // first is the model file, the sixth the writing program, and the seventh holds date, time,
    // release and version together.
    u.open(151).line("bracket.mf1").line("a bracket").line("creator").line("x").line("y");
    u.line("   writer 2.0   ").line(" 24-Feb-23  22:10:15   12    3").line("more").close();
    u.s += cube().s;
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    EXPECT_STREQ(lib.p->modelfile, "bracket.mf1");
    // The blanks around the program name in the file are gone.
    EXPECT_STREQ(lib.p->program, "writer 2.0");
    EXPECT_STREQ(lib.p->date, "24-Feb-23");
    EXPECT_STREQ(lib.p->time, "22:10:15");
    EXPECT_EQ(lib.p->releasenum, 12);
    EXPECT_EQ(lib.p->versionnum, 3);
    int idst = lib.find("PARAMETER.HOL.T");
    ASSERT_GE(idst, 0);
    // Filled with x, so that each comparison below also proves that the reader wrote the closing
    // zero of the text. The texts stand at fixed offsets in one buffer: 0, 80 and 128.
    std::vector<char> t(200, 'x');
    vdm_SDRCLibReadDataset(lib.p, idst, t.data());
    EXPECT_STREQ(t.data(), "bracket.mf1");
    EXPECT_STREQ(t.data() + 80, "writer 2.0");
    EXPECT_STREQ(t.data() + 128, "24-Feb-23");
}

TEST(SDRCLib, PlaneStressMakesTheModelPlanar)
{
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}});
    u.elements({{{1, 41}, {1, 2, 3}}});
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    // Nothing in the file states the dimension. It follows from the elements: the only one is a
    // plane stress triangle, so the model counts as two-dimensional.
    EXPECT_EQ(lib.p->dimension, 2);
    EXPECT_EQ(lib.p->planar, 2);
    int kind = 0, ix = 1;
    vis_ConnectElemAssoc(lib.mesh(), 25, 1, &ix, &kind);
    EXPECT_EQ(kind, 2);
    int idst = lib.find("PARAMETER.INT.T");
    ASSERT_GE(idst, 0);
    std::vector<int> w(200, -1);
    vdm_SDRCLibReadDataset(lib.p, idst, w.data());
    // The block begins with the count of nodes, 3, and of elements, 1.
    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(w[2], 2);
    EXPECT_EQ(w[13], 14);
}

TEST(SDRCLib, RefusalsOfBadFiles)
{
    struct C
    {
        const char* what;
        std::string text;
        const char* error;
    };
    // A second set of nodes straight after the mesh is refused. The same thing after the results
    // is only skipped, as a later test shows.
    Unv twoNodeSets = cube();
    twoNodeSets.nodes({{9, 0, 0, 0}});
    Unv undefined;
    undefined.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}});
    // The element names node 3, but only the labels 1 and 2 exist.
    undefined.elements({{{1, 11}, {1, 3}}});
    Unv desc200;
    desc200.nodes({{1, 0, 0, 0}});
    desc200.elements({{{1, 200}, {1}}});
    Unv truncated = cube();
    // The last delimiter takes 7 bytes and the line of eight node labels 81. Cutting 60 bytes
    // removes the delimiter and 53 bytes of that line, so the file ends in the middle of the third
    // label.
    truncated.s.resize(truncated.s.size() - 60);
    Unv badGroup = cube();
    // The group header stops after three integers where the reader needs eight, the last of them
    // being the count of entries.
    badGroup.open(2467).ints({1, 0, 0}).close();
    const std::vector<C> cases = {
        {"not a universal file", "hello\n", ""},
        {"two node datasets", twoNodeSets.s, "Multiple models not supported"},
        {"an element on a node that is not there", undefined.s,
         "Undefined element connection, element= 1, index= 2, node= 3"},
        {"descriptor above 196", desc200.s, "|Read"},
        {"end of the file inside a dataset", truncated.s, "|Read"},
        {"a group record too short", badGroup.s, "Read Permanent group"},
        {"no elements", Unv().nodes({{1, 0, 0, 0}}).s, "No nodes or elements defined"},
    };
    for (const C& c : cases)
    {
        // A fresh reader for every case, since a failed open leaves the reader open and a second
        // open on it would be refused for that reason instead.
        Lib lib;
        EXPECT_NE(lib.openText(c.text), 0) << c.what;
        EXPECT_TRUE(lib.errorWith(c.error))
            << c.what << ": " << (g_errors.empty() ? "" : g_errors.back());
        EXPECT_EQ(lib.p->frame.type, VDM_SDRCLIB_TYPE) << c.what; // left open for the caller
    }
}

TEST(SDRCLib, RefusalsOfTheFronts)
{
    Lib lib;
    std::string path = lib.dir.Path("cube.unv");
    std::ofstream(path, std::ios::binary) << cube().s;
    // The refusals up to the close come before anything is opened, so the reader is still closed
    // afterwards, and the close itself is refused as well.
    vdm_SDRCLibOpen(lib.p, 1, path.c_str(), VDM_SDRCLIB_TYPE);
    EXPECT_TRUE(lib.errorWith("vdm_SDRCLibOpen|" + std::to_string(SYS_ERROR_OPERATION) +
                              "|Multiple domains not supported"));
    vdm_SDRCLibOpen(lib.p, 0, path.c_str(), 13);
    EXPECT_TRUE(lib.errorWith("|type= 13"));
    vdm_SDRCLibClose(lib.p);
    EXPECT_TRUE(lib.errorWith("vdm_SDRCLibClose|" + std::to_string(SYS_ERROR_OPERATION) +
                              "|Library not open"));
    vdm_SDRCLibOpen(lib.p, 0, lib.dir.Path("missing.unv").c_str(), VDM_SDRCLIB_TYPE);
    EXPECT_TRUE(lib.errorWith("|filename= " + lib.dir.Path("missing.unv")));
    // Here the close is needed: a file that cannot be found still leaves the reader open.
    vdm_SDRCLibClose(lib.p);
    g_errors.clear();
    vdm_ReadFrame_Error(lib.p); /* the last error, taken and cleared */
    ASSERT_EQ(lib.openPath(path), 0);
    vdm_SDRCLibOpen(lib.p, 0, path.c_str(), VDM_SDRCLIB_TYPE);
    EXPECT_TRUE(lib.errorWith("Library already open"));
    std::vector<float> v(8);
    // Indices start at 0, so the count itself is the first index past the end.
    vdm_SDRCLibReadDataset(lib.p, lib.p->frame.numdataset, v.data());
    EXPECT_TRUE(lib.errorWith("vdm_SDRCLibReadDataset|" + std::to_string(SYS_ERROR_VALUE) +
                              "|idst= " + std::to_string(lib.p->frame.numdataset)));
}

TEST(SDRCLib, SystemsThatReferToEachOtherFailInsteadOfLooping)
{
    Unv u = cube();
    u.open(18);
    // The third integer of a system names the one it is defined in. System 1 names 2 and system 2
    // names 1, so following the references would never reach the global system.
    u.ints({1, 0, 2, 1, 1}).line("A").reals({0, 0, 0, 1, 0, 0}, 13).reals({0, 0, 1}, 13);
    u.ints({2, 0, 1, 1, 1}).line("B").reals({0, 0, 0, 1, 0, 0}, 13).reals({0, 0, 1}, 13);
    u.close();
    Lib lib;
    EXPECT_NE(lib.openText(u.s), 0);
    EXPECT_TRUE(lib.errorWith("|Read"));

    // a system on the global one resolves
    Unv ok = cube();
    // Reference 0 is the global system, which ends the chain. The reals give the origin, a point
    // on the x axis and a point in the xz plane.
    ok.open(18).ints({1, 0, 0, 1, 1}).line("A").reals({1, 2, 3, 2, 2, 3}, 13).reals({1, 2, 4}, 13);
    ok.close();
    Lib good;
    EXPECT_EQ(good.openText(ok.s), 0);
    EXPECT_GE(good.find("CSYS.T"), 0) << good.namesText();
}

// -------------------------------------------------------- model properties

TEST(SDRCLib, UnitsOfDataset164)
{
    struct C
    {
        // Mode 1 gives the plain temperature unit 301. In mode 2 the offset decides: 273.15 gives
        // 302 and 459.67 gives 304.
        int mode;
        double lf, ff, tf, offset;
        int length, mass, temp;
    } cases[] = {
        {1, 1000, 1000000, 1, 0, 3, 102, 301},
        {2, 1000, 1000000, 1, 273.15, 3, 102, 302},
        {2, 1000, 1000000, 1, 459.67, 3, 102, 304},
    };
    for (const C& c : cases)
    {
        Unv u = cube();
        char l1[64];
        // The twenty blanks hold the place of the unit description, so that the mode lands in its
        // own columns, 31 to 40.
        snprintf(l1, sizeof l1, "%10d%20s%10d", 5, "", c.mode);
        u.open(164).line(l1).reals({c.lf, c.ff, c.tf}).reals({c.offset}).close();
        Lib lib;
        ASSERT_EQ(lib.openText(u.s), 0);
        vis_Units* un = lib.p->st->units;
        ASSERT_NE(un, nullptr);
        int length = 0, mass = 0, temp = 0;
        vis_UnitsGetBase(un, 1, &length);
        vis_UnitsGetBase(un, 2, &mass);
        vis_UnitsGetBase(un, 4, &temp);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(mass, c.mass);
        EXPECT_EQ(temp, c.temp) << c.offset;
    }
}

TEST(SDRCLib, ShellTableFillsItsThicknesses)
{
    Unv u = cube();
    // The header announces table 7 with two properties. Each then follows as a line with its
    // number, its type and its count of values, and after that the values.
    u.open(2437).ints({7, 90, 2}).line("  PLATE  ");
    u.ints({1, 2, 4}).line("  2.0  0.0  0.0  0.0");
    u.ints({23, 2, 1}).line("  1.0E-35");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->eprop, 7, &v);
    ASSERT_NE(v, nullptr);
    int cls = 0;
    vis_EPropInq((vis_EProp*)v, &cls);
    EXPECT_EQ(cls, 2);
    std::vector<float> t(64, 0.0f);
    vis_EPropValueFloat((vis_EProp*)v, 7, t.data());
    // Only the first corner has a thickness in the file. The zeros of the other three take that
    // value, so all four read 2.
    for (int k = 0; k < 4; k++)
        EXPECT_FLOAT_EQ(t[(size_t)k], 2.0f);
    EXPECT_EQ(lib.p->thickflag, 1);
}

TEST(SDRCLib, OldShellThicknessDataset)
{
    Unv u = cube();
    // The line ahead of the table header is free text that the reader has to pass over. The two
    // middle integers and the blank line hold positions in the record.
    u.open(788).line("some other record").ints({12, 90, 1}).line("").line(" 1.5 1.5 2.5 2.5");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->eprop, 12, &v);
    ASSERT_NE(v, nullptr);
    std::vector<float> t(64, 0.0f);
    vis_EPropValueFloat((vis_EProp*)v, 7, t.data());
    // All four thicknesses are given here, so each corner keeps its own.
    EXPECT_FLOAT_EQ(t[0], 1.5f);
    EXPECT_FLOAT_EQ(t[3], 2.5f);
    EXPECT_EQ(lib.p->thickflag, 1);
}

TEST(SDRCLib, ShellThicknessAtTheNodes)
{
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}});
    u.elements({{{1, 94}, {1, 2, 3, 4}}});
    // Table number 1 is the one the elements helper gives to its elements, which ties this
    // thickness to the shell above.
    u.open(2437).ints({1, 90, 1}).line("SHELL");
    u.ints({1, 2, 4}).line("  2.0  0.0  3.0  0.0");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int idst = lib.find("THICKNESS.EL");
    ASSERT_GE(idst, 0) << lib.namesText();
    std::vector<double> t(4, -1.0);
    vdm_SDRCLibReadDataset(lib.p, idst, t.data());
    // The file has 2, 0, 3, 0 at the corners. A zero stands for the first value, so the nodes get
    // 2, 2, 3, 2.
    EXPECT_EQ(t, (std::vector<double>{2, 2, 3, 2}));
}

TEST(SDRCLib, LoadAndRestraintSets)
{
    Unv u = cube();
    // set 1: a force on node 2; set 2: no switch set, so no set at all
    u.open(790).ints({1, 1}).line("LOADS");
    // Behind the node label and one more field stand six switches, one per freedom. Only the first
    // is set, so only the x component of the force counts. Each record ends with an extra line
    // that is not used here.
    u.line("         2         0 1 0 0 0 0 0").reals({5, 0, 0}).reals({0, 0, 0}).line("");
    u.close();
    u.open(790).ints({2, 1}).line("EMPTY");
    u.line("         3         0 0 0 0 0 0 0").reals({5, 0, 0}).reals({0, 0, 0}).line("");
    u.close();
    // Sets of kind 6 hold nodal temperatures, with the value on the same line as the node. They
    // are found among the load cases too, as concentrated values of type 3.
    u.open(790).ints({3, 6}).line("TEMPERATURES");
    char t[80];
    snprintf(t, sizeof t, "%10d%10d%25.16E%10d", 4, 0, 75.0, 0);
    u.line(t).close();
    // node 1 fixed in all six freedoms
    u.open(791).ints({9, 1}).line("FIXED");
    u.line("         1         0 0 0 0 0 0 0 0 1 0").reals({0, 0, 0}).reals({0, 0, 0}).line("");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 1, &v);
    ASSERT_NE(v, nullptr);
    double f[3] = {0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)v, 2, 1, f);
    EXPECT_DOUBLE_EQ(f[0], 5.0);
    // The pointer is cleared before the lookup, so that the result of the previous one cannot pass
    // for this one.
    v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 2, &v);
    EXPECT_EQ(v, nullptr);
    vsy_HashTableLookup(lib.p->st->lcase, 3, &v);
    ASSERT_NE(v, nullptr);
    double temp = 0;
    vis_LCaseConcdv((vis_LCase*)v, 4, 3, &temp);
    EXPECT_DOUBLE_EQ(temp, 75.0);
    v = nullptr;
    vsy_HashTableLookup(lib.p->st->rcase, 9, &v);
    ASSERT_NE(v, nullptr);
    int num = 0, nv = 0, nm = 0;
    vis_RCaseSPCNum((vis_RCase*)v, &num, &nv, &nm);
    // One constrained node, and six tags on it, one for each freedom.
    EXPECT_EQ(num, 1);
    int tags[16] = {0};
    int ntags = 0;
    vis_RCaseSPCTag((vis_RCase*)v, 1, &ntags, tags);
    EXPECT_EQ(ntags, 6);
}

// Dataset names carry no negative number: a load set, restraint set or group
// with one was declared under a name read back as number 0, and its datasets
// were filled with the records of set 0, past a buffer sized for its own.
TEST(SDRCLib, NegativeSetAndGroupNumbersAreNotDeclared)
{
    Unv u = cube();
    // Number 0 is valid and has one record. The set numbered -4 below has three, so the two cannot
    // be confused when the sizes are compared.
    u.open(790).ints({0, 1}).line("LOADS");
    u.line("         2         0 1 0 0 0 0 0").reals({5, 0, 0}).reals({0, 0, 0}).line("");
    u.close();
    u.open(790).ints({-4, 1}).line("NEGATIVE LOADS");
    for (int node : {3, 4, 5})
    {
        char t[64];
        snprintf(t, sizeof t, "%10d         0 1 0 0 0 0 0", node);
        u.line(t).reals({1, 0, 0}).reals({0, 0, 0}).line("");
    }
    u.close();
    u.open(791).ints({-3, 1}).line("NEGATIVE FIXED");
    u.line("         1         0 0 0 0 0 0 0 0 1 0").reals({0, 0, 0}).reals({0, 0, 0}).line("");
    u.close();
    // The negative group has two nodes and group 0 has one, again so that a mix-up would change a
    // count.
    u.open(2467).ints({-2, 0, 0, 0, 0, 0, 0, 2}).line("NEGATIVE");
    u.ints({7, 4, 0, 0, 7, 5, 0, 0});
    u.close();
    u.open(2467).ints({0, 0, 0, 0, 0, 0, 0, 1}).line("SIDE");
    u.ints({7, 1, 0, 0});
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    // Numbers follow a colon in dataset names, so ":-" would show that a negative number had been
    // declared.
    for (const std::string& name : lib.names())
        EXPECT_EQ(name.find(":-"), std::string::npos) << name;
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, -4, &v);
    EXPECT_EQ(v, nullptr);
    vsy_HashTableLookup(lib.p->st->rcase, -3, &v);
    EXPECT_EQ(v, nullptr);
    vsy_HashTableLookup(lib.p->st->nodegroups, -2, &v);
    EXPECT_EQ(v, nullptr);
    // set 0 and group 0 keep what they hold
    vsy_HashTableLookup(lib.p->st->lcase, 0, &v);
    ASSERT_NE(v, nullptr);
    double f[3] = {0, 0, 0};
    vis_LCaseConcdv((vis_LCase*)v, 2, 1, f);
    EXPECT_DOUBLE_EQ(f[0], 5.0);
    v = nullptr;
    vsy_HashTableLookup(lib.p->st->nodegroups, 0, &v);
    ASSERT_NE(v, nullptr);
    int num = 0;
    vis_IdTranInq((vis_IdTran*)v, &num);
    // Group 0 still has its single node; the two of the negative group have not been added to it.
    EXPECT_EQ(num, 1);
    // every dataset declared reads within its own size
    EXPECT_EQ(kittest::DatasetsWrittenPastTheirSize(lib.p->frame.library, lib.p->frame.numdataset,
                                                   [&](int i, void* buf)
                                                   { vdm_SDRCLibReadDataset(lib.p, i, buf); }),
              std::vector<std::string>());
}

TEST(SDRCLib, FacePressureGoesToTheKitFace)
{
    Unv u = cube();
    u.open(790).ints({4, 2}).line("PRESSURE");
    // The second integer is the element label and the third the face number as the file counts
    // faces.
    u.ints({0, 1, 4, 0}).reals({7.5}).line("");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 4, &v);
    ASSERT_NE(v, nullptr);
    // the file's fourth hexahedron face is the kit's sixth
    int num = 0, types[10] = {0};
    vis_LCaseDistType((vis_LCase*)v, 3, 1, 6, &num, types);
    ASSERT_EQ(num, 1);
    EXPECT_EQ(types[0], 2);
    // The face with the file's number must stay free, which shows that the load was moved and not
    // entered twice.
    vis_LCaseDistType((vis_LCase*)v, 3, 1, 4, &num, types);
    EXPECT_EQ(num, 0);
    double value[8] = {0};
    vis_LCaseDistdv((vis_LCase*)v, 3, 1, 6, 2, 0, value);
    EXPECT_DOUBLE_EQ(value[0], 7.5);
}

TEST(SDRCLib, EdgeLoadAtTheEdgeCorners)
{
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}});
    u.elements({{{1, 94}, {1, 2, 3, 4}}});
    u.open(790).ints({6, 5}).line("EDGE");
    // Element 1, edge 2, with one value for each end of the edge. Unlike the faces of a solid, the
    // edge keeps its number.
    u.ints({0, 1, 2, 0}).reals({3.0, 4.0}).line("");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 6, &v);
    ASSERT_NE(v, nullptr);
    int num = 0, types[10] = {0};
    vis_LCaseDistType((vis_LCase*)v, 2, 1, 2, &num, types);
    ASSERT_EQ(num, 1);
    EXPECT_EQ(types[0], 5);
    double value[8] = {0};
    vis_LCaseDistdv((vis_LCase*)v, 2, 1, 2, 5, 0, value);
    EXPECT_DOUBLE_EQ(value[0], 3.0);
    EXPECT_DOUBLE_EQ(value[1], 4.0);
}

TEST(SDRCLib, EdgeLoadAcrossTheEdgeBecomesGlobalVectors)
{
    // a quadrilateral in the xy plane; its first edge runs along x
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}});
    u.elements({{{1, 94}, {1, 2, 3, 4}}});
    u.open(790).ints({8, 4}).line("EDGE");
    // The first pair is the load across the edge at its two ends; the three pairs of zeros are the
    // other directions.
    u.ints({0, 1, 1, 0}).reals({2.0, 3.0}).reals({0, 0}).reals({0, 0}).reals({0, 0}).line("");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 8, &v);
    ASSERT_NE(v, nullptr);
    double value[12] = {0};
    int num = 0, types[10] = {0};
    vis_LCaseDistType((vis_LCase*)v, 2, 1, 1, &num, types);
    ASSERT_EQ(num, 1);
    EXPECT_EQ(types[0], 1);
    vis_LCaseDistdv((vis_LCase*)v, 2, 1, 1, 1, 0, value);
    // U lies in the surface across the edge: along y, 2 at the first node, 3 at the last
    EXPECT_NEAR(std::fabs(value[1]), 2.0, 1e-12);
    EXPECT_NEAR(value[0], 0.0, 1e-12);
    EXPECT_NEAR(value[2], 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(value[4]), 3.0, 1e-12);
}

TEST(SDRCLib, AccelerationOfALoadSet)
{
    Unv u = cube();
    u.open(790).ints({5, 12}).line("GRAVITY");
    // Five triples, in order: linear acceleration, gravity, centre of rotation, angular velocity
    // and angular acceleration. The first two end up in one vector, -9.81 - 1 = -10.81 in z.
    u.reals({0, 0, -9.81}).reals({0, 0, 1}).reals({1, 2, 3}).reals({4, 5, 6}).reals({7, 8, 9});
    u.line("").close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->lcase, 5, &v);
    ASSERT_NE(v, nullptr);
    double g[3], c[3], w[3], wd[3];
    vis_LCaseAcceldv((vis_LCase*)v, g, c, w, wd);
    EXPECT_DOUBLE_EQ(g[2], -10.81); // the first triple less the second
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    EXPECT_DOUBLE_EQ(w[2], 6.0);
    EXPECT_DOUBLE_EQ(wd[0], 7.0);
}

TEST(SDRCLib, ColoursAndTheGlobalFlag)
{
    Unv u = cube();
    u.open(436).line("         2  1.00000E+00  0.50000E+00  0.25000E+00").close();
    u.open(2491).ints({2}).close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int idst = lib.find("COLORMAP.T");
    ASSERT_GE(idst, 0) << lib.namesText();
    std::vector<float> c = lib.values(idst);
    // Sixteen colours with three components each.
    ASSERT_EQ(c.size(), 48u);
    // Colour 2 starts at entry 2 * 3 = 6. Colour 0 is not in the file and stays 0.
    EXPECT_FLOAT_EQ(c[6], 1.0f);
    EXPECT_FLOAT_EQ(c[7], 0.5f);
    EXPECT_FLOAT_EQ(c[8], 0.25f);
    EXPECT_FLOAT_EQ(c[0], 0.0f);
    int g0 = 0, g15 = 0;
    vis_GPropValueInteger(lib.p->st->gprop, 0, &g0);
    vis_GPropValueInteger(lib.p->st->gprop, 15, &g15);
    EXPECT_EQ(g0, 13);
    EXPECT_EQ(g15, 3);
}

TEST(SDRCLib, BeamsShareTheCombinedPropertyOfTheirSection)
{
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 3, 0, 0}});
    u.open(2412);
    // All three beams use property table 10. The first two name section 5 and the third names
    // section 6, so two different pairs of table and section occur.
    for (int e = 1; e <= 3; e++)
        u.ints({e, 21, 10, 1, 7, 2}).ints({0, e == 3 ? 6 : 5, 0}).ints({e, e + 1});
    u.close();
    u.open(2437).ints({10, 21, 0}).line("BEAM").close();
    u.open(776);
    // Both sections have the same dimensions, 2 by 3, so the pairs can be told apart only by the
    // section number, not by their contents.
    for (int sect : {5, 6})
    {
        u.ints({sect, 1, 0}).line("");
        u.line(" 2.0 3.0 0.0 0.0 0.0 0.0").line(" 0 0 0 0").line(" 0 0 0 0 0 0");
        u.line(" 0 0 0 0 0 0").line(" 0 0 0 0 0 0");
        for (int k = 0; k < 6; k++)
            u.line("");
    }
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    int pid[3] = {0, 0, 0};
    for (int e = 1; e <= 3; e++)
        vis_ConnectElemAssoc(lib.mesh(), 2, 1, &e, &pid[e - 1]);
    // Beams with the same table and section share one combined property, and the third gets
    // another. Both numbers lie above 10, the number of the table in the file, so they cannot hide
    // it.
    EXPECT_EQ(pid[0], pid[1]);
    EXPECT_NE(pid[0], pid[2]);
    EXPECT_GT(pid[0], 10);
    EXPECT_GT(pid[2], 10);
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->eprop, pid[0], &v);
    ASSERT_NE(v, nullptr);
    int length = 0, nloc = 0, datatype = 0;
    vis_EPropValueParams((vis_EProp*)v, 82, &length, &nloc, &datatype);
    ASSERT_GE(length, 2);
    // Sized from the length and the number of locations the property reports, counting at least
    // one location, so that the read below has room for all of it.
    std::vector<float> dims((size_t)length * (size_t)(nloc > 1 ? nloc : 1), 0.0f);
    vis_EPropValueFloat((vis_EProp*)v, 82, dims.data());
    EXPECT_FLOAT_EQ(dims[0], 2.0f);
    EXPECT_FLOAT_EQ(dims[1], 3.0f);
}

TEST(SDRCLib, MaterialKindAndValues)
{
    Unv u = cube();
    // The material number takes the first ten columns, and the name follows directly behind it
    // with no blank between.
    u.open(1710).line("a").line("b").line("c").line("         1STEEL");
    for (int k = 0; k < 5; k++)
        u.ints({0});
    u.line("");
    u.ints({0}).line("").ints({2}).line("");
    // Each property is a block that opens with its name and closes with dashes; the line of equals
    // signs ends the material. The reader finds the modulus and the matrix row by the name line.
    u.line("MODULUS OF ELASTICITY X").line("").ints({0}).line("").line("");
    u.line("CONSTANT").reals({2.1e11}).line("----");
    u.line("ROW 1 MATERIAL PROPERTY MATRIX").line("").ints({0}).line("").line("");
    u.ints({0}).line("CONSTANT").reals({1, 2, 3}).reals({4, 5, 6}).line("----");
    u.line("").line("----").line("====").line("");
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* v = nullptr;
    vsy_HashTableLookup(lib.p->st->mprop, 1, &v);
    ASSERT_NE(v, nullptr);
    vis_MProp* mp = (vis_MProp*)v;
    int kind = 0;
    vis_MPropInq(mp, &kind);
    EXPECT_EQ(kind, 3);
    char name[80] = {0};
    vis_MPropGetName(mp, name);
    EXPECT_STREQ(name, "STEEL");
    double e[3] = {0, 0, 0};
    vis_MPropValueDouble(mp, 7, e);
    EXPECT_DOUBLE_EQ(e[0], 2.1e11);
    // A symmetric 6 by 6 matrix has 21 different terms. They are stored column by column, so (1,3)
    // is at 3 * 2 / 2 = 3 and (1,6) at 6 * 5 / 2 = 15.
    double m[21] = {0};
    vis_MPropValueDouble(mp, 11, m);
    // row 1: (1,1) (1,2) ... (1,6) at j(j-1)/2
    EXPECT_DOUBLE_EQ(m[0], 1.0);
    EXPECT_DOUBLE_EQ(m[1], 2.0);
    EXPECT_DOUBLE_EQ(m[3], 3.0);
    EXPECT_DOUBLE_EQ(m[15], 6.0);
}

TEST(SDRCLib, ElementRecordsOf2490)
{
    Unv u = cube();
    // The record numbered 77 belongs to element 1, which then answers 77 under association 44.
    u.open(2490).ints({77}).ints({0}).ints({3, 4, 1}).ints({1}).close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    int a = 0, one = 1;
    vis_ConnectElemAssoc(lib.mesh(), 44, 1, &one, &a);
    EXPECT_EQ(a, 77);
    int n = 0, ids[1] = {0}, as[1] = {0};
    vis_GPropValueInteger(lib.p->st->gprop, 16, &n);
    vis_GPropValueInteger(lib.p->st->gprop, 17, ids);
    vis_GPropValueInteger(lib.p->st->gprop, 18, as);
    // The model-wide list holds a count, the record numbers and, at the same positions, the first
    // value of each record.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ids[0], 77);
    EXPECT_EQ(as[0], 3);
}

TEST(SDRCLib, ThermalStreamMakesElementAndNodeGroups)
{
    Unv u = cube();
    u.open(4001).line("COOLANT").ints({1});
    // The first integer comes back as the tag of the node group and the fourth as the inlet value.
    u.ints({12, 1, 1, 3, 4, 5, 6, 0}).ints({0, 0, 0, 0, 0, 0, 0, 0});
    u.reals({2.5, 0, 0, 0, 0, 0}, 13).reals({0, 0, 0, 0, 0, 0}, 13);
    u.ints({1}).ints({7});
    u.line("").close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    void* e = nullptr;
    void* n = nullptr;
    vsy_HashTableLookup(lib.p->st->elemgroups, 1, &e);
    vsy_HashTableLookup(lib.p->st->nodegroups, 1, &n);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(n, nullptr);
    char name[84] = {0};
    vis_IdTranGetName((vis_IdTran*)e, name);
    EXPECT_STREQ(name, "COOLANT");
    int tag = 0;
    vis_IdTranGetTag((vis_IdTran*)n, &tag);
    EXPECT_EQ(tag, 12);
    vis_UProp* up = nullptr;
    vis_IdTranGetUProp((vis_IdTran*)e, &up);
    ASSERT_NE(up, nullptr);
    float area = 0;
    vis_UPropValueFloat(up, 1, &area);
    // The first real of the record becomes the area, stored with the properties of the element
    // group.
    EXPECT_FLOAT_EQ(area, 2.5f);
    int inlet = 0;
    vis_UPropValueInteger(up, 3, &inlet);
    EXPECT_EQ(inlet, 3); // E4
}

TEST(SDRCLib, GroupOfNodesAndElements)
{
    Unv u = cube();
    // The last of the eight integers is the count of entries. An entry has four fields, and the
    // first gives the kind: 7 for a node, 8 for an element. Two entries fit on a line.
    u.open(2467).ints({3, 0, 0, 0, 0, 0, 0, 3}).line("SIDE");
    u.ints({7, 1, 0, 0, 7, 2, 0, 0}).ints({8, 1, 0, 0});
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    void* n = nullptr;
    void* e = nullptr;
    vsy_HashTableLookup(lib.p->st->nodegroups, 3, &n);
    vsy_HashTableLookup(lib.p->st->elemgroups, 3, &e);
    EXPECT_NE(n, nullptr);
    EXPECT_NE(e, nullptr);
}

// a group line that converts nothing counts as a full line of entries
// storing none; the entries after it still reach the group
TEST(SDRCLib, GroupLineConvertingNothingCountsAsAFullLine)
{
    Unv u = cube();
    // The count is 5, although only three entries are written: two on the first line, two counted
    // for the blank line and one on the last. Otherwise the reader would look for more entries
    // after the last line.
    u.open(2467).ints({3, 0, 0, 0, 0, 0, 0, 5}).line("SIDE");
    u.ints({7, 1, 0, 0, 7, 2, 0, 0}).line("   ").ints({8, 1, 0, 0});
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    void* n = nullptr;
    void* e = nullptr;
    vsy_HashTableLookup(lib.p->st->nodegroups, 3, &n);
    vsy_HashTableLookup(lib.p->st->elemgroups, 3, &e);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(e, nullptr);
    int nn = 0, ne = 0, id = 0;
    vis_IdTranInq((vis_IdTran*)n, &nn);
    vis_IdTranInq((vis_IdTran*)e, &ne);
    EXPECT_EQ(nn, 2);
    EXPECT_EQ(ne, 1);
    vis_IdTranGetId((vis_IdTran*)e, 1, &id);
    // The entry behind the blank line is read from its proper start, so it gives element 1.
    EXPECT_EQ(id, 1);
}

// ------------------------------------------------------------------ results

Unv nodeResult(Unv u, const std::string& name, const std::string& id2, const std::string& id5,
               int type, int characteristic, int nval, int datatype,
               const std::vector<std::vector<double>>& rows, int location = 1)
{
    // The Unv comes in by value, so the caller's text stays as it was, and results can be stacked
    // by passing the returned one in again.
    u.header2414(1, name, location, id2, id5, {1, 1, characteristic, type, datatype, nval},
                 {1, 0, 1}, {});
    for (size_t i = 0; i < rows.size(); i++)
    {
        // Rows belong to the labels 1, 2, 3 and so on. A nodal record has only the label ahead of
        // its values; the other locations used here also state how many values follow.
        if (location == 1)
            u.ints({(int)i + 1});
        else
            u.ints({(int)i + 1, (int)rows[i].size()});
        std::string l;
        char t[20];
        for (size_t k = 0; k < rows[i].size(); k++)
        {
            snprintf(t, sizeof t, "%13.5E", rows[i][k]);
            l += t;
            // Six values fill a line, and the end of a row also ends the line.
            if (k % 6 == 5 || k + 1 == rows[i].size())
            {
                u.line(l);
                l.clear();
            }
        }
    }
    return u.close();
}

TEST(SDRCLib, StressComesInKitOrder)
{
    std::vector<std::vector<double>> rows(8, {1, 2, 3, 4, 5, 6});
    Unv u = nodeResult(cube(), "STRESS", "NONE", "NONE", 2, 4, 6, 2, rows);
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int s = lib.result("S");
    ASSERT_GE(s, 0) << lib.namesText();
    std::vector<float> v = lib.values(s);
    // Six components for each of the cube's eight nodes.
    ASSERT_EQ(v.size(), 48u);
    // file xx, xy, yy, xz, yz, zz: out xx, yy, zz, xy, yz, xz
    const float expect[6] = {1, 3, 6, 2, 5, 4};
    for (int k = 0; k < 6; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], expect[k]) << k;
}

TEST(SDRCLib, ComplexSplitOrPaired)
{
    std::vector<std::vector<double>> rows;
    // Each node has three components, each a real part followed by its imaginary part, six numbers
    // in all. The signs and sizes differ, so a swapped part or component shows at once.
    for (int i = 0; i < 8; i++)
        rows.push_back({1.0 + i, -1.0 - i, 10.0 + i, -10.0 - i, 100.0 + i, -100.0 - i});
    Unv u = nodeResult(cube(), "DISPLACEMENT", "NONE", "NONE", 8, 2, 3, 5, rows);
    {
        Lib lib;
        ASSERT_EQ(lib.openText(u.s), 0);
        std::vector<std::string> names = lib.names();
        int real = -1, imag = -1;
        for (size_t i = 0; i < names.size(); i++)
        {
            // The object behind a result says which part it reads: 1 for the real one, 3 for the
            // imaginary one. Both are made from the same records in the file.
            void* obj = nullptr;
            vdm_LibraryGetObject(lib.p->frame.library, (int)i, &obj);
            if (!obj)
                continue;
            if (((vdm_SDRCDataLoc*)obj)->complexpart == 1)
                real = (int)i;
            if (((vdm_SDRCDataLoc*)obj)->complexpart == 3)
                imag = (int)i;
        }
        ASSERT_GE(real, 0) << lib.namesText();
        ASSERT_GE(imag, 0) << lib.namesText();
        EXPECT_NE(names[(size_t)real], names[(size_t)imag]);
        std::vector<float> r = lib.values(real), i = lib.values(imag);
        EXPECT_FLOAT_EQ(r[0], 1.0f);
        EXPECT_FLOAT_EQ(r[1], 10.0f);
        // The imaginary dataset takes every second number: node 1 gives -1, -10, -100 and node 2
        // starts at entry 3 with -(1 + 1) = -2.
        EXPECT_FLOAT_EQ(i[0], -1.0f);
        EXPECT_FLOAT_EQ(i[2], -100.0f);
        EXPECT_FLOAT_EQ(i[3], -2.0f);
    }
    Lib lib;
    // Set ahead of the open, since the open decides whether a complex result becomes one dataset
    // or two.
    vdm_ReadFrame_SetConvention(lib.p, 0x100000);
    ASSERT_EQ(lib.openText(u.s), 0);
    int n = 0;
    for (int i = 0; i < lib.p->frame.numdataset; i++)
    {
        void* obj = nullptr;
        vdm_LibraryGetObject(lib.p->frame.library, i, &obj);
        n += obj != nullptr;
    }
    EXPECT_EQ(n, 1);
    int d = lib.result("D");
    ASSERT_GE(d, 0);
    std::vector<float> v = lib.values(d);
    // Eight nodes, three components and two parts give 48 floats. A node takes six of them, so
    // entry 6 is the real part of node 2.
    ASSERT_EQ(v.size(), 48u);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], -1.0f);
    EXPECT_FLOAT_EQ(v[6], 2.0f);
}

TEST(SDRCLib, ResultNamesAndTitles)
{
    std::vector<std::vector<double>> one(1, {5.0});
    // the thermal producer's element maximum becomes its own quantity
    Unv tmg = nodeResult(cube(), "ELEM MAX TEMP", "TMG Analysis", "NONE", 94, 1, 1, 2, one, 2);
    Lib a;
    ASSERT_EQ(a.openText(tmg.s), 0);
    EXPECT_GE(a.result("TEMP.[MAXIMUM]"), 0) << a.namesText();
    // The same name and values with another text in the second ID line. The special quantity
    // depends on that text, so here the result becomes UNKNOWN and the name from the file is kept
    // inside the dataset name, with underscores for blanks.
    Unv other = nodeResult(cube(), "ELEM MAX TEMP", "Other Solver", "NONE", 94, 1, 1, 2, one, 2);
    Lib b;
    ASSERT_EQ(b.openText(other.s), 0);
    EXPECT_EQ(b.result("TEMP.[MAXIMUM]"), -1);
    int unk = b.result("UNKNOWN");
    ASSERT_GE(unk, 0) << b.namesText();
    EXPECT_NE(b.names()[(size_t)unk].find("ELEM_MAX_TEMP"), std::string::npos) << b.namesText();
    std::vector<float> v = b.values(unk);
    EXPECT_FLOAT_EQ(v[0], 5.0f);

    // a qualifier line adds its words to the text and is no subtitle
    std::vector<std::vector<double>> rows(8, {1.0});
    Unv nx = nodeResult(cube(), "TEMPERATURE", "NONE", "NX_UNV_DATASET_QUALIFIER TOP LAYER", 5, 1,
                        1, 2, rows);
    Lib c;
    ASSERT_EQ(c.openText(nx.s), 0);
    int t = c.result("TEMP");
    ASSERT_GE(t, 0) << c.namesText();
    EXPECT_NE(c.names()[(size_t)t].find("TOP,LAYER"), std::string::npos) << c.namesText();
    EXPECT_EQ(c.att(t, "Subtitle4"), "<none>");

    // two datasets of one name, and one at points that is skipped
    Unv two = nodeResult(cube(), "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    // Location 5 marks values at points, for which no dataset is made. It stands between the two
    // temperatures to show that the scan goes on behind it.
    two = nodeResult(two, "POINTS", "NONE", "NONE", 5, 1, 1, 2, rows, 5);
    two = nodeResult(two, "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    Lib d;
    ASSERT_EQ(d.openText(two.s), 0);
    std::vector<std::string> temps;
    for (const std::string& n : d.names())
        if (n.compare(0, 4, "TEMP") == 0)
            temps.push_back(n);
    ASSERT_EQ(temps.size(), 2u) << d.namesText();
    // Names must be unique in a library, so the second temperature gets a number behind a colon.
    EXPECT_NE(temps[0], temps[1]);
    EXPECT_NE(temps[1].find(':'), std::string::npos);
}

TEST(SDRCLib, ScalarLabelsNameTheComponents)
{
    std::vector<std::vector<double>> one(1, {1.0, 2.0});
    Unv u = nodeResult(cube(), "SCALARS", "NONE", "NONE", 94, 1, 2, 2, one, 2);
    // the third ID line of the header carries the labels
    size_t at = u.s.find("SCALARS\n");
    ASSERT_NE(at, std::string::npos);
    // With this header the first run of three NONE lines starts at the first ID line, so its third
    // line is the one to change. The 15 characters replaced are three times NONE with its line
    // end.
    size_t id3 = u.s.find("NONE\nNONE\nNONE\n", at);
    ASSERT_NE(id3, std::string::npos);
    u.s.replace(id3, 15, "NONE\nNONE\nSCALARLABEL Alpha:Beta\n");
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    int d = lib.result("UNKNOWN");
    ASSERT_GE(d, 0) << lib.namesText();
    EXPECT_EQ(lib.att(d, "DataType"), "Scalars");
    EXPECT_EQ(lib.att(d, "Scalar1"), "Alpha");
    EXPECT_EQ(lib.att(d, "Scalar2"), "Beta");
    std::vector<float> v = lib.values(d);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[1], 2.0f);
}

TEST(SDRCLib, ThermalTransientTimesNumberTheSubSteps)
{
    Unv u = cube();
    // The repeated 0.5 does not count as a new time, so the dataset at 1.5 is sub-step 2 and not
    // 3.
    for (double t : {0.5, 0.5, 1.5})
    {
        u.header2414(1, "TEMPERATURE", 1, "TMG Analysis", "NONE", {2, 4, 1, 5, 2, 1},
                     {1, 0, 1, 0, 0, 0, 0}, {t});
        for (int n = 1; n <= 8; n++)
            u.ints({n}).reals({t}, 13);
        u.close();
    }
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    std::vector<std::string> temps;
    for (const std::string& n : lib.names())
        if (n.compare(0, 4, "TEMP") == 0)
            temps.push_back(n);
    ASSERT_EQ(temps.size(), 3u) << lib.namesText();
    EXPECT_NE(temps[0].find(":1:1"), std::string::npos) << temps[0];
    EXPECT_NE(temps[2].find(":1:2"), std::string::npos) << temps[2];
    // Both values come from the first two integers of the header, 2 and 4.
    EXPECT_EQ(lib.p->soltype, 2);
    EXPECT_EQ(lib.p->anltype, 4);
    int t = lib.result("TEMP");
    EXPECT_EQ(lib.att(t, "Time"), "0.5");
}

TEST(SDRCLib, AcousticResultsOfTheAcousticsProgram)
{
    std::vector<std::vector<double>> rows(8, {1.0});
    Unv u;
    u.open(151)
        .line("m")
        .line("d")
        .line("Actran 2023")
        .line("")
        .line("")
        .line("w")
        .line("")
        .close();
    u.s += cube().s;
    // Adds the result to the text that already has the header and the mesh. The header must come
    // first, because the name of the writing program in it decides how the result is named.
    u = nodeResult(u, "Acoustic level", "NONE", "NONE", 94, 1, 1, 2, rows);
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    EXPECT_GE(lib.result("SOUND_LEVEL"), 0) << lib.namesText();
    // the same result from another program is an unknown quantity
    Unv plain = nodeResult(cube(), "Acoustic level", "NONE", "NONE", 94, 1, 1, 2, rows);
    Lib other;
    ASSERT_EQ(other.openText(plain.s), 0);
    EXPECT_EQ(other.result("SOUND_LEVEL"), -1);
    EXPECT_GE(other.result("UNKNOWN"), 0) << other.namesText();
}

TEST(SDRCLib, ModalDataset55Attributes)
{
    Unv u = cube();
    u.open(55);
    for (int k = 0; k < 5; k++)
        u.line("NONE");
    // This dataset has no label, name or location ahead of its five ID lines; its type integers
    // follow them directly. The next line states that two integers and four reals follow.
    u.ints({1, 2, 2, 8, 2, 3});
    u.ints({2, 4, 1, 3, 0, 0, 0, 0});
    // The first real is read as the frequency and the second as the generalized mass.
    u.reals({12.5, 1.0, 0, 0}, 13);
    for (int i = 1; i <= 8; i++)
        u.ints({i}).reals({0.1 * i, 0.2 * i, 0.3 * i}, 13);
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int d = lib.result("D");
    ASSERT_GE(d, 0) << lib.namesText();
    EXPECT_EQ(lib.att(d, "Frequency"), "12.5");
    EXPECT_EQ(lib.att(d, "GeneralizedMass"), "1");
    std::vector<float> v = lib.values(d);
    ASSERT_EQ(v.size(), 24u);
    // Node 8 starts at entry 7 * 3 = 21, and its values are 0.8, 1.6 and 2.4.
    EXPECT_NEAR(v[21], 0.8f, 1e-6f);
    EXPECT_NEAR(v[23], 2.4f, 1e-6f);
    EXPECT_EQ(lib.p->anltype, 2);
}

TEST(SDRCLib, ColumnsAndUndefinedValues)
{
    // values for nodes 1, 2 and 4 only
    Unv u = cube();
    u.header2414(1, "TEMP", 1, "NONE", "NONE", {1, 1, 1, 5, 2, 1}, {1, 0, 1}, {});
    for (int n : {1, 2, 4})
        u.ints({n}).reals({10.0 * n}, 13);
    u.close();
    Lib lib;
    // Switches on the marking of undefined values before the open. Nodes without a record then get
    // the marker in the full array.
    vdm_ReadFrame_SetMode(lib.p, 1, 1);
    ASSERT_EQ(lib.openText(u.s), 0);
    int t = lib.result("TEMP");
    ASSERT_GE(t, 0);
    std::vector<float> v = lib.values(t);
    EXPECT_FLOAT_EQ(v[0], 10.0f);
    EXPECT_FLOAT_EQ(v[3], 40.0f);
    uint32_t bits = 0;
    // The marker has all bits set and is not a number, and such a value never compares equal, so
    // its bits are compared instead.
    std::memcpy(&bits, &v[2], 4);
    EXPECT_EQ(bits, 0xffffffffu); // node 3 has no value
    // The columns are asked for as 4, 3, 1. Values are packed in the order in which the file has
    // them, so node 1 is at 0 and node 4 at 1, and node 3 has the offset -1. Each offset stands at
    // the position of its request.
    const int cols[3] = {4, 3, 1};
    std::vector<float> c(8, -5.0f);
    int64_t off[4] = {0, 0, 0, 0};
    vdm_SDRCLibReadDatasetCols(lib.p, t, 3, cols, c.data(), off);
    EXPECT_EQ(off[1], -1);
    EXPECT_EQ(off[2], 0);
    EXPECT_EQ(off[0], 1);
    EXPECT_FLOAT_EQ(c[(size_t)off[0]], 40.0f);
    EXPECT_FLOAT_EQ(c[(size_t)off[2]], 10.0f);
}

TEST(SDRCLib, PartialResultWithIndexLinks)
{
    Unv u = cube();
    u.header2414(1, "TEMP", 1, "NONE", "NONE", {1, 1, 1, 5, 2, 1}, {1, 0, 1}, {});
    // The nodes are out of order on purpose: the values and the index dataset must keep this order
    // together, or the pairs would no longer match.
    for (int n : {4, 1, 2})
        u.ints({n}).reals({10.0 * n}, 13);
    u.close();
    u.header2414(2, "TEMP", 2, "NONE", "NONE", {1, 1, 1, 5, 2, 1}, {1, 0, 2}, {});
    u.ints({1, 3}).reals({1, 2, 3}, 13);
    u.close();
    Lib lib;
    // With this convention only nodes that have a record are stored, and a second dataset lists
    // which ones they are.
    vdm_ReadFrame_SetConvention(lib.p, 0x4);
    ASSERT_EQ(lib.openText(u.s), 0);
    int t = lib.result("TEMP.N");
    ASSERT_GE(t, 0) << lib.namesText();
    // The attribute holds the name of the index dataset, which is then looked up in the same
    // library.
    std::string link = lib.att(t, "Link.Index");
    ASSERT_NE(link, "<none>");
    std::vector<float> v = lib.values(t);
    // Three values, not eight: nodes without a record take no room.
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v, (std::vector<float>{40, 10, 20}));
    int ix = lib.find(link);
    ASSERT_GE(ix, 0) << lib.namesText();
    std::vector<int> ids(3, -1);
    vdm_SDRCLibReadDataset(lib.p, ix, ids.data());
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 2}));
    // element values in three sets: a section table names their counts
    int e = lib.result("TEMP.E");
    ASSERT_GE(e, 0) << lib.namesText();
    std::string sect = lib.att(e, "Link.Section");
    int sx = lib.find(sect);
    ASSERT_GE(sx, 0) << lib.namesText();
    std::vector<int> counts(1, -1);
    vdm_SDRCLibReadDataset(lib.p, sx, counts.data());
    // Element 1 has one entry in the section table, and it says that three sets of values belong
    // to it.
    EXPECT_EQ(counts[0], 3);
    std::vector<float> ev = lib.values(e);
    EXPECT_EQ(ev, (std::vector<float>{1, 2, 3}));
}

TEST(SDRCLib, LayeredElementResults)
{
    Unv u = cube();
    u.header2414(1, "STRESS", 7, "NONE", "NONE", {1, 1, 1, 94, 2, 1}, {1, 0, 1}, {});
    // A layered record starts with the element, the layer, the position in the layer and the count
    // of values.
    u.ints({1, 1, 0, 1}).reals({11}, 13);
    u.ints({1, 2, 2, 1}).reals({22}, 13);
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0) << (g_errors.empty() ? "" : g_errors.back());
    int d = lib.result("UNKNOWN");
    ASSERT_GE(d, 0) << lib.namesText();
    EXPECT_NE(lib.names()[(size_t)d].find("PLY"), std::string::npos) << lib.namesText();
    std::string lays = lib.att(d, "Link.Layers");
    ASSERT_NE(lays, "<none>");
    std::vector<float> v = lib.values(d);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0], 11.0f);
    EXPECT_FLOAT_EQ(v[1], 22.0f);
    int lx = lib.find(lays);
    ASSERT_GE(lx, 0);
    std::vector<int> l(2, -1);
    vdm_SDRCLibReadDataset(lib.p, lx, l.data());
    EXPECT_EQ(l[0], 1);
    // The layer is in the low bits and the position is added from bit 24 upward. Position 2 of the
    // file counts as 1 there, so layer 2 gives (1 << 24) + 2.
    EXPECT_EQ(l[1], (1 << 24) + 2);
}

TEST(SDRCLib, ElementColumnsOfAnElementResult)
{
    Unv u;
    u.nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}, {5, 2, 0, 0}, {6, 2, 1, 0}});
    u.elements({{{10, 94}, {1, 2, 3, 4}}, {{20, 94}, {2, 5, 6, 3}}});
    u.header2414(1, "ENERGY", 2, "NONE", "NONE", {1, 1, 1, 7, 2, 1}, {1, 0, 1}, {});
    // Element 20 comes first in the file but is second in the mesh, so the reader must place
    // values by label for the full array to read 1, 2.
    u.ints({20, 1}).reals({2.0}, 13);
    u.ints({10, 1}).reals({1.0}, 13);
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int d = lib.result("SE");
    ASSERT_GE(d, 0) << lib.namesText();
    EXPECT_EQ(lib.values(d), (std::vector<float>{1, 2}));
    const int cols[1] = {2};
    std::vector<float> v(2, -1.0f);
    // Element results use the offsets as ranges: the values of request k run from off[k] to off[k
    // + 1], so there is one offset more than there are requests. The 7s show that both are
    // written.
    int64_t off[2] = {7, 7};
    vdm_SDRCLibReadDatasetCols(lib.p, d, 1, cols, v.data(), off);
    EXPECT_EQ(off[0], 0);
    EXPECT_EQ(off[1], 1);
    EXPECT_FLOAT_EQ(v[0], 2.0f);
}

TEST(SDRCLib, ElementRecordLargerThanTheBuffersFails)
{
    Unv u = cube();
    u.header2414(1, "BIG", 2, "NONE", "NONE", {1, 1, 1, 94, 2, 1}, {1, 0, 1}, {});
    // One value more than the buffers hold. The count is stated in the record itself, so the
    // reader can refuse it ahead of the values.
    int big = VDM_SDRCLIB_BUFVALUES + 1;
    u.ints({1, big});
    std::string l;
    for (int k = 0; k < 6; k++)
        l += "  1.00000E+00";
    // All the values are really written, rounded up to full lines of six, so the failure cannot
    // come from a file that ends too early.
    for (int k = 0; k < big; k += 6)
        u.line(l);
    u.close();
    Lib lib;
    EXPECT_NE(lib.openText(u.s), 0);
    EXPECT_TRUE(lib.errorWith("|Read"));
}

/* a 57 dataset of one value per node over element 1 of the cube */
Unv elemNodeResult(Unv u, int blocksPerNode, int nvalues)
{
    u.open(57);
    for (int k = 0; k < 5; k++)
        u.line("NONE");
    u.ints({1, 1, 1, 5, 2, 1});
    u.ints({1, 1, 1});
    u.reals({0}, 13);
    // Element 1, with 8 nodes and nvalues for each of them.
    u.ints({1, 1, 8, nvalues});
    for (int n = 1; n <= 8; n++)
        for (int k = 0; k < nvalues; k += 6)
        {
            std::string l;
            for (int j = k; j < k + 6 && j < nvalues; j++)
            {
                char t[16];
                // Value j of the node in file position n is 10 * n + j, so a number read back
                // tells its position.
                snprintf(t, sizeof t, "%13.5E", 10.0 * n + j);
                l += t;
            }
            u.line(l);
        }
    (void)blocksPerNode;
    return u.close();
}

TEST(SDRCLib, ElementNodeValuesFollowTheMirroredConnectivity)
{
    Unv u = insideOutCube();
    Lib lib;
    ASSERT_EQ(lib.openText(elemNodeResult(u, 1, 1).s), 0);
    // Confirms first that the element was swapped; without that the order below would prove
    // nothing.
    ASSERT_EQ(vdm_SDRCLibInverted(lib.p, 1), 1);
    int t = lib.result("TEMP");
    ASSERT_GE(t, 0) << lib.namesText();
    std::vector<float> v = lib.values(t);
    ASSERT_EQ(v.size(), 8u);
    // file node k (value 10 k) sits at file position k; the kit holds the
    // element as 1..8, so its first node (file position 5) has 50
    const float expect[8] = {50, 60, 70, 80, 10, 20, 30, 40};
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], expect[k]) << k;

    // The control: with the brick the right way round the same values stay in file order.
    Lib plain;
    ASSERT_EQ(plain.openText(elemNodeResult(cube(), 1, 1).s), 0);
    std::vector<float> w = plain.values(plain.result("TEMP"));
    ASSERT_EQ(w.size(), 8u);
    EXPECT_FLOAT_EQ(w[0], 10.0f);
    EXPECT_FLOAT_EQ(w[7], 80.0f);
}

TEST(SDRCLib, ElementNodeRecordLargerThanTheBuffersFails)
{
    // eight blocks of 9300 values: more than one record's buffers hold
    Lib lib;
    // The limit holds for the whole record: 8 * 9300 = 74400 values are too many, while 8 * 9213 =
    // 73704 still fit. A check of each node's count alone would not tell the two apart.
    EXPECT_NE(lib.openText(elemNodeResult(cube(), 1, 9300).s), 0);
    EXPECT_TRUE(lib.errorWith("|Read"));
    // the same record with as many values as the buffers hold is read
    Lib fits;
    EXPECT_EQ(fits.openText(elemNodeResult(cube(), 1, 9213).s), 0);
}

TEST(SDRCLib, ElementValueSetsBecomeSections)
{
    Unv u = cube();
    u.header2414(1, "STRAIN ENERGY", 2, "NONE", "NONE", {1, 1, 1, 7, 2, 1}, {1, 0, 1}, {});
    // The header states one value per entity, but the record holds three. The reader takes them as
    // three sections of the element and links a table that says so.
    u.ints({1, 3}).reals({1, 2, 3}, 13);
    u.close();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int se = lib.result("SE");
    ASSERT_GE(se, 0) << lib.namesText();
    EXPECT_NE(lib.att(se, "Link.Section"), "<none>");
    std::vector<float> v = lib.values(se);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[2], 3.0f);
}

TEST(SDRCLib, SecondModelEndsTheScan)
{
    std::vector<std::vector<double>> rows(8, {1.0});
    Unv u = nodeResult(cube(), "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    // Dataset 2400 starts another model. The temperature behind it would otherwise be declared as
    // a second result on the mesh of the first.
    u.open(2400).line("second model").close();
    u = nodeResult(u, "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    int n = 0;
    for (const std::string& name : lib.names())
        n += name.compare(0, 4, "TEMP") == 0;
    EXPECT_EQ(n, 1);
}

TEST(SDRCLib, SecondMeshAfterTheResultsOpensTheFirstAndSaysSo)
{
    std::vector<std::vector<double>> rows(8, {1.0});
    Unv u = nodeResult(cube(), "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    // The mesh comes again after a result, with labels that are not in the first one. The open
    // succeeds all the same, and the counts stay at 8 nodes and 1 element.
    u.nodes({{9, 0, 0, 5}, {10, 1, 0, 5}});
    u.elements({{{2, 11}, {9, 10}}});
    Lib lib;
    ASSERT_EQ(lib.openText(u.s), 0);
    EXPECT_EQ(lib.p->frame.numnp, 8);
    EXPECT_EQ(lib.p->frame.numel, 1);
    const std::string code = "vdm_SDRCLibOpen|" + std::to_string(SYS_ERROR_FORMAT) + "|";
    // The whole list is compared, so exactly these two reports may come, in the order of the
    // datasets.
    EXPECT_EQ(g_errors,
              (std::vector<std::string>{
                  code + "Multiple models not supported, dataset 2411 after the results is skipped",
                  code + "Multiple models not supported, dataset 2412 after the results is "
                         "skipped"}));
}

TEST(SDRCLib, AbortFromTheProgressFunctionStopsTheScan)
{
    std::vector<std::vector<double>> rows(8, {1.0});
    Unv u = nodeResult(cube(), "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    // Declared ahead of the reader, which keeps a pointer to it, so it is destroyed after the
    // reader.
    struct Seen
    {
        int calls = 0;
        std::vector<std::string> texts;
    } seen;
    Lib lib;
    vdm_ReadFrame_SetFunction(
        lib.p, 2,
        [](void* reader, void* data)
        {
            Seen* s = (Seen*)data;
            s->texts.push_back(((vdm_SDRCLib*)reader)->frame.progtext);
            // stop when the results come: the model is finished by then
            if (++s->calls == 3)
                vdm_ReadFrame_Abort(reader);
        },
        &seen);
    // An abort is no error: the code stays 0 and the reader stays open with what it has.
    EXPECT_EQ(lib.openText(u.s), 0);
    ASSERT_GE(seen.texts.size(), 3u);
    EXPECT_EQ(seen.texts[0], "dataset 2411");
    EXPECT_EQ(seen.texts[1], "dataset 2412");
    EXPECT_EQ(lib.result("TEMP"), -1) << lib.namesText();
    EXPECT_EQ(lib.p->frame.type, VDM_SDRCLIB_TYPE);
}

TEST(SDRCLib, StatusOtherThanOneReadsNothingAndKeepsThePath)
{
    Lib lib;
    // The status has to be set ahead of the open, as it cannot change while a file is open.
    vdm_ReadFrame_SetStatus(lib.p, 2);
    EXPECT_EQ(lib.openText("not even read\n", "out.unv"), 0);
    EXPECT_EQ(lib.p->frame.numdataset, 0);
    // The path is kept because writing a model later goes to this file.
    EXPECT_EQ(std::string(lib.p->path), lib.dir.Path("out.unv"));
}

TEST(SDRCLib, AppendedFileReadsItsResultsOntoTheMesh)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 8; i++)
        rows.push_back({1.0 + i});
    Lib lib;
    ASSERT_EQ(lib.openText(cube().s, "model.unv"), 0);
    // Datasets of the appended file come behind the existing ones, so this count is also the index
    // of the first new one.
    int before = lib.p->frame.numdataset;
    std::string results = lib.dir.Path("results.unv");
    // the appended file holds results only, and nodes it must skip
    Unv r =
        nodeResult(Unv().nodes({{1, 5, 5, 5}}), "TEMPERATURE", "NONE", "NONE", 5, 1, 1, 2, rows);
    std::ofstream(results, std::ios::binary) << r.s;
    vdm_SDRCLibAppend(lib.p, results.c_str(), VDM_SDRCLIB_TYPE);
    std::string all;
    for (const std::string& e : g_errors)
        all += e + "\n";
    // Append reports through the same error code as open, and it was 0 before the call.
    ASSERT_EQ(lib.p->frame.ierr, 0) << all;
    int after = 0;
    vdm_LibraryNumDataset(lib.p->frame.library, &after);
    ASSERT_GT(after, before);
    int t = -1;
    for (int i = before; i < after; i++)
    {
        char name[VDM_NAME_MAX];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(lib.p->frame.library, i, name, &lrec, &nrow, &ncol, &type);
        if (std::string(name).compare(0, 4, "TEMP") == 0)
            t = i;
    }
    ASSERT_GE(t, 0);
    std::vector<float> v(8, -1.0f);
    vdm_SDRCLibReadDataset(lib.p, t, v.data());
    // The appended temperatures are placed by node label on the mesh that is already there.
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 8.0f);
    double x[1][3];
    int one = 1;
    vis_ConnectCoordsdv(lib.mesh(), 1, &one, x);
    EXPECT_DOUBLE_EQ(x[0][0], 0.0); // the appended file's node is not the mesh's
    EXPECT_FALSE(lib.errorWith("Multiple models")) << all; // nor a second model
}

TEST(SDRCLib, WriteModelWritesThePathKeptByOpenAndReadsBack)
{
    // one folder per test: every library made before any file is written
    Lib src, out, back;
    ASSERT_EQ(src.openText(cube().s), 0);
    std::string path = out.dir.Path("written.unv");
    vdm_ReadFrame_SetStatus(out.p, 2);
    vdm_SDRCLibOpen(out.p, 0, path.c_str(), VDM_SDRCLIB_TYPE);
    ASSERT_EQ(out.p->frame.ierr, 0);
    vis_Model* m = vis_ModelBegin();
    // The mesh is only lent to the model: it is read again through src after the model has been
    // ended.
    vis_ModelSetObject(m, 2080, src.mesh());
    vdm_SDRCLibWriteModel(out.p, m);
    vis_ModelEnd(m);
    EXPECT_EQ(out.p->frame.ierr, 0) << (g_errors.empty() ? "" : g_errors.back());
    ASSERT_EQ(back.openPath(path), 0) << (g_errors.empty() ? "" : g_errors.back());
    EXPECT_EQ(back.p->frame.numnp, 8);
    EXPECT_EQ(back.p->frame.numel, 1);
    int shape = 0, maxi = 0, maxj = 0;
    back.topology(1, &shape, &maxi, &maxj);
    // The same shape, and below the same node order, after one trip through the written file.
    EXPECT_EQ(shape, 7);
    EXPECT_EQ(back.elemNodes(1), src.elemNodes(1));
}

TEST(SDRCLib, AppendedElementNodeValuesFollowThePrimarysMirroredElements)
{
    Unv u = insideOutCube();
    Lib lib;
    ASSERT_EQ(lib.openText(u.s, "model.unv"), 0);
    ASSERT_EQ(vdm_SDRCLibInverted(lib.p, 1), 1);
    int before = lib.p->frame.numdataset;
    std::string results = lib.dir.Path("results.unv");
    // The file holds values only and cannot show that the element is inside out. The reader has to
    // take that from the mesh it opened first.
    std::ofstream(results, std::ios::binary) << elemNodeResult(Unv(), 1, 1).s;
    vdm_SDRCLibAppend(lib.p, results.c_str(), VDM_SDRCLIB_TYPE);
    ASSERT_EQ(lib.p->frame.ierr, 0) << (g_errors.empty() ? "" : g_errors.back());
    int after = 0;
    vdm_LibraryNumDataset(lib.p->frame.library, &after);
    ASSERT_EQ(after, before + 1);
    std::vector<float> v(8, -1.0f);
    vdm_SDRCLibReadDataset(lib.p, before, v.data());
    const float expect[8] = {50, 60, 70, 80, 10, 20, 30, 40};
    for (int k = 0; k < 8; k++)
        EXPECT_FLOAT_EQ(v[(size_t)k], expect[k]) << k;
}

// ------------------------------------------------------------- binary form

/* the binary form of the same model: nodes, elements and one 2414 */
struct Bun
{
    // True writes every number with its bytes reversed, false in the order of this machine. The
    // letters at the start of the file are the same in both.
    bool swap;
    std::string s;
    // The records of the dataset being built. Fill it first and then call dataset, since the
    // length of the body is written ahead of it.
    std::string body;
    explicit Bun(bool sw) : swap(sw) { s = "BUN " + w32(1) + w32(0) + w32(0); }
    std::string raw(const void* p, size_t n)
    {
        std::string b((const char*)p, n);
        // The whole buffer is reversed, so this must be called with one number at a time.
        if (swap)
            b = std::string(b.rbegin(), b.rend());
        return b;
    }
    std::string w32(int32_t v) { return raw(&v, 4); }
    void i(int32_t v) { body += raw(&v, 4); }
    void f(float v) { body += raw(&v, 4); }
    void d(double v) { body += raw(&v, 8); }
    void packed(const std::string& t, int n)
    {
        // Text is stored two characters to a word of four bytes, the other two being zero, so 80
        // characters take 40 words or 160 bytes. Short text is padded with blanks. The words are
        // not reversed in the swapped form.
        for (int k = 0; k < n; k += 2)
        {
            char w[4] = {k < (int)t.size() ? t[(size_t)k] : ' ',
                         k + 1 < (int)t.size() ? t[(size_t)k + 1] : ' ', 0, 0};
            body.append(w, 4);
        }
    }
    void dataset(int number)
    {
        // A dataset is the marker -1, the length of the body in eight bytes, the number and the
        // body. The length counts the body alone, so a reader can step over datasets it does not
        // know. The body is emptied for the next one.
        s += w32(-1);
        int64_t len = (int64_t)body.size();
        s += raw(&len, 8);
        s += w32(number);
        s += body;
        body.clear();
    }
};

std::string bunCube(bool swap, bool withResult)
{
    Bun b(swap);
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int n = 0; n < 8; n++)
    {
        b.i(n + 1), b.i(1), b.i(1), b.i(11);
        for (int k = 0; k < 3; k++)
            b.d(xyz[n][k]);
    }
    // A label of -1 ends the records, because the binary form has no delimiter lines.
    b.i(-1);
    b.dataset(2411);
    b.i(1), b.i(115), b.i(1), b.i(1), b.i(7), b.i(8);
    for (int n = 1; n <= 8; n++)
        b.i(n);
    b.i(-1);
    b.dataset(2412);
    b.i(99);
    b.dataset(9999); // not read: skipped by its length
    if (withResult)
    {
        b.i(1);
        b.packed("TEMPERATURE", 80);
        b.i(1);
        // The five ID lines, each at its full width of 80 characters.
        for (int k = 0; k < 5; k++)
            b.packed("NONE", 80);
        for (int v : {1, 1, 1, 5, 2, 1})
            b.i(v);
        // Only the third of the ten integers is set, as in the headers of the text form above.
        for (int k = 0; k < 10; k++)
            b.i(k == 2 ? 1 : 0);
        for (int k = 0; k < 12; k++)
            b.f(0.0f);
        for (int n = 1; n <= 8; n++)
            b.i(n), b.f(100.0f + (float)n);
        b.i(-1);
        b.dataset(2414);
    }
    return b.s;
}

TEST(SDRCLib, BinaryFormInEitherByteOrder)
{
    for (bool swap : {false, true})
    {
        Lib lib;
        ASSERT_EQ(lib.openText(bunCube(swap, true), "cube.unv"), 0)
            << swap << " " << (g_errors.empty() ? "" : g_errors.back());
        EXPECT_EQ(lib.p->file->binary, 1);
        EXPECT_EQ(lib.p->file->swap, swap ? 1 : 0);
        EXPECT_EQ(lib.p->frame.numnp, 8);
        EXPECT_EQ(lib.p->frame.numel, 1);
        EXPECT_EQ(lib.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        double x[1][3];
        // Node 7 is the corner at 1, 1, 1. Its coordinates are eight-byte numbers, so they come
        // out right only if all eight bytes are turned round.
        int seven = 7;
        vis_ConnectCoordsdv(lib.mesh(), 1, &seven, x);
        EXPECT_DOUBLE_EQ(x[0][0], 1.0);
        EXPECT_DOUBLE_EQ(x[0][2], 1.0);
        int t = lib.result("TEMP");
        ASSERT_GE(t, 0) << lib.namesText();
        std::vector<float> v = lib.values(t);
        ASSERT_EQ(v.size(), 8u);
        EXPECT_FLOAT_EQ(v[0], 101.0f);
        EXPECT_FLOAT_EQ(v[7], 108.0f);
    }
}

TEST(SDRCLib, TextRecordsOfDataset55InABinaryFile)
{
    Bun b(false);
    // Replaces the bare file header by a complete binary file with a mesh and no results.
    b.s = bunCube(false, false);
    std::string text = "NONE\nNONE\nNONE\nNONE\nNONE\n";
    char l[128];
    snprintf(l, sizeof l, "%10d%10d%10d%10d%10d%10d\n", 1, 1, 1, 5, 2, 1);
    text += l;
    snprintf(l, sizeof l, "%10d%10d%10d%10d\n", 2, 1, 1, 0);
    text += l;
    text += "  0.00000E+00\n";
    for (int n = 1; n <= 8; n++)
    {
        snprintf(l, sizeof l, "%10d\n%13.5E\n", n, 5.0 * n);
        text += l;
    }
    // The body is plain text with line ends. Only the frame around it is binary, so the reader has
    // to change its way of reading inside this one dataset.
    b.body = text;
    b.dataset(55);
    Lib lib;
    ASSERT_EQ(lib.openText(b.s, "mixed.unv"), 0) << (g_errors.empty() ? "" : g_errors.back());
    int t = lib.result("TEMP");
    ASSERT_GE(t, 0) << lib.namesText();
    std::vector<float> v = lib.values(t);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0], 5.0f);
    EXPECT_FLOAT_EQ(v[7], 40.0f);
}

TEST(SDRCLib, BinaryMarkerOtherThanMinusOneFails)
{
    std::string bytes = bunCube(false, false);
    // The file header takes 16 bytes, four letters and three words, so byte 16 is the first of the
    // marker. The header itself stays intact: the file is recognised as binary and fails only when
    // the first dataset is read.
    bytes[16] = 5; // the first dataset's marker
    Lib lib;
    EXPECT_NE(lib.openText(bytes), 0);
    EXPECT_TRUE(lib.errorWith("Read dataset type"));
}
} // namespace test_vdm_sdrclib
