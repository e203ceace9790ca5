/*
 * Times the three pickers of the clinical screens (diagnosis codes, drugs and epikriz phrases)
 * from a key press to the repainted list, on a database of generated entries, and prints the plans
 * of their search statements. build fills pickers.fdb once with random but repeatable descriptions
 * and drug names. runPickerBench then opens each screen and types a set of words key by key
 * through typeWords, runs times over. It reports the median and 90th percentile of all key
 * timings. Each screen lives in its own block, so it is destroyed before the next one is shown.
 */
#include "tools/bench/pickerbench.h"
#include "tools/bench/benchpatients.h"
#include "tools/bench/benchplans.h"
#include "tools/bench/benchtiming.h"

#include "src/clinical/pickers/pickersql.h"
#include "src/clinical/pickers/screens/fepikrizolustur.h"
#include "src/clinical/pickers/screens/fepikriztaniekle.h"
#include "src/clinical/pickers/screens/filacsec.h"
#include "src/core/session.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/datasetgrid.h"
#include "src/platform/ui/messageservice.h"
#include "tools/dbcreate/dbcreate.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// Row counts of the three lists, also printed in the heading.
constexpr int kCodes = 14000, kDrugs = 25000, kPhrases = 2000;

// Words of real descriptions, Turkish letters in every case they are stored in.
const QStringList kWords = {
    QStringLiteral("akut"),          QStringLiteral("kronik"),       QStringLiteral("iltihap"),
    QStringLiteral("İltihabı"),      QStringLiteral("ağrı"),         QStringLiteral("ağrısı"),
    QStringLiteral("şişlik"),        QStringLiteral("kulak"),        QStringLiteral("göz"),
    QStringLiteral("böbrek"),        QStringLiteral("karaciğer"),    QStringLiteral("akciğer"),
    QStringLiteral("tanımlanmamış"), QStringLiteral("diğer"),        QStringLiteral("enfeksiyonu"),
    QStringLiteral("yetmezliği"),    QStringLiteral("hastalığı"),    QStringLiteral("bozukluğu"),
    QStringLiteral("kırığı"),        QStringLiteral("çıkığı"),       QStringLiteral("üst"),
    QStringLiteral("alt"),           QStringLiteral("solunum"),      QStringLiteral("yolu"),
    QStringLiteral("deri"),          QStringLiteral("kemik"),        QStringLiteral("eklem"),
    QStringLiteral("sinir"),         QStringLiteral("damar"),        QStringLiteral("kalp"),
    QStringLiteral("mide"),          QStringLiteral("bağırsak"),     QStringLiteral("ülseri"),
    QStringLiteral("tümörü"),        QStringLiteral("benign"),       QStringLiteral("malign"),
    QStringLiteral("viral"),         QStringLiteral("bakteriyel"),   QStringLiteral("komplikasyonsuz"),
    QStringLiteral("sendromu"),      QStringLiteral("zehirlenmesi"), QStringLiteral("yaralanması")};
// One of these forms ends each generated drug name.
const QStringList kForms = {QStringLiteral("TABLET"),      QStringLiteral("FİLM TABLET"), QStringLiteral("ŞURUP"),
                            QStringLiteral("SÜSPANSİYON"), QStringLiteral("KAPSÜL"),      QStringLiteral("AMPUL"),
                            QStringLiteral("KREM"),        QStringLiteral("GÖZ DAMLASI")};
// Two to four of these syllables, joined without spaces, make a drug's name.
const QStringList kSyllables = {
    QStringLiteral("PA"),  QStringLiteral("RA"),  QStringLiteral("SE"),  QStringLiteral("TA"),  QStringLiteral("MOL"),
    QStringLiteral("İB"),  QStringLiteral("U"),   QStringLiteral("PRO"), QStringLiteral("FEN"), QStringLiteral("AMOK"),
    QStringLiteral("Sİ"),  QStringLiteral("LİN"), QStringLiteral("ÇE"),  QStringLiteral("ĞA"),  QStringLiteral("ŞI"),
    QStringLiteral("ZOL"), QStringLiteral("DİK"), QStringLiteral("LO"),  QStringLiteral("NAK"), QStringLiteral("KÖ")};

