/* vdm_odbsets.cpp - after the mesh: element, node and surface sets with
 * the section assignments and orientations carried by the element sets,
 * datum systems on node sets, analytic surfaces, and the declaration of
 * the model datasets. */
#include "vdm_odb_impl.h"

#include "vdm_abalib_impl.h"
#include "vdm_asurfdef.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_readutil.h"
#include "vdm_meshdef.h"
#include "vdm_propdef.h"
#include "vdm_setdef.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_uprop.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vdm_abaloc.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <map>
#include <string>

namespace vdm_odbsets_detail
{
vis_IdTran* idtranOf(vsy_HashTable* t, int key)
{
    void* v = nullptr;
    vsy_HashTableLookup(t, key, &v);
    return (vis_IdTran*)v;
}

// Part indices run from 1 to numParts and the last one is the root assembly. With numParts 3, k =
// 1 and 2 give instances 0 and 1, and k = 3 gives the root.
vdm_odbapi::DiscreteEntity& partEntity(vdm_OdbState* s, int k)
{
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    if (k == s->numParts)
        return root;
    return root.instance(k - 1);
}

/* the part index of an instance name of a root-assembly set; a name we do
   not know is the root assembly's */
int partNamed(vdm_OdbState* s, const std::string& name)
{
    int k = 0;
    vsy_IntDictLookup(s->partByName, name.c_str(), &k);
    // Part indices start at 1, so a k still 0 means the name was not found.
    if (k == 0)
        vsy_IntDictLookup(s->partByName, s->rootName, &k);
    return k;
}

/* the model id of a label of part k, 0 when the part has no such label */
int idOfLabel(vdm_OdbState* s, int k, int label, bool nodes)
{
    return vdm_odb_LabelId(s, k, label, nodes);
}

/* member lists of a set with the part index each belongs to */
template <class F>
void forMembers(vdm_OdbState* s, int k, const vdm_odbapi::Set& set,
                const std::vector<std::vector<int>>& lists, F f)
{
    // A root set keeps one list per instance name, in parallel, and the shorter of the two bounds
    // the loop. A set of an instance has its members in list 0. The list index is handed on so
    // that surfaces() can pick the face codes that belong to the same list.
    if (k == s->numParts)
    {
        for (size_t i = 0; i < set.instanceNames.size() && i < lists.size(); i++)
            f(partNamed(s, set.instanceNames[i]), lists[i], i);
    }
    else if (!lists.empty())
        f(k, lists[0], (size_t)0);
}

// The key of a group in the working dictionary. Sets of an instance get the instance name in
// front, so that "TOP" of two instances stays two groups, while root sets keep their own name.
// Both forms are cut to 255 characters; any code that looks a group up must build the key here, or
// long names will not match.
std::string groupName(vdm_OdbState* s, int k, const std::string& name)
{
    if (k == s->numParts)
        return name.substr(0, 255);
    char buf[256];
    snprintf(buf, sizeof buf, "%s_%s", s->instances[(size_t)k - 1].name, name.c_str());
    return buf;
}

// A null result is what callers take as "no such group yet".
vis_IdTran* lookup(vsy_Dictionary* d, const std::string& name)
{
    void* v = nullptr;
    vsy_DictionaryLookup(d, name.c_str(), &v);
    return (vis_IdTran*)v;
}

vis_IdTran* newGroup()
{
    vis_IdTran* g = vis_IdTranBegin();
    vis_IdTranDef(g, 0);
    return g;
}

// The same property is written again in sectionAssignment(), which replaces a group's properties
// as a whole; keep the two alike.
void markInternal(vis_IdTran* g)
{
    vis_UProp* u = vis_UPropBegin();
    vis_UPropSetType(u, 1, "Internal", 1, 1);
    vis_UPropSetValuei(u, 1, 1);
    vis_IdTranSetUProp(g, u);
}

int count(vis_IdTran* g)
{
    int n = 0;
    vis_IdTranCount(g, 0, &n);
    return n;
}

/* the groups of the working dictionary into a numbered table */
void collect(vsy_Dictionary* work, vsy_HashTable* table, int* num, bool named)
{
    // Numbers continue from *num, which is raised before use, so a count of 0 gives the first
    // group number 1. The table receives the same group pointers the dictionary holds, which is
    // why the dictionary can be cleared afterwards and the groups used through the table.
    vsy_DictionaryInitIter(work);
    for (;;)
    {
        char* key = nullptr;
        void* v = nullptr;
        vsy_DictionaryNextIter(work, &key, &v);
        if (!key)
            break;
        if (named)
            vis_IdTranSetName((vis_IdTran*)v, key);
        vsy_HashTableInsert(table, ++*num, v);
    }
}

// Keeps the highest number found in names of the given form: "zidElemSet12" raises the maximum
// from 7 to 12, and a later "zidElemSet3" leaves it at 12. Element and node sets share this one
// maximum.
void raiseZid(vdm_OdbState* s, const std::string& name, const char* form)
{
    int n = 0;
    if (sscanf(name.c_str(), form, &n) == 1 && n > s->maxZidSet)
        s->maxZidSet = n;
}

int elemAssoc(vis_Connect* c, int type, int e)
{
    int v = 0;
    vis_ConnectElemAssoc(c, type, 1, &e, &v);
    return v;
}

/* the property of a section key, made from the element's class when the
   sections gave none; its id goes to the elements as PID and PARTID */
int propertyFor(vdm_ABALib* p, const std::string& sectionName, const std::string& group, int elem)
{
    vdm_OdbState* s = vdm_odbState(p);
    // The key is the section name without its first 8 characters, so a name of 12 characters is
    // known by its last 4. Names of 8 characters or fewer all give the empty key and therefore
    // share one property.
    const std::string key = sectionName.size() > 8 ? sectionName.substr(8) : std::string();
    vis_EProp* e = nullptr;
    auto it = s->epropBySection.find(key);
    if (it != s->epropBySection.end())
        e = it->second;
    else
    {
        // Association 0 of the given element decides the kind of property. The result is
        // remembered under the key, so later regions with the same section reuse it, whatever
        // their own elements are.
        e = vdm_odb_NewEProp(p, elemAssoc(p->connect, 0, elem), group.c_str(), nullptr);
        s->epropBySection[key] = e;
    }
    int id = 0;
    char name[256] = "";
    vis_EPropGetId(e, &id);
    vis_EPropGetName(e, name);
    // Convention bit 0x8 switches off part naming; assign() tests the same bit, so part names and
    // part ids are given or left out together.
    if (!(p->convention & 0x8))
        vis_ConnectSetPartName(p->connect, id, name);
    return id;
}

// Writes the property id as association 2 and, unless bit 0x8 is set, the same id as association
// 3. A later assignment to the same element replaces the earlier one.
void assign(vdm_ABALib* p, int id, int elem)
{
    vis_ConnectSetElemAssoc(p->connect, 2, elem, id);
    if (!(p->convention & 0x8))
        vis_ConnectSetElemAssoc(p->connect, 3, elem, id);
}

// Gives a region its section name and its elements their property. If an element set of that name
// is already in the dictionary, its members are used; otherwise a group is built from the labels
// of the region itself. It has to follow the loop over the part's element sets, since that loop
// fills the groups looked up here.
void sectionAssignment(vdm_ABALib* p, vsy_Dictionary* work, int k,
                       const vdm_odbapi::SectionAssignment& a)
{
    vdm_OdbState* s = vdm_odbState(p);
    const vdm_odbapi::Set& region = a.region;
    if (region.name.empty())
        return;
    const std::string name = groupName(s, k, region.name);
    vis_IdTran* g = lookup(work, name);
    const bool existed = g != nullptr;
    if (!g)
    {
        g = newGroup();
        vsy_DictionaryInsert(work, name.c_str(), g);
    }
    // The old properties are dropped and rebuilt, so "Internal" must be written again or an
    // internal set would lose its mark. "Section" then takes slot 2, and slot 1 otherwise. With
    // two assignments to one region the last section name stays.
    vis_IdTranFreeUProp(g);
    vis_UProp* u = vis_UPropBegin();
    int at = 1;
    if (region.isInternal)
    {
        vis_UPropSetType(u, 1, "Internal", 1, 1);
        vis_UPropSetValuei(u, 1, 1);
        at = 2;
    }
    // The length counts the terminating null as well.
    vis_UPropSetType(u, at, "Section", (int)a.sectionName.size() + 1, 3);
    vis_UPropSetValuec(u, at, a.sectionName.c_str());
    vis_IdTranSetUProp(g, u);
    if (existed)
    {
        const int n = count(g);
        if (n == 0)
            return;
        // The first member stands for the whole group when a property has to be made.
        int first = 0;
        vis_IdTranGetId(g, 1, &first);
        const int id = propertyFor(p, a.sectionName, name, first);
        for (int i = 1; i <= n; i++)
        {
            int e = 0;
            vis_IdTranGetId(g, i, &e);
            assign(p, id, e);
        }
        return;
    }
    forMembers(s, k, region, region.elements,
               [&](int part, const std::vector<int>& labels, size_t)
               {
                   int id = 0;
                   for (size_t i = 0; i < labels.size(); i++)
                   {
                       const int e = idOfLabel(s, part, labels[i], false);
                       if (e == 0)
                           continue;
                       vis_IdTranAddId(g, e);
                       // The property is requested at the first label that resolves to an element,
                       // so a region with no element in the model creates none.
                       if (id == 0)
                           id = propertyFor(p, a.sectionName, name, e);
                       assign(p, id, e);
                   }
               });
}

// Links material directions to the elements of a region through the groups in the dictionary, so
// the element sets and section assignments of the part must be done first.
void materialOrientations(vdm_ABALib* p, vsy_Dictionary* work, int k)
{
    vdm_OdbState* s = vdm_odbState(p);
    for (const vdm_odbapi::MaterialOrientation& mo : partEntity(s, k).materialOrientations())
    {
        // Set even when the region turns out to have no group. vdm_odb_DeclareConnect() reads this
        // flag to choose the element word, so this pass has to run before it.
        s->hasMaterialOrientations = 1;
        // lastCsysId is passed by address, and the id found there after the call is the one the
        // elements receive below.
        vdm_odb_DatumCsys(&s->lastCsysId, s->csyses, mo.localCsys, mo.axis, mo.angle);
        vis_IdTran* g = lookup(work, groupName(s, k, mo.regionName));
        if (!g)
            continue;
        const int n = count(g);
        for (int i = 1; i <= n; i++)
        {
            int e = 0;
            vis_IdTranGetId(g, i, &e);
            vis_ConnectSetElemAssoc(p->connect, 13, e, s->lastCsysId);
            vis_ConnectSetElemAssoc(p->connect, 14, e, 1);
        }
    }
}

// Order matters within a part: the sets create the groups, the section assignments look them up or
// add their own, and the material orientations look up both.
void elementSets(vdm_ABALib* p, vsy_Dictionary* work)
{
    vdm_OdbState* s = vdm_odbState(p);
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_odbapi::DiscreteEntity& ent = partEntity(s, k);
        const bool root = k == s->numParts;
        std::vector<vdm_odbapi::SectionAssignment> assignments = ent.sectionAssignments();
        std::map<std::string, std::vector<double>> beams;
        if (!root)
            for (const vdm_odbapi::BeamOrientation& bo : ent.beamOrientations())
            {
                // Only orientations of method 0 with at least three components are taken; a second
                // one for the same region replaces the first.
                if (bo.method != 0 || bo.vector.size() < 3)
                    continue;
                beams[bo.regionName] = {bo.vector[0], bo.vector[1], bo.vector[2]};
                // One data object serves the whole model and is made at the first usable
                // orientation. A set has a beam vector only if this code ran, so beamDat is not
                // null where the vector is stored.
                if (!s->beamDat)
                {
                    s->beamDat = vis_ElemDatBegin();
                    vis_ElemDatPre(s->beamDat, 4);
                    vis_ElemDatDef(s->beamDat, p->numelem, 4, 0, 1);
                    vis_ElemDatSetObject(s->beamDat, 2070, s->gridfun);
                }
            }
        for (const vdm_odbapi::Set& set : ent.elementSets())
        {
            if (root)
                raiseZid(s, set.name, "zidElemSet%d");
            const std::string name = groupName(s, k, set.name);
            const std::vector<double>* beam = nullptr;
            if (!root)
            {
                auto it = beams.find(set.name);
                if (it != beams.end())
                    beam = &it->second;
            }
            // An existing group is extended, not replaced. The root set "P1_TOP" and the set "TOP"
            // of instance P1 have the same key, so their elements end up in one group.
            vis_IdTran* g = lookup(work, name);
            if (!g)
            {
                g = newGroup();
                vsy_DictionaryInsert(work, name.c_str(), g);
                if (set.isInternal)
                    markInternal(g);
            }
            forMembers(s, k, set, set.elements,
                       [&](int part, const std::vector<int>& labels, size_t)
                       {
                           for (int label : labels)
                           {
                               // Labels without an element in the model are passed over, so a
                               // group can be smaller than its set, or empty.
                               const int e = idOfLabel(s, part, label, false);
                               if (e == 0)
                                   continue;
                               vis_IdTranAddId(g, e);
                               if (beam)
                               {
                                   vis_ElemDatSetDatadv(s->beamDat, e, 0, beam->data());
                                   vis_ConnectSetElemAssoc(p->connect, 4, e, -4);
                               }
                           }
                       });
        }
        for (const vdm_odbapi::SectionAssignment& a : assignments)
            sectionAssignment(p, work, k, a);
        if (!root)
            materialOrientations(p, work, k);
    }
}

