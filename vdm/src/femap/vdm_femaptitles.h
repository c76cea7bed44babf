/* vdm_femaptitles.h - output vector titles of FEMAP neutral files: the
 * kit dataset prefix, qualifiers and extra text each title fills, its
 * number of components, the component the vector gives and its section
 * (0, a fiber -1 bottom, -2 top, -3 middle, or a point number). */
#ifndef VDM_FEMAPTITLES_H
#define VDM_FEMAPTITLES_H
#define VDM_FEMAP_NUMTITLES 201
typedef struct vdm_FEMAPTitleRow
{
    const char* title;
    const char* prefix;
    const char* qual[2]; /* "" none */
    const char* extra;
    int ncomp, comp, section;
} vdm_FEMAPTitleRow;
extern const vdm_FEMAPTitleRow vdm_FEMAPTitles[VDM_FEMAP_NUMTITLES];
#endif
