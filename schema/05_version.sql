-- The schema version of the database: one row for each version it has been
-- brought to (by creation or by an upgrade step), the highest is the current
-- one. A database without this table, or with the table empty, has the first
-- released schema (version 1). The program reads it at login and refuses a
-- database newer than itself; `orvelta-db upgrade` adds the missing steps.
CREATE TABLE SEMASURUM (
    SURUM INTEGER NOT NULL,
    TARIH TIMESTAMP,
    ACIKLAMA VARCHAR(200),
    CONSTRAINT PK_SEMASURUM PRIMARY KEY (SURUM)
);
