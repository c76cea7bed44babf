/* vdm_nasop2geom4.cpp - rigid elements and constraints of the OUTPUT2
 * constraint tables. */
#include "vdm_nasop2geom4.h"

#include "vdm_naselemtable.h"
#include "vdm_nasop2table.h"

#include <stdint.h>
#include <string.h>

namespace vdm_nasop2geom4_detail
{
using vdm_nasop2table::plausibleId;
using vdm_nasop2table::Table;

/* the first row of the element table with this key, any producer */
int rigidRow(int type)
{
    // The first match wins, and feature 10 is part of the test, so a row that shares the key but
    // has another feature is passed over. The result is an index into the table, which callers
    // keep as the element's row.
    for (int r = 0; r < VDM_NASELEM_NUMROW; r++)
        if (vdm_NASElemTable[r].key == type && vdm_NASElemTable[r].feature == 10)
            return r;
    return -1;
}

/* words one at a time up to the terminator (not kept); false when the
   record ended first */
bool upTo(Table& t, int stop, std::vector<int>& out)
{
    // Words are appended to out, which is not cleared first. On false it still holds what was read
    // before the record ended, so callers drop the whole entry in that case.
    std::vector<int> w;
    while (t.entry(w, 1))
    {
        if (w[0] == stop)
            return true;
        out.push_back(w[0]);
    }
    return false;
}

// The table row gives the length of the fixed part and the card name, and the card name decides
// where the grid ids lie. Variable tails are read from the same table, so each must be consumed
// through its terminator before the next entry can start in the right place. An early return
// leaves the remainder to the caller's skip.
void rigids(Table& t, int type, int family, vdm_NASOP2Geom4* g)
{
    const int omachpr = g->omachpr;
    int row = rigidRow(type);
    if (row < 0)
        return;
    const vdm_NASElemRow& r = vdm_NASElemTable[row];
    int words = r.words;
    std::vector<int> e, w;
    for (int n = 0; t.entry(e, words); n++)
    {
        /* words an entry of a longer layout left over come before the
           next element's id: the entry starts later */
        for (int shifted = 0;
             n > 0 && (family == 7 ? (omachpr && !shifted) || e[0] < 1 : !plausibleId(e[0]));
             shifted++)
        {
            // Slides the window one word on: with three words, {0, 12, 5} followed by 6 becomes
            // {12, 5, 6}. For family 7 with omachpr the first slide is unconditional, and further
            // ones follow only while the id is below 1.
            if (!t.entry(w, 1))
                return;
            e.erase(e.begin());
            e.push_back(w[0]);
        }
        vdm_NASOP2Geom4::Rigid el;
        el.id = e[0];
        el.row = row;
        std::vector<int> more;
        const char* card = r.card;
        if (!strcmp(card, "RROD") || !strcmp(card, "RBAR") || !strcmp(card, "RJOINT"))
            el.grids = {e[1], e[2]};
        else if (!strcmp(card, "RTRPLT"))
            el.grids = {e[1], e[2], e[3]};
        else if (!strcmp(card, "RBE2"))
        {
            el.grids = {e[1]};
            if (!upTo(t, -1, more))
                return;
            el.grids.insert(el.grids.end(), more.begin(), more.end());
        }
        else if (!strcmp(card, "RBE1"))
        {
            el.grids = {e[1]};
            if (!upTo(t, -1, more))
                return;
            // The tail is pairs of grid and component. The -2 marker is skipped without counting,
            // which keeps the pairing intact: 11 123 -2 12 456 gives grids 11 and 12.
            int k = 0;
            for (int v : more)
                if (v != -2 && k++ % 2 == 0)
                    el.grids.push_back(v);
        }
        else if (!strcmp(card, "RBE3"))
        {
            el.grids = {e[1]};
            if (!upTo(t, -3, more))
                return;
            bool passed = false;
            // Each group opens with two words that are not grids, then lists grids up to -1. So a,
            // b, 7, 8, -1, c, d, 9, -1, -2 gives 7, 8 and 9, and whatever follows -2 is ignored.
            int ingroup = 0;
            for (int v : more)
            {
                if (v == -2)
                    passed = true;
                if (passed)
                    continue;
                if (v == -1)
                {
                    ingroup = 0;
                    continue;
                }
                if (ingroup++ >= 2)
                    el.grids.push_back(v);
            }
        }
        else if (!strcmp(card, "RSPLINE"))
        {
            // The list starts from word 2 of the fixed part. The pairs after it carry the next
            // grid in their first word, and the closing -1 also takes up a full pair.
            el.grids = {e[2]};
            std::vector<int> pair;
            while (t.entry(pair, 2) && pair[0] != -1)
                el.grids.push_back(pair[0]);
        }
        else if (!strcmp(card, "RWELD"))
        {
            el.grids = {e[1]};
            // Up to eight further grids, ending at the first zero. The row's length must be at
            // least 11 words for this indexing to hold.
            for (int k = 3; k <= 10 && e[(size_t)k] != 0; k++)
                el.grids.push_back(e[(size_t)k]);
        }
        else
            continue;
        // Entries of later tables are still parsed, but not stored.
        if (!g->done)
            g->rigids.push_back(std::move(el));
    }
}

/* a real of the entry: a double in a word pair for variant 2 */
double realAt(Table& t, const std::vector<int>& e, int k, int wide, int swap)
{
    if (t.variant() != 2 || wide)
        return t.real(k);
    // The casts to 32 bits unsigned stop a negative word from spreading its sign into the upper
    // half. Without swap the low word comes first: 1.0 is 0 followed by 0x3FF00000.
    uint64_t lo = (uint32_t)e[(size_t)(swap ? k + 1 : k)];
    uint64_t hi = (uint32_t)e[(size_t)(swap ? k : k + 1)];
    uint64_t u = (hi << 32) | lo;
    double d;
    memcpy(&d, &u, 8);
    return d;
}
} // namespace vdm_nasop2geom4_detail

