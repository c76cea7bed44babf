#include "vsy_list.h"

#include "vsy_concat.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>

namespace vsy_listimpl
{
void failIdx(int* ierr, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    *ierr = code;
    vut_reportError(name, code, text);
}

/* Shared growth of list and stack: from max(slots, 10), doubled until the
   request fits; new slots are empty. The old slots stay on failure. */
void growSlots(void*** slots, int* size, int64_t request, int* ierr, const char* name)
{
    int64_t n = *size < 10 ? 10 : *size;
    while (n < request)
        n *= 2;
    if (n > INT_MAX)
        n = INT_MAX;
    if (n == *size && *slots)
        return;
    void** s = (void**)vut_reallocMem(*slots, (uint64_t)n * sizeof(void*));
    if (!s)
    {
        failIdx(ierr, name, SYS_ERROR_MEMORY, "reqlen= %d",
                request > INT_MAX ? INT_MAX : (int)request);
        return;
    }
    for (int64_t k = *size; k < n; k++)
        s[k] = NULL;
    *slots = s;
    *size = (int)n;
}

/* Shrinking to nothing asks the memory functions for 0 bytes: they refuse
   with their own report and the slots stay. */
void shrinkSlots(void*** slots, int* size, int keep)
{
    void** s = (void**)vut_reallocMem(*slots, (uint64_t)keep * sizeof(void*));
    if (!s)
        return;
    *slots = s;
    *size = keep;
}

bool insert(vsy_List* p, int index, void* ptr)
{
    if (index < 0)
    {
        failIdx(&p->ierr, "vsy_ListInsert", SYS_ERROR_VALUE, "index= %d", index);
        return false;
    }
    if (index >= p->size)
        growSlots(&p->slots, &p->size, (int64_t)index + 1, &p->ierr, "vsy_List_Expand");
    if (index >= p->size)
    {
        failIdx(&p->ierr, "vsy_ListInsert", SYS_ERROR_MEMORY, "index= %d", index);
        return false;
    }
    if (p->slots[index] == ptr)
        return true;
    p->slots[index] = ptr;
    if (ptr)
    {
        if (index > p->maxind)
            p->maxind = index;
    }
    else if (index == p->maxind)
    {
        /* slots above the highest index are always empty */
        int k = index - 1;
        while (k >= 0 && !p->slots[k])
            k--;
        p->maxind = k;
    }
    return true;
}
} // namespace vsy_listimpl

