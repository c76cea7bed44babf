/* vdm_lmanmat.cpp - reduced matrix datasets into vis_RedMat objects and
 * back. Diagonal matrices are stored as one row (n values), the layout
 * the load reads, so a saved matrix loads again unchanged.
 */
#include "vdm_lman.h"

#include "vdm_lman_impl.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_natio.h"
#include "vdm_nametab.h"

#include "vis_redmat.h"
#include "vis_rprop.h"
#include "vut_err.h"

#include <string.h>

#include <string>
#include <vector>

using namespace vdm_lmanimpl;

namespace vdm_lmanmat
{
// An absent attribute counts as success and leaves v empty, which callers read as "layout without
// this list". An attribute that is present must lead to a dataset of at least need values;
// otherwise the name is reported and the load ends.
bool link(vdm_LMan* p, const char* fn, vdm_Library* lib, vdm_Dataset* d, const char* att,
          size_t need, std::vector<int>& v)
{
    v.clear();
    std::string name;
    if (!attText(d, att, name))
        return true;
    int i = lmanFind(lib, name.c_str());
    if (i < 0 || !lmanReadInts(p->datafun, lib, i, v) || v.size() < need)
    {
        lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset not found= %s", name.c_str());
        return false;
    }
    return true;
}
} // namespace vdm_lmanmat

// The layout is worked out from the link lists and the row count, and the number of values it
// takes is checked against the dataset before the matrix is defined. The values are then handed
// over in stored order through the put lambda.
void vdm_LManLoadRedMat(vdm_LMan* p, vis_RedMat* redmat, vis_RProp* rprop)
{
    static const char* fn = "vdm_LManLoadRedMat";
    if (!objectsOk(p, fn, redmat, "RedMat object", rprop))
        return;
    int parent = 0, child = 0;
    vis_RPropInq(rprop, &parent, &child);
    if (parent != 10 || child != 0)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Improper entity types");
    vdm_Library* lib = lmanLibrary(p);
    int idst = requestDataset(p, fn, lib, rprop);
    if (idst < 0)
        return;
    vdm_Dataset* d = lmanDataset(lib, idst);
    int pt = 0, ct = 0;
    vdm_DatasetEntType(d, &pt, &ct);
    if (pt != parent || ct != child)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Non matching entity types");
    vdm_natio::Shape s;
    vdm_natio::shape(lib, idst, &s);
    char name[VDM_NAME_MAX] = "";
    vdm_DatasetGetName(d, name);
    vis_RPropSetDatasetName(rprop, name);
    std::string dt;
    if (!attText(d, "DataType", dt))
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Missing DataType attribute");
    // Only these three texts are accepted. The codes are the ones the save tests again: 1 and 6
    // are written as one row, 7 as a lower triangle.
    int mtype = dt == "SymmetricMatrix" ? 7 : dt == "DiagonalMatrix" ? 6 : dt == "Vector" ? 1 : -1;
    if (mtype < 0)
        return lmanFail(p, fn, SYS_ERROR_OPERATION, "Improper DataType attribute");
    // The column count is the order of the matrix, and the linked lists are sized from it: two
    // integers per column for Link.EntDof, one for Link.Size.
    int n = s.ncol > 0 ? s.ncol : 0;
    std::vector<int> entdof, size, dof;
    if (!vdm_lmanmat::link(p, fn, lib, d, "Link.EntDof", 2 * (size_t)n, entdof) ||
        !vdm_lmanmat::link(p, fn, lib, d, "Link.Size", (size_t)n, size))
        return;
    // Number of stored values in one of three layouts: the sum of the column sizes when these are
    // linked, n for a single row, or a packed triangle. With n = 4 the triangle holds 4 * 5 / 2 =
    // 10 values. The sum is 64 bit because the sizes come from the file. For n = 1 the last two
    // layouts agree on one value.
    int64_t stored = 0;
    if (!size.empty())
        for (int j = 0; j < n; j++)
        {
            if (size[(size_t)j] < 0)
                return lmanFail(p, fn, SYS_ERROR_VALUE, "Link.Size= %d", size[(size_t)j]);
            stored += size[(size_t)j];
        }
    else if (s.nrow <= 1)
        stored = n;
    else
        stored = (int64_t)n * (n + 1) / 2;
    if (!size.empty() && !vdm_lmanmat::link(p, fn, lib, d, "Link.Dof", (size_t)stored, dof))
        return;
    bool cplx = s.type == 6 || s.type == 7;
    // Other data types still define the matrix and its type, but the load stops after that and
    // sets neither values nor dofs.
    bool known = s.type == 2 || s.type == 4 || cplx;
    std::vector<double> values;
    if (known)
    {
        /* every value the layout takes must be in the dataset */
        if (stored > s.lrec || !vdm_natio::readReals(p->datafun, lib, idst, values) ||
            (int64_t)values.size() < stored * (cplx ? 2 : 1))
            return lmanFail(p, fn, SYS_ERROR_VALUE, "Dataset too short= %s", name);
    }
    vis_RedMatPre(redmat, s.type == 2 || s.type == 6 ? 2 : 4);
    vis_RedMatDef(redmat, n, mtype);
    /* after the definition: defining starts the matrix over as real */
    if (cplx)
        vis_RedMatSetComplexMode(redmat, 5);
    if (!known)
        return;
    bool single = s.type == 2 || s.type == 6;
    int per = cplx ? 2 : 1;
    size_t pos = 0;
    // Stores the value at pos and moves on by one real, or by two for complex data. The position
    // depends on nothing but the number of calls, so the loops below must call put in exactly the
    // order the values are stored.
    auto put = [&](int i, int j) {
        if (single)
        {
            float f[2] = {(float)values[pos], per == 2 ? (float)values[pos + 1] : 0.f};
            vis_RedMatSetData(redmat, i, j, f);
        }
        else
            vis_RedMatSetDatadv(redmat, i, j, values.data() + pos);
        pos += (size_t)per;
    };
    if (size.empty())
    {
        for (int j = 1; j <= n; j++)
        {
            if (!entdof.empty())
                vis_RedMatSetDof(redmat, j, entdof[2 * (size_t)j - 2], entdof[2 * (size_t)j - 1]);
            // In a triangle, column j supplies rows 1 to j. For n = 3 the order is (1,1), (1,2),
            // (2,2), (1,3), (2,3), (3,3), which uses the 6 values counted above. A single row
            // supplies one value per column.
            int last = s.nrow <= 1 ? 1 : j;
            for (int i = 1; i <= last; i++)
            {
                if (mtype == 1)
                    put(1, j);
                else if (mtype == 6)
                    put(j, j);
                else
                    put(i, j);
            }
        }
        return;
    }
    for (int j = 1; j <= n; j++)
        vis_RedMatSetDataSize(redmat, j, size[(size_t)j - 1]);
    size_t k = 0;
    for (int j = 1; j <= n; j++)
    {
        if (!entdof.empty())
            vis_RedMatSetDof(redmat, j, entdof[2 * (size_t)j - 2], entdof[2 * (size_t)j - 1]);
        for (int i = 0; i < size[(size_t)j - 1]; i++)
            put(j, dof[k++]);
    }
}