QString description(QRandomGenerator& r)
{
    QStringList words;
    // bounded(4) gives 0 to 3, so a description has 3 to 6 words. Only its first letter is raised
    // to a capital.
    const int n = 3 + int(r.bounded(4));
    for (int i = 0; i < n; ++i)
        words << kWords[int(r.bounded(kWords.size()))];
    QString text = words.join(QLatin1Char(' '));
    text[0] = text[0].toUpper();
    return text;
}

QString drugName(QRandomGenerator& r)
{
    QString name;
    // 2 to 4 syllables, then a dose of 50 to 1000 in steps of 50 and a second number of 10 to 50
    // in steps of 10, for example "PARAMOL 500 MG 20 TABLET".
    const int n = 2 + int(r.bounded(3));
    for (int i = 0; i < n; ++i)
        name += kSyllables[int(r.bounded(kSyllables.size()))];
    return QStringLiteral("%1 %2 MG %3 %4")
        .arg(name)
        .arg(50 * (1 + r.bounded(20)))
        .arg(10 * (1 + r.bounded(5)))
        .arg(kForms[int(r.bounded(kForms.size()))]);
}

// The lists, built once: a clinic database with the codes, drugs and phrases.
void build(const QString& path, QTextStream& out)
{
    out << "building " << path << " ...\n";
    out.flush();
    dbcreate::createClinicDatabase(bench::paramsFor(path), false);
    db::Database d;
    d.connect(bench::paramsFor(path));
    db::Transaction t(d);
    // Fixed seed 16, so every build produces the same codes, drugs and phrases.
    QRandomGenerator r(16);
    db::Query::execute(t, QStringLiteral("insert into icdgrup (icdgrupno, icdgrupad) values (1, 'BENCH')"));
    db::Query code(t, QStringLiteral("insert into icdkod (icdkodno, icdgrupno, icdkodaciklama, pasif) "
                                     "values (:k, 1, :a, :p)"));
    // Codes run from B00000 to B13999; every 20th one (700 in all) is stored with pasif 1.
    for (int i = 0; i < kCodes; ++i) {
        code.setParam(QStringLiteral("k"), QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')));
        code.setParam(QStringLiteral("a"), description(r));
        code.setParam(QStringLiteral("p"), i % 20 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        code.exec();
    }
    db::Query drug(t, QStringLiteral("insert into ilacliste (ilacno, ilacadi, sgkilackodu, aktif) "
                                     "values (:n, :a, :s, :k)"));
    // Drug numbers are 869 followed by ten digits. Every 10th drug (2,500 in all) gets aktif 0.
    for (int i = 0; i < kDrugs; ++i) {
        drug.setParam(QStringLiteral("n"), QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')));
        drug.setParam(QStringLiteral("a"), drugName(r));
        drug.setParam(QStringLiteral("s"), 10000 + i);
        drug.setParam(QStringLiteral("k"), i % 10 == 0 ? QStringLiteral("0") : QStringLiteral("1"));
        drug.exec();
    }
    db::Query phrase(t, QStringLiteral("insert into epikrizgrup (egrupno, eaciklama, eackno) "
                                       "values (1, :a, gen_id(epikrizacknosay, 1))"));
    for (int i = 0; i < kPhrases; ++i) {
        // Phrases are cut to 100 characters, and eackno takes the next value of the
        // epikrizacknosay generator.
        phrase.setParam(QStringLiteral("a"), description(r).left(100));
        phrase.exec();
    }
    // All three lists are committed together in one transaction.
    t.commit();
    d.disconnect();
}

// Wall time from each key press to the list's first screenful painted, over
// every key of the typed words (the line cleared before each word).
std::vector<double> typeWords(QWidget* list, const QStringList& words, const std::function<void()>& clearLine)
{
    std::vector<double> ms;
    for (const QString& word : words) {
        // Clearing the line and processing pending events before each word keeps the clearing's
        // work out of the first key's timing.
        clearLine();
        QCoreApplication::processEvents();
        for (QChar ch : word) {
            // The key event carries only the character's text; the key code is left unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QElapsedTimer t;
            t.start();
            QApplication::sendEvent(list, &press);
            // Repainting the viewport at once puts the painting inside the timing. A widget that
            // is not a scroll area is timed without it.
            if (auto* view = qobject_cast<QAbstractScrollArea*>(list))
                view->viewport()->repaint();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    return ms;
}

// Sorts a copy and takes index min(size-1, floor(p*size)): 25 timings at 0.9 give index 22, the
// 23rd smallest.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void reportKeys(QTextStream& out, const QString& what, const std::vector<double>& ms)
{
    // The median and the 90th percentile are taken over the same pooled key timings.
    bench::report(out, what + QStringLiteral(", median"), bench::median(ms));
    bench::report(out, what + QStringLiteral(", 90th percentile"), percentile(ms, 0.9));
}

} // namespace

void runPickerBench(QTextStream& out, const QString& dir, int runs)
{
    const QString path = dir + QStringLiteral("/pickers.fdb");
    // The pickers keep their own database, built on the first run and reused afterwards.
    if (!QFileInfo::exists(path))
        build(path, out);
    ui::ScriptedMessageService messages;
    core::Session session(messages);
    if (!bench::logIn(session, messages, path, out))
        return;
    out << "Pickers (wall time from a key press to the first screenful painted, offscreen; " << kCodes << " ICD codes, "
        << kDrugs << " drugs, " << kPhrases << " phrases; every key of the words typed " << runs << " times)\n";
    // Common and rare words, Turkish letters typed in other cases than stored.
    const QStringList icdWords = {QStringLiteral("kulak iltihab"), QStringLiteral("AĞRISI"), QStringLiteral("ıltıhabı"),
                                  QStringLiteral("kırığı komp"), QStringLiteral("xq")};
    const QStringList drugWords = {QStringLiteral("parasetamol"), QStringLiteral("ibupro"), QStringLiteral("şurup"),
                                   QStringLiteral("amok%500"), QStringLiteral("göz dam")};
    const QStringList phraseWords = {QStringLiteral("kulak iltihab"), QStringLiteral("ağrısı"),
                                     QStringLiteral("şişlik"), QStringLiteral("xq")};
    {
        clinical::Fepikriztaniekle f(session);
        // Each screen is sized and shown before typing, so its list is painted at the same size in
        // every run.
        f.resize(720, 560);
        f.logic().open(clinical::DiagnosisMode::Final);
        f.show();
        std::vector<double> all;
        // Each run types every word once, and all key timings are pooled before the median and
        // percentile are taken.
        for (int i = 0; i < runs; ++i) {
            const auto ms = typeWords(f.grid()->view(), icdWords, [&] {
                f.logic().searchLine().clear();
                f.logic().applySearch();
            });
            all.insert(all.end(), ms.begin(), ms.end());
        }
        reportKeys(out, QStringLiteral("diagnosis picker, one key"), all);
        f.hide();
    }
    {
        clinical::Filacsec f(session);
        f.resize(900, 560);
        f.logic().open(1);
        f.show();
        std::vector<double> all;
        for (int i = 0; i < runs; ++i) {
            const auto ms = typeWords(f.grid()->view(), drugWords, [&] {
                f.logic().searchLine().clear();
                f.logic().applySearch();
            });
            all.insert(all.end(), ms.begin(), ms.end());
        }
        reportKeys(out, QStringLiteral("drug picker, one key"), all);
        f.hide();
    }
    {
        clinical::Fepikrizolustur f(session);
        f.resize(640, 560);
        f.logic().open(1, QString());
        f.show();
        std::vector<double> all;
        for (int i = 0; i < runs; ++i) {
            // The composer's list widget receives the keys directly, and clearing applies its
            // filter instead of a search.
            const auto ms = typeWords(f.liste(), phraseWords, [&] {
                f.logic().searchLine().clear();
                f.logic().applyFilter();
            });
            all.insert(all.end(), ms.begin(), ms.end());
        }
        reportKeys(out, QStringLiteral("composer filter, one key"), all);
        f.hide();
    }
    // Plans of the plain and narrowed search statements of the two searching pickers, read with
    // the same session as the timings.
    bench::reportPlan(out, session.ses, QStringLiteral("diagnosis picker search"), clinical::sql::activeCodesSearch());
    bench::reportPlan(out, session.ses, QStringLiteral("drug picker search"), clinical::sql::drugsSearch());
    bench::reportPlan(out, session.ses, QStringLiteral("diagnosis picker, narrowed search"),
                      clinical::sql::activeCodesSearchNarrow());
    bench::reportPlan(out, session.ses, QStringLiteral("drug picker, narrowed search"),
                      clinical::sql::drugsSearchNarrow());
    session.dbase.disconnect();
}
