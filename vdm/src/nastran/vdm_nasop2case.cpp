/* vdm_nasop2case.cpp - case control, parameters and design cycles of an
 * OUTPUT2 file. */
#include "vdm_nasop2case.h"

#include "vdm_naslibio.h"
#include "vdm_nasop2table.h"

#include <string.h>

namespace vdm_nasop2case_detail
{
/* more superelements than any file can hold blocks for: a set range of
   ids is spelt out no further */
const size_t kMaxSuperelements = 100000;

/* reads up to n words of the logical record; status as the record
   reader gives it; false on a read error */
bool words(vdm_NASLibio* io, int* dst, int n, int* got, int* status)
{
    int failed = 0;
    *got = 0;
    // With skipend 0 the rest of the logical record stays for the next call. The callers here take
    // status 0 as more words to come in the record and 2 as the end of the block; a count below n
    // is not a failure, so they check it themselves.
    vdm_NASLibioReadData(io, dst, n, 0, got, status, &failed);
    return failed == 0;
}

std::string chars(const int* w, int n, int swap)
{
    std::string s;
    for (int k = 0; k < n; k++)
    {
        uint32_t u = (uint32_t)w[k];
        // The reader hands over words in machine order, which reverses the text of a swapped file.
        // On a little-endian machine "ABCD" arrives as 0x41424344 and has to become 0x44434241
        // before its bytes are copied out.
        if (swap)
            u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
        char c[4];
        memcpy(c, &u, 4);
        s.append(c, 4);
    }
    return s;
}

/* to the end of the block */
bool rest(vdm_NASLibio* io, int status)
{
    // A status of 2 on entry means the block is already used up, and nothing more is read.
    while (status != 2)
    {
        int nread = 0, failed = 0;
        vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
        if (failed)
            return false;
    }
    return true;
}
} // namespace vdm_nasop2case_detail

using namespace vdm_nasop2case_detail;

