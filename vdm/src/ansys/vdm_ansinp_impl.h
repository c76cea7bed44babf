/* vdm_ansinp_impl.h - what the parts of the ANSYS input reader share: the
 * state the two passes keep between commands, the staged nodes and
 * elements of the first pass, and the command handlers. */
#ifndef VDM_ANSINP_IMPL_H
#define VDM_ANSINP_IMPL_H

#include <stdint.h>

#include "vdm_anselemtab.h"
#include "vsy_dictionary.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct vdm_ANSFil;
struct vis_CoordSys;
struct vis_RCase;
struct vis_LCase;

/* a parameter: the card reader reads its first two members */
struct vdm_ANSFilParam
{
    int ivalue;
    double dvalue;
    int tableid;
    std::string type, var[3], text;
    int imax, jmax, kmax, csysid;
};

struct vdm_ANSFilInvalid
{
    int code, line;
    std::string image, keyword;
};

struct vdm_ANSFilNode
{
    int number;
    int csys; /* the local system it was made in: position in sysorder + 1, 0 none */
    double x[3];
};

struct vdm_ANSFilElem
{
    int number, type, mat, real, secnum, esys, shapekey;
    int shape, maxi, maxj, maxk, nnode, collapse, orient, planar, body, pid;
    int64_t first; /* into the staged node numbers */
};

struct vdm_ANSFilComponent
{
    std::string name;
    std::vector<int> members; /* indices from 1, increasing */
};

/* a section: the property values it gives the elements that name it */
struct vdm_ANSFilSection
{
    int cls = 0; /* 4 beam, 2 shell */
    int shape = 0;
    std::string name;
    std::map<int, std::vector<double>> reals;
    std::map<int, std::vector<int>> ints;
    bool layered = false;
};

/* ANSYS numbers to indices from 1, as a million nodes made one by one
   must not cost an allocation each: numbers that come densely from 1 (the
   usual numbering) are held directly by number, any other in open
   addressing over one array. Holds the members the reader uses of a
   standard map; indices are never 0 (an empty slot), iteration order is
   none in particular. */
class vdm_ANSFilIdMap
{
  public:
    struct Entry
    {
        int first, second;
    };
    class iterator
    {
      public:
        iterator(const vdm_ANSFilIdMap* m, size_t pos) : m_(m), pos_(pos) { skip(); }
        const Entry& operator*() const { return cur_; }
        const Entry* operator->() const { return &cur_; }
        iterator& operator++()
        {
            ++pos_;
            skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return pos_ == o.pos_; }
        bool operator!=(const iterator& o) const { return pos_ != o.pos_; }

      private:
        /* positions below the direct part's size are numbers, the rest
           slots of the open addressing */
        void skip()
        {
            const size_t nd = m_->dense_.size(), end = nd + m_->slots_.size();
            for (; pos_ < end; ++pos_)
            {
                if (pos_ < nd)
                {
                    if (m_->dense_[pos_] != 0)
                    {
                        cur_ = Entry{(int)pos_, m_->dense_[pos_]};
                        return;
                    }
                }
                else if (m_->slots_[pos_ - nd].second != 0)
                {
                    cur_ = m_->slots_[pos_ - nd];
                    return;
                }
            }
        }
        const vdm_ANSFilIdMap* m_;
        size_t pos_;
        Entry cur_{0, 0};
    };
    using const_iterator = iterator;

