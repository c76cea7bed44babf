/* vdm_nasop2key.h - the three-word key that starts every record of the
 * OUTPUT2 model tables. */
#ifndef VDM_NASOP2KEY_H
#define VDM_NASOP2KEY_H

/* the key of a model table's record: record type (w3, or w3 modulo 10000
   or 20000 above 10000), layout variant (0 all three words 65535, 1 reals
   as floats, 2 reals as doubles in word pairs) and entry length hint
   (w3 / 100000 above 10000, else 0) */
void vdm_NASLib_DecodeKey(const int key[3], int* type, int* variant, int* hint);

#endif
