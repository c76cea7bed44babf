/* vis_redmat.h - a reduced matrix over n degrees of freedom: a vector (1),
 * diagonal (6), symmetric (7) or full (8) matrix of real, imaginary or
 * complex values in single (2) or double (4) precision.
 *
 * Dense positions: vector and diagonal j-1; symmetric (upper triangle,
 * i <= j) (j-1)j/2 + i-1; full by columns n(j-1) + i-1. A symmetric matrix
 * given row sizes holds its lower triangle by rows instead, each row's
 * columns set in increasing order.
 */
#ifndef VIS_REDMAT_H
#define VIS_REDMAT_H

#include <stdint.h>

typedef struct vis_RedMat
{
    int ierr;
    int prec;
    int complexmode;
    int imagflag;
    int type;
    int ndofs;
    int cstore;
    int64_t nvals;
    int64_t* rowoff; /* row sizes (1..n) before the layout, offsets (0..n) after */
    int* cols;
    int* eids;
    int* dofs;
    double* dr;
    double* di;
    float* fr;
    float* fi;
    int lastrow;
    int64_t lastpos;
    int laidout;
    int* rowfill;
} vis_RedMat;

vis_RedMat* vis_RedMatBegin(void);
void vis_RedMatInit(vis_RedMat* p);
void vis_RedMatTerm(vis_RedMat* p);
void vis_RedMatEnd(vis_RedMat* p);
int vis_RedMatError(vis_RedMat* p);
void vis_RedMatPre(vis_RedMat* p, int prec);
void vis_RedMatGetPre(vis_RedMat* p, int* prec);
void vis_RedMatDef(vis_RedMat* p, int ndofs, int type);
void vis_RedMatInq(vis_RedMat* p, int* ndofs, int* type);
void vis_RedMatSetComplexMode(vis_RedMat* p, int mode);
void vis_RedMatGetComplexMode(vis_RedMat* p, int* mode);
void vis_RedMatGetComplexFlag(vis_RedMat* p, int* flag);
void vis_RedMatSetDof(vis_RedMat* p, int dof, int eid, int code);
void vis_RedMatDof(vis_RedMat* p, int dof, int* eid, int* code);
void vis_RedMatSetDataSize(vis_RedMat* p, int i, int size);
void vis_RedMatGetDataSize(vis_RedMat* p, int i, int* size);
void vis_RedMatDataCols(vis_RedMat* p, int i, int* num, int* cols);
void vis_RedMatSetDatadv(vis_RedMat* p, int i, int j, const double* v);
void vis_RedMatSetData(vis_RedMat* p, int i, int j, const float* v);
void vis_RedMatDatadv(vis_RedMat* p, int i, int j, double* v);
void vis_RedMatData(vis_RedMat* p, int i, int j, float* v);
void vis_RedMatNum(vis_RedMat* p, int64_t* num, int* per);
void vis_RedMatSparseFlag(vis_RedMat* p, int* flag);
void vis_RedMatIthdv(vis_RedMat* p, int64_t k, double* v);
void vis_RedMatIth(vis_RedMat* p, int64_t k, float* v);
void vis_RedMatPrint(vis_RedMat* p);

#endif
