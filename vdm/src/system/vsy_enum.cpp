/*
 * Translates category and index numbers into names and some names back into numbers, supplies
 * colour components, and writes and recognises a file header of three integers. The name functions
 * go through one table of categories whose rows point to the constant lists, so a name's place in
 * its list determines its index. Header writing and reading depend on each other: both forms, text
 * and binary, carry signature, value and version in that order. The tables are constant, so the
 * functions keep no state between calls.
 */
#include "vsy_enum.h"

#include "vsy_machine.h"

#include <ctype.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace vsy_enum_impl
{
// Goes into headers and the version text as a number; the text in versionName is a separate
// literal that has to be kept in step.
const int kitVersion = 447;
// First word of both header forms. vut_readHeader also compares its digits as a text literal,
// which has to change with it.
const int fileSignature = 7946;
// Result of vut_enumValue when the text yields neither a name nor a number.
const int notFound = 900000000;

// In this and the following lists the order fixes the index, so a name inserted in the middle
// shifts the numbers of those after it.
const char* const colors[] = {
    "Black", "MagentaRed",  "Magenta", "BlueMagenta", "Blue", "CyanBlue", "Cyan",      "GreenCyan",
    "Green", "YellowGreen", "Yellow",  "Orange",      "Red",  "DarkGray", "LightGray", "White"};
const char* const positions[] = {"Right",       "Left",     "Bottom",     "Top",    "Center",
                                 "BottomRight", "TopRight", "BottomLeft", "TopLeft"};
const char* const switches[] = {"Off", "On"};
const char* const axes[] = {"X", "Y", "Z"};
const char* const lineStyles[] = {"Solid", "Dashdash", "Dotdot", "Dotdash", "Cylinder"};
const char* const entityTypes[] = {
    "None",   "Node",     "Edge",   "Face",     "Element",           "Point",    "Line", "Surface",
    "Volume", "CoordSys", "DofTag", "Equation", "Integration Point", "Particle", "Mode", "Panel"};
const char* const markers[] = {"Triangle", "Square",      "Diamond",    "Hourglass", "Cross",
                               "Circle",   "Dot",         "Point",      "Dash",      "Sphere",
                               "Cube",     "Tetrahedron", "Octahedron", "Point2",    "Point4"};
const char* const numberFormats[] = {"EFormat", "FFormat", "IFormat", "GFormat", "XFormat"};
const char* const scaleKinds[] = {"Log", "Linear", "Round", "Cover"};
const char* const cursors[] = {"Default",     "Watch",    "Hand", "Crosshair",
                               "Translation", "Rotation", "Zoom"};
const char* const featureClasses[] = {"Undefined element", "Solid element",
                                      "Shell element",     "Membrane element",
                                      "Beam element",      "Truss element",
                                      "Infinite element",  "Gap element",
                                      "Joint element",     "Spring and dashpot element",
                                      "Rigid element",     "Constraint element",
                                      "Plot element",      "Concentrated mass",
                                      "Interface element", "Superelement"};
const char* const fractions[] = {"0.", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9", "1."};
const char* const shapes[] = {"Point",       "Line",      "Triangle",    "Quadrilateral",
                              "Tetrahedron", "Pyramid",   "Pentahedron", "Hexahedron",
                              "Polygon",     "Polyhedron"};
const char* const counts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
// The index is the position, not the number shown: index 3 gives "4", but index 4 gives "6" and 5
// gives "8".
const char* const orders[] = {"1", "2", "3", "4", "6", "8"};
const char* const onName[] = {"On"};
const char* const offName[] = {"Off"};
const char* const featureShort[] = {"Undef", "Solid",   "Shell", "Mem",     "Beam",  "Truss",
                                    "Infin", "Gap",     "Joint", "ConElas", "Rigid", "MPC",
                                    "Plot",  "ConMass", "Inter", "Super"};
// Its table row starts at 1, so 1 is "Tx", 15 is "LagM" and 0 has no name.
const char* const dofNames[] = {"Tx",   "Ty",   "Tz", "Rx", "Ry", "Rz",   "Temp", "Volt",
                                "Warp", "Pres", "Vx", "Vy", "Vz", "Elem", "LagM"};
const char* const versionName[] = {"4.4.7"};
const char* const answers[] = {"No", "Yes"};
const char* const zoneMedia[] = {"solid", "fluid"};
const char* const zoneKinds[] = {"none",
                                 "contact",
                                 "interior",
                                 "wall",
                                 "pressure-inlet",
                                 "pressure-outlet",
                                 "surf",
                                 "symmetry",
                                 "periodic-shadow",
                                 "pressure-farfield",
                                 "velocity-inlet",
                                 "periodic",
                                 "fan",
                                 "massflow-inlet",
                                 "interface",
                                 "parent",
                                 "outflow",
                                 "axis",
                                 "user-defined",
                                 "degenerate-line",
                                 "dirichlet",
                                 "farfield",
                                 "neumann",
                                 "general",
                                 "inflow-subsonic",
                                 "outflow-subsonic",
                                 "inflow-supersonic",
                                 "outflow-supersonic",
                                 "tunnel-inflow",
                                 "symmetry-polar",
                                 "tunnel-outflow",
                                 "wall-viscous",
                                 "wall-viscous-heatflux",
                                 "wall-viscous-isothermal",
                                 "wall-inviscid",
                                 "degenerate-point",
                                 "extrapolate",
                                 "surf-environment",
                                 "stagnation",
                                 "pressure",
                                 "baffle",
                                 "free-stream",
                                 "gasket",
                                 "cohesive",
                                 "patch",
                                 "opening",
                                 "inlet",
                                 "outlet"};
// vut_enumValue takes the first name that begins with the given text, so order matters: "miscid"
// has to stand before "miscid1", or its full name would find the wrong entry.
const char* const featureIds[] = {
    "featype",  "matlid",   "propid",   "partid",   "csysid",  "colorid", "iblank",      "spcflags",
    "exttype",  "crefid",   "userid",   "featech",  "feaspec", "cmatid",  "cmatflag",    "miscid",
    "miscid1",  "miscid2",  "miscid3",  "miscid4",  "miscid5", "miscid6", "miscid7",     "miscid8",
    "qualflag", "featwod",  "endatopo", "endbtopo", "endacon", "endbcon", "orientindex", "extnamea",
    "extnameb", "geovert",  "geoedge",  "geoface",  "geobody", "intern0", "intern1",     "intern2",
    "intern3",  "pinflags", "domain",   "seid",     "symmid"};
// Same order as entityTypes, each name filled up to four characters.
const char* const entityShort[] = {"None", "Node", "Edge", "Face", "Elem", "Pnt ", "Line", "Surf",
                                   "Vol ", "CSys", "DoF ", "Equ ", "IntP", "Part", "Mode", "Panl"};

// One row of the category table. The row does not own its names, and a valid index runs from first
// to first + count - 1 unless any is set.
struct Category
{
    const char* const* names;
    int count;
    int first; /* index of names[0] */
    int any;   /* one name for every index */
};

// Takes the count from the array itself, so a list can grow without a second edit. The argument
// must be a true array; a pointer would give a wrong count.
#define VSY_ENUM_CAT(a, first, any)                                                                \
    {                                                                                              \
        a, (int)(sizeof(a) / sizeof(a[0])), first, any                                             \
    }
// The row number is the category number that callers pass, so rows must not be reordered. The
// functions below test against 26 literally, and vut_enumValue names rows 2 and 24. The positions
// list serves both 1 and 9.
const Category categories[26] = {
    VSY_ENUM_CAT(colors, 0, 0),       VSY_ENUM_CAT(positions, 0, 0),
    VSY_ENUM_CAT(switches, 0, 0),     VSY_ENUM_CAT(axes, 0, 0),
    VSY_ENUM_CAT(lineStyles, 0, 0),   VSY_ENUM_CAT(entityTypes, 0, 0),
    VSY_ENUM_CAT(markers, 0, 0),      VSY_ENUM_CAT(numberFormats, 0, 0),
    VSY_ENUM_CAT(scaleKinds, 0, 0),   VSY_ENUM_CAT(positions, 0, 0),
    VSY_ENUM_CAT(cursors, 0, 0),      VSY_ENUM_CAT(featureClasses, 0, 0),
    VSY_ENUM_CAT(fractions, 0, 0),    VSY_ENUM_CAT(shapes, 0, 0),
    VSY_ENUM_CAT(counts, 0, 0),       VSY_ENUM_CAT(orders, 0, 0),
    VSY_ENUM_CAT(onName, 0, 1),       VSY_ENUM_CAT(offName, 0, 1),
    VSY_ENUM_CAT(featureShort, 0, 0), VSY_ENUM_CAT(dofNames, 1, 0),
    VSY_ENUM_CAT(versionName, 0, 1),  VSY_ENUM_CAT(answers, 0, 0),
    VSY_ENUM_CAT(zoneMedia, 0, 0),    VSY_ENUM_CAT(zoneKinds, 0, 0),
    VSY_ENUM_CAT(featureIds, 0, 0),   VSY_ENUM_CAT(entityShort, 0, 0)};
#undef VSY_ENUM_CAT

// Three components per colour, each from 0 to 1. The sixteen rows match the 0 to 15 test in
// vut_enumColor.
const float colorValues[16][3] = {
    {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.5f},
    {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.0f},
    {1.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f}, {0.6f, 0.6f, 0.6f}, {1.0f, 1.0f, 1.0f}};

/* The name begins with the whole text, letters compared without case. */
bool beginsWith(const char* name, const char* text)
{
    // A name that ends before the text does not match, while an empty text matches every name;
    // vut_enumValue therefore rules out the empty text beforehand. The casts keep bytes above 127
    // valid for tolower.
    for (; *text; name++, text++)
        if (!*name || tolower((unsigned char)*name) != tolower((unsigned char)*text))
            return false;
    return true;
}

// Turns the byte order of a 4-byte word round in place; a second call restores it.
void reverse4(unsigned char* b)
{
    unsigned char t = b[0];
    b[0] = b[3];
    b[3] = t;
    t = b[1];
    b[1] = b[2];
    b[2] = t;
}
} // namespace vsy_enum_impl

// An unknown category counts 0 names. A category with one name for every index counts 1, although
// vut_enumName accepts any index for it.
void vut_enumCount(int category, int* count)
{
    *count = category >= 0 && category < 26 ? vsy_enum_impl::categories[category].count : 0;
}

// Returns a constant text that the caller must not free, or NULL for an unknown category or index.
const char* vut_enumName(int category, int index)
{
    if (category < 0 || category >= 26)
        return NULL;
    const vsy_enum_impl::Category& c = vsy_enum_impl::categories[category];
    // Comes before the range test, so that the index is ignored in these categories.
    if (c.any)
        return c.names[0];
    // For category 19, which starts at 1, index 3 becomes position 2 and gives "Tz".
    int i = index - c.first;
    if (i < 0 || i >= c.count)
        return NULL;
    return c.names[i];
}

// Tries names first and a leading number second, for categories 2 and 24 only. In category 2, "o"
// gives 0 because "Off" comes first, "on" gives 1, and "12x" gives 12. A number is not checked
// against the length of the list.
void vut_enumValue(int category, const char* text, int* value)
{
    *value = vsy_enum_impl::notFound;
    if (category != 2 && category != 24)
        return;
    if (text[0])
    {
        const vsy_enum_impl::Category& c = vsy_enum_impl::categories[category];
        for (int i = 0; i < c.count; i++)
        {
            if (vsy_enum_impl::beginsWith(c.names[i], text))
            {
                *value = i;
                return;
            }
        }
    }
    // Only a leading digit counts, so signs and leading blanks end as notFound and the result is
    // never negative.
    if (isdigit((unsigned char)text[0]))
    {
        /* the number the text begins with, held to the int range */
        long v = strtol(text, NULL, 10);
        *value = v > INT_MAX ? INT_MAX : (int)v;
    }
}

// The flag is 0 on success and 1 for an index out of range, in which case color is left untouched.
void vut_enumColor(int index, float color[3], int* flag)
{
    if (index < 0 || index > 15)
    {
        *flag = 1;
        return;
    }
    color[0] = vsy_enum_impl::colorValues[index][0];
    color[1] = vsy_enum_impl::colorValues[index][1];
    color[2] = vsy_enum_impl::colorValues[index][2];
    *flag = 0;
}

// The caller must provide 28 bytes: "ZID 447 " takes 8, the date up to 10, a blank 1, the time up
// to 8, and the terminator 1.
void vut_versionText(char* text)
{
    char date[11], hms[9];
    int flag;
    vut_dateText(&flag, date);
    vut_timeText(&flag, hms);
    snprintf(text, 28, "ZID %d %s %s", vsy_enum_impl::kitVersion, date, hms);
}

// Mode -1 writes a text line; every other mode writes three binary integers in the byte order of
// the machine, which vut_readHeader can detect from the signature.
void vut_writeHeader(FILE* stream, int mode, int value)
{
    if (mode == -1)
    {
        fprintf(stream, "%d %d %d\n", vsy_enum_impl::fileSignature, value,
                vsy_enum_impl::kitVersion);
        return;
    }
    int words[3] = {vsy_enum_impl::fileSignature, value, vsy_enum_impl::kitVersion};
    fwrite(words, sizeof(int), 3, stream);
}

// Sets kind to -1 for text, -2 for binary and 0 for an unknown start. The first four bytes decide;
// the stream is then set back and the header read as a whole. With kind 0 or an incomplete header,
// value and version keep what the caller had in them.
void vut_readHeader(FILE* stream, int* kind, int* swapped, int* value, int* version)
{
    *kind = 0;
    *swapped = 0;
    long start = ftell(stream);
    unsigned char b[4];
    if (fread(b, 1, 4, stream) == 4)
    {
        int32_t word;
        memcpy(&word, b, 4);
        if (word == vsy_enum_impl::fileSignature)
            *kind = -2;
        else if (memcmp(b, "7946", 4) == 0)
            *kind = -1;
        else
        {
            // The signature 7946 is 0x1F0A, so the bytes 00 00 1F 0A read on a little-endian
            // machine match only after reversal. Then the other words need reversing too.
            vsy_enum_impl::reverse4(b);
            memcpy(&word, b, 4);
            if (word == vsy_enum_impl::fileSignature)
            {
                *kind = -2;
                *swapped = 1;
            }
        }
    }
    // A stream shorter than four bytes has set its end-of-file flag, which is cleared before the
    // position is restored.
    clearerr(stream);
    // Back at the start, an unrecognised stream can be read by the caller in another way. If the
    // position could not be had, the beginning of the file is used.
    fseek(stream, start >= 0 ? start : 0, SEEK_SET);
    if (*kind == 0)
        return;
    int words[3];
    if (*kind == -1)
    {
        // The line end in the format skips all white space after the third number, so the stream
        // stands at the next visible character.
        if (fscanf(stream, "%d %d %d\n", &words[0], &words[1], &words[2]) != 3)
            return;
    }
    else
    {
        unsigned char bytes[12];
        if (fread(bytes, 1, 12, stream) != 12)
            return;
        // Each word is reversed by itself; their order stays as written.
        if (*swapped)
            for (int i = 0; i < 3; i++)
                vsy_enum_impl::reverse4(bytes + 4 * i);
        memcpy(words, bytes, 12);
    }
    *value = words[1];
    *version = words[2];
}
