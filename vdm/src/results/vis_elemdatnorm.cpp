#include "vis_elemdat.h"
#include "vis_elemdatstore.h"

#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_owncode.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace vis_elemdatnormimpl
{
const double PI = 3.141592653589793;

struct Work
{
    vis_ElemDat* p;
    vis_GridFun* gf;
    vis_Group* group;
    int numelem;
    int maxnode;
    std::vector<int> ix;
    /* the group's flags of elements 1..flagged when it keeps a byte per
       element, read in place of a call per element and face */
    const unsigned char* flags;
    int flagged;
    /* the store held no record: each face's record is new */
    bool fresh;
};

inline bool elemIn(const Work& w, int id)
{
    if (w.flags)
        return id <= w.flagged && w.flags[id] != 0;
    return !w.group || vis_GroupFlag(w.group, id) != 0;
}

inline bool faceIn(const Work& w, int id, int no)
{
    if (w.flags)
        return id <= w.flagged && no <= 8 && ((w.flags[id] >> (no - 1)) & 1u) != 0;
    if (!w.group)
        return true;
    int flag = 0;
    vis_GroupGetEntFlag(w.group, id, no, &flag);
    return flag != 0;
}

int numFaces(const Work& w, int id)
{
    int n = 0;
    vis_GridFunElemNum(w.gf, 3, id, &n);
    return n;
}

bool surfaceShape(int s)
{
    return s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL || s == SYS_SHAPE_POLYGON;
}

void unit(double v[3])
{
    double l = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0)
        for (int k = 0; k < 3; k++)
            v[k] /= l;
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

using vis_elemdatimpl::Record;

/* One face the normals are found for, in the order the passes visit them:
   its nodes lie at `at` in the node list. */
struct Face
{
    int id, no, nf, shape, maxi, maxj, nix;
    int held;   /* values the face's record holds */
    size_t at;  /* first node */
    Record* rec; /* its record, made for it in the batch */
};

/* The faces, their nodes and a record of each, which holds the raw normals
   and then the finished ones, in the store's precision, with zeros past
   its values up to three a node (what a read of the record gives); the
   passes ask the mesh once per face instead of once per visit, and each
   record is made once. */
struct Faces
{
    std::vector<Face> list;
    std::vector<int> nodes;
    vis_elemdatimpl::Batch batch;
};

/* the values of a record as the store keeps them */
template <class T> T* valuesOf(const Face& f)
{
    return (T*)f.rec->re;
}

/* bits set in a word, summed in place (no instruction of its own assumed) */
inline int bitCount(uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return (int)((x * 0x0101010101010101ull) >> 56);
}

/* faces a group of a byte per element flags: room for the lists */
size_t flaggedFaces(const Work& w)
{
    size_t n = 0;
    if (!w.flags)
        return 0;
    const int last = std::min(w.numelem, w.flagged);
    int id = 1;
    /* eight elements' bytes at a time: the bits of a word are those of its bytes */
    for (; id + 7 <= last; id += 8)
    {
        uint64_t x;
        memcpy(&x, w.flags + id, sizeof x);
        n += (size_t)bitCount(x);
    }
    for (; id <= last; id++)
        n += (size_t)bitCount(w.flags[id]);
    return n;
}

/* Gathers every face of the group with its nodes and its raw normals, as
   the store would be given them; false when a record cannot be made. The
   faces and their nodes come first; the coordinates are then asked for a
   run of faces at a time (one call of the grid functions per run, not per
   face), and each face's normals and record follow in face order. */
bool gatherFaces(Work& w, Faces& fs)
{
    vis_ElemDat* p = w.p;
    std::vector<int> ix((size_t)w.maxnode + 1, 0);
    const size_t flagged = flaggedFaces(w);
    fs.list.reserve(flagged);
    fs.nodes.reserve(4 * flagged);
    const int scan = w.flags ? std::min(w.numelem, w.flagged) : 0;
    for (int id = 1; id <= w.numelem; id++)
    {
        /* a skin flags few of the elements: eight unflagged ones are passed
           at a time */
        for (uint64_t word = 0; id + 7 <= scan; id += 8)
        {
            memcpy(&word, w.flags + id, sizeof word);
            if (word)
                break;
        }
        if (!elemIn(w, id))
            continue;
        int nf = numFaces(w, id);
        for (int no = 1; no <= nf; no++)
        {
            if (!faceIn(w, id, no))
                continue;
            int shape = -1, maxi = 0, maxj = 0;
            vis_GridFunElemTopo(w.gf, 3, id, no, &shape, &maxi, &maxj);
            if (!surfaceShape(shape))
                continue;
            int nix = 0;
            vis_GridFunElemCon(w.gf, 3, id, no, &nix, ix.data());
            if (nix < 1)
                continue;
            /* the store sizes a record by the entity's node count */
            int held = 3;
            if (p->childtype)
            {
                int num = 0;
                if (shape == SYS_SHAPE_POLYGON)
                    num = maxi;
                else
                    vis_ElemNodeNum(shape, maxi, maxj, 0, &num);
                held = 3 * num;
            }
            Face f = {id, no, nf, shape, maxi, maxj, nix, held, fs.nodes.size(), NULL};
            fs.list.push_back(f);
            fs.nodes.insert(fs.nodes.end(), ix.begin(), ix.begin() + nix);
        }
    }
    /* the records' room in one piece, taken as they are made */
    size_t bytes = 0;
    for (const Face& fc : fs.list)
    {
        const int npts = p->childtype ? fc.nix : 1;
        bytes += vis_elemdatimpl::batchRecordBytes(fs.batch, fc.held, std::max(fc.held, 3 * npts));
    }
    if (bytes && !vis_elemdatimpl::batchReserve(fs.batch, bytes, "vis_ElemDatNormal"))
        return false;
    int numnode = 0;
    vis_GridFunNumber(w.gf, 1, &numnode);
    const size_t runNodes = 16384;
    std::vector<float> x, n;
    const size_t nface = fs.list.size();
    for (size_t f0 = 0; f0 < nface;)
    {
        size_t f1 = f0 + 1;
        const size_t at0 = fs.list[f0].at;
        while (f1 < nface && fs.list[f1].at + (size_t)fs.list[f1].nix - at0 <= runNodes)
            f1++;
        const size_t count = fs.list[f1 - 1].at + (size_t)fs.list[f1 - 1].nix - at0;
        const int* run = &fs.nodes[at0];
        /* a node outside the mesh fails the whole call: such a run asks
           face by face, as each face's own call would fail alone */
        bool inside = true;
        for (size_t k = 0; k < count && inside; k++)
            inside = run[k] >= 1 && run[k] <= numnode;
        x.assign(count * 3, 0.0f);
        if (inside)
            vis_GridFunCoords(w.gf, (int)count, run, (float(*)[3])x.data());
        else
            for (size_t f = f0; f < f1; f++)
                vis_GridFunCoords(w.gf, fs.list[f].nix, &fs.nodes[fs.list[f].at],
                                  (float(*)[3])&x[3 * (fs.list[f].at - at0)]);
        for (size_t f = f0; f < f1; f++)
        {
            Face& fc = fs.list[f];
            const int nix = fc.nix;
            n.assign((size_t)nix * 3, 0.0f);
            vis_ElemNodeNormalsf(fc.shape, fc.maxi, fc.maxj,
                                 (const float(*)[3])&x[3 * (fc.at - at0)], (float(*)[3])n.data());
            const int npts = p->childtype ? nix : 1;
            fc.rec = vis_elemdatimpl::batchRecord(fs.batch, fc.held, std::max(fc.held, 3 * npts),
                                                  "vis_ElemDatNormal");
            if (!fc.rec)
                return false;
            /* float normals: the store keeps them exactly in either precision */
            const size_t raw = std::min((size_t)npts * 3, (size_t)fc.held);
            if (p->ipre == 4)
                for (size_t k = 0; k < raw; k++)
                    valuesOf<double>(fc)[k] = n[k];
            else
                for (size_t k = 0; k < raw; k++)
                    valuesOf<float>(fc)[k] = n[k];
        }
        f0 = f1;
    }
    return true;
}

/* The faces' records into the store. Into a store that held nothing the
   records made are entered as they are, all at once; else each goes
   through the store's own call, which finds a record already there, and
   the batch is dropped. False when the store fails. */
bool storeFaces(Work& w, Faces& fs)
{
    const size_t nface = fs.list.size();
    if (w.fresh)
    {
        std::vector<int> ids(nface), nos(nface);
        std::vector<Record*> recs(nface);
        for (size_t f = 0; f < nface; f++)
        {
            ids[f] = fs.list[f].id;
            nos[f] = fs.list[f].no;
            recs[f] = fs.list[f].rec;
        }
        vis_elemdatimpl::batchEnter(fs.batch, nface, ids.data(), nos.data(), recs.data());
        return w.p->ierr == 0;
    }
    std::vector<double> v;
    bool ok = true;
    for (size_t f = 0; f < nface && ok; f++)
    {
        const Face& fc = fs.list[f];
        const size_t room = (size_t)std::max(fc.held, w.p->childtype ? 3 * fc.nix : 3);
        v.assign(room, 0.0);
        for (size_t k = 0; k < (size_t)fc.held; k++)
            v[k] = w.p->ipre == 4 ? valuesOf<double>(fc)[k] : valuesOf<float>(fc)[k];
        vis_ElemDatSetDatadv(w.p, fc.id, fc.no, v.data());
        ok = w.p->ierr == 0;
    }
    vis_elemdatimpl::batchFree(fs.batch);
    return ok;
}

/* interpolates the corner normals of a face back onto all its nodes */
void cornerInterp(Work& w, int id, int no, int shape, int maxi, int maxj, int nix,
                  std::vector<double>& v)
{
    if (shape == SYS_SHAPE_POLYGON || maxi <= 2)
        return;
    int nc = shape == SYS_SHAPE_TRIANGLE ? 3 : 4;
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &num);
    if (num != nix)
        return;
    std::vector<int> cnn((size_t)w.maxnode + 1, 0), corn((size_t)w.maxnode + 1, 0);
    int ncnn = 0, ncorn = 0;
    vis_GridFunElemCnn(w.gf, 3, id, no, &ncnn, cnn.data());
    vis_GridFunElemCorn(w.gf, 3, id, no, &ncorn, corn.data());
    if (ncorn != nc || ncnn != nix)
        return;
    int local[4];
    for (int c = 0; c < nc; c++)
    {
        local[c] = -1;
        for (int k = 0; k < nix; k++)
            if (cnn[(size_t)k] == corn[(size_t)c])
                local[c] = k;
        if (local[c] < 0)
            return;
    }
    std::vector<double> nat((size_t)nix * 3, 0.0), res((size_t)nix * 3, 0.0);
    vis_ElemNatCoords(shape, maxi, maxj, 0, (double(*)[3])nat.data());
    for (int k = 0; k < nix; k++)
    {
        double xi[2] = {nat[(size_t)3 * k], nat[(size_t)3 * k + 1]}, f[4] = {0, 0, 0, 0};
        vis_ElemShapeFunc2D(1, shape, 2, 0, xi, f, NULL);
        double s[3] = {0, 0, 0};
        for (int c = 0; c < nc; c++)
            for (int d = 0; d < 3; d++)
                s[d] += f[c] * v[(size_t)3 * local[c] + d];
        unit(s);
        for (int d = 0; d < 3; d++)
            res[(size_t)3 * k + d] = s[d];
    }
    v = res;
}

