#include "vsy_machine.h"

#include "vsy_dictionary.h"
#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"
#include "vut_string.h"

#include <atomic>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sysinfo.h>
#include <sys/times.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vsy_machine_impl
{
time_t systemNow(void)
{
    return time(NULL);
}

/* Intervals are measured on the monotonic clock: a step of the calendar
   clock must not make an interval negative. */
int64_t systemWallClock(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void systemCpuTimes(float* user, float* sys)
{
    struct tms t;
    times(&t);
    long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0)
        ticks = 100;
    *user = (float)((double)t.tms_utime / (double)ticks);
    *sys = (float)((double)t.tms_stime / (double)ticks);
}

/* Replaceable by a host (and by tests) while timers run in other threads;
   relaxed, since the pointers publish nothing else. */
std::atomic<vut_NowFunc> nowFunc{systemNow};
std::atomic<vut_WallClockFunc> wallFunc{systemWallClock};
std::atomic<vut_CpuTimesFunc> cpuFunc{systemCpuTimes};

struct tm localNow(void)
{
    time_t now = nowFunc.load(std::memory_order_relaxed)();
    struct tm t;
    if (!localtime_r(&now, &t))
        memset(&t, 0, sizeof(t));
    return t;
}

void copyEnv(const char* first, const char* second, int* flag, char* text)
{
    const char* value = getenv(first);
    if (!value)
        value = getenv(second);
    if (!value)
    {
        *flag = 0;
        return;
    }
    vut_copyString(value, text, 256);
    *flag = 1;
}

struct TimerEntry
{
    int num;
    int run;
    float cpustart;
    float sysstart;
    float cpu;
    float sys;
    int64_t wallstart;
    float elapsed;
};

TimerEntry* findTimer(const vsy_Timer* p, const char* name)
{
    void* e;
    vsy_DictionaryLookup(p->dict, name, &e);
    return (TimerEntry*)e;
}

/* The named timer, made (zeroed) when missing; NULL when it cannot be made,
   after the allocator's or the dictionary's report. */
TimerEntry* makeTimer(vsy_Timer* p, const char* name)
{
    TimerEntry* e = findTimer(p, name);
    if (e)
        return e;
    e = (TimerEntry*)vut_mallocMem(sizeof(TimerEntry));
    if (!e)
    {
        p->errorcode = SYS_ERROR_MEMORY;
        return NULL;
    }
    memset(e, 0, sizeof(*e));
    int before, after;
    vsy_DictionaryCount(p->dict, &before);
    vsy_DictionaryInsert(p->dict, name, e);
    vsy_DictionaryCount(p->dict, &after);
    if (after == before)
    {
        vut_freeMem(e);
        p->errorcode = SYS_ERROR_MEMORY;
        return NULL;
    }
    return e;
}

void evalTimer(const TimerEntry* e, int* num, int* run, float* cpu, float* sys, float* elapsed)
{
    *num = e->num;
    *run = e->run;
    *cpu = e->cpu;
    *sys = e->sys;
    *elapsed = e->elapsed;
    if (e->run)
    {
        float u, s;
        cpuFunc.load(std::memory_order_relaxed)(&u, &s);
        *cpu += u - e->cpustart;
        *sys += s - e->sysstart;
        *elapsed +=
            (float)((double)(wallFunc.load(std::memory_order_relaxed)() - e->wallstart) * 1e-9);
    }
}

void freeTimer(void* e)
{
    vut_freeMem(e);
}
} // namespace vsy_machine_impl

void vut_setClockFunctions(vut_NowFunc now, vut_WallClockFunc wall, vut_CpuTimesFunc cpu)
{
    vsy_machine_impl::nowFunc.store(now ? now : vsy_machine_impl::systemNow,
                                    std::memory_order_relaxed);
    vsy_machine_impl::wallFunc.store(wall ? wall : vsy_machine_impl::systemWallClock,
                                     std::memory_order_relaxed);
    vsy_machine_impl::cpuFunc.store(cpu ? cpu : vsy_machine_impl::systemCpuTimes,
                                    std::memory_order_relaxed);
}

/* ---------------------------------------------------------- machine queries */

int vut_getNumThreads(void)
{
    return 1;
}

void vut_numProcessors(int* flag, int* count)
{
    *flag = 0;
    *count = 0;
    FILE* f = fopen("/proc/cpuinfo", "r");
    if (!f)
        return;
    char line[256];
    int n = 0;
    while (fgets(line, sizeof(line), f))
        if (strncmp(line, "processor", 9) == 0)
            n++;
    fclose(f);
    *count = n;
    *flag = n > 0;
}

void vut_memUsed(int* flag, int* mib)
{
    struct sysinfo si;
    if (sysinfo(&si) != 0)
    {
        *flag = 0;
        return;
    }
    uint64_t total = (uint64_t)si.totalram * si.mem_unit / 1048576u;
    uint64_t avail = (uint64_t)si.freeram * si.mem_unit / 1048576u;
    *mib = (int)(total - avail);
    *flag = 1;
}

