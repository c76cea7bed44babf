/* vdm_nasop2read.cpp - values of the datasets of an OUTPUT2 file: the read
 * frame (tables, entity numbers, placement, column reads) and the grid
 * point, fixed-layout element, force balance and model rules. The element
 * layouts by type are in vdm_nasop2extract.cpp. */
#include "vdm_nasop2read.h"
#include "vdm_nasop2read_impl.h"

#include "vdm_nasop2grid.h"
#include "vdm_nasop2elem.h"
#include "vdm_nasop2hist.h"
#include "vdm_naslibio.h"
#include "vdm_library.h"
#include "vdm_dataset.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_gather.h"
#include "vdm_auxtab.h"
#include "vdm_connorder.h"
#include "vdm_naselemtable.h"
#include "vdm_nasop2items.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_rotate.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

// Accepts null. The node order object goes first, because the cache holds the one pointer to it
// used here; it exists once a node order read has asked for it.
void vdm_NASOP2ReadCacheEnd(vdm_NASOP2ReadCache* c)
{
    if (c && c->order)
        vdm_ConnOrderEnd(c->order);
    delete c;
}

namespace vdm_nasop2read
{
const double kDeg = 180.0 / 3.14159265358979323846;

// Makes the lookup tables of a model on the first read and hands out the same ones afterwards. The
// pointer is stored when the tables are complete. Null comes back when the model has no place to
// keep a cache.
vdm_NASOP2ReadCache* cacheOf(const vdm_NASOP2ReadModel* m)
{
    if (!m->cache)
        return nullptr;
    if (*m->cache)
        return *m->cache;
    vdm_NASOP2ReadCache* c = new vdm_NASOP2ReadCache;
    int nn = 0, ne = 0;
    /* a mesh not built yet: its elements as it will give them, taken
       over (they serve this one cache) */
    vdm_NASOP2MeshFacts* f = m->connect ? nullptr : m->facts;
    if (m->connect)
        vis_ConnectInq(m->connect, &nn, &ne);
    else if (f)
        nn = f->numnode, ne = f->numelem;
    c->numnode = nn;
    c->numelem = ne;
    c->elemnum.reserve((size_t)ne);
    /* the node counts the description made for the sections, which it
       wants no more once the model is described */
    vdm_NASOP2ElemMesh* em = m->results ? m->results->emesh : nullptr;
    /* records that are not the mesh's elements give nothing, as no mesh */
    if (f && f->elems && ne > 0 && f->elems(f->owner, 0, 0, 0, nullptr))
    {
        /* the element records' ids a block at a time, their node counts
           (the description's when it has them); the topologies wait for
           a read that asks for them */
        const int block = std::min(ne, 65536);
        std::vector<int> ids((size_t)block);
        for (int from = 0; from < ne; from += block)
        {
            const int n = std::min(block, ne - from);
            f->elems(f->owner, 0, from, n, ids.data());
            for (int k = 0; k < n; k++)
                c->elemnum.emplace(ids[(size_t)k], from + k + 1);
        }
        // The counts are swapped out, not copied, so the description's vector is left with the
        // cache's empty one. This is done while no mesh is attached there and the count matches;
        // otherwise the counts are asked for.
        if (em && !em->connect && em->nodecounts.size() == (size_t)ne)
            c->nnodes.swap(em->nodecounts);
        else
        {
            vdm_NASResize(c->nnodes, (size_t)ne);
            f->elems(f->owner, 1, 0, ne, c->nnodes.data());
        }
        // The cache keeps its own copy of the facts, since makeTopology calls them again at a
        // later read.
        c->facts = *f;
        c->facts.numelem = ne;
    }
    else
    {
        /* the element ids, node counts and topologies in one call each */
        std::vector<int> ids;
        for (std::vector<int>* v : {&ids, &c->nnodes, &c->topo.shape, &c->topo.maxi, &c->topo.maxj})
            vdm_NASResize(*v, (size_t)ne);
        if (ne > 0 && !f && m->connect)
        {
            // The mesh gives three extents for each element; the loop below keeps the first two,
            // as the midside filling takes no third.
            std::vector<int> ix((size_t)ne), mijk((size_t)ne * 3, 0);
            for (int i = 1; i <= ne; i++)
                ix[(size_t)i - 1] = i;
            vis_ConnectElemAssoc(m->connect, 10, ne, ix.data(), ids.data());
            /* the description asked the mesh for the node counts already */
            if (em && em->connect == m->connect && em->nodecounts.size() == (size_t)ne)
                c->nnodes = em->nodecounts;
            else
                vis_ConnectNumElemNodeArray(m->connect, c->nnodes.data());
            vis_ConnectShapeArray(m->connect, c->topo.shape.data());
            vis_ConnectMIJKArray(m->connect, mijk.data());
            for (size_t k = 0; k < (size_t)ne; k++)
            {
                c->topo.maxi[k] = mijk[3 * k];
                c->topo.maxj[k] = mijk[3 * k + 1];
            }
        }
        for (int i = 1; i <= ne; i++)
            c->elemnum.emplace(ids[(size_t)i - 1], i);
    }
    *m->cache = c;
    return c;
}
} // namespace vdm_nasop2read

// Makes the shapes and extents put off by cacheOf, one call of the element callback for each
// array. The callback is cleared at the end, so the facts cannot be used for a second making.
void vdm_NASOP2ReadCache::makeTopology()
{
    const int ne = numelem;
    for (std::vector<int>* v : {&topo.shape, &topo.maxi, &topo.maxj})
        vdm_NASResize(*v, (size_t)ne);
    if (ne > 0)
    {
        facts.elems(facts.owner, 2, 0, ne, topo.shape.data());
        facts.elems(facts.owner, 3, 0, ne, topo.maxi.data());
        facts.elems(facts.owner, 4, 0, ne, topo.maxj.data());
    }
    facts.elems = nullptr;
}

// Running sums of the node counts, made at the first call. Counts 4, 8 and 3 give 0, 4, 12 and 15;
// the extra last entry is the total over the mesh.
const std::vector<int64_t>& vdm_NASOP2ReadCache::starts()
{
    if (elemstart.empty())
    {
        vdm_NASResize(elemstart, (size_t)numelem + 1);
        int64_t at = 0;
        for (size_t k = 0; k < (size_t)numelem; k++)
        {
            elemstart[k] = at;
            at += nnodes[k];
        }
        elemstart[(size_t)numelem] = at;
    }
    return elemstart;
}

