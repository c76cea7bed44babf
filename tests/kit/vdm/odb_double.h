// An in-memory output-database backend for the kit tests: databases are
// declared by path with a fixture builder, every call the reader makes is
// written to a log, and any call can be made to throw.
#ifndef ODB_DOUBLE_H
#define ODB_DOUBLE_H

#include "vdmodb/vdm_odbapi.h"

#include <algorithm>

#include <cfenv>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace odbdouble
{
// what a declared database throws from where
enum class Throw
{
    None,
    Api,     // the library's own exception type with the message
    Std,     // a std::runtime_error with the message
    Foreign, // something that is no exception class at all
};

// Declared ahead because FakeDatabase keeps a pointer to it. The two methods that write to its
// log, version() and close(), are defined at the end of the header, where the class is complete.
class Double;

// an instance, or the root assembly with its instances
class FakeEntity : public vdm_odbapi::Assembly
{
  public:
    // Takes the next number of a counter shared by all entities, so no two of them have the same
    // m_serial. Parts and the root assembly use up numbers too.
    explicit FakeEntity(std::string name) : m_name(std::move(name)), m_serial(serial()++) {}
    std::string name() override { return m_name; }
    int numNodes() override { return (int)m_nodes.size(); }
    vdm_odbapi::Node node(int i) override
    {
        // Compared with the index of the node, not its label. The default of -1 matches no valid
        // index, so nothing is thrown unless a test sets it.
        if (m_throwAtNode == i)
            throw vdm_odbapi::Exception("node unreadable");
        return m_nodes.at((size_t)i);
    }
    int numElements() override { return (int)m_elements.size(); }
    vdm_odbapi::Element element(int i) override { return m_elements.at((size_t)i); }
    int numInstances() override { return (int)m_instances.size(); }
    std::vector<vdm_odbapi::Set> elementSets() override { return m_elementSets; }
    std::vector<vdm_odbapi::Set> nodeSets() override { return m_nodeSets; }
    std::vector<vdm_odbapi::Set> surfaces() override { return m_surfaces; }
    std::vector<vdm_odbapi::SectionAssignment> sectionAssignments() override
    {
        return m_assignments;
    }
    std::vector<vdm_odbapi::BeamOrientation> beamOrientations() override { return m_beams; }
    std::vector<vdm_odbapi::MaterialOrientation> materialOrientations() override
    {
        return m_materialOrientations;
    }
    bool hasAnalyticSurface() override { return m_hasAnalyticSurface; }
    vdm_odbapi::AnalyticSurface analyticSurface() override { return m_analyticSurface; }
    std::vector<std::pair<std::string, vdm_odbapi::DatumCsys>> datumCsyses() override
    {
        return m_datums;
    }
    vdm_odbapi::DiscreteEntity& instance(int i) override { return *m_instances.at((size_t)i); }

    // builder
    FakeEntity& addInstance(const std::string& name)
    {
        // Instances are held by pointer, so the reference returned stays valid when later calls
        // make the vector grow.
        m_instances.push_back(std::make_unique<FakeEntity>(name));
        return *m_instances.back();
    }
    // identity defaults to (this entity's instance count, label): distinct per node
    FakeEntity& addNode(int label, float x, float y, float z, int id0 = -1, int id1 = -1)
    {
        vdm_odbapi::Node n;
        n.label = label;
        n.coords[0] = x;
        n.coords[1] = y;
        n.coords[2] = z;
        // A negative argument stands for the default: label 12 in the entity with serial 5 gets
        // the identity (5, 12). Passing both values lets a test give nodes of different instances
        // one shared identity.
        n.identity[0] = id0 >= 0 ? id0 : m_serial;
        n.identity[1] = id1 >= 0 ? id1 : label;
        m_nodes.push_back(n);
        return *this;
    }
    FakeEntity& addElement(int label, const std::string& type, std::vector<int> nodes,
                           vdm_odbapi::SectionCategory category = {},
                           std::vector<std::string> instanceNames = {})
    {
        vdm_odbapi::Element e;
        e.label = label;
        e.type = type;
        e.nodeLabels = std::move(nodes);
        e.category = std::move(category);
        e.instanceNames = std::move(instanceNames);
        m_elements.push_back(e);
        // Returning the entity lets a fixture chain its addNode and addElement calls.
        return *this;
    }

    // The counter is never reset, so a serial depends on how many entities were made before it in
    // the same process. Tests can compare identities with one another but cannot count on fixed
    // numbers.
    static int& serial()
    {
        static int next = 0;
        return next;
    }

    std::string m_name;
    int m_serial;
    std::vector<vdm_odbapi::Node> m_nodes;
    std::vector<vdm_odbapi::Element> m_elements;
    std::vector<std::unique_ptr<FakeEntity>> m_instances;
    int m_throwAtNode = -1;
    std::vector<vdm_odbapi::Set> m_elementSets, m_nodeSets, m_surfaces;
    std::vector<vdm_odbapi::SectionAssignment> m_assignments;
    std::vector<vdm_odbapi::BeamOrientation> m_beams;
    std::vector<vdm_odbapi::MaterialOrientation> m_materialOrientations;
    bool m_hasAnalyticSurface = false;
    vdm_odbapi::AnalyticSurface m_analyticSurface;
    std::vector<std::pair<std::string, vdm_odbapi::DatumCsys>> m_datums;
};

// a frame with its field outputs in repository order, and the subsets the
// library would compute for an output at a position
struct FakeFrame
{
    vdm_odbapi::FrameInfo info;
    std::vector<vdm_odbapi::FieldOutput> outputs;
    // Keyed by output name and position. fieldSubset() hands out the stored blocks as they are,
    // and an empty list for a pair that was not set up; nothing is computed from outputs.
    std::map<std::pair<std::string, int>, std::vector<vdm_odbapi::BulkBlock>> subsets;
    // written frames: their number, and per output its component labels
    // and invariants
    int number = -1;
    std::map<std::string, std::vector<std::string>> components;
    std::map<std::string, std::vector<int>> invariants;
};

// One step as both sides use it: a fixture fills it directly or makeStep() and makeFrame() do, and
// the read calls return info, frames and history from it. defaultDeformed just records the last
// setDefaultDeformedField() call for the step.
struct FakeStep
{
    vdm_odbapi::StepInfo info;
    std::vector<FakeFrame> frames;
    std::vector<vdm_odbapi::HistoryRegion> history;
    bool historyThrows = false;
    std::string defaultDeformed; // written steps
};

// One database held in memory. A fixture fills its public members directly, or the writer under
// test fills them through the write calls; both end up in m_root, m_steps and m_sections, so what
// was written can be read back through the same interface. Selected read calls pass through
// check() and the write calls that add data through writeCheck(), which is where a test makes them
// throw.
class FakeDatabase : public vdm_odbapi::Database
{
  public:
    FakeDatabase(Double* owner, std::string path) : m_owner(owner), m_path(std::move(path)) {}
    std::string version() override;
    void close() override;
    vdm_odbapi::Assembly& rootAssembly() override { return m_root; }
    std::string analysisTitle() override { return m_title; }
    bool hasSectorDefinition() override { return m_hasSector; }
    vdm_odbapi::SectorDefinition sectorDefinition() override { return m_sector; }
    int numConstraints() override { return (int)m_constraints.size(); }
    vdm_odbapi::Constraint constraint(int i) override { return m_constraints.at((size_t)i); }
    std::vector<vdm_odbapi::Material> materials() override
    {
        check("materials");
        return m_materials;
    }
    std::vector<vdm_odbapi::Section> sections() override
    {
        check("sections");
        return m_sections;
    }
    const vdm_odbapi::Profile* profile(const std::string& name) override
    {
        // The pointer returned leads into m_profiles, so it holds as long as that entry is kept.
        // An unknown name gives null and no exception.
        auto it = m_profiles.find(name);
        return it == m_profiles.end() ? nullptr : &it->second;
    }
    // the steps are m_steps when there are any, else the frames of m_frames
    // (which hold only "IVOL" blocks)
    int numSteps() override
    {
        check("steps");
        return (int)(m_steps.empty() ? m_frames.size() : m_steps.size());
    }
    int numFrames(int step) override
    {
        // The choice between the two lists has to be the same as in numSteps(), or a step index
        // would be applied to the wrong one.
        if (m_steps.empty())
            return (int)m_frames.at((size_t)step).size();
        return (int)m_steps.at((size_t)step).frames.size();
    }
    // a frame listed with no blocks has no "IVOL" output
    bool ivol(int step, int frame, std::vector<vdm_odbapi::BulkBlock>* blocks) override
    {
        // With m_steps in use the output is found by its name, so an "IVOL" output without blocks
        // still returns true. In the plain m_frames form an empty list is what marks the output as
        // absent.
        if (!m_steps.empty())
        {
            for (const vdm_odbapi::FieldOutput& o : fake(step, frame).outputs)
                if (o.name == "IVOL")
                {
                    *blocks = o.blocks;
                    return true;
                }
            return false;
        }
        const std::vector<vdm_odbapi::BulkBlock>& b = m_frames.at((size_t)step).at((size_t)frame);
        *blocks = b;
        return !b.empty();
    }
    vdm_odbapi::StepInfo step(int i) override
    {
        // Fixtures made of m_frames alone carry no step data, so they get a default StepInfo,
        // whatever the index.
        return m_steps.empty() ? vdm_odbapi::StepInfo() : m_steps.at((size_t)i).info;
    }
    vdm_odbapi::FrameInfo frame(int step, int frame) override
    {
        return m_steps.empty() ? vdm_odbapi::FrameInfo() : fake(step, frame).info;
    }
    std::vector<std::string> fieldOutputKeys(int step, int frame) override
    {
        std::vector<std::string> keys;
        if (!m_steps.empty())
            for (const vdm_odbapi::FieldOutput& o : fake(step, frame).outputs)
                keys.push_back(o.name);
        return keys;
    }
    vdm_odbapi::FieldOutput fieldOutput(int step, int frame, const std::string& key) override
    {
        // fieldSetSubset() reads through this method, so its calls also count against m_throwSkip
        // and can throw from here, once for each call.
        check("fieldOutput");
        for (const vdm_odbapi::FieldOutput& o : fake(step, frame).outputs)
            if (o.name == key)
                return o;
        // An unknown key gives a default output with no name set here, not an exception. An index
        // out of range does throw, from fake().
        return vdm_odbapi::FieldOutput();
    }
    std::vector<vdm_odbapi::BulkBlock> fieldSubset(int step, int frame, const std::string& key,
                                                   int position) override
    {
        const FakeFrame& f = fake(step, frame);
        auto it = f.subsets.find({key, position});
        return it == f.subsets.end() ? std::vector<vdm_odbapi::BulkBlock>() : it->second;
    }
    // sets made for column reads, by name: element or node, instance,
    // labels; m_refuseSet names an instance whose sets throw m_refuseText
    struct MadeSet
    {
        bool nodes = false;
        std::string instance;
        std::vector<int> labels;
    };
    void makeSet(const std::string& name, bool nodes, const std::string& instance,
                 const std::vector<int>& labels) override
    {
        if (instance == m_refuseSet)
            throw vdm_odbapi::Exception(m_refuseText);
        // A name made again replaces the earlier set, while m_setOrder gains the name once more.
        // It is therefore a record of the successful calls in order, not a list of distinct sets.
        m_madeSets[name] = MadeSet{nodes, instance, labels};
        m_setOrder.push_back(name);
    }
    std::vector<vdm_odbapi::BulkBlock> fieldSetSubset(int step, int frame, const std::string& key,
                                                      const std::string& set) override
    {
        // A set has to be made with makeSet() first; at() throws std::out_of_range for a name that
        // was not.
        const MadeSet& m = m_madeSets.at(set);
        std::vector<vdm_odbapi::BulkBlock> out;
        for (const vdm_odbapi::BulkBlock& b : fieldOutput(step, frame, key).blocks)
        {
            // Position 1 marks nodal blocks. A node set is matched with those blocks of its own
            // instance, an element set with the blocks at any other position.
            if (b.instanceName != m.instance || (b.position == 1) != m.nodes)
                continue;
            // The copy keeps what describes the block, such as position, width and section point.
            // The arrays that hold one entry or one row of values per result are emptied and then
            // refilled with the selected rows.
            vdm_odbapi::BulkBlock c = b;
            c.nodeLabels.clear(), c.elementLabels.clear(), c.integrationPoints.clear();
            c.faces.clear(), c.values.clear(), c.valuesD.clear();
            c.conjugateValues.clear(), c.conjugateValuesD.clear();
            c.length = 0;
            const std::vector<int>& labels = m.nodes ? b.nodeLabels : b.elementLabels;
            for (int r = 0; r < b.length && r < (int)labels.size(); r++)
            {
                // Rows keep the order of the block, not that of the set, and a label listed twice
                // in the set does not double its row. An element with several rows, one per
                // integration point for instance, keeps them all.
                if (std::find(m.labels.begin(), m.labels.end(), labels[(size_t)r]) ==
                    m.labels.end())
                    continue;
                // Copies row r of a value array if the array reaches that far. With width 6, row 2
                // needs 18 values and copies those from 12 up to 18. An array the block does not
                // fill, such as valuesD beside values, stays empty in the copy.
                auto copyRow = [&](const auto& from, auto& to) {
                    if (from.size() >= (size_t)(r + 1) * (size_t)b.width)
                        to.insert(to.end(), from.begin() + (long)r * b.width,
                                  from.begin() + (long)(r + 1) * b.width);
                };
                // Each label list is tested on its own, because a block may carry node labels,
                // element labels or both.
                if ((size_t)r < b.nodeLabels.size())
                    c.nodeLabels.push_back(b.nodeLabels[(size_t)r]);
                if ((size_t)r < b.elementLabels.size())
                    c.elementLabels.push_back(b.elementLabels[(size_t)r]);
                copyRow(b.values, c.values);
                copyRow(b.valuesD, c.valuesD);
                copyRow(b.conjugateValues, c.conjugateValues);
                copyRow(b.conjugateValuesD, c.conjugateValuesD);
                c.length++;
            }
            // Rows per element in the source block, used to count the elements kept: 8 rows for 2
            // elements make 4 per element, so 4 selected rows are 1 element. Blocks without an
            // element count give 0, and both tests avoid a division by zero.
            const int per = b.numberOfElements > 0 ? b.length / b.numberOfElements : 0;
            c.numberOfElements = per > 0 ? c.length / per : 0;
            // A block of the right instance and kind is returned even when none of its rows
            // matched; its length is then 0.
            out.push_back(c);
        }
        return out;
    }
    std::string creationTime() override { return m_creationTime; }
    std::string m_creationTime;
    std::map<std::string, MadeSet> m_madeSets;
    std::vector<std::string> m_setOrder;
    std::string m_refuseSet, m_refuseText;

    std::vector<vdm_odbapi::HistoryRegion> historyRegions(int step) override
    {
        // History exists only in m_steps, so a fixture built from m_frames alone gets
        // std::out_of_range here.
        const FakeStep& st = m_steps.at((size_t)step);
        if (st.historyThrows)
            throw vdm_odbapi::Exception("history unreadable");
        return st.history;
    }
    // Looks in m_steps only, with both indices checked by at(). That is why ivol(), frame() and
    // fieldOutputKeys() test m_steps for being empty before they call it.
    const FakeFrame& fake(int step, int frame) const
    {
        return m_steps.at((size_t)step).frames.at((size_t)frame);
    }
    // the call named by m_throwIn throws the library's exception, after
    // m_throwSkip calls of it went well
    void check(const char* call)
    {
        // The name is compared first, so calls with other names do not use up the skip count. With
        // m_throwSkip at 2 the first two calls pass and bring it to 0; the third throws, and so
        // does each later one, since the count is then negative.
        if (m_throwIn == call && m_throwSkip-- <= 0)
            throw vdm_odbapi::Exception(m_throwMessage);
    }

    // ---- the write side: what the writer made, readable as above ----
    void makePart(const std::string& name, int embeddedSpace) override
    {
        // The injected failure comes before anything is changed, here and in the other write calls
        // that use writeCheck(), so a call made to fail this way leaves the database as it was.
        writeCheck("makePart");
        if (m_parts.count(name))
            throw vdm_odbapi::Exception("Part " + name + " exists");
        // A part stays outside m_root and is not visible to a reader of the assembly until
        // makeInstance() copies it there.
        m_parts[name] = std::make_unique<FakeEntity>(name);
        m_embeddedSpace[name] = embeddedSpace;
        m_partOrder.push_back(name);
    }
    void addNodes(const std::string& part, const std::vector<int>& labels,
                  const std::vector<float>& coords, int width, const std::string& setName) override
    {
        writeCheck("addNodes");
        FakeEntity& e = partOrRoot(part);
        // The coordinates lie one node after another, width values each: 3 labels with width 2
        // need exactly 6 values.
        if (width < 1 || coords.size() != labels.size() * (size_t)width)
            throw vdm_odbapi::Exception("coordinates do not match the labels");
        for (size_t i = 0; i < labels.size(); i++)
        {
            float x[3] = {0, 0, 0};
            // With width 2 the third coordinate stays 0. Values beyond the third of a node are
            // skipped, though the index still steps over them.
            for (int k = 0; k < width && k < 3; k++)
                x[k] = coords[i * (size_t)width + (size_t)k];
            e.addNode(labels[i], x[0], x[1], x[2]);
        }
        m_nodeWidth[part] = width;
        // The nodes of one call also form a node set under setName, which addData() can name
        // later. On the root assembly the set needs one instance entry for its member list,
        // because addData() reads instanceNames for each list.
        vdm_odbapi::Set set;
        set.name = setName;
        set.nodes.push_back(labels);
        if (part.empty())
            set.instanceNames.push_back("");
        e.m_nodeSets.push_back(set);
    }
    void makeSectionCategory(const std::string& name, const std::string& description) override
    {
        writeCheck("makeSectionCategory");
        // A name given again keeps the section points already added to the category; just its
        // description is replaced.
        m_categories[name].name = name;
        m_categoryDescriptions[name] = description;
    }
    void addSectionPoint(const std::string& category, int number,
                         const std::string& description) override
    {
        writeCheck("addSectionPoint");
        vdm_odbapi::SectionCategory& c = m_categories.at(category);
        if (number < 1)
            throw vdm_odbapi::Exception("section point number");
        // Numbers count from 1. Adding point 3 first makes the list 3 long, with empty
        // descriptions for points 1 and 2 until they are given in turn.
        if (c.sectionPoints.size() < (size_t)number)
            c.sectionPoints.resize((size_t)number);
        c.sectionPoints[(size_t)number - 1] = description;
    }
    void makeSection(const vdm_odbapi::Section& section) override
    {
        writeCheck("makeSection");
        m_sections.push_back(section);
    }
    void addElements(const std::string& part, const std::vector<int>& labels,
                     const std::vector<std::vector<int>>& connectivity,
                     const std::vector<std::vector<std::string>>& instanceNames,
                     const std::string& type, const std::string& setName,
                     const std::string& category) override
    {
        writeCheck("addElements");
        FakeEntity& e = partOrRoot(part);
        // Elements on the root assembly may join nodes of different instances, so each of them
        // needs its own list of instance names. Elements of a part need none, and the argument is
        // ignored for them.
        if (connectivity.size() != labels.size() ||
            (part.empty() && instanceNames.size() != labels.size()))
            throw vdm_odbapi::Exception("connectivity does not match the labels");
        // Each element gets a copy of its category as it stands now, so the section points have to
        // be added before the elements that use them. An unknown category throws
        // std::out_of_range.
        for (size_t i = 0; i < labels.size(); i++)
            e.addElement(labels[i], type, connectivity[i], m_categories.at(category),
                         part.empty() ? instanceNames[i] : std::vector<std::string>());
        vdm_odbapi::Set set;
        set.name = setName;
        set.elements.push_back(labels);
        if (part.empty())
            set.instanceNames.push_back("");
        e.m_elementSets.push_back(set);
    }
    void makeInstance(const std::string& name, const std::string& part) override
    {
        writeCheck("makeInstance");
        // An unknown part gives std::out_of_range from at(), not the library's exception type.
        const FakeEntity& from = *m_parts.at(part);
        FakeEntity& to = m_root.addInstance(name);
        // Nodes are added anew instead of copied, so that they take their identity from the serial
        // of the new instance. Copied nodes would share one identity across all instances of the
        // part.
        for (const vdm_odbapi::Node& n : from.m_nodes)
            to.addNode(n.label, n.coords[0], n.coords[1], n.coords[2]);
        // Elements and sets are plain copies. What is added to the part after this does not reach
        // the instance, so a part has to be complete before it is instanced.
        to.m_elements = from.m_elements;
        to.m_nodeSets = from.m_nodeSets;
        to.m_elementSets = from.m_elementSets;
    }
    void addSet(const std::string& instance, bool nodes, const vdm_odbapi::Set& set) override
    {
        writeCheck("addSet");
        FakeEntity& e = entity(instance);
        std::vector<vdm_odbapi::Set>& sets = nodes ? e.m_nodeSets : e.m_elementSets;
        // Names are compared within the chosen kind only, so a node set and an element set of one
        // entity may share a name.
        for (const vdm_odbapi::Set& old : sets)
            if (old.name == set.name)
                throw vdm_odbapi::Exception("Set " + set.name + " exists");
        const std::vector<std::vector<int>>& lists = nodes ? set.nodes : set.elements;
        // A set on the assembly has one member list for each instance name. A set on an instance
        // has exactly one list, and its instance names are not looked at.
        if (instance.empty() ? lists.size() != set.instanceNames.size() : lists.size() != 1)
            throw vdm_odbapi::Exception("set members do not match their instances");
        sets.push_back(set);
    }
    bool hasSet(const std::string& instance, bool nodes, const std::string& name) override
    {
        // An unknown instance throws from entity(); false means that the instance is there but has
        // no such set.
        FakeEntity& e = entity(instance);
        for (const vdm_odbapi::Set& old : nodes ? e.m_nodeSets : e.m_elementSets)
            if (old.name == name)
                return true;
        return false;
    }
    void makeDatumCsys(const std::string& name, int type, const float o[3], const float p1[3],
                       const float p2[3]) override
    {
        writeCheck("makeDatumCsys");
        vdm_odbapi::DatumCsys d;
        d.type = type;
        float a[3], b[3];
        // The vectors a and b run from the origin to the two points: a gives the first axis, b
        // lies in the plane of the first two.
        for (int k = 0; k < 3; k++)
            d.origin[k] = o[k], a[k] = p1[k] - o[k], b[k] = p2[k] - o[k];
        // Scales a vector to length 1. A zero length, as when the first point equals the origin,
        // throws before the division.
        auto unit = [](float* v)
        {
            float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (l == 0)
                throw vdm_odbapi::Exception("degenerate datum system");
            for (int k = 0; k < 3; k++)
                v[k] /= l;
        };
        unit(a);
        // Takes the part along the first axis out of b, which needs a to have unit length already.
        // With the origin at 0 and points (2,0,0) and (1,1,0), a is (1,0,0), dot is 1 and b
        // becomes (0,1,0). If nothing is left of b, as for points on one line, the next unit()
        // throws.
        const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        for (int k = 0; k < 3; k++)
            b[k] -= dot * a[k];
        unit(b);
        // The cross product of the first two axes completes a right-handed system. It needs no
        // scaling, since both are of unit length and at right angles.
        const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                            a[0] * b[1] - a[1] * b[0]};
        for (int k = 0; k < 3; k++)
            d.axes[0][k] = a[k], d.axes[1][k] = b[k], d.axes[2][k] = c[k];
        m_root.m_datums.push_back({name, d});
    }
    bool hasStep(const std::string& name) override { return findStep(name) != nullptr; }
    void makeStep(const std::string& name, const std::string& description, int domain,
                  double timePeriod) override
    {
        writeCheck("makeStep");
        FakeStep st;
        st.info.name = name;
        st.info.description = description;
        st.info.domain = domain;
        st.info.totalTime = timePeriod;
        // From the first step on the read calls use m_steps, and whatever m_frames holds is no
        // longer seen. Growing the vector also ends the validity of references to earlier steps.
        m_steps.push_back(st);
    }
    void makeFrame(const std::string& step, int number, float value,
                   const std::string& description) override
    {
        writeCheck("makeFrame");
        FakeStep& st = writtenStep(step);
        for (const FakeFrame& f : st.frames)
            if (f.number == number)
                throw vdm_odbapi::Exception("Frame exists");
        FakeFrame f;
        // The write calls find a frame by this number, the read calls by its place in the list. A
        // first frame made with number 5 is written to as 5 and read as frame 0.
        f.number = number;
        f.info.incrementNumber = number;
        f.info.frameValue = value;
        f.info.description = description;
        st.frames.push_back(f);
    }
    bool hasFieldOutput(const std::string& step, int frame, const std::string& name) override
    {
        // A missing step or frame throws from writtenFrame(); false is returned only when the
        // frame exists without the output.
        for (const vdm_odbapi::FieldOutput& o : writtenFrame(step, frame).outputs)
            if (o.name == name)
                return true;
        return false;
    }
    void makeFieldOutput(const std::string& step, int frame, const std::string& name,
                         const std::string& description, int type,
                         const std::vector<std::string>& components,
                         const std::vector<int>& invariants) override
    {
        writeCheck("makeFieldOutput");
        FakeFrame& f = writtenFrame(step, frame);
        vdm_odbapi::FieldOutput o;
        o.name = name;
        o.description = description;
        o.type = type;
        // The output starts with no blocks; each addData() call appends its own. Components and
        // invariants are kept beside it in the frame, under the output's name.
        f.outputs.push_back(o);
        f.components[name] = components;
        f.invariants[name] = invariants;
    }
    void setDefaultDeformedField(const std::string& step, int frame,
                                 const std::string& name) override
    {
        // Called for its exception alone: the output has to exist in that frame before it can
        // become the default.
        writtenOutput(step, frame, name);
        writtenStep(step).defaultDeformed = name;
    }
    // one block per member list of the set, rows taken in turn
    void addData(const std::string& step, int frame, const std::string& name, int position,
                 const std::string& instance, const std::string& set,
                 const std::vector<std::vector<float>>& rows, int sectionPoint) override
    {
        writeCheck("addData");
        // The reference stays valid through the method, since blocks are added to the output but
        // no output is added to the frame.
        vdm_odbapi::FieldOutput& o = writtenOutput(step, frame, name);
        FakeEntity& e = entity(instance);
        const bool nodes = position == 1;
        const vdm_odbapi::Set* found = nullptr;
        // The loop runs on after a match, so of several sets with the same name the last one is
        // used.
        for (const vdm_odbapi::Set& s : nodes ? e.m_nodeSets : e.m_elementSets)
            if (s.name == set)
                found = &s;
        if (!found)
            throw vdm_odbapi::Exception("Set " + set + " not found");
        const std::vector<std::vector<int>>& lists = nodes ? found->nodes : found->elements;
        // Counts through rows across all member lists and is not reset between them, so the rows
        // have to follow the lists in the order the set holds them.
        size_t next = 0;
        for (size_t l = 0; l < lists.size(); l++)
        {
            vdm_odbapi::BulkBlock b;
            b.position = position;
            // Each list of an assembly set belongs to the instance named at the same place in
            // instanceNames. For a set on an instance, the block carries that instance's name.
            b.instanceName = instance.empty() ? found->instanceNames.at(l) : instance;
            b.sectionPoint = sectionPoint;
            // The entity whose elements are searched for connectivity below: the block's instance,
            // or the assembly itself when the block names none.
            FakeEntity& owner = b.instanceName.empty() ? m_root : entity(b.instanceName);
            // Appends the next row to the block with the labels that fit the position. The first
            // row sets the width and the others must match it. Node labels are kept for nodal and
            // position 2 data, element labels for all but nodal data.
            auto take = [&](int nodeLabel, int elemLabel)
            {
                if (next >= rows.size())
                    throw vdm_odbapi::Exception("fewer values than the set holds");
                const std::vector<float>& r = rows[next++];
                if (b.width == 0)
                    b.width = (int)r.size();
                if ((int)r.size() != b.width)
                    throw vdm_odbapi::Exception("rows of different widths");
                b.values.insert(b.values.end(), r.begin(), r.end());
                if (nodes || position == 2)
                    b.nodeLabels.push_back(nodeLabel);
                if (!nodes)
                    b.elementLabels.push_back(elemLabel);
                b.length++;
            };
            for (int label : lists[l])
            {
                if (nodes)
                    take(label, 0);
                else if (position == 2)
                    for (int n : elementOf(owner, label).nodeLabels)
                        take(n, label);
                else
                    take(0, label);
            }
            // Together with length this gives the rows per element that fieldSetSubset() works out
            // again when it selects from the block.
            b.numberOfElements = nodes ? 0 : (int)lists[l].size();
            o.blocks.push_back(b);
        }
        // Surplus rows can be told only after the last list, when the blocks are already stored
        // with the output.
        if (next != rows.size())
            throw vdm_odbapi::Exception("more values than the set holds");
    }
    void save() override
    {
        writeCheck("save");
        // Nothing goes to disk; the count lets a test see how many saves went through. A save made
        // to throw is not counted.
        m_saves++;
    }

    // Looks among the parts, which are what nodes and elements are added to, while entity() looks
    // among the instances, which are what sets and data refer to. An empty name means the root
    // assembly in both.
    FakeEntity& partOrRoot(const std::string& part)
    {
        if (part.empty())
            return m_root;
        auto it = m_parts.find(part);
        if (it == m_parts.end())
            throw vdm_odbapi::Exception("Part " + part + " not found");
        return *it->second;
    }
    FakeEntity& entity(const std::string& instance)
    {
        if (instance.empty())
            return m_root;
        for (auto& i : m_root.m_instances)
            if (i->m_name == instance)
                return *i;
        throw vdm_odbapi::Exception("Instance " + instance + " not found");
    }
    static const vdm_odbapi::Element& elementOf(const FakeEntity& e, int label)
    {
        for (const vdm_odbapi::Element& el : e.m_elements)
            if (el.label == label)
                return el;
        throw vdm_odbapi::Exception("Element " + std::to_string(label) + " not found");
    }
    // Returns a pointer into m_steps, or null for an unknown name. It must not be kept across
    // makeStep(), which can move the steps.
    FakeStep* findStep(const std::string& name)
    {
        for (FakeStep& st : m_steps)
            if (st.info.name == name)
                return &st;
        return nullptr;
    }
    FakeStep& writtenStep(const std::string& name)
    {
        FakeStep* st = findStep(name);
        if (!st)
            throw vdm_odbapi::Exception("Step " + name + " not found");
        return *st;
    }
    // Finds the frame by its number. The reference leads into the step's frame list and must not
    // be held across makeFrame(), which can move the frames.
    FakeFrame& writtenFrame(const std::string& step, int number)
    {
        for (FakeFrame& f : writtenStep(step).frames)
            if (f.number == number)
                return f;
        throw vdm_odbapi::Exception("Frame " + std::to_string(number) + " not found");
    }
    vdm_odbapi::FieldOutput& writtenOutput(const std::string& step, int frame,
                                           const std::string& name)
    {
        for (vdm_odbapi::FieldOutput& o : writtenFrame(step, frame).outputs)
            if (o.name == name)
                return o;
        throw vdm_odbapi::Exception("Field output " + name + " not found");
    }
    // the write call named by m_writeThrowIn throws m_throwMessage
    void writeCheck(const char* call)
    {
        // Unlike check() there is no skip count: the named call throws each time, as long as the
        // name is set.
        if (m_writeThrowIn == call)
            throw vdm_odbapi::Exception(m_throwMessage);
    }

    std::map<std::string, std::unique_ptr<FakeEntity>> m_parts;
    // The map of parts is sorted by name, so the order in which they were made is kept here.
    std::vector<std::string> m_partOrder;
    std::map<std::string, int> m_embeddedSpace, m_nodeWidth;
    std::map<std::string, vdm_odbapi::SectionCategory> m_categories;
    std::map<std::string, std::string> m_categoryDescriptions;
    std::string m_writeThrowIn;
    int m_saves = 0;

    std::string m_version;
    Throw m_versionThrow = Throw::None;
    std::string m_versionMessage;
    Throw m_closeThrow = Throw::None;
    FakeEntity m_root{"ASSEMBLY"};
    std::string m_title;
    bool m_hasSector = false;
    vdm_odbapi::SectorDefinition m_sector;
    std::vector<vdm_odbapi::Constraint> m_constraints;
    std::vector<vdm_odbapi::Material> m_materials;
    std::vector<vdm_odbapi::Section> m_sections;
    std::map<std::string, vdm_odbapi::Profile> m_profiles;
    std::vector<std::vector<std::vector<vdm_odbapi::BulkBlock>>> m_frames; // by step, frame
    std::vector<FakeStep> m_steps;
    std::string m_throwIn, m_throwMessage;
    int m_throwSkip = 0;

  private:
    // Points back to the backend that owns this database, so it is not deleted here. It is used to
    // reach the common log.
    Double* m_owner;
    std::string m_path;
};

