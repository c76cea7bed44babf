// The PERMAS reader: files written by meshio (an independent writer) with
// one element of every type it knows, compared with what meshio reads back;
// small decks for lines, tokens, includes and set rules.
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_permasinp.h"
#include "vdm_permaslib.h"
#include "vdm_propdef.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_vdm_permas
{
std::vector<std::string> g_errors;

void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

bool ci()
{
    const char* c = std::getenv("CI");
    return c && *c;
}

std::string tmp(const std::string& name)
{
    return std::string(::testing::TempDir()) + "vdm_permas_" + std::to_string(getpid()) + "_" +
           name;
}

/* meshio writes one element of each type it maps to PERMAS, reads the
   file back and lists what it read: points, then per block the type and
   the 0-based point numbers of each cell */
const char* kScript = R"PY(
import sys, numpy as np, meshio
from meshio._common import num_nodes_per_cell
from meshio.permas._permas import meshio_to_permas_type
out, listing = sys.argv[1], sys.argv[2]
pts, cells = [], []
for t in sorted(meshio_to_permas_type):
    try:
        n = num_nodes_per_cell[t]
        meshio.CellBlock(t, np.zeros((0, n), dtype=int))
    except Exception:
        continue
    first = len(pts)
    for k in range(n):
        pts.append([first + k + 0.25, 0.5 * k, -1.0 * len(cells)])
    cells.append((t, np.array([list(range(first, first + n))])))
meshio.write(out, meshio.Mesh(np.array(pts), cells), file_format="permas")
m = meshio.read(out, file_format="permas")
with open(listing, "w") as f:
    f.write("%d\n" % len(m.points))
    for p in m.points:
        f.write("%.17g %.17g %.17g\n" % tuple(p))
    for b in m.cells:
        for c in b.data:
            f.write("%s %s\n" % (meshio_to_permas_type[b.type], " ".join(str(i) for i in c)))
)PY";

/* 0 when meshio wrote the file; -1 when python3 or meshio is missing */
int runMeshio(const std::string& out, const std::string& listing)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        char* const argv[] = {(char*)"python3", (char*)"-c", (char*)kScript, (char*)out.c_str(),
                              (char*)listing.c_str(), nullptr};
        execv("/usr/bin/python3", argv);
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 0 ? 0 : -1;
}

struct Listing
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::pair<std::string, std::vector<int>>> cells;
};

Listing readListing(const std::string& path)
{
    Listing l;
    std::ifstream f(path);
    size_t n = 0;
    f >> n;
    l.points.resize(n);
    for (auto& p : l.points)
        f >> p[0] >> p[1] >> p[2];
    std::string line;
    std::getline(f, line);
    while (std::getline(f, line))
    {
        std::istringstream s(line);
        std::string type;
        s >> type;
        std::vector<int> c;
        int i;
        while (s >> i)
            c.push_back(i);
        l.cells.push_back({type, c});
    }
    return l;
}

void gzipFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    gzFile g = gzopen(to.c_str(), "wb");
    ASSERT_TRUE(g);
    gzwrite(g, data.data(), (unsigned)data.size());
    gzclose(g);
}

/* the text of attribute name of dataset idx */
std::string attributeAt(vdm_Library* lib, int idx, const char* name)
{
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idx, &d);
    int at = -1, n = 0;
    if (d)
        vdm_DatasetSearchAttribute(d, name, 1, &at, &n);
    if (n < 1)
        return "<none>";
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, at, &a);
    char an[64];
    int len = 0, type = 0;
    vdm_AttributeInq(a, an, &len, &type);
    std::string text((size_t)len + 1, '\0');
    vdm_AttributeValue(a, &text[0]);
    return text.c_str();
}

