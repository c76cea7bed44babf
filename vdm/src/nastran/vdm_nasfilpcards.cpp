/* vdm_nasfilpcards.cpp - the property cards of the second pass over a
 * deck, and the convection properties completed from their materials. */
#include "vdm_nascard.h"
#include "vdm_nasfil.h"
#include "vdm_nasfilbeam.h"
#include "vdm_nasfil_impl.h"
#include "vdm_nasfilprops.h"
#include "vis_connect.h"
#include "vis_eprop.h"
#include "vis_mprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace vdm_nasfilpcardsimpl
{
double rf(vdm_NASCard* c, int n)
{
    return vdm_NASCardReal(c, n);
}

int nf(vdm_NASCard* c, int n)
{
    return vdm_NASCardInt(c, n);
}

bool blank(vdm_NASCard* c, int n)
{
    return vdm_NASCardIsBlank(c, n) != 0;
}

bool allBlank(vdm_NASCard* c, int from, int count)
{
    for (int k = from; k < from + count; k++)
        if (!blank(c, k))
            return false;
    return true;
}

/* -1 stands for the basic system's "none" in these cards */
int cordmField(vdm_NASCard* c, int n)
{
    int v = nf(c, n);
    return v == -1 ? -10 : v;
}

// The plies of one laminate in card order. The four vectors grow together in add, so one index
// means the same ply in each of them, and total is the running sum of the thicknesses. add takes
// its arguments by value, so elements of these same vectors can be passed in while they grow.
struct Plies
{
    std::vector<int> gids, mids;
    std::vector<double> t, theta;
    double total = 0.0;
    void add(int gid, int mid, double tk, double th)
    {
        gids.push_back(gid);
        mids.push_back(mid);
        t.push_back(tk);
        theta.push_back(th);
        total += tk;
    }
    int count() const { return (int)mids.size(); }
};

void pcomp(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int pid = nf(c, 0);
    double z0 = rf(c, 1), nsm = rf(c, 2);
    bool sym = strstr(std::string(vdm_NASCardText(c, 7)).substr(0, 16).c_str(), "SYM") != nullptr;
    Plies pl;
    int nfield = vdm_NASCardNumFields(c);
    /* plies never run past the fields the card has; a line holds two, and
       decks that give one ply a line leave the second half blank, which
       names no ply rather than ending the laminate */
    for (int f = 8; f < nfield; f += 4)
        if (!allBlank(c, f, 4))
            pl.add(0, nf(c, f), rf(c, f + 1), rf(c, f + 2));
    int n = pl.count();
    // n is taken before the mirror loop because add makes the laminate grow. Materials 1, 2, 3
    // become 1, 2, 3, 3, 2, 1 and total doubles with them, so the eccentricity below has to be
    // computed after this step.
    if (sym)
        for (int i = n - 1; i >= 0; i--)
            pl.add(0, pl.mids[(size_t)i], pl.t[(size_t)i], pl.theta[(size_t)i]);
    /* a blank Z0 is the solver's default, half the laminate below the
       grid plane: no eccentricity is stored, so that a deck written back
       leaves it blank too; a given Z0, 0 included, places the laminate */
    double ecc = blank(c, 1) ? NAN : 0.5 * pl.total + z0;
    // NAN in ecc tells vdm_NASFilStorePCOMP to store no eccentricity. With a total of 2.0, a Z0 of
    // -1.0 gives 1.0 - 1.0 = 0 and a Z0 given as 0 gives 1.0, and both of these are stored.
    vdm_NASFilStorePCOMP(p->props, 2, pid, 0, pl.count(), nullptr, pl.total, ecc, nsm,
                         pl.mids.data(), pl.t.data(), pl.theta.data(), 0, 0);
}

// PCOMPG and PCOMPG1, told apart by variant 1 or 2, which picks the dictionary name in
// vdm_NASFilStorePCOMP. A ply takes a line of eight fields from field 8 on, its global id first.
// Unlike in pcomp, the first line whose leading five fields are blank ends the laminate.
void pcompg(vdm_NASFil* p, int variant)
{
    vdm_NASCard* c = p->card;
    int pid = nf(c, 0);
    double z0 = rf(c, 1), nsm = rf(c, 2);
    Plies pl;
    int nfield = vdm_NASCardNumFields(c);
    for (int f = 8; f < nfield && !allBlank(c, f, 5); f += 8)
        pl.add(nf(c, f), nf(c, f + 1), rf(c, f + 2), rf(c, f + 3));
    if (z0 == 0.0)
        z0 = -0.5 * pl.total;
    vdm_NASFilStorePCOMP(p->props, 2, pid, variant, pl.count(), pl.gids.data(), pl.total,
                         0.5 * pl.total + z0, nsm, pl.mids.data(), pl.t.data(),
                         pl.theta.data(), 0, 0);
}

// The solid laminate goes to the same storing routine with element class 1. For that class the
// routine keeps CORDM and PSDIR and does not use the eccentricity and mass arguments, which is why
// both are passed as 0.0.
void pcomps(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int pid = nf(c, 0), cordm = nf(c, 1), psdir = nf(c, 2);
    if (psdir == 0)
        psdir = 13;
    Plies pl;
    int nfield = vdm_NASCardNumFields(c);
    for (int f = 8; f < nfield && !allBlank(c, f, 5); f += 8)
        pl.add(nf(c, f), nf(c, f + 1), rf(c, f + 2), rf(c, f + 3));
    vdm_NASFilStorePCOMP(p->props, 1, pid, 1, pl.count(), pl.gids.data(), pl.total, 0.0, 0.0,
                         pl.mids.data(), pl.t.data(), pl.theta.data(), cordm, psdir);
}

// Each group of eight fields opens with a word saying what its values are, at fields 1, 9, 17 and
// 25, so the groups may come in any order. The first empty word ends the card. A group the card
// lacks keeps its start values: zeros for K, B and GE, 1.0 for the four RCV factors, which a blank
// RCV field keeps as well.
void pbush(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    double k[6] = {0}, b[6] = {0}, ge[6] = {0};
    double rcv[4] = {1.0, 1.0, 1.0, 1.0};
    for (int g = 0; g < 4; g++)
    {
        int label = 1 + 8 * g;
        std::string text = vdm_NASCardText(c, label);
        if (text.empty())
            break;
        double* six = nullptr;
        if (text.find('K') != std::string::npos)
            six = k;
        else if (text.find('B') != std::string::npos)
            six = b;
        else if (text.find("GE") != std::string::npos)
            six = ge;
        if (six)
            for (int i = 0; i < 6; i++)
                six[i] = rf(c, label + 1 + i);
        else if (text.find("RCV") != std::string::npos)
            for (int i = 0; i < 4; i++)
                if (!blank(c, label + 1 + i))
                    rcv[i] = rf(c, label + 1 + i);
    }
    vdm_NASFilStorePBUSH(p->props, nf(c, 0), k, b, rcv[0], rcv[1], rcv[2], rcv[3], ge);
}

// The beam is kept as its two ends, index 0 for end A and index 1 for end B. Both start from the
// end A fields, so a card without a far station gives a uniform beam. cdef holds end A in 0 to 7
// and end B in 8 to 15.
void pbeam(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    double v[6][2], cdef[16];
    for (int i = 0; i < 6; i++)
        v[i][0] = v[i][1] = rf(c, 2 + i); /* A, I1, I2, I12, J, NSM */
    for (int i = 0; i < 8; i++)
        cdef[i] = cdef[8 + i] = rf(c, 8 + i);
    int nfield = vdm_NASCardNumFields(c);
    /* end B is the first station at the far end; the fields after it
       follow on. A station opens with its stress output word (YES, YESA,
       NO): where none stands the trailing fields begin, so that a K2 of
       1.0 after end A is not taken for a station's X/XB */
    int s = 16;
    bool endb = false;
    for (; s <= 160 && s < nfield; s += 16)
    {
        if (blank(c, s) || !vdm_NASCardIsName(c, s))
            break;
        // Stations short of X/XB = 1 are stepped over, as only the ends are kept. The limit just
        // under 1 accepts a value that lost its last digits. The loop leaves s on end B when it is
        // found, else on the first field after the stations.
        if (rf(c, s + 1) > 0.999999999999)
        {
            endb = true;
            break;
        }
    }
    if (endb)
    {
        for (int i = 0; i < 5; i++)
            if (!blank(c, s + 2 + i))
                v[i][1] = rf(c, s + 2 + i);
        if (!blank(c, s + 7))
            v[5][1] = rf(c, s + 7);
        for (int i = 0; i < 8; i++)
            cdef[8 + i] = rf(c, s + 8 + i);
        s += 16;
    }
    // s is now the first trailing field: 16 without stations, 32 when end B is the first station,
    // 48 when one station comes before it. K1, K2, CW, N1 and N2 are read at offsets from s, and
    // end B repeats end A unless its own CW, N1 or N2 field is filled.
    double k1[2], k2[2], cw[2], n1[2], n2[2];
    k1[0] = k1[1] = blank(c, s) ? 1.0 : rf(c, s);
    k2[0] = k2[1] = blank(c, s + 1) ? 1.0 : rf(c, s + 1);
    cw[0] = cw[1] = rf(c, s + 6);
    if (!blank(c, s + 7))
        cw[1] = rf(c, s + 7);
    n1[0] = n1[1] = rf(c, s + 12);
    n2[0] = n2[1] = rf(c, s + 13);
    if (!blank(c, s + 14))
        n1[1] = rf(c, s + 14);
    if (!blank(c, s + 15))
        n2[1] = rf(c, s + 15);
    vdm_NASFilStorePBEAM(p->props, nf(c, 0), nf(c, 1), v[0], v[1], v[2], v[3], v[4], k1, k2, cw,
                         n1, n2, v[5], cdef);
}

/* a pre-processor's component comment: id"name" names the part of that id */
void componentName(vdm_NASFil* p)
{
    // The name may be split over the fields of the comment, so fields 1 to 8 are joined and cut at
    // 255 characters before the quotes are looked for. The joined text 3"wheel" names part 3
    // wheel. Text before the quote that is no number gives id 0 from atoi and is passed over.
    std::string text;
    for (int f = 1; f <= 8 && text.size() < 255; f++)
        text += vdm_NASCardText(p->card, f);
    if (text.size() > 255)
        text.resize(255);
    size_t q1 = text.find('"');
    if (q1 == std::string::npos)
        return;
    int id = atoi(text.substr(0, q1).c_str());
    size_t q2 = text.find('"', q1 + 1);
    /* a comment naming no part (id 0 or below) is passed over: reported,
       it would cost the whole deck its open for a name nothing shows */
    if (q2 == std::string::npos || !p->own || id <= 0)
        return;
    vis_ConnectSetPartName(p->own, id, text.substr(q1 + 1, q2 - q1 - 1).c_str());
}

// The film type and exponent come from FORM and EXPF. A FORM other than 0 gives type 2 with EXPF
// as it stands, FORM 0 with EXPF 0.25 gives type 3 and exponent 1.25, and both 0 give type 1 and
// exponent 0. The material id is stored as value 0 because vdm_NASFilConvectionFilms later finds
// the film value through it.
void pconv(vdm_NASFil* p)
{
    vdm_NASCard* c = p->card;
    int id = nf(c, 0), mid = nf(c, 1), form = nf(c, 2);
    double expf = rf(c, 3);
    int type = form != 0 ? 2 : expf != 0.0 ? 3 : 1;
    double expo = form != 0 ? expf : expf != 0.0 ? expf + 1.0 : 0.0;
    vis_EProp* e = vis_EPropBegin();
    if (!e)
        return;
    vis_EPropDef(e, 14);
    vis_EPropSetId(e, id);
    vis_EPropSetValuei(e, 0, mid);
    vis_EPropSetValuei(e, 62, type);
    vis_EPropSetValued(e, 63, expo);
    vdm_NASFilDictKey(p->props, "PCONV   ", 0, id, e);
}
} // namespace vdm_nasfilpcardsimpl

