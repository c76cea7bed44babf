/* vdm_patlib.cpp - the PATRAN neutral file reader: two passes over the
 * packets, the first for the mesh, frames and components, the second for
 * the cases, then the model datasets. */
#include "vdm_patlib.h"

#include "vdm_casedef.h"
#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_loaddef.h"
#include "vdm_meshdef.h"
#include "vdm_propdef.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vdm_resultdef.h"
#include "vdm_describe.h"
#include "vdm_nametab.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_midside.h"
#include "vis_patlwt.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <algorithm>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vdm_patlibimpl
{
// Nodes are staged here as the first pass meets them and become mesh nodes only in buildModel,
// once their number is known. The place in State::nodes plus one is the node's index in the mesh,
// so the vector must not be reordered after nodeindex has been filled.
struct Node
{
    int id;
    double x[3];
    // csys is the coordinate system number from the node's second card and spc its six flags
    // packed into one integer. buildModel stores either one only when it is nonzero.
    int csys, spc;
};

// iv is the shape number of the packet (1 to 8, the index into kNames) and shape the kit's own
// code for it. pid keeps the sign it had in the file, because buildModel files positive and other
// values under different associations.
struct Elem
{
    int id, iv, shape, maxi, maxj, maxk, feature, pid;
    size_t first; /* into the staged node ids */
    // The element's nodes are conn[first] up to conn[first + count - 1], already in kit order but
    // still as file ids. count is what the kit expects for the shape and orders, which can differ
    // from the number on the card.
    int count;
};

// The lists hold ids rather than indexes, so a component may be read before the nodes or elements
// it names. Ids that were never defined are dropped in buildModel.
struct Component
{
    std::string name;
    std::vector<int> nodes, elems; /* ids */
};

// Working data shared by the two passes and the result reader, owned through vdm_PatLib::impl.
// clearModel deletes it and puts a fresh one in its place, so a State pointer taken before that
// call must not be used after it.
struct State
{
    FILE* file = nullptr;
    // Counted by vdm_PatLibOpen for neutral files only. For a result file it stays 0, so
    // remaining() has no meaning there.
    long long lines = 0; /* cards in the file */
    long long line = 0;  /* cards read */
    std::string card;
    std::vector<Node> nodes;
    std::vector<Elem> elems;
    std::vector<int> conn;
    // Both map a file id to a 1-based index, which leaves 0 free to mean "not found". openResult
    // refills nodeindex from the mesh it is appended to, and for an elemental file it then holds
    // element ids.
    std::unordered_map<int, int> nodeindex, elemindex;
    std::map<int, Component> comps;
};

State* state(vdm_PatLib* p)
{
    return (State*)p->impl;
}

// Formats the message, cut at 1023 characters, stores the code in the frame and reports it. It
// does not unwind anything, so the caller has to return by itself.
void fail(vdm_PatLib* p, const char* name, int code, const char* fmt, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->frame.ierr = code;
    vut_reportError(name, code, text);
}

/* the next card, at most 256 significant characters; false at the end */
bool nextCard(State* s)
{
    // The card is cleared before the end test, so after a false return it is empty and does not
    // hold the previous line.
    s->card.clear();
    int c = getc(s->file);
    // Only an end of file before the first character counts as the end. A last line without a
    // newline is still delivered as a card, which matches the way vdm_PatLibOpen counts lines.
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n')
    {
        // Characters past 256 are dropped but still consumed, so the next call starts on the next
        // line. Carriage returns are dropped too, which lets files with CR LF line ends read the
        // same.
        if (c != '\r' && s->card.size() < 256)
            s->card.push_back((char)c);
        c = getc(s->file);
    }
    s->line++;
    return true;
}

// A count of zero or less reads nothing and succeeds.
bool skipCards(State* s, long long n)
{
    for (long long k = 0; k < n; k++)
        if (!nextCard(s))
            return false;
    return true;
}

// The limit for header counts: a packet cannot claim more cards than this, which also keeps the
// buffers sized from those counts in proportion to the file.
long long remaining(const State* s)
{
    return s->lines - s->line;
}

/* columns from 1, trailing blanks removed; nothing there reads as "0" */
std::string field(const std::string& card, int column, int width)
{
    const size_t at = (size_t)(column - 1);
    // A card may be shorter than its layout, since trailing blanks are often not written. Testing
    // the length first also keeps substr from being called with a start beyond the string, where
    // it would throw.
    if (card.size() <= at || card[at] == '\n')
        return "0";
    std::string f = card.substr(at, (size_t)width);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t'))
        f.pop_back();
    return f.empty() ? "0" : f;
}

// The field is cut out before it is parsed, so numbers that touch are still told apart:
// 1234567887654321 read at columns 1 and 9 with width 8 gives 12345678 and 87654321. Text that is
// no number gives 0.
int intField(const std::string& card, int column, int width)
{
    int v = 0;
    if (sscanf(field(card, column, width).c_str(), "%d", &v) != 1)
        v = 0;
    return v;
}

double realField(const std::string& card, int column, int width)
{
    double v = 0.0;
    if (sscanf(field(card, column, width).c_str(), "%le", &v) != 1)
        v = 0.0;
    return v;
}

// it is the packet type and kc the number of cards that follow the header. The meaning of iv and
// of n[0] to n[4] (N1 to N5) depends on the packet type.
struct Header
{
    int it, id, iv, kc, n[5];
};

/* the end of the file reads as packet 99 */
Header readHeader(State* s)
{
    // The preset type 99 is what both passes stop on, so a file without a closing packet ends in
    // the same way as one that has it.
    Header h = {99, 0, 0, 0, {0, 0, 0, 0, 0}};
    if (!nextCard(s))
        return h;
    h.it = intField(s->card, 1, 2);
    h.id = intField(s->card, 3, 8);
    h.iv = intField(s->card, 11, 8);
    h.kc = intField(s->card, 19, 8);
    // The five numbers start at columns 27, 35, 43, 51 and 59.
    for (int k = 0; k < 5; k++)
        h.n[k] = intField(s->card, 27 + 8 * k, 8);
    return h;
}

/* count digits of a card as flags, column from 1 */
void digitFlags(const std::string& card, int column, int n, int* flags)
{
    for (int k = 0; k < n; k++)
    {
        const size_t at = (size_t)(column - 1 + k);
        // Only the character 1 sets a flag. Blanks, other digits and columns past the end of the
        // card give 0, so the result is always 0 or 1 and callers can sum the flags to count them.
        flags[k] = at < card.size() && card[at] == '1' ? 1 : 0;
    }
}

/* values that follow a flag card, five to a card; false when the cards ran out */
bool readValues(State* s, int n, std::vector<double>& v)
{
    // v is resized to n zeros first, so values that could not be read stay 0. With n of 0 no card
    // is taken and the call succeeds. Callers compare n with the packet's card count before they
    // call.
    v.assign((size_t)n, 0.0);
    for (int k = 0; k < n; k++)
    {
        // A new card is fetched at values 0, 5, 10 and so on. Seven values take two cards, which
        // is the (n + 4) / 5 the callers test with.
        if (k % 5 == 0 && !nextCard(s))
            return false;
        v[(size_t)k] = realField(s->card, 1 + 16 * (k % 5), 16);
    }
    return true;
}

/* kit orders and node-order variant from the PATRAN node count */
void orders(int shape, int count, int* maxi, int* maxj, int* maxk, int* variant)
{
    *maxi = *maxj = *maxk = 0;
    *variant = 0;
    // A count that is not listed for a shape of two or three dimensions leaves the orders at 0.
    // Counts one above a regular one, such as 5 for a quadrilateral or 9 for a hexahedron, take
    // the orders of the regular element.
    switch (shape)
    {
    case 0:
        *maxi = count;
        break;
    // A line uses its node count directly: 2 nodes give variant 0 and 3 nodes variant 1.
    case 1:
        *maxi = count;
        *variant = count - 2;
        break;
    // The orders 2, 3 and 4 become variants 0, 1 and 2. Six nodes, for example, give maxi 3 and
    // variant 1.
    case 2:
        *maxi = (count == 3 || count == 4) ? 2 : (count == 6 || count == 7) ? 3 : (count == 9 || count == 13) ? 4 : 0;
        *variant = *maxi - 2;
        break;
    // maxj is set only for the full grids of 9 and 16 nodes. With 8 or 12 nodes it stays 0, and
    // this is how a quadrilateral without interior nodes is told from one that has them.
    case 3:
        if (count == 4 || count == 5)
            *maxi = 2;
        else if (count == 8)
            *maxi = 3, *variant = 1;
        else if (count == 9)
            *maxi = *maxj = 3, *variant = 3;
        else if (count == 12)
            *maxi = 4, *variant = 2;
        else if (count == 16)
            *maxi = *maxj = 4, *variant = 4;
        break;
    case 4:
        *maxi = (count == 4 || count == 5) ? 2 : (count == 10 || count == 11 || count == 14 || count == 15) ? 3 : (count == 16 || count == 40) ? 4 : 0;
        *variant = *maxi - 2;
        break;
    case 6:
        *maxi = (count == 6 || count == 7) ? 2 : (count == 15 || count == 16 || count == 20 || count == 21) ? 3 : (count == 24 || count == 52) ? 4 : 0;
        *variant = *maxi - 2;
        break;
    // Same scheme as the quadrilateral, in three directions: 27 and 64 nodes set maxi, maxj and
    // maxk, while 20 and 32 set maxi alone.
    case 7:
        if (count == 8 || count == 9)
            *maxi = 2;
        else if (count == 20 || count == 21 || count == 26)
            *maxi = 3, *variant = 1;
        else if (count == 27)
            *maxi = *maxj = *maxk = 3, *variant = 3;
        else if (count == 32)
            *maxi = 4, *variant = 2;
        else if (count == 64)
            *maxi = *maxj = *maxk = 4, *variant = 4;
        break;
    default:
        break;
    }
    // An unlisted count gives maxi 0 and so a variant of -2 in the shapes that derive it from
    // maxi, and a line of one node gives -1. Both are brought back to 0.
    if (*variant < 0)
        *variant = 0;
}

// Indexed by the packet's shape number, so entry 0 is not used. Each name is padded to eight
// characters because buildModel copies it as two four-byte halves.
const char* const kNames[9] = {"", "POINT   ", "BEAM    ", "TRIA    ", "QUAD    ",
                               "TETRA   ", "PYR     ", "WEDGE   ", "HEX     "};

/* the first pass: nodes, elements, frames, components, title and summary */
bool firstPass(vdm_PatLib* p)
{
    // Returns true at packet 99 or the end of the file, and false after an error or an abort.
    // Nothing is put into the mesh here, since packets may come in an order where the totals are
    // not yet known.
    const char* fn = "vdm_PatLib_OpenNEUTRAL";
    State* s = state(p);
    std::vector<double> v;
    int packets = 0;
    for (;;)
    {
        const Header h = readHeader(s);
        // The callback runs at packets 1, 1001, 2001 and so on. An abort it requests is cleared as
        // it is honoured, and it ends the pass without an error code.
        if (packets++ % 1000 == 0 && p->frame.progress)
        {
            snprintf(p->frame.text, sizeof p->frame.text, "pass 1 packet %d", h.it);
            p->frame.progress(p, p->frame.progressdata);
            if (p->frame.abort)
            {
                p->frame.abort = 0;
                return false;
            }
        }
        if (h.it == 99)
            return true;
        /* every count a card gives is held against the cards left */
        if (h.kc < 0 || h.kc > remaining(s))
        {
            fail(p, fn, SYS_ERROR_FORMAT, "Skip");
            return false;
        }
        // The card number at which this packet ends. With the header on card 10 and kc of 2 it is
        // 12. The cases below may leave at any point, because the skip after the switch moves on
        // to this card whatever they have consumed.
        const long long end = s->line + h.kc;
        switch (h.it)
        {
        case 1:
        {
            if (h.kc < 2 || !nextCard(s))
                break;
            Node n = {h.id, {0, 0, 0}, 0, 0};
            for (int k = 0; k < 3; k++)
                n.x[k] = realField(s->card, 1 + 16 * k, 16);
            // One coordinate off the plane z = 0 makes the whole model three-dimensional, and
            // nothing in the pass sets it back to 2.
            if (n.x[2] != 0.0)
                p->dimension = 3;
            if (!nextCard(s))
                break;
            n.csys = intField(s->card, 19, 8);
            int flags[6];
            digitFlags(s->card, 29, 6, flags);
            vut_packBits(6, flags, &n.spc);
            // The first definition of an id wins and later ones are ignored. The index is the size
            // after the push, hence 1-based.
            if (s->nodeindex.count(h.id) == 0)
            {
                s->nodes.push_back(n);
                s->nodeindex[h.id] = (int)s->nodes.size();
            }
            break;
        }
        case 2:
        {
            // The shape number is limited to 1 to 8 here because it indexes the nine-entry tables
            // below and kNames later.
            if (h.kc < 1 || h.iv < 1 || h.iv > 8 || !nextCard(s))
                break;
            // This card carries the node count in columns 1 to 8 and the property number in
            // columns 17 to 24. The node ids follow on cards of ten.
            int nodes = intField(s->card, 1, 8);
            const int pid = intField(s->card, 17, 8);
            /* NODES is held against the cards the header gives */
            if (nodes < 1 || (long long)(nodes + 9) / 10 > h.kc - 1)
                break;
            std::vector<int> ids((size_t)nodes, 0);
            for (int k = 0; k < nodes; k++)
            {
                // When the cards run out the remaining ids stay 0 and the next loop cuts them off.
                if (k % 10 == 0 && !nextCard(s))
                    break;
                ids[(size_t)k] = intField(s->card, 1 + 8 * (k % 10), 8);
            }
            // The first zero id ends the list. A card that announces 8 nodes but fills in only 4
            // is therefore taken as a 4-node element, and orders() chooses by the shortened count.
            for (int k = 0; k < nodes; k++)
                if (ids[(size_t)k] == 0)
                {
                    nodes = k;
                    break;
                }
            static const int shapeOf[9] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
            static const int feat2[9] = {0, 13, 2, 1, 1, 1, 1, 1, 1};
            static const int feat3[9] = {0, 13, 4, 2, 2, 1, 1, 1, 1};
            Elem e;
            e.id = h.id;
            e.iv = h.iv;
            e.shape = shapeOf[h.iv];
            // The choice uses the dimension known so far, so it depends on the nodes read before
            // this element.
            e.feature = p->dimension == 3 ? feat3[h.iv] : feat2[h.iv];
            e.pid = pid;
            int variant = 0;
            orders(e.shape, nodes, &e.maxi, &e.maxj, &e.maxk, &variant);
            int kn = 0;
            vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &kn);
            // The upper bound is the largest element the node order tables handle. An element that
            // fails the test is left out without an error, and its remaining cards are skipped.
            if (kn <= 0 || kn > VDM_CONNORDER_MAXNODE)
                break;
            // The reorder is given kn entries, so the list is padded with zeros when the file has
            // fewer. When the file has more, the list keeps its length but out receives only kn
            // ids.
            ids.resize((size_t)(kn > nodes ? kn : nodes), 0);
            std::vector<int> out((size_t)kn, 0);
            vdm_ConnOrderApply(p->order, kn, e.shape, variant, ids.data(), out.data());
            // The start is noted before the ids are appended. When the element id turns out to be
            // a duplicate, conn is cut back to this point, so the first definition stays and no
            // orphaned ids remain.
            e.first = s->conn.size();
            e.count = kn;
            s->conn.insert(s->conn.end(), out.begin(), out.end());
            if (s->elemindex.count(h.id) == 0)
            {
                s->elems.push_back(e);
                s->elemindex[h.id] = (int)s->elems.size();
            }
            else
                s->conn.resize(e.first);
            break;
        }
        case 5:
        {
            if (h.kc < 4)
                break;
            // The four cards give 20 values. The first three are the origin, the tenth to
            // eighteenth the triad, and the others are not used.
            double c[4][5];
            bool ok = true;
            for (int r = 0; r < 4 && ok; r++)
            {
                ok = nextCard(s);
                for (int k = 0; k < 5; k++)
                    c[r][k] = ok ? realField(s->card, 1 + 16 * k, 16) : 0.0;
            }
            if (!ok)
                break;
            const double o[3] = {c[0][0], c[0][1], c[0][2]};
            const double t[9] = {c[1][4], c[2][0], c[2][1], c[2][2], c[2][3],
                                 c[2][4], c[3][0], c[3][1], c[3][2]};
            /* the writer lays the triad out column by column */
            const double triad[9] = {t[0], t[3], t[6], t[1], t[4], t[7], t[2], t[5], t[8]};
            vis_CoordSys* cs = vis_CoordSysBegin();
            if (!cs)
                break;
            vis_CoordSysDef(cs, h.iv);
            vis_CoordSysSetOriginTriad(cs, o, triad);
            void* old = NULL;
            // A repeated system replaces the earlier one, unlike nodes and elements where the
            // first stays. The old object is ended first, because the table holds only the
            // pointer.
            vsy_HashTableLookup(p->coordsys, h.id, &old);
            if (old)
                vis_CoordSysEnd((vis_CoordSys*)old);
            vsy_HashTableInsert(p->coordsys, h.id, cs);
            break;
        }
        case 21:
        {
            // IV counts the integers that follow, two for each member, and five pairs fit on a
            // card. An IV of 12 gives 6 pairs on 2 cards, besides the name card.
            const int pairs = h.iv / 2;
            if (h.kc < 1 || pairs < 0 || (long long)(pairs + 4) / 5 > h.kc - 1 || !nextCard(s))
                break;
            // Packets with the same id add to one component, and the first name that is not empty
            // is kept.
            Component& c = s->comps[h.id];
            if (c.name.empty())
            {
                std::string name = s->card.substr(0, 64);
                while (!name.empty() && name.back() == ' ')
                    name.pop_back();
                c.name = name;
            }
            for (int k = 0; k < pairs; k++)
            {
                if (k % 5 == 0 && !nextCard(s))
                    break;
                const int type = intField(s->card, 1 + 16 * (k % 5), 8);
                const int id = intField(s->card, 9 + 16 * (k % 5), 8);
                // An id below 1 ends the whole open with an error, while a member of a type not
                // listed below is only passed over.
                if (id < 1)
                {
                    fail(p, fn, SYS_ERROR_FORMAT, "Skip");
                    return false;
                }
                if (type == 5)
                    c.nodes.push_back(id);
                else if (type == 6 || type == 7 || type == 8 || type == 9 || type == 11 ||
                         type == 12)
                    c.elems.push_back(id);
            }
            break;
        }
        case 25:
            if (h.kc >= 1 && nextCard(s))
                snprintf(p->title, sizeof p->title, "%.80s", s->card.c_str());
            break;
        case 26:
            p->counts[0] = h.n[2];
            p->counts[1] = h.n[3];
            p->counts[2] = h.n[4];
            if (h.kc >= 1 && nextCard(s))
            {
                char w[3][257] = {{0}, {0}, {0}};
                // On a blank card sscanf returns a negative count, so the comparison below makes
                // all three words empty. Missing words are set to empty in the same way.
                int n = sscanf(s->card.c_str(), "%256s %256s %256s", w[0], w[1], w[2]);
                for (int k = 0; k < 3; k++)
                    snprintf(p->words[k], sizeof p->words[k], "%.31s", k < n ? w[k] : "");
            }
            break;
        default:
            break;
        }
        /* the packet ends where its header says, whatever was taken of it */
        if (s->line < end && !skipCards(s, end - s->line))
        {
            fail(p, fn, SYS_ERROR_FORMAT, "Skip");
            return false;
        }
    }
}

