/* vdm_natio.h - private: what the native model dataset families share:
 * finding a dataset by name, its shape, and reading one whole through a
 * reader's function table into a buffer sized from the dataset itself.
 *
 * A library handed to a load may come from a foreign file, so a read
 * takes the record length and data type the library states, refuses a
 * data type it cannot convert, and never trusts the caller's idea of the
 * size. Reader errors stay in the reader object.
 */
#ifndef VDM_NATIO_H
#define VDM_NATIO_H

#include <stdint.h>

#include <vector>

struct vdm_DataFun;
struct vdm_Library;
struct vdm_Dataset;

namespace vdm_natio
{
struct Shape
{
    int64_t lrec = 0;
    int nrow = 0;
    int ncol = 0;
    int type = 0;
};

/* Index of the dataset with this exact name, -1 when none. */
int find(vdm_Library* lib, const char* name);
/* Every index of datasets matching a pattern, in library order. */
std::vector<int> search(vdm_Library* lib, const char* pattern);
vdm_Dataset* dataset(vdm_Library* lib, int idst);
bool shape(vdm_Library* lib, int idst, Shape* s);
/* name holds VDM_NAME_MAX bytes */
bool name(vdm_Library* lib, int idst, char* text);

/* Integer (1) and character (3, as words) datasets; false for other data
   types, a missing dataset or a length beyond what is sane to hold. */
bool readInts(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<int>& out);
/* The same through a reader object and its read slot. */
bool readIntsWith(void* obj, void (*fn)(void*, int, void*), vdm_Library* lib, int idst,
                  std::vector<int>& out);
/* Integer, single and double datasets as doubles; complex ones (6, 7) as
   real and imaginary pairs. */
bool readReals(vdm_DataFun* df, vdm_Library* lib, int idst, std::vector<double>& out);

/* Defines a dataset through the table and writes its values; -1 when the
   writer refused the definition. */
int write(vdm_DataFun* df, const char* name, int64_t lrec, int nrow, int ncol, int type,
          const void* values);
/* "Model" and "Description" attributes with a group code, or with a
   group name that has no code ("Parameters"). */
void describe(vdm_DataFun* df, int idst, int group, const char* text);
void describeNamed(vdm_DataFun* df, int idst, const char* model, const char* text);

/* Appends a dataset to a library; one the library refuses (of no length,
   say) is ended and null returned. */
vdm_Dataset* appendTaken(vdm_Library* lib, vdm_Dataset* d);
/* Appends a dataset to a library with its kind code and description. */
vdm_Dataset* declare(vdm_Library* lib, const char* name, int64_t lrec, int nrow, int ncol, int type,
                     int kind, int group, const char* text);
vdm_Dataset* declareNamed(vdm_Library* lib, const char* name, int64_t lrec, int nrow, int ncol,
                          int type, int kind, const char* model, const char* text);

/* 80 characters of a name into 20 words, zero-padded. */
void packName(const char* text, int* words);
/* 20 words back into a terminated text of at most 80 characters. */
void unpackName(const int* words, char* text);
} // namespace vdm_natio

#endif
