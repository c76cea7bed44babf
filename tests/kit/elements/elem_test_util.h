// Helpers for the element topology tests: lists read back into vectors of
// exactly the size the count routines give, so that AddressSanitizer sees
// any write past the caller's list.
#ifndef ELEM_TEST_UTIL_H
#define ELEM_TEST_UTIL_H

#include "vis_natcoords.h"
#include "vis_shape.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace elemtest
{
// One element form as the kit's routines take it. The high bits of maxj can carry flags:
// sftest::sweepForms sets bit 16 + e for an edge e without interior nodes, which is why name
// prints maxj in hex.
struct Topo
{
    int shape, maxi, maxj, maxk;
};

inline std::string name(const Topo& t)
{
    char buf[80];
    snprintf(buf, sizeof buf, "(%d, %d, 0x%x, %d)", t.shape, t.maxi, (unsigned)t.maxj, t.maxk);
    return buf;
}

inline int nodeNum(const Topo& t)
{
    // Starts at a value no count can have, so a call that writes nothing can be told from a count
    // of 0.
    int n = -1;
    vis_ElemNodeNum(t.shape, t.maxi, t.maxj, t.maxk, &n);
    return n;
}

inline int cornerNum(const Topo& t)
{
    int n = -1;
    vis_ShapeCornerNum(t.shape, t.maxi, &n);
    return n;
}

// The count must not be negative, since it sizes the buffer directly.
inline std::vector<int> corners(const Topo& t)
{
    std::unique_ptr<int[]> buf(new int[cornerNum(t)]);
    vis_ElemCornerNodes(t.shape, t.maxi, t.maxj, t.maxk, buf.get());
    return std::vector<int>(buf.get(), buf.get() + cornerNum(t));
}

inline std::vector<int> edgeNodes(const Topo& t, int e)
{
    int n = -1;
    vis_ElemEdgeNodeNum(t.shape, t.maxi, t.maxj, t.maxk, e, &n);
    if (n < 0)
        return {};
    // Exactly n entries, but at least one, so that the routine gets a real array even for n = 0.
    std::unique_ptr<int[]> buf(new int[n > 0 ? n : 1]);
    int got = -1;
    vis_ElemEdgeNodes(t.shape, t.maxi, t.maxj, t.maxk, e, &got, buf.get());
    std::vector<int> v(buf.get(), buf.get() + (got > 0 ? got : 0));
    // The count routine and the list routine must agree. With n = 3 and got = 2 the list ends in
    // -1002, which matches no node number.
    if (got != n)
        v.push_back(-1000 - got); // makes a count mismatch visible in comparisons
    return v;
}

struct FaceTopo
{
    int shape, maxi, maxj;
};

inline FaceTopo faceTopo(const Topo& t, int f)
{
    FaceTopo ft{-1, -1, -1};
    vis_ElemFaceTopology(t.shape, t.maxi, t.maxj, t.maxk, f, &ft.shape, &ft.maxi, &ft.maxj);
    return ft;
}

inline int faceNodeNum(const Topo& t, int f)
{
    FaceTopo ft = faceTopo(t, f);
    int n = 0;
    // A face is two-dimensional, so its third count is 0.
    vis_ElemNodeNum(ft.shape, ft.maxi, ft.maxj, 0, &n);
    return n;
}

inline std::vector<int> faceNodes(const Topo& t, int f)
{
    int n = faceNodeNum(t, f);
    std::unique_ptr<int[]> buf(new int[n > 0 ? n : 1]);
    int got = -1;
    vis_ElemFaceNodes(t.shape, t.maxi, t.maxj, t.maxk, f, &got, buf.get());
    std::vector<int> v(buf.get(), buf.get() + (got > 0 ? got : 0));
    if (got != n)
        v.push_back(-1000 - got);
    return v;
}

inline std::vector<int> faceCorners(const Topo& t, int f)
{
    // A fixed buffer, unlike the lists above: a face may have up to eight corners here.
    int buf[8] = {};
    int n = -1;
    vis_ElemFaceCorners(t.shape, t.maxi, t.maxj, t.maxk, f, &n, buf);
    return std::vector<int>(buf, buf + (n > 0 ? n : 0));
}

inline std::vector<std::array<double, 3>> natCoords(const Topo& t)
{
    int n = nodeNum(t);
    std::unique_ptr<double[][3]> buf(new double[n > 0 ? n : 1][3]);
    vis_ElemNatCoords(t.shape, t.maxi, t.maxj, t.maxk, buf.get());
    std::vector<std::array<double, 3>> v(n);
    for (int i = 0; i < n; i++)
        v[i] = {buf[i][0], buf[i][1], buf[i][2]};
    return v;
}

// Both ends are included: range(3, 5) gives 3, 4, 5, and from > to gives an empty list.
inline std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; i++)
        v.push_back(i);
    return v;
}
} // namespace elemtest

#endif
