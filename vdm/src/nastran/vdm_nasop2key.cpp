/* vdm_nasop2key.cpp - the key of an OUTPUT2 model-table record. */
#include "vdm_nasop2key.h"

// Splits the third key word by division: an odd ten-thousands digit means variant 1, an even one
// variant 2, so 415601 gives type 5601, variant 1 and hint 4.
void vdm_NASLib_DecodeKey(const int key[3], int* type, int* variant, int* hint)
{
    int w1 = key[0], w2 = key[1], w3 = key[2];
    *hint = 0;
    if (w1 == 65535 && w2 == 65535 && w3 == 65535)
    {
        *type = w3;
        *variant = 0;
        return;
    }
    if (w3 <= 10000)
    {
        *type = w3;
        *variant = 1;
        return;
    }
    *hint = w3 / 100000;
    if ((w3 / 10000) % 2 == 1)
    {
        *type = w3 % 10000;
        *variant = 1;
    }
    else
    {
        *type = w3 % 20000;
        *variant = 2;
    }
}
