/* vis_units.h - unit system: for length (1), mass (2), time (3),
 * temperature (4), angle (6) and charge (7) a base unit (the file's) and a
 * conversion unit (the user's), with a factor per quantity and the
 * temperature offset (5). A base value v converts as v * factor, and a
 * temperature as (v + offset) * factor.
 *
 * Unit codes: length 1..11, mass 101..109, time 201..204, temperature
 * 301..305, angle 401..404, charge 501..502; each has a name and its size in
 * SI units.
 */
#ifndef VIS_UNITS_H
#define VIS_UNITS_H

#define VIS_UNITS 2640

typedef struct vis_Units
{
    int ierr;
    int baselength, basetime, basemass, basetemp, baseangle, basecharge;
    int convlength, convtime, convmass, convtemp, convangle, convcharge;
    double faclength, facmass, factime, factemp;
    double offtemp;
    double facangle, faccharge;
} vis_Units;

vis_Units* vis_UnitsBegin(void);
void vis_UnitsEnd(vis_Units* p);
void vis_UnitsInit(vis_Units* p);
void vis_UnitsTerm(vis_Units* p);
int vis_UnitsError(vis_Units* p);
void vis_UnitsSetBase(vis_Units* p, int type, int code);
void vis_UnitsSetConv(vis_Units* p, int type, int code);
void vis_UnitsGetBase(vis_Units* p, int type, int* code);
void vis_UnitsGetConv(vis_Units* p, int type, int* code);
/* name holds 16 characters; the empty text for a code outside the quantity */
void vis_UnitsGetName(vis_Units* p, int type, int code, char* name);
void vis_UnitsSetFactor(vis_Units* p, int type, double factor);
void vis_UnitsGetFactor(vis_Units* p, int type, double* factor);
void vis_UnitsGetBaseSIFactor(vis_Units* p, int type, double* factor);
void vis_UnitsGetSIFactor(vis_Units* p, int type, int code, double* factor);
void vis_UnitsCompute(vis_Units* p);
void vis_UnitsCopy(vis_Units* p, vis_Units* src);
void vis_UnitsPrint(vis_Units* p);

#endif
