// What an output database says about its model, built from the input bytes
// into the in-memory database of odb_double.h and opened: materials with
// tables of any shape, sections and profiles, sets naming any labels and
// instances, surfaces with any face codes, analytic surfaces with short
// segments and "IVOL" blocks with any counts.
#include "../kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb_impl.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_odbmodel
{
// Drops every error message, since most inputs describe a model with something wrong in it.
void Quiet(const char*, int, const char*) {}

// the bytes as a stream of small numbers and texts; zeros once used up
struct Bytes
{
    // Borrowed from the caller's input, so a Bytes must not outlive the call it was made in.
    const uint8_t* data;
    size_t size, at = 0;
    // Because a spent stream gives 0, every count drawn as u8() % n becomes 0 as well, and the
    // building loops end by themselves.
    int u8() { return at < size ? data[at++] : 0; }
    // Takes four bytes, highest first: 0, 0, 1, 2 gives 258. The shifts are done unsigned because
    // shifting into the sign bit of an int is not portable.
    int i32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v = (v << 8) | (uint32_t)u8();
        return (int)v;
    }
    // Quarter steps from -32 to 31.75. The byte 255 is read as -1 and gives -0.25.
    double real() { return (double)(int8_t)u8() / 4.0; }
    // The list must not be empty, as its size is the divisor. A spent stream picks the first
    // entry.
    std::string pick(const std::vector<std::string>& from) { return from[(size_t)u8() % from.size()]; }
    // Each row draws its own width, so rows of one table can differ in length or be empty, and
    // both limits can be reached.
    vdm_odbapi::Table table(int maxRows, int maxCols)
    {
        vdm_odbapi::Table t((size_t)(u8() % (maxRows + 1)));
        for (auto& r : t)
        {
            r.resize((size_t)(u8() % (maxCols + 1)));
            for (double& x : r)
                x = real();
        }
        return t;
    }
    // With wide set, each value takes four bytes and can be any int. Otherwise it takes one byte
    // and lies from -1 to 10, which hits real labels of the small mesh as well as 0, negative and
    // missing ones.
    std::vector<int> ints(int maxCount, bool wide)
    {
        std::vector<int> v((size_t)(u8() % (maxCount + 1)));
        for (int& x : v)
            x = wide ? i32() : u8() % 12 - 1;
        return v;
    }
};

const std::vector<std::string> kTypes = {"ISOTROPIC", "ORTHOTROPIC", "ANISOTROPIC", "LAMINA",
                                         "ENGINEERING_CONSTANTS", ""};
const std::vector<std::string> kSections = {"HomogeneousSolid", "Beam", "Membrane",
                                            "HomogeneousShell", "CompositeShell", "CompositeSolid",
                                            "Other"};
const std::vector<std::string> kProfiles = {"Circular", "Box", "Generalized", "I",
                                            "Pipe", "Rectangular", "Trapezoidal", "Arbitrary",
                                            "Hexagonal", "L", "T", "Odd"};
// Only "I1" and "I2" are added as instances below, so the other names refer to nothing that was
// added as one. The list also supplies the first part of set names.
const std::vector<std::string> kNames = {"I1", "I2", "", "NOSUCH", "ASSEMBLY"};
const std::vector<std::string> kSurfaces = {"SEGMENTS", "CYLINDER", "REVOLUTION", "FLAT"};
const std::vector<std::string> kSegments = {"START", "LINE", "CIRCLE", "PARABOLA", "ARC"};

// The type and table are filled even when present is false, so the reader may meet data behind a
// cleared flag.
vdm_odbapi::Behaviour behaviour(Bytes& b)
{
    vdm_odbapi::Behaviour r;
    r.present = b.u8() & 1;
    r.type = b.pick(kTypes);
    r.table = b.table(4, 24);
    r.temperatureDependency = b.u8() & 1;
    return r;
}