namespace vdm_nasop2read
{

/* corner count of a kit shape, in connectivity order */
int cornersOf(int shape)
{
    static const int corners[8] = {1, 2, 3, 4, 4, 5, 6, 8};
    // A shape outside the table counts as a single corner.
    return shape >= 0 && shape <= 7 ? corners[shape] : 1;
}

// Finds the place of an entry's values in one of three ways: in file order for a list of requested
// numbers, packed in file order for an indexed dataset, or straight from the number. Element 5
// with 6 words then starts at 4 * 6 = 24. False means the number was not requested.
bool Read::slotListed(int number, int64_t words, int64_t* at)
{
    if (n > 0)
    {
        int k = listPlace(number);
        if (!k)
            return false;
        offsets[k - 1] = running;
        *at = running;
        running += words;
        return true;
    }
    if (desc && desc->index)
    {
        *at = running;
        running += words;
        return true;
    }
    *at = (int64_t)(number - 1) * words;
    return true;
}

bool Read::slotElemNodes(int number, int64_t words, int64_t* at)
{
    if (n > 0)
    {
        int k = listPlace(number);
        if (!k)
            return false;
        // Room is given at the first entry of the element and shared by later ones, so that an
        // element met in several entries or tables stays in one block. offsets[n] is the end of
        // the room given out so far.
        if (offsets[k - 1] < 0)
        {
            offsets[k - 1] = offsets[n];
            offsets[n] += words;
        }
        *at = offsets[k - 1];
        // Tells the caller that offsets[n] already holds the total, which it must not replace with
        // running.
        reserved = true;
        return true;
    }
    if (desc && desc->index)
    {
        *at = running;
        running += words;
        return true;
    }
    *at = cache->starts()[(size_t)number - 1] * (int64_t)ncomp;
    return true;
}

// Interpolates the values between the corners of a quadratic element, known by a first extent of
// 3. It must run after the element's corners are written, as it works from them; c is the number
// of values at a node.
void Read::fillMidside(int number, int64_t at, int c)
{
    int e = number - 1;
    if (cache->maxiOf((size_t)e) != 3)
        return;
    int64_t words = (int64_t)cache->nnodes[(size_t)e] * c;
    // A block that does not lie wholly inside the buffer is left without midsides.
    if (at < 0 || at + words > limit)
        return;
    /* the midsides not written yet are filled before they are made */
    fillTo(at + words);
    vdm_ElemMidsideFill(cache->shapeOf((size_t)e), cache->maxiOf((size_t)e), cache->maxjOf((size_t)e),
                        c, out + at);
}

int Read::cornerNode(int number, int corner) const
{
    int e = number - 1;
    /* a quadratic line keeps its second end at the third node */
    if (cache->shapeOf((size_t)e) == 1 && corner == 1 && cache->nnodes[(size_t)e] >= 3)
        return 2;
    return corner;
}

bool Read::table(int64_t pos)
{
    vdm_NASLibioSeek(m->io, pos);
    return next();
}

// Reads the identification at the current position and opens its data record. The delivery is
// emptied first, so that words of the table before cannot be taken as entries of this one.
bool Read::next()
{
    float reals[VDM_NASOP2_IDENT];
    int count = 0;
    memset(ident, 0, sizeof ident);
    cpos = clen = 0;
    if (!vdm_NASOP2ReadIdent(m->io, ident, reals, &count))
        return false;
    status = 0;
    return true;
}

// Brings in the next words of the record. An empty delivery (clen 0) afterwards means its end or
// an error, and status tells which: 2 is an error, another value above 0 the end.
void Read::refill()
{
    cpos = clen = 0;
    if (status != 0)
        return;
    vdm_NASLibio* io = m->io;
    /* 4-byte words of the loaded record with kPad words or more of it
       after them are delivered where they lie (no copy); the last few of
       the record are copied, and a record not loaded yet is loaded by a
       delivery of one word */
    int left = -1;
    // Words can be used in place just when the record is loaded and needs no conversion or
    // joining. left stays -1 when that does not hold.
    if (io->loaded && io->recnum == 0 && !io->wide && !io->param1)
        left = io->recwords - io->cursor;
    if (left > kPad)
        if (const int* at = vdm_NASLibioTake(io, std::min(kChunk, left - kPad)))
        {
            cw = ctw = at;
            fl = reinterpret_cast<const float*>(at);
            clen = std::min(kChunk, left - kPad);
            return;
        }
    /* the room past a full delivery reads 0: an entry taken in place
       there never reaches outside the buffers */
    ci.resize(kChunk + kPad, 0);
    // When the reader has to convert or join, a full chunk is asked for. Otherwise the request
    // stops at the words left, or is 1 when nothing is loaded.
    const bool whole = io->wide || io->param1 || io->recnum != 0;
    const int want = whole ? kChunk : left > 0 ? left : 1;
    int nread = 0, failed = 0;
    vdm_NASLibioReadWords(io, ci.data(), want, &nread, &status, &failed);
    cw = ctw = ci.data();
    if (failed)
    {
        status = 2;
        return;
    }
    /* 4-byte words are the floats' own bits: the ints are read as floats
       (nothing writes them while they are read); 8-byte reals are
       narrowed */
    if (m->io->wide)
    {
        cf.resize(kChunk + kPad, 0.0f);
        vdm_NASLibioGetFloat(m->io, 0, nread, cf.data());
        fl = cf.data();
        ct.resize(kChunk + kPad, 0);
        vdm_NASLibioGetTextWords(m->io, 0, nread, ct.data());
        ctw = ct.data();
    }
    else
        fl = reinterpret_cast<const float*>(ci.data());
    clen = nread;
}

// Makes words at to at + len - 1 of the current entry available through ei, ef and et. With at
// above 0 it extends an entry whose head was read before, which lets a caller learn the length
// from the head. The pointers hold until the next read.
bool Read::words(int len, int at)
{
    if (len <= 0 || at < 0 || at + len > kMaxEntry)
        return false;
    /* an entry that lies whole in the delivery is taken where it is */
    if (at == 0 && clen - cpos >= len)
    {
        ei = cw + cpos;
        ef = fl + cpos;
        et = ctw + cpos;
        cpos += len;
        elen = len;
        return true;
    }
    /* else it is gathered below, after the words of it taken before */
    bool below = ei == bi.data();
    const bool text = m->io->wide;
    if ((size_t)(at + len) > bi.size())
    {
        bi.resize((size_t)(at + len));
        bf.resize((size_t)(at + len));
    }
    if (text && bt.size() < bi.size())
        bt.resize(bi.size());
    // The head still lies in the delivery, which the loop below may replace, so it is copied
    // first. A head gathered here earlier has been kept by the resize.
    if (at > 0 && !below && ei)
    {
        memcpy(bi.data(), ei, (size_t)at * 4);
        memcpy(bf.data(), ef, (size_t)at * 4);
        if (text)
            memcpy(bt.data(), et, (size_t)at * 4);
    }
    ei = bi.data();
    ef = bf.data();
    et = text ? bt.data() : ei;
    int got = 0;
    // Copies piece by piece over the ends of deliveries: for 10 words with 4 left it takes 4,
    // refills and takes 6.
    while (got < len)
    {
        if (cpos == clen)
        {
            refill();
            if (clen == 0)
                break;
        }
        int k = std::min(len - got, clen - cpos);
        memcpy(bi.data() + at + got, cw + cpos, (size_t)k * 4);
        memcpy(bf.data() + at + got, fl + cpos, (size_t)k * 4);
        if (text)
            memcpy(bt.data() + at + got, ctw + cpos, (size_t)k * 4);
        got += k;
        cpos += k;
    }
    if (got < len)
    {
        /* a short entry ends the record */
        skipRest();
        return false;
    }
    elen = at + len;
    return true;
}

// Consumes the record to its end, giving no buffer to fill. A table read in sequence must have its
// record finished before next can find the following identification.
void Read::skipRest()
{
    cpos = clen = 0;
    if (status != 0)
        return;
    int nread = 0, failed = 0;
    vdm_NASLibioReadData(m->io, nullptr, 0, 1, &nread, &status, &failed);
    if (failed)
        status = 2;
}

std::vector<int64_t> Read::positions() const
{
    std::vector<int64_t> p;
    if (!desc)
        return p;
    p.push_back(desc->pos);
    p.insert(p.end(), desc->more.begin(), desc->more.end());
    return p;
}

// Works out where each element's block starts when elements have several sections. False means
// there is no section table. If all elements need the same room, the number of words is enough and
// no lists are made.
bool Read::sections(Sections& s) const
{
    if (!m->results || !m->results->sectdict)
        return false;
    int lockind = 0;
    vis_IdTran* sect = nullptr;
    vdm_DatasetGetSection(ds, m->results->sectdict, &lockind, &sect, nullptr, nullptr);
    if (!sect)
        return false;
    int ne = cache->numelem;
    auto countAt = [&](int e)
    {
        int word = 0;
        vis_IdTranGetId(sect, e, &word);
        // The low 24 bits hold the number of sections; the upper byte is masked off.
        return word & 0xffffff;
    };
    // Element data has one location, node data one for each node of the element.
    auto locAt = [&](int e) -> int64_t { return desc->elem ? 1 : cache->nnodes[(size_t)e - 1]; };
    /* elements all alike need no lists */
    s = Sections();
    s.alike = true;
    if (ne > 0)
    {
        s.nsec = countAt(1);
        const int64_t loc = locAt(1);
        /* a table of one word for all (the usual one) needs no look */
        bool oneword = sect->sorttype == 0 && sect->setent >= ne;
        // One word for all and one location each: nothing can differ, so the loops over the
        // elements are left out.
        if (oneword && desc->elem)
            ;
        else if (oneword)
            for (int e = 2; e <= ne && s.alike; e++)
                s.alike = locAt(e) == loc;
        else
            for (int e = 2; e <= ne && s.alike; e++)
                s.alike = countAt(e) == s.nsec && locAt(e) == loc;
        s.words = (int64_t)s.nsec * loc * ncomp;
    }
    if (s.alike)
        return true;
    // The lists are indexed by the element number, hence the unused place 0. With 3 components, 4
    // nodes each and section counts 2 and 1, the elements start at 0 and 24.
    vdm_NASResize(s.first, (size_t)ne + 1);
    vdm_NASResize(s.count, (size_t)ne + 1);
    int64_t at = 0;
    for (int e = 1; e <= ne; e++)
    {
        int nsec = countAt(e);
        s.first[(size_t)e] = at;
        s.count[(size_t)e] = nsec;
        at += (int64_t)nsec * locAt(e) * ncomp;
    }
    return true;
}

namespace
{
/* the four sound quantities and the ordinary grid entries (-42, -24, -65) */
/* In a model with fluid grid points an entry's point type (word 1) says
   which quantity it is: pressures (and their rates) take the fluid
   points, every other quantity the others. */
bool otherPointType(const Read& r)
{
    const vdm_NASOP2Results* res = r.m->results;
    int fluid = res ? res->numfluid : 0;
    if (fluid <= 0 || r.elen < 2)
        return false;
    int kind = r.desc->kind;
    int type = r.ei[1];
    bool pressure = kind == 29 || kind == 33 || kind == 34;
    // Pressures drop points of type 1 as long as the model has other nodes than fluid ones; the
    // other quantities drop type 2.
    return pressure ? type == 1 && r.cache->numnode > fluid : type == 2;
}

// first and second are the words where the two halves of a complex entry start. Unless plain, word
// 0 is ten times the grid id plus a code digit, so 1011 is grid 101. A part of 3 or 4 takes the
// second half.
void gridEntries(Read& r, int first, int second, bool plain)
{
    /* only a model with fluid points has entries of the other point type */
    const vdm_NASOP2Results* res = r.m->results;
    bool filter = r.desc->layout == -42 && res && res->numfluid > 0;
    int len = r.ident[9];
    /* the usual whole read of single values: the place follows from the
       node number and the words to copy are the same for every entry
       (what the loop below does for it, worked out once) */
    if (!filter && r.pw == 1 && r.n == 0 && !r.desc->index && len > 0)
    {
        const int from = r.part == 3 || r.part == 4 ? second : first;
        // The length is the same for the whole table, so the number of words to copy is bounded
        // once, against the end of the entry.
        const int count = std::min(r.ncomp, len - from);
        const int64_t words = r.ncomp;
        while (r.entry(len))
        {
            int number = 0;
            if (!r.nodeNumber(plain ? r.ei[0] : r.ei[0] / 10, &number) || from < 0)
                continue;
            r.putRun((int64_t)(number - 1) * words, r.ef + from, count);
        }
        return;
    }
    while (r.entry(len))
    {
        int number = 0;
        if (!r.nodeNumber(plain ? r.ei[0] : r.ei[0] / 10, &number))
            continue;
        if (filter && otherPointType(r))
            continue;
        int64_t at = 0;
        if (!r.slotOne(number, (int64_t)r.ncomp * r.pw, &at))
            continue;
        // Both halves are wanted: they are stored in pairs, component k at at + 2k and at + 2k +
        // 1.
        if (r.pw == 2)
            for (int k = 0; k < r.ncomp; k++)
            {
                if (first + k >= r.elen || second + k >= r.elen)
                    break;
                r.put(at + 2 * k, r.ef[(size_t)(first + k)]);
                r.put(at + 2 * k + 1, r.ef[(size_t)(second + k)]);
            }
        else
        {
            int from = r.part == 3 || r.part == 4 ? second : first;
            if (from >= 0)
                r.putRun(at, r.ef + from, std::min(r.ncomp, r.elen - from));
        }
    }
}

void gridRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    if (!r.table(d->pos))
        return;
    // slot moves both halves alike. In the first layouts a slot of 3 reads from word 4 and, for
    // the second half, from word 10.
    int slot = d->slot;
    switch (d->layout)
    {
    case -42:
    case -24:
        gridEntries(r, 1 + slot, 7 + slot, false);
        break;
    case -65:
        gridEntries(r, slot + 1, slot + 5, false);
        break;
    case -59:
    case -33:
        gridEntries(r, 1, 1 + r.ncomp, true);
        break;
    case -14:
    case -34:
    case -30:
    case -40:
    {
        int len = r.ident[9];
        while (r.entry(len))
        {
            int number = 0;
            if (!r.nodeNumber(r.ei[0] / 10, &number))
                continue;
            int64_t at = 0;
            if (!r.slotOne(number, r.ncomp, &at))
                continue;
            if (d->layout == -40 || (d->layout == -30 && d->kind == 23))
            {
                // The word is an integer status, not a real, and is turned into the number handed
                // out. A status without a branch here leaves the value as it was filled.
                int w = d->layout == -40 ? 1 : slot;
                if (w >= r.elen)
                    continue;
                int s = r.ei[(size_t)w];
                if (s == 0)
                    r.put(at, 0.0f);
                else if (s == 1)
                    r.put(at, d->layout == -40 ? 3.0f : 2.0f);
                else if (s == 2 && d->layout == -40)
                    r.put(at, 2.0f);
                continue;
            }
            // A negative slot copies nothing, though the entry's room has been taken.
            if (slot >= 0)
                r.putRun(at, r.ef + slot, std::min(r.ncomp, r.elen - slot));
        }
        break;
    }
    default:
        break;
    }
}

/* SORT2 grid histories (3100, -68): consecutive subtables from the
   position, their entries packed in file order */
void historyRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    vdm_NASLibioSeek(r.m->io, d->pos);
    bool plain = d->layout == -68;
    int first = plain ? 1 : 2, second = plain ? 1 + r.ncomp : 8;
    int64_t at = 0;
    // The subtables are read one after the other without seeking, so each record must be consumed
    // to its end before the next identification is read.
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        /* a subtable of a grid the history does not hold has no room */
        if (!d->takes.empty() && ((size_t)t >= d->takes.size() || !d->takes[(size_t)t]))
        {
            r.skipRest();
            if (r.status == 2)
                return;
            continue;
        }
        int len = r.ident[9];
        while (r.entry(len))
        {
            if (r.pw == 2)
                for (int k = 0; k < r.ncomp && second + k < r.elen; k++)
                {
                    r.put(at + 2 * k, r.ef[(size_t)(first + k)]);
                    r.put(at + 2 * k + 1, r.ef[(size_t)(second + k)]);
                }
            else
            {
                int from = r.part >= 3 ? second : first;
                for (int k = 0; k < r.ncomp && from + k < r.elen; k++)
                    r.put(at + k, r.ef[(size_t)(from + k)]);
            }
            // Moves on by a full entry even when the entry was short, so that later steps keep
            // their places.
            at += (int64_t)r.ncomp * r.pw;
        }
        if (r.status == 2)
            return;
    }
}

