/*
 * Times the report designer on the standard epikriz layout, fed from in-memory tables of one row
 * each. It reports two medians: building and drawing the designer, and moving one item with its
 * page redrawn. Both use one DesignRequest whose directory is a temporary one.
 */
#include "tools/bench/designerbench.h"

#include "tools/bench/benchtiming.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/designer/designcanvas.h"
#include "src/platform/report/designer/reportdesigner.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/ui/messageservice.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

namespace bench {

void designerBench(QTextStream& out, int runs)
{
    report::MemoryTable visit({"HAD", "HSOYAD", "HDOGTAR", "HCINSIYET", "HMUATAR"});
    visit.addRow({"ŞÜKRÜ", "ÇAĞLAYAN", QDate(1961, 3, 9), "E", QDate(2026, 12, 12)});
    report::MemoryTable epikriz({"SIKAYETI", "HIKAYESI", "PROTOKOLNO", "SERVIS"});
    epikriz.addRow({"Boğaz ağrısı", "Üç gündür öksürük.", 315, "DAHİLİYE"});
    report::MemoryTable diag({"ICDKOD", "ICDACIKLAMA", "TIP"});
    diag.addRow({"J06.9", "Akut üst solunum yolu enfeksiyonu", "Ön Tanı"});
    report::DataSources sources;
    sources.add(QStringLiteral("hastakimlik"), &visit);
    sources.add(QStringLiteral("kabulliste"), &epikriz);
    sources.add(QStringLiteral("ontanii"), &diag);
    // The diagnosis table is registered under two names, so both sources read the same row.
    sources.add(QStringLiteral("kesintanii"), &diag);
    ui::ScriptedMessageService messages;
    QTemporaryDir dir;
    report::DesignRequest request;
    request.fileName = report::kEpikrizTemplateFile;
    request.directory = dir.path();
    request.current = report::defaultEpikrizLayout();
    request.sources = &sources;
    request.messages = &messages;

    out << "Report designer on the standard epikriz (wall time, median of " << runs << " runs, offscreen)\n";
    // Each run builds a new designer at 1366×768 and grabs it, which makes it draw. No untimed
    // step is given.
    const double open = timeIt(runs, {}, [&] {
        report::ReportDesigner d(request);
        d.resize(1366, 768);
        const QPixmap shown = d.grab();
        Q_UNUSED(shown);
    });
    report(out, QStringLiteral("designer opened and drawn"), open);

    report::ReportDesigner d(request);
    d.resize(1366, 768);
    // The item at {0, 0} is selected once, before the edits.
    d.canvas()->select({0, 0});
    int step = 0;
    // Four times as many samples as runs. step alternates the x move between +1 and -1, so the
    // item goes back and forth around its first place: x+1, x, x+1, x.
    const double edit = timeIt(runs * 4, {}, [&] {
        const report::Item* it = d.document().item({0, 0});
        d.document().setItemGeometry({0, 0}, QRectF(it->x + (++step % 2 ? 1 : -1), it->y, it->w, it->h));
        // Grabbing the viewport redraws the page, so the drawing is timed together with the move.
        const QPixmap page = d.canvas()->viewport()->grab();
        Q_UNUSED(page);
    });
    report(out, QStringLiteral("one move of an item, page redrawn"), edit);
}

} // namespace bench
