#pragma once
// Timing and reporting shared by the benchmark's figures of screen actions.
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of `action` over `samples` runs, `prepare` run untimed before each.
inline double timeIt(int samples, const std::function<void()>& prepare, const std::function<void()>& action)
{
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        action();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

// Processor time of the whole process, the embedded engine's threads included.
inline double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall and processor time of `action`, medians over `samples` runs, `prepare`
// run untimed before each. The machine these figures come from is shared: the
// wall time varies with what the others do, the processor time shows the work.
struct Times {
    double wallMs, cpuMs;
};

inline Times timeBoth(int samples, const std::function<void()>& prepare, const std::function<void()>& action)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < samples; ++i) {
        if (prepare)
            prepare();
        const double c0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        action();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(processCpuMs() - c0);
    }
    return {median(wall), median(cpu)};
}

// One line of the report; an action a user waits for must stay under 20 ms.
inline void report(QTextStream& out, const QString& what, double ms)
{
    out << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%8.2f ms %s\n", ms, ms < 20.0 ? "" : "  (over 20 ms)");
    out.flush();
}

} // namespace bench
