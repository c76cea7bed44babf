/* vdm_odbwritestate.cpp - writing result states into the output database
 * the model writer made: steps and frames from the request, one field
 * output per state (or per resultant kind), node values set by set and
 * element values group by group at their section points. */
#include "vdm_odb_impl.h"

#include "vdm_abaelemtab.h"
#include "vdm_abalib_impl.h"
#include "vdm_connorder.h"
#include "vdm_nametab.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_stateops.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_string.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace vdm_odbwritestate_detail
{
// Requests enter through vdm_odbWriteState, which needs an open database and turns library
// exceptions into an error code on p. writeKinds then calls vdm_odb_WriteState once, or once per
// resultant kind for data type 5. Each such call settles the step and frame, has makeLayout
// describe the field, and passes that layout to writeNodes or writeElements, which read one entity
// at a time and reorder its values with rowOf. The vdm_OdbState behind p carries the set
// registries, the last frame of each step and the element index from one request to the next, so
// the result of a call depends on the calls before it.
const char* const OPS = "vdm_ABALibWriteState";

struct NameRow
{
    int type;
    const char *description, *label, *rotDescription, *rotLabel;
};

// Looked up by the first member in makeLayout. A null rotation text is no error: for data type 9
// the texts are then derived from the plain ones, and a type without a row gets its texts from the
// vdm_DatasetPrefix functions.
const NameRow NAMES[] = {
    {1, "Spatial displacement", "U", "Rotational displacement", "UR"},
    {4, "Spatial velocity", "V", "Rotational velocity", "VR"},
    {5, "Spatial acceleration", "A", "Rotational acceleration", "AR"},
    {3, "Reaction force", "RF", "Reaction moment", "RM"},
    {2, "Point loads", "CF", "Point moments", "CM"},
    {18, "Total residual force", "TF", "Total residual moment", "TM"},
    {15, "Temperature", "NT", nullptr, nullptr},
    {81, "Reaction fluxes", "RFL", nullptr, nullptr},
    {119, "Point fluxes", "CFLOW", nullptr, nullptr},
    {35, "Stress components", "S", nullptr, nullptr},
    {30, "Strain components", "E", nullptr, nullptr},
    {6, "Heat flux vector", "HFL", nullptr, nullptr},
    {0, "Coordinate", "COORD", nullptr, nullptr},
    {98, "Strain energy", "ELSE", nullptr, nullptr},
    {97, "Kinetic energy", "ELKE", nullptr, nullptr},
    {51, "Strain energy density", "ESEDEN", nullptr, nullptr},
    {60, "Kinetic energy density", "EKEDEN", nullptr, nullptr},
};

/* what one field output receives: its names and, per output component,
   the 1-based value of the entity (0 writes 0) */
struct Layout
{
    std::string step;
    int frame = 0;
    std::string label, description, rotLabel, rotDescription;
    int odbType = 0;
    std::vector<std::string> components, rotComponents;
    std::vector<int> invariants;
    // One entry per output component, in output order. A negative entry writes the value with its
    // sign turned, so {2, -3, 4} gives value 2, minus value 3, value 4.
    std::vector<int> index;
    /* the value written as the second component of a plane-kind 3 mesh
       when the second is exactly 0; 0 for none */
    int shift = 0;
    // Must be set before the component names are built, because the rotation names are added in
    // the same loop.
    bool rotations = false;
    // The stride between the nodes of one element when values are stored per element node.
    int perEntity = 1;
};

vdm_OdbState* wsState(vdm_ABALib* p)
{
    return (vdm_OdbState*)p->odb;
}

// Records and reports the error but does not throw, so the caller has to return by itself.
void failState(vdm_ABALib* p, int code, const std::string& text)
{
    p->ierr = code;
    vut_reportError(OPS, code, text.c_str());
}

bool rpropText(vis_RProp* r, int type, std::string* out)
{
    // The flag is asked first so that an unset property leaves *out untouched and the caller can
    // supply its own default.
    int flag = 0;
    vis_RPropValueFlag(r, type, &flag);
    if (!flag)
        return false;
    char text[1024] = "";
    vis_RPropValueString(r, type, text);
    *out = text;
    return true;
}

int gridAssoc(vis_GridFun* gf, bool node, int type, int id)
{
    int v = 0;
    if (node)
        vis_GridFunNodeAssoc(gf, type, 1, &id, &v);
    else
        vis_GridFunElemAssoc(gf, type, 1, &id, &v);
    return v;
}

/* the database entity holding a part's nodes and elements */
vdm_odbapi::DiscreteEntity& entityOf(vdm_OdbState* s, int partId, const std::string& name)
{
    // The assembly part has no instance of its own and maps to the root; any other part is found
    // by name. A missing instance throws, which ends the write unless the caller catches it.
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    if (partId == s->asmPartId)
        return root;
    for (int i = 0; i < root.numInstances(); i++)
        if (root.instance(i).name() == name)
            return root.instance(i);
    throw vdm_odbapi::Exception("Instance " + name + " not found");
}

std::string partNameOf(vis_GridFun* gf, int partId)
{
    char name[256] = "";
    vis_GridFunPartName(gf, partId, name);
    return name;
}

/* a registered list equal to list, null when none */
vis_IdTran* findEqual(vsy_HashTable* registry, vis_IdTran* list)
{
    // The iterator lives in the table, so it has to be rewound before each search. A null value
    // marks the end of the table, hence null must not be stored as an entry.
    vsy_HashTableInitIterOrder(registry);
    for (;;)
    {
        int key = 0;
        void* v = nullptr;
        vsy_HashTableNextIter(registry, &key, &v);
        if (!v)
            return nullptr;
        int equal = 0;
        vis_IdTranEqual((vis_IdTran*)v, list, &equal);
        if (equal)
            return (vis_IdTran*)v;
    }
}

/* The set that receives a list's values: an equal registered one (the
   list goes), else a new one named by the request or "zid...%d" (the list
   is registered under it). *made tells which. */
std::string setFor(vdm_ABALib* p, vis_RProp* rprop, vis_IdTran* list, bool nodes, bool* made)
{
    // Ownership of list passes to this function in both cases: it is either ended here or kept by
    // the registry. The caller must drop its pointer afterwards.
    vdm_OdbState* s = wsState(p);
    vsy_HashTable* registry = nodes ? s->nodeSets : s->elemSets;
    vis_IdTran* found = findEqual(registry, list);
    if (found)
    {
        vis_IdTranEnd(list);
        *made = false;
        return vdm_odb_WrittenSetName(p, found);
    }
    std::string name;
    if (!rpropText(rprop, 29, &name))
    {
        char text[64];
        // Node and element sets draw on one counter, so a node set followed by an element set
        // gives zidNodeSet1 and then zidElemSet2.
        snprintf(text, sizeof text, nodes ? "zidNodeSet%d" : "zidElemSet%d", ++s->maxZidSet);
        name = text;
    }
    vis_IdTranSetName(list, name.c_str());
    vsy_HashTableInsert(registry, nodes ? ++s->numNodeSets : ++s->numElemSets, list);
    *made = true;
    return name;
}

/* value k (1-based) of an entity, negated for -k, 0 for none */
double at(const double* v, int k)
{
    // With v = {5, 7, 9}, k = 2 gives 7, k = -2 gives -7 and k = 0 gives 0 without reading v.
    return k == 0 ? 0.0 : k > 0 ? v[k - 1] : -v[-k - 1];
}

/* one output row from an entity's values v (perEntity values from first) */
std::vector<float> rowOf(const Layout& L, const double* v, int planeKind)
{
    std::vector<float> row;
    for (size_t c = 0; c < L.index.size(); c++)
    {
        int k = L.index[c];
        // For index {1, 2} and shift 3, the values {1.5, 0, 2.5} on a plane-kind 3 mesh give the
        // row {1.5, 2.5}. The test is exact, so even a tiny second value is kept as it is.
        if (L.shift && planeKind == 3 && c == 1 && at(v, k) == 0.0)
            k = L.shift;
        row.push_back((float)at(v, k));
    }
    return row;
}

/* lists not handed over yet go with the guard, a library exception
   included */
struct ListGuard
{
    // A reference, not a copy: the writer clears an entry when it hands the list on, and the
    // destructor must see that to avoid ending the list twice.
    std::vector<vis_IdTran*>& lists;
    ~ListGuard()
    {
        for (vis_IdTran*& l : lists)
            if (l)
                vis_IdTranEnd(l), l = nullptr;
    }
};

void writeNodes(vdm_ABALib* p, vis_RProp* rprop, vis_State* state, vis_GridFun* gf,
                const Layout& L, int type)
{
    vdm_OdbState* s = wsState(p);
    if (type == 1)
        s->odb->setDefaultDeformedField(L.step, L.frame, L.label);
    int numNodes = 0;
    vis_GridFunNumber(gf, SYS_NODE, &numNodes);
    const size_t numParts = s->ordinalPart.size();
    std::vector<vis_IdTran*> lists(numParts, nullptr);
    ListGuard guard{lists};
    std::vector<int> flags((size_t)numNodes + 1, 0), ids((size_t)numNodes + 1, 0);
    for (int i = 1; i <= numNodes; i++)
        ids[(size_t)i - 1] = i;
    // One call fetches the has-values flag of every node; flags[i - 1] belongs to node i.
    if (numNodes > 0)
        vis_StateDataStat(state, numNodes, ids.data(), flags.data());
    for (int i = 1; i <= numNodes; i++)
    {
        if (!flags[(size_t)i - 1])
            continue;
        // Part ordinals are 1-based while lists is 0-based. Nodes of a part without an ordinal are
        // passed over.
        auto it = s->partOrdinal.find(gridAssoc(gf, true, 3, i));
        if (it == s->partOrdinal.end())
            continue;
        vis_IdTran*& l = lists[(size_t)it->second - 1];
        if (!l)
        {
            l = vis_IdTranBegin();
            vis_IdTranSetEntType(l, SYS_NODE, 0);
        }
        vis_IdTranAddId(l, i);
    }
    double v[64];
    // One pass per part, since a set and its rows belong to a single instance. Parts in which no
    // node has values have no list and write nothing.
    for (size_t n = 0; n < numParts; n++)
    {
        if (!lists[n])
            continue;
        const int partId = s->ordinalPart[n];
        bool made = false;
        const std::string set = setFor(p, rprop, lists[n], true, &made);
        // setFor has taken the list, so the guard must no longer hold it.
        lists[n] = nullptr;
        const std::string instance = vdm_odb_WriteInstance(s, partId);
        vdm_odbapi::DiscreteEntity& ent = entityOf(s, partId, s->ordinalName[n]);
        std::vector<int> labels;
        std::vector<std::vector<float>> rows, rotRows;
        int k = 0;
        for (int i = 1; i <= numNodes; i++)
        {
            if (gridAssoc(gf, true, 3, i) != partId)
                continue;
            // Counts every node of the part, also those without values, because it is the node's
            // position in the database entity. If a part holds nodes 4, 7 and 9 and 7 has no
            // values, the labels come from positions 0 and 2; counting after the flag test would
            // give node 9 the label of node 7.
            const int position = k++;
            if (!flags[(size_t)i - 1])
                continue;
            labels.push_back(ent.node(position).label);
            // Cleared for each node so that a component the state does not fill is written as 0
            // and not as the previous node's value.
            for (double& x : v)
                x = 0;
            vis_StateDatadv(state, 1, &i, v);
            rows.push_back(rowOf(L, v, s->writePlaneKind));
            // The rotations are values 4 to 6 of the node, so the same index applies to a pointer
            // moved on by three.
            if (L.rotations)
                rotRows.push_back(rowOf(L, v + 3, s->writePlaneKind));
        }
        // A reused set is already in the database; only a new one is added, and before the data
        // that refers to it by name.
        if (made)
        {
            vdm_odbapi::Set one;
            one.name = set;
            one.nodes.push_back(labels);
            if (instance.empty())
                one.instanceNames.push_back(instance);
            s->odb->addSet(instance, true, one);
        }
        s->odb->addData(L.step, L.frame, L.label, 1, instance, set, rows, -1);
        if (L.rotations)
            s->odb->addData(L.step, L.frame, L.rotLabel, 1, instance, set, rotRows, -1);
    }
}

// Feature types 2 and 4 pass two kinds each, so their elements are written once in each of two
// field outputs. Kind 0, used for everything but resultants, lets all elements through. The choice
// in writeKinds must agree with these cases.
bool passesKind(int kind, int featype)
{
    switch (kind)
    {
    case 1:
        return featype == 2 || featype == 3;
    case 2:
        return featype == 2;
    case 3:
        return featype == 4 || featype == 5;
    case 4:
        return featype == 4;
    case 5:
        return featype == 9;
    default:
        return true;
    }
}

// Says which section point a section stands for: 0 for none in particular, -1 for the first, -2
// for the last, otherwise the number itself. The ends are symbolic because the database element
// may have another number of points than the state has sections. With t = 2 and n = 2, sections 1
// and 2 give -1 and -2, which become points 1 and 5 on an element with five.
int selectorOf(bool sectioned, int featype, int sec, int t, int n)
{
    if (!sectioned)
        return 0;
    if (featype != 2)
        return sec;
    if (t == 2 || t == 3)
        return sec == 1 ? -1 : sec == n ? -2 : sec;
    if (t == 5 || t == 7)
        return sec == 1 ? -1 : sec;
    if (t == 8)
        return sec == n ? -2 : sec;
    return sec;
}

// Collects the elements of one group for one section until they are written. It owns list until
// finish takes it, and the destructor ends a list left over when an exception cuts the loop short.
struct Group
{
    Group() = default;
    // A copy would end the same list twice.
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group() { reset(); }
    void reset()
    {
        if (list)
            vis_IdTranEnd(list);
        list = nullptr;
        part = numPoints = selector = 0;
        labels.clear();
        rows.clear();
    }
    vis_IdTran* list = nullptr;
    int part = 0;
    std::vector<int> labels;
    std::vector<std::vector<float>> rows;
    int numPoints = 0;
    int selector = 0;
};

void writeElements(vdm_ABALib* p, vis_RProp* rprop, vis_State* state, vis_GridFun* gf,
                   const Layout& L, int kind, int child)
{
    vdm_OdbState* s = wsState(p);
    vdm_abalib_detail::Impl* m = (vdm_abalib_detail::Impl*)p->impl;
    int numElems = 0;
    vis_GridFunNumber(gf, SYS_ELEM, &numElems);
    // Built on the first element write and kept in the state, so later writes skip the walk over
    // all elements. The key is part and label together, as a label alone may recur in another
    // part.
    if (!s->elemIndexBuilt)
    {
        int numParts = 0;
        vis_GridFunNumPartName(gf, &numParts);
        for (int n = 1; n <= numParts; n++)
        {
            int id = 0;
            char name[256] = "";
            vis_GridFunNthPartName(gf, n, &id, name);
            vdm_odbapi::DiscreteEntity* ent = nullptr;
            try
            {
                ent = &entityOf(s, id, name);
            }
            catch (const vdm_odbapi::Exception&)
            {
                continue; /* a part with no instance holds no written element */
            }
            // Positions are stored 1-based and lowered again where the element is fetched.
            for (int k = 0; k < ent->numElements(); k++)
                s->elemIndexByLabel[{id, ent->element(k).label}] = k + 1;
        }
        s->elemIndexBuilt = true;
    }
    int maxnum = 0, maxchild = 0, maxsecs = 0;
    vis_StateDataMax(state, &maxnum, &maxchild, &maxsecs);
    int sectioned = 0;
    vis_StateGetSectioned(state, &sectioned);
    std::vector<double> v((size_t)std::max(maxnum, 1) + 64);
    const int count = std::min((int)s->elemOrder.size(), numElems);
    // A state that reports no sections still gets one pass. The section is selected on the state
    // before its data is read, and groups never span two sections.
    for (int sec = 1; sec <= std::max(maxsecs, 1); sec++)
    {
        vis_StateSetSection(state, sec);
        Group g;
        auto finish = [&]()
        {
            // A group in which no element had values has no list and leaves no trace in the
            // database.
            if (!g.list)
                return;
            bool made = false;
            vis_IdTran* list = g.list;
            // Released before setFor takes over, so that the group's destructor cannot end it as
            // well.
            g.list = nullptr;
            const std::string set = setFor(p, rprop, list, false, &made);
            const std::string instance = vdm_odb_WriteInstance(s, g.part);
            if (made)
            {
                vdm_odbapi::Set one;
                one.name = set;
                one.elements.push_back(g.labels);
                if (instance.empty())
                    one.instanceNames.push_back(instance);
                s->odb->addSet(instance, false, one);
            }
            // -1 stands for no particular section point; it is also what the node data passes.
            int sp = -1;
            if (g.numPoints > 0)
            {
                if (g.selector == -1)
                    sp = 1;
                else if (g.selector == -2)
                    sp = g.numPoints;
                else if (g.selector > 0)
                    sp = g.selector;
            }
            // A section beyond the points the database element has cannot be placed, so its rows
            // are left out. For example, section 4 on elements with three points writes nothing.
            if (!(g.numPoints > 0 && g.selector > g.numPoints))
                s->odb->addData(L.step, L.frame, L.label, child == 1 ? 2 : 4, instance, set,
                                g.rows, sp);
            g.reset();
        };
        for (int q = 0; q < count; q++)
        {
            const int e = s->elemOrder[(size_t)q];
            // Tested before any element is skipped. Otherwise a skipped element at the start of a
            // group would hide the boundary and two groups would run together.
            if (q > 0 && s->elemGroup[(size_t)q] != s->elemGroup[(size_t)q - 1])
                finish();
            if (e < 1 || e > numElems || s->elemSkipped[(size_t)e - 1])
                continue;
            int has = 0;
            vis_StateDataStat(state, 1, &e, &has);
            if (!has)
                continue;
            /* the kit keeps the count and the layer position code apart */
            int n = 1, t = 0;
            vis_StateDataSect(state, 1, &e, &n);
            vis_StateDataLayPos(state, 1, &e, &t);
            // Elements may differ in their number of sections: one with two sections drops out of
            // pass 3 while others go on.
            if (sectioned && n < sec)
                continue;
            const int featype = gridAssoc(gf, false, 0, e);
            if (!passesKind(kind, featype))
                continue;
            const int part = gridAssoc(gf, false, 3, e);
            const int label = gridAssoc(gf, false, 10, e);
            auto it = s->elemIndexByLabel.find({part, label});
            if (it == s->elemIndexByLabel.end())
                throw vdm_odbapi::Exception("Element label not found in the database");
            if (!g.list)
            {
                g.list = vis_IdTranBegin();
                vis_IdTranSetEntType(g.list, SYS_ELEM, 0);
                g.part = part;
                vdm_odbapi::DiscreteEntity& ent =
                    entityOf(s, part, partNameOf(gf, part));
                // Taken from the first element of the group and used for the whole group.
                g.numPoints = (int)ent.element(it->second - 1).category.sectionPoints.size();
            }
            g.labels.push_back(label);
            vis_IdTranAddId(g.list, e);
            g.selector = selectorOf(sectioned != 0, featype, sec, t, n);
            for (double& x : v)
                x = 0;
            vis_StateDatadv(state, 1, &e, v.data());
            if (child == 1)
            {
                int shape = 0, maxi = 0, maxj = 0, maxk = 0, nix = 0;
                vis_GridFunTopology(gf, e, &shape, &maxi, &maxj, &maxk);
                vis_GridFunNumElemNode(gf, e, &nix);
                char type[9] = "";
                int variant = -1;
                vdm_ABALib_ElemTypeName(shape, maxi, maxj, maxk, 1, featype,
                                        gridAssoc(gf, false, 25, e), type, &variant);
                std::vector<int> identity((size_t)nix), order((size_t)nix);
                // Starts as the identity, so types without a reordering keep the node order of the
                // grid.
                for (int j = 0; j < nix; j++)
                    identity[(size_t)j] = order[(size_t)j] = j;
                if (variant != -1 && m && m->order)
                    vdm_ConnOrderScatter(m->order, nix, shape, variant, identity.data(),
                                         order.data());
                for (int j = 0; j < nix; j++)
                {
                    // Row j takes the values of node order[j]. With six values per node and
                    // order[j] = 2 the row is read from offset 12 on; the test below keeps the
                    // read inside the buffer.
                    const size_t at = (size_t)order[(size_t)j] * (size_t)L.perEntity;
                    if (at + (size_t)L.perEntity <= v.size())
                        g.rows.push_back(rowOf(L, v.data() + at, s->writePlaneKind));
                }
            }
            else
                g.rows.push_back(rowOf(L, v.data(), s->writePlaneKind));
        }
        // The loop closes a group only when the next one starts, so the last group is written
        // here.
        finish();
    }
}

// Returns false for data that has no layout here, and the caller then writes no field. Names are
// settled before the switch because the component names are made from the label, such as S11 or
// U1.
bool makeLayout(vdm_OdbState* s, vis_RProp* rprop, int datatype, int kind, int parent,
                Layout* L)
{
    int type = 0;
    vis_RPropGetType(rprop, &type);
    int nqua = 0, iqua[VIS_RPROP_MAXQUAL] = {};
    char cqua[VIS_RPROP_TEXT] = "";
    vis_RPropGetQual(rprop, &nqua, iqua, cqua);
    // The text given with type 28 names the field itself, its label cut by the length limit of 10.
    // The rotation label set here is only provisional: data type 9 replaces it with the label plus
    // R further down, so the two fields do not collide.
    if (type == 28 && cqua[0])
    {
        char shortened[64] = "";
        vut_copyShorten(cqua, 10, shortened);
        L->description = cqua;
        L->label = L->rotLabel = shortened;
    }
    else
        for (const NameRow& r : NAMES)
            if (r.type == type)
            {
                L->description = r.description;
                L->label = r.label;
                if (datatype == 9 && r.rotDescription)
                {
                    L->rotDescription = r.rotDescription;
                    L->rotLabel = r.rotLabel;
                }
            }
    if (L->description.empty())
    {
        char name[256] = "", shortName[256] = "";
        vdm_DatasetPrefixText(type, name);
        vdm_DatasetPrefixLabel(type, 10, shortName);
        L->description = name;
        L->label = shortName;
    }
    if (datatype == 9 && L->rotDescription.empty())
    {
        L->rotDescription = L->description + " for rotations";
        L->rotLabel = L->label + "R";
    }
    static const char* const tensor[] = {"11", "22", "33", "12", "13", "23"};
    auto asTensor = [&](std::vector<int> index)
    {
        L->odbType = 5;
        for (const char* t : tensor)
            L->components.push_back(L->label + t);
        // asTensor and asVector read L->label at the time of the call, so a case that changes the
        // label must do so first.
        L->invariants = {4, 1, 2, 3, 5, 6, 7};
        L->index = std::move(index);
    };
    auto asVector = [&](int dim)
    {
        L->odbType = 3;
        L->shift = 3;
        L->invariants = {8};
        for (int d = 1; d <= dim; d++)
        {
            L->components.push_back(L->label + std::to_string(d));
            L->index.push_back(d);
            if (L->rotations)
                L->rotComponents.push_back(L->rotLabel + std::to_string(d));
        }
    };
    const int dim = s->writeDimension;
    switch (datatype)
    {
    case 0:
        L->odbType = 2;
        L->index = {1};
        L->perEntity = 1;
        return true;
    case 1:
    case 9:
        L->rotations = datatype == 9;
        L->perEntity = datatype == 9 ? 6 : 3;
        asVector(dim);
        return true;
    case 2:
        if (parent == 1)
            return false;
        L->perEntity = 6;
        // The components run 11, 22, 33, 12, 13, 23 while the entity holds 23 fifth and 13 sixth,
        // hence the swapped 6 and 5.
        asTensor({1, 2, 3, 4, 6, 5});
        return true;
    case 5:
    {
        static const char* const labels94[] = {"SF", "SM", "SF", "SM"};
        static const char* const labels95[] = {"SE", "SK", "SE", "SK"};
        if (kind < 1 || kind > 4 || (type != 94 && type != 95))
            return false;
        L->label = (type == 94 ? labels94 : labels95)[kind - 1];
        L->perEntity = 8;
        // The zeros fill components the resultants do not have: kind 1 leaves 33 at 0, kind 2
        // leaves 12, 13 and 23 at 0.
        if (kind == 1)
            asTensor({1, 2, 0, 3, 7, 8});
        else if (kind == 2)
            asTensor({4, 5, 6, 0, 0, 0});
        else
        {
            /* Beam forces and moments as the reader places them back (axial
               and the two shears; the two bending moments and torsion, the
               second negated), a 2-D mesh's third left 0. */
            asVector(3);
            L->index = kind == 3 ? std::vector<int>{1, 6, 5} : std::vector<int>{2, -3, 4};
            // Saved before the loop below clears the third entry. In 2-D kind 3 becomes {1, 6, 0}
            // with shift 5, so on a plane-kind 3 mesh value 5 steps in when value 6 is 0.
            L->shift = L->index[2];
            for (int d = dim; d < 3; d++)
                L->index[(size_t)d] = 0;
        }
        return true;
    }
    default:
        return false;
    }
}
} // namespace vdm_odbwritestate_detail

