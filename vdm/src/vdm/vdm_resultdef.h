/* vdm_resultdef.h - one-call definitions of result and matrix datasets:
 * native name, sizes, value data type, kind code (the prefix code) and the
 * description attributes. Rows are the values per entity, columns the
 * entities. The returned dataset belongs to the caller until it is added
 * to a library.
 */
#ifndef VDM_RESULTDEF_H
#define VDM_RESULTDEF_H

#include <stdint.h>

struct vdm_Dataset;

/* hist: number of history steps, 0 for a plain result; cplx: complex mode
   0..6; linkflag or linkkind: the "Link.Cid" request. */
void vdm_DatasetDefResult(int hist, int prefix, int nqual, const int qual[],
                          const char* otherqual, int dbl, int cplx, int category, int linkflag,
                          int nval, int nent, int id1, int id2, int id3,
                          struct vdm_Dataset** dataset);
void vdm_DatasetDefResultE(int hist, int prefix, int nqual, const int qual[],
                           const char* otherqual, int dbl, int cplx, int category, int linkkind,
                           int section, int nval, int nent, int id1, int id2, int id3,
                           struct vdm_Dataset** dataset);
void vdm_DatasetDefResultEL(int hist, int prefix, int nqual, const int qual[],
                            const char* otherqual, int dbl, int cplx, int category, int linkkind,
                            int section, int64_t lrec, int nval, int nent, int id1, int id2,
                            int id3, struct vdm_Dataset** dataset);
void vdm_DatasetDefResultEIP(int hist, int prefix, int nqual, const int qual[],
                             const char* otherqual, int dbl, int cplx, int category,
                             int linkkind, int section, int64_t lrec, int nval, int nent, int id1,
                             int id2, int id3, struct vdm_Dataset** dataset);
void vdm_DatasetDefResultEnt(int hist, int prefix, int nqual, const int qual[],
                             const char* otherqual, int enttype, int subtype, int dbl, int cplx,
                             int category, int linkkind, int64_t lrec, int nval, int nent,
                             int id1, int id2, int id3, struct vdm_Dataset** dataset);

/* icode: a code other than 0, 5 and 6 names the imaginary partner (".I"). */
void vdm_DatasetDefNodeData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int dbl, int icode, int category, int linkflag, int nval, int nent,
                            int id1, int id2, int id3, struct vdm_Dataset** dataset);
void vdm_DatasetDefElemData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int dbl, int icode, int category, int linkkind, int section,
                            int nval, int nent, int id1, int id2, int id3,
                            struct vdm_Dataset** dataset);
void vdm_DatasetDefElemNodeData(int prefix, int nqual, const int qual[], const char* otherqual,
                                int dbl, int icode, int category, int linkkind, int section,
                                int64_t lrec, int nval, int nent, int id1, int id2, int id3,
                                struct vdm_Dataset** dataset);
void vdm_DatasetDefElemIPData(int prefix, int nqual, const int qual[], const char* otherqual,
                              int dbl, int icode, int category, int linkkind, int section,
                              int64_t lrec, int nval, int nent, int id1, int id2, int id3,
                              struct vdm_Dataset** dataset);
void vdm_DatasetDefEntData(int prefix, int nqual, const int qual[], const char* otherqual,
                           int enttype, int subtype, int dbl, int icode, int category,
                           int linkkind, int64_t lrec, int nval, int nent, int id1, int id2,
                           int id3, struct vdm_Dataset** dataset);
/* precision: 0 single, above 0 double, below 0 integer */
void vdm_DatasetDefParticleData(int prefix, int nqual, const int qual[], const char* otherqual,
                                int precision, int nval, int nent, int id1, int id2, int id3,
                                struct vdm_Dataset** dataset);
void vdm_DatasetDefModeData(int prefix, int nqual, const int qual[], const char* otherqual,
                            int type, int nval, int nent, int id1, int id2, int id3,
                            struct vdm_Dataset** dataset);

/* datatype: 7 SymmetricMatrix, 8 UnsymmeticMatrix, any other a vector. */
void vdm_DatasetDefMatrix(int prefix, int nqual, const int qual[], int order, int type,
                          int sparse, int64_t nstored, int datatype, int id,
                          struct vdm_Dataset** dataset);

#endif
