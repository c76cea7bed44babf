/* vdm_nasop2xform.h - element results of OUTPUT2 files turned into the
 * basic system.
 *
 * NASTRAN writes the stresses, strains and fluxes of solids and of some
 * plane elements in a material, element or named system; the reader hands
 * them out in the basic system. A tensor is (xx, yy, zz, xy, yz, zx); a
 * triad holds the local axes in basic components, one per row.
 */
#ifndef VDM_NASOP2XFORM_H
#define VDM_NASOP2XFORM_H

#include <vector>

struct vis_Connect;
struct vsy_HashTable;

/* what the rotation needs of the reader */
typedef struct vdm_NASOP2Xform
{
    /* null while the mesh is not built: vdm_NASOP2XformMesh builds it */
    mutable vis_Connect* connect = nullptr;
    vis_Connect* (*mesh)(void* owner) = nullptr;
    void* meshowner = nullptr;
    vsy_HashTable* coordsys = nullptr; /* vis_CoordSys by id */
    vsy_HashTable* eprop = nullptr;    /* vis_EProp by id */
    int family = 2;
    float version = 0.0f;
    int bgpdtseen = 0;
    int rotanglinks = 0; /* results stay in the element systems */
    const std::vector<float>* elemangles = nullptr; /* degrees by element number - 1 */
} vdm_NASOP2Xform;

/* the mesh, built first when it was left to its first use */
inline vis_Connect* vdm_NASOP2XformMesh(const vdm_NASOP2Xform* x)
{
    if (!x->connect && x->mesh)
        x->connect = x->mesh(x->meshowner);
    return x->connect;
}

/* Rotates one location's n components (3 or 6; pairs for part 5 and 6)
   in place into the basic system; leaves them alone when no system
   applies. */
void vdm_NASLibTransform(const vdm_NASOP2Xform* x, int elem, int etype, int fromprop, int explicit_,
                         int cid, int plane, int n, int engstrain, int part, float* values);
/* T' = R^T T R; engineering shears halved before and doubled after */
void vdm_NASLibRotTensor(float tensor[6], int engstrain, const float R[9]);
/* the value of the negated quantity for one complex part */
float vdm_NASLibNegate(int part, float value);

#endif
