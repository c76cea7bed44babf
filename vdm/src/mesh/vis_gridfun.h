/* vis_gridfun.h - a table of mesh queries and the object they ask.
 *
 * Layout of vis_GridFun:
 *   ierr     SYS_ERROR code of the table itself
 *   obj      first argument of every slot function (not owned)
 *   fn       34 slots, entry 0 unused; slot k answers query k or is NULL
 *
 * Consumers read a mesh only through such a table, so any mesh-like object
 * can serve them by filling the slots. The table owns nothing.
 */
#ifndef VIS_GRIDFUN_H
#define VIS_GRIDFUN_H

#include <stdint.h>

#define VIS_GRIDFUN 2070

/* Only pointers to this struct cross the interface, so a forward declaration is enough and users
   of the table need not include the group header. */
struct vis_Group;

/* Common type under which functions of different signatures share one array. C and C++ allow a
   function pointer to be cast to another function type and back, but the call itself must use the
   type the function was defined with, so a slot has to be cast back before it is called. */
typedef void (*vis_GridFunAny)(void);

typedef void (*vis_GridFunFnNumber)(void* obj, int type, int* num);
typedef void (*vis_GridFunFnTopology)(void* obj, int id, int* shape, int* maxi, int* maxj, int* maxk);
/* Here ix is an output counted by nix, while a const ix, as in the coordinate and association
   queries, is input the callee must not write. No capacity is passed, so the caller has to provide
   enough room in ix before the call. */
typedef void (*vis_GridFunFnElemNode)(void* obj, int id, int* nix, int* ix);
typedef void (*vis_GridFunFnMaxElemNode)(void* obj, int* maxelemnode);
/* x points at rows of three floats, so x[k] is one triple and x + 1 moves on by 12 bytes. */
typedef void (*vis_GridFunFnCoords)(void* obj, int nix, const int* ix, float (*x)[3]);
typedef void (*vis_GridFunFnNodeAssoc)(void* obj, int type, int nix, const int* ix, int* aids);
typedef void (*vis_GridFunFnElemAssoc)(void* obj, int type, int nix, const int* ix, int* aids);
typedef void (*vis_GridFunFnElemNum)(void* obj, int type, int id, int* num);
typedef void (*vis_GridFunFnElemCon)(void* obj, int type, int id, int no, int* nix, int* ix);
typedef void (*vis_GridFunFnElemTopo)(void* obj, int type, int id, int no, int* shape, int* maxi, int* maxj);
typedef void (*vis_GridFunFnElemAdj)(void* obj, int type, int id, int no, int* num, int* elems);
typedef void (*vis_GridFunFnMaxNodeElem)(void* obj, int* num);
typedef void (*vis_GridFunFnNodeElem)(void* obj, int id, int* num, int* ix);
typedef void (*vis_GridFunFnExtent)(void* obj, struct vis_Group* group, float* extent);
typedef void (*vis_GridFunFnElemCnn)(void* obj, int type, int id, int no, int* nix, int* ix);
/* Both directions meet in one call: n and the const ix go in, num and elems come out, again
   without a capacity for elems. */
typedef void (*vis_GridFunFnNodesElem)(void* obj, int n, const int* ix, int* num, int* elems);
/* A row is 24 bytes here against 12 in the float query, so the two cannot stand in for each other
   although their parameter lists otherwise agree. */
typedef void (*vis_GridFunFnCoordsdv)(void* obj, int nix, const int* ix, double (*x)[3]);
/* The 64-bit result has room for totals that outgrow int: 300000000 elements of 8 nodes each would
   add up to 2400000000, above the int limit of 2147483647. */
typedef void (*vis_GridFunFnLngElemNode)(void* obj, int64_t* lng);
typedef void (*vis_GridFunFnNumElemNode)(void* obj, int id, int* nix);
typedef void (*vis_GridFunFnNumNodeElem)(void* obj, int id, int* num);
typedef void (*vis_GridFunFnElemCorn)(void* obj, int type, int id, int no, int* nix, int* ix);
/* The id stays an int while the answer is 64 bits wide, so the receiving variable must really be
   an int64_t; the callee writes 8 bytes through ind. */
typedef void (*vis_GridFunFnIndElemNode)(void* obj, int id, int64_t* ind);
typedef void (*vis_GridFunFnGetDimension)(void* obj, int* ndim);
typedef void (*vis_GridFunFnExtentdv)(void* obj, struct vis_Group* group, double* extent);
typedef void (*vis_GridFunFnElemEntAssoc)(void* obj, int type, int enttype, int id, int no, int* aid);
typedef void (*vis_GridFunFnNodeNode)(void* obj, int id, int* num, int* ix);
typedef void (*vis_GridFunFnNumEIP)(void* obj, int id, int* numeip);
typedef void (*vis_GridFunFnLngEIP)(void* obj, int64_t* lng);
typedef void (*vis_GridFunFnIndEIP)(void* obj, int index, int64_t* ind);
/* The text goes into a buffer whose size is not passed, so caller and callee must agree on the
   longest name outside this signature. */