// Copies the matrix value by value into a double buffer and writes it as one dataset, then adds
// the dof list if the request names one. The matrix may be switched to complex mode for the copy,
// so its own mode is kept in cmode and put back at the end.
void vdm_LManSaveRedMat(vdm_LMan* p, vis_RedMat* redmat, vis_RProp* rprop)
{
    static const char* fn = "vdm_LManSaveRedMat";
    if (!writeOk(p, fn, redmat, "RedMat object", rprop))
        return;
    vdm_DataFun* df = p->datafun;
    vdm_Library* lib = lmanLibrary(p);
    vdm_DataFunBeginGroup(df, "Results");
    int n = 0, mtype = 0, per = 1, cmode = 0, cflag = 0;
    int64_t t = 0;
    vis_RedMatInq(redmat, &n, &mtype);
    vis_RedMatNum(redmat, &t, &per);
    vis_RedMatGetComplexMode(redmat, &cmode);
    vis_RedMatGetComplexFlag(redmat, &cflag);
    // Either sign is enough to treat the matrix as complex. Mode 5 must be set before the values
    // are fetched, because the buffer is then sized and stepped with two reals per value.
    bool cplx = per == 2 || cflag;
    if (cplx)
    {
        vis_RedMatSetComplexMode(redmat, 5);
        per = 2;
    }
    std::vector<double> values((size_t)t * (size_t)per);
    for (int64_t k = 0; k < t; k++)
        vis_RedMatIthdv(redmat, k + 1, values.data() + k * per);
    char name[VIS_RPROP_TEXT] = "";
    vis_RPropDatasetName(rprop, name);
    /* vectors and diagonals one row: the layout the load reads back */
    int rows = mtype == 1 || mtype == 6 ? 1 : n;
    int idst = -1;
    // Values are stored in double precision, as type 4 or 7, whatever the matrix uses. The length
    // t counts values and not reals, so it is not doubled for complex data.
    vdm_DataFunDefDataset(df, name, t, rows, n, cplx ? 7 : 4, &idst);
    if (idst >= 0)
    {
        vdm_DataFunWriteDataset(df, idst, values.data());
        if (mtype == 6)
            vdm_DataFunAddAttribute(df, idst, "Structure", 0, 3, "Diagonal");
        else if (mtype == 7)
            vdm_DataFunAddAttribute(df, idst, "Structure", 0, 3, "LowerTriangle");
        writeRequestValues(df, idst, rprop);
        writeDescription(df, idst, rprop, mtype);
    }
    int flag = 0;
    vis_RPropValueFlag(rprop, 28, &flag);
    if (flag)
    {
        char ed[VIS_RPROP_STRING] = "";
        vis_RPropValueString(rprop, 28, ed);
        // The dof list goes under the name the request gives and is skipped when the library
        // already has that name, so several matrices can refer to one list.
        if (ed[0] && lmanFind(lib, ed) < 0)
        {
            std::vector<int> pairs(2 * (size_t)n);
            // Column j fills places 2j - 2 and 2j - 1, the same pairing the load uses for
            // Link.EntDof; column 3 lands in places 4 and 5.
            for (int j = 1; j <= n; j++)
                vis_RedMatDof(redmat, j, &pairs[2 * (size_t)j - 2], &pairs[2 * (size_t)j - 1]);
            int ei = -1;
            vdm_DataFunDefDataset(df, ed, 2 * (int64_t)n, 2, n, 1, &ei);
            if (ei >= 0)
                vdm_DataFunWriteDataset(df, ei, pairs.data());
        }
    }
    if (cplx)
        vis_RedMatSetComplexMode(redmat, cmode);
    vdm_DataFunEndGroup(df);
}
