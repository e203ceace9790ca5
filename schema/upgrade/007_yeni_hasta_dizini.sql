-- Adım: Yeni hasta denetiminin soyadı, adı ve doğum tarihi dizini
-- The birth date and surname index read every patient born on the typed date
-- when nobody matched; one key of surname, name and birth date replaces it.
DROP INDEX IDX_LHASTA_HDOGTAR_HSOYAD;

CREATE INDEX IDX_LHASTA_ADSOYAD_DOGTAR ON LHASTA
    COMPUTED BY (TRIM(UPPER(HSOYAD)) || '|' || TRIM(UPPER(HAD)) || '|' || HDOGTAR);