using namespace vdm_nasop2geom4_detail;

int vdm_NASOP2ReadGEOM4(vdm_NASLibio* io, int family, int wide, int swap, vdm_NASOP2Geom4* g)
{
    Table t(io);
    int type = 0, hint = 0;
    std::vector<int> e, w;
    while (t.next(&type, &hint))
    {
        if (type == 186 || type == 187 || type == 255 || (type >= 291 && type <= 295) ||
            type == 561)
            rigids(t, type, family, g);
        else if (type == 16 || type == 256)
        {
            // Three integers and the value: a double in two words makes 5, a single word makes 4.
            // A hint overrides both.
            int len = hint ? hint : (t.variant() == 2 && !wide ? 5 : 4);
            bool known = hint != 0 || len == 5;
            while (t.entry(e, len))
            {
                if (!known)
                {
                    // A length of 4 is only a guess. If the word after an entry cannot be an id,
                    // it belongs to that entry, so it is consumed and later entries are read with
                    // 5 words. Otherwise the test is repeated after the next entry.
                    int c = 0, v = 0;
                    t.peek(&v, 1, &c);
                    if (c == 1 && !plausibleId(v))
                    {
                        known = true;
                        t.entry(w, 1);
                        len = 5;
                    }
                }
                if (e[0] > 0)
                    g->spcs.push_back({e[0], e[1], e[2], 2, realAt(t, e, 3, wide, swap)});
            }
        }
        else if (type == 12)
        {
            while (t.entry(e, 3))
            {
                int sid = e[0], comp = e[1] == 0 ? 123456 : e[1];
                std::vector<int> ids;
                // Zero means a list of ids up to -1, anything else a first and last id. So 5 0 0 7
                // 8 -1 constrains grids 7 and 8 in all six components, while 5 12 1 10 20 stores
                // one range.
                if (e[2] == 0)
                {
                    if (!upTo(t, -1, ids))
                        break;
                    for (int id : ids)
                        g->spcs.push_back({sid, id, comp, 1, 0.0});
                }
                else if (t.entry(w, 2))
                    g->ranges.push_back({sid, comp, w[0], w[1]});
            }
        }
        else if (type == 13)
        {
            while (t.entry(e, 1))
            {
                vdm_NASOP2Geom4::Add a;
                a.sid = e[0];
                if (!upTo(t, -1, a.sets))
                    break;
                g->adds.push_back(std::move(a));
            }
        }
        else if (type == 14)
        {
            while (t.entry(e, hint ? hint : 2))
                g->spcs.push_back({0, e[0], e[1] == 0 ? 123456 : e[1], 1, 0.0});
        }
        else if (type == 17)
        {
            int per = t.variant() == 2 && !wide ? 4 : 3;
            while (t.entry(e, 1))
            {
                vdm_NASOP2Geom4::Mpc m;
                m.sid = e[0];
                // Only a closing term that starts with -1 makes the equation whole; a partial one
                // is discarded and ends the record.
                bool whole = false, broken = false;
                while (t.entry(w, per))
                {
                    if (w[0] == -1)
                    {
                        whole = true;
                        break;
                    }
                    /* a term that names no grid: the record is not read on */
                    if (!plausibleId(w[0]))
                    {
                        broken = true;
                        break;
                    }
                    m.grids.push_back(w[0]);
                    // Component 0, as for a scalar point, is stored as 1.
                    m.comps.push_back(w[1] == 0 ? 1 : w[1]);
                    m.coefs.push_back(realAt(t, w, 2, wide, swap));
                }
                if (broken || !whole)
                    break;
                if (m.sid > 0 && !g->done)
                    g->mpcs.push_back(std::move(m));
            }
        }
        else if (type == 193 || type == 194)
        {
            auto slot = [](int w) { return w == 536870912 ? 3 : w == 1073741824 ? 2 : 0; };
            while (t.entry(e, type == 193 ? (hint ? hint : 3) : 3))
            {
                if (type == 193)
                {
                    g->boundary.push_back({slot(e[0]), e[1], e[2] == 0 ? 123456 : e[2], 1, 0.0});
                    continue;
                }
                int comp = e[1] == 0 ? 123456 : e[1];
                std::vector<int> ids;
                if (e[2] == 0)
                {
                    if (!upTo(t, -1, ids))
                        break;
                    for (int id : ids)
                        g->boundary.push_back({slot(e[0]), id, comp, 1, 0.0});
                }
                else if (t.entry(w, 2))
                    g->boundaryranges.push_back({slot(e[0]), comp, w[0], w[1]});
            }
        }
        else if (type == 330)
            while (t.entry(e, 2))
                g->gvalue10 = e[0];
        else if (type == 640 && family == 7)
            while (t.entry(e, 6))
            {
                // A later record overwrites the value.
                g->gvalue10 = e[1];
                /* groups of one word, and two more unless it is -1 */
                while (t.entry(w, 1) && w[0] != -1)
                    if (!t.entry(w, 2))
                        break;
            }
        else if (type == 643 && family == 7)
            while (t.entry(e, hint ? hint : 1))
            {
                if (e[0] == -1)
                    continue;
                g->axisgiven = true;
                g->axissys = e[0];
            }
        else if (type == 215)
            while (t.entry(e, 2))
            {
            }
        t.skip();
        if (!t.more())
            break;
    }
    // After a read error done stays unset, so a later table still adds its elements and equations.
    if (!t.failed())
        g->done = true;
    return t.failed() ? 1 : 0;
}

int vdm_NASOP2ReadGEOM3(vdm_NASLibio* io, vdm_NASOP2Geom4* g)
{
    Table t(io);
    int type = 0, hint = 0;
    std::vector<int> e;
    while (t.next(&type, &hint))
    {
        // Once one table has been read without error, load records fall through to the skip.
        if (!g->loadsdone && (type == 18 || type == 19 || type == 26))
            while (t.entry(e, hint ? hint : 7))
            {
                vdm_NASOP2Geom4::Load l;
                l.sid = e[0];
                l.kind = type == 18 ? 1 : type == 19 ? 2 : 3;
                l.grid = type == 26 ? 0 : e[1];
                // Position of the scale factor, with the direction in the three words after it. A
                // scale of 10 along 0, 0, -1 is stored as 0, 0, -10.
                int at = type == 26 ? 2 : 3;
                double scale = t.real(at);
                for (int k = 0; k < 3; k++)
                    l.v[k] = scale * t.real(at + 1 + k);
                g->loads.push_back(l);
            }
        t.skip();
        if (!t.more())
            break;
    }
    if (!t.failed())
        g->loadsdone = true;
    return t.failed() ? 1 : 0;
}
