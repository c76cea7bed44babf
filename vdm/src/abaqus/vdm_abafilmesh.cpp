/* vdm_abafilmesh.cpp - parts, instances, names and labels of an ABAQUS
 * deck, its element types and elements, and the keywords that build the
 * mesh: *NODE, *ELEMENT, *ELCOPY, *ELGEN, *ELSET, *NSET, *NFILL, *SYSTEM,
 * *USER ELEMENT and *MATRIX.
 */
#include "vdm_abafil.h"

#include "vdm_abaelemtab.h"
#include "vdm_abascan.h"
#include "vdm_connorder.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_csystem.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_vector.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_rotate.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

/* the most nodes an element line may give: beyond it nothing is stored */
#define VDM_ABAFIL_MAXELEMNODE 512
// Must stay a power of two: labelIndex picks the slot by masking the label with this size less
// one, so labels 5 and 4101 both fall on slot 5 and the later one found replaces the earlier.
#define VDM_ABAFIL_LABELCACHE 4096
/* the most nodes or elements stored together: their buffers stay in the
   caches */
#define VDM_ABAFIL_RUNLENGTH 8192

/* Labels of a table that started empty, mirrored in an array indexed by
   label while they stay dense: a million-node deck otherwise spends its
   time probing the hash. Below cap the array is authoritative. While a
   block of node or element lines is read, the labels it gives wait in the
   array (pending) and go into the hash together later: at the block's end
   in a part's object, else when the hash itself is first asked
   (vdm_ABAFil_Labels) or the table is given labels again. Opening a deck
   then never fills the hashes nobody reads. */
struct vdm_ABAFilDenseLabels
{
    // The hash this mirror stands for, compared by address; null while the mirror is unused,
    // because the whole cache starts zeroed.
    vsy_IntHash* table;
    // Entry 0 means the label was not given, which works because node and element indices start at
    // 1.
    int* index;
    // Number of entries in index, so labels 0 to cap - 1 have a slot. A label from cap up to spill
    // is known to be absent without asking the hash.
    int cap;
    int spill; /* smallest label kept only in the hash: cap stays below it */
    // Labels in the order they were given. Their indices are not stored beside them but read from
    // index at the flush, so a label may wait here only when it lies below cap.
    int* pending;
    int npending, pendcap;
    int older; /* pending labels given before the block now read */
};

// Mirrors are handed out in turn: a fifth empty table takes over the mirror adopted first, whose
// waiting labels are flushed before it changes hands.
#define VDM_ABAFIL_DENSETABLES 4

// Two layers in front of the hashes: complete mirrors for up to four tables, and a small
// direct-mapped cache of single hits for everything the mirrors cannot answer.
struct vdm_ABAFilLabelCache
{
    // A slot counts as a hit only when both table and label agree, since the same label exists in
    // the tables of several instances with different indices.
    const vsy_IntHash* table[VDM_ABAFIL_LABELCACHE];
    int label[VDM_ABAFIL_LABELCACHE];
    int index[VDM_ABAFIL_LABELCACHE];
    vdm_ABAFilDenseLabels dense[VDM_ABAFIL_DENSETABLES];
    // Position in dense of the mirror the next adopted table receives, counted round by
    // adoptLabels.
    int nextdense;
    int defer; /* labels wait in the mirrors */
    vdm_ABAFilDenseLabels* lastdense; /* the mirror found last */
};

namespace vdm_abafilmeshimpl
{
/* The labels waiting in a mirror, into its hash. */
void flushPending(vdm_ABAFilDenseLabels* d)
{
    if (!d->npending)
        return;
    // The hash takes parallel arrays of keys and values, so the indices are first gathered from
    // the mirror in the order of the waiting labels.
    std::vector<int> values((size_t)d->npending);
    for (int k = 0; k < d->npending; k++)
        values[(size_t)k] = d->index[d->pending[k]];
    vsy_IntHashInsertMany(d->table, d->npending, d->pending, values.data());
    d->npending = 0;
    d->older = 0;
}

/* The labels of earlier blocks go in alone before a table is given more,
   so that the hash is filled in the same batches as when every block
   flushed at its end. */
inline void flushOlder(vdm_ABAFilDenseLabels* d)
{
    // older is raised when deferLabels ends a block, so labels of the block still being read do
    // not trigger a flush here and go on collecting.
    if (d->older)
        flushPending(d);
}

// Frees the arrays and zeroes the counts but leaves table, cap and spill as they are. A caller
// must therefore set these again, as adoptLabels does, or release the whole cache. Waiting labels
// are lost unless flushed before.
void freeDense(vdm_ABAFilDenseLabels* d)
{
    if (d->index)
        vut_freeMem(d->index);
    if (d->pending)
        vut_freeMem(d->pending);
    d->index = d->pending = nullptr;
    d->npending = d->pendcap = d->older = 0;
}
} // namespace vdm_abafilmeshimpl

/* Every label waiting in a mirror, into its hash. */
vsy_IntHash* vdm_ABAFil_Labels(vdm_ABAFil* p, vsy_IntHash* t)
{
    // All mirrors are flushed, whichever table was asked for. The table comes back unchanged, so
    // the call can stand in place of the argument wherever a hash is read or counted directly.
    if (vdm_ABAFilLabelCache* c = p->labelcache)
        for (int k = 0; k < VDM_ABAFIL_DENSETABLES; k++)
            vdm_abafilmeshimpl::flushPending(&c->dense[k]);
    return t;
}

/* The tables the mirrors belong to go with the model: labels still
   waiting are dropped with them. */
void vdm_ABAFil_ClearLabelCache(vdm_ABAFil* p)
{
    if (p->labelcache)
    {
        for (int k = 0; k < VDM_ABAFIL_DENSETABLES; k++)
            vdm_abafilmeshimpl::freeDense(&p->labelcache->dense[k]);
        vut_freeMem(p->labelcache);
    }
    // With the pointer null, the next labelCache call makes a fresh zeroed cache, so no entry can
    // match the address of a table that has gone.
    p->labelcache = nullptr;
}

namespace vdm_abafilmeshimpl
{
// Made on first use. When memory fails it returns null and the callers fall back on the plain
// hash, so the cache affects speed and not results.
vdm_ABAFilLabelCache* labelCache(vdm_ABAFil* p)
{
    vdm_ABAFilLabelCache* c = p->labelcache;
    if (!c)
    {
        c = (vdm_ABAFilLabelCache*)vut_mallocMem(sizeof(vdm_ABAFilLabelCache));
        if (c)
        {
            // Zero is the wanted start everywhere: null tables match no lookup, the counts are
            // empty and defer is off.
            memset(c, 0, sizeof *c);
            p->labelcache = c;
        }
    }
    return c;
}

// Null means that the table has no mirror and the caller has to ask the hash.
vdm_ABAFilDenseLabels* denseLabels(vdm_ABAFilLabelCache* c, const vsy_IntHash* t)
{
    if (!c)
        return nullptr;
    /* a block of lines asks after one table again and again */
    if (c->lastdense && c->lastdense->table == t)
        return c->lastdense;
    for (int k = 0; k < VDM_ABAFIL_DENSETABLES; k++)
        if (c->dense[k].table == t)
            return c->lastdense = &c->dense[k];
    return nullptr;
}

/* Labels given from here on wait in the mirrors (on), or the block ends
   (off): a part's object, whose tables its deck reads, fills its hashes
   now; the deck's object leaves its labels waiting. */
void deferLabels(vdm_ABAFil* p, int on)
{
    // Creating the cache here matters for labelFind, which reads p->labelcache as it stands and
    // takes its fast path only if a cache exists with defer set.
    vdm_ABAFilLabelCache* c = labelCache(p);
    if (!c)
        return;
    if (!on)
        for (int k = 0; k < VDM_ABAFIL_DENSETABLES; k++)
        {
            if (p->parent)
                flushPending(&c->dense[k]);
            // After a flush this stores 0. In the deck's object it marks the waiting labels as
            // belonging to a finished block, so the next label given to the table first sends them
            // to the hash.
            c->dense[k].older = c->dense[k].npending;
        }
    c->defer = on;
}

/* A mirror for a table seen empty; any other table is left to the hash. */
vdm_ABAFilDenseLabels* adoptLabels(vdm_ABAFilLabelCache* c, vsy_IntHash* t)
{
    vdm_ABAFilDenseLabels* d = denseLabels(c, t);
    if (d || !c)
        return d;
    // A table that already holds labels cannot be adopted: the zeros of a new mirror would report
    // those labels as absent.
    int count = 0;
    vsy_IntHashCount(t, &count);
    if (count)
        return nullptr;
    // The next mirror in turn is reused, even when its table is still in use; that table simply
    // goes back to hash lookups.
    d = &c->dense[c->nextdense];
    c->nextdense = (c->nextdense + 1) % VDM_ABAFIL_DENSETABLES;
    /* the table given up keeps every label in its hash */
    flushPending(d);
    freeDense(d);
    d->table = t;
    d->cap = 0;
    // No label is kept in the hash alone yet, so nothing limits how far the mirror may grow.
    d->spill = INT_MAX;
    return d;
}

/* Room in the mirror for label, while labels stay within a few times the
   count of labels given so far (label included); 0 when the label is kept
   in the hash only. */
int denseRoom(vdm_ABAFilDenseLabels* d, int count, int label)
{
    // The label already has a slot, whatever the density. This early exit also lets labelInsert
    // skip counting the hash for such a label.
    if (label < d->cap)
        return 1;
    // Grows to the largest of label + 1, twice the old size and 1024, so that ascending labels do
    // not reallocate one by one: at cap 1024, label 1500 gives 2048.
    long want = std::max<long>(std::max<long>((long)label + 1, 2L * d->cap), 1024L);
    // The mirror must not reach a label that is in the hash alone, or its empty slot there would
    // read as absent.
    want = std::min<long>(want, (long)d->spill);
    // The density test. With one label given, labels up to 8 + 65536 = 65544 are accepted, while a
    // first label of 1000000 is left to the hash rather than paying for a million empty entries.
    if (label >= want || label > 8L * count + 65536L)
        return 0;
    int* grown = (int*)vut_reallocMem(d->index, sizeof(int) * (uint64_t)want);
    if (!grown)
        return 0;
    // The new tail has to read as absent until labels are written to it; the old entries keep
    // their values.
    memset(grown + d->cap, 0, sizeof(int) * (size_t)(want - d->cap));
    d->index = grown;
    d->cap = (int)want;
    return 1;
}

/* A label waiting for the hash; 0 when there is no room to keep it. */
int addPending(vdm_ABAFilDenseLabels* d, int label)
{
    // The list doubles from 1024. On failure the old list and its size stay in place, and the
    // caller puts the label into the hash instead.
    if (d->npending == d->pendcap)
    {
        int cap = d->pendcap ? 2 * d->pendcap : 1024;
        if (cap <= d->pendcap)
            return 0;
        int* grown = (int*)vut_reallocMem(d->pending, sizeof(int) * (uint64_t)cap);
        if (!grown)
            return 0;
        d->pending = grown;
        d->pendcap = cap;
    }
    d->pending[d->npending++] = label;
    return 1;
}

/* Every label given to a table of this reader goes through here; the
   label is not in the table yet. */
void labelInsert(vdm_ABAFil* p, vsy_IntHash* t, int label, int index)
{
    // Keeps mirror and hash in step. A label either waits in the mirror, or goes into the hash and
    // is also mirrored where there is room; if there is none, spill records that the hash alone
    // knows it.
    vdm_ABAFilLabelCache* c = labelCache(p);
    vdm_ABAFilDenseLabels* d = adoptLabels(c, t);
    if (d)
        flushOlder(d);
    // Labels of 0 or below cannot index the array, so they take the direct way into the hash even
    // while a block is read.
    if (d && label > 0 && c->defer)
    {
        int count = 0;
        if (label >= d->cap)
            vsy_IntHashCount(t, &count); /* only growing the mirror asks */
        // The hash count leaves out the waiting labels and this one, hence npending + 1. denseRoom
        // comes first because a waiting label needs its slot in index, from which the flush reads
        // the value.
        if (denseRoom(d, count + d->npending + 1, label) && addPending(d, label))
        {
            d->index[label] = index;
            return;
        }
    }
    // Reached when nothing is deferred, when the label has no mirror, or when there was no room
    // for it to wait.
    vsy_IntHashInsert(t, label, index);
    if (!d || label <= 0)
        return;
    int count = 0;
    vsy_IntHashCount(t, &count);
    // Here the hash count already includes the label just inserted, so no 1 is added as above.
    if (denseRoom(d, count + d->npending, label))
        d->index[label] = index;
    else if (label < d->spill)
        d->spill = label;
}

/* The index of a label in a table, 0 when absent; through the cache. */
int labelIndex(vdm_ABAFil* p, const vsy_IntHash* t, int label)
{
    // Three stages: the mirror, which answers both present and absent labels below spill, then the
    // slot cache, then the hash.
    vdm_ABAFilLabelCache* c = labelCache(p);
    vdm_ABAFilDenseLabels* d = denseLabels(c, t);
    if (d && label > 0 && label < d->spill)
        return label < d->cap ? d->index[label] : 0; /* no label there is in the hash */
    // The cast to unsigned gives negative labels a valid slot as well.
    unsigned slot = (unsigned)label & (VDM_ABAFIL_LABELCACHE - 1);
    if (c && c->table[slot] == t && c->label[slot] == label)
        return c->index[slot];
    int index = 0;
    // The hash can be read here without flushing first: a waiting label lies below cap in its
    // mirror, so the test above has already answered it.
    vsy_IntHashLookup(t, label, &index);
    // Only hits are remembered. A cached miss would hide a label that is inserted later.
    if (c && index)
    {
        c->table[slot] = t;
        c->label[slot] = label;
        c->index[slot] = index;
    }
    return index;
}

/* The index of a label in a table, or a new index ++*counter given to it
   when absent (*found 0): what labelIndex and labelInsert do together,
   the label looked up and kept in the mirror directly while a block of
   node or element lines is read. */
int labelFind(vdm_ABAFil* p, vsy_IntHash* t, int label, int* counter, int* found)
{
    // Does not create the cache; without one, or outside a block, the slow path below gives the
    // same result.
    vdm_ABAFilLabelCache* c = p->labelcache;
    vdm_ABAFilDenseLabels* d = c && c->defer && label > 0 ? denseLabels(c, t) : nullptr;
    // The conditions guarantee that neither array has to grow: the label has a slot, and the
    // waiting list has space for one more.
    if (d && label < d->cap && label < d->spill && d->npending < d->pendcap)
    {
        flushOlder(d);
        int index = d->index[label];
        *found = index != 0;
        if (!index)
        {
            // The counter is raised before use, so the first index is 1 and 0 keeps its meaning of
            // absent. The caller's counter, numnode or numelem, is then the highest index given.
            index = ++*counter;
            d->index[label] = index;
            d->pending[d->npending++] = label;
        }
        return index;
    }
    // The slow path adopts a mirror or grows one through labelInsert, after which the following
    // labels of the block can take the fast path.
    int index = labelIndex(p, t, label);
    *found = index != 0;
    if (!index)
    {
        index = ++*counter;
        labelInsert(p, t, label, index);
    }
    return index;
}

// fmt may use one or both strings; callers with a single name pass an empty second one. The error
// is both stored in p->ierr and reported.
void failFormat(vdm_ABAFil* p, const char* op, const char* fmt, const char* a, const char* b)
{
    char text[1024];
    snprintf(text, sizeof text, fmt, a, b);
    p->ierr = SYS_ERROR_FORMAT;
    vut_reportError(op, SYS_ERROR_FORMAT, text);
}

// Compares only the first n characters, so abbreviations are accepted: with n = 2, "NA", "NAME"
// and "NAMES" all match NAME, while "N" does not. Where two parameters of a keyword share those
// characters, the order of the tests decides.
int paramIs(const char* name, const char* full, int n)
{
    return strncmp(name, full, (size_t)n) == 0;
}

// Any shape not named here counts as a solid, so a new flat or line shape has to be added above to
// be treated as one.
int shapeDim(int shape)
{
    if (shape == SYS_SHAPE_POINT)
        return 0;
    if (shape == SYS_SHAPE_LINE)
        return 1;
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
        return 2;
    return 3;
}

// Brings a table row into the same record that user elements have, so the code after it need not
// know where a type came from. An overlong name is cut to the size of the record.
void rowRecord(int row, vdm_ABAFilElemType* r)
{
    const vdm_ABAElemType* t = &vdm_ABAElemTypeTable[row];
    /* once per element line: a plain bounded copy, not a formatted one */
    size_t len = strnlen(t->name, sizeof r->name - 1);
    memcpy(r->name, t->name, len);
    r->name[len] = '\0';
    r->shape = t->shape;
    r->maxi = t->maxi;
    r->maxj = t->maxj;
    r->maxk = t->maxk;
    r->eclass = t->featype;
    r->sub = t->feaspec;
    r->planar = t->plane;
    r->variant = t->order;
    r->flag = t->csys;
}

// The way back from index to label: association 10 holds the label that newNode and the node runs
// store. A node without one gives 0.
int nodeLabel(vis_Connect* c, int index)
{
    int label = 0;
    vis_ConnectNodeAssoc(c, 10, 1, &index, &label);
    return label;
}

// The same for elements, whose label storeAssocs keeps under association 10.
int elemLabel(vis_Connect* c, int index)
{
    int label = 0;
    vis_ConnectElemAssoc(c, 10, 1, &index, &label);
    return label;
}

/* The part id of a name, made when missing. */
int partIdOf(vdm_ABAFil* p, const char* name)
{
    // Id 0 stands for a name not found, so ids are counted from 1. The new id is also given its
    // name in the mesh at once.
    int id = 0;
    vsy_IntDictLookup(p->partids, name, &id);
    if (id)
        return id;
    id = ++p->numpartid;
    vsy_IntDictInsert(p->partids, name, id);
    vis_ConnectSetPartName(p->connect, id, name);
    return id;
}

int assemblyPartId(vdm_ABAFil* p)
{
    // The id is remembered in curpartid, so the dictionary is asked once and not for each node
    // made in the assembly.
    if (!p->curpartid)
        p->curpartid = partIdOf(p, p->assembly);
    return p->curpartid;
}

/* Ascending label order without repeats. */
void sortSet(vdm_ABAFil* p, vis_IdTran* set, int elems)
{
    int n = 0;
    vis_IdTranInq(set, &n);
    if (n <= 0)
        return;
    // Pairs of label and id, so sorting orders by label and then by id, and repeats of one entity
    // end up side by side, as the removal below needs.
    std::vector<std::pair<int, int>> v;
    v.reserve((size_t)n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(set, k, &id);
        if (id > 0)
            v.emplace_back(elems ? elemLabel(p->connect, id) : nodeLabel(p->connect, id), id);
    }
    std::sort(v.begin(), v.end());
    // Repeats are judged by id and not by label, because two instances may use the same label:
    // (5,12), (5,12), (5,90) becomes (5,12), (5,90).
    v.erase(std::unique(v.begin(), v.end(),
                        [](const std::pair<int, int>& a, const std::pair<int, int>& b)
                        { return a.second == b.second; }),
            v.end());
    std::vector<int> ids;
    ids.reserve(v.size());
    for (auto& e : v)
        ids.push_back(e.second);
    // Replaces the whole content of the set. Entries whose id was 0 or below were left out above,
    // so the set can become shorter.
    vis_IdTranSetIdEnts(set, (int)ids.size(), ids.data(), nullptr);
}

/* The text of token i split at its last period: the instance part into
   inst (after its first period when there are two) and the label. */
int splitReference(vdm_ABAFil* p, int i, char* inst, int* label)
{
    // For example "P1.12" gives instance "P1" and label 12, and "ASM.P1.12" gives the same. Text
    // without a period, with a leading period or with anything but a positive int after the last
    // one returns 0.
    char text[VDM_ABASCAN_TEXTLEN];
    vdm_ABAScanText(p->reader, i, text);
    if (!text[0] || text[0] == '.')
        return 0;
    char* dot = strrchr(text, '.');
    if (!dot || dot == text)
        return 0;
    char* end = nullptr;
    long v = strtol(dot + 1, &end, 10);
    if (end == dot + 1 || *end || v <= 0 || v > 0x7fffffff)
        return 0;
    *dot = '\0';
    *label = (int)v;
    // The label has been cut off by now, so a period found here separates the assembly's name from
    // that of the instance.
    const char* first = strchr(text, '.');
    snprintf(inst, VDM_ABASCAN_TEXTLEN, "%s", first ? first + 1 : text);
    return 1;
}

// Makes a placeholder at the origin for a label used before its node line. When the line comes,
// MakeNodeIn finds the label, keeps the index and writes the real coordinates, so references made
// meanwhile stay valid.
int newNode(vdm_ABAFil* p, int label, vsy_IntHash* labels)
{
    int index = ++p->numnode;
    labelInsert(p, labels, label, index);
    double zero[3] = {0., 0., 0.};
    vis_ConnectSetCoordsdv(p->connect, index, zero);
    vis_ConnectSetNodeAssoc(p->connect, 10, index, label);
    return index;
}
} // namespace vdm_abafilmeshimpl

