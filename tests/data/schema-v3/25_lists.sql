-- Indexes and chooser lists of the visit list, the patient lists and the
-- service reports. Loaded after the rules, before the reference data.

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
