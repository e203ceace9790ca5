/*
 * Holds the SQL text of the prescription tab as named constants over three tables: headers
 * (ereceteana), drug lines (erecete) and additional diagnoses (erecetetani), plus the reads behind
 * the print. Each prescription is keyed by HASTASIRA, DOKTORNO and ERECETESIRA; a line adds
 * ILACSIRA and a diagnosis adds ICDKOD. Updates and single-row deletes find their row through OLD_
 * parameters, the key as it was read, while the parent-key deletes and reads bind plain lower-case
 * names. Deleting a header takes three statements, lines and diagnoses before the header itself.
 */
#pragma once
// The statements of the prescription tab. Every value travels as a parameter.
#include <QString>

namespace clinical::sql {

// Ordered by ERECETESIRA, so the header grid lists prescriptions in numbering order.
inline const QString kSelectHeaders =
    QStringLiteral("select * from ereceteana t where hastasira=:hastasira and doktorno=:doktorno order by erecetesira");
// Every stored header column is written, the three key columns included.
inline const QString kInsertHeader = QStringLiteral(
    "insert into ereceteana (HASTASIRA, ERECETESIRA, DOKTORNO, RECETENO, RECETETARIHI, RECETETURU, RECETEALTTUR, "
    "ACIKLAMA, ACIKLAMATUR) values (:HASTASIRA, :ERECETESIRA, :DOKTORNO, :RECETENO, :RECETETARIHI, :RECETETURU, "
    ":RECETEALTTUR, :ACIKLAMA, :ACIKLAMATUR)");
// The key columns are never set, so an update cannot move a header to another visit, doctor or
// number.
inline const QString kUpdateHeader =
    QStringLiteral("update ereceteana set RECETENO=:RECETENO, RECETETARIHI=:RECETETARIHI, RECETETURU=:RECETETURU, "
                   "RECETEALTTUR=:RECETEALTTUR, ACIKLAMA=:ACIKLAMA, ACIKLAMATUR=:ACIKLAMATUR "
                   "where HASTASIRA=:OLD_HASTASIRA and ERECETESIRA=:OLD_ERECETESIRA and DOKTORNO=:OLD_DOKTORNO");
// A header goes with its lines and diagnoses (run first, in the same unit of work).
inline const QString kDeleteHeader = QStringLiteral("delete from ereceteana where HASTASIRA=:OLD_HASTASIRA and "
                                                    "ERECETESIRA=:OLD_ERECETESIRA and DOKTORNO=:OLD_DOKTORNO");
// Binds the current header's key under lower-case names, not the OLD_ names of the single-row
// statements.
inline const QString kDeleteLinesOfHeader = QStringLiteral(
    "delete from erecete where hastasira=:hastasira and doktorno=:doktorno and erecetesira=:erecetesira");
inline const QString kDeleteDiagnosesOfHeader = QStringLiteral(
    "delete from erecetetani where hastasira=:hastasira and doktorno=:doktorno and erecetesira=:erecetesira");

// Ordered by ILACSIRA, the line number, so lines appear in the order they were numbered.
inline const QString kSelectLines = QStringLiteral("select * from erecete t where hastasira=:hastasira and "
                                                   "erecetesira=:erecetesira and doktorno=:doktorno order by ilacsira");
// ROMAGOSTRIM is stored with the line rather than computed when read, so it must be written along
// with ADET.
inline const QString kInsertLine = QStringLiteral(
    "insert into erecete (HASTASIRA, ERECETESIRA, DOKTORNO, ILACSIRA, SIRA, ILACAD, BARKOD, ADET, ROMAGOSTRIM, DOZ, "
    "DOZ2, ARALIK, PERIYOTBIRIM, KULLANIMSEKLI, ILACIKLAMATUR, ACIKLAMA, MEDULAGONDER, AKTIF) values (:HASTASIRA, "
    ":ERECETESIRA, :DOKTORNO, :ILACSIRA, :SIRA, :ILACAD, :BARKOD, :ADET, :ROMAGOSTRIM, :DOZ, :DOZ2, :ARALIK, "
    ":PERIYOTBIRIM, :KULLANIMSEKLI, :ILACIKLAMATUR, :ACIKLAMA, :MEDULAGONDER, :AKTIF)");
// ILACSIRA is absent from the set list, so a line keeps its number when edited.
inline const QString kUpdateLine = QStringLiteral(
    "update erecete set ILACAD=:ILACAD, ACIKLAMA=:ACIKLAMA, ADET=:ADET, DOZ=:DOZ, ARALIK=:ARALIK, "
    "ROMAGOSTRIM=:ROMAGOSTRIM, SIRA=:SIRA, BARKOD=:BARKOD, KULLANIMSEKLI=:KULLANIMSEKLI, PERIYOTBIRIM=:PERIYOTBIRIM, "
    "DOZ2=:DOZ2, ILACIKLAMATUR=:ILACIKLAMATUR, MEDULAGONDER=:MEDULAGONDER, AKTIF=:AKTIF "
    "where HASTASIRA=:OLD_HASTASIRA and ILACSIRA=:OLD_ILACSIRA and DOKTORNO=:OLD_DOKTORNO and "
    "ERECETESIRA=:OLD_ERECETESIRA");
// Removes one line by its four-part key; the remaining lines' texts are rewritten separately.
inline const QString kDeleteLine =
    QStringLiteral("delete from erecete where HASTASIRA=:OLD_HASTASIRA and ILACSIRA=:OLD_ILACSIRA and "
                   "DOKTORNO=:OLD_DOKTORNO and ERECETESIRA=:OLD_ERECETESIRA");
// `tmaxrecete`: the highest line number of a prescription.
inline const QString kMaxLine = QStringLiteral("select max(ilacsira) as say from erecete where hastasira=:hastasira "
                                               "and doktorno=:doktorno and erecetesira=:erecetesira");
// `trecetedegistir`: the lines left after a delete, and the rewrite of each.
inline const QString kLinesToRewrite =
    QStringLiteral("select ilacsira, adet from erecete t where hastasira=:hastasira and doktorno=:doktorno and "
                   "erecetesira=:erecetesira order by ilacsira");
inline const QString kRewriteLine = QStringLiteral(
    "update erecete set romagostrim=:romagostrim, sira=:sira where hastasira=:hastasira and doktorno=:doktorno "
    "and erecetesira=:erecetesira and ilacsira=:ilacsira");

// No order by clause, so diagnoses arrive in whatever order the database returns them.
inline const QString kSelectDiagnoses = QStringLiteral(
    "select * from erecetetani t where hastasira=:hastasira and erecetesira=:erecetesira and doktorno=:doktorno ");
// GONDER is the check column titled "G" in the diagnosis grid.
inline const QString kInsertDiagnosis =
    QStringLiteral("insert into erecetetani (HASTASIRA, DOKTORNO, ERECETESIRA, ICDKOD, ICDACIKLAMA, GONDER) values "
                   "(:HASTASIRA, :DOKTORNO, :ERECETESIRA, :ICDKOD, :ICDACIKLAMA, :GONDER)");
// The code itself may be corrected too: it is part of the key.
inline const QString kUpdateDiagnosis = QStringLiteral(
    "update erecetetani set ICDKOD=:ICDKOD, ICDACIKLAMA=:ICDACIKLAMA, GONDER=:GONDER where "
    "HASTASIRA=:OLD_HASTASIRA and DOKTORNO=:OLD_DOKTORNO and ERECETESIRA=:OLD_ERECETESIRA and ICDKOD=:OLD_ICDKOD");
// The ICD code is part of the key, so two diagnoses of one prescription with the same code would
// both be deleted.
inline const QString kDeleteDiagnosis =
    QStringLiteral("delete from erecetetani where HASTASIRA=:OLD_HASTASIRA and DOKTORNO=:OLD_DOKTORNO and "
                   "ERECETESIRA=:OLD_ERECETESIRA and ICDKOD=:OLD_ICDKOD");
// `ticd`: one ICD code.
inline const QString kIcdCode = QStringLiteral("select icdkodaciklama from icdkod where icdkodno=:icdkodno");

// The print's data sources.
inline const QString kPrintVisit = QStringLiteral("select * from hastakabul where hastasira=:hastasira");
// Two correlated subqueries add columns to each epikriz row: yatanprotokolno from the visit, and
// servis, the service name reached through the doctor's servisno; either yields null when no
// matching row exists.
inline const QString kPrintEpikriz = QStringLiteral(
    "select z.*, (select yatanprotokolno from hastakabul l where l.hastasira=z.hastasira) yatanprotokolno, "
    "(select (select servisadi from tservis where servisno=r.servisno) from tdoktor r where r.doktorno=z.doktorno) "
    "servis from epikriz z where hastasira=:hastasira and doktorno=:doktorno");
// Only diagnoses whose tip is 'Kesin Tanı' are printed, in ICD order.
inline const QString kPrintFinalDiagnoses =
    QStringLiteral("select * from polikliniktani t where hastasira=:hastasira and doktorno=:doktorno and "
                   "tip='Kesin Tanı' order by icdsira");
// Names only the columns the print reads, in the same ILACSIRA order as the grid.
inline const QString kPrintLines = QStringLiteral(
    "select HASTASIRA, ILACAD, ACIKLAMA, ILACSIRA, DOKTORNO, ROMAGOSTRIM, ADET, DOZ, ARALIK, SIRA from erecete "
    "where hastasira=:hastasira and erecetesira=:erecetesira and doktorno=:doktorno order by ilacsira");
// Reads every row of firma without a filter.
inline const QString kPrintFacility = QStringLiteral("select * from firma");

} // namespace clinical::sql
