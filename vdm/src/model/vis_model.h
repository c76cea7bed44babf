/* vis_model.h - the container of one finite-element model: the mesh, its
 * grid functions, units and global property, and tables (by identifier)
 * of coordinate systems, properties, curves, sets, element data, cases,
 * contact pairs and analytic surfaces, with the solution properties in a
 * list. It owns only a grid function table it made over its mesh; the
 * rest is ended by vis_ModelFreeObjects.
 */
#ifndef VIS_MODEL_H
#define VIS_MODEL_H

struct vis_Connect;
struct vis_GridFun;
struct vis_Units;
struct vis_GProp;
struct vsy_HashTable;
struct vsy_List;
struct vis_SProp;

#define VIS_MODEL_NUMTABLE 16

typedef struct vis_Model
{
    int ierr;
    int intparam;
    struct vis_Connect* connect;
    int gfoutside;
    struct vis_GridFun* gridfun;
    struct vis_Units* units;
    struct vis_GProp* gprop;
    struct vsy_HashTable* coordsys;
    struct vsy_HashTable* rcase;
    struct vsy_HashTable* lcase;
    struct vsy_HashTable* icase;
    struct vsy_HashTable* mcase;
    struct vsy_HashTable* mprop;
    struct vsy_HashTable* eprop;
    struct vsy_HashTable* tcurve;
    struct vsy_HashTable* cpair;
    struct vsy_List* sprop;
    struct vsy_HashTable* nodeset;
    struct vsy_HashTable* elemset;
    struct vsy_HashTable* elementityset;
    struct vsy_HashTable* elemdat;
    struct vsy_HashTable* asurf;
    int nummsg;
    char msg[5][256];
    int checkid[11];
    int jacobian;
} vis_Model;

vis_Model* vis_ModelBegin(void);
void vis_ModelInit(vis_Model* p);
void vis_ModelTerm(vis_Model* p);
void vis_ModelEnd(vis_Model* p);
int vis_ModelError(vis_Model* p);
void vis_ModelSetObject(vis_Model* p, int objecttype, void* object);
void vis_ModelGetObject(vis_Model* p, int objecttype, void** object);
void vis_ModelSetHashTable(vis_Model* p, int objecttype, struct vsy_HashTable* table);
void vis_ModelGetHashTable(vis_Model* p, int objecttype, struct vsy_HashTable** table);
void vis_ModelSetList(vis_Model* p, int objecttype, struct vsy_List* list);
void vis_ModelGetList(vis_Model* p, int objecttype, struct vsy_List** list);
void vis_ModelSetParami(vis_Model* p, int type, int value);
/* fields of the last check's record: -1 messages, 1 node, 4 element, or an
   object type code for the identifier that failed */
void vis_ModelGetInteger(vis_Model* p, int type, int* value);
/* text holds 256 characters */
void vis_ModelGetString(vis_Model* p, int type, char* text);
void vis_ModelSetIntParam(vis_Model* p, int value);
void vis_ModelGetIntParam(vis_Model* p, int* value);
void vis_ModelCheck(vis_Model* p, int* flag);
void vis_ModelCheckSProp(vis_Model* p, struct vis_SProp* sprop, int* flag);
void vis_ModelWrite(vis_Model* p, int libtype, const char* path);
void vis_ModelElemThickness(vis_Model* p, int index, double* thick);
void vis_ModelFreeObjects(vis_Model* p);
void vis_ModelPrint(vis_Model* p);

#endif
