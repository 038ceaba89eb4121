#pragma once
#include <QStringList>

// Splits a script into statements at ";". Quoted texts, quoted names and comments
// are kept whole, and so is a CREATE TRIGGER / PROCEDURE / EXECUTE BLOCK statement
// with its BEGIN … END body. Statements come back without the closing ";".
QStringList BetikBol(const QString& betik);
