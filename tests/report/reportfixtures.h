#pragma once
// Data for the report tests: one outpatient visit as the examination screen
// hands it to the epikriz, and a small list with groups whose sums are known.
#include "src/platform/report/datasource.h"
#include "src/platform/report/tablemodels.h"

#include <memory>

struct EpikrizData {
    std::unique_ptr<report::MemoryTable> visit, epikriz, preliminary, final, drugs, facility;
    report::DataSources sources;
};

// Long texts make the epikriz run to a second page when `longTexts` is set.
std::unique_ptr<EpikrizData> makeEpikrizData(bool longTexts = false);

// SERVIS, HASTANO, HSOYAD, HHASFIYAT, KOD: Dahiliye 100,50 + 1.000,00; Göz 1.234,50 + 0,25 + 10,00.
std::unique_ptr<report::MemoryTable> makeServiceRows();
// `rows` numbered rows with a name, a clinic and an amount.
std::unique_ptr<report::MemoryTable> makeLongList(int rows);
