// The steps of an output database, built from the input bytes into the
// in-memory database of odb_double.h over a small fixed mesh of shells,
// beams and a solid, then opened: any procedures, frames with any
// increments, field outputs of any names, types, positions, labels, counts,
// section points, local systems, face codes and values, history regions
// with any points and curves, a display body, any conventions and an
// interrupt at any check; then every dataset is read whole and by columns.
#include "../kit/vdm/odb_double.h"
#include "vdm_abalib.h"
#include "vdm_odb_impl.h"
#include "vdm_dataset.h"
#include "vut_err.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_kit_odbsteps
{
// Drops every error message, as failed opens and reads are ordinary results here.
void Quiet(const char*, int, const char*) {}

// A cursor over the borrowed input. Every draw moves it forward, so the order of draws decides
// what each byte means. After the end each byte reads as 0, which turns counts drawn by remainder
// into 0 and stops the loops that build steps, frames and blocks.
struct Bytes
{
    const uint8_t* data;
    size_t size, at = 0;
    int u8() { return at < size ? data[at++] : 0; }
    int i32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v = (v << 8) | (uint32_t)u8();
        return (int)v;
    }
    // mostly small, sometimes anything
    int count()
    {
        const int c = u8();
        return c == 255 ? i32() : c % 9 - 1;
    }
    // Steps of one eighth from -16 to 15.875, all exact in a float.
    float real() { return (float)(int8_t)u8() / 8.0f; }
    std::string pick(const std::vector<std::string>& from)
    {
        return from[(size_t)u8() % from.size()];
    }
    // Up to max labels from -1 to 7. The mesh has nodes 1 to 8 and elements 1 to 4, so the lists
    // mix real labels with 0, -1 and missing elements, and labels can repeat.
    std::vector<int> labels(int max)
    {
        std::vector<int> v((size_t)(u8() % (max + 1)));
        for (int& x : v)
            x = u8() % 9 - 1;
        return v;
    }
};

const std::vector<std::string> kProcedures = {"*STATIC",
                                              "*FREQUENCY",
                                              "*BUCKLE",
                                              "*COMPLEX FREQUENCY",
                                              "*STEADY STATE DYNAMICS",
                                              "*HEAT TRANSFER, STEADY STATE",
                                              "*DYNAMIC",
                                              "*MODAL DYNAMIC",
                                              "*ODD",
                                              ""};
// Plain names stand beside ones with a number, a suffix, a colon, a comma, blanks or nothing
// before the underscore, and the last is 300 characters long, so the splitting of names sees each
// form.
const std::vector<std::string> kOutputs = {"U",
                                           "UR",
                                           "S",
                                           "E",
                                           "SF",
                                           "SM",
                                           "PEEQ",
                                           "NFORC3",
                                           "NT12",
                                           "LE_OUTPUT",
                                           "_OUTPUT",
                                           "SDV3",
                                           "UVARM1",
                                           "FV 1: x.y",
                                           "CPRESS   PAIR",
                                           "COPEN",
                                           "PDLOAD",
                                           "ELSE",
                                           "EVOL",
                                           "STATUS",
                                           "S, Extrap. x",
                                           "IVOL",
                                           "TEMP",
                                           "RF",
                                           std::string(300, 'Q')};
const std::vector<std::string> kHistory = {"U1",
                                           "U2",
                                           "UR3",
                                           "RF1",
                                           "ALLKE",
                                           "ALLSE",
                                           "ELSE",
                                           "S11",
                                           "XYZ",
                                           "CPRESS   ASSEMBLY_P",
                                           "NT11",
                                           "",
                                           std::string(40, 'H') + " x"};
// Only "I1" is added to the database, so the other two lead to the lookup of an instance that is
// not there.
const std::vector<std::string> kInstances = {"I1", "", "NOSUCH"};
// One text carries a full eigenvalue. The others lack the value, have a word in its place, or do
// not mention it.
const std::vector<std::string> kDescriptions = {"frame", "Mode 1: EigenValue = 2.5E+01",
                                                "EigenValue", "EigenValue = x", ""};

