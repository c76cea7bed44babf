#include "vis_sdrclwt.h"

#include "vis_state.h"
#include "vut_err.h"

#include <string.h>

#include <string>
#include <vector>

namespace vis_sdrclwtimpl
{
struct Last
{
    int nument = 0, parenttype = 0, childtype = 0, datatype = 0;
    vis_RProp* rprop = NULL;
    std::string path;
    std::vector<size_t> start; /* nument + 2 offsets into values */
    std::vector<double> values;
    int writes = 0;
    int failNext = 0;
};

Last& last()
{
    static Last l;
    return l;
}
} // namespace vis_sdrclwtimpl

void vis_SDRCLwtWriteState(vis_SDRCLwt* p, vis_State* state, vis_RProp* rprop, const char* path)
{
    vis_sdrclwtimpl::Last& l = vis_sdrclwtimpl::last();
    l.writes++;
    if (l.failNext)
    {
        p->ierr = l.failNext;
        l.failNext = 0;
        return;
    }
    vis_StateInq(state, &l.nument, &l.parenttype, &l.childtype, &l.datatype);
    l.rprop = rprop;
    l.path = path ? path : "";
    l.values.clear();
    l.start.assign((size_t)l.nument + 2, 0);
    std::vector<double> buf;
    for (int k = 1; k <= l.nument; k++)
    {
        l.start[(size_t)k] = l.values.size();
        int flag = 0, ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataStat(state, 1, &k, &flag);
        if (!flag)
            continue;
        vis_StateDataNum(state, k, &ndat, &nchild, &nsec);
        buf.assign((size_t)(ndat > 0 ? ndat : 0) + 1, 0.0);
        vis_StateDatadv(state, 1, &k, buf.data());
        l.values.insert(l.values.end(), buf.begin(), buf.begin() + (ndat > 0 ? ndat : 0));
    }
    l.start[(size_t)l.nument + 1] = l.values.size();
}

void vis_SDRCLwtLastDef(int* nument, int* parenttype, int* childtype, int* datatype)
{
    const vis_sdrclwtimpl::Last& l = vis_sdrclwtimpl::last();
    *nument = l.nument;
    *parenttype = l.parenttype;
    *childtype = l.childtype;
    *datatype = l.datatype;
}

vis_RProp* vis_SDRCLwtLastRProp(void)
{
    return vis_sdrclwtimpl::last().rprop;
}

void vis_SDRCLwtLastPath(char* path)
{
    const std::string& s = vis_sdrclwtimpl::last().path;
    strncpy(path, s.c_str(), 1023);
    path[1023] = 0;
}

int vis_SDRCLwtWriteCount(void)
{
    return vis_sdrclwtimpl::last().writes;
}

void vis_SDRCLwtLastValues(int id, int* n, double* values)
{
    const vis_sdrclwtimpl::Last& l = vis_sdrclwtimpl::last();
    *n = 0;
    if (id < 1 || id > l.nument)
        return;
    const size_t a = l.start[(size_t)id], b = l.start[(size_t)id + 1];
    *n = (int)(b - a);
    for (size_t i = a; i < b; i++)
        values[i - a] = l.values[i];
}

void vis_SDRCLwtFailNext(int code)
{
    vis_sdrclwtimpl::last().failNext = code;
}
