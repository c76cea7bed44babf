/*
 * Matches text against wildcards, using a small byte-code matcher, or against POSIX extended
 * expressions, using the system regex library. For wildcards vsy_RegExpCompile has translate
 * rewrite the pattern as an anchored expression and compile turn that into opcodes in nfa, on
 * which execute later starts pmatch. In POSIX mode it just stores the expression, which is
 * compiled anew at each match. The sta flag is set when Compile accepts a pattern and gates
 * vsy_RegExpMatch, so the order is parameters, Compile, Match. Matching writes to the object, so
 * threads must not share one.
 */
#include "vsy_regexp.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <regex.h>
#include <stdio.h>
#include <string.h>

namespace vsy_regexpimpl
{
// Operands follow their opcode: CHR has the character, CCL and NCL a set of 16 bytes, BOT, EOT and
// REF a group number, and CLO a whole item closed by END. END is 0, so a zeroed program is an
// empty one.
enum
{
    OP_END = 0,
    OP_CHR = 1,
    OP_ANY = 2,
    OP_CCL = 3,
    OP_NCL = 4,
    OP_BOL = 5,
    OP_EOL = 6,
    OP_BOT = 7,
    OP_EOT = 8,
    OP_BOW = 9,
    OP_EOW = 10,
    OP_REF = 11,
    OP_CLO = 12
};

// 16 bytes of 8 bits hold one bit for each of 128 character codes.
const int BITBLK = 16;
/* translation buffer: 1031 characters and the terminator */
const size_t MAXTRANS = 1032;

/* sizes of a repeated item: code and operand */
const int ANYSKIP = 1;
const int CHRSKIP = 2;
const int CCLSKIP = 1 + BITBLK;

// Sets drop the top bit of a character both here and when they are built, so byte 0xE9 shares the
// bit of 'i', 0x69.
inline unsigned code7(char c)
{
    return (unsigned char)c & 0x7f;
}

inline bool inSet(const unsigned char* set, char c)
{
    unsigned k = code7(c);
    // 'a' is 97, which is bit 1 of byte 12.
    return (set[k >> 3] & (1u << (k & 7))) != 0;
}

inline bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

/* Reports a program that no compile could have made; the match attempt
   just fails. */
void badProgram(const char* what, int op)
{
    char text[255];
    snprintf(text, sizeof(text), "%s [opcode %o]", what, op);
    vut_reportError("vsy_RegExp_Fail", SYS_ERROR_OPERATION, text);
}

/* Wildcard to anchored expression; false when it would not fit. */
bool translate(const char* pat, int bracket, char* out)
{
    size_t n = 0;
    auto put = [&](const char* s) {
        size_t len = strlen(s);
        // Keeping n below MAXTRANS leaves room for the terminator written at the end.
        if (n + len >= MAXTRANS)
            return false;
        memcpy(out + n, s, len);
        n += len;
        return true;
    };
    if (!put("^"))
        return false;
    // As an example, *.c becomes ^.*\.c$ here.
    for (const char* c = pat; *c; c++)
    {
        char one[2] = {*c, 0};
        const char* s = one;
        switch (*c)
        {
        case '*': s = ".*"; break;
        case '?': s = "."; break;
        case '.': s = "\\."; break;
        case '(': s = "["; break;
        case ')': s = "]"; break;
        case '{': s = "\\{"; break;
        case '}': s = "\\}"; break;
        // Square brackets form a set only when the bracket parameter is on; otherwise they are
        // escaped to stand for themselves. Round brackets form a set in both cases.
        case '[': if (!bracket) s = "\\["; break;
        case ']': if (!bracket) s = "\\]"; break;
        default: break;
        }
        if (!put(s))
            return false;
    }
    // With both anchors the pattern has to cover the whole text. An empty pattern becomes ^$ and
    // matches just the empty text.
    if (!put("$"))
        return false;
    out[n] = 0;
    return true;
}

/* Compiles an expression into p->nfa; false on any syntax fault or when the
   program would not fit. */
bool compile(vsy_RegExp* p, const char* pat)
{
    unsigned char* const nfa = p->nfa;
    const int cap = VSY_REGEXP_MAXPROG;
    int mp = 0;      /* next free program byte */
    int lp = 0;      /* start of the current item */
    int sp = 0;      /* start of the previous item */
    int tagi = 0;    /* open groups */
    int tagc = 1;    /* next group number */
    auto store = [&](int byte) {
        if (mp >= cap)
            return false;
        nfa[mp++] = (unsigned char)byte;
        return true;
    };
    auto chset = [&](unsigned c) { p->bittab[(c & 0x7f) >> 3] |= (unsigned char)(1u << (c & 7)); };

    for (const char* c = pat; *c; c++)
    {
        // lp becomes sp after the switch, and a following '*' or '+' takes the item at sp as the
        // one to repeat.
        lp = mp;
        switch (*c)
        {
        case '.':
            if (!store(OP_ANY))
                return false;
            break;
        case '^':
            // The anchor has a meaning only in first place; further on it is an ordinary
            // character. '$' is treated likewise in last place.
            if (!store(c == pat ? OP_BOL : OP_CHR))
                return false;
            if (c != pat && !store('^'))
                return false;
            break;
        case '$':
            if (c[1] == 0)
            {
                if (!store(OP_EOL))
                    return false;
            }
            else if (!store(OP_CHR) || !store('$'))
                return false;
            break;
        case '[':
        {
            int op = OP_CCL;
            c++;
            if (*c == '^')
            {
                op = OP_NCL;
                c++;
            }
            memset(p->bittab, 0, sizeof(p->bittab));
            if (*c == '-')
                chset((unsigned char)*c++);
            // A ']' directly after the opening is a member, since it could not be written
            // elsewhere in the set.
            if (*c == ']')
                chset((unsigned char)*c++);
            while (*c && *c != ']')
            {
                if (*c == '-' && c[1] && c[1] != ']')
                {
                    // The lower end was already added as a plain character, so a-d adds b, c and d
                    // here. A reversed range adds nothing more.
                    unsigned lo = (unsigned char)c[-1] + 1u, hi = (unsigned char)c[1];
                    for (unsigned k = lo; k <= hi; k++)
                        chset(k);
                    c += 2;
                }
                else
                    chset((unsigned char)*c++);
            }
            // The text ended before the closing bracket.
            if (!*c)
                return false;
            if (!store(op))
                return false;
            for (int k = 0; k < BITBLK; k++)
                if (!store(p->bittab[k]))
                    return false;
            break;
        }
        case '*':
        case '+':
        {
            if (c == pat)
                return false;
            lp = sp;
            /* x** is x*, and x+* and x++ are x+ */
            if (nfa[lp] == OP_CLO)
                break;
            // These codes consume no character, or in the case of REF a varying number, while the
            // matcher gives back repeats one character at a time.
            switch (nfa[lp])
            {
            case OP_BOL:
            case OP_BOT:
            case OP_EOT:
            case OP_BOW:
            case OP_EOW:
            case OP_REF:
                return false;
            default:
                break;
            }
            if (*c == '+')
            {
                // x+ is built as x followed by x*: the item is copied and the copy is repeated, so
                // CHR a ends up as CHR a CLO CHR a END.
                int end = mp;
                for (int k = lp; k < end; k++)
                    if (!store(nfa[k]))
                        return false;
                lp = end;
            }
            // One END closes the item; the other just makes room for the slide, which turns CHR a
            // END END into CLO CHR a END.
            if (!store(OP_END) || !store(OP_END))
                return false;
            /* slide the item up one byte to open the repeat code before it */
            int top = mp;
            for (int k = mp - 1; k > lp; k--)
                nfa[k] = nfa[k - 1];
            nfa[lp] = OP_CLO;
            mp = top;
            break;
        }
        case '\\':
            c++;
            switch (*c)
            {
            case 0:
                /* a lone trailing backslash stands for itself */
                c--;
                // Stepping back lets the loop's own increment land on the terminator instead of
                // passing it.
                if (!store(OP_CHR) || !store('\\'))
                    return false;
                break;
            case '(':
                // Groups count from 1, because slot 0 holds the whole match.
                if (tagc >= VSY_REGEXP_MAXTAG)
                    return false;
                p->tagstk[++tagi] = tagc;
                if (!store(OP_BOT) || !store(tagc++))
                    return false;
                break;
            case ')':
                // An empty group is refused, as is a word end directly after a word start below.
                if (nfa[sp] == OP_BOT && sp < mp)
                    return false;
                if (tagi <= 0)
                    return false;
                if (!store(OP_EOT) || !store(p->tagstk[tagi--]))
                    return false;
                break;
            case '<':
                if (!store(OP_BOW))
                    return false;
                break;
            case '>':
                if (sp < mp && nfa[sp] == OP_BOW)
                    return false;
                if (!store(OP_EOW))
                    return false;
                break;
            case '1': case '2': case '3': case '4': case '5':
            case '6': case '7': case '8': case '9':
            {
                int n = *c - '0';
                // A reference is refused to the innermost group still open, and below to a number
                // not yet given out.
                if (tagi > 0 && p->tagstk[tagi] == n)
                    return false;
                if (tagc <= n)
                    return false;
                if (!store(OP_REF) || !store(n))
                    return false;
                break;
            }
            default:
                if (!store(OP_CHR) || !store((unsigned char)*c))
                    return false;
                break;
            }
            break;
        default:
            if (!store(OP_CHR) || !store((unsigned char)*c))
                return false;
            break;
        }
        sp = lp;
    }
    if (tagi > 0)
        return false;
    // The closing END must fit too, because pmatch has no other bound on the program.
    return store(OP_END);
}

/* Matches the program from ap at text position lp: the end of the match,
   or NULL. */
const char* pmatch(vsy_RegExp* p, const char* lp, const unsigned char* ap)
{
    // Walks the opcodes in step with the text and calls itself only for repeats. Group positions
    // set by a failed attempt are not undone.
    int op;
    while ((op = *ap++) != OP_END)
    {
        switch (op)
        {
        case OP_CHR:
            // Both sides are compared as char, so bytes above 127 match whether char is signed or
            // not.
            if (*lp++ != (char)*ap++)
                return NULL;
            break;
        case OP_ANY:
            if (!*lp++)
                return NULL;
            break;
        case OP_CCL:
            /* the terminator is never a member, even where a byte of
               code 128 put bit 0 into the set */
            if (!*lp || !inSet(ap, *lp))
                return NULL;
            lp++;
            ap += BITBLK;
            break;
        case OP_NCL:
            if (!*lp || inSet(ap, *lp))
                return NULL;
            lp++;
            ap += BITBLK;
            break;
        case OP_BOL:
            if (lp != p->bol)
                return NULL;
            break;
        case OP_EOL:
            if (*lp)
                return NULL;
            break;
        case OP_BOT:
            p->bopat[*ap++] = lp;
            break;
        case OP_EOT:
            p->eopat[*ap++] = lp;
            break;
        case OP_BOW:
            // The start is tested first because lp[-1] must not be read there.
            if ((lp != p->bol && isWordChar(lp[-1])) || !isWordChar(*lp))
                return NULL;
            break;
        case OP_EOW:
            if (lp == p->bol || !isWordChar(lp[-1]) || isWordChar(*lp))
                return NULL;
            break;
        case OP_REF:
        {
            int n = *ap++;
            const char* bp = p->bopat[n];
            const char* ep = p->eopat[n];
            /* an unset group matches the empty text */
            if (bp && ep)
                while (*bp && bp < ep)
                    if (*bp++ != *lp++)
                        return NULL;
            break;
        }
        case OP_CLO:
        {
            // Repeats are greedy: take as many characters as the item allows, then try the rest of
            // the program from there.
            const char* are = lp;
            int n;
            switch (*ap)
            {
            case OP_ANY:
                while (*lp)
                    lp++;
                n = ANYSKIP;
                break;
            case OP_CHR:
                while (*lp && *lp == (char)ap[1])
                    lp++;
                n = CHRSKIP;
                break;
            case OP_CCL:
            case OP_NCL:
            {
                const char* e;
                // The END behind the set stops this inner call after one character.
                while (*lp && (e = pmatch(p, lp, ap)) != NULL)
                    lp = e;
                n = CCLSKIP;
                break;
            }
            default:
                badProgram("closure: bad dfa.", *ap);
                return NULL;
            }
            ap += n + 1; /* the item and its end code */
            // Gives back one character at a time, down to zero repeats. For .*b on abcb the rest
            // fails at position 4 and matches at 3, so the match ends at 4.
            while (lp >= are)
            {
                const char* e = pmatch(p, lp, ap);
                if (e)
                    return e;
                --lp;
            }
            return NULL;
        }
        default:
            badProgram("re_exec: bad dfa.", op);
            return NULL;
        }
    }
    return lp;
}

int execute(vsy_RegExp* p, const char* text)
{
    // The anchor and word tests in pmatch compare against this start.
    p->bol = text;
    for (int k = 0; k < VSY_REGEXP_MAXTAG; k++)
        p->bopat[k] = NULL;
    const unsigned char* ap = p->nfa;
    const char* lp = text;
    const char* ep = NULL;
    switch (*ap)
    {
    case OP_BOL:
        // An anchored program can match only at the start, so one attempt is enough.
        ep = pmatch(p, lp, ap);
        break;
    case OP_CHR:
        // Skips to the first place where the leading character occurs; without one there is no
        // match.
        while (*lp && *lp != (char)ap[1])
            lp++;
        if (!*lp)
            return 0;
        [[fallthrough]];
    default:
        for (; *lp; lp++)
            if ((ep = pmatch(p, lp, ap)) != NULL)
                break;
        break;
    case OP_END:
        return 0;
    }
    if (!ep)
        return 0;
    // Slot 0 records the start and the end of the whole match.
    p->bopat[0] = lp;
    p->eopat[0] = ep;
    return 1;
}

int executePosix(vsy_RegExp* p, const char* text)
{
    regex_t re;
    // A faulty expression is noticed here and not in vsy_RegExpCompile, and it is reported at each
    // match.
    if (regcomp(&re, p->exp, REG_EXTENDED) != 0)
    {
        char msg[1024];
        // "exp= " takes 5 characters, 1018 of the expression follow, and the terminator fills the
        // 1024 bytes.
        snprintf(msg, sizeof(msg), "exp= %.1018s", p->exp);
        p->ierr = SYS_ERROR_COMPUTE;
        vut_reportError("vsy_RegExpMatch", SYS_ERROR_COMPUTE, msg);
        return 0;
    }
    // Without anchors of its own the expression may match anywhere in the text, unlike a wildcard.
    int hit = regexec(&re, text, 0, NULL, 0) == 0;
    regfree(&re);
    return hit;
}
} // namespace vsy_regexpimpl