// Takes one logical record per subcase: the fixed part, a run of words to step over, then the set
// definitions. Returns 0 at the end of the block and 1 on a read error; subcases stored before the
// error stay in c.
int vdm_NASOP2ReadCASECC(vdm_NASLibio* io, int family, float version, vdm_NASOP2Case* c)
{
    int swap = 0;
    vdm_NASLibioGetParami(io, 2, &swap);
    std::vector<int> rec(300);
    for (;;)
    {
        int got = 0, status = 0;
        if (!words(io, rec.data(), 300, &got, &status))
            return 1;
        if (status == 2)
            return 0;
        if (got < 300)
        {
            /* a short record defines its subcase only */
            rec.resize(300);
            // rec is reused, so words past the short record would still be those of the subcase
            // before. Once cleared, a record of 100 words gives L = 0, and neither the extension
            // nor the sets are tried.
            for (int k = got; k < 300; k++)
                rec[(size_t)k] = 0;
        }
        // L is the length of the fixed part, counted from 1, and its last word is the count M used
        // below. With L = 2000, 300 words are here already and 1024 and 676 follow.
        int L = rec[165];
        /* the words of the fixed part beyond 300 come in chunks up to the
           end of the record: the count in the record is no size to trust */
        std::vector<int> fixed(rec.begin(), rec.end());
        int more[1024];
        while (status == 0 && L > (int)fixed.size())
        {
            int want = L - (int)fixed.size();
            if (want > 1024)
                want = 1024;
            if (!words(io, more, want, &got, &status))
                return 1;
            if (status == 2)
                return 0;
            fixed.insert(fixed.end(), more, more + got);
        }
        // fixed holds at least 300 words whatever L says, so these indices need no check.
        vdm_NASOP2Case::Subcase s = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[243],
                                     fixed[175] < 0 ? 0 : fixed[175]};
        c->subcases.push_back(s);
        // A provisional entry: the subcase's own number stands until a set with that id replaces
        // it further down.
        if (c->seids.size() < kMaxSuperelements)
            c->seids.push_back(s.se);
        // Overwritten by each record, so the last subcase decides.
        c->word9 = fixed[8];
        if (family == 7 && version >= 11.0f)
        {
            std::string w = chars(&fixed[250], 1, swap);
            if (w == "FOUR")
                c->fourdim = 1;
        }
        // Word L must really have been read before it can serve as M; otherwise the rest of the
        // record is skipped.
        if (status == 0 && L >= 1 && L <= (int)fixed.size())
        {
            /* the next part: M words skipped */
            int M = fixed[(size_t)(L - 1)];
            while (status == 0 && M > 0)
            {
                int want = M > 1024 ? 1024 : M;
                if (!words(io, more, want, &got, &status))
                    return 1;
                M -= got;
            }
            /* set definitions, a word at a time, to the end of the record */
            int w = 0;
            while (status == 0)
            {
                if (!words(io, &w, 1, &got, &status) || got != 1)
                    break;
                std::string tag = chars(&w, 1, swap);
                int n = 0;
                if (!words(io, &n, 1, &got, &status) || got != 1)
                    break;
                // Such an entry is no set: its n words are stepped over. The tag is accepted in
                // either byte order.
                if (tag == "PARA" || tag == "ARAP")
                {
                    for (int k = 0; k < n && status == 0; k++)
                        if (!words(io, more, 1, &got, &status))
                            return 1;
                    continue;
                }
                vdm_NASOP2Case::Set set;
                set.id = w;
                int p = 0;
                /* the set's members in order, ranges spelt out, when it
                   names the subcase's superelements */
                bool sets = w == s.se;
                std::vector<int> ordered;
                for (int k = 0; k < n && status == 0; k++)
                {
                    int v = 0;
                    if (!words(io, &v, 1, &got, &status))
                        return 1;
                    if (got != 1)
                        break;
                    // A value of 0 or more is a member; a negative one closes a range that starts
                    // after the last member. The words 1, 5, -8, 12 give members 1, 5, 12, the
                    // range 6 to 8 and the order 1, 5, 6, 7, 8, 12. A negative value that does not
                    // reach past the last member adds nothing.
                    if (v >= 0)
                    {
                        set.members.push_back(v);
                        p = v;
                        if (sets && ordered.size() < kMaxSuperelements)
                            ordered.push_back(v);
                    }
                    else if (-v > p)
                    {
                        set.ranges.push_back({p + 1, -v});
                        // The counter has 64 bits so that it can step past a range end of
                        // 2147483647 without overflow.
                        for (int64_t id = (int64_t)p + 1;
                             sets && id <= -(int64_t)v && ordered.size() < kMaxSuperelements; id++)
                            ordered.push_back((int)id);
                    }
                }
                // The set's ids take the place of the provisional one: for superelement 4 and a
                // set 4 holding 10, -12, the 4 is removed and 10, 11, 12 are added.
                if (sets && !c->seids.empty())
                {
                    c->seids.pop_back();
                    for (int id : ordered)
                        if (c->seids.size() < kMaxSuperelements)
                            c->seids.push_back(id);
                }
                c->sets.push_back(std::move(set));
            }
        }
        if (status == 2)
            return 0;
        // Words left over must be passed, or the next round would take them for the start of a new
        // subcase.
        if (status == 0)
        {
            int nread = 0, failed = 0;
            vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
            if (failed)
                return 1;
            if (status == 2)
                return 0;
        }
    }
}

