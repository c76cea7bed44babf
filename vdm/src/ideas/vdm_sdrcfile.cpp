/* vdm_sdrcfile.cpp - universal file records: the two forms, delimiters,
 * fields, binary words and the result headers. */
#include "vdm_sdrcfile.h"

#include "vdm_readutil.h"
#include "vut_array.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <system_error>

namespace vdm_sdrcfileimpl
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/* One integer as "%<width>d" reads it; s advances past what was used. */
bool scanInt(const char*& s, int width, int* v)
{
    while (isBlank(*s))
        s++;
    const char* p = s;
    const char* end = s + width;
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-'))
        neg = *p++ == '-';
    const char* digits = p;
    long long acc = 0;
    while (p < end && *p >= '0' && *p <= '9')
    {
        if (acc < 10000000000LL)
            acc = acc * 10 + (*p - '0');
        p++;
    }
    if (p == digits)
        return false;
    if (neg)
        acc = -acc;
    if (acc > 2147483647LL)
        acc = 2147483647LL;
    if (acc < -2147483647LL - 1)
        acc = -2147483647LL - 1;
    *v = (int)acc;
    s = p;
    return true;
}

/* One real as "%<width>le" reads it, D exponents taken as E. */
bool scanDouble(const char*& s, int width, double* v)
{
    while (isBlank(*s))
        s++;
    char field[64];
    int n = 0;
    int w = width < 63 ? width : 63;
    while (n < w && s[n] && !isBlank(s[n]))
    {
        char c = s[n];
        field[n++] = (c == 'D' || c == 'd') ? 'E' : c;
    }
    field[n] = '\0';
    const char* first = field;
    bool plus = false;
    if (*first == '+' && first[1] != '-' && first[1] != '+')
    {
        first++;
        plus = true;
    }
    double x = 0.0;
    std::from_chars_result r = std::from_chars(first, field + n, x);
    if (r.ptr == first)
        return false;
    if (r.ec == std::errc::result_out_of_range)
        x = strtod(first, NULL);
    *v = x;
    s += (r.ptr - field);
    (void)plus;
    return true;
}

int64_t tell(FILE* f)
{
    return (int64_t)ftello(f);
}

void readWords(vdm_SDRCFile* f, int swap, int count, int size, void* buf, int* status)
{
    *status = 0;
    if (count <= 0)
        return;
    size_t got = fread(buf, (size_t)size, (size_t)count, f->file);
    if (got < (size_t)count)
    {
        memset((char*)buf + got * (size_t)size, 0, ((size_t)count - got) * (size_t)size);
        *status = 1;
    }
    if (swap)
    {
        if (size == 8)
            vut_swapDouble(buf, (int64_t)count * 8);
        else
            vut_swapInt(buf, (int64_t)count * 4);
    }
}

int readInt(vdm_SDRCFile* f, int* v, int* status)
{
    readWords(f, f->swap, 1, 4, v, status);
    return *status == 0;
}

/* the six integers of the record that names the data of a result */
void readKinds(const char* line, vdm_SDRCResultHeader* h)
{
    int v[6] = {h->modeltype, h->analysistype, h->datachar, h->resulttype, h->datatype, h->nval};
    vdm_SDRCScanInts(line, 10, 6, v);
    h->modeltype = v[0];
    h->analysistype = v[1];
    h->datachar = v[2];
    h->resulttype = v[3];
    h->datatype = v[4];
    h->nval = v[5];
}
} // namespace vdm_sdrcfileimpl

namespace vdm_sdrcfileimpl
{
/* the five ID lines and the record of the data's kinds, shared by both
   headers of the text form */
bool readIdsAndKinds(vdm_SDRCFile* f, vdm_SDRCResultHeader* h, int* status)
{
    char line[VDM_SDRCFILE_LINE + 4];
    for (int k = 0; k < 5; k++)
    {
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return false;
        vdm_TrimFixedText(line, VDM_SDRCFILE_LINE, h->id[k]);
    }
    vdm_SDRCFileReadLine(f, line, status);
    if (*status)
        return false;
    readKinds(line, h);
    return true;
}
} // namespace vdm_sdrcfileimpl

int vdm_SDRCIsDelimiter(const char* line)
{
    return strncmp(line, "    -1", 6) == 0;
}

void vdm_SDRCDExpToE(char* line)
{
    for (; *line; line++)
        if (*line == 'D' || *line == 'd')
            *line = 'E';
}

