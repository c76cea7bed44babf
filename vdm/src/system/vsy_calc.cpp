#include "vsy_calc.h"

#include "vsy_list.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

namespace vsy_calcimpl
{
enum
{
    TOK_LPAR = 1,
    TOK_RPAR = 2,
    TOK_INT = 10,
    TOK_REAL = 11,
    TOK_TEXT = 12,
    TOK_IGNORED = 27
};

void failEnum(vsy_Calc* p, const char* name, int code, const char* format, int arg)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arg);
    p->ierr = code;
    vut_reportError(name, code, text);
}

inline bool isOperand(int c)
{
    return c >= TOK_INT && c <= TOK_TEXT;
}

inline bool isOperator(int c)
{
    return c >= 3 && c <= 9;
}

inline bool isFunction(int c)
{
    return c >= 13 && c <= 26;
}

int precedence(int c)
{
    switch (c)
    {
    case 3:
    case 4:
        return 5;
    case 5:
    case 6:
        return 2;
    case 7:
    case 8:
        return 3;
    case 9:
        return 4;
    default:
        return 0;
    }
}

int operandCount(int c)
{
    return (c >= 5 && c <= 9) || c == 20 ? 2 : 1;
}

/* the type an operation's result is forced up to; 0 none */
int resultType(int c)
{
    if ((c >= 14 && c <= 23) || c == 25)
        return TOK_REAL;
    if (c == 24)
        return TOK_INT;
    if (c == 26)
        return TOK_TEXT;
    return 0;
}

/* Truncation toward zero; a value no int holds (or NaN) gives INT_MIN, as
   the processor's own conversion does, instead of undefined behaviour. */
inline bool truncatesToInt(double d)
{
    return d > -2147483649.0 && d < 2147483648.0;
}

int truncInt(double d)
{
    return truncatesToInt(d) ? (int)d : INT_MIN;
}

/* An integer result no int holds is refused as the division of the most
   negative int by -1 is, instead of wrapping to a wrong value. */
inline bool fitInt(long long v, int* out)
{
    if (v < INT_MIN || v > INT_MAX)
        return false;
    *out = (int)v;
    return true;
}

/* The integer power is computed in double and truncated; a result outside
   the int range (or no number at all, as 0 ** -1) is refused likewise. */
inline bool fitPow(double d, int* out)
{
    if (!truncatesToInt(d))
        return false;
    *out = (int)d;
    return true;
}

void convert(vsy_CalcToken* t, int target)
{
    if (t->code == target)
        return;
    if (target == TOK_REAL)
    {
        double d = (double)t->val.i;
        t->val.d = d;
    }
    else if (target == TOK_TEXT)
    {
        char s[VSY_CALC_MAXTEXT + 1];
        if (t->code == TOK_INT)
            snprintf(s, sizeof(s), "%d", t->val.i);
        else
            snprintf(s, sizeof(s), "%e", t->val.d);
        memcpy(t->val.s, s, sizeof(s));
    }
    t->code = target;
}

/* Applies operation c to a (left) and b (right, for two operands), both
   already of the target type; false for failure reason 3. */
bool apply(int c, const vsy_CalcToken& a, const vsy_CalcToken& b, vsy_CalcToken* r)
{
    int t = a.code;
    *r = a;
    if (t == TOK_TEXT)
    {
        switch (c)
        {
        case 3:
        case 25:
        case 26:
            return true;
        case 5:
        {
            size_t la = strlen(a.val.s), lb = strlen(b.val.s);
            if (la + lb > VSY_CALC_MAXTEXT)
                return false;
            memcpy(r->val.s + la, b.val.s, lb + 1);
            return true;
        }
        default:
            return false;
        }
    }
    if (t == TOK_INT)
    {
        int x = a.val.i, y = b.val.i;
        switch (c)
        {
        case 3:
        case 24:
            return true;
        case 4:
            return fitInt(-(long long)x, &r->val.i);
        case 5:
            return fitInt((long long)x + y, &r->val.i);
        case 6:
            return fitInt((long long)x - y, &r->val.i);
        case 7:
            if (y == 0 || (x == INT_MIN && y == -1))
                return false;
            r->val.i = x / y;
            return true;
        case 8:
            return fitInt((long long)x * y, &r->val.i);
        case 9:
            return fitPow(pow((double)x, (double)y), &r->val.i);
        case 13:
            return fitInt(x < 0 ? -(long long)x : x, &r->val.i);
        default:
            return false;
        }
    }
    double x = a.val.d, y = b.val.d, v;
    switch (c)
    {
    case 3: v = x; break;
    case 4: v = -x; break;
    case 5: v = x + y; break;
    case 6: v = x - y; break;
    case 7: v = x / y; break;
    case 8: v = x * y; break;
    case 9:
    case 20: v = pow(x, y); break;
    case 13: v = x < 0.0 ? -x : x; break;
    case 14: v = acos(x); break;
    case 15: v = asin(x); break;
    case 16: v = atan(x); break;
    case 17: v = cos(x); break;
    case 18: v = log(x); break;
    case 19: v = log10(x); break;
    case 21: v = sin(x); break;
    case 22: v = sqrt(x); break;
    case 23: v = tan(x); break;
    case 24:
        r->code = TOK_INT;
        r->val.i = truncInt(x);
        return true;
    case 25: v = x; break;
    default:
        return false;
    }
    r->val.d = v;
    return true;
}

