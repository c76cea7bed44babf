/* vdm_nametab.h - the naming scheme of kit datasets: the fixed tables of
 * quantity prefixes, qualifiers and DataType texts, the name parser and
 * builder, and the small look-ups over them.
 *
 * A dataset name reads
 *   [HIST.]PREFIX[.[ITEM{,ITEM}]]{.TOKEN}[.I][.SEC.S].LOC[:N1[:N2[:N3]]]
 * Names are at most VDM_NAME_MAX - 1 characters; every text output of this
 * module needs VDM_NAME_MAX bytes unless said otherwise.
 */
#ifndef VDM_NAMETAB_H
#define VDM_NAMETAB_H

#define VDM_NAME_MAX 256
#define VDM_NUMPREFIX 186
#define VDM_NUMQUAL 193
#define VDM_NUMKEYQUAL 13
/* room for known qualifier codes in a parsed name; further known
   qualifiers stay in the other-qualifier text */
#define VDM_MAXQUAL 5
#define VDM_PREFIX_UNKNOWN 28

typedef struct vdm_PrefixRow
{
    const char* name;
    const char* text;   /* description */
    const char* abbrev; /* four characters */
    int datatype;       /* natural DataType code */
} vdm_PrefixRow;

typedef struct vdm_QualRow
{
    const char* name;
    const char* text;
} vdm_QualRow;

extern const vdm_PrefixRow vdm_PrefixTable[VDM_NUMPREFIX];
extern const vdm_QualRow vdm_QualTable[VDM_NUMQUAL];

/* Row whose name equals the text, -1 when none. */
void vdm_DatasetPrefixCode(const char* text, int* code);
/* Qualifier row whose name equals the text, -1 when none. */
void vdm_DatasetQualCode(const char* text, int* code);
/* The same row as a value. */
inline int vdm_QualCodeOf(const char* text)
{
    int code = -1;
    vdm_DatasetQualCode(text, &code);
    return code;
}
/* Empty texts for codes outside the table; PrefixText gives "NONE" for -1. */
void vdm_DatasetPrefixName(int code, char* text);
void vdm_DatasetPrefixText(int code, char* text);
/* n 0: the abbreviation; n above 0: the description shortened to n. */
void vdm_DatasetPrefixLabel(int code, int n, char* text);
/* Natural DataType of a prefix row, 0 outside the table. */
void vdm_DatasetPrefixType(int code, int* type);
void vdm_DatasetQualName(int code, char* text);
void vdm_DatasetQualText(int code, char* text);

/* DataType texts: 0 "Scalar" .. 10 "Scalars", 11.. "Scalars1" ..; empty
   above 74 and for codes outside 0..325. */
void vdm_DataTypeName(int code, char* text);
/* Code whose text equals the given one, -1 when none (an empty text has none). */
void vdm_DataTypeCode(const char* text, int* code);
/* Values per entity of a DataType code. */
int vdm_DataTypeNumValues(int code);
/* Label of component comp (from 1). */
void vdm_DataTypeCompLabel(int type, int comp, char* text);
/* DataType for n values per entity of a quantity. */
void vdm_DataTypeForValues(int prefix, int n, int* type);

/* Complex text to code: " " 0, "Real" 1 ... "MagnitudePhase" 6, other 5. */
void vdm_ComplexCode(const char* text, int* code);
/* 1 "Real" .. 6 "MagnitudePhase" (absolute value of the mode); empty else. */
void vdm_ComplexName(int mode, char* text);
/* Category 1 "Buckling" .. 10 "RigidMode"; empty else. */
void vdm_CategoryName(int category, char* text);

/* Name of a model group code, nothing written for other codes. */
void vdm_ModelGroupName(int code, char* text);

/* Key=value text of a named qualifier; other codes leave text untouched. */
void vdm_QualString(int code, int value, char* text, double rvalue);
/* Named qualifiers present in a text, in code order (up to 13 each). */
void vdm_QualParse(const char* text, int* num, int kinds[], int types[], int ivalues[],
                   float fvalues[]);

/* Base of a name (without the ':' part of its last component) and up to
   three ids. */
void vdm_NameQual(const char* name, char* base, int* id1, int* id2, int* id3);

/* Splits a name. qual needs VDM_MAXQUAL places; a name of VDM_NAME_MAX
   characters or more is not parsed (outputs stay empty, prefix -1). */
void vdm_DatasetParseName(const char* name, char* prefixtext, int* hist, int* prefix,
                          int* nqual, int qual[], char* otherqual, int* imag, int* section,
                          char* middle, int* enttype, int* subtype, int* id1, int* id2, int* id3);
void vdm_DatasetMakeName(int hist, int prefix, int nqual, const int qual[],
                         const char* otherqual, int cplx, int enttype, int subtype, int id1,
                         int id2, int id3, char* name);
/* Qualifier descriptions, the other text, then the prefix description. */
void vdm_DatasetContentsText(int prefix, int nqual, const int qual[], const char* otherqual,
                             char* text);
/* The same readable description of a name's parts. */
void vdm_DatasetDescription(int prefix, int nqual, const int qual[], const char* otherqual,
                            char* text);
/* Key of keyed qualifier i (0..12) and the kind of its value: 1 integer,
   2 real. Other indices give an empty key and kind 0. */
void vdm_DatasetKeyName(int i, char* text, int* kind);
/* Components of the natural DataType of a prefix row. */
void vdm_DatasetPrefixNumComp(int code, int* num);
/* Name of component j (from 1) of a DataType. */
void vdm_DataTypeCompName(int type, int j, char* text);

#endif