// Number of interrupt checks still to pass before the abort, with -1 for no abort. It lives in a
// function static because the interrupt callback captures nothing, and each input must set it
// again before the open or it would inherit what the last one left.
int& interruptAt()
{
    static int n = -1;
    return n;
}

// Draws one block of field values. Label lists, counts and value arrays are mostly drawn apart, so
// they may disagree, but about half the time the length matches the element labels, which lets the
// reader get past its first checks.
vdm_odbapi::BulkBlock block(Bytes& b)
{
    vdm_odbapi::BulkBlock blk;
    const int positions[] = {1, 2, 3, 4, 5, 8, 0, 6};
    // The remainder must stay equal to the number of entries in positions.
    blk.position = positions[b.u8() % 8];
    blk.instanceName = b.pick(kInstances);
    blk.elementLabels = b.labels(8);
    blk.nodeLabels = b.labels(8);
    blk.faces = b.labels(8);
    blk.integrationPoints = b.labels(8);
    // Either the true number of element labels or a free count, which can be negative or very
    // large.
    blk.length = (b.u8() & 1) ? (int)blk.elementLabels.size() : b.count();
    blk.numberOfElements = (b.u8() & 1) ? 1 + b.u8() % 3 : b.count();
    blk.sectionPoint = b.u8() % 6 - 1;
    if (b.u8() & 1)
    {
        blk.localCsysWidth = (b.u8() & 1) ? 4 : 2;
        // The array length does not follow from the width or the number of rows, so it may be too
        // short, too long or not a whole number of systems.
        blk.localCsys.resize((size_t)(b.u8() % 20));
        for (double& x : blk.localCsys)
            x = b.real();
    }
    // values, often as many as the rows need, sometimes any number
    blk.width = b.u8() % 9 - 1;
    blk.doublePrecision = b.u8() & 1;
    // A free count can be any int, so lengths outside 1 to 63 count as no rows here. This caps the
    // values at 63 rows times 7 columns, 441, and keeps a single block from using up memory.
    const int rows = blk.length > 0 && blk.length < 64 ? blk.length : 0;
    // Three byte values in four give the full amount: length 3 and width 6 make 18 values. The
    // rest give 0 to 23 values, whatever the length says.
    const size_t n = (b.u8() & 3) ? (size_t)(rows * (blk.width > 0 ? blk.width : 0))
                                  : (size_t)(b.u8() % 24);
    // Drawn once for the block, so the conjugate array is either empty or as long as the value
    // array.
    const bool conjugate = b.u8() & 1;
    for (size_t i = 0; i < n; i++)
    {
        // When the low four bits are 0, the value is the lowest finite float. A spent stream gives
        // this value too.
        const float v = (b.u8() & 15) == 0 ? -3.4028235e38f : b.real();
        if (blk.doublePrecision)
        {
            // Widening the lowest float would not give the lowest double, so that one value is
            // swapped for its double counterpart. Other values widen exactly.
            blk.valuesD.push_back(v == -3.4028235e38f ? -1.7976931348623157e308 : v);
            if (conjugate)
                blk.conjugateValuesD.push_back(-v);
        }
        else
        {
            blk.values.push_back(v);
            if (conjugate)
                blk.conjugateValues.push_back(-v);
        }
    }
    return blk;
}

