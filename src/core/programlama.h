#pragma once
// A programming error that the program survives in a release build (a misspelt
// column name is ignored and logged), but that must never go unnoticed: it stops a
// debug build at once, and the tests install a handler that fails the test.
#include <QString>

using TProgramlamaHatasiIsleyici = void (*)(const QString& ileti);

// Logs the error (qWarning), asserts in debug builds, then calls the handler if set.
void ProgramlamaHatasi(const QString& ileti);
void ProgramlamaHatasiIsleyicisiKur(TProgramlamaHatasiIsleyici isleyici);
