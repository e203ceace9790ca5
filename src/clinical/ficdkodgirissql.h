#pragma once
// The statements of the examination record (also printed with their plans by
// the benchmark). Every value is a bound parameter.

namespace clinical::sql {

// The doctor box shows title and name, a column the doctors' statement computes.
inline constexpr const char* kDoctorName = "DOKTOR";

// The visit, with the name of its clinic for the printed epikriz.
inline constexpr const char* kVisitSelect =
    "select h.*, (select s.servisadi from tservis s where s.servisno=h.servisno) servis "
    "from hastakabul h where h.hastasira=:hastasira";

inline constexpr const char* kDoctorsSelect =
    "select distinct(doktorno) doktorno,(select doktorunvan||' '||doktoradi from Tdoktor r where "
    "r.doktorno=y.doktorno) as doktor from hastakabuldetay y where hastasira=:hastasira order by doktorno";

inline constexpr const char* kEpikrizSelect =
    "select HASTASIRA, SIKAYETI, HIKAYESI, OZGECMIS, SOYGECMIS, FIZIKMUAYENE, LABACIKLAMA, RADACIKLAMA, EKGACIKLAMA, "
    "ISTISNAIDURUM,GOZ, TABURCUDURUM, YNOT, DOKTORNO, PROTOKOLNO, "
    "MYDURUM,AMELIYATLAR,ANESTEZI,TIBBIMALZEMELER,KANBILESEN,ILACACIKLAMA,eskiynot,onlineprt, "
    "DEGSAYAC, DEGKULADI, DEGZAMAN, "
    "(select yatanprotokolno from hastakabul l where l.hastasira=Z.hastasira) yatanprotokolno, "
    "(select (select servisadi from tservis where servisno=r.servisno) from tdoktor r where r.doktorno=z.doktorno) "
    "servis from epikriz z where hastasira=:hastasira and doktorno=:doktorno";

inline constexpr const char* kEpikrizInsert =
    "insert into epikriz (HASTASIRA, SIKAYETI, HIKAYESI, OZGECMIS, SOYGECMIS, FIZIKMUAYENE, LABACIKLAMA, "
    "RADACIKLAMA, EKGACIKLAMA, ISTISNAIDURUM, GOZ, TABURCUDURUM, YNOT, DOKTORNO, PROTOKOLNO, MYDURUM, AMELIYATLAR, "
    "ANESTEZI, TIBBIMALZEMELER, KANBILESEN, ILACACIKLAMA, ESKIYNOT, ONLINEPRT) values (:HASTASIRA, :SIKAYETI, "
    ":HIKAYESI, :OZGECMIS, :SOYGECMIS, :FIZIKMUAYENE, :LABACIKLAMA, :RADACIKLAMA, :EKGACIKLAMA, :ISTISNAIDURUM, :GOZ, "
    ":TABURCUDURUM, :YNOT, :DOKTORNO, :PROTOKOLNO, :MYDURUM, :AMELIYATLAR, :ANESTEZI, :TIBBIMALZEMELER, :KANBILESEN, "
    ":ILACACIKLAMA, :ESKIYNOT, :ONLINEPRT)";

inline constexpr const char* kEpikrizUpdate =
    "update epikriz set SIKAYETI=:SIKAYETI, HIKAYESI=:HIKAYESI, OZGECMIS=:OZGECMIS, SOYGECMIS=:SOYGECMIS, "
    "FIZIKMUAYENE=:FIZIKMUAYENE, LABACIKLAMA=:LABACIKLAMA, RADACIKLAMA=:RADACIKLAMA, EKGACIKLAMA=:EKGACIKLAMA, "
    "ISTISNAIDURUM=:ISTISNAIDURUM, GOZ=:GOZ, TABURCUDURUM=:TABURCUDURUM, YNOT=:YNOT, PROTOKOLNO=:PROTOKOLNO, "
    "MYDURUM=:MYDURUM, AMELIYATLAR=:AMELIYATLAR, ANESTEZI=:ANESTEZI, TIBBIMALZEMELER=:TIBBIMALZEMELER, "
    "KANBILESEN=:KANBILESEN, ILACACIKLAMA=:ILACACIKLAMA, ESKIYNOT=:ESKIYNOT, ONLINEPRT=:ONLINEPRT "
    "where HASTASIRA=:OLD_HASTASIRA and DOKTORNO=:OLD_DOKTORNO";

inline constexpr const char* kEpikrizDelete =
    "delete from epikriz where HASTASIRA=:OLD_HASTASIRA and DOKTORNO=:OLD_DOKTORNO";

// The clinic's running protocol number: one more than the number of the
// newest epikriz (highest visit number with a visit date) written by any
// doctor of the doctor's clinic. The newest visit is found by walking the
// descending visit-number index from the top; the aggregate answers one row
// even when several doctors of the clinic wrote an epikriz for that visit.
inline constexpr const char* kPronosay =
    "select max(nullif(e.protokolno,0))+1 as pno from epikriz e "
    "where e.hastasira = (select first 1 x.hastasira from epikriz x "
    "  where x.doktorno in (select d.doktorno from tdoktor d "
    "      where d.servisno=(select c.servisno from tdoktor c where c.doktorno=:doktorno)) "
    "    and exists (select 1 from hastakabul h where h.hastasira=x.hastasira and h.hmuatar is not null) "
    "  order by x.hastasira desc) "
    "and e.doktorno in (select d.doktorno from tdoktor d "
    "    where d.servisno=(select c.servisno from tdoktor c where c.doktorno=:doktorno))";

// The patient's latest other visit comes from the patient's own visits
// (hastasira+0 keeps the engine from walking the whole visit-number index
// from the top until it meets one of them).
inline constexpr const char* kHistory =
    "select sikayeti,hikayesi,ozgecmis,soygecmis from epikriz z where (sikayeti is not null or hikayesi is not "
    "null or ozgecmis is not null or soygecmis is not null) and doktorno=:doktorno and hastasira=(select "
    "max(hastasira+0) from hastakabul where hastasira<>:hastasira and hastano=:hastano)";

inline constexpr const char* kPreliminarySelect = "select * from polikliniktani t where hastasira=:hastasira and "
                                                  "doktorno=:doktorno and tip<>'Kesin Tanı' order by icdsira";
inline constexpr const char* kFinalSelect =
    "select * from polikliniktani t where hastasira=:hastasira and doktorno=:doktorno "
    "and tip='Kesin Tanı' order by icdsira";
inline constexpr const char* kDiagnosisInsert =
    "insert into polikliniktani (HASTASIRA, ICDKOD, ICDACIKLAMA, TIP, BIRINCILTANI, ICDSIRA, DOKTORNO, MEDULA) "
    "values (:HASTASIRA, :ICDKOD, :ICDACIKLAMA, :TIP, :BIRINCILTANI, :ICDSIRA, :DOKTORNO, :MEDULA)";
inline constexpr const char* kDiagnosisUpdate =
    "update polikliniktani set ICDKOD=:ICDKOD, ICDACIKLAMA=:ICDACIKLAMA, TIP=:TIP, BIRINCILTANI=:BIRINCILTANI, "
    "MEDULA=:MEDULA where HASTASIRA=:OLD_HASTASIRA and ICDSIRA=:OLD_ICDSIRA and DOKTORNO=:OLD_DOKTORNO";
inline constexpr const char* kDiagnosisDelete =
    "delete from polikliniktani where HASTASIRA=:OLD_HASTASIRA and ICDSIRA=:OLD_ICDSIRA and DOKTORNO=:OLD_DOKTORNO";

inline constexpr const char* kMaxIcdSira =
    "select max(icdsira) as say from polikliniktani where hastasira=:hastasira and doktorno=:doktorno";
inline constexpr const char* kPrimaryCount = "select count(*) say from polikliniktani t where hastasira=:hastasira and "
                                             "doktorno=:doktorno and tip='Kesin Tanı' and birinciltani='E'";
inline constexpr const char* kIcdLookup = "select icdkodaciklama from icdkod where icdkodno=:icdkodno";
inline constexpr const char* kLinesOfGroup = "select hizmetadi from hastakabuldetay where hhizmetgrupkod=:grup and "
                                             "hastasira=:hastasira order by hdetayno";

} // namespace clinical::sql
