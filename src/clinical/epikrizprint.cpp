/*
 * Fills the printed epikriz of one visit and doctor. prepare() uses the template file in the given
 * folder, or, when that file is absent, the copy stored in the database, and takes the layout
 * loadTemplate returns, with its message and detail passed on in the Result. It then reruns the
 * four queries with the visit and doctor, reads all their rows, wraps each in a table registered
 * under the name the template uses, and builds and prepares the report over them. Tables, sources
 * and report are replaced on every call, so report() and sources() reflect only the last
 * prepare().
 */
#include "src/clinical/epikrizprint.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/templatestore.h"
#include "src/platform/os/paths.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace clinical {

namespace {
// The visit with the name of its clinic, and the epikriz row as the screen reads it.
const char* const kVisit = "select h.*, (select s.servisadi from tservis s where s.servisno=h.servisno) servis "
                           "from hastakabul h where h.hastasira=:hastasira";
// Besides the epikriz columns, it pulls the visit's inpatient protocol number and the clinic name
// of the row's doctor.
const char* const kEpikriz =
    "select z.*, (select yatanprotokolno from hastakabul l where l.hastasira=z.hastasira) yatanprotokolno, "
    "(select (select servisadi from tservis where servisno=r.servisno) from tdoktor r where r.doktorno=z.doktorno) "
    "servis from epikriz z where hastasira=:hastasira and doktorno=:doktorno";
const char* const kPreliminary = "select * from polikliniktani t where hastasira=:hastasira and "
                                 "doktorno=:doktorno and tip<>'Kesin Tanı' order by icdsira";
const char* const kFinal = "select * from polikliniktani t where hastasira=:hastasira and doktorno=:doktorno "
                           "and tip='Kesin Tanı' order by icdsira";
} // namespace

EpikrizPrint::EpikrizPrint(db::Transaction& tr)
    : hastakimlik(tr), kabulliste(tr), ontanii(tr), kesintanii(tr), m_tr(tr), m_layout(report::defaultEpikrizLayout())
{
    hastakimlik.setSelectSql(QString::fromLatin1(kVisit));
    kabulliste.setSelectSql(QString::fromLatin1(kEpikriz));
    ontanii.setSelectSql(QString::fromUtf8(kPreliminary));
    kesintanii.setSelectSql(QString::fromUtf8(kFinal));
}

QString EpikrizPrint::defaultTemplateDir()
{
    return report::templateDirectory(os::workFolder(),
                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

EpikrizPrint::Result EpikrizPrint::prepare(const QString& templateDir, qint64 hastasira, const QVariant& doktorno)
{
    Result r;
    // The facility row is read only when the file has to be restored from it.
    const bool haveFile = QFileInfo::exists(QDir(templateDir).filePath(report::kEpikrizTemplateFile));
    const QByteArray stored =
        haveFile ? QByteArray()
                 : report::readStoredTemplate(m_tr, report::templateColumn(report::kEpikrizTemplateFile));
    const report::LoadedTemplate t =
        report::loadTemplate(templateDir, report::kEpikrizTemplateFile, stored, report::defaultEpikrizLayout());
    m_layout = t.layout;
    r.message = t.message;
    r.detail = t.detail;

    // The old report is dropped first because it reads the sources and tables that the loop below
    // replaces.
    m_report.reset();
    m_sources = report::DataSources();
    const char* const names[] = {"hastakimlik", "kabulliste", "ontanii", "kesintanii"};
    db::Dataset* sets[] = {&hastakimlik, &kabulliste, &ontanii, &kesintanii};
    for (int i = 0; i < 4; ++i) {
        m_tables[i].reset();
        db::Dataset& ds = *sets[i];
        ds.close();
        ds.setParam(QStringLiteral("hastasira"), hastasira);
        // Only the visit query is keyed by visit alone; the epikriz and both diagnosis queries
        // also filter by doktorno.
        if (i > 0)
            ds.setParam(QStringLiteral("doktorno"), doktorno);
        ds.open();
        ds.fetchAll();
        m_tables[i] = std::make_unique<report::DatasetTable>(ds);
        m_sources.add(QString::fromLatin1(names[i]), m_tables[i].get());
    }
    // The report is built over m_sources, which stays alive as a member.
    m_report = std::make_unique<report::PreparedReport>(m_layout, m_sources);
    m_report->prepare();
    r.ok = true;
    return r;
}

} // namespace clinical
