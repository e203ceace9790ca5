/*
 * Builds a fixed sample day for the planner grid: six column headers and a vector of blocks spread
 * over those six columns. A single counter n runs on across all columns, so every call yields the
 * same day. The counter picks each block's names, length, gap, notes, status colour and the
 * occasional overlapping twin.
 */
#pragma once
// A clinic day for looking at the grid: six doctors and a few dozen appointments
// with Turkish names, notes, status colours and some overlapping ones.
#include "src/platform/planner/appointmentrules.h"
#include "src/platform/planner/plannerblock.h"

#include <QStringList>
#include <QVector>

inline QStringList demoDoctors()
{
    return {QStringLiteral("Dr. Ayşe Öztürk"),  QStringLiteral("Dr. Çağrı Şen"),  QStringLiteral("Dr. İsmail Güneş"),
            QStringLiteral("Dr. Özlem Yıldız"), QStringLiteral("Dr. Ümit Kılıç"), QStringLiteral("Dr. Gülşen Ağaoğlu")};
}

inline QVector<planner::PlannerBlock> demoBlocks()
{
    using namespace planner;
    const QStringList given{"Şükrü", "Gülay", "İbrahim", "Çiğdem", "Ömer", "Ayşegül",
                            "Ünal",  "Hülya", "Doğan",   "Şeyma",  "Özge", "Ilgın"};
    const QStringList family{"Çelik", "Yılmaz", "Öztürk", "Kaya", "Şahin", "Doğru", "Güler", "Aydın"};
    const QStringList statusColours{"", "8454143", "16744576", "8421631", "12632256", "kırmızı"};
    QVector<PlannerBlock> blocks;
    int n = 0;
    // Each column starts at cell 32, 33 or 34 and fills until cell 75. With n = 0..3 in column 0,
    // the blocks are 32..32, 33..34, 36..38 and 41..41, and the last one gets a twin over 42..43.
    for (int col = 0; col < 6; ++col) {
        int cell = 32 + col % 3;
        while (cell < 75) {
            const int length = 1 + (n * 7 + col) % 3;
            PlannerBlock b;
            b.key = rules::newPlannerKey();
            b.column = col;
            b.cells = {cell, cell + length - 1};
            // Names cycle through the lists by n. Rows where n % 9 == 4 swap the caption for names
            // holding markup. Empty and non-numeric status texts sit among the numbers, so the
            // default colours show up too.
            b.caption = rules::captionText(rules::displayName(given[n % given.size()]), family[n % family.size()]);
            if (n % 4 == 1)
                b.notes = QStringLiteral("Kontrol muayenesi\nTahlil sonuçlarını getirecek");
            if (n % 9 == 4)
                b.caption = rules::captionText(rules::displayName(QStringLiteral("<i>Ali</i>")),
                                               QStringLiteral("<script>Veli</script>"));
            b.colours = rules::coloursForStatus(statusColours[n % statusColours.size()]);
            blocks.push_back(b);
            // Now and then a second appointment over the same time.
            if (n % 7 == 3) {
                PlannerBlock twin = b;
                twin.key = rules::newPlannerKey();
                twin.cells = {cell + 1, cell + 2};
                twin.caption = rules::captionText(rules::displayName(QStringLiteral("Ece")), QStringLiteral("Ağaç"));
                twin.notes = QStringLiteral("Çift randevu");
                twin.colours = rules::coloursForStatus(QStringLiteral("65535"));
                blocks.push_back(twin);
            }
            cell += length + (n % 3);
            ++n;
        }
    }
    return blocks;
}
