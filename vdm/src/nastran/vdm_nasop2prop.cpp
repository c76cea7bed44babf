/* vdm_nasop2prop.cpp - properties and materials of the OUTPUT2 tables. */
#include "vdm_nasop2prop.h"
#include "vdm_nasop2table.h"

#include "vdm_naslibio.h"
#include "vdm_nasfilbeam.h"
#include "vdm_nasfilmat.h"
#include "vdm_nasfilprops.h"
#include "vis_eprop.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vdm_nasop2prop_detail
{
using vdm_nasop2table::Table;


/* Laminates: plies up to a ply whose first word is -1, or |count| plies;
   a negative count mirrors them. More than VDM_NASOP2_MAXPLY plies after
   mirroring make no property (the rest of the laminate is still read). */
void laminates(Table& t, vsy_Dictionary* d, int kind, int family)
{
    // Words of one ply by kind. A kind 0 ply starts with its material; the longer plies of the
    // other kinds start with an id of their own, which moves material, thickness and angle one
    // word on.
    int plywords = kind == 0 ? 4 : kind == 1 ? 5 : 8;
    std::vector<int> head, ply;
    while (t.entry(head, 8))
    {
        // Such a head stands alone, with no plies after it. Without the skip its count of 0 would
        // mean an open list below, and the laminates that follow would be read as its plies.
        if (family == 6 && kind == 0 && head[1] == 0)
            continue;
        int pid = head[0], count = head[1];
        double z0 = t.real(2), nsm = t.real(3);
        // The head is read two ways: word 1 is the count for kind 0 and word 2 the offset z0 for
        // kinds 0 to 2, while kind 3 hands the same two words on as cordm and psdir, a psdir of -1
        // as 13.
        int cordm = head[1], psdir = head[2] == -1 ? 13 : head[2];
        std::vector<int> mids, gids;
        std::vector<double> th, theta;
        // 0 stands for an open list, which runs to the -1 ply or the end of the record. A count of
        // -3 asks for 3 plies from the file; its sign matters again at the mirroring.
        int want = kind == 0 ? std::abs(count) : 0;
        bool over = false;
        for (int i = 0; want == 0 || i < want; i++)
        {
            if (!t.entry(ply, plywords) || ply[0] == -1)
                break;
            // Plies past the limit are still consumed, or the next head would be read from the
            // middle of this laminate.
            if ((int)mids.size() >= VDM_NASOP2_MAXPLY)
            {
                over = true;
                continue;
            }
            int at = kind == 0 ? 0 : 1;
            if (kind != 0)
                gids.push_back(ply[0]);
            mids.push_back(ply[(size_t)at]);
            th.push_back(t.real(at + 1));
            theta.push_back(t.real(at + 2));
        }
        /* a counted laminate may still close with a -1 ply */
        if (want != 0)
        {
            // The peek leaves the word in place: when it is not -1 it belongs to the next
            // laminate's head. A -1 is taken off as one whole ply.
            int w = 0, c = 0;
            t.peek(&w, 1, &c);
            if (c == 1 && w == -1)
                t.entry(ply, plywords);
        }
        size_t n = mids.size();
        if (kind == 0 && count < 0)
        {
            // Tested before the copy is made, so a laminate is mirrored whole or dropped. Three
            // plies 1 2 3 become 1 2 3 3 2 1, the innermost appearing twice.
            if (2 * n > VDM_NASOP2_MAXPLY)
                over = true;
            else
                for (size_t i = n; i-- > 0;)
                {
                    mids.push_back(mids[i]);
                    th.push_back(th[i]);
                    theta.push_back(theta[i]);
                }
        }
        if (over || mids.empty())
            continue;
        // Summed after the mirroring, so it is the full thickness: plies of 0.1 and 0.2 with a
        // count of -2 give 0.6.
        double total = 0.0;
        for (double v : th)
            total += v;
        if (kind == 3)
        {
            vdm_NASFilStorePCOMP(d, 1, pid, 1, (int)mids.size(), gids.data(), total, 0.0, 0.0,
                                 mids.data(), th.data(), theta.data(), cordm, psdir);
            continue;
        }
        // An offset of 0.0 means a centred laminate: a total of 0.4 gives z0 = -0.2, and the call
        // below passes -0.2 + 0.2 = 0. A z0 of -0.1 would pass 0.1, the distance from the
        // reference plane to the middle of the laminate.
        if (z0 == 0.0)
            z0 = -0.5 * total;
        vdm_NASFilStorePCOMP(d, 2, pid, kind, (int)mids.size(), kind ? gids.data() : nullptr,
                             total, z0 + 0.5 * total, nsm, mids.data(), th.data(),
                             theta.data(), 0, 0);
    }
}

/* PBARL and PBEAML: a head of six words, then reals up to a -1 */
void sections(Table& t, vsy_Dictionary* d, int beam, int swap)
{
    std::vector<int> head, w;
    while (t.entry(head, 6))
    {
        int pid = head[0], mid = head[1];
        char name[9];
        for (int k = 0; k < 2; k++)
        {
            uint32_t u = (uint32_t)head[(size_t)(4 + k)];
            // Turns the word's four bytes round, so that the copy below puts the letters of the
            // type name in reading order.
            if (swap)
                u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
            memcpy(name + 4 * k, &u, 4);
        }
        name[8] = '\0';
        std::string type(name);
        // Drops the trailing blanks. For a name of blanks alone the search gives npos, npos + 1
        // wraps to 0, and the name becomes empty.
        type.erase(type.find_last_not_of(' ') + 1);
        std::vector<double> reals;
        bool over = false;
        // The list carries no length, so it is taken a word at a time. The end mark is compared as
        // an integer: a real of -1.0 has another bit pattern and does not end the list.
        while (t.entry(w, 1) && w[0] != -1)
        {
            // Reading goes on to the end mark even past the limit, so that the next head lines up;
            // the section is dropped after the loop.
            if ((int)reals.size() >= VDM_NASOP2_MAXSECTION)
                over = true;
            else
                reals.push_back(t.real(0));
        }
        if (over)
            continue;
        /* the evaluator does not take the list's first value as a
           dimension: a 0 before the bar's reals; the beam's first station
           from its second real on */
        std::vector<double> list;
        if (beam)
            list.assign(reals.begin() + (reals.empty() ? 0 : 1), reals.end());
        else
        {
            list.assign(1, 0.0);
            list.insert(list.end(), reals.begin(), reals.end());
        }
        if (list.size() < 24)
            list.resize(24, 0.0);
        vdm_NASBeamSection a;
        vdm_NASFilBeamShape(list.data(), (int)list.size(), type.c_str(), 0, &a);
        if (a.nvalues <= 0)
            continue;
        // One of the evaluator's values is no dimension. A shape with nvalues 5 has 4 dimensions,
        // and its beam stations are 4 + 2 = 6 reals apart.
        int ndim = a.nvalues - 1;
        double dims[40] = {0};
        double nsm[2] = {a.nsm, a.nsm};
        // Places 0 to 19 hold end A and 20 to 39 end B. End B starts as a copy of end A, so a bar,
        // or a beam without a far station, is stored as uniform.
        for (int k = 0; k < 20; k++)
            dims[k] = dims[20 + k] = a.dims[k];
        if (beam)
        {
            /* stations of ndim + 2 reals; the first at the far end (its
               station value 1.0) gives end B */
            int g = ndim + 2;
            // Station k begins at real g * k and has its position along the beam one real further:
            // with g = 6, station 1 starts at real 6 and its position is real 7. The tolerance
            // lets a 1.0 rounded in single precision match.
            for (int k = 1; (size_t)(g * k + 1) < reals.size(); k++)
                if (fabs(reals[(size_t)(g * k + 1)] - 1.0) <= 2e-7)
                {
                    // The list starts at the station value, as the first station's does above,
                    // because the evaluator passes over the leading value.
                    std::vector<double> lb(reals.begin() + g * k + 1, reals.end());
                    if (lb.size() < 24)
                        lb.resize(24, 0.0);
                    vdm_NASBeamSection b;
                    vdm_NASFilBeamShape(lb.data(), (int)lb.size(), type.c_str(), 0, &b);
                    // When the evaluator makes nothing of the far station, end B keeps the
                    // dimensions and mass copied from end A.
                    if (b.nvalues > 0)
                    {
                        for (int j = 0; j < 20; j++)
                            dims[20 + j] = b.dims[j];
                        nsm[1] = b.nsm;
                    }
                    break;
                }
        }
        vdm_NASFilStoreBeamSection(d, beam, pid, mid, a.type, dims, a.angle, nsm, a.refly,
                                   a.reflz);
    }
}

/* PBEAM: end A and end B from the stations at 0.0 and 1.0 */
void pbeam(Table& t, const std::vector<int>& e, vsy_Dictionary* d)
{
    double v[2][6] = {{0}}, cdef[16] = {0};
    // Eleven station blocks of 16 words follow from word 5. The last starts at 5 + 160 = 165 and
    // ends at 180, so the words common to the beam begin at 181.
    for (int s = 0; s < 11; s++)
    {
        int at = 5 + 16 * s;
        if (e[(size_t)at] == 0)
            continue;
        double xxb = t.real(at + 1);
        // Stations between the ends have no place in the stored property and are passed over; an
        // end without a station keeps its zeros.
        int end = xxb == 0.0 ? 0 : xxb == 1.0 ? 1 : -1;
        if (end < 0)
            continue;
        for (int k = 0; k < 6; k++)
            v[end][k] = t.real(at + 2 + k);
        for (int k = 0; k < 8; k++)
            cdef[8 * end + k] = t.real(at + 8 + k);
    }
    double a[2] = {v[0][0], v[1][0]}, i1[2] = {v[0][1], v[1][1]}, i2[2] = {v[0][2], v[1][2]};
    double i12[2] = {v[0][3], v[1][3]}, j[2] = {v[0][4], v[1][4]}, nsm[2] = {v[0][5], v[1][5]};
    // k1 and k2 have one word for both ends, while the words below come separately for each end.
    // The highest index used is 196, which is why the caller asks for entries of 197 words or
    // more.
    double k1[2] = {t.real(181), t.real(181)}, k2[2] = {t.real(182), t.real(182)};
    double cw[2] = {t.real(187), t.real(188)};
    double n1[2] = {t.real(193), t.real(195)}, n2[2] = {t.real(194), t.real(196)};
    vdm_NASFilStorePBEAM(d, e[0], e[1], a, i1, i2, i12, j, k1, k2, cw, n1, n2, nsm, cdef);
}

/* PBUSH: 18 words, or 23 or 24 when the word after an entry cannot start
   the next one */
void pbush(Table& t, int hint, vsy_Dictionary* d)
{
    // Without a hint the length is settled on the first entry and then holds for the rest of the
    // record.
    int len = hint ? hint : 18;
    bool decided = hint != 0;
    std::vector<int> e, more;
    while (t.entry(e, len))
    {
        /* the reals of each read as it comes: a later read replaces
           what the reader holds */
        double r[24] = {0};
        for (int k = 1; k < len && k < 24; k++)
            r[k] = t.real(k);
        if (!decided)
        {
            decided = true;
            for (int k = 0; k < 2; k++)
            {
                int w = 0, c = 0;
                t.peek(&w, 1, &c);
                // A word that can be an id starts the next entry, so the length stands. Otherwise
                // 5 more words belong to this entry (23), and if the word after those is no id
                // either, one more (24). At the end of the record the peek gives no word and the
                // length stays as it is.
                if (c != 1 || vdm_nasop2table::plausibleId(w))
                    break;
                int extra = k == 0 ? 5 : 1;
                if (!t.entry(more, extra))
                    break;
                for (int j = 0; j < extra && len + j < 24; j++)
                    r[len + j] = t.real(j);
                len += extra;
            }
        }
        double kk[6], b[6], ge[6];
        for (int k = 0; k < 6; k++)
        {
            kk[k] = r[1 + k];
            b[k] = r[7 + k];
            ge[k] = r[13];
        }
        double sa = r[14], st = r[15], ea = r[16], et = r[17];
        // The short entry has one damping value for all six directions, in word 13. The longer
        // ones have six, in words 13 to 18, which moves the four values after them from 14..17 to
        // 19..22.
        if (len > 18)
        {
            for (int k = 0; k < 6; k++)
                ge[k] = r[13 + k];
            sa = r[19];
            st = r[20];
            ea = r[21];
            et = r[22];
        }
        vdm_NASFilStorePBUSH(d, e[0], kk, b, sa, st, ea, et, ge);
    }
}
} // namespace vdm_nasop2prop_detail

