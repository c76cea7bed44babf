/* The I-DEAS result types (dataset 2414 codes 0 to 409) and the kit result
 * each stands for, looked up in both directions (vis_sdrclwt.h). The rows
 * are kept as text, as readable as the list they come from, and turned
 * into table indices once, on first use. */
#include "vis_sdrclwt.h"

#include "vdm_nametab.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <string>

namespace vis_sdrclwt_tab
{
// Each entry reads code, colon, a prefix with up to two dotted qualifiers, an optional quoted
// name, a count and an optional flag, with a semicolon between entries. build() relies on that
// order, on the colon directly after the code and on a space after the dotted word. The word
// "none" keeps a code in the list without a prefix.
const char* const kRows =
    "2: S 6; 3: E 6 flag 2; 4: EN_FORC 6; 5: TEMP 1; 6: HEAT_FLUX 3; 7: SE 1; 8: D 3; 9: R 3; "
    "10: KE 1; 11: V 3; 12: A 3; 13: SE_DENSITY 1; 14: KE_DENSITY 1; 15: PRES \"Hydrostatic\" 1; "
    "16: HEAT_GRAD 3; 17: CODE_CHECK 1; 18: PRES_COEF 1; 19: S.PLY 6; 20: E.PLY 6 flag 2; "
    "21: FAIL_INDEX.PLY 1; 22: FAIL_INDEX.BOND 1; 23: R_HEAT_FLOW 1; 24: S_ERROR_DENSITY 1; "
    "25: S \"Variation\" 1; 27: SFM 8; 28: LENGTH 1; 29: AREA 1; 30: VOLUME 1; 31: MASS 1; "
    "32: FORCE.CONSTRAINT 3; 34: E.PLAST 6 flag 2; 35: E.CREEP 6 flag 2; 36: none 1; 37: none 1; "
    "38: FILM_COEF 1; 39: TEMP_GRAD 3; 40: none 1; 41: SE.ERROR 1 flag 1; 42: MASS_FLOW 1; "
    "43: MASS_FLUX 1; 44: HEAT_FLOW 1; 45: VIEW_FACT 1; 46: HEAT 1; 47: S.COMPONENT 1; "
    "48: E.GREEN 6 flag 2; 49: FORCE.CONTACT 3; 50: PRES.CONTACT 1; 51: TRAC.CONTACT 3; "
    "52: TRAC.CONTACT.FRICTION 3; 53: V.COMPONENT 1; 54: HEAT_FLUX.COMPONENT 1; "
    "55: HEAT_FLUX.INFRARED 1; 56: HEAT_FLUX.SOLAR.DIFFUSE 1; 57: HEAT_FLUX.SOLAR.COLLIMATED 1; "
    "58: SAFE_FACT 1; 59: FAT_DAMAGE 1; 60: FAT_DAMAGE_DIR 3; 61: FAT_LIFE 1; 62: QUAL_INDEX 1; "
    "63: S 3; 64: TRANSLATION 3; 65: ROTATION 3; 66: FORCE 3; 67: MOMENT 3; 74: XF 3; "
    "75: D.COMPONENT 1; 76: A.COMPONENT 1; 77: FORCE.COMPONENT 1; 78: E.COMPONENT 1; "
    "94: UNKNOWN 1; 95: UNKNOWN 3; 96: UNKNOWN 6; 97: UNKNOWN 6; 98: UNKNOWN 9; 99: UNKNOWN 8; "
    "101: GAP 1; 116: DENS 1; 117: PRES 1; 134: HEAT_FLUX.PSIDE \"Part\" 3; "
    "135: HEAT_FLUX.MSIDE \"Part\" 3; 136: TEMP.PSIDE \"Part-Wall\" 0; "
    "137: TEMP.MSIDE \"Part-Wall\" 0; 150: REYNOLDS 1; 166: VISC 1; 201: TEMP.MAXIMUM 1; "
    "202: TEMP.MINIMUM 1; 203: TIME \"Maximum Temperature\" 1; 204: TIME \"Minimum Temperature\" 1; "
    "205: HEAT_FLUX.CONDUCTIVE 3; 206: HEAT_FLUX.TOT 1; 207: HEAT_FLOW.RESIDUAL 1; "
    "208: VIEW_FACT.SUM 1; 209: V.ADJUSTED 3; 210: PRES.PSIDE 1; 211: PRES.MSIDE 1; "
    "212: PRES.STATIC 1; 213: PRES.TOT 1; 214: TURB_KE 1; 215: TURB_ED 1; 216: DENS.FLUID 1; "
    "217: S.PSIDE.SHEAR 1; 218: S.MSIDE.SHEAR 1; 219: ROUGHNESS.PSIDE 1; 220: ROUGHNESS.MSIDE 1; "
    "221: YPLUS.PSIDE 1; 222: YPLUS.MSIDE 1; 223: TEMP.FLUID 1; 224: HEAT_FLUX.CONVECTIVE 1; "
    "225: CONV_COEF.LOCAL 1; 226: CONV_COEF.BULK 1; 227: HEAT_FLUX.RADIATIVE.SOURCE 1; "
    "228: RADIANCE 1; 229: TEMP \"Apparent\" 1; 230: FLUENCE 1; 231: RC_PROD 1; 232: VOLT 1; "
    "233: POWER_DENSITY 1; 234: V.REL 3; 235: WATER_ACCUM 1; 236: TURB_SD 1; "
    "237: HEAT_FLOW.RADIATIVE.NET 1; 238: HEAT_FLUX.RADIATIVE.NET 1; 239: HEAT_FLOW.RADIOSITY 1; "
    "240: HEAT_FLUX.RADIOSITY 1; 241: HEAT_FLOW.IRRADIANCE 1; 242: HEAT_FLUX.IRRADIANCE 1; "
    "243: DENS.PARTICLE 1; 244: DENS.PARTICLE \"Mass\" 1; 245: HEAT_FLUX.RADIATIVE.ABSORBED 1; "
    "246: HEAT_FLUX.RADIATIVE.INCIDENT 1; 247: HEAT_FLUX.RADIATIVE.REFLECTED 1; "
    "248: HEAT_FLUX.RADIATIVE.TRANSMITTED 1; 249: POWER_DENSITY.ACOUSTIC 1; "
    "250: DENS.FLUID \"Duct\" 1; 251: THICKNESS \"Film\" 1; 252: YPLUS 1; 253: TEMP.DIFFERENCE 1; "
    "254: TEMP.ERROR 1; 255: J_DENSITY 0; 256: VISC.TURB 1; 257: E_RATE.TURB 1; 258: DELETED 1; "
    "301: PRES.SOUND 1; 302: POWER.SOUND 1; 303: INTENSITY.SOUND 1; 304: ENERGY.SOUND 1; "
    "305: ENERGY_DENSITY.SOUND 1; 306: MARG_SAFE.PLY 1; 307: MARG_SAFE.BOND 1; "
    "400: STRENGTH_SAFE_FACT 1; 401: FAT_SAFE_FACT 1";

// The defaults are what a code absent from the text shows: code 26 has prefix -1, no qualifiers,
// an empty name, count 0 and flag 0.
struct Row
{
    int prefix = -1;
    int qual[2] = {-1, -1};
    char name[32] = {0};
    int count = 0;
    int flag = 0;
};

// Indexed directly by result type code. Read it through row(), which makes sure it has been
// filled.
Row rows[VIS_SDRCLWT_NUMTYPES];
std::once_flag built;

// Parses kRows in one pass with s as the cursor. "20: E.PLY 6 flag 2" fills rows[20] with the
// prefix code of E, the qualifier code of PLY, count 6 and flag 2.
void build()
{
    const char* s = kRows;
    while (*s)
    {
        char* end = NULL;
        const long code = strtol(s, &end, 10);
        s = end + 1; /* ':' */
        while (*s == ' ')
            s++;
        std::string word;
        while (*s && *s != ' ')
            word += *s++;
        Row r;
        // A "none" row skips the lookups but still gets its count, so code 36 ends with prefix -1
        // and count 1.
        if (word != "none")
        {
            // Without a dot, find gives npos: substr then takes the whole word as prefix and the
            // qualifier loop does not run.
            size_t dot = word.find('.');
            vdm_DatasetPrefixCode(word.substr(0, dot).c_str(), &r.prefix);
            // For HEAT_FLUX.SOLAR.DIFFUSE the dot is at 9 and the next at 15, so the first
            // qualifier is the 5 characters from 10. The second round finds no further dot, takes
            // the rest of the word and ends the loop.
            for (int q = 0; q < 2 && dot != std::string::npos; q++)
            {
                const size_t next = word.find('.', dot + 1);
                r.qual[q] = vdm_QualCodeOf(
                    word.substr(dot + 1, next == std::string::npos ? next : next - dot - 1).c_str());
                dot = next;
            }
        }
        while (*s == ' ')
            s++;
        if (*s == '"')
        {
            const char* close = strchr(s + 1, '"');
            // The precision stops the copy before the closing quote, and the size cuts a name to
            // 31 characters plus the terminator.
            snprintf(r.name, sizeof r.name, "%.*s", (int)(close - s - 1), s + 1);
            s = close + 1;
        }
        // strtol skips the blank left after a closing quote, so rows with and without a name are
        // read alike.
        r.count = (int)strtol(s, &end, 10);
        s = end;
        while (*s == ' ')
            s++;
        if (strncmp(s, "flag", 4) == 0)
        {
            r.flag = (int)strtol(s + 4, &end, 10);
            s = end;
        }
        if (code >= 0 && code < VIS_SDRCLWT_NUMTYPES)
            rows[code] = r;
        // Moves on to the next code, or to the terminating zero that ends the outer loop.
        while (*s == ';' || *s == ' ')
            s++;
    }
}

// The first call builds the table, and threads arriving meanwhile wait for it; later calls only
// read. The index is not checked here, so callers must keep it within 0 to VIS_SDRCLWT_NUMTYPES -
// 1.
const Row& row(int i)
{
    std::call_once(built, build);
    return rows[i];
}
} // namespace vis_sdrclwt_tab

