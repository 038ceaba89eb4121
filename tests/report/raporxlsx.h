#pragma once
// Reading a spreadsheet export back: the cells of its first sheet with their values
// and number formats, through unzip.
#include <QMap>
#include <QString>

struct THucre {
    QString metin;  // the text, or the number as written in the file
    bool sayi = false;
    double deger = 0;
    QString bicim;  // the number format's code ("General" when none)
};

// Whether unzip can be run.
bool UnzipVar();
// The cells of the first sheet by reference ("D15"); empty and *hata when the file
// cannot be read.
QMap<QString, THucre> XlsxHucreleri(const QString& xlsx, QString* hata = nullptr);
// The reference of the first cell (in row order) whose text is this; empty if none.
QString HucreBul(const QMap<QString, THucre>& hucreler, const QString& metin);
// "D15" → column 3 (0-based) and row 15.
int SutunNo(const QString& ref);
int SatirNo(const QString& ref);
QString HucreAdi(int sutun, int satir);
