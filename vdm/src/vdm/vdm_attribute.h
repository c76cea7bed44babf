/* vdm_attribute.h - one named value that describes a dataset.
 *
 * An attribute holds a one-dimensional array of integers (type 1), floats
 * (2), characters (3), doubles (4) or two-byte characters (13), at most
 * 256 bytes of value; a longer definition keeps the largest length of its
 * type. Text values carry a terminator after their length characters.
 */
#ifndef VDM_ATTRIBUTE_H
#define VDM_ATTRIBUTE_H

#include <stdint.h>

typedef struct vdm_Attribute
{
    int ierr;
    char* name;
    int length; /* number of values */
    int type;
    int size;   /* bytes of value */
    char* value; /* size + 1 bytes, NULL before a definition */
} vdm_Attribute;

vdm_Attribute* vdm_AttributeBegin(void);
void vdm_AttributeInit(vdm_Attribute* p);
void vdm_AttributeTerm(vdm_Attribute* p);
void vdm_AttributeEnd(vdm_Attribute* p);
int vdm_AttributeError(vdm_Attribute* p);
void vdm_AttributeDef(vdm_Attribute* p, const char* name, int length, int type);
void vdm_AttributeInq(const vdm_Attribute* p, char* name, int* length, int* type);
/* Copies a value of the attribute's own type and length. */
void vdm_AttributeSetValue(vdm_Attribute* p, const void* value);
/* Texts come out terminated; wide texts widened to four-byte characters. */
void vdm_AttributeValue(const vdm_Attribute* p, void* value);
/* Typed forms: an attribute of another type is refused (SYS_ERROR_OPERATION)
   and nothing is copied. */
void vdm_AttributeSetValueiv(vdm_Attribute* p, const int* value);
void vdm_AttributeSetValuefv(vdm_Attribute* p, const float* value);
void vdm_AttributeSetValuedv(vdm_Attribute* p, const double* value);
void vdm_AttributeSetValuec(vdm_Attribute* p, const char* value);
void vdm_AttributeInteger(const vdm_Attribute* p, int* value);
void vdm_AttributeFloat(const vdm_Attribute* p, float* value);
void vdm_AttributeDouble(const vdm_Attribute* p, double* value);
void vdm_AttributeString(const vdm_Attribute* p, char* value);
void vdm_AttributeCopy(vdm_Attribute* p, const vdm_Attribute* from);
void vdm_AttributePrint(const vdm_Attribute* p);

/* Stream record: 447, name length n with terminator, name, type, length,
   value bytes B, the value; strlen(name) + B + 21 bytes. */
void vdm_AttributeStreamNum(const vdm_Attribute* p, int* num);
void vdm_AttributeStreamSave(const vdm_Attribute* p, void* buffer);
/* The caller vouches for the record's extent; name and value are taken
   at most 256 bytes each. */
void vdm_AttributeStreamLoad(vdm_Attribute* p, const void* buffer);
/* 1 when a record of nbytes bytes holds a loadable attribute: the name
   terminated inside, a known type, a positive length and the value bytes
   inside. */
int vdm_AttributeStreamCheck(const void* buffer, int64_t nbytes);

#endif
