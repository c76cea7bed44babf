/* vdm_fluentlibwrite.cpp - the Fluent library's writing side: the mesh
 * file through vis_FLUENTLwt, cell data files from results, and the zone
 * queries over the writer's tables. */
#include "vdm_fluentlib.h"

#include "vdm_nametab.h"
#include "vis_fluentlwt.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vut_err.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

// Writes a mesh and its cell results as Fluent files and answers zone queries, all through the one
// vis_FLUENTLwt that the library object owns. That writer must exist first:
// vdm_FLUENTLibMakeWriter or vdm_FLUENTLibWriteModel creates it and fills its tables, and
// vdm_FLUENTLibWriteState relies on them for cell ranges and element numbers. Results with the
// same ids gather in one file, where the first call writes the grid sizes and later ones append.
// Most zone queries report a bad zone number; without a writer the zone counts are 0.
struct vdm_FLUENTLibData;

namespace vdm_fluentlibwriteimpl
{
// A code of 0 leaves the error stored in the object as it is and reports that one; any other code
// is stored first. op is the tail of the function name, so "WriteState" is reported as
// vdm_FLUENTLibWriteState. Text past 1099 characters is cut.
void report(vdm_FLUENTLib* p, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1100];
    snprintf(name, sizeof name, "vdm_FLUENTLib%s", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    if (code)
        p->frame.ierr = code;
    vut_reportError(name, code ? code : p->frame.ierr, text);
}

/* zone numbers outside the writer's zones are a bad value, not silence */
bool cellZoneOk(vdm_FLUENTLib* p, const char* op, int zone)
{
    // Without a writer the count stays 0, so every zone number is refused and the calls behind
    // this test never get a null writer.
    int n = 0;
    if (p->writer)
        vis_FLUENTLwtNumCellZones(p->writer, &n);
    if (zone >= 1 && zone <= n)
        return true;
    report(p, op, SYS_ERROR_VALUE, "icellzone= %d", zone);
    return false;
}

bool faceZoneOk(vdm_FLUENTLib* p, const char* op, int zone)
{
    int n = 0;
    if (p->writer)
        vis_FLUENTLwtNumFaceZones(p->writer, &n);
    if (zone >= 1 && zone <= n)
        return true;
    report(p, op, SYS_ERROR_VALUE, "ifacezone= %d", zone);
    return false;
}

/* Closing is part of writing: a write that failed on the way (a full
   disk) or buffered bytes that do not reach the file are an error, not a
   cell data file. */
void closeData(vdm_FLUENTLib* p, FILE* f, const char* file)
{
    // The error flag has to be read before fclose, which ends the stream. fclose still runs when
    // the flag is set, so the file is closed either way.
    const bool bad = ferror(f) != 0;
    if (fclose(f) != 0 || bad)
        report(p, "WriteState", SYS_ERROR_FILE, "filename= %s", file);
}

} // namespace vdm_fluentlibwriteimpl

using namespace vdm_fluentlibwriteimpl;

void vdm_FLUENTLibMakeWriter(vdm_FLUENTLib* p, vis_Model* model)
{
    if (!p->writer)
        p->writer = vis_FLUENTLwtBegin();
    if (p->writer)
        vis_FLUENTLwtInit(p->writer, model);
}

void vdm_FLUENTLibFreeWriter(vdm_FLUENTLib* p)
{
    if (p->writer)
        vis_FLUENTLwtEnd(p->writer);
    // Cleared so that later queries see no writer and a second call does nothing.
    p->writer = NULL;
}

void vdm_FLUENTLibWriteModel(vdm_FLUENTLib* p, vis_Model* model)
{
    if (!p->writer)
        p->writer = vis_FLUENTLwtBegin();
    if (!p->writer)
    {
        report(p, "WriteModel", SYS_ERROR_MEMORY, "");
        return;
    }
    // Init rebuilds the tables on each call, so they fit this model even when the writer is
    // reused. The write after it finds them built and does not build again.
    vis_FLUENTLwtInit(p->writer, model);
    vis_FLUENTLwtWriteModel(p->writer, model, p->path);
    // Reading the writer's error also resets it, so a failure here cannot show up again after the
    // next write.
    int code = vis_FLUENTLwtError(p->writer);
    if (code)
        report(p, "WriteModel", code, "");
}

