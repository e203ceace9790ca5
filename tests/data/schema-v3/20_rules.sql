-- Generators, refusals, the online protocol procedure and the indexes of the
-- clinic database. Loaded after the tables, before the reference data.

-- ---------------------------------------------------------------------------
-- Generators. Each feeds the key of one table; the reference and demo data
-- move them past the keys they insert.
-- ---------------------------------------------------------------------------

CREATE SEQUENCE HDETAYNOSAY;
CREATE SEQUENCE ERECETESIRASAY;
CREATE SEQUENCE EPIKRIZACKNOSAY;
CREATE SEQUENCE HIZMETTURNOSAY;
CREATE SEQUENCE HIZMETTURGRUPNO;
CREATE SEQUENCE RANDEVUDURUMNOSAY;

-- ---------------------------------------------------------------------------
-- Refusals the catalogue screens turn into their own messages.
-- ---------------------------------------------------------------------------

-- A service code may not be empty or blanks only. A repeated code is refused
-- by the primary key PK_LHIZMET (trailing blanks do not make a code new).
ALTER TABLE LHIZMET ADD CONSTRAINT CHK_LHIZMET_HIZMETKOD
    CHECK (TRIM(HIZMETKOD) <> '');

-- A clinic must have a name: NULL, '' and blanks are refused.
ALTER TABLE TSERVIS ADD CONSTRAINT CHK_TSERVIS_SERVISADI
    CHECK (SERVISADI IS NOT NULL AND TRIM(SERVISADI) <> '');

-- TDOKTOR.DOKTORNO is NOT NULL and the primary key, so an empty doctor
-- number is refused by the table definition itself.

-- District numbers are handed out as the highest of all districts plus one,
-- and the district screen updates a row by ILCEKOD; keep them unique over all
-- provinces so that two workstations adding at once cannot share a number.
ALTER TABLE TILCE ADD CONSTRAINT UQ_TILCE_ILCEKOD UNIQUE (ILCEKOD);

-- A service that service lines use may neither be deleted nor renamed. This
-- is a trigger rather than a foreign key so that service lines imported from
-- older systems with codes missing from the catalogue still load.
CREATE EXCEPTION E_HIZMET_KULLANILIYOR
    'Bu hizmet işlemlerde kullanılmış, silinemez!';
CREATE EXCEPTION E_HIZMET_KODU_KULLANILIYOR
    'Bu hizmet işlemlerde kullanılmış, kodu değiştirilemez!';

SET TERM ^ ;

CREATE TRIGGER LHIZMET_BD_KULLANIM FOR LHIZMET
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    -- IDX_HKDETAY_HIZMETKOD_TAR leads with HHIZMETKOD.
    IF (EXISTS (SELECT 1 FROM HASTAKABULDETAY D
                WHERE D.HHIZMETKOD = OLD.HIZMETKOD)) THEN
        EXCEPTION E_HIZMET_KULLANILIYOR;
END^

CREATE TRIGGER LHIZMET_BU_KULLANIM FOR LHIZMET
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    -- Renaming a used code would leave its service lines pointing nowhere.
    IF (NEW.HIZMETKOD IS DISTINCT FROM OLD.HIZMETKOD) THEN
        IF (EXISTS (SELECT 1 FROM HASTAKABULDETAY D
                    WHERE D.HHIZMETKOD = OLD.HIZMETKOD)) THEN
            EXCEPTION E_HIZMET_KODU_KULLANILIYOR;
END^

SET TERM ; ^

-- Doctors, clinics, provinces and districts that stored records name may be
-- neither deleted nor renumbered: visits, service lines, appointments and the
-- clinical record keep only the number, so the name they show would be lost.
-- Triggers rather than foreign keys, for the same reason as above: rows
-- imported from older systems may name numbers the definitions lack.
CREATE EXCEPTION E_DOKTOR_KULLANILIYOR
    'Bu doktor gelişlerde, hizmetlerde ya da randevularda kullanılmış, silinemez!';
CREATE EXCEPTION E_SERVIS_KULLANILIYOR
    'Bu servis/poliklinik gelişlerde, hizmetlerde, randevularda ya da doktorlarda kullanılmış, silinemez!';
CREATE EXCEPTION E_IL_KULLANILIYOR
    'Bu il/ülke hasta kayıtlarında ya da ilçelerde kullanılmış, silinemez!';
