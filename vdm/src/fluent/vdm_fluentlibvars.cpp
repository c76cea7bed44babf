/* vdm_fluentlibvars.cpp - the solver variables the Fluent reader names,
 * and the texts the data-file writer puts in its section comments. */
#include "vdm_fluentlib.h"

#include <stddef.h>

// Keeps one read-only table that links solver variable numbers to result name prefixes, and gives
// three ways into it: the row count, a row by position and a row by variable number.
// vdm_FLUENTLibWriteState walks the rows by position, takes the first whose prefix matches, and
// for a form 3 variable goes on to the rows right after it. So the row order carries meaning:
// SV_U, SV_V and SV_W must stay together, in that order and ahead of the other V rows, or a
// velocity would be written under wrong numbers. Callers get pointers into the table, so there is
// nothing to free.
static const vdm_FLUENTLibVar vdm_fluentlibvarsTable[] = {
    {1, "SV_P", "PRES", NULL, NULL, 1, 1, 1},
    {2, "SV_P?", "P", NULL, NULL, 3, 1, 2},
    {3, "SV_T", "TEMP", NULL, NULL, 1, 1, 1},
    {4, "SV_H", "H", NULL, NULL, 1, 1, 1},
    {5, "SV_K", "TURB_KE", NULL, NULL, 1, 1, 1},
    {6, "SV_D", "TURB_ED", NULL, NULL, 1, 1, 1},
    {15, "SV_BF_V", "BODY_FORCE", NULL, NULL, 3, 1, 2},
    {18, "SV_FLUX", "MASS_FLUX", NULL, NULL, 1, 1, 1},
    {19, "SV_WALL_SHEAR", "WALL_SHEAR", NULL, NULL, 3, 1, 2},
    {20, "SV_HEAT_FLUX", "HEAT_FLUX", NULL, NULL, 1, 1, 1},
    {21, "SV_RAD_HEAT_FLUX", "HEAT_FLUX", "RADIATIVE", NULL, 1, 1, 1},
    {35, "SV_WALL_YPLUS", "YPLUS", NULL, NULL, 1, 1, 1},
    {36, "SV_WALL_YPLUS_UTAU", "UTAU", NULL, NULL, 1, 1, 1},
    {38, "SV_WALL_T_INNER", "TEMP", NULL, "Wall_Inner", 1, 1, 1},
    {47, "SV_FLUX_M1", "MASS_FLUX", NULL, "M1", 1, 1, 1},
    {48, "SV_FLUX_M2", "MASS_FLUX", NULL, "M2", 1, 1, 1},
    {59, "SV_MACH", "MACH", NULL, NULL, 1, 1, 1},
    {67, "SV_GRANULAR_TEMPERATURE", "TEMP", NULL, "Granular", 1, 1, 1},
    {70, "SV_VFLUX", "VOLUME_FLUX", NULL, NULL, 1, 1, 1},
    {80, "SV_VFLUX_M1", "VOLUME_FLUX", NULL, "M1", 1, 1, 1},
    {90, "SV_VFLUX_M2", "VOLUME_FLUX", NULL, "M2", 1, 1, 1},
    {96, "SV_WALL_DIST", "TURB_DIST", NULL, NULL, 1, 1, 1},
    {101, "SV_DENSITY", "DENS", NULL, NULL, 1, 1, 1},
    {102, "SV_MU_LAM", "MU_LAMB", NULL, NULL, 1, 1, 1},
    {103, "SV_MU_T", "MU_TURB", NULL, NULL, 1, 1, 1},
    {104, "SV_CP?", "CP", NULL, NULL, 1, 1, 1},
    {111, "SV_U", "V", NULL, NULL, 3, 1, 3},
    {112, "SV_V", "V", NULL, NULL, 3, 2, 3},
    {113, "SV_W", "V", NULL, NULL, 3, 3, 3},
    {114, "SV_WALL_V", "V", NULL, "Wall", 3, 1, 2},
    {115, "SV_U_M1", "V", NULL, "M1", 3, 1, 3},
    {116, "SV_V_M1", "V", NULL, "M1", 3, 2, 3},
    {117, "SV_W_M1", "V", NULL, "M1", 3, 3, 3},
    {119, "SV_K_M1", "TURB_KE", NULL, "M1", 1, 1, 1},
    {120, "SV_D_M1", "TURB_ED", NULL, "M1", 1, 1, 1},
    {126, "SV_K_M2", "TURB_KE", NULL, "M2", 1, 1, 1},
    {127, "SV_D_M2", "TURB_ED", NULL, "M2", 1, 1, 1},
    {128, "SV_S_REYNOLDSUU?", "S", "REYNOLDS", NULL, 6, 1, 3},
    {129, "SV_S_REYNOLDSVV?", "S", "REYNOLDS", NULL, 6, 2, 3},
    {130, "SV_S_REYNOLDSWW?", "S", "REYNOLDS", NULL, 6, 3, 3},
    {131, "SV_S_REYNOLDSUV?", "S", "REYNOLDS", NULL, 6, 4, 3},
    {132, "SV_S_REYNOLDSVW?", "S", "REYNOLDS", NULL, 6, 5, 3},
    {133, "SV_S_REYNOLDSWU?", "S", "REYNOLDS", NULL, 6, 6, 3},
    {150, "SV_VOF", "VOF", NULL, NULL, 1, 1, 1},
    {160, "SV_VOF_M1", "VOF", NULL, "M1", 1, 1, 1},
    {196, "SV_TVAR", "TEMP", NULL, "Variance", 1, 1, 1},
    {200, "SV_Y", "FRACTION", NULL, "Mass", 0, 1, 1},
    {400, "SV_P_MEAN", "PRES", "MEAN", NULL, 1, 1, 1},
    {401, "SV_P_RMS", "PRES", "RMS", NULL, 1, 1, 1},
    {402, "SV_U_MEAN", "V", "MEAN", NULL, 3, 1, 3},
    {403, "SV_U_RMS", "V", "RMS", NULL, 3, 1, 3},
    {404, "SV_V_MEAN", "V", "MEAN", NULL, 3, 2, 3},
    {405, "SV_V_RMS", "V", "RMS", NULL, 3, 2, 3},
    {406, "SV_W_MEAN", "V", "MEAN", NULL, 3, 3, 3},
    {407, "SV_W_RMS", "V", "RMS", NULL, 3, 3, 3},
    {408, "SV_T_MEAN", "TEMP", "MEAN", NULL, 1, 1, 1},
    {409, "SV_T_RMS", "TEMP", "RMS", NULL, 1, 1, 1},
    {410, "SV_VOF_MEAN", "VOF", "MEAN", NULL, 1, 1, 1},
    {411, "SV_VOF_RMS", "VOF", "RMS", NULL, 1, 1, 1},
    {412, "SV_P_M1", "PRES", NULL, "M1", 1, 1, 1},
    {413, "SV_P_M2", "PRES", NULL, "M2", 1, 1, 1},
    {414, "SV_GRANULAR_TEMPERATURE_MEAN", "TEMP", "MEAN", "Granular", 1, 1, 1},
    {415, "SV_GRANULAR_TEMPERATURE_RMS", "TEMP", "RMS", "Granular", 1, 1, 1},
    {418, "SV_PHASE_DIAMETER_MEAN", "PHASE_DIAMETER", "MEAN", NULL, 1, 1, 1},
    {419, "SV_PHASE_DIAMETER_RMS", "PHASE_DIAMETER", "RMS", NULL, 1, 1, 1},
    {437, "SV_SOUND_MODEL_SRC", "SOUND_MODEL", NULL, NULL, 1, 1, 1},
    {438, "SV_SOUND_MODEL_SRC_MEAN", "SOUND_MODEL", "MEAN", NULL, 1, 1, 1},
    {439, "SV_SOUND_MODEL_SRC_RMS", "SOUND_MODEL", "RMS", NULL, 1, 1, 1},
    {500, "SV_NUT", "VISC_EDDY", NULL, NULL, 1, 1, 1},
    {515, "SV_ENERGY_M1", "ENERGY", NULL, "M1", 1, 1, 1},
    {516, "SV_ENERGY_M2", "ENERGY", NULL, "M2", 1, 1, 1},
    {517, "SV_DENSITY_M1", "DENS", NULL, "M1", 1, 1, 1},
    {518, "SV_DENSITY_M2", "DENS", NULL, "M2", 1, 1, 1},
    {680, "SV_WALL_SHEAR_MEAN", "WALL_SHEAR", "MEAN", NULL, 3, 1, 2},
    {681, "SV_UV_MEAN", "S", "MEAN", "UV,Resolved", 1, 1, 1},
    {682, "SV_UW_MEAN", "S", "MEAN", "UW,Resolved", 1, 1, 1},
    {683, "SV_VW_MEAN", "S", "MEAN", "VW,Resolved", 1, 1, 1},
    {684, "SV_UT_MEAN", "HEAT_FLUX", "MEAN", "UT,Resolved", 1, 1, 1},
    {685, "SV_VT_MEAN", "HEAT_FLUX", "MEAN", "VT,Resolved", 1, 1, 1},
    {686, "SV_WT_MEAN", "HEAT_FLUX", "MEAN", "WT,Resolved", 1, 1, 1},
    {687, "SV_HEAT_FLUX_MEAN", "HEAT_FLUX", "MEAN", "Boundary", 1, 1, 1},
    {1330, "SV_T_M1", "TEMP", NULL, "M1", 1, 1, 1},
    {1331, "SV_T_M2", "TEMP", NULL, "M2", 1, 1, 1},
    {8553, "SV_WALL_VV", "V", NULL, "Wall_Original", 3, 1, 2},
    {9253, "SV_HEAT_FLUX_SENSIBLE", "HEAT_FLUX", NULL, "Sensible", 1, 1, 1},
    {9320, "SV_F_MEAN", "FRACTION", "MEAN", "Mixture", 1, 1, 1},
    {9321, "SV_F_RMS", "FRACTION", "RMS", "Mixture", 1, 1, 1},
    {9322, "SV_C_MEAN", "REACTION_PROGRESS ", "MEAN", NULL, 1, 1, 1},
    {9323, "SV_C_RMS", "REACTION_PROGRESS ", "RMS", NULL, 1, 1, 1},
};