/* the mesh and the sets from what the first pass staged */
bool buildModel(vdm_PatLib* p)
{
    const char* fn = "vdm_PatLib_OpenNEUTRAL";
    State* s = state(p);
    // Both are required: a file with nodes but no elements is refused as well.
    if (s->nodes.empty() || s->elems.empty())
    {
        fail(p, fn, SYS_ERROR_OPERATION, "No nodes or elements defined");
        return false;
    }
    p->own = vis_ConnectBegin();
    p->gridfun = vis_GridFunBegin();
    if (!p->own || !p->gridfun)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return false;
    }
    // Bit 0x10 of the convention is the one defineDatasets and vdm_PatLibReadDataset also take as
    // their double precision flag, so the three places have to agree.
    if (p->frame.convention & 0x10)
        vis_ConnectPre(p->own, 4);
    vis_ConnectDef(p->own, (int)s->nodes.size(), (int)s->elems.size());
    vis_ConnectGridFun(p->own, p->gridfun);
    vis_IdTranDef(p->nodeids, (int)s->nodes.size());
    vis_IdTranDef(p->elemids, (int)s->elems.size());
    for (size_t i = 0; i < s->nodes.size(); i++)
    {
        // The index matches the value stored in nodeindex, because both count the staged nodes
        // from 1.
        const int ix = (int)i + 1;
        const Node& n = s->nodes[i];
        vis_ConnectSetCoordsdv(p->own, ix, n.x);
        // Association 10 keeps the file's id. openResult reads it back to match the ids of an
        // appended result file with mesh indexes.
        vis_ConnectSetNodeAssoc(p->own, 10, ix, n.id);
        if (n.csys)
            vis_ConnectSetNodeAssoc(p->own, 4, ix, n.csys);
        if (n.spc)
            vis_ConnectSetNodeAssoc(p->own, 7, ix, n.spc);
        vis_IdTranSetId(p->nodeids, ix, n.id);
    }
    // All element ids are set before any connectivity is checked, because the report of an
    // undefined node below is given this table.
    for (size_t i = 0; i < s->elems.size(); i++)
        vis_IdTranSetId(p->elemids, (int)i + 1, s->elems[i].id);
    std::vector<int> ix;
    for (size_t i = 0; i < s->elems.size(); i++)
    {
        const int e = (int)i + 1;
        const Elem& el = s->elems[i];
        ix.assign(s->conn.begin() + (long)el.first, s->conn.begin() + (long)(el.first + (size_t)el.count));
        // The loop variable is a reference, so each file id in ix is overwritten with its mesh
        // index. ix is a copy, and State::conn keeps the ids, which readElemHeat looks up later.
        for (int& id : ix)
        {
            auto it = s->nodeindex.find(id);
            // A node that was never defined ends the open, since the element would have no valid
            // index to refer to.
            if (it == s->nodeindex.end())
            {
                p->frame.ierr = vdm_ReportUndefConnect(p->elemids, e, id, fn);
                return false;
            }
            id = it->second;
        }
        vis_ConnectSetTopology(p->own, e, el.shape, el.maxi, el.maxj, el.maxk);
        vis_ConnectSetElemNode(p->own, e, ix.data());
        vis_ConnectSetElemAssoc(p->own, 10, e, el.id);
        // The sign decides where the number goes. A pid of 7 is stored under 2 and a pid of -7 as
        // 7 under 1, while association 3 gets 7 in both cases. A pid of 0 takes the second branch.
        if (el.pid > 0)
            vis_ConnectSetElemAssoc(p->own, 2, e, el.pid);
        else
            vis_ConnectSetElemAssoc(p->own, 1, e, -el.pid);
        vis_ConnectSetElemAssoc(p->own, 3, e, el.pid < 0 ? -el.pid : el.pid);
        vis_ConnectSetElemAssoc(p->own, 0, e, el.feature);
        vis_ConnectSetElemAssoc(p->own, 8, e, el.iv);
        // The eight characters of the name travel as two integers, copied bytewise so that no
        // character pointer has to be read as an int.
        int a = 0, b = 0;
        memcpy(&a, kNames[el.iv], 4);
        memcpy(&b, kNames[el.iv] + 4, 4);
        vis_ConnectSetElemAssoc(p->own, 31, e, a);
        vis_ConnectSetElemAssoc(p->own, 32, e, b);
    }
    p->frame.numnode = (int)s->nodes.size();
    p->frame.numelem = (int)s->elems.size();
    for (auto& kv : s->comps)
    {
        const Component& c = kv.second;
        // Node members and element members become separate sets, in separate tables but under the
        // same component id. A component that has only one sort gives only one set.
        for (int k = 0; k < 2; k++)
        {
            const std::vector<int>& ids = k == 0 ? c.nodes : c.elems;
            if (ids.empty())
                continue;
            const std::unordered_map<int, int>& index = k == 0 ? s->nodeindex : s->elemindex;
            vis_IdTran* t = vis_IdTranBegin();
            if (!t)
                continue;
            for (int id : ids)
            {
                // Sets hold mesh indexes. Members whose id is not in the model are left out
                // without an error.
                auto it = index.find(id);
                if (it != index.end())
                    vis_IdTranAddId(t, it->second);
            }
            vis_IdTranSetName(t, c.name.c_str());
            // The table keeps the set from here on, and clearModel ends it.
            vsy_HashTableInsert(k == 0 ? p->nodesets : p->elemsets, kv.first, t);
        }
    }
    return true;
}

