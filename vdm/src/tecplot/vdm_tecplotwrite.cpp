/* vdm_tecplotwrite.cpp - the writing side of the Tecplot library: the model
 * and its results are kept in a scratch native library until Close writes
 * the version-112 file in one go. */
#include "vdm_tecplotlib.h"

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_lman.h"
#include "vdm_nametab.h"
#include "vdm_natlib.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vsy_enum.h"
#include "vut_err.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

// Lives from OpenWrite until freeWriter and is made with new because of its C++ members.
// WriteModel and WriteState put the bulk data into the scratch library and keep just the grouping
// and dataset indices here; writeFile joins the two again at Close.
struct vdm_TecplotLibWriter
{
    vdm_DataFun* df = nullptr;
    vdm_NatLib* nat = nullptr;
    vdm_LMan* lman = nullptr;
    vdm_Library* scratchlib = nullptr;
    std::string scratch;
    vdm_TecplotLibio* io = nullptr;
    int headerfail = 0;
    bool model = false;
    // Kinds run up to 9, so the last digit holds the kind: part 12 with kind 9 has key 129. The
    // map's ascending order is also the order of the zones in the file.
    std::map<int, std::vector<int>> zones; /* key kind + 10 part: elements */
    std::map<int, std::string> zonenames;
    // The offset of 2 leaves 0, the value a new map entry starts with, free to mean that no kind
    // has been seen yet; kind 0 is stored as 2.
    std::map<int, int> partbc; /* part: kind + 2, 1 for mixed kinds */
    // One entry per dataset base name. idst is the zero-based index in the scratch library of the
    // latest dataset written under that name, which later supplies the component count and labels.
    struct Group
    {
        int idst;
        int loc; /* 0 nodes, 1 elements */
    };
    std::map<std::string, Group> groups;
    // Padding with blanks makes text order follow number order: a 9 padded to eight places sorts
    // before a 10. Results of the same step share a key, and the last one written supplies the
    // time and titles. The added 1 leaves 0 free to mean no dataset.
    std::map<std::string, int> states; /* "%8d %8d %8d": idst + 1 */
    int numstates = 0;
};

namespace vdm_tecplotwriteimpl
{
// Stores the code in the frame and reports it under the name of the public operation; op "Close"
// is reported as "vdm_TecplotLibClose". Text longer than the buffer is cut.
void wfail(vdm_TecplotLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "vdm_TecplotLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

// Kinds are shape numbers, and the table turns them into the file's zone type numbers. Polygon
// kind 8 becomes 6 and polyhedron kind 9 becomes 7; a kind outside 0 to 9 gives 0.
int zoneType(int kind)
{
    static const int t[10] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7};
    return kind >= 0 && kind < 10 ? t[kind] : 0;
}

int shapeDim(int shape)
{
    if (shape <= 1)
        return 1;
    // Shape 8, the polygon, is a surface although its number lies above those of the solids; shape
    // 9 falls through to 3.
    if (shape == 2 || shape == 3 || shape == 8)
        return 2;
    return 3;
}

/* text of a dataset attribute; false when it has none of that name */
bool attText(vdm_Dataset* d, const char* name, std::string& out, int* type = nullptr)
{
    // The return value tells whether the attribute exists, not whether out holds text: a type not
    // handled below gives true with an empty string.
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, name, 1, &index, &count);
    if (!count)
        return false;
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, index, &a);
    if (!a)
        return false;
    char an[256];
    int len = 0, t = 0;
    vdm_AttributeInq(a, an, &len, &t);
    if (type)
        *type = t;
    char buf[1100] = "";
    // The length must stay below the buffer size because the terminating zero is put at buf[len].
    if (t == 3 && len < (int)sizeof buf)
    {
        vdm_AttributeValue(a, buf);
        buf[len] = '\0';
        out = buf;
    }
    else if (t == 1 && len >= 1)
    {
        // The buffer has room for all len values, since the call takes no count, although just the
        // first one is turned into text.
        std::vector<int> v((size_t)len);
        vdm_AttributeValue(a, v.data());
        snprintf(buf, sizeof buf, "%d", v[0]);
        out = buf;
    }
    else if ((t == 2 || t == 4) && len >= 1)
    {
        double x = 0;
        if (t == 2)
        {
            std::vector<float> v((size_t)len);
            vdm_AttributeValue(a, v.data());
            x = v[0];
        }
        else
        {
            std::vector<double> v((size_t)len);
            vdm_AttributeValue(a, v.data());
            x = v[0];
        }
        // A real value is written with six decimals and an exponent, so 0.5 becomes 5.000000e-01.
        snprintf(buf, sizeof buf, "%e", x);
        out = buf;
    }
    else
        out.clear();
    return true;
}

// Takes the first value of a float (type 2) or double (type 4) attribute. On false *x is
// untouched, so the caller's starting value serves as the default.
bool attDouble(vdm_Dataset* d, const char* name, double* x)
{
    int index = 0, count = 0;
    vdm_DatasetSearchAttribute(d, name, 1, &index, &count);
    if (!count)
        return false;
    vdm_Attribute* a = nullptr;
    vdm_DatasetGetAttribute(d, index, &a);
    char an[256];
    int len = 0, t = 0;
    vdm_AttributeInq(a, an, &len, &t);
    if (len < 1 || (t != 2 && t != 4))
        return false;
    if (t == 2)
    {
        std::vector<float> v((size_t)len);
        vdm_AttributeValue(a, v.data());
        *x = v[0];
    }
    else
    {
        std::vector<double> v((size_t)len);
        vdm_AttributeValue(a, v.data());
        *x = v[0];
    }
    return true;
}

