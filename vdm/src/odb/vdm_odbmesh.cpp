/* vdm_odbmesh.cpp - the assembly of an output database becomes the kit
 * mesh. Labels repeat from instance to instance, so every instance (and the
 * root assembly, the last part index) keeps its own label lists and maps to
 * the model's consecutive node and element ids. */
#include "vdm_odb_impl.h"

#include "vdm_abaelemtab.h"
#include "vdm_abalib_impl.h"
#include "vdm_connorder.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdmodb/vdm_odbapi.h"

#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"
#include "vut_err.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unordered_map>

namespace vdm_odbmesh_detail
{
// Only records and reports the error. Control still returns to the caller, so each failing path
// must return false itself to keep the later phases from running.
void meshFail(vdm_ABALib* p, const char* text)
{
    p->ierr = SYS_ERROR_OPERATION;
    vut_reportError("vdm_odbOpen", SYS_ERROR_OPERATION, text);
}

/* false when the caller asked to stop: the open ends without an error */
bool checkpoint(vdm_ABALib* p, vdm_OdbState* s, const char* what)
{
    snprintf(p->progtext, sizeof p->progtext, "%s", what);
    if (vdm_abalib_detail::progress(p))
        return true;
    // This flag is the only trace of a stop request; p->ierr stays untouched, which tells an
    // interrupted open from one that went through meshFail().
    s->interrupted = 1;
    return false;
}

// The key is a 1-based part number. This holds because instances() inserts one map per part, in
// part order, under a counter that goes up by one each time.
vis_IdTran* map(vsy_HashTable* t, int key)
{
    void* v = nullptr;
    vsy_HashTableLookup(t, key, &v);
    return (vis_IdTran*)v;
}

// Part numbers start at 1, so 0 is free to mean that no part has this name. Callers must test for
// it before using the result as an index.
int partOf(vdm_OdbState* s, const std::string& name)
{
    int k = 0;
    vsy_IntDictLookup(s->partByName, name.c_str(), &k);
    return k;
}

// Turns a 1-based part number into the entity that holds its nodes and elements. With two
// instances numParts is 3: parts 1 and 2 are instance(0) and instance(1), and part 3 is the root
// assembly.
vdm_odbapi::DiscreteEntity& entity(vdm_odbapi::Assembly& root, vdm_OdbState* s, int k)
{
    if (k == s->numParts)
        return root;
    return root.instance(k - 1);
}

/* the node id of a label of part k; 0 after the map's own report when the
   label is not there */
int nodeId(vdm_OdbState* s, int k, int label)
{
    // Works in two steps: the label gives a position in the part's own list, and the position
    // gives the model id. Both maps are filled by nodes(), so this must not be called before that
    // phase. k has to be in 1..numParts, as it indexes instances directly.
    int q = 0, id = 0;
    vis_IdTranIndex(s->instances[k - 1].nodeLabels, label, &q);
    vis_IdTranGetId(map(s->nodeMaps, k), q, &id);
    return id;
}

void setGPropTriple(vis_GProp* g, int type, const double v[3])
{
    vis_GPropSetValuedv(g, type, v);
}

/* phase 6 */
bool instances(vdm_ABALib* p, vdm_OdbState* s, vis_GProp* gprop)
{
    vdm_odbapi::Database& db = *s->odb;
    vdm_odbapi::Assembly& root = db.rootAssembly();
    int numInstances = root.numInstances();
    // The upper bound leaves room for the extra part added for the root assembly, so numInstances
    // + 1 cannot overflow.
    if (numInstances < 0 || numInstances >= INT_MAX - 1)
    {
        meshFail(p, "No nodes or elements defined");
        return false;
    }
    s->numParts = numInstances + 1;
    snprintf(s->rootName, sizeof s->rootName, "%s", root.name().c_str());
    // The root needs a name that is not empty, because it is entered in partByName like any
    // instance and elements() looks it up there for nodes without an owner name.
    if (!s->rootName[0])
        snprintf(s->rootName, sizeof s->rootName, "%s", "ASSEMBLY");
    snprintf(s->title, sizeof s->title, "%s", db.analysisTitle().c_str());
    if (gprop)
        vis_GPropSetValuec(gprop, 3, s->title);
    if (db.hasSectorDefinition())
    {
        vdm_odbapi::SectorDefinition sd = db.sectorDefinition();
        double p1[3], d[3];
        for (int i = 0; i < 3; i++)
        {
            p1[i] = sd.axis[0][i];
            // The cast makes the subtraction run in double. An axis from (0,0,0) to (0,0,2) gives
            // d = (0,0,2), len = 2 and the unit vector (0,0,1).
            d[i] = (double)sd.axis[1][i] - sd.axis[0][i];
        }
        double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (gprop)
        {
            vis_GPropSetValuei(gprop, 10, sd.numSectors);
            setGPropTriple(gprop, 11, p1);
            // An axis whose two points coincide has no direction. The division is skipped and
            // property 12 stays unset, while the sector count and the first point are still
            // stored.
            if (len != 0)
            {
                double u[3] = {d[0] / len, d[1] / len, d[2] / len};
                setGPropTriple(gprop, 12, u);
            }
        }
        s->sameFrames = 0;
    }
    if (gprop && p->library)
        vdm_LibraryDefGProp(gprop, p->library);

    /* counts are checked in full before anything is sized by them */
    const int asParts = (p->convention & 0x8) != 0;
    std::vector<int> nn(s->numParts), ne(s->numParts);
    // The sums are 64-bit, so adding one more int count cannot wrap before the test against
    // INT_MAX. Staying below INT_MAX also keeps nodes + 1 and elems + 1 valid as int in the second
    // loop.
    int64_t totalNodes = 0, totalElems = 0;
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_odbapi::DiscreteEntity& ent = entity(root, s, k);
        nn[k - 1] = ent.numNodes();
        ne[k - 1] = ent.numElements();
        if (nn[k - 1] < 0 || ne[k - 1] < 0)
        {
            meshFail(p, "No nodes or elements defined");
            return false;
        }
        totalNodes += nn[k - 1];
        totalElems += ne[k - 1];
        if (totalNodes >= INT_MAX || totalElems >= INT_MAX)
        {
            meshFail(p, "No nodes or elements defined");
            return false;
        }
    }
    // Entry k - 1 belongs to part k. All records exist before the loop below takes references into
    // the vector, so none of them is moved while in use.
    s->instances.assign(s->numParts, vdm_OdbInstance());
    int nodes = 0, elems = 0;
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_OdbInstance& r = s->instances[k - 1];
        // Ranges are consecutive and inclusive. Parts with 4 and 3 nodes get 1..4 and 5..7. A part
        // with none gets a last id one below its first, so a loop from first to last runs zero
        // times.
        r.firstNode = nodes + 1;
        r.firstElem = elems + 1;
        r.index = k - 1;
        // The root takes its name from s->rootName rather than from the entity, so that the
        // fallback name chosen above is the one that gets registered.
        std::string name = k == s->numParts ? std::string(s->rootName) : entity(root, s, k).name();
        if (asParts && p->connect)
            vis_ConnectSetPartName(p->connect, k, name.c_str());
        snprintf(r.name, sizeof r.name, "%s", name.c_str());
        vsy_IntDictInsert(s->partByName, r.name, k);
        int n = nn[k - 1], m = ne[k - 1];
        nodes += n;
        elems += m;
        r.numNodes = n;
        r.numElems = m;
        r.lastNode = nodes;
        r.lastElem = elems;
        r.nodeLabels = vis_IdTranBegin();
        vis_IdTranDef(r.nodeLabels, n);
        r.elemLabels = vis_IdTranBegin();
        vis_IdTranDef(r.elemLabels, m);
        vis_IdTran* nm = vis_IdTranBegin();
        vis_IdTranDef(nm, n);
        vis_IdTranSetName(nm, r.name);
        // The key must come out equal to k, since map() is later called with the part number.
        // Adding a second map for a part here would shift every following key.
        vsy_HashTableInsert(s->nodeMaps, ++s->numNodeMaps, nm);
        vis_IdTran* em = vis_IdTranBegin();
        vis_IdTranDef(em, m);
        vis_IdTranSetName(em, r.name);
        vsy_HashTableInsert(s->elemMaps, ++s->numElemMaps, em);
    }
    // The node count is provisional: it counts root nodes shared with an instance twice until
    // nodes() takes them off again. The element count is final.
    p->numnode = nodes;
    p->numelem = elems;
    // Ids start at 1, so the arrays have one extra entry and index 0 stays unused.
    s->nodePart.assign((size_t)nodes + 1, 0);
    s->nodeLocal.assign((size_t)nodes + 1, 0);
    s->elemPart.assign((size_t)elems + 1, 0);
    s->elemLocal.assign((size_t)elems + 1, 0);
    if (p->connect)
        vis_ConnectPre(p->connect, 4);
    return true;
}

