/* vdm_nasop2mat.cpp - OUTPUT2 external superelement matrices. */
#include "vdm_nasop2mat.h"

#include "vdm_nasop2table.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"
#include "vis_idtran.h"
#include "vsy_cvect.h"
#include "vsy_dictionary.h"
#include "vut_array.h"

#include <string.h>

namespace vdm_nasop2mat
{
// Describes the stiffness, mass and load matrices of an external superelement as datasets, without
// keeping their values. The blocks must come in file order, as they share state in the results
// object: the directory block stores the positions of the named blocks in extord, and extblocks
// counts the later blocks to match them. The GEOM1 block then numbers the boundary freedoms in
// extdof. A matrix block is read column by column to count its terms and collect its freedoms, and
// the dataset is declared from these counts after the last record.
int64_t dofKey(int grid, int dof)
{
    return (int64_t)grid * 8 + dof;
}

const char* prefixName(int code)
{
    return code == 52 ? "K_MAT" : (code == 53 ? "M_MAT" : "L_VEC");
}

/* the boundary freedom of (grid, freedom), 0 when not numbered */
int boundaryDof(const vdm_NASOP2Results* r, int grid, int dof)
{
    // The key is grid times 8 plus freedom, which keeps freedoms 1 to 6 of neighbouring grids
    // apart: grid 10, freedom 3 gives 83.
    auto it = r->extdof.find(dofKey(grid, dof));
    return it == r->extdof.end() ? 0 : it->second;
}

// Frees the vector on each of the many returns of vdm_NASOP2DefExtMatrix; v is tested before use
// because it may be null.
struct CVectOwner
{
    vsy_CVect* v = vsy_CVectBegin();
    ~CVectOwner()
    {
        if (v)
            vsy_CVectEnd(v);
    }
};
} // namespace vdm_nasop2mat

using namespace vdm_nasop2mat;

// The comparison is exact, so the name must come padded with blanks to eight characters.
bool vdm_NASOP2IsExtMatrix(const char* name)
{
    for (const char* n : {"XSOP2DIR", "EXTDB   ", "MATK    ", "MATM    ", "MATV    "})
        if (strcmp(name, n) == 0)
            return true;
    return false;
}

