// Token streams for the expression calculator, as an input deck's
// parameter lines could produce them.
// Layout: one byte for the input order, then tokens: a code byte (taken
// modulo 29, so codes just outside 1..27 appear too), then for an integer
// 4 bytes, for a real 8 bytes, for a text a length byte and that many bytes.
#include "vsy_calc.h"
#include "vut_err.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace fuzzcalc
{
void quiet(const char*, int, const char*) {}
} // namespace fuzzcalc

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vut_setErrorHandler(fuzzcalc::quiet);
    if (size < 1)
        return 0;
    vsy_Calc* c = vsy_CalcBegin();
    if (!c)
        return 0;
    int order = data[0] & 3;
    if (order)
        vsy_CalcDef(c, order == 3 ? 7 : order);
    size_t k = 1;
    vsy_CalcClear(c);
    while (k < size)
    {
        int code = data[k++] % 29;
        int ival = 0;
        double dval = 0.0;
        char text[300] = "";
        if (code == 10 && k + 4 <= size)
        {
            memcpy(&ival, data + k, 4);
            k += 4;
        }
        else if (code == 11 && k + 8 <= size)
        {
            memcpy(&dval, data + k, 8);
            k += 8;
        }
        else if (code == 12 && k < size)
        {
            size_t len = data[k++];
            if (len > size - k)
                len = size - k;
            memcpy(text, data + k, len);
            text[len] = 0;
            k += len;
        }
        vsy_CalcSetToken(c, code, ival, text, dval);
    }
    for (int round = 0; round < 2; round++)
    {
        vsy_CalcTerm(c);
        int type = 0, reason = 0, iv = 0;
        double dv = 0.0;
        char out[VSY_CALC_MAXTEXT + 1];
        vsy_CalcGetEvalType(c, &type);
        for (int t = 10; t <= 12; t++)
            vsy_CalcGetValue(c, t, &iv, &dv, out);
        vsy_CalcGetInteger(c, 1, &reason);
        if (reason < 0 || reason > 3)
            __builtin_trap();
        vsy_CalcError(c);
    }
    vsy_CalcEnd(c);
    return 0;
}