using namespace vdm_abafilmeshimpl;

// out must hold 256 characters. The instance is tested first because it lies within the assembly:
// TOP in instance P1 of assembly ASM becomes "ASM.P1.TOP".
void vdm_ABAFil_QualifyName(vdm_ABAFil* p, const char* name, char* out)
{
    if (p->ininstance)
        snprintf(out, 256, "%s.%s.%s", p->assembly, p->instance, name);
    else if (p->inassembly)
        snprintf(out, 256, "%s.%s", p->assembly, name);
    else
        snprintf(out, 256, "%s", name);
}

// The name is tried as written and only then with its scope, so a name written in full, or one
// defined outside the assembly, takes precedence over a local one.
void vdm_ABAFil_FindNamed(vdm_ABAFil* p, vsy_Dictionary* dict, const char* name, void** out)
{
    *out = nullptr;
    if (!dict)
        return;
    vsy_DictionaryLookup(dict, name, out);
    if (*out)
        return;
    char q[256];
    if (vdm_ABAFil_SecondName(p, name, q))
        vsy_DictionaryLookup(dict, q, out);
}

// Returns 0 when there is no other form to try. Unlike QualifyName it also works after the
// assembly has been closed, when p->assembly is still set but neither scope flag is.
int vdm_ABAFil_SecondName(vdm_ABAFil* p, const char* name, char* q)
{
    if (p->ininstance)
        snprintf(q, 256, "%s.%s.%s", p->assembly, p->instance, name);
    else if (p->inassembly)
        snprintf(q, 256, "%s.%s", p->assembly, name);
    else if (p->assembly[0])
    {
        /* after the assembly a name is qualified unless it already begins
           with the assembly's name and a period: "RINGA" in assembly "A"
           is "A.RINGA" */
        size_t n = strlen(p->assembly);
        if (strncmp(name, p->assembly, n) == 0 && name[n] == '.')
            return 0;
        snprintf(q, 256, "%s.%s", p->assembly, name);
    }
    else
        return 0;
    return 1;
}

// Kind 4 is an element set, any other kind goes to the node sets. An existing set is returned as
// it is, so a keyword that names it again adds to it. Null means the set could not be made.
vis_IdTran* vdm_ABAFil_FindOrMakeSet(vdm_ABAFil* p, int kind, const char* name)
{
    vsy_Dictionary* names = kind == 4 ? p->elsetnames : p->nsetnames;
    void* v = nullptr;
    vdm_ABAFil_FindNamed(p, names, name, &v);
    if (v)
        return (vis_IdTran*)v;
    vis_IdTran* t = vis_IdTranBegin();
    if (!t)
        return nullptr;
    char q[256];
    vdm_ABAFil_QualifyName(p, name, q);
    vis_IdTranSetName(t, q);
    vis_IdTranSetEntType(t, kind, 0);
    // The two kinds are numbered separately. A new set is entered twice, by qualified name for
    // lookups and by number for walks over all sets.
    int n = kind == 4 ? ++p->numelset : ++p->numnset;
    if (kind == 4)
        vis_IdTranSetTag(t, n); /* the set's number */
    vsy_DictionaryInsert(names, q, t);
    vsy_HashTableInsert(kind == 4 ? p->elsets : p->nsets, n, t);
    return t;
}

void vdm_ABAFil_FindInstance(vdm_ABAFil* p, char* name, vdm_ABAFilInstance** out)
{
    *out = nullptr;
    if (!p->instances)
        return;
    char* key = name;
    // With makeinstances on, the name is the key as it stands and a missing record is created.
    // With it off, the name may be a reference, which is cut in place, so the caller must pass a
    // buffer it can afford to lose.
    if (!p->makeinstances)
    {
        // A name containing the assembly's name is taken as "ASM.P1.TOP", and the middle part P1
        // becomes the key. Otherwise the text before the first period is used, so "P1.TOP" also
        // gives P1.
        if (p->assembly[0] && strstr(name, p->assembly))
        {
            char* dot = strchr(name, '.');
            if (dot)
            {
                key = dot + 1;
                char* next = strchr(key, '.');
                if (next)
                    *next = '\0';
            }
        }
        else
        {
            char* dot = strchr(name, '.');
            if (dot)
                *dot = '\0';
        }
    }
    void* v = nullptr;
    vsy_DictionaryLookup(p->instances, key, &v);
    if (v)
    {
        *out = (vdm_ABAFilInstance*)v;
        return;
    }
    // Only this mode treats a missing instance as an error. Callers that merely try a reference,
    // such as NodeIndex, save p->ierr before the call and put it back.
    if (!p->makeinstances)
    {
        char text[1024];
        snprintf(text, sizeof text, "Instance %s not found", key);
        p->ierr = SYS_ERROR_FORMAT;
        vut_reportError("vdm_ABAFilOpen", SYS_ERROR_FORMAT, text);
        return;
    }
    vdm_ABAFilInstance* r = (vdm_ABAFilInstance*)vut_mallocMem(sizeof(vdm_ABAFilInstance));
    if (!r)
        return;
    memset(r, 0, sizeof(*r));
    r->nodelabels = vsy_IntHashBegin();
    r->elemlabels = vsy_IntHashBegin();
    // The elements 0, 4 and 8 are the diagonal, so a new record starts with the identity rotation,
    // and the cleared offset leaves points where they are.
    for (int k = 0; k < 9; k++)
        r->R[k] = k % 4 == 0 ? 1. : 0.;
    snprintf(r->name, sizeof r->name, "%s", name);
    // The record needs both label tables; if one is missing the other is released with the record
    // and *out stays null.
    if (!r->nodelabels || !r->elemlabels)
    {
        if (r->nodelabels)
            vsy_IntHashEnd(r->nodelabels);
        if (r->elemlabels)
            vsy_IntHashEnd(r->elemlabels);
        vut_freeMem(r);
        return;
    }
    vsy_DictionaryInsert(p->instances, name, r);
    *out = r;
}

void vdm_ABAFil_ReadAssembly(vdm_ABAFil* p, vdm_ABAFilInstance** out)
{
    *out = nullptr;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char name[VDM_ABASCAN_TEXTLEN] = "";
    char pname[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "NAME", 2))
            vdm_ABAScanValue(p->reader, i, name);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, "NAME");
        return;
    }
    // The record is kept under this fixed key whatever the assembly is called, and NamePart
    // recognises the same word to leave it out of part names. It is an array because FindInstance
    // takes a writable name.
    char assembly[16] = "Assembly";
    int keep = p->makeinstances;
    // Forced on for this one call so that the record is made rather than reported as missing, then
    // put back to what the caller had.
    p->makeinstances = 1;
    vdm_ABAFil_FindInstance(p, assembly, out);
    p->makeinstances = keep;
    if (!*out)
        return;
    vdm_ABAFilInstance* r = *out;
    // The assembly itself is not placed, so its translation, axis and angle are cleared.
    memset(r->t, 0, sizeof r->t);
    memset(r->a, 0, sizeof r->a);
    memset(r->b, 0, sizeof r->b);
    r->angle = 0.;
    snprintf(p->assembly, sizeof p->assembly, "%s", name);
    // The instance name is set to the assembly's name until an instance keyword replaces it.
    snprintf(p->instance, sizeof p->instance, "%s", name);
}

void vdm_ABAFil_ReadInstance(vdm_ABAFil* p, vdm_ABAFilInstance** out)
{
    *out = nullptr;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char name[VDM_ABASCAN_TEXTLEN] = "", part[VDM_ABASCAN_TEXTLEN] = "";
    char pname[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "NAME", 2))
            vdm_ABAScanValue(p->reader, i, name);
        else if (paramIs(pname, "PART", 2))
            vdm_ABAScanValue(p->reader, i, part);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, "NAME");
        return;
    }
    // References are split at periods by splitReference and FindInstance, so an instance name
    // containing one could not be found again.
    if (strchr(name, '.'))
    {
        failFormat(p, "vdm_ABAFilOpen", "Instance %s has invalid period in name", name, "");
        return;
    }
    if (!part[0])
    {
        vdm_ABAFil_ReportError(p, 2, "PART");
        return;
    }
    char key[VDM_ABASCAN_TEXTLEN];
    // FindInstance may write into the name it is given, while the original is still needed below
    // for messages and for p->instance.
    snprintf(key, sizeof key, "%s", name);
    vdm_ABAFil_FindInstance(p, key, out);
    vdm_ABAFilInstance* r = *out;
    if (!r)
        return;
    if (p->makeinstances)
    {
        /* the second one would place its part under the first one's labels,
           moving the first one's nodes and doubling its sets and surfaces */
        if (r->declared)
        {
            *out = nullptr;
            failFormat(p, "vdm_ABAFilOpen", "Instance %s defined twice", name, "");
            return;
        }
        r->declared = 1;
    }
    snprintf(r->part, sizeof r->part, "%s", part);
    // Cleared so that data lines left out mean no translation and no rotation, even when the
    // record was filled by an earlier call.
    memset(r->t, 0, sizeof r->t);
    memset(r->a, 0, sizeof r->a);
    memset(r->b, 0, sizeof r->b);
    r->angle = 0.;
    // Counts the data lines that are not blank: the first gives the translation, the second two
    // points of the rotation axis and the angle in degrees. Further lines are read and ignored.
    int line = 0, st = 2;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        if (vdm_ABAScanNumTokens(p->reader, nullptr) == 0)
            continue;
        if (line == 0)
            vdm_ABAScanDouble3(p->reader, 0, r->t);
        else if (line == 1)
        {
            vdm_ABAScanDouble3(p->reader, 0, r->a);
            vdm_ABAScanDouble3(p->reader, 3, r->b);
            vdm_ABAScanDouble(p->reader, 6, &r->angle);
        }
        line++;
    }
    snprintf(p->instance, sizeof p->instance, "%s", name);
}