/* random function items of grids (-16): one subtable per grid and
   component, one entry per step */
void randomGridRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    vdm_NASLibioSeek(r.m->io, d->pos);
    int64_t base = 0, wrote = 0;
    int64_t lastid = -1;
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        int64_t id = r.ident[4] / 10;
        // Item 3 is component 0. An item outside the components has its entries read and counted
        // but not stored.
        int comp = r.ident[5] - 3;
        // The block moves on when the grid changes; subtables of one grid's components share it.
        // With 6 components, component 1 of step 2 goes to base + 2 * 6 + 1 = base + 13.
        if (t > 0 && id != lastid)
            base += wrote;
        lastid = id;
        wrote = 0;
        int len = r.ident[9];
        int64_t e = 0;
        while (r.entry(len))
        {
            if (comp >= 0 && comp < r.ncomp && r.elen > 1)
                r.put(base + e * r.ncomp + comp, r.ef[1]);
            e++;
        }
        wrote = e * r.ncomp;
        if (r.status == 2)
            return;
    }
}

/* random function items of elements (-18 forces, -17 stresses at the
   descriptor's layer): one subtable per element and item, one entry per
   step; an element's block holds every step at every node */
void randomElemRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    const vdm_NASOP2Results* res = r.m->results;
    if (!res)
        return;
    // The element types are kept separately for forces and stresses, by element number; an element
    // missing there has no block.
    const std::unordered_map<int, int>& types = res->elemtypes[d->layout == -18 ? 0 : 1];
    vdm_NASLibioSeek(r.m->io, d->pos);
    int64_t base = 0, block = 0;
    int64_t lastid = -1;
    for (int t = 0; t < d->records; t++)
    {
        if (!r.next())
            return;
        int64_t id = r.ident[4] / 10;
        int number = 0;
        auto ty = r.elemNumber((int)id, &number) ? types.find(number) : types.end();
        if (ty == types.end())
        {
            /* an element without room in the history */
            r.skipRest();
            if (r.status == 2)
                return;
            continue;
        }
        // A new element starts after the block of the one before. Items of the same element come
        // in separate subtables and fill different components of one block.
        if (lastid >= 0 && id != lastid)
            base += block;
        lastid = id;
        int nn = r.cache->nnodes[(size_t)number - 1];
        int layer = 0, location = 0, comp = 0;
        bool known = d->layout == -18
                         ? vdm_NASLibDecodeForceItem(r.m->xform.family, ty->second, r.ident[5],
                                                     &location, &comp)
                         : vdm_NASLibDecodeStressItem(r.m->xform.family, ty->second, r.ident[5],
                                                      &layer, &location, &comp);
        // The subtable is stored if its item is known, fits the dataset's components and the
        // element's nodes and, for stresses, belongs to the wanted layer. Otherwise its entries
        // are still counted, since the count gives the block's size.
        bool take = known && comp >= 1 && comp <= r.ncomp && location >= 0 && location <= nn &&
                    (d->layout == -18 || layer == d->section);
        int64_t e = 0;
        const int64_t step = (int64_t)nn * r.ncomp;
        while (r.entry(r.ident[9]))
        {
            if (take && r.elen > 1)
                for (int k = location ? location : 1; k <= (location ? location : nn); k++)
                    r.put(base + e * step + (int64_t)(k - 1) * r.ncomp + comp - 1, r.ef[1]);
            e++;
        }
        block = e * step;
        if (r.status == 2)
            return;
    }
}

