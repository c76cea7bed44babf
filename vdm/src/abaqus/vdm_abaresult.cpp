/* vdm_abaresult.cpp - output-database result records. */
#include "vdm_abaresult.h"

#include <stdio.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

// Keeps the description of one result dataset in two places: nine definition slots in the shared
// location record, and the rest in a side structure hung on its vars pointer. Begin must come
// first, since it creates both and the accessors follow vars without a test. Def and Inq write and
// read the nine slots as a set, while SetKind and SetNumComp change one slot alone. Variable
// entries pile up in call order through AddVar and are read back by number. Copy is built on Def
// and AddVar, so their rules apply to it too.
struct vdm_ABAResultVars
{
    int complex = 0;
    int spare = 0;
    struct Entry
    {
        std::string name;
        // Stored as the caller gives them, with no range check here.
        int first, valuekind, contactkind;
    };
    std::vector<Entry> entries;
    int range[2] = {0, 0};
    int64_t length = 0;
    // Borrowed: deleting this structure leaves the group alone, and after a copy two records point
    // to the same one.
    vis_Group* group = nullptr;
    // One flag for each name in AddVar's contact table, in the same order, so the two must change
    // together.
    int contactSeen[6] = {0, 0, 0, 0, 0, 0};
};

void vdm_ABAResultFreeVars(vdm_ABAResultVars* vars)
{
    // A null pointer is fine here, as delete then does nothing.
    delete vars;
}

namespace vdm_abaresult_detail
{
vdm_ABAResultVars& vars(vdm_ABAResult* p)
{
    return *p->vars;
}
const vdm_ABAResultVars& vars(const vdm_ABAResult* p)
{
    return *p->vars;
}
void append(vdm_ABAResultVars& v, const char* name, int first, int valuekind, int contactkind)
{
    std::string n = name ? name : "";
    // 254 characters and the terminator fit the 256-byte buffer GetVar writes to, so its snprintf
    // does not cut a name further.
    if (n.size() > 254)
        n.resize(254);
    v.entries.push_back({n, first, valuekind, contactkind});
}
} // namespace vdm_abaresult_detail

vdm_ABAResult* vdm_ABAResultBegin(void)
{
    using namespace vdm_abaresult_detail;
    vdm_ABAResult* p = vdm_ABALocBegin();
    if (!p)
        return nullptr;
    // The nothrow form turns lack of memory into a null return, after the location record already
    // obtained is given back.
    p->vars = new (std::nothrow) vdm_ABAResultVars;
    if (!p->vars)
    {
        vdm_ABALocEnd(p);
        return nullptr;
    }
    return p;
}

void vdm_ABAResultEnd(vdm_ABAResult* p)
{
    using namespace vdm_abaresult_detail;
    vdm_ABALocEnd(p);
}

void vdm_ABAResultDef(vdm_ABAResult* p, int step, void* link, int frame, int kind, int section,
                      int variable, int reserved1, int components, int reserved2)
{
    using namespace vdm_abaresult_detail;
    p->position = step;
    // The pointer travels as an integer in a 64-bit slot and Inq casts it back; it is never
    // followed here.
    p->blockoff = (int64_t)(intptr_t)link;
    p->count = frame;
    p->kind = kind;
    p->section = section;
    p->key = variable;
    p->first = reserved1;
    p->ncomp = components;
    p->plain = reserved2;
}

void vdm_ABAResultInq(const vdm_ABAResult* p, int* step, void** link, int* frame, int* kind,
                      int* section, int* variable, int* reserved1, int* components, int* reserved2)
{
    using namespace vdm_abaresult_detail;
    *step = p->position;
    *link = (void*)(intptr_t)p->blockoff;
    *frame = p->count;
    *kind = p->kind;
    *section = p->section;
    *variable = p->key;
    *reserved1 = p->first;
    *components = p->ncomp;
    *reserved2 = p->plain;
}

void vdm_ABAResultSetComplex(vdm_ABAResult* p, int code)
{
    using namespace vdm_abaresult_detail;
    vars(p).complex = code;
}

void vdm_ABAResultGetComplex(const vdm_ABAResult* p, int* code)
{
    using namespace vdm_abaresult_detail;
    *code = vars(p).complex;
}

void vdm_ABAResultSetSpare(vdm_ABAResult* p, int value)
{
    using namespace vdm_abaresult_detail;
    vars(p).spare = value;
}

void vdm_ABAResultGetSpare(const vdm_ABAResult* p, int* value)
{
    using namespace vdm_abaresult_detail;
    *value = vars(p).spare;
}