/* The position in the element's node list of corner k (from 0). */
int cornerPosition(const Elem& e, int k)
{
    int corners = 0;
    vis_ShapeCornerNum(e.shape, 0, &corners);
    // Gives -1 for anything that is not a corner of this shape, which callers test before they
    // index. The limit of 8 matches the local array.
    if (k < 0 || k >= corners || corners > 8)
        return -1;
    int ix[8];
    vis_ElemCornerNodes(e.shape, e.maxi, e.maxj, e.maxk, ix);
    return ix[k];
}

/* The face (faces true) or edge, from 1, whose corners are exactly the
   flagged ones among the element's corners (flags by corner number); 0
   when none is, and always for pyramids. */
int flaggedSide(const Elem& e, bool faces, const int flags[8])
{
    if (e.shape < SYS_SHAPE_LINE || e.shape > SYS_SHAPE_HEXAHEDRON || e.shape == SYS_SHAPE_PYRAMID)
        return 0;
    int corners = 0, nside = 0;
    vis_ShapeCornerNum(e.shape, 0, &corners);
    if (faces)
        vis_ShapeFaceNum(e.shape, 0, &nside);
    else
        vis_ShapeEdgeNum(e.shape, 0, &nside);
    for (int side = 1; side <= nside; side++)
    {
        // n starts at 2 because an edge has two corners and vis_ElemEdgeCorners hands back no
        // count. For faces the call overwrites it.
        int want[8] = {0, 0, 0, 0, 0, 0, 0, 0}, n = 2, ix[4] = {0, 0, 0, 0};
        /* linear positions are the corner numbers */
        if (faces)
            vis_ElemFaceCorners(e.shape, 2, 0, 0, side - 1, &n, ix);
        else
            vis_ElemEdgeCorners(e.shape, 2, 0, 0, side - 1, ix);
        for (int k = 0; k < n && k < 4; k++)
            if (ix[k] >= 0 && ix[k] < 8)
                want[ix[k]] = 1;
        bool same = true;
        // The match must be exact in both directions: three flagged corners do not select a
        // four-cornered face. Flags beyond the shape's corner count are not looked at.
        for (int k = 0; k < corners && k < 8 && same; k++)
            same = (flags[k] != 0) == (want[k] != 0);
        if (same)
            return side;
    }
    return 0;
}

/* Values at the nodes of a face or edge (from 1; ncomp a node, in the
   side's own node order) from values at the element's corners (ncomp
   each, by corner number), the other nodes interpolated; the number of
   side nodes, 0 when the side holds more than 16. */
int sideValues(const Elem& e, bool faces, int side, int ncomp, const double* corner,
               double* out)
{
    // pos holds the positions of the side's nodes in the element, act the positions of its corners
    // at the real order, and lin the corner numbers taken from the linear element. act and lin run
    // in step, which links a position to its corner value.
    int n = 0, pos[16], lin[4] = {0, 0, 0, 0}, act[4] = {0, 0, 0, 0}, nc = 0;
    if (!faces)
    {
        vis_ElemEdgeNodeNum(e.shape, e.maxi, e.maxj, e.maxk, side - 1, &n);
        // Sides with more than 16 nodes are refused because pos and the callers' output arrays are
        // sized for 16.
        if (n < 2 || n > 16)
            return 0;
        vis_ElemEdgeCorners(e.shape, 2, 0, 0, side - 1, lin);
        /* an edge runs from its first corner to its second in equal steps */
        for (int j = 0; j < n; j++)
            for (int c = 0; c < ncomp; c++)
            {
                // With three nodes on the edge and corner values 10 and 20, the nodes get 10, 15
                // and 20.
                const double v0 = corner[lin[0] * ncomp + c], v1 = corner[lin[1] * ncomp + c];
                out[j * ncomp + c] = v0 + (v1 - v0) * j / (n - 1);
            }
        return n;
    }
    int fshape = 0, fmaxi = 0, fmaxj = 0;
    vis_ElemFaceTopology(e.shape, e.maxi, e.maxj, e.maxk, side - 1, &fshape, &fmaxi, &fmaxj);
    // The count is checked before vis_ElemFaceNodes fills pos, which has only 16 places.
    vis_ElemNodeNum(fshape, fmaxi, fmaxj, 0, &n);
    if (n < 1 || n > 16)
        return 0;
    vis_ElemFaceNodes(e.shape, e.maxi, e.maxj, e.maxk, side - 1, &n, pos);
    vis_ElemFaceCorners(e.shape, 2, 0, 0, side - 1, &nc, lin);
    vis_ElemFaceCorners(e.shape, e.maxi, e.maxj, e.maxk, side - 1, &nc, act);
    for (int j = 0; j < n * ncomp; j++)
        out[j] = 0.0;
    // Only nodes that sit at a corner get a value here. The others stay 0 until
    // vis_ElemInterpMidside fills them from the corners, so that call has to come after this loop.
    for (int j = 0; j < n; j++)
        for (int c = 0; c < nc && c < 4; c++)
            if (pos[j] == act[c] && lin[c] >= 0 && lin[c] < 8)
                for (int k = 0; k < ncomp; k++)
                    out[j * ncomp + k] = corner[lin[c] * ncomp + k];
    vis_ElemInterpMidside(fshape, fmaxi, fmaxj, 0, ncomp, out);
    return n;
}