/* one value of a fixed element rule as a float */
bool fixedValue(Read& r, int w, int k, float* v)
{
    if (w >= r.elen)
        return false;
    if (r.desc->kind == 26)
    {
        // The word is an integer status used as an index: a 3 gives 4.0.
        static const float gasket[6] = {0.0f, 0.0f, 2.0f, 4.0f, 5.0f, 6.0f};
        int s = r.ei[(size_t)w];
        /* the map has six entries: any other status leaves the prefill */
        if (s < 0 || s > 5)
            return false;
        *v = gasket[s];
        return true;
    }
    if (r.desc->kind == 75)
    {
        // One integer is handed out, in the first component; the others keep what the buffer was
        // filled with.
        if (k != 0)
            return false;
        *v = (float)r.ei[(size_t)w];
        return true;
    }
    *v = r.ef[(size_t)w];
    return true;
}

void fixedRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int len = r.ident[9];
        while (r.entry(len))
        {
            // Two layouts carry the bare element id, the others ten times the id plus a code
            // digit.
            int id = d->layout == -36 || d->layout == -29 ? r.ei[0] : r.ei[0] / 10;
            int number = 0;
            if (!r.elemNumber(id, &number))
                continue;
            if (d->layout == -2)
            {
                /* the totals line */
                if (r.ei[0] == 1000000000)
                    continue;
                // An integer -1 in the value word means no value for these kinds. The test comes
                // before the slot, so such an entry takes no room in a packed or listed read.
                if ((d->kind == 13 || d->kind == 20) && d->slot < r.elen &&
                    r.ei[(size_t)d->slot] == -1)
                    continue;
            }
            int64_t at = 0;
            if (!r.slotOne(number, r.ncomp, &at))
                continue;
            if (d->layout == -29)
            {
                if (r.elen > 1)
                    r.put(at, r.ef[1]);
                continue;
            }
            if (d->layout == -2)
            {
                // For complex data the second word is taken: slot holds the first part and slot +
                // 1 the second.
                int w = d->slot + (r.part != 0 ? 1 : 0);
                if (w < r.elen)
                    r.put(at, r.ef[(size_t)w]);
                continue;
            }
            for (int k = 0; k < r.ncomp; k++)
            {
                float v = 0.0f;
                if (fixedValue(r, d->slot + k, k, &v))
                    r.put(at + k, v);
            }
        }
    }
}

/* rotation vectors given in radians, handed out in degrees */
void rotationVector(const float* w, float* v)
{
    // Goes through the rotation matrix, so the vector returned is the one vut_rotMatToVec gives
    // for that rotation. A turn of 0.5 about one axis comes out as about 28.65 degrees.
    double a[3] = {w[0], w[1], w[2]}, m9[9], b[3];
    vut_rotVecToMat(a, m9);
    vut_rotMatToVec(m9, b);
    for (int k = 0; k < 3; k++)
        v[k] = (float)(b[k] * kDeg);
}

void cornerRules(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int len = r.ident[9];
        while (r.entry(len))
        {
            int number = 0;
            if (!r.elemNumber(r.ei[0] / 10, &number))
                continue;
            int e = number - 1;
            int nn = r.cache->nnodes[(size_t)e];
            // Limited by the node count, as a shape may name more corners than the element has
            // nodes.
            int corners = std::min(cornersOf(r.cache->shapeOf((size_t)e)), nn);
            if (d->layout == -63)
            {
                int64_t at = 0;
                if (r.ncomp != 3 || r.elen < 4 || !r.slotOne(number, 3, &at))
                    continue;
                float v[3];
                rotationVector(&r.ef[1], v);
                for (int k = 0; k < 3; k++)
                    r.put(at + k, v[k]);
                continue;
            }
            int64_t at = 0;
            if (!r.slotElemNodes(number, (int64_t)nn * r.ncomp, &at))
                continue;
            for (int c = 0; c < corners; c++)
            {
                int64_t node = at + (int64_t)r.cornerNode(number, c) * r.ncomp;
                if (d->layout == -64)
                {
                    // Four words for each corner, the vector in the last three: corner 1 has its
                    // vector at slot + 5 to slot + 7.
                    int w = d->slot + 4 * c + 1;
                    if (r.ncomp != 3 || w + 3 > r.elen)
                        continue;
                    float v[3];
                    rotationVector(&r.ef[(size_t)w], v);
                    for (int k = 0; k < 3; k++)
                        r.put(node + k, v[k]);
                }
                else
                {
                    // Two words for each corner after the head, the value in the second of them or
                    // further on: corner 2 is read from word 7 or word 9.
                    int w = d->layout == -50 ? 2 * c + 3 : 2 * c + 5;
                    if (w < r.elen)
                        r.put(node, r.ef[(size_t)w]);
                }
            }
            r.fillMidside(number, at, r.ncomp);
        }
    }
}

/* entries of a head and one group per corner node (-45, -44): the groups
   are read only for elements of the model, and an element it lacks ends
   the record, since the length of its groups is unknown */
