/* vis_abafwt_impl.h - what the section writers of the ABAQUS deck share
 * during one write (vis_abafwt.cpp, vis_abafwt_steps.cpp).
 */
#ifndef VIS_ABAFWT_IMPL_H
#define VIS_ABAFWT_IMPL_H

#include "vis_modelwriters.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_model.h"
#include "vsy_hashtable.h"

#include <stdio.h>

#include <map>
#include <set>
#include <string>
#include <vector>

struct vis_Connect;
struct vis_SProp;
struct vsy_List;

namespace vis_abafwt
{
inline vsy_HashTable* table(vis_Model* m, int type)
{
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, type, &h);
    return h;
}

inline void* lookup(vsy_HashTable* h, int key)
{
    void* v = NULL;
    if (h)
        vsy_HashTableLookup(h, key, &v);
    return v;
}

/* every entry, in slot order or in ascending key order */
template <class F> void each(vsy_HashTable* h, bool ordered, F f)
{
    if (!h)
        return;
    int key = 0;
    void* v = NULL;
    if (ordered)
        vsy_HashTableInitIterOrder(h);
    else
        vsy_HashTableInitIter(h);
    for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
        f(key, v);
}

inline std::string storedName(vis_IdTran* t)
{
    char raw[128] = {0};
    vis_IdTranGetName(t, raw);
    return raw;
}

/* What the section writers share during one write. */
struct Deck
{
    vis_ABAFwt* p = NULL;
    vis_Model* m = NULL;
    FILE* f = NULL;
    vis_Connect* c = NULL;
    int kind = 1; /* 1 structural, else heat transfer */
    int maxNodeId = 0;
    int maxElemId = 0;
    std::string nodeBlockName;
    std::set<std::string> elemSetNames;
    std::map<int, std::string> propNames;
    bool allElemSet = false;
    int beamSysKind = 0;
    int kinematicCoupling = 0, distributingCoupling = 0;
    /* DLOAD, CLOAD, TEMPERATURE, CFLUX, DFLUX, CFILM, FILM: each keyword's
       largest loaded index of the last step that wrote loads */
    int loadFlags[7] = {0, 0, 0, 0, 0, 0, 0};
    std::set<int> nodalThickness; /* properties whose shells carry them */

    std::string propName(int pid) const
    {
        auto it = propNames.find(pid);
        return it != propNames.end() ? it->second : "PID" + std::to_string(pid);
    }
};

/* a property's values, as many as it holds and at least atLeast (0 when
   not set) */
std::vector<double> epropValues(vis_EProp* ep, int type, size_t atLeast);
std::vector<int> epropInts(vis_EProp* ep, int type, size_t atLeast);

void writeElements(Deck& d);
void writeFaceSets(Deck& d);
void writeEProps(Deck& d);
void writeMProps(Deck& d);
void writeCPairs(Deck& d);
void writeCouplings(Deck& d);
/* mode 5: the retained degrees of freedom of a substructure */
void writeBoundary(Deck& d, int mode, int rid);
void writeSurfBehavior(FILE* f, vis_EProp* ep);
/* ABAQUS face number of kit face n (from 1) of a solid */
int faceLabel(int shape, int n);
/* the multi-point constraints of the first step */
void writeModelData(Deck& d, vis_SProp* first);
void writeSteps(Deck& d, vsy_List* steps);
} // namespace vis_abafwt

#endif