CREATE EXCEPTION E_ILCE_KULLANILIYOR
    'Bu ilçe hasta kayıtlarında kullanılmış, silinemez!';

SET TERM ^ ;

CREATE TRIGGER TDOKTOR_BUD_KULLANIM FOR TDOKTOR
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (UPDATING AND NEW.DOKTORNO IS NOT DISTINCT FROM OLD.DOKTORNO) THEN
        EXIT;
    -- Indexed lookups first; the larger tables only when those find nothing.
    IF (EXISTS (SELECT 1 FROM RANDEVU R WHERE R.DOKTORNO = OLD.DOKTORNO)
        OR EXISTS (SELECT 1 FROM HASTAKABUL K WHERE K.DOKTORNO = OLD.DOKTORNO)
        OR EXISTS (SELECT 1 FROM HASTAKABULDETAY D WHERE D.DOKTORNO = OLD.DOKTORNO)
        OR EXISTS (SELECT 1 FROM EPIKRIZ E WHERE E.DOKTORNO = OLD.DOKTORNO)
        OR EXISTS (SELECT 1 FROM POLIKLINIKTANI T WHERE T.DOKTORNO = OLD.DOKTORNO)
        OR EXISTS (SELECT 1 FROM ERECETEANA A WHERE A.DOKTORNO = OLD.DOKTORNO)) THEN
        EXCEPTION E_DOKTOR_KULLANILIYOR;
END^

CREATE TRIGGER TSERVIS_BUD_KULLANIM FOR TSERVIS
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (UPDATING AND NEW.SERVISNO IS NOT DISTINCT FROM OLD.SERVISNO) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM RANDEVU R WHERE R.SERVISNO = OLD.SERVISNO)
        OR EXISTS (SELECT 1 FROM TDOKTOR O WHERE O.SERVISNO = OLD.SERVISNO)
        OR EXISTS (SELECT 1 FROM HASTAKABUL K WHERE K.SERVISNO = OLD.SERVISNO)
        OR EXISTS (SELECT 1 FROM HASTAKABULDETAY D WHERE D.SERVISNO = OLD.SERVISNO)) THEN
        EXCEPTION E_SERVIS_KULLANILIYOR;
END^

CREATE TRIGGER TIL_BUD_KULLANIM FOR TIL
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (UPDATING AND NEW.ILKOD IS NOT DISTINCT FROM OLD.ILKOD) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM TILCE I WHERE I.ILKOD = OLD.ILKOD)
        OR EXISTS (SELECT 1 FROM LHASTA H WHERE H.HIL = OLD.ILKOD OR H.NUFUSKAYITIL = OLD.ILKOD)
        OR EXISTS (SELECT 1 FROM HASTAKABUL K WHERE K.HIL = OLD.ILKOD OR K.NUFUSKAYIL = OLD.ILKOD)) THEN
        EXCEPTION E_IL_KULLANILIYOR;
END^

CREATE TRIGGER TILCE_BUD_KULLANIM FOR TILCE
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (UPDATING AND NEW.ILCEKOD IS NOT DISTINCT FROM OLD.ILCEKOD
        AND NEW.ILKOD IS NOT DISTINCT FROM OLD.ILKOD) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM LHASTA H WHERE H.HILCE = OLD.ILCEKOD OR H.NUFUSKAYITILCE = OLD.ILCEKOD)
        OR EXISTS (SELECT 1 FROM HASTAKABUL K WHERE K.HILCE = OLD.ILCEKOD OR K.NUFUSKAYILCE = OLD.ILCEKOD)) THEN
        EXCEPTION E_ILCE_KULLANILIYOR;
END^

SET TERM ; ^

