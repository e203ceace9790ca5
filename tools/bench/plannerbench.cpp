/*
 * Times how long the planner widget takes to paint one frame of a generated clinic day in four
 * situations: just after the blocks are loaded, with nothing changed, after scrolling, and after
 * one block is edited. runPlannerBench builds and shows the widget and waits until its window is
 * exposed. For each figure it hands timeFrames a preparing step and a synchronous viewport
 * repaint; the preparing step runs before the clocks start. PaintCounter filters the viewport's
 * events, so afterwards the code can check that at least as many paints happened as repaints were
 * timed.
 */
#include "tools/bench/plannerbench.h"

#include "src/platform/planner/appointmentrules.h"
#include "tools/bench/benchtiming.h"
#include "src/platform/planner/plannerwidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QWindow>
#include <ctime>

namespace {

double threadCpuMs()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time, so work done on
    // other threads or time spent waiting does not show in the processor figure.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Median wall time and median processor time of `frame` over `samples` runs; the
// machine is shared, so the processor time shows what a frame costs when it is not.
void timeFrames(QTextStream& out, const QString& what, int samples, const std::function<void()>& prepare,
                const std::function<void()>& frame)
{
    std::vector<double> wall, cpu;
    // Both clocks start only after prepare returns, so the preparing step never enters either
    // figure.
    for (int i = 0; i < samples; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        const double c0 = threadCpuMs();
        t.start();
        frame();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - c0);
    }
    // The "(over 16 ms)" note follows the wall median alone, not the processor median.
    out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("wall %6.2f ms   processor %6.2f ms%s\n", bench::median(wall), bench::median(cpu),
                             bench::median(wall) <= 16.0 ? "" : "   (over 16 ms)");
    out.flush();
}

// 40 doctors with 15 appointments each between 08:00 and 22:30, one to four cells
// long, every third one overlapping its neighbour; names, notes and colours vary.
QVector<planner::PlannerBlock> clinicDay()
{
    using namespace planner;
    QVector<PlannerBlock> blocks;
    for (int col = 0; col < 40; ++col) {
        // Each column starts at cell 32 to 35 by col % 4, so neighbouring columns are staggered.
        int cell = 32 + col % 4;
        for (int i = 0; i < 15; ++i) {
            // The length cycles 1, 2, 3, 4 and is shifted by the column, so column 0 starts with a
            // one-cell block and column 1 with a two-cell block.
            const int length = 1 + (col + i) % 4;
            PlannerBlock b;
            b.key = rules::newPlannerKey();
            b.column = col;
            b.cells = {cell, cell + length - 1};
            b.caption = rules::captionText(rules::displayName(QStringLiteral("Gülşen %1").arg(i)),
                                           QStringLiteral("Öztürkoğlu %1").arg(col));
            if (i % 2 == 0)
                b.notes = QStringLiteral("Kontrol muayenesi\nTahlil sonuçlarını getirecek");
            b.colours = rules::coloursForStatus(i % 3 == 0 ? QString() : QString::number(0x40A0F0 + i * 1000));
            blocks.push_back(b);
            // Trace for column 0: i=0 covers {32,32} and moves on to 33; i=1 covers {33,34} and
            // moves on to 35; i=2 covers {35,37} but moves on only 2, to 37, so i=3 starts on that
            // block's last cell.
            cell += i % 3 == 2 ? length - 1 : length; // the third one overlaps the next
        }
    }
    return blocks;
}

// Counts the frames the grid really paints, so a figure never times an empty call.
class PaintCounter : public QObject {
public:
    int frames = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++frames;
        // Returning false lets the paint event go on to the viewport; the filter only counts.
        return false;
    }
};

} // namespace

void runPlannerBench(QTextStream& out, int runs)
{
    // At least 21 samples are taken whatever --runs asks for, so each median rests on enough
    // frames.
    const int samples = std::max(runs, 21);
    planner::PlannerWidget w;
    QStringList doctors;
    for (int i = 0; i < 40; ++i)
        doctors << QStringLiteral("Dr. Doktor %1").arg(i + 1);
    w.setColumnHeaders(doctors);
    const QVector<planner::PlannerBlock> day = clinicDay();
    w.resize(1600, 1000);
    w.show();
    // A window paints only once it is exposed.
    for (int i = 0; i < 300 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    // Lets the first paints after exposure go through now, before the counter is installed, so
    // they are not counted as timed frames.
    QCoreApplication::processEvents();
    PaintCounter painted;
    w.viewport()->installEventFilter(&painted);
    QScrollBar* across = w.horizontalScrollBar();
    QScrollBar* down = w.verticalScrollBar();

    out << "Planner painting (wall time, median of " << samples << " frames, 1600 x 1000 window, "
        << "40 columns, " << day.size() << " blocks)\n";
    timeFrames(
        out, QStringLiteral("planner: first frame of a loaded day"), samples, [&] { w.setBlocks(day); },
        [&] { w.viewport()->repaint(); });
    timeFrames(out, QStringLiteral("planner: frame, nothing changed"), samples, nullptr,
               [&] { w.viewport()->repaint(); });
    int step = 0;
    timeFrames(
        out, QStringLiteral("planner: frame after scrolling a page"), samples,
        [&] {
            ++step;
            // Odd steps jump to half the horizontal range and the bottom of the vertical range,
            // even steps back to the origin, so every frame follows a real scroll.
            across->setValue(step % 2 ? across->maximum() / 2 : 0);
            down->setValue(step % 2 ? down->maximum() : 0);
        },
        [&] { w.viewport()->repaint(); });
    timeFrames(
        out, QStringLiteral("planner: frame after one block changed"), samples,
        [&] {
            // step carries on from the scrolling figure; step % 15 picks blocks 0 to 14 of
            // clinicDay, which are column 0's blocks. Changing the notes to the step number makes
            // each block differ from what the widget already holds.
            planner::PlannerBlock b = day[step++ % 15];
            b.notes = QString::number(step);
            w.setBlock(b);
        },
        [&] { w.viewport()->repaint(); });
    // Four figures of samples repaints each should give at least 4 * samples paints; fewer means
    // some repaints painted nothing.
    if (painted.frames < 4 * samples)
        out << "planner: only " << painted.frames << " frames were painted; the figures above are void\n";
}
