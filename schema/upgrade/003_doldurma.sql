-- Adım: Arama sütunlarının ve rapor seçim tablolarının var olan kayıtlardan doldurulması
-- The rows the previous step's objects need. Rewriting a text in place lets
-- the search column's own trigger fold it, so the folding stays in one place.
-- The chooser tables take every distinct value the lines hold, as their
-- trigger would have stored them line by line.
UPDATE ICDKOD SET ICDKODACIKLAMA = ICDKODACIKLAMA;
UPDATE ILACLISTE SET ILACADI = ILACADI;
INSERT INTO RAPORHIZMET (HHIZMETKOD, HIZMETADI) SELECT DISTINCT HHIZMETKOD, HIZMETADI FROM HASTAKABULDETAY;
INSERT INTO RAPORGRUP (HHIZMETGRUPKOD) SELECT DISTINCT HHIZMETGRUPKOD FROM HASTAKABULDETAY;
INSERT INTO RAPORDOKTOR (DOKTORNO, SERVISNO) SELECT DISTINCT DOKTORNO, SERVISNO FROM HASTAKABULDETAY;
