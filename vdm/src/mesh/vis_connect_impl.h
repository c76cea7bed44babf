/* vis_connect_impl.h - the mesh's storage as its own readers fill it.
 * Private to vdm/src/mesh.
 */
#ifndef VIS_CONNECT_IMPL_H
#define VIS_CONNECT_IMPL_H

#include <stddef.h>

struct vis_Connect;

namespace vis_connectimpl
{
/* Elements after + 1 .. after + n appended after element after, the last
   one made, which the single calls made in static storage with npe nodes:
   their node lists taken from n records of stride bytes at lists (each
   list npe ints in the machine's order, no negative node), written
   straight into the arrays where a reader holds the records. False, with
   nothing appended, when element after is not such an element (the
   caller sets them the usual way). When storage runs out part way the
   mesh holds the elements appended before, with the error set. */
bool appendElemLists(vis_Connect* c, int after, int n, int npe, const char* lists, size_t stride);
} // namespace vis_connectimpl

#endif
