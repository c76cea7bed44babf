#include "vdm_plexkinds.h"

#include "vdm_cgnsvlib.h"
#include "vdm_fluentlib.h"
#include "vdm_memlib.h"
#include "vdm_naslib.h"
#include "vdm_natlib.h"
#include "vdm_patlib.h"
#include "vdm_permaslib.h"
#include "vdm_plot3dlib.h"
#include "vdm_sdrclib.h"
#include "vdm_stublibs.h"
#include "vdm_tecplotlib.h"

namespace vdm_plexreaders
{
template <class R, R* (*Begin)(void)> void* begin()
{
    return Begin();
}
template <class R, void (*DataFun)(R*, struct vdm_DataFun*)>
void datafun(void* r, struct vdm_DataFun* df)
{
    DataFun((R*)r, df);
}
template <class R, void (*End)(R*)> void end(void* r)
{
    End((R*)r);
}

void memLibStreamLength(void* r, int64_t nbytes)
{
    vdm_MemLibSetStreamLength((vdm_MemLib*)r, nbytes);
}

/* an appended data file reads against the tables of its case */
void fluentPrimary(void* r, void* primary)
{
    vdm_FLUENTLibSetPrimary((vdm_FLUENTLib*)r, (vdm_FLUENTLib*)primary);
}

/* under the one-open-file rule a Fluent file is open only while read */
void fluentCloseFile(void* r)
{
    vdm_FLUENTLibCloseFile((vdm_FLUENTLib*)r);
}
void fluentOpenFile(void* r)
{
    vdm_FLUENTLibReopenFile((vdm_FLUENTLib*)r);
}
/* an appended universal file mirrors the values of the elements its
   primary found inverted */
void sdrcPrimary(void* r, void* primary)
{
    vdm_SDRCLibSetPrimary((vdm_SDRCLib*)r, (vdm_SDRCLib*)primary);
}

/* an appended PERMAS file reads its results onto its primary's model */
void permasPrimary(void* r, void* primary)
{
    vdm_PERMASLibSetPrimary((vdm_PERMASLib*)r, (vdm_PERMASLib*)primary);
}

/* a solution appended to a planar grid is planar too */
void plot3dPrimary(void* r, void* primary)
{
    vdm_PLOT3DLibSetPrimary((vdm_PLOT3DLib*)r, (const vdm_PLOT3DLib*)primary);
}

#define VDM_PLEX_KIND(type, R, prefix)                                                            \
    {                                                                                             \
        type, begin<R, prefix##Begin>, datafun<R, prefix##DataFun>, end<R, prefix##End>, NULL,    \
            NULL, NULL, NULL                                                                      \
    }

const vdm_PlexReaderKind kinds[] = {
    /* a memory library's stream length is the owner's */
    {VDM_MEMLIB_TYPE, begin<vdm_MemLib, vdm_MemLibBegin>,
     datafun<vdm_MemLib, vdm_MemLibDataFun>, end<vdm_MemLib, vdm_MemLibEnd>, memLibStreamLength,
     NULL, NULL, NULL},
    /* appended native files are read only: the default status */
    VDM_PLEX_KIND(VDM_NATIVE, vdm_NatLib, vdm_NatLib),
    /* a solution file reads onto the mesh of the file it is appended to */
    {VDM_PLOT3D_SOLUTION, begin<vdm_PLOT3DLib, vdm_PLOT3DLibBegin>,
     datafun<vdm_PLOT3DLib, vdm_PLOT3DLibDataFun>, end<vdm_PLOT3DLib, vdm_PLOT3DLibEnd>, NULL,
     plot3dPrimary, NULL, NULL},
    VDM_PLEX_KIND(VDM_TECPLOT_LIBTYPE, vdm_TecplotLib, vdm_TecplotLib),
    /* a Fluent data file reads onto its case */
    {VDM_FLUENT_LIBTYPE, begin<vdm_FLUENTLib, vdm_FLUENTLibBegin>,
     datafun<vdm_FLUENTLib, vdm_FLUENTLibDataFun>, end<vdm_FLUENTLib, vdm_FLUENTLibEnd>, NULL,
     fluentPrimary, fluentCloseFile, fluentOpenFile},
    /* a PATRAN result file reads onto the neutral file's mesh */
    VDM_PLEX_KIND(VDM_PATLIB_RESULT, vdm_PatLib, vdm_PatLib),
    /* OUTPUT2 result files; the same reader answers for its databases */
    VDM_PLEX_KIND(VDM_NASTRAN_OUTPUT2, vdm_NASLib, vdm_NASLib),
    VDM_PLEX_KIND(VDM_NASTRAN_XDB, vdm_NASLib, vdm_NASLib),
    /* universal files append their results onto the first file's mesh and
       take its inverted-element flags */
    {VDM_SDRCLIB_TYPE, begin<vdm_SDRCLib, vdm_SDRCLibBegin>,
     datafun<vdm_SDRCLib, vdm_SDRCLibDataFun>, end<vdm_SDRCLib, vdm_SDRCLibEnd>, NULL,
     sdrcPrimary, NULL, NULL},
    /* CGNS files: solutions read onto the mesh they are appended to */
    VDM_PLEX_KIND(VDM_CGNS_LIBTYPE, vdm_CGNSVLib, vdm_CGNSVLib),
    /* STAR-CCM files: the reader without its library, which says so at Open */
    VDM_PLEX_KIND(29, vdm_STARCCMLib, vdm_STARCCMLib),
    /* PERMAS files read their DATA blocks onto the first file's model */
    {VDM_PERMASLIB_TYPE, begin<vdm_PERMASLib, vdm_PERMASLibBegin>,
     datafun<vdm_PERMASLib, vdm_PERMASLibDataFun>, end<vdm_PERMASLib, vdm_PERMASLibEnd>, NULL,
     permasPrimary, NULL, NULL},
};
#undef VDM_PLEX_KIND
} // namespace vdm_plexreaders

const vdm_PlexReaderKind* vdm_PlexFindReaderKind(int type)
{
    for (const vdm_PlexReaderKind& k : vdm_plexreaders::kinds)
        if (k.type == type)
            return &k;
    return NULL;
}