// Also clears up a half-built writer: the failure exits of OpenWrite call it with some members
// still null or empty, so the stream, the scratch store and the scratch name are tested before
// use.
void freeWriter(vdm_TecplotLib* p)
{
    vdm_TecplotLibWriter* w = p->writer;
    if (!w)
        return;
    if (w->io)
    {
        vdm_TecplotLibioClose(w->io);
        vdm_TecplotLibioEnd(w->io);
    }
    if (w->df)
    {
        // scratchlib is fetched after the scratch store has opened without error, so a non-null
        // value shows that there is an open file to close. Closing comes before the unlink below.
        if (w->scratchlib)
            vdm_DataFunClose(w->df);
        vdm_DataFunEnd(w->df);
    }
    /* only the file this library made goes */
    if (!w->scratch.empty())
        unlink(w->scratch.c_str());
    vdm_NatLibEnd(w->nat);
    vdm_LManEnd(w->lman);
    delete w;
    // With the pointer cleared, later WriteModel and WriteState calls report that the library is
    // not open, and a second freeWriter does nothing.
    p->writer = nullptr;
}

/* the file's words; the first failed write is remembered */
struct Out
{
    vdm_TecplotLibio* io;
    int bad = 0;
    // A failure does not stop the caller. The four calls add their error to bad, and writeFile
    // looks at it once, after the last zone.
    void i(int v)
    {
        int e = 0;
        vdm_TecplotLibioWriteInt(io, 1, &v, &e);
        bad |= e;
    }
    void f(float v)
    {
        int e = 0;
        vdm_TecplotLibioWriteFloat(io, 1, &v, &e);
        bad |= e;
    }
    void d(double v)
    {
        int e = 0;
        vdm_TecplotLibioWriteDouble(io, 1, &v, &e);
        bad |= e;
    }
    void s(const char* t)
    {
        int e = 0;
        vdm_TecplotLibioWriteString(io, t, &e);
        bad |= e;
    }
};

// Built once from the reloaded model and used again for each state, so the order of elems and
// nodes fixes the order of connectivity and values alike.
struct ZoneOut
{
    int key, kind, part;
    std::vector<int> elems;
    std::vector<int> nodes;    /* ascending mesh nodes of the corners */
    std::map<int, int> local;  /* mesh node: position from 0 */
    std::string name;
    /* polygon and polyhedron faces */
    std::vector<std::vector<int>> faces; /* mesh nodes, ascending orientation */
    // Per face, the position in elems of the element that sees it ascending (left) and of the one
    // that sees it the other way (right); -1 where there is none.
    std::vector<int> left, right;
};

/* corner nodes of an element as the kind writes them */
bool corners(vis_Connect* c, int e, int kind, std::vector<int>& out)
{
    int shape = 0, mi = 0, mj = 0, mk = 0, n = 0;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    int maxn = 0;
    vis_ConnectMaxElemNode(c, &maxn);
    // The list is sized by the largest element of the model, with a few spare places, and never
    // has zero length.
    std::vector<int> ix((size_t)(maxn > 0 ? maxn : 1) + 8);
    vis_ConnectElemNode(c, e, &n, ix.data());
    out.clear();
    // Polygons and polyhedra have no fixed corner count, so their whole node list is passed on,
    // including the repeated nodes that close the loops.
    if (shape == 8 || shape == 9)
    {
        out.assign(ix.begin(), ix.begin() + n);
        return true;
    }
    int nc = 0;
    vis_ShapeCornerNum(shape, 0, &nc);
    if (shape == 0)
        nc = 1;
    std::vector<int> pos((size_t)(nc > 0 ? nc : 1));
    if (shape == 0)
        pos[0] = 0;
    else
        vis_ElemCornerNodes(shape, mi, mj, mk, pos.data());
    std::vector<int> cn((size_t)nc);
    // A corner position outside the element's list becomes node 0, which no mesh node carries;
    // writeFile then rejects the element instead of writing a wrong index.
    for (int q = 0; q < nc; q++)
        cn[(size_t)q] = pos[(size_t)q] >= 0 && pos[(size_t)q] < n ? ix[(size_t)pos[(size_t)q]] : 0;
    if (kind == 1 && shape == 0)
        out = {cn[0], cn[0]};
    else if (kind == 7 && shape == 5)
        out = {cn[0], cn[1], cn[2], cn[3], cn[4], cn[4], cn[4], cn[4]};
    else if (kind == 7 && shape == 6)
        out = {cn[0], cn[1], cn[2], cn[2], cn[3], cn[4], cn[5], cn[5]};
    else
        out = cn;
    return true;
}

/* the faces of one element as node loops (polyhedra by their loops,
   standard solids by their faces, surfaces by their edges) */