void groupRules(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int etype = r.ident[2];
        // The head is read alone, because the number of words after it depends on the element and,
        // for -44, on the head itself.
        int head = d->layout == -44 ? 3 : (etype == 335 || etype == 336 ? 1 : 2);
        while (r.words(head, 0))
        {
            int number = 0;
            if (!r.elemNumber(r.ei[0] / 10, &number))
            {
                r.skipRest();
                break;
            }
            // For -44 the third head word gives the values of a group, which has one word more.
            // The length is tested in 64 bits before the groups are read behind the head.
            int group = d->layout == -44 ? r.ei[2] + 1 : (head == 1 ? 5 : 4);
            int e = number - 1;
            int nn = r.cache->nnodes[(size_t)e];
            int corners = std::min(cornersOf(r.cache->shapeOf((size_t)e)), nn);
            if (group <= 0 || (int64_t)group * corners > kMaxEntry - head ||
                !r.words(group * corners, head))
                break;
            // Tested after the groups are read: an entry with another value must still be consumed
            // to reach the next head.
            if (d->layout == -44 && r.ei[1] != d->value)
                continue;
            int64_t at = 0;
            if (!r.slotElemNodes(number, (int64_t)nn * r.ncomp, &at))
                continue;
            for (int c = 0; c < corners; c++)
            {
                int64_t node = at + (int64_t)r.cornerNode(number, c) * r.ncomp;
                int w = head + d->slot + c * group;
                for (int k = 0; k < r.ncomp && w + k < r.elen; k++)
                    r.put(node + k, r.ef[(size_t)(w + k)]);
            }
            r.fillMidside(number, at, r.ncomp);
        }
    }
}

/* material state variables (-49): a head of element id, material and
   variable count, then one block per corner node. The blocks' length
   comes from the element's shape, so an element the model lacks ends the
   table's record rather than have its blocks read as heads. */
void stateRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    Sections sect;
    bool sectioned = d->section == -4;
    if (sectioned && !r.sections(sect))
        return;
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        int f = r.ident[2] == 2 || r.ident[2] == 34 ? 4 : 1;
        while (r.words(3, 0))
        {
            int number = 0;
            if (!r.elemNumber(r.ei[0], &number))
            {
                r.skipRest();
                break;
            }
            int c = r.ei[2];
            // Each corner has one word and then f sets of 2c + 2 words. With c = 3 that is 9 words
            // for f = 1 and 33 for f = 4. The 64-bit product keeps a large count from overflowing
            // before it is tested.
            int64_t block = (int64_t)f * (2 * (int64_t)c + 2) + 1;
            int e = number - 1;
            int nn = r.cache->nnodes[(size_t)e];
            int corners = std::min(cornersOf(r.cache->shapeOf((size_t)e)), nn);
            if (c < 0 || block * corners > kMaxEntry - 3 || !r.words((int)(block * corners), 3))
                break;
            if (r.ei[1] != d->value)
                continue;
            int nsec = sectioned ? sect.countOf(number) : 1;
            if (nsec <= 0)
                continue;
            int64_t words = (int64_t)nn * r.ncomp * nsec;
            int64_t at = 0;
            // A whole read takes the place worked out from the section counts, since elements may
            // have different numbers of sections; a list has its room reserved in turn.
            if (sectioned && r.n == 0)
                at = sect.firstOf(number);
            else if (!r.slotElemNodes(number, words, &at))
                continue;
            for (int g = 0; g < nsec; g++)
            {
                int64_t base = at + (int64_t)g * nn * r.ncomp;
                // With four sections, each has its own set in the corner's block: for c = 3,
                // section 2 starts 2 * 8 = 16 words on. Otherwise all sections are given the same
                // words.
                int64_t shift = nsec == 4 ? g * (2 * (int64_t)c + 2) : 0;
                for (int k = 0; k < corners; k++)
                {
                    int64_t node = base + (int64_t)r.cornerNode(number, k) * r.ncomp;
                    for (int j = 0; j < r.ncomp; j++)
                    {
                        // The values of a set lie two words apart, hence 2 * j; the 3 passes over
                        // the head.
                        int64_t w = 3 + k * block + d->slot + shift + 2 * j;
                        if (w < r.elen)
                            r.put(node + j, r.ef[(size_t)w]);
                    }
                }
                r.fillMidside(number, base, r.ncomp);
            }
        }
    }
}

/* grid point force balance (-5) */
void balanceRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    if (!r.table(d->pos))
        return;
    int len = r.ident[9];
    // These kinds give each element's share at its nodes; the others give one line for a grid.
    bool contributions = d->kind == 10 || d->kind == 31;
    while (r.entry(len))
    {
        if (r.elen < 4 + r.ncomp)
            continue;
        int grid = r.ei[0] / 10, eid = r.ei[1];
        int node = 0;
        if (!r.nodeNumber(grid, &node))
            continue;
        int from = r.part == 3 || r.part == 4 ? 10 : 4;
        if (contributions)
        {
            int number = 0;
            if (eid == 0 || !r.elemNumber(eid, &number))
                continue;
            int e = number - 1;
            int nn = r.cache->nnodes[(size_t)e];
            int64_t base = r.cache->starts()[(size_t)e] * r.ncomp;
            if (r.n > 0)
                continue;
            // Nodes of an element that is in the table but has no entry for them read 0, while an
            // element not in it stays undefined. Just the unset marks are changed, so repeating
            // this for the element's next entry keeps what was written.
            if (r.m->markundef && base >= 0 && base + (int64_t)nn * r.ncomp <= r.limit)
                vdm_IntsUnsetToZero((int*)(r.out + base), nn * r.ncomp);
            int ix[64], nix = 0;
            vis_Connect* mesh = nn <= 64 ? vdm_NASOP2ReadMesh(r.m) : nullptr;
            if (!mesh)
                continue;
            vis_ConnectElemNode(mesh, number, &nix, ix);
            // A node may occur more than once in a collapsed element, so the loop does not stop at
            // the first match.
            for (int p = 0; p < nix; p++)
                if (ix[p] == node)
                    for (int k = 0; k < r.ncomp && from + k < r.elen; k++)
                        r.put(base + (int64_t)p * r.ncomp + k, r.ef[(size_t)(from + k)]);
            continue;
        }
        if (eid != 0)
            continue;
        char text[9];
        vdm_NASOP2WordChars(r.et[2], r.m->swap, text);
        vdm_NASOP2WordChars(r.et[3], r.m->swap, text + 4);
        text[8] = '\0';
        static const struct
        {
            const char* name;
            int kind;
        } lines[4] = {{"F-OF-SPC", 40}, {"F-OF-MPC", 41}, {"APP-LOAD", 42}, {"*TOTALS*", 43}};
        bool take = true;
        // A line with one of the four names goes to its own kind alone. A line with another name
        // is taken for whatever kind is being read.
        for (const auto& l : lines)
            if (strncmp(text, l.name, 8) == 0)
                take = d->kind == l.kind;
        if (!take)
            continue;
        int64_t at = (int64_t)(node - 1) * r.ncomp * r.pw;
        if (r.pw == 2)
            for (int k = 0; k < r.ncomp && 10 + k < r.elen; k++)
            {
                r.put(at + 2 * k, r.ef[(size_t)(4 + k)]);
                r.put(at + 2 * k + 1, r.ef[(size_t)(10 + k)]);
            }
        else
            for (int k = 0; k < r.ncomp && from + k < r.elen; k++)
                r.put(at + k, r.ef[(size_t)(from + k)]);
    }
}

/* element node values in the file's node order (-21, and the random
   summaries of the same entries, -27): node r of the element takes the
   values of the file's group its row's order gives */