vsy_CalcToken* top(const vsy_Calc* p)
{
    void* t = NULL;
    vsy_StackTop(p->stack, &t);
    return (vsy_CalcToken*)t;
}

void appendPostfix(vsy_Calc* p, vsy_CalcToken* t)
{
    vsy_ListInsert(p->postfix, ++p->npost, t);
}

/* infix to postfix; the failure reason, 0 on success */
int convertOrder(vsy_Calc* p)
{
    for (int k = 1; k <= p->pos; k++)
    {
        void* v = NULL;
        vsy_ListLookup(p->infix, k, &v);
        vsy_CalcToken* t = (vsy_CalcToken*)v;
        if (!t)
            continue;
        int c = t->code;
        if (c == TOK_LPAR || isFunction(c))
            vsy_StackPush(p->stack, t);
        else if (c == TOK_RPAR)
        {
            for (;;)
            {
                vsy_CalcToken* s = top(p);
                if (!s)
                    return 1;
                vsy_StackPop(p->stack);
                if (s->code == TOK_LPAR)
                    break;
                appendPostfix(p, s);
            }
            /* a function leaves with its closing parenthesis, so that it
               applies to exactly its own arguments */
            vsy_CalcToken* s = top(p);
            if (s && isFunction(s->code))
            {
                vsy_StackPop(p->stack);
                appendPostfix(p, s);
            }
        }
        else if (isOperator(c))
        {
            vsy_CalcToken* s;
            while ((s = top(p)) != NULL && s->code != TOK_LPAR &&
                   precedence(s->code) >= precedence(c))
            {
                vsy_StackPop(p->stack);
                appendPostfix(p, s);
            }
            vsy_StackPush(p->stack, t);
        }
        else if (isOperand(c))
            appendPostfix(p, t);
    }
    vsy_CalcToken* s;
    while ((s = top(p)) != NULL)
    {
        vsy_StackPop(p->stack);
        if (s->code == TOK_LPAR)
            return 1;
        appendPostfix(p, s);
    }
    return 0;
}

int evaluate(vsy_Calc* p)
{
    for (int k = 1; k <= p->npost; k++)
    {
        void* v = NULL;
        vsy_ListLookup(p->postfix, k, &v);
        vsy_CalcToken* t = (vsy_CalcToken*)v;
        if (!t)
            continue;
        int c = t->code;
        if (isOperand(c))
        {
            vsy_StackPush(p->stack, t);
            continue;
        }
        if (!isOperator(c) && !isFunction(c))
            continue;
        int n = operandCount(c);
        vsy_CalcToken arg[2];
        for (int i = n - 1; i >= 0; i--)
        {
            vsy_CalcToken* s = top(p);
            if (!s || !isOperand(s->code))
                return 2;
            vsy_StackPop(p->stack);
            arg[i] = *s;
        }
        int target = arg[0].code;
        if (n == 2 && arg[1].code > target)
            target = arg[1].code;
        if (resultType(c) > target)
            target = resultType(c);
        for (int i = 0; i < n; i++)
            convert(&arg[i], target);
        if (n == 1)
            arg[1] = arg[0];
        if (p->nres >= VSY_CALC_MAXTOKEN)
            return 2;
        vsy_CalcToken* r = &p->results[p->nres];
        if (!apply(c, arg[0], arg[1], r))
            return 3;
        p->nres++;
        vsy_StackPush(p->stack, r);
    }
    return 0;
}
} // namespace vsy_calcimpl