int vdm_SDRCScanIntsAt(const char** s, int width, int count, int* v)
{
    int n = 0;
    while (n < count && vdm_sdrcfileimpl::scanInt(*s, width, &v[n]))
        n++;
    return n;
}

int vdm_SDRCScanDoublesAt(const char** s, int width, int count, double* v)
{
    int n = 0;
    while (n < count && vdm_sdrcfileimpl::scanDouble(*s, width, &v[n]))
        n++;
    return n;
}

int vdm_SDRCScanFloatsAt(const char** s, int width, int count, float* v)
{
    int n = 0;
    for (; n < count; n++)
    {
        double x = 0.0;
        if (!vdm_sdrcfileimpl::scanDouble(*s, width, &x))
            break;
        v[n] = (float)x;
    }
    return n;
}

int vdm_SDRCScanInts(const char* line, int width, int count, int* v)
{
    return vdm_SDRCScanIntsAt(&line, width, count, v);
}

int vdm_SDRCScanDoubles(const char* line, int width, int count, double* v)
{
    return vdm_SDRCScanDoublesAt(&line, width, count, v);
}

int vdm_SDRCScanFloats(const char* line, int width, int count, float* v)
{
    return vdm_SDRCScanFloatsAt(&line, width, count, v);
}

void vdm_SDRCFieldInt(const char* line, int col, int* value)
{
    if ((int)strnlen(line, (size_t)col + 1) < col)
        return;
    char field[11];
    int n = 0;
    while (n < 10 && line[col + n])
    {
        field[n] = line[col + n];
        n++;
    }
    field[n] = '\0';
    while (n > 0 && field[n - 1] == ' ')
        field[--n] = '\0';
    if (n == 0 || field[0] == '\n' || field[0] == '\r')
    {
        *value = 0;
        return;
    }
    int v = 0;
    const char* s = field;
    if (vdm_sdrcfileimpl::scanInt(s, 10, &v))
        *value = v;
    else
        *value = 0;
}

int vdm_SDRCFileOpen(vdm_SDRCFile* f, const char* path)
{
    memset(f, 0, sizeof *f);
    size_t n = strlen(path);
    f->bud = n >= 3 && strcmp(path + n - 3, "bud") == 0;
    f->file = fopen(path, "rb");
    if (!f->file)
        return 1;
    f->lenwidth = 8;
    fseeko(f->file, 0, SEEK_END);
    f->size = vdm_sdrcfileimpl::tell(f->file);
    rewind(f->file);
    char head[5] = {0, 0, 0, 0, 0};
    if (fread(head, 1, 4, f->file) == 4 && strstr(head, "BUN"))
    {
        int words[3] = {0, 0, 0};
        if (fread(words, 4, 3, f->file) != 3)
            return 2;
        f->binary = 1;
        if (words[0] != 1)
        {
            vut_swapInt(words, 4);
            f->swap = words[0] == 1;
        }
        return 0;
    }
    rewind(f->file);
    char line[VDM_SDRCFILE_LINE + 4];
    int status = 0;
    for (;;)
    {
        vdm_SDRCFileReadLine(f, line, &status);
        if (status)
            return 2;
        if (line[0] == '\0' || line[0] == '\n' || line[0] == '*' || line[0] == '$')
            continue;
        if (!vdm_SDRCIsDelimiter(line))
            return 2;
        rewind(f->file);
        return 0;
    }
}

void vdm_SDRCFileClose(vdm_SDRCFile* f)
{
    if (f->file)
        fclose(f->file);
    f->file = NULL;
}

int64_t vdm_SDRCFileBytesLeft(vdm_SDRCFile* f)
{
    int64_t left = f->size - vdm_sdrcfileimpl::tell(f->file);
    return left > 0 ? left : 0;
}