void nodeOrderRule(Read& r)
{
    vdm_NASOP2ReadCache* c = r.cache;
    // Made at the first read that needs it and kept in the cache for later reads.
    if (!c->order)
    {
        c->order = vdm_ConnOrderBegin();
        if (!c->order)
            return;
        vdm_ConnOrderDef(c->order, 10);
    }
    const int first = 2, second = 8;
    // Each node's group is its grid id and 6 values, or 12 for complex data. The second group's
    // values thus start at word 2 + 7 = 9, or at 2 + 13 = 15 with the other half at 21.
    const int stride = r.part == 0 ? 7 : 13;
    int from[VDM_CONNORDER_MAXNODE];
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        while (r.entry(r.ident[9]))
        {
            int number = 0;
            if (!r.elemNumber(r.ei[0] / 10, &number))
                continue;
            int el = number - 1;
            int nn = c->nnodes[(size_t)el];
            if (nn <= 0 || nn > VDM_CONNORDER_MAXNODE)
                continue;
            int64_t at = 0;
            if (!r.slotElemNodes(number, (int64_t)nn * r.ncomp * r.pw, &at))
                continue;
            int row = -1;
            if (vis_Connect* mesh = vdm_NASOP2ReadMesh(r.m))
                vis_ConnectElemAssoc(mesh, 8, 1, &number, &row);
            // An element without a row in the table uses variant 0.
            int variant =
                row >= 0 && row < VDM_NASELEM_NUMROW ? vdm_NASElemTable[row].ordervariant : 0;
            vdm_ConnOrderGet(c->order, nn, c->shapeOf((size_t)el), variant, from);
            for (int k = 0; k < nn; k++)
            {
                // An order entry outside the element falls back to the node's own position.
                int item = from[k] >= 0 && from[k] < nn ? from[k] : k;
                int w1 = first + item * stride, w2 = second + item * stride;
                int64_t node = at + (int64_t)k * r.ncomp * r.pw;
                for (int q = 0; q < r.ncomp; q++)
                {
                    if (r.pw == 2)
                    {
                        if (w2 + q >= r.elen)
                            break;
                        r.put(node + 2 * q, r.ef[(size_t)(w1 + q)]);
                        r.put(node + 2 * q + 1, r.ef[(size_t)(w2 + q)]);
                        continue;
                    }
                    int w = (r.part == 3 || r.part == 4 ? w2 : w1) + q;
                    if (w >= r.elen)
                        break;
                    r.put(node + q, r.ef[(size_t)w]);
                }
            }
        }
    }
}

/* pressures and tractions on element faces and edges (-43): the entries
   follow the dataset's list of (element, face or edge), each entry naming
   its element and one grid of the entity, whose corner values start
   there; packed in list order */
void entityRule(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    const vdm_NASOP2Results* res = r.m->results;
    int count = 0;
    vis_IdTran* list = nullptr;
    if (res && res->elemindexdict)
        vdm_DatasetGetIndex(r.ds, res->elemindexdict, &count, &list);
    if (!list || !vdm_NASOP2ReadMesh(r.m))
        return;
    const bool edges = d->kind == 89 || d->kind == 67;
    const bool traction = d->kind == 90 || d->kind == 86;
    const int gridword = edges ? 3 : 5;
    int next = 1; /* the list entry the next entry of the file fills */
    int64_t at = 0;
    int ix[64], conn[64];
    for (int64_t pos : r.positions())
    {
        if (!r.table(pos))
            continue;
        // Tables with 1 or 4 in this word hold faces and the others edges; a table of the wrong
        // sort is passed over whole.
        if ((r.ident[5] == 1 || r.ident[5] == 4) == edges)
            continue;
        while (next <= count && r.entry(r.ident[9]))
        {
            int number = 0, node = 0, elem = 0, no = 0;
            if (r.elen <= gridword || !r.elemNumber(r.ei[0] / 10, &number) ||
                !r.nodeNumber(r.ei[(size_t)gridword], &node))
                continue;
            vis_IdTranGetId(list, next, &elem);
            vis_IdTranGetEnt(list, next, &no);
            /* an entry the list does not hold (its element or entity was
               not found when the file was described) takes no place */
            if (elem != number)
                continue;
            /* the entity's nodes: positions in the element's connectivity */
            int eshape = 0, emaxi = 0, emaxj = 0, emaxk = 0, enix = 0;
            vis_ConnectTopology(r.m->connect, number, &eshape, &emaxi, &emaxj, &emaxk);
            vis_ConnectNumElemNode(r.m->connect, number, &enix);
            if (enix <= 0 || enix > 64 || no < 1)
                continue;
            vis_ConnectElemNode(r.m->connect, number, &enix, conn);
            int shape = SYS_SHAPE_LINE, maxi = emaxi, maxj = 0, nix = 0;
            if (edges)
                vis_ElemEdgeNodes(eshape, emaxi, emaxj, emaxk, no - 1, &nix, ix);
            else
            {
                vis_ElemFaceTopology(eshape, emaxi, emaxj, emaxk, no - 1, &shape, &maxi, &maxj);
                vis_ElemFaceNodes(eshape, emaxi, emaxj, emaxk, no - 1, &nix, ix);
            }
            if (nix <= 0 || nix > 64)
                continue;
            // Turns positions within the element into node numbers. A position that does not fit
            // becomes 0, which matches no node.
            for (int k = 0; k < nix; k++)
                ix[k] = ix[k] >= 0 && ix[k] < enix ? conn[ix[k]] : 0;
            const int m = edges ? 2 : cornersOf(shape);
            const bool quadline = edges && nix >= 3;
            // A quadratic edge has its middle node second, so its second corner is at position 2.
            auto place = [&](int corner) { return quadline && corner == 1 ? 2 : corner; };
            int p = -1;
            for (int c = 0; c < m && c < nix; c++)
                if (ix[place(c)] == node)
                    p = c;
            if (p < 0)
                continue;
            next++;
            // The values start at the corner of the grid named in the entry and go round from
            // there. On a face of 4 corners with p = 2, value 0 belongs to corner 2 and value 2 to
            // corner 0.
            for (int i = 0; i < m && i + 1 < r.elen; i++)
            {
                int64_t q = at + (int64_t)place((i + p) % m) * r.ncomp;
                if (traction)
                {
                    // Words 7 onwards hold the direction of the traction and are scaled by the
                    // corner's value.
                    for (int k = 0; k < r.ncomp && 7 + k < r.elen; k++)
                        r.put(q + k, r.ef[(size_t)(7 + k)] * r.ef[(size_t)(i + 1)]);
                }
                else
                    r.put(q, r.ef[(size_t)(i + 1)]);
            }
            int64_t words = (int64_t)nix * r.ncomp;
            if (maxi == 3 && at + words <= r.limit)
            {
                // The middle node of an edge gets the mean of the ends: 2.0 and 4.0 give 3.0. A
                // face's midsides are interpolated from its corners.
                if (quadline)
                    for (int k = 0; k < r.ncomp; k++)
                        r.out[at + r.ncomp + k] =
                            0.5f * (r.out[at + k] + r.out[at + 2 * r.ncomp + k]);
                else if (!edges)
                    vdm_ElemMidsideFill(shape, maxi, maxj, r.ncomp, r.out + at);
            }
            at += words;
        }
    }
}

