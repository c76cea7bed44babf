// NASTRAN HDF5 files read as library type 34: tiny files written here with
// the HDF5 C library (no program on this machine writes the format) open
// to the model and the nodal results they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "corvex_test_env.h"
#include "h5_table_writer.h"
#include "kit/kit_test_util.h"
#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_h5.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_nash5.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_lcase.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"
#include "vis_shape.h"
#include "vut_err.h"

namespace test_vdm_nash5
{
using h5writer::Table;

// what a test file holds beyond CASECC: each part can be left out or
// changed by the case that writes it
struct Model
{
    long long schema = 20175;
    bool casecc = true, nodes = true, elements = true;
    bool oldDisplacement = false;       // one VALUE array member per row
    int badGrid = 0;                    // a fourth CQUAD4 grid that no GRID has
    std::vector<int> cp = {0, 0, 0, 0}; // the grids' position systems
    std::vector<int> cd = {0, 0, 0, 0}; // their displacement systems
    std::vector<int> ps = {0, 0, 0, 0}; // their permanent constraints
    std::vector<int> seid = {0, 0, 0, 0};
    int moreGrids = 0;                  // grids 21, 22 ... after the four
    struct Domain
    {
        int code;
        double value;
        int step = 0;
        int mode = -1; // -1: the domain's own number
    };
    std::vector<Domain> domains = {{1, 0.0}};
    std::string analysis = "STATICS"; // of subcase 1
    std::string nodal = "DISPLACEMENT";
    const char* single = nullptr; // the nodal rows hold one member of this name
    bool complexParts = false;    // ... or XR .. RZR and XI .. RZI, the second the first negated
    int indexLength = 4; // rows of the displacement block
    std::function<void(hid_t)> more;
};

void writeModel(const std::string& path, const Model& m)
{
    hid_t f = h5writer::Create(path);
    ASSERT_GE(f, 0);
    h5writer::IntAttribute(f, "NASTRAN", "SCHEMA", m.schema);
    if (m.casecc)
    {
        Table t;
        t.Int("SID")
            .Text("ANALYSIS", 8)
            .Text("TITLE", 128)
            .Text("SUBTITLE", 128)
            .Text("LABEL", 128);
        t.Row().I(1).S(m.analysis.c_str()).S("PLATE TITLE").S("SUB ONE").S("LABEL ONE");
        t.Write(f, "NASTRAN/INPUT/PARAMETER/CASECC/SUBCASE");
    }
    if (m.nodes)
    {
        Table t;
        t.Int("ID").Int("CP").Real("X", 3).Int("CD").Int("PS").Int("SEID");
        double xy[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
        for (int k = 0; k < 4; k++)
            t.Row()
                .I(11 + k)
                .I(m.cp[(size_t)k])
                .D(xy[k][0])
                .D(xy[k][1])
                .D(0.5)
                .I(m.cd[(size_t)k])
                .I(m.ps[(size_t)k])
                .I(m.seid[(size_t)k]);
        for (int k = 0; k < m.moreGrids; k++)
            t.Row().I(21 + k).I(0).D(k).D(k % 3).D(k % 5).I(0).I(0).I(0);
        t.Write(f, "NASTRAN/INPUT/NODE/GRID");
    }
    if (m.elements)
    {
        Table t;
        t.Int("EID")
            .Int("PID")
            .Int("G", 4)
            .Real("THETA")
            .Real("ZOFFS")
            .Int("TFLAG")
            .Real("T", 4)
            .Int("MCID");
        t.Row().I(100).I(7).I(11).I(12).I(13).I(m.badGrid ? m.badGrid : 14).D(0).D(0).I(0);
        t.D(0.25).D(0).D(0).D(0).I(-1);
        t.Write(f, "NASTRAN/INPUT/ELEMENT/CQUAD4");
    }
    {
        Table t;
        t.Int("PID").Int("MID1").Real("T").Int("MID2").Real("BK").Int("MID3").Real("TS").Real(
            "NSM");
        t.Real("Z1").Real("Z2").Int("MID4");
        t.Row().I(7).I(3).D(0.25).I(3).D(1.0).I(0).D(0.833333).D(0).D(-0.125).D(0.125).I(0);
        t.Write(f, "NASTRAN/INPUT/PROPERTY/PSHELL");
        Table mat;
        mat.Int("MID").Real("E").Real("G").Real("NU").Real("RHO").Real("A").Real("TREF").Real("GE");
        mat.Real("ST").Real("SC").Real("SS");
        mat.Row().I(3).D(2.0e5).D(0).D(0.3).D(7.8e-9).D(0).D(0).D(0).D(0).D(0).D(0);
        mat.Write(f, "NASTRAN/INPUT/MATERIAL/MAT1");
    }
    {
        Table dom;
        dom.Int("ID")
            .Int("SUBCASE")
            .Int("STEP")
            .Int("ANALYSIS")
            .Real("TIME_FREQ_EIGR")
            .Real("EIGI");
        dom.Int("MODE").Int("DESIGN_CYCLE").Int("RANDOM").Int("SE").Int("AFPM").Int("TRMC");
        dom.Int("INSTANCE").Int("MODULE");
        Table index;
        index.Int("DOMAIN_ID").Int("POSITION").Int("LENGTH");
        Table disp;
        int values = m.single ? 1 : 6;
        if (m.single)
            disp.Int("ID").Real(m.single).Int("DOMAIN_ID");
        else if (m.complexParts)
        {
            disp.Int("ID");
            for (const char* part : {"R", "I"})
                for (const char* c : {"X", "Y", "Z", "RX", "RY", "RZ"})
                    disp.Real((std::string(c) + part).c_str());
            disp.Int("DOMAIN_ID");
        }
        else if (m.oldDisplacement)
            disp.Int("ID").Real("VALUE", 6).Int("DOMAIN_ID");
        else
            disp.Int("ID").Real("X").Real("Y").Real("Z").Real("RX").Real("RY").Real("RZ").Int(
                "DOMAIN_ID");
        int id = 1;
        for (const Model::Domain& d : m.domains)
        {
            dom.Row().I(id).I(1).I(d.step).I(d.code).D(d.value).D(0).I(d.mode < 0 ? id : d.mode);
            dom.I(0).I(0).I(0).I(0).I(0).I(0).I(0);
            index.Row().I(id).I((id - 1) * 4).I(m.indexLength);
            for (int n = 0; n < 4; n++)
            {
                disp.Row().I(11 + n);
                for (int c = 0; c < values; c++)
                    disp.D(id * 100 + n * 10 + c);
                for (int c = 0; c < (m.complexParts ? values : 0); c++)
                    disp.D(-(id * 100 + n * 10 + c));
                disp.I(id);
            }
            id++;
        }
        dom.Write(f, "NASTRAN/RESULT/DOMAINS");
        index.Write(f, "INDEX/NASTRAN/RESULT/NODAL/" + m.nodal);
        disp.Write(f, "NASTRAN/RESULT/NODAL/" + m.nodal);
    }
    if (m.more)
        m.more(f);
    H5Fclose(f);
}

struct Opened
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    int err = 0;
    std::string text;
    ~Opened() { vdm_NASLibEnd(lib); }
    vdm_Library* library()
    {
        vdm_Library* l = nullptr;
        vdm_NASLibGetLibrary(lib, &l);
        return l;
    }
    vis_Connect* connect()
    {
        vis_Connect* c = nullptr;
        vdm_NASLibGetConnect(lib, &c);
        return c;
    }
    // the name of dataset k
    std::string nameOf(int k)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(library(), k, &d);
        char got[256] = "";
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        if (d)
            vdm_DatasetInq(d, got, &lrec, &nrow, &ncol, &type);
        return got;
    }
    // the index of the dataset of that name ("*" patterns searched), or -1
    int find(const char* name)
    {
        if (!std::strchr(name, '*'))
        {
            int num = 0;
            vdm_LibraryNumDataset(library(), &num);
            for (int k = 0; k < num; k++)
                if (nameOf(k) == name)
                    return k;
            return -1;
        }
        int idx[1] = {-1}, n = 0;
        vdm_LibrarySearchDataset(library(), name, 1, idx, &n);
        return n ? idx[0] : -1;
    }
    std::vector<float> read(int idst)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(library(), idst, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        // complex values kept together are two words each
        std::vector<float> v((size_t)lrec * (type == 6 ? 2 : 1), -7.0f);
        vdm_NASLibReadDataset(lib, idst, v.data());
        return v;
    }
    // every dataset's name, for the messages of failed checks
    std::string names()
    {
        std::string all;
        int num = 0;
        vdm_LibraryNumDataset(library(), &num);
        for (int k = 0; k < num; k++)
            all += nameOf(k) + " ";
        return all;
    }
    float attribute(int idst, const char* name)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(library(), idst, &d);
        int idx[1] = {-1}, n = 0;
        vdm_DatasetSearchAttribute(d, name, 1, idx, &n);
        if (!n)
            return NAN;
        vdm_Attribute* a = nullptr;
        vdm_DatasetGetAttribute(d, idx[0], &a);
        float v = NAN;
        vdm_AttributeFloat(a, &v);
        return v;
    }
    // the texts of every attribute of that name, in order
    std::vector<std::string> texts(int idst, const char* name)
    {
        std::vector<std::string> out;
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(library(), idst, &d);
        int num = 0;
        if (d)
            vdm_DatasetNumAttribute(d, &num);
        for (int k = 0; k < num; k++)
        {
            vdm_Attribute* a = nullptr;
            vdm_DatasetGetAttribute(d, k, &a);
            char an[VDM_NAME_MAX] = "";
            int len = 0, type = 0;
            vdm_AttributeInq(a, an, &len, &type);
            if (std::strcmp(an, name) != 0 || type != 3) // text
                continue;
            std::string value((size_t)len + 1, '\0');
            vdm_AttributeValue(a, &value[0]);
            out.push_back(value.c_str());
        }
        return out;
    }
};

// the element index (from 1) of an element id, 0 when none has it
int elemIndex(vis_Connect* c, int id)
{
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    for (int k = 1; k <= ne; k++)
    {
        int got = 0;
        vis_ConnectElemAssoc(c, 10, 1, &k, &got);
        if (got == id)
            return k;
    }
    return 0;
}

std::vector<int> elemNodes(vis_Connect* c, int index)
{
    int nix = 0, ix[64] = {0};
    vis_ConnectElemNode(c, index, &nix, ix);
    return std::vector<int>(ix, ix + nix);
}

void* lookup(vsy_HashTable* t, int key)
{
    void* v = nullptr;
    if (t)
        vsy_HashTableLookup(t, key, &v);
    return v;
}

void open(Opened& o, const std::string& path)
{
    kittest::ReportCapture capture;
    vdm_NASLibOpen(o.lib, 0, path.c_str(), 34);
    o.err = vdm_NASLibError(o.lib);
    o.text = o.lib->errtext;
}
// CBAR 200 from grid 11 to 12, PA 456, an offset 0.1 in z at end A
void writeBar(hid_t f)
{
    Table bar;
    bar.Int("EID").Int("PID").Int("GA").Int("GB").Int("FLAG").Real("X1").Real("X2").Real("X3");
    bar.Int("GO").Int("PA").Int("PB").Real("W1A").Real("W2A").Real("W3A").Real("W1B");
    bar.Real("W2B").Real("W3B");
    bar.Row().I(200).I(8).I(11).I(12).I(0).D(0).D(1).D(0).I(0).I(456).I(0).D(0).D(0).D(0.1);
    bar.D(0).D(0).D(0);
    bar.Write(f, "NASTRAN/INPUT/ELEMENT/CBAR");
}

// writes the model to a file of the folder and opens it; complex values
// apart in two datasets, or together as pairs of one when asked
void writeAndOpen(Opened& o, const corvex_test::TempFolder& dir, const char* file, const Model& m,
                  bool complexTogether = false)
{
    std::string path = dir.Path(file);
    writeModel(path, m);
    if (complexTogether)
        vdm_NASLibSetConvention(o.lib, 0x100000);
    open(o, path);
}
// writes the model, opens it and finds the dataset of that name: its index,
// or -1 with the failure told
int openAndFind(Opened& o, const corvex_test::TempFolder& dir, const char* file, const Model& m,
                const char* name)
{
    writeAndOpen(o, dir, file, m);
    EXPECT_EQ(o.err, 0) << o.text;
    int d = o.err ? -1 : o.find(name);
    EXPECT_GE(d, 0) << o.names();
    return d;
}

