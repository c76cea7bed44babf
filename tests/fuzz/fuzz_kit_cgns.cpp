// CGNS files shaped by the input: the bytes choose the base's dimensions,
// the zones (structured or not, their sizes), the coordinate names, the
// element sections (types, ranges, connectivity, also node numbers and
// element codes that are out of place), a flow solution and the base and
// zone data beside the grid (simulation type, reference state, flow
// equation set, user data arrays of any type); the file is
// written through the CGNS library, then opened and every dataset read.
// Sizes stay small so that each input is cheap.
#include "fuzz_scratch.h"
#include "vdm_cgnsvlib.h"
#include "vdm_datafun.h"
#include "vut_err.h"

#include <cgnslib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz_kit_cgns
{
// Reads the input as a run of small choices. A call uses up one byte and reduces it to 0 up to
// range - 1, so a byte of 200 with range 60 gives 20. Past the end the byte counts as 0, so a
// short input still builds a file. A range of 0 or less gives 0 and uses no byte.
struct Bytes
{
    const uint8_t* p;
    size_t n, at = 0;
    int next(int range) { return range <= 0 ? 0 : (at < n ? p[at++] : 0) % range; }
};

const char* const coordNames[] = {"CoordinateX",     "CoordinateY",   "CoordinateZ", "CoordinateR",
                                  "CoordinateTheta", "CoordinatePhi", "Other"};
const char* const fieldNames[] = {"Pressure",         "VelocityX",     "VelocityY", "VelocityZ",
                                  "VelocityR",        "VelocityTheta", "Swirl",     "SecTopDensity",
                                  "ReynoldsStressXY", "Total_Pressure"};

// Writes one element section to an unstructured zone. next holds the first free element number and
// moves on by count whatever range was written, so the sections of a zone follow one another
// unless a byte displaces one. The library's return codes are dropped: a refused section is simply
// absent.
void section(Bytes& b, int fn, int B, int Z, int nnode, int* next)
{
    int code = b.next(4) == 0 ? b.next(60) : 2 + b.next(22);
    int count = 1 + b.next(4);
    int start = b.next(8) == 0 ? b.next(3) : *next;
    // Normally the range fits count: start 5 and count 3 end at 7. One draw in eight ends two
    // lower, at 5, and with count 1 that puts the end before the start.
    int end = start + count - 1 - (b.next(8) == 0 ? 2 : 0);
    // offsets starts at 0 and gains the length of conn after each element, so it ends with count +
    // 1 entries. An element stored as a type code and 8 nodes takes it from 0 to 9.
    std::vector<cgsize_t> conn, offsets = {0};
    for (int e = 0; e < count; e++)
    {
        int n = 0;
        if (code == MIXED)
        {
            int t = b.next(6) == 0 ? b.next(60) : 2 + b.next(18);
            conn.push_back(t);
            // When the library doesn't know the type, or gives it no fixed node count, 1 to 4
            // nodes are made up so that the element is never empty.
            if (cg_npe((ElementType_t)t, &n) || n <= 0)
                n = 1 + b.next(4);
        }
        else if (code == NGON_n || code == NFACE_n)
        {
            n = 1 + b.next(6);
            conn.push_back(n);
        }
        else if (cg_npe((ElementType_t)code, &n) || n <= 0)
            n = 1 + b.next(4);
        for (int k = 0; k < n; k++)
        {
            // Gives 1 to nnode + 1, so the highest value is one past the last node.
            int v = 1 + b.next(nnode + 1);
            // An NFACE_n entry refers to a face, and its sign tells the face's orientation.
            if (code == NFACE_n && b.next(2))
                v = -v;
            conn.push_back(v);
        }
        offsets.push_back((cgsize_t)conn.size());
    }
    char name[40];
    std::snprintf(name, sizeof name, "s%d%s", *next, b.next(4) == 0 ? "-Pg" : "");
    int S = 0, nb = b.next(3);
    if (code == MIXED || code == NGON_n || code == NFACE_n)
        cg_poly_section_write(fn, B, Z, name, (ElementType_t)code, start, end, nb, conn.data(),
                              offsets.data(), &S);
    else
        cg_section_write(fn, B, Z, name, (ElementType_t)code, start, end, nb, conn.data(), &S);
    *next += count;
}

/* one data array at the current position: any type, one or two
   dimensions, or a single value (the CGNS library itself leaks on opening
   a reference state that holds more) */
void dataArray(Bytes& b, const char* name, bool single = false)
{
    static const DataType_t types[] = {Integer, RealSingle, RealDouble, Character, LongInteger};
    DataType_t t = types[b.next(5)];
    int dim = single ? 1 : 1 + b.next(2);
    cgsize_t dims[2] = {single ? 1 : 1 + b.next(4), single ? 1 : 1 + b.next(3)};
    std::vector<double> v((size_t)(dims[0] * dims[1]) + 1, 0);
    for (double& x : v)
        x = b.next(256) - 128;
    // Eight bytes a value hold the widest type in the list. Character data keeps the letter filled
    // in here.
    std::vector<unsigned char> raw(v.size() * 8, 'a');
    // LongInteger goes through the same byte copy as RealDouble, so its values are the bit
    // patterns of doubles and not the whole numbers drawn above.
    if (t == Integer)
        for (size_t k = 0; k < v.size(); k++)
            ((int*)raw.data())[k] = (int)v[k];
    else if (t == RealSingle)
        for (size_t k = 0; k < v.size(); k++)
            ((float*)raw.data())[k] = (float)v[k];
    else if (t != Character)
        std::memcpy(raw.data(), v.data(), v.size() * 8);
    cg_array_write(name, t, dim, dims, raw.data());
}

/* simulation type, reference state, flow equation set and user data of
   the base and its zones, codes and shapes as the bytes say */
void baseData(Bytes& b, int fn, int B, int nz)
{
    if (b.next(2) == 0)
        return;
    cg_simulation_type_write(fn, B, (SimulationType_t)b.next(5));
    // The state and the equation set are attached to the node cg_goto last reached, so each write
    // follows a successful move; the byte is drawn only when the move succeeds.
    if (cg_goto(fn, B, "end") == 0 && b.next(2))
    {
        cg_state_write("state");
        if (cg_goto(fn, B, "ReferenceState_t", 1, "end") == 0)
        {
            dataArray(b, "Mach", true);
            if (b.next(2) && cg_goto(fn, B, "ReferenceState_t", 1, "DataArray_t", 1, "end") == 0)
            {
                float e[5] = {1, 0, -1, 0, 0};
                cg_exponents_write(b.next(2) ? RealSingle : RealDouble, e);
            }
        }
    }
    if (cg_goto(fn, B, "end") == 0 && b.next(2))
    {
        cg_equationset_write(b.next(4));
        if (cg_goto(fn, B, "FlowEquationSet_t", 1, "end") == 0)
        {
            cg_governing_write((GoverningEquationsType_t)b.next(10));
            cg_model_write("GasModel_t", (ModelType_t)b.next(40));
            cg_model_write("TurbulenceModel_t", (ModelType_t)b.next(40));
        }
    }
    // CGNS numbers zones from 1, which leaves z = 0 free to stand for the base itself.
    for (int z = 0; z <= nz; z++)
    {
        if (!b.next(2))
            continue;
        int r = z ? cg_goto(fn, B, "Zone_t", z, "end") : cg_goto(fn, B, "end");
        if (r || cg_user_data_write(z ? "ZoneData" : "BaseData"))
            continue;
        // Moves down into the node just written, so that the arrays become its children and not
        // those of the zone or base.
        r = z ? cg_goto(fn, B, "Zone_t", z, "UserDefinedData_t", 1, "end")
              : cg_goto(fn, B, "UserDefinedData_t", 1, "end");
        int na = 1 + b.next(3);
        // A failed move leaves r nonzero and skips the arrays. Their names differ because siblings
        // in a CGNS file need distinct names.
        for (int a = 0; a < na && r == 0; a++)
        {
            char name[8];
            std::snprintf(name, sizeof name, "a%d", a);
            dataArray(b, name);
        }
    }
}

// Returns false only if the file can't be opened for writing; later failures just leave out the
// piece concerned. The order matters: zones first, then the interfaces and conditions that refer
// to them, then the base data, and the close at the end completes the file before anyone reads it.
bool build(Bytes& b, const std::string& path)
{
    int fn = 0, B = 0;
    std::remove(path.c_str());
    // ADF files are quicker to make than HDF5 ones; the reader takes both
    cg_set_file_type(CG_FILE_ADF);
    if (cg_open(path.c_str(), CG_MODE_WRITE, &fn))
        return false;
    // phys runs from cell to 3: cell 1 allows 1 to 3, while cell 3 allows only 3, though a byte is
    // still used.
    int cell = 1 + b.next(3), phys = cell + b.next(4 - cell);
    cg_base_write(fn, "Base", cell, phys, &B);
    int nzone = 1 + b.next(2);
    for (int z = 0; z < nzone; z++)
    {
        bool structured = b.next(2) == 0;
        // A structured zone stores its vertex counts, then its cell counts; the rest stays 0. For
        // cell 2 with 3 by 4 vertices, size is 3, 4, 2, 3, 0, 0 and nnode is 12. An unstructured
        // zone has one node count and one element count.
        cgsize_t size[9] = {0};
        int idim = structured ? cell : 1;
        int nnode = 1;
        if (structured)
            for (int d = 0; d < idim; d++)
            {
                size[d] = 1 + b.next(4);
                size[idim + d] = size[d] - 1;
                nnode *= (int)size[d];
            }
        else
        {
            nnode = 1 + b.next(12);
            size[0] = nnode;
            // Drawn apart from the sections, so it needn't agree with the elements they hold.
            size[1] = 1 + b.next(4);
        }
        char zname[16];
        std::snprintf(zname, sizeof zname, "zone%d", z + 1);
        int Z = 0;
        if (cg_zone_write(fn, B, zname, size, structured ? Structured : Unstructured, &Z))
            continue;
        int ncoord = 1 + b.next(3);
        for (int c = 0; c < ncoord; c++)
        {
            std::vector<double> v((size_t)nnode);
            for (double& x : v)
                x = b.next(256) - 128;
            int C = 0;
            const char* cname = coordNames[b.next(7)];
            if (b.next(2))
            {
                std::vector<float> f(v.begin(), v.end());
                cg_coord_write(fn, B, Z, RealSingle, cname, f.data(), &C);
            }
            else
                cg_coord_write(fn, B, Z, RealDouble, cname, v.data(), &C);
        }
        if (!structured)
        {
            int nsec = b.next(4), next = 1;
            for (int s = 0; s < nsec; s++)
                section(b, fn, B, Z, nnode, &next);
        }
        if (b.next(2))
        {
            int S = 0;
            GridLocation_t loc = b.next(2) ? Vertex : CellCenter;
            if (cg_sol_write(fn, B, Z, b.next(3) ? "FlowSolution" : "Sol 7 0 0", loc, &S) == 0)
            {
                int nf = 1 + b.next(4);
                // The buffer must hold as many values as the library takes for this location: all
                // vertices, or the product of the cell counts. With 3 by 4 vertices that is 2 * 3
                // = 6 cells. A direction with no cells counts as 1, which keeps the buffer from
                // being empty.
                int64_t count = loc == Vertex ? nnode : (structured ? 1 : size[1]);
                if (structured && loc != Vertex)
                    for (int d = 0; d < idim; d++)
                        count *= size[idim + d] ? size[idim + d] : 1;
                std::vector<double> v((size_t)count, 1.5);
                for (int f = 0; f < nf; f++)
                {
                    int F = 0;
                    cg_field_write(fn, B, Z, S, RealDouble, fieldNames[b.next(10)], v.data(), &F);
                }
            }
        }
    }
    /* interfaces and boundary conditions with ranges, points and
       transforms that need not fit their zones */
    int nz = 0;
    // Asked back from the file, since a zone that was refused above isn't there.
    cg_nzones(fn, B, &nz);
    for (int z = 1; z <= nz; z++)
    {
        if (b.next(2))
        {
            cgsize_t r[6], d[6];
            for (cgsize_t& v : r)
                v = b.next(6) - 1;
            for (cgsize_t& v : d)
                v = b.next(6) - 1;
            // Values from -3 to 3. Inside braces the draws happen from left to right, so the same
            // input gives the same transform.
            int t[3] = {b.next(7) - 3, b.next(7) - 3, b.next(7) - 3}, I = 0;
            cg_1to1_write(fn, B, z, "joint", b.next(2) ? "zone1" : "zone2", r, d, t, &I);
        }
        if (b.next(3) == 0)
        {
            /* a general interface with points and donors of any number */
            int n = 1 + b.next(4), nd = 1 + b.next(4), I = 0;
            std::vector<cgsize_t> pts((size_t)n * 3), dpts((size_t)nd * 3);
            for (cgsize_t& v : pts)
                v = b.next(10) - 1;
            for (cgsize_t& v : dpts)
                v = b.next(10) - 1;
            int nzs = 0;
            cg_nzones(fn, B, &nzs);
            ZoneType_t dz = Unstructured;
            // Takes the type of the last zone, which is the donor named below as long as no zone
            // was refused: zone2 if there are two, else zone1.
            cg_zone_type(fn, B, nzs, &dz);
            bool range = b.next(2);
            cg_conn_write(fn, B, z, "gen", b.next(4) ? Vertex : CellCenter, Abutting1to1,
                          range ? PointRange : PointList, range ? 2 : n, pts.data(),
                          nzs > 1 ? "zone2" : "zone1", dz, PointListDonor, Integer, nd, dpts.data(),
                          &I);
        }
        if (b.next(3) == 0)
        {
            int n = 1 + b.next(4), H = 0;
            // Room for two points per n, so that a range, which takes two points, fits even when n
            // is 1.
            std::vector<cgsize_t> pts((size_t)n * 3 * 2);
            for (cgsize_t& v : pts)
                v = b.next(12) - 2;
            bool range = b.next(2);
            cg_hole_write(fn, B, z, "hole", b.next(2) ? Vertex : CellCenter,
                          range ? PointRange : PointList, 1, range ? 2 : n, pts.data(), &H);
        }
        if (b.next(2))
        {
            int n = 1 + b.next(6), BC = 0;
            std::vector<cgsize_t> pts((size_t)n * 3);
            for (cgsize_t& v : pts)
                v = b.next(16) - 2;
            PointSetType_t ps = b.next(2) ? PointList : PointRange;
            cg_boco_write(fn, B, z, b.next(3) ? "wall" : "", (BCType_t)b.next(27), ps,
                          ps == PointRange ? 2 : n, pts.data(), &BC);
            // BC stays 0 when the condition wasn't written, and then there is nothing to attach a
            // location or data set to.
            if (BC && b.next(2))
                cg_boco_gridlocation_write(fn, B, z, BC, (GridLocation_t)(2 + b.next(7)));
            /* data sets whose arrays need not match the points */
            int DS = 0;
            if (BC && b.next(2) && cg_dataset_write(fn, B, z, BC, "d", BCTypeNull, &DS) == 0)
            {
                BCDataType_t kind = b.next(2) ? Dirichlet : Neumann;
                static const char* const names[] = {"VelocityX", "VelocityY", "Pressure", "X", "Q"};
                int na = 1 + b.next(3);
                if (cg_bcdata_write(fn, B, z, BC, DS, kind) == 0)
                    for (int a = 0; a < na; a++)
                        if (cg_goto(fn, B, "Zone_t", z, "ZoneBC_t", 1, "BC_t", BC, "BCDataSet_t",
                                    DS, "BCData_t", (int)kind, "end") == 0)
                            dataArray(b, names[b.next(5)]);
            }
        }
    }
    baseData(b, fn, B, nz);
    cg_close(fn);
    return true;
}

void quiet(const char*, int, const char*) {}

/* backwards reads the results before the mesh datasets, so that a mesh
   left for later is built after them */
void readAll(vdm_DataFun* df, bool backwards = false)
{
    int num = 0;
    vdm_DataFunNumDataset(df, &num);
    for (int k = 0; k < num; k++)
    {
        const int i = backwards ? num - 1 - k : k;
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, &lrec, &nrow, &ncol, &type);
        // The extra bytes keep the buffer from being empty when lrec is 0.
        std::vector<unsigned char> values((size_t)lrec * 8 + 16);
        vdm_DataFunReadDataset(df, i, values.data());
        vdm_DataFunError(df);
    }
}
} // namespace fuzz_kit_cgns

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = []
    {
        vut_setErrorHandler(fuzz_kit_cgns::quiet);
        // the CGNS library's own complaints about odd sections are expected
        cg_error_handler(nullptr);
        return corvex_fuzz::MakeScratchPath("fuzz_kit_cgns", ".cgns");
    }();
    if (size > 512)
        return 0;
    fuzz_kit_cgns::Bytes b{data, size};
    if (!fuzz_kit_cgns::build(b, path))
        return 0;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
    vdm_CGNSVLibDataFun(p, df);
    // The choices here come from the size, so they take no byte from build: size 6 leaves the mode
    // at 0 and reads backwards, size 5 sets it to 1 and reads forwards.
    vdm_LibFrame_SetMode(p, 1, (int)(size & 1));
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_CGNS_LIBTYPE);
    vdm_DataFunError(df);
    fuzz_kit_cgns::readAll(df, (size & 2) != 0);
    vis_Connect* mesh = nullptr;
    vdm_DataFunGetConnect(df, &mesh);
    if (mesh)
    {
        // the same file read again onto the mesh it made, and appended to it
        vdm_DataFun* dg = vdm_DataFunBegin();
        vdm_CGNSVLib* q = vdm_CGNSVLibBegin();
        vdm_CGNSVLibDataFun(q, dg);
        // Given before the open, so that the second reader starts out with this mesh. df still
        // uses it, so dg is closed and ended before df is.
        vdm_DataFunSetConnect(dg, mesh);
        vdm_DataFunOpen(dg, 0, path.c_str(), VDM_CGNS_LIBTYPE);
        vdm_DataFunError(dg);
        fuzz_kit_cgns::readAll(dg);
        vdm_DataFunClose(dg);
        vdm_DataFunError(dg);
        vdm_CGNSVLibEnd(q);
        vdm_DataFunEnd(dg);
        vdm_DataFunAppend(df, path.c_str(), VDM_CGNS_LIBTYPE);
        vdm_DataFunError(df);
        // The count is asked for again, so datasets added by the append are read as well.
        fuzz_kit_cgns::readAll(df);
    }
    vdm_DataFunClose(df);
    vdm_DataFunError(df);
    vdm_CGNSVLibEnd(p);
    vdm_DataFunEnd(df);
    std::remove(path.c_str());
    return 0;
}
