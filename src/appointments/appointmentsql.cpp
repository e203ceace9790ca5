/*
 * Builds the SQL text of the appointment screens from two shared fragments: a doctor column list
 * with its active-doctor filter, and the list columns that the book, week and refresh selects
 * share. Each function returns a new string in which every value is a named parameter for the
 * caller to bind. The writes find their row by the key as it was loaded (OLD_PLANNERKEY), and the
 * refresh finds it by the current key.
 */
#include "src/appointments/appointmentsql.h"

namespace appointments::sql {

namespace {
// The text ends in "where ", so every caller must append a condition; the clinic select adds its
// servisno test and "and " before kActive, and the all-doctors select appends kActive directly.
const QString kDoctorColumns =
    QStringLiteral("select doktorno,doktoradi,servisno,doktorunvan||' '||doktoradi as doktor,ranaralik,ran1bsg, "
                   "ran1bts,ran2bsg,ran2bts from Tdoktor where ");
// It ends in ORDER BY, so it must always be the last fragment of a statement.
const QString kActive =
    QStringLiteral("(aktif='0' or aktif is null) and (tip='D' or tip is null) ORDER BY ransira,doktoradi");

// The columns every list holds; the row writes name the same ones.
const QString kListColumns = QStringLiteral(
    "select randevusira,GAD,gerceklesti,RANALAN,RANVERTAR,rnot,kurumgrupno,PLANNERKEY,doktorno,"
    "(select doktorunvan||' '||doktoradi from tdoktor where doktorno=h.doktorno) doktor,servisno,soyad,ad,tarih,"
    "randevualistar,saat,\nevtel,ceptel from randevu h ");
} // namespace

// For example, this yields "... from Tdoktor where servisno=:servisno and (aktif='0' or aktif is
// null) and (tip='D' or tip is null) ORDER BY ransira,doktoradi".
QString clinicDoctorsSelect() { return kDoctorColumns + QStringLiteral("servisno=:servisno and ") + kActive; }
QString allDoctorsSelect() { return kDoctorColumns + kActive; }

QString intervalSelect() { return QStringLiteral("select RANARALIK from tservis where servisno=:servisno"); }

QString bookSelect()
{
    // kListColumns ends with the alias h and a space, so the where clause can follow it directly.
    return kListColumns + QStringLiteral("where servisno=:servisno and tarih >= :tarih order by servisno, tarih");
}
QString bookCount()
{
    // The filter matches bookSelect's exactly and leaves out the ordering, so the count gives the
    // number of rows the list holds.
    return QStringLiteral("select count(*) from randevu h where servisno=:servisno and tarih >= :tarih");
}

QString weekSelect()
{
    return kListColumns
           + QStringLiteral("where doktorno=:doktorno and tarih>=:tarih1 and tarih<=:tarih2 order by doktorno, tarih");
}
QString weekCount()
{
    // The filter is the same as weekSelect's, so the count and the list agree.
    return QStringLiteral(
        "select count(*) from randevu h where doktorno=:doktorno and tarih>=:tarih1 and tarih<=:tarih2");
}

QString insertRow()
{
    return QStringLiteral(
        "insert into RANDEVU (DOKTORNO, RNOT, GAD, RANALAN, RANVERTAR, GERCEKLESTI, KURUMGRUPNO, PLANNERKEY, "
        "SERVISNO, SOYAD, AD, TARIH, RANDEVUSIRA, RANDEVUALISTAR, SAAT, EVTEL, CEPTEL) values (:DOKTORNO, :RNOT, "
        ":GAD, :RANALAN, :RANVERTAR, :GERCEKLESTI, :KURUMGRUPNO, :PLANNERKEY, :SERVISNO, :SOYAD, :AD, :TARIH, "
        ":RANDEVUSIRA, :RANDEVUALISTAR, :SAAT, :EVTEL, :CEPTEL)");
}

QString updateRow()
{
    // PLANNERKEY is not among the columns set, so a row keeps its key, and the match uses the key
    // as it was loaded.
    return QStringLiteral(
        "update RANDEVU set DOKTORNO = :DOKTORNO, RNOT = :RNOT, GAD = :GAD, RANALAN = :RANALAN, "
        "RANVERTAR = :RANVERTAR, GERCEKLESTI = :GERCEKLESTI, KURUMGRUPNO = :KURUMGRUPNO, SERVISNO = :SERVISNO, "
        "SOYAD = :SOYAD, AD = :AD, TARIH = :TARIH, RANDEVUSIRA = :RANDEVUSIRA, RANDEVUALISTAR = :RANDEVUALISTAR, "
        "SAAT = :SAAT, EVTEL = :EVTEL, CEPTEL = :CEPTEL where PLANNERKEY = :OLD_PLANNERKEY");
}

QString deleteRow() { return QStringLiteral("delete from RANDEVU where PLANNERKEY = :OLD_PLANNERKEY"); }

// This binds the current :PLANNERKEY, not OLD_PLANNERKEY, so it rereads a row after its write.
QString refreshRow() { return kListColumns + QStringLiteral("where PLANNERKEY = :PLANNERKEY"); }

QString lockRow()
{
    // The select lists the stored columns without the computed doctor column; Firebird's "with
    // lock" locks the rows it reads.
    return QStringLiteral("select randevusira,GAD,gerceklesti,RANALAN,RANVERTAR,rnot,kurumgrupno,doktorno,servisno,"
                          "soyad,ad,tarih,randevualistar,saat,evtel,ceptel from randevu where plannerkey = :plannerkey "
                          "with lock");
}

QString overlapSelect()
{
    // A row overlaps when it starts before :bit and ends after :bas. For example, with a range of
    // 10:00 to 10:30, a row from 09:45 to 10:15 matches, but one from 10:30 to 11:00 does not,
    // because 10:30 is not less than 10:30. The plannerkey test leaves out the edited row itself,
    // and first 1 returns the overlap that starts earliest.
    return QStringLiteral("select first 1 gad, soyad, randevualistar, tarih from randevu where doktorno = :doktorno "
                          "and plannerkey <> :plannerkey and randevualistar < :bit and tarih > :bas and tarih < :sinir "
                          "order by randevualistar");
}

} // namespace appointments::sql
