#pragma once
// The figures of the summary page and of "report pipeline": for the quotes dated
// in the period (last versions only), counts and TL sums by status, the pending
// total by month of validity, decisions by month, win rates per preparer and per
// customer, the top customers by accepted TL and the average days to a decision.
// Every figure is an aggregate of the database (GROUP BY); amounts follow the money
// rule of parakurali.h.
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/sonuc.h"

struct TOzetKosulu {
    QDate bugun;
    int yil = 0;         // 0: the last 12 months (this month and the 11 before it, up to today)
    QString hazirlayan;  // TEKLIF_HAZIRLAYAN; empty: everyone
    // The first day in the period and the day after its last.
    QDate baslangic() const;
    QDate bitis() const;
};

struct TDurumToplami {
    int adet = 0;
    double tl = 0;
    bool operator==(const TDurumToplami&) const = default;
};

struct TAyToplami {
    int yil = 0, ay = 0;
    TDurumToplami toplam;
    bool operator==(const TAyToplami&) const = default;
};

struct TAyKararlari {
    int yil = 0, ay = 0;
    TDurumToplami kabul, red, suresiGecen;
    bool operator==(const TAyKararlari&) const = default;
};

// Accepted out of decided (accepted or rejected) for one preparer or customer.
struct TKazanma {
    int anahtar = 0;  // the customer's key; 0 for a preparer
    QString ad;
    TDurumToplami kabul, karar;
    double oranAdet() const { return karar.adet ? double(kabul.adet) / karar.adet : 0; }
    double oranTl() const { return karar.tl != 0 ? kabul.tl / karar.tl : 0; }
    bool operator==(const TKazanma&) const = default;
};

struct TOzetRakamlari {
    TDurumToplami taslak, beklemede, suresiGecen, kabul, red;
    QList<TAyToplami> bekleyenAylar;  // pending (still valid) by month of validity
    QList<TAyKararlari> kararAylari;  // by month of the decision (expired: of validity)
    QList<TKazanma> hazirlayanlar;    // by name
    QList<TKazanma> musteriler;       // customers with a decision, most decided first
    QList<TKazanma> enIyiMusteriler;  // at most ten, by accepted TL
    double ortalamaKararGunu = 0;     // from the quote's date to its decision
    int kararAdedi = 0;
};

TDegerSonucu<TOzetRakamlari> OzetOku(QSqlDatabase db, const TOzetKosulu& kosul);

// Today's rate of a currency for showing TL figures in it: the newest stored rate
// of the kind the quotes take, with its day.
struct TGosterimKuru {
    QString birim = QStringLiteral("TL");
    double kur = 1;
    QDate gun;
    double cevir(double tl) const { return kur > 0 ? tl / kur : 0; }
};
TDegerSonucu<TGosterimKuru> GosterimKuruOku(QSqlDatabase db, const QString& birim);

// Amounts as the summary shows them: rounded to the kuruş.
double Kurusa(double tl);
