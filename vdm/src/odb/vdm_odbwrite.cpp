/* vdm_odbwrite.cpp - writing a kit model into a new output database: parts,
 * instances, nodes, elements grouped by type, property, part and feature,
 * their section categories and sections, the model's sets and systems. */
#include "vdm_odb_impl.h"

#include "vdm_abaelemtab.h"
#include "vdm_abalib_impl.h"
#include "vdm_connorder.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_idtran.h"
#include "vis_intrule.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_propstore.h"
#include "vis_sprop.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace vdm_odbwrite_detail
{
// Keys under which the model's hash tables of node sets and element sets are asked for.
const int NODESETS = 2113, ELEMSETS = 2114;
const char* const OP = "vdm_ABALibWriteModel";

// May be null. Only vdm_odb_WriteModel checks for that; the other functions here rely on its
// check.
vdm_OdbState* wmState(vdm_ABALib* p)
{
    return (vdm_OdbState*)p->odb;
}

std::string wmPartName(vis_Connect* c, int partId)
{
    char name[256] = "";
    vis_ConnectPartName(c, partId, name);
    return name;
}

// Reads one association of one element, 0 if the call sets nothing. The types used here are 0 for
// the feature type, 2 for the property id, 3 for the part id, 10 for the label and 25 for the
// plane kind.
int wmElemAssoc(vis_Connect* c, int type, int e)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &e, &v);
    return v;
}

// The node counterpart: type 3 is read as the part id and type 10 as the label.
int wmNodeAssoc(vis_Connect* c, int type, int n)
{
    int v = 0;
    vis_ConnectNodeAssoc(c, type, 1, &n, &v);
    return v;
}

/* the first set of a model table equal to list, in the table's order;
   empty when none (or when the equal set's name strips to nothing) */
std::string equalSetName(vdm_ABALib* p, vsy_HashTable* table, vis_IdTran* list)
{
    if (!table)
        return std::string();
    // The iteration position is kept in the table, so this must not be called from inside another
    // loop over the same table.
    vsy_HashTableInitIterOrder(table);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(table, &key, &v);
        if (!v)
            return std::string();
        int equal = 0;
        vis_IdTranEqual((vis_IdTran*)v, list, &equal);
        if (!equal)
            continue;
        char name[1024] = "";
        vis_IdTranGetName((vis_IdTran*)v, name);
        // The same condition shortens names in modelSets and vdm_odb_WrittenSetName. The three
        // must agree, or modelSets would not recognize a set already written under its shortened
        // name.
        if (wmState(p)->sourceType == 13 && (p->convention & 0x8))
            vdm_odb_LastName(name);
        return name;
    }
}

// Raises the count first, so the new id is one above the old count. The registry keeps the pointer
// itself, so the caller must not end the list afterwards.
void registerSet(vsy_HashTable* registry, int* count, vis_IdTran* list)
{
    vsy_HashTableInsert(registry, ++*count, list);
}

// The registry needs a list of its own, because the model keeps the original and its name must not
// change. The caller takes over the copy.
vis_IdTran* copyNamed(vis_IdTran* from, const std::string& name)
{
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranCopy(t, from);
    vis_IdTranSetName(t, name.c_str());
    return t;
}

/* the first n values of a property value (missing ones read as
   fallback); the buffer holds whatever count the value has */
template <class T>
std::vector<T> epropList(vis_EProp* ep, int type, int n, T fallback)
{
    // Filled with the fallback first, so each early return below already gives a complete answer.
    // A stored list {3, 5} read with n = 3 and fallback 2 gives {3, 5, 2}; a negative n gives an
    // empty list.
    std::vector<T> out((size_t)std::max(n, 0), fallback);
    int flag = 0;
    if (ep)
        vis_EPropValueFlag(ep, type, &flag);
    if (!flag || n <= 0)
        return out;
    int length = 0, nloc = 0, dtype = 0;
    vis_EPropValueParams(ep, type, &length, &nloc, &dtype);
    if (length <= 0)
        return out;
    /* read as the value is kept, whichever kind the caller wants */
    const size_t entries = (size_t)length * (size_t)std::max(nloc, 1);
    // A value of neither integer nor double kind passes both branches and leaves the fallbacks.
    if (dtype == vis_PropKindDataType('i'))
    {
        std::vector<int> v(entries + 1);
        vis_EPropValueInteger(ep, type, v.data());
        for (size_t i = 0; i < out.size() && i < entries; i++)
            out[i] = (T)v[i];
    }
    else if (dtype == vis_PropKindDataType('d'))
    {
        std::vector<double> v(entries + 1);
        vis_EPropValueDouble(ep, type, v.data());
        for (size_t i = 0; i < out.size() && i < entries; i++)
            out[i] = (T)v[i];
    }
    return out;
}

