/* vdm_permasinp.cpp - lines, tokens, keywords and includes of PERMAS
 * text files. */
#include "vdm_permasinp.h"
#include "vut_zfile.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vdm_permasinp
{
struct FileRec
{
    vut_ZFile* stream = nullptr;
    std::string name;
    std::vector<char> cont; /* by line number from 1: a continuation line */
    int line = 0;
    int nlines = 0;
    int64_t position = 0;
    ~FileRec()
    {
        if (stream)
        {
            vut_ZFileClose(stream);
            vut_ZFileEnd(stream);
        }
    }
};
} // namespace vdm_permasinp

struct vdm_PERMASInpState
{
    std::map<std::string, std::unique_ptr<vdm_permasinp::FileRec>> files;
    std::vector<vdm_permasinp::FileRec*> stack;
    /* the tokens of the line, each ended by a zero byte in one buffer that
       is kept from line to line: where each begins */
    std::vector<char> text;
    std::vector<uint32_t> starts;
    char line[264];

    size_t count() const
    {
        return starts.size();
    }
    char* token(size_t i)
    {
        return text.data() + starts[i];
    }
    void clear()
    {
        text.clear();
        starts.clear();
    }
};

namespace vdm_permasinp
{
FileRec* current(vdm_PERMASInp* p)
{
    return p->st->stack.empty() ? nullptr : p->st->stack.back();
}

/* one line of at most 256 characters; false at the end of the input */
bool readLine(vdm_PERMASInp* p, char* buf)
{
    for (;;)
    {
        FileRec* f = current(p);
        if (!f)
            return false;
        if (vut_ZFileGets(f->stream, 257, buf))
        {
            f->line++;
            return true;
        }
        if (p->depth <= 0)
            return false;
        p->st->stack.pop_back();
        p->depth--;
    }
}

const char* skipBlanks(const char* t)
{
    while (*t == ' ')
        t++;
    return t;
}

/* what a character is to the token splitter */
enum
{
    kPlain,
    kBlank,
    kSeparator, /* "," ":" "=": tokens of their own */
    kQuote,
    kEnd /* end of the line, or a comment */
};

struct CharClasses
{
    unsigned char of[256];
    CharClasses()
    {
        memset(of, kPlain, sizeof of);
        of[(unsigned char)' '] = kBlank;
        of[(unsigned char)','] = of[(unsigned char)':'] = of[(unsigned char)'='] = kSeparator;
        of[(unsigned char)'"'] = of[(unsigned char)'\''] = of[(unsigned char)'`'] = kQuote;
        of[0] = of[(unsigned char)'\n'] = of[(unsigned char)'\r'] = of[(unsigned char)'!'] = kEnd;
    }
};
const CharClasses kClasses;

/* the tokens of one line, added to those of the lines before it. A token
   never goes on over the end of a line. */
void tokenize(vdm_PERMASInp* p, const char* t)
{
    vdm_PERMASInpState* s = p->st;
    std::vector<char>& text = s->text;
    /* room for every character and an ending zero after each */
    size_t base = text.size(), len = strlen(t);
    text.resize(base + 2 * len + 2);
    char* const buf = text.data();
    char* w = buf + base;
    char* tok = nullptr; /* the token being built, null between tokens */
    auto begin = [&] {
        if (!tok)
        {
            tok = w;
            s->starts.push_back((uint32_t)(w - buf));
        }
    };
    auto end = [&] {
        if (tok)
            *w++ = '\0';
        tok = nullptr;
    };
    auto add = [&](char c) {
        if (w - tok < VDM_PERMAS_TOKEN - 1)
            *w++ = c;
    };
    const unsigned char* c = (const unsigned char*)t;
    char quote = 0;
    for (;; c++)
    {
        int k = kClasses.of[*c];
        if (k == kEnd)
            break;
        if (k == kQuote)
        {
            if (!quote)
            {
                quote = (char)*c;
                begin();
                continue;
            }
            if (quote == (char)*c)
            {
                quote = 0;
                continue;
            }
        }
        if (quote)
        {
            begin();
            add((char)*c);
            continue;
        }
        if (k == kBlank)
        {
            end();
            continue;
        }
        if (k == kSeparator)
        {
            end();
            begin();
            add((char)*c);
            end();
            continue;
        }
        begin();
        /* a run of plain characters, upper-cased */
        while (kClasses.of[*c] == kPlain)
        {
            unsigned char u = *c++;
            add((char)(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u));
        }
        c--;
    }
    end();
    text.resize((size_t)(w - buf));
}

/* the continuation lines that follow, across the end of an include. Files
   that have ended are left only when a continuation line really follows
   in a file below them, so that the include depth keeps counting the
   files above the main one. */
void continuations(vdm_PERMASInp* p)
{
    char* buf = p->st->line;
    std::vector<FileRec*>& stack = p->st->stack;
    for (;;)
    {
        size_t k = stack.size();
        int depth = p->depth;
        while (k > 0 && stack[k - 1]->line >= stack[k - 1]->nlines && depth > 0)
        {
            k--;
            depth--;
        }
        if (k == 0)
            return;
        FileRec* f = stack[k - 1];
        if (f->line >= f->nlines || !f->cont[(size_t)f->line + 1])
            return;
        stack.resize(k);
        p->depth = depth;
        if (!readLine(p, buf))
            return;
        const char* t = skipBlanks(buf);
        if (*t == '&')
            t++;
        tokenize(p, t);
    }
}

void upper(char* s)
{
    for (; *s; s++)
        *s = (char)toupper((unsigned char)*s);
}

/* the text after "$" */
void keyLine(vdm_PERMASInp* p, const char* text, char* name, int* count)
{
    vdm_PERMASInpState* s = p->st;
    s->clear();
    tokenize(p, text);
    continuations(p);
    FileRec* f = current(p);
    if (f)
        f->position = vut_ZFileTell(f->stream);
    size_t n = s->count();
    if (n == 0)
    {
        *count = -2;
        p->firstparam = 1;
        return;
    }
    upper(s->token(0));
    int first = 1;
    std::string kw = s->token(0);
    if (kw == "ENTER" || kw == "END" || kw == "EXIT")
    {
        if (n == 1)
        {
            *count = -3;
            p->firstparam = 1;
            return;
        }
        upper(s->token(1));
        kw += s->token(1);
        first = 2;
    }
    snprintf(name, 256, "%s", kw.c_str());
    for (size_t i = (size_t)first; i + 1 < n; i++)
        if (strcmp(s->token(i + 1), "=") == 0)
            upper(s->token(i));
    p->firstparam = first;
    *count = (int)n - first;
}

/* which lines continue the one before ("&" first): the lines as the line
   reader splits them, each ending after its line feed or after 256
   characters, read here in large steps */
void markContinuations(FileRec* f)
{
    const size_t kLine = 256;
    std::vector<char> buf((size_t)1 << 16);
    size_t have = 0, pos = 0;
    bool eof = false;
    for (;;)
    {
        if (!eof && have - pos <= kLine)
        {
            memmove(buf.data(), buf.data() + pos, have - pos);
            have -= pos;
            pos = 0;
            int64_t got = vut_ZFileRead(f->stream, (int64_t)(buf.size() - have), buf.data() + have);
            if (got <= 0)
                eof = true;
            else
                have += (size_t)got;
            continue;
        }
        if (pos >= have)
            break;
        const char* b = buf.data() + pos;
        size_t limit = std::min(kLine, have - pos);
        const char* nl = (const char*)memchr(b, '\n', limit);
        size_t len = nl ? (size_t)(nl - b) + 1 : limit;
        size_t k = 0;
        while (k < len && b[k] == ' ')
            k++;
        f->cont.push_back(k < len && b[k] == '&' ? 1 : 0);
        f->nlines++;
        pos += len;
    }
}

void openFile(vdm_PERMASInp* p, const char* path, int* status)
{
    vdm_PERMASInpState* s = p->st;
    auto it = s->files.find(path);
    if (it != s->files.end())
    {
        FileRec* f = it->second.get();
        vut_ZFileRewind(f->stream);
        f->line = 0;
        f->position = 0;
        s->stack.push_back(f);
        *status = 0;
        return;
    }
    std::unique_ptr<FileRec> f(new FileRec());
    f->stream = vut_ZFileBegin();
    int err = 0;
    if (f->stream)
        vut_ZFileOpen(f->stream, path, 1, &err);
    if (!f->stream || err)
    {
        *status = 6;
        return;
    }
    f->name = path;
    f->cont.push_back(0);
    markContinuations(f.get());
    f->cont.push_back(0);
    vut_ZFileRewind(f->stream);
    s->stack.push_back(f.get());
    s->files[path] = std::move(f);
    *status = 0;
}
} // namespace vdm_permasinp