void vdm_FLUENTLibWriteState(vdm_FLUENTLib* p, vis_RProp* rprop, vis_State* state)
{
    if (!p->writer)
    {
        report(p, "WriteState", SYS_ERROR_OPERATION, "Model not open");
        return;
    }
    int type = 0, ids[3] = {0, 0, 0}, hist = 0, cplx = 0, section = 0;
    vis_RPropGetType(rprop, &type);
    vis_RPropGetIds(rprop, &ids[0], &ids[1], &ids[2]);
    vis_RPropGetHist(rprop, &hist);
    vis_RPropGetCplx(rprop, &cplx);
    vis_StateGetSection(state, &section);
    // These results are passed over without an error, and before the file is opened, so no empty
    // file is left behind.
    if (hist || cplx || section == 0)
        return;
    char suffix[64] = "";
    // Ids count up to the first 0: 2, 15, 0 gives 0002_0015, and with the stem "run" the file is
    // run0002_0015.dat. A first id of 0 leaves the suffix empty.
    if (ids[0] && ids[1] && ids[2])
        snprintf(suffix, sizeof suffix, "%04d_%04d_%04d", ids[0], ids[1], ids[2]);
    else if (ids[0] && ids[1])
        snprintf(suffix, sizeof suffix, "%04d_%04d", ids[0], ids[1]);
    else if (ids[0])
        snprintf(suffix, sizeof suffix, "%04d", ids[0]);
    char file[1200];
    snprintf(file, sizeof file, "%s%s.dat", p->stem, suffix);
    bool again = vdm_FLUENTLibSuffixSeen(p, suffix, 0) != 0;
    FILE* f = fopen(file, again ? "a+" : "w");
    if (!f)
    {
        report(p, "WriteState", SYS_ERROR_FILE, "filename= %s", file);
        return;
    }
    int ncell = 0, nface = 0, nnode = 0, dim = 3, nz = 0;
    vis_FLUENTLwtGetNumbers(p->writer, &ncell, &nface, &nnode);
    vis_FLUENTLwtGetDimension(p->writer, &dim);
    vis_FLUENTLwtNumCellZones(p->writer, &nz);
    if (!again)
    {
        fprintf(f, "(0 \"Grid size:\")\n(33 (%d %d %d))\n\n", ncell, nface, nnode);
        vdm_FLUENTLibSuffixSeen(p, suffix, 1);
    }
    char prefix[VDM_NAME_MAX] = "";
    vdm_DatasetPrefixName(type, prefix);
    int row = -1;
    for (int k = 0; k < vdm_FLUENTLibNumVars() && row < 0; k++)
        if (prefix[0] && strcmp(vdm_FLUENTLibVarAt(k)->prefix, prefix) == 0)
            row = k;
    // A result type with no row in the table adds no section, but a new file keeps its grid size
    // header.
    if (row < 0)
    {
        closeData(p, f, file);
        return;
    }
    const vdm_FLUENTLibVar* v = vdm_FLUENTLibVarAt(row);
    // Form 2 puts dim values on each line of one section; form 3 writes dim sections of one value
    // each from consecutive rows. In three dimensions P gives one section of size 3, while V gives
    // sections for 111, 112 and 113.
    int size = v->form == 2 ? dim : 1;
    int ncomp = v->form == 3 ? dim : 1;
    std::vector<float> values(64);
    for (int k = 0; k < ncomp; k++)
    {
        const vdm_FLUENTLibVar* cv = vdm_FLUENTLibVarAt(row + k);
        if (!cv)
            break;
        for (int z = 1; z <= nz; z++)
        {
            int first = 0, last = 0, a = 0, b = 0;
            vis_FLUENTLwtCellZoneParam(p->writer, z, &first, &last, &a, &b);
            int n = last - first + 1;
            // Model element numbers in cell-id order, so line i of the section belongs to cell
            // first + i.
            std::vector<int> elems((size_t)(n > 0 ? n : 0));
            if (n > 0)
                vis_FLUENTLwtCellZoneElems(p->writer, z, elems.data());
            fprintf(f, "\n(0 \"%s, domain 1, cell zone %d, %d cells\")\n", cv->text, z, n);
            fprintf(f, "(300 (%d %d %d 0 1 %d %d)\n", cv->sv, z, size, first, last);
            for (int i = 0; i < n; i++)
            {
                // Cleared for each element, so a value the state does not set prints as 0 and not
                // as the previous element's.
                std::fill(values.begin(), values.end(), 0.0f);
                vis_StateDataElem(state, elems[(size_t)i], values.data());
                if (i == 0)
                    fprintf(f, "(");
                if (v->form == 2)
                    for (int c = 0; c < dim; c++)
                        fprintf(f, " %e", values[(size_t)c]);
                else
                    fprintf(f, " %e", values[(size_t)(v->form == 3 ? k : 0)]);
                fprintf(f, "\n");
            }
            fprintf(f, "))\n");
        }
    }
    closeData(p, f, file);
}