void vsy_RegExpInit(vsy_RegExp* p)
{
    if (!p)
    {
        vut_reportError("RegExp", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof(*p));
}

vsy_RegExp* vsy_RegExpBegin(void)
{
    vsy_RegExp* p = (vsy_RegExp*)vut_mallocMem(sizeof(vsy_RegExp));
    vsy_RegExpInit(p);
    return p;
}

void vsy_RegExpTerm(vsy_RegExp* p)
{
    // There is no further memory to release; a compiled program even stays usable after this.
    p->ierr = SYS_ERROR_NONE;
}

void vsy_RegExpEnd(vsy_RegExp* p)
{
    if (!p)
        return;
    vsy_RegExpTerm(p);
    vut_freeMem(p);
}

int vsy_RegExpError(vsy_RegExp* p)
{
    int code = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return code;
}

void vsy_RegExpSetParami(vsy_RegExp* p, int type, int value)
{
    // Parameters act when a pattern is compiled, so a change of bracket needs a new Compile.
    if (type == 1)
        p->bracket = value;
    else if (type == 3)
        p->posix = value;
    else
    {
        char text[1024];
        snprintf(text, sizeof(text), "type= %d", type);
        p->ierr = SYS_ERROR_ENUM;
        vut_reportError("vsy_RegExpSetParami", SYS_ERROR_ENUM, text);
    }
}

void vsy_RegExpCompile(vsy_RegExp* p, const char* pattern)
{
    using namespace vsy_regexpimpl;
    if (p->posix)
    {
        /* an expression that does not fit is refused whole, not cut */
        size_t len = strlen(pattern);
        // The terminator must fit as well, so the longest expression has VSY_REGEXP_MAXEXP - 1
        // characters.
        if (len >= VSY_REGEXP_MAXEXP)
        {
            p->exp[0] = 0;
            p->sta = 0;
            return;
        }
        memcpy(p->exp, pattern, len + 1);
        p->sta = 1;
        return;
    }
    p->sta = 0;
    p->bol = NULL;
    memset(p->tagstk, 0, sizeof(p->tagstk));
    // Clearing the head is enough: a finished program carries its own END, and bytes behind it are
    // not read.
    memset(p->nfa, 0, 10);
    memset(p->bopat, 0, sizeof(p->bopat));
    memset(p->eopat, 0, sizeof(p->eopat));
    memset(p->bittab, 0, sizeof(p->bittab));
    char expr[MAXTRANS];
    // A pattern refused here or by compile sets no error code; sta stays 0 and later matches
    // answer 0.
    if (!translate(pattern, p->bracket, expr))
        return;
    if (!compile(p, expr))
    {
        /* leave no half-built program behind */
        p->nfa[0] = OP_END;
        return;
    }
    p->sta = 1;
}

void vsy_RegExpMatch(vsy_RegExp* p, const char* text, int* match)
{
    *match = 0;
    if (!p->sta)
        return;
    // The mode is read again here, so it must be the one that was set when the pattern was
    // compiled.
    if (p->posix)
        *match = vsy_regexpimpl::executePosix(p, text);
    else
        *match = vsy_regexpimpl::execute(p, text);
}
