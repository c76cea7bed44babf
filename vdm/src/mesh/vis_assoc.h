/* vis_assoc.h - compact integer values per entity.
 *
 * Layout of vis_Assoc:
 *   ierr     SYS_ERROR code of the last failure
 *   nument   entities 1..nument carry a first value; those above read 0
 *   maxent   capacity of the per-entity arrays (maxent + 1 entries each)
 *   assoc    representation: VIS_ASSOC_CONST, _CHAR, _SHORT, _INT, _SERIAL
 *   asconst  the common value of CONST
 *   aschar, asshort, asint   first values of entity i at entry i; only the
 *            array of the current representation exists; entries above
 *            nument are 0
 *   asfsta, asfnum   head and length of the free chain of the pool (-1, 0
 *            while there is no pool)
 *   asmsta   per entity the pool entry of its newest further value, -1 for
 *            none; made with the first further value
 *   asmmax, asmval   pool capacity and entries (next, value); chains end
 *            with -1
 *
 * CONST and SERIAL (value = index) cost no array; the arrays hold -127..127,
 * -32767..32767 or any int, and a value only ever moves the object to a
 * wider representation.
 */
#ifndef VIS_ASSOC_H
#define VIS_ASSOC_H

enum
{
    VIS_ASSOC_CONST = 1,
    VIS_ASSOC_CHAR = 2,
    VIS_ASSOC_SHORT = 3,
    VIS_ASSOC_INT = 4,
    VIS_ASSOC_SERIAL = 5
};

typedef struct vis_AssocVal
{
    int next;
    int value;
} vis_AssocVal;

typedef struct vis_Assoc
{
    int ierr;
    int nument;
    int maxent;
    int assoc;
    int asconst;
    signed char* aschar;
    short* asshort;
    int* asint;
    int asfsta;
    int asfnum;
    int* asmsta;
    int asmmax;
    vis_AssocVal* asmval;
} vis_Assoc;

vis_Assoc* vis_AssocBegin(void);
void vis_AssocInit(vis_Assoc* a);
void vis_AssocTerm(vis_Assoc* a);
void vis_AssocEnd(vis_Assoc* a);
int vis_AssocError(vis_Assoc* a);
void vis_AssocDef(vis_Assoc* a, int nument);
void vis_AssocInq(const vis_Assoc* a, int* maxent);
void vis_AssocSet(vis_Assoc* a, int index, int aid);
int vis_AssocGet(const vis_Assoc* a, int index);
void vis_AssocSetConst(vis_Assoc* a, int num, int aid);
void vis_AssocSetArray(vis_Assoc* a, int n, const int* values);
void vis_AssocGetArray(const vis_Assoc* a, int n, int* values);
void vis_AssocCompact(vis_Assoc* a);
void vis_AssocAdd(vis_Assoc* a, int index, int aid);
void vis_AssocUni(vis_Assoc* a, int index, int aid);
void vis_AssocDel(vis_Assoc* a, int index);
void vis_AssocNum(const vis_Assoc* a, int index, int* num);
/* aids holds at least what vis_AssocNum gives */
void vis_AssocAll(const vis_Assoc* a, int index, int* num, int* aids);
void vis_AssocPrint(const vis_Assoc* a);

#endif
