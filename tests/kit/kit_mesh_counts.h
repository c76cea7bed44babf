// The counts a kit mesh answers, for tests that hold them against what a
// reader declared before the mesh was built.
#ifndef KIT_MESH_COUNTS_H
#define KIT_MESH_COUNTS_H

#include "vis_connect.h"

#include <cstdint>
#include <tuple>

namespace kittest
{
// nodes, elements and the length of the element-node list
inline std::tuple<int, int, int64_t> MeshCounts(vis_Connect* c)
{
    int nn = 0, ne = 0;
    int64_t lng = 0;
    vis_ConnectInq(c, &nn, &ne);
    vis_ConnectLngElemNode(c, &lng);
    return {nn, ne, lng};
}
} // namespace kittest

#endif
