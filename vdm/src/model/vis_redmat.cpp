/*
 * Stores the values of a reduced matrix and returns them by row and column, by storage position or
 * in print. Work starts with vis_RedMatDef, then an optional complex mode and row sizes, then the
 * sets and reads. Vector and diagonal arrays exist as soon as Def succeeds; symmetric and full
 * ones wait for the first set, so that row sizes can still arrive. Accesses by i and j are range
 * checked and turned into one array position, which put and take map to real and imaginary parts.
 * Failures leave a code in ierr until vis_RedMatError reads it.
 */
#include "vis_redmat.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vis_redmatimpl
{
// Keeps only the latest code, since a second failure overwrites ierr. Messages longer than 255
// characters are cut by vsnprintf.
void fail(vis_RedMat* p, const char* name, int code, const char* format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof(text), format, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(name, code, text);
}

void freeArr(void* q)
{
    if (q)
        vut_freeMem(q);
}

// Takes the matrix back to the state before any layout. ndofs, type, prec and the complex mode
// stay, so a caller that wants the matrix undefined must also set ndofs to 0.
void freeStorage(vis_RedMat* p)
{
    freeArr(p->rowoff);
    freeArr(p->cols);
    freeArr(p->eids);
    freeArr(p->dofs);
    freeArr(p->dr);
    freeArr(p->di);
    freeArr(p->fr);
    freeArr(p->fi);
    freeArr(p->rowfill);
    p->rowoff = NULL;
    p->cols = NULL;
    p->eids = NULL;
    p->dofs = NULL;
    p->dr = p->di = NULL;
    p->fr = p->fi = NULL;
    p->rowfill = NULL;
    p->nvals = 0;
    p->laidout = 0;
    // Rows count from 1, so 0 matches no row and the shortcut in findPos stays off until a search
    // has succeeded.
    p->lastrow = 0;
    p->lastpos = 0;
}

// The zeros matter to the readers: slots that were never set have to read as 0. Returns NULL when
// the allocation fails.
void* zeroed(uint64_t n, uint64_t size)
{
    void* q = vut_mallocMem(n * size);
    if (q)
        memset(q, 0, (size_t)(n * size));
    return q;
}

bool wantsImag(const vis_RedMat* p)
{
    return p->complexmode == 3 || p->complexmode == 5;
}

/* the value arrays of the precision for nvals entries */
bool allocValues(vis_RedMat* p, const char* name)
{
    // Arrays that already exist are kept, so a call after a change of complex mode adds the
    // imaginary array without losing the real values. The real array is made in every mode, even
    // when only imaginary values are set.
    uint64_t n = (uint64_t)p->nvals;
    bool imag = wantsImag(p);
    if (p->prec == 2)
    {
        if (!p->fr)
            p->fr = (float*)zeroed(n, sizeof(float));
        if (imag && !p->fi)
            p->fi = (float*)zeroed(n, sizeof(float));
        // An array that was obtained stays in p, where a retry reuses it and freeStorage releases
        // it.
        if (!p->fr || (imag && !p->fi))
        {
            fail(p, name, SYS_ERROR_MEMORY, "n= %d", p->ndofs);
            return false;
        }
    }
    else
    {
        if (!p->dr)
            p->dr = (double*)zeroed(n, sizeof(double));
        if (imag && !p->di)
            p->di = (double*)zeroed(n, sizeof(double));
        if (!p->dr || (imag && !p->di))
        {
            fail(p, name, SYS_ERROR_MEMORY, "n= %d", p->ndofs);
            return false;
        }
    }
    return true;
}

// rowoff appears with the first accepted row size, so that one call moves a symmetric matrix from
// the dense upper triangle to the lower triangle by rows.
bool sparse(const vis_RedMat* p)
{
    return p->type == 7 && p->rowoff;
}

// Every access by i and j comes through here first; the position code below does no range checks
// of its own.
bool indexOk(vis_RedMat* p, int i, int j, const char* name)
{
    if (p->ndofs == 0)
    {
        fail(p, name, SYS_ERROR_OPERATION, "vis_RedMatDef not called");
        return false;
    }
    int n = p->ndofs;
    bool ok;
    switch (p->type)
    {
    case 1:
        ok = i == 1 && j >= 1 && j <= n;
        break;
    case 6:
        ok = i == j && i >= 1 && i <= n;
        break;
    case 7:
        // The two symmetric forms accept opposite triangles. Entry (3,1) is valid only with row
        // sizes and (1,3) only without; the diagonal is valid in both.
        ok = sparse(p) ? (j >= 1 && j <= i && i <= n) : (i >= 1 && i <= j && j <= n);
        break;
    default:
        ok = i >= 1 && i <= n && j >= 1 && j <= n;
        break;
    }
    if (!ok)
        fail(p, name, SYS_ERROR_VALUE, "i= %d, j= %d", i, j);
    return ok;
}

// Maps 1-based i and j to a 0-based position. With n = 3, entry (2,3) is at 2*3/2 + 1 = 4 in the
// symmetric form and at 3*2 + 1 = 7 in the full one.
int64_t densePos(const vis_RedMat* p, int i, int j)
{
    switch (p->type)
    {
    case 1:
    case 6:
        return j - 1;
    case 7:
        // The cast comes before the product, which would no longer fit a 32-bit int from j = 46342
        // on.
        return (int64_t)(j - 1) * j / 2 + i - 1;
    default:
        return (int64_t)p->ndofs * (j - 1) + i - 1;
    }
}

/* 1 laid out, 0 nothing to lay out yet, -1 failed */
int layout(vis_RedMat* p, const char* name)
{
    if (p->laidout)
        return 1;
    int n = p->ndofs;
    if (sparse(p))
    {
        // A running sum turns sizes into offsets in place. Sizes 1, 2, 1 in slots 1 to 3 become 0,
        // 1, 3, 4 in slots 0 to 3, so row 2 owns positions 1 and 2 and nvals is 4.
        int64_t sum = 0;
        int64_t* off = p->rowoff;
        for (int i = 1; i <= n; i++)
        {
            sum += off[i];
            off[i] = sum;
        }
        off[0] = 0;
        /* the sizes are offsets now, whether or not values follow */
        p->laidout = -1;
        p->nvals = sum;
        // Every row has size 0. laidout stays at -1, and setData then refuses any entry for lack
        // of room.
        if (sum == 0)
            return 0;
        p->cols = (int*)zeroed((uint64_t)sum, sizeof(int));
        if (!p->cols)
        {
            fail(p, name, SYS_ERROR_MEMORY, "n= %d", n);
            return -1;
        }
    }
    else if (p->nvals == 0)
        p->nvals = p->type == 7 ? (int64_t)n * (n + 1) / 2 : (int64_t)n * n;
    // When this fails for dense storage, laidout is still 0 and the next set runs the layout again
    // with nvals already known.
    if (!allocValues(p, name))
        return -1;
    p->laidout = 1;
    return 1;
}

/* sizes become offsets once; a retried layout must not sum them again */
int ensureLayout(vis_RedMat* p, const char* name)
{
    if (p->laidout == 1)
        return 1;
    // Here the offsets are final but the values are not in place. Missing value arrays are tried
    // again on each call; a missing cols array is not.
    if (p->laidout == -1)
    {
        if (p->nvals == 0)
            return 0;
        if (!p->cols)
            return -1;
        if (!allocValues(p, name))
            return -1;
        p->laidout = 1;
        return 1;
    }
    return layout(p, name);
}

/* position of a stored entry, -1 when not stored */
int64_t findPos(vis_RedMat* p, int i, int j)
{
    if (!sparse(p))
        return densePos(p, i, j);
    // The range ends at the filled entries, not at the declared size. Unfilled cols slots hold 0
    // and would break the ascending order that the binary search needs.
    int64_t lo = p->rowoff[i - 1], hi = p->rowoff[i - 1] + p->rowfill[i - 1];
    // Reading a row from left to right hits the entry just after the last one found and skips the
    // search. The bounds are tested before cols is read, so the step cannot leave the filled part
    // of the row.
    if (p->lastrow == i && p->lastpos + 1 < hi && p->lastpos + 1 >= lo && p->cols[p->lastpos + 1] == j)
    {
        p->lastpos++;
        return p->lastpos;
    }
    int64_t a = lo, b = hi - 1;
    while (a <= b)
    {
        int64_t m = a + (b - a) / 2;
        if (p->cols[m] == j)
        {
            p->lastrow = i;
            p->lastpos = m;
            return m;
        }
        if (p->cols[m] < j)
            a = m + 1;
        else
            b = m - 1;
    }
    return -1;
}

// Mode 1 takes v[0] as real, mode 3 takes v[0] as imaginary and mode 5 takes both from v[0] and
// v[1]. Only the parts of the current mode are written: on a dense entry, 2 set in mode 1 and then
// 5 set in mode 3 read back as 2 and 5 in mode 5.
void put(vis_RedMat* p, int64_t pos, const double* v)
{
    int m = p->complexmode;
    double re = 0, im = 0;
    bool setRe = m == 1 || m == 5, setIm = m == 3 || m == 5;
    if (m == 1 || m == 5)
        re = v[0];
    if (m == 3)
        im = v[0];
    if (m == 5)
        im = v[1];
    if (p->prec == 2)
    {
        if (setRe && p->fr)
            p->fr[pos] = (float)re;
        if (setIm && p->fi)
            p->fi[pos] = (float)im;
    }
    else
    {
        if (setRe && p->dr)
            p->dr[pos] = re;
        if (setIm && p->di)
            p->di[pos] = im;
    }
}

// The inverse of put. A negative pos, meaning not stored, and an absent array both read as 0. Mode
// 5 writes two values to v, other modes one.
void take(const vis_RedMat* p, int64_t pos, double* v)
{
    double re = 0, im = 0;
    if (pos >= 0)
    {
        if (p->prec == 2)
        {
            re = p->fr ? p->fr[pos] : 0;
            im = p->fi ? p->fi[pos] : 0;
        }
        else
        {
            re = p->dr ? p->dr[pos] : 0;
            im = p->di ? p->di[pos] : 0;
        }
    }
    switch (p->complexmode)
    {
    case 3:
        v[0] = im;
        break;
    case 5:
        v[0] = re;
        v[1] = im;
        break;
    default:
        v[0] = p->complexmode == 1 ? re : 0;
        break;
    }
}

void setData(vis_RedMat* p, int i, int j, const double* v, const char* name)
{
    if (!indexOk(p, i, j, name))
        return;
    // Vector and diagonal arrays were made by vis_RedMatDef, so only these types may still need a
    // layout.
    if (p->type == 7 || p->type == 8)
    {
        if (ensureLayout(p, name) < 0)
            return;
    }
    int64_t pos;
    if (sparse(p))
    {
        int fill = p->rowfill[i - 1];
        int64_t start = p->rowoff[i - 1];
        // With offsets 0, 1, 3, 4, row 2 starts at 1 and is full at two entries, as 1 + 2 reaches
        // 3. The laidout test also stops the case where all sizes are 0 and no arrays exist.
        if (p->laidout != 1 || start + fill >= p->rowoff[i])
        {
            fail(p, name, SYS_ERROR_OPERATION, "size for row= %d exceeded", i);
            return;
        }
        /* reads search a row as a sorted list */
        if (fill > 0 && j <= p->cols[start + fill - 1])
        {
            fail(p, name, SYS_ERROR_VALUE, "i= %d, j= %d", i, j);
            return;
        }
        pos = start + fill;
        p->cols[pos] = j;
        p->rowfill[i - 1]++;
    }
    else
        pos = densePos(p, i, j);
    put(p, pos, v);
}

// A valid index that holds no value gives 0 without an error, also before the first set. A bad
// index leaves v untouched.
void getData(vis_RedMat* p, int i, int j, double* v, const char* name)
{
    if (!indexOk(p, i, j, name))
        return;
    int64_t pos = -1;
    // Before the layout rowoff still holds sizes, so findPos must not run on it.
    bool stored = p->type == 1 || p->type == 6 || p->laidout == 1;
    if (stored)
        pos = findPos(p, i, j);
    take(p, pos, v);
}

int per(const vis_RedMat* p)
{
    return p->cstore == 2 ? 2 : 1;
}

// Reads by storage position, counted from 1. In a dense symmetric matrix with n = 3, k = 5 is
// position 4, entry (2,3). In a matrix with row sizes, slots that are declared but not filled
// count as well and read as 0.
bool ith(vis_RedMat* p, int64_t k, double* v, const char* name, const char* none)
{
    if (p->nvals == 0 || (!p->dr && !p->fr))
    {
        fail(p, name, SYS_ERROR_OPERATION, "%s", none);
        return false;
    }
    if (k < 1 || k > p->nvals)
    {
        fail(p, name, SYS_ERROR_VALUE, "i= %lld", (long long)k);
        return false;
    }
    v[0] = 0;
    if (p->cstore == 2)
        v[1] = 0;
    take(p, k - 1, v);
    return true;
}
} // namespace vis_redmatimpl