struct Reader
{
    vdm_PERMASLib* p = vdm_PERMASLibBegin();
    vut_ErrorHandler old = nullptr;
    Reader()
    {
        g_errors.clear();
        vut_getErrorHandler(&old);
        vut_setErrorHandler(captureError);
    }
    ~Reader()
    {
        vdm_PERMASLibEnd(p);
        vut_setErrorHandler(old);
    }
    int open(const std::string& path)
    {
        vdm_PERMASLibOpen(p, 0, path.c_str(), VDM_PERMASLIB_TYPE);
        return vdm_PERMASLibGetErr(p);
    }
    int openText(const std::string& text, const std::string& name = "deck.dat")
    {
        std::string path = tmp(name);
        std::ofstream(path, std::ios::binary) << text;
        return open(path);
    }
    int count(int type)
    {
        int n = 0;
        vdm_PERMASLibGetNumEntities(p, type, &n);
        return n;
    }
    std::vector<int> elemNodeIds(int index)
    {
        int n = 0, ix[64];
        vis_ConnectElemNode(p->own, index, &n, ix);
        std::vector<int> ids((size_t)n);
        if (n)
            vis_ConnectNodeAssoc(p->own, 10, n, ix, ids.data());
        return ids;
    }
    int elemAssoc(int type, int index)
    {
        int v = -99;
        vis_ConnectElemAssoc(p->own, type, 1, &index, &v);
        return v;
    }
    std::string typeName(int index)
    {
        int a = elemAssoc(31, index), b = elemAssoc(32, index);
        char t[9] = {0};
        memcpy(t, &a, 4);
        memcpy(t + 4, &b, 4);
        std::string s(t);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    std::vector<int> set(int kind, int number)
    {
        void* v = nullptr;
        vsy_HashTableLookup(kind == 0 ? p->nodesets : p->elemsets, number, &v);
        if (!v)
            return {-1};
        int n = 0;
        vis_IdTranInq((vis_IdTran*)v, &n);
        std::vector<int> out;
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId((vis_IdTran*)v, i, &id);
            out.push_back(id);
        }
        return out;
    }
    std::string attribute(const char* dataset, const char* name)
    {
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(p->frame.library, dataset, 1, &idx, &n);
        if (n < 1)
            return "<no dataset>";
        return attributeAt(p->frame.library, idx, name);
    }
    bool reported(const std::string& part)
    {
        for (const std::string& e : g_errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
};

/* tokens of a deck's first keyword and data lines, "|" between tokens */
struct Lines
{
    vdm_PERMASInp* p = vdm_PERMASInpBegin();
    ~Lines()
    {
        vdm_PERMASInpCloseAll(p);
        vdm_PERMASInpEnd(p);
    }
    void open(const std::string& text, const std::string& name = "lines.dat")
    {
        std::string path = tmp(name);
        std::ofstream(path, std::ios::binary) << text;
        int status = -1;
        vdm_PERMASInpOpen(p, path.c_str(), &status);
        ASSERT_EQ(status, 0);
    }
    std::string tokens(int n)
    {
        std::string s;
        char b[VDM_PERMAS_TOKEN];
        for (int i = 1; i <= n; i++)
        {
            vdm_PERMASInpGetParam(p, i, b);
            s += std::string(i > 1 ? "|" : "") + b;
        }
        return s;
    }
    std::string keyword()
    {
        char name[256] = "";
        int n = 0;
        vdm_PERMASInpNextKeyword(p, name, &n);
        return std::string(name) + "#" + std::to_string(n) + ":" + (n > 0 ? tokens(n) : "");
    }
    std::string data()
    {
        int n = 0;
        vdm_PERMASInpNextDataLine(p, &n);
        return std::to_string(n) + ":" + (n > 0 ? tokens(n) : "");
    }
};
} // namespace test_vdm_permas

TEST(VdmPERMASInp, KeywordsTokensContinuationsAndLongLines)
{
    using namespace test_vdm_permas;
    Lines l;
    std::string longLine(256, 'a');
    longLine += " b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7 8 9 0 1 2";
    l.open("! a comment\n"
           "  $ENTER COMPONENT NAME = BODY\n"
           "$COOR NSET=all\n"
           "$COOR NSET='all'  ! trailing words\n"
           "P,Q:R=S\n"
           "\"Mixed 'Case' run\" x\n"
           "$ROTB\n"
           "& RSYS = 2\n"
           "$NTRSYS\n"
           "! ends the keyword line\n"
           "& RSYS = 3\n"
           "$DATA\n" +
           longLine + "\n$\n$END\n");
    EXPECT_EQ(l.keyword(), "ENTERCOMPONENT#3:NAME|=|BODY");
    EXPECT_EQ(l.keyword(), "COOR#3:NSET|=|ALL");
    EXPECT_EQ(l.keyword(), "COOR#3:NSET|=|all");
    EXPECT_EQ(l.data(), "7:P|,|Q|:|R|=|S");
    EXPECT_EQ(l.data(), "2:Mixed 'Case' run|X");
    EXPECT_EQ(l.data(), "0:");
    EXPECT_EQ(l.keyword(), "ROTB#3:RSYS|=|2");
    EXPECT_EQ(l.keyword(), "NTRSYS#0:");
    /* the "&" line after the comment is a data line of its own */
    EXPECT_EQ(l.data(), "4:&|RSYS|=|3");
    EXPECT_EQ(l.keyword(), "DATA#0:");
    /* 256 characters, then the rest as a line of its own */
    EXPECT_EQ(l.data(), "1:" + std::string(256, 'A'));
    EXPECT_EQ(l.data().substr(0, 7), "37:B|C|");
    char name[256] = "unset";
    int n = 0;
    vdm_PERMASInpNextKeyword(l.p, name, &n);
    EXPECT_EQ(n, -2);
    vdm_PERMASInpNextKeyword(l.p, name, &n);
    EXPECT_EQ(n, -3);
    vdm_PERMASInpNextKeyword(l.p, name, &n);
    EXPECT_EQ(n, -1);
}

TEST(VdmPERMASLib, MeshioFilesOfEveryTypeMatchWhatMeshioReads)
{
    using namespace test_vdm_permas;
    std::string plain = tmp("all.dato"), listing = tmp("all.txt");
    if (runMeshio(plain, listing) != 0)
    {
        if (ci())
            FAIL() << "python3 with meshio is needed to write the PERMAS files";
        GTEST_SKIP() << "python3 with meshio not found";
    }
    Listing want = readListing(listing);
    ASSERT_GT(want.cells.size(), 10u);
    std::string gz = tmp("all_real.dato.gz");
    gzipFile(plain, gz);
    for (const std::string& path : {plain, gz})
    {
        SCOPED_TRACE(path);
        Reader r;
        ASSERT_EQ(r.open(path), 0) << (g_errors.empty() ? "" : g_errors[0]);
        ASSERT_EQ(r.count(1), (int)want.points.size());
        ASSERT_EQ(r.count(4), (int)want.cells.size());
        for (int i = 0; i < (int)want.points.size(); i++)
        {
            int ix = i + 1;
            double x[1][3];
            vis_ConnectCoordsdv(r.p->own, 1, &ix, x);
            for (int k = 0; k < 3; k++)
                EXPECT_DOUBLE_EQ(x[0][k], want.points[(size_t)i][(size_t)k]);
        }
        for (int e = 1; e <= (int)want.cells.size(); e++)
        {
            const auto& cell = want.cells[(size_t)e - 1];
            SCOPED_TRACE(cell.first);
            EXPECT_EQ(r.typeName(e), cell.first);
            EXPECT_EQ(r.elemAssoc(10, e), e);
            std::vector<int> ids;
            for (int i : cell.second)
                ids.push_back(i + 1);
            std::vector<int> got = r.elemNodeIds(e);
            if (cell.first == "QUAMS8")
                /* PERMAS takes corner and mid-side nodes in turn */
                EXPECT_EQ(got, (std::vector<int>{ids[0], ids[2], ids[4], ids[6], ids[1], ids[3],
                                                 ids[5], ids[7]}));
            else if (cell.first == "TRIMS6")
                EXPECT_EQ(got, (std::vector<int>{ids[0], ids[2], ids[4], ids[1], ids[3], ids[5]}));
            else if (cell.first == "HEXE27" || cell.first == "TET4" || cell.first == "SHELL4")
                EXPECT_EQ(got, ids);
            else
                EXPECT_EQ(got.size(), ids.size());
        }
    }
    /* meshio's own ".dato.gz" name, read through the gzip path */
    std::string named = tmp("all.dato.gz");
    {
        std::ifstream in(plain, std::ios::binary);
        std::ofstream(named, std::ios::binary) << in.rdbuf();
    }
    Reader r;
    ASSERT_EQ(r.open(named), 0);
    EXPECT_EQ(r.count(4), (int)want.cells.size());
}

TEST(VdmPERMASLib, TypesAnalysisAndComponents)
{
    using namespace test_vdm_permas;
    const std::string nodes = "$COOR\n1 0 0 0\n2 1 0 0 9 9\n3 1 1 0\n4 0 1 0\n"
                              "5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
    Reader r;
    ASSERT_EQ(r.openText("$ENTER COMPONENT NAME = A TYPE = DISCRETE DOFTYPE = DISP TEMP\n"
                         "$ENTER COMPONENT NAME = A\n" +
                         nodes +
                         "$ELEMENT TYPE = TET4 ESET = T\n 10 1 2 3 5\n"
                         "$ELEMENT TYPE = NOTATYPE9\n 11 1 2 3\n"
                         "$PARAMETER\n X = 1\n ANALYSIS = NLSTATIC\n"
                         "$END\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_EQ(r.count(1), 8);
    EXPECT_EQ(r.typeName(1), "TET4");
    EXPECT_EQ(r.elemAssoc(0, 1), 1);
    EXPECT_EQ(r.elemNodeIds(1), (std::vector<int>{1, 2, 3, 5}));
    /* a type not in the table: a point element of its nodes, name cut to 8 */
    EXPECT_EQ(r.typeName(2), "NOTATYPE");
    EXPECT_EQ(r.elemNodeIds(2), (std::vector<int>{1, 2, 3}));
    int s = -1, i = 0, j = 0, k = 0;
    vis_ConnectTopology(r.p->own, 2, &s, &i, &j, &k);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(r.p->analysis, 1);
    EXPECT_EQ(r.p->physics, 1);
    EXPECT_EQ(r.p->nonlinear, 1);
    EXPECT_STREQ(r.p->component, "A");
    EXPECT_EQ(r.set(1, 1), (std::vector<int>{1}));
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, "PARAMETER.INT.T", 1, &idx, &n);
    ASSERT_EQ(n, 1);
    std::vector<int> ints(200, -1);
    vdm_PERMASLibReadDataset(r.p, idx, ints.data());
    EXPECT_EQ(ints[0], 8);
    EXPECT_EQ(ints[1], 2);
    EXPECT_EQ(ints[8], 1);
    EXPECT_EQ(ints[9], 1);
    EXPECT_EQ(ints[11], 1);
    EXPECT_EQ(ints[13], VDM_PERMASLIB_TYPE);
    vdm_LibrarySearchDataset(r.p->frame.library, "PARAMETER.HOL.T", 1, &idx, &n);
    ASSERT_EQ(n, 1);
    std::vector<char> hol(200, 'x');
    vdm_PERMASLibReadDataset(r.p, idx, hol.data());
    EXPECT_STREQ(hol.data(), "A");
    EXPECT_STREQ(hol.data() + 80, "PERMAS");

    Reader b;
    EXPECT_EQ(b.openText("$ENTER COMPONENT NAME = A\n$ENTER COMPONENT NAME = B\n" + nodes),
              SYS_ERROR_FILE);
    EXPECT_TRUE(b.reported("COMPONENTs A and B detected"));
    EXPECT_FALSE(b.p->frame.open);
}

TEST(VdmPERMASLib, SetRulesResolveInAnyOrder)
{
    using namespace test_vdm_permas;
    std::string deck = "$COOR\n";
    for (int n = 1; n <= 6; n++)
        deck += std::to_string(n * 10) + " " + std::to_string(n) + " 0 0\n";
    deck += "$ELEMENT TYPE = FLA2\n1 10 20\n";
    /* X is used before it is defined */
    deck += "$NSET NAME = AND RULE = BOOLEAN\nA AND X\n"
            "$NSET NAME = OR RULE = BOOLEAN\nA OR X\n"
            "$NSET NAME = XOR RULE = BOOLEAN\nA XOR X\n"
            "$NSET NAME = ANDNOT RULE = BOOLEAN\nA AND NOT X\n"
            "$NSET NAME = A\n10 20 30 999\n"
            "$NSET NAME = X RULE = RANGE\n30 50\n"
            "$NSET NAME = EVERY RULE = ALL\n"
            "$NSET NAME = OFALL RULE = BOOLEAN\nEVERY ANDNOT A\n";
    Reader r;
    ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    /* numbers in order of first mention: AND 1, A 2, X 3, OR 4, ... */
    std::map<std::string, std::vector<int>> got;
    for (int n = 1; n <= 8; n++)
    {
        void* v = nullptr;
        vsy_HashTableLookup(r.p->nodesets, n, &v);
        ASSERT_TRUE(v) << n;
        char name[96] = "";
        vis_IdTranGetName((vis_IdTran*)v, name);
        got[name] = r.set(0, n);
    }
    EXPECT_EQ(got["A"], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(got["X"], (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(got["AND"], (std::vector<int>{3}));
    EXPECT_EQ(got["OR"], (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(got["XOR"], (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(got["ANDNOT"], (std::vector<int>{1, 2}));
    EXPECT_EQ(got["EVERY"], (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(got["OFALL"], (std::vector<int>{4, 5, 6}));

    Reader c;
    EXPECT_EQ(c.openText("$COOR\n1 0 0 0\n2 1 0 0\n$ELEMENT TYPE = FLA2\n1 1 2\n"
                         "$NSET NAME = P RULE = BOOLEAN\nQ AND Q\n"
                         "$NSET NAME = Q RULE = BOOLEAN\nP OR P\n"),
              SYS_ERROR_FILE);
    EXPECT_TRUE(c.reported("Unable to resolve set dependencies"));
}

TEST(VdmPERMASLib, IncludesNestedAbsoluteSelfAndDeep)
{
    using namespace test_vdm_permas;
    std::string part = tmp("part2.dat");
    std::ofstream(part) << "$COOR\n3 1 1 0\n";
    /* the tokenizer upper-cases an unquoted name: the file's name is upper case */
    std::string upper = std::string(::testing::TempDir()) + "VDMPERMAS" +
                        std::to_string(getpid()) + "PART3.DAT";
    std::ofstream(upper) << "$COOR\n4 0 1 0\n";
    std::string up = upper.substr(upper.rfind('/') + 1);
    {
        /* an absolute quoted name, then a relative one upper-cased by the
           tokenizer; the node block that file opens goes on after it */
        Reader r;
        ASSERT_EQ(r.openText("$COOR\n1 0 0 0\n2 1 0 0\n$INCLUDE FILE = '" + part +
                                 "'\n$INCLUDE FILE = " + up +
                                 "\n5 2 2 2\n$ELEMENT TYPE = QUAM4\n1 1 2 3 4\n",
                             "main.dat"),
                  0)
            << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_EQ(r.count(1), 5);
        EXPECT_EQ(r.elemNodeIds(1), (std::vector<int>{1, 2, 3, 4}));
    }
    {
        Reader r;
        std::string self = tmp("self.dat");
        std::ofstream(self) << "$COOR\n1 0 0 0\n$INCLUDE FILE = '" << self << "'\n";
        EXPECT_EQ(r.open(self), SYS_ERROR_FILE);
        EXPECT_TRUE(r.reported("Unable to open file= " + self));
    }
    {
        /* a chain of includes deeper than the reader allows */
        std::vector<std::string> names;
        for (int k = 0; k <= VDM_PERMAS_MAXDEPTH + 1; k++)
            names.push_back(tmp("deep" + std::to_string(k) + ".dat"));
        for (size_t k = 0; k + 1 < names.size(); k++)
            std::ofstream(names[k]) << "$INCLUDE FILE = '" << names[k + 1] << "'\n";
        std::ofstream(names.back()) << "$COOR\n1 0 0 0\n";
        Reader r;
        EXPECT_EQ(r.open(names[0]), SYS_ERROR_FILE);
        EXPECT_TRUE(r.reported("Unable to open file= " + names.back()));
    }
    {
        Reader r;
        EXPECT_EQ(r.openText("$INCLUDE FILE part2 x\n"), SYS_ERROR_FORMAT);
        EXPECT_TRUE(r.reported("INCLUDE: Invalid syntax"));
        Reader q;
        EXPECT_EQ(q.openText("$INCLUDE NAME = x\n"), SYS_ERROR_FORMAT);
        EXPECT_TRUE(q.reported("INCLUDE: Missing FILE parameter"));
        Reader s;
        EXPECT_EQ(s.openText("$INCLUDE\n"), SYS_ERROR_FILE);
        EXPECT_TRUE(s.reported("INCLUDE: Missing file name"));
        Reader m;
        EXPECT_EQ(m.open(tmp("missing.dat")), SYS_ERROR_FILE);
        EXPECT_TRUE(m.reported("File= " + tmp("missing.dat") + " not found"));
        Reader u;
        EXPECT_EQ(u.openText("$COOR\n1 0 0 0\n$ELEMENT TYPE = FLA2\n1 1 7\n"), SYS_ERROR_OPERATION);
        EXPECT_TRUE(u.reported("Undefined element connection, element= 1, index= 1, node= 7"));
        Reader h;
        /* a QUAM8 line of seven nodes: the eighth is missing, not read
           from beyond the line */
        EXPECT_EQ(h.openText("$COOR\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n"
                             "$ELEMENT TYPE = QUAM8\n1 1 2 3 4 1 2 3\n"),
                  SYS_ERROR_OPERATION);
        EXPECT_TRUE(h.reported("Undefined element connection, element= 1, index= 1, node= 0"));
        Reader e;
        EXPECT_EQ(e.openText("$COOR\n1 0 0 0\n"), SYS_ERROR_OPERATION);
        EXPECT_TRUE(e.reported("No nodes or elements defined"));
    }
}

/* An include that does not open is reported twice: by the file layer that
   could not open it, then by the reader with the name as the line gave it.
   One the reader refuses itself (the file including itself) opens nothing
   and is reported once. */
TEST(VdmPERMASLib, AMissingIncludeIsReportedByTheFileLayerAndTheReader)
{
    using namespace test_vdm_permas;
    const std::string missing = tmp("no_such_include.dat");
    {
        Reader r;
        EXPECT_EQ(r.openText("$COOR\n1 0 0 0\n$INCLUDE FILE = '" + missing + "'\n"),
                  SYS_ERROR_FILE);
        EXPECT_EQ(g_errors,
                  (std::vector<std::string>{
                      "vut_ZFileOpen|" + std::to_string(SYS_ERROR_OBJECTTYPE) + "|cannot open file",
                      "vdm_PERMASLibOpen|" + std::to_string(SYS_ERROR_FILE) +
                          "|Unable to open file= " + missing}));
    }
    {
        Reader r;
        const std::string self = tmp("self_once.dat");
        std::ofstream(self) << "$COOR\n1 0 0 0\n$INCLUDE FILE = '" << self << "'\n";
        EXPECT_EQ(r.open(self), SYS_ERROR_FILE);
        EXPECT_EQ(g_errors,
                  (std::vector<std::string>{"vdm_PERMASLibOpen|" + std::to_string(SYS_ERROR_FILE) +
                                            "|Unable to open file= " + self}));
    }
}

TEST(VdmPERMASLib, NodesOfALocalSystemBecomeGlobal)
{
    using namespace test_vdm_permas;
    Reader r;
    /* a cylindrical system by points: origin, a point on its axis, a point
       in its first plane; and a rectangular one by three nodes */
    ASSERT_EQ(r.openText("$RSYS CYL\n5 0 0 0 , 0 0 1 , 1 0 0\n"
                         "$RSYS\n6 1 , 2 , 4\n"
                         "$COOR\n1 0 0 0\n2 1 0 0\n4 0 1 0\n"
                         "$COOR RSYS = 5\n3 2 90 3\n"
                         "$COOR RSYS = 6\n7 1 1 1\n"
                         "$ELEMENT TYPE = FLA2\n1 1 3\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    int ix[2] = {4, 5};
    double x[2][3];
    vis_ConnectCoordsdv(r.p->own, 2, ix, x);
    /* r 2 at 90 degrees, 3 along the axis: sqrt(13) from the origin, no
       longer the local values; which global axis the points make the
       cylinder's axis is the kit's point convention */
    EXPECT_NEAR(x[0][0] * x[0][0] + x[0][1] * x[0][1] + x[0][2] * x[0][2], 13.0, 1e-9);
    EXPECT_GT(std::fabs(x[0][1] - 90.0), 1.0);
    EXPECT_NEAR(x[1][0], 1.0, 1e-9);
    EXPECT_NEAR(x[1][1], 1.0, 1e-9);
    EXPECT_NEAR(x[1][2], 1.0, 1e-9);
    Reader b;
    EXPECT_EQ(b.openText("$RSYS POLAR\n1 0 0 0\n"), SYS_ERROR_FILE);
    EXPECT_TRUE(b.reported("RSYS: Unknown system= POLAR"));
}

/* Systems given in other systems: system 20 by points in system 10 (the
   line of 14 tokens), system 30 by nodes whose coordinates stand in
   system 10, a shift of 10 along x. */
TEST(VdmPERMASLib, SystemsGivenInOtherSystemsResolve)
{
    using namespace test_vdm_permas;
    Reader r;
    ASSERT_EQ(r.openText("$RSYS\n10 10 0 0 , 11 0 0 , 10 1 0\n"
                         "20 0 5 0 , 1 5 0 , 0 6 0 , 10\n"
                         "30 4 , 5 , 6\n"
                         "$COOR\n1 0 0 0\n2 1 0 0\n3 0 1 0\n"
                         "$COOR RSYS = 10\n4 1 0 0\n5 2 0 0\n6 1 1 0\n"
                         "$COOR RSYS = 20\n7 1 0 0\n"
                         "$COOR RSYS = 30\n8 0 0 0\n9 0 1 0\n"
                         "$ELEMENT TYPE = FLA2\n1 1 2\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    const struct
    {
        int node;
        double x, y, z;
    } want[] = {{4, 11, 0, 0}, {6, 11, 1, 0}, {7, 11, 5, 0}, {8, 11, 0, 0}, {9, 11, 1, 0}};
    for (const auto& w : want)
    {
        int ix = w.node;
        double x[1][3];
        vis_ConnectCoordsdv(r.p->own, 1, &ix, x);
        EXPECT_NEAR(x[0][0], w.x, 1e-9) << "node " << w.node;
        EXPECT_NEAR(x[0][1], w.y, 1e-9) << "node " << w.node;
        EXPECT_NEAR(x[0][2], w.z, 1e-9) << "node " << w.node;
    }
}

TEST(VdmPERMASLib, SituationLinesAreCheckedFieldByField)
{
    using namespace test_vdm_permas;
    const std::string mesh = "$COOR\n1 0 0 0\n2 1 0 0\n$ELEMENT TYPE = FLA2\n1 1 2\n";
    struct Case
    {
        std::string block;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"$SITUATION NAME = S1\nCONSTRAINTS = C1 LOADING = L1\nBODY RESULTS = R\n", 0, ""},
        {"$SITUATION\nCONSTRAINTS = C1\n", SYS_ERROR_FILE, "SITUATION NAME not found"},
        {"$SITUATION NAME\nCONSTRAINTS = C1\n", SYS_ERROR_FORMAT,
         "Invalid syntax for SITUATION NAME"},
        {"$SITUATION NAME = S\nCONSTRAINTS = C1 LOADING\n", SYS_ERROR_FILE,
         "Invalid $SITUATION"},
        {"$SITUATION NAME = S\nCONSTRAINTS C1 X\n", SYS_ERROR_FILE,
         "$SITUATION: missing = from dataline"},
        {"$SITUATION NAME = S\nCONSTRAINTS = C1 WIND = W\n", SYS_ERROR_FILE,
         "Invalid $SITUATION data line parameter= W"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        Reader r;
        EXPECT_EQ(r.openText(mesh + c.block), c.code);
        if (c.code)
            EXPECT_TRUE(r.reported(c.message));
        else
            EXPECT_EQ(r.count(4), 1);
    }
}

TEST(VdmPERMASLib, NodalResultBlocksByLoadPatternAndLoadCase)
{
    using namespace test_vdm_permas;
    const std::string deck = "$COOR\n1 0 0 0\n2 1 0 0\n3 2 0 0\n$ELEMENT TYPE = FLA2\n1 1 2\n"
                             "$DATA DISP LPAT = 2 NCOL = 6\n"
                             "2 1 2 3 4 5 6\n99 9 9 9 9 9 9\n"
                             "$DATA DISP LPAT = 2 TIME = 0.5 NCOL = 3\n"
                             "3 7 8 9\n"
                             "$DATA TEMP LPAT = 1 NCOL = 2 DATTYPE = COMPLEX\n"
                             "1 10 , 20 30 , 40\n"
                             "$DATA NOTARESULT\n1 2 3\n"
                             "$DATA EMIS NCOL = 3\n1 5 6 7\n"
                             "$DATA ETEMP ELTYPE = FLA2 NCOL = 2\n1 11 12\n"
                             "$DATA DISP LPAT = 4\n1 1 1\n";
    {
        Reader r;
        ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
        auto values = [&](const char* name, size_t per = 1) {
            int idx = -1, n = 0;
            vdm_LibrarySearchDataset(r.p->frame.library, name, 1, &idx, &n);
            EXPECT_EQ(n, 1) << name;
            if (n < 1)
                return std::vector<float>();
            vdm_Dataset* d = nullptr;
            vdm_LibraryGetDataset(r.p->frame.library, idx, &d);
            char dn[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
            std::vector<float> v((size_t)lrec * per, -1.0f);
            vdm_PERMASLibReadDataset(r.p, idx, v.data());
            return v;
        };
        EXPECT_EQ(values("D.N:2"), (std::vector<float>{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0,
                                                       0, 0, 0, 0}));
        std::vector<float> lc = values("D.N:2:1");
        ASSERT_EQ(lc.size(), 18u);
        EXPECT_EQ(lc[12], 7);
        EXPECT_EQ(lc[14], 9);
        EXPECT_EQ(lc[15], 0);
        /* COMPLEX lines: real parts and imaginary parts in two datasets */
        EXPECT_EQ(values("TEMP.N:1"), (std::vector<float>{10, 0, 0}));
        EXPECT_EQ(values("TEMP.I.N:1"), (std::vector<float>{20, 0, 0}));
        EXPECT_EQ(values("TEMP.[INC].N:1"), (std::vector<float>{30, 0, 0}));
        EXPECT_EQ(values("S.[VONMISES,MEAN].E:1"), (std::vector<float>{6}));
        EXPECT_EQ(values("S.[VONMISES,MINIMUM].E:1"), (std::vector<float>{7}));
        EXPECT_EQ(values("TEMP.EL:1"), (std::vector<float>{11, 12}));
        /* a block without NCOL fills no column */
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(r.p->frame.library, "D.N:4", 1, &idx, &n);
        EXPECT_EQ(n, 0);
    }
    {
        Reader r;
        vdm_LibFrame_SetConvention(r.p, 0x100000);
        ASSERT_EQ(r.openText(deck), 0);
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(r.p->frame.library, "TEMP.N:1", 1, &idx, &n);
        ASSERT_EQ(n, 1);
        std::vector<float> v(6, -1.0f);
        vdm_PERMASLibReadDataset(r.p, idx, v.data());
        EXPECT_EQ(v, (std::vector<float>{10, 20, 0, 0, 0, 0}));
        vdm_LibrarySearchDataset(r.p->frame.library, "TEMP.I.N:1", 1, &idx, &n);
        EXPECT_EQ(n, 0);
    }
}

TEST(VdmPERMASLib, ElementNodeValuesTakeTheKitNodeOrder)
{
    using namespace test_vdm_permas;
    std::string deck = "$COOR\n";
    for (int n = 1; n <= 8; n++)
        deck += std::to_string(n) + " " + std::to_string(n) + " 0 0\n";
    deck += "$ELEMENT TYPE = QUAM8\n5 1 2 3 4 5 6 7 8\n"
            "$DATA ETEMP ELTYPE = QUAM8 NCOL = 8\n5 1 2 3 4 5 6 7 8\n";
    Reader r;
    ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, "TEMP.EL:1", 1, &idx, &n);
    ASSERT_EQ(n, 1);
    std::vector<float> v(8, -1.0f);
    vdm_PERMASLibReadDataset(r.p, idx, v.data());
    /* the value of each node follows it into the kit's corner-first order */
    EXPECT_EQ(v, (std::vector<float>{1, 3, 5, 7, 2, 4, 6, 8}));
    EXPECT_EQ(r.elemNodeIds(1), (std::vector<int>{1, 3, 5, 7, 2, 4, 6, 8}));
}

TEST(VdmPERMASLib, TwistAndThicknessColumnsOnlyWithTheirElements)
{
    using namespace test_vdm_permas;
    const std::string nodes = "$COOR\n1 0 0 0\n2 1 0 0\n3 1 1 0\n";
    const std::string data = "$DATA DISP NCOL = 10\n1 1 2 3 4 5 6 7 8 9 10\n";
    auto has = [](Reader& r, const char* name) {
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(r.p->frame.library, name, 1, &idx, &n);
        return n == 1;
    };
    Reader plain;
    ASSERT_EQ(plain.openText(nodes + "$ELEMENT TYPE = FLA2\n1 1 2\n" + data), 0);
    EXPECT_TRUE(has(plain, "D.N:1"));
    EXPECT_FALSE(has(plain, "THICKNESS.[INC].N:1"));
    EXPECT_FALSE(has(plain, "D.[SCALAR].N:1"));
    Reader shell;
    ASSERT_EQ(shell.openText(nodes + "$ELEMENT TYPE = TRIMS3\n1 1 2 3\n" + data), 0);
    EXPECT_TRUE(has(shell, "THICKNESS.[INC].N:1"));
    EXPECT_FALSE(has(shell, "D.[FLUID].N:1"));
}

namespace test_vdm_permas
{
/* two quadrilaterals over six nodes: 1 2 3 4 and 2 5 6 3 */
const char* kTwoQuads = "$COOR\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 2 0 0\n6 2 1 0\n"
                        "$ELEMENT TYPE = QUAD4\n10 1 2 3 4\n11 2 5 6 3\n";

int nodeAssoc(Reader& r, int type, int index)
{
    int v = -99;
    vis_ConnectNodeAssoc(r.p->own, type, 1, &index, &v);
    return v;
}

std::string propName(Reader& r, int number)
{
    void* v = nullptr;
    vsy_HashTableLookup(r.p->eprop, number, &v);
    if (!v)
        return "<none>";
    char name[96] = "";
    vis_EPropGetName((vis_EProp*)v, name);
    return name;
}

std::array<double, 3> elemVector(Reader& r, int e)
{
    std::array<double, 3> x = {0, 0, 0};
    if (r.p->elemvec)
        vis_ElemDatDatadv(r.p->elemvec, e, 0, x.data());
    return x;
}
} // namespace test_vdm_permas

/* properties, displacement systems and transformation tables are read
   after the model; the sets they name by ALL or BOOLEAN rules are filled
   by then, also sets defined later in the file */
TEST(VdmPERMASLib, PropertiesAndDisplacementSystemsSeeResolvedSets)
{
    using namespace test_vdm_permas;
    std::string deck = std::string(kTwoQuads) +
                       "$ESET NAME = EVERY RULE = ALL\n"
                       "$ELPROP\nEVERY GEODAT = G1 MATERIAL = STEEL\n11 MATERIAL = ALU\n"
                       "$NSET NAME = RIGHT RULE = BOOLEAN\nALLN AND NOT LEFT\n"
                       "$ROTB RSYS = 7\nRIGHT\n"
                       "$ROTB\nLEFT 1 , 2 , 4\n"
                       "$NSET NAME = ALLN RULE = ALL\n"
                       "$NSET NAME = LEFT\n1 4\n"
                       "$RSYS\n7 1 , 4 , 2\n";
    Reader r;
    ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    /* the set's property on both, element 11's own line after it */
    EXPECT_EQ(r.elemAssoc(2, 1), 1);
    EXPECT_EQ(r.elemAssoc(3, 1), 1);
    EXPECT_EQ(r.elemAssoc(2, 2), 1);
    EXPECT_EQ(r.elemAssoc(3, 2), 2);
    EXPECT_EQ(propName(r, 1), "G1");
    EXPECT_EQ(propName(r, 2), "");
    int idst = -1, n = 0;
    vdm_LibrarySearchEProp(r.p->frame.library, &idst, &n);
    EXPECT_GT(n, 0);
    /* RIGHT = nodes 2 3 5 6 get system 7; LEFT a new system after the
       highest RSYS id */
    std::vector<int> got;
    for (int i = 1; i <= 6; i++)
        got.push_back(nodeAssoc(r, 4, i));
    EXPECT_EQ(got, (std::vector<int>{8, 7, 7, 8, 7, 7}));
    void* cs = nullptr;
    vsy_HashTableLookup(r.p->coordsys, 8, &cs);
    EXPECT_TRUE(cs);
}

/* NTRSYS tables: kept, shared when equal, dropped when they give every
   node its own displacement system; a result naming a dropped table
   reads as the nodes' own systems */
TEST(VdmPERMASLib, TransformationTablesAndTheResultSystemsTheyName)
{
    using namespace test_vdm_permas;
    const std::string model = std::string(kTwoQuads) +
                              "$RSYS\n3 1 , 2 , 4\n"
                              "$ROTB RSYS = 3\n1\n2\n"
                              "$NTRSYS NAME = OWN\n1 2 : ROTB\n"
                              "$NTRSYS NAME = KEPT RULE = RANGE\n4 6 : 3\n"
                              "$NTRSYS NAME = TWIN RULE = RANGE\n4 : 3\n5 6 : 3\n";
    /* nodes 1 and 4 in each block: own systems 3 and 0 */
    std::string deck = model;
    const char* kinds[] = {"OWN", "KEPT", "TWIN", "3", "ROTB"};
    for (int k = 0; k < 5; k++)
        deck += "$DATA DISP NCOL = 3 LPAT = " + std::to_string(k + 1) + " RSYS = " + kinds[k] +
                "\n1 1 2 3\n4 4 5 6\n";
    Reader r;
    ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    struct Expect
    {
        const char* dataset;
        const char* link;
    } expect[] = {{"D.N:1", "DOF.CID.N"},   {"D.N:2", "DOF.CID.N:1"}, {"D.N:3", "DOF.CID.N:1"},
                  {"D.N:4", "DOF.CID.N:2"}, {"D.N:5", "DOF.CID.N"}};
    for (const Expect& e : expect)
        EXPECT_EQ(r.attribute(e.dataset, "Link.Cid"), e.link) << e.dataset;
    /* the kept tables: KEPT gives node 1 no system, node 4 system 3 */
    struct Table
    {
        const char* name;
        std::vector<int> values;
    } tables[] = {{"DOF.CID.N:1", {0, 0, 0, 3, 0, 0}}, {"DOF.CID.N:2", {3, 0, 0, 3, 0, 0}}};
    for (const Table& t : tables)
    {
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(r.p->frame.library, t.name, 1, &idx, &n);
        ASSERT_EQ(n, 1) << t.name;
        std::vector<int> v(6, -7);
        vdm_PERMASLibReadDataset(r.p, idx, v.data());
        EXPECT_EQ(v, t.values) << t.name;
    }
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, "DOF.CID.N:3", 1, &idx, &n);
    EXPECT_EQ(n, 0);

    Reader b;
    g_errors.clear();
    EXPECT_EQ(b.openText(model + "$DATA DISP NCOL = 3 RSYS = ELSEWHERE\n1 1 2 3\n"),
              SYS_ERROR_FILE);
    EXPECT_TRUE(b.reported("RSYS: Unknown system= ELSEWHERE"));
}

/* element systems: a reference point from a node, three nodes making a
   triad, and beam properties whose GEODAT record carries a PREF point */
TEST(VdmPERMASLib, ElementSystemsFromPointsTriadsAndBeamRecords)
{
    using namespace test_vdm_permas;
    Reader r;
    ASSERT_EQ(r.openText(std::string(kTwoQuads) +
                         "$COOR\n20 0 0 0\n21 0 0 1\n"
                         "$ELEMENT TYPE = BECOS ESET = BEAMS\n30 20 21\n"
                         "$ESET NAME = QUADS\n10 11\n"
                         "$ELSYS PREF\nQUADS 6\n"
                         "$ELSYS REFSYS\n11 2 , 3 , 1\n"
                         "$GEODAT BEAM CONT = AREA PREF NODES\nB1 2.5 : 5 7 9\n"
                         "$ELPROP\nBEAMS GEODAT = B1\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    /* element 10: from node 1 (0 0 0) to node 6 (2 1 0) */
    EXPECT_EQ(r.elemAssoc(4, 1), -4);
    auto v = elemVector(r, 1);
    EXPECT_NEAR(v[0], 2.0, 1e-12);
    EXPECT_NEAR(v[1], 1.0, 1e-12);
    EXPECT_NEAR(v[2], 0.0, 1e-12);
    /* element 11: first axis 2 -> 3 is global y, the plane the xy plane:
       a quarter turn about z */
    EXPECT_EQ(r.elemAssoc(4, 2), -18);
    v = elemVector(r, 2);
    EXPECT_NEAR(std::fabs(v[2]), M_PI / 2, 1e-9);
    EXPECT_NEAR(v[0], 0.0, 1e-9);
    EXPECT_NEAR(v[1], 0.0, 1e-9);
    /* the beam: from node 20 to the PREF point 5 7 9 of group 2 */
    EXPECT_EQ(r.elemAssoc(4, 3), -4);
    v = elemVector(r, 3);
    EXPECT_NEAR(v[0], 5.0, 1e-6);
    EXPECT_NEAR(v[1], 7.0, 1e-6);
    EXPECT_NEAR(v[2], 9.0, 1e-6);
    EXPECT_EQ(propName(r, 1), "B1");
    /* the vectors reach the element system dataset */
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, "ERS.VEC.E", 1, &idx, &n);
    ASSERT_EQ(n, 1);
    std::vector<float> ers(9, -1.0f);
    vdm_PERMASLibReadDataset(r.p, idx, ers.data());
    EXPECT_FLOAT_EQ(ers[0], 2.0f);
    EXPECT_FLOAT_EQ(ers[7], 7.0f);

    Reader b;
    g_errors.clear();
    EXPECT_EQ(b.openText(std::string(kTwoQuads) + "$ELSYS PREF\nNOSUCHSET 1\n"), SYS_ERROR_FILE);
    EXPECT_TRUE(b.reported("Invalid ELSYS data= NOSUCHSET"));
}

namespace test_vdm_permas
{
/* the values of the one dataset of that name, empty when there is none */
std::vector<float> datasetValues(Reader& r, const std::string& name)
{
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, name.c_str(), 1, &idx, &n);
    if (n != 1)
        return {};
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(r.p->frame.library, idx, &d);
    char dn[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
    std::vector<float> v((size_t)lrec, -1.0f);
    vdm_PERMASLibReadDataset(r.p, idx, v.data());
    return v;
}

/* a DATA block on a model and the values of one dataset it declares */
struct RowCase
{
    const char* block;
    const char* dataset;
    std::vector<float> values;
};

std::vector<float> datasetValues(Reader& r, const std::string& name);

void expectRow(const std::string& model, const char* name, const RowCase& c)
{
    Reader r;
    g_errors.clear();
    ASSERT_EQ(r.openText(model + "$DATA " + name + c.block + "\n"), 0) << c.block;
    EXPECT_EQ(datasetValues(r, c.dataset), c.values) << c.block << " -> " << c.dataset;
}

std::vector<float> placed(size_t n, size_t at, std::vector<float> values)
{
    std::vector<float> v(n, 0.0f);
    for (size_t k = 0; k < values.size(); k++)
        v[at + k] = values[k];
    return v;
}
} // namespace test_vdm_permas

/* result rows of each layout: nodal, element and element-node rows, rows
   whose COLUMN picks one entry, and columns filling components further on */
TEST(VdmPERMASLib, ResultRowsOfEachLayout)
{
    using namespace test_vdm_permas;
    const std::string model = "$COOR\n1 0 0 0\n2 1 0 0\n3 2 0 0\n$ELEMENT TYPE = FLA2\n1 1 2\n";
    const RowCase cases[] = {
        {"CASYS NCOL = 3 COLUMN = 2\n2 0.5 0.25 2", "DIR_COS.[NORMAL,CONTACT].N:1",
         placed(27, 9 + 3, {0.5f, 0.25f, 2})},
        {"CASYS NCOL = 3 COLUMN = 3\n1 7 8 9", "DIR_COS.[NORMAL,CONTACT].N:1",
         placed(27, 6, {7, 8, 9})},
        {"CADEF NCOL = 1 COLUMN = 5\n3 42", "UNKNOWN.[KINK_ANGLE].N:1", {0, 0, 42}},
        {"PRINSTRESS NCOL = 12\n1 1 2 3 4 5 6 7 8 9 10 11 12", "S.[PRINCIPAL].N:1",
         placed(9, 0, {1, 2, 3})},
        {"PRINSTRESS NCOL = 12\n1 1 2 3 4 5 6 7 8 9 10 11 12", "DIR_COS.[PRINCIPAL,STRESS].N:1",
         placed(27, 0, {4, 5, 6, 7, 8, 9, 10, 11, 12})},
        {"EKINMASS NCOL = 1\n1 5.5", "UNKNOWN.[KINETIC_ENERGY_PER_MASS].E:1", {5.5f}},
        {"MAFORCE ELTYPE = FLA2 NCOL = 6\n1 1 2 3 4 5 6", "FORCE.[MAG].EL:1", {1, 2, 3, 4, 5, 6}},
        {"POTE NCOL = 4\n2 1 2 3 4", "ELEC_POT.N:1", {0, 4, 0}},
        {"CAPRESV NCOL = 6\n3 1 2 3 4 5 6", "TRAC.[CONTACT,SHEAR].N:1", placed(9, 6, {4, 5, 6})},
    };
    for (const RowCase& c : cases)
        expectRow(model, "", c);
    /* a per-column row without COLUMN declares nothing */
    Reader none;
    ASSERT_EQ(none.openText(model + "$DATA CADEF NCOL = 1\n3 42\n"), 0);
    EXPECT_TRUE(datasetValues(none, "UNKNOWN.[KINK_ANGLE].N:1").empty());
    EXPECT_TRUE(datasetValues(none, "UNKNOWN.[DEF_COUNTER].N:1").empty());
}

/* section forces and moments: entries chosen by the block's ELTYPE, column
   lists that fill components out of order, and values given at the corner
   nodes only that the other nodes take by interpolation */
TEST(VdmPERMASLib, StressResultantsByElementType)
{
    using namespace test_vdm_permas;
    /* connectivity places: FLA3 0-2, BECOS 3-4, QUAD4 5-8, DAMP3 9-10 */
    const std::string model = "$COOR\n1 0 0 0\n2 1 0 0\n3 2 0 0\n4 2 1 0\n"
                              "$ELEMENT TYPE = FLA3\n1 1 2 3\n$ELEMENT TYPE = BECOS\n2 3 4\n"
                              "$ELEMENT TYPE = QUAD4\n3 1 2 3 4\n$ELEMENT TYPE = DAMP3\n4 2 4\n";
    const RowCase cases[] = {
        {"ELTYPE = FLA3 NCOL = 2\n1 10 30", "SFM.[NORMAL].EL:1", placed(11, 0, {10, 20, 30})},
        {"ELTYPE = BECOS NCOL = 12\n2 1 2 3 4 5 6 11 12 13 14 15 16", "SFM.EL:1",
         placed(88, 24, {1, 4, 5, 6, 2, 3, 0, 0, 11, 14, 15, 16, 12, 13, 0, 0})},
        {"ELTYPE = QUAD4 NCOL = 8\n3 1 2 3 4 5 6 7 8", "SFM.E:1",
         placed(32, 16, {1, 2, 3, 6, 7, 8, 5, 4})},
        {"ELTYPE = DAMP3 NCOL = 6\n4 1 2 3 4 5 6", "SFM.EL:1", placed(33, 27, {1, 2, 3, 4, 5, 6})},
    };
    for (const RowCase& c : cases)
        expectRow(model, "STRESSRES ", c);
    /* a type the row has no entry for declares nothing */
    Reader r;
    ASSERT_EQ(r.openText(model + "$DATA STRESSRES ELTYPE = HEXE8 NCOL = 8\n1 1 2 3 4 5 6 7 8\n"),
              0);
    EXPECT_TRUE(datasetValues(r, "SFM.EL:1").empty());
    EXPECT_TRUE(datasetValues(r, "SFM.E:1").empty());
}

/* reading the listed nodes or elements only: each where its first line
   puts it, an id without lines at -1, the total last */
TEST(VdmPERMASLib, ListedEntitiesReadInTheOrderOfTheirLines)
{
    using namespace test_vdm_permas;
    Reader r;
    ASSERT_EQ(r.openText("$COOR\n1 0 0 0\n2 1 0 0\n3 2 0 0\n$ELEMENT TYPE = FLA2\n5 1 2\n6 2 3\n"
                         "$DATA DISP NCOL = 6\n3 1 2 3 4 5 6\n1 7 8 9 10 11 12\n2 0 0 0 0 0 1\n"
                         "$DATA ETEMP ELTYPE = FLA2 NCOL = 2\n5 1 2\n6 3 4\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    auto index = [&](const char* name) {
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(r.p->frame.library, name, 1, &idx, &n);
        return n == 1 ? idx : -1;
    };
    const int nodes[3] = {1, 99, 3};
    std::vector<float> v(18, -5.0f);
    int64_t pos[4] = {7, 7, 7, 7};
    ASSERT_GE(index("D.N:1"), 0);
    vdm_PERMASLibReadDatasetCols(r.p, index("D.N:1"), 3, nodes, v.data(), pos);
    EXPECT_EQ(std::vector<int64_t>(pos, pos + 4), (std::vector<int64_t>{6, -1, 0, 12}));
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 12),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(v[12], -5.0f);

    const int elems[1] = {6};
    int64_t epos[2] = {7, 7};
    ASSERT_GE(index("TEMP.EL:1"), 0);
    vdm_PERMASLibReadDatasetCols(r.p, index("TEMP.EL:1"), 1, elems, v.data(), epos);
    EXPECT_EQ(epos[0], 0);
    EXPECT_EQ(epos[1], 2);
    EXPECT_EQ(v[0], 3.0f);
    EXPECT_EQ(v[1], 4.0f);

    g_errors.clear();
    int64_t bad[2] = {7, 7};
    vdm_PERMASLibReadDatasetCols(r.p, 9999, 1, elems, v.data(), bad);
    EXPECT_TRUE(r.reported("idst= 9999"));
}

namespace test_vdm_permas
{
/* from .. to, continued on "&" lines after every 24 numbers: lines over
   256 characters read as several */
std::string numbers(int from, int to)
{
    std::string s;
    for (int i = from; i <= to; i++)
        s += " " + std::to_string(i) + ((i - from) % 24 == 23 && i < to ? "\n&" : "");
    return s;
}

std::vector<float> range(int from, int to)
{
    std::vector<float> v;
    for (int i = from; i <= to; i++)
        v.push_back((float)i);
    return v;
}
} // namespace test_vdm_permas

/* lines with several sections per element: shells take their own entry,
   other types the "!" entry; at each point of a line the sections stand
   last first; one section each keeps the plain layout */
TEST(VdmPERMASLib, SectionedStressesAndTheEntryForOtherTypes)
{
    using namespace test_vdm_permas;
    std::string model = "$COOR\n";
    for (int n = 1; n <= 8; n++)
        model += std::to_string(n) + " " + std::to_string(n % 2) + " " + std::to_string(n / 3) +
                 " " + std::to_string(n / 5) + "\n";
    model += "$ELEMENT TYPE = SHELL4\n1 1 2 3 4\n$ELEMENT TYPE = HEXE8\n2 1 2 3 4 5 6 7 8\n";
    Reader r;
    ASSERT_EQ(r.openText(model +
                         "$DATA X_ELSTRESS ELTYPE = SHELL4 NCOL = 10\n1 1 2 3 4 5 11 12 13 14 15\n"
                         "$DATA X_ELSTRESS ELTYPE = HEXE8 NCOL = 48\n2" +
                         numbers(1, 48) +
                         "\n"
                         "$DATA X_ELSTRAIN ELTYPE = HEXE8 NCOL = 96\n2" +
                         numbers(1, 96) + "\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    /* the shell: two sections, the one given last first */
    EXPECT_EQ(datasetValues(r, "S.E:1"),
              (std::vector<float>{11, 12, 0, 13, 14, 15, 1, 2, 0, 3, 4, 5}));
    std::string link = r.attribute("S.E:1", "Link.Section");
    EXPECT_EQ(link.rfind("ELEM.SECT.E:", 0), 0u) << link;
    std::vector<int> sections(2, -1);
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(r.p->frame.library, link.c_str(), 1, &idx, &n);
    ASSERT_EQ(n, 1);
    vdm_PERMASLibReadDataset(r.p, idx, sections.data());
    EXPECT_EQ(sections, (std::vector<int>{2, 0}));
    /* the solid, one section: the plain element-node layout after the
       shell's four nodes */
    EXPECT_EQ(datasetValues(r, "S.EL:1"), placed(72, 24, range(1, 48)));
    EXPECT_EQ(r.attribute("S.EL:1", "Link.Section"), "<none>");
    /* two sections of a solid: the element's room holds both, each in the
       kit's node order; on the line each node gives both sections */
    std::vector<float> strain;
    for (int sec = 0; sec < 2; sec++)
        for (int pt = 0; pt < 8; pt++)
            for (int k = 1; k <= 6; k++)
                strain.push_back((float)(12 * pt + (sec == 0 ? 6 : 0) + k));
    EXPECT_EQ(datasetValues(r, "E.EL:1"), strain);
    EXPECT_NE(r.attribute("E.EL:1", "Link.Section"), "<none>");

    /* a shell block alone declares no dataset of the "!" entry */
    Reader shell;
    ASSERT_EQ(shell.openText(model + "$DATA X_ELSTRESS ELTYPE = SHELL4 NCOL = 5\n1 1 2 3 4 5\n"),
              0);
    EXPECT_EQ(datasetValues(shell, "S.E:1"), (std::vector<float>{1, 2, 0, 3, 4, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(datasetValues(shell, "S.EL:1").empty());
}

/* an NCOL beyond what the lines hold gives the elements no room: nothing
   is sized from the count alone */
TEST(VdmPERMASLib, SectionCountsBeyondTheLinesAreRefused)
{
    using namespace test_vdm_permas;
    Reader r;
    ASSERT_EQ(r.openText("$COOR\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n"
                         "$ELEMENT TYPE = SHELL4\n1 1 2 3 4\n"
                         "$DATA X_ELSTRESS ELTYPE = SHELL4 NCOL = 2000000000\n1 1 2 3 4 5\n"),
              0)
        << (g_errors.empty() ? "" : g_errors[0]);
    std::vector<float> v = datasetValues(r, "S.E:1");
    EXPECT_EQ(v, std::vector<float>(6, 0.0f));
    EXPECT_EQ(r.attribute("S.E:1", "Link.Section"), "<none>");
}

namespace test_vdm_permas
{
/* the index of the dataset of that name at or after index from, -1 */
int datasetAfter(Reader& r, int from, const std::string& name)
{
    int num = 0;
    vdm_LibraryNumDataset(r.p->frame.library, &num);
    for (int i = from; i < num; i++)
    {
        char dn[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_LibraryInqDataset(r.p->frame.library, i, dn, &lrec, &nrow, &ncol, &type);
        if (name == dn)
            return i;
    }
    return -1;
}

template <class T> std::vector<T> readAt(Reader& r, int idx, size_t n)
{
    std::vector<T> v(n, (T)-1);
    if (idx >= 0)
        vdm_PERMASLibReadDataset(r.p, idx, v.data());
    return v;
}

const char* kAppendModel = "$RSYS\n3 1 , 2 , 4\n"
                           "$DATA DISP NCOL = 3 TIME = 0.5\n1 1 2 3\n"
                           "$DATA DISP NCOL = 3 LPAT = 2 RSYS = 3\n4 7 8 9\n";
} // namespace test_vdm_permas

/* a results file appended to a model file: its values land on the model's
   nodes and elements, its load cases and result system tables go on from
   the model's numbers, and its own model blocks are not read */
TEST(VdmPERMASLib, AppendedResultsReadOntoThePrimarysModel)
{
    using namespace test_vdm_permas;
    Reader r;
    ASSERT_EQ(r.openText(std::string(kTwoQuads) + kAppendModel, "model.dat"), 0)
        << (g_errors.empty() ? "" : g_errors[0]);
    ASSERT_EQ(r.attribute("D.N:2", "Link.Cid"), "DOF.CID.N:1");
    int before = r.p->frame.numdataset;
    std::string res = tmp("results.dat");
    std::ofstream(res, std::ios::binary)
        << "$COOR\n99 5 5 5\n$ELEMENT TYPE = QUAD4\n50 1 2 3 99\n"
           "$DATA DISP NCOL = 3 TIME = 0.5\n5 10 20 30\n2 1 1 1\n"
           "$DATA DISP NCOL = 3 TIME = 0.75\n6 4 5 6\n"
           "$DATA DISP NCOL = 3 LPAT = 3 RSYS = 3\n1 1 1 1\n"
           "$DATA EMIS NCOL = 1\n11 42\n";
    vdm_PERMASLibAppend(r.p, res.c_str(), VDM_PERMASLIB_TYPE);
    ASSERT_EQ(vdm_PERMASLibGetErr(r.p), 0) << (g_errors.empty() ? "" : g_errors[0]);
    EXPECT_GT(r.p->frame.numdataset, before);
    /* the model is the primary's alone */
    EXPECT_EQ(r.count(1), 6);
    EXPECT_EQ(r.count(4), 2);

    /* the same time as the model's block: the model's load case 1 */
    int lc1 = datasetAfter(r, before, "D.N:1:1");
    ASSERT_GE(lc1, before);
    std::vector<float> both = placed(36, 6, {1, 1, 1});
    both[24] = 10, both[25] = 20, both[26] = 30;
    EXPECT_EQ(readAt<float>(r, lc1, 36), both);
    EXPECT_EQ(readAt<float>(r, datasetAfter(r, before, "D.N:1:2"), 36), placed(36, 30, {4, 5, 6}));
    /* listed ids are read through the model's library too */
    const int ids[2] = {5, 2};
    std::vector<float> listed(36, -1.0f);
    int64_t position[3] = {0, 0, 0};
    vdm_PERMASLibReadDatasetCols(r.p, lc1, 2, ids, listed.data(), position);
    ASSERT_EQ(vdm_PERMASLibGetErr(r.p), 0);
    EXPECT_EQ(position[0], 0);
    EXPECT_EQ(position[1], 6);
    EXPECT_EQ(position[2], 12);
    EXPECT_EQ(std::vector<float>(listed.begin(), listed.begin() + 12),
              (std::vector<float>{10, 20, 30, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(readAt<float>(r, datasetAfter(r, before, "S.[VONMISES,MAXIMUM].E:1"), 2),
              (std::vector<float>{0, 42}));
    /* node 1 in system 3 where the model's table had node 4: a second table */
    int d3 = datasetAfter(r, before, "D.N:3");
    ASSERT_GE(d3, before);
    EXPECT_EQ(attributeAt(r.p->frame.library, d3, "Link.Cid"), "DOF.CID.N:2");
    EXPECT_EQ(readAt<int>(r, datasetAfter(r, before, "DOF.CID.N:2"), 6),
              (std::vector<int>{3, 0, 0, 0, 0, 0}));
    /* the model's own datasets read as before */
    EXPECT_EQ(datasetValues(r, "D.N:1:1"), placed(36, 0, {1, 2, 3}));

    /* closing frees the appended file with the model; opened again, the
       library holds only the model's datasets */
    vdm_PERMASLibClose(r.p);
    ASSERT_EQ(r.open(tmp("model.dat")), 0);
    EXPECT_EQ(r.p->frame.numdataset, before);
}

/* lines of an appended file naming ids the model lacks are passed over, as
   in a file read alone: the append succeeds and the other lines' values
   land on the model */
TEST(VdmPERMASLib, AppendedLinesOfUnknownIdsArePassedOver)
{
    using namespace test_vdm_permas;
    struct Case
    {
        const char* results;
        const char* dataset; /* read back when given */
        std::vector<float> values;
    } cases[] = {
        {"$DATA DISP NCOL = 3 TIME = 0.5\n2 4 5 6\n99 1 2 3\n", "D.N:1:1", placed(36, 6, {4, 5, 6})},
        {"$DATA EMIS NCOL = 1\n10 1\n12 5\n", "S.[VONMISES,MAXIMUM].E:1", {1, 0}},
        {"$DATA DISP NCOL = 3 RSYS = 3\n77 1 2 3\n", nullptr, {}},
        {"$DATA X_ELSTRESS ELTYPE = QUAD4 NCOL = 24\n"
         "13 1 2 3 4 5 6 1 2 3 4 5 6 1 2 3 4 5 6 1 2 3 4 5 6\n",
         nullptr, {}},
    };
    for (const Case& c : cases)
    {
        Reader r;
        ASSERT_EQ(r.openText(std::string(kTwoQuads) + kAppendModel, "model.dat"), 0);
        int before = r.p->frame.numdataset;
        std::string res = tmp("other.dat");
        std::ofstream(res, std::ios::binary) << c.results;
        g_errors.clear();
        vdm_PERMASLibAppend(r.p, res.c_str(), VDM_PERMASLIB_TYPE);
        EXPECT_EQ(vdm_PERMASLibGetErr(r.p), 0) << c.results << (g_errors.empty() ? "" : g_errors[0]);
        EXPECT_TRUE(g_errors.empty()) << c.results << (g_errors.empty() ? "" : g_errors[0]);
        if (c.dataset)
        {
            int d = datasetAfter(r, before, c.dataset);
            ASSERT_GE(d, before) << c.dataset;
            EXPECT_EQ(readAt<float>(r, d, c.values.size()), c.values) << c.dataset;
        }
    }
    Reader r;
    ASSERT_EQ(r.openText(std::string(kTwoQuads) + kAppendModel, "model.dat"), 0);
    g_errors.clear();
    std::string missing = tmp("no_such_results.dat");
    vdm_PERMASLibAppend(r.p, missing.c_str(), VDM_PERMASLIB_TYPE);
    EXPECT_EQ(vdm_PERMASLibGetErr(r.p), SYS_ERROR_FILE);
    EXPECT_TRUE(r.reported("File= " + missing + " not found"));
}

/* coordinates and ids read as the C library reads their text, whatever
   the form: signs, exponents, many digits, hexadecimal, out of range */
TEST(VdmPERMASLib, NumbersReadAsTheCLibraryReadsThem)
{
    using namespace test_vdm_permas;
    const char* values[] = {"0.1",          "-0.0",        "5.",
                            ".5",           "-.25",        "+2.5",
                            "1.5E3",        "1.5D3",       "123456789012345678",
                            "0.30000000000000004", "9007199254740993", "1E400",
                            "-1E400",       "1E-320",      "0X1P3",
                            "INF",          "1.2.3",       "1E",
                            "-",            "123456.789012345", "0.000000000000000000001",
                            "2.2250738585072014E-308"};
    const char* ids[] = {"1", "+2", "0003", "-4", "99999999999999999999", "6X"};
    const size_t n = sizeof values / sizeof values[0];
    std::string deck = "$COOR\n";
    for (size_t i = 0; i < n; i++)
        deck += std::to_string(100 + i) + " " + values[i] + " " + values[(i + 1) % n] + " " +
                values[(i + 2) % n] + "\n";
    std::string elems = "$ELEMENT TYPE = PLOT2\n";
    for (const char* id : ids)
        elems += std::string(id) + " 100 101\n";
    Reader r;
    vdm_LibFrame_SetConvention(r.p, 0x10);
    ASSERT_EQ(r.openText(deck + elems), 0) << (g_errors.empty() ? "" : g_errors[0]);
    ASSERT_EQ(r.count(1), (int)n);
    for (size_t i = 0; i < n; i++)
    {
        int index = (int)i + 1;
        double x[1][3];
        vis_ConnectCoordsdv(r.p->own, 1, &index, x);
        for (int k = 0; k < 3; k++)
        {
            double want = strtod(values[(i + (size_t)k) % n], nullptr);
            EXPECT_EQ(memcmp(&x[0][k], &want, sizeof want), 0)
                << values[(i + (size_t)k) % n] << " read as " << x[0][k];
        }
    }
    ASSERT_EQ(r.count(4), 6);
    for (int e = 1; e <= 6; e++)
        EXPECT_EQ(r.elemAssoc(10, e), (int)strtol(ids[e - 1], nullptr, 10)) << ids[e - 1];
}

/* continuation lines all through a file far longer than one read of it,
   some behind lines of more than 256 characters */
TEST(VdmPERMASLib, ContinuationsThroughALongFile)
{
    using namespace test_vdm_permas;
    const int n = 9000;
    std::string deck = "$COOR\n";
    for (int i = 1; i <= n; i++)
    {
        deck += std::to_string(i) + " " + std::to_string(i) + ".5";
        /* blanks up to 256 characters, then a comment: the rest of the
           line comes as a line of its own */
        if (i % 97 == 0)
        {
            std::string line = " " + std::to_string(i % 7) + " " + std::to_string(i % 5);
            deck += line + std::string(256 - (deck.size() - deck.rfind('\n') - 1) - line.size(),
                                       ' ') +
                    "!" + std::string(60, 'c') + "\n";
        }
        else
            deck += "\n  & " + std::to_string(i % 7) + "\n& " + std::to_string(i % 5) + "\n";
    }
    deck += "$ELEMENT TYPE = PLOT2\n1 1 2\n";
    ASSERT_GT(deck.size(), (size_t)3 << 16);
    Reader r;
    vdm_LibFrame_SetConvention(r.p, 0x10);
    ASSERT_EQ(r.openText(deck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    ASSERT_EQ(r.count(1), n);
    for (int i = 1; i <= n; i++)
    {
        double x[1][3];
        vis_ConnectCoordsdv(r.p->own, 1, &i, x);
        ASSERT_EQ(x[0][0], i + 0.5) << i;
        ASSERT_EQ(x[0][1], i % 7) << i;
        ASSERT_EQ(x[0][2], i % 5) << i;
    }
}