// Builds the node groups by the same steps as the element sets. datumSystems() finds its nodes in
// these groups, so they must stay in the dictionary until it has run.
void nodeSets(vdm_ABALib* p, vsy_Dictionary* work)
{
    vdm_OdbState* s = vdm_odbState(p);
    for (int k = 1; k <= s->numParts; k++)
    {
        const bool root = k == s->numParts;
        for (const vdm_odbapi::Set& set : partEntity(s, k).nodeSets())
        {
            if (root)
                raiseZid(s, set.name, "zidNodeSet%d");
            const std::string name = groupName(s, k, set.name);
            vis_IdTran* g = lookup(work, name);
            if (!g)
            {
                g = newGroup();
                vsy_DictionaryInsert(work, name.c_str(), g);
                if (set.isInternal)
                    markInternal(g);
            }
            forMembers(s, k, set, set.nodes,
                       [&](int part, const std::vector<int>& labels, size_t)
                       {
                           for (int label : labels)
                           {
                               const int n = idOfLabel(s, part, label, true);
                               if (n != 0)
                                   vis_IdTranAddId(g, n);
                           }
                       });
        }
    }
}

/* true when a node got a system */
bool datumSystems(vdm_ABALib* p, vsy_Dictionary* work)
{
    bool any = false;
    vdm_OdbState* s = vdm_odbState(p);
    for (const auto& entry : s->odb->rootAssembly().datumCsyses())
    {
        const std::string& name = entry.first;
        vis_IdTran* g = lookup(work, name);
        // The plain name is tried first, which finds a root set, then the name with each instance
        // in front, in part order. The first match wins: if P1 and P2 both have a node set of this
        // name, only the nodes of P1 get the system.
        for (int k = 1; k <= s->numParts && !g; k++)
            g = lookup(work, groupName(s, k, name));
        if (!g)
            continue;
        vdm_odb_DatumCsys(&s->lastCsysId, s->csyses, entry.second, 2, 0.0);
        const int n = count(g);
        // An empty group gives no node a system and so does not make the result true.
        for (int i = 1; i <= n; i++)
        {
            int node = 0;
            vis_IdTranGetId(g, i, &node);
            vis_ConnectSetNodeAssoc(p->connect, 4, node, s->lastCsysId);
            any = true;
        }
    }
    return any;
}