void vut_memTotal(int* flag, int* mib)
{
    struct sysinfo si;
    if (sysinfo(&si) != 0)
    {
        *flag = 0;
        return;
    }
    *mib = (int)((uint64_t)si.totalram * si.mem_unit / 1048576u);
    *flag = 1;
}

void vut_machEpsilon(int* flag, double* eps)
{
    double e = 1.0;
    for (int i = 0; i < 53; i++)
        e *= 0.5;
    *eps = e * 2.0;
    *flag = 1;
}

void vut_machSpeed(int* flag, int* rating)
{
    *flag = 0;
    *rating = 0;
    vsy_Timer* t = vsy_TimerBegin();
    if (!t)
        return;
    vsy_TimerStart(t, "MachInfo");
    double a = 1.0, b = 1.0, c = 1.0, d = 1.0;
    const double f = 1.00000001;
    for (int i = 0; i < 1000000; i++)
    {
        a *= f;
        b *= f;
        c *= f;
        d *= f;
        a *= f;
        b *= f;
        c *= f;
        d *= f;
    }
    for (int i = 0; i < 1000000; i++)
    {
        a += 1.1;
        b += 1.1;
        c += 1.1;
        d += 1.1;
        a += 1.1;
        b += 1.1;
        c += 1.1;
        d += 1.1;
    }
    *rating = (int)(a + b + c + d);
    int num, run;
    float cpu, sys, elapsed;
    vsy_TimerEval(t, "MachInfo", &num, &run, &cpu, &sys, &elapsed);
    if (cpu != 0.0f)
    {
        double r = 16.0 / cpu;
        *rating = r >= (double)INT_MAX ? INT_MAX : r <= (double)INT_MIN ? INT_MIN : (int)r;
        *flag = 1;
    }
    else
    {
        *rating = 0;
        *flag = 0;
    }
    vsy_TimerEnd(t);
}

void vut_systemName(int* flag, char* text)
{
    struct utsname u;
    text[0] = '\0';
    if (uname(&u) != 0)
        return;
    vut_copyString(u.sysname, text, 256);
    size_t total = strlen(u.sysname);
    const char* parts[3] = {u.release, u.version, u.machine};
    for (int i = 0; i < 3; i++)
    {
        total += strlen(parts[i]);
        if (total > 255)
            return;
        strcat(text, " ");
        strcat(text, parts[i]);
    }
    *flag = 1;
}

void vut_hostName(int* flag, char* text)
{
    vsy_machine_impl::copyEnv("HOSTNAME", "HOST", flag, text);
}

void vut_userName(int* flag, char* text)
{
    vsy_machine_impl::copyEnv("USERNAME", "USER", flag, text);
}

void vut_machSizeA(int* flag, int* size)
{
    *size = 8;
    *flag = 1;
}

void vut_machSizeB(int* flag, int* size)
{
    *size = 8;
    *flag = 1;
}

void vut_machByteOrder(int* flag, int* order)
{
    vut_byteOrder(order);
    *flag = 1;
}

void vut_machQueryNone(int* flag)
{
    *flag = 0;
}

/* ---------------------------------------------------------- date and time */

void vut_dateText(int* flag, char* text)
{
    struct tm t = vsy_machine_impl::localNow();
    if (strftime(text, 11, "%d-%b-%y", &t) == 0)
        text[0] = '\0';
    *flag = 1;
}

void vut_timeText(int* flag, char* text)
{
    struct tm t = vsy_machine_impl::localNow();
    if (strftime(text, 9, "%H:%M:%S", &t) == 0)
        text[0] = '\0';
    *flag = 1;
}

void vut_getDate(int* flag, int* day, int* month, int* year)
{
    struct tm t = vsy_machine_impl::localNow();
    *day = t.tm_mday;
    *month = t.tm_mon + 1;
    *year = t.tm_year + 1900;
    *flag = 1;
}

void vut_getTime(int* flag, int* second, int* minute, int* hour)
{
    struct tm t = vsy_machine_impl::localNow();
    *second = t.tm_sec;
    *minute = t.tm_min;
    *hour = t.tm_hour;
    *flag = 1;
}

void vut_cpuTimes(int* flag, float* user, float* sys)
{
    vsy_machine_impl::cpuFunc.load(std::memory_order_relaxed)(user, sys);
    *flag = 1;
}

void vut_longText(int64_t value, char* text)
{
    sprintf(text, "%ld", (long)value);
}

/* -------------------------------------------------------------------- Timer */

