/* vdm_nasop2summary.cpp - flutter, buckling path and acoustic power tables. */
#include "vdm_nasop2summary.h"
#include "vdm_nasop2hist.h"

#include "vdm_nasop2grid.h"
#include "vdm_naslibio.h"
#include "vdm_auxtab.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vsy_vector.h"

#include <stdio.h>
#include <string.h>

#include <vector>

// Recognises three kinds of result table by their blank-padded 8-character names and declares one
// dataset for each subtable that has entries. The code returned by the name test is what the
// declaring function takes as its selector. That function walks pairs of IDENT and data records,
// counts the entries, and gathers a step value from each. It then registers a dataset with a
// descriptor that points back to the IDENT record, so the results themselves can be decoded later.
int vdm_NASOP2SummaryTable(const char* name)
{
    if (strcmp(name, "OVG     ") == 0)
        return 1;
    if (strcmp(name, "OBCKL   ") == 0)
        return 2;
    if (strcmp(name, "OACPWR2 ") == 0)
        return 3;
    return 0;
}

// The reader moves forward through the block, one subtable per turn. An IDENT that can't be read
// simply ends the loop; only the reader's error state decides the return value.
bool vdm_NASOP2DefSummary(vdm_NASOP2Results* r, const char* name, int which)
{
    for (;;)
    {
        int64_t pos = 0;
        // Taken before the IDENT is read, because the descriptor must lead a later read back to
        // the start of the subtable.
        vdm_NASLibioTell(r->io, &pos);
        int ident[VDM_NASOP2_IDENT];
        float reals[VDM_NASOP2_IDENT];
        int count = 0;
        if (!vdm_NASOP2ReadIdent(r->io, ident, reals, &count))
            break;
        /* the entries: counted, and for the paths and power their step
           values, this subtable's own */
        std::vector<double> steps;
        int len = ident[9], entries = 0;
        bool ended = false;
        // The entry width comes from the file, so it is bounded before it sizes a buffer. Outside
        // 1 to 100000 the data record is skipped, entries stays 0 and no dataset is declared.
        if (len > 0 && len <= 100000)
        {
            std::vector<int> e((size_t)len);
            int status = 0, failed = 0, nread = 0;
            while (status == 0)
            {
                // Each call asks for one entry. A nonzero status ends the loop, but an entry that
                // arrived whole with that status is still counted; a short one is not.
                vdm_NASLibioReadData(r->io, e.data(), len, 0, &nread, &status, &failed);
                if (failed)
                    break;
                if (nread != len)
                    continue;
                entries++;
                float v[2] = {0.0f, 0.0f};
                // Reads the leading words of the entry as floats. Buckling paths take the second
                // as step value, the others the first; with one-word entries the second stays 0.
                vdm_NASLibioGetFloat(r->io, 0, len >= 2 ? 2 : 1, v);
                steps.push_back(which == 2 ? v[1] : v[0]);
            }
            // Status 2 or a failure means no further subtable follows; other end states let the
            // outer loop try the next IDENT.
            ended = failed || status == 2;
        }
        else
            ended = !vdm_NASOP2SkipRecord(r->io);
        char text3[3][129];
        vdm_NASOP2Titles(r, ident, text3);
        if (entries > 0)
        {
            int format = ident[8];
            // Only acoustic power can be complex. Forms 1 and 2 are shifted to 5 and 6, and these
            // select type 6 instead of 2 in the dataset definition below. The format is passed as
            // a copy, leaving ident unchanged.
            int cplx = which == 3 ? vdm_NASOP2ComplexForm(ident[1] / 1000, &format) : 0;
            if (cplx == 1 || cplx == 2)
                cplx += 4;
            char link[VDM_NAME_MAX] = "";
            // Paths and power get a list with one step value per entry, in entry order. The name
            // put into link ties the dataset to that list further down; if it stays empty, no link
            // attribute is added.
            if (which != 1)
            {
                vsy_DblVec* values = vsy_DblVecBegin();
                for (double s : steps)
                    vsy_DblVecAppend(values, s);
                vdm_NASOP2DefHistValues(r, which == 2 ? 8 : 2, values, link);
                vsy_DblVecEnd(values);
            }
            vdm_NASOP2Quals q;
            const char* prefixtext = which == 1 ? "SCALARS" : which == 2 ? "LOAD_FACT" : "POWER";
            if (which == 1)
                q.add(vdm_NASOP2Qual("AERO"));
            else if (which == 3)
                q.add(vdm_NASOP2Qual("ACOUSTIC"));
            char other[64] = "";
            // The set number becomes part of the name, so power subtables that differ only in
            // their set get different names.
            if (which == 3)
                snprintf(other, sizeof other, "Set=%d", ident[4]);
            int prefix = -1;
            vdm_DatasetPrefixCode(prefixtext, &prefix);
            char dname[VDM_NAME_MAX];
            // For flutter, ident[4] enters the name without its last digit, for example 31 gives
            // 3.
            vdm_DatasetMakeName(which != 1, prefix, q.n, q.code, other, 0, 0, 0,
                                ident[3], which == 1 ? ident[4] / 10 : 0, 0, dname);
            // Flutter entries give three values, velocity, damping and frequency, so 40 entries
            // make 120 values; the other tables give one value per entry.
            int nrow = which == 1 ? 3 : 1;
            vdm_Dataset* d = vdm_DatasetBegin();
            if (d)
            {
                vdm_DatasetDef(d, dname, (int64_t)nrow * entries, nrow, entries,
                               cplx == 5 || cplx == 6 ? 6 : 2);
                vdm_NASOP2UniqueName(r, d);
                vdm_NASOP2Desc desc;
                // Only the location and layout are kept here. The layout code depends on the table
                // kind, so a new kind needs its own.
                desc.pos = pos;
                desc.layout = which == 1 ? -69 : which == 2 ? -67 : -61;
                desc.slot = which == 1 ? 1 : 0;
                desc.ncomp = nrow;
                desc.cplx = cplx;
                desc.kind = -1;
                desc.index = 0;
                desc.value = which == 3 ? ident[4] : 0;
                vdm_NASOP2AddDataset(r, d, desc);
                vdm_DatasetAddAttributec(d, "DataType", which == 1 ? "Scalars" : "Scalar");
                if (which == 1)
                {
                    vdm_DatasetAddAttributeiv(d, "Method", 1, &ident[2]);
                    vdm_DatasetAddAttributefv(d, "Mach Number", 1, &reals[5]);
                    vdm_DatasetAddAttributefv(d, "Density Ratio", 1, &reals[6]);
                    vdm_DatasetAddAttributefv(d, "Reduced Frequency", 1, &reals[7]);
                    vdm_DatasetAddScalarName(d, 1, "Velocity");
                    vdm_DatasetAddScalarName(d, 2, "Damping");
                    vdm_DatasetAddScalarName(d, 3, "Frequency");
                }
                else if (link[0])
                    vdm_DatasetAddAttributec(d, which == 2 ? "Link.ArcLength" : "Link.Frequency",
                                             link);
                if (which == 3)
                {
                    // Twelve words of four characters fill positions 0 to 47, and the last byte is
                    // for the terminator.
                    char desc48[49];
                    for (int k = 0; k < 12; k++)
                        vdm_NASOP2WordChars(ident[10 + k], r->swap, desc48 + 4 * k);
                    desc48[48] = '\0';
                    vdm_DatasetAddAttributec(d, "Description", desc48);
                }
                vdm_DatasetSetTitles(d, text3[0], text3[1], text3[2], "");
                if (cplx)
                    vdm_DatasetSetComplex(d, cplx, 0);
                vdm_DatasetSetDataSource(d, name);
            }
        }
        // Tested only after the dataset is declared, so the last subtable of the block is not
        // lost.
        if (ended)
            break;
    }
    return vdm_NASLibioError(r->io) == 0;
}
