/* vdm_nasop2eig.cpp - OUTPUT2 eigenvalue summaries and modal matrices. */
#include "vdm_nasop2eig.h"

#include "vdm_naslibio.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_resultdef.h"

#include <string.h>

namespace vdm_nasop2eig
{
int prefixOf(const char* text)
{
    int code = -1;
    vdm_DatasetPrefixCode(text, &code);
    return code;
}

// Declares one column of the summary as a dataset over the modes. No row is stored: the descriptor
// keeps the table position, the layout and the column, for instance column 4 for the frequency and
// column 1 for the mode order.
void addEigen(vdm_NASOP2Results* r, const char* name, int64_t pos, int layout, const char* prefix,
              int nq, const int* q, const char* text, int type, int nmode, int index, int column)
{
    vdm_Dataset* d = nullptr;
    vdm_DatasetDefModeData(prefixOf(prefix), nq, q, text, type, 1, nmode, index, 0, 0, &d);
    if (!d)
        return;
    vdm_NASOP2UniqueName(r, d);
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = layout;
    desc.slot = column;
    desc.ncomp = 1;
    desc.cplx = 0;
    desc.kind = -1;
    desc.index = 0;
    vdm_NASOP2AddDataset(r, d, desc);
    vdm_DatasetSetDataSource(d, name);
}
} // namespace vdm_nasop2eig

using namespace vdm_nasop2eig;

bool vdm_NASOP2IsEigenTable(const char* name)
{
    return strcmp(name, "LAMA    ") == 0 || strcmp(name, "LAMAS   ") == 0 ||
           strcmp(name, "LAMAF   ") == 0 || strcmp(name, "CLAMA   ") == 0;
}

bool vdm_NASOP2IsModalMatrix(const char* name)
{
    return strcmp(name, "BHH     ") == 0 || strcmp(name, "MHH     ") == 0 ||
           strcmp(name, "KHH     ") == 0 || strcmp(name, "K4HH    ") == 0;
}