// Splits a surface into two groups: index 0 for entries whose face code has kind 3, stored as
// element faces, and index 1 for the other kinds, stored with their side number. Both are prepared
// in advance, but a group enters the dictionary only with its first entry.
void surfaces(vdm_ABALib* p, vsy_Dictionary* work)
{
    vdm_OdbState* s = vdm_odbState(p);
    for (int k = 1; k <= s->numParts; k++)
    {
        const std::string prefix = k == s->numParts ? s->rootName : s->instances[(size_t)k - 1].name;
        for (const vdm_odbapi::Set& surf : partEntity(s, k).surfaces())
        {
            const std::string sname = surf.name.substr(0, 1023);
            char buf[1024];
            std::string faceName;
            // A name that already contains the prefix is kept. For prefix "P1", "TOP" becomes
            // "P1_TOP" and "P1_TOP" stays. The edge name gets the prefix in either case: "P1_TOP
            // EDGE" and "P1_P1_TOP EDGE".
            if (sname.find(prefix) != std::string::npos)
                faceName = sname.substr(0, 255);
            else
            {
                snprintf(buf, 256, "%s_%s", prefix.c_str(), sname.c_str());
                faceName = buf;
            }
            snprintf(buf, sizeof buf, "%s_%s EDGE", prefix.c_str(), sname.c_str());
            const std::string edgeName = buf;
            vis_IdTran* groups[2] = {lookup(work, faceName), lookup(work, edgeName)};
            bool made[2] = {false, false};
            // made[j] means that the group was created here and is not yet in the dictionary, so
            // this function still has to end it.
            for (int j = 0; j < 2; j++)
                if (!groups[j])
                {
                    groups[j] = newGroup();
                    vis_IdTranSetEntType(groups[j], 4, j == 0 ? 3 : 2);
                    vis_IdTranSetName(groups[j], j == 0 ? faceName.c_str() : edgeName.c_str());
                    made[j] = true;
                }
            forMembers(s, k, surf, surf.elements,
                       [&](int part, const std::vector<int>& labels, size_t list)
                       {
                           // Labels and face codes are parallel lists. Without a code list for
                           // this index the empty one stops the loop at once.
                           const std::vector<int> none;
                           const std::vector<int>& codes =
                               list < surf.faces.size() ? surf.faces[list] : none;
                           for (size_t i = 0; i < labels.size() && i < codes.size(); i++)
                           {
                               const int e = idOfLabel(s, part, labels[i], false);
                               if (e == 0)
                                   continue;
                               int side = 0, kind = 0;
                               vdm_odb_FaceCode(p->planekind, p->connect, codes[i], e, &side,
                                                &kind);
                               // Side 0 means the code names no side of this element, so there is
                               // nothing to store.
                               if (side == 0)
                                   continue;
                               int j = 1, no = side;
                               if (kind == 3)
                               {
                                   int shape = 0, mi = 0, mj = 0, mk = 0;
                                   // The side is translated by element shape, because the face
                                   // number depends on the topology.
                                   vis_ConnectTopology(p->connect, e, &shape, &mi, &mj, &mk);
                                   j = 0;
                                   no = vdm_odb_SolidFace(shape, side);
                               }
                               vis_IdTran* g = groups[j];
                               // Repeated for each entry with the same key and pointer, so only
                               // the first one changes anything. From then on the dictionary holds
                               // the group, and clearing made keeps the loop at the end from
                               // ending it.
                               vsy_DictionaryInsert(work, j == 0 ? faceName.c_str()
                                                                 : edgeName.c_str(),
                                                    g);
                               made[j] = false;
                               // The element and its face go to the same position, one past the
                               // present count. An element with two faces on the surface therefore
                               // takes two entries.
                               const int at = count(g) + 1;
                               vis_IdTranSetId(g, at, e);
                               vis_IdTranSetEnt(g, at, no);
                           }
                       });
            // Groups that received no entry are ended here; the others live on and are picked up
            // by collect().
            for (int j = 0; j < 2; j++)
                if (made[j])
                    vis_IdTranEnd(groups[j]);
        }
    }
}

