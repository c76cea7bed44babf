/* vsy_regexp.h - wildcard and regular-expression matcher of the reading kit.
 *
 * By default Compile takes a wildcard pattern: "*" any run, "?" any one
 * character, "(set)" one character of a set ("(^set)" one not in it), "+"
 * one or more of the item before, "\x" the character x; the whole text
 * must match. The pattern is translated into an anchored expression and
 * compiled into a small backtracking program. With SetParami type 3 the
 * pattern is a POSIX extended expression, matched anywhere in the text.
 * A pattern that does not compile (or does not fit the buffers) makes
 * every Match give 0; Compile itself reports nothing.
 */
#ifndef VSY_REGEXP_H
#define VSY_REGEXP_H

#define VSY_REGEXP_MAXPROG 1024
#define VSY_REGEXP_MAXEXP 1024
#define VSY_REGEXP_MAXTAG 10

typedef struct vsy_RegExp
{
    int ierr;                               /* SYS_ERROR code of the last failure */
    int bracket;                            /* "[" "]" keep their set meaning */
    int tagstk[VSY_REGEXP_MAXTAG];          /* compile: open groups */
    unsigned char nfa[VSY_REGEXP_MAXPROG];  /* the compiled program */
    int sta;                                /* 1 after a successful compile */
    char exp[VSY_REGEXP_MAXEXP];            /* POSIX mode: the expression */
    unsigned char bittab[16];               /* compile: set being built */
    const char* bol;                        /* match: start of the text */
    const char* bopat[VSY_REGEXP_MAXTAG];   /* match: group starts, 0 the whole */
    const char* eopat[VSY_REGEXP_MAXTAG];   /* match: group ends */
    int posix;                              /* POSIX extended expressions */
} vsy_RegExp;

void vsy_RegExpInit(vsy_RegExp* p);
vsy_RegExp* vsy_RegExpBegin(void);
void vsy_RegExpTerm(vsy_RegExp* p);
void vsy_RegExpEnd(vsy_RegExp* p);
int vsy_RegExpError(vsy_RegExp* p);
void vsy_RegExpSetParami(vsy_RegExp* p, int type, int value);
void vsy_RegExpCompile(vsy_RegExp* p, const char* pattern);
void vsy_RegExpMatch(vsy_RegExp* p, const char* text, int* match);

#endif