void vsy_ListInit(vsy_List* p)
{
    if (!p)
    {
        vut_reportError("List", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->maxind = -1;
    p->size = 0;
    p->cursor = 0;
    p->slots = NULL;
    p->empty = NULL;
    p->copies = NULL;
}

vsy_List* vsy_ListBegin(void)
{
    vsy_List* p = (vsy_List*)vut_mallocMem(sizeof(vsy_List));
    vsy_ListInit(p);
    return p;
}

void vsy_ListTerm(vsy_List* p)
{
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->size = 0;
    p->maxind = -1;
    p->cursor = 0;
    if (p->copies)
        vsy_ConcatEnd(p->copies);
    p->copies = NULL;
}

void vsy_ListEnd(vsy_List* p)
{
    if (!p)
        return;
    vsy_ListTerm(p);
    vut_freeMem(p);
}

int vsy_ListError(vsy_List* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_ListDef(vsy_List* p, int numobj)
{
    vsy_ListClear(p);
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->size = 0;
    vsy_listimpl::growSlots(&p->slots, &p->size, numobj, &p->ierr, "vsy_List_Expand");
    if (!p->slots)
        vsy_listimpl::failIdx(&p->ierr, "vsy_ListDef", SYS_ERROR_MEMORY, "numobj= %d", numobj);
}

void vsy_ListInsert(vsy_List* p, int index, void* ptr)
{
    vsy_listimpl::insert(p, index, ptr);
}

void vsy_ListAppend(vsy_List* p, void* ptr)
{
    vsy_listimpl::insert(p, p->maxind + 1, ptr);
}

void vsy_ListAdd(vsy_List* p, void* ptr, int* index)
{
    /* every slot above the highest index is empty */
    int k = 0;
    while (k <= p->maxind && p->slots[k])
        k++;
    /* -1 tells the caller that nothing was stored */
    *index = vsy_listimpl::insert(p, k, ptr) ? k : -1;
}

void vsy_ListInsertCopy(vsy_List* p, int index, int nbytes, const void* bytes)
{
    if (index < 0)
    {
        vsy_listimpl::failIdx(&p->ierr, "vsy_ListInsert", SYS_ERROR_VALUE, "index= %d", index);
        return;
    }
    if (!p->copies)
    {
        p->copies = vsy_ConcatBegin();
        if (!p->copies)
        {
            p->ierr = SYS_ERROR_MEMORY;
            return;
        }
    }
    int before, after;
    vsy_ConcatNum(p->copies, &before);
    vsy_ConcatAdd(p->copies, nbytes, bytes);
    vsy_ConcatNum(p->copies, &after);
    /* The arena refused (it has reported): the slot keeps what it had, since
       its last item would be some earlier copy. */
    if (after == before)
    {
        int code = vsy_ConcatError(p->copies);
        p->ierr = code ? code : SYS_ERROR_MEMORY;
        return;
    }
    void* copy;
    vsy_ConcatLast(p->copies, &copy);
    vsy_listimpl::insert(p, index, copy);
}

void vsy_ListLookup(const vsy_List* p, int index, void** ptr)
{
    *ptr = (index < 0 || index > p->maxind) ? NULL : p->slots[index];
}

void vsy_ListRemove(vsy_List* p, int index)
{
    if (index < 0 || index > p->maxind || !p->slots[index])
        return;
    vsy_listimpl::insert(p, index, NULL);
}

void vsy_ListClear(vsy_List* p)
{
    for (int k = 0; k <= p->maxind; k++)
        p->slots[k] = NULL;
    p->maxind = -1;
}

void vsy_ListCompact(vsy_List* p)
{
    if (p->maxind + 1 < p->size)
        vsy_listimpl::shrinkSlots(&p->slots, &p->size, p->maxind + 1);
}

void vsy_ListCount(const vsy_List* p, int* num)
{
    int n = 0;
    for (int k = 0; k <= p->maxind; k++)
        if (p->slots[k])
            n++;
    *num = n;
}

void vsy_ListMaxIndex(const vsy_List* p, int* maxindex)
{
    *maxindex = p->maxind;
}

void vsy_ListSize(const vsy_List* p, int* num)
{
    *num = p->size;
}

void vsy_ListGetIndices(const vsy_List* p, int* indices)
{
    int n = 0;
    for (int k = 0; k <= p->maxind; k++)
        if (p->slots[k])
            indices[n++] = k;
}

void vsy_ListInitIter(vsy_List* p)
{
    p->cursor = 0;
}

void vsy_ListNextIter(vsy_List* p, int* index, void** ptr)
{
    for (int k = p->cursor < 0 ? 0 : p->cursor; k <= p->maxind; k++)
    {
        if (p->slots[k])
        {
            *index = k;
            *ptr = p->slots[k];
            p->cursor = k + 1;
            return;
        }
    }
    *index = 0;
    *ptr = NULL;
}

void vsy_ListForEach(vsy_List* p, vsy_ListFunc func)
{
    vsy_ListInitIter(p);
    int index;
    void* ptr;
    for (vsy_ListNextIter(p, &index, &ptr); ptr; vsy_ListNextIter(p, &index, &ptr))
        func(ptr);
}

void vsy_StackInit(vsy_Stack* p)
{
    if (!p)
    {
        vut_reportError("Stack", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->top = -1;
    p->size = 0;
    p->slots = NULL;
}

vsy_Stack* vsy_StackBegin(void)
{
    vsy_Stack* p = (vsy_Stack*)vut_mallocMem(sizeof(vsy_Stack));
    vsy_StackInit(p);
    return p;
}

void vsy_StackTerm(vsy_Stack* p)
{
    if (p->slots)
        vut_freeMem(p->slots);
    p->slots = NULL;
    p->size = 0;
    p->top = -1;
}

void vsy_StackEnd(vsy_Stack* p)
{
    if (!p)
        return;
    vsy_StackTerm(p);
    vut_freeMem(p);
}

int vsy_StackError(vsy_Stack* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_StackDef(vsy_Stack* p, int depth)
{
    vsy_StackTerm(p);
    vsy_listimpl::growSlots(&p->slots, &p->size, depth, &p->ierr, "vsy_Stack_Expand");
}

void vsy_StackPush(vsy_Stack* p, void* ptr)
{
    int top = p->top + 1;
    if (top >= p->size)
        vsy_listimpl::growSlots(&p->slots, &p->size, (int64_t)p->top + 2, &p->ierr,
                                "vsy_Stack_Expand");
    if (top >= p->size)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError("vsy_StackPush", SYS_ERROR_MEMORY, "");
        return;
    }
    p->slots[top] = ptr;
    p->top = top;
}

void vsy_StackPop(vsy_Stack* p)
{
    if (p->top >= 0)
        p->top--;
}

void vsy_StackTop(const vsy_Stack* p, void** ptr)
{
    *ptr = p->top >= 0 ? p->slots[p->top] : NULL;
}

void vsy_StackClear(vsy_Stack* p)
{
    p->top = -1;
}

void vsy_StackCount(const vsy_Stack* p, int* num)
{
    *num = p->top + 1;
}

void vsy_StackSize(const vsy_Stack* p, int* num)
{
    *num = p->size;
}

void vsy_StackCompact(vsy_Stack* p)
{
    if (p->top + 1 < p->size)
        vsy_listimpl::shrinkSlots(&p->slots, &p->size, p->top + 1);
}

void vsy_StackForEach(vsy_Stack* p, vsy_ListFunc func)
{
    for (int k = 0; k <= p->top; k++)
        func(p->slots[k]);
}