/* The faces' own nodes numbered 0, 1, ... in the order of their ids: a bit
   per mesh node and a count per word of bits, a small part of the memory
   an index per node takes (a skin holds a small part of the mesh). */
struct NodeIndex
{
    std::vector<uint64_t> bits;
    std::vector<int> before; /* nodes in the words ahead of each word */
    int numnode = 0, count = 0;

    void build(const std::vector<int>& nodes, int n)
    {
        numnode = n;
        const size_t words = (size_t)n / 64 + 1;
        bits.assign(words, 0);
        for (int node : nodes)
            if (node >= 1 && node <= n)
                bits[(size_t)node >> 6] |= (uint64_t)1 << (node & 63);
        before.resize(words);
        count = 0;
        for (size_t k = 0; k < words; k++)
        {
            before[k] = count;
            count += bitCount(bits[k]);
        }
    }
    bool has(int node) const
    {
        return node >= 1 && node <= numnode && ((bits[(size_t)node >> 6] >> (node & 63)) & 1u);
    }
    /* the number of a node the faces hold */
    size_t at(int node) const
    {
        const uint64_t below = ((uint64_t)1 << (node & 63)) - 1;
        return (size_t)(before[(size_t)node >> 6] + bitCount(bits[(size_t)node >> 6] & below));
    }
};