void vdm_FLUENTLibDimension(vdm_FLUENTLib* p, int* dim)
{
    if (p->writer)
        vis_FLUENTLwtGetDimension(p->writer, dim);
}

void vdm_FLUENTLibGridSize(vdm_FLUENTLib* p, int* ncells, int* nfaces, int* nnodes)
{
    if (p->writer)
        vis_FLUENTLwtGetNumbers(p->writer, ncells, nfaces, nnodes);
}

void vdm_FLUENTLibNumCellZones(vdm_FLUENTLib* p, int* n)
{
    *n = 0;
    if (p->writer)
        vis_FLUENTLwtNumCellZones(p->writer, n);
}

void vdm_FLUENTLibNumFaceZones(vdm_FLUENTLib* p, int* n)
{
    *n = 0;
    if (p->writer)
        vis_FLUENTLwtNumFaceZones(p->writer, n);
}

void vdm_FLUENTLibCellZoneParam(vdm_FLUENTLib* p, int icellzone, int* first, int* last, int* a,
                                int* b)
{
    if (cellZoneOk(p, "CellZoneParam", icellzone))
        vis_FLUENTLwtCellZoneParam(p->writer, icellzone, first, last, a, b);
}

void vdm_FLUENTLibCellZoneType(vdm_FLUENTLib* p, int icellzone, int* types)
{
    if (cellZoneOk(p, "CellZoneType", icellzone))
        vis_FLUENTLwtCellZoneType(p->writer, icellzone, types);
}

void vdm_FLUENTLibCellZoneName(vdm_FLUENTLib* p, int icellzone, char* name)
{
    if (cellZoneOk(p, "CellZoneName", icellzone))
        vis_FLUENTLwtCellZoneName(p->writer, icellzone, name);
}

void vdm_FLUENTLibFaceZoneParam(vdm_FLUENTLib* p, int ifacezone, int* first, int* last, int* a,
                                int* b)
{
    if (!faceZoneOk(p, "FaceZoneParam", ifacezone))
        return;
    vis_FLUENTLwtFaceZoneParam(p->writer, ifacezone, first, last, a, b);
    if (*b == -1)
        *b = 0;
}

void vdm_FLUENTLibFaceZoneType(vdm_FLUENTLib* p, int ifacezone, int* types)
{
    if (faceZoneOk(p, "FaceZoneType", ifacezone))
        vis_FLUENTLwtFaceZoneType(p->writer, ifacezone, types);
}

void vdm_FLUENTLibFaceZoneName(vdm_FLUENTLib* p, int ifacezone, char* name)
{
    if (faceZoneOk(p, "FaceZoneName", ifacezone))
        vis_FLUENTLwtFaceZoneName(p->writer, ifacezone, name);
}

// nodes receives the node lists of the faces end to end. vdm_FLUENTLibFaceZoneType gives the node
// count of each face, which is needed to split them again.
void vdm_FLUENTLibFaceZone(vdm_FLUENTLib* p, int ifacezone, int* nodes, int* c0, int* c1)
{
    if (faceZoneOk(p, "FaceZone", ifacezone))
        vis_FLUENTLwtFaceZone(p->writer, ifacezone, nodes, c0, c1);
}

void vdm_FLUENTLibNodeCoords(vdm_FLUENTLib* p, double* xyz)
{
    if (p->writer)
        vis_FLUENTLwtCoords(p->writer, xyz);
}

// A zone number out of range is not reported here and leaves value untouched. The answer is the
// part number behind the zone, not its position.
void vdm_FLUENTLibCellZoneValue(vdm_FLUENTLib* p, int icellzone, int* value)
{
    int n = 0;
    vdm_FLUENTLibNumCellZones(p, &n);
    if (icellzone >= 1 && icellzone <= n)
        vis_FLUENTLwtCellZoneId(p->writer, icellzone, value);
}

void vdm_FLUENTLibFaceZoneValue(vdm_FLUENTLib* p, int ifacezone, int* value)
{
    int n = 0;
    vdm_FLUENTLibNumFaceZones(p, &n);
    if (ifacezone >= 1 && ifacezone <= n)
        vis_FLUENTLwtFaceZoneId(p->writer, ifacezone, value);
}
