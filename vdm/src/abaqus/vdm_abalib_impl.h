/* vdm_abalib_impl.h - what the parts of the ABAQUS results reader share:
 * its tables, the scan's bookkeeping of one increment and the record
 * access helpers. Not for other readers.
 */
#ifndef VDM_ABALIB_IMPL_H
#define VDM_ABALIB_IMPL_H

#include <stdint.h>
#include <string.h>

#include <map>
#include <vector>

struct vdm_ABALib;
struct vis_IdTran;
struct vis_GProp;
struct vdm_ConnOrder;
struct vsy_HashTable;
struct vsy_Dictionary;

namespace vdm_abalib_detail
{
/* the averaging work of element reads, one entry per element */
struct Averaging
{
    std::vector<int> count;
    std::vector<int> firstsp;
    std::vector<int64_t> offset;
    std::vector<int> nvalues;
};

struct Impl
{
    /* the data words of the record last read, where the record input
       holds them (not aligned), and the file's byte order */
    const unsigned char* rec = nullptr;
    int swap = 0;
    vis_IdTran* nodeids = nullptr;
    vis_IdTran* elemids = nullptr;
    vis_GProp* gprop = nullptr;
    vdm_ConnOrder* order = nullptr;
    vsy_HashTable* elemsets = nullptr;
    vsy_HashTable* nodesets = nullptr;
    int numeset = 0, numnset = 0;
    std::map<int, int> elabel, nlabel; /* numeric set label -> ordinal */
    vis_IdTran* lastset = nullptr;
    int dof16 = 0;       /* the sixteenth active-dof word seen non-zero */
    int anycsys = 0;     /* an element with an element system */
    int rotation = 0;    /* node records carry directions */
    int rotpos = 0;
    int64_t rotoff = 0;
    Averaging avg;
    /* id -> index tables for the reads, when the ids are dense enough;
       made on the first read after an open */
    std::vector<int> nodeAt, elemAt;
    bool idTables = false;
    std::vector<int> nodeIdOf, elemIdOf; /* the ids by index, as the scan met them */
    /* section points: per element 256 flags (four words) and the number
       set, made at the first header with a section point; per shell node
       the smallest and largest section point of nodal-averaged output */
    std::vector<uint64_t> spflags;
    std::vector<int> spcount;
    std::vector<char> shellnode;
    std::vector<int> nodespmin, nodespmax;
    /* the section and layer tables declared, by name */
    vsy_Dictionary* sectdict = nullptr;
    vsy_Dictionary* laysdict = nullptr;
    int numsect = 0, numlays = 0;
};

/* id -> index through the direct tables when they exist, else through
   the id translation; 0 for an id the model lacks */
void makeIdTables(vdm_ABALib* p);
int translatedIndex(vis_IdTran* ids, int id);
inline int tableIndex(vis_IdTran* ids, const std::vector<int>& at, int id)
{
    if (!at.empty())
        return (id > 0 && (size_t)id < at.size()) ? at[(size_t)id] : 0;
    return translatedIndex(ids, id);
}
inline int nodeIndex(Impl* m, int id)
{
    return tableIndex(m->nodeids, m->nodeAt, id);
}
inline int elemIndex(Impl* m, int id)
{
    return tableIndex(m->elemids, m->elemAt, id);
}
/* rank of a section point among the element's flagged ones, from 0 */
int sectionRank(const Impl* m, int e, int sp);
void freeSectionTables(Impl* m);
/* new, empty id translations and set tables */
void clearIds(Impl* m);
void clearSets(Impl* m);

Impl* impl(vdm_ABALib* p);

/* keys of the element value records that have a row: 2..99 are rows 1..98,
   401..412 rows 100..111; 0 for keys without one */
inline int elemRow(int key)
{
    if (key >= 2 && key <= 99)
        return key - 1;
    if (key >= 401 && key <= 412)
        return key - 301;
    return 0;
}

const int kElemRows = 112;
const int kNodeRows = 114;    /* keys 101..214 */
const int kContactRows = 11;  /* keys 1511..1521 */

struct ElemRow
{
    int count = 0;
    int position = 0;
    int64_t blockoff = 0;
    int loc = 0;
    int nval = 0;
    int ncomp = 0; /* direct + shear components */
    int cplx = 0;  /* ncomp + 1 when the record holds twice ncomp values */
    int spshell = 0; /* largest section point of layered solids and shells */
    int spbeam = 0;  /* largest section point of beams */
};

struct NodeRow
{
    int count = 0;
    int position = 0;
    int64_t blockoff = 0;
    int nval = 0;
};

/* what the scan knows of the increment or mode being read */
struct Increment
{
    int step = 0, incr = 0;
    int ids[2] = {0, 0}; /* numbers in the dataset names */
    int proc = 0;
    float time = 0, steptime = 0, maxstrain = 0, amplitude = 0;
    float loadfactor = 0, frequency = 0, genmass = 0;
    int attkind = 0;
    int category = 0; /* 1 buckling, 2 vibration modes */
    ElemRow elem[kElemRows];
    NodeRow node[kNodeRows];
    NodeRow contact[kContactRows];
    void clearRows()
    {
        for (ElemRow& r : elem)
            r = ElemRow();
        for (NodeRow& r : node)
            r = NodeRow();
        for (NodeRow& r : contact)
            r = NodeRow();
    }
};

/* word k of the record last read (1 the length, 2 the key, 3 the first
   data word); 0 beyond the record of len words */
inline int wordInt(const Impl* m, int len, int k)
{
    if (k < 3 || k > len || !m->rec)
        return 0;
    uint32_t v;
    memcpy(&v, m->rec + 8 * (size_t)(k - 3), 4);
    if (m->swap)
        v = __builtin_bswap32(v);
    return (int32_t)v;
}
inline double wordDouble(const Impl* m, int len, int k)
{
    if (k < 3 || k > len || !m->rec)
        return 0.0;
    uint64_t v;
    memcpy(&v, m->rec + 8 * (size_t)(k - 3), 8);
    if (m->swap)
        v = __builtin_bswap64(v);
    double d;
    memcpy(&d, &v, 8);
    return d;
}
void wordText(const Impl* m, int len, int k, char out[9]);

/* declares the datasets of the increment from its rows; false on an
   interrupt */
bool declareIncrement(vdm_ABALib* p, Increment& inc);
void declareRotation(vdm_ABALib* p);
bool progress(vdm_ABALib* p);
} // namespace vdm_abalib_detail

void vdm_ABALib_OpenFIL(vdm_ABALib* p);
void vdm_ABALib_ReadFIL(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                        int64_t* offsets);

#endif
