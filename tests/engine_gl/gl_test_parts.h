// Flat parts for the GL drawing tests, built the way the readers build a
// face set: normals face +z and edge types are computed.
#pragma once

#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJOPart.h"

#include <vector>

namespace gl_test_util
{

// Polygons as node lists; without IDs each polygon's ID is its index.
inline void FillFaceSet(XJPartIFS* ifs, const std::vector<std::vector<int>>& polygons,
                        const std::vector<int>& polygonIDs = {})
{
    int total = 0;
    for (const auto& p : polygons)
        total += int(p.size());
    ifs->Allocate(int(polygons.size()), total, true, 0, true, false, false);
    for (size_t i = 0; i < polygons.size(); ++i)
        ifs->AddPolygon(polygons[i].data(), static_cast<unsigned char>(polygons[i].size()),
                        polygonIDs.empty() ? int(i) : polygonIDs[i]);
    ifs->ComputeNumNodesPerPolygon();
}

// Polygon IDs are the polygons' indices; the nodes carry IDs only when
// some are given.
inline XJPart* MakeFacePart(const std::vector<XJVector>& positions,
                            const std::vector<std::vector<int>>& polygons,
                            const std::vector<int>& nodeIDs = {})
{
    auto* ifs = new XJPartIFS;
    FillFaceSet(ifs, polygons);
    auto* n = new XJNodes(!nodeIDs.empty());
    for (size_t i = 0; i < positions.size(); ++i)
        n->AddNode(positions[i], nodeIDs.empty() ? -1 : nodeIDs[i]);
    auto* nodes = new XJDisplayNodes;
    nodes->SetNodes(n);
    nodes->SetConstantNormals(XJVector(0.0f, 0.0f, 1.0f), int(polygons.size()));
    ifs->UpdateEdgeTypes(nodes, nullptr, 0, 30.0f);
    auto* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(nodes);
    return part;
}

} // namespace gl_test_util
