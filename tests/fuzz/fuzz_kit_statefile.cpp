// State files from anywhere, text or binary in either byte order: the first
// byte picks the precision and whether a small mesh is attached (so that
// element records are checked against it); the rest is the file. What was
// read is walked through the state's reads.
#include "fuzz_scratch.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FuzzKitStateFile
{
void Quiet(const char*, int, const char*) {}

// Two triangles over four nodes.
struct Mesh
{
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    Mesh()
    {
        vis_ConnectDef(c, 4, 2);
        const double x[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int i = 0; i < 4; i++)
            vis_ConnectSetCoordsdv(c, i + 1, x[i]);
        const int e1[3] = {1, 2, 3}, e2[3] = {1, 3, 4};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, e1);
        vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, e2);
        vis_ConnectGridFun(c, gf);
    }
};
} // namespace FuzzKitStateFile

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace FuzzKitStateFile;
    static Mesh* mesh = nullptr;
    static const std::string path = []
    {
        vut_setErrorHandler(Quiet);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_statefile", ".state");
    }();
    if (!mesh)
        mesh = new Mesh;
    if (size < 1)
        return 0;
    if (!corvex_fuzz::WriteScratch(path, data + 1, size - 1))
        return 0;
    vis_State* s = vis_StateBegin();
    vis_StatePre(s, data[0] & 1 ? 4 : 2);
    if (data[0] & 2)
        vis_StateSetObject(s, VIS_GRIDFUN, mesh->gf);
    vis_StateRead(s, data[0] & 4 ? -2 : -1, path.c_str());
    int n = 0, p = 0, c = 0, d = 0;
    vis_StateInq(s, &n, &p, &c, &d);
    // nothing read can outgrow the bytes it came from
    if (n > 0 && (size_t)n > size)
        __builtin_trap();
    std::vector<double> v;
    for (int k = 1; k <= n; k++)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, k, &ndat, &nchild, &nsec);
        v.assign((size_t)(ndat > 0 ? ndat : 0) + 1, 0.0);
        vis_StateDatadv(s, 1, &k, v.data());
    }
    vis_StateEnd(s);
    std::remove(path.c_str());
    return 0;
}