// Rotates with R, stored row by row, and then adds the offset. The input is copied first, so in
// and out may be the same array, as PlaceInstance uses it.
void vdm_ABAFil_TransformPoint(const vdm_ABAFilInstance* rec, const double in[3], double out[3])
{
    double x[3] = {in[0], in[1], in[2]};
    for (int i = 0; i < 3; i++)
        out[i] = rec->R[3 * i] * x[0] + rec->R[3 * i + 1] * x[1] + rec->R[3 * i + 2] * x[2] +
                 rec->offset[i];
}

// Copies the part's nodes, elements and sets into this model. Labels are entered in the instance's
// own tables, so equal labels in other instances do not collide. An instance whose name is unknown
// is passed over without a message.
void vdm_ABAFil_PlaceInstance(vdm_ABAFil* p, const char* name)
{
    void* v = nullptr;
    vsy_DictionaryLookup(p->instances, name, &v);
    vdm_ABAFilInstance* r = (vdm_ABAFilInstance*)v;
    if (!r)
        return;
    v = nullptr;
    if (p->parts)
        vsy_DictionaryLookup(p->parts, r->part, &v);
    vdm_ABAFil* part = (vdm_ABAFil*)v;
    if (!part)
    {
        vdm_ABAFil_ReportError(p, 9, r->part);
        return;
    }
    double d[3] = {r->b[0] - r->a[0], r->b[1] - r->a[1], r->b[2] - r->a[2]};
    double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 9; k++)
        r->R[k] = k % 4 == 0 ? 1. : 0.;
    // Two coinciding axis points define no direction; the identity set above then stays and the
    // instance is only translated.
    if (len > 0.)
    {
        // Scales the axis so that its length becomes the angle in radians, as a rotation vector
        // requires: an axis of length 2 and 90 degrees give s = 0.785 and a vector of length
        // 1.571.
        double s = r->angle * 3.141592653589793 / 180. / len;
        double rv[3] = {d[0] * s, d[1] * s, d[2] * s};
        vut_rotVecToMat(rv, r->R);
    }
    // The translation comes first and the rotation about point a second: x becomes R (x + t - a) +
    // a. The part that does not depend on x is kept as the offset; without rotation it is just t.
    double ta[3] = {r->t[0] - r->a[0], r->t[1] - r->a[1], r->t[2] - r->a[2]};
    for (int i = 0; i < 3; i++)
        r->offset[i] =
            r->R[3 * i] * ta[0] + r->R[3 * i + 1] * ta[1] + r->R[3 * i + 2] * ta[2] + r->a[i];
    // Stays 0 when parts are not taken from the deck, and then no part association is written
    // below.
    int pid = 0;
    if (p->partsbydeck)
        pid = partIdOf(p, r->name);
    vis_Connect* pc = part->connect;
    int nn = part->numnode, ne = part->numelem;
    // Maps the part's node index to the index in this model. Indices start at 1, so entry 0 is
    // unused and stays 0.
    std::vector<int> nodemap((size_t)nn + 1, 0);
    for (int i = 1; i <= nn; i++)
    {
        int label = nodeLabel(pc, i);
        // A label already known in the instance keeps its index, so placing it again moves the
        // node instead of adding another.
        int index = labelIndex(p, r->nodelabels, label);
        if (!index)
        {
            index = ++p->numnode;
            labelInsert(p, r->nodelabels, label, index);
        }
        nodemap[(size_t)i] = index;
        double x[3];
        vis_ConnectCoordsdv(pc, 1, &i, &x);
        // In-place use is allowed because TransformPoint copies its input first.
        vdm_ABAFil_TransformPoint(r, x, x);
        vis_ConnectSetCoordsdv(p->connect, index, x);
        vis_ConnectSetNodeAssoc(p->connect, 10, index, label);
        if (pid)
            vis_ConnectSetNodeAssoc(p->connect, 3, index, pid);
    }
    std::vector<int> elemmap((size_t)ne + 1, 0);
    int nodes[VDM_ABAFIL_MAXELEMNODE];
    for (int e = 1; e <= ne; e++)
    {
        int label = elemLabel(pc, e);
        int index = labelIndex(p, r->elemlabels, label);
        if (!index)
        {
            index = ++p->numelem;
            labelInsert(p, r->elemlabels, label, index);
        }
        elemmap[(size_t)e] = index;
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, nn2 = 0;
        vis_ConnectTopology(pc, e, &shape, &maxi, &maxj, &maxk);
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &nn2);
        // Tested before the nodes are read, because the buffer holds no more than this many.
        if (nn2 > VDM_ABAFIL_MAXELEMNODE)
            continue;
        vis_ConnectSetTopology(p->connect, index, shape, maxi, maxj, maxk);
        if (pid)
            vis_ConnectSetElemAssoc(p->connect, 3, index, pid);
        int got = 0;
        vis_ConnectElemNode(pc, e, &got, nodes);
        // Translates the part's node indices to this model's. A gap (0) or an index out of range
        // becomes 0, so the position of the other nodes in the element does not shift.
        for (int k = 0; k < got; k++)
            nodes[k] = nodes[k] > 0 && nodes[k] <= nn ? nodemap[(size_t)nodes[k]] : 0;
        vis_ConnectSetElemNode(p->connect, index, nodes);
        // Associations that hold unchanged for the copy, among them the label (10), the type key
        // (8) and the packed type name (31, 32). The part id (3) was set above, while properties,
        // systems and directions need new ids or a rotation and are handled by InstanceProperties.
        const int types[] = {8, 0, 12, 31, 32, 10, 11};
        for (int type : types)
        {
            int a = 0;
            vis_ConnectElemAssoc(pc, type, 1, &e, &a);
            vis_ConnectSetElemAssoc(p->connect, type, index, a);
        }
    }
    /* the part's sets, named in the instance's scope */
    for (int kind : {1, 4})
    {
        vsy_HashTable* sets = kind == 1 ? part->nsets : part->elsets;
        int key = 0;
        vsy_HashTableInitIterOrder(sets);
        // The iterator's result is tested after the comma: a null v marks the end of the table, so
        // the loop does not look at the iterator's own return value.
        while (vsy_HashTableNextIter(sets, &key, &v), v)
        {
            vis_IdTran* src = (vis_IdTran*)v;
            int n = 0;
            vis_IdTranInq(src, &n);
            vis_IdTran* dst = vis_IdTranBegin();
            if (!dst)
                continue;
            vis_IdTranDef(dst, n);
            vis_IdTranSetType(dst, src->type);
            vis_IdTranSetSpec(dst, src->spec);
            vis_IdTranSetEntType(dst, src->enttype, src->subtype);
            const std::vector<int>& map = kind == 1 ? nodemap : elemmap;
            for (int k = 1; k <= n; k++)
            {
                int id = 0;
                vis_IdTranGetId(src, k, &id);
                // The copy keeps the length and order of the source; an id that has no counterpart
                // becomes 0 and is not removed.
                vis_IdTranSetId(dst, k, id > 0 && (size_t)id < map.size() ? map[(size_t)id] : 0);
            }
            char sname[96], q[256];
            vis_IdTranGetName(src, sname);
            // For instance set TOP of instance P1 in assembly ASM is entered as "ASM.P1.TOP", the
            // form FindNamed tries second while the instance is open.
            snprintf(q, sizeof q, "%s.%s.%s", p->assembly, r->name, sname);
            vis_IdTranSetName(dst, q);
            int num = kind == 1 ? ++p->numnset : ++p->numelset;
            // As in FindOrMakeSet, only element sets carry their number as a tag; storeAssocs and
            // SetGroupAssoc read it back.
            if (kind == 4)
                vis_IdTranSetTag(dst, num);
            vsy_HashTableInsert(kind == 1 ? p->nsets : p->elsets, num, dst);
            vsy_DictionaryInsert(kind == 1 ? p->nsetnames : p->elsetnames, q, dst);
        }
    }
}

/* The part's surfaces, named in the instance's scope, the contact pairs
   and loads of the assembly name them so. Surfaces are read after the
   mesh, so this follows the placement by a reading. */
void vdm_ABAFil_InstanceSurfaces(vdm_ABAFil* p, const char* name)
{
    // The lookups end quietly here: without the instance, its part or any surfaces in the part
    // there is nothing to copy. The part's own absence is reported during placement.
    void* v = nullptr;
    vsy_DictionaryLookup(p->instances, name, &v);
    vdm_ABAFilInstance* r = (vdm_ABAFilInstance*)v;
    v = nullptr;
    if (r && p->parts)
        vsy_DictionaryLookup(p->parts, r->part, &v);
    vdm_ABAFil* part = (vdm_ABAFil*)v;
    if (!part || !part->surfacenames)
        return;
    vis_Connect* pc = part->connect;
    /* node surfaces are node sets of the part, element surfaces its
       surfaces */
    for (int kind : {1, 4})
    {
        vsy_HashTable* from = kind == 1 ? part->nsets : part->surfaces;
        int key = 0;
        vsy_HashTableInitIterOrder(from);
        while (vsy_HashTableNextIter(from, &key, &v), v)
        {
            vis_IdTran* src = (vis_IdTran*)v;
            char sname[96], q[256];
            vis_IdTranGetName(src, sname);
            void* surf = nullptr;
            vsy_DictionaryLookup(part->surfacenames, sname, &surf);
            // The table also holds ordinary sets. A set is a surface only if the name leads back
            // to this very object, so a plain node set that shares a surface's name is passed
            // over.
            if (surf != src)
                continue;
            vis_IdTran* dst = vis_IdTranBegin();
            if (!dst)
                continue;
            // Takes over type and other attributes; the ids copied along are those of the part and
            // are all replaced in the loop below.
            vis_IdTranCopy(dst, src);
            int n = 0;
            vis_IdTranInq(src, &n);
            for (int k = 1; k <= n; k++)
            {
                int id = 0, index = 0, no = 0;
                vis_IdTranGetId(src, k, &id);
                vis_IdTranGetEnt(src, k, &no);
                // No index map is left from the placement, so the way goes through the labels:
                // part index to label, label to the instance's index. Anything unknown becomes 0.
                if (kind == 1 && id > 0 && id <= part->numnode)
                    index = labelIndex(p, r->nodelabels, nodeLabel(pc, id));
                else if (kind == 4 && id > 0 && id <= part->numelem)
                    index = labelIndex(p, r->elemlabels, elemLabel(pc, id));
                vis_IdTranSetId(dst, k, index);
                // The entity number beside the id is kept from the source. It is written after the
                // id, and only when it is not 0.
                if (no)
                    vis_IdTranSetEnt(dst, k, no);
            }
            snprintf(q, sizeof q, "%s.%s.%s", p->assembly, r->name, sname);
            vis_IdTranSetName(dst, q);
            int mark = 0;
            vis_IdTranGetMark(src, &mark);
            vis_IdTranSetMark(dst, mark);
            if (kind == 1)
            {
                p->numnset++;
                vsy_HashTableInsert(p->nsets, p->numnset, dst);
                void* w = nullptr;
                // Weights belong to a surface's name, so the instance's copy gets a vector of its
                // own, stored under the qualified name.
                if (part->nsurfweights)
                    vsy_DictionaryLookup(part->nsurfweights, sname, &w);
                vsy_DblVec* wv = w ? vsy_DblVecBegin() : nullptr;
                if (wv)
                {
                    vsy_DblVecCopy(wv, (vsy_DblVec*)w);
                    vdm_ABAFil_PutSurfaceWeights(p, q, wv);
                }
            }
            else
            {
                p->numsurface++;
                vis_IdTranSetTag(dst, p->numsurface);
                vsy_HashTableInsert(p->surfaces, p->numsurface, dst);
            }
            vsy_DictionaryInsert(p->surfacenames, q, dst);
        }
    }
}