// Each parameter is two name words, a type word and as many value words as the type calls for,
// read one after another until the block ends.
int vdm_NASOP2ReadPVT(vdm_NASLibio* io, vdm_NASOP2Case* c)
{
    int swap = 0;
    vdm_NASLibioGetParami(io, 2, &swap);
    for (;;)
    {
        int head[3], got = 0, status = 0;
        if (!words(io, head, 3, &got, &status))
            return 1;
        if (status == 2)
            return 0;
        if (got < 3)
            continue;
        vdm_NASOP2Case::Param p;
        p.name = chars(head, 2, swap);
        // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole name is erased.
        p.name.erase(p.name.find_last_not_of(' ') + 1);
        p.type = head[2];
        // A type not listed takes no value words: the parameter is kept with zero values, and the
        // next name is read right after it.
        int n = (p.type == 1 || p.type == 7 || p.type == 2) ? 1
                : (p.type == 3 || p.type == 4 || p.type == 5) ? 2
                : p.type == 6 ? 4
                              : 0;
        p.ivalue = 0;
        p.dvalue[0] = p.dvalue[1] = 0.0;
        if (n > 0)
        {
            int v[4];
            if (!words(io, v, n, &got, &status))
                return 1;
            // A parameter whose value is cut short is not stored.
            if (got < n)
            {
                if (status == 2)
                    return 0;
                continue;
            }
            if (p.type == 1 || p.type == 7)
                p.ivalue = v[0];
            else if (p.type == 3)
            {
                p.text = chars(v, 2, swap);
                p.text.erase(p.text.find_last_not_of(' ') + 1);
            }
            else
            {
                double d[2] = {0, 0};
                // vdm_NASLibioGetDouble works on the words delivered last, so no other read may
                // come between the one above and this call.
                if (p.type == 2 || p.type == 5)
                    vdm_NASLibioGetDouble(io, 0, n, d);
                else
                    for (int k = 0; k < n / 2; k++)
                    {
                        int wide = 0;
                        vdm_NASLibioGetParami(io, 1, &wide);
                        if (wide)
                            vdm_NASLibioGetDouble(io, k, 1, &d[k]);
                        else
                        {
                            // Two 4-byte words make one double, and swap tells which is the high
                            // half. With swap set, 0x3FF00000 followed by 0 gives 1.0.
                            uint64_t lo = (uint32_t)v[2 * k + (swap ? 1 : 0)];
                            uint64_t hi = (uint32_t)v[2 * k + (swap ? 0 : 1)];
                            uint64_t u = (hi << 32) | lo;
                            memcpy(&d[k], &u, 8);
                        }
                    }
                p.dvalue[0] = d[0];
                p.dvalue[1] = d[1];
            }
        }
        if (p.name == "OMACHPR" && p.type == 3 && p.text == "YES")
            c->omachpr = 1;
        c->params.push_back(p);
        // The block may end together with the value words, so the parameter is stored before the
        // status is looked at.
        if (status == 2)
            return 0;
    }
}

// Without descyc the cycle is the first word of the first record; with it, each full group of
// three words overwrites the cycle, and the last group stays.
int vdm_NASOP2ReadCycles(vdm_NASLibio* io, int descyc, vdm_NASOP2Case* c)
{
    int status = 0, got = 0;
    int w[7];
    if (!descyc)
    {
        if (!words(io, w, 7, &got, &status))
            return 1;
        if (got >= 1)
        {
            c->cycleflag = 1;
            c->cycle = w[0];
        }
        // The remaining records are passed so that the reader stands at the end of the block.
        return rest(io, status) ? 0 : 1;
    }
    while (status != 2)
    {
        if (!words(io, w, 3, &got, &status))
            return 1;
        if (got == 3)
        {
            c->cycleflag = 1;
            c->cycle = w[0];
        }
    }
    return 0;
}

int vdm_NASOP2ReadDYNAMICS(vdm_NASLibio* io, vdm_NASOP2Case* c)
{
    vdm_nasop2table::Table t(io);
    int swap = 0;
    vdm_NASLibioGetParami(io, 2, &swap);
    int type = 0, hint = 0;
    std::vector<int> e, w;
    while (t.next(&type, &hint))
    {
        // Once an earlier call has read these tables, their entries are not added again; the
        // records are still stepped through to the end.
        if (c->dynamicsdone)
            ;
        else if (type == 569)
            while (t.entry(e, 10))
                c->bearings.push_back({e[0], e[1], e[2], e[3]});
        else if (type == 87 || type == 348)
        {
            // Type 87 fills norm[0] from word 3 of its entry, type 348 fills norm[1] from word 9.
            int which = type == 87 ? 0 : 1;
            int at = type == 87 ? 3 : 9;
            // A hint other than 0 gives the entry length; otherwise it is 5 or 12 words by type.
            while (t.entry(e, hint ? hint : (type == 87 ? 5 : 12)))
            {
                /* the entry is one word longer than its key says */
                t.entry(w, 1);
                // The first entry that sets a norm wins, as 0 means not yet set. An entry too
                // short to hold the word is passed over.
                if (c->norm[which] == 0 && at < (int)e.size())
                {
                    std::string v = chars(&e[(size_t)at], 1, swap);
                    // Both byte orders of the tag are accepted; any other text gives 8.
                    c->norm[which] = (v == "MASS" || v == "SSAM") ? 7 : 8;
                }
            }
        }
        t.skip();
        if (!t.more())
            break;
    }
    // Set only after a pass without a read error, so a failed one does not keep a later call from
    // reading the entries.
    if (!t.failed())
        c->dynamicsdone = true;
    return t.failed() ? 1 : 0;
}
