/* vdm_femaplib.cpp - the FEMAP neutral reader: the library object, Open
 * with its block loop, the model blocks, the deferred constraint sets and
 * the model datasets. */
#include "vdm_femaplib.h"
#include "vdm_femaplib_impl.h"
#include "vdm_casedef.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_gather.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_neutralfile.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vdm_femaplib
{
/* topology code, shape, maxi, variant, slot -> kit position (0 unused) */
struct TopoRow
{
    // A negative shape is no mesh shape: it selects a branch of block404, where -10 gives a rigid
    // element and -11 the list-based ones. -12 and -13 match no branch, so their records are
    // walked but stage no element.
    int code, shape, maxi, variant;
    // Indexed by the file's node field, ten on each of two lines; the value is the 1-based
    // position in the kit's connectivity.
    int slot[20];
};

// Code 6 shows a gap: fields 0, 1, 2 and 4 go to positions 1 to 4 and field 3 is ignored. Code 1
// shows a reordering: field 1 goes to position 3 and field 2 to position 2. The rows with variant
// 1 are those whose positions do not simply ascend.
const TopoRow kTopo[] = {
    {0, 1, 2, 0, {1, 2}},
    {1, 1, 3, 1, {1, 3, 2}},
    {2, 2, 2, 0, {1, 2, 3}},
    {3, 2, 3, 0, {1, 2, 3, 0, 4, 5, 6}},
    {4, 3, 2, 0, {1, 2, 3, 4}},
    {5, 3, 3, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    {6, 4, 2, 0, {1, 2, 3, 0, 4}},
    {7, 6, 2, 0, {1, 2, 3, 0, 4, 5, 6}},
    {8, 7, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
    {9, 0, 1, 0, {1}},
    {10, 4, 3, 0, {1, 2, 3, 0, 4, 0, 0, 0, 5, 6, 7, 0, 8, 9, 10}},
    {11, 6, 3, 1, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 13, 14, 15, 0, 10, 11, 12}},
    {12, 7, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 13, 14, 15, 16}},
    {13, -10, 0, 0, {0}},
    {15, -11, 0, 0, {0}},
    {16, -12, 0, 0, {0}},
    {17, -13, 0, 0, {0}},
};

const TopoRow* topoRow(int code)
{
    for (const TopoRow& r : kTopo)
        if (r.code == code)
            return &r;
    // A code without a row, such as 14, gives null, and block404 then passes over the element.
    return nullptr;
}

struct TypeRow
{
    // Exactly eight characters, padded with blanks: block404 copies eight bytes and buildMesh
    // packs them into two ints, so a shorter name here would break both.
    const char* name;
    // A negative feature tells block404 to leave the element without feature and name.
    int type, feature, specific;
};

const TypeRow kTypes[] = {
    {"ROD     ", 1, 4, 0},  {"BAR     ", 2, 4, 0},  {"TUBE    ", 3, 4, 0},
    {"BEAM    ", 5, 4, 0},  {"SPRING  ", 6, 9, 3},  {"DOFSPRNG", 7, 9, 0},
    {"CURVBEAM", 8, 4, 0},  {"GAP     ", 9, 7, 0},  {"MEMBRANE", 13, 3, 0},
    {"MEMBRANE", 14, 3, 0}, {"BENDING ", 15, 2, 0}, {"BENDING ", 16, 2, 0},
    {"PLATE   ", 17, 2, 0}, {"PLATE   ", 18, 2, 0}, {"PLANSTRN", 19, 2, 0},
    {"PLANSTRN", 20, 2, 0}, {"LAMINATE", 21, 2, 0}, {"LAMINATE", 22, 2, 0},
    {"MASS    ", 27, 13, 0}, {"MASSMAT ", 28, 13, 0}, {"STIFFMAT", 30, 9, 0},
    {"CURVTUBE", 31, 4, 0}, {"SLIDLINE", 33, -1, 0}, {"CONTACT ", 34, -2, 0},
    {"AXISHELL", 35, 2, 0}, {"AXISHELL", 36, 2, 0}, {"BEAM    ", 37, 4, 0},
    {"WELD    ", 38, 4, 2},
};

// Types without a row are legal: the element is still staged, with its feature left at -1 and its
// name empty.
const TypeRow* typeRow(int type)
{
    for (const TypeRow& r : kTypes)
        if (r.type == type)
            return &r;
    return nullptr;
}

void fail(vdm_FEMAPLib* p, const char* fn, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

void fail(vdm_FEMAPLib* p, const char* fn, int code, const char* fmt, ...)
{
    // vsnprintf cuts a longer message, such as one with a very long path, at the end of this
    // buffer.
    char text[1100];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // The latest failure replaces an earlier code; nothing here stops the caller, which has to
    // return by itself.
    p->frame.ierr = code;
    vut_reportError(fn, code, text);
}

/* A title line into a field of at most cap characters. The line may be
   up to 255 bytes, or 512 as wide text: it goes into a scratch buffer
   first and is cut, since no caller's field holds the whole of it. */
bool readTitle(vdm_NeutralFile* nf, int line, char* out, size_t cap)
{
    char scratch[2 * VDM_NEUTRAL_LINE + 8];
    memset(scratch, 0, sizeof scratch);
    // Negative is a failure, 0 is plain text, and a positive value is the size in bytes of wide
    // text plus 2.
    int r = vdm_NeutralFileText(nf, line, scratch);
    // Done before the failure return, since block405 and block408 ignore the result and still need
    // a terminated string.
    out[0] = '\0';
    if (r < 0)
        return false;
    size_t n = 0;
    if (r == 0)
    {
        // cap counts characters without the terminator, so out needs cap + 1 bytes; the callers
        // pass 80 with an array of 81.
        for (; n < cap && scratch[n]; n++)
            out[n] = scratch[n];
    }
    else
    {
        /* 4-byte characters: plain ones kept, others shown as '?' */
        int bytes = r - 2;
        // With r = 22 there are 20 bytes, so k takes 0, 4, 8, 12 and 16 and five characters come
        // out. The low two bytes of each character decide what is kept.
        for (int k = 0; k + 3 < bytes && n < cap; k += 4)
        {
            unsigned c = (unsigned char)scratch[k] | ((unsigned char)scratch[k + 1] << 8);
            if (c == 0)
                break;
            out[n++] = c < 0x80 ? (char)c : '?';
        }
    }
    out[n] = '\0';
    // Titles padded with blanks lose the padding, so a line of blanks alone becomes an empty
    // title.
    while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t'))
        out[--n] = '\0';
    return true;
}

// Ends each object stored in the table, then empties the table but keeps it, so that the next Open
// can fill it again. A null value marks the end of the walk, hence a null must not be stored as an
// entry.
template <typename T> void endAll(vsy_HashTable* t, void (*end)(T*))
{
    if (!t)
        return;
    vsy_HashTableInitIter(t);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(t, &key, &v);
        if (!v)
            break;
        end((T*)v);
    }
    vsy_HashTableClear(t);
}

/* the open state: what Open made */
void freeModel(vdm_FEMAPLib* p)
{
    // Open, Close and Term all come through here, also after an Open that stopped halfway.
    // Therefore every pointer is tested or passed to a routine that tests it, and set to null once
    // its object is ended, which makes a second call harmless.
    endAll<vis_IdTran>(p->nodegroups, vis_IdTranEnd);
    endAll<vis_IdTran>(p->elemgroups, vis_IdTranEnd);
    endAll<vis_CoordSys>(p->coordsys, vis_CoordSysEnd);
    endAll<vis_RCase>(p->rcase, vis_RCaseEnd);
    p->numnodegroups = p->numelemgroups = 0;
    if (p->nf)
        vdm_NeutralFileEnd(p->nf);
    p->nf = nullptr;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = nullptr;
    // In mode2 the mesh is not ended here; the pointer is just dropped.
    if (p->own && !p->frame.mode2)
        vis_ConnectEnd(p->own);
    p->own = nullptr;
    // buildMesh makes frame.connect an alias of own, so it must be cleared together with it or it
    // would dangle.
    p->frame.connect = p->frame.inuse = nullptr;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = nullptr;
    if (p->nodeids)
        vis_IdTranEnd(p->nodeids);
    if (p->elemids)
        vis_IdTranEnd(p->elemids);
    p->nodeids = p->elemids = nullptr;
    // The results hang on the state object, so they are released before the object itself is
    // deleted.
    vdm_FEMAPLibFreeResults(p->st);
    delete p->st;
    p->st = nullptr;
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.numnode = p->frame.numelem = 0;
    p->frame.numdataset = 0;
}

/* ---- blocks ---- */

void block100(vdm_FEMAPLib* p)
{
    char title[81];
    if (readTitle(p->nf, 1, title, 80))
    {
        // The literal text <NULL> stands for no title: the field becomes empty and property 3 is
        // not set.
        if (strcmp(title, "<NULL>") == 0)
            title[0] = '\0';
        snprintf(p->title, sizeof p->title, "%s", title);
        if (title[0])
            vis_GPropSetValuec(p->gprop, 3, p->title);
    }
    double v = 0.0;
    if (vdm_NeutralFileDouble(p->nf, 2, 0, &v) == 0)
    {
        // Kept as a number as well, because block404 picks its list counts by comparing it with
        // 11.2.
        p->version = v;
        char text[64];
        snprintf(text, sizeof text, "%f", v);
        // The first eight characters of the %f text are kept: 11.2 prints as 11.200000 and is
        // stored as 11.20000. Even the shortest finite value, 0.000000, fills all eight.
        memcpy(p->versiontext, text, 8);
        p->versiontext[8] = '\0';
        vis_GPropSetValuec(p->gprop, 6, p->versiontext);
    }
}

// Stages one node per line until a line no longer yields its first three integers. Coordinates
// stay in the system they were written in; buildMesh converts them, so the coordinate systems may
// come later in the file than the nodes.
void block403(vdm_FEMAPLib* p)
{
    vdm_FEMAPLibState* s = p->st;
    for (int line = 1;; line++)
    {
        int f[3] = {0, 0, 0};
        if (vdm_NeutralFileIntegers(p->nf, line, 0, 3, f) != 0)
            return;
        vdm_FEMAPLibNode n;
        n.id = f[0];
        n.defsys = f[1];
        n.outsys = f[2];
        vdm_NeutralFileDoubles(p->nf, line, 11, 3, n.x);
        vdm_NeutralFileInteger(p->nf, line, 14, &n.type);
        // One node with an output system is enough to raise the flag, which defineModel turns into
        // bit 1 of the node flags.
        if (n.outsys != 0)
            p->outsysflag = 1;
        s->nodes.push_back(n);
    }
}

// Connectivities of all elements lie end to end in conn, and an element remembers its offset and
// length. The offset must be taken before the insert: after a first element of 8 nodes the second
// gets first = 8. The nodes stored are still the file's ids.
void addElem(vdm_FEMAPLibState* s, vdm_FEMAPLibElem e, const int* nodes, int n)
{
    e.first = s->conn.size();
    e.n = n;
    s->conn.insert(s->conn.end(), nodes, nodes + n);
    s->elems.push_back(e);
}

/* false when an element id stops the reading */
bool block404(vdm_FEMAPLib* p)
{
    vdm_FEMAPLibState* s = p->st;
    vdm_NeutralFile* nf = p->nf;
    std::vector<int> lists[4];
    for (int L = 1;;)
    {
        // A record has seven fixed lines: the head, two lines of node fields, three that are
        // passed over and the line with the list counts. Up to four node lists follow, so the
        // length of a record is known only after walking them.
        int head[5] = {0, 0, 0, 0, 0};
        if (vdm_NeutralFileIntegers(nf, L, 0, 5, head) != 0)
            return true;
        int id = head[0], pid = head[2], type = head[3], topo = head[4];
        if (id <= 0)
        {
            // Open stops reading blocks on this and skips the constraint sets, but goes on to
            // build a mesh from the elements staged so far. The error code stays set.
            fail(p, "vdm_FEMAPLibOpen", SYS_ERROR_FILE, "Element= %d not valid", id);
            return false;
        }
        const TopoRow* row = topoRow(topo);
        for (std::vector<int>& l : lists)
            l.clear();
        int slots[20] = {0};
        vdm_NeutralFileIntegers(nf, L + 1, 0, 10, slots);
        vdm_NeutralFileIntegers(nf, L + 2, 0, 10, slots + 10);
        // Seventeen fields are needed because the last layout below starts at field 13 and its
        // fourth count is field 16.
        int cnt[17] = {0};
        if (vdm_NeutralFileIntegers(nf, L + 6, 0, 17, cnt) != 0)
            return true;
        // The place of the four counts depends on the version: fields 12 to 15 before 11.2, later
        // fields 13 to 16 when field 0 is zero and fields 6 to 9 otherwise. A wrong choice would
        // make the reader lose its place in every following record.
        const int* counts = p->version < 11.2 ? cnt + 12 : (cnt[0] == 0 ? cnt + 13 : cnt + 6);
        int next = L + 7;
        for (int k = 0; k < 4; k++)
        {
            // A count serves just as a flag that the list is there; its length comes from the
            // closing -1. For a zero count no line is consumed, not even a terminator.
            if (counts[k] == 0)
                continue;
            for (;;)
            {
                int v = 0;
                if (vdm_NeutralFileInteger(nf, next, 0, &v) != 0)
                    return true;
                next++;
                if (v == -1)
                    break;
                lists[k].push_back(v);
            }
        }
        // Moved past the whole record before the topology is judged, so that an unknown one is
        // skipped without losing the start of the next element.
        L = next;
        if (!row)
            continue;
        vdm_FEMAPLibElem e;
        memset(&e, 0, sizeof e);
        e.userid = id;
        e.pid = pid;
        // Topology 0 and feature 0 are real values, so -1 has to mean none; buildMesh sets the
        // associations from 0 upward.
        e.topo = -1;
        e.featype = -1;
        e.partprop = true;
        if (row->shape >= 0)
        {
            int kit[20] = {0};
            int n = 0;
            // Moves the file's fields to kit order. For topology 6 the fields 11, 12, 13, 0, 14
            // become 11, 12, 13, 14 and n ends as 4, the highest position the row uses.
            for (int k = 0; k < 20; k++)
                if (row->slot[k] > 0)
                {
                    kit[row->slot[k] - 1] = slots[k];
                    n = row->slot[k] > n ? row->slot[k] : n;
                }
            e.shape = row->shape;
            e.maxi = row->maxi;
            e.variant = row->variant;
            e.topo = topo;
            // Covers shapes 0 to 3; buildMesh gives these elements association 4 with the value
            // -20.
            e.flat = row->shape <= 3;
            const TypeRow* t = typeRow(type);
            if (t && t->feature >= 0)
            {
                if (t->feature == 2 || t->feature == 4)
                    p->sectflag = 1;
                e.featype = t->feature;
                e.feaspec = t->specific;
                memcpy(e.name, t->name, 8);
            }
            addElem(s, e, kit, n);
        }
        else if (row->shape == -10)
        {
            // The nodes of a rigid element come from both field lines and then the first list. A
            // zero ends its own half only: 5, 0 on one line and 7, 8, 0 on the next give 5, 7, 8.
            std::vector<int> ids;
            for (int half = 0; half < 2; half++)
                for (int k = 0; k < 10 && slots[10 * half + k] != 0; k++)
                    ids.push_back(slots[10 * half + k]);
            ids.insert(ids.end(), lists[0].begin(), lists[0].end());
            e.shape = 0;
            e.maxi = (int)ids.size();
            e.featype = 10;
            memcpy(e.name, "RIGID   ", 8);
            addElem(s, e, ids.data(), (int)ids.size());
        }
        else if (row->shape == -11 && type == 33)
        {
            for (int k = 0; k < 4; k++)
            {
                if (counts[k] == 0 || lists[k].size() < 2)
                    continue;
                // A list is a chain of nodes cut into two-node elements: 4, 5, 6 gives 4-5 and
                // 5-6. These segments share one user id, so a lookup by that id finds the first of
                // them.
                for (size_t j = 0; j + 1 < lists[k].size(); j++)
                {
                    vdm_FEMAPLibElem l = e;
                    l.shape = 1;
                    l.maxi = 2;
                    l.featype = 14;
                    l.feaspec = 1;
                    memcpy(l.name, "SLIDLINE", 8);
                    addElem(s, l, &lists[k][j], 2);
                }
            }
        }
        else if (row->shape == -11)
        {
            // Any other type on this topology becomes a single element over its lists joined in
            // order. With partprop off, buildMesh writes no property id for it.
            std::vector<int> ids;
            for (int k = 0; k < 4; k++)
                if (counts[k] != 0)
                    ids.insert(ids.end(), lists[k].begin(), lists[k].end());
            e.shape = 0;
            e.maxi = (int)ids.size();
            e.featype = 11;
            e.partprop = false;
            addElem(s, e, ids.data(), (int)ids.size());
        }
    }
}

/* the rotation whose vector is axis times angle: the triad's rows are the
   local axes in global terms */
void rotationTriad(const double rv[3], double triad[9])
{
    // The length of the vector is the angle in radians and its direction the axis. A zero vector
    // has no direction and would divide by zero below, so it keeps the identity.
    double a = sqrt(rv[0] * rv[0] + rv[1] * rv[1] + rv[2] * rv[2]);
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (a > 0.0)
    {
        double k[3] = {rv[0] / a, rv[1] / a, rv[2] / a};
        // Rodrigues' formula, filling r by rows as the matrix that turns a column vector.
        double c = cos(a), s = sin(a), t = 1.0 - c;
        r[0] = c + k[0] * k[0] * t;
        r[1] = k[0] * k[1] * t - k[2] * s;
        r[2] = k[0] * k[2] * t + k[1] * s;
        r[3] = k[1] * k[0] * t + k[2] * s;
        r[4] = c + k[1] * k[1] * t;
        r[5] = k[1] * k[2] * t - k[0] * s;
        r[6] = k[2] * k[0] * t - k[1] * s;
        r[7] = k[2] * k[1] * t + k[0] * s;
        r[8] = c + k[2] * k[2] * t;
    }
    // The turned axes are the columns of r, so the transpose puts them in rows. A quarter turn
    // about z gives a first row of 0, 1, 0: the local x axis points along global y.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            triad[3 * i + j] = r[3 * j + i];
}

// Four lines make one system: ids and type, title, origin, and rotation in degrees. A record whose
// origin or rotation cannot be read is not stored and ends the block.
void block405(vdm_FEMAPLib* p)
{
    const double deg = 3.14159265358979323846 / 180.0;
    for (int r = 1;; r += 4)
    {
        int f[3] = {0, 0, 0};
        if (vdm_NeutralFileIntegers(p->nf, r, 0, 3, f) != 0)
            return;
        char title[81];
        readTitle(p->nf, r + 1, title, 80);
        double origin[3] = {0, 0, 0}, ang[3] = {0, 0, 0};
        if (vdm_NeutralFileDoubles(p->nf, r + 2, 0, 3, origin) != 0 ||
            vdm_NeutralFileDoubles(p->nf, r + 3, 0, 3, ang) != 0)
            return;
        vis_CoordSys* cs = vis_CoordSysBegin();
        if (!cs)
            return;
        // The file's types 0, 1 and 2 become 1, 2 and 3; any other value becomes 0.
        int type = f[2] >= 0 && f[2] <= 2 ? f[2] + 1 : 0;
        vis_CoordSysDef(cs, type);
        double rv[3] = {ang[0] * deg, ang[1] * deg, ang[2] * deg}, triad[9];
        rotationTriad(rv, triad);
        vis_CoordSysSetOriginTriad(cs, origin, triad);
        vis_CoordSysSetId(cs, f[0]);
        // A repeated id replaces the earlier system. The table holds bare pointers, so the old
        // object must be ended here or it would leak.
        void* old = nullptr;
        vsy_HashTableLookup(p->coordsys, f[0], &old);
        if (old)
            vis_CoordSysEnd((vis_CoordSys*)old);
        vsy_HashTableInsert(p->coordsys, f[0], cs);
    }
}

/* reads lines from r up to one whose field 0 is -1; false when a line
   cannot be read */
bool skipList(vdm_NeutralFile* nf, int& r, std::vector<int>* ids)
{
    for (;;)
    {
        int v = 0;
        if (vdm_NeutralFileInteger(nf, r, 0, &v) != 0)
            return false;
        r++;
        if (v == -1)
            return true;
        if (ids)
            ids->push_back(v);
    }
}

// The maps turn user ids into 1-based kit indices. A group may hold nodes and elements, and then
// gives one set in each of the two tables under the same group id and title.
void block408(vdm_FEMAPLib* p, const std::unordered_map<int, int>& nodeix,
              const std::unordered_map<int, int>& elemix)
{
    vdm_NeutralFile* nf = p->nf;
    for (int r = 1;;)
    {
        int gid = 0;
        if (vdm_NeutralFileInteger(nf, r, 0, &gid) != 0)
            return;
        char title[81];
        readTitle(nf, r + 1, title, 80);
        // The group's id and title lie within a head of 24 lines; the selection rules start after
        // it.
        r += 24;
        // Rules are walked but not evaluated: each is a number followed by a list up to -1, and a
        // -1 in place of the number ends them. The sets are built from the explicit lists further
        // down.
        for (;;)
        {
            int rule = 0;
            if (vdm_NeutralFileInteger(nf, r, 0, &rule) != 0)
                return;
            r++;
            if (rule == -1)
                break;
            if (!skipList(nf, r, nullptr))
                return;
        }
        // One more line lies between the rules and the entity lists.
        r++;
        for (;;)
        {
            int type = 0;
            if (vdm_NeutralFileInteger(nf, r, 0, &type) != 0)
                return;
            r++;
            if (type == -1)
                break;
            // The list is read before the type is judged, so that r also moves past the lists that
            // are not kept.
            std::vector<int> ids;
            if (!skipList(nf, r, &ids))
                return;
            /* a negative group id cannot be named in a dataset (the set would
               be read back as another one): only a damaged file has one */
            if ((type != 7 && type != 8) || gid < 0)
                continue;
            const std::unordered_map<int, int>& ix = type == 7 ? nodeix : elemix;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                return;
            vis_IdTranSetName(t, title);
            vis_IdTranSetEntType(t, type == 7 ? 1 : 4, 0);
            for (int id : ids)
            {
                // Ids the maps do not know are left out, including entities from blocks that come
                // after this group.
                auto it = ix.find(id);
                if (it != ix.end())
                    vis_IdTranAddId(t, it->second);
            }
            vsy_HashTable* table = type == 7 ? p->nodegroups : p->elemgroups;
            void* old = nullptr;
            vsy_HashTableLookup(table, gid, &old);
            // A repeated group replaces the earlier set without being counted again, so the
            // counters stay equal to the table sizes that defineModel relies on.
            if (old)
                vis_IdTranEnd((vis_IdTran*)old);
            else if (type == 7)
                p->numnodegroups++;
            else
                p->numelemgroups++;
            vsy_HashTableInsert(table, gid, t);
        }
    }
}

void block514(vdm_FEMAPLib* p)
{
    vdm_FEMAPLibState* s = p->st;
    for (int r = 1;;)
    {
        int h[2] = {0, 0};
        if (vdm_NeutralFileIntegers(p->nf, r, 0, 2, h) != 0)
            return;
        r++;
        // Sets of another kind are still walked to their -1, otherwise their ranges would be taken
        // for heads of new sets.
        bool known = h[0] >= 0 && h[0] <= 3;
        // Noted even when the set has no ranges: defineModel raises node flag 0x800 from this, not
        // from the number of ranges.
        if (known)
            s->geoseen[h[0]] = true;
        for (;;)
        {
            int a[2] = {0, 0};
            if (vdm_NeutralFileIntegers(p->nf, r, 0, 2, a) != 0)
                return;
            r++;
            if (a[0] == -1)
                break;
            if (known)
                s->geo[h[0]].push_back({a[0], a[1] == 0 ? a[0] : a[1], h[1]});
        }
    }
}

// Runs after all blocks have been walked, since constraints name nodes by id and those may be
// defined later in the file. It returns to each place that Open noted for block 506.
void constraintSets(vdm_FEMAPLib* p, const std::unordered_map<int, int>& nodeix)
{
    vdm_NeutralFile* nf = p->nf;
    for (const std::pair<int64_t, int>& place : p->st->places506)
    {
        // Position, file line number and record line go back together: the first finds the data,
        // the second keeps reported line numbers right, and the third makes r = 1 the first line
        // of the block again.
        vdm_NeutralFileSeek(nf, place.first);
        vdm_NeutralFileSetLineNum(nf, place.second);
        vdm_NeutralFileSetRecLine(nf, 0);
        for (int r = 1;;)
        {
            int sid = 0;
            if (vdm_NeutralFileInteger(nf, r, 0, &sid) != 0)
                break;
            /* node index and freedom of each constraint of the set, taken
               once its entries are read to their end: a set the file ends
               in lost constraints and is left out */
            std::vector<std::pair<int, int>> spcs;
            // Two lines of head come before the entries and an entry takes two lines, hence e
            // steps by 2. The closing -1 takes a single line, so reading resumes at e + 1.
            int e = r + 2;
            bool ok = true;
            for (;; e += 2)
            {
                int nid = 0;
                if (vdm_NeutralFileInteger(nf, e, 0, &nid) != 0)
                {
                    ok = false;
                    break;
                }
                if (nid == -1)
                    break;
                int flags[6] = {0};
                vdm_NeutralFileIntegers(nf, e, 3, 6, flags);
                auto it = nodeix.find(nid);
                if (it == nodeix.end())
                    continue;
                // Flags 1, 0, 0, 1, 0, 0 give the freedoms 1 and 4. A constraint on an undefined
                // node has already been passed over.
                for (int k = 0; k < 6; k++)
                    if (flags[k])
                        spcs.push_back({it->second, k + 1});
            }
            // An unreadable line alone does not drop the set: unless the file itself is cut, the
            // constraints gathered before that line are kept.
            const bool cut = !ok && vdm_NeutralFileCut(nf);
            /* a dataset name carries no negative number: such a set (only a
               damaged file has one) would be read back as another set, into
               a buffer sized for its own rows; its lines are walked, not kept */
            if (sid >= 0 && !cut)
            {
                void* v = nullptr;
                // A set number met again, in this block or another, adds its constraints to the
                // case already in the table.
                vsy_HashTableLookup(p->rcase, sid, &v);
                vis_RCase* rc = (vis_RCase*)v;
                if (!rc)
                {
                    rc = vis_RCaseBegin();
                    if (!rc)
                        return;
                    vis_RCaseSetId(rc, sid);
                    vsy_HashTableInsert(p->rcase, sid, rc);
                }
                for (const std::pair<int, int>& c : spcs)
                    vis_RCaseSetSPCdv(rc, c.first, c.second, 1, nullptr, 0);
            }
            if (!ok)
                break;
            r = e + 1;
            // Five more lists, each closed by -1, follow the constraints and have to be stepped
            // over to reach the next set.
            for (int k = 0; k < 5 && ok; k++)
                ok = skipList(nf, r, nullptr);
            if (!ok)
                break;
        }
    }
    p->st->places506.clear();
}

/* the kit mesh of the staged nodes and elements; false on an undefined
   connection */
bool buildMesh(vdm_FEMAPLib* p, const std::unordered_map<int, int>& nodeix)
{
    const char* fn = "vdm_FEMAPLibOpen";
    vdm_FEMAPLibState* s = p->st;
    int nn = (int)s->nodes.size(), ne = (int)s->elems.size();
    vis_Connect* m = vis_ConnectBegin();
    // Stored before anything can fail, so that freeModel ends the mesh after an early return.
    p->own = m;
    p->frame.connect = m;
    if (!m)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    // The same convention bit makes defineModel declare double precision data; the setting is
    // given before the mesh is sized.
    if (p->frame.convention & 0x10)
        vis_ConnectPre(m, 4);
    vis_ConnectDef(m, nn, ne);
    for (int i = 0; i < nn; i++)
    {
        vdm_FEMAPLibNode& n = s->nodes[(size_t)i];
        int ix = i + 1;
        if (n.defsys != 0)
        {
            void* cs = nullptr;
            vsy_HashTableLookup(p->coordsys, n.defsys, &cs);
            /* a node in a system the file does not define keeps what it says */
            if (cs)
            {
                double g[3];
                // The result goes to a separate array first, so that input and output do not
                // overlap. The staged node is then overwritten, so this must run once per node.
                vis_CoordSysLocalToGlobaldv((vis_CoordSys*)cs, n.x, g);
                memcpy(n.x, g, sizeof g);
            }
        }
        vis_ConnectSetCoordsdv(m, ix, n.x);
        vis_ConnectSetNodeAssoc(m, 0, ix, n.type == 0 ? 1 : 2);
        vis_ConnectSetNodeAssoc(m, 4, ix, n.outsys);
        vis_ConnectSetNodeAssoc(m, 10, ix, n.id);
        vis_ConnectSetNodeAssoc(m, 15, ix, n.defsys);
    }
    std::vector<int> ids;
    for (int i = 0; i < ne; i++)
    {
        const vdm_FEMAPLibElem& e = s->elems[(size_t)i];
        int ix = i + 1;
        // Works on a copy, since conn keeps user ids while the mesh needs indices.
        ids.assign(s->conn.begin() + (ptrdiff_t)e.first, s->conn.begin() + (ptrdiff_t)e.first + e.n);
        for (int k = 0; k < e.n; k++)
        {
            auto it = nodeix.find(ids[(size_t)k]);
            if (it == nodeix.end())
            {
                fail(p, fn, SYS_ERROR_OPERATION,
                     "Undefined element connection, element= %d, index= %d, node= %d", e.userid,
                     ix, ids[(size_t)k]);
                return false;
            }
            ids[(size_t)k] = it->second;
        }
        vis_ConnectSetTopology(m, ix, e.shape, e.maxi, 0, 0);
        // Rigid and list-based elements may have no nodes at all; they keep their topology and get
        // no connectivity.
        if (e.n > 0)
            vis_ConnectSetElemNode(m, ix, ids.data());
        vis_ConnectSetElemAssoc(m, 10, ix, e.userid);
        if (e.partprop)
        {
            vis_ConnectSetElemAssoc(m, 3, ix, e.pid);
            vis_ConnectSetElemAssoc(m, 2, ix, e.pid);
        }
        if (e.topo >= 0)
        {
            vis_ConnectSetElemAssoc(m, 37, ix, e.topo);
            vis_ConnectSetElemAssoc(m, 15, ix, e.variant);
            if (e.flat)
                vis_ConnectSetElemAssoc(m, 4, ix, -20);
        }
        if (e.featype >= 0)
        {
            vis_ConnectSetElemAssoc(m, 0, ix, e.featype);
            // Features 10 and 11, the rigid and the joined-list elements, carry no specific
            // feature.
            if (e.featype != 10 && e.featype != 11)
                vis_ConnectSetElemAssoc(m, 12, ix, e.feaspec);
        }
        if (e.name[0])
        {
            // The eight name characters travel as the raw bytes of two ints; memcpy keeps them
            // unchanged whatever the alignment of the name.
            int a = 0, b = 0;
            memcpy(&a, e.name, 4);
            memcpy(&b, e.name + 4, 4);
            vis_ConnectSetElemAssoc(m, 31, ix, a);
            vis_ConnectSetElemAssoc(m, 32, ix, b);
        }
    }
    /* geometry associations: a range never costs more than the nodes */
    for (int k = 0; k < 4; k++)
    {
        for (const std::array<int, 3>& g : s->geo[k])
        {
            if (g[1] < g[0])
                continue;
            // Takes the cheaper way: with 100 nodes, a range 1 to 50 is looked up id by id, while
            // 1 to 1000000 is tested against the 100 nodes. The difference is taken in 64 bits
            // because two ints far apart would overflow.
            if ((int64_t)g[1] - g[0] < (int64_t)nn)
            {
                // The counter is 64 bits wide so that a range ending at the largest int can still
                // finish.
                for (int64_t id = g[0]; id <= g[1]; id++)
                {
                    auto it = nodeix.find((int)id);
                    if (it != nodeix.end())
                        vis_ConnectUniNodeAssoc(m, 33 + k, it->second, g[2]);
                }
            }
            else
                for (int i = 0; i < nn; i++)
                    if (s->nodes[(size_t)i].id >= g[0] && s->nodes[(size_t)i].id <= g[1])
                        vis_ConnectUniNodeAssoc(m, 33 + k, i + 1, g[2]);
        }
    }
    return true;
}

// Declares the model's datasets in the library. It needs the mesh, the filled tables and
// frame.numnode, so Open calls it after buildMesh; empty tables get no dataset.
void defineModel(vdm_FEMAPLib* p)
{
    vdm_Library* lib = p->frame.library;
    vdm_FEMAPLibState* s = p->st;
    int dbl = (p->frame.convention & 0x10) != 0;
    bool geo = s->geoseen[0] || s->geoseen[1] || s->geoseen[2] || s->geoseen[3];
    // For example, output systems together with double precision and geometry sets give 0x811.
    int nodeflags = (p->outsysflag ? 1 : 0) | (dbl ? 0x10 : 0) | (geo ? 0x800 : 0);
    vdm_LibraryDefConnect(p->own, lib, nodeflags, 0x411);
    vsy_HashTableInitIter(p->rcase);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(p->rcase, &key, &v);
        if (!v)
            break;
        vdm_LibraryDefRCase(lib, p->rcase, key, p->frame.numnode);
    }
    int count = 0;
    vsy_HashTableCount(p->coordsys, &count);
    if (count)
        vdm_LibraryDefCoordSys(p->coordsys, lib, dbl);
    if (p->numnodegroups)
        vdm_LibraryDefSets(p->nodegroups, lib, 1021);
    if (p->numelemgroups)
        vdm_LibraryDefSets(p->elemgroups, lib, 1019);
    vdm_LibraryDefGProp(p->gprop, lib);
    // ReadDataset checks its index against this count, so Open takes it again when results add
    // datasets.
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
}

