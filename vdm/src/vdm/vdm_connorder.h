/* vdm_connorder.h - conversion of element node lists between a file's
 * node order and the kit's, for one library type. Each shape (0 point ..
 * 7 hexahedron) has 7 variants; a list is a gather list: the kit's i-th
 * node is the file's node list[i]. Lists default to the identity; entries
 * past the end of a shorter list read as the identity too, so no
 * conversion reads outside its list.
 */
#ifndef VDM_CONNORDER_H
#define VDM_CONNORDER_H

#define VDM_CONNORDER_NUMSHAPE 8
#define VDM_CONNORDER_NUMVARIANT 7
#define VDM_CONNORDER_MAXNODE 256

typedef struct vdm_ConnOrder
{
    int ierr;
    int type;
    const int* list[VDM_CONNORDER_NUMSHAPE][VDM_CONNORDER_NUMVARIANT];
    int num[VDM_CONNORDER_NUMSHAPE][VDM_CONNORDER_NUMVARIANT]; /* entries of each list */
} vdm_ConnOrder;

vdm_ConnOrder* vdm_ConnOrderBegin(void);
void vdm_ConnOrderEnd(vdm_ConnOrder* p);
int vdm_ConnOrderError(vdm_ConnOrder* p);
/* Installs the lists of a library type over the present ones. */
void vdm_ConnOrderDef(vdm_ConnOrder* p, int type);
void vdm_ConnOrderGet(vdm_ConnOrder* p, int n, int shape, int variant, int* out);
void vdm_ConnOrderApply(vdm_ConnOrder* p, int n, int shape, int variant, const int* in, int* out);
void vdm_ConnOrderApplyInPlace(vdm_ConnOrder* p, int n, int shape, int variant, int* values);
void vdm_ConnOrderApplyBlock(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                             const void* in, void* out);
void vdm_ConnOrderApplyBlockd(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                              const void* in, void* out);
/* Kit order back to file order: out[list[i]] = in[i]. */
void vdm_ConnOrderScatter(vdm_ConnOrder* p, int n, int shape, int variant, const int* in,
                          int* out);
void vdm_ConnOrderScatterBlockd(vdm_ConnOrder* p, int n, int shape, int variant, int m,
                                const void* in, void* out);
/* Blocks of m 4-byte values of a quadratic element whose file holds only
   its existing nodes: the low 16 bits of orders are the second order, bit
   16 + k flags mid-side node k as missing. */
void vdm_ConnOrderApplyPartial(vdm_ConnOrder* p, int spare, int shape, int orders, int variant,
                               int m, const void* in, void* out);

#endif