// Returns 1 when the card was taken and 0 when its name is not one handled here. Storing goes
// through the vdm_NASFilStore routines, whose arguments often stand in another order than the
// card's fields, so check both when changing a field number.
int vdm_NASFilPropertyCard(vdm_NASFil* p, const char* name)
{
    namespace P = vdm_nasfilpcardsimpl;
    vdm_NASCard* c = p->card;
    vsy_Dictionary* d = p->props;
    if (!strcmp(name, "VHMNAME"))
    {
        P::componentName(p);
        return 1;
    }
    if (name[0] != 'P')
        return 0;
    if (!strcmp(name, "PSOLID") || !strcmp(name, "PSOLCZ"))
    {
        bool cz = name[4] == 'C';
        /* the cohesive zone card gives its thickness from the CORDM field */
        vdm_NASFilStoreSolidProp(d, cz ? "PSOLCZ  " : "PSOLID  ", P::nf(c, 0), P::nf(c, 1), 1,
                                 P::cordmField(c, 2), cz ? (double)P::nf(c, 2) : 0.0, 0.0);
    }
    else if (!strcmp(name, "PLSOLID"))
        vdm_NASFilStoreSolidProp(d, "PLSOLID ", P::nf(c, 0), P::nf(c, 1), 0, 0, 0.0, 0.0);
    else if (!strcmp(name, "PLPLANE"))
        vdm_NASFilStoreSolidProp(d, "PLPLANE ", P::nf(c, 0), P::nf(c, 1), 0, 0, P::rf(c, 4), 0.0);
    else if (!strcmp(name, "PPLANE"))
        vdm_NASFilStoreSolidProp(d, "PLPLANE ", P::nf(c, 0), P::nf(c, 1), 0, 0, P::rf(c, 2),
                                 P::rf(c, 3));
    else if (!strcmp(name, "PSHELL"))
    {
        int mid2 = P::nf(c, 3);
        if (mid2 == -1)
            mid2 = 0;
        vdm_NASFilStorePSHELL(d, P::nf(c, 0), P::nf(c, 1), mid2, P::nf(c, 5), P::nf(c, 10),
                              P::rf(c, 2), P::rf(c, 7), P::rf(c, 4), P::rf(c, 6), P::rf(c, 8),
                              P::rf(c, 9), !P::blank(c, 8), !P::blank(c, 9));
    }
    else if (!strcmp(name, "PCOMP"))
        P::pcomp(p);
    else if (!strcmp(name, "PCOMPG"))
        P::pcompg(p, 1);
    else if (!strcmp(name, "PCOMPG1"))
        P::pcompg(p, 2);
    else if (!strcmp(name, "PCOMPS"))
        P::pcomps(p);
    else if (!strcmp(name, "PSHEAR"))
        vdm_NASFilStorePSHEAR(d, P::nf(c, 0), P::nf(c, 1), P::rf(c, 2), P::rf(c, 3), P::rf(c, 4),
                              P::rf(c, 5));
    else if (!strcmp(name, "PBAR"))
    {
        double cdef[8];
        for (int i = 0; i < 8; i++)
            cdef[i] = P::rf(c, 8 + i);
        vdm_NASFilStorePBAR(d, P::nf(c, 0), P::nf(c, 1), P::rf(c, 2), P::rf(c, 3), P::rf(c, 4),
                            P::rf(c, 18), P::rf(c, 5), P::rf(c, 16), P::rf(c, 17), P::rf(c, 6),
                            cdef);
    }
    else if (!strcmp(name, "PBARL") || !strcmp(name, "PBEAML"))
        vdm_NASFil_bdBeamSection(c, d, !strcmp(name, "PBEAML"));
    else if (!strcmp(name, "PBEAM"))
        P::pbeam(p);
    else if (!strcmp(name, "PROD"))
        vdm_NASFilStorePROD(d, P::nf(c, 0), P::nf(c, 1), P::rf(c, 2), P::rf(c, 3), P::rf(c, 4),
                            P::rf(c, 5));
    else if (!strcmp(name, "PDAMP") || !strcmp(name, "PMASS"))
    {
        for (int f = 0; f < 8 && !P::blank(c, f); f += 2)
        {
            if (name[1] == 'D')
                vdm_NASFilStorePDAMP(d, P::nf(c, f), P::rf(c, f + 1));
            else
                vdm_NASFilStorePMASS(d, P::nf(c, f), P::rf(c, f + 1));
        }
    }
    else if (!strcmp(name, "PELAS"))
    {
        for (int f = 0; f < 8 && !P::blank(c, f); f += 4)
            vdm_NASFilStorePELAS(d, P::nf(c, f), P::rf(c, f + 1), P::rf(c, f + 2),
                                 P::rf(c, f + 3));
    }
    else if (!strcmp(name, "PBUSH"))
        P::pbush(p);
    else if (!strcmp(name, "PFAST"))
    {
        double kt[3] = {P::rf(c, 4), P::rf(c, 5), P::rf(c, 6)};
        double kr[3] = {P::rf(c, 7), P::rf(c, 8), P::rf(c, 9)};
        vdm_NASFilStorePFAST(d, P::nf(c, 0), P::rf(c, 1), P::nf(c, 2), P::nf(c, 3), kt, kr,
                             P::rf(c, 10), P::rf(c, 11));
    }
    else if (!strcmp(name, "PGAP"))
    {
        // A blank field takes a value derived from the others: KA 1e6 and MU1 0.3 give KB 1e-8 and
        // KT 3e5, and MU2 follows MU1. The tests ask whether the field is blank, not whether it is
        // 0, so a KB or KT given as 0 stays 0.
        double ka = P::rf(c, 3), mu1 = P::rf(c, 6);
        double kb = P::blank(c, 4) ? ka * 1e-14 : P::rf(c, 4);
        double kt = P::blank(c, 5) ? ka * mu1 : P::rf(c, 5);
        double mu2 = P::blank(c, 7) ? mu1 : P::rf(c, 7);
        double mar = P::blank(c, 9) ? 100.0 : P::rf(c, 9);
        vdm_NASFilStorePGAP(d, P::nf(c, 0), P::rf(c, 1), P::rf(c, 2), ka, kb, kt, mu1, mu2,
                            P::rf(c, 8), mar);
    }
    else if (!strcmp(name, "PHBDY"))
        vdm_NASFilStorePHBDY(d, P::nf(c, 0), P::rf(c, 1));
    else if (!strcmp(name, "PTUBE"))
        vdm_NASFilStorePTUBE(d, P::nf(c, 0), P::nf(c, 1), P::rf(c, 2), P::rf(c, 3), P::rf(c, 5),
                             P::rf(c, 4));
    else if (!strcmp(name, "PWELD"))
        vdm_NASFilStorePWELD(d, P::nf(c, 0), P::nf(c, 1), P::rf(c, 2));
    else if (!strcmp(name, "PVISC"))
    {
        for (int s = 0; s <= 4 && !P::blank(c, s); s += 4)
            vdm_NASFilStorePVISC(d, P::nf(c, s), P::rf(c, s + 1), P::rf(c, s + 2));
    }
    else if (!strcmp(name, "PCONV"))
        P::pconv(p);
    else
        return 0;
    return 1;
}