void vdm_ABAFil_ReadPart(vdm_ABAFil* p, vdm_ABAFil** out)
{
    *out = nullptr;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char name[VDM_ABASCAN_TEXTLEN] = "", pname[VDM_ABASCAN_TEXTLEN];
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "NAME", 2))
            vdm_ABAScanValue(p->reader, i, name);
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, "NAME");
        return;
    }
    // A period would be taken for the border between instance and name in a reference, so such a
    // name is refused here as for instances.
    if (strchr(name, '.'))
    {
        failFormat(p, "vdm_ABAFilOpen", "Part %s has invalid period in name", name, "");
        return;
    }
    void* v = nullptr;
    // A part that was already made is returned as it is, with the contents it has gathered.
    vsy_DictionaryLookup(p->parts, name, &v);
    if (v)
    {
        *out = (vdm_ABAFil*)v;
        return;
    }
    vdm_ABAFil* part = vdm_ABAFilBegin();
    if (!part)
    {
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError("vdm_ABAFilOpen", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Besides giving access to the deck's object, a parent makes deferLabels fill the part's
    // hashes at the end of each block.
    part->parent = p;
    vdm_ABAFilSetConvention(part, p->convention);
    /* a part is read with the deck: it borrows the line reader */
    if (!vdm_ABAFil_MakeModel(part))
    {
        vdm_ABAFilEnd(part);
        p->ierr = SYS_ERROR_MEMORY;
        vut_reportError("vdm_ABAFilOpen", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    part->reader = p->reader;
    part->type = VDM_ABAFIL_TYPE;
    snprintf(part->path, sizeof part->path, "%s", p->path);
    part->modelparam3 = 6;
    part->dimension = 3;
    part->analysis = 1;
    if (part->doubleprec)
        vis_ConnectPre(part->connect, 4);
    vis_ConnectDef(part->connect, 0, 0);
    vdm_ConnOrderDef(part->connorder, VDM_ABAFIL_TYPE);
    // Entered last, so a part whose model could not be made does not appear in the table.
    vsy_DictionaryInsert(p->parts, name, part);
    *out = part;
}

// Replaces a label by the node's index. A label of 0 means that token i may hold a reference such
// as "P1.12"; callers without a token pass -1. On return 0 says that nothing was found, while an
// unknown plain label yields a new placeholder node.
void vdm_ABAFil_NodeIndex(vdm_ABAFil* p, int* label, int i)
{
    vsy_IntHash* labels = p->nodelabels;
    int lab = *label;
    if (lab == 0)
    {
        // Inside a part there are no instances to refer to, so the label stays 0.
        if (p->inpart || i < 0)
            return;
        char inst[VDM_ABASCAN_TEXTLEN];
        if (!splitReference(p, i, inst, &lab))
            return;
        vdm_ABAFilInstance* r = nullptr;
        // FindInstance records an error for an unknown name, which must not outlast this attempt.
        int err = p->ierr;
        vdm_ABAFil_FindInstance(p, inst, &r);
        if (!r)
        {
            /* an unknown instance resolves to nothing; it is no failure */
            p->ierr = err;
            *label = 0;
            return;
        }
        labels = r->nodelabels;
    }
    if (!labels)
    {
        /* after *END ASSEMBLY no scope gives plain labels a meaning: the
           line is logged as not understood */
        vdm_ABAFil_LogBadData(p);
        *label = 0;
        return;
    }
    int index = labelIndex(p, labels, lab);
    if (!index)
    {
        index = newNode(p, lab, labels);
        // Such a node belongs to the assembly itself, not to an instance, and takes the assembly's
        // part id.
        if (p->partsbydeck && !p->inpart && !p->ininstance && p->inassembly)
            vis_ConnectSetNodeAssoc(p->connect, 3, index, assemblyPartId(p));
    }
    *label = index;
}

void vdm_ABAFil_ElemIndex(vdm_ABAFil* p, int* index, int i)
{
    // Unlike NodeIndex this does not create anything, and *index is written only on success, so
    // the caller sets it to 0 beforehand.
    if (p->inpart || i < 0)
        return;
    char inst[VDM_ABASCAN_TEXTLEN];
    int lab = 0;
    if (!splitReference(p, i, inst, &lab))
        return;
    vdm_ABAFilInstance* r = nullptr;
    int err = p->ierr;
    vdm_ABAFil_FindInstance(p, inst, &r);
    if (!r)
    {
        p->ierr = err;
        return;
    }
    int e = 0;
    // The hash is read directly, so labels still waiting in a mirror have to be brought in first.
    vsy_IntHashLookup(vdm_ABAFil_Labels(p, r->elemlabels), lab, &e);
    if (e)
        *index = e;
}

/* New nodes with consecutive indices, stored together at the end of a
   block of node lines (or before a node given again is changed). */
struct vdm_ABAFilNodeRun
{
    // The run covers the indices first to first + n - 1. All its nodes share one part id and one
    // set; any change of these, or a jump in the index, starts a new run.
    int first, n, partid;
    vis_IdTran* set; /* the set the nodes join, or none */
    // Three coordinates for each node, already rotated and translated where the node lies in an
    // instance.
    std::vector<double> xyz;
    std::vector<int> labels;
};

// Writes the collected nodes and empties the run, which can then be filled again. A null or empty
// run is allowed, so callers need not test for it.
static void vdm_ABAFil_FlushNodeRun(vdm_ABAFil* p, vdm_ABAFilNodeRun* run)
{
    if (!run || run->n == 0)
        return;
    vis_Connect* c = p->connect;
    if (c->pre == 2)
    {
        /* the single calls would narrow each coordinate the same way */
        std::vector<float> x(run->xyz.size());
        for (size_t k = 0; k < x.size(); k++)
            x[k] = (float)run->xyz[k];
        vis_ConnectSetCoordsRange(c, run->first, run->n, (const float(*)[3])x.data());
    }
    else
        vis_ConnectSetCoordsRangedv(c, run->first, run->n, (const double(*)[3])run->xyz.data());
    vis_ConnectSetNodeAssocValues(c, 10, run->first, run->n, run->labels.data());
    if (run->partid)
        for (int k = 0; k < run->n; k++)
            vis_ConnectSetNodeAssoc(c, 3, run->first + k, run->partid);
    // The nodes join their set here and not when their line is read, as until now the mesh did not
    // have them.
    if (run->set)
        vis_IdTranAddIdRange(run->set, run->first, run->n);
    run->n = 0;
    run->xyz.clear();
    run->labels.clear();
}

// Without a run the node is stored at once; with one, new nodes are collected. xyz is overwritten
// by the placed point when an instance is open, so a caller must not reuse it as the original.
static void vdm_ABAFil_MakeNodeIn(vdm_ABAFil* p, vdm_ABAFilNodeRun* run, int label, double xyz[3],
                                  int addtoset, vis_IdTran* set)
{
    if (!p->nodelabels)
        return;
    int found = 0;
    int index = labelFind(p, p->nodelabels, label, &p->numnode, &found);
    if (found)
    {
        /* the node given again may still wait in the run */
        vdm_ABAFil_FlushNodeRun(p, run);
        run = nullptr;
    }
    vis_IdTran* joins = addtoset ? set : nullptr;
    if (joins && !run)
        vis_IdTranAddId(joins, index);
    if (p->ininstance && p->curinstance)
        vdm_ABAFil_TransformPoint(p->curinstance, xyz, xyz);
    int partid = 0;
    if (p->partsbydeck)
    {
        // The part id of an instance is looked up under its name; PlaceInstance enters that name
        // when it places the instance. A name not entered leaves 0.
        if (p->ininstance && p->curinstance)
            vsy_IntDictLookup(p->partids, p->curinstance->name, &partid);
        else if (p->inassembly)
            partid = assemblyPartId(p);
    }
    if (run)
    {
        // A run can continue only with the next index and the same part and set. The limit of 8192
        // nodes bounds the buffers.
        if (run->n && (run->first + run->n != index || run->partid != partid || run->set != joins ||
                       run->n >= VDM_ABAFIL_RUNLENGTH))
            vdm_ABAFil_FlushNodeRun(p, run);
        if (!run->n)
        {
            run->first = index;
            run->partid = partid;
            run->set = joins;
        }
        run->n++;
        run->xyz.insert(run->xyz.end(), xyz, xyz + 3);
        run->labels.push_back(label);
        return;
    }
    vis_ConnectSetCoordsdv(p->connect, index, xyz);
    vis_ConnectSetNodeAssoc(p->connect, 10, index, label);
    if (partid)
        vis_ConnectSetNodeAssoc(p->connect, 3, index, partid);
}

void vdm_ABAFil_MakeNode(vdm_ABAFil* p, int label, double xyz[3], int addtoset, vis_IdTran* set)
{
    vdm_ABAFil_MakeNodeIn(p, nullptr, label, xyz, addtoset, set);
}

// Returns the key and a copy of the record, or key -1 with the record left alone. Names that begin
// with U are looked for among the user elements and nowhere else.
void vdm_ABAFil_FindElemType(vsy_IntDict* uelkeys, vsy_HashTable* ueltypes, const char* name,
                             int* key, vdm_ABAFilElemType* record)
{
    *key = -1;
    if (name[0] == 'U')
    {
        int k = 0;
        if (uelkeys)
            vsy_IntDictLookup(uelkeys, name, &k);
        void* v = nullptr;
        if (k && ueltypes)
            vsy_HashTableLookup(ueltypes, k, &v);
        if (v)
        {
            *key = k;
            *record = *(vdm_ABAFilElemType*)v;
        }
        return;
    }
    for (int row = 0; row < VDM_ABA_NUMELEMTYPE; row++)
    {
        const char* t = vdm_ABAElemTypeTable[row].name;
        // A table name matches if the given name begins with it, and the first match wins. A
        // longer name must therefore stand before its own beginning in the table, or "C3D20R"
        // would be taken as "C3D20" if that row came first.
        if (strncmp(name, t, strlen(t)) == 0)
        {
            *key = row;
            rowRecord(row, record);
            return;
        }
    }
}

// Builds the display name of an id. The first name given stays: later calls for the same id return
// without change, so the order of the calls decides which name is seen.
void vdm_ABAFil_NamePart(vsy_HashTable* partnames, const char* keyword, const char* setname,
                         const char* instance, int id)
{
    if (!id || !partnames)
        return;
    void* v = nullptr;
    vsy_HashTableLookup(partnames, id, &v);
    if (v)
        return;
    // The plain element keyword says nothing about the part and is left out, as is the fixed name
    // of the assembly's record.
    if (!keyword || strcmp(keyword, "ELEMENT") == 0)
        keyword = "";
    if (!instance || strcmp(instance, "Assembly") == 0)
        instance = "";
    if (!setname)
        setname = "";
    char name[1024];
    snprintf(name, sizeof name, "%s", keyword);
    // A blank separates the keyword from what follows, a period the instance from the set: MASS,
    // P1 and TOP give "MASS P1.TOP", and without an instance "MASS TOP".
    const char* sep = " ";
    if (instance[0])
    {
        size_t n = strlen(name);
        snprintf(name + n, sizeof name - n, "%s%s", n ? " " : "", instance);
        sep = ".";
    }
    if (setname[0])
    {
        size_t n = strlen(name);
        snprintf(name + n, sizeof name - n, "%s%s", n ? sep : "", setname);
    }
    // Limits the name to 79 characters. A shorter name has its end before this position and is not
    // affected.
    name[79] = '\0';
    size_t len = strlen(name);
    char* copy = (char*)vut_mallocMem(len + 1);
    if (!copy)
        return;
    memcpy(copy, name, len + 1);
    // The table holds this heap copy, since the text above lives only for the duration of the
    // call.
    vsy_HashTableInsert(partnames, id, copy);
}

namespace vdm_abafilmeshimpl
{
/* the name a set was written with: inside an instance its scope goes into
   the part name as the instance, not twice */
const char* ownSetName(vdm_ABAFil* p, const char* qualified)
{
    // Returns a pointer into the given text, not a copy, so it is valid as long as that text. In
    // instance P1 of ASM, "ASM.P1.TOP" gives "TOP": 3 + 2 characters and two periods are skipped.
    if (!p->ininstance)
        return qualified;
    size_t na = strlen(p->assembly), ni = strlen(p->instance);
    if (strncmp(qualified, p->assembly, na) == 0 && qualified[na] == '.' &&
        strncmp(qualified + na + 1, p->instance, ni) == 0 && qualified[na + 1 + ni] == '.')
        return qualified + na + ni + 2;
    return qualified;
}
} // namespace vdm_abafilmeshimpl

// Gives one association value to all elements of a set. Type 2 is the property, and for it the
// display name of the value is settled as well.
void vdm_ABAFil_SetGroupAssoc(vdm_ABAFil* p, vis_IdTran* set, int type, int value)
{
    if (!set)
        return;
    if (type == 2 && value)
    {
        /* a set that an element keyword named keeps that name for the
           property its elements now take, whatever the property's id */
        int m = 0;
        void* own = nullptr;
        vis_IdTranGetTag(set, &m);
        if (m && p->setpartnames)
            vsy_HashTableLookup(p->setpartnames, m, &own);
        // Must come before the call below: NamePart keeps the first name it is given, so the name
        // from the element keyword wins over that of the section.
        if (own)
            vdm_ABAFil_NamePart(p->partnames, "", (const char*)own, "", value);
        char sname[96];
        vis_IdTranGetName(set, sname);
        vdm_ABAFil_NamePart(p->partnames, p->keyword, vdm_abafilmeshimpl::ownSetName(p, sname),
                            p->ininstance ? p->instance : "", value);
    }
    int n = 0;
    vis_IdTranInq(set, &n);
    for (int k = 1; k <= n; k++)
    {
        int id = 0;
        vis_IdTranGetId(set, k, &id);
        if (id)
            vis_ConnectSetElemAssoc(p->connect, type, id, value);
    }
}

namespace vdm_abafilmeshimpl
{
/* What an element line makes: its type record and the topology its nodes
   give it. */
struct ElemForm
{
    // The type as found, before the nodes of a line change anything; the members below hold the
    // topology actually used.
    vdm_ABAFilElemType rec;
    int shape, maxi, maxj, maxk, n, variant;
    int quad, c3d20r, dim;
    // The first eight characters of the type name, four packed into each integer, so the name can
    // be kept as two element associations.
    int w[2];
    int fixed; /* the type alone decides: no node of the line changes it */
};

/* The form of an element of type key, 0 when none is made. */
int elemForm(vdm_ABAFil* p, int key, const char* tname, const int* nodes, ElemForm* f)
{
    // Keys above the last table row belong to user elements and are found in the hash table; keys
    // from 0 up to it are rows of the built-in table.
    if (key > VDM_ABA_UNKNOWNROW)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->ueltypes, key, &v);
        if (!v)
            return 0;
        f->rec = *(vdm_ABAFilElemType*)v;
    }
    else if (key >= 0)
        rowRecord(key, &f->rec);
    else
        return 0;
    const vdm_ABAFilElemType& rec = f->rec;
    int shape = rec.shape, maxi = rec.maxi, maxj = rec.maxj, maxk = rec.maxk;
    int quad = 0, c3d20r = 0, dim = 0;
    // A connector may have one node or two, so its form depends on the line and must be worked out
    // anew for each element.
    f->fixed = !strstr(tname, "CONN");
    // A connector without a second node becomes a point element.
    if (!f->fixed && nodes[1] == 0)
    {
        shape = SYS_SHAPE_POINT;
        maxi = 1;
        maxj = maxk = 0;
    }
    else
    {
        // A third node along the first direction means midside nodes; MakeElementIn uses this to
        // mark the whole model as quadratic.
        quad = maxi == 3;
        dim = shapeDim(shape);
        c3d20r = strstr(tname, "C3D20R") != nullptr;
    }
    if (shape == SYS_SHAPE_POINT)
        dim = 0;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    int variant = rec.variant;
    // A planar type turns the whole model into a two-dimensional one. This happens while the form
    // is worked out, and a reused form need not repeat it.
    if (rec.planar)
    {
        p->dimension = 2;
        p->planarkind = rec.planar;
    }
    // For these types the last node decides between two forms, as the next test shows, so the form
    // cannot be reused for another line.
    if (quad && maxj == 3 && maxk == 3 && (n == 27 || n == 18))
        f->fixed = 0;
    // The node count is checked against the buffer's size before the last node is read. A last
    // node of 0 means that the line gave fewer nodes than the full form has; the element then
    // takes the variant without the second and third extents, and n is counted again.
    if (quad && maxj == 3 && maxk == 3 && (n == 27 || n == 18) && n <= VDM_ABAFIL_MAXELEMNODE &&
        nodes[n - 1] == 0)
    {
        vis_ElemNodeNum(shape, 3, 0, 0, &n);
        variant = 1;
        maxj = maxk = 0;
    }
    if (n > VDM_ABAFIL_MAXELEMNODE)
        return 0;
    f->shape = shape;
    f->maxi = maxi;
    f->maxj = maxj;
    f->maxk = maxk;
    f->n = n;
    f->variant = variant;
    f->quad = quad;
    f->c3d20r = c3d20r;
    f->dim = dim;
    unsigned char b[8];
    // Short names are filled with blanks. The first character goes into the lowest byte, so "S4"
    // gives 0x20203453 for the first integer; ElemSource unpacks it the same way.
    memset(b, ' ', 8);
    memcpy(b, tname, strnlen(tname, 8));
    for (int k = 0; k < 2; k++)
        f->w[k] = (int)((unsigned)b[4 * k] | ((unsigned)b[4 * k + 1] << 8) |
                        ((unsigned)b[4 * k + 2] << 16) | ((unsigned)b[4 * k + 3] << 24));
    return 1;
}

/* The part id elements made here take, 0 for none. */
int elemPartId(vdm_ABAFil* p)
{
    // Within a part the result is 0, because the elements get their part id later, when the
    // instance is placed.
    int id = 0;
    if (p->partsbydeck && !p->inpart)
    {
        if (p->ininstance && p->curinstance)
            vsy_IntDictLookup(p->partids, p->curinstance->name, &id);
        else if (p->assembly[0])
            id = partIdOf(p, p->assembly);
    }
    return id;
}

// Compares what storing a run depends on, so elements found equal can share one range call. The
// flag quad is not compared, since MakeElementIn acts on it for each element separately.
int sameForm(const ElemForm& a, const ElemForm& b)
{
    return a.shape == b.shape && a.maxi == b.maxi && a.maxj == b.maxj && a.maxk == b.maxk &&
           a.n == b.n && a.variant == b.variant && a.c3d20r == b.c3d20r && a.dim == b.dim &&
           a.w[0] == b.w[0] && a.w[1] == b.w[1] && a.rec.eclass == b.rec.eclass &&
           a.rec.sub == b.rec.sub && a.rec.flag == b.rec.flag && a.rec.planar == b.rec.planar;
}

/* The values an element of form f takes, type by type, for elements first
   .. first + n - 1 of one form, one label each. */
void storeAssocs(vdm_ABAFil* p, const ElemForm& f, int key, int partid, int first, int n,
                 const int* labels, int inset, vis_IdTran* set)
{
    vis_Connect* c = p->connect;
    // A part id of 0 is not written at all, which leaves the element without the association.
    if (partid)
        vis_ConnectSetElemAssocRange(c, 3, first, n, partid);
    vis_ConnectSetElemAssocRange(c, 8, first, n, key);
    vis_ConnectSetElemAssocRange(c, 31, first, n, f.w[0]);
    vis_ConnectSetElemAssocRange(c, 32, first, n, f.w[1]);
    vis_ConnectSetElemAssocRange(c, 0, first, n, f.rec.eclass);
    vis_ConnectSetElemAssocRange(c, 12, first, n, f.rec.sub);
    vis_ConnectSetElemAssocValues(c, 10, first, n, labels);
    vis_ConnectSetElemAssocRange(c, 4, first, n, f.rec.flag);
    if (f.c3d20r)
        vis_ConnectSetElemAssocRange(c, 11, first, n, 2);
    // Flat elements in space take the record's flag as type 13 together with 14 set to 1, while
    // planar ones store their kind under 25. Solids and lines get neither.
    if (f.dim == 2 && f.rec.planar == 0)
    {
        vis_ConnectSetElemAssocRange(c, 13, first, n, f.rec.flag);
        vis_ConnectSetElemAssocRange(c, 14, first, n, 1);
    }
    else if (f.rec.planar)
        vis_ConnectSetElemAssocRange(c, 25, first, n, f.rec.planar);
    if (inset && set)
    {
        int m = 0;
        vis_IdTranGetTag(set, &m);
        // When parts are not taken from the deck, the number of the element set serves as the
        // property id and its name is kept in setpartnames. SetGroupAssoc finds that name again
        // when a section is assigned to the set.
        if (!p->partsbydeck)
        {
            vis_ConnectSetElemAssocRange(c, 2, first, n, m);
            char sname[96];
            vis_IdTranGetName(set, sname);
            vdm_ABAFil_NamePart(p->setpartnames, "", ownSetName(p, sname),
                                p->ininstance ? p->instance : "", m);
        }
    }
}
} // namespace vdm_abafilmeshimpl

/* New elements of one form with consecutive indices, stored together: the
   mesh's tables are written a run at a time instead of a value at a time.
   Each table receives its values in the order single calls would give. */
struct vdm_ABAFilElemRun
{
    vdm_abafilmeshimpl::ElemForm form;
    int key, partid, inset;
    vis_IdTran* set;
    int first, n;
    // conn holds form.n nodes for each element one after the other, so all elements of a run must
    // have the same node count; labels holds one entry each.
    std::vector<int> conn, labels;
    /* the last form worked out, for the type key and name tname; form is
       a copy of it while formislast */
    vdm_abafilmeshimpl::ElemForm last;
    int lastkey;
    // Compared by address and not by content. This holds because ReadElement passes the same
    // unchanged buffer for all lines of a keyword.
    const char* lasttname;
    // Lets most elements skip the field-by-field comparison. It has to be cleared whenever last is
    // replaced, since form then no longer matches it.
    int formislast;
    /* the node order of form (n, shape, variant): node k of the mesh's
       list is node perm[k] of the line */
    int permn, permshape, permvariant;
    // Filled for one form at a time; permn, permshape and permvariant tell which one it is valid
    // for.
    int perm[VDM_ABAFIL_MAXELEMNODE];
};

static void vdm_ABAFil_FlushElemRun(vdm_ABAFil* p, vdm_ABAFilElemRun* run)
{
    if (!run || run->n == 0)
        return;
    const vdm_abafilmeshimpl::ElemForm& f = run->form;
    vis_ConnectSetElemRange(p->connect, run->first, run->n, f.shape, f.maxi, f.maxj, f.maxk,
                            run->conn.data());
    // The associations follow the topology, so the elements exist in the mesh before values are
    // attached to them.
    vdm_abafilmeshimpl::storeAssocs(p, f, run->key, run->partid, run->first, run->n,
                                    run->labels.data(), run->inset, run->set);
    if (run->inset && run->set)
        vis_IdTranAddIdRange(run->set, run->first, run->n);
    run->n = 0;
    run->conn.clear();
    run->labels.clear();
}

// Works in stages: find the form, give the label an index, bring the nodes into the mesh's order,
// then either store the element or add it to the run. Without a run everything is stored at once.
static void vdm_ABAFil_MakeElementIn(vdm_ABAFil* p, vdm_ABAFilElemRun* run, int label, int reorder,
                                     int key, const char* tname, const int* nodes, int inset,
                                     vis_IdTran* set)
{
    if (!p->elemlabels)
        return;
    ElemForm made;
    // Only a form that no node can change is reused; the key and the name must also be those it
    // was made for.
    const bool reused = run && run->lasttname == tname && run->lastkey == key && run->last.fixed;
    if (!reused)
    {
        // Done before the label is given an index, so a line that makes no element does not use up
        // a number.
        if (!elemForm(p, key, tname, nodes, &made))
            return;
        if (run)
        {
            run->last = made;
            run->lastkey = key;
            run->lasttname = tname;
            run->formislast = 0;
        }
    }
    const ElemForm& f = reused ? run->last : made;
    int found = 0;
    int index = labelFind(p, p->elemlabels, label, &p->numelem, &found);
    if (found)
    {
        /* the run holds elements not in the mesh yet */
        vdm_ABAFil_FlushElemRun(p, run);
        run = nullptr;
        /* a label given again with another form cannot take the new
           nodes: the first definition stays and the line is logged */
        int s0 = 0, i0 = 0, j0 = 0, k0 = 0;
        vis_ConnectTopology(p->connect, index, &s0, &i0, &j0, &k0);
        if (s0 != f.shape || i0 != f.maxi || j0 != f.maxj || k0 != f.maxk)
        {
            vdm_ABAFil_LogBadData(p);
            return;
        }
    }
    /* a run's elements join the set when the run is stored */
    if (inset && set && !run)
        vis_IdTranAddId(set, index);
    if (f.quad)
        p->quadratic = 1;
    int partid = elemPartId(p);
    int conn[VDM_ABAFIL_MAXELEMNODE];
    if (reorder && run)
    {
        if (run->permn != f.n || run->permshape != f.shape || run->permvariant != f.variant)
        {
            /* the order applied to the positions themselves */
            int at[VDM_ABAFIL_MAXELEMNODE];
            for (int k = 0; k < VDM_ABAFIL_MAXELEMNODE; k++)
                at[k] = k;
            vdm_ConnOrderApply(p->connorder, f.n, f.shape, f.variant, at, run->perm);
            run->permn = f.n;
            run->permshape = f.shape;
            run->permvariant = f.variant;
        }
        // If the order's first four entries are 0, 2, 1, 3, the mesh receives the line's first,
        // third, second and fourth node. Applying a stored order saves a call of the order module
        // for each element.
        for (int k = 0; k < f.n; k++)
            conn[k] = nodes[run->perm[k]];
    }
    else if (reorder)
    {
        // The single path has no stored order and lets the module rearrange the nodes directly;
        // the target is cleared first.
        memset(conn, 0, sizeof(int) * (size_t)f.n);
        vdm_ConnOrderApply(p->connorder, f.n, f.shape, f.variant, nodes, conn);
    }
    else
        memcpy(conn, nodes, sizeof(int) * (size_t)f.n);
    if (run)
    {
        // The waiting elements are stored as soon as the new one differs in form, type, part or
        // set, does not have the next index, or the run has reached 8192 elements.
        if (run->n &&
            (!((reused && run->formislast) || sameForm(run->form, f)) || run->key != key ||
             run->partid != partid || run->inset != inset || run->set != set ||
             run->first + run->n != index || run->n >= VDM_ABAFIL_RUNLENGTH))
            vdm_ABAFil_FlushElemRun(p, run);
        if (!run->n)
        {
            // An empty run takes its common values from the element that opens it, and form is at
            // this moment a copy of the last form.
            run->form = f;
            run->formislast = 1;
            run->key = key;
            run->partid = partid;
            run->inset = inset;
            run->set = set;
            run->first = index;
        }
        run->n++;
        run->conn.insert(run->conn.end(), conn, conn + f.n);
        run->labels.push_back(label);
        return;
    }
    vis_ConnectSetTopology(p->connect, index, f.shape, f.maxi, f.maxj, f.maxk);
    /* a flat deck names no part: publication gives it "PART-1-1", which a
       part under the empty name would prevent */
    if (partid)
        vis_ConnectSetElemAssoc(p->connect, 3, index, partid);
    vis_ConnectSetElemNode(p->connect, index, conn);
    // The part id was written above, so 0 is passed to keep it from being stored twice.
    storeAssocs(p, f, key, 0, index, 1, &label, inset, set);
}

// Stores one element at once. Copying and generating pass reorder 0, because their nodes are read
// back from the mesh and are already in its order.
void vdm_ABAFil_MakeElement(vdm_ABAFil* p, int label, int reorder, int key, const char* tname,
                            const int* nodes, int inset, vis_IdTran* set)
{
    vdm_ABAFil_MakeElementIn(p, nullptr, label, reorder, key, tname, nodes, inset, set);
}

void vdm_ABAFil_ReadUserElement(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char tname[VDM_ABASCAN_TEXTLEN] = "", pname[VDM_ABASCAN_TEXTLEN];
    // Storage 7 stands for a symmetric matrix and 8 for a full one, given by UNSYMM; ReadMatrix
    // uses it to work out how many values to expect.
    int nodes = 0, linear = 0, storage = 7;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "TYPE", 4))
            vdm_ABAScanValue(p->reader, i, tname);
        else if (paramIs(pname, "NODES", 4))
            vdm_ABAScanInteger(p->reader, i, &nodes);
        else if (paramIs(pname, "LINEAR", 4))
            linear = 1;
        else if (paramIs(pname, "UNSYMM", 4))
            storage = 8;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    int st = 2;
    /* node counts beyond any element the kit draws are not taken */
    if (!linear || nodes <= 0 || nodes > VDM_ABAFIL_MAXELEMNODE || !tname[0])
    {
        // The data lines are consumed all the same, so that reading goes on at the next keyword.
        do
            vdm_ABAScanReadLine(p->reader, 1, &st);
        while (st == 2);
        return;
    }
    // One bit mask for each node; bit d - 1 is meant for degree of freedom d, from 1 to 32.
    std::vector<int> masks((size_t)nodes, 0);
    vis_EProp* ep = vis_EPropBegin();
    if (!ep)
        return;
    p->numeprop++;
    vis_EPropDef(ep, 15);
    vis_EPropSetId(ep, p->numeprop);
    vsy_HashTableInsert(p->eprops, p->numeprop, ep);
    vis_EPropSetValuei(ep, 83, nodes);
    int last = 0, first = 1;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt == 0)
            continue;
        int flags[32] = {0};
        // The first data line names no node and applies to node 1. Later lines begin with the node
        // from which their list applies, so their degrees of freedom start at the second token.
        int node = 1, from = 0, bad = 0;
        if (!first)
        {
            vdm_ABAScanInteger(p->reader, 0, &node);
            from = 1;
        }
        for (int k = from; k < nt; k++)
        {
            int d = 0;
            vdm_ABAScanInteger(p->reader, k, &d);
            if (d >= 1 && d <= 32)
                flags[d - 1] = 1;
            else
                bad = 1;
        }
        /* a node out of range, or one before the last filled, is logged and
           never written past the masks */
        if (node < 1 || node > nodes || (!first && node <= last) || bad)
        {
            vdm_ABAFil_LogBadData(p);
            // A bad degree of freedom alone does not reject the line: the valid ones are still
            // used. A bad node number does, because the masks could not be filled in order.
            if (node < 1 || node > nodes || (!first && node <= last))
                continue;
        }
        int word = 0;
        vut_packBits(32, flags, &word);
        // Nodes between two lines repeat the mask of the last one given. With four nodes, a first
        // line "1, 2, 3" and then "3, 1", nodes 1 and 2 have three degrees of freedom and nodes 3
        // and 4 have one.
        for (int k = last + 1; k < node; k++)
            masks[(size_t)k - 1] = last ? masks[(size_t)last - 1] : 0;
        masks[(size_t)node - 1] = word;
        last = node;
        first = 0;
    }
    // The last mask given carries on to the remaining nodes; without any data line all masks stay
    // 0.
    for (int k = last + 1; k <= nodes; k++)
        masks[(size_t)k - 1] = last ? masks[(size_t)last - 1] : 0;
    vis_EPropSetValueiv(ep, 85, masks.data());
    p->lasteprop = ep;
    vsy_IntDictInsert(p->uelprops, tname, p->numeprop);
    // User keys are numbered upwards from here. elemForm tells them from table rows by being above
    // VDM_ABA_UNKNOWNROW, so the two ranges must not meet.
    int key = 216 + p->numuel++;
    vsy_IntDictInsert(p->uelkeys, tname, key);
    vdm_ABAFilElemType* rec = (vdm_ABAFilElemType*)vut_mallocMem(sizeof(vdm_ABAFilElemType));
    if (rec)
    {
        memset(rec, 0, sizeof *rec);
        snprintf(rec->name, sizeof rec->name, "%s", tname);
        // Stored as a point shape with the node count as its first extent, since the type has no
        // geometry of its own.
        rec->shape = SYS_SHAPE_POINT;
        rec->maxi = nodes;
        rec->eclass = 15;
        vsy_HashTableInsert(p->ueltypes, key, rec);
    }
    // Stored once for each of the two matrices, as ReadMatrix looks up the entry that belongs to
    // the matrix it reads.
    vis_EPropSetValuei(ep, 123, storage);
    vis_EPropSetValuei(ep, 122, storage);
}