// Draws the whole database first, then opens it and reads back every dataset of usable size. C
// linkage keeps the name the fuzzer looks for even though the function stands inside a namespace.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = []
    {
        vut_setErrorHandler(Quiet);
        vdm_ABAOdbFuns funs = vdm_odbFuns();
        vdm_ABALibSetOdbFuns(&funs);
        return true;
    }();
    (void)quiet;
    Bytes b{data, size};
    const int convention = b.u8() | (b.u8() << 8) | (b.u8() << 16);
    // One byte value in four sets an abort after 0 to 255 checks. Otherwise the -1 clears any
    // count left from the input before.
    interruptAt() = (b.u8() & 3) == 0 ? b.u8() : -1;

    odbdouble::Double d;
    odbdouble::FakeDatabase& db = d.add("fuzz.odb", "prod x 1");
    db.m_hasSector = b.u8() & 1;
    odbdouble::FakeEntity& inst = db.m_root.addInstance("I1");
    // The low bits of i are the coordinates, so the nodes are the corners of a unit cube: node 3
    // is at (1, 1, 0) and node 8 at the origin.
    for (int i = 1; i <= 8; i++)
        inst.addNode(i, (float)(i & 1), (float)((i >> 1) & 1), (float)((i >> 2) & 1));
    // All four elements share this category, so either all of them have the two section points or
    // none has.
    vdm_odbapi::SectionCategory cat;
    cat.name = "c";
    if (b.u8() & 1)
        cat.sectionPoints = {"fraction = -1.0", "fraction = 1.0"};
    inst.addElement(1, "S4R", {1, 2, 4, 3}, cat);
    inst.addElement(2, "B31", {5, 6}, cat);
    inst.addElement(3, "C3D8", {1, 2, 4, 3, 5, 6, 8, 7}, cat);
    inst.addElement(4, "S3", {1, 2, 4}, cat);

    for (int s = b.u8() % 4; s > 0; s--)
    {
        odbdouble::FakeStep st;
        // The suffix counts down with s, so three steps are stored as STEP3, STEP2, STEP1. The
        // names differ, but their numbers run against the storage order.
        st.info.name = "STEP" + std::to_string(s);
        st.info.procedure = b.pick(kProcedures);
        st.info.domain = b.u8() % 3;
        st.info.nlgeom = b.u8() & 1;
        st.info.totalTime = b.real();
        for (int f = b.u8() % 4; f > 0; f--)
        {
            odbdouble::FakeFrame fr;
            // Only 0 to 2, so increments in successive frames can repeat or go backwards.
            fr.info.incrementNumber = b.u8() % 3;
            fr.info.frameValue = b.real();
            fr.info.frequency = b.real();
            fr.info.cyclicModeNumber = b.u8() % 3 - 1;
            fr.info.isImaginary = b.u8() & 1;
            fr.info.description = b.pick(kDescriptions);
            for (int o = b.u8() % 5; o > 0; o--)
            {
                vdm_odbapi::FieldOutput out;
                out.name = b.pick(kOutputs);
                out.type = b.u8() % 11;
                out.isComplex = (b.u8() & 3) == 0;
                for (int k = b.u8() % 4; k > 0; k--)
                    out.blocks.push_back(block(b));
                if (b.u8() & 1)
                    fr.subsets[{out.name, (b.u8() & 1) ? 4 : 2}] = {block(b)};
                fr.outputs.push_back(out);
            }
            st.frames.push_back(fr);
        }
        // True for one byte value in eight, and also when the input ends inside this step.
        st.historyThrows = (b.u8() & 7) == 0;
        for (int r = b.u8() % 4; r > 0; r--)
        {
            vdm_odbapi::HistoryRegion reg;
            const int positions[] = {1, 3, 8, 11, 2};
            reg.point.position = positions[b.u8() % 5];
            reg.point.instanceName = b.pick(kInstances);
            // Each label starts at -1 and runs past what the mesh has or stops near it: nodes to
            // 8, elements to 4. The point can thus name something real, something missing or
            // nothing.
            reg.point.nodeLabel = b.u8() % 10 - 1;
            reg.point.elementLabel = b.u8() % 6 - 1;
            reg.point.integrationPoint = b.u8() % 4 - 1;
            reg.point.sectionPoint = b.u8() % 4 - 2;
            for (int o = b.u8() % 4; o > 0; o--)
            {
                vdm_odbapi::HistoryOutput out;
                out.name = b.pick(kHistory);
                for (int n = b.u8() % 5; n > 0; n--)
                    out.data.push_back({b.real(), b.real()});
                // Up to five conjugate pairs against up to four data pairs, drawn separately, so
                // the two curves can differ in length.
                for (int n = (b.u8() & 1) ? b.u8() % 6 : 0; n > 0; n--)
                    out.conjugateData.push_back({b.real(), b.real()});
                reg.outputs.push_back(out);
            }
            st.history.push_back(reg);
        }
        db.m_steps.push_back(st);
    }

    // Drawn before the open although used after it, so their place in the input does not depend on
    // whether the open succeeds.
    const int modes = b.u8();
    std::vector<int> cols = b.labels(6);
    if (b.u8() & 1)
    {
        // a display body over some nodes of the instance
        vdm_odbapi::Constraint c;
        c.isDisplayBody = c.hasValue = true;
        c.instanceName = "I1";
        for (int j = 0; j < 3; j++)
        {
            // From -1 to 8, so the three reference nodes may be missing or may be the same node.
            c.referenceLabel[j] = b.u8() % 10 - 1;
            c.referenceInstance[j] = "I1";
        }
        db.m_constraints.push_back(c);
    }

    vdm_ABALib* lib = vdm_ABALibBegin();
    vdm_ABALibSetConvention(lib, convention);
    // Set before the open so that checks made during the open count as well.
    vdm_ABALibSetInterrupt(
        lib,
        [](void* obj, void*)
        {
            // A count of 2 lets two checks pass and aborts at the third. The decrement then leaves
            // -1, and the first test keeps later checks from aborting again or counting further
            // down.
            if (interruptAt() >= 0 && interruptAt()-- == 0)
                vdm_ABALibAbort((vdm_ABALib*)obj);
        },
        nullptr);
    vdm_ABALibOpen(lib, 0, "fuzz.odb", VDM_ABALIB_ODB);
    if (lib->opentype)
    {
        int n = 0;
        vdm_ABALibNumDataset(lib, &n);
        for (int i = 0; i < n; i++)
        {
            char name[256];
            int64_t lrec = 0;
            int nrow = 0, ncol = 0, type = 0;
            vdm_ABALibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
            const int width = vdm_DataTypeSize(type);
            // The record length is signed and comes from the damaged database, so it is tested
            // before the cast to size_t. The upper bound of 1048576 values limits the buffer, and
            // a type without a size has nothing to read.
            if (lrec <= 0 || lrec > (1 << 20) || width <= 0)
                continue;
            // every dataset read whole and for some columns, exactly sized
            std::vector<unsigned char> buf((size_t)lrec * (size_t)width);
            // Each dataset takes one bit of modes, repeating after eight: with modes 4, datasets 2
            // and 10 get mode 1 switched on. It is set both ways, since the setting would
            // otherwise carry over from the dataset before.
            vdm_ABALibSetMode(lib, 1, (modes >> (i % 8)) & 1);
            vdm_ABALibReadDataset(lib, i, buf.data());
            vdm_ABALibError(lib);
            // One more entry than there are columns, so the array is not empty even when no column
            // was drawn. The columns may lie outside the dataset, and this read runs even if the
            // whole read failed.
            std::vector<int64_t> offsets(cols.size() + 1);
            vdm_ABALibReadDatasetCols(lib, i, (int)cols.size(), cols.data(), buf.data(),
                                      offsets.data());
            vdm_ABALibError(lib);
        }
        // Reached after the loop whatever the reads returned, so an opened database is closed
        // before the library object is ended.
        vdm_ABALibClose(lib);
    }
    vdm_ABALibEnd(lib);
    return 0;
}
} // namespace fuzz_kit_odbsteps
