/* vsy_calc.h - expression calculator of the reading kit.
 *
 * vsy_Calc evaluates an expression its caller has already split into
 * tokens. For one expression: Clear, SetToken for each token in input
 * order, Term (evaluate), GetEvalType, GetValue. Infix input goes through an
 * operator stack into postfix order and is evaluated on a value stack of
 * three types: integer (10) < real (11) < text (12).
 *
 * Token codes: 1 "(", 2 ")", 3 unary +, 4 unary -, 5 +, 6 -, 7 /, 8 *,
 * 9 power, 10 integer, 11 real, 12 text, 13 abs, 14 acos, 15 asin, 16 atan,
 * 17 cos, 18 log, 19 log10, 20 pow (two arguments), 21 sin, 22 sqrt,
 * 23 tan, 24 int, 25 float, 26 str, 27 ignored.
 * A function's arguments are the parenthesis that follows it.
 *
 * Failure reasons (GetInteger type 1): 0 none, 1 unbalanced parentheses,
 * 2 missing operand, 3 operation not defined for the operand (texts
 * besides + and the conversions, integer division by zero or overflow,
 * a joined text longer than 80 characters).
 * At most 100 tokens per expression and texts of at most 80 characters.
 */
#ifndef VSY_CALC_H
#define VSY_CALC_H

#define VSY_CALC_MAXTOKEN 100
#define VSY_CALC_MAXTEXT 80

struct vsy_List;
struct vsy_Stack;

typedef struct vsy_CalcToken
{
    int code;
    union
    {
        int i;
        double d;
        char s[VSY_CALC_MAXTEXT + 1];
    } val;
} vsy_CalcToken;

typedef struct vsy_Calc
{
    int ierr;   /* SYS_ERROR code of the last failure */
    int order;  /* 0 unset, 1 infix, 2 postfix */
    int ntok;   /* token records in use */
    int pos;    /* list position of the last token (lists count from 1) */
    int reason; /* failure reason of the last evaluation */
    vsy_CalcToken tokens[VSY_CALC_MAXTOKEN];
    struct vsy_List* infix;   /* owned */
    struct vsy_Stack* stack;  /* owned: operators, then values */
    struct vsy_List* postfix; /* owned */
    int npost;                /* postfix positions in use */
    int nres;                 /* result records in use */
    vsy_CalcToken results[VSY_CALC_MAXTOKEN]; /* values the operations made */
} vsy_Calc;

void vsy_CalcInit(vsy_Calc* p);
vsy_Calc* vsy_CalcBegin(void);
void vsy_CalcEnd(vsy_Calc* p);
int vsy_CalcError(vsy_Calc* p);
void vsy_CalcDef(vsy_Calc* p, int type);
void vsy_CalcInq(const vsy_Calc* p, int* type);
void vsy_CalcClear(vsy_Calc* p);
void vsy_CalcSetToken(vsy_Calc* p, int code, int ival, const char* text, double dval);
void vsy_CalcTerm(vsy_Calc* p);
void vsy_CalcGetEvalType(vsy_Calc* p, int* type);
/* text receives at most VSY_CALC_MAXTEXT characters and the terminator */
void vsy_CalcGetValue(const vsy_Calc* p, int type, int* ival, double* dval, char* text);
void vsy_CalcGetInteger(vsy_Calc* p, int type, int* ival);

#endif
