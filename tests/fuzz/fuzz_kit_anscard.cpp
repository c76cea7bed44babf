// ANSYS text files from anywhere through the card reader: records read in
// the modes a block reader would ask for (a format after a block command,
// data records until a command comes back), every field queried.
#include "fuzz_scratch.h"
#include "vdm_anscard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace fuzz_kit_anscard
{
// Every answer is thrown away: the calls are made for what they do with odd fields, and the fixed
// buffers are overwritten from one field to the next.
void queryAll(vdm_ANSCard* c)
{
    int n = 0;
    vdm_ANSCardNumField(c, &n);
    char text[VDM_ANSCARD_FIELDLEN + 1];
    char image[VDM_ANSCARD_LINE + 1];
    // The bound is inclusive, so a record with n = 0 still has field 0 queried, the field the
    // caller takes the command word from.
    for (int i = 0; i <= n; i++)
    {
        int t = 0, v = 0, flag = 0;
        double d[3];
        vdm_ANSCardFieldType(c, i, &t);
        vdm_ANSCardFieldInteger(c, i, &v);
        vdm_ANSCardFieldDouble3(c, i, d);
        vdm_ANSCardFieldString(c, i, text);
        vdm_ANSCardFieldText(c, i, text);
        vdm_ANSCardFieldTable(c, i, &flag, text);
    }
    vdm_ANSCardImage(c, image);
}
} // namespace fuzz_kit_anscard

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = corvex_fuzz::MakeScratchPath("fuzz_kit_anscard", ".cdb");
    if (!corvex_fuzz::WriteScratch(path, data, size))
        return 0;
    vdm_ANSCard* c = vdm_ANSCardBegin();
    int err = 0;
    vdm_ANSCardOpen(c, path.c_str(), &err);
    int mode = VDM_ANSCARD_COMMAND;
    // Only the open call is given err, so a 6 from it skips the loop, while other open errors
    // still go on to a read. The cap of 20000 records bounds the time one input can take.
    for (int i = 0; i < 20000 && err != 6; i++)
    {
        vdm_ANSCardSetMode(c, mode);
        int r = 0;
        vdm_ANSCardRead(c, &r);
        if (r == VDM_ANSCARD_EOF || r == VDM_ANSCARD_ERROR)
            break;
        fuzz_kit_anscard::queryAll(c);
        char word[VDM_ANSCARD_FIELDLEN + 1];
        vdm_ANSCardFieldString(c, 0, word);
        // The record just read picks the mode of the next read. NBLOCK contains BLOCK, so a format
        // is asked for next; a format record then switches to data, and data records leave the
        // mode alone until a command is returned.
        if (r == VDM_ANSCARD_COMMAND)
            mode = std::strstr(word, "BLOCK") ? VDM_ANSCARD_FORMAT : VDM_ANSCARD_COMMAND;
        else if (r == VDM_ANSCARD_FORMAT)
        {
            // The format just parsed is handed back unchanged, so the data records that follow are
            // split by the types and widths the file itself gave.
            int n = 0, types[VDM_ANSCARD_FORMATS], widths[VDM_ANSCARD_FORMATS];
            vdm_ANSCardGetFormat(c, &n, types, widths);
            vdm_ANSCardSetFormat(c, n, types, widths);
            mode = VDM_ANSCARD_DATA;
        }
    }
    vdm_ANSCardClose(c);
    vdm_ANSCardEnd(c);
    std::remove(path.c_str());
    return 0;
}