// Overwrites the struct without freeing anything, so a matrix in use needs vis_RedMatTerm first.
void vis_RedMatInit(vis_RedMat* p)
{
    if (!p)
    {
        vut_reportError("RedMat", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->prec = 4;
    p->complexmode = 1;
    p->type = 6;
    p->cstore = 1;
}

// A failed allocation is reported by vis_RedMatInit, and the caller gets NULL.
vis_RedMat* vis_RedMatBegin(void)
{
    vis_RedMat* p = (vis_RedMat*)vut_mallocMem(sizeof(vis_RedMat));
    vis_RedMatInit(p);
    return p;
}

// Frees the arrays but not the struct, which suits a vis_RedMat held in the caller's own memory.
// One from vis_RedMatBegin goes to vis_RedMatEnd.
void vis_RedMatTerm(vis_RedMat* p)
{
    vis_redmatimpl::freeStorage(p);
}

void vis_RedMatEnd(vis_RedMat* p)
{
    if (!p)
        return;
    vis_RedMatTerm(p);
    vut_freeMem(p);
}

// Reading the code clears it, so a second call returns 0 unless something failed in between.
int vis_RedMatError(vis_RedMat* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// A valid precision discards all values and the definition, even when it equals the current one,
// so it belongs before vis_RedMatDef. A bad one changes nothing but ierr.
void vis_RedMatPre(vis_RedMat* p, int prec)
{
    if (prec != 2 && prec != 4)
    {
        vis_redmatimpl::fail(p, "vis_RedMatPre", SYS_ERROR_VALUE, "prec= %d", prec);
        return;
    }
    vis_redmatimpl::freeStorage(p);
    p->ndofs = 0;
    p->prec = prec;
}

void vis_RedMatGetPre(vis_RedMat* p, int* prec)
{
    *prec = p->prec;
}

// Starts over: old contents are dropped and the mode returns to real, so vis_RedMatSetComplexMode
// and the row sizes must follow this call. Arguments are checked first, and a refused call keeps
// the old matrix.
void vis_RedMatDef(vis_RedMat* p, int ndofs, int type)
{
    using namespace vis_redmatimpl;
    const char* fn = "vis_RedMatDef";
    if (ndofs < 1)
    {
        fail(p, fn, SYS_ERROR_VALUE, "ndofs= %d", ndofs);
        return;
    }
    if (type != 1 && type != 6 && type != 7 && type != 8)
    {
        fail(p, fn, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    freeStorage(p);
    p->complexmode = 1;
    p->cstore = 1;
    p->imagflag = 0;
    p->ndofs = ndofs;
    p->type = type;
    p->eids = (int*)zeroed((uint64_t)ndofs, sizeof(int));
    p->dofs = (int*)zeroed((uint64_t)ndofs, sizeof(int));
    // Setting ndofs back to 0 makes later accesses by index fail as undefined instead of reaching
    // missing arrays.
    if (!p->eids || !p->dofs)
    {
        freeStorage(p);
        p->ndofs = 0;
        fail(p, fn, SYS_ERROR_MEMORY, "ndofs= %d", ndofs);
        return;
    }
    if (type == 1 || type == 6)
    {
        p->nvals = ndofs;
        if (!allocValues(p, fn))
        {
            freeStorage(p);
            p->ndofs = 0;
        }
    }
}

void vis_RedMatInq(vis_RedMat* p, int* ndofs, int* type)
{
    *ndofs = p->ndofs;
    *type = p->type;
}

// Values already stored are kept. imagflag, once raised, survives a return to mode 1 and is
// cleared by the next vis_RedMatDef.
void vis_RedMatSetComplexMode(vis_RedMat* p, int mode)
{
    using namespace vis_redmatimpl;
    if (mode == 6)
    {
        fail(p, "vis_RedMatSetComplexMode", SYS_ERROR_ENUM, "complexmode= %d", mode);
        return;
    }
    p->complexmode = mode;
    if (mode == 3 || mode == 5)
    {
        p->imagflag = 1;
        // The imaginary array can be made now only if its length is settled. Otherwise the layout
        // makes it later from the mode then in force.
        bool known = (p->type == 1 || p->type == 6) ? p->nvals > 0 : p->laidout == 1;
        if (known)
            allocValues(p, "vis_RedMatSetComplexMode");
    }
    p->cstore = mode == 5 ? 2 : 1;
}

void vis_RedMatGetComplexMode(vis_RedMat* p, int* mode)
{
    *mode = p->complexmode;
}

void vis_RedMatGetComplexFlag(vis_RedMat* p, int* flag)
{
    *flag = p->imagflag;
}

void vis_RedMatSetDof(vis_RedMat* p, int dof, int eid, int code)
{
    // The eids test covers a matrix whose arrays were released while ndofs kept its value.
    if (dof < 1 || dof > p->ndofs || !p->eids)
    {
        vis_redmatimpl::fail(p, "vis_RedMatSetDof", SYS_ERROR_VALUE, "dof= %d", dof);
        return;
    }
    p->eids[dof - 1] = eid;
    p->dofs[dof - 1] = code;
}

void vis_RedMatDof(vis_RedMat* p, int dof, int* eid, int* code)
{
    const char* fn = "vis_RedMatDof";
    if (p->nvals == 0 || !p->eids)
    {
        vis_redmatimpl::fail(p, fn, SYS_ERROR_OPERATION, "vis_RedMatDef not called");
        return;
    }
    if (dof < 1 || dof > p->ndofs)
    {
        vis_redmatimpl::fail(p, fn, SYS_ERROR_VALUE, "dof= %d", dof);
        return;
    }
    *eid = p->eids[dof - 1];
    *code = p->dofs[dof - 1];
}

// Has to come after vis_RedMatDef and before the first set. Row i of the lower triangle has i
// columns, so for a symmetric matrix row 2 takes a size of 0 to 2.
void vis_RedMatSetDataSize(vis_RedMat* p, int i, int size)
{
    using namespace vis_redmatimpl;
    const char* fn = "vis_RedMatSetDataSize";
    int n = p->ndofs;
    if (i < 1 || i > n)
    {
        fail(p, fn, SYS_ERROR_VALUE, "i= %d", i);
        return;
    }
    if (p->type == 8)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Only supported for MATRIX");
        return;
    }
    if (p->type == 7 && (size > i || size < 0))
    {
        fail(p, fn, SYS_ERROR_OPERATION, "i= %d, size= %d", i, size);
        return;
    }
    if (size < 0)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "size= %d", size);
        return;
    }
    if (size > n)
    {
        fail(p, fn, SYS_ERROR_VALUE, "size= %d", size);
        return;
    }
    // After the layout these slots hold offsets, and writing a size over one would shift the rows.
    if (p->laidout)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "SetData already called");
        return;
    }
    if (!p->rowoff)
    {
        p->rowoff = (int64_t*)zeroed((uint64_t)n + 1, sizeof(int64_t));
        p->rowfill = (int*)zeroed((uint64_t)n, sizeof(int));
        if (!p->rowoff || !p->rowfill)
        {
            freeArr(p->rowoff);
            freeArr(p->rowfill);
            p->rowoff = NULL;
            p->rowfill = NULL;
            fail(p, fn, SYS_ERROR_MEMORY, "n= %d", n);
            return;
        }
        // Rows that are given no size default to the full triangle. With n = 3 and only row 3 set
        // to 1, the sizes are 1, 2, 1.
        if (p->type == 7)
            for (int r = 1; r <= n; r++)
                p->rowoff[r] = r;
    }
    p->rowoff[i] = size;
}

