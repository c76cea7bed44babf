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
 *   complexmode 1 real, 3 imaginary, 5 (real, imaginary) pairs in and out
 *   complex     set by modes 3 and 5, never cleared
 *   iparam3     normals: re-interpolate face normals from the corners
 *   gridfun     the mesh's query table (not owned): node and face counts
 *   total, count  values and records stored
 *   angle       normals: feature angle in degrees
 *   iparam2     normals: keep face normals sharp where shells branch or
 *               meet solids
 *   store       (element, sub-entity) -> record; element records use 1
 *   nval        values per point
 *   blocks      records made many at a time lie in these blocks, a chain
 *               freed with the records
 *   loose       records (or parts) allocated on their own since the last
 *               free of all records: 0 lets that free skip the store
 *
 * A record holds its value count and a real and an imaginary array in the
 * storage precision, each made (zero-filled) on the first store that needs
 * it; a missing array reads as zeros.
 */
#ifndef VIS_ELEMDAT_H
#define VIS_ELEMDAT_H

#define VIS_ELEMDAT 2540

struct vis_GridFun;
struct vsy_VHashTable;
struct vis_Group;
struct vis_IdTran;

typedef struct vis_ElemDat
{
    int ierr;
    int ipre;
    int nument;
    int parenttype;
    int childtype;
    int datatype;
    int complexmode;
    int complex;
    int iparam3;
    struct vis_GridFun* gridfun;
    int total;
    int count;
    float angle;
    int iparam2;
    struct vsy_VHashTable* store;
    int nval;
    void* blocks;
    int loose;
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
/* integer type 2 keeps branch normals sharp, 3 re-interpolates from the
   corners; real type 1 is the feature angle */
void vis_ElemDatSetParami(vis_ElemDat* p, int type, int iparam);
void vis_ElemDatSetParamf(vis_ElemDat* p, int type, float fparam);
void vis_ElemDatSetComplexMode(vis_ElemDat* p, int complexmode);
void vis_ElemDatGetComplexMode(vis_ElemDat* p, int* complexmode);
void vis_ElemDatGetComplex(vis_ElemDat* p, int* complexflag);
/* normals at the nodes of faces, smoothed across edges below the feature
   angle; the mesh needs its node-element kernel */
void vis_ElemDatNormal(vis_ElemDat* p, struct vis_Group* group);
/* oper 1: the keys of all records into idtran */
void vis_ElemDatIdTran(vis_ElemDat* p, int oper, struct vis_IdTran* idtran);
void vis_ElemDatCopy(vis_ElemDat* dst, vis_ElemDat* src);
/* type 14: the records through the universal-file writer, labelled from
   the result properties */
struct vis_RProp;
void vis_ElemDatWrite(vis_ElemDat* p, struct vis_RProp* rprop, int type, const char* pathname);

#endif