// Flushes coordinates of magnitude 1e-20 or less to zero, so 3e-21 becomes 0 and 0.5 is kept. A
// NaN fails both comparisons and becomes 0 as well.
double tidy(float v)
{
    double d = v;
    return (d > 1e-20 || d < -1e-20) ? d : 0.0;
}

/* phase 7 */
void nodes(vdm_ABALib* p, vdm_OdbState* s)
{
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    const int asParts = (p->convention & 0x8) != 0;
    /* nodes the root assembly shares with an instance come back by identity */
    const bool shared = s->instances[s->numParts - 1].numNodes > 0;
    // Maps a node's identity to its model id. It is filled only when the root has nodes of its
    // own, since otherwise nothing would look it up.
    std::unordered_map<int64_t, int> ids;
    int c = 0;
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_OdbInstance& r = s->instances[k - 1];
        vis_IdTran* m = map(s->nodeMaps, k);
        vdm_odbapi::DiscreteEntity& ent = entity(root, s, k);
        for (int pos = 1; pos <= r.numNodes; pos++)
        {
            vdm_odbapi::Node nd = ent.node(pos - 1);
            // Packs the two identity numbers into one key, the first in the upper 32 bits. Going
            // through uint32_t keeps a negative value from spreading sign bits into the other
            // half. Identity (0,4) gives upper half 1 and lower half 5, and -1 becomes 0.
            int64_t key =
                ((int64_t)((uint32_t)nd.identity[0] + 1u) << 32) | (uint32_t)(nd.identity[1] + 1u);
            // This works only because the root is the last part: by now every instance node has
            // its id in the table.
            if (k == s->numParts)
            {
                auto it = ids.find(key);
                if (it != ids.end())
                {
                    // A shared node gets no new id. The root's position and label lead to the id
                    // the instance already has, and nodePart and nodeLocal keep naming the
                    // instance as its home.
                    vis_IdTranSetId(m, pos, it->second);
                    vis_IdTranSetId(r.nodeLabels, pos, nd.label);
                    // Keeps numnode equal to the number of ids handed out. With 4 instance nodes
                    // and 3 root nodes, 2 of them shared, the count goes from 7 to 5 and the one
                    // new root node gets id 5.
                    p->numnode--;
                    continue;
                }
            }
            c++;
            if (shared)
                ids.emplace(key, c);
            vis_IdTranSetId(m, pos, c);
            vis_IdTranSetId(r.nodeLabels, pos, nd.label);
            double x[3] = {tidy(nd.coords[0]), tidy(nd.coords[1]), tidy(nd.coords[2])};
            if (p->connect)
            {
                vis_ConnectSetCoordsdv(p->connect, c, x);
                vis_ConnectSetNodeAssoc(p->connect, 10, c, nd.label);
                if (asParts)
                    vis_ConnectSetNodeAssoc(p->connect, 3, c, k);
            }
            // These two arrays are the way back from a model id to its part and its 1-based
            // position there.
            s->nodePart[c] = k;
            s->nodeLocal[c] = pos;
        }
    }
    p->dimension = 3;
}

