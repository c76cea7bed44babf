/* vis_modelwriters.h - the kit's model writers as reached from
 * vis_ModelWrite and vis_ConnectWrite.
 *
 * Until the writers themselves are built each one is a stand-in: Begin
 * makes the object, WriteModel records the model and path it was given and
 * leaves the error code that vis_ModelWriterStandInSetError selected (0 by
 * default), writing nothing.
 */
#ifndef VIS_MODELWRITERS_H
#define VIS_MODELWRITERS_H

struct vis_Model;

typedef struct vis_ModelWriter
{
    int ierr;
    int libtype;
    struct vis_Model* model;
    char path[1024];
} vis_ModelWriter;

typedef vis_ModelWriter vis_ABAFwt;
typedef vis_ModelWriter vis_SDRCLwt;
typedef vis_ModelWriter vis_NASFwt;
typedef vis_ModelWriter vis_PatLwt;
typedef vis_ModelWriter vis_FLUENTLwt;
typedef vis_ModelWriter vis_ANSFwt;
typedef vis_ModelWriter vis_D3DFwt;
typedef vis_ModelWriter vis_STLFwt;
typedef vis_ModelWriter vis_OBJFwt;

#define VIS_MODELWRITER_DECL(N)                                                                                    \
    vis_##N* vis_##N##Begin(void);                                                                                 \
    void vis_##N##End(vis_##N* w);                                                                                 \
    int vis_##N##Error(vis_##N* w);                                                                                \
    void vis_##N##WriteModel(vis_##N* w, struct vis_Model* model, const char* path);

VIS_MODELWRITER_DECL(ABAFwt)
VIS_MODELWRITER_DECL(SDRCLwt)
VIS_MODELWRITER_DECL(NASFwt)
VIS_MODELWRITER_DECL(PatLwt)
VIS_MODELWRITER_DECL(FLUENTLwt)
VIS_MODELWRITER_DECL(ANSFwt)
VIS_MODELWRITER_DECL(D3DFwt)
VIS_MODELWRITER_DECL(STLFwt)
VIS_MODELWRITER_DECL(OBJFwt)

#undef VIS_MODELWRITER_DECL

/* stand-in control: the code the next WriteModel leaves, and whether the
   next Begin fails */
void vis_ModelWriterStandInSetError(int code);
void vis_ModelWriterStandInSetBeginFails(int flag);
/* what the last WriteModel of any writer was given; path holds 1024 */
void vis_ModelWriterStandInLast(int* libtype, struct vis_Model** model, char* path);

#endif