void vdm_ABAFil_ReadMatrix(vdm_ABAFil* p, vis_EProp* lasteprop)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    // 125 receives the matrix when TYPE begins with STIF, and 124 any other or when no type is
    // given.
    int vtype = 124, st = 2;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "TYPE", 4))
        {
            vdm_ABAScanValue(p->reader, i, value);
            vtype = strncmp(value, "STIF", 4) == 0 ? 125 : 124;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    // A matrix belongs to the user element read last; without one there is no size to read it by.
    if (!lasteprop)
        return;
    int storage = 0, nodes = 0;
    vis_EPropValueInteger(lasteprop, vtype == 125 ? 123 : 122, &storage);
    vis_EPropValueInteger(lasteprop, 83, &nodes);
    if (nodes <= 0 || nodes > VDM_ABAFIL_MAXELEMNODE)
        return;
    std::vector<int> masks((size_t)nodes, 0);
    vis_EPropValueInteger(lasteprop, 85, masks.data());
    long dof = 0;
    // Each set bit is one degree of freedom, so the sum over all nodes is the order of the matrix.
    for (int m : masks)
        dof += __builtin_popcount((unsigned)m);
    // With 2 nodes of 3 degrees of freedom each, dof is 6: symmetric storage takes 6 * 7 / 2 = 21
    // values, full storage 36. Values missing from the deck stay 0.
    size_t size = storage == 7 ? (size_t)(dof * (dof + 1) / 2) : (size_t)(dof * dof);
    std::vector<double> values(size, 0.);
    size_t k = 0;
    int logged = 0;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        for (int i = 0; i < nt; i++)
        {
            if (k < size)
                vdm_ABAScanDouble(p->reader, i, &values[k++]);
            else if (!logged)
            {
                /* surplus values are logged once and dropped */
                vdm_ABAFil_LogBadData(p);
                logged = 1;
            }
        }
    }
    if (size)
        vis_EPropSetValuedv(lasteprop, vtype, values.data());
}