/* phase 8 */
void displayBodies(vdm_ABALib* p, vdm_OdbState* s)
{
    vdm_odbapi::Database& db = *s->odb;
    int n = db.numConstraints();
    for (int i = 0; i < n; i++)
    {
        vdm_odbapi::Constraint con = db.constraint(i);
        if (!con.isDisplayBody || !con.hasValue)
            continue;
        /* a display body of an instance we do not know is skipped */
        int owner = con.instanceName.size() < 80 ? partOf(s, con.instanceName) : 0;
        // Part 0 has no record, so going on would index instances at -1.
        if (owner == 0)
            continue;
        vdm_OdbInstance& r = s->instances[owner - 1];
        for (int j = 0; j < 3; j++)
        {
            // The field first holds the database label and is then overwritten with the model id.
            // A label of -1 means that this reference is absent, and it stays -1.
            r.refNode[j] = con.referenceLabel[j];
            if (r.refNode[j] == -1)
                continue;
            int k = partOf(s, con.referenceInstance[j]);
            // A reference whose instance name is not registered is taken as a label of the root
            // assembly.
            if (k == 0)
                k = s->numParts;
            r.refNode[j] = nodeId(s, k, r.refNode[j]);
        }
        // The first reference alone decides whether the instance counts as a display body. The
        // other two may be -1.
        if (con.referenceLabel[0] != -1)
        {
            r.displayBody = 1;
            s->hasDisplayBodies = 1;
        }
    }
    s->spCountGroup = vis_GroupBegin();
    vis_GroupDef(s->spCountGroup, p->numelem, 4, 3);
}

