/* vdm_nasop2read_impl.h - the state of one dataset read, shared by the
 * read frame and the element extraction. */
#ifndef VDM_NASOP2READ_IMPL_H
#define VDM_NASOP2READ_IMPL_H

#include "vdm_nasop2grid.h"
#include "vdm_nasop2readmodel.h"

#include <stdint.h>
#include <string.h>

#include <unordered_map>
#include <vector>

struct vdm_NASOP2ReadModel;
struct vdm_ConnOrder;

struct vdm_NASOP2ReadCache
{
    int numnode = 0, numelem = 0;
    vdm_NASIdIndex elemnum; /* element id -> number from 1 */
    /* first element-node position of each element and past the last
       (made when first asked for: element-node reads only) */
    std::vector<int64_t> elemstart;
    const std::vector<int64_t>& starts();
    std::vector<int> nnodes;
    /* each element's shape and topological orders, made when a read
       first asks for them (few reads do) */
    int shapeOf(size_t e) { return topology().shape[e]; }
    int maxiOf(size_t e) { return topology().maxi[e]; }
    int maxjOf(size_t e) { return topology().maxj[e]; }
    /* where they come from until made: the element records (null: made) */
    vdm_NASOP2MeshFacts facts;
    struct Topology
    {
        std::vector<int> shape, maxi, maxj;
    };
    Topology topo;
    const Topology& topology()
    {
        if (facts.elems)
            makeTopology();
        return topo;
    }
    void makeTopology();
    /* the entities of the last column read and their places from 1 */
    std::vector<int> reqlist;
    std::unordered_map<int, int> reqpos;
    /* the file's element node orders, made when first needed */
    vdm_ConnOrder* order = nullptr;
};

namespace vdm_nasop2read
{
/* longest entry taken: longer ones are no entries of a sound table */
const int kMaxEntry = 100000;
/* words taken from the record reader at a time */
const int kChunk = 8192;
/* zeros kept past a delivery */
const int kPad = 64;

/* where each element's values go in a dataset of values per section, and
   how many sections it has, by element number: kept as lists unless every
   element has as many sections and locations as the others (the usual
   case), when the places follow from the number */
struct Sections
{
    bool alike = false;
    int nsec = 0;
    int64_t words = 0; /* an element's values when alike */
    std::vector<int64_t> first;
    std::vector<int> count;
    int countOf(int number) const { return alike ? nsec : count[(size_t)number]; }
    int64_t firstOf(int number) const
    {
        return alike ? (int64_t)(number - 1) * words : first[(size_t)number];
    }
};

struct Read
{
    const vdm_NASOP2ReadModel* m = nullptr;
    vdm_NASOP2ReadCache* cache = nullptr;
    const vdm_NASOP2Desc* desc = nullptr;
    struct vdm_Dataset* ds = nullptr;
    float* out = nullptr;
    int64_t limit = 0; /* 4-byte words of the caller's buffer */
    int n = 0;
    const int* list = nullptr;
    int64_t* offsets = nullptr;
    int64_t running = 0;
    bool reserved = false;
    int ncomp = 1, part = 0, pw = 1;
    bool engstrain = false;
    int ident[VDM_NASOP2_IDENT];
    /* the entry's words as ints and as floats: in the delivery where it
       lies whole there, else gathered in bi and bf */
    const int* ei = nullptr;
    const float* ef = nullptr;
    std::vector<int> bi;
    std::vector<float> bf;
    /* its text words as 4-byte words of the file would hold their
       characters: ei itself in files of 4-byte words, else beside it in
       the delivery (ct) or gathered in bt */
    const int* et = nullptr;
    std::vector<int> bt;
    int elen = 0;
    int status = 0;
    /* words delivered but not yet taken, as ints (cw) and as floats (fl):
       4-byte words are read as floats where they lie, 8-byte reals are
       narrowed into cf. cw is ci, or the words where the record reader
       holds them when at least kPad more of the record follow them. */
    std::vector<int> ci;
    std::vector<float> cf;
    std::vector<int> ct;
    const int* cw = nullptr;
    const int* ctw = nullptr;
    const float* fl = nullptr;
    int cpos = 0, clen = 0;
    void refill();

