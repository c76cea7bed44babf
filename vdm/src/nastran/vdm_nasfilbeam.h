/* vdm_nasfilbeam.h - NASTRAN beam section shapes into the kit's section
 * description, and unit-system names into base units. */
#ifndef VDM_NASFILBEAM_H
#define VDM_NASFILBEAM_H

struct vis_Units;
struct vsy_Dictionary;
struct vdm_NASCard;

typedef struct vdm_NASBeamSection
{
    int type;         /* -1 for a shape outside the table */
    double dims[20];
    double nsm;
    double angle;     /* degrees: 0, 90 or 270 */
    int refly, reflz;
    int nvalues;      /* DIM values plus NSM; 0 for an unknown shape */
} vdm_NASBeamSection;

/* dim[1] is DIM1; the NSM sits at position (DIM count + 1 + offset). dim
   holds ndim entries (positions 0 to ndim - 1); positions beyond read 0 */
void vdm_NASFilBeamShape(const double* dim, int ndim, const char* shape, int nsmoffset,
                         vdm_NASBeamSection* out);
/* beam flag: "PBEAM   " else "PBAR    "; dims: 20 of end A, 20 of end B
   (NULL stores the material only) */
void vdm_NASFilStoreBeamSection(struct vsy_Dictionary* dict, int beam, int pid, int mid, int type,
                                const double dims[40], double angle, const double nsm[2],
                                int refly, int reflz);
/* the PBARL (beam 0) or PBEAML (beam 1) card current in the card reader */
void vdm_NASFil_bdBeamSection(struct vdm_NASCard* c, struct vsy_Dictionary* dict, int beam);
/* a unit-system name such as "N-MM" with an optional temperature letter
   after a separator; a name outside the table sets nothing */
void vdm_NASFilSetUnits(const char* name, struct vis_Units* units);

#endif