// Each pass adds one entry to all four lists, so they keep equal lengths and entry i of each
// belongs to the same instance name.
vdm_odbapi::Set set(Bytes& b)
{
    vdm_odbapi::Set s;
    // Five names times four suffixes give 20 possible names, such as "I1S3". With so few, sets
    // often share a name, and a region drawn elsewhere often matches an existing set.
    s.name = b.pick(kNames) + "S" + std::to_string(b.u8() % 4);
    s.isInternal = b.u8() & 1;
    int lists = b.u8() % 3;
    for (int i = 0; i < lists; i++)
    {
        s.instanceNames.push_back(b.pick(kNames));
        s.elements.push_back(b.ints(6, false));
        s.nodes.push_back(b.ints(6, false));
        s.faces.push_back(b.ints(6, true));
        // The low bit picks the family of codes and the rest picks the code: 5 gives 11 + 2 = 13,
        // and 6 gives 101 + 3 = 104. Negative draws keep a negative remainder, so -1 gives 10 and
        // codes just below each family occur too.
        for (int& f : s.faces.back())
            f = (f & 1) ? 11 + (f >> 1) % 6 : 101 + (f >> 1) % 4;
    }
    return s;
}

// Gives the instance a fixed valid mesh first, then sets, sections, orientations and a surface
// from the stream. The fixed part ensures that some of the random labels name real nodes and
// elements.
void instance(Bytes& b, odbdouble::FakeEntity& inst)
{
    // The three low bits of n are the coordinates, which puts the nodes on the eight corners of a
    // unit cube: node 6 is at (0, 1, 1) and node 8 at the origin.
    for (int n = 1; n <= 8; n++)
        inst.addNode(n, (float)(n & 1), (float)((n >> 1) & 1), (float)((n >> 2) & 1));
    inst.addElement(1, "C3D8", {1, 2, 4, 3, 5, 6, 8, 7});
    inst.addElement(2, "S4R", {1, 2, 4, 3});
    inst.addElement(3, "B31", {1, 5});
    for (int i = b.u8() % 4; i > 0; i--)
        inst.m_elementSets.push_back(set(b));
    for (int i = b.u8() % 3; i > 0; i--)
        inst.m_nodeSets.push_back(set(b));
    for (int i = b.u8() % 3; i > 0; i--)
        inst.m_surfaces.push_back(set(b));
    for (int i = b.u8() % 3; i > 0; i--)
    {
        vdm_odbapi::SectionAssignment a;
        a.region = set(b);
        // Up to 11 leading letters, while the sections of the database have up to 9, so an
        // assignment can name a section that exists or one that cannot.
        a.sectionName = std::string((size_t)(b.u8() % 12), 'x') + "SEC";
        inst.m_assignments.push_back(a);
    }
    for (int i = b.u8() % 2; i > 0; i--)
    {
        vdm_odbapi::BeamOrientation o;
        o.method = b.u8() % 2;
        o.vector.resize((size_t)(b.u8() % 4));
        // Only the name of the drawn set is kept. The beam and material orientations share it, so
        // both point at the same region, which may not exist.
        o.regionName = set(b).name;
        inst.m_beams.push_back(o);
        vdm_odbapi::MaterialOrientation m;
        m.regionName = o.regionName;
        m.axis = b.u8() % 4 - 1;
        m.angle = b.real();
        inst.m_materialOrientations.push_back(m);
    }
    if (b.u8() & 1)
    {
        inst.m_hasAnalyticSurface = true;
        vdm_odbapi::AnalyticSurface& a = inst.m_analyticSurface;
        a.type = b.pick(kSurfaces);
        for (int i = b.u8() % 5; i > 0; i--)
        {
            vdm_odbapi::AnalyticSegment s;
            s.type = b.pick(kSegments);
            // Zero to two points whatever the segment type, so a segment can have fewer than its
            // shape needs.
            for (int k = b.u8() % 3; k > 0; k--)
                s.data.push_back({(float)b.real(), (float)b.real()});
            a.segments.push_back(s);
        }
        for (int i = b.u8() % 4; i > 0; i--)
            a.localCoordData.push_back({(float)b.real(), (float)b.real(), (float)b.real()});
    }
}
} // namespace fuzz_kit_odbmodel