/* Averages the normals at the nodes: a node takes the mean of its faces'
   normals where they lie within half the feature angle of it, else the sum
   of the neighbours within the angle (or the normal of a finished element
   among them). Each face's nodes and stored values come from the gathered
   copy, which follows the store as faces are finished. */
template <class T> void smoothFaces(Work& w, Faces& fs, int numnode, int maxnodeelem)
{
    vis_ElemDat* p = w.p;
    const double c1 = cos(p->angle / 2.0 * PI / 180.0), c2 = cos(p->angle * PI / 180.0);
    const size_t nface = fs.list.size();
    /* the sums are kept for the faces' own nodes only; each node's sums
       run in face order whatever its number */
    NodeIndex local;
    local.build(fs.nodes, numnode);
    const size_t nlocal = (size_t)local.count;
    /* each face node's own number, found once for both passes; -1 for a
       node outside the mesh */
    std::vector<int> loc(fs.nodes.size());
    for (size_t i = 0; i < fs.nodes.size(); i++)
    {
        const int node = fs.nodes[i];
        loc[i] = node >= 1 && node <= numnode ? (int)local.at(node) : -1;
    }
    std::vector<char> avg(nlocal, 0), sharp(nlocal, 0);
    std::vector<double> acc(3 * nlocal, 0.0);
    std::vector<int> eix, adj((size_t)maxnodeelem + 1, 0);
    std::vector<char> skip((size_t)w.maxnode + 1, 0);
    /* node averages */
    for (size_t f = 0; f < nface; f++)
    {
        const Face& fc = fs.list[f];
        const int* ix = &fs.nodes[fc.at];
        const T* v = valuesOf<T>(fc);
        const int nix = fc.nix;
        const bool shell = fc.nf == 1 && p->iparam2 != 0;
        if (shell)
        {
            std::fill(skip.begin(), skip.begin() + nix, 0);
            int ne = 0;
            vis_GridFunElemNum(w.gf, 2, fc.id, &ne);
            for (int e = 1; e <= ne; e++)
            {
                int na = 0;
                vis_GridFunElemAdj(w.gf, 2, fc.id, e, &na, adj.data());
                int shells = 0;
                bool solid = false;
                for (int k = 0; k < na; k++)
                {
                    int o = adj[(size_t)k];
                    if (!elemIn(w, o))
                        continue;
                    if (numFaces(w, o) > 1)
                        solid = true;
                    else
                        shells++;
                }
                if (shells <= 1 && !solid)
                    continue;
                eix.assign((size_t)w.maxnode + 1, 0);
                int nen = 0;
                vis_GridFunElemCon(w.gf, 2, fc.id, e, &nen, eix.data());
                for (int k = 0; k < nen; k++)
                {
                    int node = eix[(size_t)k];
                    /* a node on none of the faces is never asked about */
                    if (local.has(node))
                        sharp[local.at(node)] = 1;
                    for (int j = 0; j < nix; j++)
                        if (ix[j] == node)
                            skip[(size_t)j] = 1;
                }
            }
        }
        for (int j = 0; j < nix; j++)
        {
            const int l = loc[fc.at + (size_t)j];
            if ((shell && skip[(size_t)j]) || l < 0)
                continue;
            for (int d = 0; d < 3; d++)
                acc[3 * l + d] += (double)v[3 * j + d];
            avg[l] = 1;
        }
    }
    for (size_t l = 0; l < nlocal; l++)
        if (avg[l])
            unit(&acc[3 * l]);
    /* final normals */
    const size_t width = (size_t)3 * (w.maxnode + 1);
    std::vector<double> raw(width), fin(width);
    for (size_t f = 0; f < nface; f++)
    {
        const Face fc = fs.list[f];
        const int id = fc.id, no = fc.no, nix = fc.nix;
        const int* ix = &fs.nodes[fc.at];
        T* v = valuesOf<T>(fc);
        for (size_t k = 0; k < (size_t)3 * nix; k++)
            raw[k] = fin[k] = (double)v[k];
        for (int j = 0; j < nix; j++)
        {
            const int node = ix[j];
            const int l = loc[fc.at + (size_t)j];
            if (l < 0)
                continue;
            if (fc.nf == 1 && sharp[l])
                continue;
            const double* Q = &raw[(size_t)3 * j];
            const double* q = &acc[3 * l];
            if (dot(Q, q) >= c1)
            {
                memcpy(&fin[(size_t)3 * j], q, 3 * sizeof(double));
                continue;
            }
            double s[3] = {Q[0], Q[1], Q[2]};
            bool done = false;
            int na = 0;
            vis_GridFunNodeElem(w.gf, node, &na, adj.data());
            for (int k = 0; k < na && !done; k++)
            {
                int o = adj[(size_t)k];
                /* the gathered faces of element o, in face order */
                auto first = std::lower_bound(fs.list.begin(), fs.list.end(), o,
                                              [](const Face& a, int e) { return a.id < e; });
                for (auto it = first; it != fs.list.end() && it->id == o && !done; ++it)
                {
                    if (o == id && it->no == no)
                        continue;
                    const int* oix = &fs.nodes[it->at];
                    int at = -1;
                    for (int m = 0; m < it->nix; m++)
                        if (oix[m] == node)
                            at = m;
                    if (at < 0)
                        continue;
                    const T* Nv = valuesOf<T>(*it) + (size_t)3 * at;
                    const double N[3] = {(double)Nv[0], (double)Nv[1], (double)Nv[2]};
                    if (dot(Q, N) < c2)
                        continue;
                    if (o < id)
                    {
                        /* that element is finished: its normal stands */
                        memcpy(s, N, sizeof s);
                        done = true;
                    }
                    else
                        for (int d = 0; d < 3; d++)
                            s[d] += N[d];
                }
            }
            unit(s);
            memcpy(&fin[(size_t)3 * j], s, sizeof s);
        }
        if (p->iparam3)
        {
            cornerInterp(w, id, no, fc.shape, fc.maxi, fc.maxj, nix, fin);
            fin.resize(width);
        }
        /* the record takes its own count of values, zeros past the nodes;
           later faces read it as finished */
        for (size_t k = 0; k < (size_t)fc.held; k++)
            v[k] = k < (size_t)3 * nix ? (T)fin[k] : (T)0;
    }
}
} // namespace vis_elemdatnormimpl

