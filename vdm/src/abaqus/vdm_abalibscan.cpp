/* vdm_abalibscan.cpp - the open scan of an ABAQUS results file: the model
 * records into the mesh, sets and global properties, then per increment
 * (or mode) the positions of its output records, from which the result
 * datasets are declared. Values are not kept; they are read again from the
 * records when asked for.
 */
#include "vdm_abaelemtab.h"
#include "vdm_abalib.h"
#include "vdm_abalib_impl.h"
#include "vdm_abalibio.h"

#include "vdm_connorder.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_array.h"
#include "vut_err.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

namespace vdm_abalib_detail
{
const char* kScan = "vdm_ABALib_OpenFIL";

// Words are counted from 1, with the length and key as words 1 and 2, so word k starts at byte 8 *
// (k - 3) of m->rec: word 4 is bytes 8 to 15. A k outside 3 to len, or no record at all, gives
// eight blanks.
void wordText(const Impl* m, int len, int k, char out[9])
{
    memset(out, ' ', 8);
    out[8] = '\0';
    if (k >= 3 && k <= len && m->rec)
        memcpy(out, m->rec + 8 * (size_t)(k - 3), 8);
    // Zero bytes become blanks, so that string functions used on the result see all eight
    // characters.
    for (int i = 0; i < 8; i++)
        if (out[i] == '\0')
            out[i] = ' ';
}

// The callback runs before the flag is tested, so a callback that sets p->interrupt stops the scan
// at this very call. False means the caller must give up.
bool progress(vdm_ABALib* p)
{
    if (p->progress)
        p->progress(p, p->progressdata);
    if (p->interrupt)
    {
        // Cleared once honoured, so that one request does not stop the next operation as well.
        p->interrupt = 0;
        return false;
    }
    return true;
}

namespace
{
// The reading position with one record of look-ahead. len, key, status and m->rec describe the
// record fetched last, so after a peek they already describe the next one and the previous
// record's words are gone.
struct Scan
{
    vdm_ABALib* p;
    Impl* m;
    int len = 0, key = 0, status = 0;
    /* a record read ahead to look at it, handed over by the next read */
    bool pending = false;
    int pendpos = 0;
    int64_t pendoff = 0;