double epropDouble(vis_EProp* ep, int type, double fallback)
{
    // Indexing is valid because a request for one value always returns one entry, the fallback if
    // need be.
    return epropList<double>(ep, type, 1, fallback)[0];
}

int epropInt(vis_EProp* ep, int type, int fallback)
{
    return epropList<int>(ep, type, 1, fallback)[0];
}

// The fallback is used for id 0, a missing material table or an unknown id. A material that is
// found gives its own name, even an empty one.
std::string materialName(vdm_OdbState* s, int id, const std::string& fallback)
{
    if (id == 0 || !s->mprops)
        return fallback;
    void* v = nullptr;
    vsy_HashTableLookup(s->mprops, id, &v);
    if (!v)
        return fallback;
    char name[256] = "";
    vis_MPropGetName((vis_MProp*)v, name);
    return name;
}

// Writes the section category, section and section points of one element group. It borrows its
// three pointers and frees none of them; eprops may be null, in which case each group is treated
// as having no property.
struct Sections
{
    vdm_ABALib* p;
    vdm_odbapi::Database* db;
    vsy_HashTable* eprops;

    // Id 0 means no property and is not looked up.
    vis_EProp* eprop(int id)
    {
        void* v = nullptr;
        if (eprops && id)
            vsy_HashTableLookup(eprops, id, &v);
        return (vis_EProp*)v;
    }

    // Chooses between a homogeneous shell (value 89 is 0), a composite shell (value 89 is 2 with
    // at least one layer) and neither. In the last case, as with a null property, no section is
    // made, but the category still gets the three default section points.
    void shell(const std::string& cat, vis_EProp* ep)
    {
        std::vector<double> positions = vdm_odb_ShellPositions(3);
        int count = 3;
        int kind = epropInt(ep, 89, 0);
        if (ep && kind == 0)
        {
            // The point count in value 100 is used only if value 96 is set; otherwise three points
            // stay.
            if (epropInt(ep, 96, 0) != 0)
            {
                count = epropInt(ep, 100, 3);
                positions = vdm_odb_ShellPositions(count);
            }
            vdm_odbapi::Section sec;
            sec.name = cat;
            sec.kind = "HomogeneousShell";
            sec.thickness = epropDouble(ep, 7, 1.0);
            sec.thicknessType = "UNIFORM";
            /* the section's own material and point count */
            sec.material = materialName(wmState(p), epropInt(ep, 0, 0), "NO_MATERIAL_DEFINED");
            sec.numIntPts = count;
            db->makeSection(sec);
        }
        else if (ep && kind == 2 && epropInt(ep, 96, 0) > 0)
        {
            const int L = epropInt(ep, 96, 0);
            const int rule = epropInt(ep, 6, 1);
            // One entry per layer, with defaults for the missing ones: no material, two points and
            // zero thickness.
            std::vector<int> mats = epropList<int>(ep, 99, L, 0);
            std::vector<int> pts = epropList<int>(ep, 100, L, 2);
            std::vector<double> th = epropList<double>(ep, 97, L, 0.0);
            vdm_odbapi::Section sec;
            sec.name = cat;
            sec.kind = "CompositeShell";
            sec.thicknessType = "UNIFORM";
            positions.clear();
            count = 0;
            // Thickness of the layers already stacked, which is the offset of the current layer's
            // lower side.
            double below = 0;
            for (int k = 0; k < L; k++)
            {
                char fallback[64];
                // Layers are numbered from 1 in the name, so the first layer without a material
                // gives MATERIAL_LAYER_1_NOT_DEFINED.
                snprintf(fallback, sizeof fallback, "MATERIAL_LAYER_%d_NOT_DEFINED", k + 1);
                vdm_odbapi::SectionLayer layer;
                layer.thickness = th[(size_t)k];
                layer.material = materialName(wmState(p), mats[(size_t)k], fallback);
                layer.numIntPts = pts[(size_t)k];
                sec.layup.push_back(layer);
                for (int j = 0; j < pts[(size_t)k]; j++)
                {
                    double xi = 0, w = 0;
                    vis_GaussPoint(rule, j, pts[(size_t)k], &xi, &w);
                    // Maps xi from -1..1 onto the layer and stacks it on those below. With layers
                    // of thickness 2 and 4, xi = 0 in the second gives (0 + 1) * 4 * 0.5 + 2 = 4.
                    positions.push_back((xi + 1) * th[(size_t)k] * 0.5 + below);
                }
                // A negative point count adds no positions in the loop above, so it must not lower
                // the total either.
                count += std::max(pts[(size_t)k], 0);
                below += th[(size_t)k];
            }
            // Layers without points would leave the category without section points, so the
            // default three are used.
            if (count == 0)
            {
                count = 3;
                positions = vdm_odb_ShellPositions(3);
            }
            db->makeSection(sec);
        }
        // Section points are numbered from 1. The second bound guards the access to positions.
        for (int i = 1; i <= count && i <= (int)positions.size(); i++)
            db->addSectionPoint(cat, i,
                                vdm_odb_ShellPointLabel(i, count, positions[(size_t)i - 1]));
    }