/* the modal contribution, power, path and flutter lists, packed */
void packedRules(Read& r)
{
    const vdm_NASOP2Desc* d = r.desc;
    int64_t at = 0;
    std::vector<int64_t> tables = r.positions();
    // These layouts have their values in the first table alone; the others go on through all
    // positions.
    bool single = d->layout == -69 || d->layout == 5108 || d->layout == 5110 ||
                  d->layout == 5111 || d->layout == 5113;
    if (single)
        tables.resize(1);
    for (int64_t pos : tables)
    {
        if (!r.table(pos))
            continue;
        // Each table starts again at the front of the buffer, so a later one that is taken writes
        // over the earlier.
        if (d->layout == -67 || d->layout == -61)
            at = 0;
        if (d->layout == -61 && r.ident[4] != d->value)
            continue;
        if (d->layout == -60 && r.ident[2] != d->value)
            continue;
        int len = r.ident[9];
        int seen = 0;
        while (r.entry(len))
        {
            int count = seen++;
            switch (d->layout)
            {
            case -67:
                r.put(at++, r.ef[0]);
                break;
            case -69:
                if (r.elen >= 4)
                {
                    r.put(at++, r.ef[0]);
                    r.put(at++, r.ef[2]);
                    r.put(at++, r.ef[3]);
                }
                break;
            case -61:
                for (int k = 0; k < (r.part == 0 ? 1 : 2) && 1 + k < r.elen; k++)
                    r.put(at++, r.ef[(size_t)(1 + k)]);
                break;
            case -60:
                if (r.elen > 4)
                    r.put(at++, r.ef[4]);
                break;
            case 5108:
                // With ident[11] set, the first ident[10] + 1 entries are passed over: an
                // ident[10] of 2 leaves out entries 0, 1 and 2.
                if (r.ei[0] <= 0 || (r.ident[11] != 0 && count <= r.ident[10]))
                    break;
                for (int k = 0; k < (r.part == 0 ? 1 : 2) && 2 + k < r.elen; k++)
                    r.put(at++, r.ef[(size_t)(2 + k)]);
                break;
            case 5110:
            case 5113:
                if (r.ei[0] == 0)
                    break;
                for (int k = 0; k < (r.part == 0 ? 1 : 2) && 2 + k < r.elen; k++)
                    r.put(at++, r.ef[(size_t)(2 + k)]);
                break;
            case 5111:
            {
                int number = 0;
                if (r.ei[0] == 0)
                    break;
                /* grid contributions cover the model's grids only */
                if (r.ident[1] % 100 == 50 && !r.nodeNumber(r.ei[0], &number))
                    break;
                char c[4];
                // The id word may also be text. A character 0 with blanks on either side counts as
                // zero and takes no room.
                vdm_NASOP2WordChars(r.et[0], r.m->swap, c);
                if (!memcmp(c, "0   ", 4) || !memcmp(c, "   0", 4))
                    break;
                if (r.pw == 2)
                {
                    if (r.elen > 3)
                    {
                        r.put(at++, r.ef[2]);
                        r.put(at++, r.ef[3]);
                    }
                }
                else
                {
                    int w = r.part == 3 || r.part == 4 ? 3 : 2;
                    if (w < r.elen)
                        r.put(at++, r.ef[(size_t)w]);
                }
                break;
            }
            default:
                break;
            }
        }
    }
}

/* the tables kept in memory that answer index, section and freedom
   datasets */
bool memoryDataset(Read& r, int kind, const char* name, int64_t lrec, int ncol)
{
    const vdm_NASOP2Results* res = r.m->results;
    // The two model descriptions below can be answered without results, from the read model
    // itself.
    if (!res && kind != 1012 && kind != 1013)
        return false;
    vsy_Dictionary* dict = nullptr;
    switch (kind)
    {
    case 1012:
    case 1013:
        break;
    case 3101:
        dict = res->nodeindexdict;
        break;
    case 2101:
    case 5114:
    case 5115:
        dict = res->elemindexdict;
        break;
    case 5107:
        dict = res->dofdict;
        break;
    case 5109:
        dict = res->modeindexdict;
        break;
    case 5112:
        dict = res->panelindexdict;
        break;
    case 5105:
        dict = res->sectdict;
        break;
    default:
        return false;
    }
    int* iv = (int*)r.out;
    if (kind == 1012 && lrec >= 14)
    {
        /* as the other NASTRAN readers fill it: the mesh's dimension and
           freedoms, the analysis and whether it carries heat */
        memset(iv, 0, sizeof(int) * (size_t)lrec);
        int dim = 3;
        if (r.m->connect)
            vis_ConnectGetDimension(r.m->connect, &dim);
        const bool heat = res && (res->heat || res->heatflux);
        iv[0] = r.cache->numnode;
        iv[1] = r.cache->numelem;
        iv[2] = dim == 2 ? 2 : 3;
        iv[3] = 6;
        iv[8] = heat ? 2 : 0;
        iv[9] = r.m->sol > 0 ? r.m->sol : 1;
        iv[11] = res ? res->heat : 0;
        iv[13] = r.m->libtype;
        return true;
    }
    if (kind == 1013 && lrec >= 36)
    {
        // A block of text with fixed places: title in bytes 0 to 79, program from 80, version from
        // 96, date from 128. The date's 16 bytes end at 144, which is the 36 words asked for
        // above.
        char* c = (char*)r.out;
        memset(c, 0, (size_t)lrec * 4);
        const size_t t = strnlen(r.m->title, 80);
        memcpy(c, r.m->title, t);
        memcpy(c + 80, "NASTRAN", 8);
        memcpy(c + 96, r.m->verstext, strnlen(r.m->verstext, 16));
        char d[32];
        snprintf(d, sizeof d, "%02d/%02d/%02d", r.m->date[0], r.m->date[1],
                 r.m->date[2]);
        memcpy(c + 128, d, strnlen(d, 16));
        return true;
    }
    if (kind == 5105)
    {
        void* t = nullptr;
        if (dict)
            vsy_DictionaryLookup(dict, name, &t);
        int have = 0;
        if (t)
            vis_IdTranInq((vis_IdTran*)t, &have);
        // Bounded by the table, the mesh and the dataset, so a section table longer than the mesh
        // gives nothing past its elements.
        int count = (int)std::min<int64_t>(std::min(have, r.cache->numelem), lrec);
        if (r.n == 0)
        {
            vdm_IdTranDictGetIds(dict, name, count, 0, nullptr, iv, nullptr);
            return true;
        }
        /* one element at a time: a number outside the model has no entry */
        vdm_PositionsInit(r.offsets, r.n);
        for (int k = 0; k < r.n; k++)
        {
            int e = r.list[k];
            if (e < 1 || e > count || r.offsets[r.n] >= r.limit)
                continue;
            int64_t one[2] = {0, 0};
            vdm_IdTranDictGetIds(dict, name, r.cache->numelem, 1, &e, iv + r.offsets[r.n], one);
            if (one[1] <= 0)
                continue;
            // offsets[n] is the end of what has been written. An element that yields no words
            // keeps the mark PositionsInit gave it.
            r.offsets[k] = r.offsets[r.n];
            r.offsets[r.n] += one[1];
        }
        return true;
    }
    void* v = nullptr;
    if (dict)
        vsy_DictionaryLookup(dict, name, &v);
    if (!v)
        return true;
    vis_IdTran* t = (vis_IdTran*)v;
    int count = 0;
    vis_IdTranInq(t, &count);
    if (kind == 3101 || kind == 2101 || kind == 5109 || kind == 5112)
    {
        for (int64_t i = 1; i <= lrec && i <= count; i++)
            vis_IdTranGetId(t, (int)i, &iv[i - 1]);
        return true;
    }
    // These datasets hold pairs of an id and its entity, two words for each column; the limit is
    // tested against the end of the pair.
    for (int i = 1; i <= ncol && i <= count && 2 * (int64_t)i <= r.limit; i++)
    {
        vis_IdTranGetId(t, i, &iv[2 * i - 2]);
        vis_IdTranGetEnt(t, i, &iv[2 * i - 1]);
    }
    return true;
}
} // namespace

// Sets up a read of chosen numbers. The map from a number to its 1-based place is kept in the
// cache and made again when the list differs from the last one, which saves work when the same
// list is read from many datasets. The offsets are reset for each read.
void assignList(Read& r)
{
    vdm_NASOP2ReadCache* c = r.cache;
    bool same = (int)c->reqlist.size() == r.n &&
                std::equal(c->reqlist.begin(), c->reqlist.end(), r.list);
    if (!same)
    {
        c->reqlist.assign(r.list, r.list + r.n);
        c->reqpos.clear();
        for (int k = 0; k < r.n; k++)
            c->reqpos.emplace(r.list[k], k + 1);
    }
    vdm_PositionsInit(r.offsets, r.n);
}
} // namespace vdm_nasop2read

