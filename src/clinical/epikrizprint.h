#pragma once
// The printed outpatient epikriz ("Epikriz Yazdır"): the template file
// "ayaktanepikriz.fr3" (restored from the facility row when missing) filled
// from the stored rows of one visit and doctor through the data sources
// `hastakimlik`, `kabulliste`, `ontanii` and `kesintanii`. The stored state is
// printed; edits not yet saved are not.
#include "src/platform/db/dataset.h"
#include "src/platform/report/layout.h"
#include "src/platform/report/datasource.h"
#include "src/platform/report/paginator.h"
#include "src/platform/report/tablemodels.h"
#include <memory>

namespace clinical {

class EpikrizPrint {
public:
    explicit EpikrizPrint(db::Transaction& tr);

    struct Result {
        bool ok = false;
        QString message; // Turkish, when the template was refused or the rows could not be read
        QString detail;
    };
    // Loads the template from `templateDir` and prepares the report of the
    // stored rows. Throws db::DbError when the rows cannot be read.
    Result prepare(const QString& templateDir, qint64 hastasira, const QVariant& doktorno);
    report::PreparedReport* report() const { return m_report.get(); }
    // The layout the report carries: the standard one until a template is loaded.
    const report::Layout& layout() const { return m_layout; }
    void setLayout(const report::Layout& layout) { m_layout = layout; }
    // The data of the last prepare(), for the designer's field list and preview.
    const report::DataSources& sources() const { return m_sources; }

    // The folder the template file is kept in: the working directory, or the
    // user's data folder when that cannot be written.
    static QString defaultTemplateDir();

    db::Dataset hastakimlik, kabulliste, ontanii, kesintanii;

private:
    db::Transaction& m_tr;
    report::Layout m_layout;
    std::unique_ptr<report::DatasetTable> m_tables[4];
    report::DataSources m_sources; // the report reads them through a reference
    std::unique_ptr<report::PreparedReport> m_report;
};

} // namespace clinical