// A null table counts as empty, which matters for asurfs, since it is created only when a surface
// is found.
bool hasAny(vsy_HashTable* t)
{
    int n = 0;
    if (t)
        vsy_HashTableCount(t, &n);
    return n > 0;
}
} // namespace vdm_odbsets_detail

/* sets, assignments and orientations, with the mesh declared between the
   element-set pass and the element sets' own datasets */
bool vdm_odb_Sets(vdm_ABALib* p)
{
    using namespace vdm_odbsets_detail;
    vdm_OdbState* s = vdm_odbState(p);
    // Bit 0x200 leaves out the element and node sets, and with them the section assignments and
    // the beam and material orientations. The mesh is still declared and the surfaces are still
    // built.
    const bool skip = (p->convention & 0x200) != 0;
    vsy_Dictionary* work = vsy_DictionaryBegin();
    // Ends the dictionary on every way out, including the returns after a refused checkpoint.
    struct Ender
    {
        vsy_Dictionary* d;
        ~Ender() { vsy_DictionaryEnd(d); }
    } ender{work};
    if (!skip)
    {
        if (!vdm_odb_Checkpoint(p, "Element sets"))
            return false;
        elementSets(p, work);
    }
    // Must come after elementSets(), which sets the associations and the orientation flag that the
    // declaration takes into account, and before the set datasets.
    vdm_odb_DeclareConnect(p);
    if (!skip)
    {
        if (!vdm_odb_Checkpoint(p, "Element sets"))
            return false;
        collect(work, s->elemSets, &s->numElemSets, true);
        if (s->numElemSets > 0)
            vdm_LibraryDefSets(s->elemSets, p->library, 1019);
        vdm_LibraryNumDataset(p->library, &p->numdataset);

        // Element and node sets may have the same name. Without the clear, node ids would be added
        // to an element group of that name.
        vsy_DictionaryClear(work);
        if (!vdm_odb_Checkpoint(p, "Node sets"))
            return false;
        nodeSets(p, work);
        collect(work, s->nodeSets, &s->numNodeSets, true);
        if (s->numNodeSets > 0)
            vdm_LibraryDefSets(s->nodeSets, p->library, 1021);
        vdm_LibraryNumDataset(p->library, &p->numdataset);
    }
    // The node groups are still in the dictionary here, as datumSystems() needs them. With bit
    // 0x200 set it is empty, and no node gets a system.
    if (!vdm_odb_Checkpoint(p, "Coordinate systems"))
        return false;
    /* the systems come after the mesh was declared, which published
       "DOF.CID.N" only if some node had one then: publish it now */
    if (datumSystems(p, work) && (s->nodeWord & 1) && !s->nodeSystemsDeclared)
        vdm_LibraryDefNodeAssoc(p->library, p->numnode, 4, 1025);

    // surfaces() looks its names up first, so a node set left over under the same name would be
    // taken for a face group.
    vsy_DictionaryClear(work);
    if (!vdm_odb_Checkpoint(p, "Surface sets"))
        return false;
    surfaces(p, work);
    // The names are not set again, because surfaces() named the groups when it made them.
    collect(work, s->faceSets, &s->numFaceSets, false);
    if (s->numFaceSets > 0)
        vdm_LibraryDefFaceSets(s->faceSets, p->library);
    vdm_LibraryNumDataset(p->library, &p->numdataset);
    return true;
}

