// Any bytes as a NASTRAN deck: opened whole through the reader object (both
// passes, element, property and material cards, case control, constraints,
// loads and their cases, the mesh), every dataset it
// declares read back through slot 9, then read card by card with every
// field queried as text, integer and real.
#include "fuzz_scratch.h"
#include "vdm_nascard.h"
#include "vdm_nasfilfields.h"
#include "vdm_nasfil.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz_kit_nascard
{
void cards(const std::string& path)
{
    vdm_NASCard* c = vdm_NASCardBegin();
    int err = 0;
    vdm_NASCardOpen(c, path.c_str(), &err);
    if (!err)
    {
        vdm_NASCardReadImage(c);
        for (int i = 0; i < 2000 && !vdm_NASCardAtEnd(c); i++)
        {
            if (c->comment)
            {
                vdm_NASCardReadImage(c);
                continue;
            }
            vdm_NASCardClearFields(c);
            /* every other card may be held as its plain image */
            if (i % 2 && vdm_NASCardReadPlain(c))
            {
                vdm_NASFilImageFields f(vdm_NASCardPlainImage(c));
                for (int k = 0; k <= f.count(); k++)
                {
                    double r = vdm_NASCardParseReal(f.text(k));
                    int g = vdm_NASCardTextAsGrid(f.text(k));
                    /* the columns read as their text is */
                    double rc = vdm_NASFilFieldReal(f, k);
                    int gc = 0;
                    vdm_NASFilFieldGrids(f, k, 1, &gc);
                    if (std::memcmp(&r, &rc, sizeof r) != 0 || g != gc ||
                        vdm_NASFilFieldInt(f, k) != vdm_NASCardParseInt(f.text(k)) ||
                        vdm_NASFilFieldBlank(f, k) != (vdm_NASCardTextIsBlank(f.text(k)) != 0))
                        __builtin_trap();
                }
            }
            else if (!(i % 2))
                vdm_NASCardRead(c);
            int n = vdm_NASCardNumFields(c);
            for (int k = 0; k <= n; k++)
            {
                (void)vdm_NASCardText(c, k);
                (void)vdm_NASCardInt(c, k);
                (void)vdm_NASCardReal(c, k);
                (void)vdm_NASCardIsName(c, k);
            }
            if (c->include)
                vdm_NASCardReadImage(c);
        }
        vdm_NASCardRewind(c);
        for (int i = 0; i < 2000 && !vdm_NASCardAtEnd(c); i++)
        {
            vdm_NASCardReadControl(c);
            char text[128];
            int r = 0;
            if (i % 3 == 0)
                vdm_NASCardValueText(c, text, sizeof text);
            else if (i % 3 == 1)
                vdm_NASCardParenText(c, text, sizeof text);
            else
                (void)vdm_NASCardValueInt(c, &r);
        }
    }
    vdm_NASCardCloseAll(c);
    vdm_NASCardEnd(c);
}
} // namespace fuzz_kit_nascard

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_nascard", ".bdf");
    if (size > 16384 || !corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_NASFilOpen(nas, 0, path.c_str(), 18);
    vis_Connect* c = nullptr;
    vdm_NASFilGetConnect(nas, &c);
    int n = 0;
    vdm_NASFilGetNumEntities(nas, 4, &n);
    vdm_Library* lib = nullptr;
    vdm_NASFilLibrary(nas, &lib);
    int nds = 0;
    if (nas->frame.open && lib)
        vdm_LibraryNumDataset(lib, &nds);
    std::vector<double> buf;
    for (int i = 0; i < nds && i < 200; i++)
    {
        vdm_Dataset* d = nullptr;
        vdm_LibraryGetDataset(lib, i, &d);
        char name[256];
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        if (!d)
            continue;
        vdm_DatasetInq(d, name, &lrec, &nrow, &ncol, &type);
        /* eight bytes a value covers every data type; the dataset size is
           ours, not the input's, but stays capped all the same */
        if (lrec < 0 || lrec > (1 << 20))
            continue;
        buf.assign((size_t)lrec + 16, 0.0);
        vdm_NASFilReadDataset(nas, i, buf.data());
    }
    if (nas->frame.open)
        vdm_NASFilClose(nas);
    vdm_NASFilEnd(nas);
    fuzz_kit_nascard::cards(path);
    std::remove(path.c_str());
    return 0;
}