-- ---------------------------------------------------------------------------
-- ONLINEPROTOKOLYAZ: records or clears the online protocol number of a visit
-- in EPIKRIZ.ONLINEPRT of the row of that visit and the visit's doctor
-- (HASTAKABUL.DOKTORNO), which is where the visit list reads it.
--
--   ISLEM 'EKLE': the row gets the number; it is inserted with HASTASIRA,
--     DOKTORNO and ONLINEPRT when the doctor has no epikriz row yet.
--     Refused with an exception, changing nothing, when the visit does not
--     exist (E_ONLINEPRT_GELIS_YOK), when it has no doctor
--     (E_ONLINEPRT_DOKTOR_YOK) or when the number is empty
--     (E_ONLINEPRT_NO_BOS).
--   ISLEM 'SİL': ONLINEPRT of that row becomes NULL, and so does ONLINEPRT of
--     any other epikriz row of the visit that still holds the cancelled number
--     (the visit's doctor may have changed after the number was taken). The
--     number has already been cancelled at the service when this runs, so a
--     visit that no longer exists or has no doctor is not an error: whatever
--     rows of the visit hold the number are cleared and nothing else happens.
--   Any other ISLEM (for instance 'SIL' without the dotted capital, or text
--     sent in another code page) is refused with E_ONLINEPRT_ISLEM.
--
-- The text parameters are WIN1254 so that 'SİL' (0xDD for the dotted capital
-- I) compares byte for byte with what the program sends. Messages live in
-- the exceptions, not in literals of the body: a literal with Turkish letters
-- passed to EXCEPTION would be reported as a malformed string.
-- ---------------------------------------------------------------------------

CREATE EXCEPTION E_ONLINEPRT_GELIS_YOK
    'Online protokol yazılamadı: geliş kaydı bulunamadı!';
CREATE EXCEPTION E_ONLINEPRT_DOKTOR_YOK
    'Online protokol yazılamadı: gelişin doktoru belirtilmemiş!';
CREATE EXCEPTION E_ONLINEPRT_NO_BOS
    'Online protokol yazılamadı: protokol numarası boş!';
CREATE EXCEPTION E_ONLINEPRT_ISLEM
    'Online protokol işlemi EKLE ya da SİL olmalıdır!';

SET TERM ^ ;

CREATE PROCEDURE ONLINEPROTOKOLYAZ (
    HASTASIRA INTEGER,
    PROTOKOLNO VARCHAR(35) CHARACTER SET WIN1254,
    ISLEM VARCHAR(10) CHARACTER SET WIN1254)
AS
    DECLARE VARIABLE VDOKTORNO INTEGER;
    DECLARE VARIABLE VGELISVAR SMALLINT = 0;
BEGIN
    IF (ISLEM IS DISTINCT FROM _WIN1254 'EKLE'
        AND ISLEM IS DISTINCT FROM _WIN1254 'SİL') THEN
        EXCEPTION E_ONLINEPRT_ISLEM;

    FOR SELECT K.DOKTORNO FROM HASTAKABUL K
        WHERE K.HASTASIRA = :HASTASIRA
        INTO :VDOKTORNO
    DO
        VGELISVAR = 1;

    IF (ISLEM = _WIN1254 'EKLE') THEN
    BEGIN
        IF (VGELISVAR = 0) THEN
            EXCEPTION E_ONLINEPRT_GELIS_YOK;
        IF (VDOKTORNO IS NULL) THEN
            EXCEPTION E_ONLINEPRT_DOKTOR_YOK;
        IF (PROTOKOLNO IS NULL OR TRIM(PROTOKOLNO) = '') THEN
            EXCEPTION E_ONLINEPRT_NO_BOS;

        UPDATE EPIKRIZ E SET E.ONLINEPRT = :PROTOKOLNO
            WHERE E.HASTASIRA = :HASTASIRA AND E.DOKTORNO = :VDOKTORNO;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO EPIKRIZ (HASTASIRA, DOKTORNO, ONLINEPRT)
                VALUES (:HASTASIRA, :VDOKTORNO, :PROTOKOLNO);
    END
    ELSE
    BEGIN
        UPDATE EPIKRIZ E SET E.ONLINEPRT = NULL
            WHERE E.HASTASIRA = :HASTASIRA
              AND E.ONLINEPRT IS NOT NULL
              AND (E.DOKTORNO = :VDOKTORNO OR E.ONLINEPRT = :PROTOKOLNO);
    END
END^

SET TERM ; ^

-- ---------------------------------------------------------------------------
-- Indexes for a clinic with years of data (about a million visits, three
-- million service lines and 300,000 patients). Every primary key already
-- gives an index on its columns, led by the first key column.
-- ---------------------------------------------------------------------------

-- Visits: patient history, visit list filters and orders.
CREATE INDEX IDX_HASTAKABUL_HASTANO ON HASTAKABUL (HASTANO);
CREATE INDEX IDX_HASTAKABUL_HMUATAR ON HASTAKABUL (HMUATAR);
CREATE INDEX IDX_HASTAKABUL_HSOYAD ON HASTAKABUL (HSOYAD);
CREATE INDEX IDX_HASTAKABUL_HAD ON HASTAKABUL (HAD);
CREATE INDEX IDX_HASTAKABUL_HTCKIMLIK ON HASTAKABUL (HTCKIMLIK);
-- "select max(HASTASIRA) ... from HASTAKABUL" for the next visit number:
-- Firebird answers MAX from a descending index only.
CREATE DESCENDING INDEX IDX_HASTAKABUL_HASTASIRA_D ON HASTAKABUL (HASTASIRA);

-- Service lines: reports by date; the code (leading) serves the refusal
-- triggers of LHIZMET and, with the date, the per-service quantity
-- subqueries of the service reports.
CREATE INDEX IDX_HKDETAY_HISLEMTAR ON HASTAKABULDETAY (HISLEMTAR);
CREATE INDEX IDX_HKDETAY_HIZMETKOD_TAR ON HASTAKABULDETAY (HHIZMETKOD, HISLEMTAR);

-- Epikriz: the protocol number proposal wants the epikriz row with the
-- highest visit number among one clinic's doctors. Asked for as
-- "select first 1 ... from epikriz ... order by hastasira desc", the engine
-- walks this index from the top and stops at the first match instead of
-- reading every epikriz row.
CREATE DESCENDING INDEX IDX_EPIKRIZ_HASTASIRA_D ON EPIKRIZ (HASTASIRA);
-- Cancelling an online protocol number finds the visits whose epikriz row
-- holds it.
CREATE INDEX IDX_EPIKRIZ_ONLINEPRT ON EPIKRIZ (ONLINEPRT);

-- Appointments: the clinic day planner and the weekly doctor planner select
-- by clinic or doctor and by end time.
CREATE INDEX IDX_RANDEVU_SERVIS_TARIH ON RANDEVU (SERVISNO, TARIH);
CREATE INDEX IDX_RANDEVU_DOKTOR_TARIH ON RANDEVU (DOKTORNO, TARIH);

-- Patients: look-ups and searches by identity, surname, name, registry and
-- series number.
CREATE INDEX IDX_LHASTA_HTCKIMLIK ON LHASTA (HTCKIMLIK);
-- Surname then name: the patient lists are ordered "by hsoyad, had", and the
-- index then also serves every search on the surname alone. The column's
-- Turkish collation orders the index by letter first and case second, so the
-- quick surname list of the admission screen, which matches the typed letters
-- in either case, reads one stretch of it from the typed prefix on.
CREATE INDEX IDX_LHASTA_HSOYAD_HAD ON LHASTA (HSOYAD, HAD);
CREATE INDEX IDX_LHASTA_HAD ON LHASTA (HAD);
CREATE INDEX IDX_LHASTA_HSICILNO ON LHASTA (HSICILNO);
CREATE INDEX IDX_LHASTA_HSERINO ON LHASTA (HSERINO);

-- ---------------------------------------------------------------------------
-- Type-ahead search columns. The pickers find ICD codes and drugs by any part
-- of their text, typed in any case. Each searched text keeps a folded copy:
-- upper-cased the Turkish way (i to İ, ı to I) with İ then read as I, so that
-- I, İ, ı and i are one letter. The copy has the plain WIN1254 collation, so
-- LIKE compares it byte for byte with the typed text folded the same way,
-- without upper-casing every row on every key press.
-- ---------------------------------------------------------------------------

ALTER TABLE ICDKOD ADD ICDARAMA VARCHAR(200);
ALTER TABLE ILACLISTE ADD ILACARAMA VARCHAR(100);

SET TERM ^ ;

CREATE TRIGGER ICDKOD_BIU_ARAMA FOR ICDKOD
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.ICDARAMA = REPLACE(UPPER(NEW.ICDKODACIKLAMA), _WIN1254 'İ', 'I');
END^

CREATE TRIGGER ILACLISTE_BIU_ARAMA FOR ILACLISTE
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.ILACARAMA = REPLACE(UPPER(NEW.ILACADI), _WIN1254 'İ', 'I');
END^

SET TERM ; ^

-- The drug picker lists by name: walking this index in order hands over the
-- first screenful as soon as it is found.
CREATE INDEX IDX_ILACLISTE_ILACADI ON ILACLISTE (ILACADI);