using namespace vdm_nasop2read;

namespace
{
/* the layouts the grid rule reads, and those of the element rule */
bool gridLayout(int code)
{
    return code == -42 || code == -24 || code == -65 || code == -59 || code == -33 || code == -14 ||
           code == -34 || code == -30 || code == -40;
}

bool elemLayout(int code)
{
    return code == -28 || code == -3 || code == -20 || code == -4 || code == -6 || code == -25 ||
           code == -26;
}
} // namespace

// Reads one dataset into values. Without a descriptor it is answered from the model or the tables
// in memory; with one, the layout code picks the rule that walks the file. n above 0 asks for the
// listed numbers, whose places come back in offsets.
void vdm_NASOP2ReadValues(const vdm_NASOP2ReadModel* m, int idst, int n, const int* list,
                          void* values, int64_t* offsets)
{
    vdm_Dataset* ds = nullptr;
    vdm_LibraryGetDataset(m->library, idst, &ds);
    vdm_NASOP2ReadCache* cache = cacheOf(m);
    if (!ds || !values || !cache)
        return;
    // A list that cannot be used turns the request into a read of the whole dataset.
    if (n > 0 && (!list || !offsets))
        n = 0;
    if (n < 0)
        n = 0;
    char name[VDM_NAME_MAX];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0, kind = 0;
    vdm_DatasetInq(ds, name, &lrec, &nrow, &ncol, &type);
    vdm_DatasetKind(ds, &kind);
    void* obj = nullptr;
    vdm_DatasetGetObject(ds, &obj);
    const vdm_NASOP2Desc* desc = (const vdm_NASOP2Desc*)obj;
    Read r;
    r.m = m;
    r.cache = cache;
    r.desc = desc;
    r.ds = ds;
    r.out = (float*)values;
    r.n = n;
    r.list = list;
    r.offsets = offsets;
    int width = vdm_DataTypeSize(type);
    // The limit counts 4-byte words, as the rules write them: 100 values of 8 bytes give 200.
    r.limit = lrec * (width > 4 ? width / 4 : 1);
    int code = desc ? desc->layout : kind;
    if (!desc)
    {
        char base[VDM_NAME_MAX];
        int id1 = 0, id2 = 0, id3 = 0;
        vdm_DatasetNameQual(ds, base, &id1, &id2, &id3);
        int filled = 0;
        // The model's own data is tried first. Only when it does not fill the buffer is the buffer
        // cleared and the histories, then the tables in memory, asked.
        vdm_LibraryReadModelDataset(vdm_NASOP2ReadMesh(m), m->xform.coordsys, m->elemsets, m->nodesets,
                                    nullptr, m->mprop, m->eprop, nullptr, m->rcase, nullptr,
                                    m->lcase, m->mcase, nullptr, nullptr, nullptr, m->gprop,
                                    m->units, kind, id1, type == 4 || (m->convention & 0x10) != 0, values,
                                    &filled);
        if (filled)
            return;
        vdm_DataTypeFill(values, (int)std::min<int64_t>(lrec, INT32_MAX), type, 0);
        /* element index sets come from the histories or from the result
           tables that cover only some elements */
        if (!((kind == 5101 || kind == 5102 || kind == 5103 || kind == 5104 || kind == 2101) &&
              m->results && vdm_NASOP2HistTableValues(m->results, kind, name, type, lrec, values)))
            memoryDataset(r, kind, name, lrec, ncol);
        return;
    }
    // Unset values are marked in result layouts alone; for matrices and the layouts with positive
    // codes a place without an entry is 0.
    bool undef = m->markundef && code < 0 && code != -31 && code != -35;
    /* the grid and element rules write the buffer through put, putRun and
       fillMidside alone: their reads fill it as they go, and what they
       leave is filled on the way out, whatever way that is (one pass over
       the buffer, not two) */
    struct FillRest
    {
        Read& r;
        ~FillRest() { r.fillTo(r.limit); }
    } rest{r};
    if (gridLayout(code) || elemLayout(code))
    {
        r.filled = 0;
        r.fillbyte = undef ? 0xff : 0;
    }
    else
        vdm_DataTypeFill(values, (int)std::min<int64_t>(lrec, INT32_MAX), type, undef ? 1 : 0);
    /* matrices carry no component count */
    if (code == -35)
    {
        vdm_NASOP2ModalMatrixRule(r, type, ncol);
        return;
    }
    if (code == -31)
    {
        vdm_NASOP2ReducedMatrixRule(r, type);
        return;
    }
    r.ncomp = desc->ncomp;
    r.part = desc->cplx;
    // Parts 5 and 6 hand out both halves of a complex value, so each component takes two words.
    r.pw = r.part == 5 || r.part == 6 ? 2 : 1;
    if (r.ncomp <= 0 || r.ncomp > 64)
        return;
    /* engineering shear strains: strain tensors and strains with curvatures */
    {
        char prefix[VDM_NAME_MAX];
        // The name is cut at its first point or colon, so qualifiers after it do not matter to the
        // comparison.
        size_t k = strcspn(name, ".:");
        memcpy(prefix, name, k);
        prefix[k] = '\0';
        r.engstrain = strcmp(prefix, "SEK") == 0 || (strcmp(prefix, "E") == 0 && r.ncomp == 6);
    }
    bool node = gridLayout(code);
    bool cols = node || code == -66 || code == -62 || code == -48 || code == -47 || code == -37 ||
                code == -36 || code == -23 || code == -29 || code == -2 || code == -50 ||
                code == -28 || code == -3 || code == -20 || code == -4 || code == -6 ||
                code == -46 || code == -39 || code == -8 || code == -19 || code == -32 ||
                code == -21;
    // The remaining layouts do not support a list and are read whole. This must come before
    // assignList, which would otherwise prepare offsets that no rule fills.
    if (!cols)
        r.n = 0;
    if (r.n > 0)
    {
        /* numbers outside the model never match an entry */
        assignList(r);
    }
    switch (code)
    {
    case -66:
    case -62:
    case -48:
    case -47:
    case -37:
    case -36:
    case -23:
    case -29:
    case -2:
        fixedRule(r);
        break;
    case -63:
    case -64:
    case -50:
    case -22:
        cornerRules(r);
        break;
    case -45:
    case -44:
        groupRules(r);
        break;
    case -5:
        balanceRule(r);
        break;
    case -49:
        stateRule(r);
        break;
    case 3100:
    case -68:
        historyRule(r);
        break;
    case -16:
        randomGridRule(r);
        break;
    case -17:
    case -18:
        randomElemRule(r);
        break;
    case -10:
    case -11:
    case -13:
        vdm_NASOP2ElemHistRule(r);
        break;
    case -12:
        vdm_NASOP2BalanceHistRule(r);
        break;
    case -15:
        vdm_NASOP2PlyHistRule(r);
        break;
    case -46:
    case -39:
    case -8:
    case -19:
    case -32:
        vdm_NASOP2PlyRule(r);
        break;
    case -21:
    case -27:
        nodeOrderRule(r);
        break;
    case -43:
        entityRule(r);
        break;
    case -67:
    case -69:
    case -61:
    case -60:
    case 5108:
    case 5110:
    case 5111:
    case 5113:
        packedRules(r);
        break;
    case -38:
    case -41:
        vdm_NASOP2EigenRule(r, type);
        break;
    default:
        if (gridLayout(code))
            gridRule(r);
        else if (elemLayout(code))
            vdm_NASOP2ElemRule(r);
        break;
    }
    // The rules that place entries in file order have counted their words in running; it becomes
    // the end of the last block. Where room was reserved for each element, offsets[n] is already
    // right.
    if (r.n > 0 && !r.reserved)
        r.offsets[r.n] = r.running;
}
