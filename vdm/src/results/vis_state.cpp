#include "vis_state.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vis_stateimpl
{
void release(void* p)
{
    if (p)
        vut_freeMem(p);
}

bool indicesOk(vis_State* s, int n, const int* ix, const char* name)
{
    char msg[64];
    for (int i = 0; i < n; i++)
    {
        if (ix[i] < 1 || ix[i] > s->nument)
        {
            snprintf(msg, sizeof msg, "ix[%d]= %d", i, ix[i]);
            s->ierr = SYS_ERROR_VALUE;
            vut_reportError(name, SYS_ERROR_VALUE, msg);
            return false;
        }
    }
    return true;
}
} // namespace vis_stateimpl

vis_State* vis_StateBegin(void)
{
    vis_State* s = (vis_State*)vut_mallocMem(sizeof(vis_State));
    vis_StateInit(s);
    return s;
}

void vis_StateInit(vis_State* s)
{
    if (!s)
    {
        vut_reportError("State", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(s, 0, sizeof *s);
}

void vis_StateTerm(vis_State* s)
{
    vis_stateimpl::release(s->d);
    s->d = NULL;
    s->nument = 0;
}

void vis_StateEnd(vis_State* s)
{
    if (!s)
        return;
    vis_StateTerm(s);
    vis_stateimpl::release(s);
}

int vis_StateError(vis_State* s)
{
    int e = s->ierr;
    s->ierr = 0;
    return e;
}

void vis_StateDef(vis_State* s, int nument, int parent, int child, int datatype)
{
    if (nument < 0)
    {
        char msg[40];
        snprintf(msg, sizeof msg, "nument= %d", nument);
        s->ierr = SYS_ERROR_VALUE;
        vut_reportError("vis_StateDef", SYS_ERROR_VALUE, msg);
        return;
    }
    vis_StateTerm(s);
    double* d = (double*)vut_mallocMem(3 * sizeof(double) * ((uint64_t)nument + 1));
    if (!d)
    {
        s->ierr = SYS_ERROR_MEMORY;
        vut_reportError("vis_StateDef", SYS_ERROR_MEMORY, "Malloc data");
        return;
    }
    memset(d, 0, 3 * sizeof(double) * ((size_t)nument + 1));
    s->d = d;
    s->nument = nument;
    s->parent = parent;
    s->child = child;
    s->datatype = datatype;
}

void vis_StateSetData(vis_State* s, int n, const int* ix, float (*x)[3])
{
    if (!vis_stateimpl::indicesOk(s, n, ix, "vis_StateSetData"))
        return;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            s->d[3 * ix[i] + j] = x[i][j];
}

void vis_StateSetDatadv(vis_State* s, int n, const int* ix, double (*x)[3])
{
    if (!vis_stateimpl::indicesOk(s, n, ix, "vis_StateSetDatadv"))
        return;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            s->d[3 * ix[i] + j] = x[i][j];
}

void vis_StateData(vis_State* s, int n, const int* ix, float (*x)[3])
{
    if (!vis_stateimpl::indicesOk(s, n, ix, "vis_StateData"))
        return;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            x[i][j] = (float)s->d[3 * ix[i] + j];
}

void vis_StateDatadv(vis_State* s, int n, const int* ix, double (*x)[3])
{
    if (!vis_stateimpl::indicesOk(s, n, ix, "vis_StateDatadv"))
        return;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < 3; j++)
            x[i][j] = s->d[3 * ix[i] + j];
}