void vdm_ABAFil_ReadElement(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    int key = -1, typeindex = -1;
    vdm_ABAFilElemType rec;
    memset(&rec, 0, sizeof rec);
    vis_IdTran* set = nullptr;
    char tname[VDM_ABASCAN_TEXTLEN] = "";
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "TYPE", 4))
        {
            vdm_ABAScanValue(p->reader, i, tname);
            typeindex = i;
            key = -1;
            // A type name beginning with Z is not looked up and, like an unknown one, ends the
            // keyword with a logged value.
            if (tname[0] != 'Z')
                vdm_ABAFil_FindElemType(p->uelkeys, p->ueltypes, tname, &key, &rec);
            if (key < 0)
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
        }
        else if (paramIs(pname, "ELSET", 4))
        {
            vdm_ABAScanValue(p->reader, i, value);
            set = vdm_ABAFil_FindOrMakeSet(p, 4, value);
        }
        else if (paramIs(pname, "INPUT", 4))
        {
            vdm_ABAScanValue(p->reader, i, value);
            if (!vdm_ABAFil_OpenInput(p, value))
                return;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (typeindex < 0 || key < 0)
        return; /* no type: nothing to make; the data are passed over */
    char padded[9];
    // The name is brought to eight characters with blanks once, before the loop. MakeElementIn
    // recognises it by its address, so the buffer must not change while elements are read.
    memset(padded, ' ', 8);
    memcpy(padded, tname, strnlen(tname, 8));
    padded[8] = '\0';
    int want = 0;
    // The number of nodes the type takes, limited to the buffer; it decides below when an element
    // is complete and how many places are filled with 0.
    vis_ElemNodeNum(rec.shape, rec.maxi, rec.maxj, rec.maxk, &want);
    if (want > VDM_ABAFIL_MAXELEMNODE)
        want = VDM_ABAFIL_MAXELEMNODE;
    int conn = strstr(padded, "CONN") != nullptr;
    int nodes[VDM_ABAFIL_MAXELEMNODE];
    int count = 0, label = 0, inprogress = 0, logged = 0;
    vdm_ABAFilElemRun run;
    // Only these members need a start value. The impossible key, name and node count make the
    // first element work out its form and node order, which fill in the rest.
    run.n = 0;
    run.lastkey = -1;
    run.lasttname = nullptr;
    run.formislast = 0;
    run.permn = -1;
    /* room for the elements the lines will about make */
    if (p->elemlabels)
        if (int ahead = vdm_ABAScanCountLines(p->reader, INT_MAX - p->numelem))
        {
            // The count of lines is limited so that numelem + ahead still fits an int. A line need
            // not make an element, so this is an estimate and not a promise.
            vis_ConnectReserve(p->connect, 0, p->numelem + ahead);
            vdm_ABAScanReadAhead(p->reader, 2, ahead);
        }
    deferLabels(p, 1);
    int st = 0;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 2, &st);
        // State 2 is a line that ends its entry, and state 5 one whose entry goes on with the next
        // line; any other state ends the block.
        if (st != 2 && st != 5)
            break;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt == 0)
            continue;
        const int* values = vdm_ABAScanIntegers(p->reader);
        int from = 0;
        if (!inprogress)
        {
            // The first value of an element's first line is its label; continuation lines consist
            // of nodes only, so from stays 0 for them.
            label = values[0];
            count = 0;
            from = 1;
            inprogress = 1;
            logged = 0;
        }
        /* the mirror of the node labels, asked once a line: the labels
           it holds are read from it directly */
        const vdm_ABAFilDenseLabels* mirror =
            p->nodelabels ? denseLabels(p->labelcache, p->nodelabels) : nullptr;
        for (int k = from; k < nt; k++)
        {
            int idx = values[k];
            // Known labels are translated without a call. Everything else, including 0, a new
            // label and a reference such as "P1.12", goes to NodeIndex with the token's position.
            if (mirror && idx > 0 && idx < mirror->spill && idx < mirror->cap && mirror->index[idx])
                idx = mirror->index[idx];
            else
                vdm_ABAFil_NodeIndex(p, &idx, k);
            // A connector's missing end is skipped, so a single node moves to the first place. For
            // other types 0 is kept, because the position of a node in the list has a meaning.
            if (idx == 0 && conn)
                continue;
            if (count < want)
                nodes[count++] = idx;
            else if (!logged)
            {
                /* more nodes than the type has: logged, never stored */
                vdm_ABAFil_LogBadData(p);
                logged = 1;
            }
        }
        /* a file's last line without its line end that leaves the element
           short of nodes was cut within it */
        if (st == 2 && count < want && !conn && vdm_ABAScanUnended(p->reader))
            break;
        if (st == 2 || count >= want)
        {
            // Places without a node are set to 0, which elemForm reads as a node not given.
            for (int k = count; k < want; k++)
                nodes[k] = 0;
            vdm_ABAFil_MakeElementIn(p, &run, label, 1, key, padded, nodes, set != nullptr, set);
            inprogress = 0;
        }
    }
    /* so was a deck that ends where the element's line said it goes on */
    if (inprogress && (st == 2 || st == 4))
    {
        vdm_ABAFil_FlushElemRun(p, &run);
        deferLabels(p, 0);
        vdm_ABAFil_LastLineCut(p);
        return;
    }
    // Another keyword follows the unfinished element: it is made from the nodes it has, with 0 for
    // the rest.
    if (inprogress)
    {
        for (int k = count; k < want; k++)
            nodes[k] = 0;
        vdm_ABAFil_MakeElementIn(p, &run, label, 1, key, padded, nodes, set != nullptr, set);
    }
    // The run has to be stored before it goes out of scope, or its last elements would have
    // indices but no topology.
    vdm_ABAFil_FlushElemRun(p, &run);
    deferLabels(p, 0);
}

/* The node labels, type key and name of element index e. */
static int vdm_ABAFil_ElemSource(vdm_ABAFil* p, int e, int* labels, int* key, char tname[9])
{
    // Returns the node count, or 0 if the element has none or too many for the buffers. The labels
    // come in the mesh's order, which is why callers make the new element without reordering.
    int n = 0;
    int shape = 0, maxi = 0, maxj = 0, maxk = 0;
    vis_ConnectTopology(p->connect, e, &shape, &maxi, &maxj, &maxk);
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    if (n <= 0 || n > VDM_ABAFIL_MAXELEMNODE)
        return 0;
    vis_ConnectElemNode(p->connect, e, &n, labels);
    // Labels and not indices are needed, because the caller shifts them to name other nodes; a gap
    // stays 0.
    for (int k = 0; k < n; k++)
        labels[k] = labels[k] > 0 ? nodeLabel(p->connect, labels[k]) : 0;
    vis_ConnectElemAssoc(p->connect, 8, 1, &e, key);
    int w[2] = {0, 0};
    vis_ConnectElemAssoc(p->connect, 31, 1, &e, &w[0]);
    vis_ConnectElemAssoc(p->connect, 32, 1, &e, &w[1]);
    // The reverse of the packing in elemForm: the lowest byte of each integer is the first of its
    // four characters.
    for (int k = 0; k < 8; k++)
        tname[k] = (char)(((unsigned)w[k / 4] >> (8 * (k % 4))) & 0xff);
    tname[8] = '\0';
    return n;
}

void vdm_ABAFil_ReadElCopy(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    int eshift = 0, nshift = 0, reverse = 0;
    vis_IdTran *newset = nullptr, *oldset = nullptr;
    int hasold = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "ELEMENT SHIFT", 4))
            vdm_ABAScanIntegerAt(p->reader, i, &eshift);
        else if (paramIs(pname, "SHIFTNODES", 4))
            vdm_ABAScanIntegerAt(p->reader, i, &nshift);
        else if (paramIs(pname, "NEWSET", 3))
        {
            vdm_ABAScanValue(p->reader, i, value);
            newset = vdm_ABAFil_FindOrMakeSet(p, 4, value);
        }
        else if (paramIs(pname, "OLDSET", 3))
        {
            vdm_ABAScanValue(p->reader, i, value);
            hasold = 1;
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->elsetnames, value, &v);
            oldset = (vis_IdTran*)v;
            // The set to copy from must exist already; unlike the new set it is not created here.
            if (!oldset)
            {
                vdm_ABAFil_ReportError(p, 4, value);
                return;
            }
        }
        else if (paramIs(pname, "REVERSE", 3))
            reverse = 1;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!hasold || !oldset)
        return;
    int count = 0;
    // Taken before the loop, so that copies added to the same set, when both names agree, are not
    // copied again.
    vis_IdTranInq(oldset, &count);
    int labels[VDM_ABAFIL_MAXELEMNODE], rev[VDM_ABAFIL_MAXELEMNODE];
    for (int k = 1; k <= count; k++)
    {
        int e = 0, key = 0;
        vis_IdTranGetId(oldset, k, &e);
        if (e <= 0)
            continue;
        char tname[9];
        int nn = vdm_ABAFil_ElemSource(p, e, labels, &key, tname);
        if (!nn)
            continue;
        int label = elemLabel(p->connect, e);
        for (int j = 0; j < nn; j++)
        {
            if (!labels[j])
                continue;
            // The shifted label is then replaced by its index. A node that does not exist yet is
            // made as a placeholder, and -1 says that no token stands behind the label.
            labels[j] += nshift;
            vdm_ABAFil_NodeIndex(p, &labels[j], -1);
        }
        if (reverse)
        {
            // Reversing goes over the complete list of nodes, gaps included, and uses a second
            // buffer.
            vut_reverseInt(labels, rev, nn);
            memcpy(labels, rev, sizeof(int) * (size_t)nn);
        }
        // Key and type name are those of the source element, so the copy has its type. When the
        // shifted label exists already, MakeElementIn decides by the form whether its nodes are
        // replaced.
        vdm_ABAFil_MakeElement(p, label + eshift, 0, key, tname, labels, newset != nullptr, newset);
    }
}

void vdm_ABAFil_ReadElGen(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    vis_IdTran* set = nullptr;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "ELSET", 4))
        {
            vdm_ABAScanValue(p->reader, i, value);
            set = vdm_ABAFil_FindOrMakeSet(p, 4, value);
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    int labels[VDM_ABAFIL_MAXELEMNODE], gen[VDM_ABAFIL_MAXELEMNODE];
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        if (vdm_ABAScanNumTokens(p->reader, nullptr) == 0)
            continue;
        // The master element, then three groups for the three directions: the number of elements,
        // the step of the node labels and the step of the element labels.
        int f[10];
        for (int k = 0; k < 10; k++)
            vdm_ABAScanInteger(p->reader, k, &f[k]);
        int master = 0;
        if (p->elemlabels)
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), f[0], &master);
        if (!master)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        if (set)
        {
            int at = 0;
            vis_IdTranIndex(set, master, &at);
            if (!at)
                vis_IdTranAddId(set, master);
        }
        int l1 = f[1];
        // Values of 0 become 1, so a line that gives only the master and the first count generates
        // a single row with steps of 1. The first count itself has no such default: with 0 or less
        // the line is passed over.
        int di = f[2] ? f[2] : 1, ei = f[3] ? f[3] : 1;
        int l2 = f[4] ? f[4] : 1, dj = f[5] ? f[5] : 1, ej = f[6] ? f[6] : 1;
        int l3 = f[7] ? f[7] : 1, dl = f[8] ? f[8] : 1, el = f[9] ? f[9] : 1;
        int key = 0;
        char tname[9];
        int nn = vdm_ABAFil_ElemSource(p, master, labels, &key, tname);
        if (!nn || l1 <= 0)
            continue;
        /* a runaway line asks for more elements than any deck holds */
        if ((long)l1 * l2 * l3 > 10000000L)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        for (int l = 0; l < l3; l++)
            for (int j = 0; j < l2; j++)
                for (int i = 0; i < l1; i++)
                {
                    // This combination is the master itself, which already exists.
                    if (i == 0 && j == 0 && l == 0)
                        continue;
                    // With master 1, three elements and steps of 1, the passes i = 1 and 2 make
                    // elements 2 and 3 with all nodes shifted by 1 and 2.
                    int shift = i * di + j * dj + l * dl;
                    for (int k = 0; k < nn; k++)
                    {
                        // A gap stays a gap and is not shifted into a label.
                        gen[k] = labels[k] ? labels[k] + shift : 0;
                        if (gen[k])
                            vdm_ABAFil_NodeIndex(p, &gen[k], -1);
                    }
                    vdm_ABAFil_MakeElement(p, f[0] + i * ei + j * ej + l * el, 0, key, tname, gen,
                                           set != nullptr, set);
                }
    }
}

namespace vdm_abafilmeshimpl
{
/* How many labels first, first + step, ... up to last a generating line
   names (labels below 1 skipped, a step of 0 or less taken as 1); first and
   step are set to what the walk uses. */
long generatedSpan(long& first, long last, long& step)
{
    if (step <= 0)
        step = 1;
    // Moves first up to the smallest member of the sequence that is at least 1, keeping it in
    // step: from -5 in steps of 3 it adds 6 and starts at 1, from 0 in steps of 2 at 2.
    if (first < 1)
        first += ((1 - first) + step - 1) / step * step;
    if (first > last)
        return 0;
    // Both ends count: 1 to 10 in steps of 3 are the four labels 1, 4, 7 and 10.
    return (last - first) / step + 1;
}

/* The labels first, first + step, ... up to last that can name an entity of
   the table: none at or below 0. A range much wider than the table walks the
   table's labels instead, in ascending order like the range itself, so that
   a line such as "-2000000000, 2000000000" costs what the model holds, not
   four billion lookups. Placeholders (unknown labels kept) need the range
   walk; they are made only for positive labels. */
template <class Visit>
void walkGenerated(const vsy_IntHash* known, long first, long last, long step, bool unknownToo,
                   Visit&& visit)
{
    const long span = generatedSpan(first, last, step);
    if (span == 0)
        return;
    int count = 0;
    if (known)
        vsy_IntHashCount(known, &count);
    // The range itself is walked when it is at most four times the table plus 1024 labels; with
    // 100 labels known, that is up to 1424.
    if (unknownToo || span <= (long)count * 4 + 1024)
    {
        for (long l = first; l <= last; l += step)
            visit((int)l);
        return;
    }
    if (count <= 0)
        return;
    std::vector<int> keys((size_t)count);
    vsy_IntHashAllKeys(known, keys.data());
    std::sort(keys.begin(), keys.end());
    // Keeps the labels that the range would have named. The remainder test works from the adjusted
    // first value, so the same labels are chosen as in the walk above.
    for (int k : keys)
        if (k >= first && k <= last && (k - first) % step == 0)
            visit(k);
}
} // namespace vdm_abafilmeshimpl

