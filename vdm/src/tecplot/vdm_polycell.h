/* vdm_polycell.h - cells rebuilt from the faces around them. Per cell the
 * caller keeps an 8-byte record and a node store of 20 ints, both zeroed
 * before the first face and indexed by cell number: bytes 0..5 the sizes
 * of the faces so far, byte 6 the state or final shape, byte 7 the number
 * of distinct nodes; in states 8 and 9 bytes 0..3 are one count word.
 */
#ifndef VDM_POLYCELL_H
#define VDM_POLYCELL_H

#define VDM_POLYCELL_RECORD 8
#define VDM_POLYCELL_STORE 20

void vdm_PolyCellAddFace(int* stores, unsigned char* records, int cell, int n, const int nodes[]);
void vdm_PolyCellClassify(int* stores, unsigned char* records, int numcell);
void vdm_PolyCellInq(const unsigned char* records, int cell, int* shape, int* count);
/* 1 when the first two of a, b, c met in the list come as b a, c b or a c. */
int vdm_TriOrderReversed(int n, const int list[], int a, int b, int c);

#endif
