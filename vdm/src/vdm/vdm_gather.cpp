/*
 * Helpers that compare, look up and copy id lists, integer lists and element data into arrays the
 * caller has already sized. The two dictionary helpers share one convention: m above 0 selects
 * entries and fills offsets, otherwise the first count entries are copied and offsets is not
 * touched. A key that is not found leaves the output arrays as they were.
 */
#include "vdm_gather.h"

#include "vdm_nametab.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <stddef.h>

#include <vector>

// Compares before refilling, so an unchanged list is not redefined. Held ids 5, 7 against new ids
// 5, 9 stop at i = 2 and cause a refill; two empty lists count as equal. A null list also returns
// 0.
int vdm_IdTranAssign(vis_IdTran* idtran, int count, const int* ids)
{
    if (!idtran)
        return 0;
    int c = 0;
    vis_IdTranInq(idtran, &c);
    if (c == count)
    {
        int i = 1;
        for (; i <= c; i++)
        {
            int id = 0;
            vis_IdTranGetId(idtran, i, &id);
            if (id != ids[i - 1])
                break;
        }
        // The counter passes c only when no id differed.
        if (i > c)
            return 1;
    }
    vis_IdTranDef(idtran, count > 0 ? count : 0);
    for (int i = 1; i <= count; i++)
        vis_IdTranSetId(idtran, i, ids[i - 1]);
    return 0;
}

void vdm_PositionsInit(int64_t* positions, int n)
{
    for (int i = 0; i < n; i++)
        positions[i] = -1;
    // The array needs n + 1 entries: n = 3 gives -1, -1, -1, 0.
    positions[n > 0 ? n : 0] = 0;
}

void vdm_IdTranDictGetIds(vsy_Dictionary* dict, const char* key, int count, int m,
                          const int* index, int* buffer, int64_t* offsets)
{
    void* v = NULL;
    if (dict)
        vsy_DictionaryLookup(dict, key, &v);
    vis_IdTran* idtran = (vis_IdTran*)v;
    if (!idtran)
        return;
    // Values in index count from 1, as the i + 1 of the full copy shows. Each index yields one id,
    // so the offsets are simply 0 to m.
    if (m > 0)
    {
        for (int i = 0; i < m; i++)
        {
            vis_IdTranGetId(idtran, index[i], &buffer[i]);
            offsets[i] = i;
        }
        offsets[m] = m;
        return;
    }
    for (int i = 0; i < count; i++)
        vis_IdTranGetId(idtran, i + 1, &buffer[i]);
}

int vdm_CVectDictGetValues(vsy_Dictionary* dict, const char* key, int count, int m,
                           const int* entries, int* buffer, int64_t* offsets)
{
    void* v = NULL;
    if (dict)
        vsy_DictionaryLookup(dict, key, &v);
    vsy_CVect* cvect = (vsy_CVect*)v;
    if (!cvect)
        return 0;
    // Running end of the packed values: selected lists of length 2, 0 and 3 give offsets 0, 2, 2,
    // 5, so an empty list shows as two equal offsets.
    int64_t p = 0;
    int n = m > 0 ? m : count;
    for (int i = 0; i < n; i++)
    {
        int entry = m > 0 ? entries[i] : i + 1;
        int len = 0;
        vsy_CVectNum(cvect, entry, &len);
        if (m > 0)
            offsets[i] = p;
        if (len > 0)
            vsy_CVectGetN(cvect, entry, len, buffer + p);
        p += len > 0 ? len : 0;
    }
    if (m > 0)
    {
        offsets[m] = p;
        return m;
    }
    return 0;
}

void vdm_ElemDatHashData(vsy_HashTable* table, int key, int dbl, float* fbuf, double* dbuf)
{
    void* v = NULL;
    if (table)
        vsy_HashTableLookup(table, key, &v);
    vis_ElemDat* ed = (vis_ElemDat*)v;
    if (!ed)
        return;
    int n = 0, parent = 0, child = 0, datatype = 0;
    vis_ElemDatInq(ed, &n, &parent, &child, &datatype);
    int c = vdm_DataTypeNumValues(datatype);
    void* gfv = NULL;
    vis_ElemDatGetObject(ed, 2070, &gfv);
    vis_GridFun* gf = (vis_GridFun*)gfv;
    // With child 1 the step per element depends on its node count, which only the grid function
    // supplies.
    if (child == 1 && !gf)
        return;
    int64_t p = 0;
    for (int i = 1; i <= n; i++)
    {
        if (dbl)
            vis_ElemDatDatadv(ed, i, 0, dbuf + p);
        else
            vis_ElemDatData(ed, i, 0, fbuf + p);
        int nix = 1;
        if (child == 1)
            vis_GridFunNumElemNode(gf, i, &nix);
        // Six values on an 8-node element advance p by 48 when child is 1, and by 6 otherwise.
        p += (int64_t)c * nix;
    }
}
