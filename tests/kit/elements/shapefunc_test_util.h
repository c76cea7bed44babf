// Helpers for the shape-function tests: one call shape for every form
// (lines, 2-D and 3-D entries, both precisions) and the forms swept.
#ifndef SHAPEFUNC_TEST_UTIL_H
#define SHAPEFUNC_TEST_UTIL_H

#include "elem_test_util.h"
#include "vis_shapefunc.h"

#include <array>
#include <random>
#include <vector>

namespace sftest
{
using elemtest::Topo;
using Point = std::array<double, 3>;

inline int dimOf(int shape)
{
    return shape == 1 ? 1 : (shape == 2 || shape == 3 || shape == 8) ? 2 : 3;
}

// Values and derivatives through the public entry for the shape; arrays are
// sized exactly, so AddressSanitizer catches writes past the node count.
template <typename T> struct Eval
{
    std::vector<T> v, d;
};

template <typename T> inline void entry(int sel, const Topo& t, const T xi[3], T* v, T* d);
template <>
inline void entry<double>(int sel, const Topo& t, const double xi[3], double* v, double* d)
{
    if (t.shape == 1)
        vis_LineShapeFunc(sel, t.maxi, v, d, xi[0]);
    else if (dimOf(t.shape) == 2)
        vis_ElemShapeFunc2D(sel, t.shape, t.maxi, t.maxj, xi, v, d);
    else
        vis_ElemShapeFunc3D(sel, t.shape, t.maxi, t.maxj, t.maxk, xi, v, d);
}
template <> inline void entry<float>(int sel, const Topo& t, const float xi[3], float* v, float* d)
{
    if (t.shape == 1)
        vis_LineShapeFuncf(sel, t.maxi, v, d, xi[0]);
    else if (dimOf(t.shape) == 2)
        vis_ElemShapeFunc2Df(sel, t.shape, t.maxi, t.maxj, xi, v, d);
    else
        vis_ElemShapeFunc3Df(sel, t.shape, t.maxi, t.maxj, t.maxk, xi, v, d);
}

template <typename T> inline Eval<T> eval(const Topo& t, const Point& p, T fill = T(-99))
{
    int n = elemtest::nodeNum(t), dim = dimOf(t.shape);
    Eval<T> e{std::vector<T>(n, fill), std::vector<T>(n * dim, fill)};
    T xi[3] = {(T)p[0], (T)p[1], (T)p[2]};
    entry<T>(0, t, xi, e.v.data(), e.d.data());
    return e;
}

// A point of the shape's natural domain.
inline Point randomPoint(int shape, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0), s(-1.0, 1.0);
    Point p{0, 0, 0};
    switch (shape)
    {
    case 1:
        p[0] = s(rng);
        break;
    case 2:
    case 6:
    {
        double a = u(rng), b = u(rng);
        if (a + b > 1)
            a = 1 - a, b = 1 - b;
        p = {a, b, shape == 6 ? s(rng) : 0.0};
        break;
    }
    case 4:
    {
        double a, b, c;
        do
            a = u(rng), b = u(rng), c = u(rng);
        while (a + b + c > 1);
        p = {a, b, c};
        break;
    }
    case 3:
        p = {s(rng), s(rng), 0};
        break;
    default:
        p = {s(rng), s(rng), s(rng)};
        break;
    }
    return p;
}

// Every supported form of shapes 1 to 7 (no apex forms), and each with every
// single edge and with all edges lacking their interior nodes.
inline std::vector<Topo> baseForms(bool floatTwin)
{
    std::vector<Topo> v;
    for (int m : {0, 2, 3, 4})
    {
        if (!(floatTwin && m == 1))
            v.push_back({1, m, 0, 0});
        for (int s = 2; s <= 7; s++)
            v.push_back({s, m, 0, 0});
        if (m < 2)
            continue;
        for (int c = 1; c <= 4; c++)
        {
            v.push_back({6, m, 0, c});
            v.push_back({7, m, 0, c});
        }
        v.push_back({2, m, m, 0});
        v.push_back({4, m, m, m});
        v.push_back({5, m, m, m});
        for (int b = 2; b <= 4; b++)
        {
            v.push_back({3, m, b, 0});
            v.push_back({6, m, m, b});
            for (int c = 2; c <= 4; c++)
                v.push_back({7, m, b, c});
        }
    }
    v.push_back({1, 1, 0, 0});
    return v;
}

inline std::vector<Topo> sweepForms(bool floatTwin)
{
    std::vector<Topo> v;
    for (const Topo& t : baseForms(floatTwin))
    {
        if (floatTwin && t.shape == 1 && t.maxi == 1)
            continue;
        v.push_back(t);
        // a single layer has its top and bottom edges on the same nodes,
        // which the topology cannot flag consistently
        if (t.shape == 1 || (t.shape >= 6 && t.maxj == 0 && t.maxk == 1))
            continue;
        int ne = 0;
        vis_ShapeEdgeNum(t.shape, 0, &ne);
        for (int e = 0; e < ne; e++)
            v.push_back({t.shape, t.maxi, t.maxj | (1 << (16 + e)), t.maxk});
        v.push_back({t.shape, t.maxi, t.maxj | (((1 << ne) - 1) << 16), t.maxk});
    }
    return v;
}
} // namespace sftest

#endif
