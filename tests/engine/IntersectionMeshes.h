// Small element parts for the cut-plane, iso-surface and iso-volume tests:
// nodes and elements given by hand, or a block of hexahedra.
#pragma once

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"

#include <vector>

namespace intersection_meshes
{
struct Element
{
    int type;
    std::vector<int> nodes;
};

struct Mesh
{
    XJRef<XJDataFEMPart> part;
    XJRef<XJNodes> nodes;
};

// commonType: one type for all, kept as the set's common type with no
// per-element type list (as the readers store a block of one type).
inline Mesh MakeMesh(const std::vector<XJVector>& points, const std::vector<Element>& elements,
                     bool commonType = false)
{
    Mesh mesh;
    XJVectorArray* coords = new XJVectorArray;
    coords->SetSize(int(points.size()), -1, true);
    for (size_t i = 0; i < points.size(); ++i)
        (*coords)[int(i)] = points[i];
    mesh.nodes = XJRef<XJNodes>(new XJNodes(coords, nullptr, nullptr));
    size_t connectivity = 0;
    for (const Element& e : elements)
        connectivity += e.nodes.size();
    XJRef<XJDataFEMElements> set(new XJDataFEMElements);
    set->Allocate(int(elements.size()), int(connectivity), !commonType, false, false, 0, true);
    if (commonType && !elements.empty())
        set->SetCommonElementType(elements[0].type);
    int start = 0;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        if (!commonType)
            set->SetElementType(int(i), elements[i].type);
        set->SetStartIndex(int(i), start);
        set->SetElementNodes(int(i), elements[i].nodes.data());
        start += int(elements[i].nodes.size());
    }
    mesh.part = XJRef<XJDataFEMPart>(new XJDataFEMPart);
    mesh.part->SetNodes(mesh.nodes.Get());
    mesh.part->SetElements(set.Get());
    return mesh;
}

inline int GridNode(int nx, int ny, int i, int j, int k)
{
    return i + (nx + 1) * (j + (ny + 1) * k);
}

// nx x ny x nz unit hexahedra from the origin.
inline Mesh HexGrid(int nx, int ny, int nz, bool commonType = false)
{
    std::vector<XJVector> points;
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                points.emplace_back(float(i), float(j), float(k));
    std::vector<Element> elements;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
            {
                auto n = [&](int a, int b, int c) { return GridNode(nx, ny, i + a, j + b, k + c); };
                elements.push_back({XJET_Hexahedron,
                                    {n(0, 0, 0), n(1, 0, 0), n(1, 1, 0), n(0, 1, 0), n(0, 0, 1),
                                     n(1, 0, 1), n(1, 1, 1), n(0, 1, 1)}});
            }
    return MakeMesh(points, elements, commonType);
}

// The unit cube's corners in hexahedron order.
inline std::vector<XJVector> UnitCube()
{
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}
} // namespace intersection_meshes