    size_t size() const { return size_; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, dense_.size() + slots_.size()); }
    iterator find(int key) const
    {
        if (key > 0 && (size_t)key < dense_.size())
            return dense_[(size_t)key] != 0 ? iterator(this, (size_t)key) : end();
        if (slots_.empty())
            return end();
        size_t mask = slots_.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask)
        {
            const Entry& e = slots_[i];
            if (e.second == 0)
                return end();
            if (e.first == key)
                return iterator(this, dense_.size() + i);
        }
    }
    size_t count(int key) const { return find(key) != end() ? 1 : 0; }
    /* the index of key, made with value when missing; true when made */
    std::pair<int*, bool> emplace(int key, int value)
    {
        if (key > 0 && (size_t)key >= dense_.size() && (size_t)key <= 2 * size_ + 1024)
            growDense((size_t)key);
        if (key > 0 && (size_t)key < dense_.size())
        {
            int& v = dense_[(size_t)key];
            if (v != 0)
                return std::make_pair(&v, false);
            v = value;
            size_++;
            return std::make_pair(&v, true);
        }
        return hashEmplace(key, value);
    }
    /* room for n numbers made densely; sparse ones find theirs as they come */
    void reserve(size_t n)
    {
        if (n + 1 > dense_.capacity())
            dense_.reserve(n + 1);
    }
    void clear()
    {
        dense_.clear();
        slots_.clear();
        hashed_ = size_ = 0;
    }

  private:
    static size_t hash(int key)
    {
        /* runs of sixteen numbers keep to neighbouring slots, as numbers
           mostly come in order; the runs themselves are stirred over the
           table, so numbers stepping by a power of two spread as well */
        uint32_t u = (uint32_t)key;
        uint64_t h = (uint64_t)(u >> 4) * 0x9E3779B97F4A7C15ULL;
        return (size_t)(((h >> 32) << 4) | (u & 15));
    }
    std::pair<int*, bool> hashEmplace(int key, int value)
    {
        if (2 * (hashed_ + 1) > slots_.size())
            rehash(2 * (hashed_ + 1));
        size_t mask = slots_.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask)
        {
            Entry& e = slots_[i];
            if (e.second == 0)
            {
                e.first = key;
                e.second = value;
                hashed_++;
                size_++;
                return std::make_pair(&e.second, true);
            }
            if (e.first == key)
                return std::make_pair(&e.second, false);
        }
    }
    /* the direct part takes numbers up to key at least; those the open
       addressing held move over */
    void growDense(size_t key)
    {
        size_t want = dense_.size() * 2;
        if (want < key + 1)
            want = key + 1;
        if (want < 1024)
            want = 1024;
        if (want < dense_.capacity())
            want = dense_.capacity();
        dense_.resize(want, 0);
        if (hashed_ == 0)
            return;
        std::vector<Entry> old;
        old.swap(slots_);
        hashed_ = 0;
        for (const Entry& e : old)
        {
            if (e.second == 0)
                continue;
            if (e.first > 0 && (size_t)e.first < dense_.size())
                dense_[(size_t)e.first] = e.second;
            else
            {
                size_--; /* counted again as it goes back */
                hashEmplace(e.first, e.second);
            }
        }
    }
    void rehash(size_t want)
    {
        size_t cap = 16;
        while (cap < want)
            cap *= 2;
        if (cap <= slots_.size())
            return;
        std::vector<Entry> old;
        old.swap(slots_);
        slots_.assign(cap, Entry{0, 0});
        size_ -= hashed_;
        hashed_ = 0;
        for (const Entry& e : old)
            if (e.second != 0)
                hashEmplace(e.first, e.second);
    }
    std::vector<int> dense_;
    std::vector<Entry> slots_;
    size_t hashed_ = 0, size_ = 0;
};

struct vdm_ANSFilState
{
    vdm_ANSFilState() : dict(vsy_DictionaryBegin()) {}
    ~vdm_ANSFilState()
    {
        if (dict)
            vsy_DictionaryEnd(dict);
    }
    vdm_ANSFilState(const vdm_ANSFilState&) = delete;
    vdm_ANSFilState& operator=(const vdm_ANSFilState&) = delete;
    vsy_Dictionary* dict; /* parameters by name, for the card reader */
    /* current attributes */
    int mat = 1, type = 1, real = 1, secnum = 1, shapekey = 0;
    std::string csys, esys; /* names of the current systems, "" none */
    int lastreal = 0, body = 0;
    std::string bodyname;
    int pass = 1;
    char keyword[257] = "";
    char report[257] = "";
    int threed = 0;

    /* staged mesh of pass 1 */
    std::vector<vdm_ANSFilNode> nodes;
    vdm_ANSFilIdMap nodeindex; /* number -> index from 1 */
    std::vector<vdm_ANSFilElem> elems;
    vdm_ANSFilIdMap elemindex;
    std::vector<int> conn; /* node numbers, then indices once resolved */
    bool resolved = false;
    std::map<int, std::array<int, 13>> etypes;
    int elemflags = 0; /* 0x4 element systems, 0x800 shells, 0x1000 orientation */
    int physics[5] = {0, 0, 0, 0, 0};
    int dofflags[32] = {0};