void vis_RedMatGetDataSize(vis_RedMat* p, int i, int* size)
{
    using namespace vis_redmatimpl;
    const char* fn = "vis_RedMatGetDataSize";
    if (p->type != 7 && p->type != 8)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Only supported for MATRIX");
        return;
    }
    if (i < 1 || i > p->ndofs)
    {
        fail(p, fn, SYS_ERROR_VALUE, "i= %d", i);
        return;
    }
    // Reports the declared size before the layout and the number of entries filled after it. A row
    // declared as 3 with one value set gives 1.
    if (sparse(p))
        *size = p->laidout ? p->rowfill[i - 1] : (int)p->rowoff[i];
    else if (p->type == 7)
        *size = i;
}

// The caller's cols must hold the whole row, at most i entries. Only the columns filled so far are
// listed, in ascending order.
void vis_RedMatDataCols(vis_RedMat* p, int i, int* num, int* cols)
{
    using namespace vis_redmatimpl;
    const char* fn = "vis_RedMatDataCols";
    if (p->type != 7 && p->type != 8)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Only supported for MATRIX");
        return;
    }
    if (i < 1 || i > p->ndofs)
    {
        fail(p, fn, SYS_ERROR_VALUE, "i= %d", i);
        return;
    }
    if (sparse(p))
    {
        if (p->laidout != 1)
        {
            fail(p, fn, SYS_ERROR_OPERATION, "SetData not called");
            return;
        }
        int f = p->rowfill[i - 1];
        *num = f;
        if (f)
            memcpy(cols, p->cols + p->rowoff[i - 1], (size_t)f * sizeof(int));
    }
    else if (p->type == 7)
    {
        *num = i;
        for (int k = 0; k < i; k++)
            cols[k] = k + 1;
    }
}