void vdm_ABAFil_ReadElSet(vdm_ABAFil* p)
{
    // With INSTANCE given, elemlabels points to the table of that instance while the data lines
    // are read; keep is what the object had before.
    vsy_IntHash* keep = p->elemlabels;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN] = "", value[VDM_ABASCAN_TEXTLEN];
    char last[VDM_ABASCAN_TEXTLEN] = "", inst[VDM_ABASCAN_TEXTLEN] = "";
    vis_IdTran* set = nullptr;
    int internal = 0, generate = 0, unsorted = 0, hasinst = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        // Remembers the last parameter read, which the message names when no set was given.
        snprintf(last, sizeof last, "%s", pname);
        if (paramIs(pname, "ELSET", 3))
        {
            vdm_ABAScanValue(p->reader, i, value);
            set = vdm_ABAFil_FindOrMakeSet(p, 4, value);
        }
        else if (paramIs(pname, "INTERNAL", 3))
            internal = 1;
        else if (paramIs(pname, "GENERATE", 3))
            generate = 1;
        else if (paramIs(pname, "UNSORTED", 3))
            unsorted = 1;
        else if (paramIs(pname, "INSTANCE", 3))
        {
            vdm_ABAScanValue(p->reader, i, inst);
            hasinst = 1;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!set)
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    if (hasinst)
    {
        // An instance can be named only from outside it, at the level of the assembly.
        if (p->inpart || p->ininstance)
        {
            vdm_ABAFil_ReportError(p, 7, "");
            return;
        }
        void* v = nullptr;
        if (p->instances)
            vsy_DictionaryLookup(p->instances, inst, &v);
        if (!v)
        {
            vdm_ABAFil_ReportError(p, 8, inst);
            return;
        }
        p->elemlabels = ((vdm_ABAFilInstance*)v)->elemlabels;
    }
    vis_IdTranSetMark(set, internal);
    if (!p->elemlabels)
    {
        vdm_ABAFil_LogBadData(p);
        return;
    }
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt == 0)
            continue;
        if (generate)
        {
            int a = 0, b = 0, s = 0;
            vdm_ABAScanInteger(p->reader, 0, &a);
            vdm_ABAScanInteger(p->reader, 1, &b);
            vdm_ABAScanInteger(p->reader, 2, &s);
            walkGenerated(vdm_ABAFil_Labels(p, p->elemlabels), a, b, s, false, [&](int l)
            {
                int e = 0;
                // Labels without an element are skipped. An element set does not create anything,
                // while a node set makes placeholders.
                vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), l, &e);
                if (e)
                    vis_IdTranAddId(set, e);
            });
            continue;
        }
        int stop = 0;
        for (int k = 0; k < nt && !stop; k++)
        {
            int kind = 0;
            vdm_ABAScanKind(p->reader, k, &kind);
            // An empty token is passed over. Kind 1 is a plain integer and is taken as a label;
            // the rest is first tried as the name of a set and then as a reference to an element
            // in an instance.
            if (kind == 0)
                continue;
            if (kind == 1)
            {
                int label = 0, e = 0;
                vdm_ABAScanInteger(p->reader, k, &label);
                vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), label, &e);
                if (e)
                    vis_IdTranAddId(set, e);
                continue;
            }
            vdm_ABAScanText(p->reader, k, value);
            void* v = nullptr;
            vsy_DictionaryLookup(p->elsetnames, value, &v);
            if (v && v != set)
            {
                // The content of the other set is added as it is now, so elements that join that
                // set later are not included. A set that names itself is ignored.
                vis_IdTranAppend(set, (vis_IdTran*)v);
                continue;
            }
            if (v == set)
                continue;
            int e = 0;
            vdm_ABAFil_ElemIndex(p, &e, k);
            if (e)
            {
                vis_IdTranAddId(set, e);
                continue;
            }
            // An unknown name ends the keyword. What was added up to here stays in the set, and
            // the label table is put back before leaving.
            vdm_ABAFil_ReportError(p, 4, value);
            stop = 1;
        }
        if (stop)
        {
            p->elemlabels = keep;
            return;
        }
    }
    // Sorting also removes repeats, so a set marked UNSORTED keeps both the order and any
    // repetition of the deck.
    if (!unsorted)
        sortSet(p, set, 1);
    p->elemlabels = keep;
}

void vdm_ABAFil_SortNodeSet(vdm_ABAFil* p, vis_IdTran* set)
{
    sortSet(p, set, 0);
}

void vdm_ABAFil_SortElemSet(vdm_ABAFil* p, vis_IdTran* set)
{
    sortSet(p, set, 1);
}

namespace vdm_abafilmeshimpl
{
/* The node of a label in the current table; an unknown label becomes a
   placeholder at the origin so a set may name nodes given later. */
int setNode(vdm_ABAFil* p, int label)
{
    if (!p->nodelabels || label <= 0)
        return 0;
    int index = labelIndex(p, p->nodelabels, label);
    if (!index)
    {
        double zero[3] = {0., 0., 0.};
        // MakeNode does not return the index, so it is looked up again afterwards. The new node is
        // not added to a set here; the caller does that.
        vdm_ABAFil_MakeNode(p, label, zero, 0, nullptr);
        index = labelIndex(p, p->nodelabels, label);
    }
    return index;
}

/* Every node of every element of an element set, once each. */
void addElementNodes(vdm_ABAFil* p, vis_IdTran* set, const vis_IdTran* elems)
{
    // A node shared by several elements is passed to the set for each of them; the sorting that
    // ReadNSet does afterwards leaves one of each.
    int n = 0;
    vis_IdTranInq(elems, &n);
    std::vector<int> ix;
    for (int k = 1; k <= n; k++)
    {
        int e = 0, nix = 0;
        vis_IdTranGetId(elems, k, &e);
        if (e <= 0 || e > p->numelem)
            continue;
        // The count is asked first to size the buffer, so elements of any length can be handled
        // here.
        vis_ConnectNumElemNode(p->connect, e, &nix);
        if (nix <= 0)
            continue;
        ix.assign((size_t)nix, 0);
        vis_ConnectElemNode(p->connect, e, &nix, ix.data());
        for (int j = 0; j < nix && j < (int)ix.size(); j++)
            if (ix[(size_t)j] > 0)
                vis_IdTranAddId(set, ix[(size_t)j]);
    }
}
} // namespace vdm_abafilmeshimpl

void vdm_ABAFil_ReadNSet(vdm_ABAFil* p)
{
    vsy_IntHash* keep = p->nodelabels;
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN] = "", value[VDM_ABASCAN_TEXTLEN];
    char last[VDM_ABASCAN_TEXTLEN] = "", inst[VDM_ABASCAN_TEXTLEN] = "";
    char name[VDM_ABASCAN_TEXTLEN] = "", elset[VDM_ABASCAN_TEXTLEN] = "";
    int internal = 0, generate = 0, unsorted = 0, hasinst = 0, haselset = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        snprintf(last, sizeof last, "%s", pname);
        if (paramIs(pname, "NSET", 3))
            vdm_ABAScanValue(p->reader, i, name);
        else if (paramIs(pname, "ELSET", 3))
        {
            vdm_ABAScanValue(p->reader, i, elset);
            haselset = 1;
        }
        else if (paramIs(pname, "INTERNAL", 3))
            internal = 1;
        else if (paramIs(pname, "GENERATE", 3))
            generate = 1;
        else if (paramIs(pname, "UNSORTED", 3))
            unsorted = 1;
        else if (paramIs(pname, "INSTANCE", 3))
        {
            vdm_ABAScanValue(p->reader, i, inst);
            hasinst = 1;
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    if (!name[0])
    {
        vdm_ABAFil_ReportError(p, 2, last);
        return;
    }
    if (hasinst)
    {
        if (p->inpart || p->ininstance)
        {
            vdm_ABAFil_ReportError(p, 7, "");
            return;
        }
        void* v = nullptr;
        if (p->instances)
            vsy_DictionaryLookup(p->instances, inst, &v);
        if (!v)
        {
            vdm_ABAFil_ReportError(p, 8, inst);
            return;
        }
        // Swapped only after the checks that can fail, so their early returns need not restore
        // anything; all exits after this put keep back.
        p->nodelabels = ((vdm_ABAFilInstance*)v)->nodelabels;
    }
    vis_IdTran* set = vdm_ABAFil_FindOrMakeSet(p, 1, name);
    if (!set)
    {
        p->nodelabels = keep;
        return;
    }
    vis_IdTranSetMark(set, internal);
    if (haselset)
    {
        void* v = nullptr;
        vdm_ABAFil_FindNamed(p, p->elsetnames, elset, &v);
        if (!v)
        {
            vdm_ABAFil_ReportError(p, 1, elset);
            p->nodelabels = keep;
            return;
        }
        addElementNodes(p, set, (vis_IdTran*)v);
        /* the nodes of elements come in connectivity order, repeated
           between neighbours: such a set is always sorted */
        unsorted = 0;
    }
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt == 0)
            continue;
        if (generate)
        {
            int a = 0, b = 0, s = 0;
            vdm_ABAScanInteger(p->reader, 0, &a);
            vdm_ABAScanInteger(p->reader, 1, &b);
            vdm_ABAScanInteger(p->reader, 2, &s);
            /* the labels of a node set no node has yet become nodes: a
               range that would make more of them than a generating line
               may is refused (one mistyped line asked for two billion).
               What earlier lines made counts too, or each line could make
               as many again as all before it. */
            long first = a, step = s;
            int known = 0;
            if (p->nodelabels)
                vsy_IntHashCount(vdm_ABAFil_Labels(p, p->nodelabels), &known);
            // The nodes that did not come from generating lines; the room for placeholders grows
            // with them.
            const long real = (long)known - p->genplaceholders;
            // With 100 real nodes and 40 placeholders made before, a line may span up to 60 labels
            // more than VDM_ABAFIL_MAXGENERATED. Labels that already exist count in the span too,
            // so the test errs on the strict side.
            if (generatedSpan(first, b, step) + p->genplaceholders > real + VDM_ABAFIL_MAXGENERATED)
            {
                vdm_ABAFil_LogBadData(p);
                continue;
            }
            walkGenerated(vdm_ABAFil_Labels(p, p->nodelabels), a, b, s, true, [&](int l)
            {
                int node = setNode(p, l);
                if (node)
                    vis_IdTranAddId(set, node);
            });
            int after = 0;
            if (p->nodelabels)
                vsy_IntHashCount(vdm_ABAFil_Labels(p, p->nodelabels), &after);
            // Only the labels this line really added are counted, so naming existing nodes does
            // not use up the limit.
            p->genplaceholders += (long)after - known;
            continue;
        }
        int stop = 0;
        for (int k = 0; k < nt && !stop; k++)
        {
            int kind = 0;
            vdm_ABAScanKind(p->reader, k, &kind);
            if (kind == 0)
                continue;
            if (kind == 1)
            {
                int label = 0;
                vdm_ABAScanInteger(p->reader, k, &label);
                int node = setNode(p, label);
                if (node)
                    vis_IdTranAddId(set, node);
                continue;
            }
            vdm_ABAScanText(p->reader, k, value);
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, value, &v);
            if (v)
            {
                if (v != set)
                    vis_IdTranAppend(set, (vis_IdTran*)v);
                continue;
            }
            int node = 0;
            // With the label 0, NodeIndex looks at the text of the token and resolves a form such
            // as "P1.12".
            vdm_ABAFil_NodeIndex(p, &node, k);
            if (node)
            {
                vis_IdTranAddId(set, node);
                continue;
            }
            /* neither a set nor a node: the rest of the keyword is left */
            vdm_ABAFil_ReportError(p, 4, value);
            stop = 1;
        }
        // Leaves the loop without returning, so what was read so far is still sorted and the label
        // table is restored.
        if (stop)
            break;
    }
    if (!unsorted)
        vdm_ABAFil_SortNodeSet(p, set);
    p->nodelabels = keep;
}

void vdm_ABAFil_ReadNode(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    vis_IdTran* set = nullptr;
    // 1 is rectangular, 2 cylindrical and 3 spherical, chosen by the first letter of the SYSTEM
    // value.
    int system = 1;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "INPUT", 2))
        {
            vdm_ABAScanValue(p->reader, i, value);
            if (!vdm_ABAFil_OpenInput(p, value))
                return;
        }
        else if (paramIs(pname, "NSET", 2))
        {
            vdm_ABAScanValue(p->reader, i, value);
            set = vdm_ABAFil_FindOrMakeSet(p, 1, value);
        }
        else if (paramIs(pname, "SYSTEM", 2))
        {
            vdm_ABAScanValue(p->reader, i, value);
            if (value[0] == 'C')
                system = 2;
            else if (value[0] == 'S')
                system = 3;
            else if (value[0] == 'R')
                system = 1;
            else
            {
                vdm_ABAFil_LogBadValue(p, i);
                return;
            }
            if (system != 1)
                vsy_CSystemDef(p->csysgen, system);
        }
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    vdm_ABAFilNodeRun run;
    // An empty run; first, partid and set are filled in by the first node that joins it.
    run.n = 0;
    /* room for the nodes the lines will about make: the mesh's arrays are
       not grown and copied node by node */
    if (p->nodelabels)
        if (int ahead = vdm_ABAScanCountLines(p->reader, INT_MAX - p->numnode))
        {
            vis_ConnectReserve(p->connect, p->numnode + ahead, 0);
            vdm_ABAScanReadAhead(p->reader, 1, ahead);
        }
    deferLabels(p, 1);
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        // This state ends the block with a logged line, whereas the other states that end it pass
        // without a message.
        if (st == 3)
        {
            vdm_ABAFil_LogBadData(p);
            break;
        }
        if (st != 2)
            break;
        const int nt = vdm_ABAScanNumTokens(p->reader, nullptr);
        if (nt == 0)
            continue;
        const double* values = vdm_ABAScanDoubles(p->reader);
        int label = vdm_ABAScanIntegers(p->reader)[0];
        double x[3];
        // Value 0 of the line is the label, so the coordinates start at 1. Missing ones are 0: "7,
        // 1.5" puts node 7 at (1.5, 0, 0).
        for (int k = 0; k < 3; k++)
            x[k] = k + 1 < nt ? values[k + 1] : 0.;
        // The order matters: first the node's own cylindrical or spherical values become
        // rectangular, then the frame of the system keyword is applied, and the placement of an
        // instance follows in MakeNodeIn.
        if (system != 1)
            vsy_CSystemLocalToRect(p->csysgen, 1, x, x);
        if (p->systemon)
            vsy_CSystemLocalToRect(p->csysrect, 1, x, x);
        vdm_ABAFil_MakeNodeIn(p, &run, label, x, set != nullptr, set);
    }
    // The waiting nodes are stored before the labels are released, so that each label in the hash
    // belongs to a node the mesh has.
    vdm_ABAFil_FlushNodeRun(p, &run);
    deferLabels(p, 0);
}