// Prefix -1 alone does not tell the cases apart: code 36 gives count 1, code 26 gives count 0 and
// flag 0, and code 500 gives count 0 without writing the flag.
void vis_SDRCLwtResultType(int i, int* prefix, int* count, int* flag)
{
    *prefix = -1;
    *count = 0;
    if (i < 0 || i >= VIS_SDRCLWT_NUMTYPES)
        return;
    const vis_sdrclwt_tab::Row& r = vis_sdrclwt_tab::row(i);
    *prefix = r.prefix;
    *count = r.count;
    *flag = r.flag;
}

// Only the first *nqual entries of qual are written; the others keep what the caller had there.
void vis_SDRCLwtResultQuals(int i, int* nqual, int qual[2], char* name)
{
    *nqual = 0;
    // Cleared before the range check, so the caller gets a valid string for a code outside the
    // table too.
    name[0] = '\0';
    if (i < 0 || i >= VIS_SDRCLWT_NUMTYPES)
        return;
    const vis_sdrclwt_tab::Row& r = vis_sdrclwt_tab::row(i);
    if (r.qual[0] >= 0)
    {
        qual[0] = r.qual[0];
        *nqual = 1;
        if (r.qual[1] >= 0)
        {
            qual[1] = r.qual[1];
            *nqual = 2;
        }
    }
    strcpy(name, r.name);
}