void vdm_SDRCFileReadLine(vdm_SDRCFile* f, char* line, int* status)
{
    memset(line, 0, 81);
    if (f->limit > 0 && vdm_sdrcfileimpl::tell(f->file) >= f->limit)
    {
        /* text records of a binary dataset end with the dataset */
        strcpy(line, "    -1\n");
        *status = 0;
        return;
    }
    if (f->binary)
    {
        *status = fgets(line, VDM_SDRCFILE_LINE, f->file) ? 0 : 1;
        return;
    }
    /* A NUL byte in a text line hides the fields behind it, which would
       read as the zeros under them: such a line is a damaged one and its
       read fails with status 3. fgets leaves its terminator as the last
       NUL in front of the bytes it did not write. */
    memset(line, 1, VDM_SDRCFILE_LINE);
    if (!fgets(line, VDM_SDRCFILE_LINE, f->file))
    {
        memset(line, 0, 81);
        *status = 1;
        return;
    }
    size_t end = VDM_SDRCFILE_LINE - 1;
    while (end > 0 && line[end] != '\0')
        end--;
    const size_t len = strlen(line);
    if (len < 81)
        memset(line + len, 0, 81 - len);
    *status = len == end ? 0 : 3;
}

void vdm_SDRCFileReadReals(vdm_SDRCFile* f, int count, double* x, int* status)
{
    char line[VDM_SDRCFILE_LINE + 4];
    vdm_SDRCFileReadLine(f, line, status);
    if (*status || count < 1 || count > 3)
        return;
    vdm_SDRCScanDoubles(line, 25, count, x);
}

void vdm_SDRCFileReadText(vdm_SDRCFile* f, int n, char* text, int* status)
{
    int len = n < 0 ? -n : n;
    memset(text, 0, (size_t)len + 1);
    int nwords = (len + 1) / 2;
    *status = 0;
    for (int k = 0; k < nwords; k++)
    {
        unsigned char w[4];
        if (fread(w, 1, 4, f->file) != 4)
        {
            *status = 1;
            return;
        }
        if (n > 0)
        {
            for (int b = 0; b < 4; b++)
                if (4 * k + b < len)
                    text[4 * k + b] = (char)w[b];
        }
        else
        {
            for (int b = 0; b < 2; b++)
                if (2 * k + b < len)
                    text[2 * k + b] = (char)w[b];
        }
    }
}

void vdm_SDRCFileReadInts(vdm_SDRCFile* f, int swap, int count, int* buf, int* status)
{
    vdm_sdrcfileimpl::readWords(f, swap, count, 4, buf, status);
}

void vdm_SDRCFileReadFloats(vdm_SDRCFile* f, int swap, int count, float* buf, int* status)
{
    vdm_sdrcfileimpl::readWords(f, swap, count, 4, buf, status);
}

void vdm_SDRCFileReadDoubles(vdm_SDRCFile* f, int swap, int count, double* buf, int* status)
{
    vdm_sdrcfileimpl::readWords(f, swap, count, 8, buf, status);
}

void vdm_SDRCFileSkipDataset(vdm_SDRCFile* f, int* status)
{
    char line[VDM_SDRCFILE_LINE + 4];
    for (;;)
    {
        vdm_SDRCFileReadLine(f, line, status);
        if (*status || vdm_SDRCIsDelimiter(line))
            return;
    }
}

void vdm_SDRCFileSeekDataset(vdm_SDRCFile* f, int64_t start, int64_t length, int* status)
{
    if (f->lenwidth == 4 && (length >> 32) != 0)
        length = length >> 32;
    *status = 0;
    if (length < 0 || start + length > f->size || start + length < start)
    {
        fseeko(f->file, 0, SEEK_END);
        *status = 1;
        return;
    }
    if (fseeko(f->file, (off_t)(start + length), SEEK_SET) != 0)
        *status = 1;
}

void vdm_SDRCFileNextDataset(vdm_SDRCFile* f, int* number, int64_t* start, int64_t* length,
                             int* status)
{
    *length = 0;
    if (!f->binary)
    {
        char line[VDM_SDRCFILE_LINE + 4];
        for (;;)
        {
            vdm_SDRCFileReadLine(f, line, status);
            if (*status)
                return;
            if (vdm_SDRCIsDelimiter(line))
                break;
        }
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        /* a delimiter line right behind a closing one is the next opening */
        if (vdm_SDRCIsDelimiter(line))
        {
            vdm_SDRCFileReadLine(f, line, status);
            if (*status)
                return;
        }
        int v = 0;
        vdm_SDRCScanInts(line, 6, 1, &v);
        *number = v;
        *start = vdm_sdrcfileimpl::tell(f->file);
        return;
    }
    int marker = 0;
    if (!vdm_sdrcfileimpl::readInt(f, &marker, status))
        return;
    int64_t len = 0;
    vdm_sdrcfileimpl::readWords(f, f->swap, 1, 8, &len, status);
    if (*status)
        return;
    if (marker != -1)
    {
        *status = 2;
        return;
    }
    int v = 0;
    if (!vdm_sdrcfileimpl::readInt(f, &v, status))
        return;
    *number = v;
    *length = len;
    *start = vdm_sdrcfileimpl::tell(f->file);
}

