/* vsy_list.h - pointer list and pointer stack of the reading kit.
 *
 * vsy_List keeps untyped pointers in slots addressed from 0; an empty slot
 * holds NULL, so gaps are allowed. It can keep private copies of byte
 * records in an arena that lives until Term or End. vsy_Stack is a plain
 * last-in first-out stack of pointers. Neither owns the pointers it holds.
 */
#ifndef VSY_LIST_H
#define VSY_LIST_H

struct vsy_Concat;

typedef struct vsy_List
{
    int ierr;   /* SYS_ERROR code of the last failure */
    int maxind; /* highest slot holding a pointer, -1 when none */
    int size;   /* slots allocated */
    int cursor;
    void** slots;
    void* empty; /* the mark of an empty slot: NULL */
    struct vsy_Concat* copies;
} vsy_List;

typedef struct vsy_Stack
{
    int ierr;
    int top; /* index of the top entry, -1 when empty */
    int size;
    void** slots;
} vsy_Stack;

typedef void (*vsy_ListFunc)(void* ptr);

void vsy_ListInit(vsy_List* p);
vsy_List* vsy_ListBegin(void);
void vsy_ListTerm(vsy_List* p);
void vsy_ListEnd(vsy_List* p);
int vsy_ListError(vsy_List* p);
void vsy_ListDef(vsy_List* p, int numobj);
void vsy_ListInsert(vsy_List* p, int index, void* ptr);
void vsy_ListAppend(vsy_List* p, void* ptr);
void vsy_ListAdd(vsy_List* p, void* ptr, int* index);
void vsy_ListInsertCopy(vsy_List* p, int index, int nbytes, const void* bytes);
void vsy_ListLookup(const vsy_List* p, int index, void** ptr);
void vsy_ListRemove(vsy_List* p, int index);
void vsy_ListClear(vsy_List* p);
void vsy_ListCompact(vsy_List* p);
void vsy_ListCount(const vsy_List* p, int* num);
void vsy_ListMaxIndex(const vsy_List* p, int* maxindex);
void vsy_ListSize(const vsy_List* p, int* num);
/* indices must hold Count entries */
void vsy_ListGetIndices(const vsy_List* p, int* indices);
void vsy_ListInitIter(vsy_List* p);
void vsy_ListNextIter(vsy_List* p, int* index, void** ptr);
void vsy_ListForEach(vsy_List* p, vsy_ListFunc func);

void vsy_StackInit(vsy_Stack* p);
vsy_Stack* vsy_StackBegin(void);
void vsy_StackTerm(vsy_Stack* p);
void vsy_StackEnd(vsy_Stack* p);
int vsy_StackError(vsy_Stack* p);
void vsy_StackDef(vsy_Stack* p, int depth);
void vsy_StackPush(vsy_Stack* p, void* ptr);
void vsy_StackPop(vsy_Stack* p);
void vsy_StackTop(const vsy_Stack* p, void** ptr);
void vsy_StackClear(vsy_Stack* p);
void vsy_StackCount(const vsy_Stack* p, int* num);
void vsy_StackSize(const vsy_Stack* p, int* num);
void vsy_StackCompact(vsy_Stack* p);
void vsy_StackForEach(vsy_Stack* p, vsy_ListFunc func);

#endif
