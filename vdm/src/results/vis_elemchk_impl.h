/* vis_elemchk_impl.h - what the element check units share: one element
 * read from the mesh, and the report helpers. Internal to the kit.
 */
#ifndef VIS_ELEMCHK_IMPL_H
#define VIS_ELEMCHK_IMPL_H

#include <algorithm>
#include <vector>

struct vis_ElemChk;
struct vis_GridFun;

namespace vis_elemchkimpl
{
struct Elem
{
    int index = 0;
    int shape = -1, maxi = 0, maxj = 0, maxk = 0;
    int dim = 0;
    int featype = 0;
    int nnode = 0;
    std::vector<int> nodes;
    /* the mesh's own connectivity once nodes no longer follow it (an
       element measured at a lower order); read through meshNodes() */
    bool reordered = false;
    std::vector<int> meshOwn;
    std::vector<double> x; /* three per node, connectivity order */
    const double (*xyz() const)[3] { return (const double(*)[3])x.data(); }
    /* connectivity as the mesh gives it */
    const std::vector<int>& meshNodes() const { return reordered ? meshOwn : nodes; }
};

/* asked for every element: defined here so that it can be inlined */
inline int shapeDim(int shape)
{
    static const int dims[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
    return shape >= 0 && shape <= 9 ? dims[shape] : 0;
}
/* topology, nodes and coordinates; false when the mesh gives nothing usable */
bool readElem(vis_GridFun* gf, int index, bool withFeature, Elem& e);
void fail(vis_ElemChk* p, const char* name, int code, const char* fmt, ...);
void report(const char* name, int code, const char* fmt, ...);
/* index in 1..number of elements, reported under name otherwise */
bool checkIndex(vis_ElemChk* p, const char* name, int index);
double clampAcosDeg(double c);
float narrow(double v);

/* for tests: the linear hexahedron's rule Jacobians with the baseline
   instruction set only */
void keepBaselineJacobians(bool on);

/* the checks computed from faces, edges and corners */
void shapeChecks(vis_ElemChk* p, const Elem& e, double* values);
} // namespace vis_elemchkimpl

#endif