typedef void (*vis_GridFunFnPartName)(void* obj, int partid, char* name);
typedef void (*vis_GridFunFnNumPartName)(void* obj, int* num);
/* n selects the entry and both the part id and the name come back, so the caller need not know an
   id beforehand as in the query by partid. */
typedef void (*vis_GridFunFnNthPartName)(void* obj, int n, int* partid, char* name);
/* The one slot type that returns a value. The others are void and answer through pointers, so a
   failure inside them cannot be seen from the call itself. */
typedef int (*vis_GridFunFnError)(void* obj);

typedef struct vis_GridFun
{
    int ierr;
    /* Slot functions receive this as void* and must cast it back to the type they were written
       for, so the object and the functions have to be chosen together. */
    void* obj;
    /* The 33 function types above fit slots 1 to 33, and the unused index 0 makes the array 34
       long. A further query type needs a larger array. */
    vis_GridFunAny fn[34];
} vis_GridFun;

vis_GridFun* vis_GridFunBegin(void);
void vis_GridFunInit(vis_GridFun* gf);
void vis_GridFunTerm(vis_GridFun* gf);
void vis_GridFunEnd(vis_GridFun* gf);
int vis_GridFunError(vis_GridFun* gf);
/* Takes the common pointer type, so the caller casts and the compiler can no longer tell whether
   fn has the signature its slot needs. */
void vis_GridFunSet(vis_GridFun* gf, int type, vis_GridFunAny fn);
void vis_GridFunGet(vis_GridFun* gf, int type, vis_GridFunAny* fn);
/* Since the table does not own obj, the object must stay alive for as long as queries are sent
   through the table. */
void vis_GridFunSetObj(vis_GridFun* gf, void* obj);
void vis_GridFunGetObj(vis_GridFun* gf, void** obj);
void vis_GridFunCopy(vis_GridFun* dst, vis_GridFun* src);
/* The memory comes back through p as void*, so pass the address of a real void* variable and
   convert the pointer afterwards, rather than casting the address of an int* or float* variable. */
void vis_GridFunAllocElemNode(vis_GridFun* gf, int n, int size, void** p);
void vis_GridFunAllocMaxNode(vis_GridFun* gf, int n, int size, void** p);
void vis_GridFunAllocNodeElem(vis_GridFun* gf, int n, int size, void** p);
void vis_GridFunFreeElemNode(vis_GridFun* gf, void* p);
void vis_GridFunFreeNodeElem(vis_GridFun* gf, void* p);
void vis_GridFunSetError(vis_GridFun* gf, vis_GridFunFnError fn);

/* Forwarders: call slot k with the table's object; an empty slot is
   reported (SYS_ERROR_OPERATION) and nothing is written. */
void vis_GridFunNumber(vis_GridFun* gf, int type, int* num);
/* Outputs keep their old content when the slot is empty, so a caller that must tell "no answer"
   from an answer should load them with a known value first. */
void vis_GridFunTopology(vis_GridFun* gf, int id, int* shape, int* maxi, int* maxj, int* maxk);
void vis_GridFunElemNode(vis_GridFun* gf, int id, int* nix, int* ix);
void vis_GridFunMaxElemNode(vis_GridFun* gf, int* maxelemnode);
void vis_GridFunCoords(vis_GridFun* gf, int nix, const int* ix, float (*x)[3]);
void vis_GridFunNodeAssoc(vis_GridFun* gf, int type, int nix, const int* ix, int* aids);
void vis_GridFunElemAssoc(vis_GridFun* gf, int type, int nix, const int* ix, int* aids);
void vis_GridFunElemNum(vis_GridFun* gf, int type, int id, int* num);
void vis_GridFunElemCon(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix);
void vis_GridFunElemTopo(vis_GridFun* gf, int type, int id, int no, int* shape, int* maxi, int* maxj);
void vis_GridFunElemAdj(vis_GridFun* gf, int type, int id, int no, int* num, int* elems);
void vis_GridFunMaxNodeElem(vis_GridFun* gf, int* num);
void vis_GridFunNodeElem(vis_GridFun* gf, int id, int* num, int* ix);
void vis_GridFunExtent(vis_GridFun* gf, struct vis_Group* group, float* extent);
void vis_GridFunElemCnn(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix);
void vis_GridFunNodesElem(vis_GridFun* gf, int n, const int* ix, int* num, int* elems);
void vis_GridFunCoordsdv(vis_GridFun* gf, int nix, const int* ix, double (*x)[3]);
void vis_GridFunLngElemNode(vis_GridFun* gf, int64_t* lng);
void vis_GridFunNumElemNode(vis_GridFun* gf, int id, int* nix);
void vis_GridFunNumNodeElem(vis_GridFun* gf, int id, int* num);
void vis_GridFunElemCorn(vis_GridFun* gf, int type, int id, int no, int* nix, int* ix);
void vis_GridFunIndElemNode(vis_GridFun* gf, int id, int64_t* ind);
void vis_GridFunGetDimension(vis_GridFun* gf, int* ndim);
void vis_GridFunExtentdv(vis_GridFun* gf, struct vis_Group* group, double* extent);
void vis_GridFunElemEntAssoc(vis_GridFun* gf, int type, int enttype, int id, int no, int* aid);
void vis_GridFunNodeNode(vis_GridFun* gf, int id, int* num, int* ix);
void vis_GridFunNumEIP(vis_GridFun* gf, int id, int* numeip);
void vis_GridFunLngEIP(vis_GridFun* gf, int64_t* lng);
void vis_GridFunIndEIP(vis_GridFun* gf, int index, int64_t* ind);
void vis_GridFunPartName(vis_GridFun* gf, int partid, char* name);
void vis_GridFunNumPartName(vis_GridFun* gf, int* num);
void vis_GridFunNthPartName(vis_GridFun* gf, int n, int* partid, char* name);