bool planarShape(int shape)
{
    return shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL;
}

/* Packet 6: pressures on a face or edge, constant or by corner node. */
void readDistLoad(vdm_PatLib* p, State* s, const Header& h, const Elem& e, int index)
{
    if (!nextCard(s))
        return;
    int face[1], elemconst[1], pernode[1], comps[6], nodes[8];
    // Column 1 chooses face or edge, column 2 says that one constant group is present, column 3
    // that a group per node is present, columns 4 to 9 flag the components and columns 10 to 17
    // the corners.
    digitFlags(s->card, 1, 1, face);
    digitFlags(s->card, 2, 1, elemconst);
    digitFlags(s->card, 3, 1, pernode);
    digitFlags(s->card, 4, 6, comps);
    digitFlags(s->card, 10, 8, nodes);
    int ncomp = 0, nnode = 0;
    for (int c : comps)
        ncomp += c;
    for (int n : nodes)
        nnode += n;
    // The constant group comes first, followed by one group per flagged corner, each with the
    // flagged components only. One component with a constant and four corner values gives (4 * 1 +
    // 1) * 1 = 5 values on one card.
    const int count = (nnode * pernode[0] + elemconst[0]) * ncomp;
    std::vector<double> v;
    if ((count + 4) / 5 > h.kc - 1 || !readValues(s, count, v))
        return;
    const int dim = vis_ShapeDimension(e.shape);
    // A face load needs a surface or solid element and an edge load a line or surface element.
    // Other combinations are dropped.
    if (face[0] ? (dim != 2 && dim != 3) : (dim != 1 && dim != 2))
        return;
    const int side = flaggedSide(e, face[0] != 0, nodes);
    if (!side)
        return;
    vis_LCase* lc = NULL;
    vdm_LCaseHashGet(p->lcase, p->gridfun, h.iv, &lc);
    if (!lc)
        return;
    /* component c (1-6) of the group of flagged components from slot base */
    auto valueOf = [&](size_t base, int c) {
        // Components that are not flagged take no room in the file, so the slot is found by
        // counting the flagged ones before c. With components 2 and 3 flagged, component 3 is at
        // base + 1. Callers must first check that c itself is flagged.
        size_t j = base;
        for (int k = 0; k < c - 1; k++)
            j += (size_t)comps[k];
        return v[j];
    };
    double out[16];
    if (elemconst[0])
    {
        // The entry gives the component that acts along the side's normal, and its sign the
        // direction. Side 4 of a hexahedron has -2, so the pressure is minus component 2. Shapes
        // without a table entry keep 0 and store no constant load.
        static const int hexFace[6] = {3, -3, 2, -2, 1, -1};
        static const int quadEdge[4] = {2, -1, -2, 1};
        int which = 0;
        if (face[0] && planarShape(e.shape))
            which = 3;
        else if (face[0] && e.shape == SYS_SHAPE_HEXAHEDRON)
            which = hexFace[side - 1];
        else if (!face[0] && e.shape == SYS_SHAPE_QUADRILATERAL)
            which = quadEdge[side - 1];
        const int c = which < 0 ? -which : which;
        if (c && comps[c - 1])
        {
            const double pressure = which < 0 ? -valueOf(0, c) : valueOf(0, c);
            // One value is needed for each node of the side, so all 16 places are filled and the
            // number of nodes need not be worked out.
            for (double& x : out)
                x = pressure;
            vis_LCaseSetDistdv(lc, face[0] ? 3 : 2, index, side, 2, out);
        }
    }
    if (pernode[0] && face[0])
    {
        const int c = planarShape(e.shape) ? 3 : 1;
        if (!comps[c - 1])
            return;
        double corner[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        // Skips the constant group when there is one. Each flagged corner then advances base by a
        // whole group, so the values go to the corners in ascending corner order.
        size_t base = (size_t)(elemconst[0] ? ncomp : 0);
        for (int k = 0; k < 8; k++)
            if (nodes[k])
            {
                corner[k] = valueOf(base, c);
                base += (size_t)ncomp;
            }
        if (sideValues(e, true, side, 1, corner, out))
            vis_LCaseSetDistdv(lc, 3, index, side, 2, out);
    }
}

/* Packets 16 (heat on an element: N3 0 node heat, 2 face or edge flux, 3
   generation) and 17 (convection on a face or edge). */
void readElemHeat(vdm_PatLib* p, State* s, const Header& h, const Elem& e, int index)
{
    if (!nextCard(s))
        return;
    // Set as soon as the packet's first card is read, so a heat packet marks the analysis even
    // when its values are dropped below.
    p->analysis = 2;
    int pernode[1], nodes[8];
    digitFlags(s->card, 1, 1, pernode);
    digitFlags(s->card, 3, 8, nodes);
    int nnode = 0;
    for (int n : nodes)
        nnode += n;
    std::vector<double> v;
    // Without the per-node flag the packet has a single value, and the loop below gives it to each
    // flagged corner.
    const int count = pernode[0] ? nnode : 1;
    if ((count + 4) / 5 > h.kc - 1 || !readValues(s, count, v))
        return;
    double corner[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0, j = 0; k < 8; k++)
        if (nodes[k])
            corner[k] = pernode[0] ? v[(size_t)j++] : v[0];
    // Convection has a mode of its own, chosen so that it does not meet the N3 values. An N3 other
    // than 0, 2 or 3 stores nothing.
    const int mode = h.it == 17 ? 17 : h.n[2];
    if (mode != 0 && mode != 2 && mode != 3 && mode != 17)
        return;
    /* load cases come with the own grid functions, as distributed loads need */
    vis_LCase* lc = NULL;
    vdm_LCaseHashGet(p->lcase, p->gridfun, h.iv, &lc);
    if (!lc)
        return;
    if (mode == 0)
    {
        for (int k = 0; k < 8; k++)
        {
            const int at = nodes[k] ? cornerPosition(e, k) : -1;
            if (at < 0 || at >= e.count)
                continue;
            // conn still holds file ids at this point, so the corner's id has to go through
            // nodeindex to reach the mesh index.
            auto it = s->nodeindex.find(s->conn[e.first + (size_t)at]);
            if (it != s->nodeindex.end())
                vis_LCaseSetConcdv(lc, it->second, 3, &corner[k]);
        }
        return;
    }
    if (mode == 3)
    {
        int n = 0;
        vis_ElemNodeNum(e.shape, e.maxi, e.maxj, e.maxk, &n);
        // The limit is the size of the local array, and 64 is also the largest hexahedron that
        // orders() accepts.
        if (n < 1 || n > 64)
            return;
        double all[64];
        for (double& x : all)
            x = 0.0;
        // Corners that are not flagged enter as 0, and the nodes between corners are then
        // interpolated from what is set here.
        for (int k = 0; k < 8; k++)
        {
            const int at = cornerPosition(e, k);
            if (at >= 0 && at < n)
                all[at] = corner[k];
        }
        vis_ElemInterpMidside(e.shape, e.maxi, e.maxj, e.maxk, 1, all);
        vis_LCaseSetElemdv(lc, index, 2, all);
        return;
    }
    // On a solid the flux acts on a face, on any other element on an edge. The same choice gives
    // the load type 3 or 2 in the calls below.
    const bool face = vis_ShapeDimension(e.shape) == 3;
    const int side = flaggedSide(e, face, nodes);
    if (!side)
        return;
    // Room for 16 nodes with two values each, as the convection case needs.
    double out[16 * 2];
    if (mode == 2)
    {
        if (sideValues(e, face, side, 1, corner, out))
            vis_LCaseSetDistdv(lc, face ? 3 : 2, index, side, 5, out);
        return;
    }
    // Convection stores two values a node. The card supplies only the second, and the first stays
    // 0 through the interpolation.
    double pairs[16] = {0};
    for (int k = 0; k < 8; k++)
        pairs[2 * k + 1] = corner[k];
    if (sideValues(e, face, side, 2, pairs, out))
        vis_LCaseSetDistdv(lc, face ? 3 : 2, index, side, 6, out);
}

/* the second pass: the cases */
bool secondPass(vdm_PatLib* p)
{
    State* s = state(p);
    // The pass starts again from the top, and the card counter must go back with the file or
    // remaining() would refuse the first packet. It runs after the first pass because loads and
    // restraints may precede the nodes and elements they name.
    rewind(s->file);
    s->line = 0;
    std::vector<double> v;
    int packets = 0;
    for (;;)
    {
        const Header h = readHeader(s);
        if (packets++ % 1000 == 0 && p->frame.progress)
        {
            snprintf(p->frame.text, sizeof p->frame.text, "pass 2 packet %d", h.it);
            p->frame.progress(p, p->frame.progressdata);
            if (p->frame.abort)
            {
                p->frame.abort = 0;
                return false;
            }
        }
        if (h.it == 99)
            return true;
        if (h.kc < 0 || h.kc > remaining(s))
            return true; /* the first pass read this far; nothing more to take */
        const long long end = s->line + h.kc;
        // Gives 0 for an id the first pass did not store. Since indexes start at 1, callers can
        // test the result directly.
        auto node = [&](int id) {
            auto it = s->nodeindex.find(id);
            return it == s->nodeindex.end() ? 0 : it->second;
        };
        switch (h.it)
        {
        case 3:
        {
            /* materials: isotropic (IV 1, 2), anisotropic (3) and two more
               kinds (6, 7); other kinds are skipped */
            const int type = (h.iv == 1 || h.iv == 2) ? 0 : h.iv == 3 ? 2 : (h.iv == 6 || h.iv == 7) ? 3 : -1;
            if (type < 0 || h.kc < 7)
                break;
            // The 35 values are kept as seven rows of five. The vectors a, b and c below are the
            // 27th to 35th of them, so all seven cards must be there before anything is stored.
            double card[7][5] = {{0}};
            bool ok = true;
            for (int r = 0; r < 7 && ok; r++)
            {
                ok = nextCard(s);
                for (int k = 0; k < 5 && ok; k++)
                    card[r][k] = realField(s->card, 1 + 16 * k, 16);
            }
            if (!ok)
                break;
            vis_MProp* mp = vis_MPropBegin();
            if (!mp)
                break;
            vis_MPropDef(mp, type);
            vis_MPropSetId(mp, h.id);
            vis_MPropSetValued(mp, 6, card[0][0]);
            vis_MPropSetValued(mp, 0, card[0][1]);
            const double a[3] = {card[5][1], card[5][2], card[5][3]};
            const double b[3] = {card[5][4], card[6][0], card[6][1]};
            const double c[3] = {card[6][2], card[6][3], card[6][4]};
            // An isotropic material takes just the first entry of a and of b, an anisotropic one
            // takes all three vectors. Materials of type 3 keep only the two values set above.
            if (type == 0)
            {
                vis_MPropSetValued(mp, 1, a[0]);
                vis_MPropSetValued(mp, 2, b[0]);
            }
            else if (type == 2)
            {
                vis_MPropSetValuedv(mp, 7, a);
                vis_MPropSetValuedv(mp, 8, b);
                vis_MPropSetValuedv(mp, 9, c);
            }
            void* old = NULL;
            // As with coordinate systems, a later packet with the same id replaces the earlier
            // one, which is ended here because the table only drops the pointer.
            vsy_HashTableLookup(p->mprop, h.id, &old);
            if (old)
                vis_MPropEnd((vis_MProp*)old);
            vsy_HashTableInsert(p->mprop, h.id, mp);
            break;
        }
        case 4:
        {
            const int n1 = h.n[0];
            // The class depends on N1 and, unless N1 is 5, 7 or 8, on the dimension. That is final
            // here because the whole file was read once before. N1 of 4 gives class 2 in a 3D
            // model and 1 in a 2D one.
            int cls;
            if (n1 == 5 || n1 == 7 || n1 == 8)
                cls = 1;
            else if (n1 == 3 || n1 == 4)
                cls = p->dimension == 3 ? 2 : 1;
            else
                cls = p->dimension == 3 ? 4 : 2;
            vis_EProp* ep = vis_EPropBegin();
            if (!ep)
                break;
            vis_EPropDef(ep, cls);
            vis_EPropSetId(ep, h.id);
            vis_EPropSetValuei(ep, 0, h.iv);
            void* old = NULL;
            vsy_HashTableLookup(p->eprop, h.id, &old);
            if (old)
                vis_EPropEnd((vis_EProp*)old);
            vsy_HashTableInsert(p->eprop, h.id, ep);
            break;
        }
        case 7:
        case 8:
        {
            // A load or restraint on an unknown node is skipped without an error.
            const int n = node(h.id);
            if (!n || h.kc < 1 || !nextCard(s))
                break;
            int flags[6];
            digitFlags(s->card, 9, 6, flags);
            int k = 0;
            for (int f : flags)
                k += f;
            if ((long long)(k + 4) / 5 > h.kc - 1 || !readValues(s, k, v))
                break;
            double comp[6] = {0, 0, 0, 0, 0, 0};
            // The file holds values only for the flagged components, so they are spread out again:
            // flags 1 0 1 0 0 0 with values 5 and 7 become 5, 0, 7, 0, 0, 0.
            for (int c = 0, j = 0; c < 6; c++)
                if (flags[c])
                    comp[c] = v[(size_t)j++];
            if (h.it == 7)
            {
                vis_LCase* lc = NULL;
                vdm_LCaseHashGet(p->lcase, p->gridfun, h.iv, &lc);
                if (!lc)
                    break;
                // The first three components and the last three go in as separate vectors of types
                // 1 and 2, and a group without any flag is not added.
                if (flags[0] || flags[1] || flags[2])
                    vis_LCaseAddConcdv(lc, n, 1, comp);
                if (flags[3] || flags[4] || flags[5])
                    vis_LCaseAddConcdv(lc, n, 2, comp + 3);
            }
            else
            {
                vis_RCase* rc = NULL;
                vdm_RCaseHashGet(p->rcase, h.iv, &rc);
                if (!rc)
                    break;
                // Each flagged component is set on its own, numbered from 1, so a component held
                // at 0 is still recorded while one that is not flagged stays free.
                for (int c = 0; c < 6; c++)
                    if (flags[c])
                        vis_RCaseSetSPCdv(rc, n, c + 1, 2, &comp[c], 0);
            }
            break;
        }
        case 10:
        case 15:
        {
            /* N1 0: the packet holds nothing to store */
            const int n = node(h.id);
            if (h.n[0] == 0 || !n || h.kc < 1 || !nextCard(s))
                break;
            const double value = realField(s->card, 1, 16);
            // Packet 15 stores heat and marks the thermal analysis. Packet 10 stores a
            // temperature, either as an initial condition when N2 is -1 or in the load case
            // otherwise.
            if (h.it == 15)
            {
                p->analysis = 2;
                vis_LCase* lc = NULL;
                vdm_LCaseHashGet(p->lcase, p->gridfun, h.iv, &lc);
                if (lc)
                    vis_LCaseSetConcdv(lc, n, 3, &value);
            }
            else if (h.n[1] == -1)
            {
                void* ic = NULL;
                // The initial case is created on first use and then shared by the packets with the
                // same IV. It is put into the table at once, so clearModel will end it.
                vsy_HashTableLookup(p->icase, h.iv, &ic);
                if (!ic)
                {
                    ic = vis_ICaseBegin();
                    if (!ic)
                        break;
                    vis_ICaseSetId((vis_ICase*)ic, h.iv);
                    vsy_HashTableInsert(p->icase, h.iv, ic);
                }
                const int tag = 7;
                vis_ICaseSetSPVdv((vis_ICase*)ic, n, 1, 1, &tag, &value);
            }
            else
            {
                vis_LCase* lc = NULL;
                vdm_LCaseHashGet(p->lcase, p->gridfun, h.iv, &lc);
                if (lc)
                    vis_LCaseSetConcdv(lc, n, 4, &value);
            }
            break;
        }
        case 6:
        case 16:
        case 17:
        {
            /* N1 0 on a heat packet: nothing to store */
            auto it = s->elemindex.find(h.id);
            if (it == s->elemindex.end() || h.kc < 1 || (h.it != 6 && h.n[0] == 0))
                break;
            // elemindex counts from 1 and the staged vector from 0.
            const Elem& e = s->elems[(size_t)it->second - 1];
            if (h.it == 6)
                readDistLoad(p, s, h, e, it->second);
            else
                readElemHeat(p, s, h, e, it->second);
            break;
        }
        case 14:
        {
            const int terms = h.n[0];
            // Two cards come before the terms, of which only the second is used, and each further
            // card holds two terms. Five terms therefore need 3 cards after the first two.
            if (terms < 0 || h.kc < 2 || (long long)(terms + 1) / 2 > h.kc - 2 || !nextCard(s) ||
                !nextCard(s))
                break;
            std::vector<int> ix, ig;
            std::vector<double> c;
            const int dep = node(intField(s->card, 1, 8));
            int dof = intField(s->card, 9, 8);
            if (dof > 6)
                dof = 1;
            const double rhs = realField(s->card, 17, 16);
            bool ok = dep != 0;
            // The dependent node becomes the first term with coefficient 1. The other terms are
            // negated as they are read, which brings them to the same side of the equation: a file
            // value of 0.5 is stored as -0.5.
            ix.push_back(dep);
            ig.push_back(dof);
            c.push_back(1.0);
            for (int k = 0; k < terms && ok; k++)
            {
                if (k % 2 == 0 && !nextCard(s))
                {
                    ok = false;
                    break;
                }
                const int at = 1 + 32 * (k % 2);
                const int n = node(intField(s->card, at, 8));
                const int d = intField(s->card, at + 8, 8);
                const double coef = -realField(s->card, at + 16, 16);
                // One unknown node discards the whole equation, because the remaining terms would
                // state a different constraint.
                if (!n)
                {
                    ok = false;
                    break;
                }
                // Component 99 stands for all six, so the term is written out six times with the
                // same coefficient. Any other number runs the loop once.
                for (int t = d == 99 ? 1 : d; t <= (d == 99 ? 6 : d); t++)
                {
                    ix.push_back(n);
                    ig.push_back(t);
                    c.push_back(coef);
                }
            }
            if (!ok)
                break;
            void* mc = NULL;
            vsy_HashTableLookup(p->mcase, h.iv, &mc);
            if (!mc)
            {
                mc = vis_MCaseBegin();
                if (!mc)
                    break;
                vis_MCaseSetId((vis_MCase*)mc, h.iv);
                vsy_HashTableInsert(p->mcase, h.iv, mc);
            }
            // The new equation goes one past the highest number in use. Its length is taken from
            // ix, since the expansion of 99 can make it longer than the count on the card.
            int maxmpc = 0, maxterms = 0, maxrhs = 0;
            vis_MCaseMax((vis_MCase*)mc, &maxmpc, &maxterms, &maxrhs);
            vis_MCaseSetMPCdv((vis_MCase*)mc, maxmpc + 1, (int)ix.size(), ix.data(), ig.data(),
                              c.data(), rhs);
            break;
        }
        default:
            break;
        }
        if (s->line < end && !skipCards(s, end - s->line))
            return true;
    }
}

// Ends the objects of a table and empties it, but keeps the table for the next open. The walk
// stops at the first null value, so null must not be inserted in these tables.
template <typename T> void endAll(vsy_HashTable* t, void (*end)(T*))
{
    if (!t)
        return;
    vsy_HashTableInitIter(t);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(t, &key, &v);
        if (!v)
            break;
        end((T*)v);
    }
    vsy_HashTableClear(t);
}

