/* vis_rprop.h - description of one result dataset: where it lives, what
 * quantity it is, which dataset it is, and the descriptive values that the
 * dataset carries as attributes.
 *
 * Layout of vis_RProp:
 *   ierr      SYS_ERROR code of the last failure
 *   enttype, subtype   parent and child entity type
 *   changed   1 when a name field was set since the name was stored
 *   type      row of the dataset-name prefix table, -1 none
 *   mode, analysis, solution   category, analysis and solution codes
 *   hist, cplx   history flag and imaginary-part code
 *   nqua, iqua   up to 4 qualifier codes
 *   cqua      other qualifiers, comma separated
 *   id1..id3  the numbers after colons at the end of the name
 *   dsname, dsindex   dataset name and index, -1 none
 *   ntyps     number of value types (35)
 *   slots     per value type: set flag and owned values (made on first set)
 *   name      owned text of up to 80 characters, NULL until set
 */
#ifndef VIS_RPROP_H
#define VIS_RPROP_H

#define VIS_RPROP_NUMTYPES 35
#define VIS_RPROP_MAXQUAL 4
#define VIS_RPROP_TEXT 256
#define VIS_RPROP_STRING 81

/* value types */
#define RPROP_LOADFACTOR 0
#define RPROP_FREQUENCY 1
#define RPROP_EIGENVALUE 2
#define RPROP_TIME 3
#define RPROP_TIMESTEP 4
#define RPROP_AMPLITUDE 5
#define RPROP_PHASE 6
#define RPROP_GENERALIZEDMASS 7
#define RPROP_LOADCASE 8
#define RPROP_CONTENTS 9
#define RPROP_DATATYPE 10
#define RPROP_COMPLEX 11
#define RPROP_TITLE 12
#define RPROP_LINK_ROTANG 20
#define RPROP_STRAINTYPE 25
#define RPROP_CATEGORY 27

typedef struct vis_RPropSlot
{
    int set;
    void* values;
} vis_RPropSlot;

typedef struct vis_RProp
{
    int ierr;
    int enttype;
    int subtype;
    int changed;
    int type;
    int mode;
    int analysis;
    int solution;
    int hist;
    int cplx;
    int nqua;
    int iqua[VIS_RPROP_MAXQUAL];
    char cqua[VIS_RPROP_TEXT];
    int id1, id2, id3;
    char dsname[VIS_RPROP_TEXT];
    int dsindex;
    int ntyps;
    vis_RPropSlot* slots;
    char* name;
} vis_RProp;

vis_RProp* vis_RPropBegin(void);
void vis_RPropInit(vis_RProp* p);
void vis_RPropTerm(vis_RProp* p);
void vis_RPropEnd(vis_RProp* p);
int vis_RPropError(vis_RProp* p);
void vis_RPropDef(vis_RProp* p, int parenttype, int childtype);
void vis_RPropInq(vis_RProp* p, int* parenttype, int* childtype);
void vis_RPropCopy(vis_RProp* dst, vis_RProp* src);
void vis_RPropPrint(vis_RProp* p);

void vis_RPropSetType(vis_RProp* p, int type);
void vis_RPropGetType(vis_RProp* p, int* type);
void vis_RPropSetIds(vis_RProp* p, int id1, int id2, int id3);
void vis_RPropGetIds(vis_RProp* p, int* id1, int* id2, int* id3);
void vis_RPropSetHist(vis_RProp* p, int hist);
void vis_RPropGetHist(vis_RProp* p, int* hist);
void vis_RPropSetCplx(vis_RProp* p, int cplx);
void vis_RPropGetCplx(vis_RProp* p, int* cplx);
/* iqua holds up to 4 codes; cqua NULL keeps the stored text */
void vis_RPropSetQual(vis_RProp* p, int nqua, const int* iqua, const char* cqua);
/* cqua needs 256 bytes */
void vis_RPropGetQual(vis_RProp* p, int* nqua, int* iqua, char* cqua);
void vis_RPropSetMode(vis_RProp* p, int mode);
void vis_RPropGetMode(vis_RProp* p, int* mode);
void vis_RPropSetAnalysis(vis_RProp* p, int analysis);
void vis_RPropGetAnalysis(vis_RProp* p, int* analysis);
void vis_RPropSetSolution(vis_RProp* p, int solution);
void vis_RPropGetSolution(vis_RProp* p, int* solution);
void vis_RPropSetDatasetIndex(vis_RProp* p, int index);
void vis_RPropGetDatasetIndex(vis_RProp* p, int* index);
void vis_RPropSetDatasetName(vis_RProp* p, const char* name);
/* name needs 256 bytes */
void vis_RPropGetDatasetName(vis_RProp* p, char* name);
void vis_RPropSetName(vis_RProp* p, const char* name);
/* name needs 81 bytes */
void vis_RPropGetName(vis_RProp* p, char* name);

void vis_RPropSetValuei(vis_RProp* p, int type, int value);
void vis_RPropSetValueiv(vis_RProp* p, int type, const int* values);
void vis_RPropSetValuef(vis_RProp* p, int type, float value);
void vis_RPropSetValuefv(vis_RProp* p, int type, const float* values);
void vis_RPropSetValued(vis_RProp* p, int type, double value);
void vis_RPropSetValuedv(vis_RProp* p, int type, const double* values);
void vis_RPropSetValuec(vis_RProp* p, int type, const char* text);
void vis_RPropUnsetValue(vis_RProp* p, int type);
void vis_RPropValueFlag(vis_RProp* p, int type, int* flag);
void vis_RPropValueParams(vis_RProp* p, int type, int* num, int* datatype);
void vis_RPropValueName(vis_RProp* p, int type, char* name);
void vis_RPropValueTypes(vis_RProp* p, int* num, int* types);
void vis_RPropValueInteger(vis_RProp* p, int type, int* values);
void vis_RPropValueFloat(vis_RProp* p, int type, float* values);
void vis_RPropValueDouble(vis_RProp* p, int type, double* values);
/* text needs 81 bytes */
void vis_RPropValueString(vis_RProp* p, int type, char* text);

#endif