void vdm_odb_DeclareConnect(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    // With convention bits 0x10 and 0x8 both set the node word is 17 | 0x400 = 0x411; with neither
    // it is 1.
    int nodeWord = (p->convention & 0x10) ? 17 : 1;
    if (p->convention & 0x8)
        nodeWord |= 0x400;
    int elemWord = s->hasMaterialOrientations ? 5 : 1;
    int dim = 0;
    vis_ConnectGetDimension(p->connect, &dim);
    p->dimension = dim;
    // A three-dimensional model without material orientations gets 1 | 0x10 | 0x402 = 0x413, a
    // two-dimensional one 0x433.
    elemWord |= dim == 2 ? 0x30 : 0x10;
    elemWord |= 0x402;
    // The bit is tested first because the count reads the volume output of the steps and frames.
    // The call also writes the counts into the connectivity, so it belongs before the declaration
    // below.
    if ((p->convention & 0x800) && vdm_odb_CountIPs(p))
        elemWord |= 0x200000;
    s->nodeWord = nodeWord;
    s->elemWord = elemWord;
    // Records whether a node had a system at this moment. vdm_odb_Sets() compares this with what
    // datumSystems() adds later, so that the dataset is not declared twice.
    int any = 0;
    vis_ConnectAnyNodeAssoc(p->connect, 4, &any);
    s->nodeSystemsDeclared = any != 0;
    vdm_LibraryDefConnect(p->connect, p->library, nodeWord, elemWord);
    vdm_LibraryNumDataset(p->library, &p->numdataset);
}

