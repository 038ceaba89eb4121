#pragma once
// Demo and benchmark data: customers, products, daily rates and quotes with
// lines, in proportion to the number of quotes asked for. The same seed and day
// give the same data. Works on a database fresh from "db create" and adds to one
// that has data already (keys come from the generators).
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct TDemoAyarlari {
    int teklifSayisi = 100;  // quote rows, earlier versions of revised quotes included
    quint32 tohum = 1;
    QDate bugun;             // the day the data is anchored to; today when invalid
    bool satirlarla = true;  // false: quotes without lines (for counting benchmarks)
    int partiBoyu = 500;     // quotes per transaction
};

struct TDemoSonucu {
    int musteri = 0, urun = 0, kur = 0, teklif = 0, satir = 0;
};

// Fills the database behind the connection. ilerleme(done, total) after every batch.
bool DemoVeriOlustur(QSqlDatabase db, const TDemoAyarlari& ayar, TDemoSonucu* sonuc = nullptr,
                     QString* hata = nullptr, const std::function<void(int, int)>& ilerleme = {});