void vdm_SDRCReadResultHeader(vdm_SDRCFile* f, vdm_SDRCResultHeader* h, int* status)
{
    char line[VDM_SDRCFILE_LINE + 4];
    if (!vdm_sdrcfileimpl::readIdsAndKinds(f, h, status))
        return;
    vdm_SDRCFileReadLine(f, line, status);
    if (*status)
        return;
    int v[8] = {h->nint, h->nreal, 0, 0, 0, 0, 0, 0};
    memcpy(v + 2, h->ip, 6 * sizeof(int));
    vdm_SDRCScanInts(line, 10, 8, v);
    h->nint = v[0];
    h->nreal = v[1];
    memcpy(h->ip, v + 2, 6 * sizeof(int));
    if (h->nint > 6)
    {
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanInts(line, 10, 4, h->ip + 6);
    }
    vdm_SDRCFileReadLine(f, line, status);
    if (*status)
        return;
    vdm_SDRCScanFloats(line, 13, 6, h->rp);
    if (h->nreal > 6)
    {
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanFloats(line, 13, 6, h->rp + 6);
    }
}

int vdm_SDRCValuesPerEntity(int resulttype, int datachar, int nval)
{
    if (datachar == 0)
        return nval;
    static const int expect[6] = {1, 3, 6, 6, 9, 8}; /* result types 94 to 99 */
    if (resulttype >= 94 && resulttype <= 99 && nval == expect[resulttype - 94])
        return nval;
    static const int bychar[7] = {0, 1, 3, 6, 6, 9, 8};
    if (datachar == 1 || datachar < 0 || datachar > 6)
        return nval;
    return bychar[datachar];
}

void vdm_SDRCReadAnalysisHeader(vdm_SDRCFile* f, int binary, vdm_SDRCResultHeader* h, int* status)
{
    memset(h->ip, 0, sizeof h->ip);
    memset(h->rp, 0, sizeof h->rp);
    h->nint = 10;
    h->nreal = 12;
    if (!binary)
    {
        char line[VDM_SDRCFILE_LINE + 4];
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanInts(line, 10, 1, &h->labelnum);
        vdm_TrimFixedText(line, 80, h->label);
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_TrimFixedText(line, 80, h->name);
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanInts(line, 10, 1, &h->location);
        if (!vdm_sdrcfileimpl::readIdsAndKinds(f, h, status))
            return;
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanInts(line, 10, 8, h->ip);
        vdm_SDRCFileReadLine(f, line, status);
        if (*status)
            return;
        vdm_SDRCScanInts(line, 10, 2, h->ip + 8);
        for (int k = 0; k < 2; k++)
        {
            vdm_SDRCFileReadLine(f, line, status);
            if (*status)
                return;
            vdm_SDRCScanFloats(line, 13, 6, h->rp + 6 * k);
        }
    }
    else
    {
        char text[82];
        if (!vdm_sdrcfileimpl::readInt(f, &h->labelnum, status))
            return;
        snprintf(h->label, sizeof h->label, "%d", h->labelnum);
        vdm_SDRCFileReadText(f, -80, text, status);
        if (*status)
            return;
        vdm_TrimFixedText(text, 80, h->name);
        if (!vdm_sdrcfileimpl::readInt(f, &h->location, status))
            return;
        for (int k = 0; k < 5; k++)
        {
            vdm_SDRCFileReadText(f, -80, text, status);
            if (*status)
                return;
            vdm_TrimFixedText(text, 80, h->id[k]);
        }
        int v[6];
        vdm_SDRCFileReadInts(f, f->swap, 6, v, status);
        if (*status)
            return;
        h->modeltype = v[0];
        h->analysistype = v[1];
        h->datachar = v[2];
        h->resulttype = v[3];
        h->datatype = v[4];
        h->nval = v[5];
        vdm_SDRCFileReadInts(f, f->swap, 10, h->ip, status);
        if (*status)
            return;
        vdm_SDRCFileReadFloats(f, f->swap, 12, h->rp, status);
        if (*status)
            return;
    }
    h->nval = vdm_SDRCValuesPerEntity(h->resulttype, h->datachar, h->nval);
}
