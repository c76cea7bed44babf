/* What the index-walking model writers share (vis_fwtmodel.h). */
#include "vis_fwtmodel.h"

#include "vis_connect.h"
#include "vis_fwtframe.h"
#include "vis_gridfun.h"
#include "vis_model.h"
#include "vis_rprop.h"
#include "vis_userids.h"

#include <time.h>

void vis_FwtEntityNumbers(vis_ModelWriter* w, int enttype, int n, int* ids)
{
    // The array is both input and output: it starts as indices 1 to n, and the query replaces them
    // with the numbers to write.
    for (int i = 0; i < n; i++)
        ids[i] = i + 1;
    if (enttype == 1)
        vis_GridFunNodeUserIds(w->gridfun, w->nodeflag, n, ids, ids);
    else
        vis_GridFunElemUserIds(w->gridfun, w->elemflag, n, ids, ids);
}

void vis_FwtEntityKinds(vis_ModelWriter* w, int enttype, int n, int* kinds)
{
    if (w->connect)
    {
        // These calls take no count and fill an entry for each entity of the mesh, so kinds must
        // be sized by the mesh's own counts, as take does.
        if (enttype == 1)
            vis_ConnectNodeAssocArray(w->connect, 0, kinds);
        else
            vis_ConnectElemAssocArray(w->connect, 0, kinds);
        return;
    }
    std::vector<int> ix((size_t)n);
    for (int i = 0; i < n; i++)
        ix[(size_t)i] = i + 1;
    if (enttype == 1)
        vis_GridFunNodeAssoc(w->gridfun, 0, n, ix.data(), kinds);
    else
        vis_GridFunElemAssoc(w->gridfun, 0, n, ix.data(), kinds);
}

vsy_HashTable* vis_FwtTable(vis_Model* m, int type)
{
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, type, &h);
    return h;
}

void* vis_FwtLookup(vsy_HashTable* h, int key)
{
    // Stays NULL for a missing table, so callers need only one test.
    void* v = NULL;
    if (h)
        vsy_HashTableLookup(h, key, &v);
    return v;
}

int vis_FwtCount(vsy_HashTable* h)
{
    int n = 0;
    if (h)
        vsy_HashTableCount(h, &n);
    return n;
}

std::string vis_FwtSetName(vis_IdTran* t)
{
    if (!t)
        return std::string();
    char name[1024] = {0};
    vis_IdTranGetName(t, name);
    name[sizeof name - 1] = 0;
    vis_FwtDropControl(name);
    return name;
}

std::string vis_FwtRequestText(vis_RProp* r, int type, const std::string& fallback)
{
    int flag = 0;
    vis_RPropValueFlag(r, type, &flag);
    // The fallback is returned as given; only text from the request has its control characters
    // dropped.
    if (!flag)
        return fallback;
    char text[128] = {0};
    vis_RPropValueString(r, type, text);
    text[sizeof text - 1] = 0;
    vis_FwtDropControl(text);
    return text;
}

// Both buffers must hold 32 bytes. The date looks like 05-Mar-24, the clock like 14:07:09.
void vis_FwtNow(char* date, char* clock)
{
    time_t now = time(NULL);
    struct tm tmv;
    localtime_r(&now, &tmv);
    strftime(date, 32, "%d-%b-%y", &tmv);
    strftime(clock, 32, "%H:%M:%S", &tmv);
}

// Call it after vis_FwtOpen has succeeded, since the file, the Connect and the counts are taken
// from the writer.
void vis_FwtModel::take(vis_ModelWriter* writer)
{
    p = writer;
    f = writer->file;
    c = writer->connect;
    /* the counts of the mesh, or of the grid function when the model has
       none: its cases still name nodes and elements */
    nnode = p->numnp;
    nelem = p->numel;
    if (c)
    {
        vis_ConnectNumber(c, 1, &nnode);
        vis_ConnectNumber(c, 4, &nelem);
    }
    /* all numbers at once: a million nodes are not a million queries */
    nid.assign((size_t)nnode + 1, 0);
    eid.assign((size_t)nelem + 1, 0);
    live.assign((size_t)nnode + 1, 0);
    ekind.assign((size_t)nelem + 1, 0);
    if (nnode > 0)
    {
        vis_FwtEntityNumbers(p, 1, nnode, nid.data() + 1);
        vis_FwtEntityKinds(p, 1, nnode, live.data() + 1);
    }
    if (nelem > 0)
    {
        vis_FwtEntityNumbers(p, 4, nelem, eid.data() + 1);
        vis_FwtEntityKinds(p, 4, nelem, ekind.data() + 1);
    }
}