void elementFaces(vis_Connect* c, int e, int kind, std::vector<std::vector<int>>& faces)
{
    faces.clear();
    int shape = 0, mi = 0, mj = 0, mk = 0;
    vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
    std::vector<int> nodes;
    // Kind 0 asks for the corners without any padding, because a repeated node would produce false
    // edges.
    corners(c, e, 0, nodes);
    if (kind == 8)
    {
        std::vector<int> loop = nodes;
        // A polygon may list its first node again at the end; without dropping it the last edge
        // would run from a node to itself.
        if (shape == 8 && loop.size() > 1 && loop.front() == loop.back())
            loop.pop_back();
        // The modulo closes the ring: loop 4 7 9 gives the edges 4-7, 7-9 and 9-4. Triangles and
        // quadrilaterals in a polygon zone pass here too.
        for (size_t q = 0; q < loop.size(); q++)
            faces.push_back({loop[q], loop[(q + 1) % loop.size()]});
        return;
    }
    if (shape == 9)
    {
        // A loop ends where its first node comes again. The list 1 2 3 1 1 4 2 1 gives the faces 1
        // 2 3 and 1 4 2; the closing node is not stored.
        std::vector<int> cur;
        for (int n : nodes)
        {
            if (!cur.empty() && n == cur[0])
            {
                faces.push_back(cur);
                cur.clear();
                continue;
            }
            cur.push_back(n);
        }
        return;
    }
    int nf = 0, maxn = 0, nn = 0;
    vis_ShapeFaceNum(shape, 0, &nf);
    vis_ConnectMaxElemNode(c, &maxn);
    std::vector<int> all((size_t)(maxn > 0 ? maxn : 1) + 8);
    vis_ConnectElemNode(c, e, &nn, all.data());
    for (int f = 1; f <= nf; f++)
    {
        /* the face's corners come as positions in the element's node list */
        int n = 0, ix[64];
        vis_ConnectElemCorn(c, 3, e, f, &n, ix);
        std::vector<int> face;
        // Positions count from 1, hence the minus 1 on the lookup. Those outside the element's
        // node list are left out.
        for (int q = 0; q < n && q < 64; q++)
            if (ix[q] >= 1 && ix[q] <= nn)
                face.push_back(all[(size_t)ix[q] - 1]);
        // buildFaces orients a polyhedron zone's face by its three lowest nodes, so a standard
        // face with fewer is of no use to it.
        if (face.size() >= 3)
            faces.push_back(face);
    }
}
} // namespace vdm_tecplotwriteimpl

using vdm_tecplotwriteimpl::wfail;

