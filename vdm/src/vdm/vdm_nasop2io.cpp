/* vdm_nasop2io.cpp - writer of NASTRAN OUTPUT2 files. */
#include "vdm_nasop2io.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vut_err.h"

/* words of one record piece; the buffer keeps room for the framing */
#define VDM_NASOP2IO_PIECE 4096

// Writes an OUTPUT2 file as a chain of length-framed records, where one-word records act as keys
// that announce sizes or end a section. A caller opens the file, writes the label once, then for
// each block the head, one or more DataInit/DataAdd/DataTerm rounds and the tail, and finally the
// end-of-data key before closing. Data words collect in a buffer that goes out in pieces, and the
// end marker counts down from round to round. Writing functions return nothing; the first failure
// stays in the handle until it is fetched.
struct vdm_NASop2io
{
    // First failure code since the last vdm_NASop2ioError; while it is nonzero, later failures are
    // neither stored nor reported.
    int ierr;
    FILE* fp;
    std::vector<int32_t> buf;
    int next; /* the marker that ends the open logical record */
};

namespace vdm_nasop2io_detail
{
void fail(vdm_NASop2io* p, const char* fn, int code, const char* text)
{
    /* one report per failure run: a full disk would otherwise report every
       record after it */
    if (p->ierr)
        return;
    p->ierr = code;
    vut_reportError(fn, code, text);
}

// Frames n words with their byte count before and after, so 7 words become 28, the 28 bytes, 28.
// Without an open file it does nothing.
void record(vdm_NASop2io* p, int n, const void* words)
{
    if (!p->fp)
        return;
    int32_t len = n * 4;
    bool ok = fwrite(&len, 4, 1, p->fp) == 1;
    if (ok && n > 0)
        ok = fwrite(words, 4, (size_t)n, p->fp) == (size_t)n;
    if (ok)
        ok = fwrite(&len, 4, 1, p->fp) == 1;
    if (!ok)
        fail(p, "vdm_NASop2ioWrite", SYS_ERROR_FILE, "Unable to write record");
}

// A key takes 12 bytes on disk: key 3 is the words 4, 3, 4. The seeks by -12 rely on this size.
void key(vdm_NASop2io* p, int32_t k)
{
    record(p, 1, &k);
}

/* 8 blank-padded characters as two words */
void name8(const char* name, int32_t out[2])
{
    char t[8];
    memset(t, ' ', 8);
    size_t n = name ? strlen(name) : 0;
    // Longer names are cut to 8 characters; "GEOM1" keeps three trailing blanks.
    memcpy(t, name, n < 8 ? n : 8);
    memcpy(out, t, 8);
}

void flush(vdm_NASop2io* p)
{
    // An empty buffer must write nothing, since its size key would be 0, which is an end marker
    // here.
    if (p->buf.empty())
        return;
    key(p, (int32_t)p->buf.size());
    record(p, (int)p->buf.size(), p->buf.data());
    p->buf.clear();
}

/* the file ends with the record holding the single word 0 */
bool endsWithEOD(FILE* fp)
{
    if (fseek(fp, -12, SEEK_END) != 0)
        return false;
    int32_t w[3];
    if (fread(w, 4, 3, fp) != 3)
        return false;
    return w[0] == 4 && w[1] == 0 && w[2] == 4;
}
} // namespace vdm_nasop2io_detail

using namespace vdm_nasop2io_detail;

vdm_NASop2io* vdm_NASop2ioBegin(void)
{
    vdm_NASop2io* p = new vdm_NASop2io;
    p->ierr = 0;
    p->fp = nullptr;
    p->buf.reserve(VDM_NASOP2IO_PIECE + 2);
    p->next = -4;
    return p;
}

void vdm_NASop2ioEnd(vdm_NASop2io* p)
{
    if (!p)
        return;
    if (p->fp)
        fclose(p->fp);
    delete p;
}

