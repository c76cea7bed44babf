/* A deck written to a scratch file and opened by the input-deck reader,
   for the input-deck tests. */
#ifndef TEST_VDM_ABAFIL_DECK_H
#define TEST_VDM_ABAFIL_DECK_H

#include "../kit_test_util.h"
#include "vdm_abafil.h"
#include "vis_connect.h"
#include "vis_idtran.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_vdm_abafil_deck
{
inline std::string writeDeck(const std::string& text)
{
    static int serial = 0;
    std::string path = testing::TempDir() + "abafildeck_" + std::to_string(getpid()) + "_" +
                       std::to_string(++serial) + ".inp";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

/* the reader's log of what it passed over: integers (-2 lines, -3 kinds)
   or texts (-4 card images, -5 keywords, -6 parameters, -7 values, -9
   file names, "<null>" where there is none) */
/* the labels of the members of a node or element set, in its stored
   order; {-1} when there is no such set */
inline std::vector<int> setLabels(vdm_ABAFil* p, bool elems, const char* name)
{
    void* v = nullptr;
    vsy_DictionaryLookup(elems ? p->elsetnames : p->nsetnames, name, &v);
    if (!v)
        return {-1};
    int n = 0;
    vis_IdTranInq((vis_IdTran*)v, &n);
    std::vector<int> out;
    for (int k = 1; k <= n; k++)
    {
        int id = 0, label = 0;
        vis_IdTranGetId((vis_IdTran*)v, k, &id);
        if (elems)
            vis_ConnectElemAssoc(p->connect, 10, 1, &id, &label);
        else
            vis_ConnectNodeAssoc(p->connect, 10, 1, &id, &label);
        out.push_back(label);
    }
    return out;
}

inline std::vector<int> logInts(vdm_ABAFil* p, int type)
{
    std::vector<int> v((size_t)p->numinvalid);
    if (!v.empty())
        vdm_ABAFilGetInteger(p, type, v.data());
    return v;
}

inline std::vector<std::string> logTexts(vdm_ABAFil* p, int type)
{
    std::vector<char*> t((size_t)p->numinvalid);
    if (!t.empty())
        vdm_ABAFilGetStringPtr(p, type, t.data());
    std::vector<std::string> out;
    for (char* s : t)
        out.push_back(s ? s : "<null>");
    return out;
}

struct DeckBase
{
    vdm_ABAFil* p = vdm_ABAFilBegin();
    kittest::ReportCapture capture;
    DeckBase() = default;
    DeckBase(const DeckBase&) = delete;
    DeckBase& operator=(const DeckBase&) = delete;
    ~DeckBase()
    {
        if (p->type)
            vdm_ABAFilClose(p);
        vdm_ABAFilEnd(p);
    }
    /* the reader's error code */
    int open(const std::string& text)
    {
        vdm_ABAFilOpen(p, 0, writeDeck(text).c_str(), VDM_ABAFIL_TYPE);
        return vdm_ABAFilError(p);
    }
    /* lines in the reader's log of what it passed over */
    int logged()
    {
        int n = 0;
        vdm_ABAFilGetInteger(p, -1, &n);
        return n;
    }
    /* the element property of an id, null when there is none */
    struct vis_EProp* prop(int id)
    {
        void* v = nullptr;
        vsy_HashTableLookup(p->eprops, id, &v);
        return (struct vis_EProp*)v;
    }
    int assoc(int type, int el)
    {
        int v = 0;
        vis_ConnectElemAssoc(p->connect, type, 1, &el, &v);
        return v;
    }
    int nodeAssoc(int type, int node)
    {
        int v = 0;
        vis_ConnectNodeAssoc(p->connect, type, 1, &node, &v);
        return v;
    }
    /* the node labels of element index el */
    std::vector<int> elemNodeLabels(int el)
    {
        int n = 0, ix[64];
        vis_ConnectElemNode(p->connect, el, &n, ix);
        std::vector<int> out;
        for (int k = 0; k < n; k++)
        {
            int label = 0;
            vis_ConnectNodeAssoc(p->connect, 10, 1, &ix[k], &label);
            out.push_back(label);
        }
        return out;
    }
    bool reported(const std::string& text)
    {
        for (const kittest::Report& r : capture.reports())
            if (r.text == text)
                return true;
        return false;
    }
};
} // namespace test_vdm_abafil_deck

#endif