// Packs four characters with the first one in the lowest byte, whatever the byte order of the
// host. "C3D8" gives 0x38443343. The cast to unsigned char stops a negative char from setting the
// higher bytes.
int word(const char* eight, int at)
{
    uint32_t w = 0;
    for (int i = 3; i >= 0; i--)
        w = (w << 8) | (unsigned char)eight[at + i];
    return (int)w;
}

/* phase 9, pass 1: one element's type, topology and label connectivity */
void element(vdm_ABALib* p, vdm_OdbState* s, int k, int e, vdm_odbapi::Element& t,
             std::vector<int>& buffer)
{
    const std::string name = t.type.substr(0, 8);
    int row;
    // While the type name stays the same, the row found last is reused and the table is not
    // searched again.
    if (name == s->lastType)
        row = s->lastRow;
    else
        row = vdm_ABALib_ElemTypeRow(name.c_str());
    const vdm_ABAElemType* r = &vdm_ABAElemTypeTable[row];
    int shape = r->shape, maxi = r->maxi, maxj = r->maxj, maxk = r->maxk;
    int variant = r->order;
    std::vector<int>& labels = t.nodeLabels;
    int count = (int)labels.size();
    int expect = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &expect);
    // When the number of labels does not match the table's topology, the element becomes a point
    // element with maxi set to that number. The count itself is left alone, so all its nodes are
    // kept.
    if (count != expect)
    {
        row = VDM_ABA_UNKNOWNROW;
        r = &vdm_ABAElemTypeTable[row];
        shape = SYS_SHAPE_POINT;
        maxi = count;
        maxj = maxk = 0;
        variant = r->order;
    }
    s->lastType = name;
    s->lastRow = row;
    if (r->plane != 0)
        p->planekind = r->plane;
    if (r->csys != 0)
        s->flaggedElems = 1;
    // Full quadratic elements may repeat a label among the nodes past the first m, where m is the
    // node count of the same shape without them. A single repeat there drops all nodes past m and
    // switches to the smaller topology.
    if (maxi == 3 && maxj == 3 && maxk == 3 && (count == 27 || count == 18))
    {
        int m = 0;
        vis_ElemNodeNum(shape, 3, 0, 0, &m);
        bool repeated = false;
        for (int a = m; a < count && !repeated; a++)
            for (int b = a + 1; b < count && !repeated; b++)
                repeated = labels[a] == labels[b];
        if (repeated)
        {
            count = m;
            maxj = maxk = 0;
            variant = 1;
        }
    }
    // A connector with label 0 at one end is reduced to a point on its other node. Labels {0, 7}
    // become {7, 0} in effect: slot 0 takes the 7 and only that slot is used.
    if (t.type == "CONN" && count >= 2 && (labels[0] == 0 || labels[1] == 0))
    {
        if (labels[0] == 0)
            labels[0] = labels[1];
        shape = SYS_SHAPE_POINT;
        maxi = 1;
        maxj = maxk = 0;
        count = 1;
    }
    int table = vdm_odb_SectionTable(p, t.category, e);
    // At least one entry is kept, so that data() points to real storage even for an element
    // without nodes.
    buffer.assign((size_t)(count > 0 ? count : 1), 0);
    vis_Connect* c = p->connect;
    // The topology has to be set before the nodes: vis_ConnectSetElemNode() is given no count and
    // relies on what is stored for the element.
    vis_ConnectSetTopology(c, e, shape, maxi, maxj, maxk);
    if (p->convention & 0x8)
        vis_ConnectSetElemAssoc(c, 3, e, k);
    vdm_abalib_detail::Impl* m = (vdm_abalib_detail::Impl*)p->impl;
    if (count > 0)
        vdm_ConnOrderApply(m->order, count, shape, variant, labels.data(), buffer.data());
    // At this point the connectivity holds labels in kit order, not node ids. The second pass in
    // elements() replaces them.
    vis_ConnectSetElemNode(c, e, buffer.data());
    char eight[9];
    // Short names are padded with blanks so that both words below are fully defined. "S4R" becomes
    // "S4R" and five blanks, and the second word is then four blanks.
    snprintf(eight, sizeof eight, "%-8s", name.c_str());
    vis_ConnectSetElemAssoc(c, 8, e, row);
    vis_ConnectSetElemAssoc(c, 0, e, r->featype);
    vis_ConnectSetElemAssoc(c, 12, e, r->feaspec);
    vis_ConnectSetElemAssoc(c, 10, e, t.label);
    vis_ConnectSetElemAssoc(c, 31, e, word(eight, 0));
    vis_ConnectSetElemAssoc(c, 32, e, word(eight, 4));
    vis_ConnectSetElemAssoc(c, 4, e, r->csys);
    if (r->plane != 0)
        vis_ConnectSetElemAssoc(c, 25, e, r->plane);
    vis_ConnectSetElemAssoc(c, 37, e, table);
}