using namespace vdm_odbwritestate_detail;

void vdm_odb_WriteState(vdm_ABALib* p, vis_RProp* rprop, vis_State* state, int kind)
{
    vdm_OdbState* s = wsState(p);
    int cplx = 0;
    vis_RPropGetCplx(rprop, &cplx);
    // Complex results are passed over silently, without an error code.
    if (cplx != 0)
        return;
    int nument = 0, sparent = 0, schild = 0, datatype = 0;
    vis_StateInq(state, &nument, &sparent, &schild, &datatype);
    if (sparent == SYS_NODE && datatype == 2)
    {
        failState(p, SYS_ERROR_OPERATION, "Nodal tensor data not supported");
        return;
    }
    int parent = 0, child = 0;
    vis_RPropInq(rprop, &parent, &child);

    Layout L;
    if (!rpropText(rprop, 18, &L.step))
        L.step = "step-" + std::to_string(p->laststate[0]);
    bool makeFrame = false;
    if (!s->odb->hasStep(L.step))
    {
        std::string description;
        if (!rpropText(rprop, 30, &description))
            description = "no description";
        s->odb->makeStep(L.step, description, 0, 1.0);
        // A new step gets an empty frame 0 first, so its results start at frame 1.
        s->odb->makeFrame(L.step, 0, 0.0f, "Null frame");
        p->laststate[2] = 1;
        makeFrame = true;
    }
    else if (p->laststate[2] != s->lastFrame)
    {
        makeFrame = true;
        /* back in a step written before, whose frames may already hold
           the number: the next frame of that step */
        const int last = s->stepLastFrame[L.step];
        // If the step already ends at frame 3 and the request says 2, the results go to frame 4.
        // The number is written back to p so that later requests continue from it.
        if (p->laststate[2] <= last)
            p->laststate[2] = last + 1;
    }
    if (makeFrame)
    {
        // Remembered so that a further call with the same frame number, such as the next resultant
        // kind, adds its field to this frame and makes no new one.
        s->lastFrame = p->laststate[2];
        s->stepLastFrame[L.step] = std::max(s->stepLastFrame[L.step], p->laststate[2]);
        std::string description;
        if (rpropText(rprop, 19, &description))
            snprintf(s->outDescription, sizeof s->outDescription, "%s", description.c_str());
        else
            description = "frame description";
        double value = 0.0;
        int flag = 0;
        vis_RPropValueFlag(rprop, 3, &flag);
        if (flag)
            vis_RPropValueDouble(rprop, 3, &value);
        s->odb->makeFrame(L.step, p->laststate[2], (float)value, description);
    }
    L.frame = p->laststate[2];

    if (!makeLayout(s, rprop, datatype, kind, parent, &L))
        return;
    // A field of that label may exist from an earlier call for the same frame; its data is then
    // added to the existing field.
    if (!s->odb->hasFieldOutput(L.step, L.frame, L.label))
        s->odb->makeFieldOutput(L.step, L.frame, L.label, L.description, L.odbType, L.components,
                                L.invariants);
    if (L.rotations && !s->odb->hasFieldOutput(L.step, L.frame, L.rotLabel))
        s->odb->makeFieldOutput(L.step, L.frame, L.rotLabel, L.rotDescription, L.odbType,
                                L.rotComponents, L.invariants);

    vis_GridFun* gf = nullptr;
    vis_StateGetObject(state, VIS_GRIDFUN, (void**)&gf);
    int system = 0;
    vis_StateGetSystem(state, &system);
    const bool turn = system != 0 && (datatype == 1 || datatype == 2 || datatype == 9);
    // Vectors and tensors are written in system 0, so the caller's state is transformed in place
    // for the duration of the write.
    if (turn)
        vis_StateTransform(state, 0, nullptr);
    struct TurnBack
    {
        vis_State* state;
        int system;
        bool on;
        // Runs on every way out, early returns and exceptions included, so the caller gets the
        // state back in the system it came in.
        ~TurnBack()
        {
            if (on)
                vis_StateTransform(state, system, nullptr);
        }
    } back{state, system, turn};
    int type = 0;
    vis_RPropGetType(rprop, &type);
    if (parent == SYS_NODE)
    {
        if (child != 0)
            return;
        writeNodes(p, rprop, state, gf, L, type);
    }
    else if (parent == SYS_ELEM)
        writeElements(p, rprop, state, gf, L, kind, child);
    else
        return;
    // Reached only when the writer has finished; an exception before this point skips the save.
    s->odb->save();
}

