// Ten mesh and result jobs on a generated block of 100 x 100 x 100 linear
// hexahedra (1,030,301 nodes), each timed through the kit and through a
// baseline doing the same job on the same arrays: VTK 9.1 when CMake found
// it (CORVEX_BENCH_WITH_VTK), and always a plain loop. After the run every step
// prints kit / VTK (when built with it) and kit / plain.
//
// Single-threaded on both sides; the ratios are of processor time, which a
// shared machine disturbs less than wall time, and beside them of wall
// time, which a program that uses the kit waits for (the file step's waits
// for the disk and the page faults count there). The skin is set against
// vtkGeometryFilter and against vtkDataSetSurfaceFilter, the filter such a
// program calls; the normals work on the surface filter's skin, as in such
// a program. The steps here reuse one mesh and memory the allocator kept,
// where such a program makes each anew on fresh pages: the fill and the
// normals are timed that way too, each beside the least work it must do
// there. The plain baselines are
// checked against the kit's answers before timing. Every side runs with
// memory freed kept by the allocator (see main). Beside the steps, the
// model read back from the kit's mesh and state files is set against VTK
// reading its .vtu of the same model and two node arrays, and against the
// bytes of the kit's files read whole (its floor: those files keep the
// state values as doubles). The build and the read are timed once more in
// alternating rounds, one of each side in turn, against the machine's drift.
#include "vdm_datafun.h"
#include "vdm_library.h"
#include "vdm_meshload.h"
#include "vdm_memlib.h"
#include "vdm_modelsave.h"
#include "vis_connect.h"
#include "vis_connectext.h"
#include "vis_connectgroup.h"
#include "vis_elemdat.h"
#include "vis_elemchk.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_model.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vis_stateops.h"

#include <benchmark/benchmark.h>
#include "bench_common.h"
#include "bench_ratio.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataSetSurfaceFilter.h>
#include <vtkFloatArray.h>
#include <vtkGeometryFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkMeshQuality.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>
#include <vtkXMLUnstructuredGridReader.h>
#include <vtkXMLUnstructuredGridWriter.h>
#endif

namespace
{
const int kN = 100; // cells per side
const int kNodes = (kN + 1) * (kN + 1) * (kN + 1);
const int kElems = kN * kN * kN;
const int kSkinFaces = 6 * kN * kN;

struct Block
{
    std::vector<float> xyz;   // 3 per node, node n at 3 (n - 1)
    std::vector<int> conn;    // 8 per element, 1-based node numbers
    std::vector<float> scal;  // a scalar per node
    std::vector<float> vec;   // a vector per node
    Block()
    {
        xyz.resize(3 * (size_t)kNodes);
        scal.resize((size_t)kNodes);
        vec.resize(3 * (size_t)kNodes);
        size_t p = 0;
        for (int k = 0; k <= kN; k++)
            for (int j = 0; j <= kN; j++)
                for (int i = 0; i <= kN; i++, p++)
                {
                    // a gentle shear so no two elements are the same
                    const float x = i + 0.05f * j, y = j + 0.02f * k, z = k + 0.01f * i;
                    xyz[3 * p] = x;
                    xyz[3 * p + 1] = y;
                    xyz[3 * p + 2] = z;
                    scal[p] = std::sin(0.1f * x) * std::cos(0.07f * y) + 0.01f * z;
                    vec[3 * p] = x - 50.f;
                    vec[3 * p + 1] = 0.5f * y;
                    vec[3 * p + 2] = -z;
                }
        conn.resize(8 * (size_t)kElems);
        auto node = [](int i, int j, int k) { return 1 + i + (kN + 1) * (j + (kN + 1) * k); };
        size_t e = 0;
        for (int k = 0; k < kN; k++)
            for (int j = 0; j < kN; j++)
                for (int i = 0; i < kN; i++, e++)
                {
                    int* c = &conn[8 * e];
                    c[0] = node(i, j, k);
                    c[1] = node(i + 1, j, k);
                    c[2] = node(i + 1, j + 1, k);
                    c[3] = node(i, j + 1, k);
                    c[4] = node(i, j, k + 1);
                    c[5] = node(i + 1, j, k + 1);
                    c[6] = node(i + 1, j + 1, k + 1);
                    c[7] = node(i, j + 1, k + 1);
                }
    }
};

const Block& TheBlock()
{
    static const Block b;
    return b;
}

void fail(const char* what)
{
    std::fprintf(stderr, "baseline check failed: %s\n", what);
    std::exit(1);
}

/* ---- the kit ---- */

vis_Connect* KitBuild(const Block& b)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, kNodes, kElems);
    vis_ConnectSetCoordsArray(c, kNodes, (float(*)[3])b.xyz.data());
    for (int e = 1; e <= kElems; e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
        vis_ConnectSetElemNode(c, e, &b.conn[8 * (size_t)(e - 1)]);
    }
    return c;
}

/* one mesh with its kernel, a query table and the skin, shared by the steps */
struct KitMesh
{
    vis_Connect* c;
    vis_GridFun* gf = vis_GridFunBegin();
    vis_Group* skin = vis_GroupBegin();
    std::vector<std::pair<int, int>> faces; // (element, face) of the skin
    KitMesh() : c(KitBuild(TheBlock()))
    {
        vis_ConnectKernel(c, 0);
        vis_ConnectGridFun(c, gf);
        vis_GroupDef(skin, kElems, SYS_ELEM, 3);
        vis_ConnectFaceGroup(c, 1, NULL, skin);
        for (int e = 1; e <= kElems; e++)
            for (int f = 1; f <= 6; f++)
            {
                int flag = 0;
                vis_GroupGetEntFlag(skin, e, f, &flag);
                if (flag)
                    faces.emplace_back(e, f);
            }
        if ((int)faces.size() != kSkinFaces)
            fail("kit skin face count");
    }
};

KitMesh& TheKitMesh()
{
    static KitMesh m;
    return m;
}

int KitSkin(KitMesh& m, vis_Group* g)
{
    vis_GroupClear(g);
    vis_ConnectFaceGroup(m.c, 1, NULL, g);
    int ne = 0, nf = 0;
    vis_GroupCount(g, &ne, &nf);
    return nf;
}

double KitCheck(KitMesh& m, const std::vector<int>& types, std::vector<double>* out)
{
    vis_ElemChk* chk = vis_ElemChkBegin();
    vis_ElemChkSetObject(chk, VIS_GRIDFUN, m.gf);
    for (int t : types)
        vis_ElemChkSetType(chk, t, 1);
    double v[SYS_ELEMCHK_MAX], sum = 0.0;
    for (int e = 1; e <= kElems; e++)
    {
        vis_ElemChkDatadv(chk, e, v);
        sum += v[types[0]];
        if (out)
            for (int t : types)
                out->push_back(v[t]);
    }
    vis_ElemChkEnd(chk);
    return sum;
}

double KitNormals(KitMesh& m)
{
    double v[12], sum = 0.0;
    for (const auto& f : m.faces)
    {
        vis_ConnectFaceNormaldv(m.c, f.first, f.second, v);
        sum += v[2] + v[5] + v[8] + v[11];
    }
    return sum;
}

/* Node normals of the skin faces as a program asks the kit for them: face
   records over every element, sharp across edges past 30 degrees, what
   vtkPolyDataNormals does. The sum of the z components of the records. */
double KitNormalsSmoothed(KitMesh& m)
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
    vis_ElemDatSetParamf(ed, 1, 30.0f);
    vis_ElemDatNormal(ed, m.skin);
    double v[12], sum = 0.0;
    for (const auto& f : m.faces)
    {
        vis_ElemDatDatadv(ed, f.first, f.second, v);
        sum += v[2] + v[5] + v[8] + v[11];
    }
    if (vis_ElemDatError(ed))
        sum = -1.0;
    vis_ElemDatEnd(ed);
    return sum;
}

/* The floor of the smoothed normals: the record store alone, which the
   data object sizes by its element count when it is defined. */
void KitElemDatStore()
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
    benchmark::DoNotOptimize(ed);
    vis_ElemDatEnd(ed);
}

/* The floor with the records: the store, each skin face's finished
   normals put through the one call a program has to store a record, and
   the same read back as KitNormalsSmoothed. The values are those the
   normals give, found once. */