/* what the file ends in: a block not closed, and the lines read whole */
std::string cutText(int block, int line)
{
    char text[160];
    // Block 0 means that the cut fell in the line naming the next block, so there is no number to
    // report.
    if (block > 0)
        snprintf(text, sizeof text, "Block %d not ended, the file is incomplete, line= %d", block,
                 line);
    else
        snprintf(text, sizeof text, "A block's id line cut, the file is incomplete, line= %d",
                 line);
    return text;
}

/* A file cut short opens with what it held whole, and says what, as a cut
   state family does: through the error reporter with no error set, so that
   the file opens and its reader hears of the cut once. */
void reportCut(vdm_FEMAPLib* p, const std::string& what, const char* path)
{
    int vectors = 0;
    for (const auto& set : p->st->sets)
        vectors += (int)set.second.vectors.size();
    // Picks the singular for exactly one: 1 node, but 0 nodes and 2 nodes.
    auto count = [](int n, const char* one, const char* many)
    { return std::to_string(n) + " " + (n == 1 ? one : many); };
    const std::string text = what + ", filename= " + path + "; " +
                             count(p->frame.numnode, "node", "nodes") + ", " +
                             count(p->frame.numelem, "element", "elements") + " and " +
                             count(vectors, "result vector", "result vectors") + " opened";
    vut_reportError("vdm_FEMAPLibOpen", SYS_ERROR_FORMAT, text.c_str());
}

