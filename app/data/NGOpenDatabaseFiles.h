// Which open database reads a file: exports that would write over it ask
// first, since a database whose file changed under it cannot be read again;
// and which would read a file of that name as its own when it is opened
// again (the next member of its family), where a file written would be read
// as its data.
#pragma once

class XJDatabase;
class XJString;
class XJStringArray;

// Whether the database reads the file, or will read it when a state is
// loaded: its own files, every file its reader says it reads (the members
// of a family, the files a deck includes, the files a run lists) and the
// secondary files opened beside them; the same path, or one that names the
// same file through links.
bool NGDatabaseReadsFile(const XJDatabase* database, const XJString& fileName);

// The files the cases showing a database read again whenever it is loaded,
// beside what its reader reads (the sensor files of a forming run): the
// module that keeps them appends them here, its lister installed as it
// starts. Null lists none.
typedef void (*NGDatabaseCaseFilesLister)(const XJDatabase& database, XJStringArray& files);
void NGSetDatabaseCaseFilesLister(NGDatabaseCaseFilesLister lister);

// Whether the database's reader would take a file of that name as a member
// of its family the next time the database is opened (a reload, a
// workspace opened again): the next number of a numbered family, a further
// file of a folder it reads whole. The name as given and the file its links
// lead to are both asked.
bool NGDatabaseTakesFileName(const XJDatabase* database, const XJString& fileName);

// The first database of the data manager that lists the file among its
// files, or null.
XJDatabase* NGFindDatabaseReadingFile(const XJString& fileName);

// The first database of the data manager whose family would take the name,
// or null.
XJDatabase* NGFindDatabaseTakingFileName(const XJString& fileName);

// The refusal of an export onto a file a database reads, for the user.
XJString NGFileInUseText(const XJString& fileName, const XJDatabase& reading);
// The refusal of an export under a name the database would read as a
// member of its family.
XJString NGFamilyMemberText(const XJString& fileName, const XJDatabase& taking);

// That refusal, naming the database, when an open database reads the file
// or would read it as a member of its family; blank when none does. Every
// export asks it before it writes.
XJString NGFileInUseRefusal(const XJString& fileName);
