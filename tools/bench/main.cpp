// orvelta-bench: speed figures of the program's actions on a large database.
//   orvelta-bench [--dir DIR]
// The database is built in DIR (default /tmp/orvelta-bench) on the first run and
// reused afterwards. Each figure is the median of several runs.
#include "tools/bench/admissionbench.h"
#include "tools/bench/clinicalbench.h"
#include "tools/bench/cataloguebench.h"
#include "tools/bench/appointmentbench.h"
#include "tools/bench/datalayerbench.h"
#include "tools/bench/duplicatebench.h"
#include "tools/bench/listsbench.h"
#include "src/platform/db/programaccount.h"
#include "tools/bench/patientbench.h"
#include "tools/bench/onlineprotocolbench.h"
#include "tools/bench/plannerbench.h"
#include "tools/bench/prescriptionbench.h"
#include "tools/bench/pickerbench.h"
#include "tools/dbcreate/dbcreate.h"
#include "src/platform/db/dberror.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// Each run measures the bare client and the layer back to back, so both see the
// same load on the machine; the ratio reported is the median of the runs' ratios.
struct Summary {
    double bareMs, layerMs, ratio;
};

Summary median(int runs, const std::function<BenchFigures()>& run)
{
    std::vector<double> bare, layer, ratio;
    for (int i = 0; i < runs; ++i) {
        const BenchFigures f = run();
        bare.push_back(f.bareMs);
        layer.push_back(f.layerMs);
        ratio.push_back(f.ratio());
    }
    auto mid = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {mid(bare), mid(layer), mid(ratio)};
}

void report(QTextStream& out, const QString& what, const Summary& s)
{
    out << qSetFieldWidth(40) << Qt::left << what << qSetFieldWidth(0)
        << QString::asprintf("bare %8.1f ms   layer %8.1f ms   ratio %.3f\n", s.bareMs, s.layerMs, s.ratio);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // The planner figures paint a real widget; without a display they paint offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString dir = QStringLiteral("/tmp/orvelta-bench");
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--dir")));
    if (at > 0 && at + 1 < args.size())
        dir = args[at + 1];
    // --only WORD runs just the figures whose name contains WORD; --runs N sets the runs per figure.
    const int onlyAt = int(args.indexOf(QStringLiteral("--only")));
    const QString only = onlyAt > 0 && onlyAt + 1 < args.size() ? args[onlyAt + 1] : QString();
    const int runsAt = int(args.indexOf(QStringLiteral("--runs")));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args[runsAt + 1].toInt() : 7;
    auto wanted = [&](const QString& name) { return only.isEmpty() || name.contains(only); };
    QDir().mkpath(dir);
    QTextStream out(stdout);
    // The planner paints without a database; asked for alone, nothing is built.
    if (wanted(QStringLiteral("planner")))
        runPlannerBench(out, runs);
    if (!only.isEmpty() && QStringLiteral("planner").contains(only))
        return 0;
    // The pickers have a small database of their own.
    if (!only.isEmpty() && QStringLiteral("pickers").contains(only)) {
        try {
            runPickerBench(out, dir, runs);
        } catch (const db::DbError& e) {
            QTextStream(stderr) << e.message() << "\n";
            return 1;
        }
        return 0;
    }
    // The lists work on the admission figures' database; asked for alone, nothing else is built.
    if (!only.isEmpty() && QStringLiteral("lists").contains(only)) {
        try {
            runListsBench(out, dir, runs);
        } catch (const db::DbError& e) {
            QTextStream(stderr) << e.message() << "\n";
            return 1;
        }
        return 0;
    }
    // The duplicate check works on the admission figures' database; asked for alone, nothing else is built.
    if (!only.isEmpty() && QStringLiteral("duplicates").contains(only)) {
        try {
            runDuplicateBench(out, dir, runs);
        } catch (const db::DbError& e) {
            QTextStream(stderr) << e.message() << "\n";
            return 1;
        }
        return 0;
    }
    // The appointments have a database of their own.
    if (wanted(QStringLiteral("appointments"))) {
        try {
            runAppointmentBench(out, dir, runs);
        } catch (const db::DbError& e) {
            QTextStream(stderr) << e.message() << "\n";
            return 1;
        }
        if (!only.isEmpty() && QStringLiteral("appointments").contains(only))
            return 0;
    }

    // --lines N makes a smaller table for quick looks (e.g. under callgrind).
    const int linesAt = int(args.indexOf(QStringLiteral("--lines")));
    const int lines = linesAt > 0 && linesAt + 1 < args.size() ? args[linesAt + 1].toInt() : 1000000;
    const int visits = 100000, lookups = 100000;
    const QString dataLayerDb = dir + QStringLiteral("/datalayer.fdb");
    try {
        if (!QFileInfo::exists(dataLayerDb)) {
            out << "building " << dataLayerDb << " ...\n";
            out.flush();
            dbcreate::createClinicDatabase(db::adminParams(dataLayerDb), false);
        }
        fillDataLayerBenchData(dataLayerDb, lines, visits);
        out << "Data layer against the bare client API (processor time, median of " << runs << " runs)\n";
        const QString fetchQuery = QStringLiteral("fetch 1,000,000 rows (statement, typed)");
        const QString fetchVariants = QStringLiteral("fetch 1,000,000 rows (statement, QVariant)");
        const QString fetchDataset = QStringLiteral("fetch 1,000,000 rows (dataset)");
        const QString lookup = QStringLiteral("100,000 lookups by key");
        if (wanted(fetchQuery))
            report(out, fetchQuery, median(runs, [&] { return benchFetchQuery(dataLayerDb, false); }));
        if (wanted(fetchVariants))
            report(out, fetchVariants, median(runs, [&] { return benchFetchQuery(dataLayerDb, true); }));
        if (wanted(fetchDataset))
            report(out, fetchDataset, median(runs, [&] { return benchFetchDataset(dataLayerDb); }));
        if (wanted(lookup))
            report(out, lookup, median(runs, [&] { return benchLookups(dataLayerDb, lookups, visits); }));
        if (wanted(QStringLiteral("admission")))
            runAdmissionBench(out, dir, runs);
        if (wanted(QStringLiteral("duplicates")))
            runDuplicateBench(out, dir, runs);
        if (wanted(QStringLiteral("patients")))
            runPatientBench(out, dir, runs);
        if (wanted(QStringLiteral("protocol")))
            runOnlineProtocolBench(out, dir, runs);
        if (wanted(QStringLiteral("clinical")))
            runClinicalBench(out, dir, runs);
        if (wanted(QStringLiteral("prescription")))
            runPrescriptionBench(out, dir, runs);
        if (wanted(QStringLiteral("pickers")))
            runPickerBench(out, dir, runs);
        if (wanted(QStringLiteral("lists")))
            runListsBench(out, dir, runs);
        if (wanted(QStringLiteral("catalogue")))
            runCatalogueBench(out, dir, runs);
    } catch (const db::DbError& e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