// Brings the reader back to an empty model without giving up its tables, so it serves open and
// close alike. Tables that failed to be created are passed over by endAll.
void clearModel(vdm_PatLib* p)
{
    endAll<vis_IdTran>(p->nodesets, vis_IdTranEnd);
    endAll<vis_IdTran>(p->elemsets, vis_IdTranEnd);
    endAll<vis_CoordSys>(p->coordsys, vis_CoordSysEnd);
    endAll<vis_LCase>(p->lcase, vis_LCaseEnd);
    endAll<vis_RCase>(p->rcase, vis_RCaseEnd);
    endAll<vis_ICase>(p->icase, vis_ICaseEnd);
    endAll<vis_MCase>(p->mcase, vis_MCaseEnd);
    endAll<vis_MProp>(p->mprop, vis_MPropEnd);
    endAll<vis_EProp>(p->eprop, vis_EPropEnd);
    // The mesh is ended only when neither mode2 nor a connect object is set in the frame.
    // Otherwise only the pointer is dropped.
    if (p->own && !p->frame.mode2 && !p->frame.connect)
        vis_ConnectEnd(p->own);
    p->own = NULL;
    // Append sets this to the same mesh, so it must not outlive the pointer above.
    p->frame.inuse = NULL;
    if (p->gridfun)
        vis_GridFunEnd(p->gridfun);
    p->gridfun = NULL;
    if (p->gprop)
        vis_GPropEnd(p->gprop);
    p->gprop = NULL;
    State* s = state(p);
    if (s)
    {
        if (s->file)
            fclose(s->file);
        delete s;
    }
    // impl is never left null here, so code that runs after a close can still call state().
    // vdm_PatLibTerm has to delete this last State itself.
    p->impl = new State();
    p->frame.numnode = p->frame.numelem = 0;
}

