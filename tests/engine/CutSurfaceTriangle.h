// A cut surface record of one triangle on three given points, its face set
// and nodes made here; the record goes into the given list, which owns it,
// and the test sets what the surface maps.
#ifndef CUTSURFACETRIANGLE_H
#define CUTSURFACETRIANGLE_H

#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJORef.h"

#include <gtest/gtest.h>

namespace cut_surface_triangle
{
struct CutSurfaceTriangle
{
    XJRef<XJNodes> nodes{new XJNodes};
    XJRef<XJPartIFS> faces{new XJPartIFS};
    XJCutSurface* record = new XJCutSurface;

    CutSurfaceTriangle(XJDerivedObjectList& records, int id, const XJVector& a, const XJVector& b,
                       const XJVector& c)
    {
        nodes->AddNode(a);
        nodes->AddNode(b);
        nodes->AddNode(c);
        const int triangle[3] = {0, 1, 2};
        EXPECT_TRUE(faces->Allocate(1, 3, true, 0, true, false, false));
        EXPECT_TRUE(faces->AddPolygon(triangle, 3, 0));
        faces->ComputeNumNodesPerPolygon();
        record->SetID(id);
        record->SetPartIFS(faces.Get());
        record->SetNodes(nodes.Get());
        records.Add(record);
    }
};
} // namespace cut_surface_triangle

#endif
