/* A deck fixture for the analysis-history tests: a hexahedron, a
   tetrahedron and a shell, with readers of the steps, cases and curves the
   deck leaves in the reader. */
#ifndef TEST_VDM_ABAFIL_HISTORY_H
#define TEST_VDM_ABAFIL_HISTORY_H

#include "test_vdm_abafil_deck.h"
#include "vis_icase.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_rcase.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <cmath>
#include <string>
#include <vector>

namespace test_vdm_abafil_history
{
/* nodes 1..8 hexahedron 1 (set HEX), 9..12 tetrahedron 2 (TET), shell 3
   on nodes 1, 2, 6, 5 (SHELL); node set BASE = 1..4 */
inline const std::string& mesh()
{
    // Built once and handed out by reference. The text ends with a newline, so the first keyword
    // of a history appended to it starts on a line of its own.
    static const std::string m = "*NODE\n1, 0., 0., 0.\n2, 1., 0., 0.\n3, 1., 1., 0.\n"
                                 "4, 0., 1., 0.\n5, 0., 0., 1.\n6, 1., 0., 1.\n7, 1., 1., 1.\n"
                                 "8, 0., 1., 1.\n9, 2., 0., 0.\n10, 3., 0., 0.\n11, 2., 1., 0.\n"
                                 "12, 2., 0., 1.\n"
                                 "*ELEMENT, TYPE=C3D8, ELSET=HEX\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                 "*ELEMENT, TYPE=C3D4, ELSET=TET\n2, 9, 10, 11, 12\n"
                                 "*ELEMENT, TYPE=S4R, ELSET=SHELL\n3, 1, 2, 6, 5\n"
                                 "*NSET, NSET=BASE\n1, 2, 3, 4\n";
    return m;
}

// Lookups by number or id give null when nothing is stored there. The step readers pass through
// has() and so cope with a missing step, but spc, conc and dist hand the looked-up case straight
// to the kit, so the id given to them must exist.
struct Deck : test_vdm_abafil_deck::DeckBase
{
    int openHistory(const std::string& history) { return open(mesh() + history); }
    vis_SProp* step(int n)
    {
        void* v = nullptr;
        vsy_ListLookup(p->steps, n, &v);
        return (vis_SProp*)v;
    }
    int numSteps()
    {
        int n = 0;
        vsy_ListCount(p->steps, &n);
        return n;
    }
    int stype(int n)
    {
        int t = -1;
        if (step(n))
            vis_SPropInq(step(n), &t);
        return t;
    }
    // False for a missing step as well as for a value that is not set, so a reader that tests it
    // first has a step to work with.
    bool has(int n, int type)
    {
        int flag = 0;
        if (step(n))
            vis_SPropValueFlag(step(n), type, &flag);
        return flag != 0;
    }
    /* -999 when the value is not set */
    int ival(int n, int type)
    {
        if (!has(n, type))
            return -999;
        // The call takes no length, so the buffer must hold all the values of the type; the first
        // one is returned.
        int v[64] = {0};
        vis_SPropValueInteger(step(n), type, v);
        return v[0];
    }
    double dval(int n, int type)
    {
        if (!has(n, type))
            return -999.;
        double v[64] = {0.};
        vis_SPropValueDouble(step(n), type, v);
        return v[0];
    }
    // The length is itself a value of the step, kept under counttype. An unset count comes back as
    // -999 and is caught by the same test as a count of zero.
    std::vector<int> ilist(int n, int counttype, int type)
    {
        int c = ival(n, counttype);
        if (c <= 0)
            return {};
        // Eight spare places beyond the count, cut off again after the read: a count of 3 reads
        // into 11 and returns 3.
        std::vector<int> v((size_t)c + 8, 0);
        vis_SPropValueInteger(step(n), type, v.data());
        v.resize((size_t)c);
        return v;
    }
    std::vector<double> dlist(int n, int counttype, int type)
    {
        int c = ival(n, counttype);
        if (c <= 0)
            return {};
        std::vector<double> v((size_t)c + 8, 0.);
        vis_SPropValueDouble(step(n), type, v.data());
        v.resize((size_t)c);
        return v;
    }
    // An unset text and an empty one both give "".
    std::string text(int n, int type)
    {
        char t[96] = "";
        if (has(n, type))
            vis_SPropValueString(step(n), type, t);
        return t;
    }
    // The cast is unchecked: the table passed in must hold objects of type T.
    template <class T> T* entry(vsy_HashTable* t, int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(t, id, &v);
        return (T*)v;
    }
    vis_RCase* rcase(int id) { return entry<vis_RCase>(p->rcases, id); }
    vis_LCase* lcase(int id) { return entry<vis_LCase>(p->lcases, id); }
    vis_TCurve* curve(int id) { return entry<vis_TCurve>(p->tcurves, id); }
    int count(vsy_HashTable* t)
    {
        int n = 0;
        vsy_HashTableCount(t, &n);
        return n;
    }
    /* the constraint tags of a node in a restraint case */
    std::vector<int> tags(int id, int node)
    {
        int num = 0, t[31];
        // {-1} tells a missing case from a node without constraints, which gives an empty list.
        if (!rcase(id))
            return {-1};
        vis_RCaseSPCTag(rcase(id), node, &num, t);
        return std::vector<int>(t, t + num);
    }
    /* type and value of one constraint */
    std::pair<int, double> spc(int id, int node, int tag)
    {
        int type = 0, master = 0;
        double v[2] = {0., 0.};
        vis_RCaseSPCdv(rcase(id), node, tag, &type, v, &master);
        return {type, v[0]};
    }
    std::vector<double> conc(int id, int node, int type)
    {
        double v[6] = {0., 0., 0., 0., 0., 0.};
        vis_LCaseConcdv(lcase(id), node, type, v);
        // Types 1 and 2 return three components, other types a single value.
        return std::vector<double>(v, v + (type == 1 || type == 2 ? 3 : 1));
    }
    /* the first value of a face or edge load, NaN when there is none */
    double dist(int id, int ent, int elem, int face, int type)
    {
        int num = 0, types[16] = {0};
        vis_LCaseDistType(lcase(id), ent, elem, face, &num, types);
        bool found = false;
        // The types present are searched first, because the zeroed buffer below could not tell an
        // absent load from one of value zero. The scan stays within the 16 places of the array.
        for (int k = 0; k < num && k < 16; k++)
            found = found || types[k] == type;
        if (!found)
            return std::nan("");
        double v[64] = {0.};
        vis_LCaseDistdv(lcase(id), ent, elem, face, type, 0, v);
        return v[0];
    }
    std::vector<std::pair<double, double>> points(int id)
    {
        vis_TCurve* c = curve(id);
        std::vector<std::pair<double, double>> out;
        if (!c)
            return out;
        int n = 0;
        vis_TCurveNum(c, &n);
        // Points are numbered from 1 and fetched one at a time, as pairs of independent and
        // dependent value.
        for (int k = 1; k <= n; k++)
        {
            double t = 0., f = 0.;
            vis_TCurveIndepdv(c, 1, &k, &t);
            vis_TCurveDepdv(c, 1, &k, &f);
            out.push_back({t, f});
        }
        return out;
    }
    std::vector<int> logKinds()
    {
        int n = logged();
        // One place more than needed keeps data() a usable pointer when the log is empty.
        std::vector<int> k((size_t)n + 1, 0);
        vdm_ABAFilGetInteger(p, -3, k.data());
        k.resize((size_t)n);
        return k;
    }
    int node(int label)
    {
        // Stays 0 for a label that is not in the table, since indices start at 1.
        int i = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), label, &i);
        return i;
    }
};
} // namespace test_vdm_abafil_history

#endif