const std::vector<double>& SkinRecordValues(KitMesh& m)
{
    static std::vector<double> v;
    if (v.empty())
    {
        vis_ElemDat* ed = vis_ElemDatBegin();
        vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
        vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
        vis_ElemDatSetParamf(ed, 1, 30.0f);
        vis_ElemDatNormal(ed, m.skin);
        v.resize(m.faces.size() * 12);
        for (size_t i = 0; i < m.faces.size(); i++)
            vis_ElemDatDatadv(ed, m.faces[i].first, m.faces[i].second, &v[12 * i]);
        vis_ElemDatEnd(ed);
    }
    return v;
}

double KitElemDatRecords(KitMesh& m, const std::vector<double>& vals)
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
    for (size_t i = 0; i < m.faces.size(); i++)
        vis_ElemDatSetDatadv(ed, m.faces[i].first, m.faces[i].second, &vals[12 * i]);
    double v[12], sum = 0.0;
    for (const auto& f : m.faces)
    {
        vis_ElemDatDatadv(ed, f.first, f.second, v);
        sum += v[2] + v[5] + v[8] + v[11];
    }
    vis_ElemDatEnd(ed);
    return sum;
}

struct KitStates
{
    vis_State* s = vis_StateBegin();
    vis_State* v = vis_StateBegin();
    KitStates()
    {
        vis_StateDef(s, kNodes, SYS_NODE, 0, SYS_SCALAR);
        vis_StateDef(v, kNodes, SYS_NODE, 0, SYS_VECTOR);
    }
    ~KitStates()
    {
        vis_StateEnd(s);
        vis_StateEnd(v);
    }
    void fill(const Block& b)
    {
        vis_StateSetDataArray(s, 0, NULL, b.scal.data());
        vis_StateSetDataArray(v, 0, NULL, b.vec.data());
    }
    void extents(float ext[8])
    {
        vis_StateExtent(s, NULL, ext);
        vis_StateExtent(v, NULL, ext + 2);
    }
};

/* whole model into a memory library and the mesh back out of it */
vis_Connect* KitMemoryRoundTrip(vis_Connect* c)
{
    vis_Model* model = vis_ModelBegin();
    vis_ModelSetObject(model, 2080, c);
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    vdm_MemLibDataFun(mem, df);
    vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
    int ierr = 0;
    vdm_DataFunWriteModelDatasets(model, 0, 0, df, "bench", &ierr);
    vdm_Library* lib = NULL;
    vdm_DataFunGetLibrary(df, &lib);
    vis_Connect* back = NULL;
    vdm_LibraryLoadConnect(df, lib, 0, &back, "bench", &ierr, 0);
    vdm_MemLibEnd(mem);
    vdm_DataFunEnd(df);
    vis_ModelEnd(model);
    return back;
}

std::string TempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/corvex_bench_" + std::to_string(getpid()) +
           "_" + name;
}

/* ---- plain loops over the same arrays ---- */

struct PlainMesh
{
    std::vector<float> xyz;
    std::vector<int> conn;
};

void PlainBuild(const Block& b, PlainMesh& m)
{
    m.xyz = b.xyz;
    m.conn = b.conn;
}

/* The floor under the kit's build: what any mesh kept in the kit's layout
   must store per element, and nothing else. Per-element shape (a byte),
   order and node count (ints) and the element's place in its block of
   65536 elements; the block's places reserved zeroed by the topology call
   (an element may never get its nodes) and then given the nodes; the
   coordinates copied in. "Inline" stores from one loop; "calls" makes
   the same stores through the two calls a reader makes per element, kept
   out of line as a library's are, with no checks at all. */
struct FloorMesh
{
    static const int kShift = 16;
    std::vector<float> xyz;
    std::unique_ptr<signed char[]> shape;
    std::unique_ptr<int[]> maxi, nodes, pos;
    std::vector<std::unique_ptr<int[]>> blocks;
    int numelem = 0, blklng = 0;
    int64_t totlng = 0;
};

void FloorBegin(const Block& b, FloorMesh& m)
{
    m.xyz.assign(b.xyz.begin(), b.xyz.end());
    m.shape.reset(new signed char[(size_t)kElems + 1]);
    m.maxi.reset(new int[(size_t)kElems + 1]());
    m.nodes.reset(new int[(size_t)kElems + 1]);
    m.pos.reset(new int[(size_t)kElems + 2]);
    m.blocks.clear();
    m.numelem = m.blklng = 0;
    m.totlng = 0;
}

inline void FloorTopology(FloorMesh& m, int e, int shape, int maxi)
{
    const int b = (e - 1) >> FloorMesh::kShift;
    if (((e - 1) & ((1 << FloorMesh::kShift) - 1)) == 0)
    {
        const int left = std::min(kElems - e + 1, 1 << FloorMesh::kShift);
        m.blocks.emplace_back(new int[8 * (size_t)left]);
        m.blklng = 0;
    }
    int* at = m.blocks[(size_t)b].get() + m.blklng;
    std::memset(at, 0, 8 * sizeof(int));
    m.pos[e] = m.blklng;
    m.blklng += 8;
    m.totlng += 8;
    m.shape[e] = (signed char)shape;
    m.maxi[e] = maxi;
    m.nodes[e] = 8;
    m.numelem = e;
}

inline void FloorElemNode(FloorMesh& m, int e, const int* ix)
{
    std::memcpy(m.blocks[(size_t)((e - 1) >> FloorMesh::kShift)].get() + m.pos[e], ix,
                8 * sizeof(int));
}

__attribute__((noinline)) void FloorTopologyCall(FloorMesh* m, int e, int shape, int maxi)
{
    FloorTopology(*m, e, shape, maxi);
}
__attribute__((noinline)) void FloorElemNodeCall(FloorMesh* m, int e, const int* ix)
{
    FloorElemNode(*m, e, ix);
}

void FloorBuildInline(const Block& b, FloorMesh& m)
{
    FloorBegin(b, m);
    for (int e = 1; e <= kElems; e++)
    {
        FloorTopology(m, e, SYS_SHAPE_HEXAHEDRON, 2);
        FloorElemNode(m, e, &b.conn[8 * (size_t)(e - 1)]);
    }
}

void FloorBuildCalls(const Block& b, FloorMesh& m)
{
    FloorBegin(b, m);
    for (int e = 1; e <= kElems; e++)
    {
        FloorTopologyCall(&m, e, SYS_SHAPE_HEXAHEDRON, 2);
        FloorElemNodeCall(&m, e, &b.conn[8 * (size_t)(e - 1)]);
    }
}

/* the floor's mesh must hold what the kit's holds */
void CheckFloor(const Block& b, const FloorMesh& m)
{
    vis_Connect* c = KitBuild(b);
    int n = 0;
    vis_ConnectNumber(c, SYS_ELEM, &n);
    if (n != m.numelem)
        fail("floor element count");
    for (int e = 1; e <= kElems; e += 9973)
    {
        int nix = 0, ix[8], shape = 0, mi = 0, mj = 0, mk = 0;
        vis_ConnectElemNode(c, e, &nix, ix);
        vis_ConnectTopology(c, e, &shape, &mi, &mj, &mk);
        const int* f = m.blocks[(size_t)((e - 1) >> FloorMesh::kShift)].get() + m.pos[e];
        if (nix != m.nodes[e] || shape != m.shape[e] || mi != m.maxi[e] ||
            std::memcmp(ix, f, sizeof ix) != 0)
            fail("floor element");
    }
    vis_ConnectEnd(c);
}

/* node to element lists, compressed rows */
void PlainAdjacency(const Block& b, std::vector<int64_t>& start, std::vector<int>& elems)
{
    start.assign((size_t)kNodes + 2, 0);
    for (int n : b.conn)
        start[(size_t)n + 1]++;
    for (size_t i = 1; i < start.size(); i++)
        start[i] += start[i - 1];
    elems.resize(b.conn.size());
    std::vector<int64_t> at(start.begin(), start.end() - 1);
    for (int e = 0; e < kElems; e++)
        for (int k = 0; k < 8; k++)
            elems[(size_t)at[(size_t)b.conn[8 * (size_t)e + k]]++] = e + 1;
}

const int kHexFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