using namespace vdm_nasop2prop_detail;

/* element lists: groups of a system, a form and its data, each list
   ending with a -1 */
void elementLists(Table& t, int nelem, int* matorient, std::vector<vdm_NASOP2MatSys>* out)
{
    std::vector<int> head, w;
    // A form other than 1 to 4 leaves the function, since the length of its data is not known; the
    // caller then skips what is left of the record.
    while (t.entry(head, 2))
    {
        int sys = head[0], form = head[1];
        *matorient = 1;
        if (form == 1 || form == 2)
        {
            // For form 2 the words before the -1 are not used as ids: each stands for all
            // elements, which are those entered so far or, when there are none yet, the later
            // ones.
            while (t.entry(w, 1) && w[0] != -1)
            {
                if (form == 1)
                    out->push_back({sys, 1, w[0], w[0], 1});
                else if (nelem > 0)
                    out->push_back({sys, 2, 1, nelem, 1});
                else
                    out->push_back({sys, 3, 0, 0, 0});
            }
        }
        else if (form == 3 || form == 4)
        {
            int n = form == 3 ? 4 : 7;
            /* a range's first id, then three words whose third is the
               last id (and, stepped, three more whose third is the step) */
            while (t.entry(w, 1) && w[0] != -1)
            {
                // The first word was read alone so that the -1 could be seen. Of the rest, more[2]
                // is the range's last id and more[5] its step: 10, 20 and 5 give elements 10, 15
                // and 20.
                std::vector<int> more;
                if (!t.entry(more, n - 1))
                    return;
                int first = w[0], last = more[2], step = form == 4 ? more[5] : 1;
                /* a step that does not move on would never end */
                if (step <= 0 || last < first)
                    continue;
                out->push_back({sys, 1, first, last, step});
            }
        }
        else
            return;
    }
}

