#pragma once
// Fills a layout with data and breaks it into pages. prepare() runs through the
// report once to count the pages and remember where each page starts; page(i)
// lays out that one page again on demand, so a long report keeps no pages in
// memory. Text is measured with the metrics of the given device.
#include "src/platform/report/datasource.h"
#include "src/platform/report/layout.h"
#include "src/platform/report/prepared.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>

class QPaintDevice;

namespace report {

// The layout is copied; the data sources are not and must outlive the report.
class PreparedReport {
public:
    PreparedReport(const Layout& layout, const DataSources& sources,
                   const QDateTime& now = QDateTime::currentDateTime());
    ~PreparedReport();
    PreparedReport(const PreparedReport&) = delete;
    PreparedReport& operator=(const PreparedReport&) = delete;

    // Text is measured with `metrics`; without one, with a 1200 dpi reference like the PDF's.
    // `proceed` is asked after each page with the pages laid out so far; when it
    // answers false the preparation stops, the report is left with no pages and
    // prepare() returns false.
    using Proceed = std::function<bool(int pages)>;
    bool prepare(QPaintDevice* metrics = nullptr, const Proceed& proceed = {});
    int pageCount() const;
    PreparedPage page(int index) const;
    // Names the template uses that no source has (Turkish sentences, one per name).
    QStringList problems() const;
    const Layout& layout() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace report
