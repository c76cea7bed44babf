/*
 * Builds small Tecplot binary files byte by byte, opens them through vdm_TecplotLib and compares
 * the resulting mesh, datasets and error reports with values worked out by hand. A file is a
 * heading with the variable names, one header per zone, the marker 357, and then one data block
 * per zone in the same order, so the builders must keep zone headers and zone data in step. Zone,
 * variable and node numbers are zero-based in the file but one-based in the mesh that is checked.
 * Opened, from the fixture, holds the library, the captured reports and the path for a test. The
 * last groups of tests cover large ordered zones, reads into used buffers, and meshes that are
 * built only when first asked for.
 */
#include "../kit_mesh_counts.h"
#include "test_vdm_tecplot_fixture.h"
#include "vdm_library.h"
#include "vdm_plex.h"
#include "vdm_tecplotsource.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_tecplot
{
using namespace tecplot_fixture;

// The process id keeps test processes that run at the same time from overwriting each other's
// files. Within one process the same tag gives the same path, so a loop that reuses a tag replaces
// the file of the previous round.
std::string tmp(const char* what)
{
    return std::string(::testing::TempDir()) + "vdm_tecplot_" + std::to_string(getpid()) + "_" +
           what + ".plt";
}

/* a 3 x 2 x 1 ordered zone with X, Y and one more variable */
Bytes quadFile(const std::vector<std::string>& vars, const char* version = "V112")
{
    Bytes b;
    fileHead(b, vars, version);
    ZoneHead h;
    h.sizes[0] = 3;
    h.sizes[1] = 2;
    zoneHead(b, h, (int)vars.size());
    b.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}, {10, 11, 12, 13, 14, 15}};
    // Variables past the third are filled with 7 at all six nodes; with fewer than three names the
    // surplus columns are dropped. The number of value columns must equal the number of variables
    // declared in the heading.
    d.values.resize(vars.size(), std::vector<double>(6, 7.0));
    zoneData(b, d);
    return b;
}

TEST(VdmTecplot, SourceRecords)
{
    vdm_TecplotSource* t = vdm_TecplotSourceBegin();
    vdm_TecplotSourceDef(t, 2, 3000);
    vdm_TecplotSourceSet(t, 3, 17);
    // The record has nine places, so position 12 must be ignored: neither the values nor the
    // reported set, which stays 3, may change.
    vdm_TecplotSourceSet(t, 12, 99); // outside the record
    vdm_TecplotSourceSetExtra(t, 4);
    int v[9], set, first, second, extra;
    vdm_TecplotSourceGet(t, v, &set, &first, &second);
    vdm_TecplotSourceGetExtra(t, &extra);
    EXPECT_EQ(set, 3);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 17);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3000);
    EXPECT_EQ(extra, 4);
    vdm_TecplotSourceEnd(t);

    vdm_FLUENTSource* f = vdm_FLUENTSourceBegin();
    vdm_FLUENTSourceDef(f, 3, -3, 1);
    // Setting position 2 first leaves all six positions at 500. Setting position 1 to 100
    // afterwards changes pos[0] alone, and the reported set stays 2 rather than dropping to 1.
    vdm_FLUENTSourceSetPos(f, 500, 2);
    int64_t pos[6];
    int size, form, sections;
    vdm_FLUENTSourceGet(f, pos, &set, &size, &form, &sections);
    EXPECT_EQ(set, 2);
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(pos[k], 500);
    vdm_FLUENTSourceSetPos(f, 100, 1);
    vdm_FLUENTSourceAddSection(f);
    vdm_FLUENTSourceGet(f, pos, &set, &size, &form, &sections);
    EXPECT_EQ(pos[0], 100);
    EXPECT_EQ(pos[1], 500);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(size, 3);
    EXPECT_EQ(form, -3);
    EXPECT_EQ(sections, 2);
    vdm_FLUENTSourceEnd(f);
}