    // Adds four section points to the category and makes no section. Points come from values 30 to
    // 33 where set, otherwise from the corners at plus and minus 1; the second default reads
    // "(1-coordinate = 1.000000, 2-coordinate = -1.000000)".
    void beam(const std::string& cat, vis_EProp* ep)
    {
        static const double defaults[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (int k = 0; k < 4; k++)
        {
            double xy[2] = {defaults[k][0], defaults[k][1]};
            int flag = 0;
            if (ep)
                vis_EPropValueFlag(ep, 30 + k, &flag);
            // The flag decides here, not the fallback of epropList, because an unset point must
            // keep its corner and not become (0, 0). A point set with one coordinate gets 0 for
            // the other.
            if (flag)
            {
                const std::vector<double> v = epropList<double>(ep, 30 + k, 2, 0.0);
                xy[0] = v[0], xy[1] = v[1];
            }
            char label[128];
            snprintf(label, sizeof label, "(1-coordinate = %f, 2-coordinate = %f)", xy[0], xy[1]);
            db->addSectionPoint(cat, k + 1, label);
        }
    }

    // The category comes first, since the section and points refer to it by name. Feature type 1
    // gets a solid section, 2 goes to shell and 4 to beam; other types get the category alone.
    void make(const std::string& cat, int featype, int propId)
    {
        db->makeSectionCategory(cat, cat);
        vis_EProp* ep = eprop(propId);
        if (featype == 1)
        {
            vdm_odbapi::Section sec;
            sec.name = cat;
            sec.kind = "HomogeneousSolid";
            sec.material = materialName(wmState(p), epropInt(ep, 0, 0), "NO_MATERIAL_DEFINED");
            sec.thickness = 1.0;
            db->makeSection(sec);
        }
        else if (featype == 2)
            shell(cat, ep);
        else if (featype == 4)
            beam(cat, ep);
    }
};

/* what a model set becomes in the database: member lists by instance in
   first-met order (the empty name for the assembly part) */
vdm_odbapi::Set memberLists(const std::string& name, const std::vector<std::string>& inst,
                            const std::vector<int>& labels, bool nodes)
{
    // The instance names and member lists run in parallel: entry k of one belongs to entry k of
    // the other. Instances {A, B, A} with labels {1, 2, 3} give names {A, B} and lists {1, 3} and
    // {2}. inst must be as long as labels.
    vdm_odbapi::Set set;
    set.name = name;
    for (size_t i = 0; i < labels.size(); i++)
    {
        size_t k = 0;
        while (k < set.instanceNames.size() && set.instanceNames[k] != inst[i])
            k++;
        if (k == set.instanceNames.size())
        {
            set.instanceNames.push_back(inst[i]);
            (nodes ? set.nodes : set.elements).emplace_back();
        }
        (nodes ? set.nodes : set.elements)[k].push_back(labels[i]);
    }
    return set;
}

/* steps 12 and 13: the model's own node or element sets */
void modelSets(vdm_ABALib* p, vis_Model* model, vis_Connect* c, bool nodes)
{
    vdm_OdbState* s = wmState(p);
    vsy_HashTable* table = nullptr;
    vis_ModelGetHashTable(model, nodes ? NODESETS : ELEMSETS, &table);
    if (!table)
        return;
    // By now the registry holds the part node lists or element groups that writeBody has written,
    // which is what the duplicate check below compares with.
    vsy_HashTable* registry = nodes ? s->nodeSets : s->elemSets;
    int* count = nodes ? &s->numNodeSets : &s->numElemSets;
    vsy_HashTableInitIterOrder(table);
    for (;;)
    {
        int id = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(table, &id, &v);
        if (!v)
            break;
        vis_IdTran* set = (vis_IdTran*)v;
        char name[1024] = "";
        vis_IdTranGetName(set, name);
        // An unnamed set is named after its id, so set 7 becomes nodeset-7 or elemset-7.
        if (!name[0])
            snprintf(name, sizeof name, nodes ? "nodeset-%d" : "elemset-%d", id);
        if (s->sourceType == 13 && (p->convention & 0x8))
            vdm_odb_LastName(name);
        bool known = false;
        vsy_HashTableInitIterOrder(registry);
        for (;;)
        {
            int key = 0;
            void* r = nullptr;
            vsy_HashTableNextIter(registry, &key, &r);
            if (!r)
                break;
            int equal = 0;
            vis_IdTranEqual((vis_IdTran*)r, set, &equal);
            char rname[1024] = "";
            vis_IdTranGetName((vis_IdTran*)r, rname);
            // Both members and name must agree. The same members under a second name are written
            // as a set of their own.
            if (equal && strcmp(rname, name) == 0)
                known = true;
        }
        if (known)
            continue;
        // Registered before its members are examined, so a set that ends up with nothing to write
        // is still in the registry.
        registerSet(registry, count, copyNamed(set, name));
        int n = 0;
        vis_IdTranInq(set, &n);
        int numNodes = 0, numElems = 0;
        vis_ConnectNumber(c, SYS_NODE, &numNodes);
        vis_ConnectNumber(c, SYS_ELEM, &numElems);
        int common = 0;
        std::vector<int> labels;
        std::vector<std::string> inst;
        for (int i = 1; i <= n; i++)
        {
            int e = 0;
            vis_IdTranGetId(set, i, &e);
            // Ids beyond the model's entities have no association to read, so they are dropped.
            if (e < 1 || e > (nodes ? numNodes : numElems))
                continue;
            // Such an element was not written, so the database has no label for the set to refer
            // to.
            if (!nodes && s->elemSkipped[(size_t)e - 1])
                continue;
            const int part = nodes ? wmNodeAssoc(c, 3, e) : wmElemAssoc(c, 3, e);
            // Zero means no member yet. The value stays at the part while members agree and turns
            // to the assembly part once they differ: parts 2, 2 give 2, and 2, 3 give asmPartId.
            // That also works when there is no assembly part, as -1 is then compared below.
            common = common == 0 || common == part ? part : s->asmPartId;
            labels.push_back(nodes ? wmNodeAssoc(c, 10, e) : s->writeElemLabels[(size_t)e - 1]);
            inst.push_back(vdm_odb_WriteInstance(s, part));
        }
        if (labels.empty() || common == 0)
            continue;
        // A set across parts goes to the root with its members listed by instance; a set within
        // one part goes to that part, with a single list and no instance names.
        if (common == s->asmPartId)
            s->odb->addSet("", nodes, memberLists(name, inst, labels, nodes));
        else
        {
            vdm_odbapi::Set one;
            one.name = name;
            (nodes ? one.nodes : one.elements).push_back(labels);
            s->odb->addSet(wmPartName(c, common), nodes, one);
        }
    }
}

// Records the code in the library and reports it, but does not throw, so the caller has to return
// by itself.
void wmFail(vdm_ABALib* p, int code, const char* text)
{
    p->ierr = code;
    vut_reportError(OP, code, text);
}

/* steps 4 onwards, once the database exists */
void writeBody(vdm_ABALib* p, vis_Model* model, vis_Connect* c, int numNodes, int numElems)
{
    vdm_OdbState* s = wmState(p);
    vdm_odbapi::Database* db = s->odb;

    /* dimension */
    vis_ConnectGetDimension(c, &s->writeDimension);
    // Element 1 speaks for the whole model here; vdm_odb_WriteModel has made sure there is at
    // least one element.
    s->writePlaneKind = s->writeDimension == 2 ? wmElemAssoc(c, 25, 1) : 0;
    // Dimension 3 gives space 0 and three coordinates per node. Dimension 2 gives two coordinates,
    // with space 1 for plane kinds 1 and 2 and space 2 for the others. Other dimensions keep 3 and
    // 3.
    int space = 3, width = 3;
    if (s->writeDimension == 3)
        space = 0;
    else if (s->writeDimension == 2)
    {
        space = s->writePlaneKind == 1 || s->writePlaneKind == 2 ? 1 : 2;
        width = 2;
    }

    /* parts */
    int numParts = 0;
    vis_ConnectNumPartName(c, &numParts);
    if (numParts <= 0)
    {
        wmFail(p, SYS_ERROR_OPERATION, "No VIS_PARTID defined");
        return;
    }
    s->partOrdinal.clear(), s->ordinalPart.clear(), s->ordinalName.clear();
    for (int n = 1; n <= numParts; n++)
    {
        int id = 0;
        char name[256] = "";
        vis_ConnectNthPartName(c, n, &id, name);
        // Ordinals count from 1, while ordinalPart and ordinalName are indexed from 0, hence the
        // "- 1" at their uses.
        s->partOrdinal[id] = n;
        s->ordinalPart.push_back(id);
        s->ordinalName.push_back(name);
    }

    /* the assembly part: the one part whose elements reach other parts */
    s->asmPartId = s->asmOrdinal = -1;
    int maxNodes = 0;
    vis_ConnectMaxElemNode(c, &maxNodes);
    // Sized for the element with the most nodes, so they are reused for all elements without
    // growing.
    std::vector<int> ix((size_t)std::max(maxNodes, 1) + 1), parts(ix.size());
    for (int e = 1; e <= numElems; e++)
    {
        int nix = 0;
        vis_ConnectElemNode(c, e, &nix, ix.data());
        const int own = wmElemAssoc(c, 3, e);
        vis_ConnectNodeAssoc(c, 3, nix, ix.data(), parts.data());
        bool reaches = false;
        for (int k = 0; k < nix; k++)
            reaches = reaches || parts[(size_t)k] != own;
        // An element of the part already chosen adds nothing new; only a second, different part is
        // an error.
        if (!reaches || own == s->asmPartId)
            continue;
        if (s->asmPartId != -1)
        {
            wmFail(p, SYS_ERROR_OPERATION, "Multiple VIS_PARTID values qualify as Assembly");
            return;
        }
        s->asmPartId = own;
        auto it = s->partOrdinal.find(own);
        // Stays -1 if the part has no name entry, and then no ordinal matches it in the loops
        // below.
        s->asmOrdinal = it == s->partOrdinal.end() ? -1 : it->second;
    }

    // The assembly part gets no database part; its nodes and elements are written to the root
    // under an empty name.
    for (int n = 1; n <= numParts; n++)
        if (n != s->asmOrdinal)
            db->makePart(s->ordinalName[(size_t)n - 1], space);

    /* nodes, per part in node order */
    std::vector<vis_IdTran*> lists((size_t)numParts);
    // Ends the lists still held here if a library call throws. A list that is handed over has its
    // slot nulled first, so it is not ended twice.
    struct Guard
    {
        std::vector<vis_IdTran*>& lists;
        ~Guard()
        {
            for (vis_IdTran* l : lists)
                if (l)
                    vis_IdTranEnd(l);
        }
    } guard{lists};
    std::vector<std::vector<int>> labels((size_t)numParts);
    std::vector<std::vector<float>> coords((size_t)numParts);
    for (int n = 0; n < numParts; n++)
    {
        lists[(size_t)n] = vis_IdTranBegin();
        vis_IdTranSetEntType(lists[(size_t)n], SYS_NODE, 0);
        vis_IdTranSetName(lists[(size_t)n],
                          n + 1 == s->asmOrdinal ? "ALL_ASSEMBLY_NODES" : "ALL_INSTANCE_NODES");
    }
    for (int i = 1; i <= numNodes; i++)
    {
        auto it = s->partOrdinal.find(wmNodeAssoc(c, 3, i));
        if (it == s->partOrdinal.end())
            continue; /* a node of no named part has nowhere to go */
        const size_t k = (size_t)it->second - 1;
        // The list holds the kit's node numbers, while labels holds the user's labels for the same
        // nodes in the same order.
        vis_IdTranAddId(lists[k], i);
        labels[k].push_back(wmNodeAssoc(c, 10, i));
        float x[1][3] = {{0, 0, 0}};
        vis_ConnectCoords(c, 1, &i, x);
        // In space 2 a zero second coordinate is replaced by the third, so a node at (5, 0, 7) is
        // written as (5, 7).
        if (space == 2 && x[0][1] == 0.0f)
            x[0][1] = x[0][2];
        // Appends width values per node, so the array is always width times as long as the labels.
        coords[k].insert(coords[k].end(), x[0], x[0] + width);
    }
    vsy_HashTable* modelNodeSets = nullptr;
    vis_ModelGetHashTable(model, NODESETS, &modelNodeSets);
    for (int n = 0; n < numParts; n++)
    {
        vis_IdTran* list = lists[(size_t)n];
        lists[(size_t)n] = nullptr;
        int count = 0;
        vis_IdTranInq(list, &count);
        if (count == 0)
        {
            vis_IdTranEnd(list);
            continue;
        }
        // If the model has a set with exactly these nodes, its name is taken, and modelSets later
        // finds that set already registered.
        std::string name = equalSetName(p, modelNodeSets, list);
        if (!name.empty())
            vis_IdTranSetName(list, name.c_str());
        char own[1024] = "";
        vis_IdTranGetName(list, own);
        const bool root = n + 1 == s->asmOrdinal;
        /* registered first: the list is the state's to free even if the
           library throws */
        registerSet(s->nodeSets, &s->numNodeSets, list);
        db->addNodes(root ? "" : s->ordinalName[(size_t)n], labels[(size_t)n], coords[(size_t)n],
                     width, own);
    }

    /* element types and groups */
    int soltype = 1;
    vsy_List* sprops = nullptr;
    vis_ModelGetList(model, VIS_SPROP, &sprops);
    if (sprops)
    {
        void* sp = nullptr;
        /* the solution property of id 1: the list counts from 0 */
        vsy_ListLookup(sprops, 0, &sp);
        int flag = 0;
        if (sp)
            vis_SPropValueFlag((vis_SProp*)sp, 0, &flag);
        if (flag)
            vis_SPropValueInteger((vis_SProp*)sp, 0, &soltype);
    }
    // Two kinds of index are in use: elemOrder and elemGroup go by position in the sorted order,
    // elemSkipped and writeElemLabels by element number minus 1.
    s->elemOrder.assign((size_t)numElems, 0);
    s->elemGroup.assign((size_t)numElems, 0);
    s->elemSkipped.assign((size_t)numElems, 0);
    s->writeElemLabels.assign((size_t)numElems, 0);
    s->numWriteGroups = 0;
    std::map<std::string, int> groupOfKey;
    // Indexed by element number itself; 0 marks a skipped element, so real groups start at 1.
    std::vector<int> groupOfElem((size_t)numElems + 1, 0);
    for (int e = 1; e <= numElems; e++)
    {
        s->writeElemLabels[(size_t)e - 1] = wmElemAssoc(c, 10, e);
        int shape = 0, maxi = 0, maxj = 0, maxk = 0;
        vis_ConnectTopology(c, e, &shape, &maxi, &maxj, &maxk);
        const int featype = wmElemAssoc(c, 0, e);
        char type[9] = "";
        int variant = -1;
        vdm_ABALib_ElemTypeName(shape, maxi, maxj, maxk, soltype, featype, wmElemAssoc(c, 25, e),
                                type, &variant);
        const bool known = featype == 1 || featype == 2 || featype == 3 || featype == 4 ||
                           featype == 9 || featype == 13;
        // The compared name includes its trailing blank, so this test has to come before the blank
        // is cut off.
        if (strcmp(type, "UNKNOWN ") == 0 || !known)
        {
            s->elemSkipped[(size_t)e - 1] = 1;
            continue;
        }
        char* blank = strchr(type, ' ');
        if (blank)
            *blank = 0;
        char key[128];
        // Type, property, part and feature type together define a group. An element of type S4
        // with property 3 in part 2 and feature type 2 has the key "S4 3 2 2".
        snprintf(key, sizeof key, "%s %d %d %d", type, wmElemAssoc(c, 2, e), wmElemAssoc(c, 3, e),
                 featype);
        auto it = groupOfKey.find(key);
        if (it == groupOfKey.end())
            it = groupOfKey.emplace(key, ++s->numWriteGroups).first;
        groupOfElem[(size_t)e] = it->second;
    }
    for (int e = 1; e <= numElems; e++)
        s->elemOrder[(size_t)e - 1] = e;
    // Brings each group together as one run, by label inside it. The element number settles equal
    // labels, so the result doesn't depend on the sort. Skipped elements, with group 0, come
    // first.
    std::sort(s->elemOrder.begin(), s->elemOrder.end(),
              [&](int a, int b)
              {
                  if (groupOfElem[(size_t)a] != groupOfElem[(size_t)b])
                      return groupOfElem[(size_t)a] < groupOfElem[(size_t)b];
                  if (s->writeElemLabels[(size_t)a - 1] != s->writeElemLabels[(size_t)b - 1])
                      return s->writeElemLabels[(size_t)a - 1] < s->writeElemLabels[(size_t)b - 1];
                  return a < b;
              });
    for (int k = 0; k < numElems; k++)
        s->elemGroup[(size_t)k] = groupOfElem[(size_t)s->elemOrder[(size_t)k]];

    /* elements: the parts' own, then the assembly part's */
    vdm_abalib_detail::Impl* m = (vdm_abalib_detail::Impl*)p->impl;
    vsy_HashTable* eprops = nullptr;
    vis_ModelGetHashTable(model, VIS_EPROP, &eprops);
    vsy_HashTable* modelElemSets = nullptr;
    vis_ModelGetHashTable(model, ELEMSETS, &modelElemSets);
    Sections sections{p, db, eprops};
    std::vector<int> scattered(ix.size());
    // The parts' own elements go first, then the instances are made, then the assembly part's
    // elements, whose nodes are named by instance.
    for (int pass = 1; pass <= 2; pass++)
    {
        if (pass == 2)
            for (int n = 1; n <= numParts; n++)
                if (n != s->asmOrdinal)
                    db->makeInstance(s->ordinalName[(size_t)n - 1], s->ordinalName[(size_t)n - 1]);
        for (int k = 0; k < numElems;)
        {
            const int g = s->elemGroup[(size_t)k];
            int end = k;
            // Finds the end of the run of group g, which works only because elemOrder is sorted by
            // group.
            while (end < numElems && s->elemGroup[(size_t)end] == g)
                end++;
            const int first = s->elemOrder[(size_t)k];
            const int part = wmElemAssoc(c, 3, first);
            // Passes over the skipped elements and the groups that belong to the other pass. The
            // first element's part holds for the whole group, as the part is in the key.
            if (g == 0 || (pass == 2) != (part == s->asmPartId))
            {
                k = end;
                continue;
            }
            int shape = 0, maxi = 0, maxj = 0, maxk = 0;
            vis_ConnectTopology(c, first, &shape, &maxi, &maxj, &maxk);
            const int featype = wmElemAssoc(c, 0, first);
            char type[9] = "";
            int variant = -1;
            vdm_ABALib_ElemTypeName(shape, maxi, maxj, maxk, soltype, featype,
                                    wmElemAssoc(c, 25, first), type, &variant);
            char* blank = strchr(type, ' ');
            if (blank)
                *blank = 0;
            vis_IdTran* list = vis_IdTranBegin();
            vis_IdTranSetEntType(list, SYS_ELEM, 0);
            std::vector<int> elabels;
            std::vector<std::vector<int>> conn;
            std::vector<std::vector<std::string>> inst;
            for (int q = k; q < end; q++)
            {
                const int e = s->elemOrder[(size_t)q];
                int nix = 0;
                vis_ConnectElemNode(c, e, &nix, ix.data());
                const int* order = ix.data();
                // Types with a variant have their nodes rearranged into another order; the rest
                // are used as the kit gives them.
                if (variant != -1 && m && m->order)
                {
                    vdm_ConnOrderScatter(m->order, nix, shape, variant, ix.data(),
                                         scattered.data());
                    order = scattered.data();
                }
                std::vector<int> row((size_t)nix);
                vis_ConnectNodeAssoc(c, 10, nix, order, row.data());
                conn.push_back(row);
                if (pass == 2)
                {
                    // Reads the parts in the same node order as the labels, so that name j belongs
                    // to label j.
                    vis_ConnectNodeAssoc(c, 3, nix, order, parts.data());
                    std::vector<std::string> names;
                    for (int j = 0; j < nix; j++)
                        names.push_back(vdm_odb_WriteInstance(s, parts[(size_t)j]));
                    inst.push_back(names);
                }
                vis_IdTranAddId(list, e);
                elabels.push_back(s->writeElemLabels[(size_t)e - 1]);
            }
            std::string name = equalSetName(p, modelElemSets, list);
            // Without an equal model set the group number makes the name, such as eset-4.
            if (name.empty())
            {
                char text[32];
                snprintf(text, sizeof text, "eset-%d", g);
                name = text;
            }
            vis_IdTranSetName(list, name.c_str());
            // Registered before the library calls below, so that the state owns the list if one of
            // them throws.
            registerSet(s->elemSets, &s->numElemSets, list);
            // Makes the category before the elements that refer to it by the same name.
            sections.make(name, featype, wmElemAssoc(c, 2, first));
            db->addElements(pass == 2 ? "" : wmPartName(c, part), elabels, conn, inst, type, name,
                            name);
            k = end;
        }
    }

    // Has to follow the elements: it needs the filled registries, the skipped flags and the
    // written labels.
    modelSets(p, model, c, true);
    modelSets(p, model, c, false);

    /* coordinate systems */
    vsy_HashTable* systems = nullptr;
    vis_ModelGetHashTable(model, VIS_COORDSYS, &systems);
    if (systems)
    {
        vsy_HashTableInitIterOrder(systems);
        for (;;)
        {
            int id = 0;
            void* v = nullptr;
            vsy_HashTableNextIter(systems, &id, &v);
            if (!v)
                break;
            int type = 0;
            vis_CoordSysInq((vis_CoordSys*)v, &type);
            // Only types 1 to 3 are written; other systems are left out without an error.
            if (type < 1 || type > 3)
                continue;
            float o[3], t[9];
            vis_CoordSysGetOriginTriadf((vis_CoordSys*)v, o, t);
            // The system is given by its origin and one point on each of the first two axes.
            // Origin (1, 0, 0) with first axis (0, 1, 0) gives p1 = (1, 1, 0).
            const float p1[3] = {o[0] + t[0], o[1] + t[1], o[2] + t[2]};
            const float p2[3] = {o[0] + t[3], o[1] + t[4], o[2] + t[5]};
            char name[64];
            snprintf(name, sizeof name, "TRANSFORMATION-%d", id);
            db->makeDatumCsys(name, type, o, p1, p2);
        }
    }
    // Reached only when every step above succeeded; an error return or an exception leaves without
    // saving.
    db->save();
}
} // namespace vdm_odbwrite_detail

