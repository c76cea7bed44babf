/* vdm_permasinp.cpp - lines, tokens, keywords and includes of PERMAS
 * text files. */
#include "vdm_permasinp.h"
#include "vut_zfile.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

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
    std::vector<std::string> tokens;
    int building = 0; /* a token is being built */
    char line[264];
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

void tokenize(vdm_PERMASInp* p, const char* t)
{
    std::vector<std::string>& tok = p->st->tokens;
    int& building = p->st->building;
    char quote = 0;
    for (; *t && *t != '\n' && *t != '\r' && *t != '!'; t++)
    {
        char c = *t;
        if (c == '"' || c == '\'' || c == '`')
        {
            if (!quote)
            {
                quote = c;
                if (!building)
                {
                    tok.emplace_back();
                    building = 1;
                }
                continue;
            }
            if (quote == c)
            {
                quote = 0;
                continue;
            }
        }
        if (quote)
        {
            if (!building)
            {
                tok.emplace_back();
                building = 1;
            }
            if (tok.back().size() < VDM_PERMAS_TOKEN - 1)
                tok.back() += c;
            continue;
        }
        if (c == ' ')
        {
            building = 0;
            continue;
        }
        if (c == ',' || c == ':' || c == '=')
        {
            building = 0;
            tok.emplace_back(1, c);
            continue;
        }
        if (!building)
        {
            tok.emplace_back();
            building = 1;
        }
        if (tok.back().size() < VDM_PERMAS_TOKEN - 1)
            tok.back() += (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    building = 0;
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

void upper(std::string& s)
{
    for (char& c : s)
        c = (char)toupper((unsigned char)c);
}

/* the text after "$" */
void keyLine(vdm_PERMASInp* p, const char* text, char* name, int* count)
{
    std::vector<std::string>& tok = p->st->tokens;
    tok.clear();
    tokenize(p, text);
    continuations(p);
    FileRec* f = current(p);
    if (f)
        f->position = vut_ZFileTell(f->stream);
    if (tok.empty())
    {
        *count = -2;
        p->firstparam = 1;
        return;
    }
    upper(tok[0]);
    int first = 1;
    std::string kw = tok[0];
    if (kw == "ENTER" || kw == "END" || kw == "EXIT")
    {
        if (tok.size() == 1)
        {
            *count = -3;
            p->firstparam = 1;
            return;
        }
        upper(tok[1]);
        kw += tok[1];
        first = 2;
    }
    snprintf(name, 256, "%s", kw.c_str());
    for (size_t i = (size_t)first; i + 1 < tok.size(); i++)
        if (tok[i + 1] == "=")
            upper(tok[i]);
    p->firstparam = first;
    *count = (int)tok.size() - first;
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
    char buf[264];
    while (vut_ZFileGets(f->stream, 257, buf))
    {
        f->nlines++;
        const char* t = skipBlanks(buf);
        f->cont.push_back(*t == '&' ? 1 : 0);
    }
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
        p->st->tokens.clear();
        tokenize(p, t);
        continuations(p);
        p->firstparam = 0;
        *count = (int)p->st->tokens.size();
        return;
    }
    *count = -1;
}

void vdm_PERMASInpGetParam(vdm_PERMASInp* p, int i, char* buffer)
{
    long k = (long)p->firstparam + i - 1;
    buffer[0] = '\0';
    if (k >= 0 && k < (long)p->st->tokens.size())
        snprintf(buffer, VDM_PERMAS_TOKEN, "%s", p->st->tokens[(size_t)k].c_str());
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
    p->st->tokens.clear();
    p->depth = 0;
    p->pushed = 0;
}