int vdm_NASOP2ReadEPT(vdm_NASLibio* io, int family, int take, vsy_Dictionary* d,
                      int* matorient, int nelem, std::vector<vdm_NASOP2MatSys>* systems)
{
    Table t(io);
    int swap = 0;
    vdm_NASLibioGetParami(io, 2, &swap);
    int type = 0, hint = 0;
    while (t.next(&type, &hint))
    {
        // The length the table reports wins over the usual one given here. Layouts that index far
        // into the entry also test the length first, and a shorter record is then passed over by
        // the skip at the end of the loop.
        auto len = [&](int def) { return hint ? hint : def; };
        auto R = [&](int k) { return t.real(k); };
        if (!take)
            t.skip();
        else if (type == 281)
            t.each(len(7), [&](const std::vector<int>& e) {
                vdm_NASFilStoreSolidProp(d, "PSOLID  ", e[0], e[1], 1, e[2], 0.0, 0.0);
                if (e[2] > 0)
                    *matorient = 1;
            });
        else if (type == 375 || type == 376)
            t.each(len(type == 375 ? 11 : 7), [&](const std::vector<int>& e) {
                vdm_NASFilStoreSolidProp(d, type == 375 ? "PLPLANE " : "PLSOLID ", e[0], e[1],
                                         0, 0, 0.0, 0.0);
            });
        else if (type == 979 && family == 7)
            t.each(len(8), [&](const std::vector<int>& e) {
                vdm_NASFilStoreSolidProp(d, "PPLANE  ", e[0], e[1], 0, 0, R(2), R(3));
            });
        else if (type == 905 && family == 7)
            t.each(len(8), [&](const std::vector<int>& e) {
                vdm_NASFilStoreSolidProp(d, "PSOLCZ  ", e[0], e[1], 1, e[2], R(3), 0.0);
                if (e[2] > 0)
                    *matorient = 1;
            });
        else if (type == 283)
            t.each(len(11), [&](const std::vector<int>& e) {
                double z1 = R(8), z2 = R(9);
                // The tolerance is far larger than the number compared with, so a plain 0.0 also
                // counts as not given.
                bool z1given = fabs(z1 - 1.7368e-18) >= 2e-7;
                bool z2given = fabs(z2 - 1.7368e-18) >= 2e-7;
                vdm_NASFilStorePSHELL(d, e[0], e[1], e[3], e[5], e[10], R(2), R(7), R(4), R(6),
                                      z1, z2, z1given, z2given);
            });
        else if (type == 287)
            laminates(t, d, 0, family);
        else if (type == 604 && family == 7)
            laminates(t, d, 1, family);
        else if (type == 953 && family == 7)
            laminates(t, d, 2, family);
        else if (type == 903 && family == 7)
            laminates(t, d, 3, family);
        else if (type == 42)
            t.each(len(6), [&](const std::vector<int>& e) {
                vdm_NASFilStorePSHEAR(d, e[0], e[1], R(2), R(3), R(4), R(5));
            });
        else if (type == 262 && len(197) >= 197)
            t.each(len(197), [&](const std::vector<int>& e) { pbeam(t, e, d); });
        else if (type == 181 && len(19) >= 19)
            t.each(len(19), [&](const std::vector<int>& e) {
                double cdef[8];
                for (int k = 0; k < 8; k++)
                    cdef[k] = R(8 + k);
                vdm_NASFilStorePBAR(d, e[0], e[1], R(2), R(3), R(4), R(18), R(5), R(16), R(17),
                                    R(6), cdef);
            });
        else if (type == 52 || type == 53)
            sections(t, d, type == 53, swap);
        else if (type == 29)
            t.each(len(6), [&](const std::vector<int>& e) {
                vdm_NASFilStorePROD(d, e[0], e[1], R(2), R(3), R(4), R(5));
            });
        else if (type == 30)
            t.each(len(5), [&](const std::vector<int>& e) {
                vdm_NASFilStorePTUBE(d, e[0], e[1], R(2), R(3), 0.0, R(4));
            });
        else if (type == 31)
            t.each(len(3), [&](const std::vector<int>& e) {
                vdm_NASFilStorePVISC(d, e[0], R(1), R(2));
            });
        else if (type == 121)
            t.each(len(11), [&](const std::vector<int>& e) {
                vdm_NASFilStorePGAP(d, e[0], R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8),
                                    R(9));
            });
        else if (type == 44)
            t.each(len(2), [&](const std::vector<int>& e) { vdm_NASFilStorePMASS(d, e[0], R(1)); });
        else if (type == 45)
            t.each(len(2), [&](const std::vector<int>& e) { vdm_NASFilStorePDAMP(d, e[0], R(1)); });
        else if (type == 46)
            t.each(len(4), [&](const std::vector<int>& e) {
                vdm_NASFilStorePELAS(d, e[0], R(1), R(2), R(3));
            });
        else if (type == 37)
            pbush(t, hint, d);
        else if (type == 510 && len(25) >= 25)
            t.each(len(25), [&](const std::vector<int>& e) {
                double kt[3] = {R(19), R(20), R(21)}, kr[3] = {R(22), R(23), R(24)};
                vdm_NASFilStorePFAST(d, e[0], 0.0, 0, 0, kt, kr, R(12), R(13));
            });
        else if (type == 560)
            t.each(len(14), [&](const std::vector<int>& e) {
                vdm_NASFilStorePWELD(d, e[0], e[1], R(2));
            });
        else if (type == 236)
            t.each(len(4), [&](const std::vector<int>& e) { vdm_NASFilStorePHBDY(d, e[0], R(1)); });
        else if (type == 901)
            elementLists(t, nelem, matorient, systems);
        // Drops whatever the chosen branch left unread, and the whole of a record whose type has
        // no branch, so that the next pass starts at a record head.
        t.skip();
        if (!t.more())
            break;
    }
    return t.failed() ? 1 : 0;
}

