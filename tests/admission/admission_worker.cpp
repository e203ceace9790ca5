// One workstation of the concurrency test: saves visits on the admission logic
// as fast as it can, every other one for a new patient, the others for one of
// the known patients (numbers separated by commas) looked up by number, all at
// the given clinic and doctor. Exits non-zero with the messages when a save fails.
//   admission_worker DATABASE WORKER COUNT KNOWN SERVISNO DOKTORNO
#include "tests/admission/clinic.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        return 2;
    const QString& worker = args[2];
    const int count = args[3].toInt();
    const QStringList known = args[4].split(QLatin1Char(','));
    const qint64 servisno = args[5].toLongLong();
    const qint64 doktorno = args[6].toLongLong();
    Clinic c(args[1]);
    QTextStream err(stderr);
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            QVariantMap v = Clinic::validVisit(servisno, doktorno);
            v["HSOYAD"] = QStringLiteral("İŞÇİ%1").arg(worker);
            v["HAD"] = QStringLiteral("ÖĞE%1").arg(i);
            c.set(v);
        } else {
            const QString& number = known[i % known.size()];
            c.fhasta->setHno(number);
            c.fhasta->hnoLeft();
            if (c.fhasta->visit("HASTANO").isNull()) {
                err << "patient " << number << " not found\n";
                return 1;
            }
            c.set({{"SERVISNO", servisno}, {"DOKTORNO", doktorno}, {"HTIP", "MUAYENE"}});
            if (c.fhasta->visit("HEVTEL").isNull())
                c.set({{"HEVTEL", "(212)5551234"}});
        }
        c.set({{"PROTOKOLNO", QStringLiteral("%1-%2").arg(worker).arg(i)}});
        QElapsedTimer clock;
        clock.start();
        if (!c.fhasta->kaydet()) {
            err << "save " << i << " failed after " << clock.elapsed() << " ms: " << c.msg.texts().join(" | ");
            if (!c.msg.isEmpty())
                err << " (" << c.msg.last().detail << ")";
            err << "\n";
            return 1;
        }
        c.fhasta->yeni();
    }
    return 0;
}