using namespace vdm_odbwrite_detail;

// Positions through the thickness between -1 and 1, from the lowest up. Counts other than 1, 2 and
// 3 are evenly spaced from end to end, so 5 gives -1, -0.5, 0, 0.5, 1. Zero or a negative count
// gives an empty list.
std::vector<double> vdm_odb_ShellPositions(int n)
{
    std::vector<double> v;
    if (n == 3)
        v = {-1.0, 0.0, 1.0};
    else if (n == 1)
        v = {0.0};
    else if (n == 2)
        v = {-0.8660254037844386, 0.8660254037844386};
    else
        for (int i = 0; i < n; i++)
            v.push_back(-1.0 + 2.0 * i / (n - 1));
    return v;
}

// Labels point i of n, counted from 1. The first and last are named by their index alone, and a
// single point counts as the first. For n = 5, point 3 at 0.0 is "Mid"; for n = 4, point 2 is
// "Section, (fraction = -0.333333)".
std::string vdm_odb_ShellPointLabel(int i, int n, double position)
{
    if (i == 1)
        return "SNEG, (fraction = -1.0)";
    if (i == n)
        return "SPOS, (fraction = 1.0)";
    if (i == (n + 1) / 2 && position == 0.0)
        return "Mid, (fraction = 0.0)";
    char text[64];
    snprintf(text, sizeof text, "Section, (fraction = %f)", position);
    return text;
}