int vdm_NASOP2ReadMPT(vdm_NASLibio* io, int family, int take, vsy_HashTable* mat, int* thermal)
{
    Table t(io);
    int type = 0, hint = 0;
    while (t.next(&type, &hint))
    {
        auto len = [&](int def) { return hint ? hint : def; };
        auto R = [&](int k) { return t.real(k); };
        if (!take)
            t.skip();
        else if (type == 77)
            t.each(len(12), [&](const std::vector<int>& e) {
                vdm_NASFilStoreMAT1(mat, e[0], R(1), R(3), R(4), R(5), R(6), R(7), R(8), R(9),
                                    R(10));
            });
        else if (type == 78)
            t.each(len(17), [&](const std::vector<int>& e) {
                // dm is a symmetric 6 by 6 matrix packed by columns of its upper triangle: term
                // (i, j) with i <= j lies at (j - 1) * j / 2 + i - 1. The file's 3 by 3 matrix
                // fills directions 1, 2 and 4, so its shear diagonal R(6) goes to place 9.
                double dm[21] = {0}, a[6] = {0};
                dm[0] = R(1);
                dm[1] = R(2);
                dm[2] = R(4);
                // The plane law says nothing about the thickness direction. A 1.0 there, and the
                // two transverse shear terms made with it below, keep the diagonal filled: R(4) =
                // 3.0 gives dm[14] = (3 + 1) / 4 = 1.0.
                dm[5] = 1.0;
                dm[6] = R(3);
                dm[7] = R(5);
                dm[9] = R(6);
                dm[14] = (R(4) + 1.0) * 0.25;
                dm[20] = (R(1) + 1.0) * 0.25;
                a[0] = R(8);
                a[1] = R(9);
                a[3] = R(10);
                vdm_NASFilStoreMAT2(mat, e[0], dm, a, R(7), R(11), R(12), R(13), R(14), R(15));
            });
        else if (type == 122)
            t.each(len(16), [&](const std::vector<int>& e) {
                double E[3] = {R(1), R(2), R(3)};
                // Turns the third ratio to the opposite index order, scaling by the two moduli:
                // 0.1 with moduli 200 and 100 becomes 0.2. A zero third modulus gives 0.0 instead
                // of a division by zero.
                double nu[3] = {R(4), R(5), R(3) != 0.0 ? R(6) * R(1) / R(3) : 0.0};
                double g[3] = {0.0, 0.0, R(9)}, al[3] = {R(10), R(11), R(12)};
                vdm_NASFilStoreOrthoMat(mat, e[0], E, nu, g, al, R(7), R(13), R(14));
            });
        else if (type == 234)
            t.each(len(11), [&](const std::vector<int>& e) {
                vdm_NASFilStoreMAT4(mat, e[0], R(1), R(2), R(3), R(4));
                *thermal = 1;
            });
        else if (type == 235)
            t.each(len(10), [&](const std::vector<int>& e) {
                // Words 3 and 4 change places: the file lists the upper triangle by rows, the
                // store call takes it by columns.
                double k[6] = {R(1), R(2), R(4), R(3), R(5), R(6)};
                vdm_NASFilStoreMAT5(mat, e[0], k, R(7), R(8));
            });
        else if (type == 288)
            t.each(len(19), [&](const std::vector<int>& e) {
                double E[3] = {R(1), R(2), 1.0}, nu[3] = {R(3), 0.0, 0.0};
                // A transverse shear modulus of 0.0 is replaced by the in-plane one, R(4).
                double g[3] = {R(4), R(6) != 0.0 ? R(6) : R(4), R(5) != 0.0 ? R(5) : R(4)};
                double al[3] = {R(8), R(9), 0.0};
                vdm_NASFilStoreOrthoMat(mat, e[0], E, nu, g, al, R(7), R(10), R(16));
            });
        else if (type == 300)
            t.each(len(35), [&](const std::vector<int>& e) {
                double dm[21] = {0}, a[6];
                // The file runs along the rows of the upper triangle while dm is packed by
                // columns: word 3, term (1, 3), goes to dm[3] and word 7, term (2, 2), to dm[2].
                // The 21 terms use words 1 to 21, so the next value is word 22.
                int w = 1;
                for (int i = 1; i <= 6; i++)
                    for (int j = i; j <= 6; j++)
                        dm[(j - 1) * j / 2 + (i - 1)] = R(w++);
                for (int k = 0; k < 6; k++)
                    a[k] = R(23 + k);
                vdm_NASFilStoreMAT2(mat, e[0], dm, a, R(22), R(29), R(30), 0.0, 0.0, 0.0);
            });
        else if (type == 371 && family == 7)
            t.each(len(32), [&](const std::vector<int>& e) {
                double E[3] = {R(1), R(2), R(3)}, nu[3] = {R(4), R(5), R(6)};
                double g[3] = {R(7), R(8), R(9)}, al[3] = {R(11), R(12), R(13)};
                vdm_NASFilStoreOrthoMat(mat, e[0], E, nu, g, al, R(10), R(14), R(15));
            });
        t.skip();
        if (!t.more())
            break;
    }
    return t.failed() ? 1 : 0;
}

void vdm_NASOP2SuperProp(vsy_Dictionary* props, int seid)
{
    // The first property registered for a superelement stays, so the call may be repeated for the
    // same id.
    if (vdm_NASFilDictFind(props, "SUPER   ", seid))
        return;
    vis_EProp* e = vis_EPropBegin();
    if (!e)
        return;
    vis_EPropDef(e, 15);
    vis_EPropSetId(e, seid);
    vis_EPropSetValuei(e, 126, seid);
    /* placed as it lies until the superelement's own model says where */
    const double zero[3] = {0.0, 0.0, 0.0};
    const double identity[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    vis_EPropSetValuedv(e, 127, zero);
    vis_EPropSetValuedv(e, 128, zero);
    vis_EPropSetValuedv(e, 129, identity);
    vdm_NASFilDictKey(props, "SUPER   ", 0, seid, e);
}