vdm_PERMASInp* vdm_PERMASInpBegin(void)
{
    vdm_PERMASInp* p = new (std::nothrow) vdm_PERMASInp();
    if (!p)
        return nullptr;
    memset(p, 0, sizeof *p);
    p->st = new (std::nothrow) vdm_PERMASInpState();
    if (!p->st)
    {
        delete p;
        return nullptr;
    }
    p->firstparam = 1;
    return p;
}

void vdm_PERMASInpEnd(vdm_PERMASInp* p)
{
    if (!p)
        return;
    delete p->st;
    delete p;
}

void vdm_PERMASInpOpen(vdm_PERMASInp* p, const char* path, int* status)
{
    vdm_permasinp::openFile(p, path, status);
}

void vdm_PERMASInpInclude(vdm_PERMASInp* p, const char* path, int* status)
{
    /* a file that is being read would include itself for ever */
    for (vdm_permasinp::FileRec* f : p->st->stack)
        if (f->name == path)
        {
            *status = 6;
            return;
        }
    if (p->depth >= VDM_PERMAS_MAXDEPTH)
    {
        *status = 6;
        return;
    }
    vdm_permasinp::openFile(p, path, status);
    if (*status == 0)
        p->depth++;
}

void vdm_PERMASInpNextKeyword(vdm_PERMASInp* p, char* name, int* count)
{
    using namespace vdm_permasinp;
    if (p->pushed)
    {
        p->pushed = 0;
        snprintf(name, 256, "%s", p->pushedname);
        *count = p->pushedcount;
        return;
    }
    char* buf = p->st->line;
    while (readLine(p, buf))
    {
        const char* t = skipBlanks(buf);
        if (*t == '$')
        {
            keyLine(p, t + 1, name, count);
            return;
        }
    }
    *count = -1;
}

