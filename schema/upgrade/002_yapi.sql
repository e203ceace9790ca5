-- Adım: Arama sütunları, reçete sütunlarının genişletilmesi, tanım silme kuralları, listelerin dizinleri ve seçim tabloları
-- The structure of the second schema: everything a database of the first
-- released schema lacks. The rows these objects need (the folded search texts,
-- the chooser tables) are filled by the next step, since the engine sees new
-- columns and tables only after this step commits.

ALTER TABLE ERECETE ALTER COLUMN ROMAGOSTRIM TYPE VARCHAR(80);
ALTER TABLE ERECETE ALTER COLUMN SIRA TYPE VARCHAR(15);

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

-- The visit list shows the newest visits first: walking this index from its
-- top gives the first screenful at once, with or without a date range, and
-- the visit number makes the order of one day's visits fixed.
CREATE DESCENDING INDEX IDX_HASTAKABUL_HMUATAR_D ON HASTAKABUL (HMUATAR, HASTASIRA);

-- Patient lists by institution.
CREATE INDEX IDX_LHASTA_KURUMNO ON LHASTA (KURUMNO);

-- The service reports' choosers offer every service (code and name as stored
-- on the lines), every service group and every doctor with the clinic of the
-- lines. Read from the lines themselves that means every line each time the
-- screen opens; these small tables keep the distinct values instead, filled
-- by the trigger below as lines are written. Nothing is unique here: two
-- workstations adding the same new value at once store it twice, which the
-- choosers' DISTINCT hides, rather than one of them losing its line.
CREATE TABLE RAPORHIZMET (
    HHIZMETKOD VARCHAR(20),
    HIZMETADI VARCHAR(100)
);
CREATE INDEX IDX_RAPORHIZMET ON RAPORHIZMET (HHIZMETKOD, HIZMETADI);

CREATE TABLE RAPORGRUP (
    HHIZMETGRUPKOD INTEGER
);
CREATE INDEX IDX_RAPORGRUP ON RAPORGRUP (HHIZMETGRUPKOD);

CREATE TABLE RAPORDOKTOR (
    DOKTORNO INTEGER,
    SERVISNO INTEGER
);
CREATE INDEX IDX_RAPORDOKTOR ON RAPORDOKTOR (DOKTORNO, SERVISNO);

SET TERM ^ ;

CREATE TRIGGER HASTAKABULDETAY_RAPORSECIM FOR HASTAKABULDETAY
ACTIVE AFTER INSERT OR UPDATE POSITION 20
AS
BEGIN
    IF (INSERTING OR NEW.HHIZMETKOD IS DISTINCT FROM OLD.HHIZMETKOD
        OR NEW.HIZMETADI IS DISTINCT FROM OLD.HIZMETADI) THEN
        IF (NOT EXISTS (SELECT 1 FROM RAPORHIZMET
                        WHERE HHIZMETKOD IS NOT DISTINCT FROM NEW.HHIZMETKOD
                          AND HIZMETADI IS NOT DISTINCT FROM NEW.HIZMETADI)) THEN
            INSERT INTO RAPORHIZMET (HHIZMETKOD, HIZMETADI) VALUES (NEW.HHIZMETKOD, NEW.HIZMETADI);
    IF (INSERTING OR NEW.HHIZMETGRUPKOD IS DISTINCT FROM OLD.HHIZMETGRUPKOD) THEN
        IF (NOT EXISTS (SELECT 1 FROM RAPORGRUP
                        WHERE HHIZMETGRUPKOD IS NOT DISTINCT FROM NEW.HHIZMETGRUPKOD)) THEN
            INSERT INTO RAPORGRUP (HHIZMETGRUPKOD) VALUES (NEW.HHIZMETGRUPKOD);
    IF (INSERTING OR NEW.DOKTORNO IS DISTINCT FROM OLD.DOKTORNO
        OR NEW.SERVISNO IS DISTINCT FROM OLD.SERVISNO) THEN
        IF (NOT EXISTS (SELECT 1 FROM RAPORDOKTOR
                        WHERE DOKTORNO IS NOT DISTINCT FROM NEW.DOKTORNO
                          AND SERVISNO IS NOT DISTINCT FROM NEW.SERVISNO)) THEN
            INSERT INTO RAPORDOKTOR (DOKTORNO, SERVISNO) VALUES (NEW.DOKTORNO, NEW.SERVISNO);
END^

SET TERM ; ^