// Runs after both passes, since it asks the tables what they hold. Optional datasets are left out
// when their table is empty, so a dataset's number varies from file to file and its kind has to be
// asked for.
void defineDatasets(vdm_PatLib* p)
{
    vdm_Library* lib = p->frame.library;
    const int dbl = (p->frame.convention & 0x10) != 0;
    int count = 0;
    vsy_HashTableCount(p->coordsys, &count);
    if (count)
        vdm_LibraryDefCoordSys(p->coordsys, lib, dbl);
    vdm_LibraryDefConnect(p->own, lib, dbl ? 17 : 1, 1025);
    vsy_HashTableCount(p->elemsets, &count);
    if (count)
        vdm_LibraryDefSets(p->elemsets, lib, 1019);
    vsy_HashTableCount(p->nodesets, &count);
    if (count)
        vdm_LibraryDefSets(p->nodesets, lib, 1021);
    vdm_LibraryDefGProp(p->gprop, lib);
    vsy_HashTableCount(p->mprop, &count);
    if (count)
        vdm_LibraryDefMProp(lib, p->mprop);
    vsy_HashTableCount(p->eprop, &count);
    if (count)
        vdm_LibraryDefEProp(lib, p->eprop);
    // Copies the keys out first, so the loops below do not depend on an iteration of the table
    // while datasets are being defined from it.
    auto keys = [](vsy_HashTable* h) {
        std::vector<int> out;
        int n = 0;
        vsy_HashTableCount(h, &n);
        out.resize((size_t)n);
        if (n)
            vsy_HashTableAllKeys(h, out.data());
        return out;
    };
    for (int id : keys(p->rcase))
        vdm_LibraryDefRCase(lib, p->rcase, id, p->frame.numnode);
    for (int id : keys(p->lcase))
        vdm_LibraryDefLCase(lib, p->lcase, id, 6, p->frame.numnode, p->frame.numelem);
    for (int id : keys(p->icase))
        vdm_LibraryDefICase(lib, p->icase, id, p->frame.numnode);
    for (int id : keys(p->mcase))
        vdm_LibraryDefMCase(lib, p->mcase, id);
    // This number is the upper limit vdm_PatLibReadDataset checks an index against.
    vdm_LibraryNumDataset(lib, &p->frame.numdataset);
}

/* the header of a result file and its one dataset */
void openResult(vdm_PatLib* p)
{
    State* s = state(p);
    // Result type 3 is the elemental one. Types 1 and 2 both read as nodal.
    const bool nodal = p->restype != 3;
    const char* fn = nodal ? "vdm_PatLib_OpenNODAL" : "vdm_PatLib_OpenELEMENTAL";
    // A result file has ids but no mesh, so it can be opened only where a mesh is supplied through
    // the frame.
    vis_Connect* c = p->frame.connect;
    if (!c)
    {
        fail(p, fn, SYS_ERROR_FORMAT, nodal ? "Nodal not appended" : "Elemental not appended");
        return;
    }
    int nent = 0;
    vis_ConnectNumber(c, nodal ? 1 : 4, &nent);
    s->nodeindex.clear();
    for (int i = 1; i <= nent; i++)
    {
        int id = 0;
        if (nodal)
            vis_ConnectNodeAssoc(c, 10, 1, &i, &id);
        else
            vis_ConnectElemAssoc(c, 10, 1, &i, &id);
        // An entity without an id answers to its own index: if node 5 has id 0, the file's record
        // 5 is matched to it.
        s->nodeindex[id != 0 ? id : i] = i;
    }
    std::string title;
    bool ok = nextCard(s);
    if (ok)
        snprintf(p->title, sizeof p->title, "%.80s", s->card.c_str());
    ok = ok && nextCard(s);
    int nnodes = 0, maxnod = 0, ndmax = 0, nwidth = 0;
    if (ok && nodal)
    {
        nnodes = intField(s->card, 1, 9);
        maxnod = intField(s->card, 10, 9);
        ndmax = intField(s->card, 34, 9);
        nwidth = intField(s->card, 43, 9);
        // The header is tried with the wide columns first. A width outside 1 to 200 shows that the
        // layout does not fit, and the same card is read again with the narrow columns.
        if (nwidth < 1 || nwidth > 200)
        {
            nnodes = intField(s->card, 1, 5);
            maxnod = intField(s->card, 6, 5);
            ndmax = intField(s->card, 26, 6);
            nwidth = intField(s->card, 32, 6);
        }
    }
    else if (ok)
        nwidth = intField(s->card, 1, 5);
    if (!ok || nwidth < 1 || nwidth > 200 || (nodal && (nnodes < 1 || maxnod < 1 || ndmax < 1)))
    {
        fail(p, fn, SYS_ERROR_FORMAT, "Initial file check");
        return;
    }
    // A file with more records than the mesh has nodes is refused. Fewer are accepted, and
    // readResult marks the nodes that are left out.
    if (nodal && nent < nnodes)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "Incompatible model");
        return;
    }
    for (int k = 0; k < 2; k++)
        if (nextCard(s))
            snprintf(p->subtitle[k], sizeof p->subtitle[k], "%.80s", s->card.c_str());
    p->nnodes = nnodes;
    p->nwidth = nwidth;
    // The dataset is as wide as the requested columns or the file, whichever is less. With 6
    // columns asked for and 3 in the file, only the first 3 entries of cols are used.
    p->usedcols = p->ncols < nwidth ? p->ncols : nwidth;
    // The records start here. The file stays open, and readResult returns to this position each
    // time the dataset is read.
    p->recpos = (long long)ftell(s->file);
    if (nodal)
        p->frame.numnode = nent;
    else
        p->frame.numelem = nent;
    int first[2] = {p->frame.first[0], p->frame.first[1]};
    int ids[2] = {1, 0};
    const int offset[2] = {p->frame.params[1], p->frame.params[2]};
    vdm_IdRangeCombine(p->frame.params[0], offset, first, ids);
    p->frame.first[0] = first[0];
    p->frame.first[1] = first[1];
    vdm_Dataset* d = NULL;
    if (nodal)
        vdm_DatasetDefNodeData(p->resprefix, 0, NULL, NULL, 0, 0, 0, 0, p->usedcols, nent, ids[0],
                               ids[1], 0, &d);
    else
    {
        const int extra[1] = {p->resextra};
        const int nq = (p->resextra != 0 && p->resextra != -4) ? 1 : 0;
        vdm_DatasetDefElemData(p->resprefix, nq, extra, NULL, 0, 0, 0, 0, 0, p->usedcols, nent,
                               ids[0], ids[1], 0, &d);
    }
    if (!d)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_DatasetSetKind(d, p->resprefix);
    vdm_DatasetSetDataSource(d, p->base);
    vdm_LibraryAppendDataset(p->frame.library, d);
    vdm_LibraryNumDataset(p->frame.library, &p->frame.numdataset);
    snprintf(p->frame.text, sizeof p->frame.text, nodal ? "node file %s" : "element file %s",
             p->base);
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    // The dataset is already in the library when the callback has run, so an abort asked for there
    // is cleared and has no further effect.
    p->frame.abort = 0;
}