/* The typed setters name the exact signature in their parameter, so a function that does not fit
   is caught at compile time, which the cast needed for vis_GridFunSet would hide. */
void vis_GridFunSetNumber(vis_GridFun* gf, vis_GridFunFnNumber fn);
void vis_GridFunSetTopology(vis_GridFun* gf, vis_GridFunFnTopology fn);
void vis_GridFunSetElemNode(vis_GridFun* gf, vis_GridFunFnElemNode fn);
void vis_GridFunSetMaxElemNode(vis_GridFun* gf, vis_GridFunFnMaxElemNode fn);
void vis_GridFunSetCoords(vis_GridFun* gf, vis_GridFunFnCoords fn);
void vis_GridFunSetNodeAssoc(vis_GridFun* gf, vis_GridFunFnNodeAssoc fn);
void vis_GridFunSetElemAssoc(vis_GridFun* gf, vis_GridFunFnElemAssoc fn);
void vis_GridFunSetElemNum(vis_GridFun* gf, vis_GridFunFnElemNum fn);
void vis_GridFunSetElemCon(vis_GridFun* gf, vis_GridFunFnElemCon fn);
void vis_GridFunSetElemTopo(vis_GridFun* gf, vis_GridFunFnElemTopo fn);
void vis_GridFunSetElemAdj(vis_GridFun* gf, vis_GridFunFnElemAdj fn);
void vis_GridFunSetMaxNodeElem(vis_GridFun* gf, vis_GridFunFnMaxNodeElem fn);
void vis_GridFunSetNodeElem(vis_GridFun* gf, vis_GridFunFnNodeElem fn);
void vis_GridFunSetExtent(vis_GridFun* gf, vis_GridFunFnExtent fn);
void vis_GridFunSetElemCnn(vis_GridFun* gf, vis_GridFunFnElemCnn fn);
void vis_GridFunSetNodesElem(vis_GridFun* gf, vis_GridFunFnNodesElem fn);
void vis_GridFunSetCoordsdv(vis_GridFun* gf, vis_GridFunFnCoordsdv fn);
void vis_GridFunSetLngElemNode(vis_GridFun* gf, vis_GridFunFnLngElemNode fn);
void vis_GridFunSetNumElemNode(vis_GridFun* gf, vis_GridFunFnNumElemNode fn);
void vis_GridFunSetNumNodeElem(vis_GridFun* gf, vis_GridFunFnNumNodeElem fn);
void vis_GridFunSetElemCorn(vis_GridFun* gf, vis_GridFunFnElemCorn fn);
void vis_GridFunSetIndElemNode(vis_GridFun* gf, vis_GridFunFnIndElemNode fn);
void vis_GridFunSetGetDimension(vis_GridFun* gf, vis_GridFunFnGetDimension fn);
void vis_GridFunSetExtentdv(vis_GridFun* gf, vis_GridFunFnExtentdv fn);
void vis_GridFunSetElemEntAssoc(vis_GridFun* gf, vis_GridFunFnElemEntAssoc fn);
void vis_GridFunSetNodeNode(vis_GridFun* gf, vis_GridFunFnNodeNode fn);
void vis_GridFunSetNumEIP(vis_GridFun* gf, vis_GridFunFnNumEIP fn);
void vis_GridFunSetLngEIP(vis_GridFun* gf, vis_GridFunFnLngEIP fn);
void vis_GridFunSetIndEIP(vis_GridFun* gf, vis_GridFunFnIndEIP fn);
void vis_GridFunSetPartName(vis_GridFun* gf, vis_GridFunFnPartName fn);
void vis_GridFunSetNumPartName(vis_GridFun* gf, vis_GridFunFnNumPartName fn);
void vis_GridFunSetNthPartName(vis_GridFun* gf, vis_GridFunFnNthPartName fn);

#endif
