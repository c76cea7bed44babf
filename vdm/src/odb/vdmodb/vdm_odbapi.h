/* vdm_odbapi.h - the small interface through which the kit reaches an
 * output-database library. The library itself is not part of this build:
 * the reader is written against these abstract classes, and a backend
 * installed with vdm_odbapi::setBackend provides them. The default backend
 * has no database support, so every open and upgrade throws.
 */
#ifndef VDM_ODBAPI_H
#define VDM_ODBAPI_H

#include <string>
#include <utility>
#include <vector>

namespace vdm_odbapi
{
/* The one exception type the database library throws; its message may be
   empty. */
class Exception
{
  public:
    explicit Exception(std::string message = std::string()) : m_message(std::move(message)) {}
    const std::string& message() const { return m_message; }

  private:
    std::string m_message;
};

/* A node as the database lists it: its label, coordinates and the two
   integers that say which node it is across the whole assembly. */
struct Node
{
    int label = 0;
    float coords[3] = {0, 0, 0};
    int identity[2] = {0, 0};
};

/* the section category an element belongs to, with the descriptions of its
   section points in their order */
struct SectionCategory
{
    std::string name;
    std::vector<std::string> sectionPoints;
};

struct Element
{
    int label = 0;
    std::string type;
    std::vector<int> nodeLabels;
    /* per node, the instance it belongs to (root-assembly elements; an
       empty name is the root assembly itself) */
    std::vector<std::string> instanceNames;
    SectionCategory category;
};

/* a datum coordinate system: its type (1, 2, 3 known), origin and axes */
struct DatumCsys
{
    int type = 0;
    float origin[3] = {0, 0, 0};
    float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

/* a value that may or may not be a plain number; getFloat throws when it
   is not */
struct Union
{
    bool isNumber = true;
    float value = 0;
    float getFloat() const
    {
        if (!isNumber)
            throw Exception("not a float");
        return value;
    }
};

typedef std::vector<std::vector<double>> Table;

/* a material behaviour: its type text (empty when it has none), its rows
   and whether they depend on temperature (1) */
struct Behaviour
{
    bool present = false;
    std::string type;
    Table table;
    int temperatureDependency = 0;
};

struct Material
{
    std::string name;
    Behaviour elastic, conductivity, density, specificHeat;
};

struct SectionLayer
{
    std::string material;
    double thickness = 0;
    Union orientAngle;
    int numIntPts = 0;
};

/* a section; kind is the class name without its prefix: "HomogeneousSolid",
   "Beam", "Membrane", "HomogeneousShell", "CompositeShell",
   "CompositeSolid" or anything else */
struct Section
{
    std::string name;
    std::string kind;
    std::string material;
    double thickness = 0;
    std::string thicknessType;
    int numIntPts = 0;
    bool symmetric = false;
    std::vector<SectionLayer> layup;
    std::string profile;
    std::vector<std::vector<double>> outputPts;
};

/* a beam profile; kind is "Circular", "Box", "Generalized", "I", "Pipe",
   "Rectangular", "Trapezoidal", "Arbitrary", "Hexagonal", "L", "T" or
   another text; the dimensions are those its kind names */
struct Profile
{
    std::string kind;
    double a = 0, b = 0, c = 0, r = 0, t = 0, h = 0, l = 0;
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, b1 = 0, b2 = 0, tf = 0, tw = 0;
    bool uniformThickness = false;
    double area = 0, i11 = 0, i22 = 0, i12 = 0, j = 0, gammaW = 0;
    Table table;
};

/* an element set, node set or surface. An instance's set has one member
   list; a root-assembly set one per name of instanceNames, in that order.
   faces run beside elements. */
struct Set
{
    std::string name;
    bool isInternal = false;
    std::vector<std::string> instanceNames;
    std::vector<std::vector<int>> elements, nodes, faces;
};

struct SectionAssignment
{
    Set region;
    std::string sectionName;
};

struct BeamOrientation
{
    int method = 0;
    std::vector<float> vector;
    std::string regionName;
};

struct MaterialOrientation
{
    std::string regionName;
    DatumCsys localCsys;
    int axis = 0;
    double angle = 0;
};

struct AnalyticSegment
{
    std::string type;
    std::vector<std::vector<float>> data; /* coordinate pairs */
};

struct AnalyticSurface
{
    std::string name;
    std::string type;
    double filletRadius = 0;
    std::vector<AnalyticSegment> segments;
    std::vector<std::vector<float>> localCoordData;
};

/* a bulk block of a field output. Positions: 1 nodal, 2 element nodal,
   3 integration point, 4 centroid, 5 element face, 8 whole element.
   length is the number of value rows; the label lists run beside them. */
struct BulkBlock
{
    int position = 0;
    std::string instanceName;
    int numberOfElements = 0;
    std::vector<int> elementLabels, integrationPoints;
    int length = 0;
    std::vector<int> nodeLabels;
    std::vector<int> faces; /* face codes of element-face rows */
    int sectionPoint = -1;  /* -1 when the block has none */
    bool doublePrecision = false;
    /* local systems, localCsysWidth values (4 or 2) per row; empty when
       the block has none */
    int localCsysWidth = 0;
    std::vector<double> localCsys;
    /* width values a row, float or double by doublePrecision; the
       conjugate arrays hold imaginary parts and may be empty */
    int width = 0;
    std::vector<float> values, conjugateValues;
    std::vector<double> valuesD, conjugateValuesD;
};

/* a step of the database */
struct StepInfo
{
    std::string name, description, procedure;
    bool nlgeom = false;
    int domain = 0; /* 0 time, 1 frequency, 2 modal */
    double totalTime = 0;
};

struct FrameInfo
{
    int cyclicModeNumber = -1;
    bool isImaginary = false;
    std::string description;
    int incrementNumber = 0;
    float frameValue = 0, frequency = 0;
};

/* Types: 2 scalar, 3 vector, 5..9 tensors; other codes (booleans,
   integers, quaternions) are not results the kit shows. */
struct FieldOutput
{
    std::string name, description;
    int type = 0;
    bool isComplex = false;
    std::vector<BulkBlock> blocks;
};

/* Positions: 1 node, 3 integration point, 8 whole element, 11 whole
   model. */
struct HistoryPoint
{
    int position = 0;
    std::string instanceName;
    int nodeLabel = 0, elementLabel = 0;
    int integrationPoint = 0, sectionPoint = 0;
};

struct HistoryOutput
{
    std::string name, description;
    std::vector<std::pair<float, float>> data, conjugateData;
};

struct HistoryRegion
{
    std::string name;
    HistoryPoint point;
    std::vector<HistoryOutput> outputs; /* key order */
};

/* an instance, or the root assembly with its own nodes and elements */
class DiscreteEntity
{
  public:
    virtual ~DiscreteEntity() = default;
    virtual std::string name() = 0;
    virtual int numNodes() = 0;
    virtual Node node(int i) = 0; /* 0-based */
    virtual int numElements() = 0;
    virtual Element element(int i) = 0;
    /* sets and surfaces in their key order */
    virtual std::vector<Set> elementSets() { return {}; }
    virtual std::vector<Set> nodeSets() { return {}; }
    virtual std::vector<Set> surfaces() { return {}; }
    virtual std::vector<SectionAssignment> sectionAssignments() { return {}; }
    /* instances only */
    virtual std::vector<BeamOrientation> beamOrientations() { return {}; }
    virtual std::vector<MaterialOrientation> materialOrientations() { return {}; }
    virtual bool hasAnalyticSurface() { return false; }
    virtual AnalyticSurface analyticSurface() { return {}; }
};

class Assembly : public DiscreteEntity
{
  public:
    /* datum systems of the root assembly in key order */
    virtual std::vector<std::pair<std::string, DatumCsys>> datumCsyses() { return {}; }
    virtual int numInstances() = 0;
    /* in the order the database iterates them */
    virtual DiscreteEntity& instance(int i) = 0;
};

struct SectorDefinition
{
    int numSectors = 0;
    float axis[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

/* a constraint; only display bodies matter to the reader */
struct Constraint
{
    bool isDisplayBody = false;
    bool hasValue = false;
    std::string instanceName;
    int referenceLabel[3] = {-1, -1, -1};
    std::string referenceInstance[3];
};

/* An open database: only what the reader asks of it. */
class Database
{
  public:
    virtual ~Database() = default;
    /* the job data's version text; empty when the database gives none */
    virtual std::string version() = 0;
    /* the database is given back to its backend; the object may go */
    virtual void close() = 0;
    virtual Assembly& rootAssembly() = 0;
    virtual std::string analysisTitle() = 0;
    virtual bool hasSectorDefinition() = 0;
    virtual SectorDefinition sectorDefinition() = 0;
    virtual int numConstraints() = 0;
    virtual Constraint constraint(int i) = 0;
    /* materials by name; sections and profiles in container order */
    virtual std::vector<Material> materials() { return {}; }
    virtual std::vector<Section> sections() { return {}; }
    /* null when the container has no profile of the name */
    virtual const Profile* profile(const std::string& name)
    {
        (void)name;
        return nullptr;
    }
    virtual int numSteps() { return 0; }
    virtual int numFrames(int step)
    {
        (void)step;
        return 0;
    }
    virtual StepInfo step(int i)
    {
        (void)i;
        return {};
    }
    virtual FrameInfo frame(int step, int frame)
    {
        (void)step;
        (void)frame;
        return {};
    }
    /* keys of the frame's field outputs in repository order */
    virtual std::vector<std::string> fieldOutputKeys(int step, int frame)
    {
        (void)step;
        (void)frame;
        return {};
    }
    /* an output the frame does not hold comes back empty, its name empty
       and without blocks; the library may throw for other failures */
    virtual FieldOutput fieldOutput(int step, int frame, const std::string& key)
    {
        (void)step;
        (void)frame;
        (void)key;
        return {};
    }
    /* the output's values at another position (4 centroid, 2 element
       nodal), as the library computes them */
    virtual std::vector<BulkBlock> fieldSubset(int step, int frame, const std::string& key,
                                               int position)
    {
        (void)step;
        (void)frame;
        (void)key;
        (void)position;
        return {};
    }
    /* the job's creation time text, as "Thu Mar  4 10:00:00 2021" */
    virtual std::string creationTime() { return std::string(); }
    /* Makes a set of the root assembly holding the labels of one
       instance (elements, or nodes when nodes is set); may throw. */
    virtual void makeSet(const std::string& name, bool nodes, const std::string& instance,
                         const std::vector<int>& labels)
    {
        (void)name, (void)nodes, (void)instance, (void)labels;
        throw Exception("sets cannot be made");
    }
    /* the blocks of an output limited to a set made by makeSet; none for
       an output the frame does not hold */
    virtual std::vector<BulkBlock> fieldSetSubset(int step, int frame, const std::string& key,
                                                  const std::string& set)
    {
        (void)set;
        return fieldOutput(step, frame, key).blocks;
    }
    /* in key order; the library may throw here */
    virtual std::vector<HistoryRegion> historyRegions(int step)
    {
        (void)step;
        return {};
    }
    /* false when the frame has no field output "IVOL" */
    virtual bool ivol(int step, int frame, std::vector<BulkBlock>* blocks)
    {
        (void)step;
        (void)frame;
        (void)blocks;
        return false;
    }

    /* Writing a new database (one that Backend::create made). Every call
       may throw; a database opened for reading throws on all of them. An
       empty part or instance name is the root assembly throughout. */
    virtual void makePart(const std::string& name, int embeddedSpace)
    {
        (void)name, (void)embeddedSpace;
        throw readOnly();
    }
    /* width coordinates a node (2 or 3) */
    virtual void addNodes(const std::string& part, const std::vector<int>& labels,
                          const std::vector<float>& coords, int width, const std::string& setName)
    {
        (void)part, (void)labels, (void)coords, (void)width, (void)setName;
        throw readOnly();
    }
    virtual void makeSectionCategory(const std::string& name, const std::string& description)
    {
        (void)name, (void)description;
        throw readOnly();
    }
    virtual void addSectionPoint(const std::string& category, int number,
                                 const std::string& description)
    {
        (void)category, (void)number, (void)description;
        throw readOnly();
    }
    /* kind "HomogeneousSolid", "HomogeneousShell" or "CompositeShell" */
    virtual void makeSection(const Section& section)
    {
        (void)section;
        throw readOnly();
    }
    /* instanceNames: per element, per node (root assembly only) */
    virtual void addElements(const std::string& part, const std::vector<int>& labels,
                             const std::vector<std::vector<int>>& connectivity,
                             const std::vector<std::vector<std::string>>& instanceNames,
                             const std::string& type, const std::string& setName,
                             const std::string& category)
    {
        (void)part, (void)labels, (void)connectivity, (void)instanceNames, (void)type;
        (void)setName, (void)category;
        throw readOnly();
    }
    virtual void makeInstance(const std::string& name, const std::string& part)
    {
        (void)name, (void)part;
        throw readOnly();
    }
    /* a set of an instance (one member list) or of the root assembly (one
       list per instance name); nodes or elements by nodes */
    virtual void addSet(const std::string& instance, bool nodes, const Set& set)
    {
        (void)instance, (void)nodes, (void)set;
        throw readOnly();
    }
    virtual bool hasSet(const std::string& instance, bool nodes, const std::string& name)
    {
        (void)instance, (void)nodes, (void)name;
        return false;
    }
    /* a datum system through its origin, a point on its first axis and a
       point in its first plane */
    virtual void makeDatumCsys(const std::string& name, int type, const float origin[3],
                               const float point1[3], const float point2[3])
    {
        (void)name, (void)type, (void)origin, (void)point1, (void)point2;
        throw readOnly();
    }
    virtual bool hasStep(const std::string& name)
    {
        (void)name;
        return false;
    }
    virtual void makeStep(const std::string& name, const std::string& description, int domain,
                          double timePeriod)
    {
        (void)name, (void)description, (void)domain, (void)timePeriod;
        throw readOnly();
    }
    virtual void makeFrame(const std::string& step, int number, float value,
                           const std::string& description)
    {
        (void)step, (void)number, (void)value, (void)description;
        throw readOnly();
    }
    virtual bool hasFieldOutput(const std::string& step, int frame, const std::string& name)
    {
        (void)step, (void)frame, (void)name;
        return false;
    }
    /* type as FieldOutput::type; invariants are the library's codes */
    virtual void makeFieldOutput(const std::string& step, int frame, const std::string& name,
                                 const std::string& description, int type,
                                 const std::vector<std::string>& components,
                                 const std::vector<int>& invariants)
    {
        (void)step, (void)frame, (void)name, (void)description, (void)type;
        (void)components, (void)invariants;
        throw readOnly();
    }
    virtual void setDefaultDeformedField(const std::string& step, int frame,
                                         const std::string& name)
    {
        (void)step, (void)frame, (void)name;
        throw readOnly();
    }
    /* Values of the members of a set, rows in the set's order (element
       nodal: each element's nodes in turn); position as BulkBlock's,
       sectionPoint 1.. of the elements' category or -1 for the default. */
    virtual void addData(const std::string& step, int frame, const std::string& name, int position,
                         const std::string& instance, const std::string& set,
                         const std::vector<std::vector<float>>& rows, int sectionPoint)
    {
        (void)step, (void)frame, (void)name, (void)position, (void)instance, (void)set;
        (void)rows, (void)sectionPoint;
        throw readOnly();
    }
    virtual void save() { throw readOnly(); }

  private:
    static Exception readOnly() { return Exception("The database is not open for writing"); }
};

class Backend
{
  public:
    virtual ~Backend() = default;
    /* once per process before the first open or upgrade; 0 on success */
    virtual int initialize() { return 0; }
    virtual void finalize() {}
    /* the database stays owned by the backend until its close() */
    virtual Database* open(const std::string& path, bool readOnly, bool secondFlag) = 0;
    /* a new, empty database at path (replacing what is there) */
    virtual Database* create(const std::string& path, const std::string& title,
                             const std::string& description)
    {
        (void)title, (void)description;
        throw Exception("Cannot create file " + path + ": output database support not built");
    }
    virtual bool isUpgradeRequired(const std::string& path) = 0;
    virtual void upgrade(const std::string& oldPath, const std::string& newPath) = 0;
};

/* the backend in use; never null */
Backend& backend();
/* null puts the default (no database support) back */
void setBackend(Backend* b);
} // namespace vdm_odbapi

#endif