vsy_Timer* vsy_TimerBegin(void)
{
    vsy_Timer* p = (vsy_Timer*)vut_mallocMem(sizeof(vsy_Timer));
    if (!p)
    {
        vut_reportError("Timer", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    p->errorcode = SYS_ERROR_NONE;
    p->print = 0;
    p->dict = vsy_DictionaryBegin();
    if (!p->dict)
    {
        vut_freeMem(p);
        return NULL;
    }
    vsy_DictionaryDef(p->dict, 10);
    return p;
}

void vsy_TimerEnd(vsy_Timer* p)
{
    vsy_TimerClear(p);
    vsy_DictionaryEnd(p->dict);
    vut_freeMem(p);
}

int vsy_TimerError(vsy_Timer* p)
{
    int e = p->errorcode;
    p->errorcode = SYS_ERROR_NONE;
    return e;
}

void vsy_TimerSetParami(vsy_Timer* p, int type, int value)
{
    if (type == 1)
    {
        p->print = value;
        return;
    }
    char text[64];
    snprintf(text, sizeof(text), "type= %d", type);
    p->errorcode = SYS_ERROR_ENUM;
    vut_reportError("vsy_TimerSetParami", SYS_ERROR_ENUM, text);
}

void vsy_TimerDef(vsy_Timer* p, int nument)
{
    vsy_TimerClear(p);
    vsy_DictionaryDef(p->dict, nument);
}

void vsy_TimerCapacity(const vsy_Timer* p, int* num)
{
    vsy_DictionaryCapacity(p->dict, num);
}

void vsy_TimerInit(vsy_Timer* p, const char* name)
{
    if (p->print)
        printf("TimerInit %s\n", name);
    vsy_machine_impl::TimerEntry* e = vsy_machine_impl::makeTimer(p, name);
    if (!e)
        return;
    e->num = 0;
    e->run = 0;
    e->cpu = 0.0f;
    e->sys = 0.0f;
    e->elapsed = 0.0f;
}

void vsy_TimerStart(vsy_Timer* p, const char* name)
{
    if (p->print)
        printf("TimerStart %s\n", name);
    vsy_machine_impl::TimerEntry* e = vsy_machine_impl::makeTimer(p, name);
    if (!e)
        return;
    if (e->run)
    {
        p->errorcode = SYS_ERROR_OPERATION;
        vut_reportError("vsy_TimerStart", SYS_ERROR_OPERATION, "Timer running");
        return;
    }
    e->run = 1;
    e->wallstart = vsy_machine_impl::wallFunc.load(std::memory_order_relaxed)();
    vsy_machine_impl::cpuFunc.load(std::memory_order_relaxed)(&e->cpustart, &e->sysstart);
}

void vsy_TimerStop(vsy_Timer* p, const char* name)
{
    if (p->print)
        printf("TimerStop %s\n", name);
    vsy_machine_impl::TimerEntry* e = vsy_machine_impl::findTimer(p, name);
    if (!e || !e->run)
    {
        p->errorcode = SYS_ERROR_OPERATION;
        vut_reportError("vsy_TimerStop", SYS_ERROR_OPERATION,
                        e ? "Timer not running" : "Timer non-existent");
        return;
    }
    float u, s;
    vsy_machine_impl::cpuFunc.load(std::memory_order_relaxed)(&u, &s);
    e->cpu += u - e->cpustart;
    e->sys += s - e->sysstart;
    int64_t wall = vsy_machine_impl::wallFunc.load(std::memory_order_relaxed)();
    e->elapsed += (float)((double)(wall - e->wallstart) * 1e-9);
    e->num++;
    e->run = 0;
}

void vsy_TimerEval(vsy_Timer* p, const char* name, int* num, int* run, float* cpu, float* sys,
                   float* elapsed)
{
    if (p->print)
        printf("TimerEval %s\n", name);
    const vsy_machine_impl::TimerEntry* e = vsy_machine_impl::findTimer(p, name);
    if (!e)
    {
        p->errorcode = SYS_ERROR_OPERATION;
        vut_reportError("vsy_TimerEval", SYS_ERROR_OPERATION, "Timer non-existant");
        return;
    }
    vsy_machine_impl::evalTimer(e, num, run, cpu, sys, elapsed);
}

void vsy_TimerRemove(vsy_Timer* p, const char* name)
{
    if (p->print)
        printf("TimerRemove %s\n", name);
    vsy_machine_impl::TimerEntry* e = vsy_machine_impl::findTimer(p, name);
    if (!e)
        return;
    vsy_DictionaryRemove(p->dict, name);
    vut_freeMem(e);
}

void vsy_TimerClear(vsy_Timer* p)
{
    if (p->print)
        printf("TimerClear\n");
    vsy_DictionaryForEach(p->dict, vsy_machine_impl::freeTimer);
    vsy_DictionaryClear(p->dict);
}

void vsy_TimerInitIter(vsy_Timer* p)
{
    vsy_DictionaryInitIter(p->dict);
}

void vsy_TimerNextIter(vsy_Timer* p, char** name)
{
    void* e;
    vsy_DictionaryNextIter(p->dict, name, &e);
}

void vsy_TimerPrint(vsy_Timer* p)
{
    printf("\n Timer Object:\n");
    char* name;
    vsy_DictionaryInitIter(p->dict);
    for (vsy_TimerNextIter(p, &name); name; vsy_TimerNextIter(p, &name))
    {
        int num, run;
        float cpu, sys, elapsed;
        vsy_machine_impl::evalTimer(vsy_machine_impl::findTimer(p, name), &num, &run, &cpu, &sys,
                                    &elapsed);
        printf(" name: %s, num= %d, run= %d, cpu= %f, sys= %f, elapsed= %f\n", name, num, run,
               (double)cpu, (double)sys, (double)elapsed);
    }
}