bool vdm_NASOP2DefExtMatrix(vdm_NASOP2Results* r, const char* name, int64_t pos, int appendindex)
{
    vdm_NASLibio* io = r->io;
    if (strcmp(name, "XSOP2DIR") == 0)
    {
        int n = 0;
        std::vector<int> e(2);
        int status = 0, failed = 0, nread = 0;
        for (;;)
        {
            vdm_NASLibioReadData(io, e.data(), 2, 0, &nread, &status, &failed);
            if (failed)
                return false;
            // The name is handled before status is tested, so one that arrives with the end of the
            // record still counts. Positions start at 1, and 0 is left for a name not met here.
            if (nread == 2)
            {
                n++;
                char text[9];
                memcpy(text, e.data(), 8);
                text[8] = '\0';
                if (strncmp(text, "GEOM1", 5) == 0)
                    r->extord[0] = n;
                else if (strncmp(text, "MATK", 4) == 0)
                    r->extord[1] = n;
                else if (strncmp(text, "MATM", 4) == 0)
                    r->extord[2] = n;
                else if (strncmp(text, "MATV", 4) == 0)
                    r->extord[3] = n;
            }
            if (status == 2)
                break;
        }
        return vdm_NASLibioError(io) == 0;
    }
    // The directory itself returned above and is not counted, so this number can be compared with
    // extord.
    r->extblocks++;
    std::vector<int> colgrid, colcomp;
    int prefix = 0, precision = 1, ncol = 0, lastterms = 0;
    int64_t nterm = 0;
    /* the row freedoms of the stored terms of each column freedom */
    CVectOwner rows;
    bool structured = false;
    vdm_nasop2table::Table t(io);
    int type = 0, hint = 0;
    while (t.next(&type, &hint))
    {
        std::vector<int> e;
        if (type == 463)
        {
            int number = 0;
            bool geom1 = r->extblocks == r->extord[0];
            t.each(2, [&](const std::vector<int>& w) {
                // Other blocks may hold this record too, but numbering them would overwrite the
                // freedoms of GEOM1.
                if (!geom1 || w[0] == -1)
                    return;
                int flags[6] = {0, 0, 0, 0, 0, 0};
                vut_decodeDigits(6, w[1], flags);
                for (int d = 1; d <= 6; d++)
                    if (flags[d - 1])
                        r->extdof[dofKey(w[0], d)] = ++number;
            });
        }
        else if (type == 120)
        {
            // The name EXTDB does not tell the matrices apart, so the block's position in the
            // directory decides; 0 means it is none of the three.
            if (strcmp(name, "EXTDB   ") == 0)
                prefix = r->extblocks == r->extord[1]   ? 52
                         : r->extblocks == r->extord[2] ? 53
                         : r->extblocks == r->extord[3] ? 54
                                                        : 0;
            else
                prefix = name[3] == 'K' ? 52 : (name[3] == 'M' ? 53 : 54);
            std::vector<int> head;
            // Nine words precede the columns; of these only the fifth, the precision, is used.
            if (!t.entry(head, 5) || !t.entry(e, 4))
                break;
            precision = head[4];
            int valwords = precision == 1 ? 1 : (precision == 2 ? 2 : 0);
            // A further record of this type starts afresh, so the counts used below are those of
            // the last one.
            nterm = 0;
            ncol = 0;
            colgrid.clear();
            colcomp.clear();
            if (rows.v)
                vsy_CVectClear(rows.v);
            structured = false;
            while (t.entry(e, 2))
            {
                if (e[0] == -1)
                    continue;
                ncol++;
                int coldof = 0;
                // Stiffness and mass take their freedoms from the columns, the load vector from
                // its terms.
                if (prefix == 52 || prefix == 53)
                {
                    colgrid.push_back(e[0]);
                    colcomp.push_back(e[1]);
                    coldof = boundaryDof(r, e[0], e[1]);
                }
                int terms = 0;
                bool ended = false;
                while (t.entry(e, 2))
                {
                    if (e[0] == -1)
                    {
                        ended = true;
                        break;
                    }
                    /* the term's grid and freedom, before its value words
                       take their place */
                    int grid = e[0], comp = e[1];
                    // The value words are read only to step over them; a term cut off here is not
                    // counted.
                    if (valwords && !t.entry(e, valwords))
                        break;
                    terms++;
                    nterm++;
                    if (prefix == 54)
                    {
                        colgrid.push_back(grid);
                        colcomp.push_back(comp);
                    }
                    else if (coldof > 0 && rows.v)
                    {
                        int rowdof = boundaryDof(r, grid, comp);
                        // A term enters the structure only when both its column and its row are
                        // numbered boundary freedoms.
                        if (rowdof > 0)
                        {
                            vsy_CVectAppend(rows.v, coldof, rowdof);
                            structured = true;
                        }
                    }
                }
                lastterms = terms;
                // The record ran out before the column's -1 pair, so no further column can follow.
                if (!ended)
                    break;
            }
        }
        t.skip();
        if (!t.more())
            break;
    }
    if (t.failed() || vdm_NASLibioError(io))
        return false;
    // A block without a matrix, such as one that only numbers freedoms, is no error.
    if (!prefix)
        return true;
    /* the description of the matrix */
    int size = prefix == 54 ? lastterms : ncol;
    int kind = precision == 1 ? 2 : 4;
    int datatype = prefix == 54 ? 1 : ((int64_t)nterm == ncol ? 6 : 7);
    // A matrix counts as sparse unless it has one term per column on average or a full triangle:
    // with 4 columns, 4 or 10 terms are not sparse and 7 are. The product is formed in 64 bits
    // because it passes the int range near 46341 columns.
    int sparse = (prefix != 54 && nterm != ncol && nterm != (int64_t)ncol * (ncol + 1) / 2) ? 1 : 0;
    if (size <= 0)
        return true;
    vis_IdTran* dof = vis_IdTranBegin();
    if (!dof)
        return true;
    vis_IdTranSetIdEnts(dof, (int)colgrid.size(), colgrid.data(), colcomp.data());
    if (!r->dofdict)
        r->dofdict = vsy_DictionaryBegin();
    char dofname[VDM_NAME_MAX] = "";
    vdm_LibraryDefEntDof(r->library, r->dofdict, &r->numdof, dof, (int)colgrid.size(),
                         appendindex, dofname);
    vis_IdTranEnd(dof);
    int pcode = -1;
    vdm_DatasetPrefixCode(prefixName(prefix), &pcode);
    int reduced = vdm_NASOP2Qual("REDUCED");
    vdm_Dataset* d = nullptr;
    vdm_DatasetDefMatrix(pcode, sparse ? 0 : 1, &reduced, size, kind, sparse, nterm, datatype, 0,
                         &d);
    if (!d)
        return true;
    vdm_NASOP2UniqueName(r, d);
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = -31;
    desc.slot = 0;
    desc.ncomp = 0;
    desc.cplx = 0;
    desc.kind = -1;
    desc.index = 0;
    desc.value = pcode;
    vdm_NASOP2AddDataset(r, d, desc);
    // The name stays empty when no freedom table was declared, and the link is then left out.
    if (dofname[0])
        vdm_DatasetAddAttributec(d, "Link.EntDof", dofname);
    /* a sparse matrix names where its stored terms lie: the row freedoms
       of each column freedom, when the boundary freedoms are numbered */
    if (sparse && structured)
    {
        if (!r->equndict)
            r->equndict = vsy_DictionaryBegin();
        // This character array hides the integer size above, which has already been passed on.
        char equn[VDM_NAME_MAX] = "", size[VDM_NAME_MAX] = "";
        vdm_LibraryDefMatrixEqun(r->library, r->equndict, &r->numequn, rows.v, equn, size);
        if (size[0])
            vdm_DatasetAddAttributec(d, "Link.Size", size);
        if (equn[0])
            vdm_DatasetAddAttributec(d, "Link.Dof", equn);
    }
    vdm_DatasetSetDataSource(d, name);
    return true;
}
