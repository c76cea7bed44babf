/* test_vdm_tecplot_fixture.h - builds version-112 (and older) Tecplot
 * binary files zone by zone, opens them through the library and reads its
 * datasets back by name.
 */
#ifndef TEST_VDM_TECPLOT_FIXTURE_H
#define TEST_VDM_TECPLOT_FIXTURE_H

#include "../kit_test_util.h"
#include "test_vdm_tecplot_bytes.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_tecplotlib.h"
#include "vis_connect.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace tecplot_fixture
{
using tecplot_bytes::Bytes;

// What zoneHead writes for one zone. The defaults describe an ordered zone of a single point, with
// no parent and all variables at nodes.
struct ZoneHead
{
    std::string name = "Zone";
    int type = 0;               /* 0 ordered, 1..7 finite element */
    // An ordered zone writes all three numbers; the other types write the first two and leave the
    // third alone.
    int sizes[3] = {1, 1, 1};   /* IJK, or points and elements */
    // Written for types 6 and 7 only.
    int faces[2] = {0, 0};      /* faces, face nodes of a polygon or polyhedron zone */
    int parent = -1;
    double time = 0;
    // When not empty it needs one entry per variable, because zoneHead reads nvars of them.
    std::vector<int> loc;       /* empty: all at nodes */
    std::vector<std::pair<std::string, std::string>> aux;
};

/* "#!TDV112", file type, title, the variable names */
inline void fileHead(Bytes& b, const std::vector<std::string>& vars, const char* version = "V112")
{
    // The version changes the text in the header and nothing else; the words after it keep the
    // same layout.
    b.header(version);
    b.i(0).s("Test file");
    b.i((int)vars.size());
    for (const std::string& v : vars)
        b.s(v);
}

inline void zoneHead(Bytes& b, const ZoneHead& z, int nvars)
{
    // The order is fixed: marker, title, parent, strand id, solution time, one more word, zone
    // type. strandOf in the writer tests relies on parent, strand and time following the title.
    b.f(299.0f).s(z.name).i(z.parent).i(-1).d(z.time).i(-1).i(z.type);
    if (z.loc.empty())
        b.i(0);
    else
    {
        b.i(1);
        for (int v = 0; v < nvars; v++)
            b.i(z.loc[(size_t)v]);
    }
    b.i(0).i(0);
    if (z.type == 0)
        b.i(z.sizes[0]).i(z.sizes[1]).i(z.sizes[2]);
    else
    {
        // Points come first and elements after the face counts, so for types 6 and 7 four extra
        // words stand between the two sizes.
        b.i(z.sizes[0]);
        if (z.type >= 6)
            b.i(z.faces[0]).i(z.faces[1]).i(0).i(0);
        b.i(z.sizes[1]).i(0).i(0).i(0);
    }
    // A 1 announces another name and value pair, and the 0 after the loop ends the list. Without
    // pairs that 0 is all there is.
    for (auto& a : z.aux)
        b.i(1).s(a.first).i(0).s(a.second);
    b.i(0);
}

// The length of values sets the number of variables, so a shared or passive variable still needs
// its empty entry to keep the later ones in place.
struct ZoneData
{
    std::vector<std::vector<double>> values; /* per variable; empty: shared or passive */
    // 2 writes doubles, 3 writes 32-bit integers and other codes write floats.
    std::vector<int> formats;                /* empty: all float */
    // A negative entry means the variable has its own data in this zone.
    std::vector<int> share;                  /* empty: none */
    std::vector<int> passive;                /* empty: none */
    int connshare = -1;
    std::vector<int> conn; /* written as it is */
};

// All the per-variable lists come before the first value: formats, passive flags, sharing, the
// connectivity source, then the ranges, the values and last the connectivity.
inline void zoneData(Bytes& b, const ZoneData& z)
{
    int n = (int)z.values.size();
    b.f(299.0f);
    for (int v = 0; v < n; v++)
        b.i(z.formats.empty() ? 1 : z.formats[(size_t)v]);
    // An empty list is a single 0; otherwise a 1 is followed by one word for each variable.
    auto flagged = [&](const std::vector<int>& list, int none)
    {
        if (list.empty())
            b.i(0);
        else
        {
            b.i(1);
            for (int v = 0; v < n; v++)
                b.i(list[(size_t)v]);
        }
        (void)none;
    };
    flagged(z.passive, 0);
    flagged(z.share, -1);
    b.i(z.connshare);
    // A variable has data here only when it is neither shared nor passive. The range loop and the
    // value loop must use the same test, or the reader would lose its place.
    auto own = [&](int v)
    {
        return (z.share.empty() || z.share[(size_t)v] < 0) &&
               (z.passive.empty() || !z.passive[(size_t)v]);
    };
    // The range is 0 to 1 whatever the values are; it fills the place in the record and is not
    // computed.
    for (int v = 0; v < n; v++)
        if (own(v))
            b.d(0).d(1);
    // Values go out variable by variable, not point by point.
    for (int v = 0; v < n; v++)
    {
        if (!own(v))
            continue;
        int fmt = z.formats.empty() ? 1 : z.formats[(size_t)v];
        for (double x : z.values[(size_t)v])
            if (fmt == 2)
                b.d(x);
            else if (fmt == 3)
                b.i((int)x);
            else
                b.f((float)x);
    }
    for (int c : z.conn)
        b.i(c);
}

/* one library over one file, with its reports */
struct Opened
{
    // Declared before the library, so it is still there to take reports while the destructor ends
    // the library.
    kittest::ReportCapture cap;
    vdm_TecplotLib* lib = nullptr;
    std::string path;
    int error = 0;

    Opened(const Bytes& b, const std::string& file, int convention = 0,
           void (*before)(vdm_TecplotLib*) = nullptr)
        : path(file)
    {
        EXPECT_TRUE(b.save(path));
        lib = vdm_TecplotLibBegin();
        vdm_TecplotLibSetConvention(lib, convention);
        // The hook runs after the convention is set and before the file is opened, for settings
        // that Open has to see.
        if (before)
            before(lib);
        vdm_TecplotLibOpen(lib, 0, path.c_str(), 23);
        // Taken once, right after Open; errors of later calls do not show here and are asked from
        // the library.
        error = vdm_TecplotLibError(lib);
    }
    // The library ends before the file goes, since the mesh and the datasets may be asked for at
    // any time until then.
    ~Opened()
    {
        vdm_TecplotLibEnd(lib);
        unlink(path.c_str());
    }
    std::string lastText() const
    {
        return cap.reports().empty() ? "<none>" : cap.reports().back().text;
    }
    /* the mesh as callers get it: built first when Open left it for later */
    vis_Connect* mesh() const
    {
        vis_Connect* c = nullptr;
        vdm_TecplotLibGetObject(lib, &c);
        return c;
    }
    // The tests use type 1 for nodes and 4 for elements. Without a mesh, -1 comes back, which no
    // expected count equals.
    int count(int type) const
    {
        int n = -1;
        if (mesh())
            vis_ConnectNumber(mesh(), type, &n);
        return n;
    }
    std::vector<int> elem(int id) const
    {
        // Room for 64 node numbers, so it is meant for elements with no more than that.
        int n = 0, ix[64];
        vis_ConnectElemNode(mesh(), id, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    int assoc(int type, int id) const
    {
        int v = -1;
        vis_ConnectElemAssoc(mesh(), type, 1, &id, &v);
        return v;
    }
    std::vector<double> xyz(int id) const
    {
        double x[3];
        vis_ConnectCoordsdv(mesh(), 1, &id, (double(*)[3])x);
        return std::vector<double>(x, x + 3);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        // The position in this list is the dataset's index in the library; find returns it and
        // read passes it on.
        for (int k = 0; k < lib->frame.numdataset; k++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(lib->frame.library, k, name, &lrec, &nrow, &ncol, &type);
            out.push_back(name);
        }
        return out;
    }
    int find(const std::string& want) const
    {
        std::vector<std::string> all = names();
        for (size_t k = 0; k < all.size(); k++)
            if (all[k] == want)
                return (int)k;
        return -1;
    }
    /* the dataset's values as floats (or doubles widened); empty when absent */
    std::vector<double> read(const std::string& name, bool dbl = false)
    {
        int k = find(name);
        if (k < 0)
            return {};
        char n[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_LibraryInqDataset(lib->frame.library, k, n, &lrec, &nrow, &ncol, &type);
        std::vector<double> out((size_t)lrec);
        // dbl picks the element type of the buffer and asks the library for no conversion, so it
        // has to fit the dataset being read.
        if (dbl)
            vdm_TecplotLibReadDataset(lib, k, out.data());
        else
        {
            std::vector<float> f((size_t)lrec);
            vdm_TecplotLibReadDataset(lib, k, f.data());
            for (size_t i = 0; i < f.size(); i++)
                out[i] = f[i];
        }
        return out;
    }
};
} // namespace tecplot_fixture

#endif