// Run this once the PCONV cards are stored and the materials in p->mprop have their final values,
// since it copies value 21 of the material into value 61 of the convection property. A property
// whose material is not in the table, or whose value 21 is flagged neither 1 nor 2, is left as it
// is. Flag 2 passes on the id of a curve instead of a number.
void vdm_NASFilConvectionFilms(vdm_NASFil* p)
{
    vsy_DictionaryInitIter(p->props);
    for (;;)
    {
        char* k = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(p->props, &k, &v);
        if (!k)
            break;
        // The name in the key is padded to 8 characters and followed by a blank, so comparing nine
        // characters matches exactly the PCONV card and not a longer name that starts the same
        // way.
        if (!v || strncmp(k, "PCONV    ", 9) != 0)
            continue;
        vis_EProp* e = (vis_EProp*)v;
        int mid = 0;
        vis_EPropValueInteger(e, 0, &mid);
        void* mv = nullptr;
        vsy_HashTableLookup(p->mprop, mid, &mv);
        if (!mv)
            continue;
        int flag = 0;
        vis_MPropValueFlag((vis_MProp*)mv, 21, &flag);
        if (flag == 1)
        {
            double h = 0.0;
            vis_MPropValueDouble((vis_MProp*)mv, 21, &h);
            vis_EPropSetValuef(e, 61, (float)h);
        }
        else if (flag == 2)
        {
            int id = 0;
            vis_MPropValueId((vis_MProp*)mv, 21, &id);
            vis_EPropSetValueId(e, 61, id);
        }
    }
}