/* Open with a status other than 1; the dataset table exists */
void vdm_TecplotLibOpenWrite(vdm_TecplotLib* p, const char* path, int libtype)
{
    vdm_TecplotLibWriter* w = new (std::nothrow) vdm_TecplotLibWriter;
    if (!w)
    {
        wfail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // The writer hangs on p before anything else can fail, so freeWriter can find it from each
    // exit below.
    p->writer = w;
    /* the scratch store is a new file of its own: a file that happens to
       carry the plain ".vdm" name is not touched */
    std::string tmpl = std::string(path) + ".vdm.XXXXXX";
    // mkstemp replaces the six X in place and so needs a writable, zero-terminated copy of the
    // name. It also creates the file, which reserves the name.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
    {
        // The scratch name is still empty at this point, so nothing gets unlinked.
        vdm_tecplotwriteimpl::freeWriter(p);
        wfail(p, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    close(fd);
    // From here on freeWriter removes the scratch file. The descriptor is not needed, because the
    // store is opened by name.
    w->scratch = name.data();
    w->df = vdm_DataFunBegin();
    w->nat = vdm_NatLibBegin();
    w->lman = vdm_LManBegin();
    w->io = vdm_TecplotLibioBegin();
    if (!w->df || !w->nat || !w->lman || !w->io)
    {
        vdm_tecplotwriteimpl::freeWriter(p);
        wfail(p, "Open", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_NatLibDataFun(w->nat, w->df);
    vdm_DataFunSetConvention(w->df, 16);
    vdm_DataFunSetStatus(w->df, 2);
    vdm_DataFunOpen(w->df, 0, w->scratch.c_str(), 1);
    if (vdm_DataFunError(w->df))
    {
        vdm_tecplotwriteimpl::freeWriter(p);
        wfail(p, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    vdm_DataFunGetLibrary(w->df, &w->scratchlib);
    vdm_LManSetObject(w->lman, VDM_DATAFUN, w->df);
    int err = 0;
    // The target is opened after the scratch store works, because opening truncates it: a failing
    // scratch store leaves an existing file as it was.
    vdm_TecplotLibioOpenWrite(w->io, path, &err);
    if (err)
    {
        vdm_tecplotwriteimpl::freeWriter(p);
        wfail(p, "Open", SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    // A short header write does not fail the open; the flag is kept and enters the error sum of
    // writeFile.
    vdm_TecplotLibioWriteHeader(w->io, &w->headerfail);
    if (libtype != VDM_TECPLOT_LIBTYPE)
    {
        vdm_tecplotwriteimpl::freeWriter(p);
        wfail(p, "Open", SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    // Set last, after all steps have succeeded. WriteModel and WriteState refuse to work while it
    // is 0.
    p->frame.open = VDM_TECPLOT_LIBTYPE;
}

// The text belongs to the writer and is valid until freeWriter deletes it.
const char* vdm_TecplotLibScratchName(const vdm_TecplotLib* p)
{
    return p->writer ? p->writer->scratch.c_str() : "";
}

// Saves the model in the scratch library and sorts its elements into zones by part and kind.
// Nothing goes to the Tecplot file yet; writeFile loads coordinates and connectivity back at
// Close.
void vdm_TecplotLibWriteModel(vdm_TecplotLib* p, vis_Model* model)
{
    vdm_TecplotLibWriter* w = p->writer;
    if (!w || !p->frame.open)
    {
        wfail(p, "WriteModel", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vis_Connect* c = nullptr;
    if (model)
        vis_ModelGetObject(model, 2080, (void**)&c);
    if (!c)
    {
        wfail(p, "WriteModel", SYS_ERROR_NULLOBJECT, "Connect object");
        return;
    }
    vdm_LManSaveModel(w->lman, model);
    if (vdm_LManError(w->lman))
    {
        wfail(p, "WriteModel", SYS_ERROR_FILE, "Scratch library");
        return;
    }
    int nn = 0, ne = 0;
    vis_ConnectNumber(c, 1, &nn);
    vis_ConnectNumber(c, 4, &ne);
    p->frame.numnode = nn;
    p->frame.numelem = ne;
    p->modelparam[1] = 3;
    // The zone tables describe one model, so another call starts them afresh.
    w->zones.clear();
    w->zonenames.clear();
    w->partbc.clear();
    std::map<int, int> shapeset;
    // Element numbers start at 1; slot 0 stays unused.
    std::vector<int> shapes((size_t)ne + 1), parts((size_t)ne + 1);
    for (int e = 1; e <= ne; e++)
    {
        int shape = 0, mi, mj, mk, part = 0, a0 = 0, a12 = 0;
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        vis_ConnectElemAssoc(c, 3, 1, &e, &part);
        // A point counts as a line when zones are formed. corners sees the original shape 0 again
        // and doubles its node.
        if (shape == 0)
            shape = 1;
        shapes[(size_t)e] = shape;
        parts[(size_t)e] = part;
        // One bit per shape present in the part: wedges (6) and bricks (7) together give 0xC0.
        shapeset[part] |= 1 << shape;
        // A new part starts at 0. Kinds 5, 5 and 3 in turn give 7, 7 and then 1, because 3 + 2
        // differs from 7; once mixed, the part stays mixed and its elements are no longer asked.
        int& bc = w->partbc[part];
        if (bc != 1)
        {
            vis_ConnectElemAssoc(c, 0, 1, &e, &a0);
            if (a0 == 14)
            {
                vis_ConnectElemAssoc(c, 12, 1, &e, &a12);
                if (bc == 0)
                    bc = a12 + 2;
                else if (bc != a12 + 2)
                    bc = 1;
            }
        }
    }
    // A second pass is needed because the kind can depend on all the shapes of a part, which are
    // known after the first.
    for (int e = 1; e <= ne; e++)
    {
        int shape = shapes[(size_t)e], part = parts[(size_t)e], kind = shape;
        int b = shapeset[part];
        // With zonegroup 0 the element's own shape decides, pyramids and wedges joining the
        // bricks. Otherwise the part's shapes decide, single shapes first: wedges and bricks
        // (0xC0) lie within 0xE0 and form a brick zone, tetrahedra and bricks (0x90) within 0x2F0
        // a polyhedron zone, triangles and quadrilaterals (0x0C) within 0x10C a polygon zone.
        if (p->zonegroup == 0)
            kind = shape == 5 || shape == 6 ? 7 : shape;
        else if (b == 2)
            kind = 1;
        else if (b == 4)
            kind = 2;
        else if (b == 8)
            kind = 3;
        else if (b == 16)
            kind = 4;
        else if ((b & ~0xE0) == 0)
            kind = 7;
        else if ((b & ~0x2F0) == 0)
            kind = 9;
        else if ((b & ~0x10C) == 0)
            kind = 8;
        else
        {
            // A part of mixed dimensions is split by dimension. Lines, quadrilaterals and bricks
            // give b = 0x8A: lines go to kind 1, quadrilaterals keep 3 since 0x8A & 0x10C is 8,
            // and bricks keep 7 since 0x8A & 0x2F0 is 0x80.
            int dim = vdm_tecplotwriteimpl::shapeDim(shape);
            if (dim == 1)
                kind = 1;
            else if (dim == 2)
                kind = (b & 0x10C) == (1 << shape) ? shape : 8;
            else
                kind = (b & 0x2F0) == (1 << shape) ? shape : 9;
        }
        int key = kind + 10 * part;
        // The name is made when the zone's first element turns up. The part's own name wins;
        // without one, kind 7 gives "7d" in part 0 and "7d-3" in part 3.
        if (!w->zones.count(key))
        {
            char pname[256] = "";
            vis_ConnectPartName(c, part, pname);
            char zname[300];
            if (pname[0])
                snprintf(zname, sizeof zname, "%s", pname);
            else if (part == 0)
                snprintf(zname, sizeof zname, "%dd", kind);
            else
                snprintf(zname, sizeof zname, "%dd-%d", kind, part);
            w->zonenames[key] = zname;
        }
        // Elements arrive in ascending number, and their place in this list becomes their
        // zero-based number within the zone.
        w->zones[key].push_back(e);
    }
    // CloseWrite writes the body of the file when this is set.
    w->model = true;
}

// Saves one result in the scratch library and notes its base name and step. The values stay there
// until writeFile asks for them by dataset name.
void vdm_TecplotLibWriteState(vdm_TecplotLib* p, vis_RProp* rprop, vis_State* state)
{
    vdm_TecplotLibWriter* w = p->writer;
    if (!w || !p->frame.open)
    {
        wfail(p, "WriteState", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    int hist = 0, parent = 0, child = 0;
    vis_RPropGetHist(rprop, &hist);
    vis_RPropInq(rprop, &parent, &child);
    // History results, and results on anything but nodes (1) or elements (4), have no place in a
    // zone; they are passed over without an error.
    if (hist || (parent != 1 && parent != 4))
        return;
    // Datasets are numbered from 0, so the count before the save is the index of the dataset it
    // adds. A count that has not grown means nothing was stored.
    int before = 0;
    vdm_LibraryNumDataset(w->scratchlib, &before);
    vdm_LManSaveState(w->lman, state, rprop);
    int after = 0;
    vdm_LibraryNumDataset(w->scratchlib, &after);
    if (vdm_LManError(w->lman) || after <= before)
    {
        wfail(p, "WriteState", SYS_ERROR_FILE, "Scratch library");
        return;
    }
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(w->scratchlib, before, &d);
    char base[VDM_NAME_MAX];
    int id1 = 0, id2 = 0, id3 = 0;
    vdm_DatasetNameQual(d, base, &id1, &id2, &id3);
    // A later state of the same base name replaces the entry, so a result written for ten steps is
    // still one group of variables.
    w->groups[base] = {before, parent == 1 ? 0 : 1};
    char key[64];
    snprintf(key, sizeof key, "%8d %8d %8d", id1, id2, id3);
    w->states[key] = before + 1;
    w->numstates++;
}

namespace vdm_tecplotwriteimpl
{
/* builds the zone's faces once per node pair (polygon) or node set
   (polyhedron); false on a face with two elements on one side */
bool buildFaces(vdm_TecplotLib* p, vis_Connect* c, ZoneOut& z)
{
    // Maps a face's sorted nodes to its index in z.faces, so two elements listing the same face
    // from different starts or directions meet in one entry.
    std::map<std::vector<int>, int> seen;
    std::vector<std::vector<int>> faces;
    for (size_t q = 0; q < z.elems.size(); q++)
    {
        elementFaces(c, z.elems[q], z.kind, faces);
        for (std::vector<int>& f : faces)
        {
            std::vector<int> sorted = f;
            std::sort(sorted.begin(), sorted.end());
            bool asc;
            if (z.kind == 8)
                asc = f[0] < f[1];
            else
            {
                /* ascending when the three lowest nodes follow each other
                   in ascending cyclic order as the element lists them */
                size_t n = f.size();
                // Face 7 3 9 5 has its lowest nodes 3, 5, 7 at places 1, 3, 0. Counted onward from
                // node 3 the distances are 2 and 3, so it is ascending. A neighbour listing 5 9 3
                // 7 gets 2 and 1 and is not. Elements that run round a common face in opposite
                // directions thus take opposite sides.
                std::vector<size_t> at(3);
                for (int r = 0; r < 3; r++)
                    at[(size_t)r] =
                        (size_t)(std::find(f.begin(), f.end(), sorted[(size_t)r]) - f.begin());
                // Adding n before subtracting keeps the unsigned difference from wrapping below
                // zero.
                size_t d1 = (at[1] + n - at[0]) % n, d2 = (at[2] + n - at[0]) % n;
                asc = d1 < d2;
            }
            auto it = seen.find(sorted);
            int fi;
            // A face is added when it is new or when this side of it is already taken. The second
            // case can arise where three surfaces meet on an edge: a polygon zone then gets a
            // further copy of the edge, while a polyhedron zone is refused.
            if (it == seen.end() ||
                (asc ? z.left[(size_t)it->second] >= 0 : z.right[(size_t)it->second] >= 0))
            {
                if (it != seen.end() && z.kind == 9)
                {
                    wfail(p, "Close", SYS_ERROR_OPERATION, "Invalid adjacent elements on face [%d-%d-%d]",
                         sorted[0], sorted[1], sorted[2]);
                    return false;
                }
                fi = (int)z.faces.size();
                // The stored order is the ascending one, whichever element came first, so left and
                // right mean the same for all faces of the zone.
                std::vector<int> stored = f;
                if (!asc)
                    std::reverse(stored.begin(), stored.end());
                if (z.kind == 8)
                    stored = {sorted[0], sorted[1]};
                z.faces.push_back(stored);
                z.left.push_back(-1);
                z.right.push_back(-1);
                // After a repeated edge this points to the newest copy, which has a side free for
                // the next element.
                seen[sorted] = fi;
            }
            else
                fi = it->second;
            // The sides hold q, the position within the zone, and not the mesh element number.
            if (asc)
                z.left[(size_t)fi] = (int)q;
            else
                z.right[(size_t)fi] = (int)q;
        }
    }
    return true;
}

// Writes the file body in two sweeps over the same states and zones: first the variable names and
// a header per zone, then, after the end marker, a data block per zone. Blocks are matched to
// headers by order alone, so both sweeps must visit states and zones alike. The model and results
// come back from the scratch library. An error in the model ends the function early, with the
// reloaded model freed; failed writes are gathered in o.bad and reported at the end.
void writeFile(vdm_TecplotLib* p)
{
    vdm_TecplotLibWriter* w = p->writer;
    Out o{w->io};
    if (w->headerfail)
        o.bad = 1;
    /* variables */
    struct Var
    {
        std::string name;
        int loc;
    };
    // The coordinates are variables 0 to 2, and the sharing test v < 3 further down relies on
    // that. Results start at 3.
    std::vector<Var> vars = {{"CoordinateX", 0}, {"CoordinateY", 0}, {"CoordinateZ", 0}};
    struct GroupOut
    {
        std::string base;
        int ncomp, loc, first;
    };
    std::vector<GroupOut> groups;
    for (auto& g : w->groups)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(w->scratchlib, g.second.idst, &d);
        int nrow = 1;
        vdm_DatasetNumRow(d, &nrow);
        std::string contents, cplx, dtype;
        attText(d, "Contents", contents);
        bool hascplx = attText(d, "Complex", cplx);
        bool hastype = attText(d, "DataType", dtype);
        int code = -1;
        if (hastype)
            vdm_DataTypeCode(dtype.c_str(), &code);
        // first is taken before the group's own variables are added: a three-row group right after
        // the coordinates has first 3, and the next group gets 6.
        groups.push_back({g.first, nrow, g.second.loc, (int)vars.size()});
        // Each row of the dataset becomes a variable of its own, named from the contents, the
        // complex part if there is one, and the component label of a known data type.
        for (int k = 1; k <= nrow; k++)
        {
            std::string n = contents;
            if (hascplx)
                n += " " + cplx;
            if (hastype && code > 0)
            {
                char label[VDM_NAME_MAX] = "";
                vdm_DataTypeCompLabel(code, k, label);
                n += std::string(" ") + label;
            }
            vars.push_back({n, g.second.loc});
        }
    }
    int V = (int)vars.size();
    // File type 0 announces a full file, holding grid and results together.
    o.i(0);
    o.s("Tecplot Export");
    o.i(V);
    for (const Var& v : vars)
        o.s(v.name.c_str());
    /* model back from the scratch library */
    vis_Model* model = vis_ModelBegin();
    vis_Connect* c = nullptr;
    // The caller's model is not kept after WriteModel, so connectivity and coordinates come from
    // the saved copy.
    vdm_LManLoadModel(w->lman, model);
    vis_ModelGetObject(model, 2080, (void**)&c);
    if (!c)
    {
        wfail(p, "Close", SYS_ERROR_NULLOBJECT, "Connect object");
        vis_ModelFreeObjects(model);
        vis_ModelEnd(model);
        return;
    }
    int numnode = 0;
    vis_ConnectNumber(c, 1, &numnode);
    std::vector<ZoneOut> zones;
    for (auto& z : w->zones)
    {
        ZoneOut zo;
        zo.key = z.first;
        // Takes the key apart again: 129 gives kind 9 and part 12.
        zo.kind = z.first % 10;
        zo.part = z.first / 10;
        zo.elems = z.second;
        zo.name = w->zonenames[z.first];
        std::vector<int> cn;
        // Marking first and numbering afterwards lists a shared node once and keeps the nodes
        // ascending: mesh nodes 4, 9 and 12 get the local positions 0, 1 and 2.
        std::vector<char> mark((size_t)numnode + 1, 0);
        for (int e : zo.elems)
        {
            corners(c, e, zo.kind, cn);
            for (size_t q = 0; q < cn.size(); q++)
            {
                // The test must come before the number is used as an index into mark. It also
                // catches the 0 that corners puts in for a missing corner.
                if (cn[q] < 1 || cn[q] > numnode)
                {
                    wfail(p, "Close", SYS_ERROR_OPERATION, "Invalid node in element= %d, ix[%d]= %d",
                         e, (int)q + 1, cn[q]);
                    vis_ModelFreeObjects(model);
                    vis_ModelEnd(model);
                    return;
                }
                mark[(size_t)cn[q]] = 1;
            }
        }
        for (int n = 1; n <= numnode; n++)
            if (mark[(size_t)n])
            {
                zo.local[n] = (int)zo.nodes.size();
                zo.nodes.push_back(n);
            }
        if ((zo.kind == 8 || zo.kind == 9) && !buildFaces(p, c, zo))
        {
            vis_ModelFreeObjects(model);
            vis_ModelEnd(model);
            return;
        }
        zones.push_back(zo);
    }
    /* states in key order; one pass without results when there are none */
    std::vector<std::pair<std::string, int>> states(w->states.begin(), w->states.end());
    bool nostates = states.empty();
    // A model without results still needs its zones written once; the 0 marks a state that has no
    // dataset.
    if (nostates)
        states.push_back({"", 0});
    // Counts the zones already written at a time value. Two zones at times 0.1 and 0.2 get strands
    // 0, 1, 0, 1, so a zone keeps its strand from one time to the next; states with equal times
    // count on to 2 and 3.
    std::map<double, int> strands;
    for (auto& st : states)
    {
        vdm_Dataset* sd = nullptr;
        int id1 = 0, id2 = 0, id3 = 0;
        if (st.second)
        {
            vdm_LibraryGetDataset(w->scratchlib, st.second - 1, &sd);
            vdm_DatasetIds(sd, &id1, &id2, &id3);
        }
        double time = 0;
        if (sd)
            attDouble(sd, "Time", &time);
        // A single state without step numbers, or no state at all, leaves the zone name bare;
        // otherwise step and increment tell the zones apart.
        bool plain = nostates || (states.size() == 1 && id1 == 0 && id2 == 0);
        for (ZoneOut& z : zones)
        {
            o.f(299.0f);
            char title[600];
            if (plain)
                snprintf(title, sizeof title, "%s", z.name.c_str());
            else
                snprintf(title, sizeof title, "%s Step %d Incr %d", z.name.c_str(), id1, id2);
            o.s(title);
            // No parent zone.
            o.i(-1);
            o.i(strands[time]++);
            o.d(time);
            o.i(-1);
            o.i(zoneType(z.kind));
            // The 1 announces that a location follows for each variable: 0 at nodes, 1 at cell
            // centres.
            o.i(1);
            for (const Var& v : vars)
                o.i(v.loc);
            o.i(0);
            o.i(0);
            o.i((int)z.nodes.size());
            // These four counts belong to polygon and polyhedron zones alone; a reader would take
            // them for the element count in other zones. The two zeros say that there are no
            // boundary faces or boundary connections.
            if (z.kind == 8 || z.kind == 9)
            {
                int total = 0;
                for (auto& f : z.faces)
                    total += (int)f.size();
                o.i((int)z.faces.size());
                o.i(total);
                o.i(0);
                o.i(0);
            }
            o.i((int)z.elems.size());
            o.i(0);
            o.i(0);
            o.i(0);
            if (sd)
            {
                static const char* const names[7] = {"LoadFactor", "Frequency", "Eigenvalue",
                                                     "Time",       "TimeStep",  "Title",
                                                     "Subtitle"};
                // Attributes the dataset lacks are left out. A 1 announces each name and value
                // pair, the 0 between them marks the value as text, and the 0 after the last pair
                // ends the list.
                for (const char* an : names)
                {
                    std::string val;
                    if (!attText(sd, an, val))
                        continue;
                    o.i(1);
                    o.s(an);
                    o.i(0);
                    o.s(val.c_str());
                }
            }
            int first = z.elems.empty() ? 0 : z.elems[0], a0 = 0;
            if (first)
                vis_ConnectElemAssoc(c, 0, 1, &first, &a0);
            int bc = w->partbc.count(z.part) ? w->partbc[z.part] : 0;
            // bc above 2 leaves out parts with mixed kinds (1), without any kind (0) and with kind
            // 0 (2). Subtracting 2 gives back the kind for the name lookup.
            if (a0 == 14 && bc > 2)
            {
                const char* kn = vut_enumName(23, bc - 2);
                o.i(1);
                o.s("Common.BoundaryCondition");
                o.i(0);
                o.s(kn ? kn : "");
            }
            o.i(0);
        }
    }
    // Closes the header section; the zone markers that follow start data blocks.
    o.f(357.0f);
    /* zone data */
    bool firststate = true;
    for (auto& st : states)
    {
        vdm_Dataset* sd = nullptr;
        int id1 = 0, id2 = 0, id3 = 0;
        if (st.second)
        {
            vdm_LibraryGetDataset(w->scratchlib, st.second - 1, &sd);
            vdm_DatasetIds(sd, &id1, &id2, &id3);
        }
        /* which groups have a dataset of this state */
        std::vector<int> present(groups.size(), -1);
        for (size_t g = 0; g < groups.size() && sd; g++)
        {
            char name[VDM_NAME_MAX + 40];
            // Rebuilds the name the result was saved under: base X with ids 3 and 2 gives X:3:2,
            // with 3 and 0 it gives X:3, and with two zeros plain X.
            if (id2 != 0)
                snprintf(name, sizeof name, "%s:%-d:%-d", groups[g].base.c_str(), id1, id2);
            else if (id1 != 0)
                snprintf(name, sizeof name, "%s:%-d", groups[g].base.c_str(), id1);
            else
                snprintf(name, sizeof name, "%s", groups[g].base.c_str());
            int idx = -1, count = 0;
            vdm_LibrarySearchDataset(w->scratchlib, name, 1, &idx, &count);
            if (count)
                present[g] = idx;
        }
        // The variable list is the same for all zones, so a result missing in this state is
        // flagged passive and gets neither a range nor values.
        std::vector<int> passive((size_t)V, 0);
        bool anypassive = false;
        for (size_t g = 0; g < groups.size(); g++)
            if (present[g] < 0)
            {
                anypassive = true;
                for (int k = 0; k < groups[g].ncomp; k++)
                    passive[(size_t)(groups[g].first + k)] = 1;
            }
        for (size_t zi = 0; zi < zones.size(); zi++)
        {
            ZoneOut& z = zones[zi];
            o.f(299.0f);
            // Format 1, 32-bit float, for each variable; put writes floats to match.
            for (int v = 0; v < V; v++)
                o.i(1);
            if (anypassive)
            {
                o.i(1);
                for (int v = 0; v < V; v++)
                    o.i(passive[(size_t)v]);
            }
            else
                o.i(0);
            // From the second state on, the coordinates are shared with zone zi. The first state's
            // zones come first in the file, so their numbers equal their index here. Results are
            // never shared and keep -1.
            std::vector<int> shared((size_t)V, -1);
            if (firststate)
                o.i(0);
            else
            {
                o.i(1);
                for (int v = 0; v < V; v++)
                {
                    shared[(size_t)v] = v < 3 ? (int)zi : -1;
                    o.i(shared[(size_t)v]);
                }
            }
            // Connectivity is shared the same way; -1 means the zone carries its own.
            o.i(firststate ? -1 : (int)zi);
            int64_t minmaxat = 0;
            vdm_TecplotLibioTell(w->io, &minmaxat);
            std::vector<int> written;
            // Ranges stand ahead of the values but are known after them, so zeros hold the place.
            // Shared and passive variables have no range, and written remembers which ones do.
            for (int v = 0; v < V; v++)
                if (shared[(size_t)v] < 0 && !passive[(size_t)v])
                {
                    written.push_back(v);
                    o.d(0);
                    o.d(0);
                }
            std::vector<double> lo((size_t)V, 0), hi((size_t)V, 0);
            std::vector<bool> any((size_t)V, false);
            // Writes a value and widens its variable's range. The first value sets both ends, so a
            // variable whose values are all above 0 does not get 0 as its minimum; one without
            // values keeps 0 and 0.
            auto put = [&](int v, float x)
            {
                o.f(x);
                if (!any[(size_t)v] || x < lo[(size_t)v])
                    lo[(size_t)v] = x;
                if (!any[(size_t)v] || x > hi[(size_t)v])
                    hi[(size_t)v] = x;
                any[(size_t)v] = true;
            };
            // Values are stored variable by variable: all x of the zone, then all y, then all z.
            if (firststate)
                for (int a = 0; a < 3; a++)
                    for (int n : z.nodes)
                    {
                        float x[3];
                        vis_ConnectCoords(c, 1, &n, (float(*)[3])x);
                        put(a, x[a]);
                    }
            // Groups are visited in the order in which their variables were declared, so the
            // values land under the right names.
            for (size_t g = 0; g < groups.size(); g++)
            {
                if (present[g] < 0)
                    continue;
                vdm_Dataset* gd = nullptr;
                vdm_LibraryGetDataset(w->scratchlib, present[g], &gd);
                char gname[VDM_NAME_MAX];
                vdm_DatasetGetName(gd, gname);
                vis_State* s = vis_StateBegin();
                vis_RProp* r = vis_RPropBegin();
                vis_RPropDef(r, groups[g].loc ? 4 : 1, 0);
                vis_RPropSetDatasetName(r, gname);
                vdm_LManLoadState(w->lman, s, r);
                int m = groups[g].ncomp;
                std::vector<float> val((size_t)(m > 0 ? m : 1) * 64);
                // The state delivers all components of one node or element at a time, while the
                // file wants one component for the whole zone, so the values are turned round
                // through these columns.
                std::vector<std::vector<float>> cols((size_t)m);
                if (!groups[g].loc)
                    for (int n : z.nodes)
                    {
                        vis_StateData(s, 1, &n, val.data());
                        for (int k = 0; k < m; k++)
                            cols[(size_t)k].push_back(val[(size_t)k]);
                    }
                else
                    for (int e : z.elems)
                    {
                        vis_StateDataElem(s, e, val.data());
                        for (int k = 0; k < m; k++)
                            cols[(size_t)k].push_back(val[(size_t)k]);
                    }
                for (int k = 0; k < m; k++)
                    for (float x : cols[(size_t)k])
                        put(groups[g].first + k, x);
                vis_RPropEnd(r);
                vis_StateEnd(s);
            }
            /* the placeholder gets the ranges, then writing goes on at the end */
            int64_t end = 0;
            vdm_TecplotLibioTell(w->io, &end);
            int e = 0;
            vdm_TecplotLibioSeek(w->io, minmaxat, &e);
            o.bad |= e;
            // Goes through the same list as the placeholder did and writes two doubles per
            // variable, so it overwrites exactly the zeros and none of the values.
            for (int v : written)
            {
                o.d(lo[(size_t)v]);
                o.d(hi[(size_t)v]);
            }
            vdm_TecplotLibioSeek(w->io, end, &e);
            o.bad |= e;
            // Later states took their connectivity from the first one above, so their block ends
            // with the values.
            if (!firststate)
                continue;
            std::vector<int> cn;
            // Connectivity uses zero-based positions within the zone, not mesh node numbers;
            // z.local was filled from the same corners, so each lookup finds its node.
            if (z.kind <= 7)
                for (int el : z.elems)
                {
                    corners(c, el, z.kind, cn);
                    for (int n : cn)
                        o.i(z.local[n]);
                }
            else if (z.kind == 8)
            {
                // An edge has two nodes, so no offsets are needed to tell the faces apart.
                for (auto& f : z.faces)
                    for (int n : f)
                        o.i(z.local[n]);
            }
            else
            {
                // Polyhedron faces vary in length, so running offsets come first: faces of 4 and 3
                // nodes give 0, 4, 7.
                int total = 0;
                o.i(0);
                for (auto& f : z.faces)
                {
                    total += (int)f.size();
                    o.i(total);
                }
                for (auto& f : z.faces)
                    for (int n : f)
                        o.i(z.local[n]);
            }
            if (z.kind >= 8)
            {
                // All left elements come before all right ones, in face order; -1 stands for no
                // neighbour.
                for (int l : z.left)
                    o.i(l);
                for (int r : z.right)
                    o.i(r);
            }
        }
        firststate = false;
    }
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    if (o.bad)
        wfail(p, "Close", SYS_ERROR_FILE, "filename= %s", p->filename);
}
} // namespace vdm_tecplotwriteimpl

// Finishes the file and takes the writer down, whether or not writing succeeded. The stream is
// closed here first because its result is needed for the error report.
void vdm_TecplotLibCloseWrite(vdm_TecplotLib* p)
{
    vdm_TecplotLibWriter* w = p->writer;
    if (w->model)
        vdm_tecplotwriteimpl::writeFile(p);
    /* a short write anywhere, the flush at the end included, is a failed file */
    int bad = vdm_TecplotLibioClose(w->io);
    // A file error already reported by writeFile is not reported a second time.
    if (bad && p->frame.ierr != SYS_ERROR_FILE)
        wfail(p, "Close", SYS_ERROR_FILE, "filename= %s", p->filename);
    vdm_tecplotwriteimpl::freeWriter(p);
}
