/*
 * Keeps one named, typed array in heap storage that the attribute owns, and turns it into a flat
 * byte record and back. A definition fixes type and length and zeroes the value; after that the
 * setters and getters copy whole arrays, and they do nothing while no value block exists. Errors
 * are kept in the object until vdm_AttributeError reads and clears them. For streaming, StreamNum
 * gives the buffer size, StreamSave fills it, and StreamCheck should accept foreign bytes before
 * StreamLoad takes them, because the load itself trusts the offsets in the record.
 */
#include "vdm_attribute.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <string.h>

namespace vdm_attributeimpl
{
// Bytes per value of a type. The 0 for an unknown type is what the definition and the stream check
// test to refuse it, so a new type must be added here first.
int elementSize(int type)
{
    switch (type)
    {
    case 1:
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 8;
    case 13:
        return 2;
    default:
        return 0;
    }
}

// Keeps the code in the object and reports the text; fmt must take exactly one int.
void fail(vdm_Attribute* p, const char* name, int code, const char* fmt, int value)
{
    char text[1024];
    snprintf(text, sizeof(text), fmt, value);
    p->ierr = code;
    vut_reportError(name, code, text);
}
} // namespace vdm_attributeimpl

vdm_Attribute* vdm_AttributeBegin(void)
{
    vdm_Attribute* p = (vdm_Attribute*)vut_mallocMem(sizeof(vdm_Attribute));
    /* a failed allocation is reported by Init as a creation failure */
    vdm_AttributeInit(p);
    return p;
}

