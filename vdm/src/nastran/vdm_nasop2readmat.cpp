/* vdm_nasop2readmat.cpp - values of the OUTPUT2 eigenvalue summaries and
 * of the modal and reduced matrices. */
#include "vdm_nasop2read_impl.h"

#include "vdm_nasop2table.h"
#include "vdm_naslibio.h"

#include <string.h>

#include <vector>

namespace vdm_nasop2readmat
{
/* where row r and column c (both from 1) of a matrix of the given order
   stand among its stored values, -1 where its storage keeps no place:
   6 the diagonal, 7 the lower triangle row by row, 8 every term row by
   row */
int64_t matrixIndex(int storage, int64_t order, int64_t r, int64_t c)
{
    if (r < 1 || c < 1 || r > order || c > order)
        return -1;
    switch (storage)
    {
    case 6:
        return r == c ? r - 1 : -1;
    case 8:
        return (r - 1) * order + c - 1;
    default:
        return r >= c ? r * (r - 1) / 2 + c - 1 : -1;
    }
}

/* value k (real, then imaginary for complex types) of the element at
   index of a dataset of data type 2, 4, 6 or 7 */
void putValue(vdm_nasop2read::Read& r, int type, int64_t index, int k, double v)
{
    bool complex = type == 6 || type == 7;
    int64_t slot = complex ? 2 * index + k : index;
    if (type == 4 || type == 7)
    {
        if (2 * slot + 1 < r.limit)
            ((double*)r.out)[slot] = v;
    }
    else if (slot < r.limit)
        r.out[slot] = (float)v;
}
} // namespace vdm_nasop2readmat

using namespace vdm_nasop2readmat;

void vdm_NASOP2EigenRule(vdm_nasop2read::Read& r, int type)
{
    if (!r.table(r.desc->pos))
        return;
    const int slot = r.desc->slot;
    int64_t at = 0;
    while (r.entry(r.ident[9]))
    {
        if (slot >= 0 && slot < r.elen && at < r.limit)
        {
            if (type == 1)
                ((int*)r.out)[at] = r.ei[(size_t)slot];
            else
                r.out[at] = r.ef[(size_t)slot];
        }
        at++;
    }
}

void vdm_NASOP2ModalMatrixRule(vdm_nasop2read::Read& r, int type, int order)
{
    vdm_NASLibio* io = r.m->io;
    if (type != 2 && type != 4 && type != 6 && type != 7)
        return;
    vdm_NASLibioSeek(io, r.desc->pos);
    const bool complex = type == 6 || type == 7;
    const int reals = complex ? 2 : 1;
    /* words of one real: doubles are pairs in files of 4-byte words */
    const int wide = io->wide ? 1 : 0;
    const int realwords = (type == 4 || type == 7) && !wide ? 2 : 1;
    std::vector<double> v;
    int64_t column = 1;
    for (;;)
    {
        int nread = 0, status = 0, failed = 0;
        /* a read of no words gives the column's next string whole */
        vdm_NASLibioReadData(io, nullptr, 0, 0, &nread, &status, &failed);
        if (failed)
            break;
        if (nread > 0)
        {
            int row0 = 0;
            vdm_NASLibioGetInteger(io, 0, 1, &row0);
            int count = (nread - 1) / (reals * realwords);
            v.resize((size_t)count * reals);
            if (realwords == 2)
                vdm_NASLibioGetDoubleWords(io, 1, count * reals, v.data());
            else
                vdm_NASLibioGetDouble(io, 1, count * reals, v.data());
            for (int j = 0; j < count; j++)
            {
                int64_t index = matrixIndex(r.desc->value, order, (int64_t)row0 + j, column);
                if (index < 0)
                    continue;
                for (int k = 0; k < reals; k++)
                    putValue(r, type, index, k, v[(size_t)j * reals + (size_t)k]);
            }
        }
        else if (status == 0)
        {
            /* a record not made of strings holds no terms */
            vdm_NASLibioReadData(io, nullptr, 0, 1, &nread, &status, &failed);
            if (failed)
                break;
        }
        if (status == 2)
            break;
        if (status != 0)
            column++;
    }
}

void vdm_NASOP2ReducedMatrixRule(vdm_nasop2read::Read& r, int type)
{
    vdm_NASLibio* io = r.m->io;
    vdm_NASLibioSeek(io, r.desc->pos);
    vdm_nasop2table::Table t(io);
    int rtype = 0, hint = 0;
    bool found = false;
    while (t.next(&rtype, &hint))
    {
        if (rtype == 120)
        {
            found = true;
            break;
        }
        t.skip();
        if (!t.more())
            break;
    }
    std::vector<int> e;
    if (!found || !t.entry(e, 5))
        return;
    const int valuetype = e[4];
    if (!t.entry(e, 4))
        return;
    const int valwords = valuetype == 1 ? 1 : (valuetype == 2 ? 2 : 0);
    int64_t at = 0;
    /* groups: a column's head, then (key, value) terms up to a key of -1 */
    while (t.entry(e, 2) && e[0] != -1)
    {
        while (t.entry(e, 2) && e[0] != -1)
        {
            if (!valwords || !t.entry(e, valwords))
                return;
            double d = 0.0;
            if (valuetype == 2 && !io->wide)
                vdm_NASLibioGetDoubleWords(io, 0, 1, &d);
            else
                vdm_NASLibioGetDouble(io, 0, 1, &d);
            if ((valuetype == 2) == (type == 4))
                putValue(r, type, at, 0, d);
            at++;
        }
    }
}