void vis_RedMatSetDatadv(vis_RedMat* p, int i, int j, const double* v)
{
    vis_redmatimpl::setData(p, i, j, v, "vis_RedMatSetDatadv");
}

void vis_RedMatSetData(vis_RedMat* p, int i, int j, const float* v)
{
    // v[1] is read only in mode 5, so callers in other modes may pass a single float.
    double d[2] = {v[0], p->complexmode == 5 ? (double)v[1] : 0.0};
    vis_redmatimpl::setData(p, i, j, d, "vis_RedMatSetData");
}

void vis_RedMatDatadv(vis_RedMat* p, int i, int j, double* v)
{
    vis_redmatimpl::getData(p, i, j, v, "vis_RedMatDatadv");
}

// The zeros in d are what the caller gets when the index is refused, unlike vis_RedMatDatadv,
// which then leaves v alone.
void vis_RedMatData(vis_RedMat* p, int i, int j, float* v)
{
    double d[2] = {0, 0};
    vis_redmatimpl::getData(p, i, j, d, "vis_RedMatData");
    v[0] = (float)d[0];
    if (p->complexmode == 5)
        v[1] = (float)d[1];
}

// The count is of storage slots: 6 for a dense symmetric matrix with n = 3, or the sum of the row
// sizes, filled or not.
void vis_RedMatNum(vis_RedMat* p, int64_t* num, int* per)
{
    if (p->nvals == 0)
    {
        vis_redmatimpl::fail(p, "vis_RedMatNum", SYS_ERROR_OPERATION,
                             "vis_RedMatDef not called or sparse data not set");
        return;
    }
    *num = p->nvals;
    *per = p->imagflag ? 2 : 1;
}

