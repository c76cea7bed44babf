/* vis_fluentlwt.h - turns the solid elements of a vis_Model into the
 * face-based tables of a Fluent mesh file (cells, numbered nodes, faces,
 * cell zones and face zones) and writes them as text.
 *
 * Init builds the tables, WriteModel writes them (building them first when
 * no build is held), Clear releases them; Write does all three. The zone
 * queries read the tables of the last build; zone numbers count from 1.
 */
#ifndef VIS_FLUENTLWT_H
#define VIS_FLUENTLWT_H

struct vis_Model;
struct vis_FLUENTLwtTables;

typedef struct vis_FLUENTLwt
{
    int ierr;
    struct vis_FLUENTLwtTables* t;
} vis_FLUENTLwt;

vis_FLUENTLwt* vis_FLUENTLwtBegin(void);
void vis_FLUENTLwtInitObj(vis_FLUENTLwt* w);
void vis_FLUENTLwtTermObj(vis_FLUENTLwt* w);
void vis_FLUENTLwtEnd(vis_FLUENTLwt* w);
int vis_FLUENTLwtError(vis_FLUENTLwt* w);
void vis_FLUENTLwtInit(vis_FLUENTLwt* w, struct vis_Model* model);
void vis_FLUENTLwtWriteModel(vis_FLUENTLwt* w, struct vis_Model* model, const char* path);
void vis_FLUENTLwtClear(vis_FLUENTLwt* w);
void vis_FLUENTLwtWrite(vis_FLUENTLwt* w, struct vis_Model* model, const char* path);

void vis_FLUENTLwtGetDimension(vis_FLUENTLwt* w, int* dim);
void vis_FLUENTLwtGetNumbers(vis_FLUENTLwt* w, int* cells, int* faces, int* nodes);
void vis_FLUENTLwtNumCellZones(vis_FLUENTLwt* w, int* n);
void vis_FLUENTLwtCellZoneParam(vis_FLUENTLwt* w, int zone, int* first, int* last, int* type,
                                int* elemtype);
void vis_FLUENTLwtCellZoneType(vis_FLUENTLwt* w, int zone, int* types);
void vis_FLUENTLwtCellZoneElems(vis_FLUENTLwt* w, int zone, int* elems);
void vis_FLUENTLwtCellZoneName(vis_FLUENTLwt* w, int zone, char* name);
void vis_FLUENTLwtCellZoneId(vis_FLUENTLwt* w, int zone, int* id);
void vis_FLUENTLwtNumFaceZones(vis_FLUENTLwt* w, int* n);
void vis_FLUENTLwtFaceZoneParam(vis_FLUENTLwt* w, int zone, int* first, int* last, int* btype,
                                int* facetype);
void vis_FLUENTLwtFaceZoneType(vis_FLUENTLwt* w, int zone, int* counts);
void vis_FLUENTLwtFaceZone(vis_FLUENTLwt* w, int zone, int* nodes, int* c0, int* c1);
void vis_FLUENTLwtFaceZoneName(vis_FLUENTLwt* w, int zone, char* name);
void vis_FLUENTLwtFaceZoneId(vis_FLUENTLwt* w, int zone, int* id);
void vis_FLUENTLwtCoords(vis_FLUENTLwt* w, double* xyz);

#endif