namespace vdm_odbwritestate_detail
{
/* one field output, or one for each resultant kind the elements with
   values ask for */
void writeKinds(vdm_ABALib* p, vis_RProp* rprop, vis_State* state)
{
    int nument = 0, parent = 0, child = 0, datatype = 0;
    vis_StateInq(state, &nument, &parent, &child, &datatype);
    if (datatype != 5)
    {
        vdm_odb_WriteState(p, rprop, state, 0);
        return;
    }
    vis_GridFun* gf = nullptr;
    vis_StateGetObject(state, VIS_GRIDFUN, (void**)&gf);
    bool kinds[6] = {};
    int numElems = 0;
    vis_GridFunNumber(gf, SYS_ELEM, &numElems);
    // Only elements with values count, so no kind is started for elements the state does not
    // cover. Values on feature types 3 and 4, for example, ask for kinds 1, 3 and 4.
    for (int e = 1; e <= numElems; e++)
    {
        int has = 0;
        vis_StateDataStat(state, 1, &e, &has);
        if (!has)
            continue;
        const int f = gridAssoc(gf, false, 0, e);
        if (f == 2)
            kinds[1] = kinds[2] = true;
        else if (f == 3)
            kinds[1] = true;
        else if (f == 4)
            kinds[3] = kinds[4] = true;
        else if (f == 5)
            kinds[3] = true;
        else if (f == 9)
            kinds[5] = true;
    }
    for (int k = 1; k <= 5; k++)
        if (kinds[k])
            vdm_odb_WriteState(p, rprop, state, k);
}
} // namespace vdm_odbwritestate_detail

void vdm_odbWriteState(vdm_ABALib* p, vis_RProp* rprop, vis_State* state)
{
    vdm_OdbState* s = wsState(p);
    if (!s || !s->odb)
    {
        // Tells a model that was set up for writing but has no database yet from a file that was
        // never opened.
        if (p->status == 2 && s && s->writePath[0])
            failState(p, SYS_ERROR_OPERATION, "Model not saved");
        else
            failState(p, SYS_ERROR_FILE, "File not opened");
        return;
    }
    std::string message;
    // Everything below may throw; the exception stops here and its message is reported, so callers
    // only need to look at p->ierr.
    if (!vdm_odb_Caught([&] { writeKinds(p, rprop, state); }, &message))
        failState(p, SYS_ERROR_FILE, message);
}
