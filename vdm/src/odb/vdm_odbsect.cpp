/* vdm_odbsect.cpp - section-point tables: one packed position code per
 * section point of a category, so results can be named by face, mid-surface
 * or layer. */
#include "vdm_odb_impl.h"

#include "vdmodb/vdm_odbapi.h"

#include "vis_group.h"
#include "vis_connect.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_mem.h"
#include "vis_shape.h"

#include <stdio.h>
#include <string.h>

namespace vdm_odbsect_detail
{
int pack(int kind, int number)
{
    int word = 0;
    vut_packTypeId(kind, number, &word);
    return word;
}

bool has(const std::string& d, const char* what)
{
    return d.find(what) != std::string::npos;
}
} // namespace vdm_odbsect_detail

using namespace vdm_odbsect_detail;

// Codes start as kind 4 and are refined only when the first description holds SNEG. The number
// beside the kind is the 1-based position with perPoint; without it, it is 1, or the layer where
// one is named.
std::vector<int> vdm_odb_SectionCodes(const std::vector<std::string>& descriptions, bool perPoint)
{
    const int n = (int)descriptions.size();
    auto num = [&](int i) { return perPoint ? i : 1; };
    std::vector<int> t(n);
    for (int i = 1; i <= n; i++)
        t[i - 1] = pack(4, num(i));
    int layered = 0;
    for (int i = 1; i <= n; i++)
    {
        /* descriptions are read up to 256 characters */
        const std::string d = descriptions[i - 1].substr(0, 255);
        // Until layered is set only point 1 can pass, and only with SNEG, so a category that
        // starts otherwise keeps kind 4 throughout.
        if ((i != 1 || !has(d, "SNEG")) && layered == 0)
            continue;
        size_t at = d.find("Layer = ");
        if (at != std::string::npos)
        {
            int layer = 0;
            // The 8 is the length of "Layer = ". Without perPoint, "SNEG, Layer = 3" gives pack(7,
            // 3).
            sscanf(d.c_str() + at + 8, "%d", &layer);
            int kind = has(d, "SNEG") ? 7 : has(d, "SPOS") ? 8 : 4;
            t[i - 1] = pack(kind, perPoint ? i : layer);
            layered = 1;
            continue;
        }
        // Without a layer text, 2, 3 or 5 points are coded by count alone: three points give kinds
        // 7, 1 and 8.
        if (n == 2)
            return {pack(7, 1), pack(8, num(2))};
        if (n == 3)
            return {pack(7, 1), pack(1, num(2)), pack(8, num(3))};
        if (n == 5)
            return {pack(7, 1), pack(9, num(2)), pack(1, num(3)), pack(10, num(4)),
                    pack(8, num(5))};
        int kind = has(d, "SNEG") ? 7 : has(d, "SPOS") ? 8 : has(d, "Mid") ? 1 : 4;
        t[i - 1] = pack(kind, num(i));
        layered = 1;
    }
    return t;
}

// The name is compared with the previous call's only, so a run of elements of one category shares
// a table, and a category that returns after another gets a new number.
int vdm_odb_SectionTable(vdm_ABALib* p, const vdm_odbapi::SectionCategory& category, int elemId)
{
    vdm_OdbState* s = vdm_odbState(p);
    const int n = (int)category.sectionPoints.size();
    const std::string name = category.name.substr(0, 200);
    if (name != s->lastCategory)
    {
        s->numCategories++;
        // Zero remains the answer when the category has no points or the allocation fails.
        s->lastTable = 0;
        if (n > 0)
        {
            std::vector<int> codes =
                vdm_odb_SectionCodes(category.sectionPoints, (p->convention & 0x400000) != 0);
            int* table = (int*)vut_mallocMem((size_t)(n + 1) * sizeof(int));
            if (table)
            {
                // The count comes first, then the codes; readers take the length from entry 0.
                table[0] = n;
                memcpy(table + 1, codes.data(), (size_t)n * sizeof(int));
                s->lastTable = ++s->numSpTables;
                vsy_HashTableInsert(s->spTables, s->lastTable, table);
                vsy_IntDictInsert(s->spTableByCategory, name.c_str(), s->lastTable);
            }
        }
        s->lastCategory = name;
    }
    if (s->spCountGroup)
        vis_GroupSetEntFlag(s->spCountGroup, elemId, n > 0 ? n : 1, 1);
    return s->lastTable;
}

// The block still belongs to the state's hash table, so callers must not free it.
const int* vdm_odb_SectionTableCodes(vdm_OdbState* s, int table)
{
    void* v = nullptr;
    if (s && s->spTables)
        vsy_HashTableLookup(s->spTables, table, &v);
    return (const int*)v;
}
