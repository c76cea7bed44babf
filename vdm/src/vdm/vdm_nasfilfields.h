/* vdm_nasfilfields.h - the fields of a bulk data card as the first pass's
 * handlers read them: from the card reader's field table, or straight
 * from the one plain small field image of a card that has no more. Both
 * give a field's text to the same number readers, so a handler written
 * once over either reads the same values. */
#ifndef VDM_NASFILFIELDS_H
#define VDM_NASFILFIELDS_H

#include "vdm_nascard.h"

#include <stdint.h>
#include <string.h>

/* the fields the card reader split */
struct vdm_NASFilTableFields
{
    vdm_NASCard* c;
    const char* text(int n) const { return vdm_NASCardText(c, n); }
    int count() const { return vdm_NASCardNumFields(c); }
};

/* the eight data fields of an 80 column image of text and blanks, each
   without its trailing blanks as the table holds it; fields beyond the
   eighth are blank there too */
struct vdm_NASFilImageFields
{
    char f[8][9];
    explicit vdm_NASFilImageFields(const char* img)
    {
        for (int k = 0; k < 8; k++)
        {
            uint64_t x;
            memcpy(&x, img + 8 + 8 * k, 8);
            memcpy(f[k], &x, 8);
            /* 0x80 in every byte that is no blank; the last such ends it */
            uint64_t v = x ^ 0x2020202020202020ull;
            uint64_t m = (((v & 0x7f7f7f7f7f7f7f7full) + 0x7f7f7f7f7f7f7f7full) | v) &
                         0x8080808080808080ull;
            f[k][m ? (63 - __builtin_clzll(m)) / 8 + 1 : 0] = '\0';
            f[k][8] = '\0';
        }
    }
    const char* text(int n) const { return n >= 0 && n < 8 ? f[n] : ""; }
    int count() const { return 8; }
};

template <class F> int vdm_NASFilFieldInt(const F& f, int n)
{
    return vdm_NASCardParseInt(f.text(n));
}

template <class F> double vdm_NASFilFieldReal(const F& f, int n)
{
    return vdm_NASCardParseReal(f.text(n));
}

template <class F> bool vdm_NASFilFieldBlank(const F& f, int n)
{
    return vdm_NASCardTextIsBlank(f.text(n)) != 0;
}

/* a field the card does not have is no integer, a blank one is */
template <class F> bool vdm_NASFilFieldInteger(const F& f, int n)
{
    return n >= 0 && n < f.count() && vdm_NASCardTextIsInteger(f.text(n));
}

/* grid ids, which a deck may write as reals */
template <class F> void vdm_NASFilFieldGrids(const F& f, int from, int count, int* out)
{
    for (int i = 0; i < count; i++)
        out[i] = vdm_NASCardTextAsGrid(f.text(from + i));
}

#endif