// a result block of the first domain: its rows and its index row, of the
// ELEMENTAL group or of another
void block(hid_t f, const std::string& path, const Table& rows, int length,
           const char* group = "ELEMENTAL")
{
    rows.Write(f, std::string("NASTRAN/RESULT/") + group + "/" + path);
    Table index;
    index.Int("DOMAIN_ID").Int("POSITION").Int("LENGTH");
    index.Row().I(1).I(0).I(length);
    index.Write(f, std::string("INDEX/NASTRAN/RESULT/") + group + "/" + path);
}

// the bar of writeBar with one row of forces, 1 to 8 in the file's column order
void writeBarForces(hid_t f)
{
    writeBar(f);
    Table force;
    force.Int("EID");
    for (const char* v : {"BM1A", "BM2A", "BM1B", "BM2B", "TS1", "TS2", "AF", "TRQ"})
        force.Real(v);
    force.Int("DOMAIN_ID");
    force.Row().I(200);
    for (int k = 1; k <= 8; k++)
        force.D(k);
    force.I(1);
    block(f, "ELEMENT_FORCE/BAR", force, 1);
}

// an element of grids 11, 12 ... of the model, of a card with members EID,
// PID and a G array
void element(hid_t f, const char* card, int eid, int pid, std::vector<int> grids)
{
    Table t;
    t.Int("EID").Int("PID").Int("G", (int)grids.size());
    t.Row().I(eid).I(pid);
    for (int g : grids)
        t.I(g);
    t.Write(f, std::string("NASTRAN/INPUT/ELEMENT/") + card);
}

std::string attributeText(Opened& o, int idst, const char* name)
{
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(o.library(), idst, &d);
    int idx[1] = {-1}, n = 0;
    vdm_DatasetSearchAttribute(d, name, 1, idx, &n);
    if (!n)
        return "";
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, idx[0], &a);
    char text[256] = "";
    vdm_AttributeValue(a, text);
    return text;
}

// the words of the table a result links to under that attribute ("Link.Section"
// or "Link.Layers"), empty when it links to none
std::vector<int> linkedWords(Opened& o, int idst, const char* link)
{
    std::string name = attributeText(o, idst, link);
    int t = name.empty() ? -1 : o.find(name.c_str());
    if (t < 0)
        return {};
    std::vector<float> raw = o.read(t);
    std::vector<int> words(raw.size());
    std::memcpy(words.data(), raw.data(), raw.size() * sizeof(int));
    return words;
}

int sectionWord(int code, int count)
{
    int w = 0;
    vut_packTypeId(code, count, &w);
    return w;
}

// the values of an element in a result without a section table of its own
std::vector<float> slice(const std::vector<float>& v, size_t at, size_t n)
{
    return at + n <= v.size() ? std::vector<float>(v.begin() + at, v.begin() + at + n)
                              : std::vector<float>();
}
// CORD2R 5, a quarter turn of the basic system about z: its x along basic y
void quarterTurn(hid_t f)
{
    Table c;
    c.Int("CID").Int("RID").Real("A1").Real("A2").Real("A3").Real("B1").Real("B2");
    c.Real("B3").Real("C1").Real("C2").Real("C3");
    c.Row().I(5).I(0).D(0).D(0).D(0).D(0).D(0).D(1).D(0).D(1).D(0);
    c.Write(f, "NASTRAN/INPUT/COORDINATE_SYSTEM/CORD2R");
}
// CHEXA 600 on the eight grids 21..28 of the twenty (a linear hexahedron),
// its PSOLID 2 with the material system the quarter turn 5
void quarterTurnedHexa(hid_t f)
{
    element(f, "CHEXA", 600, 2,
            {21, 22, 23, 24, 25, 26, 27, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Table psolid;
    psolid.Int("PID").Int("MID").Int("IN").Int("CORDM");
    psolid.Row().I(2).I(3).I(0).I(5);
    psolid.Write(f, "NASTRAN/INPUT/PROPERTY/PSOLID");
    quarterTurn(f);
}
} // namespace test_vdm_nash5

using namespace test_vdm_nash5;

TEST(NASH5, TinyFileOpensToItsModelAndDisplacements)
{
    corvex_test::TempFolder dir("nash5");
    std::string path = dir.Path("plate.h5");
    writeModel(path, Model());
    Opened o;
    open(o, path);
    ASSERT_EQ(o.err, 0) << o.text;
    EXPECT_EQ(o.lib->libtype, 34);
    EXPECT_EQ(vdm_NASLib_H5Schema(o.lib), 20175);
    EXPECT_EQ(vdm_NASLib_H5SubcaseClass(o.lib, 1), 1);
    EXPECT_STREQ(vdm_NASLib_H5SubcaseText(o.lib, 1, 1), "PLATE TITLE");
    EXPECT_STREQ(vdm_NASLib_H5SubcaseText(o.lib, 1, 3), "LABEL ONE");

    vis_Connect* c = o.connect();
    ASSERT_NE(c, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(nn, 4);
    EXPECT_EQ(ne, 1);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, 1, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_QUADRILATERAL);
    int nix = 0, ix[8] = {0};
    vis_ConnectElemNode(c, 1, &nix, ix);
    ASSERT_EQ(nix, 4);
    EXPECT_EQ(std::vector<int>(ix, ix + 4), (std::vector<int>{1, 2, 3, 4}));
    int one = 1, eid = 0, feature = 0, nid = 0;
    vis_ConnectElemAssoc(c, 10, 1, &one, &eid);
    vis_ConnectElemAssoc(c, 0, 1, &one, &feature);
    int three = 3;
    vis_ConnectNodeAssoc(c, 10, 1, &three, &nid);
    EXPECT_EQ(eid, 100);
    EXPECT_EQ(feature, 2);
    int pid = 0;
    vis_ConnectElemAssoc(c, 2, 1, &one, &pid);
    EXPECT_EQ(pid, 7);
    EXPECT_EQ(nid, 13);
    double x[1][3];
    vis_ConnectCoordsdv(c, 1, &three, x);
    EXPECT_DOUBLE_EQ(x[0][0], 2.0);
    EXPECT_DOUBLE_EQ(x[0][1], 1.0);
    EXPECT_DOUBLE_EQ(x[0][2], 0.5);

    // the property and the material became model datasets of their ids
    for (auto [name, id] : {std::pair<const char*, int>{"PROP.ID.T", 7}, {"MATL.ID.T", 3}})
    {
        int k = o.find(name);
        ASSERT_GE(k, 0) << name;
        std::vector<float> raw = o.read(k);
        ASSERT_EQ(raw.size(), 1u) << name;
        int got = 0;
        std::memcpy(&got, raw.data(), sizeof got);
        EXPECT_EQ(got, id) << name;
    }
    int d = o.find("D.N:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), 24u);
    for (int n = 0; n < 4; n++)
        for (int k = 0; k < 6; k++)
            EXPECT_FLOAT_EQ(v[(size_t)(n * 6 + k)], 100.0f + n * 10 + k) << n << " " << k;
}

// The grids' own values reach the model as a deck's do: every node its kind
// (NODE.TYPE.N held 0 for all), a grid its displacement system (DOF.CID.N),
// permanent constraints and superelement.
TEST(NASH5, GridsKeepTheirKindSystemConstraintsAndSuperelement)
{
    corvex_test::TempFolder dir("nash5");
    std::string path = dir.Path("gridvalues.h5");
    Model m;
    m.cd = {0, 5, 0, 0};
    m.ps = {0, 0, 123, 0};
    m.seid = {0, 0, 0, 2};
    m.more = [](hid_t f)
    {
        quarterTurn(f);
        Table t;
        t.Int("ID");
        t.Row().I(30);
        t.Write(f, "NASTRAN/INPUT/NODE/SPOINT");
    };
    writeModel(path, m);
    Opened o;
    open(o, path);
    ASSERT_EQ(o.err, 0) << o.text;
    auto ints = [&](const char* name)
    {
        std::vector<int> v;
        int k = o.find(name);
        EXPECT_GE(k, 0) << name;
        if (k < 0)
            return v;
        std::vector<float> raw = o.read(k);
        v.resize(raw.size());
        std::memcpy(v.data(), raw.data(), raw.size() * sizeof(int));
        return v;
    };
    EXPECT_EQ(ints("NID.N"), (std::vector<int>{11, 12, 13, 14, 30}));
    EXPECT_EQ(ints("NODE.TYPE.N"), (std::vector<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(ints("DOF.CID.N"), (std::vector<int>{0, 5, 0, 0, 0}));
    vis_Connect* c = o.connect();
    ASSERT_NE(c, nullptr);
    int ix[5] = {1, 2, 3, 4, 5}, ps[5] = {0}, part[5] = {0};
    vis_ConnectNodeAssoc(c, 7, 5, ix, ps);
    vis_ConnectNodeAssoc(c, 3, 5, ix, part);
    EXPECT_EQ(std::vector<int>(ps, ps + 5), (std::vector<int>{0, 0, 123, 0, 0}));
    EXPECT_EQ(std::vector<int>(part, part + 5), (std::vector<int>{0, 0, 0, 2, 0}));
}

// The schema version chooses the layout of the displacement rows: before
// 20170 one array member VALUE, from 20170 one member per component. A file
// whose rows do not fit its version gives no displacement dataset.
TEST(NASH5, SchemaVersionChoosesTheDisplacementLayout)
{
    struct Case
    {
        long long schema;
        bool oldLayout;
        bool dataset;
    } cases[] = {{20165, true, true},
                 {20175, false, true},
                 {20175, true, false},
                 {20165, false, false},
                 {20150, true, false}};
    corvex_test::TempFolder dir("nash5");
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.schema) + (k.oldLayout ? " VALUE" : " X..RZ"));
        Model m;
        m.schema = k.schema;
        m.oldDisplacement = k.oldLayout;
        Opened o;
        writeAndOpen(o, dir, "schema.h5", m);
        ASSERT_EQ(o.err, 0) << o.text;
        int d = o.find("D.N:1:1");
        if (!k.dataset)
        {
            // the rows are not read as the layout the version names
            if (d >= 0)
            {
                std::vector<float> v = o.read(d);
                EXPECT_NE(v[1], 101.0f);
            }
            continue;
        }
        ASSERT_GE(d, 0);
        std::vector<float> v = o.read(d);
        EXPECT_FLOAT_EQ(v[0], 100.0f);
        EXPECT_FLOAT_EQ(v[23], 135.0f);
    }
}

// An eigenvalue v gives the frequency sqrt(v)/2pi, a negative one
// -sqrt(|v|)/2pi; each mode is a state of its own.
TEST(NASH5, EigenvalueGivesTheFrequencyWithItsSign)
{
    const double twoPi = 2.0 * M_PI;
    Model m;
    m.domains = {{2, twoPi * twoPi * 4.0}, {2, -twoPi * twoPi * 9.0}};
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "modes.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    int first = o.find("D.N:1:1"), second = o.find("D.N:1:2");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NEAR(o.attribute(first, "Frequency"), 2.0f, 1e-5);
    EXPECT_NEAR(o.attribute(second, "Frequency"), -3.0f, 1e-5);
    EXPECT_NEAR(o.attribute(second, "Eigenvalue"), (float)(-twoPi * twoPi * 9.0), 1e-2);
    EXPECT_FLOAT_EQ(o.read(second)[0], 200.0f);
}

// Results of real eigenvalues are vibration modes: one "Category" and the
// mode in their Contents; static results name no category.
TEST(NASH5, ModesAreVibrationModesStaticsNoCategory)
{
    for (int code : {1, 2})
    {
        SCOPED_TRACE(code);
        Model m;
        m.domains = {{code, code == 2 ? 4.0 : 0.0}};
        corvex_test::TempFolder dir("nash5");
        Opened o;
        writeAndOpen(o, dir, "category.h5", m);
        ASSERT_EQ(o.err, 0) << o.text;
        int k = o.find("D.N:1:1");
        ASSERT_GE(k, 0) << o.names();
        std::vector<std::string> contents = o.texts(k, "Contents");
        ASSERT_EQ(contents.size(), 1u);
        const std::string mode = " - Vibration mode";
        const bool named = contents[0].size() > mode.size() &&
                           contents[0].compare(contents[0].size() - mode.size(), mode.size(),
                                               mode) == 0;
        EXPECT_EQ(named, code == 2) << contents[0];
        EXPECT_EQ(o.texts(k, "Category"),
                  code == 2 ? std::vector<std::string>{"Vibration"} : std::vector<std::string>{});
    }
}

TEST(NASH5, FilesWithoutTheirModelAreRefused)
{
    struct Case
    {
        const char* what;
        Model model;
        int err;
        const char* text;
    };
    Model noCase, noNodes, noElements, badGrid;
    noCase.casecc = false;
    noNodes.nodes = false;
    noElements.elements = false;
    badGrid.badGrid = 99;
    Case cases[] = {
        {"no CASECC", noCase, SYS_ERROR_FORMAT, "No CASECC defined"},
        {"no GRID", noNodes, SYS_ERROR_FILE, "No nodes defined"},
        {"no ELEMENT", noElements, SYS_ERROR_FILE, "No elements defined"},
        {"grid 99", badGrid, SYS_ERROR_OPERATION,
         "Undefined element connection, element= 100, index= 1, node= 99"},
    };
    corvex_test::TempFolder dir("nash5");
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        std::string path = dir.Path("refused.h5");
        writeModel(path, k.model);
        Opened o;
        kittest::ReportCapture capture;
        vdm_NASLibOpen(o.lib, 0, path.c_str(), 34);
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].name, "vdm_NASLibOpen");
        EXPECT_EQ(capture.reports()[0].text, k.text);
        EXPECT_EQ(vdm_NASLibError(o.lib), k.err);
        EXPECT_EQ(o.lib->libtype, 0);
        EXPECT_EQ(o.library(), nullptr);
    }
    // a library set for writing does not read the file it was to write
    {
        std::string path = dir.Path("kept.h5");
        writeModel(path, Model());
        Opened o;
        vdm_NASLibSetStatus(o.lib, 2);
        open(o, path);
        EXPECT_EQ(o.err, SYS_ERROR_OPERATION);
        EXPECT_EQ(o.text, "HDF5 not supported for writing");
        EXPECT_EQ(o.lib->libtype, 0);
    }
    // not an HDF5 file at all
    std::string text = dir.Path("text.h5");
    FILE* f = fopen(text.c_str(), "w");
    fputs("not hdf5\n", f);
    fclose(f);
    Opened o;
    open(o, text);
    EXPECT_EQ(o.err, SYS_ERROR_FILE);
    EXPECT_EQ(o.lib->libtype, 0);
}

