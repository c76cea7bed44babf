/* vdm_marctab.cpp - the built-in tables of the MARC post reader. The type
 * lists are kept as the ranges the element library documents them in and
 * expanded once, on first use, into one row per type.
 */
#include "vdm_marctab.h"

#include "vdm_nametab.h"

#include <mutex>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace vdm_marctab_detail
{
/* calls f(type) for every type of a list like "1, 5, 12-17" */
template <class F>
void forRanges(const char* list, F f)
{
    // With "12-17, 25", strtol reads 12 and stops at the dash, the second strtol reads 17, and f
    // gets 12 to 17. The comma is then stepped over, strtol skips the blank itself, and 25 is
    // passed as a range of one.
    const char* s = list;
    while (*s)
    {
        char* end = NULL;
        long lo = strtol(s, &end, 10);
        // No number starts here, as at a comma. Moving on by one character keeps the loop from
        // standing still, because strtol leaves end at s when it converts nothing.
        if (end == s)
        {
            s++;
            continue;
        }
        long hi = lo;
        s = end;
        if (*s == '-')
        {
            // Reading starts behind the dash, as strtol would otherwise take it for a minus sign.
            // If no number follows, hi is 0 and the loop below makes no call for a positive lo.
            hi = strtol(s + 1, &end, 10);
            s = end;
        }
        // The test keeps the callbacks inside the types array, which they index without a check of
        // their own. A number outside 1 to VDM_MARC_MAXTYPE is dropped without a message.
        for (long t = lo; t <= hi; t++)
            if (t >= 1 && t <= VDM_MARC_MAXTYPE)
                f((int)t);
    }
}

// One topology shared by all the types in its list; build() copies the four numbers into the row
// of each of them.
struct ShapeRow
{
    int shape, maxi, maxj, maxk;
    const char* types;
};

// Rows are applied from top to bottom, so a type entered in two rows would keep the later one.
// Type 7 gets shape 7 with orders 2, 0, 0, while type 107 gets shape 7 with 2, 2, 3.
const ShapeRow shapes[] = {
    {-1, 0, 0, 0, "99-100, 141, 158-159, 205-217, 237-239, 242"},
    {0, 0, 0, 0, "243"},
    {1, 2, 0, 0,
     "1, 5, 9, 12-17, 25, 31, 36, 51-52, 78-79, 88, 97-98, 165-167, 171-172, 183, 193-194"},
    {1, 3, 0, 0, "45, 64-65, 76-77, 87, 89-90, 168-170"},
    {2, 0, 0, 0, "226-227"},
    {2, 2, 0, 0, "2, 6, 8, 37-38, 50, 138, 155-156, 173, 195"},
    {2, 3, 0, 0, "49, 124-126, 128-129, 131-132, 196, 199, 229-230"},
    {3, 0, 0, 0, "4, 232"},
    {3, 2, 0, 0,
     "3, 10-11, 18-20, 39-40, 58-60, 68, 75, 80-83, 85, 95, 111-112, 114-116, 118-119, "
     "121-122, 139-140, 143-145, 147, 151-152, 160-162, 174, 177-178, 186, 189, 197, 218, 222"},
    {3, 2, 3, 0, "91-92, 101-102"},
    {3, 3, 0, 0,
     "22, 24, 26-30, 32-34, 41-42, 46-48, 53-56, 62-63, 66-67, 69-70, 72-74, 86, 96, 142, 148, "
     "153-154, 179-180, 187, 190, 198, 219, 223, 233"},
    {3, 3, 3, 0, "93-94, 103-104"},
    {4, 0, 0, 0, "228"},
    {4, 2, 0, 0, "134-135, 157, 164, 181"},
    {4, 3, 0, 0, "127, 130, 133, 182, 184, 231, 241"},
    {6, 0, 0, 0, "235"},
    {6, 2, 0, 0, "136-137, 191, 202, 224"},
    {6, 3, 0, 0, "192, 200-201, 203, 225, 236"},
    {7, 2, 0, 0, "7, 43, 84, 109, 113, 117, 120, 123, 146, 149, 163, 175, 185, 188, 220"},
    {7, 2, 2, 3, "105, 107, 110"},
    {7, 3, 0, 0, "21, 23, 35, 44, 57, 61, 71, 150, 176, 204, 221, 234, 240"},
    {7, 3, 3, 3, "106, 108"},
};

// One number for a list of types. The five tables of this kind each fill a different field of
// vdm_MarcElemType, so a type can appear once in each of them.
struct ValueRow
{
    int value;
    const char* types;
};

// Goes to cls. The row for 0 repeats what an unlisted type has anyway, since the types array
// starts out as zeros.
const ValueRow classes[] = {
    {0, "99-100, 141, 158-159, 205-217, 237-243"},
    {1, "2-3, 6-7, 10-11, 19-21, 23, 26-29, 32-44, 46-48, 53-63, 65-67, 69-71, 73-74, 80-84, "
        "95-96, 109, 111-137, 142-146, 149-157, 160-164, 175-184, 200-204, 226-236"},
    {2, "1, 4, 8, 15, 22, 24, 49-50, 72, 75, 85-90, 138-140, 185"},
    {3, "18, 30, 68, 147-148, 165-170, 199"},
    {4, "5, 13-14, 16-17, 25, 31, 45, 51-52, 76-79, 98"},
    {5, "9, 64"},
    {6, "91-94, 101-108, 110"},
    {7, "12, 97"},
    {9, "193-194"},
    {14, "171-174, 186-192, 195-198, 218-225"},
};

// Goes to planar; a type in none of the lists keeps 0. Neighbouring numbers can differ: 102 has 3
// and 103 has 1.
const ValueRow planars[] = {
    {1, "6, 11, 19, 27, 29, 32, 34, 37, 39, 41, 47, 54, 56, 58, 60, 69, 80-81, 87-88, 91, 93, "
        "101, 103-104, 111, 115, 118, 121, 125, 128, 131, 143, 151, 153, 155, 161, 165, 168, 171, "
        "177, 179"},
    {2, "3, 26, 46, 53, 114, 124, 160"},
    {3, "1-2, 10, 15, 20, 28, 33, 38, 40, 42, 48, 55, 59, 66-67, 70, 73, 82-83, 89, 92, 94-96, "
        "102, 112, 116, 119, 122, 126, 129, 132, 142, 144-145, 152, 154, 156, 162, 166-167, "
        "169-170, 172, 178, 180, 189-190, 222-223, 227, 230"},
    {4, "62-63, 74, 90"},
};

// Goes to variant, with 0 for the types not listed. The value can be negative, so it can't be used
// as an array index unchecked.
const ValueRow variants[] = {
    {1, "105, 107, 110, 154, 168-170"},
    {2, "93-94, 103-104, 106, 108"},
    {3, "91-92, 101-102"},
    {-1, "97"},
};

// Goes to neip. Here an unlisted type keeps 1, not 0, because build() presets it: type 7 gets 8
// points, type 9 stays at 1.
const ValueRow points[] = {
    {2, "31, 45-48, 76-79, 89-90, 142-145, 152-154, 165-170, 177-180"},
    {3, "5, 13-17, 25, 52, 64-65, 87-88, 124-126, 128-129, 131-132, 138, 155-156"},
    {4, "3, 10-11, 18-20, 22-23, 39-40, 53-56, 58-60, 68-70, 72-75, 80-83, 85, 95, 111-112, 127, "
        "130, 133, 139, 146-148, 157, 160-162, 182, 184, 197"},
    {6, "91-92, 101-102, 136-137, 202, 235"},
    {7, "8, 196, 199"},
    {8, "7, 43, 57, 61, 71, 84, 109, 113, 149-150, 163, 175-176"},
    {9, "4, 26-30, 32-34, 41-42, 62-63, 66-67, 86, 93-94, 96, 103-104, 198"},
    {12, "105, 107, 110"},
    {21, "200-201, 203"},
    {27, "21, 35, 44, 106, 108, 204, 234, 240"},
    {28, "24"},
};

// Goes to assoc4. The values listed are negative and the rest of the types keep 0, so a presence
// test has to compare with 0 and not look for a positive number.
const ValueRow assoc4s[] = {
    {-24, "4, 8, 22, 24, 49, 75"},
    {-1, "9"},
};

// Indexed directly by type number, hence the extra element; slot 0 is never filled. Static storage
// starts as zeros, and the fields that no list sets depend on that.
vdm_MarcElemType types[VDM_MARC_MAXTYPE + 1];

/* post codes lo..hi of one quantity; components run in code order unless
   order gives them */
struct CodeRange
{
    // Both ends belong to the range. lo also becomes the group number of every code in it.
    int lo, hi;
    // A dotted name that quantity() splits into a prefix and its qualifiers.
    const char* quantity;
    const char* extra;
    // A stored of 0 stands for the same number as ncomp, so it is given only where the two differ.
    int ncomp, part, stored;
    // If set, it must hold hi - lo + 1 entries, because build() indexes it with the distance of
    // the code from lo.
    const int* order;
};

// Codes 264 to 269 fill components 1, 2, 3, 5, 6 and 4. The SFM row has eight components, so 7 and
// 8 are not reached through these codes.
const int sfmOrder[6] = {1, 2, 3, 5, 6, 4};

// Must stay in ascending order without overlaps: the rows are expanded in this order and
// vdm_MarcPostCodeRow does a binary search over the result. Gaps are allowed, so code 40 simply
// has no row. The same quantity may occur in several ranges, as S does in 11-16 and 311-316, so a
// quantity does not lead back to one code.
const CodeRange codeRanges[] = {
    {1, 6, "E", "", 6, 0, 0, 0},
    {7, 7, "E.EQUIV.PLAST", "RIGID", 1, 0, 0, 0},
    {8, 8, "E.EQUIV.CREEP", "", 1, 0, 0, 0},
    {9, 9, "TEMP.TOT", "", 1, 0, 0, 0},
    {10, 10, "TEMP.INC", "", 1, 0, 0, 0},
    {11, 16, "S", "", 6, 0, 0, 0},
    {17, 17, "S.VONMISES", "", 1, 0, 0, 0},
    {18, 18, "S.MEAN.NORMAL", "", 1, 0, 0, 0},
    {19, 19, "USER", "", 1, 0, 0, 0},
    {20, 20, "THICKNESS", "", 1, 0, 0, 0},
    {21, 26, "E.PLAST", "", 6, 0, 0, 0},
    {27, 27, "E.EQUIV.PLAST", "", 1, 0, 0, 0},
    {28, 28, "E_RATE.PLAST", "", 1, 0, 0, 0},
    {29, 29, "UNKNOWN", "SecndStateVar", 1, 0, 0, 0},
    {30, 30, "UNKNOWN", "FormLimPar", 1, 0, 0, 0},
    {31, 36, "E.CREEP", "", 6, 0, 0, 0},
    {37, 37, "E", "", 1, 0, 0, 0},
    {38, 38, "E.SWELLING", "", 1, 0, 0, 0},
    {39, 39, "UNKNOWN", "ThirdStateVar", 1, 0, 0, 0},
    {41, 46, "S.CAUCHY", "", 6, 0, 0, 0},
    {47, 47, "S.EQUIV.CAUCHY", "", 1, 0, 0, 0},
    {48, 48, "SE_DENSITY", "", 1, 0, 0, 0},
    {49, 49, "E", "Thickness", 1, 0, 0, 0},
    {51, 56, "S.HARMONIC", "", 6, 1, 0, 0},
    {57, 57, "S.EQUIV.HARMONIC", "", 1, 1, 0, 0},
    {58, 58, "SE_DENSITY.ELAST", "", 1, 0, 0, 0},
    {59, 59, "S.EQUIV.YIELD", "", 1, 0, 0, 0},
    {60, 60, "S.EQUIV.YIELD", "CurTemp", 1, 0, 0, 0},
    {61, 66, "S.HARMONIC", "", 6, 3, 0, 0},
    {67, 67, "S.EQUIV.HARMONIC", "", 1, 3, 0, 0},
    {68, 68, "SE_DENSITY.PLAST", "", 1, 0, 0, 0},
    {69, 69, "VOLUME", "", 1, 0, 0, 0},
    {71, 76, "E.THERMAL", "", 6, 0, 0, 0},
    {78, 78, "VOLUME", "Original", 1, 0, 0, 0},
    {79, 79, "UNKNOWN", "GrainSize", 1, 0, 0, 0},
    {81, 86, "E.CRACKING", "", 6, 0, 0, 0},
    {87, 87, "VOLT", "", 1, 0, 0, 0},
    {88, 88, "J", "", 1, 0, 0, 0},
    {89, 89, "HEAT", "", 1, 0, 0, 0},
    {91, 91, "FAIL_INDEX", "1", 1, 0, 0, 0},
    {92, 92, "FAIL_INDEX", "2", 1, 0, 0, 0},
    {93, 93, "FAIL_INDEX", "3", 1, 0, 0, 0},
    {94, 94, "FAIL_INDEX", "4", 1, 0, 0, 0},
    {95, 95, "FAIL_INDEX", "5", 1, 0, 0, 0},
    {96, 96, "FAIL_INDEX", "6", 1, 0, 0, 0},
    {97, 97, "FAIL_INDEX", "7", 1, 0, 0, 0},
    {98, 98, "FAIL_INDEX", "8", 1, 0, 0, 0},
    {99, 99, "FAIL_INDEX", "9", 1, 0, 0, 0},
    {100, 100, "FAIL_INDEX", "10", 1, 0, 0, 0},
    {101, 101, "FAIL_INDEX", "11", 1, 0, 0, 0},
    {102, 102, "FAIL_INDEX", "12", 1, 0, 0, 0},
    {103, 103, "FAIL_INDEX", "13", 1, 0, 0, 0},
    {108, 108, "S.INTERLAMINAR", "1", 1, 0, 0, 0},
    {109, 109, "S.INTERLAMINAR", "2", 1, 0, 0, 0},
    {111, 116, "S", "PrefSys", 6, 0, 0, 0},
    {121, 126, "E.ELAST", "", 6, 0, 0, 0},
    {127, 127, "E.EQUIV.ELAST", "", 1, 0, 0, 0},
    {128, 128, "E.MAXIMUM", "Eng", 1, 0, 0, 0},
    {129, 129, "E.MINIMUM", "Eng", 1, 0, 0, 0},
    {130, 130, "VOLT", "", 1, 0, 0, 0},
    {131, 133, "ELEC_FIELD", "", 3, 1, 0, 0},
    {134, 136, "ELEC_FLUX", "Displacement", 3, 1, 0, 0},
    {137, 139, "FORCE.LORENTZ", "", 3, 1, 0, 0},
    {140, 140, "MAG_POT", "", 1, 0, 0, 0},
    {141, 143, "MAG_FIELD", "Induction", 3, 1, 0, 0},
    {144, 146, "MAG_FLUX", "Intensity", 3, 1, 0, 0},
    {147, 149, "J_DENSITY", "", 3, 1, 0, 0},
    {151, 153, "ELEC_FIELD", "", 3, 3, 0, 0},
    {154, 156, "ELEC_FLUX", "Displacement", 3, 3, 0, 0},
    {157, 159, "FORCE.LORENTZ", "", 3, 3, 0, 0},
    {161, 163, "MAG_FIELD", "Induction", 3, 3, 0, 0},
    {164, 166, "MAG_FLUX", "Intensity", 3, 3, 0, 0},
    {167, 169, "J_DENSITY", "", 3, 3, 0, 0},
    {171, 171, "POROSITY", "", 1, 0, 0, 0},
    {172, 172, "VOID_RATIO", "", 1, 0, 0, 0},
    {173, 173, "PRES.PORE", "", 1, 0, 0, 0},
    {174, 174, "PRES", "Preconsolidation", 1, 0, 0, 0},
    {175, 175, "E_RATE.EQUIV", "Viscoplastic", 1, 0, 0, 0},
    {176, 176, "DENS.REL", "", 1, 0, 0, 0},
    {177, 177, "VOLUME", "Fraction,Damage", 1, 0, 0, 0},
    {180, 180, "TEMP.TOT", "", 1, 0, 0, 0},
    {181, 183, "TEMP_GRAD", "", 3, 0, 0, 0},
    {184, 186, "HEAT_FLUX", "", 3, 0, 0, 0},
    {190, 190, "PRES", "", 1, 0, 0, 0},
    {191, 193, "PRES_GRAD", "", 3, 0, 0, 0},
    {194, 196, "MASS_FLUX", "", 3, 0, 0, 0},
    {241, 241, "PRES.GASKET", "", 1, 0, 0, 0},
    {242, 242, "CLOSURE.GASKET", "", 1, 0, 0, 0},
    {243, 243, "CLOSURE.PLAST.GASKET", "", 1, 0, 0, 0},
    {251, 251, "S.INTERLAMINAR.NORMAL", "1", 1, 0, 0, 0},
    {252, 252, "S.INTERLAMINAR.NORMAL", "2", 1, 0, 0, 0},
    {253, 253, "S.INTERLAMINAR.NORMAL", "3", 1, 0, 0, 0},
    {254, 254, "S.INTERLAMINAR.SHEAR", "1", 1, 0, 0, 0},
    {255, 255, "S.INTERLAMINAR.SHEAR", "2", 1, 0, 0, 0},
    {256, 256, "S.INTERLAMINAR.SHEAR", "3", 1, 0, 0, 0},
    {261, 263, "UNKNOWN", "BeamAxis", 3, 0, 0, 0},
    {264, 269, "SFM", "", 8, 0, 0, sfmOrder},
    {270, 270, "UNKNOWN", "Bimoment", 1, 0, 0, 0},
    {271, 271, "DENS", "Pyrol,Solid", 1, 0, 0, 0},
    {272, 272, "DENS", "Pyrol,Gas", 1, 0, 0, 0},
    {273, 273, "DENS.FLUID", "", 1, 0, 0, 0},
    {301, 306, "E.TOT", "", 6, 0, 0, 0},
    {311, 316, "S", "", 6, 0, 0, 0},
    {321, 326, "E.PLAST", "", 6, 0, 0, 0},
    {331, 336, "E.CREEP", "", 6, 0, 0, 0},
    {341, 346, "S.CAUCHY", "", 6, 0, 0, 0},
    {351, 356, "S.HARMONIC", "", 6, 1, 0, 0},
    {361, 366, "S.HARMONIC", "", 6, 3, 0, 0},
    {371, 376, "E.THERMAL", "", 6, 0, 0, 0},
    {381, 386, "E.CRACKING", "", 6, 0, 0, 0},
    {391, 396, "S", "PrefDir", 6, 0, 0, 0},
    {401, 406, "E.ELAST", "", 6, 0, 0, 0},
    {411, 416, "S", "GlobalSys", 6, 0, 0, 0},
    {421, 426, "E.ELAST", "GlobalSys", 6, 0, 0, 0},
    {431, 436, "E.PLAST", "GlobalSys", 6, 0, 0, 0},
    {441, 446, "E.CREEP", "GlobalSys", 6, 0, 0, 0},
    {451, 456, "E_RATE", "", 6, 0, 0, 0},
    {461, 466, "E.ELAST", "PrefDir", 6, 0, 0, 0},
    {471, 476, "S.PK", "Rebar", 6, 0, 0, 0},
    {481, 486, "S.CAUCHY", "", 6, 0, 0, 0},
    {487, 487, "UNKNOWN", "RebarAngle", 1, 0, 0, 0},
    {501, 501, "S.INTERLAMINAR.NORMAL", "", 1, 0, 0, 0},
    {511, 511, "S.INTERLAMINAR.SHEAR", "", 1, 0, 0, 0},
    {531, 531, "VOLUME", "FracMartensite", 1, 0, 0, 0},
    {541, 546, "E", "PhaseTrans", 6, 0, 0, 0},
    {547, 547, "E.EQUIV", "PhaseTrans", 1, 0, 0, 0},
    {548, 548, "E.EQUIV", "TWIN", 1, 0, 0, 0},
    {549, 549, "E.EQUIV", "TRIP", 1, 0, 0, 0},
    {557, 557, "S.YIELD", "MultiphaseAgg", 1, 0, 0, 0},
    {561, 563, "ELEC_FIELD", "", 3, 0, 0, 0},
    {564, 566, "ELEC_FLUX", "Displacement", 3, 0, 0, 0},
    {567, 569, "FORCE.LORENTZ", "", 3, 0, 0, 0},
    {571, 573, "MAG_FIELD", "Induction", 3, 0, 0, 0},
    {574, 576, "MAG_FLUX", "Intensity", 3, 0, 0, 0},
    {577, 579, "J_DENSITY", "", 3, 0, 0, 0},
    {651, 651, "E.EQUIV.PLAST", "MultiphaseAgg", 1, 0, 0, 0},
    {652, 652, "E.EQUIV.PLAST", "Austenite", 1, 0, 0, 0},
    {653, 653, "E.EQUIV.PLAST", "Martensite", 1, 0, 0, 0},
    {657, 657, "S.YIELD", "MultiphaseAgg", 1, 0, 0, 0},
    {691, 696, "ROT_ANG", "", 6, 0, 3, 0},
};
const int numCodeRanges = (int)(sizeof codeRanges / sizeof codeRanges[0]);

// The source form of a vdm_MarcNodal row, with the quantity still a dotted name.
struct NodalSpec
{
    int code;
    const char* quantity;
    const char* extra;
    // first links the second code of a pair to the first one. The first code itself has 0 here, so
    // a pair can be found only from its second half.
    int ncomp, first;
};

// The order is free, since vdm_MarcNodalRow scans from the front; with a code entered twice the
// earlier row would win. Code 2 names 1 as its first half, and code 6 names 5.
const NodalSpec nodalSpecs[] = {
    {1, "D", "", 6, 0},
    {2, "D", "", 6, 1},
    {3, "XF", "", 6, 0},
    {4, "XF", "", 6, 3},
    {5, "R", "", 6, 0},
    {6, "R", "", 6, 5},
    {7, "V.FLUID", "", 3, 0},
    {8, "PRES.FLUID", "", 0, 0},
    {9, "XF.FLUID", "", 3, 0},
    {10, "R.FLUID", "", 3, 0},
    {11, "PRES.SOUND", "", 0, 0},
    {12, "UNKNOWN", "ExtSoundSource", 0, 0},
    {13, "UNKNOWN", "ReactSoundSource", 0, 0},
    {14, "TEMP", "", 0, 0},
    {15, "XF_HEAT_FLOW", "", 0, 0},
    {16, "R_HEAT_FLOW", "", 0, 0},
    {17, "ELEC_POT", "", 0, 0},
    {18, "XF_Q", "", 0, 0},
    {19, "R_Q", "", 0, 0},
    {20, "MAG_POT", "", 0, 0},
    {21, "XF_J", "", 0, 0},
    {22, "R_J", "", 0, 0},
    {23, "PRES.PORE", "", 0, 0},
    {24, "XF_MASS_FLOW", "", 0, 0},
    {25, "R_MASS_FLOW", "", 0, 0},
    {26, "PRES", "Bearing", 0, 0},
    {27, "R", "Bearing", 0, 0},
    {28, "V", "", 6, 0},
    {29, "V", "", 6, 28},
    {30, "A", "", 6, 0},
    {31, "A", "", 6, 30},
    {32, "MASS", "Modal", 6, 0},
    {33, "MASS", "Modal", 6, 32},
    {34, "PRES.CONTACT", "", 0, 0},
    {35, "FORCE.NORMAL.CONTACT", "", 0, 0},
    {36, "TRAC.CONTACT", "Friction", 0, 0},
    {37, "FORCE.CONTACT", "Friction", 0, 0},
    {38, "STAT.CONTACT", "", 0, 0},
    {39, "UNKNOWN.CONTACT", "TouchedBody", 0, 0},
    {40, "UNKNOWN", "HerrmannVar", 0, 0},
    {46, "R", "Tying", 0, 0},
    {47, "R", "Coulomb", 0, 0},
    {48, "R", "Tying", 0, 46},
    {49, "S", "Generalized", 0, 0},
};
const int numNodal = (int)(sizeof nodalSpecs / sizeof nodalSpecs[0]);

// Filled once by build() and not changed afterwards. The lookups hand out pointers into this
// vector, and a later push_back could move the rows away from under them.
std::vector<vdm_MarcPostCode> postCodes;
std::vector<vdm_MarcNodal> nodals;
std::once_flag built;

/* "E.EQUIV.PLAST": the prefix and up to two qualifiers */
void quantity(const char* text, int* prefix, int* nqual, int qual[2])
{
    // The name is cut up in a copy, because the tables pass string literals, which must not be
    // written to.
    char buf[64];
    strncpy(buf, text, sizeof buf - 1);
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // A name longer than 63 characters is cut.
    buf[sizeof buf - 1] = '\0';
    char* dot = strchr(buf, '.');
    if (dot)
        *dot = '\0';
    vdm_DatasetPrefixCode(buf, prefix);
    // A negative code means the prefix was not recognized; the row is kept and marked as unknown
    // instead.
    if (*prefix < 0)
        *prefix = VDM_PREFIX_UNKNOWN;
    *nqual = 0;
    // Qualifier slots that stay unused hold -1, so a reader can go by nqual or by the value.
    qual[0] = qual[1] = -1;
    // For "CLOSURE.PLAST.GASKET" the first round looks up PLAST and the second GASKET, after which
    // dot is NULL. Text behind the second stored qualifier is ignored.
    while (dot && *nqual < 2)
    {
        char* name = dot + 1;
        // The next dot is looked up before it is overwritten, so name ends there and the following
        // round still knows where to go on.
        dot = strchr(name, '.');
        if (dot)
            *dot = '\0';
        // A name with a negative code uses up no slot: it is left out of qual and nqual does not
        // count it.
        int q = vdm_QualCodeOf(name);
        if (q >= 0)
            qual[(*nqual)++] = q;
    }
}

void build()
{
    // These two defaults are not zero and have to be in place before the lists are applied, which
    // overwrite them type by type.
    for (int t = 1; t <= VDM_MARC_MAXTYPE; t++)
    {
        vdm_MarcElemType& r = types[t];
        r.shape = -1;
        r.neip = 1;
    }
    // The lambdas capture the table row by reference. That holds because forRanges calls them
    // before it returns and does not keep them.
    for (const ShapeRow& s : shapes)
        forRanges(s.types, [&](int t) {
            types[t].shape = s.shape;
            types[t].maxi = s.maxi;
            types[t].maxj = s.maxj;
            types[t].maxk = s.maxk;
        });
    for (const ValueRow& v : classes)
        forRanges(v.types, [&](int t) { types[t].cls = v.value; });
    for (const ValueRow& v : planars)
        forRanges(v.types, [&](int t) { types[t].planar = v.value; });
    for (const ValueRow& v : variants)
        forRanges(v.types, [&](int t) { types[t].variant = v.value; });
    for (const ValueRow& v : points)
        forRanges(v.types, [&](int t) { types[t].neip = v.value; });
    for (const ValueRow& v : assoc4s)
        forRanges(v.types, [&](int t) { types[t].assoc4 = v.value; });

    // Range 131-133 gives three rows that share group 131, part 1 and ncomp 3 and differ in code
    // and in comp, which runs from 1 to 3.
    for (int k = 0; k < numCodeRanges; k++)
    {
        const CodeRange& c = codeRanges[k];
        vdm_MarcPostCode row = {};
        // The name is resolved once per range; the inner loop changes only code and comp and
        // pushes a copy of the row each time.
        quantity(c.quantity, &row.prefix, &row.nqual, row.qual);
        row.extra = c.extra;
        row.ncomp = c.ncomp;
        row.group = c.lo;
        row.part = c.part;
        // Codes 691 to 696 have six components but store 3 values; for a range with 0 here, such
        // as 1 to 6, stored becomes ncomp, thus 6.
        row.stored = c.stored ? c.stored : c.ncomp;
        for (int code = c.lo; code <= c.hi; code++)
        {
            row.code = code;
            // Without an order, code 13 of range 11-16 is component 3. With sfmOrder, code 267 has
            // distance 3 from 264 and becomes component 5.
            row.comp = c.order ? c.order[code - c.lo] : code - c.lo + 1;
            postCodes.push_back(row);
        }
    }
    for (int k = 0; k < numNodal; k++)
    {
        const NodalSpec& s = nodalSpecs[k];
        vdm_MarcNodal row = {};
        row.code = s.code;
        // Extra text and names go through the same split as for the post codes, so prefix and
        // qualifier codes of both tables can be compared.
        quantity(s.quantity, &row.prefix, &row.nqual, row.qual);
        row.extra = s.extra;
        row.ncomp = s.ncomp;
        row.first = s.first;
        nodals.push_back(row);
    }
}

// Each public function calls this before it touches a table. call_once lets one thread build and
// makes the others wait until the tables are complete, so no lock is needed for reading later.
void ensure()
{
    std::call_once(built, build);
}
} // namespace vdm_marctab_detail