/* faces met once, by a hash of their sorted corner numbers */
int PlainSkin(const Block& b)
{
    struct Key
    {
        int v[4];
        bool operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    struct Hash
    {
        size_t operator()(const Key& k) const
        {
            uint64_t h = 1469598103934665603ull;
            for (int x : k.v)
                h = (h ^ (uint64_t)(uint32_t)x) * 1099511628211ull;
            return (size_t)h;
        }
    };
    std::unordered_map<Key, int, Hash> seen;
    seen.reserve((size_t)kElems * 4);
    for (int e = 0; e < kElems; e++)
        for (const auto& f : kHexFaces)
        {
            Key k;
            for (int i = 0; i < 4; i++)
                k.v[i] = b.conn[8 * (size_t)e + f[i]];
            std::sort(k.v, k.v + 4);
            seen[k]++;
        }
    int once = 0;
    for (const auto& kv : seen)
        once += kv.second == 1;
    return once;
}

/* Jacobian matrix of a trilinear hexahedron at natural point (r, s, t) */
double HexDet(const float* x[8], double r, double s, double t)
{
    static const double sr[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
    static const double ss[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    static const double st[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    double J[3][3] = {};
    for (int a = 0; a < 8; a++)
    {
        const double dr = 0.125 * sr[a] * (1 + ss[a] * s) * (1 + st[a] * t);
        const double ds = 0.125 * ss[a] * (1 + sr[a] * r) * (1 + st[a] * t);
        const double dt = 0.125 * st[a] * (1 + sr[a] * r) * (1 + ss[a] * s);
        for (int k = 0; k < 3; k++)
        {
            J[0][k] += dr * x[a][k];
            J[1][k] += ds * x[a][k];
            J[2][k] += dt * x[a][k];
        }
    }
    return J[0][0] * (J[1][1] * J[2][2] - J[1][2] * J[2][1]) -
           J[0][1] * (J[1][0] * J[2][2] - J[1][2] * J[2][0]) +
           J[0][2] * (J[1][0] * J[2][1] - J[1][1] * J[2][0]);
}

/* smallest corner Jacobian: at a corner of the natural cube [-1, 1]^3 it is
   an eighth of the triple product of the three edges there */
double PlainCornerJac(const Block& b, std::vector<double>* out)
{
    static const int nb[8][3] = {{1, 3, 4}, {2, 0, 5}, {3, 1, 6}, {0, 2, 7},
                                 {7, 5, 0}, {4, 6, 1}, {5, 7, 2}, {6, 4, 3}};
    double sum = 0.0;
    for (int e = 0; e < kElems; e++)
    {
        const int* c = &b.conn[8 * (size_t)e];
        double m = 0.0;
        for (int a = 0; a < 8; a++)
        {
            const float* p = &b.xyz[3 * (size_t)(c[a] - 1)];
            double u[3][3];
            for (int q = 0; q < 3; q++)
            {
                const float* o = &b.xyz[3 * (size_t)(c[nb[a][q]] - 1)];
                for (int k = 0; k < 3; k++)
                    u[q][k] = (double)o[k] - p[k];
            }
            const double d = u[0][0] * (u[1][1] * u[2][2] - u[1][2] * u[2][1]) -
                             u[0][1] * (u[1][0] * u[2][2] - u[1][2] * u[2][0]) +
                             u[0][2] * (u[1][0] * u[2][1] - u[1][1] * u[2][0]);
            m = a == 0 || 0.125 * d < m ? 0.125 * d : m;
        }
        sum += m;
        if (out)
            out->push_back(m);
    }
    return sum;
}

/* smallest Jacobian and largest over smallest at the 2 x 2 x 2 Gauss points */
double PlainMinJac(const Block& b, std::vector<double>* out)
{
    const double g = 0.5773502691896258;
    double sum = 0.0;
    for (int e = 0; e < kElems; e++)
    {
        const float* x[8];
        for (int a = 0; a < 8; a++)
            x[a] = &b.xyz[3 * (size_t)(b.conn[8 * (size_t)e + a] - 1)];
        double lo = 0.0, hi = 0.0;
        for (int i = 0; i < 8; i++)
        {
            const double d = HexDet(x, i & 1 ? g : -g, i & 2 ? g : -g, i & 4 ? g : -g);
            lo = i == 0 || d < lo ? d : lo;
            hi = i == 0 || d > hi ? d : hi;
        }
        sum += lo;
        if (out)
        {
            out->push_back(lo);
            out->push_back(lo != 0.0 ? hi / lo : 0.0);
        }
    }
    return sum;
}

/* unit normals at the four corners of each skin face */
double PlainNormals(const Block& b, const std::vector<std::pair<int, int>>& faces)
{
    double sum = 0.0;
    for (const auto& f : faces)
    {
        const int* c = &b.conn[8 * (size_t)(f.first - 1)];
        const int* q = kHexFaces[f.second - 1];
        for (int a = 0; a < 4; a++)
        {
            const float* p = &b.xyz[3 * (size_t)(c[q[a]] - 1)];
            const float* n1 = &b.xyz[3 * (size_t)(c[q[(a + 1) % 4]] - 1)];
            const float* n0 = &b.xyz[3 * (size_t)(c[q[(a + 3) % 4]] - 1)];
            double u[3], v[3];
            for (int k = 0; k < 3; k++)
            {
                u[k] = (double)n1[k] - p[k];
                v[k] = (double)n0[k] - p[k];
            }
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            sum += l > 0 ? n[2] / l : 0.0;
        }
    }
    return sum;
}

void PlainExtents(const Block& b, float ext[8])
{
    float lo = b.scal[0], hi = b.scal[0];
    for (float v : b.scal)
    {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    ext[0] = lo;
    ext[1] = hi;
    float vl[3] = {b.vec[0], b.vec[1], b.vec[2]}, vh[3] = {b.vec[0], b.vec[1], b.vec[2]};
    for (size_t i = 0; i < b.vec.size(); i += 3)
        for (int k = 0; k < 3; k++)
        {
            vl[k] = b.vec[i + k] < vl[k] ? b.vec[i + k] : vl[k];
            vh[k] = b.vec[i + k] > vh[k] ? b.vec[i + k] : vh[k];
        }
    for (int k = 0; k < 3; k++)
    {
        ext[2 + k] = vl[k];
        ext[5 + k] = vh[k];
    }
}

std::vector<char> Slurp(const std::string& path)
{
    std::vector<char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    std::fseek(f, 0, SEEK_END);
    bytes.resize((size_t)std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        bytes.clear();
    std::fclose(f);
    return bytes;
}

#ifdef CORVEX_BENCH_WITH_VTK
/* ---- VTK doing the same jobs ---- */

vtkSmartPointer<vtkUnstructuredGrid> VtkBuild(const Block& b)
{
    vtkNew<vtkFloatArray> xyz;
    xyz->SetNumberOfComponents(3);
    xyz->SetNumberOfTuples(kNodes);
    std::memcpy(xyz->GetPointer(0), b.xyz.data(), b.xyz.size() * sizeof(float));
    vtkNew<vtkPoints> pts;
    pts->SetData(xyz);
    vtkNew<vtkIdTypeArray> offsets, conn;
    offsets->SetNumberOfTuples(kElems + 1);
    conn->SetNumberOfTuples(8 * (vtkIdType)kElems);
    vtkIdType* o = offsets->GetPointer(0);
    vtkIdType* c = conn->GetPointer(0);
    for (vtkIdType e = 0; e <= kElems; e++)
        o[e] = 8 * e;
    for (size_t i = 0; i < b.conn.size(); i++)
        c[i] = b.conn[i] - 1;
    vtkNew<vtkCellArray> cells;
    cells->SetData(offsets, conn);
    auto ug = vtkSmartPointer<vtkUnstructuredGrid>::New();
    ug->SetPoints(pts);
    ug->SetCells(VTK_HEXAHEDRON, cells);
    return ug;
}

vtkUnstructuredGrid* TheVtkGrid()
{
    static vtkSmartPointer<vtkUnstructuredGrid> g = VtkBuild(TheBlock());
    return g;
}

vtkSmartPointer<vtkPolyData> VtkSkin(vtkUnstructuredGrid* g)
{
    vtkNew<vtkGeometryFilter> f;
    f->SetInputData(g);
    f->MergingOff();
    f->Update();
    return f->GetOutput();
}

/* The normals' input: the skin as a program gets it from the surface
   filter, its own points only. The geometry filter's skin kept all the
   block's points, which made VTK's normals walk a million of them. */
vtkSmartPointer<vtkPolyData> TheVtkSkin()
{
    static vtkSmartPointer<vtkPolyData> s = [] {
        vtkNew<vtkDataSetSurfaceFilter> f;
        f->SetInputData(TheVtkGrid());
        f->Update();
        vtkSmartPointer<vtkPolyData> out = f->GetOutput();
        if (out->GetNumberOfCells() != kSkinFaces)
            fail("VTK skin for the normals");
        return out;
    }();
    return s;
}

double VtkQuality(vtkUnstructuredGrid* g, int measure)
{
    vtkNew<vtkMeshQuality> q;
    q->SetInputData(g);
    q->SetHexQualityMeasure(measure);
    q->Update();
    vtkDataArray* a = q->GetOutput()->GetCellData()->GetArray("Quality");
    double sum = 0.0;
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); i++)
        sum += a->GetTuple1(i);
    return sum;
}
#endif

/* the plain baselines must give what the kit gives */
void CheckCornerJacobian(KitMesh& m)
{
    std::vector<double> kit, plain;
    KitCheck(m, {SYS_ELEMCHK_CORNERJAC}, &kit);
    PlainCornerJac(TheBlock(), &plain);
    for (size_t i = 0; i < kit.size(); i++)
        if (std::fabs(kit[i] - plain[i]) > 1e-9 * (1 + std::fabs(plain[i])))
            fail("corner Jacobian");
}

void CheckMinJacobian(KitMesh& m)
{
    std::vector<double> kit, plain;
    KitCheck(m, {SYS_ELEMCHK_JACMIN, SYS_ELEMCHK_JACRATIO}, &kit);
    PlainMinJac(TheBlock(), &plain);
    for (size_t i = 0; i < kit.size(); i++)
        if (std::fabs(kit[i] - plain[i]) > 1e-6 * (1 + std::fabs(plain[i])))
            fail("minimum Jacobian and ratio");
}

/* ---- the steps ---- */

#define PAIR_LOOP(...)                                                                             \
    for (auto _ : state)                                                                           \
    {                                                                                              \
        __VA_ARGS__;                                                                               \
        benchmark::ClobberMemory();                                                                \
    }

/* Each build step first builds once untimed: the allocator then holds
   memory of the right size, as it does in a program that loads one model
   after another, and the first touch of fresh pages (very slow on a
   virtual machine) does not decide the ratio. */
void BM_Kit_Build(benchmark::State& state)
{
    const Block& b = TheBlock();
    vis_ConnectEnd(KitBuild(b));
    for (auto _ : state)
    {
        vis_Connect* c = KitBuild(b);
        state.PauseTiming();
        vis_ConnectEnd(c);
        state.ResumeTiming();
    }
}
void BM_Plain_Build(benchmark::State& state)
{
    const Block& b = TheBlock();
    {
        PlainMesh warm;
        PlainBuild(b, warm);
    }
    for (auto _ : state)
    {
        auto m = std::make_unique<PlainMesh>();
        PlainBuild(b, *m);
        benchmark::DoNotOptimize(m->conn.data());
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}

template <void (*build)(const Block&, FloorMesh&)> void FloorBuildStep(benchmark::State& state)
{
    const Block& b = TheBlock();
    {
        FloorMesh warm;
        build(b, warm);
        CheckFloor(b, warm);
    }
    for (auto _ : state)
    {
        auto m = std::make_unique<FloorMesh>();
        build(b, *m);
        benchmark::DoNotOptimize(m->pos.get());
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
void BM_FloorInline_Build(benchmark::State& state)
{
    FloorBuildStep<FloorBuildInline>(state);
}
void BM_FloorCalls_Build(benchmark::State& state)
{
    FloorBuildStep<FloorBuildCalls>(state);
}

void BM_Kit_Adjacency(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const int* first = &TheBlock().conn[0];
    for (auto _ : state)
    {
        state.PauseTiming();
        vis_ConnectSetElemNode(m.c, 1, first); // drops the kernel
        state.ResumeTiming();
        vis_ConnectKernel(m.c, 0);
    }
    int n = 0;
    vis_ConnectMaxNodeElem(m.c, &n);
    if (n != 8)
        fail("kit kernel");
}
void BM_Plain_Adjacency(benchmark::State& state)
{
    const Block& b = TheBlock();
    std::vector<int64_t> start;
    std::vector<int> elems;
    PAIR_LOOP(PlainAdjacency(b, start, elems); benchmark::DoNotOptimize(elems.data()))
}

void BM_Kit_Skin(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, kElems, SYS_ELEM, 3);
    int nf = 0;
    PAIR_LOOP(nf = KitSkin(m, g))
    vis_GroupEnd(g);
    if (nf != kSkinFaces)
        fail("kit skin");
}
void BM_Plain_Skin(benchmark::State& state)
{
    int nf = 0;
    PAIR_LOOP(nf = PlainSkin(TheBlock()))
    if (nf != kSkinFaces)
        fail("plain skin");
}

void BM_Kit_CornerJacobian(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    CheckCornerJacobian(m);
    PAIR_LOOP(benchmark::DoNotOptimize(KitCheck(m, {SYS_ELEMCHK_CORNERJAC}, nullptr)))
}
void BM_Plain_CornerJacobian(benchmark::State& state)
{
    PAIR_LOOP(benchmark::DoNotOptimize(PlainCornerJac(TheBlock(), nullptr)))
}

void BM_Kit_MinJacobianRatio(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    CheckMinJacobian(m);
    PAIR_LOOP(benchmark::DoNotOptimize(
        KitCheck(m, {SYS_ELEMCHK_JACMIN, SYS_ELEMCHK_JACRATIO}, nullptr)))
}
void BM_Plain_MinJacobianRatio(benchmark::State& state)
{
    PAIR_LOOP(benchmark::DoNotOptimize(PlainMinJac(TheBlock(), nullptr)))
}

void BM_Kit_SkinNormals(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    if (std::fabs(KitNormals(m) - PlainNormals(TheBlock(), m.faces)) > 1e-6 * kSkinFaces)
        fail("skin normals");
    PAIR_LOOP(benchmark::DoNotOptimize(KitNormals(m)))
}
/* the records are read back and summed in the timed loop too: a few
   milliseconds of the whole */
void BM_Kit_SkinNormalsSmoothed(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    /* the skin's z normals: +1 on the top, -1 on the bottom, 0 on the sides */
    if (std::fabs(KitNormalsSmoothed(m)) > 1e-6 * kSkinFaces)
        fail("smoothed skin normals");
    PAIR_LOOP(benchmark::DoNotOptimize(KitNormalsSmoothed(m)))
}
void BM_Floor_SkinNormalsSmoothed(benchmark::State& state)
{
    PAIR_LOOP(KitElemDatStore())
}
void BM_FloorRecords_SkinNormalsSmoothed(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const std::vector<double>& vals = SkinRecordValues(m);
    if (KitElemDatRecords(m, vals) != KitNormalsSmoothed(m))
        fail("stored skin normal records");
    PAIR_LOOP(benchmark::DoNotOptimize(KitElemDatRecords(m, vals)))
}
void BM_Plain_SkinNormals(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    PAIR_LOOP(benchmark::DoNotOptimize(PlainNormals(TheBlock(), m.faces)))
}

/* Each side made anew on pages the allocator has just given back to the
   system, as a program that fills its first states or asks for its first
   normals meets them: the rows above reuse memory the allocator kept.
   What is made is freed with the clock stopped. */
#ifdef __GLIBC__
#define FRESH_PAGES() malloc_trim(0)
#else
#define FRESH_PAGES() ((void)0)
#endif
#define FRESH_LOOP(make, ...)                                                                      \
    for (auto _ : state)                                                                           \
    {                                                                                              \
        state.PauseTiming();                                                                       \
        FRESH_PAGES();                                                                             \
        state.ResumeTiming();                                                                      \
        make;                                                                                      \
        benchmark::ClobberMemory();                                                                \
        state.PauseTiming();                                                                       \
        __VA_ARGS__;                                                                               \
        state.ResumeTiming();                                                                      \
    }

const std::vector<int>& NodeIds()
{
    static std::vector<int> ids;
    if (ids.empty())
        for (int i = 1; i <= kNodes; i++)
            ids.push_back(i);
    return ids;
}

/* two new states filled from the user's arrays by their ids 1..n */
vis_State* KitNewNodeState(vis_GridFun* gf, int datatype, const float* values)
{
    vis_State* s = vis_StateBegin();
    vis_StateSetObject(s, VIS_GRIDFUN, gf);
    vis_StateDef(s, kNodes, SYS_NODE, 0, datatype);
    vis_StateSetDataArray(s, kNodes, NodeIds().data(), values);
    return s;
}
void BM_KitFresh_FillResults(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const Block& b = TheBlock();
    vis_State *s = nullptr, *v = nullptr;
    FRESH_LOOP(s = KitNewNodeState(m.gf, SYS_SCALAR, b.scal.data());
               v = KitNewNodeState(m.gf, SYS_VECTOR, b.vec.data()),
               float last[3] = {0, 0, 0};
               vis_StateData(v, 1, &kNodes, last);
               if (last[0] != b.vec[b.vec.size() - 3]) fail("kit fill on fresh pages");
               vis_StateEnd(s); vis_StateEnd(v))
}
/* the floor: two new arrays and the values copied in */
void BM_FloorFresh_FillResults(benchmark::State& state)
{
    const Block& b = TheBlock();
    float *s = nullptr, *v = nullptr;
    FRESH_LOOP(s = (float*)std::malloc(b.scal.size() * sizeof(float));
               v = (float*)std::malloc(b.vec.size() * sizeof(float));
               std::memcpy(s, b.scal.data(), b.scal.size() * sizeof(float));
               std::memcpy(v, b.vec.data(), b.vec.size() * sizeof(float)),
               if (v[b.vec.size() - 1] != b.vec.back()) fail("floor fill on fresh pages");
               std::free(s); std::free(v))
}
void BM_KitFresh_SkinNormals(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    vis_ElemDat* ed = nullptr;
    FRESH_LOOP(ed = vis_ElemDatBegin(); vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
               vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
               vis_ElemDatSetParamf(ed, 1, 30.0f); vis_ElemDatNormal(ed, m.skin),
               int total = 0, count = 0; vis_ElemDatGetNum(ed, &total, &count);
               if (count != kSkinFaces || vis_ElemDatError(ed)) fail("kit normals on fresh pages");
               vis_ElemDatEnd(ed))
}
/* the floor: the store and each face's finished record put in */
void BM_FloorFresh_SkinNormals(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const std::vector<double>& vals = SkinRecordValues(m);
    vis_ElemDat* ed = nullptr;
    FRESH_LOOP(ed = vis_ElemDatBegin(); vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
               vis_ElemDatDef(ed, kElems, SYS_FACE, 1, SYS_VECTOR);
               for (size_t i = 0; i < m.faces.size(); i++) vis_ElemDatSetDatadv(
                   ed, m.faces[i].first, m.faces[i].second, &vals[12 * i]),
               int total = 0, count = 0; vis_ElemDatGetNum(ed, &total, &count);
               if (count != kSkinFaces) fail("floor records on fresh pages");
               vis_ElemDatEnd(ed))
}

void BM_Kit_FillResults(benchmark::State& state)
{
    KitStates s;
    s.fill(TheBlock()); // storage is made on the first fill: not timed
    PAIR_LOOP(s.fill(TheBlock()))
}
void BM_Plain_FillResults(benchmark::State& state)
{
    const Block& b = TheBlock();
    std::vector<float> s(b.scal.size()), v(b.vec.size());
    PAIR_LOOP(std::memcpy(s.data(), b.scal.data(), s.size() * sizeof(float));
              std::memcpy(v.data(), b.vec.data(), v.size() * sizeof(float));
              benchmark::DoNotOptimize(s.data()); benchmark::DoNotOptimize(v.data()))
}

void BM_Kit_Extents(benchmark::State& state)
{
    KitStates s;
    s.fill(TheBlock());
    float ext[8], want[8];
    PAIR_LOOP(s.extents(ext))
    PlainExtents(TheBlock(), want);
    for (int k = 0; k < 8; k++)
        if (ext[k] != want[k])
            fail("extents");
}
void BM_Plain_Extents(benchmark::State& state)
{
    float ext[8];
    PAIR_LOOP(PlainExtents(TheBlock(), ext); benchmark::DoNotOptimize(ext))
}

/* Both memory round trips start after one untimed round, so each reuses
   the memory its own round freed (the first timed round on fresh pages
   swung the row with the order of the rows run), and both free what they
   made with the clock stopped. */
void BM_Kit_MemoryRoundTrip(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    vis_ConnectEnd(KitMemoryRoundTrip(m.c));
    for (auto _ : state)
    {
        vis_Connect* back = KitMemoryRoundTrip(m.c);
        state.PauseTiming();
        int n = 0;
        vis_ConnectNumber(back, SYS_ELEM, &n);
        if (n != kElems)
            fail("kit memory round trip");
        vis_ConnectEnd(back);
        state.ResumeTiming();
    }
}
void BM_Plain_MemoryRoundTrip(benchmark::State& state)
{
    const Block& b = TheBlock();
    PAIR_LOOP(std::vector<char> lib(b.xyz.size() * 4 + b.conn.size() * 4);
              std::memcpy(lib.data(), b.xyz.data(), b.xyz.size() * 4);
              std::memcpy(lib.data() + b.xyz.size() * 4, b.conn.data(), b.conn.size() * 4);
              PlainMesh back; back.xyz.resize(b.xyz.size()); back.conn.resize(b.conn.size());
              std::memcpy(back.xyz.data(), lib.data(), b.xyz.size() * 4);
              std::memcpy(back.conn.data(), lib.data() + b.xyz.size() * 4, b.conn.size() * 4);
              benchmark::DoNotOptimize(back.conn.data()))
}

void BM_Kit_FileRoundTrip(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const std::string path = TempPath("mesh.bin");
    for (auto _ : state)
    {
        vis_ConnectWrite(m.c, -2, path.c_str());
        vis_Connect* back = vis_ConnectBegin();
        vis_ConnectRead(back, -2, path.c_str());
        state.PauseTiming();
        int n = 0;
        vis_ConnectNumber(back, SYS_ELEM, &n);
        if (vis_ConnectError(back) || n != kElems)
            fail("kit file round trip");
        vis_ConnectEnd(back);
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
/* the same bytes the kit writes, written and read back whole */
void BM_Plain_FileRoundTrip(benchmark::State& state)
{
    KitMesh& m = TheKitMesh();
    const std::string path = TempPath("plain.bin");
    vis_ConnectWrite(m.c, -2, path.c_str());
    const std::vector<char> bytes = Slurp(path);
    if (bytes.empty())
        fail("plain file bytes");
    for (auto _ : state)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        std::vector<char> back = Slurp(path);
        benchmark::DoNotOptimize(back.data());
    }
    std::remove(path.c_str());
}


/* The read half as a program reads a model back: the mesh file and a
   scalar and a vector node state file, each into a new object */
struct KitFiles
{
    std::string mesh = TempPath("read_mesh.bin"), scal = TempPath("read_s.bin"),
                vec = TempPath("read_v.bin");
    KitFiles()
    {
        KitStates st;
        st.fill(TheBlock());
        vis_ConnectWrite(TheKitMesh().c, -2, mesh.c_str());
        vis_StateWrite(st.s, NULL, -2, scal.c_str());
        vis_StateWrite(st.v, NULL, -2, vec.c_str());
    }
    ~KitFiles()
    {
        std::remove(mesh.c_str());
        std::remove(scal.c_str());
        std::remove(vec.c_str());
    }
};
void BM_Kit_FileRead(benchmark::State& state)
{
    KitFiles files;
    for (auto _ : state)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_State* s = vis_StateBegin();
        vis_State* v = vis_StateBegin();
        vis_ConnectRead(c, -2, files.mesh.c_str());
        vis_StateRead(s, -2, files.scal.c_str());
        vis_StateRead(v, -2, files.vec.c_str());
        state.PauseTiming();
        int n = 0, nv = 0, p = 0, ch = 0, d = 0;
        vis_ConnectNumber(c, SYS_ELEM, &n);
        vis_StateInq(v, &nv, &p, &ch, &d);
        if (vis_ConnectError(c) || vis_StateError(s) || vis_StateError(v) || n != kElems ||
            nv != kNodes)
            fail("kit file read");
        vis_StateEnd(s);
        vis_StateEnd(v);
        vis_ConnectEnd(c);
        state.ResumeTiming();
    }
}
/* The read's floor: the same three files' bytes read whole into room of
   their own, which any reader of the kit's format takes in (the state
   files keep doubles, so the kit reads 1.4 times the bytes VTK's file
   holds for the same model) */
void BM_Floor_FileRead(benchmark::State& state)
{
    KitFiles files;
    for (auto _ : state)
    {
        std::vector<char> a = Slurp(files.mesh), b = Slurp(files.scal), c = Slurp(files.vec);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
        benchmark::DoNotOptimize(c.data());
        state.PauseTiming();
        if (a.empty() || b.empty() || c.empty())
            fail("floor file read");
        a = std::vector<char>();
        b = std::vector<char>();
        c = std::vector<char>();
        state.ResumeTiming();
    }
}

#ifdef CORVEX_BENCH_WITH_VTK
void BM_Vtk_Build(benchmark::State& state)
{
    VtkBuild(TheBlock());
    for (auto _ : state)
    {
        vtkSmartPointer<vtkUnstructuredGrid> g = VtkBuild(TheBlock());
        state.PauseTiming();
        g = nullptr;
        state.ResumeTiming();
    }
}
void BM_Vtk_Adjacency(benchmark::State& state)
{
    vtkUnstructuredGrid* g = TheVtkGrid();
    PAIR_LOOP(g->BuildLinks())
}
void BM_Vtk_Skin(benchmark::State& state)
{
    vtkIdType n = 0;
    PAIR_LOOP(n = VtkSkin(TheVtkGrid())->GetNumberOfCells())
    if (n != kSkinFaces)
        fail("VTK skin");
}
/* The surface filter a program that uses VTK calls for the skin (the
   geometry filter above does more, which made the kit look nearer) */
void BM_Vtk_SkinSurfaceFilter(benchmark::State& state)
{
    vtkIdType n = 0;
    PAIR_LOOP(vtkNew<vtkDataSetSurfaceFilter> f; f->SetInputData(TheVtkGrid()); f->Update();
              n = f->GetOutput()->GetNumberOfCells())
    if (n != kSkinFaces)
        fail("VTK surface filter skin");
}
void BM_Vtk_CornerJacobian(benchmark::State& state)
{
    PAIR_LOOP(benchmark::DoNotOptimize(VtkQuality(TheVtkGrid(), VTK_QUALITY_JACOBIAN)))
}
void BM_Vtk_MinJacobianRatio(benchmark::State& state)
{
    PAIR_LOOP(benchmark::DoNotOptimize(VtkQuality(TheVtkGrid(), VTK_QUALITY_SCALED_JACOBIAN)))
}
/* split at 30 degrees, as the kit's smoothed records are */
void BM_Vtk_SkinNormalsSplit(benchmark::State& state)
{
    vtkSmartPointer<vtkPolyData> skin = TheVtkSkin();
    for (auto _ : state)
    {
        vtkNew<vtkPolyDataNormals> n;
        n->SetInputData(skin);
        n->SetFeatureAngle(30.0);
        n->SplittingOn();
        n->ComputePointNormalsOn();
        n->ComputeCellNormalsOff();
        n->Update();
        benchmark::DoNotOptimize(n->GetOutput());
    }
}
void BM_VtkFresh_FillResults(benchmark::State& state)
{
    const Block& b = TheBlock();
    vtkFloatArray *s = nullptr, *v = nullptr;
    FRESH_LOOP(s = vtkFloatArray::New(); s->SetNumberOfTuples(kNodes);
               std::memcpy(s->GetPointer(0), b.scal.data(), sizeof(float) * b.scal.size());
               v = vtkFloatArray::New(); v->SetNumberOfComponents(3); v->SetNumberOfTuples(kNodes);
               std::memcpy(v->GetPointer(0), b.vec.data(), sizeof(float) * b.vec.size()),
               if (v->GetValue(v->GetMaxId()) != b.vec.back()) fail("VTK fill on fresh pages");
               s->Delete(); v->Delete())
}
/* the same fill on pages the allocator kept, as VTK's side met it where a
   program freed memory just before */
void BM_VtkReused_FillResults(benchmark::State& state)
{
    const Block& b = TheBlock();
    for (auto _ : state)
    {
        vtkFloatArray* s = vtkFloatArray::New();
        s->SetNumberOfTuples(kNodes);
        std::memcpy(s->GetPointer(0), b.scal.data(), sizeof(float) * b.scal.size());
        vtkFloatArray* v = vtkFloatArray::New();
        v->SetNumberOfComponents(3);
        v->SetNumberOfTuples(kNodes);
        std::memcpy(v->GetPointer(0), b.vec.data(), sizeof(float) * b.vec.size());
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (v->GetValue(v->GetMaxId()) != b.vec.back())
            fail("VTK fill on reused pages");
        s->Delete();
        v->Delete();
        state.ResumeTiming();
    }
}
void BM_VtkFresh_SkinNormals(benchmark::State& state)
{
    vtkSmartPointer<vtkPolyData> skin = TheVtkSkin();
    vtkPolyDataNormals* n = nullptr;
    FRESH_LOOP(n = vtkPolyDataNormals::New(); n->SetInputData(skin); n->SetFeatureAngle(30.0);
               n->SplittingOn(); n->ComputePointNormalsOn(); n->ComputeCellNormalsOff();
               n->Update(),
               if (!n->GetOutput()->GetPointData()->GetNormals()) fail("VTK normals on fresh pages");
               n->Delete())
}
void BM_Vtk_FillResults(benchmark::State& state)
{
    const Block& b = TheBlock();
    vtkNew<vtkFloatArray> s, v;
    v->SetNumberOfComponents(3);
    s->SetNumberOfTuples(kNodes);
    v->SetNumberOfTuples(kNodes);
    for (auto _ : state)
    {
        s->SetNumberOfTuples(kNodes);
        v->SetNumberOfTuples(kNodes);
        for (vtkIdType i = 0; i < kNodes; i++)
        {
            s->SetTypedComponent(i, 0, b.scal[(size_t)i]);
            for (int k = 0; k < 3; k++)
                v->SetTypedComponent(i, k, b.vec[3 * (size_t)i + k]);
        }
        s->Modified();
        v->Modified();
        benchmark::ClobberMemory();
    }
}
void BM_Vtk_Extents(benchmark::State& state)
{
    const Block& b = TheBlock();
    vtkNew<vtkFloatArray> s, v;
    v->SetNumberOfComponents(3);
    s->SetNumberOfTuples(kNodes);
    v->SetNumberOfTuples(kNodes);
    std::memcpy(s->GetPointer(0), b.scal.data(), b.scal.size() * sizeof(float));
    std::memcpy(v->GetPointer(0), b.vec.data(), b.vec.size() * sizeof(float));
    double r[2];
    for (auto _ : state)
    {
        // the ranges are cached: every round asks afresh
        s->Modified();
        v->Modified();
        s->GetRange(r, 0);
        for (int k = 0; k < 3; k++)
            v->GetRange(r, k);
        benchmark::DoNotOptimize(r);
    }
}
void BM_Vtk_MemoryRoundTrip(benchmark::State& state)
{
    vtkUnstructuredGrid* g = TheVtkGrid();
    auto once = [g]() {
        vtkSmartPointer<vtkXMLUnstructuredGridWriter> w =
            vtkSmartPointer<vtkXMLUnstructuredGridWriter>::New();
        w->SetInputData(g);
        w->SetDataModeToAppended();
        w->EncodeAppendedDataOff();
        w->SetCompressorTypeToNone();
        w->WriteToOutputStringOn();
        w->Write();
        vtkSmartPointer<vtkXMLUnstructuredGridReader> r =
            vtkSmartPointer<vtkXMLUnstructuredGridReader>::New();
        r->ReadFromInputStringOn();
        r->SetInputString(w->GetOutputString());
        r->Update();
        return std::make_pair(w, r);
    };
    once();
    for (auto _ : state)
    {
        auto wr = once();
        state.PauseTiming();
        if (wr.second->GetOutput()->GetNumberOfCells() != kElems)
            fail("VTK memory round trip");
        wr = {};
        state.ResumeTiming();
    }
}
void BM_Vtk_FileRoundTrip(benchmark::State& state)
{
    vtkUnstructuredGrid* g = TheVtkGrid();
    const std::string path = TempPath("mesh.vtu");
    for (auto _ : state)
    {
        vtkNew<vtkXMLUnstructuredGridWriter> w;
        w->SetInputData(g);
        w->SetFileName(path.c_str());
        w->SetDataModeToAppended();
        w->EncodeAppendedDataOff();
        w->SetCompressorTypeToNone();
        w->Write();
        vtkNew<vtkXMLUnstructuredGridReader> r;
        r->SetFileName(path.c_str());
        r->Update();
        if (r->GetOutput()->GetNumberOfCells() != kElems)
            fail("VTK file round trip");
    }
    std::remove(path.c_str());
}
/* the same model and two node arrays read back from a .vtu */
/* the model and its two node arrays in a .vtu, as VTK writes it */
std::string WriteVtkReadFile()
{
    const Block& b = TheBlock();
    vtkSmartPointer<vtkUnstructuredGrid> g = VtkBuild(b);
    vtkNew<vtkFloatArray> sa, va;
    sa->SetName("s");
    sa->SetNumberOfTuples(kNodes);
    std::memcpy(sa->GetPointer(0), b.scal.data(), b.scal.size() * sizeof(float));
    va->SetName("v");
    va->SetNumberOfComponents(3);
    va->SetNumberOfTuples(kNodes);
    std::memcpy(va->GetPointer(0), b.vec.data(), b.vec.size() * sizeof(float));
    g->GetPointData()->AddArray(sa);
    g->GetPointData()->AddArray(va);
    std::string path = TempPath("read.vtu");
    {
        vtkNew<vtkXMLUnstructuredGridWriter> w;
        w->SetInputData(g);
        w->SetFileName(path.c_str());
        w->SetDataModeToAppended();
        w->EncodeAppendedDataOff();
        w->SetCompressorTypeToNone();
        w->SetHeaderTypeToUInt64();
        if (w->Write() != 1)
            fail("VTK file write");
    }
    return path;
}

void BM_Vtk_FileRead(benchmark::State& state)
{
    const std::string path = WriteVtkReadFile();
    for (auto _ : state)
    {
        vtkNew<vtkXMLUnstructuredGridReader> r;
        r->SetFileName(path.c_str());
        r->Update();
        state.PauseTiming();
        if (r->GetOutput()->GetNumberOfCells() != kElems ||
            !r->GetOutput()->GetPointData()->GetArray("v"))
            fail("VTK file read");
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
#endif

const char* const kSteps[] = {"Build",         "Adjacency",      "Skin",
                              "CornerJacobian", "MinJacobianRatio", "SkinNormals",
                              "FillResults",   "Extents",        "MemoryRoundTrip",
                              "FileRoundTrip"};
} // namespace

#define STEP(name)                                                                                 \
    BENCHMARK(BM_Kit_##name)->Unit(benchmark::kMillisecond);                                       \
    BENCHMARK(BM_Plain_##name)->Unit(benchmark::kMillisecond)
STEP(Build);
STEP(Adjacency);
STEP(Skin);
STEP(CornerJacobian);
STEP(MinJacobianRatio);
STEP(SkinNormals);
STEP(FillResults);
STEP(Extents);
STEP(MemoryRoundTrip);
STEP(FileRoundTrip);
BENCHMARK(BM_FloorInline_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCalls_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kit_SkinNormalsSmoothed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_SkinNormalsSmoothed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorRecords_SkinNormalsSmoothed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitFresh_FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFresh_FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitFresh_SkinNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFresh_SkinNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kit_FileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_FileRead)->Unit(benchmark::kMillisecond);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_Vtk_Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_Adjacency)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_Skin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_SkinSurfaceFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_CornerJacobian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_MinJacobianRatio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_SkinNormalsSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_Extents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_MemoryRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_FileRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vtk_FileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VtkFresh_FillResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VtkFresh_SkinNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VtkReused_FillResults)->Unit(benchmark::kMillisecond);
#endif

#ifdef CORVEX_BENCH_WITH_VTK
/* ---- the same jobs in alternating rounds ----

   The runs above time one side's repetitions back to back, then the
   other's: on a shared machine whose neighbours come and go over seconds
   the same binary's build moved between 6 and 18 ms from run to run, and
   a ratio of two such stretches says more of the neighbours than of the
   code. Here each round makes one of each side in turn (each side's
   memory first made once, as above) and the medians over the rounds are
   set against each other. Wall time. */
double Seconds(const std::function<void()>& job)
{
    const auto t0 = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/* each job times its own part and tidies (and checks) outside it */
using TimedJob = std::function<double()>;

std::vector<double> Alternate(const std::vector<TimedJob>& jobs, int rounds)
{
    for (const TimedJob& j : jobs)
        j(); // memory of the right size with each allocator, as above
    std::vector<std::vector<double>> t(jobs.size());
    for (int r = 0; r < rounds; r++)
        for (size_t k = 0; k < jobs.size(); k++)
            t[k].push_back(jobs[k]());
    std::vector<double> m;
    for (const auto& v : t)
        m.push_back(Median(v));
    return m;
}

void PrintAlternating()
{
    const Block& b = TheBlock();
    const int kRounds = 15;
    std::printf("\nalternating rounds (wall, median of %d) %8s %8s %8s %10s %10s\n", kRounds,
                "kit ms", "floor ms", "VTK ms", "kit/VTK", "kit/floor");
    auto print = [](const char* step, const std::vector<double>& m) {
        std::printf("%-38s %8.2f %8.2f %8.2f %10.2f %10.2f\n", step, 1e3 * m[0], 1e3 * m[1],
                    1e3 * m[2], m[0] / m[2], m[0] / m[1]);
    };
    {
        const TimedJob kit = [&b] {
            vis_Connect* c = nullptr;
            const double t = Seconds([&] { c = KitBuild(b); });
            int n = 0;
            vis_ConnectNumber(c, SYS_ELEM, &n);
            if (n != kElems)
                fail("kit build, alternating");
            vis_ConnectEnd(c);
            return t;
        };
        const TimedJob floor = [&b] {
            auto m = std::make_unique<FloorMesh>();
            const double t = Seconds([&] { FloorBuildCalls(b, *m); });
            if (m->numelem != kElems)
                fail("floor build, alternating");
            return t;
        };
        const TimedJob vtk = [&b] {
            vtkSmartPointer<vtkUnstructuredGrid> g;
            const double t = Seconds([&] { g = VtkBuild(b); });
            if (g->GetNumberOfCells() != kElems)
                fail("VTK build, alternating");
            return t;
        };
        print("Build (floor: stores by calls)", Alternate({kit, floor, vtk}, kRounds));
    }
    {
        KitFiles files;
        const std::string vtu = WriteVtkReadFile();
        const TimedJob kit = [&files] {
            vis_Connect* c = vis_ConnectBegin();
            vis_State* s = vis_StateBegin();
            vis_State* v = vis_StateBegin();
            const double t = Seconds([&] {
                vis_ConnectRead(c, -2, files.mesh.c_str());
                vis_StateRead(s, -2, files.scal.c_str());
                vis_StateRead(v, -2, files.vec.c_str());
            });
            int n = 0;
            vis_ConnectNumber(c, SYS_ELEM, &n);
            if (vis_ConnectError(c) || vis_StateError(s) || vis_StateError(v) || n != kElems)
                fail("kit file read, alternating");
            vis_StateEnd(s);
            vis_StateEnd(v);
            vis_ConnectEnd(c);
            return t;
        };
        const TimedJob floor = [&files] {
            std::vector<char> a, b2, c;
            const double t = Seconds([&] {
                a = Slurp(files.mesh);
                b2 = Slurp(files.scal);
                c = Slurp(files.vec);
            });
            if (a.empty() || b2.empty() || c.empty())
                fail("floor file read, alternating");
            return t;
        };
        const TimedJob vtk = [&vtu] {
            vtkNew<vtkXMLUnstructuredGridReader> r;
            const double t = Seconds([&] {
                r->SetFileName(vtu.c_str());
                r->Update();
            });
            if (r->GetOutput()->GetNumberOfCells() != kElems ||
                !r->GetOutput()->GetPointData()->GetArray("v"))
                fail("VTK file read, alternating");
            return t;
        };
        print("FileRead (floor: its bytes)", Alternate({kit, floor, vtk}, kRounds));
        std::remove(vtu.c_str());
    }
}
#endif

/* Keeps the processor time of each run and, in a second reporter that
   prints nothing, its wall time */
class WallAndCpu : public BenchRatio::RatioReporter
{
  public:
    WallAndCpu()
        : BenchRatio::RatioReporter(
              {BenchRatio::RunName, BenchRatio::CpuTime, BenchRatio::Runs::IterationsAndMedian}),
          wall({BenchRatio::RunName, BenchRatio::RealTime, BenchRatio::Runs::IterationsAndMedian})
    {
        wall.SetOutputStream(&m_nothing);
        wall.SetErrorStream(&m_nothing);
    }
    bool ReportContext(const Context& context) override
    {
        wall.ReportContext(context);
        return BenchRatio::RatioReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        wall.ReportRuns(runs);
        BenchRatio::RatioReporter::ReportRuns(runs);
    }
    BenchRatio::RatioReporter wall;

  private:
    std::ostringstream m_nothing;
};

int main(int argc, char** argv)
{
    /* the build step swung between 0.6x and 6x with the order of the
       steps run while the allocator gave freed memory back */
    BenchCommon::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
#ifdef CORVEX_BENCH_WITH_VTK
    vtkSMPTools::Initialize(1); // one thread, as the kit
#endif
    /* processor time and wall time of the same runs: a program that uses
       the kit waits for the wall clock, the disk's and the page faults'
       time included */
    WallAndCpu reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-18s %10s %10s %10s\n", "step", "kit/VTK", "kit/VTK", "kit/plain");
    std::printf("%-18s %10s %10s %10s\n", "", "processor", "wall", "processor");
    for (const char* step : kSteps)
    {
        auto row = [&](const char* label, const std::string& peer) {
            auto t = [&](const BenchRatio::RatioReporter& r, const std::string& who) {
                return r.Time("BM_" + who + "_" + step);
            };
            const double kit = t(reporter, "Kit"), vtk = t(reporter, peer), plain = t(reporter, "Plain");
            const double kitWall = t(reporter.wall, "Kit"), vtkWall = t(reporter.wall, peer);
            if (kit <= 0)
                return;
            std::printf("%-18s", label);
            if (vtk > 0 && vtkWall > 0)
                std::printf(" %10.2f %10.2f", kit / vtk, kitWall / vtkWall);
            else
                std::printf(" %10s %10s", "-", "-");
            if (plain > 0)
                std::printf(" %10.2f", kit / plain);
            std::printf("\n");
        };
        if (std::string(step) == "SkinNormals")
        {
            /* the records as a program asks for them against the filter it
               would call, the record store it cannot do without, and the
               per-face call, which VTK has no counterpart of, against the
               plain loop */
            const double kit = reporter.Time("BM_Kit_SkinNormalsSmoothed"),
                         vtk = reporter.Time("BM_Vtk_SkinNormalsSplit"),
                         floor = reporter.Time("BM_Floor_SkinNormalsSmoothed");
            const double kitWall = reporter.wall.Time("BM_Kit_SkinNormalsSmoothed"),
                         vtkWall = reporter.wall.Time("BM_Vtk_SkinNormalsSplit"),
                         floorWall = reporter.wall.Time("BM_Floor_SkinNormalsSmoothed");
            if (kit > 0 && vtk > 0 && vtkWall > 0)
                std::printf("%-18s %10.2f %10.2f\n", step, kit / vtk, kitWall / vtkWall);
            const double face = reporter.Time("BM_Kit_SkinNormals"),
                         plain = reporter.Time("BM_Plain_SkinNormals");
            if (face > 0 && plain > 0)
                std::printf("%-18s %10s %10s %10.2f\n", "  per-face calls", "-", "-", face / plain);
            if (floor > 0 && vtk > 0 && vtkWall > 0)
                std::printf("%-18s %10.2f %10.2f\n", "  their store", floor / vtk,
                            floorWall / vtkWall);
            const double recs = reporter.Time("BM_FloorRecords_SkinNormalsSmoothed"),
                         recsWall = reporter.wall.Time("BM_FloorRecords_SkinNormalsSmoothed");
            if (recs > 0 && vtk > 0 && vtkWall > 0)
                std::printf("%-18s %10.2f %10.2f\n", "  store+records", recs / vtk,
                            recsWall / vtkWall);
        }
        else
            row(step, "Vtk");
        if (std::string(step) == "Skin")
        {
            /* the same kit time against the surface filter */
            const double kit = reporter.Time("BM_Kit_Skin"), vtk = reporter.Time("BM_Vtk_SkinSurfaceFilter");
            const double kitWall = reporter.wall.Time("BM_Kit_Skin"),
                         vtkWall = reporter.wall.Time("BM_Vtk_SkinSurfaceFilter");
            if (kit > 0 && vtk > 0 && vtkWall > 0)
                std::printf("%-18s %10.2f %10.2f\n", "  surface filter", kit / vtk, kitWall / vtkWall);
        }
    }
    /* the model read back from the kit's files as a program reads it, and
       the bytes of those files read whole, against VTK reading its own */
    {
        const double kit = reporter.Time("BM_Kit_FileRead"), vtk = reporter.Time("BM_Vtk_FileRead"),
                     floor = reporter.Time("BM_Floor_FileRead");
        const double kitWall = reporter.wall.Time("BM_Kit_FileRead"),
                     vtkWall = reporter.wall.Time("BM_Vtk_FileRead"),
                     floorWall = reporter.wall.Time("BM_Floor_FileRead");
        if (kit > 0 && vtk > 0 && vtkWall > 0)
            std::printf("%-18s %10.2f %10.2f\n", "FileRead", kit / vtk, kitWall / vtkWall);
        if (floor > 0 && vtk > 0 && vtkWall > 0)
            std::printf("%-18s %10.2f %10.2f\n", "  its bytes", floor / vtk, floorWall / vtkWall);
    }
    /* Made anew on fresh pages, each side and the least work that job must
       do there; and that floor against VTK on pages its allocator kept,
       where a program's VTK side lands when it freed memory just before:
       a floor above 1.5 there is a target no kit can meet. Wall time. */
    {
        struct Fresh
        {
            const char* step;
            const char *kit, *vtk, *floor, *vtkReused;
        };
        const Fresh rows[] = {{"FillResults", "BM_KitFresh_FillResults", "BM_VtkFresh_FillResults",
                               "BM_FloorFresh_FillResults", "BM_VtkReused_FillResults"},
                              {"SkinNormals", "BM_KitFresh_SkinNormals", "BM_VtkFresh_SkinNormals",
                               "BM_FloorFresh_SkinNormals", "BM_Vtk_SkinNormalsSplit"}};
        std::printf("\nfresh pages (wall) %10s %10s %10s %10s\n", "kit/VTK", "kit/floor", "floor/VTK",
                    "floor/VTK");
        std::printf("%-18s %10s %10s %10s %10s\n", "", "fresh", "fresh", "fresh", "reused");
        for (const Fresh& r : rows)
        {
            const double kit = reporter.wall.Time(r.kit), vtk = reporter.wall.Time(r.vtk),
                         floor = reporter.wall.Time(r.floor),
                         reused = reporter.wall.Time(r.vtkReused);
            if (kit <= 0 || floor <= 0)
                continue;
            auto cell = [](double a, double b) {
                if (a > 0 && b > 0)
                    std::printf(" %10.2f", a / b);
                else
                    std::printf(" %10s", "-");
            };
            std::printf("%-18s", r.step);
            cell(kit, vtk);
            cell(kit, floor);
            cell(floor, vtk);
            cell(floor, reused);
            std::printf("\n");
        }
    }
    /* the build's floor: the least stores the kit's layout needs, inline and
       through the two calls per element */
    const double kit = reporter.Time("BM_Kit_Build"), vtk = reporter.Time("BM_Vtk_Build");
    const double inl = reporter.Time("BM_FloorInline_Build"),
                 calls = reporter.Time("BM_FloorCalls_Build");
    if (kit > 0 && inl > 0 && calls > 0)
    {
        std::printf("\nbuild floor        %10s %10s\n", "floor/VTK", "kit/floor");
        const std::pair<const char*, double> floors[] = {{"stores inline", inl},
                                                         {"stores by calls", calls}};
        for (const auto& f : floors)
        {
            std::printf("%-18s", f.first);
            if (vtk > 0)
                std::printf(" %10.2f", f.second / vtk);
            else
                std::printf(" %10s", "-");
            std::printf(" %10.2f\n", kit / f.second);
        }
    }
#ifdef CORVEX_BENCH_WITH_VTK
    /* the rows the neighbours' drift decided most, timed again side by
       side; only when the run asked for them */
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "." || filter == "all" ||
        filter.find("Build") != std::string::npos || filter.find("FileRead") != std::string::npos)
        PrintAlternating();
#endif
    benchmark::Shutdown();
    return 0;
}
