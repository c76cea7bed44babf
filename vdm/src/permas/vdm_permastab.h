/* vdm_permastab.h - the fixed tables of the PERMAS reader: element type
 * names with the kit shape, node-count parameters, feature, specific type,
 * node-order code and axisymmetric mark; analysis names with the kind of
 * analysis, the physics code and the nonlinear flag. */
#ifndef VDM_PERMASTAB_H
#define VDM_PERMASTAB_H
#define VDM_PERMAS_NUMELEM 225
#define VDM_PERMAS_NUMANALYSIS 47
typedef struct vdm_PERMASElemRow
{
    const char* name;
    int shape, maxi, maxj, maxk, feature, specific, order, axisym;
} vdm_PERMASElemRow;
typedef struct vdm_PERMASAnalysisRow
{
    const char* name;
    int kind, physics, nonlinear;
} vdm_PERMASAnalysisRow;
extern const vdm_PERMASElemRow vdm_PERMASElemTypes[VDM_PERMAS_NUMELEM];
extern const vdm_PERMASAnalysisRow vdm_PERMASAnalyses[VDM_PERMAS_NUMANALYSIS];
#endif