void vdm_PERMASInpNextDataLine(vdm_PERMASInp* p, int* count)
{
    using namespace vdm_permasinp;
    char* buf = p->st->line;
    while (readLine(p, buf))
    {
        const char* t = skipBlanks(buf);
        if (*t == '\n' || *t == '\r' || *t == '!' || *t == '\0')
            continue;
        if (*t == '$')
        {
            p->pushedname[0] = '\0';
            keyLine(p, t + 1, p->pushedname, &p->pushedcount);
            p->pushed = 1;
            *count = 0;
            return;
        }
        p->st->clear();
        tokenize(p, t);
        continuations(p);
        p->firstparam = 0;
        *count = (int)p->st->count();
        return;
    }
    *count = -1;
}

void vdm_PERMASInpSkipBlock(vdm_PERMASInp* p)
{
    using namespace vdm_permasinp;
    /* continuation lines never begin with "$": passed over like the rest */
    char* buf = p->st->line;
    while (readLine(p, buf))
    {
        const char* t = skipBlanks(buf);
        if (*t == '$')
        {
            p->pushedname[0] = '\0';
            keyLine(p, t + 1, p->pushedname, &p->pushedcount);
            p->pushed = 1;
            return;
        }
    }
}

const char* vdm_PERMASInpParam(vdm_PERMASInp* p, int i)
{
    long k = (long)p->firstparam + i - 1;
    if (k >= 0 && k < (long)p->st->count())
        return p->st->token((size_t)k);
    return "";
}

void vdm_PERMASInpGetParam(vdm_PERMASInp* p, int i, char* buffer)
{
    /* a token holds at most VDM_PERMAS_TOKEN - 1 characters */
    const char* t = vdm_PERMASInpParam(p, i);
    size_t n = strnlen(t, VDM_PERMAS_TOKEN - 1);
    memcpy(buffer, t, n);
    buffer[n] = '\0';
}

void vdm_PERMASInpTell(vdm_PERMASInp* p, char* name, int64_t* position, int* line)
{
    vdm_permasinp::FileRec* f = vdm_permasinp::current(p);
    name[0] = '\0';
    *position = 0;
    *line = 0;
    if (!f)
        return;
    snprintf(name, 1024, "%s", f->name.c_str());
    *position = f->position;
    *line = f->line;
}

void vdm_PERMASInpSeek(vdm_PERMASInp* p, int line, int64_t position, int whence)
{
    vdm_permasinp::FileRec* f = vdm_permasinp::current(p);
    if (!f)
        return;
    vut_ZFileSeek(f->stream, position, whence);
    f->line = line;
}

void vdm_PERMASInpPushFile(vdm_PERMASInp* p, const char* name)
{
    auto it = p->st->files.find(name);
    if (it != p->st->files.end())
        p->st->stack.push_back(it->second.get());
}

void vdm_PERMASInpPopFile(vdm_PERMASInp* p)
{
    if (!p->st->stack.empty())
        p->st->stack.pop_back();
}

void vdm_PERMASInpRewind(vdm_PERMASInp* p)
{
    vdm_permasinp::FileRec* f = vdm_permasinp::current(p);
    if (!f)
        return;
    vut_ZFileRewind(f->stream);
    f->line = 0;
}

void vdm_PERMASInpCloseAll(vdm_PERMASInp* p)
{
    p->st->stack.clear();
    p->st->files.clear();
    p->st->clear();
    p->depth = 0;
    p->pushed = 0;
}