// Scans in ascending code order and takes the first unnamed row that fits. Plain S therefore gives
// code 2 with count 6, never code 63 with count 3.
void vis_SDRCLwt_ResultTypeOf(int prefix, int nqual, const int* qual, int* code, int* count)
{
    *code = -1;
    *count = 0;
    int first = -1;
    for (int i = 0; i < VIS_SDRCLWT_NUMTYPES; i++)
    {
        const vis_sdrclwt_tab::Row& r = vis_sdrclwt_tab::row(i);
        // Without the test for a negative prefix, -1 would match the unlisted and "none" rows.
        if (r.prefix != prefix || prefix < 0)
            continue;
        // Remembered before the name test, so a named row can still serve as the fallback.
        if (first < 0)
            first = i;
        // The caller passes no name, so a named row is no direct match: plain PRES passes over 15
        // "Hydrostatic" and reaches 117.
        if (r.name[0])
            continue;
        // With one qualifier only the first is compared, so HEAT_FLUX with SOLAR matches row 56,
        // whose second qualifier is DIFFUSE. With three or more, the first unnamed row of the
        // prefix is taken.
        bool fits;
        if (nqual <= 0)
            fits = r.qual[0] < 0;
        else if (nqual == 1)
            fits = r.qual[0] == qual[0];
        else if (nqual == 2)
            fits = r.qual[0] == qual[0] && r.qual[1] == qual[1];
        else
            fits = true;
        if (fits)
        {
            *code = i;
            *count = r.count;
            return;
        }
    }
    // Nothing fitted, so the lowest code of the prefix stands in: TIME has only the named rows 203
    // and 204 and gives 203.
    if (first >= 0)
    {
        *code = first;
        *count = vis_sdrclwt_tab::row(first).count;
    }
}
