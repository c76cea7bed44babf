/* vdm_classes.h - class form of kit objects.
 *
 * Each class has exactly its kit structure as data (it derives from it and
 * adds no members and no virtual functions), so a pointer to one is a
 * pointer to the structure for every kit function. The constructor and
 * destructor call Init and Term; storage comes from malloc and goes back to
 * free. An object made with the class form is released with delete; one made
 * with Begin with End. Methods forward to the kit function of the same name
 * without the object's prefix.
 */
#ifndef VDM_CLASSES_H
#define VDM_CLASSES_H

#include "vdm_attribute.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_lman.h"

#include <new>
#include <stdlib.h>

namespace vdmx
{
// Wraps five kit structures so that C++ scope and new/delete drive their Init and Term calls. A
// method passes this, converted to the base structure, and its arguments on to one kit function,
// so the state stays in the structure and class and C calls can be mixed on one object. Attributes
// attach to datasets, datasets are reached by index in a library, and the last two classes work on
// whole models and on a table of functions. The classes reuse the global structure names, so a
// leading :: marks the plain structure.
class vdm_Attribute : public ::vdm_Attribute
{
  public:
    // Nothing is passed to the base in an initializer list, so this Init call is what puts the
    // structure in its starting state before other methods can use it.
    vdm_Attribute() { vdm_AttributeInit(this); }
    // Runs at scope exit for a local object and before the storage is freed for a heap one. It is
    // not virtual, so delete has to act on a pointer of the class type: through a ::vdm_Attribute
    // pointer neither this Term call nor the class's own free would be selected.
    ~vdm_Attribute() { vdm_AttributeTerm(this); }
    // A member by member copy would leave two objects holding the same contents, and both
    // destructors would then call Term on them. To duplicate an attribute, construct a second one
    // and call Copy on it.
    vdm_Attribute(const vdm_Attribute&) = delete;
    vdm_Attribute& operator=(const vdm_Attribute&) = delete;
    // Serves single objects only: an array new looks for operator new[] and would not take its
    // storage from here. Declaring it also hides the global placement and nothrow forms, so new
    // (std::nothrow) on this class does not compile.
    static void* operator new(size_t size)
    {
        void* p = malloc(size);
        // An object's size is at least one byte, so NULL means the allocation failed. This
        // operator may not return null, because the new expression would go on to construct at
        // that address; throwing stops it before Init runs.
        if (p == NULL)
            throw std::bad_alloc();
        return p;
    }
    // Called after the destructor, so the structure is still readable while Term runs. It must
    // stay paired with the malloc above.
    static void operator delete(void* p) { free(p); }
    int Error() { return vdm_AttributeError(this); }
    void Def(const char* name, int length, int type) { vdm_AttributeDef(this, name, length, type); }
    void Inq(char* name, int* length, int* type) const
    {
        vdm_AttributeInq(this, name, length, type);
    }
    // The pointer is untyped, so the compiler cannot check the buffer against the length and type
    // given to Def. The iv, fv, dv and c forms below at least fix the element type at the call.
    void SetValue(const void* value) { vdm_AttributeSetValue(this, value); }
    void SetValueiv(const int* value) { vdm_AttributeSetValueiv(this, value); }
    void SetValuefv(const float* value) { vdm_AttributeSetValuefv(this, value); }
    void SetValuedv(const double* value) { vdm_AttributeSetValuedv(this, value); }
    void SetValuec(const char* value) { vdm_AttributeSetValuec(this, value); }
    void Value(void* value) const { vdm_AttributeValue(this, value); }
    void Integer(int* value) const { vdm_AttributeInteger(this, value); }
    void Float(float* value) const { vdm_AttributeFloat(this, value); }
    void Double(double* value) const { vdm_AttributeDouble(this, value); }
    // No capacity is passed, so the caller has to provide room for the whole text beforehand.
    void String(char* value) const { vdm_AttributeString(this, value); }
    void StreamNum(int* num) const { vdm_AttributeStreamNum(this, num); }
    void StreamSave(void* buffer) const { vdm_AttributeStreamSave(this, buffer); }
    void StreamLoad(const void* buffer) { vdm_AttributeStreamLoad(this, buffer); }
    void Copy(const ::vdm_Attribute* from) { vdm_AttributeCopy(this, from); }
    void Print() const { vdm_AttributePrint(this); }
};

// Error is the only forwarding method here that returns a value; the others answer through output
// pointers, for which the caller supplies the storage.
class vdm_Dataset : public ::vdm_Dataset
{
  public:
    vdm_Dataset() { vdm_DatasetInit(this); }
    ~vdm_Dataset() { vdm_DatasetTerm(this); }
    vdm_Dataset(const vdm_Dataset&) = delete;
    vdm_Dataset& operator=(const vdm_Dataset&) = delete;
    // Each class repeats this pair because the five share no common base that could hold it; a
    // change to one allocation scheme has to be made in all five.
    static void* operator new(size_t size)
    {
        void* p = malloc(size);
        if (p == NULL)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { free(p); }
    int Error() { return vdm_DatasetError(this); }
    void Def(const char* name, int64_t lrec, int nrow, int ncol, int type)
    {
        vdm_DatasetDef(this, name, lrec, nrow, ncol, type);
    }
    void SetName(const char* name) { vdm_DatasetSetName(this, name); }
    void GetName(char* name) const { vdm_DatasetGetName(this, name); }
    void Inq(char* name, int64_t* lrec, int* nrow, int* ncol, int* type) const
    {
        vdm_DatasetInq(this, name, lrec, nrow, ncol, type);
    }
    // Differs from Inq in that lrec is an int. A record length of 3,000,000,000 fits the int64_t
    // of Inq but not a 32-bit int, whose largest value is 2,147,483,647, so use Inq where lengths
    // may be that large.
    void Inq32(char* name, int* lrec, int* nrow, int* ncol, int* type) const
    {
        vdm_DatasetInq32(this, name, lrec, nrow, ncol, type);
    }
    void SetSize(int64_t lrec, int nrow, int ncol) { vdm_DatasetSetSize(this, lrec, nrow, ncol); }
    void SetLenRec(int64_t lrec) { vdm_DatasetSetLenRec(this, lrec); }
    void LenRec(int64_t* lrec) const { vdm_DatasetLenRec(this, lrec); }
    void LenRec32(int* lrec) const { vdm_DatasetLenRec32(this, lrec); }
    void NumRow(int* nrow) const { vdm_DatasetNumRow(this, nrow); }
    void NumCol(int* ncol) const { vdm_DatasetNumCol(this, ncol); }
    void SetType(int type) { vdm_DatasetSetType(this, type); }
    void Type(int* type) const { vdm_DatasetType(this, type); }
    void SetKind(int kind) { vdm_DatasetSetKind(this, kind); }
    void Kind(int* kind) const { vdm_DatasetKind(this, kind); }
    void Copy(const ::vdm_Dataset* from) { vdm_DatasetCopy(this, from); }
    void Print() const { vdm_DatasetPrint(this); }
    // The :: matters: without it the name would mean the class in this namespace, and a plain kit
    // structure could not be passed. As written, both forms are accepted, since a class pointer
    // converts to its base.
    void AddAttribute(::vdm_Attribute* att) { vdm_DatasetAddAttribute(this, att); }
    void NumAttribute(int* num) const { vdm_DatasetNumAttribute(this, num); }
    // The result variable must be declared as ::vdm_Attribute*. A pointer to a derived class
    // pointer does not convert to a pointer to a base pointer, so the address of a
    // vdmx::vdm_Attribute* is rejected by the compiler.
    void GetAttribute(int index, ::vdm_Attribute** att)
    {
        vdm_DatasetGetAttribute(this, index, att);
    }
    // An array parameter is only a pointer, so its length is lost in the call; maximum is what
    // tells the kit function how many entries indices can take.
    void SearchAttribute(const char* name, int maximum, int indices[], int* count)
    {
        vdm_DatasetSearchAttribute(this, name, maximum, indices, count);
    }
    // Not const, unlike Inq, so this and the three text getters after it cannot be called through
    // a const dataset.
    void GetDataType(char* text, int* code) { vdm_DatasetGetDataType(this, text, code); }
    void GetContents(char* text) { vdm_DatasetGetContents(this, text); }
    void GetModel(char* text) { vdm_DatasetGetModel(this, text); }
    void GetDescription(char* text) { vdm_DatasetGetDescription(this, text); }
    void GetComplex(int* code) { vdm_DatasetGetComplex(this, code); }
    void NameQual(char* base, int* id1, int* id2, int* id3) const
    {
        vdm_DatasetNameQual(this, base, id1, id2, id3);
    }
    void EntType(int* enttype, int* subtype) const { vdm_DatasetEntType(this, enttype, subtype); }
    void Ids(int* id1, int* id2, int* id3) const { vdm_DatasetIds(this, id1, id2, id3); }
    void ResultType(int* type) { vdm_DatasetResultType(this, type); }
    void Hist(int* hist) const { vdm_DatasetHist(this, hist); }
    void Imag(int* imag) const { vdm_DatasetImag(this, imag); }
    void Section(int* section) { vdm_DatasetSection(this, section); }
    void Middle(char* middle) const { vdm_DatasetMiddle(this, middle); }
    void Qual(int* nqual, int qual[], char* otherqual) const
    {
        vdm_DatasetQual(this, nqual, qual, otherqual);
    }
    void QualStrings(int ith, char* name, char* text)
    {
        vdm_DatasetQualStrings(this, ith, name, text);
    }
    void QualValues(int* num, int kinds[], int types[], int ivalues[], float fvalues[]) const
    {
        vdm_DatasetQualValues(this, num, kinds, types, ivalues, fvalues);
    }
    // Eleven of the fourteen outputs are int pointers and three are char pointers, so two swapped
    // arguments would still compile. Keep the forwarded order identical to the parameter list when
    // editing.
    void InqParts(char* prefixtext, int* resulttype, int* hist, int* nqual, int qual[],
                  char* otherqual, int* imag, int* section, char* middle, int* enttype,
                  int* subtype, int* id1, int* id2, int* id3)
    {
        vdm_DatasetInqParts(this, prefixtext, resulttype, hist, nqual, qual, otherqual, imag,
                            section, middle, enttype, subtype, id1, id2, id3);
    }
    void SetInt(int nint, int value) { vdm_DatasetSetInt(this, nint, value); }
    void GetInt(int nint, int* value) { vdm_DatasetGetInt(this, nint, value); }
    // Stored and returned as void*, so the caller must cast back to the type it put in. The
    // LibObject methods below have their own set, get and free calls, separate from these.
    void SetObject(void* object) { vdm_DatasetSetObject(this, object); }
    void GetObject(void** object) const { vdm_DatasetGetObject(this, object); }
    void FreeObject(vdm_FreeFunc func) { vdm_DatasetFreeObject(this, func); }
    void SetLibObject(void* object) { vdm_DatasetSetLibObject(this, object); }
    void GetLibObject(void** object) const { vdm_DatasetGetLibObject(this, object); }
    void FreeLibObject(vdm_FreeFunc func) { vdm_DatasetFreeLibObject(this, func); }
    void StreamSize(int* size) const { vdm_DatasetStreamSize(this, size); }
    void StreamSave(void* buffer) const { vdm_DatasetStreamSave(this, buffer); }
    // Takes the byte count along with the buffer, unlike the attribute's StreamLoad, which gets
    // the buffer alone.
    void StreamLoad(const void* buffer, int64_t nbytes)
    {
        vdm_DatasetStreamLoad(this, buffer, nbytes);
    }
};

// Datasets are addressed by the integer idst, and the attributes of a dataset by the pair idst and
// iatt, so a caller can query either without first fetching the dataset structure.
class vdm_Library : public ::vdm_Library
{
  public:
    vdm_Library() { vdm_LibraryInit(this); }
    ~vdm_Library() { vdm_LibraryTerm(this); }
    vdm_Library(const vdm_Library&) = delete;
    vdm_Library& operator=(const vdm_Library&) = delete;
    static void* operator new(size_t size)
    {
        void* p = malloc(size);
        if (p == NULL)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { free(p); }
    int Error() { return vdm_LibraryError(this); }
    void Def(const char* path, int type) { vdm_LibraryDef(this, path, type); }
    void Inq(char* path, int* type) const { vdm_LibraryInq(this, path, type); }
    void Print() const { vdm_LibraryPrint(this); }
    void AddDataset(int idst, ::vdm_Dataset* dataset)
    {
        vdm_LibraryAddDataset(this, idst, dataset);
    }
    void AppendDataset(::vdm_Dataset* dataset) { vdm_LibraryAppendDataset(this, dataset); }
    // Besides filling num it passes on the kit function's int result, which the other inquiries in
    // this class do not have.
    int NumDataset(int* num) const { return vdm_LibraryNumDataset(this, num); }
    void GetDataset(int idst, ::vdm_Dataset** dataset)
    {
        vdm_LibraryGetDataset(this, idst, dataset);
    }
    void SearchDataset(const char* pattern, int maximum, int indices[], int* count)
    {
        vdm_LibrarySearchDataset(this, pattern, maximum, indices, count);
    }
    void TOC(const char* pattern, int mode) { vdm_LibraryTOC(this, pattern, mode); }
    void NumAttribute(int idst, int* num) { vdm_LibraryNumAttribute(this, idst, num); }
    void AttValue(int idst, int iatt, void* value) { vdm_LibraryAttValue(this, idst, iatt, value); }
    void InqAttribute(int idst, int iatt, char* name, int* length, int* type)
    {
        vdm_LibraryInqAttribute(this, idst, iatt, name, length, type);
    }
    void InqDataset(int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
    {
        vdm_LibraryInqDataset(this, idst, name, lrec, nrow, ncol, type);
    }
    void LinkIndexOrder() { vdm_LibraryLinkIndexOrder(this); }
    void MaxIds(int* id1, int* id2, int* id3) { vdm_LibraryMaxIds(this, id1, id2, id3); }
    // Takes a vdm_LibraryFreeFunc, whereas the dataset's own FreeObject takes a vdm_FreeFunc, so
    // check the signature before sharing one callback between them.
    void FreeObjects(vdm_LibraryFreeFunc func) { vdm_LibraryFreeObjects(this, func); }
    void FreeLibObjects(vdm_LibraryFreeFunc func) { vdm_LibraryFreeLibObjects(this, func); }
    void GetObject(int idst, void** object) const { vdm_LibraryGetObject(this, idst, object); }
};

// Works on whole models, states, histories and reduced matrices handed in by pointer. Loading and
// saving use the same argument order, so a save call mirrors its load call.
class vdm_LMan : public ::vdm_LMan
{
  public:
    vdm_LMan() { vdm_LManInit(this); }
    ~vdm_LMan() { vdm_LManTerm(this); }
    vdm_LMan(const vdm_LMan&) = delete;
    vdm_LMan& operator=(const vdm_LMan&) = delete;
    static void* operator new(size_t size)
    {
        void* p = malloc(size);
        if (p == NULL)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { free(p); }
    int Error() { return vdm_LManError(this); }
    // objecttype accompanies an untyped pointer, so nothing ties the two together at compile time;
    // a caller of GetObject must cast to the type that was set under the same objecttype.
    void SetObject(int objecttype, void* object) { vdm_LManSetObject(this, objecttype, object); }
    void GetObject(int objecttype, void** object) { vdm_LManGetObject(this, objecttype, object); }
    void SetParami(int type, int value) { vdm_LManSetParami(this, type, value); }
    void Export(const char* pattern, const char* path) { vdm_LManExport(this, pattern, path); }
    void Import(const char* path) { vdm_LManImport(this, path); }
    void TOC(const char* pattern) { vdm_LManTOC(this, pattern); }
    void List(const char* pattern) { vdm_LManList(this, pattern); }
    // The included headers must already declare vis_Model at global scope. Otherwise the words
    // "struct vis_Model" would introduce a new type inside vdmx, and the pointer would not match
    // the kit function's parameter. The same holds for the other vis_ types below.
    void LoadModel(struct vis_Model* model) { vdm_LManLoadModel(this, model); }
    void MakeLibDataset(const char* name, int* idst) { vdm_LManMakeLibDataset(this, name, idst); }
    void SaveModel(struct vis_Model* model) { vdm_LManSaveModel(this, model); }
    void LoadState(struct vis_State* state, struct vis_RProp* rprop)
    {
        vdm_LManLoadState(this, state, rprop);
    }
    void LoadIdTranState(struct vis_IdTran* idtran, struct vis_State* state,
                         struct vis_RProp* rprop)
    {
        vdm_LManLoadIdTranState(this, idtran, state, rprop);
    }
    void SaveState(struct vis_State* state, struct vis_RProp* rprop)
    {
        vdm_LManSaveState(this, state, rprop);
    }
    void LoadHistory(struct vis_History* history, struct vis_RProp* rprop)
    {
        vdm_LManLoadHistory(this, history, rprop);
    }
    void SaveHistory(struct vis_History* history, struct vis_RProp* rprop)
    {
        vdm_LManSaveHistory(this, history, rprop);
    }
    void LoadRedMat(struct vis_RedMat* redmat, struct vis_RProp* rprop)
    {
        vdm_LManLoadRedMat(this, redmat, rprop);
    }
    void SaveRedMat(struct vis_RedMat* redmat, struct vis_RProp* rprop)
    {
        vdm_LManSaveRedMat(this, redmat, rprop);
    }
};

// Holds both sides of a function table: methods that perform an operation, and setters that
// install the functions. Indices produced by the define calls feed the later read, write and
// attribute calls.
class vdm_DataFun : public ::vdm_DataFun
{
  public:
    vdm_DataFun() { vdm_DataFunInit(this); }
    // Calls only vdm_DataFunTerm; Close is a separate method that this destructor does not call
    // itself.
    ~vdm_DataFun() { vdm_DataFunTerm(this); }
    vdm_DataFun(const vdm_DataFun&) = delete;
    vdm_DataFun& operator=(const vdm_DataFun&) = delete;
    static void* operator new(size_t size)
    {
        void* p = malloc(size);
        if (p == NULL)
            throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { free(p); }
    int Error() { return vdm_DataFunError(this); }
    // Empties the table as a new one is: no object, no functions, no error.
    void Clear() { vdm_DataFunInit(this); }
    // One function type stands for whatever operation the type number selects, so the compiler
    // cannot tell whether func has the right signature. The setters named Set...Fun further down
    // take a specific type each and do get that check.
    void Set(int type, vdm_SlotFunc func) { vdm_DataFunSet(this, type, func); }
    void Get(int type, vdm_SlotFunc* func) { vdm_DataFunGet(this, type, func); }
    void SetObj(void* obj) { vdm_DataFunSetObj(this, obj); }
    void GetObj(void** obj) const { vdm_DataFunGetObj(this, obj); }
    void Copy(const ::vdm_DataFun* from) { vdm_DataFunCopy(this, from); }
    void SetMode(int mode, int value) { vdm_DataFunSetMode(this, mode, value); }
    void SetConvention(int mask) { vdm_DataFunSetConvention(this, mask); }
    void Open(int domain, const char* path, int libtype)
    {
        vdm_DataFunOpen(this, domain, path, libtype);
    }
    void Close() { vdm_DataFunClose(this); }
    // The index comes back through idst and is what WriteDataset, DefAttribute and the other
    // per-dataset calls expect, so define the dataset before using them.
    void DefDataset(const char* name, int64_t lrec, int nrow, int ncol, int type, int* idst)
    {
        vdm_DataFunDefDataset(this, name, lrec, nrow, ncol, type, idst);
    }
    void GetNumEntities(int enttype, int* num) { vdm_DataFunGetNumEntities(this, enttype, num); }
    void GetLibrary(::vdm_Library** library) { vdm_DataFunGetLibrary(this, library); }
    // Only an untyped pointer goes through, here and in ReadDataset. The caller has to make the
    // buffer agree with the dataset's record length and type, which InqDataset reports.
    void WriteDataset(int idst, const void* values) { vdm_DataFunWriteDataset(this, idst, values); }
    void ReadDataset(int idst, void* values) { vdm_DataFunReadDataset(this, idst, values); }
    void Update() { vdm_DataFunUpdate(this); }
    void SetStatus(int status) { vdm_DataFunSetStatus(this, status); }
    void Append(const char* path, int libtype) { vdm_DataFunAppend(this, path, libtype); }
    void WriteModel(struct vis_Model* model, int variant)
    {
        vdm_DataFunWriteModel(this, model, variant);
    }
    // The order is rprop then state, the reverse of SaveState in vdm_LMan. The pointer types
    // differ, so a mix-up is caught at compile time.
    void WriteState(struct vis_RProp* rprop, struct vis_State* state)
    {
        vdm_DataFunWriteState(this, rprop, state);
    }
    void SetIdOffset(int mode, int offset1, int offset2, int offset3)
    {
        vdm_DataFunSetIdOffset(this, mode, offset1, offset2, offset3);
    }
    void SetConnect(struct vis_Connect* connect) { vdm_DataFunSetConnect(this, connect); }
    void GetConnect(struct vis_Connect** connect) { vdm_DataFunGetConnect(this, connect); }
    void LibDataset(int oper, int idst) { vdm_DataFunLibDataset(this, oper, idst); }
    // Completes the chain of indices: idst from DefDataset goes in, iatt comes out, and SetAttVal
    // and AttValue take the two together.
    void DefAttribute(int idst, const char* name, int length, int type, int* iatt)
    {
        vdm_DataFunDefAttribute(this, idst, name, length, type, iatt);
    }
    void SetAttVal(int idst, int iatt, const void* value)
    {
        vdm_DataFunSetAttVal(this, idst, iatt, value);
    }
    void AttValue(int idst, int iatt, void* value) { vdm_DataFunAttValue(this, idst, iatt, value); }
    void NumDataset(int* num) { vdm_DataFunNumDataset(this, num); }
    void NumAttribute(int idst, int* num) { vdm_DataFunNumAttribute(this, idst, num); }
    // Has the same parameters as InqDataset in vdm_Library, so an inquiry can be moved between a
    // table and a library without changing its arguments.
    void InqDataset(int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
    {
        vdm_DataFunInqDataset(this, idst, name, lrec, nrow, ncol, type);
    }
    void InqAttribute(int idst, int iatt, char* name, int* length, int* type)
    {
        vdm_DataFunInqAttribute(this, idst, iatt, name, length, type);
    }
    void GetInteger(int type, int* values) { vdm_DataFunGetInteger(this, type, values); }
    void GetString(int type, char* text) { vdm_DataFunGetString(this, type, text); }
    void BeginGroup(const char* name) { vdm_DataFunBeginGroup(this, name); }
    void EndGroup() { vdm_DataFunEndGroup(this); }
    // list is read-only and count gives its length. position is passed by pointer, so the called
    // function can change the caller's variable, and its 64 bits let it go beyond the range of an
    // int.
    void ReadDatasetCols(int idst, int count, const int* list, void* values, int64_t* position)
    {
        vdm_DataFunReadDatasetCols(this, idst, count, list, values, position);
    }
    // Setter names are built as Set, the operation, then Fun. The doubled word is therefore
    // intended: this one belongs to SetMode, just as SetGetLibraryFun belongs to GetLibrary.
    void SetSetModeFun(vdm_SetModeFunc func) { vdm_DataFunSetSetModeFun(this, func); }
    void SetSetConventionFun(vdm_SetConventionFunc func)
    {
        vdm_DataFunSetSetConventionFun(this, func);
    }
    void SetOpenFun(vdm_OpenFunc func) { vdm_DataFunSetOpenFun(this, func); }
    void SetCloseFun(vdm_CloseFunc func) { vdm_DataFunSetCloseFun(this, func); }
    void SetDefDatasetFun(vdm_DefDatasetFunc func) { vdm_DataFunSetDefDatasetFun(this, func); }
    void SetGetNumEntitiesFun(vdm_GetNumEntitiesFunc func)
    {
        vdm_DataFunSetGetNumEntitiesFun(this, func);
    }
    void SetGetLibraryFun(vdm_GetLibraryFunc func) { vdm_DataFunSetGetLibraryFun(this, func); }
    void SetWriteDatasetFun(vdm_WriteDatasetFunc func)
    {
        vdm_DataFunSetWriteDatasetFun(this, func);
    }
    void SetReadDatasetFun(vdm_ReadDatasetFunc func) { vdm_DataFunSetReadDatasetFun(this, func); }
    void SetUpdateFun(vdm_UpdateFunc func) { vdm_DataFunSetUpdateFun(this, func); }
    void SetSetStatusFun(vdm_SetStatusFunc func) { vdm_DataFunSetSetStatusFun(this, func); }
    void SetAppendFun(vdm_AppendFunc func) { vdm_DataFunSetAppendFun(this, func); }
    void SetWriteModelFun(vdm_WriteModelFunc func) { vdm_DataFunSetWriteModelFun(this, func); }
    void SetWriteStateFun(vdm_WriteStateFunc func) { vdm_DataFunSetWriteStateFun(this, func); }
    void SetSetIdOffsetFun(vdm_SetIdOffsetFunc func) { vdm_DataFunSetSetIdOffsetFun(this, func); }
    void SetSetConnectFun(vdm_SetConnectFunc func) { vdm_DataFunSetSetConnectFun(this, func); }
    void SetGetConnectFun(vdm_GetConnectFunc func) { vdm_DataFunSetGetConnectFun(this, func); }
    void SetLibDatasetFun(vdm_LibDatasetFunc func) { vdm_DataFunSetLibDatasetFun(this, func); }
    void SetDefAttributeFun(vdm_DefAttributeFunc func)
    {
        vdm_DataFunSetDefAttributeFun(this, func);
    }
    void SetGetIntegerFun(vdm_GetIntegerFunc func) { vdm_DataFunSetGetIntegerFun(this, func); }
    void SetGetStringFun(vdm_GetStringFunc func) { vdm_DataFunSetGetStringFun(this, func); }
    void SetBeginGroupFun(vdm_BeginGroupFunc func) { vdm_DataFunSetBeginGroupFun(this, func); }
    void SetEndGroupFun(vdm_EndGroupFunc func) { vdm_DataFunSetEndGroupFun(this, func); }
    void SetReadDatasetColsFun(vdm_ReadDatasetColsFunc func)
    {
        vdm_DataFunSetReadDatasetColsFun(this, func);
    }
    void SetErrorFun(vdm_ErrorFunc func) { vdm_DataFunSetErrorFun(this, func); }
    // Has no matching Query30 method in this class, so a function installed here is not reached
    // through a forwarder of that name.
    void SetQuery30Fun(vdm_Query30Func func) { vdm_DataFunSetQuery30Fun(this, func); }
};

} // namespace vdmx

#endif
