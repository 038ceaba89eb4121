#pragma once
// What every storage class binds and how it reads Firebird's answer to two writers.
#include <QVariant>

class QSqlError;

// The value bound for a column. One rule for every table: a text that is empty
// (or a null/invalid value where a text is meant) is stored as NULL, never as ''.
// No text column but the keys is NOT NULL, the lists test "IS NULL" (the note
// mark of the quotes list) and the printout reads NULL and '' alike, so a field
// the user cleared must become NULL. Qt 6 binds a null QString as '', hence the
// typed null. Other values (numbers, dates, bytes) are bound as they are.
QVariant baglanacak(const QVariant& v);

// Firebird's answers to two writers on one row: lock conflict, deadlock, update
// conflict. The caller answers TSonuc::Cakisma for these.
bool cakismaHatasi(const QSqlError& e);