// An instance has the same name as its part, matching the makeInstance call in writeBody. The
// assembly part gives an empty name, and so does an id without a part name.
std::string vdm_odb_WriteInstance(vdm_OdbState* s, int partId)
{
    if (partId == s->asmPartId)
        return std::string();
    auto it = s->partOrdinal.find(partId);
    return it == s->partOrdinal.end() ? std::string() : s->ordinalName[(size_t)it->second - 1];
}

// Gives the name under which a model set was written, by the same shortening rule; the set itself
// keeps its full name.
std::string vdm_odb_WrittenSetName(vdm_ABALib* p, vis_IdTran* list)
{
    char name[1024] = "";
    vis_IdTranGetName(list, name);
    if (wmState(p)->sourceType == 13 && (p->convention & 0x8))
        vdm_odb_LastName(name);
    return name;
}

// Checks path, connectivity and counts before the database is created, so a model that can't be
// written leaves no new file. The title and source type are read next, because creation needs the
// title and set naming needs the source type.
void vdm_odb_WriteModel(vdm_ABALib* p, vis_Model* model)
{
    vdm_OdbState* s = wmState(p);
    if (!s || !s->writePath[0])
    {
        wmFail(p, SYS_ERROR_FILE, "File not opened with VDM_STATUS_NEW");
        return;
    }
    vis_Connect* c = nullptr;
    if (model)
        vis_ModelGetObject(model, VIS_CONNECT, (void**)&c);
    if (!c)
    {
        wmFail(p, SYS_ERROR_OPERATION, "No nodes and elements");
        return;
    }
    int numNodes = 0, numElems = 0;
    vis_ConnectNumber(c, SYS_NODE, &numNodes);
    vis_ConnectNumber(c, SYS_ELEM, &numElems);
    if (numNodes <= 0 || numElems <= 0)
    {
        wmFail(p, SYS_ERROR_OPERATION, "No nodes or elements");
        return;
    }

    s->title[0] = 0;
    // Reset so that a value from an earlier model doesn't steer the shortening of names.
    s->sourceType = -1;
    vis_GProp* g = nullptr;
    vis_ModelGetObject(model, VIS_GPROP, (void**)&g);
    if (g)
    {
        int flag = 0;
        vis_GPropValueFlag(g, 3, &flag);
        if (flag)
        {
            char text[1024] = "";
            vis_GPropValueString(g, 3, text);
            snprintf(s->title, sizeof s->title, "%s", text);
        }
        vis_GPropValueFlag(g, 2, &flag);
        if (flag)
            vis_GPropValueInteger(g, 2, &s->sourceType);
    }

    std::string message;
    // Creation is caught here and not left to vdm_odbWriteModel, because a failure at this point
    // also has to close the library's open state.
    const bool created = vdm_odb_Caught(
        [&]
        {
            s->odb = vdm_odbapi::backend().create(s->writePath, s->title, "");
            // A null database is turned into an exception so that both kinds of failure take the
            // same path below.
            if (!s->odb)
                throw vdm_odbapi::Exception("Cannot create file " + std::string(s->writePath));
        },
        &message);
    if (!created)
    {
        s->odb = nullptr;
        wmFail(p, SYS_ERROR_FILE, message.c_str());
        vdm_ABALib_FreeFileData(p);
        p->opentype = 0;
        vdm_odb_Release(p);
        vdm_ABALibOdbUserDone();
        return;
    }
    // Uses the path, so it must come before the path is cleared.
    vdm_odb_detail::raiseCount(s->writePath);
    // The empty path makes a second call stop at the first check, so one open writes one model.
    s->writePath[0] = 0;
    if (p->ierr != 0)
        return;
    writeBody(p, model, c, numNodes, numElems);
}

// Runs f and returns true only if it finishes without an exception. On failure the message holds
// the exception's text, or is empty when its type is unknown; on success it is left unchanged.
bool vdm_odb_Caught(const std::function<void()>& f, std::string* message)
{
    try
    {
        f();
        return true;
    }
    catch (const vdm_odbapi::Exception& e)
    {
        *message = e.message();
    }
    catch (const std::exception& e)
    {
        *message = e.what();
    }
    catch (...)
    {
        message->clear();
    }
    return false;
}

// The entry that lets no exception out: one thrown while writing becomes a file error. Errors
// already recorded by wmFail return normally, so they are not reported again here.
void vdm_odbWriteModel(vdm_ABALib* p, vis_Model* model)
{
    std::string message;
    if (!vdm_odb_Caught([&] { vdm_odb_WriteModel(p, model); }, &message))
        wmFail(p, SYS_ERROR_FILE, message.c_str());
}