// Reads the open settings, fills an in-memory database from the remaining bytes in a fixed order,
// then opens and closes it through the library. Adding or moving a draw shifts the meaning of
// every byte after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace fuzz_kit_odbmodel;
    static const bool quiet = []
    {
        vut_setErrorHandler(Quiet);
        vdm_ABAOdbFuns funs = vdm_odbFuns();
        vdm_ABALibSetOdbFuns(&funs);
        return true;
    }();
    (void)quiet;
    Bytes b{data, size};
    const int convention = b.u8() | (b.u8() << 8);
    const int status = (b.u8() & 1) ? 3 : 1;

    // Declared before lib, so the database still exists while the library is open and is destroyed
    // only after vdm_ABALibEnd. The name given here must equal the one passed to vdm_ABALibOpen.
    odbdouble::Double d;
    odbdouble::FakeDatabase& db = d.add("fuzz.odb", "prod x 1");
    for (int i = b.u8() % 4; i > 0; i--)
    {
        vdm_odbapi::Material m;
        // Three possible names for up to three materials: some may repeat, and a section below may
        // ask for one that was not added.
        m.name = "M" + std::to_string(b.u8() % 3);
        m.elastic = behaviour(b);
        m.conductivity = behaviour(b);
        m.density = behaviour(b);
        m.specificHeat = behaviour(b);
        db.m_materials.push_back(m);
    }
    for (int i = b.u8() % 4; i > 0; i--)
    {
        vdm_odbapi::Section s;
        s.name = std::string((size_t)(b.u8() % 10), 'x') + "SEC";
        s.kind = b.pick(kSections);
        s.material = "M" + std::to_string(b.u8() % 3);
        s.symmetric = b.u8() & 1;
        for (int k = b.u8() % 4; k > 0; k--)
        {
            vdm_odbapi::SectionLayer l;
            l.material = "M" + std::to_string(b.u8() % 3);
            l.orientAngle.isNumber = b.u8() & 1;
            s.layup.push_back(l);
        }
        s.profile = "P" + std::to_string(b.u8() % 2);
        for (int k = b.u8() % 6; k > 0; k--)
            s.outputPts.push_back(std::vector<double>((size_t)(b.u8() % 3), b.real()));
        db.m_sections.push_back(s);
    }
    // Both names a section can use, "P0" and "P1", are defined for every input, so what varies is
    // the content of the profile and not its presence.
    for (int i = 0; i < 2; i++)
    {
        vdm_odbapi::Profile p;
        p.kind = b.pick(kProfiles);
        p.t1 = b.real();
        p.b1 = b.real();
        p.h = b.real();
        p.table = b.table(4, 3);
        db.m_profiles["P" + std::to_string(i)] = p;
    }
    // Both instances get the same node and element labels, so a label alone does not tell them
    // apart.
    instance(b, db.m_root.addInstance("I1"));
    instance(b, db.m_root.addInstance("I2"));
    for (int i = b.u8() % 3; i > 0; i--)
        db.m_root.m_elementSets.push_back(set(b));
    for (int i = b.u8() % 3; i > 0; i--)
        db.m_root.m_surfaces.push_back(set(b));
    for (int i = b.u8() % 3; i > 0; i--)
        db.m_root.m_datums.push_back({set(b).name, vdm_odbapi::DatumCsys()});
    // The outer level holds up to two entries, each with up to two frames of up to two blocks, and
    // any level may be empty.
    db.m_frames.resize((size_t)(b.u8() % 3));
    for (auto& frames : db.m_frames)
    {
        frames.resize((size_t)(b.u8() % 3));
        for (auto& blocks : frames)
            for (int k = b.u8() % 3; k > 0; k--)
            {
                vdm_odbapi::BulkBlock blk;
                blk.position = b.u8() % 4;
                blk.instanceName = b.pick(kNames);
                // Drawn apart from the two lists below, so the count can be negative, huge or
                // simply different from their lengths.
                blk.numberOfElements = b.i32();
                blk.elementLabels = b.ints(6, false);
                blk.integrationPoints = b.ints(6, true);
                blocks.push_back(blk);
            }
    }

    vdm_ABALib* lib = vdm_ABALibBegin();
    // Convention and status are set before the open, which is the call that has to act on them.
    vdm_ABALibSetConvention(lib, convention);
    vdm_ABALibSetStatus(lib, status);
    vdm_ABALibOpen(lib, 0, "fuzz.odb", VDM_ABALIB_ODB);
    // Only an open that left opentype set is closed, while the library object is ended either way.
    if (lib->opentype)
        vdm_ABALibClose(lib);
    vdm_ABALibEnd(lib);
    return 0;
}