// Damaged group headers the library would follow into a fault: a symbol
// table naming a B-tree or heap outside the file (an undefined address, all
// ones: read through a null buffer), a local heap whose free list runs in
// a circle (a block made for each turn, without end), heaps whose data
// block is another heap's (the other's cache entry taken for it), an
// attribute whose name has no end or whose values run past its message
// (copied past the buffer). The file is refused as one without that group,
// the root's damage as one without any.
TEST(NASH5, GroupsWithDamagedHeadersAreNotEntered)
{
    corvex_test::TempFolder dir("nash5");
    std::string good = dir.Path("good.h5");
    writeModel(good, Model());
    std::vector<unsigned char> bytes;
    {
        FILE* f = fopen(good.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        fclose(f);
    }
    auto word = [&](size_t at, int n) {
        uint64_t v = 0;
        for (int k = n - 1; k >= 0; k--)
            v = v << 8 | bytes[at + (size_t)k];
        return (size_t)v;
    };
    // where the data of a message of a group's (version 1) object header
    // begins, in its first chunk or a continuation (0: none)
    auto messageAt = [&](const char* group, size_t want) -> size_t {
        hid_t f = H5Fopen(good.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
        H5O_info_t info;
        herr_t e = H5Oget_info_by_name2(f, group, &info, H5O_INFO_BASIC, H5P_DEFAULT);
        H5Fclose(f);
        if (e < 0 || info.addr + 16 > bytes.size() || bytes[info.addr] != 1)
            return 0;
        std::vector<std::pair<size_t, size_t>> chunks = {
            {info.addr + 16, word(info.addr + 8, 4)}};
        for (size_t c = 0; c < chunks.size(); c++)
            for (size_t p = chunks[c].first; p + 8 <= chunks[c].first + chunks[c].second;)
            {
                size_t type = word(p, 2), len = word(p + 2, 2);
                if (type == want)
                    return p + 8;
                if (type == 0x10)
                    chunks.push_back({word(p + 8, 8), word(p + 16, 8)});
                p += 8 + len;
            }
        return 0;
    };
    typedef std::function<bool(std::vector<unsigned char>&)> Damage;
    // the symbol table's B-tree (0) or heap (1) address made undefined
    auto table = [&](const char* group, int field) -> Damage {
        return [=](std::vector<unsigned char>& b) {
            size_t at = messageAt(group, 0x11);
            if (!at)
                return false;
            std::memset(b.data() + at + 8 * field, 0xff, 8);
            return true;
        };
    };
    // the root heap's free list: one block whose next is itself
    Damage circle = [&](std::vector<unsigned char>& b) {
        size_t at = messageAt("/", 0x11);
        if (!at)
            return false;
        size_t heap = word(at + 8, 8);
        if (std::memcmp(b.data() + heap, "HEAP", 4) != 0 || word(heap + 8, 8) < 32)
            return false;
        size_t data = word(heap + 24, 8), block = 16;
        for (int k = 0; k < 8; k++)
        {
            b[heap + 16 + (size_t)k] = (unsigned char)(block >> (8 * k));
            b[data + block + (size_t)k] = (unsigned char)(block >> (8 * k));
            b[data + block + 8 + (size_t)k] = k == 0 ? 16 : 0;
        }
        return true;
    };
    // the data block address of a group's local heap
    auto heapData = [&](const char* group) -> size_t {
        size_t at = messageAt(group, 0x11);
        if (!at)
            return 0;
        size_t heap = word(at + 8, 8);
        return std::memcmp(bytes.data() + heap, "HEAP", 4) == 0 ? heap + 24 : 0;
    };
    auto setWord = [](std::vector<unsigned char>& b, size_t at, size_t v) {
        for (int k = 0; k < 8; k++)
            b[at + (size_t)k] = (unsigned char)(v >> (8 * k));
    };
    // the NASTRAN heap's data made the root heap's data
    Damage borrowed = [&](std::vector<unsigned char>& b) {
        size_t mine = heapData("NASTRAN"), root = heapData("/");
        if (!mine || !root)
            return false;
        setWord(b, mine, word(root, 8));
        return true;
    };
    // the NASTRAN and NASTRAN/INPUT heaps' data both made one block apart
    // from either
    Damage shared = [&](std::vector<unsigned char>& b) {
        size_t a = heapData("NASTRAN"), c = heapData("NASTRAN/INPUT"), root = heapData("/");
        if (!a || !c || !root)
            return false;
        setWord(b, a, word(root, 8) + 8);
        setWord(b, c, word(root, 8) + 8);
        return true;
    };
    // the NASTRAN group's SCHEMA attribute (version 1 message)
    auto attribute = [&](bool name) -> Damage {
        return [=](std::vector<unsigned char>& b) {
            size_t at = messageAt("NASTRAN", 0x0c);
            if (!at || b[at] != 1)
                return false;
            if (name)
            {
                // the name's end mark gone: its size one, its one byte a letter
                b[at + 2] = 1;
                b[at + 3] = 0;
                return true;
            }
            // the scalar made a thousand values
            size_t space = at + 8 + (word(at + 2, 2) + 7) / 8 * 8 + (word(at + 4, 2) + 7) / 8 * 8;
            b[space + 1] = 1;
            b[space + 8] = 0xe8;
            b[space + 9] = 0x03;
            for (int k = 2; k < 8; k++)
                b[space + 8 + (size_t)k] = 0;
            return true;
        };
    };
    struct Case
    {
        const char* what;
        Damage damage;
    } cases[] = {
        {"root heap", table("/", 1)},
        {"root B-tree", table("/", 0)},
        {"NASTRAN heap", table("NASTRAN", 1)},
        {"NASTRAN/INPUT B-tree", table("NASTRAN/INPUT", 0)},
        {"root heap's free list in a circle", circle},
        {"a heap whose data is another heap's", borrowed},
        {"two heaps with one data block", shared},
        {"attribute name without end", attribute(true)},
        {"attribute values past the message", attribute(false)},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        std::vector<unsigned char> damaged = bytes;
        ASSERT_TRUE(k.damage(damaged));
        std::string path = dir.Path("damaged.h5");
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(damaged.data(), 1, damaged.size(), f);
        fclose(f);
        Opened o;
        open(o, path);
        EXPECT_NE(o.err, 0);
        EXPECT_EQ(o.lib->libtype, 0);
        EXPECT_EQ(o.library(), nullptr);
    }
    // the good file opens
    Opened o;
    open(o, good);
    EXPECT_EQ(o.err, 0) << o.text;
}

// Coordinate systems of the six kinds are kept; a dataset of another name
// defines no system, rather than one of the kind read before it, so a grid
// given in that system is not moved by it.
TEST(NASH5, OnlyTheSixSystemKindsDefineSystems)
{
    Model m;
    m.cp = {5, 6, 0, 0};
    m.more = [](hid_t f)
    {
        for (const char* name : {"CORD2R", "CORD2RX"})
        {
            bool known = std::strcmp(name, "CORD2R") == 0;
            Table c;
            c.Int("CID").Int("RID").Real("A1").Real("A2").Real("A3").Real("B1").Real("B2");
            c.Real("B3").Real("C1").Real("C2").Real("C3");
            double o = known ? 10.0 : 50.0;
            c.Row().I(known ? 5 : 6).I(0).D(o).D(0).D(0).D(o).D(0).D(1).D(o + 1).D(0).D(0);
            c.Write(f, std::string("NASTRAN/INPUT/COORDINATE_SYSTEM/") + name);
        }
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "cord.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    int ix[2] = {1, 2};
    double x[2][3];
    vis_ConnectCoordsdv(o.connect(), 2, ix, x);
    // grid 11 at (0, 0, 0.5) in system 5, whose origin is (10, 0, 0)
    EXPECT_DOUBLE_EQ(x[0][0], 10.0);
    EXPECT_DOUBLE_EQ(x[0][2], 0.5);
    // grid 12 at (2, 0, 0.5) in system 6, which no dataset of the six kinds defines
    EXPECT_DOUBLE_EQ(x[1][0], 2.0);
    EXPECT_DOUBLE_EQ(x[1][2], 0.5);
}

// The layer itself: a missing group is no error, a relative group path opens
// inside the current group, a Get at member -1 or past the members leaves its
// output alone, an array member is handed out only as far as the room given,
// and a bulk read past the rows gives no array and an error.
TEST(NASH5, LayerWalksGroupsAndRowsWithinBounds)
{
    corvex_test::TempFolder dir("nash5");
    std::string path = dir.Path("layer.h5");
    hid_t f = h5writer::Create(path);
    ASSERT_GE(f, 0);
    Table t;
    t.Int("ID").Real("V", 5).Text("NAME", 4);
    t.Row().I(3).D(1).D(2).D(3).D(4).D(5).S("ABCD");
    t.Row().I(4).D(6).D(7).D(8).D(9).D(10).S("EF");
    t.Write(f, "TOP/SUB/DATA");
    H5Fclose(f);

    vdm_H5* h = vdm_H5Begin();
    ASSERT_NE(h, nullptr);
    int64_t version = 0;
    vdm_H5Open(h, path.c_str(), &version);
    ASSERT_EQ(vdm_H5Error(h), 0);
    EXPECT_EQ(version, 0);
    int exists = 7;
    vdm_H5GroupOpen(h, "TOP/NOTHING", &exists);
    EXPECT_EQ(exists, 0);
    vdm_H5GroupOpen(h, "TOP", &exists);
    ASSERT_EQ(exists, 1);
    vdm_H5GroupOpen(h, "SUB", &exists);
    ASSERT_EQ(exists, 1);
    int iter = -1, kind = -1;
    char name[VDM_H5_NAMEMAX] = "";
    vdm_H5IterBegin(h, &iter);
    vdm_H5IterNext(h, iter, &kind, name);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(name, "DATA");
    vdm_H5IterNext(h, iter, &kind, name);
    EXPECT_EQ(kind, 0);
    vdm_H5IterEnd(h, iter);
    int members = 0, rows = 0, dim = 0;
    vdm_H5DatasetInfo(h, "DATA", &members, &rows);
    vdm_H5MemberDim(h, "DATA", 1, &dim);
    EXPECT_EQ(members, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(dim, 5);
    vdm_H5DatasetOpen(h, "DATA", 0);
    int row = -2;
    vdm_H5RowNext(h, &row);
    EXPECT_EQ(row, 0);
    int id = 42;
    vdm_H5GetInt(h, -1, &id);
    EXPECT_EQ(id, 42);
    vdm_H5GetInt(h, 3, &id);
    EXPECT_EQ(id, 42);
    vdm_H5GetInt(h, 0, &id);
    EXPECT_EQ(id, 3);
    double v[4] = {-1, -1, -1, -1};
    int count = 0;
    vdm_H5GetReals(h, 1, 3, v, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(v[2], 3.0);
    EXPECT_EQ(v[3], -1.0); // beyond the room given
    char text[VDM_H5_TEXTMAX] = "";
    vdm_H5GetString(h, 2, text);
    EXPECT_STREQ(text, "ABCD");
    vdm_H5RowNext(h, &row);
    vdm_H5GetString(h, 2, text);
    EXPECT_EQ(row, 1);
    EXPECT_STREQ(text, "EF");
    vdm_H5RowNext(h, &row);
    EXPECT_EQ(row, -1);
    vdm_H5GroupClose(h);
    vdm_H5GroupClose(h);

    const char* names[2] = {"ID", "V"};
    double* reals = nullptr;
    int per = 0;
    vdm_H5ReadReals(h, "TOP/SUB/DATA", 2, names, 1, 1, &reals, &per);
    ASSERT_NE(reals, nullptr);
    EXPECT_EQ(per, 6);
    EXPECT_EQ(reals[0], 4.0);
    EXPECT_EQ(reals[5], 10.0);
    free(reals);
    EXPECT_EQ(vdm_H5Error(h), 0);
    int64_t* ints = (int64_t*)&per;
    vdm_H5ReadInts(h, "TOP/SUB/DATA", 1, names, 1, 2, &ints, &per);
    EXPECT_EQ(ints, nullptr);
    EXPECT_NE(vdm_H5Error(h), 0);
    vdm_H5End(h);
}

// A displacement block whose index row runs past its data rows is a failed
// bulk read: it gives no values, and the rest of the dataset stays as set.
TEST(NASH5, FailedBulkReadWritesNothing)
{
    Model m;
    m.indexLength = 9; // four rows are there
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "short.h5", m, "D.N:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    for (float x : v)
        EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(vdm_NASLibError(o.lib), 0);
}

// The element families beyond solids and shells, a laminate, a load and a
// constraint range, as the bulk data reader stores the same cards.
TEST(NASH5, FamiliesLaminateLoadAndConstraintRange)
{
    Model m;
    m.more = [](hid_t f)
    {
        writeBar(f);
        Table bush;
        bush.Int("EID").Int("PID").Int("GA").Int("GB").Int("FLAG").Real("X1").Real("X2");
        bush.Real("X3").Int("GO").Int("CID").Real("S").Int("OCID").Real("S1").Real("S2");
        bush.Real("S3");
        bush.Row().I(700).I(8).I(12).I(0).I(0).D(0).D(0).D(0).I(0).I(0).D(0.5).I(-1).D(0);
        bush.D(0).D(0);
        bush.Write(f, "NASTRAN/INPUT/ELEMENT/CBUSH");
        Table face;
        face.Int("EID").Int("EID2").Int("SIDE");
        face.Row().I(500).I(100).I(1).Row().I(501).I(999).I(1);
        face.Write(f, "NASTRAN/INPUT/ELEMENT/CHBDYE");
        Table gm;
        gm.Int("GM");
        gm.Row().I(13).Row().I(14);
        gm.Write(f, "NASTRAN/INPUT/ELEMENT/RBE2/GM");
        Table rb;
        rb.Int("EID").Int("GN").Int("CM").Int("GM_POS").Int("GM_LEN");
        rb.Row().I(300).I(11).I(123456).I(0).I(2);
        rb.Row().I(301).I(12).I(123).I(0).I(0);
        rb.Write(f, "NASTRAN/INPUT/ELEMENT/RBE2/RB");
        Table conm2;
        conm2.Int("EID").Int("G").Int("CID").Real("M").Real("X1").Real("X2").Real("X3");
        conm2.Real("I1").Real("I2", 2).Real("I3", 3);
        conm2.Row().I(400).I(12).I(0).D(2.0).D(0).D(0).D(0).D(1).D(5).D(2).D(0).D(0).D(3);
        conm2.Write(f, "NASTRAN/INPUT/ELEMENT/CONM2");
        Table ply;
        ply.Int("MID").Real("T").Real("THETA");
        ply.Row().I(3).D(0.1).D(0).Row().I(3).D(0.2).D(45);
        ply.Write(f, "NASTRAN/INPUT/PROPERTY/PCOMP/PLY");
        Table id;
        id.Int("PID").Int("NPLIES").Real("Z0").Real("NSM").Real("SB").Int("FT").Real("TREF");
        id.Real("GE").Int("PLY_POS").Int("PLY_LEN");
        id.Row().I(9).I(-2).D(0).D(0).D(0).I(0).D(0).D(0).I(0).I(2);
        id.Write(f, "NASTRAN/INPUT/PROPERTY/PCOMP/IDENTITY");
        Table force;
        force.Int("SID").Int("G").Int("CID").Real("F").Real("N", 3);
        force.Row().I(5).I(13).I(9).D(2.0).D(1).D(0).D(0);
        force.Write(f, "NASTRAN/INPUT/LOAD/FORCE");
        Table g;
        g.Int("ID");
        g.Row().I(11).Row().I(12).Row().I(99);
        g.Write(f, "NASTRAN/INPUT/CONSTRAINT/SPC1/SPC1_G/G");
        Table spc;
        spc.Int("SID").Int("C").Int("G_POS").Int("G_LEN");
        spc.Row().I(7).I(123).I(0).I(3);
        spc.Write(f, "NASTRAN/INPUT/CONSTRAINT/SPC1/SPC1_G/IDENTITY");
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "families.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    vis_Connect* c = o.connect();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(ne, 7);

    // a bush without its second grid joins its first to itself
    int bush = elemIndex(c, 700);
    ASSERT_GT(bush, 0);
    EXPECT_EQ(elemNodes(c, bush), (std::vector<int>{2, 2}));

    // a face on the quadrilateral; the one on element 999 (none) is passed over
    int face = elemIndex(c, 500), spec = 0;
    ASSERT_GT(face, 0);
    EXPECT_EQ(elemNodes(c, face), (std::vector<int>{1, 2, 3, 4}));
    vis_ConnectElemAssoc(c, 12, 1, &face, &spec);
    EXPECT_EQ(spec, 6);
    EXPECT_EQ(elemIndex(c, 501), 0);

    int bar = elemIndex(c, 200);
    ASSERT_GT(bar, 0);
    EXPECT_EQ(elemNodes(c, bar), (std::vector<int>{1, 2}));
    int pins = 0;
    vis_ConnectElemAssoc(c, 41, 1, &bar, &pins);
    EXPECT_EQ(pins, 0x38); // components 4, 5, 6 of end A

    // an RBE2 of an empty dependent range is a rigid element of one grid
    int rbe = elemIndex(c, 300), lone = elemIndex(c, 301);
    ASSERT_GT(rbe, 0);
    ASSERT_GT(lone, 0);
    EXPECT_EQ(elemNodes(c, rbe), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(elemNodes(c, lone), (std::vector<int>{2}));

    vsy_HashTable *eprop = nullptr, *mprop = nullptr, *rcase = nullptr, *lcase = nullptr;
    vdm_NASLib_H5Tables(o.lib, &eprop, &mprop, &rcase, &lcase);
    int mass = elemIndex(c, 400), massProp = 0;
    ASSERT_GT(mass, 0);
    vis_ConnectElemAssoc(c, 2, 1, &mass, &massProp);
    vis_EProp* conm2 = (vis_EProp*)lookup(eprop, massProp);
    ASSERT_NE(conm2, nullptr);
    double inertia[8] = {0};
    vis_EPropValueDouble(conm2, 53, inertia);
    EXPECT_DOUBLE_EQ(inertia[0], 1.0);
    EXPECT_DOUBLE_EQ(inertia[1], 2.0);
    EXPECT_DOUBLE_EQ(inertia[2], 3.0);
    EXPECT_DOUBLE_EQ(inertia[3], -5.0); // I21 5 is the product of inertia -5

    // -2 plies over two PLY rows: a symmetric lay-up of four
    vis_EProp* lam = (vis_EProp*)lookup(eprop, 9);
    ASSERT_NE(lam, nullptr);
    int plies = 0;
    vis_EPropValueInteger(lam, 96, &plies);
    EXPECT_EQ(plies, 4);
    double theta[64] = {0}, total[8] = {0};
    vis_EPropValueDouble(lam, 98, theta);
    EXPECT_EQ(std::vector<double>(theta, theta + 4), (std::vector<double>{0, 45, 45, 0}));
    vis_EPropValueDouble(lam, 7, total);
    EXPECT_NEAR(total[0], 0.6, 1e-12);

    // the force: scale 2 times (1, 0, 0) at grid 13, its system member aside
    vis_LCase* lc = (vis_LCase*)lookup(lcase, 5);
    ASSERT_NE(lc, nullptr);
    double fv[3] = {0, 0, 0};
    vis_LCaseConcdv(lc, 3, 1, fv);
    EXPECT_EQ(std::vector<double>(fv, fv + 3), (std::vector<double>{2, 0, 0}));

    // SPC1 over grids 11, 12 and 99 (no node): components 1 to 3 of the two
    vis_RCase* rc = (vis_RCase*)lookup(rcase, 7);
    ASSERT_NE(rc, nullptr);
    for (int node : {1, 2})
        for (int tag = 1; tag <= 4; tag++)
        {
            int type = -1, master = 0;
            double v[2] = {-1, -1};
            vis_RCaseSPCdv(rc, node, tag, &type, v, &master);
            EXPECT_EQ(type, tag <= 3 ? 2 : 0) << node << " " << tag;
        }
    // both cases became datasets of the library
    EXPECT_GE(o.find("REST.INDEX.T:7"), 0);
    EXPECT_GE(o.find("LOAD.CONC.N:5"), 0);
    // and the bar's pin flags and end offsets declare their element datasets
    EXPECT_GE(o.find("PINFLAGS.E"), 0);
    EXPECT_GE(o.find("OFFSET.VEC.EL"), 0);
}

// One-dimensional bushes become elements: a line from GA to GB with its
// property and the system along it, or a point on GA when GB is grounded.
TEST(NASH5, OneDimensionalBushesBecomeElements)
{
    Model m;
    m.more = [](hid_t f)
    {
        Table bush;
        bush.Int("EID").Int("PID").Int("GA").Int("GB").Int("CID").Int("DOMAIN_ID");
        bush.Row().I(800).I(8).I(12).I(13).I(0).I(1);
        bush.Row().I(801).I(8).I(14).I(0).I(0).I(1);
        bush.Write(f, "NASTRAN/INPUT/ELEMENT/CBUSH1D");
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "bush1d.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    vis_Connect* c = o.connect();
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    EXPECT_EQ(ne, 3);
    struct Want
    {
        int id, shape;
        std::vector<int> nodes;
    };
    for (const Want& w : {Want{800, SYS_SHAPE_LINE, {2, 3}}, Want{801, SYS_SHAPE_POINT, {4}}})
    {
        int e = elemIndex(c, w.id);
        ASSERT_GT(e, 0) << w.id;
        int shape = -1, maxi = 0, maxj = 0, maxk = 0, pid = 0, csys = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, w.shape) << w.id;
        EXPECT_EQ(elemNodes(c, e), w.nodes) << w.id;
        vis_ConnectElemAssoc(c, 2, 1, &e, &pid);
        EXPECT_EQ(pid, 8) << w.id;
        vis_ConnectElemAssoc(c, 4, 1, &e, &csys);
        EXPECT_EQ(csys, -4) << w.id;
    }
}

// Which kit result a nodal block becomes: by its name, the class of its
// subcase and the schema version; states count per subcase in the order of
// their keys, a repeated key taking its first number again.
TEST(NASH5, NodalBlocksBecomeResultsOfTheirSubcaseAndState)
{
    struct Case
    {
        const char* what;
        std::string analysis, nodal;
        long long schema;
        const char* single; // the one member of each row, or null for six
        std::vector<Model::Domain> domains;
        const char* name; // the dataset of the last domain
        int nval;
        float first; // its first value
    } cases[] = {
        {"structural velocity",
         "STATICS",
         "VELOCITY",
         20175,
         nullptr,
         {{6, 0.5}},
         "V.N:1:1",
         6,
         100},
        {"heat velocity", "HEAT", "VELOCITY", 20175, "X", {{6, 0.5}}, "H.N:1:1", 1, 100},
        {"spc force", "STATICS", "SPC_FORCE", 20175, nullptr, {{1, 0}}, "R.N:1:1", 6, 100},
        {"mpc force", "STATICS", "MPC_FORCE", 20185, nullptr, {{1, 0}}, "R.[MPC].N:1:1", 6, 100},
        {"temperature", "HEAT", "TEMPERATURE", 20175, "VALUE", {{6, 0.5}}, "TEMP.N:1:1", 1, 100},
        {"older heat load",
         "HEAT",
         "APPLIED_LOAD",
         20165,
         "VALUE",
         {{1, 0}},
         "XF_HEAT_FLOW.N:1:1",
         1,
         100},
        {"newer heat load",
         "HEAT",
         "APPLIED_LOAD",
         20185,
         "X",
         {{1, 0}},
         "XF_HEAT_FLOW.N:1:1",
         1,
         100},
        {"second step",
         "STATICS",
         "DISPLACEMENT",
         20175,
         nullptr,
         {{6, 0.1, 1, 0}, {6, 0.2, 2, 0}},
         "D.N:1:2",
         6,
         200},
        {"repeated key",
         "STATICS",
         "DISPLACEMENT",
         20175,
         nullptr,
         {{6, 0.1, 1, 0}, {6, 0.2, 2, 0}, {6, 0.1, 1, 0}},
         "D.N:1:1",
         6,
         300},
    };
    corvex_test::TempFolder dir("nash5");
    // each case on its own, a failed check ending only its case
    auto check = [&](const Case& k)
    {
        SCOPED_TRACE(k.what);
        Model m;
        m.analysis = k.analysis;
        m.nodal = k.nodal;
        m.schema = k.schema;
        m.single = k.single;
        m.domains = k.domains;
        Opened o;
        writeAndOpen(o, dir, "nodal.h5", m);
        ASSERT_EQ(o.err, 0) << o.text;
        int d = o.find(k.name);
        ASSERT_GE(d, 0);
        std::vector<float> v = o.read(d);
        ASSERT_EQ(v.size(), (size_t)(4 * k.nval));
        EXPECT_FLOAT_EQ(v[0], k.first);
        EXPECT_FLOAT_EQ(v[(size_t)k.nval], k.first + 10);
    };
    for (const Case& k : cases)
        check(k);
    // the MPC forces and the heat loads of versions 20170 to 20179 match no
    // row, nor do temperatures of a structural subcase: no dataset
    struct Gap
    {
        const char* nodal;
        const char* analysis;
        const char* single;
        const char* names;
    } gaps[] = {{"MPC_FORCE", "STATICS", nullptr, "R.*"},
                {"APPLIED_LOAD", "HEAT", "X", "XF*"},
                {"TEMPERATURE", "STATICS", "VALUE", "TEMP*"}};
    for (const Gap& g : gaps)
    {
        SCOPED_TRACE(g.nodal);
        Model gap;
        gap.nodal = g.nodal;
        gap.analysis = g.analysis;
        gap.single = g.single;
        gap.schema = 20175;
        Opened o;
        writeAndOpen(o, dir, "gap.h5", gap);
        ASSERT_EQ(o.err, 0) << o.text;
        EXPECT_LT(o.find(g.names), 0) << o.names();
    }
}

// Complex nodal results: the real and imaginary parts (members XR .. RZR and
// XI .. RZI) in two datasets, or in one as pairs when the library keeps
// complex values together.
TEST(NASH5, ComplexNodalResultsApartOrTogether)
{
    struct Case
    {
        const char* nodal;
        const char* real; // the dataset of the real part or of both
        const char* imag; // that of the imaginary part when apart
    } cases[] = {{"DISPLACEMENT_CPLX", "D.N:1:1", "D.I.N:1:1"},
                 {"EIGENVECTOR_CPLX", "D.N:1:1", "D.I.N:1:1"},
                 {"VELOCITY_CPLX", "V.N:1:1", "V.I.N:1:1"},
                 {"ACCELERATION_CPLX", "A.N:1:1", "A.I.N:1:1"},
                 {"SPC_FORCE_CPLX", "R.N:1:1", "R.I.N:1:1"},
                 {"MPC_FORCE_CPLX", "R.[MPC].N:1:1", "R.[MPC].I.N:1:1"},
                 {"APPLIED_LOAD_CPLX", "XF.N:1:1", "XF.I.N:1:1"}};
    // grid n's component c: 100 + 10 n + c, its imaginary part negated
    std::vector<float> want[2], both;
    for (int n = 0; n < 4; n++)
        for (int c = 0; c < 6; c++)
            for (int part = 0; part < 2; part++)
            {
                want[part].push_back((part ? -1.0f : 1.0f) * (float)(100 + 10 * n + c));
                both.push_back(want[part].back());
            }
    corvex_test::TempFolder dir("nash5");
    auto check = [&](const Case& k, bool together)
    {
        SCOPED_TRACE(std::string(k.nodal) + (together ? " together" : " apart"));
        Model m;
        m.nodal = k.nodal;
        m.complexParts = true;
        m.domains = {{5, 400.0}};
        Opened o;
        writeAndOpen(o, dir, "complex_nodal.h5", m, together);
        ASSERT_EQ(o.err, 0) << o.text;
        int real = o.find(k.real), imag = o.find(k.imag);
        ASSERT_GE(real, 0) << o.names();
        if (together)
        {
            EXPECT_LT(imag, 0) << o.names();
            EXPECT_EQ(o.read(real), both);
            return;
        }
        ASSERT_GE(imag, 0) << o.names();
        EXPECT_EQ(attributeText(o, real, "Complex"), "Real");
        EXPECT_EQ(attributeText(o, imag, "Complex"), "Imaginary");
        EXPECT_EQ(o.read(real), want[0]);
        EXPECT_EQ(o.read(imag), want[1]);
    };
    for (const Case& k : cases)
        for (bool together : {false, true})
            check(k, together);
}

// Grid lists come in the kit's node order, as the bulk data reader puts the
// same cards: a twenty-grid CHEXA lists its vertical edges' midsides last.
TEST(NASH5, SolidGridsInTheKitsNodeOrder)
{
    Model m;
    m.moreGrids = 20;
    m.more = [](hid_t f)
    {
        Table hexa;
        hexa.Int("EID").Int("PID").Int("G", 20);
        hexa.Row().I(600).I(2);
        for (int k = 0; k < 20; k++)
            hexa.I(21 + k);
        hexa.Write(f, "NASTRAN/INPUT/ELEMENT/CHEXA");
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "hexa.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    vis_Connect* c = o.connect();
    int hexa = elemIndex(c, 600);
    ASSERT_GT(hexa, 0);
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(c, hexa, &shape, &maxi, &maxj, &maxk);
    EXPECT_EQ(shape, SYS_SHAPE_HEXAHEDRON);
    EXPECT_EQ(maxi, 3);
    // grid 21 + k is node 5 + k
    std::vector<int> want;
    for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 13, 14, 15, 16})
        want.push_back(4 + g);
    EXPECT_EQ(elemNodes(c, hexa), want);
}

// Shell element forces at the element: rows by element id, an id of 0
// meaning the element of the row before, ids the model lacks passed over;
// the bending moments take the kit's sign.
TEST(NASH5, ShellForcesByElementWithTheKitsSign)
{
    Model m;
    m.more = [](hid_t f)
    {
        Table force;
        force.Int("EID");
        for (const char* v : {"MX", "MY", "MXY", "BMX", "BMY", "BMXY", "TX", "TY"})
            force.Real(v);
        force.Int("DOMAIN_ID");
        for (int id : {999, 100, 0})
        {
            force.Row().I(id);
            for (int k = 1; k <= 8; k++)
                force.D(id == 0 ? 10 + k : id == 100 ? k : 50);
            force.I(1);
        }
        block(f, "ELEMENT_FORCE/QUAD4", force, 3);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "forces.h5", m, "SFM.E:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    EXPECT_EQ(v, (std::vector<float>{11, 12, 13, -14, -15, -16, 17, 18}));
}

// Bar forces at the element nodes: each end takes the row's values by the
// component map, and the shears take the kit's sign.
TEST(NASH5, BarForcesAtTheElementNodes)
{
    Model m;
    m.more = writeBarForces;
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "bar.h5", m, "SFM.EL:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    // eight values at each of the six element nodes; the bar's two take the
    // row, the quadrilateral's four stay untouched
    ASSERT_EQ(v.size(), 6u * 8u);
    vis_Connect* c = o.connect();
    int bar = elemIndex(c, 200), quad = elemIndex(c, 100);
    ASSERT_GT(bar, 0);
    ASSERT_GT(quad, 0);
    size_t at = bar < quad ? 0 : 4 * 8, other = bar < quad ? 2 * 8 : 0;
    EXPECT_EQ(std::vector<float>(v.begin() + at, v.begin() + at + 8),
              (std::vector<float>{7, -2, -1, 8, 5, 6, 0, 0}));
    EXPECT_EQ(std::vector<float>(v.begin() + at + 8, v.begin() + at + 16),
              (std::vector<float>{7, -4, -3, 8, 5, 6, 0, 0}));
    EXPECT_EQ(std::vector<float>(v.begin() + other, v.begin() + other + 32),
              std::vector<float>(32, 0.0f));
}

// Column reads give the listed entities' values packed in turn with their
// offsets, each as the whole read has it: the bar's eight forces at its two
// nodes, the displacements of two grids; an element the rows miss and an
// index outside the model have none (-1), and the total ends the offsets.
TEST(NASH5, ColumnReadsPackTheListedEntities)
{
    Model m;
    m.more = writeBarForces;
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "cols.h5", m, "SFM.EL:1:1");
    ASSERT_GE(d, 0);
    vis_Connect* c = o.connect();
    const int bar = elemIndex(c, 200), quad = elemIndex(c, 100);
    ASSERT_GT(bar, 0);
    ASSERT_GT(quad, 0);
    const std::vector<float> whole = o.read(d);
    const size_t at = bar < quad ? 0 : 4 * 8;
    std::vector<float> v(whole.size(), -7.0f);
    std::vector<int64_t> off(4, -2);
    const int list[3] = {quad, bar, 99};
    vdm_NASLibReadDatasetCols(o.lib, d, 3, list, v.data(), off.data());
    EXPECT_EQ(vdm_NASLibError(o.lib), 0);
    EXPECT_EQ(off, (std::vector<int64_t>{-1, 0, -1, 16}));
    EXPECT_EQ(slice(v, 0, 16), slice(whole, at, 16));
    // a result at the nodes: each grid its six values
    int disp = o.find("D.N:1:1");
    ASSERT_GE(disp, 0) << o.names();
    const std::vector<float> all = o.read(disp);
    const int nodes[2] = {2, 1};
    std::vector<float> w(all.size(), -7.0f);
    std::vector<int64_t> noff(3, -2);
    vdm_NASLibReadDatasetCols(o.lib, disp, 2, nodes, w.data(), noff.data());
    EXPECT_EQ(noff, (std::vector<int64_t>{0, 6, 12}));
    EXPECT_EQ(slice(w, 0, 6), slice(all, 6, 6));
    EXPECT_EQ(slice(w, 6, 6), slice(all, 0, 6));
    EXPECT_NE(slice(all, 0, 6), slice(all, 6, 6));
}

// A hexahedron's stresses and strains at its centre (the first value of each
// array) come in its material system, here one turned a quarter turn about
// z: they are handed out in the basic system, strains with their
// engineering shears.
TEST(NASH5, SolidStressesAndStrainsTurnIntoTheBasicSystem)
{
    Model m;
    m.moreGrids = 8;
    m.more = [](hid_t f)
    {
        quarterTurnedHexa(f);
        const double local[6] = {100, 20, 5, 7, 3, 2};
        for (const char* group : {"STRESS", "STRAIN"})
        {
            Table t;
            t.Int("EID").Int("CID").Int("GRID", 9);
            for (const char* v : {"X", "Y", "Z", "TXY", "TYZ", "TZX"})
                t.Real(v, 9);
            t.Int("DOMAIN_ID");
            t.Row().I(600).I(5);
            for (int k = 0; k < 9; k++)
                t.I(k ? 20 + k : 0);
            // the corners hold other values than the centre
            for (int c = 0; c < 6; c++)
                for (int k = 0; k < 9; k++)
                    t.D(k ? 1000 + k : local[c]);
            t.I(1);
            block(f, std::string(group) + "/HEXA", t, 1);
        }
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "hexa_stress.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    int hexa = elemIndex(o.connect(), 600);
    ASSERT_GT(hexa, 0);
    const std::vector<float> basic = {20, 100, 5, -7, 2, -3};
    for (const char* name : {"S.E:1:1", "E.E:1:1"})
    {
        SCOPED_TRACE(name);
        int d = o.find(name);
        ASSERT_GE(d, 0) << o.names();
        std::vector<float> v = o.read(d);
        ASSERT_EQ(v.size(), 2u * 6u);
        std::vector<float> got = slice(v, (size_t)(hexa - 1) * 6, 6);
        for (size_t k = 0; k < 6; k++)
            EXPECT_NEAR(got[k], basic[k], 1e-4) << k;
    }
    EXPECT_EQ(attributeText(o, o.find("E.E:1:1"), "StrainType"), "Engineering");
    EXPECT_EQ(attributeText(o, o.find("S.E:1:1"), "StrainType"), "");
}

// Shell stresses at two fibres: quadrilateral and triangle blocks of one
// domain feed one dataset whose section table gives each shell its bottom
// and top fibre; the components go to the kit's tensor order.
TEST(NASH5, ShellFibresOfTwoBlocksFeedOneSectionedStress)
{
    Model m;
    m.more = [](hid_t f)
    {
        element(f, "CTRIA3", 101, 7, {11, 12, 13});
        for (const char* name : {"QUAD4", "TRIA3"})
        {
            int eid = name[0] == 'Q' ? 100 : 101;
            Table t;
            t.Int("EID");
            for (const char* v : {"FD1", "X1", "Y1", "XY1", "FD2", "X2", "Y2", "XY2"})
                t.Real(v);
            t.Int("DOMAIN_ID");
            t.Row().I(eid).D(-0.1).D(eid + 1).D(eid + 2).D(eid + 3).D(0.1).D(eid + 4).D(eid + 5);
            t.D(eid + 6).I(1);
            block(f, std::string("STRESS/") + name, t, 1);
        }
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "fibres.h5", m, "S.E:1:1");
    ASSERT_GE(d, 0);
    EXPECT_EQ(linkedWords(o, d, "Link.Section"),
              (std::vector<int>{sectionWord(2, 2), sectionWord(2, 2)}));
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), 2u * 2u * 6u);
    int quad = elemIndex(o.connect(), 100), tria = elemIndex(o.connect(), 101);
    ASSERT_GT(quad, 0);
    ASSERT_GT(tria, 0);
    for (int e : {quad, tria})
    {
        float id = e == quad ? 100.0f : 101.0f;
        EXPECT_EQ(
            slice(v, (size_t)(e - 1) * 12, 12),
            (std::vector<float>{id + 1, id + 2, 0, id + 3, 0, 0, id + 4, id + 5, 0, id + 6, 0, 0}))
            << e;
    }
}

// Composite plies: each ply the element has is one section of it, in-plane
// stresses and interlaminar shears in datasets of their own; plies that are
// not 1, 2, 3 ... of their element get a layer table naming them.
TEST(NASH5, CompositePliesAreSectionsOfTheirElement)
{
    Model m;
    m.more = [](hid_t f)
    {
        element(f, "CTRIA3", 101, 7, {11, 12, 13});
        Table t;
        t.Int("EID").Int("PLY");
        for (const char* v : {"X1", "Y1", "T1", "L1", "L2"})
            t.Real(v);
        t.Int("DOMAIN_ID");
        const int rows[5][2] = {{100, 1}, {100, 2}, {100, 3}, {101, 2}, {101, 5}};
        for (const auto& r : rows)
            t.Row().I(r[0]).I(r[1]).D(r[0] + r[1] * 10).D(1).D(2).D(3).D(4).I(1);
        block(f, "STRESS/QUAD4_COMP", t, 5);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "plies.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    int quad = elemIndex(o.connect(), 100), tria = elemIndex(o.connect(), 101);
    ASSERT_GT(quad, 0);
    ASSERT_GT(tria, 0);
    int ply = o.find("S.[PLY].E:1:1"), inter = o.find("S.[INTERLAMINAR].E:1:1");
    ASSERT_GE(ply, 0) << o.names();
    ASSERT_GE(inter, 0) << o.names();
    std::vector<int> words = linkedWords(o, ply, "Link.Section");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[(size_t)quad - 1], sectionWord(1, 3));
    EXPECT_EQ(words[(size_t)tria - 1], sectionWord(1, 2));
    // the triangle's plies 2 and 5 are told in the layer table
    std::vector<int> lays = linkedWords(o, ply, "Link.Layers");
    EXPECT_FALSE(lays.empty());
    EXPECT_NE(std::find(lays.begin(), lays.end(), sectionWord(1, 5)), lays.end());
    std::vector<float> v = o.read(ply);
    ASSERT_EQ(v.size(), 5u * 6u);
    size_t q = quad < tria ? 0 : 12, t = quad < tria ? 18 : 0;
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(slice(v, q + (size_t)k * 6, 6),
                  (std::vector<float>{100.0f + 10 * (k + 1), 1, 0, 2, 0, 0}))
            << k;
    EXPECT_EQ(slice(v, t + 6, 6), (std::vector<float>{151, 1, 0, 2, 0, 0}));
    std::vector<float> s = o.read(inter);
    ASSERT_EQ(s.size(), 5u * 6u);
    EXPECT_EQ(slice(s, t, 6), (std::vector<float>{0, 0, 0, 0, 4, 3}));
}

// A bar's four stress points at each end take the axial stress; its margins
// of safety become safety factors, a zero staying zero.
TEST(NASH5, BarStressPointsTakeTheAxialStressAndMarginsBecomeFactors)
{
    Model m;
    m.more = [](hid_t f)
    {
        writeBar(f);
        Table t;
        t.Int("EID");
        for (const char* v : {"X1A", "X2A", "X3A", "X4A", "AX", "MAXA", "MINA", "MST", "X1B", "X2B",
                              "X3B", "X4B", "MAXB", "MINB", "MSC"})
            t.Real(v);
        t.Int("DOMAIN_ID");
        t.Row().I(200).D(1).D(2).D(3).D(4).D(10).D(0).D(0).D(0.5).D(5).D(6).D(7).D(8).D(0).D(0);
        t.D(0).I(1);
        block(f, "STRESS/BAR", t, 1);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "bar_stress.h5", m, "S.EL:1:1");
    ASSERT_GE(d, 0);
    int bar = elemIndex(o.connect(), 200), quad = elemIndex(o.connect(), 100);
    ASSERT_GT(bar, 0);
    std::vector<int> words = linkedWords(o, d, "Link.Section");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[(size_t)bar - 1], sectionWord(0, 4));
    std::vector<float> v = o.read(d);
    // the quadrilateral's one section at four nodes, the bar's four at two
    ASSERT_EQ(v.size(), (4u + 8u) * 6u);
    size_t at = bar < quad ? 0 : 4 * 6;
    for (int s = 0; s < 4; s++)
        for (int n = 0; n < 2; n++)
            EXPECT_EQ(slice(v, at + (size_t)(s * 2 + n) * 6, 6),
                      (std::vector<float>{(float)(s + 1 + 4 * n + 10), 0, 0, 0, 0, 0}))
                << s << " " << n;
    for (const char* name : {"SAFE_FACT.[TENS].EL:1:1", "SAFE_FACT.[COMP].EL:1:1"})
    {
        SCOPED_TRACE(name);
        int k = o.find(name);
        ASSERT_GE(k, 0) << o.names();
        std::vector<float> f = o.read(k);
        ASSERT_EQ(f.size(), 6u);
        float want = name[11] == 'T' ? 1.5f : 0.0f;
        size_t b = bar < quad ? 0 : 4;
        EXPECT_EQ(slice(f, b, 2), (std::vector<float>{want, want}));
    }
}

// Complex rod stresses: real and imaginary parts in two datasets, or
// together in one when the library is set to keep complex values together.
TEST(NASH5, ComplexRodStressesApartOrTogether)
{
    Model m;
    m.domains = {{5, 400.0}};
    m.more = [](hid_t f)
    {
        element(f, "CROD", 300, 9, {11, 13});
        Table prod;
        prod.Int("PID").Int("MID").Real("A").Real("J").Real("C").Real("NSM");
        prod.Row().I(9).I(3).D(1).D(0).D(0).D(0);
        prod.Write(f, "NASTRAN/INPUT/PROPERTY/PROD");
        Table t;
        t.Int("EID").Real("ASR").Real("ASI").Real("TSR").Real("TSI").Int("DOMAIN_ID");
        t.Row().I(300).D(11).D(-3).D(7).D(2).I(1);
        block(f, "STRESS/ROD_CPLX", t, 1);
    };
    corvex_test::TempFolder dir("nash5");
    for (bool together : {false, true})
    {
        SCOPED_TRACE(together ? "together" : "apart");
        Opened o;
        writeAndOpen(o, dir, together ? "rod_together.h5" : "rod_apart.h5", m, together);
        ASSERT_EQ(o.err, 0) << o.text;
        int rod = elemIndex(o.connect(), 300), quad = elemIndex(o.connect(), 100);
        ASSERT_GT(rod, 0);
        size_t at = rod < quad ? 0 : 1;
        int axial = o.find("S.E:1:1"), torsion = o.find("S.[TORSION].E:1:1");
        ASSERT_GE(axial, 0) << o.names();
        ASSERT_GE(torsion, 0) << o.names();
        std::vector<float> a = o.read(axial), t = o.read(torsion);
        if (together)
        {
            ASSERT_EQ(a.size(), 2u * 6u * 2u);
            EXPECT_EQ(slice(a, at * 12, 4), (std::vector<float>{11, -3, 0, 0}));
            ASSERT_EQ(t.size(), 2u * 2u);
            EXPECT_EQ(slice(t, at * 2, 2), (std::vector<float>{7, 2}));
            EXPECT_LT(o.find("S.I.E:1:1"), 0);
        }
        else
        {
            ASSERT_EQ(a.size(), 2u * 6u);
            EXPECT_EQ(slice(a, at * 6, 2), (std::vector<float>{11, 0}));
            EXPECT_EQ(attributeText(o, axial, "Complex"), "Real");
            int ai = o.find("S.I.E:1:1"), ti = o.find("S.[TORSION].I.E:1:1");
            ASSERT_GE(ai, 0) << o.names();
            ASSERT_GE(ti, 0) << o.names();
            EXPECT_EQ(attributeText(o, ai, "Complex"), "Imaginary");
            EXPECT_EQ(slice(o.read(ai), at * 6, 2), (std::vector<float>{-3, 0}));
            EXPECT_EQ(slice(o.read(ti), at, 1), (std::vector<float>{2}));
            EXPECT_EQ(slice(t, at, 1), (std::vector<float>{7}));
        }
    }
}

// Grid point forces: each element's row goes to the element's node at that
// grid; the grid's applied load and totals, listed under element id 0, are
// nobody's element values.
TEST(NASH5, GridPointForcesGoToTheElementsNodes)
{
    Model m;
    m.more = [](hid_t f)
    {
        Table t;
        t.Int("ID").Text("ELNAME", 8).Int("EID");
        for (const char* v : {"F1", "F2", "F3", "M1", "M2", "M3"})
            t.Real(v);
        t.Int("DOMAIN_ID");
        struct R
        {
            int grid;
            const char* name;
            int eid;
            double f;
        } rows[] = {{12, "APP-LOAD", 0, 900},
                    {12, "QUAD4", 100, 5},
                    {12, "*TOTALS*", 0, 905},
                    {13, "QUAD4", 100, 8}};
        for (const R& r : rows)
            t.Row().I(r.grid).S(r.name).I(r.eid).D(r.f).D(1).D(2).D(3).D(4).D(5).I(1);
        block(f, "GRID_FORCE", t, 4, "NODAL");
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "gpf.h5", m, "EN_FORC.EL:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), 4u * 6u);
    // the quadrilateral's nodes are grids 11, 12, 13, 14
    EXPECT_EQ(slice(v, 0, 6), std::vector<float>(6, 0.0f));
    EXPECT_EQ(slice(v, 6, 6), (std::vector<float>{5, 1, 2, 3, 4, 5}));
    EXPECT_EQ(slice(v, 12, 6), (std::vector<float>{8, 1, 2, 3, 4, 5}));
}

// Strain energies by element: an element numbered like the file's total row
// (10000000) takes no energy from it, while its stresses are read.
TEST(NASH5, StrainEnergyPassesOverTheTotalRow)
{
    Model m;
    m.more = [](hid_t f)
    {
        element(f, "CTRIA3", 10000000, 7, {11, 12, 13});
        Table e;
        e.Int("ID").Real("ENERGY").Real("PCT").Real("DEN").Int("DOMAIN_ID");
        e.Row().I(100).D(5).D(40).D(2).I(1);
        e.Row().I(10000000).D(12.5).D(100).D(0).I(1);
        block(f, "ENERGY/STRAIN_ELEM", e, 2);
        Table s;
        s.Int("EID").Real("X1").Real("Y1").Real("XY1").Real("X2").Real("Y2").Real("XY2");
        s.Int("DOMAIN_ID");
        s.Row().I(10000000).D(1).D(2).D(3).D(4).D(5).D(6).I(1);
        block(f, "STRESS/TRIA3", s, 1);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    writeAndOpen(o, dir, "energy.h5", m);
    ASSERT_EQ(o.err, 0) << o.text;
    int quad = elemIndex(o.connect(), 100), tria = elemIndex(o.connect(), 10000000);
    ASSERT_GT(tria, 0);
    struct Case
    {
        const char* name;
        float quad;
    } cases[] = {{"SE.E:1:1", 5}, {"SE_PERCENT.E:1:1", 40}, {"SE_DENSITY.E:1:1", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int d = o.find(c.name);
        ASSERT_GE(d, 0) << o.names();
        std::vector<float> v = o.read(d);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[(size_t)quad - 1], c.quad);
        EXPECT_EQ(v[(size_t)tria - 1], 0.0f);
    }
    int s = o.find("S.E:1:1");
    ASSERT_GE(s, 0) << o.names();
    std::vector<float> v = o.read(s);
    // the quadrilateral has one section, the triangle two
    size_t at = tria < quad ? 0 : 6;
    EXPECT_EQ(slice(v, at, 12), (std::vector<float>{1, 2, 0, 3, 0, 0, 4, 5, 0, 6, 0, 0}));
}

// Corner stresses of an eight-node shell: the four corners from the arrays
// (the first value the centre), the midside nodes completed from them.
TEST(NASH5, CornerStressesCompleteTheMidsideNodes)
{
    Model m;
    m.moreGrids = 4;
    m.more = [](hid_t f)
    {
        Table q;
        q.Int("EID").Int("PID").Int("G", 8).Real("THETA").Real("ZOFFS").Int("TFLAG");
        q.Real("T", 4).Int("MCID");
        q.Row().I(700).I(7).I(11).I(12).I(13).I(14).I(21).I(22).I(23).I(24).D(0).D(0).I(0);
        q.D(0.25).D(0).D(0).D(0).I(-1);
        q.Write(f, "NASTRAN/INPUT/ELEMENT/CQUAD8");
        Table t;
        t.Int("EID").Text("TERM", 4).Int("GRID", 5);
        for (const char* v : {"FD1", "X1", "Y1", "XY1", "FD2", "X2", "Y2", "XY2"})
            t.Real(v, 5);
        t.Int("DOMAIN_ID");
        t.Row().I(700).S("CEN").I(0).I(11).I(12).I(13).I(14);
        for (int m = 0; m < 8; m++)
            for (int k = 0; k < 5; k++)
                t.D(m % 4 == 0 ? 0.1 : k == 0 ? 99 : (m < 4 ? 1 : -1) * (10.0 * m + k));
        t.I(1);
        block(f, "STRESS/QUAD_CN", t, 1);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "corners.h5", m, "S.EL:1:1");
    ASSERT_GE(d, 0);
    int quad8 = elemIndex(o.connect(), 700), quad = elemIndex(o.connect(), 100);
    ASSERT_GT(quad8, 0);
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), (2u * 8u + 4u) * 6u);
    size_t at = quad8 < quad ? 0 : 4 * 6;
    // fibre 1 xx at the corners: X1 of corners 1..4 is 11..14
    std::vector<float> xx;
    for (int n = 0; n < 8; n++)
        xx.push_back(v[at + (size_t)n * 6]);
    EXPECT_EQ(slice(xx, 0, 4), (std::vector<float>{11, 12, 13, 14}));
    // each midside between its two corners
    for (int n = 4; n < 8; n++)
    {
        float a = xx[(size_t)(n - 4)], b = xx[(size_t)((n - 3) % 4)];
        EXPECT_NEAR(xx[(size_t)n], 0.5f * (a + b), 1e-4) << n;
    }
    // fibre 2 of corner 1: X2, Y2, XY2 of the second corner entry
    EXPECT_EQ(slice(v, at + 8 * 6, 6), (std::vector<float>{-51, -61, 0, -71, 0, 0}));
}

// Shells' material directions, told as their angle from the element's first
// side: an angle of its own, or that of a system's x axis laid onto the
// shell.
TEST(NASH5, ShellMaterialDirectionsByAngleOrSystem)
{
    Model m;
    m.more = [](hid_t f)
    {
        Table t;
        t.Int("EID").Int("PID").Int("G", 3).Real("THETA").Real("ZOFFS").Int("TFLAG");
        t.Real("T", 3).Int("MCID");
        t.Row().I(101).I(7).I(11).I(12).I(13).D(30).D(0).I(0).D(0).D(0).D(0).I(-1);
        t.Row().I(102).I(7).I(11).I(12).I(13).D(0).D(0).I(0).D(0).D(0).D(0).I(5);
        t.Write(f, "NASTRAN/INPUT/ELEMENT/CTRIA3");
        quarterTurn(f);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "matorient.h5", m, "EMT.VEC.E");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), 3u * 3u);
    struct Case
    {
        int eid;
        float degrees;
    } cases[] = {{100, 0}, {101, 30}, {102, 90}};
    for (const Case& c : cases)
    {
        int e = elemIndex(o.connect(), c.eid);
        ASSERT_GT(e, 0);
        EXPECT_NEAR(v[(size_t)(e - 1) * 3], c.degrees, 1e-4) << c.eid;
        EXPECT_EQ(v[(size_t)(e - 1) * 3 + 1], 0.0f) << c.eid;
        EXPECT_EQ(v[(size_t)(e - 1) * 3 + 2], 0.0f) << c.eid;
    }
}

// With unset values marked, an element the rows reach reads 0 where they
// give nothing, and one they do not reach stays unset in every word.
TEST(NASH5, ElementsTheRowsMissStayUnset)
{
    Model m;
    m.more = [](hid_t f)
    {
        element(f, "CTRIA3", 101, 7, {11, 12, 13});
        Table t;
        t.Int("EID").Real("X1").Real("Y1").Real("XY1").Real("X2").Real("Y2").Real("XY2");
        t.Int("DOMAIN_ID");
        t.Row().I(100).D(1).D(2).D(3).D(4).D(5).D(6).I(1);
        block(f, "STRESS/QUAD4", t, 1);
    };
    corvex_test::TempFolder dir("nash5");
    std::string path = dir.Path("unset.h5");
    writeModel(path, m);
    Opened o;
    vdm_NASLibSetMode(o.lib, 1, 1);
    open(o, path);
    ASSERT_EQ(o.err, 0) << o.text;
    int quad = elemIndex(o.connect(), 100), tria = elemIndex(o.connect(), 101);
    int d = o.find("S.E:1:1");
    ASSERT_GE(d, 0) << o.names();
    std::vector<float> v = o.read(d);
    // the quadrilateral's two fibres, the triangle's one section
    ASSERT_EQ(v.size(), 12u + 6u);
    size_t q = quad < tria ? 0 : 6, t = quad < tria ? 12 : 0;
    EXPECT_EQ(slice(v, q, 12), (std::vector<float>{1, 2, 0, 3, 0, 0, 4, 5, 0, 6, 0, 0}));
    std::vector<uint32_t> bits(6);
    std::memcpy(bits.data(), v.data() + t, 6 * sizeof(float));
    EXPECT_EQ(bits, std::vector<uint32_t>(6, 0xffffffffu));
}

// Shell forces at the corners: each node takes its corner of every array
// (the first value is the centre), the moments with the kit's sign.
TEST(NASH5, CornerForcesAtTheElementNodes)
{
    Model m;
    m.more = [](hid_t f)
    {
        Table t;
        t.Int("EID").Text("TERM", 4).Int("GRID", 5);
        for (const char* v : {"MX", "MY", "MXY", "BMX", "BMY", "BMXY", "TX", "TY"})
            t.Real(v, 5);
        t.Int("DOMAIN_ID");
        t.Row().I(100).S("CEN").I(0).I(11).I(12).I(13).I(14);
        for (int c = 0; c < 8; c++)
            for (int k = 0; k < 5; k++)
                t.D(100 * c + k);
        t.I(1);
        block(f, "ELEMENT_FORCE/QUAD4_CN", t, 1);
    };
    corvex_test::TempFolder dir("nash5");
    Opened o;
    int d = openAndFind(o, dir, "corner_forces.h5", m, "SFM.EL:1:1");
    ASSERT_GE(d, 0);
    std::vector<float> v = o.read(d);
    ASSERT_EQ(v.size(), 4u * 8u);
    for (int n = 0; n < 4; n++)
    {
        std::vector<float> want;
        for (int c = 0; c < 8; c++)
            want.push_back((c >= 3 && c <= 5 ? -1.0f : 1.0f) * (float)(100 * c + n + 1));
        EXPECT_EQ(slice(v, (size_t)n * 8, 8), want) << n;
    }
}

// Complex shell results: forces take the kit's sign in both parts, whether
// the parts are apart or together; fibre stresses kept together keep their
// sections with two words a value.
TEST(NASH5, ComplexShellForcesAndFibres)
{
    Model m;
    m.domains = {{5, 400.0}};
    m.more = [](hid_t f)
    {
        Table force;
        force.Int("EID");
        for (const char* part : {"R", "I"})
            for (const char* v : {"MX", "MY", "MXY", "BMX", "BMY", "BMXY", "TX", "TY"})
                force.Real((std::string(v) + part).c_str());
        force.Int("DOMAIN_ID");
        force.Row().I(100);
        for (int k = 1; k <= 8; k++)
            force.D(k);
        for (int k = 1; k <= 8; k++)
            force.D(10 + k);
        force.I(1);
        block(f, "ELEMENT_FORCE/QUAD4_CPLX", force, 1);
        Table stress;
        stress.Int("EID");
        for (const char* v : {"X1", "Y1", "XY1", "X2", "Y2", "XY2"})
            for (const char* part : {"R", "I"})
                stress.Real((std::string(v) + part).c_str());
        stress.Int("DOMAIN_ID");
        stress.Row().I(100);
        for (int k = 1; k <= 12; k++)
            stress.D(k);
        stress.I(1);
        block(f, "STRESS/QUAD4_CPLX", stress, 1);
    };
    corvex_test::TempFolder dir("nash5");
    const std::vector<float> sign = {1, 1, 1, -1, -1, -1, 1, 1};
    for (bool together : {false, true})
    {
        SCOPED_TRACE(together ? "together" : "apart");
        Opened o;
        writeAndOpen(o, dir, together ? "cplx_together.h5" : "cplx_apart.h5", m, together);
        ASSERT_EQ(o.err, 0) << o.text;
        int real = o.find("SFM.E:1:1"), imag = o.find("SFM.I.E:1:1");
        ASSERT_GE(real, 0) << o.names();
        std::vector<float> want[2];
        for (int k = 0; k < 8; k++)
        {
            want[0].push_back(sign[(size_t)k] * (float)(k + 1));
            want[1].push_back(sign[(size_t)k] * (float)(k + 11));
        }
        if (together)
        {
            EXPECT_LT(imag, 0);
            std::vector<float> both;
            for (int k = 0; k < 8; k++)
            {
                both.push_back(want[0][(size_t)k]);
                both.push_back(want[1][(size_t)k]);
            }
            EXPECT_EQ(o.read(real), both);
            // the stress: x, y, xy of each fibre as (real, imaginary) pairs
            int s = o.find("S.E:1:1");
            ASSERT_GE(s, 0) << o.names();
            EXPECT_EQ(linkedWords(o, s, "Link.Section"), std::vector<int>{sectionWord(2, 2)});
            EXPECT_EQ(o.read(s), (std::vector<float>{1, 2, 3, 4,  0, 0, 5,  6,  0, 0, 0, 0,
                                                     7, 8, 9, 10, 0, 0, 11, 12, 0, 0, 0, 0}));
        }
        else
        {
            ASSERT_GE(imag, 0) << o.names();
            EXPECT_EQ(o.read(real), want[0]);
            EXPECT_EQ(o.read(imag), want[1]);
            int s = o.find("S.E:1:1"), si = o.find("S.I.E:1:1");
            ASSERT_GE(s, 0) << o.names();
            ASSERT_GE(si, 0) << o.names();
            EXPECT_EQ(o.read(s), (std::vector<float>{1, 3, 0, 5, 0, 0, 7, 9, 0, 11, 0, 0}));
            EXPECT_EQ(o.read(si), (std::vector<float>{2, 4, 0, 6, 0, 0, 8, 10, 0, 12, 0, 0}));
        }
    }
}

// The values of one entity of a result as the column read hands them out,
// empty when it has none.
std::vector<float> entityValues(Opened& o, int idst, int entity)
{
    std::vector<float> v(o.read(idst).size(), -7.0f);
    int64_t off[2] = {-2, -2};
    vdm_NASLibReadDatasetCols(o.lib, idst, 1, &entity, v.data(), off);
    if (off[0] < 0 || off[1] < off[0])
        return {};
    return slice(v, (size_t)off[0], (size_t)(off[1] - off[0]));
}

// Complex element results of each family: a block whose members are the
// real ones' names with "R" and "I" after them (the imaginary values the
// real ones negated) gives the real part and the imaginary part in two
// datasets, or both as pairs of one dataset when the library keeps complex
// values together, each laid out as the real result is.
TEST(NASH5, ComplexElementResultsApartOrTogether)
{
    struct Case
    {
        const char* what;
        const char* path; // below NASTRAN/RESULT/ELEMENTAL
        int moreGrids;
        std::function<void(hid_t)> elements; // beyond the quadrilateral 100
        int eid;                             // the element whose values are checked
        std::vector<const char*> stems;      // the real members' names
        int array;                           // values of each member
        std::vector<int> plies;              // the element's plies, one row each; none: one row
        const char* real;                    // the dataset of the real part or of both
        const char* imag;                    // that of the imaginary part when apart
        std::vector<float> want;             // the element's real part
    };
    auto rod = [](hid_t f)
    {
        element(f, "CROD", 300, 9, {11, 13});
        Table prod;
        prod.Int("PID").Int("MID").Real("A").Real("J").Real("C").Real("NSM");
        prod.Row().I(9).I(3).D(1).D(0).D(0).D(0);
        prod.Write(f, "NASTRAN/INPUT/PROPERTY/PROD");
    };
    auto spring = [](const char* card, int eid)
    {
        return [card, eid](hid_t f)
        {
            Table t;
            t.Int("EID").Int("PID").Int("G1").Int("G2").Int("C1").Int("C2");
            t.Row().I(eid).I(0).I(11).I(12).I(1).I(1);
            t.Write(f, std::string("NASTRAN/INPUT/ELEMENT/") + card);
        };
    };
    auto none = [](hid_t) {};
    // member k's value j of the element's row r is 1000 r + 100 (k + 1) + j
    // bar stress points: four sections of two ends, the axial stress (500)
    // added to each
    std::vector<float> barStress;
    for (int s = 0; s < 4; s++)
        for (int n = 0; n < 2; n++)
            for (float v : {(float)(100 * (s + 1 + 5 * n) + 500), 0.f, 0.f, 0.f, 0.f, 0.f})
                barStress.push_back(v);
    // corners: fibre s of node n takes the (n + 1)th value of its arrays
    std::vector<float> cornerStress;
    for (int s = 0; s < 2; s++)
        for (int n = 0; n < 4; n++)
            for (float v : {(float)(100 * (3 * s + 1) + n + 1), (float)(100 * (3 * s + 2) + n + 1),
                            0.f, (float)(100 * (3 * s + 3) + n + 1), 0.f, 0.f})
                cornerStress.push_back(v);
    // corner forces: node n its corner of each array, the moments negated
    std::vector<float> cornerForces;
    for (int n = 0; n < 4; n++)
        for (int k = 0; k < 8; k++)
            cornerForces.push_back((k >= 3 && k <= 5 ? -1.0f : 1.0f) *
                                   (float)(100 * (k + 1) + n + 1));
    const std::vector<Case> cases = {
        {"bar stress",
         "STRESS/BAR_CPLX",
         0,
         writeBar,
         200,
         {"X1A", "X2A", "X3A", "X4A", "AX", "X1B", "X2B", "X3B", "X4B"},
         1,
         {},
         "S.EL:1:1",
         "S.I.EL:1:1",
         barStress},
        {"bar strain",
         "STRAIN/BAR_CPLX",
         0,
         writeBar,
         200,
         {"X1A", "X2A", "X3A", "X4A", "AX", "X1B", "X2B", "X3B", "X4B"},
         1,
         {},
         "E.EL:1:1",
         "E.I.EL:1:1",
         barStress},
        {"bar forces with the kit's sign of the shears",
         "ELEMENT_FORCE/BAR_CPLX",
         0,
         writeBar,
         200,
         {"BM1A", "BM2A", "BM1B", "BM2B", "TS1", "TS2", "AF", "TRQ"},
         1,
         {},
         "SFM.EL:1:1",
         "SFM.I.EL:1:1",
         {700, -200, -100, 800, 500, 600, 0, 0, 700, -400, -300, 800, 500, 600, 0, 0}},
        {"composite plies",
         "STRESS/QUAD4_COMP_CPLX",
         0,
         none,
         100,
         {"X1", "Y1", "T1", "L1", "L2"},
         1,
         {1, 2},
         "S.[PLY].E:1:1",
         "S.[PLY].I.E:1:1",
         {100, 200, 0, 300, 0, 0, 1100, 1200, 0, 1300, 0, 0}},
        {"interlaminar shears",
         "STRAIN/TRIA3_COMP_CPLX",
         0,
         [](hid_t f) {
             element(f, "CTRIA3", 101, 7, {11, 12, 13});
         },
         101,
         {"X1", "Y1", "T1", "L1", "L2"},
         1,
         {1, 2},
         "E.[INTERLAMINAR].E:1:1",
         "E.[INTERLAMINAR].I.E:1:1",
         {0, 0, 0, 0, 500, 400, 0, 0, 0, 0, 1500, 1400}},
        {"solid centre turned into the basic system",
         "STRESS/HEXA_CPLX",
         8,
         quarterTurnedHexa,
         600,
         {"X", "Y", "Z", "TXY", "TYZ", "TZX"},
         9,
         {},
         "S.E:1:1",
         "S.I.E:1:1",
         {200, 100, 300, -400, 600, -500}},
        {"shell corner stresses",
         "STRESS/QUAD_CN_CPLX",
         0,
         none,
         100,
         {"X1", "Y1", "XY1", "X2", "Y2", "XY2"},
         5,
         {},
         "S.EL:1:1",
         "S.I.EL:1:1",
         cornerStress},
        {"drilling shell corner forces",
         "ELEMENT_FORCE/QUADR_CN_CPLX",
         0,
         [](hid_t f) {
             element(f, "CQUADR", 400, 7, {11, 12, 13, 14});
         },
         400,
         {"MX", "MY", "MXY", "BMX", "BMY", "BMXY", "TX", "TY"},
         5,
         {},
         "SFM.EL:1:1",
         "SFM.I.EL:1:1",
         cornerForces},
        {"rod forces",
         "ELEMENT_FORCE/ROD_CPLX",
         0,
         rod,
         300,
         {"AF", "TRQ"},
         1,
         {},
         "SFM.E:1:1",
         "SFM.I.E:1:1",
         {100, 0, 0, 200, 0, 0, 0, 0}},
        {"spring stress",
         "STRESS/ELAS1_CPLX",
         0,
         spring("CELAS1", 500),
         500,
         {"S"},
         1,
         {},
         "S.E:1:1",
         "S.I.E:1:1",
         {100}},
        {"spring force",
         "ELEMENT_FORCE/ELAS2_CPLX",
         0,
         spring("CELAS2", 501),
         501,
         {"F"},
         1,
         {},
         "SF.E:1:1",
         "SF.I.E:1:1",
         {100}},
    };
    corvex_test::TempFolder dir("nash5");
    auto check = [&](const Case& k, bool together)
    {
        SCOPED_TRACE(std::string(k.what) + (together ? ", together" : ", apart"));
        Model m;
        m.domains = {{5, 400.0}};
        m.moreGrids = k.moreGrids;
        m.more = [&k](hid_t f)
        {
            k.elements(f);
            Table t;
            t.Int("EID");
            if (!k.plies.empty())
                t.Int("PLY");
            for (const char* part : {"R", "I"})
                for (const char* stem : k.stems)
                    t.Real((std::string(stem) + part).c_str(), k.array);
            t.Int("DOMAIN_ID");
            const std::vector<int> plies = k.plies.empty() ? std::vector<int>{0} : k.plies;
            for (size_t r = 0; r < plies.size(); r++)
            {
                t.Row().I(k.eid);
                if (!k.plies.empty())
                    t.I(plies[r]);
                for (double sign : {1.0, -1.0})
                    for (size_t s = 0; s < k.stems.size(); s++)
                        for (int j = 0; j < k.array; j++)
                            t.D(sign * (double)(1000 * r + 100 * (s + 1) + j));
                t.I(1);
            }
            block(f, k.path, t, (int)plies.size());
        };
        Opened o;
        writeAndOpen(o, dir, "complex_element.h5", m, together);
        ASSERT_EQ(o.err, 0) << o.text;
        const int e = elemIndex(o.connect(), k.eid);
        ASSERT_GT(e, 0);
        int real = o.find(k.real), imag = o.find(k.imag);
        ASSERT_GE(real, 0) << o.names();
        std::vector<float> want;
        if (together)
        {
            EXPECT_LT(imag, 0) << o.names();
            for (float v : k.want)
                for (float part : {v, -v})
                    want.push_back(part);
        }
        else
        {
            ASSERT_GE(imag, 0) << o.names();
            EXPECT_EQ(attributeText(o, real, "Complex"), "Real");
            EXPECT_EQ(attributeText(o, imag, "Complex"), "Imaginary");
            want = k.want;
        }
        // the element's values of the dataset: want, times the sign
        auto expectEntity = [&](int idst, float sign)
        {
            std::vector<float> got = entityValues(o, idst, e);
            ASSERT_EQ(got.size(), want.size());
            for (size_t j = 0; j < want.size(); j++)
                EXPECT_NEAR(got[j], sign * want[j], 1e-3) << j;
        };
        ASSERT_NO_FATAL_FAILURE(expectEntity(real, 1.0f));
        if (together)
            return;
        ASSERT_NO_FATAL_FAILURE(expectEntity(imag, -1.0f));
    };
    for (const Case& k : cases)
        for (bool together : {false, true})
            check(k, together);
}