bool vdm_NASOP2DefEigen(vdm_NASOP2Results* r, const char* name, int numelem)
{
    vdm_NASLibio* io = r->io;
    int64_t start = 0;
    // Taken before the first IDENT record is read. The scan below moves the reader on, while the
    // datasets must point at the start of the table.
    vdm_NASLibioTell(io, &start);
    bool complex = strcmp(name, "CLAMA   ") == 0;
    bool nx11 = r->family == 7 && r->version >= 11.0f;
    r->rotorflag = false;
    r->rotortext.clear();
    int subcase = 0, cyctype = 0, harmonic = 0, cyckind = 0, rows = 0;
    int lastrow13 = 0;
    int ident[VDM_NASOP2_IDENT];
    float reals[VDM_NASOP2_IDENT];
    for (;;)
    {
        int count = 0;
        if (!vdm_NASOP2ReadIdent(io, ident, reals, &count))
            break;
        if (nx11)
        {
            subcase = ident[3];
            cyctype = ident[22];
            harmonic = ident[25];
            cyckind = ident[26];
        }
        int n = ident[9];
        // Set back at every subtable, so that the mode count used at the end is that of the last
        // one. When the last has an unusable entry width the count stays 0 and nothing is
        // declared.
        rows = 0;
        if (n <= 0 || n > 4096)
        {
            if (!vdm_NASOP2SkipRecord(io))
                break;
            continue;
        }
        std::vector<int> row((size_t)n > 13 ? (size_t)n : 13, 0);
        int status = 0, failed = 0, nread = 0;
        for (;;)
        {
            vdm_NASLibioReadData(io, row.data(), n, 0, &nread, &status, &failed);
            if (failed)
                break;
            // A short read at the end of a record is no mode, so the count goes up for whole
            // entries alone.
            if (nread == n)
            {
                rows++;
                if (complex && n >= 12)
                {
                    vdm_NASOP2RotorLabel(r, 10);
                    lastrow13 = n >= 13 ? row[12] : 0;
                }
            }
            if (status != 0)
                break;
        }
        if (failed || status == 2)
            break;
    }
    if (vdm_NASLibioError(io))
        return false;
    if (numelem <= 0 || rows <= 0)
        return true;
    int layout = complex ? -41 : -38;
    int index = subcase;
    // Of the summaries with index 0 the first is declared; a later one is passed over unless a
    // rotor label or a cyclic type tells it apart. The flag tested here is set at the end of this
    // function.
    if (index == 0 && r->unindexedeigen && !r->rotorflag && cyctype == 0)
        return true;
    vdm_NASOP2Quals q;
    std::string text;
    if (!complex && (cyctype == 2 || cyctype == 3) && nx11)
    {
        vdm_NASOP2CyclicQual(cyctype, harmonic, cyckind, &q, text);
    }
    if (strcmp(name, "LAMAS   ") == 0)
        q.add(vdm_NASOP2Qual("STRUCT"));
    if (strcmp(name, "LAMAF   ") == 0)
        q.add(vdm_NASOP2Qual("FLUID"));
    // A rotor summary is named by its label, and its index is word 13 of the last row read instead
    // of the subcase.
    if (complex && r->rotorflag)
    {
        text = r->rotortext;
        index = lastrow13;
    }
    addEigen(r, name, start, layout, "FREQ", q.n, q.code, text.c_str(), 2, rows, index, 4);
    if (complex)
        addEigen(r, name, start, layout, "DAMP", 0, nullptr, text.c_str(), 2, rows, index, 5);
    else
    {
        addEigen(r, name, start, layout, "MASS", q.n, q.code, text.c_str(), 2, rows, index, 5);
        addEigen(r, name, start, layout, "STIFF", q.n, q.code, text.c_str(), 2, rows, index, 6);
        addEigen(r, name, start, layout, "ORDER", q.n, q.code, text.c_str(), 1, rows, index, 1);
    }
    r->nummode = rows;
    if (index == 0)
        r->unindexedeigen = true;
    // The label belongs to this table alone. Left standing, it would enter the dataset names of
    // the tables described next.
    r->rotorflag = false;
    r->rotortext.clear();
    return true;
}

void vdm_NASOP2DefModalMatrix(vdm_NASOP2Results* r, const char* name, int64_t pos,
                              const int trailer[7])
{
    const char* prefix = name[0] == 'B' ? "D_MAT" : (name[0] == 'M' ? "M_MAT" : "K_MAT");
    static const int kinds[5] = {0, 2, 4, 6, 7};
    // A code of 1 to 4 selects the kinds 2, 4, 6 and 7, and anything else gives 0, which the test
    // below refuses. The forms 1, 3 and 6 become the data types 8, 6 and 7 in the same manner,
    // with 0 for the rest.
    int kind = trailer[4] >= 1 && trailer[4] <= 4 ? kinds[trailer[4]] : 0;
    int form = trailer[3];
    int datatype = form == 1 ? 8 : (form == 3 ? 6 : (form == 6 ? 7 : 0));
    /* a precision or form outside the known ones gives nothing to read */
    if (!kind || !datatype || trailer[1] <= 0)
        return;
    int q = vdm_NASOP2Qual("MODAL");
    vdm_Dataset* d = nullptr;
    vdm_DatasetDefMatrix(prefixOf(prefix), 1, &q, trailer[1], kind, 0, 0, datatype, 0, &d);
    if (!d)
        return;
    vdm_NASOP2UniqueName(r, d);
    vdm_NASOP2Desc desc;
    desc.pos = pos;
    desc.layout = -35;
    desc.slot = 0;
    desc.ncomp = 0;
    desc.cplx = 0;
    desc.kind = -1;
    desc.index = 0;
    desc.value = datatype;
    vdm_NASOP2AddDataset(r, d, desc);
    vdm_DatasetSetDataSource(d, name);
}