void vsy_CalcInit(vsy_Calc* p)
{
    if (!p)
    {
        vut_reportError("Calc", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
    p->infix = vsy_ListBegin();
    p->stack = vsy_StackBegin();
    p->postfix = vsy_ListBegin();
    if (!p->infix || !p->stack || !p->postfix)
        p->ierr = SYS_ERROR_MEMORY;
}

vsy_Calc* vsy_CalcBegin(void)
{
    vsy_Calc* p = (vsy_Calc*)vut_mallocMem(sizeof(vsy_Calc));
    vsy_CalcInit(p);
    return p;
}

void vsy_CalcEnd(vsy_Calc* p)
{
    if (!p)
        return;
    vsy_ListEnd(p->infix);
    vsy_StackEnd(p->stack);
    vsy_ListEnd(p->postfix);
    vut_freeMem(p);
}

int vsy_CalcError(vsy_Calc* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_CalcDef(vsy_Calc* p, int type)
{
    if (type != 1 && type != 2)
    {
        vsy_calcimpl::failEnum(p, "vsy_CalcDef", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    p->order = type;
}

void vsy_CalcInq(const vsy_Calc* p, int* type)
{
    *type = p->order;
}

void vsy_CalcClear(vsy_Calc* p)
{
    p->ntok = 0;
    p->pos = 0;
    p->reason = 0;
    if (p->infix)
        vsy_ListClear(p->infix);
    if (p->postfix)
        vsy_ListClear(p->postfix);
}

void vsy_CalcSetToken(vsy_Calc* p, int code, int ival, const char* text, double dval)
{
    using namespace vsy_calcimpl;
    const char* name = "vsy_CalcSetToken";
    if (code < 1 || code > TOK_IGNORED)
    {
        failEnum(p, name, SYS_ERROR_ENUM, "type= %d", code);
        return;
    }
    if (!p->infix || !p->postfix)
        return;
    /* the records have fixed sizes: refuse rather than overrun or cut */
    if (p->ntok >= VSY_CALC_MAXTOKEN)
    {
        failEnum(p, name, SYS_ERROR_OVERFLOW, "ntokens= %d", p->ntok + 1);
        return;
    }
    size_t len = (code == TOK_TEXT && text) ? strlen(text) : 0;
    if (len > VSY_CALC_MAXTEXT)
    {
        failEnum(p, name, SYS_ERROR_VALUE, "length= %d", len > INT_MAX ? INT_MAX : (int)len);
        return;
    }
    vsy_CalcToken* t = &p->tokens[p->ntok];
    memset(t, 0, sizeof(*t));
    t->code = code;
    if (code == TOK_INT)
        t->val.i = ival;
    else if (code == TOK_REAL)
        t->val.d = dval;
    else if (code == TOK_TEXT && text)
        memcpy(t->val.s, text, len + 1);
    p->pos++;
    vsy_ListInsert(p->infix, p->pos, t);
    if (p->order != 1)
        vsy_ListInsert(p->postfix, p->pos, t);
    p->ntok++;
}

void vsy_CalcTerm(vsy_Calc* p)
{
    using namespace vsy_calcimpl;
    if (p->order == 2)
        return;
    if (!p->infix || !p->stack || !p->postfix)
        return;
    vsy_StackClear(p->stack);
    vsy_ListClear(p->postfix);
    p->npost = 0;
    p->nres = 0;
    int reason = convertOrder(p);
    if (reason == 0)
    {
        vsy_StackClear(p->stack);
        reason = evaluate(p);
    }
    if (reason)
    {
        /* no partial value may pass for a result */
        vsy_StackClear(p->stack);
        p->reason = reason;
        p->ierr = SYS_ERROR_COMPUTE;
        vut_reportError("vsy_CalcTerm", SYS_ERROR_COMPUTE, "Illegal operation");
    }
}

void vsy_CalcGetEvalType(vsy_Calc* p, int* type)
{
    vsy_CalcToken* t = p->stack ? vsy_calcimpl::top(p) : NULL;
    if (!t)
    {
        p->ierr = SYS_ERROR_COMPUTE;
        vut_reportError("vsy_CalcGetEvalType", SYS_ERROR_COMPUTE, "Illegal operation");
        return;
    }
    *type = t->code;
}

void vsy_CalcGetValue(const vsy_Calc* p, int type, int* ival, double* dval, char* text)
{
    using namespace vsy_calcimpl;
    const vsy_CalcToken* t = p->stack ? top(p) : NULL;
    if (!t)
        return;
    const size_t tsize = VSY_CALC_MAXTEXT + 1;
    switch (type)
    {
    case TOK_INT:
        if (t->code == TOK_INT)
            *ival = t->val.i;
        else if (t->code == TOK_REAL)
            *ival = truncInt(t->val.d);
        else
            sscanf(t->val.s, "%d", ival);
        break;
    case TOK_REAL:
        if (t->code == TOK_INT)
            *dval = (double)t->val.i;
        else if (t->code == TOK_REAL)
            *dval = t->val.d;
        else
            sscanf(t->val.s, "%le", dval);
        break;
    case TOK_TEXT:
        if (t->code == TOK_INT)
            snprintf(text, tsize, "%d", t->val.i);
        else if (t->code == TOK_REAL)
        {
            snprintf(text, tsize, "%e", t->val.d);
            *dval = t->val.d;
        }
        else
            snprintf(text, tsize, "%s", t->val.s);
        break;
    default:
        break;
    }
}

void vsy_CalcGetInteger(vsy_Calc* p, int type, int* ival)
{
    if (type != 1)
    {
        vsy_calcimpl::failEnum(p, "vsy_CalcGetInteger", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    *ival = p->reason;
}