// Runs in two passes. The first stores every element with labels as its nodes, the second reads
// them back and turns them into ids. A label that cannot be resolved ends the open with an error.
bool elements(vdm_ABALib* p, vdm_OdbState* s)
{
    vdm_odbapi::Assembly& root = s->odb->rootAssembly();
    s->numCategories = 0;
    s->lastType.clear();
    std::vector<int> buffer;
    // Remembers the longest node list of the first pass, because the second pass reads nodes back
    // into a buffer that must hold any element.
    size_t widest = 1;
    int e = 0;
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_OdbInstance& r = s->instances[k - 1];
        vis_IdTran* em = map(s->elemMaps, k);
        vdm_odbapi::DiscreteEntity& ent = entity(root, s, k);
        /* every instance starts a new category run */
        s->lastCategory.clear();
        s->lastTable = 0;
        for (int pos = 1; pos <= r.numElems; pos++)
        {
            e++;
            s->elemPart[e] = k;
            s->elemLocal[e] = pos;
            vdm_odbapi::Element t = ent.element(pos - 1);
            vis_IdTranSetId(em, pos, e);
            vis_IdTranSetId(r.elemLabels, pos, t.label);
            element(p, s, k, e, t, buffer);
            if (buffer.size() > widest)
                widest = buffer.size();
        }
    }

    /* pass 2: labels to node ids, by the instance each node belongs to */
    std::vector<int> ids;
    for (int k = 1; k <= s->numParts; k++)
    {
        vdm_OdbInstance& r = s->instances[k - 1];
        const bool isRoot = k == s->numParts;
        for (int e2 = r.firstElem, pos = 1; e2 <= r.lastElem; e2++, pos++)
        {
            int n = 0;
            ids.assign(widest, 0);
            vis_ConnectElemNode(p->connect, e2, &n, ids.data());
            // Only root elements can join nodes of different instances, so only they are read from
            // the database again for their owner names. The elements of an instance resolve all
            // labels within part k.
            vdm_odbapi::Element t;
            if (isRoot)
                t = root.element(pos - 1);
            for (int j = 0; j < n; j++)
            {
                // Label 0 marks a slot without a node and is passed on as 0. It must be skipped
                // here, as an id of 0 counts as a failure below.
                int label = ids[j];
                if (label == 0)
                    continue;
                int kk = k;
                if (isRoot)
                {
                    std::string owner = j < (int)t.instanceNames.size() ? t.instanceNames[j] : "";
                    kk = partOf(s, owner.empty() ? std::string(s->rootName) : owner);
                }
                // An unknown owner gives part 0, which must not reach nodeId(). It ends in the
                // same failure as an unknown label.
                int id = kk > 0 ? nodeId(s, kk, label) : 0;
                if (id == 0)
                {
                    meshFail(p, "Process Connect");
                    return false;
                }
                ids[j] = id;
            }
            vis_ConnectSetElemNode(p->connect, e2, ids.data());
        }
    }
    return true;
}
} // namespace vdm_odbmesh_detail