void vdm_ABAResultNumVar(const vdm_ABAResult* p, int* n)
{
    using namespace vdm_abaresult_detail;
    *n = (int)vars(p).entries.size();
}

void vdm_ABAResultAddVar(vdm_ABAResult* p, const char* name, int first, int valuekind,
                         int contactkind)
{
    using namespace vdm_abaresult_detail;
    static const char* const contact[6] = {"COPEN",   "CPRESS", "CSHEAR1",
                                           "CSHEAR2", "CSLIP1", "CSLIP2"};
    vdm_ABAResultVars& v = vars(p);
    const char* n = name ? name : "";
    // Names are matched by their beginning. On a new record "CPRESS A" enters "CPRESS" and then
    // "CPRESS A"; a following "CPRESS B" adds only itself, making three entries. No table name
    // begins another, so the first match is the only one.
    for (int i = 0; i < 6; i++)
        if (strncmp(n, contact[i], strlen(contact[i])) == 0)
        {
            /* the bare variable stands for all its contact pairs */
            if (!v.contactSeen[i])
            {
                v.contactSeen[i] = 1;
                append(v, contact[i], first, valuekind, contactkind);
            }
            break;
        }
    append(v, n, first, valuekind, contactkind);
}

void vdm_ABAResultGetVar(const vdm_ABAResult* p, int index, char* name, int* first, int* valuekind,
                         int* contactkind)
{
    using namespace vdm_abaresult_detail;
    const vdm_ABAResultVars& v = vars(p);
    // Testing for less than 1 first keeps a negative index from becoming a huge unsigned number.
    // With two entries, index 3 gives an empty name and zeros.
    if (index < 1 || (size_t)index > v.entries.size())
    {
        name[0] = '\0';
        *first = *valuekind = *contactkind = 0;
        return;
    }
    const vdm_ABAResultVars::Entry& e = v.entries[(size_t)index - 1];
    snprintf(name, 256, "%s", e.name.c_str());
    *first = e.first;
    *valuekind = e.valuekind;
    *contactkind = e.contactkind;
}

void vdm_ABAResultSetRange(vdm_ABAResult* p, int first, int last)
{
    using namespace vdm_abaresult_detail;
    // The bounds are kept as given, without checking their order; a new record holds 0 and 0.
    vars(p).range[0] = first;
    vars(p).range[1] = last;
}

void vdm_ABAResultGetRange(const vdm_ABAResult* p, int* first, int* last)
{
    using namespace vdm_abaresult_detail;
    *first = vars(p).range[0];
    *last = vars(p).range[1];
}

void vdm_ABAResultCopy(vdm_ABAResult* q, int frame, const vdm_ABAResult* p)
{
    using namespace vdm_abaresult_detail;
    vdm_ABAResultDef(q, p->position, (void*)(intptr_t)p->blockoff, frame, p->kind, p->section,
                     p->key, p->first, p->ncomp, p->plain);
    const vdm_ABAResultVars& from = vars(p);
    vdm_ABAResultVars& to = vars(q);
    to.complex = from.complex;
    to.spare = from.spare;
    /* copied so the copy may be p itself */
    const std::vector<vdm_ABAResultVars::Entry> entries = from.entries;
    // Entries are added behind those q already has, and q's own contact flags decide about bare
    // names.
    for (const vdm_ABAResultVars::Entry& e : entries)
        vdm_ABAResultAddVar(q, e.name.c_str(), e.first, e.valuekind, e.contactkind);
    to.range[0] = from.range[0];
    to.range[1] = from.range[1];
    to.group = from.group;
}

void vdm_ABAResultSetGroup(vdm_ABAResult* p, vis_Group* group)
{
    using namespace vdm_abaresult_detail;
    vars(p).group = group;
}

void vdm_ABAResultGetGroup(const vdm_ABAResult* p, vis_Group** group)
{
    using namespace vdm_abaresult_detail;
    *group = vars(p).group;
}

void vdm_ABAResultSetLength(vdm_ABAResult* p, int64_t length)
{
    using namespace vdm_abaresult_detail;
    vars(p).length = length;
}

void vdm_ABAResultGetLength(const vdm_ABAResult* p, int64_t* length)
{
    using namespace vdm_abaresult_detail;
    *length = vars(p).length;
}

void vdm_ABAResultSetKind(vdm_ABAResult* p, int kind)
{
    using namespace vdm_abaresult_detail;
    // Replaces the value Def stored; a later Def overwrites it again.
    p->kind = kind;
}

void vdm_ABAResultSetNumComp(vdm_ABAResult* p, int n)
{
    using namespace vdm_abaresult_detail;
    p->ncomp = n;
}