// Fetching the code also clears it, which lets the next failure be reported again.
int vdm_NASop2ioError(vdm_NASop2io* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_NASop2ioOpen(vdm_NASop2io* p, const char* path, int mode)
{
    const char* fn = "vdm_NASop2ioOpen";
    char text[1100];
    if (p->fp)
    {
        fail(p, fn, SYS_ERROR_OPERATION, "NASop2io is already open");
        return;
    }
    if (mode != 1 && mode != 2)
    {
        snprintf(text, sizeof text, "mode= %d", mode);
        fail(p, fn, SYS_ERROR_ENUM, text);
        return;
    }
    // Mode 2 creates or empties the file; mode 1 needs an existing one. Both allow reading, which
    // the end-of-data check needs.
    p->fp = fopen(path, mode == 2 ? "wb+" : "rb+");
    if (!p->fp)
    {
        snprintf(text, sizeof text, "Unable to open file %s", path);
        fail(p, fn, SYS_ERROR_FILE, text);
        return;
    }
    p->buf.clear();
    if (mode == 1)
    {
        int32_t first[3] = {0, 0, 0};
        // The file must start with key 3, as the label writes it, and end with key 0. The last
        // seek puts the position on that key, so appended blocks overwrite it, and it also
        // provides the positioning C requires between a read and a write.
        bool ok = fread(first, 4, 3, p->fp) == 3 && first[0] == 4 && first[1] == 3 &&
                  first[2] == 4 && endsWithEOD(p->fp) && fseek(p->fp, -12, SEEK_END) == 0;
        if (!ok)
        {
            fclose(p->fp);
            p->fp = nullptr;
            snprintf(text, sizeof text, "File %s is not op2 format", path);
            fail(p, fn, SYS_ERROR_FILE, text);
        }
    }
}

void vdm_NASop2ioClose(vdm_NASop2io* p)
{
    if (!p->fp)
        return;
    flush(p);
    // Buffered bytes may reach the disk only here, so a full disk can first show up in the flush
    // or the close.
    if (fflush(p->fp) != 0)
        fail(p, "vdm_NASLibClose", SYS_ERROR_FILE, "Unable to write record");
    if (fclose(p->fp) != 0)
        fail(p, "vdm_NASLibClose", SYS_ERROR_FILE, "Unable to write record");
    p->fp = nullptr;
}

void vdm_NASop2ioWriteLabel(vdm_NASop2io* p, int day, int month, int year)
{
    key(p, 3);
    int32_t date[3] = {day, month, year};
    record(p, 3, date);
    key(p, 7);
    // The text is exactly 28 characters, matching the 7 words announced.
    record(p, 7, "NASTRAN FORT TAPE ID CODE - ");
    key(p, 2);
    record(p, 2, "XXXXXXXX");
    key(p, -1);
    key(p, 0);
}

void vdm_NASop2ioWriteDBHead(vdm_NASop2io* p, const char* name, const int trailer[7],
                             const char* hdrname, int n, const int* words)
{
    int32_t w[2];
    key(p, 2);
    name8(name, w);
    record(p, 2, w);
    key(p, -1);
    key(p, 7);
    int32_t t[7];
    for (int i = 0; i < 7; i++)
        t[i] = trailer[i];
    record(p, 7, t);
    key(p, -2);
    key(p, 1);
    key(p, 0);
    // The header record holds the two name words plus the n caller words, hence n + 2.
    key(p, n + 2);
    std::vector<int32_t> h(2 + (size_t)(n > 0 ? n : 0));
    name8(hdrname, h.data());
    for (int i = 0; i < n; i++)
        h[2 + (size_t)i] = words[i];
    record(p, (int)h.size(), h.data());
    key(p, -3);
    // The head has used markers -1 to -3, so the first data record of this block ends with -4.
    p->next = -4;
}

void vdm_NASop2ioDataInit(vdm_NASop2io* p)
{
    p->buf.clear();
    key(p, 1);
    key(p, 0);
}

void vdm_NASop2ioDataAdd(vdm_NASop2io* p, int n, const void* words)
{
    const int32_t* w = (const int32_t*)words;
    for (int i = 0; i < n; i++)
    {
        p->buf.push_back(w[i]);
        // Full pieces leave at once: 5000 words go out as 4096 here and 904 when the record is
        // ended.
        if ((int)p->buf.size() == VDM_NASOP2IO_PIECE)
            flush(p);
    }
}

void vdm_NASop2ioDataTerm(vdm_NASop2io* p)
{
    flush(p);
    // The marker is written before it is lowered, so successive records end with -4, -5 and so on.
    key(p, p->next--);
}

void vdm_NASop2ioWriteDBTail(vdm_NASop2io* p)
{
    key(p, 1);
    key(p, 0);
    // This 0 stands where a further record would have its word count, and so ends the block.
    key(p, 0);
}

void vdm_NASop2ioWriteEOD(vdm_NASop2io* p)
{
    key(p, 0);
}

void vdm_NASop2ioRewindEOD(vdm_NASop2io* p)
{
    if (!p->fp)
        return;
    // Leaves the position on the final key 0, so the next block replaces it; the caller must then
    // write a new end-of-data key.
    fflush(p->fp);
    if (!endsWithEOD(p->fp) || fseek(p->fp, -12, SEEK_END) != 0)
    {
        fail(p, "vdm_NASop2ioRewindEOD", SYS_ERROR_FILE, "File is not op2 format");
        return;
    }
}
