#pragma once
// Timing and reporting shared by the benchmark's figures of screen actions.
#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <algorithm>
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

// One line of the report; an action a user waits for must stay under 20 ms.
inline void report(QTextStream& out, const QString& what, double ms)
{
    out << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("%8.2f ms %s\n", ms, ms < 20.0 ? "" : "  (over 20 ms)");
    out.flush();
}

} // namespace bench