    bool read()
    {
        if (pending)
        {
            // The peeked record is still in len, key and m->rec, so nothing is fetched. The status
            // is also that of the peek: a look-ahead that failed fails again here, where the
            // caller reports it.
            pending = false;
            return status == 0;
        }
        vdm_ABALibioNext(p->io, &len, &key, &m->rec, &status);
        return status == 0;
    }
    /* the next record, left to be read again */
    bool peek()
    {
        int position;
        int64_t off;
        // Taken before the read, as it must be the start of the peeked record. With a record
        // already pending, pos and read both hand back that record, so peeking twice does not
        // advance.
        pos(&position, &off);
        bool ok = read();
        pending = true;
        pendpos = position;
        pendoff = off;
        return ok;
    }
    int I(int k) const { return wordInt(m, len, k); }
    double D(int k) const { return wordDouble(m, len, k); }
    void pos(int* position, int64_t* off)
    {
        // The file itself already stands behind the peeked record, so the place saved by peek is
        // the one to give.
        if (pending)
        {
            *position = pendpos;
            *off = pendoff;
            return;
        }
        vdm_ABALibioGetPos(p->io, position, off);
    }
    void seek(int position, int64_t off)
    {
        // A held record belongs to the old place and would otherwise be returned instead of the
        // one at the new place.
        pending = false;
        vdm_ABALibioSetPos(p->io, position, off);
    }
    // Returns false so that callers can report and leave in one statement.
    bool fail(int code, const char* text)
    {
        p->ierr = code;
        vut_reportError(kScan, code, text);
        return false;
    }
    bool progressRecord()
    {
        snprintf(p->progtext, sizeof p->progtext, "record %d", key);
        return progress(p);
    }
};

// Joins nwords words from word first and trims them as one text, so blanks inside it survive.
// Words beyond the record come in as blanks, and at most 32 words (256 characters) are taken,
// which is what raw holds.
void trimmedText(const Impl* m, int len, int first, int nwords, char* out, int width)
{
    char raw[257];
    int n = 0;
    for (int k = first; k < first + nwords && n + 8 <= 256; k++, n += 8)
    {
        char w[9];
        wordText(m, len, k, w);
        memcpy(raw + n, w, 8);
    }
    raw[n] = '\0';
    vdm_TrimFixedText(raw, width < n ? width : n, out);
}

/* the element value types the element records fill, in this order; the
   entity type is also the part */
const int kElemValueTypes[] = {8, 31, 32, 0, 12, 10, 4, 3};
// Index into the value arrays of readElement for each association type above. Types 0 and 3 both
// take array 3, so seven arrays fill eight types.
const int kElemValueFrom[] = {0, 1, 2, 3, 4, 5, 6, 3};
const int kElemValues = 7;

/* what the previous element's type name gave, and the node order last
   used: elements come in runs of one type */
struct ElemName
{
    char name[9] = "";
    int row = -1;
    bool dcoup = false, conn = false, sc6 = false;
    // The values of -1 match no element, so the first one always builds the node order.
    int shape = -1, variant = -1, nn = -1;
    int from[VDM_CONNORDER_MAXNODE]; /* file node of each kit position */
};

/* one element record 1900 and its continuations */
bool readElement(Scan& s, int i, ElemName& last, std::unique_ptr<int[]>* values)
{
    vdm_ABALib* p = s.p;
    Impl* m = s.m;
    int id = s.I(3);
    char name[9];
    wordText(m, s.len, 4, name);
    // The table lookup and the name tests are repeated only when the eight characters differ from
    // those of the element before.
    if (last.row < 0 || memcmp(name, last.name, 8) != 0)
    {
        char trimmed[9];
        vdm_TrimFixedText(name, 8, trimmed);
        last.row = vdm_ABALib_ElemTypeRow(trimmed);
        memcpy(last.name, name, 9);
        last.dcoup = strstr(name, "DCOUP") != NULL;
        last.conn = strncmp(name, "CONN", 4) == 0;
        last.sc6 = strncmp(name, "SC6", 3) == 0;
    }
    int row = last.row;
    int nodes[VDM_CONNORDER_MAXNODE];
    int given = 0;
    // Node ids start at word 5. Words that are zero or negative are dropped here, so given counts
    // real ids, and it cannot pass the size of nodes.
    for (int k = 5; k <= s.len && given < VDM_CONNORDER_MAXNODE; k++)
    {
        int n = s.I(k);
        if (n > 0)
            nodes[given++] = n;
    }
    /* continuation records; the record after them is read again */
    while (s.peek() && s.key == 1990)
    {
        // Takes the peeked 1990 record as consumed. Left pending, it would be returned by the next
        // peek again and the loop would not end. The first record with another key stays pending
        // for the caller's next read.
        s.pending = false;
        for (int k = 3; k <= s.len && given < VDM_CONNORDER_MAXNODE; k++)
            nodes[given++] = s.I(k);
    }
    const vdm_ABAElemType& t = vdm_ABAElemTypeTable[row];
    int shape = t.shape, maxi = t.maxi, maxj = t.maxj, maxk = t.maxk, variant = t.order;
    int nn = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &nn);
    // A table row of three nodes along each direction stands for the full form. When the record
    // has fewer ids, for example 20 where the row asks for 27, maxj and maxk become 0 and the node
    // count is asked again for that form.
    if (t.maxi == 3 && t.maxj == 3 && t.maxk == 3 && (nn == 27 || nn == 18) && given < nn)
    {
        maxj = maxk = 0;
        variant = 1;
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &nn);
    }
    // The number of nodes of these elements varies, so it comes from the record and not from the
    // table.
    if (last.dcoup)
    {
        nn = given;
        maxi = given;
    }
    // A connector with fewer than two nodes cannot be a line and is stored as a one-node element
    // of shape 0.
    if (last.conn && given < 2)
    {
        shape = 0;
        maxi = 1;
        maxj = maxk = 0;
        nn = 1;
    }
    // Eight ids for a six-node wedge repeat the last corner of each face. Dropping the fourth and
    // eighth turns 1 2 3 3 4 5 6 6 into 1 2 3 4 5 6. The moves go upwards, so each id is read
    // before its place is overwritten.
    if (last.sc6 && given == 8)
    {
        nodes[3] = nodes[4];
        nodes[4] = nodes[5];
        nodes[5] = nodes[6];
        given = 6;
    }
    // Keeps nn within the fixed arrays below: given never exceeds their size, and at least one
    // node is stored.
    if (nn < 1 || nn > VDM_CONNORDER_MAXNODE)
        nn = given > 0 ? given : 1;
    /* a node the record leaves out stays 0 and is reported when resolved */
    int list[VDM_CONNORDER_MAXNODE];
    for (int k = 0; k < nn; k++)
        list[k] = k < given ? nodes[k] : 0;
    // Ordering the positions 0 to nn - 1 instead of node ids gives a permutation that serves every
    // following element of the same shape, variant and node count.
    if (shape != last.shape || variant != last.variant || nn != last.nn)
    {
        int k0[VDM_CONNORDER_MAXNODE];
        for (int k = 0; k < nn; k++)
            k0[k] = k;
        vdm_ConnOrderApply(m->order, nn, shape, variant, k0, last.from);
        last.shape = shape;
        last.variant = variant;
        last.nn = nn;
    }
    int ordered[VDM_CONNORDER_MAXNODE];
    // A position outside the list gives node 0 rather than a read beyond it.
    for (int k = 0; k < nn; k++)
        ordered[k] = last.from[k] >= 0 && last.from[k] < nn ? list[last.from[k]] : 0;
    // The connectivity holds file node ids at this stage; completeModel turns them into indices
    // once all nodes have been read.
    vis_ConnectSetTopology(p->connect, i, shape, maxi, maxj, maxk);
    vis_ConnectSetElemNode(p->connect, i, ordered);
    m->elemIdOf[(size_t)i] = id;
    int a, b;
    // The type name is kept as the raw bytes of two ints, four characters each, which become
    // association types 31 and 32.
    memcpy(&a, name, 4);
    memcpy(&b, name + 4, 4);
    /* the element values go into the mesh at once, after the last element */
    size_t at = (size_t)i - 1;
    values[0][at] = row;
    values[1][at] = a;
    values[2][at] = b;
    values[3][at] = t.featype;
    values[4][at] = t.feaspec;
    values[5][at] = id;
    values[6][at] = t.csys;
    // Set element by element, as just the elements with a nonzero plane get this association.
    // p->planekind keeps the value of the last such element.
    if (t.plane)
    {
        vis_ConnectSetElemAssoc(p->connect, 25, i, t.plane);
        p->planekind = t.plane;
    }
    if (t.csys)
        m->anycsys = 1;
    return true;
}

