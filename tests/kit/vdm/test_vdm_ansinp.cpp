// The ANSYS input and CDB reader: real archives against the values an
// independent reader gave, and small decks that show each command's effect
// on the mesh, the components, the materials and the cases.
#include "vdm_ansinp.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace test_vdm_ansinp
{
std::vector<std::string> g_errors;

void captureError(const char* name, int code, const char* message)
{
    g_errors.push_back(std::string(name ? name : "") + "|" + std::to_string(code) + "|" +
                       (message ? message : ""));
}

struct Reader
{
    vdm_ANSFil* p = vdm_ANSFilBegin();
    vut_ErrorHandler old = nullptr;
    Reader()
    {
        g_errors.clear();
        vut_getErrorHandler(&old);
        vut_setErrorHandler(captureError);
    }
    ~Reader()
    {
        vdm_ANSFilEnd(p);
        vut_setErrorHandler(old);
    }
    int open(const std::string& path)
    {
        vdm_ANSFilOpen(p, 0, path.c_str(), VDM_ANSFIL_TYPE);
        return vdm_ANSFilGetErr(p);
    }
    int openText(const std::string& text, const char* name = "deck.cdb")
    {
        std::string path = ::testing::TempDir() + "ansinp_" + name;
        std::ofstream(path, std::ios::binary) << text;
        return open(path);
    }
    int find(const char* name)
    {
        int idx = -1, n = 0;
        if (!p->frame.library)
            return -1;
        vdm_LibrarySearchDataset(p->frame.library, name, 1, &idx, &n);
        return n >= 1 ? idx : -1;
    }
    int64_t length(int idst)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, idst, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        return lrec;
    }
    std::vector<int> ints(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<int> v((size_t)length(idst), -99);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    std::vector<double> doubles(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<double> v((size_t)length(idst), -99.0);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    std::vector<float> floats(const char* name)
    {
        int idst = find(name);
        EXPECT_GE(idst, 0) << name;
        if (idst < 0)
            return {};
        std::vector<float> v((size_t)length(idst), -99.0f);
        vdm_ANSFilReadDataset(p, idst, v.data());
        return v;
    }
    int kind(const char* name)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, find(name), &d);
        int k = 0;
        if (d)
            vdm_DatasetKind(d, &k);
        return k;
    }
    std::string setName(const char* dataset)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(p->frame.library, find(dataset), &d);
        if (!d)
            return "";
        int idx = -1, n = 0;
        vdm_DatasetSearchAttribute(d, "Name", 1, &idx, &n);
        if (n < 1)
            return "";
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx, &a);
        char name[64];
        int len = 0, type = 0;
        vdm_AttributeInq(a, name, &len, &type);
        std::string text((size_t)len + 1, '\0');
        vdm_AttributeValue(a, &text[0]);
        return text.c_str();
    }
    int elemAssoc(int type, int index)
    {
        int v = -99;
        vis_ConnectElemAssoc(p->own, type, 1, &index, &v);
        return v;
    }
    std::vector<int> elemNodes(int index)
    {
        int n = 0, ix[64];
        vis_ConnectElemNode(p->own, index, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    int shape(int index)
    {
        int s = -1, i = 0, j = 0, k = 0;
        vis_ConnectTopology(p->own, index, &s, &i, &j, &k);
        return s;
    }
    bool reported(const std::string& part)
    {
        for (const std::string& e : g_errors)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
};

std::string dataPath(const char* file)
{
    const char* dir = std::getenv("CORVEX_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/ansys/" + file;
}

/* a small archive: four nodes made by a block, a fifth in command form,
   one hexahedral solid collapsed to a wedge by a block and a shell element
   by E, components by block, a temperature-dependent and a constant
   material, a restraint, a force and one SOLVE */
const char* kDeck =
    "/PREP7\n"
    "/TITLE,small deck\n"
    "ET,1,185\n"
    "ET,2,63\n"
    "R,2,0.5\n"
    "NBLOCK,6,SOLID,8,8\n"
    "(3i9,6e21.13e3)\n"
    "        1        0        0 0.0000000000000E+000 0.0000000000000E+000 0.0000000000000E+000\n"
    "        2        0        0 1.0000000000000E+000 0.0000000000000E+000 0.0000000000000E+000\n"
    "        3        0        0 1.0000000000000E+000 1.0000000000000E+000 0.0000000000000E+000\n"
    "        5        0        0 0.0000000000000E+000 0.0000000000000E+000 1.0000000000000E+000\n"
    "        6        0        0 1.0000000000000E+000 0.0000000000000E+000 1.0000000000000E+000\n"
    "        7        0        0 1.0000000000000E+000 1.0000000000000E+000 1.0000000000000E+000\n"
    "N,R5.3,LOC,       -1,\n"
    "N,9,2.5,3.5,4.5\n"
    "EBLOCK,19,SOLID,1,1\n"
    "(19i9)\n"
    "        1        1        1        1        0        0        0        0        8        0       "
    "11        1        2        3        3        5        6        7        7\n"
    "       -1\n"
    "TYPE,2\n"
    "REAL,2\n"
    "MAT,2\n"
    "E,1,2,3,9\n"
    "CMBLOCK,TOP,NODE,3\n"
    "(8i10)\n"
    "         5        -7         9\n"
    "CMBLOCK,SOLIDS,ELEM,1\n"
    "(8i10)\n"
    "        11\n"
    "MPTEMP,R5.0, 2, 1,  20.0, 100.0,\n"
    "MPDATA,R5.0, 2,EX  ,       1, 1, 2.0E+11, 1.8E+11,\n"
    "MP,EX,2,2.1E5\n"
    "D,5,UX,0.0\n"
    "F,9,FZ,-10.0\n"
    "SOLVE\n";
} // namespace test_vdm_ansinp


TEST(VdmANSFil, RealArchivesMatchTheIndependentReader)
{
    using namespace test_vdm_ansinp;
    struct Case
    {
        const char* file;
        int nodes, elems, firstElem, lastElem;
        int sampleNode;
        double x[3];
        std::vector<std::string> ncomps, ecomps;
    };
    const Case cases[] = {
        {"ErnoRadiation.cdb", 65, 36, 1, 90, 33, {0.099, 0.066, 0.0}, {"INTERFACE", "_SPND56"},
         {"_ELMISC"}},
        {"hypermesh.cdb", 105, 80, 1, 80, 53, {4.50516, 4.48087, -2.37463}, {}, {}},
        {"sector.cdb", 655, 105, 224, 328, 328, {-0.6294567, -0.6247344, -0.7277326}, {"REFINE"},
         {}},
        {"mixed_missing_midside.cdb", 584, 287, 213799, 431984, 414218,
         {-4.5327411, 0.4384288, 11.7557468}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Reader r;
        ASSERT_EQ(r.open(dataPath(c.file)), 0) << (g_errors.empty() ? "" : g_errors[0]);
        int nn = 0, ne = 0;
        vdm_ANSFilGetNumEntities(r.p, 1, &nn);
        vdm_ANSFilGetNumEntities(r.p, 4, &ne);
        EXPECT_EQ(nn, c.nodes);
        EXPECT_EQ(ne, c.elems);
        std::vector<int> nid = r.ints("NID.N");
        std::vector<int> eid = r.ints("EID.E");
        ASSERT_EQ((int)eid.size(), c.elems);
        EXPECT_EQ(eid.front(), c.firstElem);
        EXPECT_EQ(eid.back(), c.lastElem);
        std::vector<float> x = r.floats("X.N");
        bool found = false;
        for (size_t i = 0; i < nid.size(); i++)
            if (nid[i] == c.sampleNode)
            {
                found = true;
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(x[3 * i + (size_t)k], c.x[k], 1e-5);
            }
        EXPECT_TRUE(found);
        for (size_t i = 0; i < c.ncomps.size(); i++)
        {
            std::string ds = "SET.NODE.T:" + std::to_string(i + 1);
            EXPECT_EQ(r.setName(ds.c_str()), c.ncomps[i]);
            EXPECT_EQ(r.kind(ds.c_str()), 1021);
        }
        for (size_t i = 0; i < c.ecomps.size(); i++)
        {
            std::string ds = "SET.ELEM.T:" + std::to_string(i + 1);
            EXPECT_EQ(r.setName(ds.c_str()), c.ecomps[i]);
            EXPECT_EQ(r.kind(ds.c_str()), 1019);
        }
    }
}

TEST(VdmANSFil, ElementRoutinesOfTheRealArchives)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.open(dataPath("mixed_missing_midside.cdb")), 0);
    /* the element type numbers, and the routines they stand for */
    std::vector<int> type = r.ints("ELEM.TYPE.EXT.E");
    const std::map<int, int> routineOf = {{1, 45}, {2, 95}, {3, 92}, {60, 154}};
    std::map<int, int> counts;
    for (size_t i = 0; i < type.size(); i++)
    {
        ASSERT_EQ(routineOf.count(type[i]), 1u) << type[i];
        EXPECT_EQ(r.elemAssoc(16, (int)i + 1), routineOf.at(type[i]));
        counts[routineOf.at(type[i])]++;
    }
    EXPECT_EQ(counts[45], 21);
    EXPECT_EQ(counts[92], 236);
    EXPECT_EQ(counts[95], 8);
    EXPECT_EQ(counts[154], 22);
}

TEST(VdmANSFil, SmallDeckGivesMeshComponentsMaterialAndOneStep)
{
    using namespace test_vdm_ansinp;
    Reader r;
    ASSERT_EQ(r.openText(kDeck), 0) << (g_errors.empty() ? "" : g_errors[0]);
    int nn = 0, ne = 0;
    vdm_ANSFilGetNumEntities(r.p, 1, &nn);
    vdm_ANSFilGetNumEntities(r.p, 4, &ne);
    EXPECT_EQ(nn, 7);
    EXPECT_EQ(ne, 2);
    /* the solid with nodes 1,2,3,3,5,6,7,7 is a wedge; the shell a quad */
    EXPECT_EQ(r.shape(1), 6);
    EXPECT_EQ(r.elemNodes(1), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.elemAssoc(15, 1), 8);
    EXPECT_EQ(r.elemAssoc(10, 1), 11);
    EXPECT_EQ(r.elemAssoc(10, 2), 2);
    EXPECT_EQ(r.shape(2), 3);
    EXPECT_EQ(r.elemAssoc(0, 2), 2);
    EXPECT_EQ(r.elemAssoc(1, 2), 2);
    /* components: nodes 5 to 7 and 9 (indices 4..7), element 11 */
    EXPECT_EQ(r.ints("SET.NODE.T:1"), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(r.setName("SET.NODE.T:1"), "TOP");
    EXPECT_EQ(r.kind("SET.NODE.T:1"), 1021);
    EXPECT_EQ(r.ints("SET.ELEM.T:1"), (std::vector<int>{1}));
    EXPECT_EQ(r.kind("SET.ELEM.T:1"), 1019);
    EXPECT_GE(r.find("MATL.ID.T"), 0);
    EXPECT_GE(r.find("SOLN.ID.T"), 0);
    /* D on node 5 (index 4), a fixed UX; F on node 9 (index 7) */
    EXPECT_EQ(r.ints("REST.INDEX.T:1"), (std::vector<int>{4}));
    std::vector<double> conc = r.doubles("LOAD.CONC.N:1");
    ASSERT_GE(conc.size(), 3u);
    EXPECT_EQ(conc[2], -10.0);
    std::vector<char> hol((size_t)r.length(r.find("PARAMETER.HOL.T")), 'x');
    vdm_ANSFilReadDataset(r.p, r.find("PARAMETER.HOL.T"), hol.data());
    EXPECT_STREQ(hol.data(), "SMALL DECK");
    EXPECT_STREQ(hol.data() + 80, "ANSYS");
    std::vector<int> par = r.ints("PARAMETER.INT.T");
    EXPECT_EQ(par[0], 7);
    EXPECT_EQ(par[1], 2);
    EXPECT_EQ(par[2], 3);
    EXPECT_EQ(par[13], VDM_ANSFIL_TYPE);
}
