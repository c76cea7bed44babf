/*
 * Keeps numbered constraints in a hash table, each as one heap record that the case owns and
 * frees. Every definition goes through one common step that checks the input, reuses or replaces
 * the record under that number and raises the maxima; the equation setter then fills in
 * coefficients and right-hand side. Float and double entry points share templates, and storage is
 * double throughout. A refused definition is reported and its code stays in ierr until
 * vis_MCaseError reads it. Begin or Init must come first, and End or Term releases the records.
 */
#include "vis_mcase.h"

#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vis_mcaseimpl
{
void fail(vis_MCase* p, const char* name, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(name, code, text);
}

// Both a and b are passed even when the format has a single %d; snprintf ignores surplus
// arguments, so one helper serves both shapes.
void failInt(vis_MCase* p, const char* name, int code, const char* format, int a, int b = 0)
{
    char text[1024];
    snprintf(text, sizeof(text), format, a, b);
    fail(p, name, code, text);
}

bool indexOk(vis_MCase* p, int index, const char* name)
{
    if (index >= 1)
        return true;
    failInt(p, name, SYS_ERROR_VALUE, "index= %d", index);
    return false;
}

// The first test saves a table search for numbers above the highest one defined. It holds because
// maxmpcindex goes down only where the table is emptied or made anew. NULL means that no such
// constraint exists.
vis_MCaseRecord* lookup(vis_MCase* p, int index)
{
    if (index > p->maxmpcindex)
        return NULL;
    void* v = NULL;
    vsy_HashTableLookup(p->mpcs, index, &v);
    return (vis_MCaseRecord*)v;
}

void endRecord(void* m)
{
    vis_MCase_MPCEnd((vis_MCaseRecord*)m);
}

/* the common step of every definition; NULL when refused */
vis_MCaseRecord* define(vis_MCase* p, int index, int type, int n, const int* ix, const int* ig, const char* name)
{
    if (!indexOk(p, index, name))
        return NULL;
    // All checks run before the stored record is touched, so a refused redefinition leaves the old
    // constraint as it was.
    if (n < 1)
    {
        failInt(p, name, SYS_ERROR_VALUE, "nterms= %d", n);
        return NULL;
    }
    // Tags belong to equations alone; for the other types ig may be NULL and is not read.
    if (type == 1)
        for (int k = 0; k < n; k++)
            if (ig[k] < 1 || ig[k] > 31)
            {
                failInt(p, name, SYS_ERROR_ENUM, "tag= %d", ig[k]);
                return NULL;
            }
    vis_MCaseRecord* m = lookup(p, index);
    // A record is reused when its type matches and its arrays are long enough. nterms doubles as
    // the capacity: once a 5-term equation is redefined with 3 terms, a later 4-term definition
    // allocates a new record.
    if (!m || m->type != type || m->nterms < n)
    {
        vis_MCaseRecord* fresh = vis_MCase_MPCBegin(type, n);
        if (!fresh)
        {
            fail(p, name, SYS_ERROR_MEMORY, "");
            return NULL;
        }
        // The old record goes only after the new one exists, so running out of memory keeps the
        // old constraint.
        if (m)
            vis_MCase_MPCEnd(m);
        m = fresh;
    }
    memcpy(m->ix, ix, (size_t)n * sizeof(int));
    if (type == 1)
        memcpy(m->ig, ig, (size_t)n * sizeof(int));
    m->type = type;
    m->nterms = n;
    if (index > p->maxmpcindex)
        p->maxmpcindex = index;
    if (n > p->maxmpcterms)
        p->maxmpcterms = n;
    // Needed above all after a replacement, when the table still holds the pointer just freed.
    vsy_HashTableInsert(p->mpcs, index, m);
    return m;
}

template <class T>
void setMPC(vis_MCase* p, int index, int n, const int* ix, const int* ig, const T* c, T rhs, const char* name)
{
    vis_MCaseRecord* m = define(p, index, 1, n, ix, ig, name);
    if (!m)
        return;
    // Copied one by one because T may be float while the record stores double.
    for (int k = 0; k < n; k++)
        m->c[k] = c[k];
    m->rhs = rhs;
    if (rhs != 0)
        p->maxrhs++;
}

template <class T> void setRHS(vis_MCase* p, int index, T rhs, const char* name)
{
    // A number below 1 and a number without a constraint give the same error, since a right-hand
    // side needs an existing record.
    vis_MCaseRecord* m = index >= 1 ? lookup(p, index) : NULL;
    if (!m)
    {
        failInt(p, name, SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    // Counts a step from zero to nonzero: 0 to 5 adds one, 5 to 7 adds none, and going back to 0
    // subtracts nothing.
    if (m->rhs == 0.0 && rhs != 0)
        p->maxrhs++;
    m->rhs = rhs;
}

// The caller provides ix, ig and c with room for all terms, a size vis_MCaseNum gives beforehand.
// For an unknown number *n becomes 0 and the other outputs stay untouched; for an index below 1
// nothing is written at all.
template <class T>
void getMPC(vis_MCase* p, int index, int* n, int* ix, int* ig, T* c, T* rhs, const char* name)
{
    if (!indexOk(p, index, name))
        return;
    vis_MCaseRecord* m = lookup(p, index);
    *n = 0;
    if (!m)
        return;
    *n = m->nterms;
    for (int k = 0; k < m->nterms; k++)
    {
        ix[k] = m->ix[k];
        ig[k] = m->ig ? m->ig[k] : 0;
        c[k] = m->c ? (T)m->c[k] : (T)0;
    }
    *rhs = (T)m->rhs;
}
} // namespace vis_mcaseimpl

vis_MCaseRecord* vis_MCase_MPCBegin(int type, int n)
{
    vis_MCaseRecord* m = (vis_MCaseRecord*)vut_mallocMem(sizeof(vis_MCaseRecord));
    if (!m)
    {
        vut_reportError("vis_MCase_MPCBegin", SYS_ERROR_MEMORY, "");
        return NULL;
    }
    // Zeroing first lets vis_MCase_MPCEnd take a half-built record: arrays that were not obtained
    // are NULL and get skipped.
    memset(m, 0, sizeof(*m));
    m->type = type;
    m->nterms = n;
    m->ix = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
    if (type == 1)
    {
        m->ig = (int*)vut_mallocMem((uint64_t)n * sizeof(int));
        m->c = (double*)vut_mallocMem((uint64_t)n * sizeof(double));
    }
    if (!m->ix || (type == 1 && (!m->ig || !m->c)))
    {
        vis_MCase_MPCEnd(m);
        vut_reportError("vis_MCase_MPCBegin", SYS_ERROR_MEMORY, "");
        return NULL;
    }
    return m;
}

void vis_MCase_MPCEnd(vis_MCaseRecord* m)
{
    if (!m)
        return;
    if (m->ix)
        vut_freeMem(m->ix);
    if (m->ig)
        vut_freeMem(m->ig);
    if (m->c)
        vut_freeMem(m->c);
    vut_freeMem(m);
}

// Wipes the struct without freeing anything, so a case already in use must go through
// vis_MCaseTerm first.
void vis_MCaseInit(vis_MCase* p)
{
    if (!p)
    {
        vut_reportError("MCase", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->mpcs = vsy_HashTableBegin();
    if (p->mpcs)
        vsy_HashTableDef(p->mpcs, 0);
}

vis_MCase* vis_MCaseBegin(void)
{
    vis_MCase* p = (vis_MCase*)vut_mallocMem(sizeof(vis_MCase));
    vis_MCaseInit(p);
    return p;
}

// Records are freed before the table because the table holds the pointers to them. Both pointers
// are then cleared, so a second Term finds nothing to free.
void vis_MCaseTerm(vis_MCase* p)
{
    if (p->mpcs)
    {
        vsy_HashTableForEach(p->mpcs, vis_mcaseimpl::endRecord);
        vsy_HashTableEnd(p->mpcs);
    }
    p->mpcs = NULL;
    if (p->name)
        vut_freeMem(p->name);
    p->name = NULL;
}

void vis_MCaseEnd(vis_MCase* p)
{
    if (!p)
        return;
    vis_MCaseTerm(p);
    vut_freeMem(p);
}

// Reading clears the code, so a second call gives 0 unless something failed in between. After
// several failures the last code is the one returned.
int vis_MCaseError(vis_MCase* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vis_MCaseSetMPC(vis_MCase* p, int index, int n, const int* ix, const int* ig, const float* c, float rhs)
{
    vis_mcaseimpl::setMPC(p, index, n, ix, ig, c, rhs, "vis_MCaseSetMPC");
}

void vis_MCaseSetMPCdv(vis_MCase* p, int index, int n, const int* ix, const int* ig, const double* c,
                       double rhs)
{
    vis_mcaseimpl::setMPC(p, index, n, ix, ig, c, rhs, "vis_MCaseSetMPCdv");
}

// ix must hold two nodes. Type 1 is refused here because an equation also needs tags and
// coefficients, which vis_MCaseSetMPC takes.
void vis_MCaseSetCon(vis_MCase* p, int index, int type, const int* ix)
{
    const char* name = "vis_MCaseSetCon";
    if (!vis_mcaseimpl::indexOk(p, index, name))
        return;
    if (type < 2 || type > 5)
    {
        vis_mcaseimpl::failInt(p, name, SYS_ERROR_ENUM, "index= %d, type= %d", index, type);
        return;
    }
    vis_mcaseimpl::define(p, index, type, 2, ix, NULL, name);
}

void vis_MCaseSetRHS(vis_MCase* p, int index, float rhs)
{
    vis_mcaseimpl::setRHS(p, index, rhs, "vis_MCaseSetRHS");
}

void vis_MCaseSetRHSdv(vis_MCase* p, int index, double rhs)
{
    vis_mcaseimpl::setRHS(p, index, rhs, "vis_MCaseSetRHSdv");
}

void vis_MCaseNum(vis_MCase* p, int index, int* n)
{
    if (!vis_mcaseimpl::indexOk(p, index, "vis_MCaseNum"))
        return;
    vis_MCaseRecord* m = vis_mcaseimpl::lookup(p, index);
    *n = m ? m->nterms : 0;
}

void vis_MCaseType(vis_MCase* p, int index, int* type)
{
    if (!vis_mcaseimpl::indexOk(p, index, "vis_MCaseType"))
        return;
    vis_MCaseRecord* m = vis_mcaseimpl::lookup(p, index);
    *type = m ? m->type : 0;
}

void vis_MCaseMPC(vis_MCase* p, int index, int* n, int* ix, int* ig, float* c, float* rhs)
{
    vis_mcaseimpl::getMPC(p, index, n, ix, ig, c, rhs, "vis_MCaseMPC");
}

void vis_MCaseMPCdv(vis_MCase* p, int index, int* n, int* ix, int* ig, double* c, double* rhs)
{
    vis_mcaseimpl::getMPC(p, index, n, ix, ig, c, rhs, "vis_MCaseMPCdv");
}

void vis_MCaseCon(vis_MCase* p, int index, int* type, int* n, int* ix)
{
    if (!vis_mcaseimpl::indexOk(p, index, "vis_MCaseCon"))
        return;
    vis_MCaseRecord* m = vis_mcaseimpl::lookup(p, index);
    *type = 0;
    *n = 0;
    if (!m)
        return;
    *type = m->type;
    *n = m->nterms;
    memcpy(ix, m->ix, (size_t)m->nterms * sizeof(int));
}

// The maxima stay as they are. After deleting constraint 9, the highest one, vis_MCaseAdd still
// numbers from 10.
void vis_MCaseDel(vis_MCase* p, int index)
{
    if (!vis_mcaseimpl::indexOk(p, index, "vis_MCaseDel"))
        return;
    vis_MCaseRecord* m = vis_mcaseimpl::lookup(p, index);
    if (!m)
        return;
    vsy_HashTableRemove(p->mpcs, index);
    vis_MCase_MPCEnd(m);
}

void vis_MCaseMax(vis_MCase* p, int* maxmpcindex, int* maxmpcterms, int* maxrhs)
{
    *maxmpcindex = p->maxmpcindex;
    *maxmpcterms = p->maxmpcterms;
    *maxrhs = p->maxrhs;
}

void vis_MCaseExist(vis_MCase* p, int* flag)
{
    *flag = p->maxmpcindex > 0 ? 1 : 0;
}

void vis_MCaseClear(vis_MCase* p)
{
    vsy_HashTableForEach(p->mpcs, vis_mcaseimpl::endRecord);
    vsy_HashTableClear(p->mpcs);
    p->maxmpcindex = 0;
    p->maxmpcterms = 0;
    p->maxrhs = 0;
}

// Appends copies behind the highest own number, in table order, so the numbers used in src are not
// kept. With maxmpcindex 10 and src holding constraints 3 and 7, the copies become 11 and 12. src
// keeps its own records.
void vis_MCaseAdd(vis_MCase* p, vis_MCase* src)
{
    // Adding a case to itself would insert into the table that the loop is walking.
    if (p == src)
    {
        vis_mcaseimpl::fail(p, "vis_MCaseAdd", SYS_ERROR_OPERATION, "Cannot add to itself");
        return;
    }
    const int base = p->maxmpcindex;
    int next = base;
    vsy_HashTableInitIter(src->mpcs);
    for (;;)
    {
        int key = 0;
        // Reset in each round, because a v that is still NULL after the call marks the end of the
        // walk.
        void* v = NULL;
        vsy_HashTableNextIter(src->mpcs, &key, &v);
        if (!v)
            break;
        const vis_MCaseRecord* m = (const vis_MCaseRecord*)v;
        next++;
        if (m->type == 1)
            vis_MCaseSetMPCdv(p, next, m->nterms, m->ix, m->ig, m->c, m->rhs);
        else
            vis_MCaseSetCon(p, next, m->type, m->ix);
    }
}

void vis_MCaseSetId(vis_MCase* p, int id)
{
    p->mpid = id;
}

void vis_MCaseGetId(vis_MCase* p, int* id)
{
    *id = p->mpid;
}

// The buffer is allocated with the first name and reused for later ones. Names are cut to 80
// characters; strncpy writes no terminator for a name that long, hence the explicit zero in the
// last place.
void vis_MCaseSetName(vis_MCase* p, const char* name)
{
    if (!p->name)
    {
        p->name = (char*)vut_mallocMem(81);
        if (!p->name)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    strncpy(p->name, name, 80);
    p->name[80] = 0;
}

// name needs room for 81 characters; a case without a name gives an empty string.
void vis_MCaseGetName(vis_MCase* p, char* name)
{
    strcpy(name, p->name ? p->name : "");
}

void vis_MCasePrint(vis_MCase* p)
{
    FILE* out = vut_getErrorFile();
    fprintf(out, "\n MCase Object:\n");
    fprintf(out, " ierr        = %d\n", p->ierr);
    fprintf(out, " maxmpcindex = %d\n", p->maxmpcindex);
    fprintf(out, " maxmpcterms = %d\n", p->maxmpcterms);
    fprintf(out, " maxrhs      = %d\n", p->maxrhs);
    fprintf(out, " mpid        = %d\n", p->mpid);
    if (p->name)
        fprintf(out, " name     = %s\n", p->name);
    else
        fprintf(out, " name     = NULL\n");
    vsy_HashTableInitIter(p->mpcs);
    for (;;)
    {
        int key = 0;
        void* v = NULL;
        vsy_HashTableNextIter(p->mpcs, &key, &v);
        if (!v)
            break;
        const vis_MCaseRecord* m = (const vis_MCaseRecord*)v;
        // The branch also guards the arrays: ig and c are allocated for type 1 alone.
        if (m->type == 1)
        {
            fprintf(out, "index= %d, nterms= %d, rhs= %f\n", key, m->nterms, m->rhs);
            for (int k = 0; k < m->nterms; k++)
                fprintf(out, " term= %d, ix= %d, ig= %d, c= %f\n", k + 1, m->ix[k], m->ig[k], m->c[k]);
        }
        else
        {
            fprintf(out, "index= %d, type= %d, nterms= %d\n", key, m->type, m->nterms);
            for (int k = 0; k < m->nterms; k++)
                fprintf(out, " node= %d, ix= %d\n", k + 1, m->ix[k]);
        }
    }
}