// Starts a set from a 1931 or 1933 record. Element and node sets are numbered separately from 1,
// and that ordinal is the key in the hash table, which completeModel relies on when it walks 1 to
// the count. The members are file ids until then.
void newSet(Scan& s, bool elem)
{
    Impl* m = s.m;
    char name[9];
    wordText(m, s.len, 3, name);
    char trimmed[9];
    vdm_TrimFixedText(name, 8, trimmed);
    vis_IdTran* set = vis_IdTranBegin();
    if (!set)
        return;
    vis_IdTranSetName(set, trimmed);
    int ordinal = elem ? ++m->numeset : ++m->numnset;
    vsy_HashTableInsert(elem ? m->elemsets : m->nodesets, ordinal, set);
    char* end = NULL;
    // A name that is wholly a number is a label whose real text comes in a later 1940 record. "12"
    // is entered under 12, while "12A" leaves end at the A and is taken as a plain name.
    long label = strtol(trimmed, &end, 10);
    if (trimmed[0] && end && *end == '\0')
        (elem ? m->elabel : m->nlabel)[(int)label] = ordinal;
    for (int k = 4; k <= s.len; k++)
        vis_IdTranAddId(set, s.I(k));
    // Continuation records do not name their set, so they are added to this one.
    m->lastset = set;
}

// Gives sets known by a number their full name. An element set and a node set can share the label,
// so both maps are searched and both sets renamed. A label with no set is ignored.
void labelSets(Scan& s)
{
    Impl* m = s.m;
    int label = s.I(3);
    // Words 1 to 3 are the length, the key and the label, so the text has len - 3 words from word
    // 4.
    int nwords = s.len - 3;
    /* longer texts are cut at 32 words, as the name field holds no more */
    if (nwords > 32)
        nwords = 32;
    char text[257];
    trimmedText(m, s.len, 4, nwords, text, 256);
    for (int elem = 0; elem < 2; elem++)
    {
        std::map<int, int>& labels = elem ? m->elabel : m->nlabel;
        auto it = labels.find(label);
        if (it == labels.end())
            continue;
        void* set = NULL;
        vsy_HashTableLookup(elem ? m->elemsets : m->nodesets, it->second, &set);
        if (set)
            vis_IdTranSetName((vis_IdTran*)set, text);
    }
}