    /* coordinate systems by name, ids given at the end of pass 1 */
    std::map<std::string, vis_CoordSys*> sysbyname;
    std::vector<std::string> sysorder;
    std::map<std::string, int> sysid;

    /* components by name, in order of creation */
    std::vector<vdm_ANSFilComponent> ncomp, ecomp;
    std::map<std::string, int> ncompindex, ecompindex;
    std::vector<char> nsel, esel;

    /* parameters and tables */
    std::map<std::string, std::unique_ptr<vdm_ANSFilParam>> params;

    /* real constants, element property keys */
    std::map<int, std::vector<double>> reals;
    std::map<std::string, int> propkeys;
    std::map<int, int> propused;
    std::map<int, int> rigidprops; /* property id of a rigid region -> its freedom bits */
    int lastkey[4] = {0, 0, 0, 0}; /* the key met last and its id: blocks repeat it */
    int lastid = 0;
    std::vector<int> scratch;
    /* the element type met last (types are never removed, so its vector
       stays put), and what the form and flags take from its routine and
       key options: blocks give many elements of one type */
    int elemtype = 0;
    const std::array<int, 13>* elemtv = nullptr;
    bool planned = false;
    vdm_ANSElemPlan plan;
    int planPlanar = 0, planNeed = 0, planEsys = 0;

    std::map<int, vdm_ANSFilSection> sections;
    int cursection = 0; /* 0 none */

    /* constraint equations: terms by equation number; coupled sets */
    struct Equation
    {
        double constant = 0;
        std::vector<int> nodes, dofs;
        std::vector<double> coefs;
        int placeholders = 0; /* archive terms still to come */
    };
    std::map<int, Equation> equations;
    int curequation = 0;
    std::map<int, int> coupled; /* set number -> index of its first node */

    /* temperatures and material values */
    std::vector<double> temps;
    bool notemps = true;
    std::map<std::string, int> temptables;
    std::vector<std::vector<double>> temptable; /* id = position + 1 */
    std::map<std::tuple<std::string, int, int>, std::vector<double>> matvalues;

    /* cases and steps */
    vis_RCase* currest = nullptr;
    vis_LCase* currload = nullptr;
    int numrest = 0, numload = 0, numsolve = 0;
    int printflags[12] = {0}, writeflags[12] = {0};
    int cmsmodes = 0;
    double cmsreal[2] = {0, 0};

    /* block positions for pass 2 */
    int64_t eblockpos = -1, rlblockpos = -1;
    /* node blocks without rotated nodes, by where they start: pass 2 has
       nothing to do in them and goes on at their end */
    std::map<int64_t, std::pair<int64_t, int>> nblockskip;
    int eblockline = 0, rlblockline = 0;

    std::vector<vdm_ANSFilInvalid> invalid;
};

/* ---- shared by the reader's parts ---- */

struct vsy_Dictionary;

void vdm_ANSFilFail(vdm_ANSFil* p, const char* name, int code, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;
/* both passes; false when reading stopped on an error (ierr set) */
bool vdm_ANSFil_ReadInput(vdm_ANSFil* p);
/* the command error of kind 1 to 4 with the text in the report buffer */
void vdm_ANSFilReport(vdm_ANSFil* p, int kind);
/* the current line as invalid with code -5, -6, -8 or -9 */
void vdm_ANSFilInvalidLine(vdm_ANSFil* p, int code);

/* a command of pass 2 acted on; false for a keyword it does not take */
bool vdm_ANSFilModelCommand(vdm_ANSFil* p, const char* keyword);
/* after pass 2: the solution step of a file without SOLVE, the element and
   material properties; false on an error */
bool vdm_ANSFilFinishModel(vdm_ANSFil* p);
/* the dictionary of parameters the card reader looks names up in */
vsy_Dictionary* vdm_ANSFilParamDictionary(vdm_ANSFil* p);
/* a new table of jmax columns and imax points, all 0; its id */
int vdm_ANSFilNewTable(vdm_ANSFil* p, int imax, int jmax);
void vdm_ANSFilFillTable(vdm_ANSFil* p, int id, int n, const double* x, const double* y);

#endif
