/* vdm_nasop2readmodel.h - what a read of OUTPUT2 values is given of the
 * open file: its stream, the kit's model objects and the read cache. Apart
 * from vdm_nasop2read.h so that the read's private parts can see it. */
#ifndef VDM_NASOP2READMODEL_H
#define VDM_NASOP2READMODEL_H

#include "vdm_nasidindex.h"
#include "vdm_nasop2xform.h"

#include <vector>

struct vdm_NASLibio;
struct vdm_Library;
struct vis_Connect;
struct vis_GProp;
struct vis_Units;
struct vsy_HashTable;
struct vdm_NASOP2Results;

/* what a read keeps between calls: id maps and the last requested list;
   never values */
struct vdm_NASOP2ReadCache;
void vdm_NASOP2ReadCacheEnd(vdm_NASOP2ReadCache* c);

/* what the read cache asks of the elements of a model whose mesh is not
   built yet, as the mesh will give it, from the element records: elems
   fills out[k] for elements from + k (from 0) with their ids (what 0),
   node counts (1), shapes (2), maxi (3) or maxj (4); false when the
   records are not the mesh's elements */
struct vdm_NASOP2MeshFacts
{
    int numnode = 0, numelem = 0;
    bool (*elems)(void* owner, int what, int from, int n, int* out) = nullptr;
    void* owner = nullptr;
};

typedef struct vdm_NASOP2ReadModel
{
    vdm_NASLibio* io = nullptr;
    vdm_Library* library = nullptr;
    /* null while the mesh is not built: vdm_NASOP2ReadMesh builds it */
    mutable vis_Connect* connect = nullptr;
    /* builds the mesh of owner and returns it (null when it cannot) */
    vis_Connect* (*mesh)(void* owner) = nullptr;
    void* owner = nullptr;
    /* the elements while the mesh is not built (null: ask the mesh); the
       read cache takes them over */
    vdm_NASOP2MeshFacts* facts = nullptr;
    vsy_HashTable* eprop = nullptr;
    vsy_HashTable* mprop = nullptr;
    vsy_HashTable* rcase = nullptr;
    vsy_HashTable* mcase = nullptr;
    vsy_HashTable* lcase = nullptr;
    vsy_HashTable* nodesets = nullptr;
    vsy_HashTable* elemsets = nullptr;
    vis_GProp* gprop = nullptr;
    vis_Units* units = nullptr;
    const vdm_NASIdIndex* nodeindex = nullptr; /* grid id -> node from 1 */
    const vdm_NASOP2Results* results = nullptr;
    vdm_NASOP2Xform xform;
    int markundef = 0;
    int convention = 0;
    int swap = 0;
    vdm_NASOP2ReadCache** cache = nullptr;
    /* the parameter datasets: the header's title, version text and date
       words, the solution sequence and the library type */
    const char* title = "";
    const char* verstext = "";
    int date[3] = {0, 0, 0};
    int sol = 0;
    int libtype = 10;
} vdm_NASOP2ReadModel;

/* the mesh of the model, built first when it was left to its first use */
inline vis_Connect* vdm_NASOP2ReadMesh(const vdm_NASOP2ReadModel* m)
{
    if (!m->connect && m->mesh)
    {
        m->connect = m->mesh(m->owner);
        m->xform.connect = m->connect;
    }
    return m->connect;
}

#endif