using namespace vdm_marctab_detail;

// The result points into the shared table and must not be freed. A type without topology still has
// a row, so a caller has to check shape for -1 as well as the pointer for NULL.
const vdm_MarcElemType* vdm_MarcElemTypeRow(int type)
{
    ensure();
    if (type < 1 || type > VDM_MARC_MAXTYPE)
        return NULL;
    return &types[type];
}

const vdm_MarcPostCode* vdm_MarcPostCodeRow(int code)
{
    ensure();
    /* named in full: a unity batch may see another "postCodes" */
    const std::vector<vdm_MarcPostCode>& rows = vdm_marctab_detail::postCodes;
    // Finds the first row whose code is not below the wanted one, within the half-open range lo to
    // hi. For code 40 it ends on the row of 41, and the comparison at the end turns that into
    // NULL.
    size_t lo = 0, hi = rows.size();
    while (lo < hi)
    {
        size_t mid = (lo + hi) / 2;
        if (rows[mid].code < code)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo equals the size when the code lies above the last row, so the bound is tested before the
    // row is read.
    return lo < rows.size() && rows[lo].code == code ? &rows[lo] : NULL;
}

// Counts single codes, not ranges: the range 1-6 adds six. Codes have gaps, so the count is not
// the highest code.
int vdm_MarcPostCodeCount(void)
{
    ensure();
    return (int)vdm_marctab_detail::postCodes.size();
}

// Like the other lookups it returns a pointer into the table, valid for as long as the program's
// static data.
const vdm_MarcNodal* vdm_MarcNodalRow(int code)
{
    ensure();
    for (const vdm_MarcNodal& n : nodals)
        if (n.code == code)
            return &n;
    return NULL;
}

int vdm_MarcNodalCount(void)
{
    ensure();
    return (int)nodals.size();
}