// The count follows from the table's size, so a new row is taken in without a change here. Valid
// positions run from 0 to this count less one.
int vdm_FLUENTLibNumVars(void)
{
    return (int)(sizeof vdm_fluentlibvarsTable / sizeof vdm_fluentlibvarsTable[0]);
}

// Looks a row up by its position. A position outside the table gives NULL, which lets
// vdm_FLUENTLibWriteState step from a matched row to the ones after it and stop when the table
// ends.
const vdm_FLUENTLibVar* vdm_FLUENTLibVarAt(int row)
{
    // Both range tests guard the address, because && binds tighter than the conditional operator.
    // Position 0 gives the SV_P row and -1 gives NULL.
    return row >= 0 && row < vdm_FLUENTLibNumVars() ? &vdm_fluentlibvarsTable[row] : NULL;
}

// Looks a row up by solver variable number, not by position: 101 finds the SV_DENSITY row here,
// while vdm_FLUENTLibVarAt(101) gives NULL because the table has 89 rows.
const vdm_FLUENTLibVar* vdm_FLUENTLibVarFind(int sv)
{
    // A plain scan in table order. The numbers all differ, so at most one row can match. The loop
    // takes each row by reference, so the address returned is that of the table's own row and
    // stays valid after the function ends.
    for (const vdm_FLUENTLibVar& v : vdm_fluentlibvarsTable)
        if (v.sv == sv)
            return &v;
    // A number the table lacks, such as 7, ends here, so a caller has to test the result before it
    // reads a field.
    return NULL;
}