TEST(VdmTecplot, VersionsThatOpenAndThoseRefused)
{
    // Four versions with different record layouts describe the same 3 x 2 zone, so one group of
    // expectations fits them all: 6 nodes, 2 quadrilaterals and 6 pressures. The version text is
    // padded to four characters, hence the blank in "V75 ".
    for (const char* v : {"V75 ", "V109", "V111", "V112"})
    {
        Bytes b;
        if (std::string(v) == "V75 ")
        {
            // the older zone records
            b.header(v).s("old").i(3).s("X").s("Y").s("P");
            b.f(299.0f).s("Zone").i(0).i(-1).i(3).i(2).i(1).f(357.0f);
            // In this layout the data block goes from the variable formats straight to the values,
            // with no minimum and maximum pairs.
            b.f(299.0f).i(0).i(1).i(1).i(1);
            for (double x : {0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 1, 1, 5, 5, 5, 5, 5, 5})
                b.f((float)x);
        }
        else if (std::string(v) == "V109")
        {
            // no file type word, a data packing word
            b.header(v).s("t").i(3).s("X").s("Y").s("P");
            b.f(299.0f).s("Zone").i(-1).i(-1).d(0).i(-1).i(0).i(0).i(0).i(0).i(0);
            b.i(3).i(2).i(1).i(0);
            b.f(357.0f);
            b.f(299.0f).i(1).i(1).i(1).i(0).i(0).i(-1);
            // One minimum and maximum pair of doubles per variable stands between the share words
            // and the values. The pairs must be written even though 0 and 1 are not the true
            // ranges here.
            for (int k = 0; k < 3; k++)
                b.d(0).d(1);
            for (double x : {0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 1, 1, 5, 5, 5, 5, 5, 5})
                b.f((float)x);
        }
        else if (std::string(v) == "V111")
        {
            // The extra integer before the title is the file type word, which V109 lacks; the zone
            // records are otherwise written as for V109.
            b.header(v).i(0).s("t").i(3).s("X").s("Y").s("P");
            b.f(299.0f).s("Zone").i(-1).i(-1).d(0).i(-1).i(0).i(0).i(0).i(0).i(0);
            b.i(3).i(2).i(1).i(0);
            b.f(357.0f);
            b.f(299.0f).i(1).i(1).i(1).i(0).i(0).i(-1);
            for (int k = 0; k < 3; k++)
                b.d(0).d(1);
            for (double x : {0, 1, 2, 0, 1, 2, 0, 0, 0, 1, 1, 1, 5, 5, 5, 5, 5, 5})
                b.f((float)x);
        }
        else
            b = quadFile({"X", "Y", "P"});
        Opened o(b, tmp("versions"));
        EXPECT_EQ(o.error, 0) << v << " " << o.lastText();
        EXPECT_EQ(o.count(1), 6) << v;
        EXPECT_EQ(o.count(4), 2) << v;
        EXPECT_EQ(o.read("PRES.N").size(), 6u) << v;
    }
    // V110 lies between two accepted versions, so accepting a version by range instead of by exact
    // match would fail here. After the refusal the library must read as not open.
    Bytes b110 = quadFile({"X", "Y", "P"}, "V110");
    Opened o110(b110, tmp("v110"));
    EXPECT_EQ(o110.error, SYS_ERROR_FORMAT);
    EXPECT_EQ(o110.lastText(), "Unsupported version= V110");
    EXPECT_EQ(o110.lib->frame.open, 0);

    Bytes cut = quadFile({"X", "Y", "P"});
    // Eleven bytes hold the eight-byte version string and only part of the integer after it, so
    // the file ends before its byte order is known.
    cut.b.resize(11);
    Opened ocut(cut, tmp("cut"));
    EXPECT_EQ(ocut.error, SYS_ERROR_FORMAT);
    EXPECT_EQ(ocut.lastText(), "");

    // the header ends without its end marker
    Bytes noend;
    fileHead(noend, {"X", "Y"});
    noend.f(299.0f);
    Opened onoend(noend, tmp("noend"));
    EXPECT_EQ(onoend.error, SYS_ERROR_FORMAT);

    // the other byte order reads the same
    Bytes sw;
    // The flag has to be set before the first append, since it governs how later words are
    // written.
    sw.swap = true;
    fileHead(sw, {"X", "Y", "P"});
    ZoneHead h;
    h.sizes[0] = 3;
    h.sizes[1] = 2;
    zoneHead(sw, h, 3);
    sw.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}, {10, 11, 12, 13, 14, 15}};
    zoneData(sw, d);
    Opened osw(sw, tmp("swap"));
    ASSERT_EQ(osw.error, 0) << osw.lastText();
    // With only X and Y in the file, the third coordinate of a node reads as 0.
    EXPECT_EQ(osw.xyz(6), (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(osw.read("PRES.N"), (std::vector<double>{10, 11, 12, 13, 14, 15}));
}

TEST(VdmTecplot, PointPackedValues)
{
    // version 111 still carries the packing word: one record per node
    Bytes b;
    b.header("V111").i(0).s("t").i(3).s("X").s("Y").s("P");
    // Compared with the V111 zone of the version test only one word differs: the 1 after the zone
    // type selects point packing.
    b.f(299.0f).s("Zone").i(-1).i(-1).d(0).i(-1).i(0).i(1).i(0).i(0).i(0);
    b.i(3).i(2).i(1).i(0);
    b.f(357.0f);
    b.f(299.0f).i(1).i(2).i(1).i(0).i(0).i(-1);
    for (int k = 0; k < 3; k++)
        b.d(0).d(1);
    const double x[6] = {0, 1, 2, 0, 1, 2}, y[6] = {0, 0, 0, 1, 1, 1};
    // The formats 1, 2, 1 make each node record 4 + 8 + 4 = 16 bytes. The mixed widths matter: a
    // reader that steps by one fixed width would go wrong from the second variable on. Node 6 ends
    // up at (2, 1.5, 0) with pressure 25.
    for (int n = 0; n < 6; n++)
        b.f((float)x[n]).d(y[n] + 0.5).f(20.0f + n);
    Opened o(b, tmp("point"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.xyz(6), (std::vector<double>{2, 1.5, 0}));
    EXPECT_EQ(o.elem(2), (std::vector<int>{2, 3, 6, 5}));
    EXPECT_EQ(o.read("PRES.N"), (std::vector<double>{20, 21, 22, 23, 24, 25}));

    // a second state sharing everything but nothing of its own: its values
    // come from the first zone's records
    Bytes two;
    two.header("V111").i(0).s("t").i(3).s("X").s("Y").s("P");
    for (int z = 0; z < 2; z++)
        two.f(299.0f).s("Zone").i(-1).i(-1).d(0).i(-1).i(0).i(1).i(0).i(0).i(0).i(3).i(2).i(1).i(0);
    two.f(357.0f);
    // Copies the whole data block of the first file from its tail: 7 four-byte words (marker,
    // three formats, three flags), 6 doubles of ranges and 6 records of 16 bytes, 28 + 48 + 96 =
    // 172 bytes. A change to the records written above must be repeated in this count.
    two.b.insert(two.b.end(), b.b.begin() + (long)(b.b.size() - (7 * 4 + 6 * 8 + 6 * 16)), b.b.end());
    // The 1 after the passive flag announces one share word per variable. All three name zone 0,
    // as does the connectivity word after them, so no ranges or values follow and the second zone
    // becomes state 2 of the same mesh.
    two.f(299.0f).i(1).i(2).i(1).i(0).i(1).i(0).i(0).i(0).i(0);
    Opened o2(two, tmp("pointshared"));
    ASSERT_EQ(o2.error, 0) << o2.lastText();
    EXPECT_EQ(o2.read("PRES.N:2"), (std::vector<double>{20, 21, 22, 23, 24, 25}));
}

// Has the signature of a library callback and asks for the abort on the library that called it, so
// the open is interrupted from within.
void stopAtOnce(void* lib, void*)
{
    vdm_TecplotLibAbort((vdm_TecplotLib*)lib);
}

TEST(VdmTecplot, AbortStopsTheOpenWithoutAnError)
{
    auto stop = [](vdm_TecplotLib* l) { vdm_TecplotLibSetFunction(l, 2, stopAtOnce, nullptr); };
    Opened o(quadFile({"X", "Y", "P"}), tmp("abort"), 0, stop);
    EXPECT_EQ(o.error, 0);
    // An aborted open is not a failed one: the error stays 0 and the library still counts as open,
    // though without datasets. It must therefore still be closed, which brings the state back to
    // 0.
    EXPECT_EQ(o.lib->frame.open, 23);
    EXPECT_EQ(o.lib->frame.numdataset, 0);
    vdm_TecplotLibClose(o.lib);
    EXPECT_EQ(vdm_TecplotLibError(o.lib), 0);
    EXPECT_EQ(o.lib->frame.open, 0);
}

TEST(VdmTecplot, OrderedQuadsAndLines)
{
    Opened o(quadFile({"X", "Y", "P"}), tmp("quads"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    int dim = 0;
    vis_ConnectGetDimension(o.mesh(), &dim);
    EXPECT_EQ(dim, 2);
    // A cell lists its corners around the quadrilateral, not row by row: cell 1 is 1, 2, then 5, 4
    // from the row above.
    EXPECT_EQ(o.elem(1), (std::vector<int>{1, 2, 5, 4}));
    EXPECT_EQ(o.elem(2), (std::vector<int>{2, 3, 6, 5}));
    EXPECT_EQ(o.xyz(5), (std::vector<double>{1, 1, 0}));
    EXPECT_EQ(o.assoc(3, 2), 1);
    EXPECT_EQ(o.read("PRES.N"), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    // the model parameters: nodes, elements, dimension; the library type
    int k = o.find("PARAMETER.INT.T");
    ASSERT_GE(k, 0);
    std::vector<int> ip(200, -1);
    vdm_TecplotLibReadDataset(o.lib, k, ip.data());
    EXPECT_EQ(ip[0], 6);
    EXPECT_EQ(ip[1], 2);
    EXPECT_EQ(ip[2], 2);
    EXPECT_EQ(ip[8], 5);
    EXPECT_EQ(ip[13], 23);
    k = o.find("PARAMETER.HOL.T");
    ASSERT_GE(k, 0);
    // The buffer starts full of 'x', so the string comparison passes only if the reader also
    // writes the terminating zero.
    std::vector<char> title(200 * 8, 'x');
    vdm_TecplotLibReadDataset(o.lib, k, title.data());
    EXPECT_STREQ(title.data(), "Test file");

    Bytes b;
    fileHead(b, {"x", "y", "z"});
    ZoneHead h;
    // Only the first size is set, so the zone is a line: 4 points give 3 two-node elements, the
    // last one 3-4. The lower-case names must be recognised as coordinates too.
    h.sizes[0] = 4;
    zoneHead(b, h, 3);
    b.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 2, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    zoneData(b, d);
    Opened l(b, tmp("lines"));
    ASSERT_EQ(l.error, 0) << l.lastText();
    EXPECT_EQ(l.count(4), 3);
    EXPECT_EQ(l.elem(3), (std::vector<int>{3, 4}));
}

// A Tecplot file appended to another reader's library: its datasets follow
// the owner's and read through the set of appended files.
TEST(VdmTecplot, AppendedToAnotherLibrary)
{
    // The file is saved without an Opened object, so this test removes it itself at the end. The
    // library belongs to the test and not to the vdm_Plex, which is why the two are ended
    // separately, the plex first.
    kittest::ReportCapture cap;
    const std::string path = tmp("appended");
    ASSERT_TRUE(quadFile({"X", "Y", "P"}).save(path));
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "owner", 1);
    vdm_Plex* plex = vdm_PlexBegin();
    vdm_PlexAppend(plex, nullptr, lib, path.c_str(), 23);
    ASSERT_EQ(vdm_PlexError(plex), 0) << (cap.reports().empty() ? "" : cap.reports().back().text);
    int n = 0;
    vdm_LibraryNumDataset(lib, &n);
    int pres = -1;
    // The dataset index is looked up by name in the owner's library, because the position of an
    // appended dataset depends on what is already there. The loop stops at the first match.
    for (int k = 0; k < n && pres < 0; k++)
    {
        char name[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_LibraryInqDataset(lib, k, name, &lrec, &nrow, &ncol, &type);
        if (std::string(name) == "PRES.N")
            pres = k;
    }
    ASSERT_GE(pres, 0);
    std::vector<float> values(6, -1.0f);
    vdm_PlexReadDataset(plex, pres, values.data());
    EXPECT_EQ(values, (std::vector<float>{10, 11, 12, 13, 14, 15}));
    vdm_PlexEnd(plex);
    vdm_LibraryEnd(lib);
    unlink(path.c_str());
}

TEST(VdmTecplot, CoordinateRecognitionAndResultNames)
{
    // Each case opens a file with the given variable names and lists the expected mesh dimension
    // and some datasets that must exist. Units and the word COORDINATE do not hide a coordinate,
    // while CoordinateXYZ is not one. X with Z gives dimension 3 though Y is absent. StressXY and
    // "Stress XY" name the same component, so the second falls back to an unknown variable, with
    // its blank turned into an underscore.
    struct Case
    {
        std::vector<std::string> vars;
        int dim;
        std::vector<std::string> present;
    } cases[] = {
        {{"X COORDINATE", "Y(m)", "P"}, 2, {"PRES.N"}},
        {{"X", "Y", "CoordinateXYZ"}, 2, {"UNKNOWN.[CoordinateXYZ].N"}},
        {{"X", "Z", "RHO"}, 3, {"DENS.N"}},
        {{"X", "Y", "U", "V", "W"}, 2, {"V.N"}},
        {{"X", "Y", "E"}, 2, {"ENERGY.[Total].N"}},
        {{"X", "Y", "StressXY", "Stress XY"}, 2, {"S.N", "UNKNOWN.[Stress_XY].N"}},
        {{"X", "Y", "my var"}, 2, {"UNKNOWN.[my_var].N"}},
        {{"X", "Y", "Pressure", "X Velocity"}, 2, {"PRES.N", "V.N"}},
    };
    for (const Case& c : cases)
    {
        Opened o(quadFile(c.vars), tmp("names"));
        ASSERT_EQ(o.error, 0) << c.vars[2] << " " << o.lastText();
        int dim = 0;
        vis_ConnectGetDimension(o.mesh(), &dim);
        EXPECT_EQ(dim, c.dim) << c.vars[2];
        for (const std::string& n : c.present)
            EXPECT_GE(o.find(n), 0) << n;
    }
    // U, V, W: one vector, components in place
    Opened v(quadFile({"X", "Y", "U", "V", "W"}), tmp("uvw"));
    std::vector<double> vel = v.read("V.N");
    // Six nodes with three components make 18 values, stored node by node. U is the third variable
    // (10 to 15) and V the fill value 7, so vel[0] = 10, vel[1] = 7, and the U of node 6 is at 3 *
    // 5 = 15.
    ASSERT_EQ(vel.size(), 18u);
    EXPECT_EQ(vel[0], 10);
    EXPECT_EQ(vel[1], 7);
    EXPECT_EQ(vel[3 * 5], 15);
    // StressXY is component 4 of a six-component tensor
    Opened s(quadFile({"X", "Y", "StressXY"}), tmp("sxy"));
    std::vector<double> st = s.read("S.N");
    // A lone component still allocates the full tensor, 6 x 6 = 36 values, and the components
    // missing from the file read 0.
    ASSERT_EQ(st.size(), 36u);
    EXPECT_EQ(st[3], 10);
    EXPECT_EQ(st[0], 0);

    // given coordinate names: X is then a result, Z still a coordinate
    auto names = [](vdm_TecplotLib* l) { vdm_TecplotLibSetCoordNames(l, "Lon", "Lat", nullptr); };
    Opened g(quadFile({"X", "Lon", "Lat"}), tmp("lonlat"), 0, names);
    ASSERT_EQ(g.error, 0) << g.lastText();
    EXPECT_GE(g.find("UNKNOWN.[X].N"), 0);
    EXPECT_EQ(g.xyz(2)[0], 0);  // Lon of node 2
    EXPECT_EQ(g.xyz(2)[1], 11); // Lat of node 2

    Opened none(quadFile({"A", "B", "C"}), tmp("nocoord"));
    EXPECT_EQ(none.error, SYS_ERROR_OPERATION);
    EXPECT_EQ(none.lastText(), "No node coordinates found");
}

/* two bricks' worth of points, one brick, zero-based */
Bytes brickFile(std::vector<std::pair<std::string, std::string>> aux = {})
{
    // One brick zone with eight nodes. The connectivity is the last thing in the file, 8 integers
    // or 32 bytes, and several tests rely on that when they alter or cut the file's end.
    Bytes b;
    fileHead(b, {"X", "Y", "Z", "T"});
    ZoneHead h;
    h.type = 5;
    h.sizes[0] = 8;
    h.sizes[1] = 1;
    h.aux = aux;
    zoneHead(b, h, 4);
    b.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 1, 0, 0, 1, 1, 0},
                {0, 0, 1, 1, 0, 0, 1, 1},
                {0, 0, 0, 0, 1, 1, 1, 1},
                {1, 2, 3, 4, 5, 6, 7, 8}};
    d.conn = {0, 1, 2, 3, 4, 5, 6, 7};
    zoneData(b, d);
    return b;
}

TEST(VdmTecplot, FiniteElementZones)
{
    Opened o(brickFile(), tmp("brick"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    // The file stores 0 to 7; the mesh numbers nodes from 1.
    EXPECT_EQ(o.elem(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(o.assoc(8, 1), 5);
    EXPECT_EQ(o.read("TEMP.N"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));

    // a node outside the zone is refused
    Bytes bad = brickFile();
    // The last four bytes are the eighth node of the brick, stored as 7. Changing the low byte to
    // 8 names a ninth node, which the message reports one-based as 9. This relies on the file
    // being written low byte first.
    bad.b[bad.b.size() - 4] = 8;
    Opened ob(bad, tmp("badnode"));
    EXPECT_EQ(ob.error, SYS_ERROR_FORMAT);
    EXPECT_EQ(ob.lastText(), "Invalid node in element= 1, ix[8]= 9");

    // a quadrilateral boundary zone: wall gives kind 14 and spec 3
    Bytes q;
    fileHead(q, {"X", "Y", "Z"});
    ZoneHead h;
    h.type = 3;
    h.sizes[0] = 4;
    h.sizes[1] = 1;
    h.aux = {{"Common.BoundaryCondition", "wall"}};
    zoneHead(q, h, 3);
    ZoneHead h2 = h;
    h2.name = "other";
    // The second zone has the same value under another key. It must not become a wall, since the
    // key decides whether the value is looked at.
    h2.aux = {{"Colour", "wall"}};
    zoneHead(q, h2, 3);
    q.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    d.conn = {0, 1, 2, 3};
    zoneData(q, d);
    zoneData(q, d);
    Opened oq(q, tmp("wall"));
    ASSERT_EQ(oq.error, 0) << oq.lastText();
    EXPECT_EQ(oq.assoc(0, 1), 14);
    EXPECT_EQ(oq.assoc(12, 1), 3);
    EXPECT_NE(oq.assoc(0, 2), 14);
    // The part number follows the zone order, so the element of the second zone belongs to part 2.
    EXPECT_EQ(oq.assoc(3, 2), 2);
    EXPECT_GE(oq.find("ELEM.SPEC.E"), 0);

    // the last kind of the table
    Bytes out;
    fileHead(out, {"X", "Y", "Z"});
    h.aux = {{"Common.BoundaryCondition", "outlet"}};
    zoneHead(out, h, 3);
    out.f(357.0f);
    zoneData(out, d);
    Opened oo(out, tmp("outlet"));
    ASSERT_EQ(oo.error, 0) << oo.lastText();
    EXPECT_EQ(oo.assoc(12, 1), 47);
}

TEST(VdmTecplot, SharedConnectivityGivesStates)
{
    Bytes b;
    fileHead(b, {"X", "Y", "P"});
    // Three triangle zones that differ in time and pressure. Because zones 2 and 3 reuse the first
    // zone's coordinates and connectivity, they are read as further states of one mesh: 3 nodes
    // and 1 element in total, not 9 and 3.
    for (int z = 0; z < 3; z++)
    {
        ZoneHead h;
        h.type = 2;
        h.sizes[0] = 3;
        h.sizes[1] = 1;
        h.time = z * 0.5;
        zoneHead(b, h, 3);
    }
    b.f(357.0f);
    for (int z = 0; z < 3; z++)
    {
        ZoneData d;
        d.values = {{0, 1, 0}, {0, 0, 1}, {z * 10.0 + 1, z * 10.0 + 2, z * 10.0 + 3}};
        if (z > 0)
        {
            // Entries of share name the zone a variable is taken from, with -1 meaning the zone
            // has its own. Shared columns are emptied because no values for them may be written to
            // the file.
            d.share = {0, 0, -1};
            d.values[0].clear();
            d.values[1].clear();
            d.connshare = 0;
        }
        else
            d.conn = {0, 1, 2};
        zoneData(b, d);
    }
    Opened o(b, tmp("states"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.count(1), 3);
    EXPECT_EQ(o.count(4), 1);
    EXPECT_EQ(o.read("PRES.N:1"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(o.read("PRES.N:2"), (std::vector<double>{11, 12, 13}));
    EXPECT_EQ(o.read("PRES.N:3"), (std::vector<double>{21, 22, 23}));
    // Once there are several states the dataset exists only under names with a state number; the
    // plain name must be absent.
    EXPECT_LT(o.find("PRES.N"), 0);

    // reusing a zone that itself reuses another is refused
    Bytes chain = b;
    // the third zone's connectivity share word: the last int before its values
    Bytes c2;
    fileHead(c2, {"X", "Y", "P"});
    for (int z = 0; z < 3; z++)
    {
        ZoneHead h;
        h.type = 2;
        h.sizes[0] = 3;
        h.sizes[1] = 1;
        zoneHead(c2, h, 3);
    }
    c2.f(357.0f);
    for (int z = 0; z < 3; z++)
    {
        ZoneData d;
        d.values = {{0, 1, 0}, {0, 0, 1}, {1, 2, 3}};
        if (z > 0)
            d.connshare = z - 1;
        else
            d.conn = {0, 1, 2};
        zoneData(c2, d);
    }
    Opened oc(c2, tmp("chain"));
    EXPECT_EQ(oc.error, SYS_ERROR_OPERATION);
    EXPECT_EQ(oc.lastText(), "Improper connectivity sharing");
}

TEST(VdmTecplot, ChildZoneUsesParentNodes)
{
    Bytes b;
    fileHead(b, {"X", "Y", "Z"});
    // The parent is a strip of two quadrilaterals on six nodes. The child is one line whose points
    // must be found among the parent's by position, so it adds an element but no nodes.
    ZoneHead h;
    h.type = 3;
    h.sizes[0] = 6;
    h.sizes[1] = 2;
    zoneHead(b, h, 3);
    ZoneHead c;
    c.name = "child";
    c.type = 1;
    c.sizes[0] = 2;
    c.sizes[1] = 1;
    // The parent is given as a zero-based zone number, so this is the first zone.
    c.parent = 0;
    zoneHead(b, c, 3);
    b.f(357.0f);
    ZoneData d;
    d.values = {{0, 0.1, 0.2, 0, 0.1, 0.2}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}};
    d.conn = {0, 1, 4, 3, 1, 2, 5, 4};
    zoneData(b, d);
    ZoneData e;
    e.values = {{0.2, 0.1}, {1, 1}, {0, 0}};
    e.conn = {0, 1};
    zoneData(b, e);
    Opened o(b, tmp("child"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.count(1), 6);
    // The child's points (0.2, 1) and (0.1, 1) are the parent's sixth and fifth nodes, and the
    // line keeps its own order: 6, then 5.
    EXPECT_EQ(o.elem(3), (std::vector<int>{6, 5}));

    // a child point with no parent node
    e.values[0][0] = 0.25;
    Bytes b2;
    fileHead(b2, {"X", "Y", "Z"});
    zoneHead(b2, h, 3);
    zoneHead(b2, c, 3);
    b2.f(357.0f);
    zoneData(b2, d);
    zoneData(b2, e);
    Opened o2(b2, tmp("orphan"));
    EXPECT_EQ(o2.error, SYS_ERROR_OPERATION);
    EXPECT_EQ(o2.lastText(), "Child coordinate not found in parent zone");
}

/* two unit cubes side by side as polyhedra of six quadrilateral faces */
Bytes polyFile(bool sevenFaces)
{
    Bytes b;
    fileHead(b, {"X", "Y", "Z"});
    std::vector<double> x, y, z;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 2; j++)
            for (int i = 0; i < 3; i++)
                x.push_back(i), y.push_back(j), z.push_back(k);
    auto n = [](int i, int j, int k) { return i + 3 * j + 6 * k; };
    std::vector<std::vector<int>> faces;
    std::vector<int> left, right;
    for (int c = 0; c < 2; c++)
    {
        int i = c;
        // -x, +x (the middle one shared), -y, +y, -z, +z; right element sees
        // the nodes as stored, the left one reversed
        if (c == 0)
        {
            // The outer -x face is added for the first cell only. The face between the cells is
            // added once, as the +x face of the first, so there are 6 + 5 = 11 faces. An element
            // of -1 means there is no cell on that side.
            faces.push_back({n(0, 0, 0), n(0, 1, 0), n(0, 1, 1), n(0, 0, 1)});
            left.push_back(-1), right.push_back(0);
        }
        faces.push_back({n(i + 1, 0, 0), n(i + 1, 0, 1), n(i + 1, 1, 1), n(i + 1, 1, 0)});
        left.push_back(c == 0 ? 1 : -1), right.push_back(c);
        faces.push_back({n(i, 0, 0), n(i, 0, 1), n(i + 1, 0, 1), n(i + 1, 0, 0)});
        left.push_back(-1), right.push_back(c);
        faces.push_back({n(i, 1, 0), n(i + 1, 1, 0), n(i + 1, 1, 1), n(i, 1, 1)});
        left.push_back(-1), right.push_back(c);
        faces.push_back({n(i, 0, 0), n(i + 1, 0, 0), n(i + 1, 1, 0), n(i, 1, 0)});
        left.push_back(-1), right.push_back(c);
        faces.push_back({n(i, 0, 1), n(i, 1, 1), n(i + 1, 1, 1), n(i + 1, 0, 1)});
        left.push_back(-1), right.push_back(c);
    }
    if (sevenFaces)
    {
        // the second cell's top split in two triangles
        std::vector<int> top = faces.back();
        // The first triangle takes over the quadrilateral's place and its left and right entries;
        // only the second needs new ones. The counts become 12 faces and 44 - 4 + 6 = 46 face
        // nodes.
        faces.back() = {top[0], top[1], top[2]};
        faces.push_back({top[0], top[2], top[3]});
        left.push_back(-1), right.push_back(1);
    }
    int total = 0;
    for (auto& f : faces)
        total += (int)f.size();
    ZoneHead h;
    h.type = 7;
    h.sizes[0] = 12;
    h.sizes[1] = 2;
    // The zone header must announce the face count and the total of face nodes, because the reader
    // needs both to know how long the connectivity arrays are.
    h.faces[0] = (int)faces.size();
    h.faces[1] = total;
    zoneHead(b, h, 3);
    b.f(357.0f);
    ZoneData d;
    d.values = {x, y, z};
    // The connectivity is four arrays in a fixed order: where each face starts in the node list
    // (one entry more than faces, beginning with 0), the face nodes, the left elements and the
    // right elements. With eleven quadrilaterals the first runs 0, 4, up to 44.
    d.conn.push_back(0);
    for (auto& f : faces)
        d.conn.push_back(d.conn.back() + (int)f.size());
    for (auto& f : faces)
        d.conn.insert(d.conn.end(), f.begin(), f.end());
    d.conn.insert(d.conn.end(), left.begin(), left.end());
    d.conn.insert(d.conn.end(), right.begin(), right.end());
    zoneData(b, d);
    return b;
}

TEST(VdmTecplot, PolyhedraBecomeHexahedraWhereAllAllow)
{
    // Without the conversion flag the cells stay polyhedra, shape 9 with six faces for element 1.
    // With it they become hexahedra, shape 7, but only if the whole zone allows it: the first cube
    // is unchanged in the seven-face file and still stays a polyhedron.
    for (bool seven : {false, true})
    {
        Opened plain(polyFile(seven), tmp("poly"));
        ASSERT_EQ(plain.error, 0) << plain.lastText();
        int shape, mi, mj, mk;
        vis_ConnectTopology(plain.mesh(), 1, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, 9);
        EXPECT_EQ(mk, 6);
        Opened conv(polyFile(seven), tmp("polyconv"), 0x20000);
        ASSERT_EQ(conv.error, 0) << conv.lastText();
        vis_ConnectTopology(conv.mesh(), 1, &shape, &mi, &mj, &mk);
        EXPECT_EQ(shape, seven ? 9 : 7) << seven;
        if (!seven)
        {
            std::vector<int> nodes = conv.elem(2);
            std::vector<int> sorted = nodes;
            std::sort(sorted.begin(), sorted.end());
            // Compared after sorting, because the test fixes which eight nodes the second cube has
            // and not which corner comes first. Its zero-based nodes 1, 2, 4, 5, 7, 8, 10, 11
            // appear here plus one.
            EXPECT_EQ(sorted, (std::vector<int>{2, 3, 5, 6, 8, 9, 11, 12}));
        }
    }
}

TEST(VdmTecplot, FaceNodesOutsideTheZoneAreRefused)
{
    // the first face node of the two cubes' polyhedra (eleven faces of 44
    // nodes, then the left and right elements) set to what the zone lacks
    struct Case
    {
        int stored;
        const char* text;
    };
    // The zone has 12 nodes, so stored values 0 to 11 are valid, and the message shows the value
    // plus one. For INT_MAX that is 2147483648, which an int cannot hold, so the addition has to
    // be done in a wider type.
    const Case cases[] = {{12, "Invalid node in face node= 1, ix= 13"},
                          {-1, "Invalid node in face node= 1, ix= 0"},
                          {INT_MAX, "Invalid node in face node= 1, ix= 2147483648"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Bytes b = polyFile(false);
        // Counted back from the end of the file: 44 face nodes, 11 left and 11 right elements of 4
        // bytes each, 264 bytes, which lands on the first face node.
        std::memcpy(&b.b[b.b.size() - 4 * (44 + 2 * 11)], &c.stored, 4);
        Opened o(b, tmp("facenode"));
        EXPECT_EQ(o.error, SYS_ERROR_FORMAT);
        EXPECT_EQ(o.lastText(), c.text);
    }
}

TEST(VdmTecplot, CutFilesAndCountsTheFileCannotHold)
{
    // a zone whose data stop half way fails the Open
    Bytes full = brickFile();
    Bytes cut = full;
    // Twenty bytes are five of the eight connectivity integers, so the coordinates are complete
    // and the zone breaks off inside its element.
    cut.b.resize(full.b.size() - 20);
    Opened oc(cut, tmp("cutzone"));
    EXPECT_EQ(oc.error, SYS_ERROR_FORMAT);
    EXPECT_EQ(oc.lib->frame.open, 0);

    // a zone of a billion points in a small file
    Bytes big;
    fileHead(big, {"X", "Y"});
    ZoneHead h;
    // 100000 x 100000 does not fit in a 32-bit int, so the comparison with the file size needs
    // wider arithmetic. No data follow the header, and the count must be refused before it is used
    // to allocate or read anything.
    h.sizes[0] = 100000;
    h.sizes[1] = 100000;
    zoneHead(big, h, 2);
    big.f(357.0f);
    Opened ob(big, tmp("big"));
    EXPECT_EQ(ob.error, SYS_ERROR_FORMAT);
    Bytes neg;
    fileHead(neg, {"X", "Y"});
    ZoneHead hn;
    hn.type = 3;
    // A negative node count has to be rejected as well; it would pass a check that only asks
    // whether the count is too large.
    hn.sizes[0] = -4;
    zoneHead(neg, hn, 2);
    neg.f(357.0f);
    Opened on(neg, tmp("neg"));
    EXPECT_EQ(on.error, SYS_ERROR_FORMAT);

    // a variable cut after Open fails its read, not silently zero
    Opened o(full, tmp("cutvar"));
    ASSERT_EQ(o.error, 0);
    // Of the 40 bytes removed, 32 are the connectivity and 8 belong to the end of T, the last
    // variable. Since the open has already succeeded, the failure belongs to the later read and is
    // a file error, not a format error.
    ASSERT_EQ(truncate(o.path.c_str(), (off_t)(full.b.size() - 40)), 0);
    o.cap.clear();
    std::vector<double> t = o.read("TEMP.N");
    EXPECT_EQ(vdm_TecplotLibError(o.lib), SYS_ERROR_FILE);
}

TEST(VdmTecplot, DoubleCoordinatesStayUnrounded)
{
    Bytes b;
    fileHead(b, {"X", "Y", "P"});
    ZoneHead h;
    h.type = 1;
    h.sizes[0] = 2;
    h.sizes[1] = 1;
    zoneHead(b, h, 3);
    b.f(357.0f);
    ZoneData d;
    // Two double variables and one integer variable. 1/3 has no exact float form, so the exact
    // comparisons below fail if a value passes through single precision on the way. 70000 is
    // beyond 16 bits and -5 checks the sign.
    d.formats = {2, 2, 3};
    d.values = {{0.1, 1.0 / 3.0}, {0, 0}, {70000, -5}};
    d.conn = {0, 1};
    zoneData(b, d);
    Opened o(b, tmp("double"), 0x10 | 0x2);
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.xyz(2)[0], 1.0 / 3.0);
    std::vector<double> x = o.read("X.N", true);
    // X.N holds three coordinates per node, so two nodes give 6 values and x[3] is the x of node
    // 2.
    ASSERT_EQ(x.size(), 6u);
    EXPECT_EQ(x[0], 0.1);
    EXPECT_EQ(x[3], 1.0 / 3.0);
    // integers are read by their own width
    EXPECT_EQ(o.read("PRES.N", true), (std::vector<double>{70000, -5}));
}

TEST(VdmTecplot, CellCentredVariableIsAnElementDataset)
{
    Bytes b;
    fileHead(b, {"X", "Y", "my var"});
    ZoneHead h;
    h.sizes[0] = 3;
    h.sizes[1] = 2;
    // The 1 marks the third variable as cell-centred. A 3 x 2 zone has 6 nodes but 2 cells, so
    // that column has 2 values and the dataset name ends in E instead of N.
    h.loc = {0, 0, 1};
    zoneHead(b, h, 3);
    b.f(357.0f);
    ZoneData d;
    d.values = {{0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}, {4.5, 5.5}};
    zoneData(b, d);
    Opened o(b, tmp("cell"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    EXPECT_EQ(o.read("UNKNOWN.[my_var].E"), (std::vector<double>{4.5, 5.5}));
}

// Two variables that the naming rules give one dataset and component: the
// second is kept as a dataset of its own, named as an unknown variable, so
// that the values of both are read.
TEST(VdmTecplot, VariablesNamingATakenComponentKeepTheirValues)
{
    // Each case adds two variables after X and Y and lists the datasets with their full contents.
    // In the last case U and V fill different components of one vector, so their values alternate
    // per node and the missing third component is 0.
    struct Case
    {
        std::vector<std::string> vars; // after X and Y
        std::vector<std::pair<std::string, std::vector<double>>> want;
    } cases[] = {
        {{"Velocity", "U(m/s)"},
         {{"V.N", {30, 31, 32, 33, 34, 35}}, {"UNKNOWN.[U(m/s)].N", {40, 41, 42, 43, 44, 45}}}},
        {{"Velocity", "VelocityQ"},
         {{"V.N", {30, 31, 32, 33, 34, 35}}, {"UNKNOWN.[VelocityQ].N", {40, 41, 42, 43, 44, 45}}}},
        // components of their own still share their dataset
        {{"U", "V"}, {{"V.N", {30, 40, 0, 31, 41, 0, 32, 42, 0, 33, 43, 0, 34, 44, 0, 35, 45, 0}}}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> vars = {"X", "Y"};
        vars.insert(vars.end(), c.vars.begin(), c.vars.end());
        Bytes b;
        fileHead(b, vars, "V112");
        ZoneHead h;
        h.sizes[0] = 3;
        h.sizes[1] = 2;
        zoneHead(b, h, (int)vars.size());
        b.f(357.0f);
        ZoneData d;
        d.values = {{0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}};
        for (size_t k = 2; k < vars.size(); k++)
        {
            std::vector<double> v;
            for (int e = 0; e < 6; e++)
                v.push_back(10.0 * (double)(k + 1) + e);
            d.values.push_back(v);
        }
        zoneData(b, d);
        Opened o(b, tmp("taken"));
        ASSERT_EQ(o.error, 0) << c.vars[1] << " " << o.lastText();
        for (const auto& w : c.want)
            EXPECT_EQ(o.read(w.first), w.second)
                << c.vars[1] << ": " << w.first << " of " << ::testing::PrintToString(o.names());
    }
}
} // namespace test_vdm_tecplot

namespace test_vdm_tecplot_runs
{
using namespace tecplot_fixture;

/* one ordered zone of the file below and what it must give */
struct Grid
{
    const char* name;
    int I, J, K;
    int cells;                              /* elements the zone declares */
    // In share, -1 means the zone has its own values; in passive, 1 means the variable has none.
    // Both lists follow the order of vals.
    std::vector<int> share, passive;        /* per variable, empty: none */
    std::vector<std::vector<double>> vals;  /* X, Y, Z, Node UserID, P */
};

// Only x depends on the zone. y and z agree between zones of equal size, so x is what shows
// whether a zone took its coordinates from another. The result is narrowed to float because the
// expected values are compared in single precision.
float coord(int zone, int a, int i, int j, int k)
{
    const double x[3] = {0.5 * i + zone, 0.25 * j + 0.125 * k, 1.5 * k + 0.001 * i};
    return (float)x[a];
}

// Ordered zones of lines, quadrilaterals and hexahedra, one large enough to
// span several runs and storage blocks, one sharing coordinates with it and
// holding passive variables, and an I x 1 x K zone: every node, element,
// node list, part, zone type, user id and value is what the cell rule
// (b+1, b+2, b+2+I, b+1+I and the same four one layer up) gives, in single
// and in double precision.
TEST(VdmTecplotRuns, OrderedZonesGiveTheCellRuleMesh)
{
    // Block has 84000 nodes and 69 x 39 x 29 = 78039 cells. Copy takes X and Y from it, keeps its
    // own Z, and has neither user ids nor P. Odd is 3 x 1 x 4: with J = 1 it counts as a line, so
    // its 12 nodes carry only the 2 elements of the first row.
    std::vector<Grid> grids = {
        {"Block", 70, 40, 30, 69 * 39 * 29, {}, {}, {}},
        {"Copy", 70, 40, 30, 69 * 39 * 29, {0, 0, -1, -1, -1}, {0, 0, 0, 1, 1}, {}},
        {"Plate", 7, 5, 1, 24, {}, {0, 0, 0, 1, 0}, {}},
        {"Line", 6, 1, 1, 5, {}, {0, 0, 0, 1, 0}, {}},
        {"Odd", 3, 1, 4, 2, {}, {0, 0, 0, 1, 0}, {}},
    };
    for (size_t z = 0; z < grids.size(); z++)
    {
        Grid& g = grids[z];
        int nn = g.I * g.J * g.K;
        g.vals.assign(5, std::vector<double>((size_t)nn));
        for (int n = 0; n < nn; n++)
        {
            // Undoes n = i + j * I + k * I * J. In Block, n = 2871 gives i = 1, j = 41 % 40 = 1
            // and k = 2871 / 2800 = 1.
            int i = n % g.I, j = n / g.I % g.J, k = n / (g.I * g.J);
            for (int a = 0; a < 3; a++)
                g.vals[(size_t)a][(size_t)n] = coord((int)z, a, i, j, k);
            g.vals[3][(size_t)n] = 1000 + n;
            g.vals[4][(size_t)n] = 0.5 * n + (double)z;
        }
    }
    Bytes b;
    fileHead(b, {"X", "Y", "Z", "Node UserID", "P"});
    for (const Grid& g : grids)
    {
        ZoneHead h;
        h.name = g.name;
        h.sizes[0] = g.I, h.sizes[1] = g.J, h.sizes[2] = g.K;
        zoneHead(b, h, 5);
    }
    b.f(357.0f);
    for (const Grid& g : grids)
    {
        ZoneData d;
        d.values = g.vals;
        d.share = g.share;
        d.passive = g.passive;
        zoneData(b, d);
    }
    // The same bytes are opened twice, in single and in double precision. The expected values go
    // through float in both rounds, because the file itself stores them in single precision.
    for (int convention : {0, 0x12})
    {
        SCOPED_TRACE(convention);
        Opened o(b, test_vdm_tecplot::tmp(convention ? "runs_double" : "runs"), convention);
        ASSERT_EQ(o.error, 0) << o.lastText();
        int node = 0, elem = 0, nodes = 0, elems = 0;
        for (const Grid& g : grids)
            nodes += g.I * g.J * g.K, elems += g.cells;
        EXPECT_EQ(o.count(1), nodes);
        EXPECT_EQ(o.count(4), elems);
        std::vector<double> p = o.read("PRES.N", convention != 0);
        ASSERT_EQ(p.size(), (size_t)nodes);
        size_t bad = 0;
        for (size_t z = 0; z < grids.size(); z++)
        {
            const Grid& g = grids[z];
            // Coordinates of a sharing zone are expected from the first grid. Using it for Z too
            // is correct although Z is not shared, because coord gives both zones the same z.
            const Grid& own = g.share.empty() ? g : grids[0];
            const int I = g.I, IJ = g.I * g.J, nn = g.I * g.J * g.K;
            for (int n = 0; n < nn; n++)
            {
                int id = node + n + 1, uid = -1;
                std::vector<double> x = o.xyz(id);
                for (int a = 0; a < 3; a++)
                    if (x[(size_t)a] != (double)(float)own.vals[(size_t)a][(size_t)n] && bad++ < 5)
                        ADD_FAILURE() << g.name << " node " << n << " axis " << a;
                vis_ConnectNodeAssoc(o.mesh(), 10, 1, &id, &uid);
                /* a zone without ids leaves its nodes' places of the table at 0 */
                int wantid = g.passive.empty() || !g.passive[3] ? 1000 + n : 0;
                double wantp = g.passive.empty() || !g.passive[4] ? (float)g.vals[4][(size_t)n] : 0;
                if ((uid != wantid || p[(size_t)id - 1] != wantp) && bad++ < 5)
                    ADD_FAILURE() << g.name << " node " << n << " id " << uid << " P "
                                  << p[(size_t)id - 1];
            }
            // The shape follows from which sizes exceed 1: 7 for hexahedra, 3 for quadrilaterals,
            // 1 for lines. K alone does not make a zone solid, which is how Odd becomes a line.
            const int shape = g.K > 1 && g.J > 1 ? 7 : g.J > 1 ? 3 : 1;
            const int cnt = shape == 7 ? 8 : shape == 3 ? 4 : 2;
            int e = 0;
            for (int k = 0; k < (shape == 7 ? g.K - 1 : 1); k++)
                for (int j = 0; j < (shape == 1 ? 1 : g.J - 1); j++)
                    for (int i = 0; i < g.I - 1; i++, e++)
                    {
                        int c = i + j * I + k * IJ + node;
                        // For the first cell of Block (I = 70, IJ = 2800) this is 1, 2, 72, 71,
                        // 2801, 2802, 2872, 2871. Lines use the first two entries and
                        // quadrilaterals the first four, so one table serves all three shapes.
                        int all[8] = {c + 1,      c + 2,      c + 2 + I,      c + 1 + I,
                                      c + 1 + IJ, c + 2 + IJ, c + 2 + I + IJ, c + 1 + I + IJ};
                        int id = elem + e + 1, sh = -1, mi, mj, mk;
                        vis_ConnectTopology(o.mesh(), id, &sh, &mi, &mj, &mk);
                        if ((o.elem(id) != std::vector<int>(all, all + cnt) || sh != shape ||
                             o.assoc(3, id) != (int)z + 1 || o.assoc(2, id) != (int)z + 1 ||
                             o.assoc(8, id) != 0) &&
                            bad++ < 5)
                            ADD_FAILURE() << g.name << " element " << e;
                    }
            EXPECT_EQ(e, g.cells) << g.name;
            // Nodes and elements are numbered through all zones in file order, so both offsets
            // move on by the zone's full counts, including the nodes of Odd that no element uses.
            node += nn;
            elem += g.cells;
        }
        EXPECT_EQ(bad, 0u);
        EXPECT_EQ(vis_ConnectIsValid(o.mesh()), 1);
    }
}
// User ids stored as reals outside int become the nearest int (as the
// file layer's integer reads give them), not an undefined conversion.
TEST(VdmTecplotRuns, UserIdsOutsideIntAreClamped)
{
    Bytes b;
    fileHead(b, {"X", "Node UserID", "Element UserID"});
    ZoneHead h;
    h.sizes[0] = 2;
    h.loc = {0, 0, 1};
    zoneHead(b, h, 3);
    b.f(357.0f);
    ZoneData d;
    // 3e9 is above the largest int and -5e9 below the smallest, so they become INT_MAX and
    // INT_MIN, while the 7 beside them must pass unchanged. The element id is cell-centred, and
    // the zone's single line needs just one value.
    d.values = {{0, 1}, {3e9, 7}, {-5e9}};
    zoneData(b, d);
    Opened o(b, test_vdm_tecplot::tmp("bigids"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    int ids[2] = {1, 2}, uid[2] = {0, 0};
    vis_ConnectNodeAssoc(o.mesh(), 10, 2, ids, uid);
    EXPECT_EQ(uid[0], INT_MAX);
    EXPECT_EQ(uid[1], 7);
    EXPECT_EQ(o.assoc(10, 1), INT_MIN);
}

// A result read into an array holding old contents: every node a zone
// gives values for gets them, and every node no zone covers (P passive
// there) reads 0, whether or not the blocks read in place fill it all.
TEST(VdmTecplotRuns, ResultReadOverOldContentsZeroesWhatNoZoneHolds)
{
    // Only the second zone varies: values of its own, a passive P, or a P taken from the first
    // zone.
    struct Case
    {
        const char* name;
        std::vector<int> share, passive; /* of the second zone */
    };
    const Case cases[] = {
        {"both", {}, {}},
        {"passive", {}, {0, 0, 0, 1}},
        {"shared", {-1, -1, -1, 0}, {}},
    };
    const int I = 4, J = 3;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        Bytes b;
        fileHead(b, {"X", "Y", "Z", "P"});
        for (const char* zn : {"A", "B"})
        {
            ZoneHead h;
            h.name = zn;
            h.sizes[0] = I, h.sizes[1] = J, h.sizes[2] = 1;
            zoneHead(b, h, 4);
        }
        b.f(357.0f);
        std::vector<std::vector<double>> vals[2];
        for (int z = 0; z < 2; z++)
        {
            vals[z].assign(4, std::vector<double>((size_t)(I * J)));
            for (int n = 0; n < I * J; n++)
            {
                vals[z][0][(size_t)n] = n % I;
                vals[z][1][(size_t)n] = n / I;
                // P runs from 1 to 12 in the first zone and from 11 to 22 in the second. It is
                // never 0 or -7, so a real value cannot be confused with a zeroed or an untouched
                // place.
                vals[z][3][(size_t)n] = 10 * z + n + 1;
            }
            ZoneData d;
            d.values = vals[z];
            if (z == 1)
                d.share = k.share, d.passive = k.passive;
            zoneData(b, d);
        }
        for (int convention : {0, 0x12})
        {
            SCOPED_TRACE(convention);
            Opened o(b, test_vdm_tecplot::tmp("over"), convention);
            ASSERT_EQ(o.error, 0) << o.lastText();
            int idst = o.find("PRES.N");
            ASSERT_GE(idst, 0);
            const size_t nn = 2 * I * J;
            std::vector<float> f(nn, -7.f);
            std::vector<double> d(nn, -7.);
            // The buffer type has to match the convention: with 0x12 the reader delivers doubles,
            // which would run past the end of the float array.
            if (convention)
                vdm_TecplotLibReadDataset(o.lib, idst, d.data());
            else
            {
                vdm_TecplotLibReadDataset(o.lib, idst, f.data());
                for (size_t i = 0; i < nn; i++)
                    d[i] = f[i];
            }
            EXPECT_EQ(vdm_TecplotLibError(o.lib), 0);
            for (int z = 0; z < 2; z++)
                for (int n = 0; n < I * J; n++)
                {
                    // For the shared case the second zone repeats 1 to 12 and for the passive case
                    // it is 0 throughout; a -7 anywhere would mean that a node was skipped.
                    const int from = z == 1 && !k.share.empty() ? 0 : z;
                    double want = z == 1 && !k.passive.empty() ? 0 : vals[from][3][(size_t)n];
                    EXPECT_EQ(d[(size_t)(z * I * J + n)], want) << "zone " << z << " node " << n;
                }
        }
    }
}
} // namespace test_vdm_tecplot_runs

namespace test_vdm_tecplot_later
{
using namespace tecplot_fixture;

/* zones of every plain kind, each its own part: ordered lines, quadrilaterals
   and hexahedra, finite-element triangles, tetrahedra and bricks; X Y Z P,
   P distinct everywhere */
Bytes everyKind()
{
    struct Kind
    {
        // For ordered zones (type 0) a, b and c are the sizes in I, J and K. For finite-element
        // zones a is the node count, b the element count, and c is not used.
        int type, a, b, c;
        std::vector<int> conn;
    };
    const std::vector<Kind> kinds = {{0, 4, 1, 1, {}},
                                     {0, 3, 2, 1, {}},
                                     {0, 2, 2, 2, {}},
                                     {2, 3, 1, 0, {0, 1, 2}},
                                     {4, 4, 1, 0, {0, 1, 2, 3}},
                                     {5, 8, 1, 0, {0, 1, 3, 2, 4, 5, 7, 6}}};
    Bytes b;
    fileHead(b, {"X", "Y", "Z", "P"});
    for (size_t k = 0; k < kinds.size(); k++)
    {
        ZoneHead h;
        h.name = "Zone " + std::to_string(k);
        h.type = kinds[k].type;
        h.sizes[0] = kinds[k].a;
        h.sizes[1] = kinds[k].b;
        h.sizes[2] = kinds[k].type == 0 ? kinds[k].c : 1;
        zoneHead(b, h, 4);
    }
    b.f(357.0f);
    for (size_t k = 0; k < kinds.size(); k++)
    {
        const Kind& z = kinds[k];
        const int nn = z.type == 0 ? z.a * z.b * z.c : z.a;
        ZoneData d;
        d.values.assign(4, std::vector<double>());
        for (int n = 0; n < nn; n++)
        {
            // Each zone is shifted by 10 in x, and P is 100 times the zone number plus the node
            // number, so both show at once which zone a value came from.
            d.values[0].push_back(n % 2 + 10.0 * (double)k);
            d.values[1].push_back(n / 2 % 2);
            d.values[2].push_back(n / 4);
            d.values[3].push_back(100.0 * (double)k + n);
        }
        d.conn = z.conn;
        zoneData(b, d);
    }
    return b;
}

std::string tmp(const char* what)
{
    return std::string(::testing::TempDir()) + "vdm_tecplot_later_" + std::to_string(getpid()) +
           "_" + what + ".plt";
}

/* a dataset's bytes as the library gives them, with its declared size */
std::vector<int> raw(Opened& o, const char* name, int64_t* lrec = nullptr)
{
    // Looks the dataset up and reads it as integers; a missing name is recorded as a failure and
    // gives an empty vector. Double datasets need two ints per value, so the buffer is doubled for
    // them. The -99 filling shows up in comparisons if the read delivers less than was declared.
    int k = o.find(name);
    EXPECT_GE(k, 0) << name;
    if (k < 0)
        return {};
    char n[256];
    int64_t len = 0;
    int nrow, ncol, type;
    vdm_LibraryInqDataset(o.lib->frame.library, k, n, &len, &nrow, &ncol, &type);
    if (lrec)
        *lrec = len;
    std::vector<int> out((size_t)len * (type == SYS_DOUBLE ? 2 : 1), -99);
    vdm_TecplotLibReadDataset(o.lib, k, out.data());
    return out;
}

TEST(VdmTecplotLater, MeshDatasetsHoldWhatTheBuiltMeshHolds)
{
    for (int convention : {0, 0x10})
    {
        SCOPED_TRACE(convention);
        Opened o(everyKind(), tmp("kinds"), convention);
        ASSERT_EQ(o.error, 0) << o.lastText();
        // declared before anything is built: sizes must be the built mesh's
        int64_t lconn = 0, lshape = 0, lxyz = 0;
        // These reads must stay ahead of the call to o.mesh(): they check sizes declared at open
        // time and make the library build the mesh through a dataset read.
        std::vector<int> conn = raw(o, "ELEM.NODE.EL", &lconn);
        std::vector<int> shape = raw(o, "ELEM.SHAP.E", &lshape);
        std::vector<int> xyz = raw(o, "X.N", &lxyz);
        EXPECT_EQ(vdm_TecplotLibError(o.lib), 0);
        vis_Connect* c = o.mesh();
        ASSERT_NE(c, nullptr);
        const auto [nn, ne, lng] = kittest::MeshCounts(c);
        EXPECT_EQ(nn, 4 + 6 + 8 + 3 + 4 + 8);
        EXPECT_EQ(ne, 3 + 2 + 1 + 1 + 1 + 1);
        // Nodes per element summed over the nine elements: 6 + 8 + 8 + 3 + 4 + 8 = 37.
        EXPECT_EQ(lconn, 3 * 2 + 2 * 4 + 8 + 3 + 4 + 8);
        EXPECT_EQ(lconn, lng);
        EXPECT_EQ(lshape, ne);
        EXPECT_EQ(lxyz, 3 * (int64_t)nn);
        std::vector<int> all;
        for (int e = 1; e <= ne; e++)
        {
            std::vector<int> ix = o.elem(e);
            all.insert(all.end(), ix.begin(), ix.end());
        }
        EXPECT_EQ(conn, all);
        EXPECT_EQ(shape, (std::vector<int>{1, 1, 1, 3, 3, 7, 2, 4, 7}));
        // the bricks' zone starts at node 26: its nodes in the file's order
        EXPECT_EQ(o.elem(9), (std::vector<int>{26, 27, 29, 28, 30, 31, 33, 32}));
        EXPECT_EQ(o.xyz(26), (std::vector<double>{50, 0, 0}));
        EXPECT_EQ(o.xyz(33), (std::vector<double>{51, 1, 1}));
        EXPECT_EQ(o.assoc(3, 9), 6);
    }
}

TEST(VdmTecplotLater, ResultsReadTheSameBeforeAndAfterTheMesh)
{
    std::vector<double> p1;
    for (size_t k = 0; k < 6; k++)
        for (int n = 0; n < std::vector<int>{4, 6, 8, 3, 4, 8}[k]; n++)
            p1.push_back(100.0 * (double)k + n);
    Opened first(everyKind(), tmp("resultsfirst"));
    ASSERT_EQ(first.error, 0) << first.lastText();
    // P is read before anything needs the mesh, then X.N forces the build, then P is read again.
    // The second file does it in the opposite order, and all the answers must agree.
    EXPECT_EQ(first.read("PRES.N"), p1);
    std::vector<double> x1 = first.read("X.N");
    EXPECT_EQ(first.read("PRES.N"), p1);

    Opened later(everyKind(), tmp("meshfirst"));
    ASSERT_EQ(later.error, 0) << later.lastText();
    EXPECT_EQ(later.read("X.N"), x1);
    EXPECT_EQ(later.read("PRES.N"), p1);
    EXPECT_EQ(vdm_TecplotLibError(later.lib), 0);
    ASSERT_EQ(x1.size(), (size_t)3 * 33);
    // Node 33 is the last brick corner, n = 7 in zone 5, so its x is 7 % 2 + 50 = 51.
    EXPECT_EQ(x1[3 * 32], 51.0);
}

TEST(VdmTecplotLater, AMeshAskedForAfterTheFileWasCutIsAFailure)
{
    const Bytes b = everyKind();
    Opened o(b, tmp("cutlater"));
    ASSERT_EQ(o.error, 0) << o.lastText();
    // the results still read; the mesh, built from the file now, cannot be
    // (the bricks' connectivity is gone)
    ASSERT_EQ(truncate(o.path.c_str(), (off_t)(b.b.size() - 16)), 0);
    o.cap.clear();
    std::vector<double> p = o.read("PRES.N");
    EXPECT_EQ(vdm_TecplotLibError(o.lib), 0);
    EXPECT_EQ(p[0], 0.0);
    // The first zone has four nodes, so index 5 is the second node of the second zone: 100 + 1.
    EXPECT_EQ(p[5], 101.0);
    o.read("X.N");
    EXPECT_EQ(vdm_TecplotLibError(o.lib), SYS_ERROR_FILE);
    EXPECT_EQ(o.lastText(), "filename= " + o.path);
    // asked again, the same answer, not a second build over the first
    o.cap.clear();
    o.read("ELEM.NODE.EL");
    EXPECT_EQ(vdm_TecplotLibError(o.lib), SYS_ERROR_FILE);
    vis_Connect* c = nullptr;
    // Asking for the mesh object directly must report the failure too, instead of handing out a
    // partly built mesh without an error.
    vdm_TecplotLibGetObject(o.lib, &c);
    EXPECT_EQ(vdm_TecplotLibError(o.lib), SYS_ERROR_FILE);
}
} // namespace test_vdm_tecplot_later