void vis_ElemDatNormal(vis_ElemDat* p, vis_Group* group)
{
    const char* name = "vis_ElemDatNormal";
    /* the stores are judged by their own codes */
    const vis_owncode::OwnCode<vis_ElemDat> own(p);
    if (p->parenttype != 3)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "Improper element entity type");
        return;
    }
    if (p->datatype != 1)
    {
        char msg[48];
        snprintf(msg, sizeof msg, "Improper data type, type= %d", p->datatype);
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, msg);
        return;
    }
    if (p->complex)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "Complex data not supported");
        return;
    }
    if (!p->gridfun)
    {
        p->ierr = SYS_ERROR_NULLOBJECT;
        vut_reportError(name, SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    if (group && vis_GroupCheck(group, p->nument, 4, 3, p))
    {
        vut_reportError(name, p->ierr, "Group object");
        return;
    }
    vis_elemdatnormimpl::Work w;
    w.p = p;
    w.gf = p->gridfun;
    w.group = group;
    w.flags = group && group->length == 8 ? group->bytes : NULL;
    w.flagged = group ? group->nument : 0;
    w.fresh = p->count == 0;
    int numelem = 0;
    vis_GridFunNumber(w.gf, 4, &numelem);
    /* ids beyond the mesh have no faces to ask about */
    w.numelem = p->nument < numelem ? p->nument : numelem;
    w.maxnode = 0;
    vis_GridFunMaxElemNode(w.gf, &w.maxnode);
    if (w.maxnode < 1)
        w.maxnode = 1;
    int mode = p->complexmode;
    p->complexmode = 1;
    vis_elemdatnormimpl::Faces faces;
    vis_elemdatimpl::batchBegin(faces.batch, p);
    if (!vis_elemdatnormimpl::gatherFaces(w, faces))
    {
        vis_elemdatimpl::batchFree(faces.batch);
        p->complexmode = mode;
        return;
    }
    int numnode = 0, maxnodeelem = 0;
    bool averaged = p->childtype && p->angle != 0.0f;
    if (averaged)
    {
        vis_GridFunNumber(w.gf, 1, &numnode);
        vis_GridFunMaxNodeElem(w.gf, &maxnodeelem);
    }
    bool kernel = maxnodeelem >= 1 || w.numelem <= 0;
    if (averaged && kernel)
    {
        /* every record is written once, with its final normals */
        if (p->ipre == 4)
            vis_elemdatnormimpl::smoothFaces<double>(w, faces, numnode, maxnodeelem);
        else
            vis_elemdatnormimpl::smoothFaces<float>(w, faces, numnode, maxnodeelem);
        vis_elemdatnormimpl::storeFaces(w, faces);
    }
    else if (vis_elemdatnormimpl::storeFaces(w, faces) && averaged)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError(name, SYS_ERROR_OPERATION, "ConnectKernel not called");
    }
    p->complexmode = mode;
}
