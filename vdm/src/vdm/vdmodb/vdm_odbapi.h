/* vdm_odbapi.h - the small interface through which the kit reaches an
 * output-database library. The library itself is not part of this build:
 * the reader is written against these abstract classes, and a backend
 * installed with vdm_odbapi::setBackend provides them. The default backend
 * has no database support, so every open and upgrade throws.
 */
#ifndef VDM_ODBAPI_H
#define VDM_ODBAPI_H

#include <string>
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
};

class Assembly : public DiscreteEntity
{
  public:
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

/* a datum coordinate system: its type (1, 2, 3 known), origin and axes */
struct DatumCsys
{
    int type = 0;
    float origin[3] = {0, 0, 0};
    float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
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
    virtual bool isUpgradeRequired(const std::string& path) = 0;
    virtual void upgrade(const std::string& oldPath, const std::string& newPath) = 0;
};

/* the backend in use; never null */
Backend& backend();
/* null puts the default (no database support) back */
void setBackend(Backend* b);
} // namespace vdm_odbapi

#endif