// After the layout the test is on the count, not on the form. With n = 3, sizes 1, 2, 1 give 4
// against 6 and the flag is 1; sizes 1, 2, 3 give 6 and the flag is 0.
void vis_RedMatSparseFlag(vis_RedMat* p, int* flag)
{
    *flag = p->type == 7 && p->nvals != (int64_t)p->ndofs * (p->ndofs + 1) / 2;
}

void vis_RedMatIthdv(vis_RedMat* p, int64_t k, double* v)
{
    vis_redmatimpl::ith(p, k, v, "vis_RedMatIthdv", "vis_RedMatDef not called or sparse data not set");
}

// On failure v is left untouched, because the result goes through d first.
void vis_RedMatIth(vis_RedMat* p, int64_t k, float* v)
{
    double d[2] = {0, 0};
    if (!vis_redmatimpl::ith(p, k, d, "vis_RedMatIth", "vis_RedMatDef not called"))
        return;
    v[0] = (float)d[0];
    if (p->cstore == 2)
        v[1] = (float)d[1];
}

void vis_RedMatPrint(vis_RedMat* p)
{
    FILE* f = vut_getErrorFile();
    if (!f)
        f = stdout;
    fprintf(f, "\n RedMat Object:\n");
    fprintf(f, " prec     = %d\n", p->prec);
    fprintf(f, " ndofs    = %d\n", p->ndofs);
    fprintf(f, " type     = %d\n", p->type);
    // Without this, a matrix that has no layout yet would print as a full list of zeros.
    bool have = p->nvals > 0 && (p->type == 1 || p->type == 6 || p->laidout == 1);
    if (!have)
        return;
    int n = p->ndofs;
    // Goes through getData, so the printed values follow the current complex mode.
    auto line = [&](int i, int j)
    {
        double v[2] = {0, 0};
        vis_redmatimpl::getData(p, i, j, v, "vis_RedMatPrint");
        if (p->cstore == 2)
            fprintf(f, " i= %8d, j= %8d, v= %11.4e %11.4e(i)\n", i, j, v[0], v[1]);
        else
            fprintf(f, " i= %8d, j= %8d, v= %11.4e\n", i, j, v[0]);
    };
    if (p->type == 1)
        for (int j = 1; j <= n; j++)
            line(1, j);
    else if (p->type == 6)
        for (int j = 1; j <= n; j++)
            line(j, j);
    else if (vis_redmatimpl::sparse(p))
        for (int i = 1; i <= n; i++)
        {
            // Only filled entries are listed. After the first one in a row, the ascending walk
            // lets findPos step ahead without searching.
            int64_t start = p->rowoff[i - 1];
            for (int k = 0; k < p->rowfill[i - 1]; k++)
                line(i, p->cols[start + k]);
        }
    else if (p->type == 7)
        for (int j = 1; j <= n; j++)
            for (int i = 1; i <= j; i++)
                line(i, j);
    else
        for (int i = 1; i <= n; i++)
            for (int j = 1; j <= n; j++)
                line(i, j);
}