// The callback runs first, so an abort it requests takes effect at once. The request is cleared
// when honoured, so it does not stop a later Open. On false Open simply returns; what it made
// stays until Close or Term.
bool progress(vdm_FEMAPLib* p)
{
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
    {
        p->frame.abort = 0;
        return false;
    }
    return true;
}
} // namespace vdm_femaplib

// Lets other code use the same field order as block404. The result points into the constant table,
// has 20 entries and must not be freed; it is null for unknown topologies and for those that are
// no mesh shape.
const int* vdm_FEMAPTopologySlots(int topology)
{
    const vdm_femaplib::TopoRow* r = vdm_femaplib::topoRow(topology);
    return r && r->shape >= 0 ? r->slot : nullptr;
}

vdm_FEMAPLib* vdm_FEMAPLibBegin(void)
{
    vdm_FEMAPLib* p = (vdm_FEMAPLib*)vut_mallocMem(sizeof(vdm_FEMAPLib));
    if (!p)
        return NULL;
    // Init reports a failed table by setting the error code, so a non-null object still has to be
    // checked with GetErr.
    vdm_FEMAPLibInit(p);
    return p;
}

void vdm_FEMAPLibInit(vdm_FEMAPLib* p)
{
    using namespace vdm_femaplib;
    if (!p)
    {
        vut_reportError("FEMAPLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // The object is plain memory without constructors, which is why the C++ containers live in the
    // state object that Open creates with new.
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_FEMAPLib", VDM_LIBFRAME_STATUS_B, NULL, NULL);
    p->modelint[0] = 6;
    p->modelint[1] = 3;
    // These tables live as long as the object; between files they are emptied, not ended.
    p->coordsys = vsy_HashTableBegin();
    p->rcase = vsy_HashTableBegin();
    p->nodegroups = vsy_HashTableBegin();
    p->elemgroups = vsy_HashTableBegin();
    if (!p->coordsys || !p->rcase || !p->nodegroups || !p->elemgroups)
        fail(p, "FEMAPLib", SYS_ERROR_MEMORY, "Creation Failure");
}

void vdm_FEMAPLibTerm(vdm_FEMAPLib* p)
{
    using namespace vdm_femaplib;
    if (!p)
        return;
    // Has to come first: it ends the objects held in the tables, which are themselves ended just
    // below.
    freeModel(p);
    vsy_HashTable** tables[4] = {&p->coordsys, &p->rcase, &p->nodegroups, &p->elemgroups};
    for (vsy_HashTable** t : tables)
    {
        if (*t)
            vsy_HashTableEnd(*t);
        *t = nullptr;
    }
    p->frame.open = 0;
}

void vdm_FEMAPLibEnd(vdm_FEMAPLib* p)
{
    if (!p)
        return;
    vdm_FEMAPLibTerm(p);
    vut_freeMem(p);
}

int vdm_FEMAPLibGetErr(vdm_FEMAPLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_FEMAPLibLibrary(vdm_FEMAPLib* p, vdm_Library** lib)
{
    *lib = p->frame.library;
}

// The mesh still belongs to the library object: do not use it after Close. It is null until Open
// has reached buildMesh.
void vdm_FEMAPLibGetConnect(vdm_FEMAPLib* p, vis_Connect** connect)
{
    *connect = p->own;
}

void vdm_FEMAPLibGetNumEntities(vdm_FEMAPLib* p, int enttype, int* num)
{
    /* the frame refuses a type other than nodes and elements */
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}

// Reads in two stages. The blocks are first staged in st with the file's own ids; afterwards
// constraints, mesh, id tables, model datasets and result datasets are made in that order, as the
// later steps need the node and element counts and the mesh of the earlier ones.
void vdm_FEMAPLibOpen(vdm_FEMAPLib* p, int domain, const char* path, int libtype)
{
    using namespace vdm_femaplib;
    const char* fn = "vdm_FEMAPLibOpen";
    if (domain >= 1)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    if (p->frame.open)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    if (!p->coordsys || !p->rcase || !p->nodegroups || !p->elemgroups)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    if (!path)
        path = "";
    p->frame.intanswer = 1;
    p->frame.text[0] = '\0';
    // An Open refused before frame.open was set, for instance for a wrong type, leaves its objects
    // behind; this clears them before new ones are made.
    freeModel(p);
    p->title[0] = '\0';
    p->versiontext[0] = '\0';
    p->version = 0.0;
    p->sectflag = p->outsysflag = 0;
    p->st = new vdm_FEMAPLibState();
    p->nf = vdm_NeutralFileBegin();
    p->frame.library = vdm_LibraryBegin();
    p->gprop = vis_GPropBegin();
    p->nodeids = vis_IdTranBegin();
    p->elemids = vis_IdTranBegin();
    if (!p->nf || !p->frame.library || !p->gprop || !p->nodeids || !p->elemids)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vis_GPropSetValuec(p->gprop, 5, "FEMAP");
    vis_GPropSetValuei(p->gprop, 2, VDM_FEMAPLIB_TYPE);
    vdm_LibraryDef(p->frame.library, path, libtype);
    if (libtype != VDM_FEMAPLIB_TYPE)
    {
        fail(p, fn, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    // Set before the file is tried: when Open fails from here on, the object counts as open and
    // needs Close before another Open.
    p->frame.open = VDM_FEMAPLIB_TYPE;
    int status = 0;
    if (!vdm_NeutralFileOpen(p->nf, path, &status))
    {
        fail(p, fn, SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    vdm_FEMAPLibState* s = p->st;
    bool deferred = true;
    /* the block the file ends in, unclosed, and the lines read whole */
    int cutblock = -1, cutline = 0;
    /* groups name nodes and elements by id: the maps grow with the blocks */
    std::unordered_map<int, int> nodeix, elemix;
    size_t nodesIndexed = 0, elemsIndexed = 0;
    for (;;)
    {
        int id = 0;
        vdm_NeutralFileNextBlock(p->nf, &id);
        /* every block a writer begins it also closes: one the file ends in
           was cut short (a run killed while it wrote). The blocks before it
           and its records read whole open; the record cut is left out. */
        if (id == 0 && p->nf->cut)
        {
            cutblock = p->nf->blockid;
            vdm_NeutralFileGetLineNum(p->nf, &cutline);
        }
        if (id == 0)
            break;
        // Gives the progress callback the block at hand; the text is emptied again once the model
        // is defined.
        snprintf(p->frame.text, sizeof p->frame.text, "blockid= %d", id);
        bool stop = false;
        switch (id)
        {
        case 100:
            block100(p);
            break;
        case 403:
            block403(p);
            break;
        case 404:
            stop = !block404(p);
            break;
        case 405:
            block405(p);
            break;
        case 450:
            vdm_FEMAPLibBlock450(p);
            break;
        case 451:
            stop = !vdm_FEMAPLibBlock451(p);
            break;
        case 408:
            /* groups see the nodes and elements read so far; a repeated id
               names its first entity */
            if (nodesIndexed != s->nodes.size() || elemsIndexed != s->elems.size())
            {
                nodeix.clear();
                elemix.clear();
                for (size_t i = 0; i < s->nodes.size(); i++)
                    nodeix.emplace(s->nodes[i].id, (int)i + 1);
                for (size_t i = 0; i < s->elems.size(); i++)
                    elemix.emplace(s->elems[i].userid, (int)i + 1);
                nodesIndexed = s->nodes.size();
                elemsIndexed = s->elems.size();
            }
            block408(p, nodeix, elemix);
            break;
        case 506:
        {
            int64_t pos = 0;
            int line = 0;
            // Only the place is noted; constraintSets reads the block once all nodes are known.
            vdm_NeutralFileTell(p->nf, &pos);
            vdm_NeutralFileGetLineNum(p->nf, &line);
            s->places506.push_back({pos, line});
            break;
        }
        case 514:
            block514(p);
            break;
        default:
            break;
        }
        if (stop)
        {
            // Reached when an element or result block gave up: the constraint sets are then
            // skipped, while the rest of the model is still built.
            deferred = false;
            break;
        }
        if (!progress(p))
            return;
    }
    // Built afresh from all staged nodes, because the last group block may have come before some
    // of them, or there was none. emplace keeps the first of repeated ids.
    nodeix.clear();
    elemix.clear();
    for (size_t i = 0; i < s->nodes.size(); i++)
        nodeix.emplace(s->nodes[i].id, (int)i + 1);
    if (deferred)
        constraintSets(p, nodeix);
    p->frame.numnode = (int)s->nodes.size();
    p->frame.numelem = (int)s->elems.size();
    if ((p->frame.numnode == 0 || p->frame.numelem == 0) && cutblock >= 0)
    {
        /* cut before the model was whole: the cut is what the user hears */
        fail(p, fn, SYS_ERROR_FORMAT, "%s", cutText(cutblock, cutline).c_str());
        p->frame.numnode = p->frame.numelem = 0;
        return;
    }
    if (p->frame.numnode == 0 || p->frame.numelem == 0)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "No nodes or elements defined");
        p->frame.numnode = p->frame.numelem = 0;
        return;
    }
    // Holds the code left by the reading, such as that of an invalid element id, and puts it back
    // after the datasets are declared. A failure in buildMesh returns before that and keeps its
    // own code.
    int saved = p->frame.ierr;
    if (!buildMesh(p, nodeix))
        return;
    // The tables map the kit index, counted from 1, back to the file's id.
    vis_IdTranDef(p->nodeids, p->frame.numnode);
    for (int i = 0; i < p->frame.numnode; i++)
        vis_IdTranSetId(p->nodeids, i + 1, s->nodes[(size_t)i].id);
    vis_IdTranDef(p->elemids, p->frame.numelem);
    for (int i = 0; i < p->frame.numelem; i++)
        vis_IdTranSetId(p->elemids, i + 1, s->elems[(size_t)i].userid);
    defineModel(p);
    p->frame.ierr = saved;
    p->frame.intanswer = 2;
    p->frame.text[0] = '\0';
    if (!progress(p))
        return;
    p->frame.intanswer = 3;
    // Results come after the model datasets, and the dataset count is taken again to include them.
    if (vdm_FEMAPLibDeclareResults(p))
        vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    p->frame.text[0] = '\0';
    // Left to the end because the message states how many nodes, elements and result vectors were
    // opened.
    if (cutblock >= 0)
        reportCut(p, cutText(cutblock, cutline), path);
}

void vdm_FEMAPLibClose(vdm_FEMAPLib* p)
{
    using namespace vdm_femaplib;
    if (!p->frame.open)
    {
        fail(p, "vdm_FEMAPLibClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    // The tables survive, so the same object can open another file.
    freeModel(p);
    p->frame.open = 0;
}

void vdm_FemapLibAppend(vdm_FEMAPLib* p, const char* path, int libtype)
{
    using namespace vdm_femaplib;
    if (!p->frame.open)
    {
        fail(p, "vdm_FemapLibAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_LibFrame_Append(p, path, libtype);
}

void vdm_FEMAPLibReadDataset(vdm_FEMAPLib* p, int idst, void* data)
{
    using namespace vdm_femaplib;
    const char* fn = "vdm_FEMAPLibReadDataset";
    // Without plex, an index outside 0 to numdataset - 1 is refused; with it, a larger index goes
    // on to the frame's split reader, but a negative one is still an error.
    if (!p->frame.library || idst < 0 || idst >= p->frame.numdataset)
    {
        if (!p->frame.plex || idst < 0)
        {
            fail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
    }
    // A nonzero result ends the call here; with zero the dataset is read from this library below.
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !data)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    char dname[256];
    int64_t lenrec = 0;
    int nrow = 0, ncol = 0, dtype = 0;
    vdm_DatasetInq(d, dname, &lenrec, &nrow, &ncol, &dtype);
    if (kind == 1012)
    {
        // The words written go up to index 9, so a shorter record is left untouched.
        if (lenrec < 10)
            return;
        int* w = (int*)data;
        memset(w, 0, (size_t)lenrec * sizeof(int));
        // The two stored values go out in reverse order: with the settings from Init, word 2 gets
        // 3 and word 3 gets 6.
        w[2] = p->modelint[1];
        w[3] = p->modelint[0];
        w[9] = VDM_FEMAPLIB_TYPE;
        return;
    }
    if (kind == 1013)
    {
        if (lenrec < 112)
            return;
        char* text = (char*)data;
        // Fixed fields in 112 bytes: title from 0, program name from 80, version from 96. The zero
        // fill pads short texts; a title of 80 characters has no terminator.
        memset(text, 0, 112);
        memcpy(text, p->title, strnlen(p->title, 80));
        memcpy(text + 80, "FEMAP", 5);
        memcpy(text + 96, p->versiontext, strnlen(p->versiontext, 8));
        return;
    }
    if (kind == 5105)
    {
        if (p->st && p->st->sectdict)
            vdm_IdTranDictGetIds(p->st->sectdict, dname, p->frame.numelem, 0, NULL, (int*)data,
                                 NULL);
        return;
    }
    if (p->st && vdm_FEMAPLibReadDatasetPart(p, d, 0, data))
    {
        void* obj = nullptr;
        vdm_DatasetGetObject(d, &obj);
        int cmode = ((vdm_FEMAPVecList*)obj)->cmode;
        // Modes 5 and 6 take a second part from the dataset registered as partner under this name,
        // read into the same buffer as part 1. Without a partner the first part stands alone.
        if (cmode == 5 || cmode == 6)
        {
            auto it = p->st->partners.find(dname);
            if (it != p->st->partners.end())
                vdm_FEMAPLibReadDatasetPart(p, it->second, 1, data);
        }
        return;
    }
    // Whatever was not answered above is a model dataset, filled from the mesh and the tables that
    // defineModel declared.
    vdm_LibraryReadModelDataset(p->own, p->coordsys, p->elemgroups, p->nodegroups, NULL, NULL,
                                NULL, NULL, p->rcase, NULL, NULL, NULL, NULL, NULL, NULL, p->gprop,
                                NULL, kind, id1, (p->frame.convention & 0x10) != 0, data, &filled);
}

void vdm_FEMAPLibDataFun(vdm_FEMAPLib* p, vdm_DataFun* df)
{
    /* a neutral file borrows no mesh and holds no sub-libraries: those slots
       stay what the caller had in them */
    vdm_SlotFunc setconnect = NULL, libdataset = NULL;
    // Saved first because the frame fills the table in between and the two slots must come out as
    // they went in.
    vdm_DataFunGet(df, 18, &setconnect);
    vdm_DataFunGet(df, 20, &libdataset);
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 18, setconnect);
    vdm_DataFunSet(df, 20, libdataset);
    // Set after the frame's own entries so that these replace them. The cast drops the real
    // signature, so a caller has to convert the pointer back to it before the call.
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_FEMAPLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_FEMAPLibClose);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_FEMAPLibLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_FEMAPLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_FemapLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_FEMAPLibGetErr);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_FEMAPLibGetConnect);
}