void vdm_ABAFil_ReadNFill(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    char pname[VDM_ABASCAN_TEXTLEN], value[VDM_ABASCAN_TEXTLEN];
    vis_IdTran* set = nullptr;
    double bias = 0.;
    int hasbias = 0, twostep = 0;
    for (int i = 0; i < n; i++)
    {
        int kind = 0;
        vdm_ABAScanParam(p->reader, i, pname, &kind);
        if (paramIs(pname, "BIAS", 3))
        {
            vdm_ABAScanDoubleAt(p->reader, i, &bias);
            hasbias = 1;
        }
        else if (paramIs(pname, "NSET", 3))
        {
            vdm_ABAScanValue(p->reader, i, value);
            set = vdm_ABAFil_FindOrMakeSet(p, 1, value);
        }
        else if (paramIs(pname, "TWOSTEP", 3))
            twostep = 1;
        else
            vdm_ABAFil_LogBadParam(p, i);
    }
    for (;;)
    {
        int st = 0;
        vdm_ABAScanReadLine(p->reader, 1, &st);
        if (st != 2)
            break;
        if (vdm_ABAScanNumTokens(p->reader, nullptr) == 0)
            continue;
        // Both sets must exist; an unknown name ends the keyword, and the set is then left
        // unsorted.
        vis_IdTran* ends[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; k++)
        {
            vdm_ABAScanText(p->reader, k, value);
            void* v = nullptr;
            vdm_ABAFil_FindNamed(p, p->nsetnames, value, &v);
            ends[k] = (vis_IdTran*)v;
            if (!v)
            {
                vdm_ABAFil_ReportError(p, 4, value);
                return;
            }
        }
        int intervals = 0, d = 0;
        vdm_ABAScanInteger(p->reader, 2, &intervals);
        vdm_ABAScanInteger(p->reader, 3, &d);
        if (d == 0)
            d = 1;
        if (intervals <= 0 || intervals > 10000000)
        {
            vdm_ABAFil_LogBadData(p);
            continue;
        }
        int c1 = 0, c2 = 0;
        vis_IdTranInq(ends[0], &c1);
        vis_IdTranInq(ends[1], &c2);
        // Nodes are paired by their position in the two sets, so the order of the sets matters;
        // surplus nodes of the longer one are left out.
        int count = std::min(c1, c2);
        /* the bias scale is the same for every pair of a line */
        double sum = 0.;
        if (hasbias && bias != 0.)
            for (int u = 1; u <= intervals; u++)
            {
                // Each interval is shorter than the one before by the factor bias, with TWOSTEP
                // only at every second one (exponents 0, 0, 1, 1). With bias 2 and three intervals
                // the sum is 1 + 0.5 + 0.25 = 1.75.
                int e = twostep ? (u - 1) / 2 : u - 1;
                sum += 1. / pow(bias, e);
            }
        for (int k = 1; k <= count; k++)
        {
            int a = 0, b = 0;
            vis_IdTranGetId(ends[0], k, &a);
            vis_IdTranGetId(ends[1], k, &b);
            if (a <= 0 || b <= 0)
                continue;
            if (set)
            {
                vis_IdTranAddId(set, a);
                vis_IdTranAddId(set, b);
            }
            // New labels count from the first end: starting at 101 with an increment of 100 they
            // are 201, 301 and so on.
            int la = nodeLabel(p->connect, a);
            double xa[3], xb[3];
            vis_ConnectCoordsdv(p->connect, 1, &a, &xa);
            vis_ConnectCoordsdv(p->connect, 1, &b, &xb);
            double dx[3] = {xb[0] - xa[0], xb[1] - xa[1], xb[2] - xa[2]};
            double dist = sqrt(dx[0] * dx[0] + dx[1] * dx[1] + dx[2] * dx[2]);
            double f = 1. / intervals;
            // The length of the first interval as a share of the whole: 1 / 1.75 = 0.571 in the
            // example, followed by 0.286 and 0.143, which add up to 1. Without bias all shares are
            // equal.
            if (hasbias && bias != 0.)
                f = dist != 0. && sum != 0. ? 1. / sum : 1.;
            double x[3] = {xa[0], xa[1], xa[2]};
            /* instance placement is applied again by MakeNode: work in the
               part's frame when inside an instance */
            int keepinst = p->ininstance;
            p->ininstance = 0;
            // Stops one short of the number of intervals, since the last point is the node of the
            // second set, which exists already.
            for (int u = 1; u < intervals; u++)
            {
                double s = f;
                if (hasbias && bias != 0.)
                    s = f / pow(bias, twostep ? (u - 1) / 2 : u - 1);
                for (int c = 0; c < 3; c++)
                    x[c] += s * dx[c];
                // MakeNode takes a writable point, so it receives a copy and x stays the running
                // position from which the next step starts.
                double y[3] = {x[0], x[1], x[2]};
                vdm_ABAFil_MakeNode(p, la + u * d, y, set != nullptr, set);
            }
            p->ininstance = keepinst;
        }
    }
    if (set)
        sortSet(p, set, 0);
}

void vdm_ABAFil_ReadSystem(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
        vdm_ABAFil_LogBadParam(p, i);
    int st = 0;
    vdm_ABAScanReadLine(p->reader, 1, &st);
    // A system keyword without data switches the frame off again, so later nodes are taken as they
    // are.
    if (st != 2 || vdm_ABAScanNumTokens(p->reader, nullptr) == 0)
    {
        p->systemon = 0;
        return;
    }
    double p1[3], p2[3], p3[3];
    vdm_ABAScanDouble3(p->reader, 0, p1);
    if (vdm_ABAScanNumTokens(p->reader, nullptr) > 3)
        vdm_ABAScanDouble3(p->reader, 3, p2);
    else
    {
        // With one point given, the local first axis is parallel to the global x axis and the
        // frame is only shifted.
        p2[0] = p1[0] + 1.;
        p2[1] = p1[1];
        p2[2] = p1[2];
    }
    vdm_ABAScanReadLine(p->reader, 1, &st);
    if (st == 2 && vdm_ABAScanNumTokens(p->reader, nullptr) > 0)
        vdm_ABAScanDouble3(p->reader, 0, p3);
    else
    {
        // Without a second line, the third point is the second one turned by 90 degrees about the
        // first in the xy plane: from (0,0,0) and (1,0,0) follows (0,1,0).
        p3[0] = p1[0] - (p2[1] - p1[1]);
        p3[1] = p1[1] + (p2[0] - p1[0]);
        p3[2] = p1[2];
    }
    vsy_CSystemDefPoints(p->csysrect, 0, 1, p1, p2, p3);
    p->systemon = 1;
}

void vdm_ABAFil_ReadHeading(vdm_ABAFil* p)
{
    int n = vdm_ABAScanNumTokens(p->reader, nullptr);
    for (int i = 0; i < n; i++)
        vdm_ABAFil_LogBadParam(p, i);
    int st = 0, first = 1;
    for (;;)
    {
        vdm_ABAScanReadLine(p->reader, 3, &st);
        if (st != 2)
            break;
        // Only the first line is kept, cut to the size of the heading; the remaining ones are read
        // so that the next keyword is reached.
        if (first)
        {
            char text[VDM_ABASCAN_TEXTLEN];
            vdm_ABAScanText(p->reader, 0, text);
            snprintf(p->heading, sizeof p->heading, "%s", text);
            if (p->gprop)
                vis_GPropSetValuec(p->gprop, 3, p->heading);
            first = 0;
        }
    }
}

/* The sections, systems and directions of an instance's part, placed as
 * the instance is. Read after the part's own properties are known. */
#include "vis_coordsys.h"
#include "vis_elemdat.h"

#include <map>
#include <string>

namespace vdm_abafilinstimpl
{
// What the copying of one instance needs, with the two maps that make sure each system and
// property of the part is copied once and shared by all its nodes and elements.
struct Transfer
{
    vdm_ABAFil* d;
    vdm_ABAFil* part;
    vdm_ABAFilInstance* r;
    // From the id in the part to the id of the copy. The ids belong to one placement, so the maps
    // must not be carried over to another instance.
    std::map<int, int> systems, props;
};

// For directions, which rotate with the instance but are not shifted. The result goes through t,
// so v and out may be the same array.
void turn(const double R[9], const double v[3], double out[3])
{
    double t[3];
    for (int i = 0; i < 3; i++)
        t[i] = R[3 * i] * v[0] + R[3 * i + 1] * v[1] + R[3 * i + 2] * v[2];
    for (int i = 0; i < 3; i++)
        out[i] = t[i];
}

/* the placed copy of a part system, made once per instance */
int instSystem(Transfer& t, int id)
{
    auto it = t.systems.find(id);
    if (it != t.systems.end())
        return it->second;
    void* v = nullptr;
    // The system is looked up in the deck's table, into which the copy is also entered under a new
    // number.
    vsy_HashTableLookup(t.d->coordsys, id, &v);
    vis_CoordSys* cs = v ? vis_CoordSysBegin() : nullptr;
    // A failure is remembered as 0 too, so it is not tried again for every node that uses the
    // system.
    if (!cs)
        return t.systems[id] = 0;
    vis_CoordSysCopy(cs, (vis_CoordSys*)v);
    double o[3], tr[9];
    vis_CoordSysGetOriginTriad((vis_CoordSys*)v, o, tr);
    // The origin is a point and takes the full placement, while the three axes, stored one after
    // the other, are only rotated.
    vdm_ABAFil_TransformPoint(t.r, o, o);
    for (int k = 0; k < 3; k++)
        turn(t.r->R, tr + 3 * k, tr + 3 * k);
    vis_CoordSysSetOriginTriad(cs, o, tr);
    int n = ++t.d->numcoordsys;
    vis_CoordSysSetId(cs, n);
    vsy_HashTableInsert(t.d->coordsys, n, cs);
    return t.systems[id] = n;
}

/* the instance's copy of a part property, made once per instance */
int instProp(Transfer& t, int id)
{
    auto it = t.props.find(id);
    if (it != t.props.end())
        return it->second;
    // The number is taken and remembered even when the part has no property record under this id,
    // so its elements still stay together under one id.
    int n = ++t.d->numeprop;
    t.props[id] = n;
    /* the keyword and set of the part's section, from its name "KEYWORD
       ELSET_SET" */
    void* ev = nullptr;
    vsy_HashTableLookup(t.part->eprops, id, &ev);
    char pname[256] = "";
    if (ev)
        vis_EPropGetName((vis_EProp*)ev, pname);
    std::string s = pname, keyword, set;
    // For example "SHELL ELSET_TOP" gives keyword SHELL and set TOP. Without a blank the whole
    // text is the keyword and the set stays empty.
    size_t b = s.find(' ');
    keyword = s.substr(0, b);
    if (b != std::string::npos)
    {
        set = s.substr(b + 1);
        if (set.compare(0, 6, "ELSET_") == 0)
            set = set.substr(6);
    }
    if (keyword.empty())
    {
        /* a property without a name of its own (a mass, a spring): the
           part's display name of it, its keyword and set, or the set alone */
        void* dn = nullptr;
        vsy_HashTableLookup(t.part->partnames, id, &dn);
        s = dn ? (const char*)dn : "";
        b = s.find(' ');
        if (b == std::string::npos)
            set = s;
        else
        {
            keyword = s.substr(0, b);
            set = s.substr(b + 1);
            // Only the word after the keyword is the set; anything behind a second blank is
            // dropped.
            set = set.substr(0, set.find(' '));
        }
    }
    // Must come before the property is given its name below, which is read back from this table.
    if (!keyword.empty() || !set.empty())
        vdm_ABAFil_NamePart(t.d->partnames, keyword.c_str(), set.c_str(), t.r->name, n);
    vis_EProp* e = ev ? vis_EPropBegin() : nullptr;
    if (!e)
        return n;
    // Everything is copied first; the id, the name and the system that differ for the instance are
    // then replaced.
    vis_EPropCopy(e, (vis_EProp*)ev);
    vis_EPropSetId(e, n);
    void* dn = nullptr;
    vsy_HashTableLookup(t.d->partnames, n, &dn);
    if (dn)
        vis_EPropSetName(e, (const char*)dn);
    int cls = 0, flag = 0, sys = 0;
    vis_EPropInq(e, &cls);
    vis_EPropValueFlag(e, 5, &flag);
    // For these classes value 5 names a coordinate system. It has to point to the placed copy; an
    // id of 0 or below is kept as copied.
    if (flag && (cls == 1 || cls == 2 || cls == 3 || cls == 6))
    {
        int vals[16] = {0};
        vis_EPropValueInteger(e, 5, vals);
        sys = vals[0];
        if (sys > 0)
            vis_EPropSetValuei(e, 5, instSystem(t, sys));
    }
    vsy_HashTableInsert(t.d->eprops, n, e);
    return n;
}
} // namespace vdm_abafilinstimpl

// Requires the instance to be placed already: nodes and elements are found through its labels, and
// those without an index in this model are skipped.
void vdm_ABAFil_InstanceProperties(vdm_ABAFil* p, vdm_ABAFilInstance* r)
{
    using namespace vdm_abafilinstimpl;
    void* v = nullptr;
    if (p->parts)
        vsy_DictionaryLookup(p->parts, r->part, &v);
    vdm_ABAFil* part = (vdm_ABAFil*)v;
    if (!part)
    {
        vdm_ABAFil_ReportError(p, 9, r->part);
        return;
    }
    if (part->hasorient)
        p->hasorient = 1;
    // Lives for this call only, so each instance receives copies of its own.
    Transfer t{p, part, r, {}, {}};
    vis_Connect* pc = part->connect;
    for (int i = 1; i <= part->numnode; i++)
    {
        int sys = 0, index = 0;
        vis_ConnectNodeAssoc(pc, 4, 1, &i, &sys);
        if (sys <= 0)
            continue;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, r->nodelabels), nodeLabel(pc, i), &index);
        // Only nodes with a system of their own get here; the others have nothing to carry over.
        if (index > 0 && index <= p->numnode)
            vis_ConnectSetNodeAssoc(p->connect, 4, index, instSystem(t, sys));
    }
    for (int e = 1; e <= part->numelem; e++)
    {
        int index = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, r->elemlabels), elemLabel(pc, e), &index);
        if (index <= 0 || index > p->numelem)
            continue;
        int pid = 0, sys = 0, cmat = 0, cflag = 0;
        vis_ConnectElemAssoc(pc, 2, 1, &e, &pid);
        // The property replaces nothing when the part's element has none, so its association is
        // then left alone.
        if (pid > 0)
            vis_ConnectSetElemAssoc(p->connect, 2, index, instProp(t, pid));
        vis_ConnectElemAssoc(pc, 13, 1, &e, &cmat);
        vis_ConnectElemAssoc(pc, 14, 1, &e, &cflag);
        // A positive value is the id of a system and is translated to the placed copy; any other
        // value is passed on as it is.
        vis_ConnectSetElemAssoc(p->connect, 13, index, cmat > 0 ? instSystem(t, cmat) : cmat);
        vis_ConnectSetElemAssoc(p->connect, 14, index, cflag);
        int matflag = 0;
        if (part->matdirs)
            vis_ElemDatDataStat(part->matdirs, e, 0, &matflag);
        // The deck's own table of directions is asked for only once an element of the part has
        // one, and the direction is rotated before it is stored.
        if (matflag && vdm_ABAFil_MatDirs(p))
        {
            double dir[3] = {0., 0., 0.};
            vis_ElemDatDatadv(part->matdirs, e, 0, dir);
            turn(r->R, dir, dir);
            vis_ElemDatSetDatadv(p->matdirs, index, 0, dir);
        }
        // The sign decides: a positive value is a system to be copied, while a negative one is
        // kept and says that a direction vector goes with the element.
        vis_ConnectElemAssoc(pc, 4, 1, &e, &sys);
        if (sys > 0)
            vis_ConnectSetElemAssoc(p->connect, 4, index, instSystem(t, sys));
        else if (sys < 0)
        {
            vis_ConnectSetElemAssoc(p->connect, 4, index, sys);
            /* the direction of a beam's normal, else the axis its beam
               section gave */
            vis_ElemDat* from = nullptr;
            // The order of the list is the order of preference. Once one table has data for the
            // element, the other is not asked.
            for (vis_ElemDat* dirs : {part->elemdirs, part->beamdir})
            {
                int stat = 0;
                if (dirs && !from)
                    vis_ElemDatDataStat(dirs, e, 0, &stat);
                if (stat)
                    from = dirs;
            }
            if (!from || !vdm_ABAFil_ElemDirs(p))
                continue;
            double dir[3] = {0., 0., 0.};
            vis_ElemDatDatadv(from, e, 0, dir);
            // Like the material directions, the vector only rotates; the offset of the instance
            // plays no part.
            turn(r->R, dir, dir);
            vis_ElemDatSetDatadv(p->elemdirs, index, 0, dir);
        }
    }
}