void vdm_AttributeInit(vdm_Attribute* p)
{
    if (!p)
    {
        vut_reportError("Attribute", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    p->ierr = SYS_ERROR_NONE;
    p->name = NULL;
    p->length = 0;
    p->type = 0;
    p->size = 0;
    p->value = NULL;
}

// Frees the contents but not the object, for attributes in the caller's own storage. The pointers
// are nulled, so a second call frees nothing twice.
void vdm_AttributeTerm(vdm_Attribute* p)
{
    if (p->name)
        vut_freeMem(p->name);
    if (p->value)
        vut_freeMem(p->value);
    p->name = NULL;
    p->value = NULL;
    p->ierr = SYS_ERROR_NONE;
}

// Counterpart of vdm_AttributeBegin: frees the object too, so it must not be used on an attribute
// that was set up in place with Init.
void vdm_AttributeEnd(vdm_Attribute* p)
{
    vdm_AttributeTerm(p);
    vut_freeMem(p);
}

// Reading the error also clears it, so a second call returns SYS_ERROR_NONE.
int vdm_AttributeError(vdm_Attribute* p)
{
    int e = p->ierr;
    p->ierr = SYS_ERROR_NONE;
    return e;
}

// Type and length are checked before anything is freed, so a refused definition leaves the old
// name and value intact. An accepted one discards both, even when the new type and length are the
// same.
void vdm_AttributeDef(vdm_Attribute* p, const char* name, int length, int type)
{
    int esize = vdm_attributeimpl::elementSize(type);
    if (esize == 0)
    {
        vdm_attributeimpl::fail(p, "vdm_AttributeDef", SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (length <= 0)
    {
        vdm_attributeimpl::fail(p, "vdm_AttributeDef", SYS_ERROR_VALUE, "length= %d", length);
        return;
    }
    // The cap counts values, not bytes: 40 doubles become 256 / 8 = 32, and 300 characters become
    // 256.
    if (length > 256 / esize)
        length = 256 / esize;
    if (p->name)
        vut_freeMem(p->name);
    if (p->value)
        vut_freeMem(p->value);
    p->name = NULL;
    p->value = NULL;
    p->length = 0;
    p->size = 0;
    p->type = type;
    // Without a name the attribute keeps just the new type; with no value block, later sets and
    // reads do nothing.
    if (!name)
        return;
    size_t n = strlen(name) + 1;
    p->name = (char*)vut_mallocMem(n);
    // The extra byte holds the terminator of a type 3 text that fills its whole length.
    p->value = (char*)vut_mallocMem((uint64_t)length * esize + 1);
    if (!p->name || !p->value)
    {
        // Name and value exist together or not at all, so one failed allocation gives up the other
        // as well.
        if (p->name)
            vut_freeMem(p->name);
        if (p->value)
            vut_freeMem(p->value);
        p->name = NULL;
        p->value = NULL;
        p->ierr = SYS_ERROR_MEMORY;
        return;
    }
    memcpy(p->name, name, n);
    p->length = length;
    p->size = length * esize;
    /* a value read before one was set is empty, not garbage */
    memset(p->value, 0, (size_t)p->size + 1);
}

// A null output pointer skips that item. The name buffer must have room for the whole name and its
// terminator, as no size is passed in.
void vdm_AttributeInq(const vdm_Attribute* p, char* name, int* length, int* type)
{
    if (name)
    {
        if (p->name)
            strcpy(name, p->name);
        else
            name[0] = '\0';
    }
    if (length)
        *length = p->length;
    if (type)
        *type = p->type;
}

// Reads the full defined length from the caller, whatever the content: a type 3 attribute of
// length 8 takes 8 bytes even if the text ends after 3, so the source must be that long.
void vdm_AttributeSetValue(vdm_Attribute* p, const void* value)
{
    if (!p->value || !value)
        return;
    switch (p->type)
    {
    case 1:
    case 2:
    case 4:
        memcpy(p->value, value, (size_t)p->size);
        break;
    case 3:
        memcpy(p->value, value, (size_t)p->length);
        p->value[p->length] = '\0';
        break;
    case 13:
        memcpy(p->value, value, (size_t)p->size);
        // A wide text has no spare unit behind it, so its last character gives way to the
        // terminator: length 10 keeps 9 characters.
        p->value[p->size - 1] = 0;
        p->value[p->size - 2] = 0;
        break;
    default:
        break;
    }
}

void vdm_AttributeValue(const vdm_Attribute* p, void* value)
{
    if (!p->value || !value)
        return;
    switch (p->type)
    {
    case 1:
    case 2:
    case 4:
        memcpy(value, p->value, (size_t)p->size);
        break;
    case 3:
        // The output needs length + 1 bytes because of the terminator added behind the text.
        memcpy(value, p->value, (size_t)p->length);
        ((char*)value)[p->length] = '\0';
        break;
    case 13:
    {
        unsigned char* out = (unsigned char*)value;
        const unsigned char* in = (const unsigned char*)p->value;
        // Each two-byte unit becomes four bytes, low byte first, so the output needs 4 * length
        // bytes, twice the stored size.
        for (int i = 0; i < p->length; i++)
        {
            out[4 * i] = in[2 * i];
            out[4 * i + 1] = in[2 * i + 1];
            out[4 * i + 2] = 0;
            out[4 * i + 3] = 0;
        }
        break;
    }
    default:
        break;
    }
}

void vdm_AttributeCopy(vdm_Attribute* p, const vdm_Attribute* from)
{
    // The definition frees p's name before it copies the given one, so a copy onto itself would
    // read freed memory.
    if (p == from)
        return;
    vdm_AttributeDef(p, from->name, from->length, from->type);
    // The definition may have failed, so the value is taken over just when both blocks exist with
    // equal sizes; the + 1 brings the terminator along.
    if (from->value && p->value && p->size == from->size)
        memcpy(p->value, from->value, (size_t)p->size + 1);
}

void vdm_AttributePrint(const vdm_Attribute* p)
{
    printf("Attribute print\n");
    if (p->name)
        printf(" name  = %s\n", p->name);
    printf(" length= %d\n", p->length);
    printf(" type  = %d\n", p->type);
    printf(" value =");
    if (p->value)
    {
        switch (p->type)
        {
        case 1:
            for (int i = 0; i < p->length; i++)
            {
                int v;
                memcpy(&v, p->value + 4 * i, 4);
                printf(" %d", v);
            }
            break;
        case 2:
            for (int i = 0; i < p->length; i++)
            {
                float v;
                memcpy(&v, p->value + 4 * i, 4);
                printf(" %f", v);
            }
            break;
        case 4:
            for (int i = 0; i < p->length; i++)
            {
                double v;
                memcpy(&v, p->value + 8 * i, 8);
                printf(" %f", v);
            }
            break;
        case 3:
            printf(" %s", p->value);
            break;
        case 13:
        {
            // 256 bytes hold at most 128 two-byte characters; the last slot is for the terminator.
            wchar_t w[129];
            int n = 0;
            for (; n < p->length && n < 128; n++)
                w[n] = (wchar_t)((unsigned char)p->value[2 * n] |
                                 ((unsigned char)p->value[2 * n + 1] << 8));
            w[n] = 0;
            printf(" %ls", w);
            break;
        }
        default:
            break;
        }
    }
    printf("\n");
}

namespace vdm_attributeimpl
{
// Record words follow a name of arbitrary length and may be unaligned, hence the byte copy. They
// are stored in the machine's own byte order.
void putWord(unsigned char* b, int v)
{
    memcpy(b, &v, 4);
}

int getWord(const unsigned char* b)
{
    int v;
    memcpy(&v, b, 4);
    return v;
}
} // namespace vdm_attributeimpl

void vdm_AttributeStreamNum(const vdm_Attribute* p, int* num)
{
    *num = (int)(p->name ? strlen(p->name) : 0) + p->size + 21;
}

// The buffer must have the size StreamNum gives. Name "Abc" with two integers: n = 4, type at byte
// 12, length at 16, value size at 20, value at 24 to 31, in all 3 + 8 + 21 = 32 bytes.
void vdm_AttributeStreamSave(const vdm_Attribute* p, void* buffer)
{
    unsigned char* b = (unsigned char*)buffer;
    int n = (int)(p->name ? strlen(p->name) : 0) + 1;
    vdm_attributeimpl::putWord(b, 447);
    vdm_attributeimpl::putWord(b + 4, n);
    if (p->name)
        memcpy(b + 8, p->name, (size_t)n);
    else
        b[8] = '\0';
    vdm_attributeimpl::putWord(b + 8 + n, p->type);
    vdm_attributeimpl::putWord(b + 12 + n, p->length);
    int size = p->value ? p->size : 0;
    vdm_attributeimpl::putWord(b + 16 + n, size);
    if (size > 0)
        memcpy(b + 20 + n, p->value, (size_t)size);
}

void vdm_AttributeStreamLoad(vdm_Attribute* p, const void* buffer)
{
    const unsigned char* b = (const unsigned char*)buffer;
    int n = vdm_attributeimpl::getWord(b + 4);
    if (n < 1)
        n = 1;
    char name[257];
    // A longer name is cut to 255 characters, but the offsets below still use the full n, since
    // that is where the following words lie in the record.
    int keep = n < 256 ? n : 256;
    memcpy(name, b + 8, (size_t)keep);
    name[keep - 1] = '\0';
    int type = vdm_attributeimpl::getWord(b + 8 + n);
    int length = vdm_attributeimpl::getWord(b + 12 + n);
    int size = vdm_attributeimpl::getWord(b + 16 + n);
    vdm_AttributeDef(p, name, length, type);
    if (p->ierr != SYS_ERROR_NONE || !p->value)
        return;
    /* a short value block leaves zeros behind it, never bytes past it */
    char value[258];
    memset(value, 0, sizeof(value));
    if (size > 256)
        size = 256;
    if (size > 0)
        memcpy(value, b + 20 + n, (size_t)size);
    // Def has capped the attribute at 256 bytes, so this reads no further than the zeroed local
    // block, even when the record's size is smaller than type and length imply.
    vdm_AttributeSetValue(p, value);
}

int vdm_AttributeStreamCheck(const void* buffer, int64_t nbytes)
{
    const unsigned char* b = (const unsigned char*)buffer;
    // 21 bytes is the smallest record: five words and an empty name's terminator. It also makes
    // the read of n below stay inside.
    if (nbytes < 21)
        return 0;
    int n = vdm_attributeimpl::getWord(b + 4);
    // The order matters: n is bounded before it serves as an index, and n + 20 <= nbytes covers
    // the three words read next.
    if (n < 1 || n > 256 || (int64_t)n + 20 > nbytes || b[8 + n - 1] != '\0')
        return 0;
    int type = vdm_attributeimpl::getWord(b + 8 + n);
    int length = vdm_attributeimpl::getWord(b + 12 + n);
    int size = vdm_attributeimpl::getWord(b + 16 + n);
    if (vdm_attributeimpl::elementSize(type) == 0 || length <= 0 || size < 0 || size > 256)
        return 0;
    return (int64_t)n + 20 + size <= nbytes;
}

namespace vdm_attributeimpl
{
/* True when the attribute holds the type; otherwise the refusal is
   reported under the operation's name. The error code is the one field a
   getter changes, as in every kit object. */
bool typed(const vdm_Attribute* p, int type, const char* name, const char* text)
{
    if (p->type == type)
        return true;
    vdm_Attribute* q = const_cast<vdm_Attribute*>(p);
    q->ierr = SYS_ERROR_OPERATION;
    vut_reportError(name, SYS_ERROR_OPERATION, text);
    return false;
}
} // namespace vdm_attributeimpl

// The typed setters and getters differ in the type they demand and then use the general copy, so
// its rules on lengths and missing values hold for them too.
void vdm_AttributeSetValueiv(vdm_Attribute* p, const int* value)
{
    if (vdm_attributeimpl::typed(p, 1, "vdm_AttributeSetValueiv", "Attribute not integer"))
        vdm_AttributeSetValue(p, value);
}

void vdm_AttributeSetValuefv(vdm_Attribute* p, const float* value)
{
    if (vdm_attributeimpl::typed(p, 2, "vdm_AttributeSetValuefv", "Attribute not float"))
        vdm_AttributeSetValue(p, value);
}

void vdm_AttributeSetValuedv(vdm_Attribute* p, const double* value)
{
    if (vdm_attributeimpl::typed(p, 4, "vdm_AttributeSetValuedv", "Attribute not double"))
        vdm_AttributeSetValue(p, value);
}

void vdm_AttributeSetValuec(vdm_Attribute* p, const char* value)
{
    if (vdm_attributeimpl::typed(p, 3, "vdm_AttributeSetValuec", "Attribute not char"))
        vdm_AttributeSetValue(p, value);
}

void vdm_AttributeInteger(const vdm_Attribute* p, int* value)
{
    if (vdm_attributeimpl::typed(p, 1, "vdm_AttributeInteger", "Attribute not integer"))
        vdm_AttributeValue(p, value);
}

void vdm_AttributeFloat(const vdm_Attribute* p, float* value)
{
    if (vdm_attributeimpl::typed(p, 2, "vdm_AttributeFloat", "Attribute not float"))
        vdm_AttributeValue(p, value);
}

void vdm_AttributeDouble(const vdm_Attribute* p, double* value)
{
    if (vdm_attributeimpl::typed(p, 4, "vdm_AttributeDouble", "Attribute not double"))
        vdm_AttributeValue(p, value);
}

void vdm_AttributeString(const vdm_Attribute* p, char* value)
{
    if (vdm_attributeimpl::typed(p, 3, "vdm_AttributeString", "Attribute not string"))
        vdm_AttributeValue(p, value);
}