// Reads the records between the last node and the heading record 1922, which ends the model data.
// A key not handled here is an error, and so is the end of the file before the heading.
bool modelData(Scan& s)
{
    vdm_ABALib* p = s.p;
    Impl* m = s.m;
    for (;;)
    {
        if (!s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF");
        switch (s.key)
        {
        case 1910:
            // Everything from one 1910 record to the next is passed over, both of them included.
            do
            {
                if (!s.read())
                    return s.fail(SYS_ERROR_OPERATION, "Premature EOF");
            } while (s.key != 1910);
            break;
        case 1902:
        {
            int n = 0;
            for (int k = 3; k <= s.len; k++)
            {
                int v = s.I(k);
                // dofwords keeps the first 30 words; later ones still count towards n.
                if (k - 3 < 30)
                    p->dofwords[k - 3] = v;
                if (v)
                    n++;
                // Index 15 is the sixteenth degree of freedom, and a nonzero word there changes
                // the way they are counted below.
                if (k - 3 == 15 && v)
                    m->dof16 = 1;
            }
            if (m->dof16)
            {
                // The count starts again with the first six words alone and is doubled: three
                // nonzero words among them give a numdof of 6, whatever stands in the later words.
                n = 0;
                for (int k = 0; k < 6; k++)
                    if (p->dofwords[k])
                        n++;
                n *= 2;
            }
            p->numdof = n;
            break;
        }
        case 1933:
        case 1931:
            newSet(s, s.key == 1933);
            break;
        case 1934:
        case 1932:
            // A continuation before any set has nothing to add to and is skipped.
            if (m->lastset)
                for (int k = 3; k <= s.len; k++)
                    vis_IdTranAddId(m->lastset, s.I(k));
            break;
        case 1940:
            labelSets(s);
            break;
        case 1922:
        {
            trimmedText(m, s.len, 3, 10, p->heading, 80);
            vis_GPropSetValuec(m->gprop, 3, p->heading);
            vis_GPropSetValuec(m->gprop, 5, "Abaqus");
            return true;
        }
        default:
        {
            char text[64];
            snprintf(text, sizeof text, "Unexpected record key= %d", s.key);
            return s.fail(SYS_ERROR_OPERATION, text);
        }
        }
    }
}

/* element node ids into indices through the direct id table, when the
   ids are dense enough for one; the first element with a node the model
   lacks and that node's id come back as from the kit's resolution, which
   does the work when there is no table (false). */
bool resolveNodesDirect(vdm_ABALib* p, Impl* m, int* element, int* nodeid)
{
    *element = 0;
    *nodeid = 0;
    // Needs makeIdTables to have run. False is returned before the connectivity is touched, so the
    // caller can still resolve the file ids in the other way.
    if (m->nodeAt.empty())
        return false;
    int maxnode = 0;
    vis_ConnectMaxElemNode(p->connect, &maxnode);
    // Room for the largest element, and at least one entry, so one pair of buffers serves the
    // whole loop.
    std::vector<int> ids((size_t)(maxnode > 0 ? maxnode : 1)), ix(ids.size());
    for (int i = 1; i <= p->numelem; i++)
    {
        int nix = 0;
        vis_ConnectElemNode(p->connect, i, &nix, ids.data());
        if (nix <= 0 || nix > maxnode)
            continue;
        for (int k = 0; k < nix; k++)
        {
            int id = ids[(size_t)k];
            ix[(size_t)k] = nodeIndex(m, id);
            // Just the first missing node is remembered, but the loop goes on.
            if ((id < 1 || ix[(size_t)k] == 0) && *element == 0)
            {
                *element = i;
                *nodeid = id;
            }
        }
        // Ids are replaced by indices in place. A second pass would take indices for ids, so this
        // must run once per scan.
        vis_ConnectSetElemNode(p->connect, i, ix.data());
    }
    return true;
}

// Finishes the mesh after all model records are in. Connectivity is resolved first, as the library
// entries and the shell node flags below rest on node indices; then the ids of the sets are
// translated. False means an undefined node, with p->ierr set, or an interrupt.
bool completeModel(Scan& s)
{
    vdm_ABALib* p = s.p;
    Impl* m = s.m;
    int e = 0, nid = 0;
    makeIdTables(p);
    if (!resolveNodesDirect(p, m, &e, &nid))
        vdm_ConnectResolveNodeIds(p->connect, m->nodeids, &e, &nid);
    if (e)
    {
        p->ierr = vdm_ReportUndefConnect(m->elemids, e, nid, kScan);
        return false;
    }
    // The same bit of convention decides whether the node coordinates are stored in double
    // precision.
    int dbl = (p->convention & 0x10) != 0;
    vdm_LibraryDefConnect(p->connect, p->library, dbl ? 0x11 : 0x01,
                          p->dimension == 2 ? 0x431 : 0x411);
    vdm_LibraryDefGProp(m->gprop, p->library);
    if (m->numeset)
    {
        for (int k = 1; k <= m->numeset; k++)
        {
            void* set = NULL;
            vsy_HashTableLookup(m->elemsets, k, &set);
            vdm_IdTranIdsToIndices((vis_IdTran*)set, m->elemids);
        }
        vdm_LibraryDefSets(m->elemsets, p->library, 1019);
    }
    if (m->numnset)
    {
        for (int k = 1; k <= m->numnset; k++)
        {
            void* set = NULL;
            vsy_HashTableLookup(m->nodesets, k, &set);
            vdm_IdTranIdsToIndices((vis_IdTran*)set, m->nodeids);
        }
        vdm_LibraryDefSets(m->nodesets, p->library, 1021);
    }
    vdm_LibraryNumDataset(p->library, &p->numdataset);
    /* the nodes of shells, whose nodal-averaged output has section points */
    for (int e = 1; e <= p->numelem; e++)
    {
        // Association 0 is the value readElement took from the table's featype; 2 marks a shell.
        int fea = 0;
        vis_ConnectElemAssoc(p->connect, 0, 1, &e, &fea);
        if (fea != 2)
            continue;
        // Made at the first shell, so an empty vector means a model without shells, which
        // elementBlock tests for. Entry 0 is unused, as node indices start at 1.
        if (m->shellnode.empty())
            m->shellnode.assign((size_t)p->numnode + 1, 0);
        int n = 0, *ix = NULL;
        vis_ConnectElemNodePtr(p->connect, e, &n, &ix);
        for (int k = 0; k < n && ix; k++)
            if (ix[k] >= 1 && ix[k] <= p->numnode)
                m->shellnode[(size_t)ix[k]] = 1;
    }
    p->phase = 2;
    if (!progress(p))
        return false;
    p->phase = 3;
    return true;
}

// Each row is a procedure number followed by the anakind and soltype it gives: procedure 41 gives
// 1 and 2.
const int kProcKind[][3] = {
    {1, 1, 1},   {2, 1, 1},   {21, 1, 1},  {22, 1, 1},  {11, 1, 4},  {12, 1, 4}, {13, 1, 4},
    {17, 1, 4},  {92, 1, 4},  {31, 2, 1},  {32, 2, 4},  {33, 2, 4},  {34, 7, 1}, {35, 7, 4},
    {36, 7, 4},  {41, 1, 2},  {94, 1, 2},  {42, 1, 3},  {51, 1, 5},  {71, 1, 1}, {72, 1, 4},
    {73, 1, 4},  {75, 3, 1},  {76, 3, 4},  {77, 3, 4},  {93, 1, 6},  {95, 1, 6}, {96, 1, 6},
};

// Fills inc from a 2000 record. The same Increment serves the whole file, so values that depend on
// the procedure are set in both cases and the rows are cleared at the end.
void incrementStart(Scan& s, Increment& inc)
{
    vdm_ABALib* p = s.p;
    inc.time = (float)s.D(3);
    inc.steptime = (float)s.D(4);
    inc.maxstrain = (float)s.D(5);
    inc.amplitude = (float)s.D(6);
    inc.proc = s.I(7);
    inc.step = s.I(8);
    inc.incr = s.I(9);
    // Plain step and increment numbers, until combineIds replaces them at the first 1911 record.
    inc.ids[0] = inc.step;
    inc.ids[1] = inc.incr;
    // Set once and kept for the rest of the scan.
    if (inc.incr > 1)
        p->severalincr = 1;
    // A procedure that is not in the table leaves the kinds as they were before.
    for (const int* row : kProcKind)
        if (row[0] == inc.proc)
        {
            p->anakind = row[1];
            p->soltype = row[2];
        }
    // Procedures 85 and 93 to 96 carry a frequency in word 12; for others that word is not read.
    inc.attkind = (inc.proc == 85 || (inc.proc >= 93 && inc.proc <= 96)) ? 3 : 0;
    inc.frequency = inc.attkind == 3 ? (float)s.D(12) : 0.0f;
    inc.category = 0;
    trimmedText(s.m, s.len, 14, 10, p->subheading, 80);
    inc.clearRows();
}

// number is the increment or the mode. The pair is built from inc.step and number each time and
// not from inc.ids, so a call at every 1911 record does not combine ids already combined.
void combineIds(vdm_ABALib* p, Increment& inc, int number)
{
    int offset[2] = {p->params[1], p->params[2]};
    int id[2] = {inc.step, number};
    vdm_IdRangeCombine(p->params[0], offset, p->renum, id);
    inc.ids[0] = id[0];
    inc.ids[1] = id[1];
}

// Ranks the output locations for a key written at several of them in one increment: 2 before 1,
// then 0, then 4, and any other last. A row filled at location 0 (rank 1) is restarted when
// location 2 (rank 3) turns up.
int precedence(int loc)
{
    switch (loc)
    {
    case 2:
        return 3;
    case 1:
        return 2;
    case 0:
        return 1;
    case 4:
        return 0;
    default:
        return -1;
    }
}

/* the section work made at the first header with a section point */
void sectionWork(vdm_ABALib* p, Impl* m)
{
    if (m->spflags.empty())
    {
        // Four 64-bit words per element make 256 flags. Both tables are indexed by element from 1
        // and last over all increments, so the section points of the whole file gather in them.
        m->spflags.assign(4 * ((size_t)p->numelem + 1), 0);
        m->spcount.assign((size_t)p->numelem + 1, 0);
    }
}

/* an element output block; on return the record that ended it is held */
bool elementBlock(Scan& s, Increment& inc, int position, int64_t off)
{
    // A record with key 1 is a header that sets location, components and section point for the
    // value records after it. The rows remember the start of the block, given by position and off,
    // and not the place of the single record.
    vdm_ABALib* p = s.p;
    Impl* m = s.m;
    int loc = 0, ncomp = 0;
    int spshell = 0, spbeam = 0; /* of the current header */
    for (;;)
    {
        if (!s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF in element");
        if (s.key == 1)
        {
            loc = s.I(6);
            /* at most three direct and three shear components; more is damage */
            int ndi = s.I(8), nshr = s.I(9);
            // Three direct and three shear components give 6; a damaged count such as 5 is cut to
            // 3 before the sum.
            ncomp = (ndi < 0 ? 0 : ndi > 3 ? 3 : ndi) + (nshr < 0 ? 0 : nshr > 3 ? 3 : nshr);
            int sp = s.I(5);
            spshell = spbeam = 0;
            /* 256 flags per element: a section point above 255 is not one
               of them and is passed over */
            if (sp < 1 || sp > 255)
                continue;
            if (loc == 4)
            {
                // At this location word 3 of the header is a node and not an element. Nodes that
                // belong to no shell get no section point range.
                int node = nodeIndex(m, s.I(3));
                if (node < 1 || node > p->numnode || m->shellnode.empty() ||
                    !m->shellnode[(size_t)node])
                    continue;
                if (m->nodespmin.empty())
                {
                    m->nodespmin.assign((size_t)p->numnode + 1, 0);
                    m->nodespmax.assign((size_t)p->numnode + 1, 0);
                }
                int& lo = m->nodespmin[(size_t)node];
                int& hi = m->nodespmax[(size_t)node];
                // Zero means no point seen yet. Points 5, 1 and 3 in turn leave lo at 1 and hi at
                // 5.
                lo = lo == 0 || sp < lo ? sp : lo;
                hi = sp > hi ? sp : hi;
                spshell = sp;
                continue;
            }
            int e = elemIndex(m, s.I(3));
            // An unknown element leaves no section flags, but the location and component count of
            // its header still apply to the values after it.
            if (e < 1 || e > p->numelem)
                continue;
            int fea = 0, spec = 0;
            // Associations 0 and 12 are the featype and feaspec values stored by readElement; they
            // decide whether the point counts as a shell or a beam section point.
            vis_ConnectElemAssoc(p->connect, 0, 1, &e, &fea);
            vis_ConnectElemAssoc(p->connect, 12, 1, &e, &spec);
            if (spec == 2 || fea == 1 || fea == 2)
                spshell = sp;
            else if (fea == 4)
                spbeam = sp;
            sectionWork(p, m);
            // Section point 70 is bit 6 of the element's second word, as 70 / 64 is 1 and 70 % 64
            // is 6.
            uint64_t& word = m->spflags[(size_t)e * 4 + (size_t)(sp / 64)];
            uint64_t bit = (uint64_t)1 << (sp % 64);
            // Testing the bit first makes spcount the number of different points, however often
            // each one is written.
            if (!(word & bit))
            {
                word |= bit;
                m->spcount[(size_t)e]++;
            }
            continue;
        }
        // Tested before the row lookup, so that these keys cannot end the block.
        if (s.key >= 413 && s.key <= 499)
            continue;
        int r = elemRow(s.key);
        // A key without a row belongs to the caller, which finds it still in s.
        if (!r)
            return true;
        ElemRow& row = inc.elem[r];
        int nval = s.len - 2;
        // The first record of a key, or one at a better location, starts the row afresh, so count
        // covers the records of the chosen location alone.
        if (row.count == 0 || precedence(loc) > precedence(row.loc))
        {
            row.count = 1;
            row.position = position;
            row.blockoff = off;
            row.loc = loc;
            row.nval = nval;
            row.ncomp = ncomp;
            // Twice as many values as components means two halves: with 6 components and 12 values
            // the second half starts at component 7. Zero means a single set of values.
            row.cplx = (ncomp > 0 && nval == 2 * ncomp) ? ncomp + 1 : 0;
            row.spshell = spshell;
            row.spbeam = spbeam;
        }
        else if (loc == row.loc)
        {
            // More records at the chosen location raise the count and the highest section point.
            // Records at a lower location are not counted.
            row.count++;
            row.spshell = spshell > row.spshell ? spshell : row.spshell;
            row.spbeam = spbeam > row.spbeam ? spbeam : row.spbeam;
        }
    }
}

// Reads a block whose keys run on from firstkey, one row per key: with firstkey 101, key 103 is
// row 2. The first key outside the range ends the block and stays in s for the caller.
bool nodeLikeBlock(Scan& s, NodeRow* rows, int nrows, int firstkey, int position, int64_t off)
{
    for (;;)
    {
        if (!s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF in node");
        int r = s.key - firstkey;
        if (r < 0 || r >= nrows)
            return true;
        NodeRow& row = rows[r];
        if (row.count == 0)
        {
            row.count = 1;
            row.position = position;
            row.blockoff = off;
            // The values begin at word 4, and the length of the first record of the key stands for
            // all.
            row.nval = s.len - 3;
        }
        else
            row.count++;
    }
}

// Passes over keys 301 to 310 without keeping anything, so that the record after them can be
// handed back.
bool modalBlock(Scan& s)
{
    for (;;)
    {
        if (!s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF in modal");
        if (s.key < 301 || s.key > 310)
            return true;
    }
}

bool contactBlock(Scan& s, Increment& inc, int position, int64_t off)
{
    // The record after 1503 is taken whatever its key is; without this read it could end the block
    // at once.
    if (!s.read())
        return s.fail(SYS_ERROR_OPERATION, "Premature EOF in contact");
    for (;;)
    {
        if (!s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF in contact");
        if (s.key == 1504)
            continue;
        if (s.key >= 1511 && s.key <= 1521)
        {
            // Keys 1511 to 1521 are rows 0 to 10.
            NodeRow& row = inc.contact[s.key - 1511];
            if (row.count == 0)
            {
                row.count = 1;
                row.position = position;
                row.blockoff = off;
                row.nval = s.len - 3;
            }
            else
                row.count++;
            continue;
        }
        if (s.key >= 1522 && s.key <= 1599)
            continue;
        return true;
    }
}

/* the records of one increment, from its start record to its end record;
   false ends the scan */
bool increment(Scan& s, Increment& inc)
{
    vdm_ABALib* p = s.p;
    bool held = false; /* a record that ended an output block */
    for (;;)
    {
        // The output block functions read one record too many. When held is set that record is
        // still in s and is looked at now; reading again would lose it.
        if (!held && !s.read())
            return s.fail(SYS_ERROR_OPERATION, "Premature EOF");
        held = false;
        int key = s.key;
        if (key == 1999 || key == 1991 || key == 1992 || key == 1993 ||
            (key >= 1603 && key <= 1699))
            continue;
        if (key == 1911)
        {
            int kind = s.I(3);
            // Of several 1911 records in a row the last one decides the kind. The record that ends
            // the run is given back by seeking to its start, which is then also the start of the
            // output block. A failed read is undone too and reported by the block function.
            for (;;)
            {
                int position;
                int64_t off;
                s.pos(&position, &off);
                if (s.read() && s.key == 1911)
                {
                    kind = s.I(3);
                    continue;
                }
                s.seek(position, off);
                break;
            }
            combineIds(p, inc, inc.incr);
            int position;
            int64_t off;
            s.pos(&position, &off);
            bool ok = true;
            if (kind == 0 || kind == 3)
                ok = elementBlock(s, inc, position, off);
            else if (kind == 1)
                ok = nodeLikeBlock(s, inc.node, kNodeRows, 101, position, off);
            else if (kind == 2)
                ok = modalBlock(s);
            else
                continue;
            if (!ok)
                return false;
            held = true;
            continue;
        }
        if (key == 1503)
        {
            int position;
            int64_t off;
            s.pos(&position, &off);
            if (!contactBlock(s, inc, position, off))
                return false;
            held = true;
            continue;
        }
        if (key == 1980 || key == 2001)
        {
            // Declared before anything in inc changes, as the rows gathered so far belong to what
            // came before this record. Only then does a 1980 record turn inc into the next mode.
            if (!declareIncrement(p, inc))
                return false;
            if (key == 2001)
                return true;
            int mode = s.I(3);
            double eigen = s.D(4);
            // For procedures 42 and 43 the eigenvalue is the load factor itself; for others it is
            // a squared angular frequency.
            if (inc.proc == 42 || inc.proc == 43)
            {
                inc.attkind = 1;
                inc.category = 1;
                inc.loadfactor = (float)eigen;
            }
            else
            {
                inc.attkind = 2;
                inc.category = 2;
                // An eigenvalue of 39.478 has the root 6.2832 and gives a frequency of 1. The
                // absolute value keeps a slightly negative eigenvalue from giving a NaN.
                inc.frequency = (float)(sqrt(fabs(eigen)) / 6.283185307179586);
                inc.genmass = (float)s.D(5);
            }
            // The mode takes the place of the increment, so that the next 1911 record combines the
            // same number again.
            inc.incr = mode;
            combineIds(p, inc, mode);
            // The next mode must not inherit counts and positions from the last one.
            inc.clearRows();
            if (!progress(p))
                return false;
            continue;
        }
        return s.fail(SYS_ERROR_OPERATION, "Record key not 1999,1991,1980,2001,1503,1911");
    }
}
} // namespace
} // namespace vdm_abalib_detail

using namespace vdm_abalib_detail;

// Scans in file order: the 1921 record, all elements, all nodes, the model data, then the
// increments up to the end of the file. Nothing is returned: a failure is left in p->ierr, while
// an interrupt just ends the scan, with whatever has been declared up to then in place.
void vdm_ABALib_OpenFIL(vdm_ABALib* p)
{
    Impl* m = impl(p);
    Scan s;
    s.p = p;
    s.m = m;
    m->rec = NULL;
    vdm_ABALibioGetParami(p->io, 2, &p->swap);
    m->swap = p->swap;
    p->subheading[0] = '\0';
    p->heading[0] = '\0';
    p->numdof = 0;
    memset(p->dofwords, 0, sizeof p->dofwords);
    m->dof16 = 0;
    m->anycsys = 0;
    m->rotation = 0;
    // Ids, sets and tables start empty, so nothing from an earlier scan mixes with this one.
    clearIds(m);
    clearSets(m);
    m->idTables = false;
    m->nodeAt.clear();
    m->elemAt.clear();
    freeSectionTables(m);
    m->sectdict = vsy_DictionaryBegin();
    m->laysdict = vsy_DictionaryBegin();
    if (!s.read())
    {
        s.fail(SYS_ERROR_OPERATION, "Premature EOF");
        return;
    }
    if (!s.progressRecord())
        return;
    if (s.key != 1921)
    {
        s.fail(SYS_ERROR_OPERATION, "Record key 1921 not first record");
        return;
    }
    char w[9];
    wordText(m, s.len, 3, w);
    vdm_TrimFixedText(w, 8, p->release);
    char date[17];
    wordText(m, s.len, 4, date);
    // The second word overwrites the terminator of the first, joining both into 16 characters.
    wordText(m, s.len, 5, date + 8);
    vdm_TrimFixedText(date, 16, p->date);
    wordText(m, s.len, 6, w);
    vdm_TrimFixedText(w, 8, p->time);
    int nelem = s.I(7), nnode = s.I(8);
    /* every element and node takes a record of three words or more: counts
       the file cannot hold are not believed, nor allocated for */
    int64_t room = p->io->filesize / 8;
    // Summed in 64 bits, as two large counts could overflow an int.
    if (nelem < 0 || nnode < 0 || (int64_t)nelem + nnode > room)
    {
        s.fail(SYS_ERROR_OPERATION, "Premature EOF");
        return;
    }
    vis_GPropSetValuec(m->gprop, 6, p->release);
    vis_GPropSetValuec(m->gprop, 8, p->date);
    vis_GPropSetValuei(m->gprop, 2, 9);
    p->anakind = p->soltype = p->severalincr = p->planekind = 0;
    if (p->convention & 0x10)
        vis_ConnectPre(p->connect, 4);
    vis_ConnectDef(p->connect, nnode, nelem);
    vis_IdTranDef(m->elemids, nelem);
    vis_IdTranDef(m->nodeids, nnode);
    m->elemIdOf.assign((size_t)nelem + 1, 0);
    m->nodeIdOf.assign((size_t)nnode + 1, 0);
    vdm_ConnOrderDef(m->order, VDM_ABALIB_FIL);
    p->numelem = nelem;
    p->numnode = nnode;
    if (!progress(p))
        return;
    ElemName last;
    /* every entry is written before use: no zero fill */
    std::unique_ptr<int[]> values[kElemValues];
    // One entry more than needed, so a model without elements still gets an array.
    for (std::unique_ptr<int[]>& v : values)
        v.reset(new int[(size_t)nelem + 1]);
    for (int i = 1; i <= nelem; i++)
    {
        if (!s.read())
        {
            // Status 2 is a record of the wrong length and is told apart from the end of the file.
            if (s.status == 2)
                s.fail(SYS_ERROR_FORMAT, "Improper number of words in record ");
            else
                s.fail(SYS_ERROR_OPERATION, "Premature EOF");
            return;
        }
        // True for elements 1, 1001, 2001 and so on, so the callback is not run for every record.
        if (i % 1000 == 1 && !s.progressRecord())
            return;
        if (s.key != 1900)
        {
            s.fail(SYS_ERROR_OPERATION, "Record key not 1900");
            return;
        }
        readElement(s, i, last, values);
    }
    // The ids are stored from entry 1, as element indices start there, so entry 0 is left out.
    if (nelem > 0)
        vis_IdTranSetIdEnts(m->elemids, nelem, &m->elemIdOf[1], NULL);
    if (nelem > 0)
        for (size_t k = 0; k < sizeof kElemValueTypes / sizeof kElemValueTypes[0]; k++)
            vis_ConnectSetElemAssocArray(p->connect, kElemValueTypes[k], nelem,
                                         values[kElemValueFrom[k]].get());
    if (!progress(p))
        return;
    p->dimension = 3;
    /* coordinates go in at the mesh's own precision */
    const bool dbl = (p->convention & 0x10) != 0;
    // With elements in the model, the first node record is already pending from the look-ahead of
    // the last element; pos then gives its start and not the place behind it.
    for (int i = 1; i <= nnode; i++)
    {
        /* the rotation dataset begins at the first node record */
        if (i == 1)
            s.pos(&m->rotpos, &m->rotoff);
        if (!s.read())
        {
            s.fail(SYS_ERROR_OPERATION, "Premature EOF");
            return;
        }
        if (i % 1000 == 1 && !s.progressRecord())
            return;
        if (s.key != 1901)
        {
            s.fail(SYS_ERROR_OPERATION, "Record key not 1901");
            return;
        }
        int id = s.I(3);
        if (dbl)
        {
            // A record of five words has two coordinates, and z is set to 0.
            double x[3] = {s.D(4), s.D(5), s.len >= 6 ? s.D(6) : 0.0};
            vis_ConnectSetCoordsdv(p->connect, i, x);
        }
        else
        {
            float x[3] = {(float)s.D(4), (float)s.D(5), s.len >= 6 ? (float)s.D(6) : 0.0f};
            vis_ConnectSetCoords(p->connect, i, x);
        }
        m->nodeIdOf[(size_t)i] = id;
        // Decided again at each node, so the last one counts. Words after the third coordinate
        // mean that the records carry rotations too.
        p->dimension = s.len < 6 ? 2 : 3;
        if (s.len > 6)
            m->rotation = 1;
    }
    /* the node ids into the translation and the userid association at once */
    if (nnode > 0)
    {
        vis_IdTranSetIdEnts(m->nodeids, nnode, &m->nodeIdOf[1], NULL);
        vis_ConnectSetNodeAssocArray(p->connect, 10, nnode, &m->nodeIdOf[1]);
    }
    // The sets must all have been read before completeModel translates their ids.
    if (!modelData(s) || !completeModel(s))
        return;
    /* the model's own output up to the first increment end is passed over */
    do
    {
        if (!s.read())
        {
            // A file that ends before the first 2001 record is no error; it has a model and
            // perhaps the rotation dataset, but no increments.
            if (m->rotation)
                declareRotation(p);
            return;
        }
    } while (s.key != 2001);
    if (m->rotation)
        declareRotation(p);
    Increment* inc = new Increment;
    for (;;)
    {
        // The end of the file between two increments is the normal end of the scan, so nothing is
        // reported.
        if (!s.read())
            break;
        int key = s.key;
        if (key == 1501 || key == 1502 || key == 1601 || key == 1602 || key == 1610)
        {
            bool more = true;
            // Blocks that start with one of these keys are skipped up to and including their 2001
            // record.
            while ((more = s.read()) && s.key != 2001)
            {
            }
            if (!more)
                break;
            continue;
        }
        if (key != 2000)
        {
            s.fail(SYS_ERROR_OPERATION, "Record key not 2000");
            break;
        }
        incrementStart(s, *inc);
        if (!progress(p))
            break;
        if (!increment(s, *inc))
            break;
    }
    // Every way out of the loop is a break, so inc is freed on errors and interrupts too.
    delete inc;
}
