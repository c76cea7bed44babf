/* vis_elemdat.h - values attached to elements, or to faces or edges of
 * elements, one record per (element, sub-entity), made as values arrive.
 *
 * Layout of vis_ElemDat:
 *   ierr        SYS_ERROR code of the last failure
 *   ipre        2 single, 4 double storage
 *   nument      elements; raised to the largest element id stored
 *   parenttype  2 edge, 3 face or 4 element records
 *   childtype   0 one point per record, 1 one point per node
 *   datatype    kit data type; nval values per point
 *   gridfun     the mesh's query table (not owned): node and face counts
 *   total, count  values and records stored
 *   store       (element, sub-entity) -> record; element records use 1
 *   nval        values per point
 *
 * A record is its value count followed by the values in the storage
 * precision, zero until set; only real values are kept.
 */
#ifndef VIS_ELEMDAT_H
#define VIS_ELEMDAT_H

#define VIS_ELEMDAT 2540

struct vis_GridFun;
struct vsy_VHashTable;

typedef struct vis_ElemDat
{
    int ierr;
    int ipre;
    int nument;
    int parenttype;
    int childtype;
    int datatype;
    struct vis_GridFun* gridfun;
    int total;
    int count;
    struct vsy_VHashTable* store;
    int nval;
} vis_ElemDat;

vis_ElemDat* vis_ElemDatBegin(void);
void vis_ElemDatInit(vis_ElemDat* p);
void vis_ElemDatTerm(vis_ElemDat* p);
void vis_ElemDatEnd(vis_ElemDat* p);
int vis_ElemDatError(vis_ElemDat* p);
void vis_ElemDatClear(vis_ElemDat* p);
void vis_ElemDatPre(vis_ElemDat* p, int ipre);
void vis_ElemDatGetPre(vis_ElemDat* p, int* ipre);
void vis_ElemDatSetObject(vis_ElemDat* p, int objecttype, void* object);
void vis_ElemDatGetObject(vis_ElemDat* p, int objecttype, void** object);
void vis_ElemDatDef(vis_ElemDat* p, int nument, int parenttype, int childtype, int datatype);
void vis_ElemDatInq(vis_ElemDat* p, int* nument, int* parenttype, int* childtype, int* datatype);
void vis_ElemDatSetData(vis_ElemDat* p, int id, int no, const float* values);
void vis_ElemDatSetDatadv(vis_ElemDat* p, int id, int no, const double* values);
void vis_ElemDatData(vis_ElemDat* p, int id, int no, float* values);
void vis_ElemDatDatadv(vis_ElemDat* p, int id, int no, double* values);
void vis_ElemDatDataStat(vis_ElemDat* p, int id, int no, int* flag);
void vis_ElemDatGetNum(vis_ElemDat* p, int* total, int* count);
void vis_ElemDatPrint(vis_ElemDat* p);

#endif