    /* these run once an entry or value: kept inline */
    bool nodeNumber(int id, int* number) const
    {
        if (!m->nodeindex)
            return false;
        const int v = m->nodeindex->valueOr(id, 0);
        if (v < 1 || v > cache->numnode)
            return false;
        *number = v;
        return true;
    }
    bool elemNumber(int id, int* number) const
    {
        /* element numbers run from 1: 0 is no element */
        const int v = cache->elemnum.valueOr(id, 0);
        if (v == 0)
            return false;
        *number = v;
        return true;
    }
    int listPlace(int number) const
    {
        auto it = cache->reqpos.find(number);
        return it == cache->reqpos.end() ? 0 : it->second;
    }
    /* where the values of an entity go: one location, or the element's
       node range (reserved once in a column read) */
    bool slotOne(int number, int64_t words, int64_t* at)
    {
        /* a whole read of a dataset by number: the place follows from it */
        if (n == 0 && !(desc && desc->index))
        {
            *at = (int64_t)(number - 1) * words;
            return true;
        }
        return slotListed(number, words, at);
    }
    bool slotListed(int number, int64_t words, int64_t* at);
    bool slotElemNodes(int number, int64_t words, int64_t* at);
    /* The buffer is prefilled (with zeros, or the bytes 0xff that mark
       values undefined) before a read, or, for a read that writes through
       put, putRun and fillMidside alone, as it goes: every word below
       filled is then written or filled, and a write past it fills the gap
       first (filled -1: prefilled whole). Either way a word no entry
       writes ends as the prefill. */
    int64_t filled = -1;
    unsigned char fillbyte = 0;
    void fillTo(int64_t p)
    {
        if (filled < 0)
            return;
        if (p > limit)
            p = limit;
        if (p > filled)
        {
            memset(out + filled, fillbyte, (size_t)(p - filled) * sizeof(float));
            filled = p;
        }
    }
    /* whether the n words from at lie whole in the buffer; if so they are
       about to be written: the gap before them is filled */
    bool claim(int64_t at, int n)
    {
        if (at < 0 || n <= 0 || at > limit - n)
            return false;
        if (filled >= 0 && at + n > filled)
        {
            fillTo(at);
            filled = at + n;
        }
        return true;
    }
    void put(int64_t at, float v)
    {
        if (claim(at, 1))
            out[at] = v;
    }
    /* a plane tensor (xx, yy, xy; the others 0) of six values at at: what
       six puts do, stored straight from the words (a tensor made on the
       stack first and copied would wait for its own stores) */
    void putPlaneTensor(int64_t at, float xx, float yy, float xy)
    {
        if (claim(at, 6))
        {
            float* to = out + at;
            to[0] = xx;
            to[1] = yy;
            to[2] = 0.0f;
            to[3] = xy;
            to[4] = 0.0f;
            to[5] = 0.0f;
        }
        else
        {
            const float v[6] = {xx, yy, 0.0f, xy, 0.0f, 0.0f};
            for (int k = 0; k < 6; k++)
                put(at + k, v[k]);
        }
    }
    /* n values from at: what n puts do, with one test when all fit */
    void putRun(int64_t at, const float* v, int n)
    {
        if (claim(at, n))
        {
            /* six (a tensor, a vector and its rotation) copied inline */
            if (n == 6)
                memcpy(out + at, v, 6 * sizeof(float));
            else
                memcpy(out + at, v, (size_t)n * sizeof(float));
        }
        else
            for (int k = 0; k < n; k++)
                put(at + k, v[k]);
    }
    void fillMidside(int number, int64_t at, int c);
    int cornerNode(int number, int corner) const;
    /* seeks to a subtable and reads its IDENT record */
    bool table(int64_t pos);
    /* the IDENT record of the subtable that follows */
    bool next();
    /* the next entry of len words; false at the end of the record (an
       entry lying whole in the delivery, the usual case, is taken here) */
    bool entry(int len)
    {
        if (len > 0 && len <= kMaxEntry && clen - cpos >= len)
        {
            ei = cw + cpos;
            ef = fl + cpos;
            et = ctw + cpos;
            cpos += len;
            elen = len;
            return true;
        }
        return words(len, 0);
    }
    /* len more words of an entry, stored from word at */
    bool words(int len, int at);
    void skipRest();
    std::vector<int64_t> positions() const;
    /* values per element section: the first value of each element and
       its section count; false when the dataset names no section table */
    bool sections(Sections& s) const;
};

int cornersOf(int shape);
} // namespace vdm_nasop2read

/* the stress, strain, force and flux rules by element type */
void vdm_NASOP2ElemRule(vdm_nasop2read::Read& r);
/* composite ply results, and the failure indices and strength ratios of
   composite shells, by ply */
void vdm_NASOP2PlyRule(vdm_nasop2read::Read& r);
/* the SORT2 forms: one subtable per element, one entry per step */
void vdm_NASOP2ElemHistRule(vdm_nasop2read::Read& r);
/* SORT2 ply stresses and strains of layered elements: each subtable one
   element's plies over the steps, at its nodes */
void vdm_NASOP2PlyHistRule(vdm_nasop2read::Read& r);
/* SORT2 grid point force balance histories (-12): each subtable one
   element's forces at one of its grids */
void vdm_NASOP2BalanceHistRule(vdm_nasop2read::Read& r);
/* eigenvalue summaries: the word at the descriptor's slot of each mode,
   into a dataset of data type 1 (ints) or 2 */
void vdm_NASOP2EigenRule(vdm_nasop2read::Read& r, int type);
/* a modal matrix column by column, placed by the storage the descriptor
   names; a reduced matrix's terms in reading order */
void vdm_NASOP2ModalMatrixRule(vdm_nasop2read::Read& r, int type, int order);
void vdm_NASOP2ReducedMatrixRule(vdm_nasop2read::Read& r, int type);

#endif