using namespace vdm_odbmesh_detail;

// Returns false for a missing state too, so a caller can treat false as a plain signal to stop.
bool vdm_odb_Checkpoint(vdm_ABALib* p, const char* what)
{
    vdm_OdbState* s = vdm_odbState(p);
    return s && checkpoint(p, s, what);
}

// The phases depend on this order. instances() creates the maps, nodes() fills them, and
// displayBodies() and elements() resolve labels through them. Each early return leaves what was
// built so far in the state, where vdm_odb_FreeMesh() can release it.
void vdm_odb_Mesh(vdm_ABALib* p)
{
    vdm_OdbState* s = vdm_odbState(p);
    if (!s || !s->odb || !p->connect)
        return;
    vdm_abalib_detail::Impl* m = (vdm_abalib_detail::Impl*)p->impl;
    if (!instances(p, s, m ? m->gprop : nullptr))
        return;
    if (!checkpoint(p, s, "Nodes"))
        return;
    nodes(p, s);
    displayBodies(p, s);
    if (!checkpoint(p, s, "Elements"))
        return;
    if (!elements(p, s))
        return;
    if (p->numnode == 0 || p->numelem == 0)
    {
        meshFail(p, "No nodes or elements defined");
        return;
    }
    s->modelParam3 = 6;
}

namespace vdm_odbmesh_detail
{
// Adapts vis_IdTranEnd() to the void pointer callback that the hash table iteration takes.
void endIdTran(void* t)
{
    vis_IdTranEnd((vis_IdTran*)t);
}
} // namespace vdm_odbmesh_detail

// The label lists belong to the instance records and the id maps to the hash tables, so each set
// is released through its owner. Pointers are cleared afterwards, so a second call finds nothing
// left to free.
void vdm_odb_FreeMesh(vdm_OdbState* s)
{
    for (vdm_OdbInstance& r : s->instances)
    {
        if (r.nodeLabels)
            vis_IdTranEnd(r.nodeLabels);
        if (r.elemLabels)
            vis_IdTranEnd(r.elemLabels);
    }
    s->instances.clear();
    if (s->nodeMaps)
    {
        // The table holds bare pointers, so its maps are ended first. Once the table is gone they
        // could no longer be reached.
        vsy_HashTableForEach(s->nodeMaps, endIdTran);
        vsy_HashTableEnd(s->nodeMaps);
    }
    if (s->elemMaps)
    {
        vsy_HashTableForEach(s->elemMaps, endIdTran);
        vsy_HashTableEnd(s->elemMaps);
    }
    s->nodeMaps = s->elemMaps = nullptr;
    if (s->partByName)
        vsy_IntDictEnd(s->partByName);
    s->partByName = nullptr;
    if (s->spCountGroup)
        vis_GroupEnd(s->spCountGroup);
    s->spCountGroup = nullptr;
}
