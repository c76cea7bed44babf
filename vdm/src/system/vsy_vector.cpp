#include "vsy_vector.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The three vectors differ only in element type, names and a few rules, so
   one template carries the behaviour and the typed functions forward to it. */
namespace vsy_vecimpl
{
struct Names
{
    const char* object;    /* creation-failure name */
    const char* setparami; /* vsy_XxxVecSetParami */
    const char* def;       /* vsy_XxxVecDef */
    const char* grow;      /* vsy_XxxVec_Expand */
    const char* set;       /* vsy_XxxVecSet */
    const char* header;    /* Print header */
};

const Names intNames = {"IntVec",        "vsy_IntVecSetParami",
                        "vsy_IntVecDef", "vsy_IntVec_Expand",
                        "vsy_IntVecSet", "\n IntVec Object:\n"};
const Names fltNames = {"FltVec",        "vsy_FltVecSetParami",
                        "vsy_FltVecDef", "vsy_FltVec_Expand",
                        "vsy_FltVecSet", "\n FltVec Object:\n"};
const Names dblNames = {"DblVec",        "vsy_DblVecSetParami",
                        "vsy_DblVecDef", "vsy_DblVec_Expand",
                        "vsy_DblVecSet", "\n DblVec Object:\n"};

inline void fail(int* ierr, const char* name, int code, const char* text)
{
    *ierr = code;
    vut_reportError(name, code, text);
}

inline void failIdx(int* ierr, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    fail(ierr, name, code, text);
}

inline void printValue(FILE* out, int idx, int value)
{
    fprintf(out, "idx = %d,  value = %d\n", idx, value);
}

inline void printValue(FILE* out, int idx, double value)
{
    fprintf(out, "idx = %d,  value = %e\n", idx, value);
}

template <class V> void init(V* p, const Names& nm)
{
    if (!p)
    {
        vut_reportError(nm.object, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->staind = 1;
    p->maxind = -1;
    p->maxelt = -1;
    p->cursor = 0;
    p->vec = NULL;
    p->fill = 0;
}

template <class V> V* begin(const Names& nm)
{
    V* p = (V*)vut_mallocMem(sizeof(V));
    init(p, nm);
    return p;
}

template <class V> void term(V* p)
{
    if (p->vec)
        vut_freeMem(p->vec);
    p->vec = NULL;
    p->maxelt = -1;
    p->maxind = -1;
}

template <class V> void end(V* p)
{
    if (!p)
        return;
    term(p);
    vut_freeMem(p);
}

template <class V> int error(V* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

template <class V> void setParami(V* p, int type, int value, const Names& nm)
{
    if (type != 1)
    {
        failIdx(&p->ierr, nm.setparami, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->staind = (value == 1) ? 0 : 1;
}

/* Leaves the vector without storage on any failure. */
template <class V, class T> bool def(V* p, int n, const Names& nm)
{
    if (p->vec)
        vut_freeMem(p->vec);
    p->vec = NULL;
    p->maxelt = -1;
    p->maxind = -1;
    /* A negative count has no slots to give; it fails like an allocation. */
    T* v = NULL;
    if (n >= 0 && n < INT_MAX)
        v = (T*)vut_mallocMem((uint64_t)(n + 1) * sizeof(T));
    if (!v)
    {
        fail(&p->ierr, nm.def, SYS_ERROR_MEMORY, "Malloc vec");
        return false;
    }
    memset(v, 0, (size_t)(n + 1) * sizeof(T));
    p->vec = v;
    p->maxelt = n + 1;
    return true;
}

/* Makes slot i exist if memory allows; the caller tests the outcome. */
template <class V, class T> void grow(V* p, int i, const Names& nm)
{
    if (i < p->maxelt)
        return;
    if (!p->vec)
    {
        def<V, T>(p, i, nm);
        return;
    }
    int64_t cap = p->maxelt;
    do
        cap *= 2;
    while (cap <= i);
    if (cap > INT_MAX)
        cap = INT_MAX;
    T* v = (T*)vut_reallocMem(p->vec, (uint64_t)cap * sizeof(T));
    if (!v)
    {
        fail(&p->ierr, nm.grow, SYS_ERROR_MEMORY, "Realloc vec");
        return;
    }
    memset(v + p->maxelt, 0, (size_t)(cap - p->maxelt) * sizeof(T));
    p->vec = v;
    p->maxelt = (int)cap;
}

template <class V, class T>
void store(V* p, int i, T value, bool add, const char* name, const Names& nm)
{
    if (i < p->staind)
    {
        failIdx(&p->ierr, name, SYS_ERROR_VALUE, "idx= %d", i);
        return;
    }
    grow<V, T>(p, i, nm);
    if (i >= p->maxelt)
    {
        fail(&p->ierr, name, SYS_ERROR_MEMORY, "Realloc vec");
        return;
    }
    if (add)
        p->vec[i] += value;
    else
        p->vec[i] = value;
    if (i > p->maxind)
        p->maxind = i;
}

template <class V, class T> inline T get(const V* p, int i)
{
    return (i >= p->staind && i < p->maxelt) ? p->vec[i] : (T)0;
}

template <class V, class T> void clear(V* p)
{
    if (p->vec)
        memset(p->vec, 0, (size_t)p->maxelt * sizeof(T));
    p->maxind = -1;
}

template <class V, class T> void append(V* p, T value, const Names& nm)
{
    int i = p->maxind + 1 > p->staind ? p->maxind + 1 : p->staind;
    store<V, T>(p, i, value, false, nm.set, nm);
}

template <class V> void count(const V* p, int* num)
{
    int n = 0;
    for (int i = p->staind; i <= p->maxind; i++)
        if (p->vec[i] != 0)
            n++;
    *num = n;
}

template <class V, class T> void getPtr(V* p, T** ptr)
{
    *ptr = p->vec ? p->vec + p->staind : NULL;
}

template <class V> void initIter(V* p)
{
    p->cursor = p->staind - 1;
}

template <class V, class T> void nextIter(V* p, int* index, T* value)
{
    int k = p->cursor + 1 > p->staind ? p->cursor + 1 : p->staind;
    for (; k <= p->maxind; k++)
    {
        if (p->vec[k] != 0)
        {
            *index = k;
            *value = p->vec[k];
            p->cursor = k;
            return;
        }
    }
    *index = -1;
    p->cursor = p->maxind;
}

/* Float and double: compared over the wider range, missing elements as 0. */
template <class V, class T> void equalLoose(const V* a, const V* b, int* flag)
{
    *flag = 0;
    if (a->staind != b->staind)
        return;
    int last = a->maxind > b->maxind ? a->maxind : b->maxind;
    for (int i = a->staind; i <= last; i++)
    {
        T va = i <= a->maxind ? a->vec[i] : (T)0;
        T vb = i <= b->maxind ? b->vec[i] : (T)0;
        if (!(va == vb))
            return;
    }
    *flag = 1;
}

template <class V, class T> void copy(V* dst, const V* src, const Names& nm)
{
    if (dst == src)
        return;
    if (!src->vec)
    {
        term(dst);
        dst->staind = src->staind;
        return;
    }
    if (!def<V, T>(dst, src->maxelt - 1, nm))
        return;
    dst->staind = src->staind;
    dst->maxind = src->maxind;
    if (src->maxind >= 0)
        memcpy(dst->vec, src->vec, (size_t)(src->maxind + 1) * sizeof(T));
}

template <class V> void print(const V* p, const Names& nm)
{
    FILE* out = vut_getErrorFile();
    fputs(nm.header, out);
    fprintf(out, " ierr  = %d\n", p->ierr);
    fprintf(out, " staind  = %d\n", p->staind);
    fprintf(out, " maxind  = %d\n", p->maxind);
    fprintf(out, " maxelt  = %d\n", p->maxelt);
    for (int i = p->staind; i <= p->maxind; i++)
        printValue(out, i, p->vec[i]);
}
} // namespace vsy_vecimpl

/* ---- int ---- */

void vsy_IntVecInit(vsy_IntVec* p)
{
    vsy_vecimpl::init(p, vsy_vecimpl::intNames);
}

vsy_IntVec* vsy_IntVecBegin(void)
{
    return vsy_vecimpl::begin<vsy_IntVec>(vsy_vecimpl::intNames);
}

void vsy_IntVecTerm(vsy_IntVec* p)
{
    vsy_vecimpl::term(p);
}

void vsy_IntVecEnd(vsy_IntVec* p)
{
    vsy_vecimpl::end(p);
}

int vsy_IntVecError(vsy_IntVec* p)
{
    return vsy_vecimpl::error(p);
}

void vsy_IntVecSetParami(vsy_IntVec* p, int type, int value)
{
    vsy_vecimpl::setParami(p, type, value, vsy_vecimpl::intNames);
}

void vsy_IntVecDef(vsy_IntVec* p, int n)
{
    vsy_vecimpl::def<vsy_IntVec, int>(p, n, vsy_vecimpl::intNames);
}

void vsy_IntVecClear(vsy_IntVec* p)
{
    vsy_vecimpl::clear<vsy_IntVec, int>(p);
}

void vsy_IntVec_SetSlow(vsy_IntVec* p, int index, int value)
{
    vsy_vecimpl::store<vsy_IntVec, int>(p, index, value, false, "vsy_IntVecSet",
                                        vsy_vecimpl::intNames);
}

void vsy_IntVecAppend(vsy_IntVec* p, int value)
{
    vsy_vecimpl::append<vsy_IntVec, int>(p, value, vsy_vecimpl::intNames);
}

void vsy_IntVecSum(vsy_IntVec* p, int index, int value)
{
    int old;
    vsy_IntVecGet(p, index, &old);
    vsy_IntVecSet(p, index, old + value);
}

void vsy_IntVecMaxIndex(const vsy_IntVec* p, int* maxindex)
{
    *maxindex = p->maxind;
}

void vsy_IntVecCount(const vsy_IntVec* p, int* num)
{
    vsy_vecimpl::count(p, num);
}

void vsy_IntVecGetPtr(vsy_IntVec* p, int** ptr)
{
    vsy_vecimpl::getPtr(p, ptr);
}

int* vsy_IntVecPtr(vsy_IntVec* p)
{
    int* ptr;
    vsy_vecimpl::getPtr(p, &ptr);
    return ptr;
}

void vsy_IntVecExpand(vsy_IntVec* p, int index)
{
    /* No slot can hold a negative index; growing for one would be meaningless. */
    if (index < 0)
    {
        vsy_vecimpl::failIdx(&p->ierr, "vsy_IntVecExpand", SYS_ERROR_VALUE, "idx= %d", index);
        return;
    }
    vsy_vecimpl::grow<vsy_IntVec, int>(p, index, vsy_vecimpl::intNames);
    if (index >= p->maxelt)
        vsy_vecimpl::fail(&p->ierr, "vsy_IntVecExpand", SYS_ERROR_MEMORY, "Realloc vec");
}

void vsy_IntVecAppendUnique(vsy_IntVec* p, int value)
{
    for (int i = p->staind; i <= p->maxind; i++)
        if (p->vec[i] == value)
            return;
    vsy_IntVecAppend(p, value);
}

void vsy_IntVecInitIter(vsy_IntVec* p)
{
    vsy_vecimpl::initIter(p);
}

void vsy_IntVecNextIter(vsy_IntVec* p, int* index, int* value)
{
    vsy_vecimpl::nextIter(p, index, value);
}

void vsy_IntVecEqual(const vsy_IntVec* a, const vsy_IntVec* b, int* flag)
{
    *flag = 0;
    if (a->staind != b->staind || a->maxind != b->maxind)
        return;
    for (int i = a->staind; i <= a->maxind; i++)
        if (a->vec[i] != b->vec[i])
            return;
    *flag = 1;
}

void vsy_IntVecCopy(vsy_IntVec* dst, const vsy_IntVec* src)
{
    vsy_vecimpl::copy<vsy_IntVec, int>(dst, src, vsy_vecimpl::intNames);
}

void vsy_IntVecPrint(const vsy_IntVec* p)
{
    vsy_vecimpl::print(p, vsy_vecimpl::intNames);
}

/* ---- float ---- */

void vsy_FltVecInit(vsy_FltVec* p)
{
    vsy_vecimpl::init(p, vsy_vecimpl::fltNames);
}

vsy_FltVec* vsy_FltVecBegin(void)
{
    return vsy_vecimpl::begin<vsy_FltVec>(vsy_vecimpl::fltNames);
}

void vsy_FltVecTerm(vsy_FltVec* p)
{
    vsy_vecimpl::term(p);
}

void vsy_FltVecEnd(vsy_FltVec* p)
{
    vsy_vecimpl::end(p);
}

int vsy_FltVecError(vsy_FltVec* p)
{
    return vsy_vecimpl::error(p);
}

void vsy_FltVecSetParami(vsy_FltVec* p, int type, int value)
{
    vsy_vecimpl::setParami(p, type, value, vsy_vecimpl::fltNames);
}

void vsy_FltVecDef(vsy_FltVec* p, int n)
{
    vsy_vecimpl::def<vsy_FltVec, float>(p, n, vsy_vecimpl::fltNames);
}

void vsy_FltVecClear(vsy_FltVec* p)
{
    vsy_vecimpl::clear<vsy_FltVec, float>(p);
}

void vsy_FltVec_SetSlow(vsy_FltVec* p, int index, float value)
{
    vsy_vecimpl::store<vsy_FltVec, float>(p, index, value, false, "vsy_FltVecSet",
                                          vsy_vecimpl::fltNames);
}

void vsy_FltVecAppend(vsy_FltVec* p, float value)
{
    vsy_vecimpl::append<vsy_FltVec, float>(p, value, vsy_vecimpl::fltNames);
}

void vsy_FltVecSum(vsy_FltVec* p, int index, float value)
{
    vsy_vecimpl::store<vsy_FltVec, float>(p, index, value, true, "vsy_FltVecSum",
                                          vsy_vecimpl::fltNames);
}

void vsy_FltVecMaxIndex(const vsy_FltVec* p, int* maxindex)
{
    *maxindex = p->maxind;
}

void vsy_FltVecCount(const vsy_FltVec* p, int* num)
{
    vsy_vecimpl::count(p, num);
}

void vsy_FltVecGetPtr(vsy_FltVec* p, float** ptr)
{
    vsy_vecimpl::getPtr(p, ptr);
}

void vsy_FltVecInitIter(vsy_FltVec* p)
{
    vsy_vecimpl::initIter(p);
}

void vsy_FltVecNextIter(vsy_FltVec* p, int* index, float* value)
{
    vsy_vecimpl::nextIter(p, index, value);
}

void vsy_FltVecEqual(const vsy_FltVec* a, const vsy_FltVec* b, int* flag)
{
    vsy_vecimpl::equalLoose<vsy_FltVec, float>(a, b, flag);
}

void vsy_FltVecCopy(vsy_FltVec* dst, const vsy_FltVec* src)
{
    vsy_vecimpl::copy<vsy_FltVec, float>(dst, src, vsy_vecimpl::fltNames);
}

void vsy_FltVecPrint(const vsy_FltVec* p)
{
    vsy_vecimpl::print(p, vsy_vecimpl::fltNames);
}

/* ---- double ---- */

void vsy_DblVecInit(vsy_DblVec* p)
{
    vsy_vecimpl::init(p, vsy_vecimpl::dblNames);
}

vsy_DblVec* vsy_DblVecBegin(void)
{
    return vsy_vecimpl::begin<vsy_DblVec>(vsy_vecimpl::dblNames);
}

void vsy_DblVecTerm(vsy_DblVec* p)
{
    vsy_vecimpl::term(p);
}

void vsy_DblVecEnd(vsy_DblVec* p)
{
    vsy_vecimpl::end(p);
}

int vsy_DblVecError(vsy_DblVec* p)
{
    return vsy_vecimpl::error(p);
}

void vsy_DblVecSetParami(vsy_DblVec* p, int type, int value)
{
    vsy_vecimpl::setParami(p, type, value, vsy_vecimpl::dblNames);
}

void vsy_DblVecDef(vsy_DblVec* p, int n)
{
    vsy_vecimpl::def<vsy_DblVec, double>(p, n, vsy_vecimpl::dblNames);
}

void vsy_DblVecClear(vsy_DblVec* p)
{
    vsy_vecimpl::clear<vsy_DblVec, double>(p);
}

void vsy_DblVec_SetSlow(vsy_DblVec* p, int index, double value)
{
    vsy_vecimpl::store<vsy_DblVec, double>(p, index, value, false, "vsy_DblVecSet",
                                           vsy_vecimpl::dblNames);
}

void vsy_DblVecAppend(vsy_DblVec* p, double value)
{
    vsy_vecimpl::append<vsy_DblVec, double>(p, value, vsy_vecimpl::dblNames);
}

void vsy_DblVecSum(vsy_DblVec* p, int index, double value)
{
    double old;
    vsy_DblVecGet(p, index, &old);
    vsy_DblVecSet(p, index, old + value);
}

void vsy_DblVecMaxIndex(const vsy_DblVec* p, int* maxindex)
{
    *maxindex = p->maxind;
}

void vsy_DblVecCount(const vsy_DblVec* p, int* num)
{
    vsy_vecimpl::count(p, num);
}

void vsy_DblVecGetPtr(vsy_DblVec* p, double** ptr)
{
    vsy_vecimpl::getPtr(p, ptr);
}

double* vsy_DblVecPtr(vsy_DblVec* p)
{
    double* ptr;
    vsy_vecimpl::getPtr(p, &ptr);
    return ptr;
}

void vsy_DblVecInitIter(vsy_DblVec* p)
{
    vsy_vecimpl::initIter(p);
}

void vsy_DblVecNextIter(vsy_DblVec* p, int* index, double* value)
{
    vsy_vecimpl::nextIter(p, index, value);
}

void vsy_DblVecEqual(const vsy_DblVec* a, const vsy_DblVec* b, int* flag)
{
    vsy_vecimpl::equalLoose<vsy_DblVec, double>(a, b, flag);
}

void vsy_DblVecCopy(vsy_DblVec* dst, const vsy_DblVec* src)
{
    vsy_vecimpl::copy<vsy_DblVec, double>(dst, src, vsy_vecimpl::dblNames);
}

void vsy_DblVecPrint(const vsy_DblVec* p)
{
    vsy_vecimpl::print(p, vsy_vecimpl::dblNames);
}

void vsy_DblVecGetN(const vsy_DblVec* p, int n, int first, double* values)
{
    for (int k = 0; k < n; k++)
        values[k] = vsy_vecimpl::get<vsy_DblVec, double>(p, first + k);
}

void vsy_DblVecSetN(vsy_DblVec* p, int n, int first, const double* values)
{
    for (int k = 0; k < n; k++)
        vsy_DblVecSet(p, first + k, values[k]);
}