void readResult(vdm_PatLib* p, float* out, int64_t lenrec)
{
    State* s = state(p);
    const bool nodal = p->restype != 3;
    const int nent = nodal ? p->frame.numnode : p->frame.numelem;
    const int used = p->usedcols;
    // lenrec counts floats, and a record too short for all entities leaves the caller's data
    // untouched.
    if (lenrec < (int64_t)used * nent)
        return;
    /* entities the file leaves out keep all bits set */
    memset(out, 0xff, (size_t)lenrec * sizeof(float));
    if (fseek(s->file, (long)p->recpos, SEEK_SET) != 0)
        return;
    // A nodal file states its number of records. An elemental one does not, so one record per
    // element is expected, and the reading ends earlier when the cards run out.
    const int records = nodal ? p->nnodes : nent;
    std::vector<double> v((size_t)p->nwidth);
    for (int r = 0; r < records; r++)
    {
        if (r % 1000 == 0 && p->frame.progress)
        {
            snprintf(p->frame.text, sizeof p->frame.text,
                     nodal ? "node %d file %s" : "element %d file %s", r + 1, p->base);
            p->frame.progress(p, p->frame.progressdata);
            if (p->frame.abort)
            {
                p->frame.abort = 0;
                return;
            }
        }
        if (!nextCard(s))
            return;
        std::fill(v.begin(), v.end(), 0.0);
        const int id = intField(s->card, 1, 8);
        int k = 0;
        // Nodal records have up to five values on the id card, from column 9 in steps of 13.
        // Elemental records have none there. A width of 7 is thus 5 + 2 values on two cards for
        // nodes, but an id card and then 6 + 1 for elements.
        if (nodal)
            for (; k < p->nwidth && k < 5; k++)
                v[(size_t)k] = realField(s->card, 9 + 13 * k, 13);
        const int perCard = nodal ? 5 : 6;
        while (k < p->nwidth)
        {
            if (!nextCard(s))
                return;
            for (int j = 0; j < perCard && k < p->nwidth; j++, k++)
                v[(size_t)k] = realField(s->card, 1 + 13 * j, 13);
        }
        auto it = s->nodeindex.find(id);
        // An unknown id stops the reading. Records already placed stay in the output.
        if (it == s->nodeindex.end())
        {
            fail(p, "vdm_PatLibReadDataset", SYS_ERROR_VALUE,
                 nodal ? "Undefined node= %d" : "Undefined element= %d", id);
            return;
        }
        // Rows are placed by mesh index and not by the order in the file, so records may come in
        // any order.
        const size_t base = (size_t)(it->second - 1) * (size_t)used;
        for (int j = 0; j < used; j++)
        {
            // cols counts the file's columns from 1. A column the file does not have gives 0
            // rather than the bit pattern used for missing entities.
            const int col = p->cols[j];
            out[base + (size_t)j] = col >= 1 && col <= p->nwidth ? (float)v[(size_t)col - 1] : 0.0f;
        }
    }
}
} // namespace vdm_patlibimpl

vdm_PatLib* vdm_PatLibBegin(void)
{
    vdm_PatLib* p = (vdm_PatLib*)vut_mallocMem(sizeof(vdm_PatLib));
    if (!p)
        return NULL;
    vdm_PatLibInit(p);
    return p;
}