// Raises the number of integration points of the elements to the highest number found in the
// output of any step and frame. The result tells that a usable block of a known part was seen,
// even if none of its labels matched an element.
bool vdm_odb_CountIPs(vdm_ABALib* p)
{
    using namespace vdm_odbsets_detail;
    vdm_OdbState* s = vdm_odbState(p);
    bool used = false;
    const int steps = s->odb->numSteps();
    for (int st = 0; st < steps; st++)
    {
        const int frames = s->odb->numFrames(st);
        for (int f = 0; f < frames; f++)
        {
            std::vector<vdm_odbapi::BulkBlock> blocks;
            /* a frame without the output is passed over */
            if (!s->odb->ivol(st, f, &blocks))
                continue;
            for (const vdm_odbapi::BulkBlock& b : blocks)
            {
                // The test on numberOfElements also protects the division below.
                if (b.position != 3 || b.integrationPoints.empty() || b.numberOfElements <= 0)
                    continue;
                int k = 0;
                vsy_IntDictLookup(s->partByName,
                                  b.instanceName.empty() ? s->rootName : b.instanceName.c_str(),
                                  &k);
                if (k == 0)
                    continue;
                used = true;
                /* values per element, within what the block holds */
                const size_t per = b.integrationPoints.size() / (size_t)b.numberOfElements;
                // Values lie element by element, with the label repeated for each value. For 16
                // integration points and 2 elements per is 8, and the second element reads its
                // label at index 8. If there are fewer points than elements, per is 0 and the loop
                // does not run.
                for (size_t e = 0; e < (size_t)b.numberOfElements && per > 0; e++)
                {
                    if (e * per >= b.elementLabels.size())
                        break;
                    const int id = idOfLabel(s, k, b.elementLabels[e * per], false);
                    if (id == 0)
                        continue;
                    int n = 0;
                    // Starts from the count already stored, so a frame with fewer points cannot
                    // lower it: with 4 stored and points 1 to 8 in the block, n becomes 8.
                    vis_ConnectNumEIP(p->connect, id, &n);
                    for (size_t i = 0; i < per; i++)
                    {
                        const int ip = b.integrationPoints[e * per + i];
                        if (ip >= n)
                            n = ip;
                    }
                    vis_ConnectSetNumEIP(p->connect, id, n);
                }
            }
        }
    }
    return used;
}

