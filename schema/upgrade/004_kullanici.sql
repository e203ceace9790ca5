-- Adım: Şifre özetleri için daha geniş şifre sütunu ve admin kullanıcısına yönetici yetkisi
-- Passwords are kept as salted hashes (a plain one is replaced at its user's
-- next login), which need more room than the typed passwords did.
ALTER TABLE TKULLANICI ALTER COLUMN KULSIFRE TYPE VARCHAR(128);
-- The users and facility screens need the administration right (900); the
-- first user keeps reaching them.
INSERT INTO KULLANICIHAK (KULNO, HAKNO)
    SELECT KULNO, 900 FROM TKULLANICI
    WHERE KULADI = 'admin'
      AND NOT EXISTS (SELECT 1 FROM KULLANICIHAK H WHERE H.KULNO = TKULLANICI.KULNO AND H.HAKNO = 900);