// Prepares storage the caller provides. The memory is overwritten first, so an object in use must
// go through vdm_PatLibTerm before it is initialised again.
void vdm_PatLibInit(vdm_PatLib* p)
{
    using namespace vdm_patlibimpl;
    if (!p)
    {
        vut_reportError("PatLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    vdm_LibFrameInit(&p->frame, "vdm_PatLib", VDM_LIBFRAME_STATUS_A, NULL, NULL);
    p->dimension = 2;
    p->analysis = 1;
    p->restype = 2;
    p->resprefix = 1;
    // By default the first six columns of a result are taken. All 200 entries are preset, so any
    // allowed count starts from a valid list.
    p->ncols = 6;
    for (int k = 0; k < 200; k++)
        p->cols[k] = k + 1;
    p->impl = new State();
    p->nodeids = vis_IdTranBegin();
    p->elemids = vis_IdTranBegin();
    p->order = vdm_ConnOrderBegin();
    p->coordsys = vsy_HashTableBegin();
    p->nodesets = vsy_HashTableBegin();
    p->elemsets = vsy_HashTableBegin();
    p->lcase = vsy_HashTableBegin();
    p->rcase = vsy_HashTableBegin();
    p->icase = vsy_HashTableBegin();
    p->mcase = vsy_HashTableBegin();
    p->mprop = vsy_HashTableBegin();
    p->eprop = vsy_HashTableBegin();
    // A failure is only recorded. The object keeps what was created, and vdm_PatLibTerm copes with
    // that because it tests each pointer.
    if (!p->mprop || !p->eprop || !p->nodeids || !p->elemids || !p->order || !p->coordsys || !p->nodesets ||
        !p->elemsets || !p->lcase || !p->rcase || !p->icase || !p->mcase)
        fail(p, "PatLib", SYS_ERROR_MEMORY, "Creation Failure");
    if (p->order)
        vdm_ConnOrderDef(p->order, VDM_PATLIB_NEUTRAL);
}

// Releases what the object holds but not the object, for use with vdm_PatLibInit. The order
// matters: clearModel needs the tables to reach their contents, so they are ended only after it.
void vdm_PatLibTerm(vdm_PatLib* p)
{
    using namespace vdm_patlibimpl;
    if (!p)
        return;
    vdm_LibFrameCloseChain(&p->frame);
    clearModel(p);
    // This is the empty State that clearModel has just created.
    delete state(p);
    p->impl = NULL;
    vsy_HashTable** tables[9] = {&p->coordsys, &p->nodesets, &p->elemsets,
                                 &p->lcase,    &p->rcase,    &p->icase,
                                 &p->mcase,    &p->mprop,    &p->eprop};
    for (vsy_HashTable** t : tables)
    {
        if (*t)
            vsy_HashTableEnd(*t);
        *t = NULL;
    }
    if (p->nodeids)
        vis_IdTranEnd(p->nodeids);
    if (p->elemids)
        vis_IdTranEnd(p->elemids);
    p->nodeids = p->elemids = NULL;
    if (p->order)
        vdm_ConnOrderEnd(p->order);
    p->order = NULL;
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = NULL;
    p->frame.open = 0;
}

// Counterpart of vdm_PatLibBegin. It frees the object too, so it must not be given one that was
// set up with vdm_PatLibInit in the caller's own storage.
void vdm_PatLibEnd(vdm_PatLib* p)
{
    if (!p)
        return;
    vdm_PatLibTerm(p);
    vut_freeMem(p);
}

int vdm_PatLibError(vdm_PatLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_PatLibSetFunction(vdm_PatLib* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

// Only raises a flag. The passes and the result reader look at it right after a progress call, so
// without a progress function they run to their end.
void vdm_PatLibAbort(vdm_PatLib* p)
{
    p->frame.abort = 1;
}

void vdm_PatLibOpen(vdm_PatLib* p, int domain, const char* path, int libtype)
{
    using namespace vdm_patlibimpl;
    const char* op = "vdm_PatLibOpen";
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    if (!path)
        path = "";
    // The answer goes from 1 at the start to 2 when the model has been read, and to 3 when the
    // last progress call did not abort. After a failure it stays at 1.
    p->frame.intanswer = 1;
    p->frame.text[0] = '\0';
    // Drops the model of an earlier open, and closes its file, before anything new is created.
    clearModel(p);
    p->dimension = 2;
    p->analysis = 1;
    p->title[0] = '\0';
    memset(p->words, 0, sizeof p->words);
    memset(p->counts, 0, sizeof p->counts);
    if (p->frame.library)
        vdm_LibraryEnd(p->frame.library);
    p->frame.library = vdm_LibraryBegin();
    p->gprop = vis_GPropBegin();
    if (!p->frame.library || !p->gprop)
    {
        fail(p, op, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibraryDef(p->frame.library, path, libtype);
    snprintf(p->path, sizeof p->path, "%s", path);
    // In this status nothing is read. The open only keeps the path, which vdm_PatLibWriteModel and
    // vdm_PatLibWriteState use, so the path has to be stored before this return.
    if ((libtype == VDM_PATLIB_NEUTRAL || libtype == VDM_PATLIB_RESULT) && p->frame.status == 2)
    {
        p->frame.open = libtype;
        return;
    }
    if (libtype != VDM_PATLIB_NEUTRAL && libtype != VDM_PATLIB_RESULT)
    {
        fail(p, op, SYS_ERROR_ENUM, "type= %d", libtype);
        return;
    }
    // Taken after clearModel, which replaced the State.
    State* s = state(p);
    s->file = fopen(path, "r");
    if (!s->file)
    {
        fail(p, op, SYS_ERROR_FILE, "filename= %s", path);
        return;
    }
    // Set before the contents are checked, so a file that fails below still counts as open and can
    // be closed in the usual way.
    p->frame.open = libtype;
    const char* slash = strrchr(path, '/');
    snprintf(p->base, sizeof p->base, "%s", slash ? slash + 1 : path);
    if (libtype == VDM_PATLIB_RESULT)
    {
        openResult(p);
        return;
    }
    /* the cards the file holds bound every count read from it */
    {
        char buf[65536];
        size_t n;
        // Starting with a newline makes an empty file count 0 cards. A last line without one is
        // added after the loop, so "a", newline, "b" counts 2.
        int last = '\n';
        while ((n = fread(buf, 1, sizeof buf, s->file)) > 0)
        {
            for (size_t k = 0; k < n; k++)
                s->lines += buf[k] == '\n';
            last = buf[n - 1];
        }
        if (last != '\n')
            s->lines++;
        rewind(s->file);
    }
    char start[3] = {0, 0, 0};
    // The file must begin with a title packet, type 25 in the first two columns. The two bytes are
    // consumed by the test, which is why the file is rewound afterwards.
    if (fread(start, 1, 2, s->file) != 2 || start[0] != '2' || start[1] != '5')
    {
        fail(p, "vdm_PatLib_OpenNEUTRAL", SYS_ERROR_FORMAT, "Initial file check");
        return;
    }
    rewind(s->file);
    // The order is fixed: buildModel needs the staged nodes and elements, and the second pass
    // needs the final dimension, the indexes and the grid functions created with the mesh. The
    // first failure skips the rest, and no datasets are defined.
    if (!firstPass(p) || !buildModel(p) || !secondPass(p))
        return;
    vis_GPropSetValuec(p->gprop, 3, p->title);
    vis_GPropSetValuec(p->gprop, 5, "PATRAN");
    vis_GPropSetValuec(p->gprop, 6, p->words[2]);
    vis_GPropSetValuec(p->gprop, 7, p->words[1]);
    vis_GPropSetValuec(p->gprop, 8, p->words[0]);
    vis_GPropSetValuei(p->gprop, 2, VDM_PATLIB_NEUTRAL);
    defineDatasets(p);
    p->frame.intanswer = 2;
    if (p->frame.progress)
        p->frame.progress(p, p->frame.progressdata);
    if (p->frame.abort)
        p->frame.abort = 0;
    else
        p->frame.intanswer = 3;
}

// Frees the model and the file but keeps the library object, which lasts until the next open or
// vdm_PatLibTerm. With the dataset count at 0, later reads by index are refused unless files are
// appended.
void vdm_PatLibClose(vdm_PatLib* p)
{
    using namespace vdm_patlibimpl;
    if (!p->frame.open)
    {
        fail(p, "vdm_PatLibClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_LibFrameCloseChain(&p->frame);
    p->frame.open = 0;
    clearModel(p);
    p->frame.numdataset = 0;
}

void vdm_PatLibAppend(vdm_PatLib* p, const char* path, int libtype)
{
    using namespace vdm_patlibimpl;
    if (!p->frame.open)
    {
        fail(p, "vdm_PatLibAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    /* appended result files map onto this file's mesh */
    p->frame.inuse = p->own;
    vdm_LibFrame_Append(p, path, libtype);
}

void vdm_PatLibGetLibrary(vdm_PatLib* p, vdm_Library** lib)
{
    *lib = p->frame.library;
}

void vdm_PatLibGetObject(vdm_PatLib* p, vis_Connect** connect)
{
    *connect = p->own;
}

void vdm_PatLibReadDataset(vdm_PatLib* p, int idst, void* data)
{
    using namespace vdm_patlibimpl;
    const char* fn = "vdm_PatLibReadDataset";
    // An index beyond this file's datasets is let through when other files are appended, since it
    // may belong to one of them. A negative index never is.
    if (!p->frame.library || idst < 0 || idst >= p->frame.numdataset)
    {
        if (!p->frame.plex || idst < 0)
        {
            fail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
    }
    // A nonzero result ends the call here, so what follows handles only datasets of this object.
    if (vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0) != 0)
        return;
    vdm_Dataset* d = NULL;
    vdm_LibraryGetDataset(p->frame.library, idst, &d);
    if (!d || !data)
        return;
    int kind = 0, id1 = 0, id2 = 0, id3 = 0, filled = 0;
    vdm_DatasetKind(d, &kind);
    vdm_DatasetIds(d, &id1, &id2, &id3);
    char dname[256];
    int64_t lenrec = 0;
    int nrow = 0, ncol = 0, dtype = 0;
    vdm_DatasetInq(d, dname, &lenrec, &nrow, &ncol, &dtype);
    // A result file has a single dataset, so its kind need not be looked at.
    if (p->frame.open == VDM_PATLIB_RESULT)
    {
        readResult(p, (float*)data, lenrec);
        return;
    }
    if (kind == 1013)
    {
        // The layout below uses 144 characters: the title from 0, the program name at 80, and the
        // three words in slots of 16.
        if (lenrec < 144)
            return;
        char* text = (char*)data;
        memset(text, 0, (size_t)lenrec);
        memcpy(text, p->title, strnlen(p->title, 80));
        memcpy(text + 80, "PATRAN", 7);
        // The words go in from the back: word 0 at 128, word 1 at 112 and word 2 at 96. At most 15
        // characters are copied into each slot, so a zero from the memset ends each word.
        for (int k = 0; k < 3; k++)
            memcpy(text + 128 - 16 * k, p->words[k], strnlen(p->words[k], 15));
        return;
    }
    if (kind == 1012)
    {
        // The highest entry written is w[13], so 14 integers are the least the caller's array must
        // hold.
        if (lenrec < 14)
            return;
        int* w = (int*)data;
        memset(w, 0, (size_t)lenrec * sizeof(int));
        w[0] = p->frame.numnode;
        w[1] = p->frame.numelem;
        w[2] = p->dimension;
        w[3] = 6;
        w[8] = p->analysis;
        w[13] = VDM_PATLIB_NEUTRAL;
        return;
    }
    // All other kinds are filled by the shared routine from the tables of this reader. The null
    // arguments stand for objects this reader does not have.
    vdm_LibraryReadModelDataset(p->own, p->coordsys, p->elemsets, p->nodesets, NULL, p->mprop,
                                p->eprop, NULL, p->rcase, p->icase, p->lcase, p->mcase, NULL, NULL, NULL,
                                p->gprop, NULL, kind, id1, (p->frame.convention & 0x10) != 0, data,
                                &filled);
}

// Writes to the path stored by vdm_PatLibOpen, so the open has to come first. The model comes from
// the caller, and the one read by this object is not used.
void vdm_PatLibWriteModel(vdm_PatLib* p, vis_Model* model, int variant)
{
    using namespace vdm_patlibimpl;
    (void)variant;
    const char* fn = "vdm_PatLibWriteModel";
    vis_PatLwt* w = vis_PatLwtBegin();
    if (!w)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    vis_PatLwtWriteModel(w, model, p->path);
    // The error is taken from the writer before the writer is ended, and passed on as this
    // object's own.
    const int err = vis_PatLwtError(w);
    if (err)
        fail(p, fn, err, "%s", "");
    vis_PatLwtEnd(w);
}

void vdm_PatLibWriteState(vdm_PatLib* p, vis_RProp* rprop, vis_State* state)
{
    using namespace vdm_patlibimpl;
    const char* fn = "vdm_PatLibWriteState";
    vis_PatLwt* w = vis_PatLwtBegin();
    if (!w)
    {
        fail(p, fn, SYS_ERROR_MEMORY, "%s", "");
        return;
    }
    vis_PatLwtWriteState(w, state, rprop, p->path);
    const int err = vis_PatLwtError(w);
    if (err)
        fail(p, fn, err, "%s", "");
    vis_PatLwtEnd(w);
}

// Fills the table through which generic code reaches this reader. The casts remove type checking,
// so a function put in a slot must keep the parameter list the caller of that slot uses.
void vdm_PatLibDataFun(vdm_PatLib* p, vdm_DataFun* df)
{
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_PatLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_PatLibClose);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_PatLibGetLibrary);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_PatLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_PatLibAppend);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_PatLibError);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_PatLibGetObject);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_PatLibGetNumEntities);
    vdm_DataFunSetWriteModelFun(df, (vdm_WriteModelFunc)vdm_PatLibWriteModel);
    vdm_DataFunSetWriteStateFun(df, (vdm_WriteStateFunc)vdm_PatLibWriteState);
}

// Has to be called before the result file is opened, because openResult reads these settings to
// choose the layout and to name the dataset. A type outside 1 to 3 changes nothing.
void vdm_PatLibSetResultType(vdm_PatLib* p, int type, int prefix, int extra)
{
    using namespace vdm_patlibimpl;
    if (type < 1 || type > 3)
    {
        fail(p, "vdm_PatLibSetResultType", SYS_ERROR_ENUM, "Result file type");
        return;
    }
    p->restype = type;
    p->resprefix = prefix;
    p->resextra = extra;
}

// The list is copied, and its order is the order of the output: columns 3 and 1 give the third
// value and then the first. Entries are not checked here, as readResult writes 0 for a column
// outside the file. The count takes effect at the next open of a result file, which fixes the
// dataset's width.
void vdm_PatLibSetResultCols(vdm_PatLib* p, int ncols, const int* cols)
{
    using namespace vdm_patlibimpl;
    if (ncols < 1 || ncols > 200)
    {
        fail(p, "vdm_PatLibSetResultCols", SYS_ERROR_VALUE, "ncols= %d", ncols);
        return;
    }
    p->ncols = ncols;
    for (int k = 0; k < ncols; k++)
        p->cols[k] = cols[k];
}

void vdm_PatLibGetNumEntities(vdm_PatLib* p, int enttype, int* num)
{
    vdm_LibFrame_GetNumEntities(p, enttype, num);
}