// Turns the analytic surface of an instance into a profile of numbered points and segments, then
// places it by the local coordinate data. The loop stops before numParts, so the root assembly is
// left out.
void vdm_odb_AnalyticSurfaces(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    for (int k = 1; k < s->numParts; k++)
    {
        vdm_odbapi::DiscreteEntity& inst = root.instance(k - 1);
        if (!inst.hasAnalyticSurface())
            continue;
        vdm_odbapi::AnalyticSurface a = inst.analyticSurface();
        const std::string type = a.type.substr(0, 79);
        const int kind = type == "SEGMENTS" ? 1 : type == "CYLINDER" ? 2 : type == "REVOLUTION" ? 3 : 0;
        if (kind == 0)
            continue;
        vis_ASurf* as = vis_ASurfBegin();
        if (!s->asurfs)
        {
            s->asurfs = vsy_HashTableBegin();
            s->numASurfs = 0;
        }
        // Stored before the segments are read: if point() throws, the surface is already held by
        // the table and not lost.
        vsy_HashTableInsert(s->asurfs, ++s->numASurfs, as);
        char name[256];
        snprintf(name, sizeof name, "%s_%s", s->instances[(size_t)k - 1].name, a.name.c_str());
        vis_ASurfDef(as, kind);
        vis_ASurfSetName(as, name);
        vis_ASurfSetFilletdv(as, a.filletRadius);
        // pt is the number of the last point and seg that of the last segment. START, LINE, CIRCLE
        // gives point 1, then point 2 with segment (1, 2), then points 3 and 4 with segment (2, 3,
        // 4).
        int pt = 0, seg = 0;
        /* pair i of a segment's data; a segment short of its pairs is a
           broken database */
        auto point = [&](const vdm_odbapi::AnalyticSegment& sg, size_t i, int id)
        {
            if (i >= sg.data.size() || sg.data[i].size() < 2)
                throw vdm_odbapi::Exception("Analytic surface segment out of range");
            float x[3] = {sg.data[i][0], sg.data[i][1], 0};
            vis_ASurfSetPoint(as, id, x);
        };
        for (const vdm_odbapi::AnalyticSegment& sg : a.segments)
        {
            const std::string t = sg.type.substr(0, 79);
            if (t == "START")
            {
                point(sg, 0, pt + 1);
                pt += 1;
            }
            else if (t == "LINE")
            {
                point(sg, 0, pt + 1);
                int ix[2] = {pt, pt + 1};
                vis_ASurfSegSegment(as, ++seg, 1, ix);
                pt += 1;
            }
            else if (t == "CIRCLE" || t == "PARABOLA")
            {
                point(sg, 0, pt + 1);
                point(sg, 1, pt + 2);
                int ix[3] = {pt, pt + 1, pt + 2};
                vis_ASurfSegSegment(as, ++seg, t == "CIRCLE" ? 2 : 3, ix);
                // The second pair becomes the last point, and so the start of the next segment.
                pt += 2;
            }
        }
        // SEGMENTS surfaces need no placement. The other kinds with fewer than three rows keep
        // their profile but get no rule or revolution data.
        if (kind == 1 || a.localCoordData.size() < 3)
            continue;
        float r[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        // Rows shorter than three components are filled up with zeros.
        for (int i = 0; i < 3; i++)
            for (int c = 0; c < 3 && c < (int)a.localCoordData[(size_t)i].size(); c++)
                r[i][c] = a.localCoordData[(size_t)i][(size_t)c];
        const float* pa = r[0];
        const float* pb = r[1];
        if (kind == 2)
        {
            // The third row is an offset, so the first point is added to turn it into a position.
            float ac[3] = {pa[0] + r[2][0], pa[1] + r[2][1], pa[2] + r[2][2]};
            vis_ASurfSetSegmentRule(as, pa, pb, ac);
            continue;
        }
        const float d[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        float e[3] = {0, 0, 0};
        const float ax = fabsf(d[0]), ay = fabsf(d[1]), az = fabsf(d[2]);
        // Picks the coordinate axis along which d is smallest, with ties going to a later axis, so
        // that e is far from parallel to d and the cross product does not vanish for a nonzero d.
        if (ax < ay && ax < az)
            e[0] = 1;
        else if (ay <= ax && ay < az)
            e[1] = 1;
        else
            e[2] = 1;
        // x = d × e is perpendicular to the axis. For d = (0, 0, 2), e is (0, 1, 0) and x is (-2,
        // 0, 0), so the second point lies 2 beside the first.
        const float x[3] = {d[1] * e[2] - d[2] * e[1], d[2] * e[0] - d[0] * e[2],
                            d[0] * e[1] - d[1] * e[0]};
        float second[3] = {pa[0] + x[0], pa[1] + x[1], pa[2] + x[2]};
        vis_ASurfSetSegmentRev(as, pa, second, pb);
    }
}

/* phase 10: sets, surfaces and the model datasets; false ends the open */
void vdm_odb_Model(vdm_ABALib* p)
{
    using namespace vdm_odbsets_detail;
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !s->odb || !p->connect)
        return;
    // A refused checkpoint returns with p->phase unchanged, so phase 2 or 3 shows how far the
    // model was completed.
    if (!vdm_odb_Sets(p))
        return;
    if (!vdm_odb_Checkpoint(p, "Analytic surfaces"))
        return;
    vdm_odb_AnalyticSurfaces(p);
    // Systems and element properties are still being added while the sets are processed, so their
    // tables are declared only after that.
    vdm_LibraryDefCoordSys(s->csyses, p->library, (p->convention & 0x10) != 0);
    vdm_LibraryDefMProp(p->library, s->mprops);
    vdm_LibraryDefEProp(p->library, s->eprops);
    vdm_LibraryDefTCurve(p->library, s->tcurves);
    if (hasAny(s->asurfs))
        vdm_LibraryDefASurf(p->library, s->asurfs);
    vdm_LibraryNumDataset(p->library, &p->numdataset);
    // Phase 2 means the model datasets are declared. Status 3 ends here with modelOnly set;
    // otherwise one more checkpoint must pass before phase 3.
    p->phase = 2;
    if (p->status == 3)
    {
        s->modelOnly = 1;
        return;
    }
    if (!vdm_odb_Checkpoint(p, ""))
        return;
    p->phase = 3;
}

void vdm_odb_EndOpen(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !p->connect)
        return;
    /* one solution property per step read */
    if (s->sprops)
    {
        int n = 0;
        vsy_ListCount(s->sprops, &n);
        if (n > 0)
            vdm_LibraryDefSProp(p->library, s->sprops);
    }
    /* a name the library has already gets the dataset count after it */
    std::vector<vdm_Dataset*> pending;
    // Taking the list over by swap leaves the state without pending datasets, so a second call
    // would not append them again.
    pending.swap(s->pending);
    s->pendingByName.clear();
    for (vdm_Dataset* d : pending)
    {
        /* an output that covers no entity of the model has nothing to
           read: the library would refuse it, so it goes with its record */
        int64_t lrec = 0;
        vdm_DatasetLenRec(d, &lrec);
        if (lrec <= 0)
        {
            // The record is fetched through the dataset, so it has to be freed before the dataset
            // is ended.
            void* record = nullptr;
            vdm_DatasetGetObject(d, &record);
            if (record)
                vdm_ABALocFree(record);
            vdm_DatasetEnd(d);
            continue;
        }
        int n = 0;
        // Each name is made unique just before its dataset is appended, so two pending datasets
        // with one name are also told apart: the second meets the first in the library.
        vdm_LibraryUniqueName(p->library, d, &n);
        vdm_LibraryAppendDataset(p->library, d);
    }
    vdm_LibraryNumDataset(p->library, &p->numdataset);
    // Only elements marked -18 in association 4 change; other values, such as the -4 given with a
    // beam vector, stay.
    for (int e = 1; e <= p->numelem; e++)
        if (vdm_odbsets_detail::elemAssoc(p->connect, 4, e) == -18)
            vis_ConnectSetElemAssoc(p->connect, 4, e, -19);
}
