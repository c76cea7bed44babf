// The cases of a small model that the neutral and universal writer tests
// give a model with and without its mesh: they name nodes 1 to 4 and
// elements 1 and 2, node 4 and element 2 being the ones a test marks as
// absent (featype 0).
#ifndef WRITER_CASES_FIXTURE_H
#define WRITER_CASES_FIXTURE_H

#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_rcase.h"
#include "vsy_hashtable.h"

namespace writercases
{
// Load case 3: a Y force of 5 on nodes 2 and 4 and an even pressure of 7 on
// face 1 of elements 1 and 2; restraint case 4: y fixed at nodes 1 and 4;
// constraint case 5: 2 u1 + 4 u2 + 6 u3 = 1. Owns the cases, the model
// owns the tables.
struct NodeCases
{
    vis_LCase* lc = vis_LCaseBegin();
    vis_RCase* rc = vis_RCaseBegin();
    vis_MCase* mc = vis_MCaseBegin();

    NodeCases(vis_Model* m, vsy_HashTable* loads, vsy_HashTable* restraints,
              vsy_HashTable* mpcs)
    {
        void* gf = nullptr;
        vis_ModelGetObject(m, 2070, &gf);
        vis_LCaseSetObject(lc, 2070, gf);
        const double fy[3] = {0, 5, 0}, pres[4] = {7, 7, 7, 7};
        for (int n : {2, 4})
            vis_LCaseSetConcdv(lc, n, 1, fy);
        for (int e : {1, 2})
            vis_LCaseSetDistdv(lc, 3, e, 1, 2, pres);
        vsy_HashTableInsert(loads, 3, lc);
        const double zero = 0.0;
        for (int n : {1, 4})
            vis_RCaseSetSPCdv(rc, n, 2, 1, &zero, 0);
        vsy_HashTableInsert(restraints, 4, rc);
        const int ix[3] = {1, 2, 3}, ig[3] = {1, 1, 1};
        const double c[3] = {2, 4, 6};
        vis_MCaseSetMPCdv(mc, 1, 3, ix, ig, c, 1.0);
        vsy_HashTableInsert(mpcs, 5, mc);
    }
    ~NodeCases()
    {
        vis_LCaseEnd(lc);
        vis_RCaseEnd(rc);
        vis_MCaseEnd(mc);
    }
    NodeCases(const NodeCases&) = delete;
    NodeCases& operator=(const NodeCases&) = delete;
};
} // namespace writercases

#endif
