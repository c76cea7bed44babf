/* vdm_nasop2edt.cpp - SET1 and GROUP sets of the OUTPUT2 EDT table. */
#include "vdm_nasop2edt.h"

#include "vdm_nasop2table.h"

namespace vdm_nasop2edt_detail
{
using vdm_nasop2table::Table;

/* words up to a -1 (not kept); false when the record ended first */
bool listTo(Table& t, std::vector<int>& out)
{
    std::vector<int> w;
    while (t.entry(w, 1))
    {
        if (w[0] == -1)
            return true;
        out.push_back(w[0]);
    }
    // A list without its closing -1 is incomplete. The callers then drop the entry they were
    // gathering, though the ids read so far stay in out.
    return false;
}

/* one GROUP entry after its id and name length: 0 done, 1 the record
   ended, 2 malformed */
int group(Table& t, vdm_NASOP2Set& s)
{
    std::vector<int> w, list;
    for (;;)
    {
        if (!t.entry(w, 1))
            return 1;
        int type = w[0];
        if (type == -1)
            return 0;
        list.clear();
        if (type == -2 || type == -3)
        {
            // These two list types go to neither grids nor elements, yet their words must be read
            // up to the -1 so that the next word read is a type again.
            if (!listTo(t, list))
                return 1;
            continue;
        }
        if (type != -4 && type != -5)
            return 2;
        if (!listTo(t, list))
            return 1;
        bool grids = type == -4;
        std::vector<int>& out = grids ? s.grids : s.elems;
        (grids ? s.hasgrids : s.haselems) = true;
        // Plain ids are kept and codes become the markers of vdm_NASOP2Set: the words 1 0 9 -6 2
        // give 1, -1, 9, -2, 2, that is 1 THRU 9 BY 2. A -7 sets the all flag and adds no id;
        // other negative words are dropped.
        for (int v : list)
        {
            if (v > 0)
                out.push_back(v);
            else if (v == 0)
                out.push_back(-1);
            else if (v == -6)
                out.push_back(-2);
            else if (v == -7)
                (grids ? s.allgrids : s.allelems) = true;
        }
    }
}
} // namespace vdm_nasop2edt_detail

using namespace vdm_nasop2edt_detail;

int vdm_NASOP2ReadEDT(vdm_NASLibio* io, int family, float version,
                      std::vector<vdm_NASOP2Set>* sets, std::vector<vdm_NASOP2Bolt>* bolts)
{
    Table t(io);
    int type = 0, hint = 0;
    std::vector<int> e, name;
    while (t.next(&type, &hint))
    {
        if (type == 251)
            while (t.entry(e, 2))
            {
                vdm_NASOP2Bolt b;
                b.id = e[0];
                b.kind = e[1];
                std::vector<int> skip;
                if (b.kind != 2 && b.kind != 3)
                    continue;
                // The words between the kind and the id list differ in number, two for kind 2 and
                // three for kind 3. With the wrong count they would be taken for ids.
                if (!t.entry(skip, b.kind == 2 ? 2 : 3) || !listTo(t, b.ids))
                    break;
                bolts->push_back(std::move(b));
            }
        else if (type == 268)
            while (t.entry(e, 1))
            {
                vdm_NASOP2Set s = {0, e[0], true, false, false, false, {}, {}};
                if (!listTo(t, s.grids))
                    break;
                sets->push_back(std::move(s));
            }
        else if (type == 616 && family == 7 && version >= 11.0f)
            while (t.entry(e, 2))
            {
                vdm_NASOP2Set s = {1, e[0], false, false, false, false, {}, {}};
                // Tested before the name is read, so that a bad length is never used as a word
                // count. A length of 0 is a group without a name.
                if (e[1] > 63 || e[1] < 0)
                    return 2;
                if (e[1] > 0 && !t.entry(name, e[1]))
                    break;
                int r = group(t, s);
                if (r == 2)
                    return 2;
                if (r == 1)
                    break;
                sets->push_back(std::move(s));
            }
        t.skip();
        if (!t.more())
            break;
    }
    return t.failed() ? 1 : 0;
}