// The backend itself: it registers in its constructor, so a test creates it before the code under
// test asks for a backend, and takes itself out in the destructor. It owns the databases by path
// and hands out plain pointers to them. Each backend call is logged before it can fail, and the
// databases add their version and close calls to the same log, so one list shows the whole order
// of events.
class Double : public vdm_odbapi::Backend
{
  public:
    Double() { vdm_odbapi::setBackend(this); }
    ~Double() override { vdm_odbapi::setBackend(nullptr); }
    // The address of this object is what was registered, and a copy that went away would clear the
    // registration of the original.
    Double(const Double&) = delete;
    Double& operator=(const Double&) = delete;

    // fixture builder
    FakeDatabase& add(const std::string& path, const std::string& version)
    {
        auto db = std::make_unique<FakeDatabase>(this, path);
        db->m_version = version;
        FakeDatabase& ref = *db;
        // Only the owning pointer moves, so ref stays valid. Adding a path a second time destroys
        // the database held there before, and references to it with it.
        m_dbs[path] = std::move(db);
        return ref;
    }
    void failOpen(const std::string& path, Throw how, const std::string& message)
    {
        // Kept apart from the databases, so a path can fail to open whether or not one was
        // declared for it.
        m_openFailures[path] = {how, message};
    }

    int initialize() override
    {
        m_log.push_back("initialize");
        // the library's floating-point environment differs from the caller's
        std::fesetround(FE_TOWARDZERO);
        // The changed rounding mode stays in force after the return, and finalize() does not put
        // it back. A caller that needs its own mode has to save it before the call and restore it
        // afterwards, which a test can check with this.
        return 0;
    }
    void finalize() override { m_log.push_back("finalize"); }
    vdm_odbapi::Database* open(const std::string& path, bool readOnly, bool second) override
    {
        // An entry reads like "open a.odb ro 0", with the access first and the second flag last.
        // It is written before the failures are looked up, so opens that throw are in the log as
        // well.
        m_log.push_back("open " + path + (readOnly ? " ro" : " rw") + (second ? " 1" : " 0"));
        auto f = m_openFailures.find(path);
        // A failure declared with Throw::None returns from raise(), and the open goes on as usual.
        if (f != m_openFailures.end())
            raise(f->second.first, f->second.second);
        auto d = m_dbs.find(path);
        if (d == m_dbs.end())
            throw vdm_odbapi::Exception("no database " + path);
        // Ownership stays with m_dbs, and closing does not remove the entry. The same path can be
        // opened again and shows the contents it had.
        return d->second.get();
    }
    // a new database in place of whatever the path held
    vdm_odbapi::Database* create(const std::string& path, const std::string& title,
                                 const std::string& description) override
    {
        m_log.push_back("create " + path);
        (void)description;
        // Tested before add(), so a creation that fails leaves the database already held under the
        // path in place.
        auto f = m_createFailures.find(path);
        if (f != m_createFailures.end())
            throw vdm_odbapi::Exception(f->second);
        FakeDatabase& db = add(path, "Writer 1 2024-1");
        db.m_title = title;
        // Copied once, at creation: the two members have to be set before create() is called, and
        // changing them later has no effect on databases already made.
        db.m_writeThrowIn = m_newWriteThrowIn;
        db.m_throwMessage = m_newThrowMessage;
        return &db;
    }
    // the write call that new databases throw from, and its message
    std::string m_newWriteThrowIn, m_newThrowMessage;
    // Lets a test look at a written database without leaving an entry in the log. An unknown path
    // gives null, where open() would throw.
    FakeDatabase* find(const std::string& path)
    {
        auto d = m_dbs.find(path);
        return d == m_dbs.end() ? nullptr : d->second.get();
    }
    std::map<std::string, std::string> m_createFailures;
    bool isUpgradeRequired(const std::string& path) override
    {
        m_log.push_back("isUpgradeRequired " + path);
        // One answer serves all paths; the log shows which path was asked about.
        return m_upgradeRequired;
    }
    void upgrade(const std::string& oldPath, const std::string& newPath) override
    {
        m_log.push_back("upgrade " + oldPath + " " + newPath);
        // Only logs and, if told to, throws. No database appears under newPath, so a test that
        // opens the upgraded file has to add() it first.
        raise(m_upgradeThrow, m_upgradeMessage);
    }

