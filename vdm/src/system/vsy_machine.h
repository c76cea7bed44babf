/* vsy_machine.h - machine information, date and time, and interval timers.
 *
 * Each query except vut_getNumThreads and vut_longText writes a success
 * flag first (1 when the value was obtained). Dates and times are local
 * time of the current moment.
 *
 * vsy_Timer keeps any number of named timers, each accumulating user and
 * system processor seconds and wall-clock seconds over its start-stop
 * intervals. With the print flag set (SetParami type 1) every operation
 * first writes a trace line to standard output.
 */
#ifndef VSY_MACHINE_H
#define VSY_MACHINE_H

#include <stdint.h>
#include <time.h>

/* Parallel work partitions of the kit: always 1. */
int vut_getNumThreads(void);
void vut_numProcessors(int* flag, int* count);
/* MiB of system memory in use / in total. */
void vut_memUsed(int* flag, int* mib);
void vut_memTotal(int* flag, int* mib);
void vut_machEpsilon(int* flag, double* eps);
/* Rough floating-point rating in millions of operations per processor
   second; flag 0 when the processor time was too short to measure. */
void vut_machSpeed(int* flag, int* rating);
/* System name, release, version and machine joined by blanks; text holds
   260 bytes. The flag is only ever set to 1: the caller initialises it. */
void vut_systemName(int* flag, char* text);
/* HOSTNAME, else HOST / USERNAME, else USER, cut to 255 characters into a
   256-byte text; flag 0 and the text untouched when neither is set. */
void vut_hostName(int* flag, char* text);
void vut_userName(int* flag, char* text);
void vut_machSizeA(int* flag, int* size);
void vut_machSizeB(int* flag, int* size);
void vut_machByteOrder(int* flag, int* order);
void vut_machQueryNone(int* flag);

/* "%d-%b-%y" into 11 bytes / "%H:%M:%S" into 9 bytes. */
void vut_dateText(int* flag, char* text);
void vut_timeText(int* flag, char* text);
void vut_getDate(int* flag, int* day, int* month, int* year);
void vut_getTime(int* flag, int* second, int* minute, int* hour);
/* Processor seconds of the process. */
void vut_cpuTimes(int* flag, float* user, float* sys);
/* "%ld" of the value. */
void vut_longText(int64_t value, char* text);

/* Clock sources of the functions above and of vsy_Timer: the calendar time
   of the date and time texts, a wall clock in nanoseconds for intervals, and
   the processor seconds of the process. A host or a test may replace them;
   NULL restores the system's source of that role. */
typedef time_t (*vut_NowFunc)(void);
typedef int64_t (*vut_WallClockFunc)(void);
typedef void (*vut_CpuTimesFunc)(float* user, float* sys);
void vut_setClockFunctions(vut_NowFunc now, vut_WallClockFunc wall, vut_CpuTimesFunc cpu);

struct vsy_Dictionary;

typedef struct vsy_Timer
{
    int errorcode;
    struct vsy_Dictionary* dict; /* name -> timer entry */
    int print;
} vsy_Timer;

vsy_Timer* vsy_TimerBegin(void);
void vsy_TimerEnd(vsy_Timer* p);
int vsy_TimerError(vsy_Timer* p);
/* Type 1: the print flag. */
void vsy_TimerSetParami(vsy_Timer* p, int type, int value);
/* Drops every timer and sizes the table for nument of them. */
void vsy_TimerDef(vsy_Timer* p, int nument);
void vsy_TimerCapacity(const vsy_Timer* p, int* num);
/* Creates the timer when missing and zeroes its totals. */
void vsy_TimerInit(vsy_Timer* p, const char* name);
void vsy_TimerStart(vsy_Timer* p, const char* name);
void vsy_TimerStop(vsy_Timer* p, const char* name);
/* Totals so far; for a running timer the open interval is included. */
void vsy_TimerEval(vsy_Timer* p, const char* name, int* num, int* run, float* cpu, float* sys,
                   float* elapsed);
void vsy_TimerRemove(vsy_Timer* p, const char* name);
void vsy_TimerClear(vsy_Timer* p);
void vsy_TimerInitIter(vsy_Timer* p);
/* NULL after the last name. */
void vsy_TimerNextIter(vsy_Timer* p, char** name);
void vsy_TimerPrint(vsy_Timer* p);

#endif
