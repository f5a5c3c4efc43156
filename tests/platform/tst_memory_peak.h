#pragma once

#include <malloc.h>

#include <functional>
#include <iostream>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "platform/sheet/SheetError.h"
#include "platform/sys/Sanitizer.h"

// The memory a piece of work takes at its height, as the system counts it for the process: its resident peak.
namespace memorypeak {

// How much more memory this build takes than the ordinary one for the same work. AddressSanitizer keeps a
// shadow of the memory, guard zones around every block and freed blocks held back from reuse, about three
// times what the program itself holds; a bound on memory is measured in the build it holds for.
#ifdef QINV_ADDRESS_SANITIZER
inline constexpr qint64 MemoryOverhead = 3;
#else
inline constexpr qint64 MemoryOverhead = 1;
#endif

// Kilobytes the process has resident ("VmRSS:"), and the most it has had since the mark was last reset
// ("VmHWM:"); -1 when the system does not say.
inline qint64 statusKilobytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

// Resets the process' peak of resident memory to what it holds now, after giving back the freed memory
// the allocator kept, so that what the work takes shows in the peak. False where the system cannot.
inline bool resetResidentPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// What a piece of work on a workbook came to: the text of its refusal, empty when it went through, and how
// far the resident peak rose meanwhile, in kilobytes; -1 where the peak cannot be reset here, and the work
// was done all the same.
struct Measure {
    QString refusal;
    qint64 peakRiseKb = -1;
};

inline Measure measured(const std::function<void()> &work)
{
    const bool resettable = resetResidentPeak();
    const qint64 before = statusKilobytes("VmRSS:");
    Measure measure;
    try {
        work();
    } catch (const qinv::sheet::SheetError &e) {
        measure.refusal = e.text();
    }
    if (resettable && before >= 0)
        measure.peakRiseKb = statusKilobytes("VmHWM:") - before;
    return measure;
}

// The rise of the peak under `kilobytes` in the ordinary build, its overhead allowed for under the sanitizer;
// said and not checked where the peak cannot be measured.
inline void expectPeakBelow(const Measure &measure, qint64 kilobytes)
{
    if (measure.peakRiseKb < 0) {
        std::cout << "[  NOTE    ] the peak of resident memory cannot be reset here: only the outcome was checked\n";
        return;
    }
    EXPECT_LT(measure.peakRiseKb, kilobytes * MemoryOverhead);
}

} // namespace memorypeak