    static void raise(Throw how, const std::string& message)
    {
        switch (how)
        {
        case Throw::None:
            return;
        case Throw::Api:
            throw vdm_odbapi::Exception(message);
        case Throw::Std:
            throw std::runtime_error(message);
        case Throw::Foreign:
            // An int does not derive from std::exception, so handlers for that class miss it and a
            // catch-all is needed to stop it.
            throw 42;
        }
    }
    int count(const std::string& entry) const
    {
        int n = 0;
        // The whole entry has to match: "open a.odb ro 0" is counted, but "open a.odb" alone finds
        // nothing.
        for (const auto& e : m_log)
            n += e == entry;
        return n;
    }

    std::vector<std::string> m_log;
    bool m_upgradeRequired = false;
    Throw m_upgradeThrow = Throw::None;
    std::string m_upgradeMessage;

  private:
    std::map<std::string, std::unique_ptr<FakeDatabase>> m_dbs;
    std::map<std::string, std::pair<Throw, std::string>> m_openFailures;
};

// The call is logged before the exception is raised, so a failed version query still shows in the
// log. close() below works in the same order.
inline std::string FakeDatabase::version()
{
    m_owner->m_log.push_back("version " + m_path);
    Double::raise(m_versionThrow, m_versionMessage);
    return m_version;
}

inline void FakeDatabase::close()
{
    m_owner->m_log.push_back("close " + m_path);
    Double::raise(m_closeThrow, "close failed");
}
} // namespace odbdouble

#endif
