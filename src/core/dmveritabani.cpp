/*
 * Builds the schema as an ordered table of versioned script steps and brings the connected
 * database up to the newest version or to a chosen one. Guncelle reads the stored version from
 * AYARLAR.VTSURUMNU. For a database past version 0 it takes the upgrade lock on a second
 * connection and reads the version again. It then hands over to AdimlariCalistir. Each step's
 * script is split by BetikBol and run so that its last statement commits together with the new
 * version number. Once the roles' step is reached, an upgrade that moved the version ends by
 * granting the roles their rights on the tables, generators and exceptions found in the database.
 */
#include "core/dmveritabani.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <iterator>
#include <optional>

#include "core/betik.h"
#include "core/dm1.h"
#include "core/metin.h"
#include "core/parola.h"
#include "core/suresiniri.h"

namespace {

// The two character set and collation suffixes that text columns get; the NONE one is used for
// key, code, name and signature columns.
const QString TR = QStringLiteral(" CHARACTER SET WIN1254 COLLATE WIN1254");
const QString NONE = QStringLiteral(" CHARACTER SET NONE COLLATE NONE");
// Example: vc(50) gives "VARCHAR(50) CHARACTER SET WIN1254 COLLATE WIN1254"; vcNone(2) gives the
// same shape with NONE in both places.
QString vc(int n) {
    return QStringLiteral("VARCHAR(%1)").arg(n) + TR;
}
QString vcNone(int n) {
    return QStringLiteral("VARCHAR(%1)").arg(n) + NONE;
}
// A text column with a default or NOT NULL, which stand before COLLATE.
QString vcEk(int n, const QString& ek, bool none = false) {
    // Example: vcEk(20, "NOT NULL", true) gives "VARCHAR(20) CHARACTER SET NONE NOT NULL COLLATE
    // NONE"; without the flag both names are WIN1254.
    return QStringLiteral("VARCHAR(%1) CHARACTER SET ").arg(n) +
           (none ? QStringLiteral("NONE ") : QStringLiteral("WIN1254 ")) + ek +
           (none ? QStringLiteral(" COLLATE NONE") : QStringLiteral(" COLLATE WIN1254"));
}
// The binary blob type shared by the logo, program file, text and quote header and footer columns.
const QString BLOB = QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");

// A text literal for the seed rows, which are this program's own constants.
QString lit(const QString& s) {
    // Doubles every single quote and wraps the result in quotes, so lit("O'Neil") gives 'O''Neil'.
    // Besides the seed constants, step 24 passes the administrator's stored password through it.
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Joins the column definitions into one CREATE TABLE statement ending in ";\n", so it can be
// followed by more statements of the same step and split apart again by BetikBol.
QString tablo(const QString& ad, const QStringList& kolonlar) {
    return QStringLiteral("CREATE TABLE ") + ad + QStringLiteral(" (\n  ") +
           kolonlar.join(QStringLiteral(",\n  ")) + QStringLiteral("\n);\n");
}

// One ALTER TABLE that adds a single-column primary key, e.g. ADD PRIMARY KEY (PK_URUNLER), ended
// with its own ";".
QString anahtar(const QString& tabloAd, const QString& kolon) {
    return QStringLiteral("ALTER TABLE ") + tabloAd + QStringLiteral(" ADD PRIMARY KEY (") + kolon +
           QStringLiteral(");\n");
}

// Makes the generator <table>_<column>_GEN and a before-insert trigger BI_<table>_<column> that
// fills the key only when the insert leaves it NULL, so a row given an explicit key skips the
// generator. For URUNLER/PK_URUNLER that is URUNLER_PK_URUNLER_GEN and BI_URUNLER_PK_URUNLER. The
// trigger body holds ";" inside BEGIN … END, which BetikBol keeps in one statement.
// ureteclerSatirlarinOtesinde rebuilds the same generator names, so the two patterns must stay
// alike.
QString jeneratorVeTetik(const QString& tabloAd, const QString& kolon) {
    const QString gen = tabloAd + QStringLiteral("_") + kolon + QStringLiteral("_GEN");
    const QString tetik = QStringLiteral("BI_") + tabloAd + QStringLiteral("_") + kolon;
    return QStringLiteral("CREATE GENERATOR ") + gen + QStringLiteral(";\n") +
           QStringLiteral("CREATE TRIGGER ") + tetik + QStringLiteral(" FOR ") + tabloAd +
           QStringLiteral("\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n  IF (NEW.") + kolon +
           QStringLiteral(" IS NULL) THEN\n    NEW.") + kolon + QStringLiteral(" = GEN_ID(") + gen +
           QStringLiteral(", 1);\nEND;\n");
}

// The foreign currencies with a rate column TEKLIF_KUR_<code> in TEKLIFLER; TL has none. Steps 13
// and 31 both walk this list, so editing it would change what those shipped steps create.
const char* const kDovizKodlari[] = {"USD", "EUR", "AUD", "DKK", "GBP", "CHF", "SEK", "CAD",
                                     "KWD", "NOK", "SAR", "JPY", "BGN", "RON", "RUB", "IRR"};

// The one settings row, with only the company name given and the other columns at their defaults.
// Steps 1 and 2 both write it, and every step's version update changes this row.
const QString kAyarlarSatiri =
    QStringLiteral("INSERT INTO AYARLAR (FIRMA_AD) VALUES ('<FİRMA ADI>');\n");

// A province: its plate number, its display name and the number stored in ALAN_KOD.
struct Il {
    int no;
    const char* ad;
    int alan;
};
// 82 rows for 81 plate numbers: 34 appears twice, once for each side of İstanbul with its own
// ALAN_KOD. ILLER has no key on PK_ILLER, so both rows go in.
const Il kIller[] = {
    {1, "Adana", 322},          {2, "Adıyaman", 416},
    {3, "Afyonkarahisar", 272}, {4, "Ağrı", 472},
    {5, "Amasya", 358},         {6, "Ankara", 312},
    {7, "Antalya", 242},        {8, "Artvin", 466},
    {9, "Aydın", 256},          {10, "Balıkesir", 266},
    {11, "Bilecik", 228},       {12, "Bingöl", 426},
    {13, "Bitlis", 434},        {14, "Bolu", 374},
    {15, "Burdur", 248},        {16, "Bursa", 224},
    {17, "Çanakkale", 286},     {18, "Çankırı", 376},
    {19, "Çorum", 364},         {20, "Denizli", 258},
    {21, "Diyarbakır", 412},    {22, "Edirne", 284},
    {23, "Elazığ", 424},        {24, "Erzincan", 446},
    {25, "Erzurum", 442},       {26, "Eskişehir", 222},
    {27, "Gaziantep", 342},     {28, "Giresun", 454},
    {29, "Gümüşhane", 456},     {30, "Hakkari", 438},
    {31, "Hatay", 326},         {32, "Isparta", 246},
    {33, "Mersin", 324},        {34, "İstanbul-Avrupa", 212},
    {35, "İzmir", 232},         {36, "Kars", 474},
    {37, "Kastamonu", 366},     {38, "Kayseri", 352},
    {39, "Kırklareli", 288},    {40, "Kırşehir", 386},
    {41, "Kocaeli", 262},       {42, "Konya", 332},
    {43, "Kütahya", 274},       {44, "Malatya", 422},
    {45, "Manisa", 236},        {46, "Kahramanmaraş", 344},
    {47, "Mardin", 482},        {48, "Muğla", 252},
    {49, "Muş", 436},           {50, "Nevşehir", 384},
    {51, "Niğde", 388},         {52, "Ordu", 452},
    {53, "Rize", 464},          {54, "Sakarya", 264},
    {55, "Samsun", 362},        {56, "Siirt", 484},
    {57, "Sinop", 368},         {58, "Sivas", 346},
    {59, "Tekirdağ", 282},      {60, "Tokat", 356},
    {61, "Trabzon", 462},       {62, "Tunceli", 428},
    {63, "Şanlıurfa", 414},     {64, "Uşak", 276},
    {65, "Van", 432},           {66, "Yozgat", 354},
    {67, "Zonguldak", 372},     {68, "Aksaray", 382},
    {69, "Bayburt", 458},       {70, "Karaman", 338},
    {71, "Kırıkkale", 318},     {72, "Batman", 488},
    {73, "Şırnak", 486},        {74, "Bartın", 378},
    {75, "Ardahan", 478},       {76, "Iğdır", 476},
    {77, "Yalova", 226},        {78, "Karabük", 370},
    {79, "Kilis", 348},         {80, "Osmaniye", 328},
    {81, "Düzce", 380},         {34, "İstanbul-Anadolu", 216},
};

// The province name in capitals as the province list keeps it: "i" and "ı" both
// become "I", a leading "İ" stays.
QString ilBuyuk(const QString& ad) {
    QString s;
    for (qsizetype i = 0; i < ad.size(); ++i) {
        const QChar c = ad[i];
        if (c == QChar(0x0130) && i == 0)
            s += c;
        else if (c == QLatin1Char('i') || c == QChar(0x0131) || c == QChar(0x0130))
            s += QLatin1Char('I');
        else
            s += c;
    }
    return TurkceBuyukHarf(s);
}

// ---- The steps, one function each, in version order ----

QString ayarlarKur() {
    // Step 1: creates the settings table, with VTSURUMNU where the schema version is kept, and
    // inserts its row. The INSERT is the step's last statement, so it commits together with
    // version 1.
    return tablo(QStringLiteral("AYARLAR"),
                 {QStringLiteral("TEKLIF_GUN INTEGER DEFAULT 5"),
                  QStringLiteral("TEKLIF_DOVIZ_TURU ") + vcEk(20, QStringLiteral("DEFAULT 'TL'")),
                  QStringLiteral("TEKLIF_KUR_TURU VARCHAR(20) CHARACTER SET WIN1254 DEFAULT 'DÖVİZ "
                                 "SATIŞ' COLLATE WIN1254"),
                  QStringLiteral("TEKLIF_NUMARA_SABLON VARCHAR(200) CHARACTER SET WIN1254 DEFAULT "
                                 "'%YYYY%-%TTTTT%' COLLATE WIN1254"),
                  QStringLiteral("TEKLIF_NUMARA_HERYIL SMALLINT DEFAULT 0"),
                  // Turkey's standard VAT since July 2023; databases made earlier keep
                  // the rate they have stored.
                  QStringLiteral("SATIS_KDV_ORAN FLOAT DEFAULT 20.0"),
                  QStringLiteral("FIRMA_AD ") + vc(200), QStringLiteral("FIRMA_TELEFON ") + vc(50),
                  QStringLiteral("FIRMA_FAKS ") + vc(50), QStringLiteral("FIRMA_EPOSTA ") + vc(50),
                  QStringLiteral("FIRMA_WEB ") + vc(50), QStringLiteral("FIRMA_ADRES ") + vc(200),
                  QStringLiteral("FIRMA_VERGI_DAIRE ") + vc(50),
                  QStringLiteral("FIRMA_VERGI_NO ") + vc(50), QStringLiteral("FIRMA_LOGO ") + BLOB,
                  QStringLiteral("FIRMA_LOGO_CLASS ") + vcNone(20),
                  QStringLiteral("RAPOR_BANKA ") + vc(2000),
                  QStringLiteral("RAPOR_BANKA_STD SMALLINT DEFAULT 0"),
                  QStringLiteral("RAPOR_LISTE_ALT ") + vc(2000),
                  QStringLiteral("RAPOR_TEKLIF_ALT ") + vc(255),
                  QStringLiteral("RAPOR_URUN_KOD_STD SMALLINT DEFAULT 0"),
                  QStringLiteral("ODEME_SEKILLERI ") + vc(2000), QStringLiteral("UYG_1 ") + BLOB,
                  QStringLiteral("UYG_2 ") + BLOB, QStringLiteral("UYG_SURUMNU ") + vc(50),
                  QStringLiteral("VTSURUMNU INTEGER DEFAULT 0")}) +
           kAyarlarSatiri;
}

QString ayarlarSatiriniYenile() {
    // Step 2: empties the settings table and inserts the single row again, leaving exactly one row
    // for the version UPDATE of later steps to find.
    return QStringLiteral("DELETE FROM AYARLAR;\n") + kAyarlarSatiri;
}

QString alanlarTablosu() {
    // Step 3: field captions per table and column, with a required flag and an order number.
    return tablo(QStringLiteral("ALANLAR"), {QStringLiteral("TABLO_AD ") + vcNone(100),
                                             QStringLiteral("ALAN_AD ") + vcNone(100),
                                             QStringLiteral("ALAN_BASLIK ") + vc(100),
                                             QStringLiteral("ALAN_ZORUNLU SMALLINT DEFAULT 0"),
                                             QStringLiteral("ALAN_SIRA SMALLINT DEFAULT 0")});
}

QString alanBasliklari() {
    struct A {
        const char* t;
        const char* a;
        const char* b;
        int s;
    };
    const A satirlar[] = {
        {"URUNLER", "URUN_KOD", "Ürün Kodu", 1},
        {"URUNLER", "URUN_AD", "Ürün Adı", 2},
        {"MUSTERILER", "MUSTERI_KOD", "Müşteri Kodu", 1},
        {"MUSTERILER", "MUSTERI_AD", "Müşteri Adı", 2},
        {"MUSTERILER", "MUSTERI_TELEFON1", "Telefon", 3},
        {"MUSTERILER", "MUSTERI_FAKS", "Faks", 4},
        {"MUSTERILER", "MUSTERI_EPOSTA", "E-Posta", 5},
        {"MUSTERILER", "MUSTERI_WEB", "Web", 6},
        {"MUSTERILER", "MUSTERI_ADRES", "Adres", 7},
        {"MUSTERILER", "MUSTERI_VERGI_DAIRE", "Vergi Dairesi", 8},
        {"MUSTERILER", "MUSTERI_VERGI_NO", "Vergi Numarası", 9},
        {"MUSTERILER", "MUSTERI_KISILER", "İlgili Kişiler", 10},
        {"TEKLIFLER", "TEKLIF_KONU", "Konu", 1},
        {"TEKLIFLER", "MUSTERI_AD", "Müşteri Adı", 2},
        {"TEKLIFLER", "MUSTERI_TELEFON1", "Telefon", 3},
        {"TEKLIFLER", "MUSTERI_FAKS", "Faks", 4},
        {"TEKLIFLER", "MUSTERI_EPOSTA", "E-posta", 5},
        {"TEKLIFLER", "MUSTERI_WEB", "Web", 6},
        {"TEKLIFLER", "MUSTERI_ADRES", "Adres", 7},
        {"TEKLIFLER", "MUSTERI_ILGILI", "İlgili Kişi", 8},
    };
    // Deletes first, so the step leaves exactly these rows. Each row becomes, for example, INSERT
    // INTO ALANLAR VALUES ('URUNLER', 'URUN_KOD', 'Ürün Kodu', 0, 1): the three texts fill %1 to
    // %3, ALAN_ZORUNLU is always 0 and the order number fills %4.
    QString s = QStringLiteral("DELETE FROM ALANLAR;\n");
    for (const A& a : satirlar)
        s += QStringLiteral("INSERT INTO ALANLAR VALUES (%1, %2, %3, 0, %4);\n")
                 .arg(lit(QString::fromUtf8(a.t)), lit(QString::fromUtf8(a.a)),
                      lit(QString::fromUtf8(a.b)))
                 .arg(a.s);
    return s;
}

QString dovizlerTablosu() {
    // Step 5: currencies keyed by their code, the key column in the NONE set and NOT NULL so that
    // it can carry the primary key.
    return tablo(QStringLiteral("DOVIZLER"),
                 {QStringLiteral("PK_DOVIZLER ") + vcEk(20, QStringLiteral("NOT NULL"), true),
                  QStringLiteral("DOVIZ_SEMBOL ") + vc(20), QStringLiteral("DOVIZ_AD ") + vc(50),
                  QStringLiteral("KULLANILSIN SMALLINT DEFAULT 0")}) +
           anahtar(QStringLiteral("DOVIZLER"), QStringLiteral("PK_DOVIZLER"));
}

QString dovizler() {
    struct D {
        const char* k;
        const char* s;
        const char* a;
        int u;
    };
    const D satirlar[] = {
        {"TL", "TL", "Türk Lirası", 1},       {"EUR", "€", "A.B. Eurosu", 1},
        {"USD", "$", "A.B.D. Doları", 1},     {"AUD", "AUD", "Avustralya Doları", 0},
        {"DKK", "DKK", "Danimarka Kronu", 0}, {"GBP", "£", "İngiliz Sterlini", 0},
        {"CHF", "CHF", "İsviçre Frangı", 0},  {"SEK", "SEK", "İsveç Kronu", 0},
        {"CAD", "CAD", "Kanada Dinarı", 0},   {"KWD", "KWD", "Kuveyt Dinarı", 0},
        {"NOK", "NOK", "Norveç Kronu", 0},    {"SAR", "SAR", "Suudi Arabistan Riyali", 0},
        {"JPY", "JPY", "Japon Yeni", 0},      {"BGN", "BGN", "Bulgar Levası", 0},
        {"RON", "RON", "Rumen Leyi", 0},      {"RUB", "RUB", "Rus Rublesi", 0},
        {"IRR", "IRR", "İran Riyali", 0},
    };
    // Seeds 17 currencies, TL and the 16 of kDovizKodlari; the last value fills KULLANILSIN, set
    // to 1 only for TL, EUR and USD. Example: the GBP row becomes INSERT INTO DOVIZLER VALUES
    // ('GBP', '£', 'İngiliz Sterlini', 0).
    QString s = QStringLiteral("DELETE FROM DOVIZLER;\n");
    for (const D& d : satirlar)
        s += QStringLiteral("INSERT INTO DOVIZLER VALUES (%1, %2, %3, %4);\n")
                 .arg(lit(QString::fromUtf8(d.k)), lit(QString::fromUtf8(d.s)),
                      lit(QString::fromUtf8(d.a)))
                 .arg(d.u);
    return s;
}

QString dovizKurlarTablosu() {
    // Step 7: rates per date and currency code, tied to DOVIZLER only by the PK_DOVIZLER name with
    // no foreign key; KAYNAK defaults to 0.
    return tablo(QStringLiteral("DOVIZ_KURLAR"),
                 {QStringLiteral("KUR_TARIH DATE"), QStringLiteral("PK_DOVIZLER ") + vc(20),
                  QStringLiteral("DOVIZ_ALIS FLOAT DEFAULT 0.0"),
                  QStringLiteral("DOVIZ_SATIS FLOAT DEFAULT 0.0"),
                  QStringLiteral("EFEKTIF_ALIS FLOAT DEFAULT 0.0"),
                  QStringLiteral("EFEKTIF_SATIS FLOAT DEFAULT 0.0"),
                  QStringLiteral("KAYNAK SMALLINT DEFAULT 0")});
}

QString illerTablosu() {
    // Step 8: provinces with plate number, two-character plate code, capitalized and display names
    // and the ALAN_KOD number.
    return tablo(QStringLiteral("ILLER"),
                 {QStringLiteral("PK_ILLER INTEGER"), QStringLiteral("PLAKA_KOD ") + vcNone(2),
                  QStringLiteral("IL ") + vc(50), QStringLiteral("IL_AD ") + vc(50),
                  QStringLiteral("ALAN_KOD INTEGER")});
}

QString iller() {
    // Each province gives one INSERT. For {1, "Adana", 322} the placeholders fill in order: %1
    // with 1, %2 with the plate padded to two digits as '01', %3 and %4 with the quoted
    // capitalized and display names, %5 with 322.
    QString s = QStringLiteral("DELETE FROM ILLER;\n");
    for (const Il& il : kIller) {
        const QString ad = QString::fromUtf8(il.ad);
        s += QStringLiteral("INSERT INTO ILLER VALUES (%1, '%2', %3, %4, %5);\n")
                 .arg(il.no)
                 .arg(il.no, 2, 10, QLatin1Char('0'))
                 .arg(lit(ilBuyuk(ad)), lit(ad))
                 .arg(il.alan);
    }
    return s;
}

QString metinlerTablosu() {
    // Step 10: named texts with a description, a group and the text itself as a blob.
    return tablo(
        QStringLiteral("METINLER"),
        {QStringLiteral("METIN_AD ") + vc(200), QStringLiteral("METIN_ACIKLAMA ") + vc(1000),
         QStringLiteral("METIN_GRUP ") + vc(100), QStringLiteral("METIN ") + BLOB});
}

QString musterilerTablosu() {
    // Step 11: customers with an integer primary key; the generator and trigger that fill it come
    // in step 12.
    return tablo(QStringLiteral("MUSTERILER"), {QStringLiteral("PK_MUSTERILER INTEGER NOT NULL"),
                                                QStringLiteral("PK_REFERANS INTEGER DEFAULT 0"),
                                                QStringLiteral("MUSTERI_KOD ") + vc(50),
                                                QStringLiteral("MUSTERI_AD ") + vc(200),
                                                QStringLiteral("MUSTERI_TELEFON1 ") + vc(50),
                                                QStringLiteral("MUSTERI_FAKS ") + vc(50),
                                                QStringLiteral("MUSTERI_EPOSTA ") + vc(50),
                                                QStringLiteral("MUSTERI_WEB ") + vc(50),
                                                QStringLiteral("MUSTERI_ADRES ") + vc(200),
                                                QStringLiteral("ADRES_IL ") + vc(50),
                                                QStringLiteral("ADRES_ILCE ") + vc(50),
                                                QStringLiteral("ADRES_ULKE ") + vc(50),
                                                QStringLiteral("MUSTERI_VERGI_DAIRE ") + vc(50),
                                                QStringLiteral("MUSTERI_VERGI_NO ") + vc(50),
                                                QStringLiteral("MUSTERI_ACIKLAMA ") + vc(2000),
                                                QStringLiteral("MUSTERI_KISILER ") + vc(2000),
                                                QStringLiteral("OZEL_KOD1 ") + vc(50),
                                                QStringLiteral("OZEL_KOD2 ") + vc(50),
                                                QStringLiteral("KAYIT_TARIH DATE"),
                                                QStringLiteral("KAYIT_KULLANICI ") + vc(20),
                                                QStringLiteral("DEGISTIR_TARIH DATE"),
                                                QStringLiteral("DEGISTIR_KULLANICI ") + vc(20)}) +
           anahtar(QStringLiteral("MUSTERILER"), QStringLiteral("PK_MUSTERILER"));
}

QString musteriAnahtarlari() {
    // Step 12: generator MUSTERILER_PK_MUSTERILER_GEN and trigger BI_MUSTERILER_PK_MUSTERILER.
    return jeneratorVeTetik(QStringLiteral("MUSTERILER"), QStringLiteral("PK_MUSTERILER"));
}

QString tekliflerTablosu() {
    // The column list is built up because the rate columns come from kDovizKodlari: after the six
    // fixed columns, one FLOAT column per code, TEKLIF_KUR_USD to TEKLIF_KUR_IRR, then the totals
    // and the rest.
    QStringList k = {QStringLiteral("PK_TEKLIFLER INTEGER NOT NULL"),
                     QStringLiteral("TEKLIF_NU ") + vc(200),
                     QStringLiteral("TEKLIF_TARIH DATE"),
                     QStringLiteral("TEKLIF_MIAT DATE"),
                     QStringLiteral("TEKLIF_KONU ") + vc(200),
                     QStringLiteral("TEKLIF_KUR_BIRIM VARCHAR(20) CHARACTER SET WIN1254 "
                                    "DEFAULT 'TL' COLLATE WIN1254")};
    for (const char* kod : kDovizKodlari)
        k << QStringLiteral("TEKLIF_KUR_") + QLatin1String(kod) +
                 QStringLiteral(" FLOAT DEFAULT 0.0");
    k << QStringLiteral("TEKLIF_TUTAR FLOAT DEFAULT 0.0")
      << QStringLiteral("TEKLIF_INDIRIM_TUTAR FLOAT DEFAULT 0.0")
      << QStringLiteral("TEKLIF_INDIRIM_ORAN FLOAT DEFAULT 0.0")
      << QStringLiteral("TEKLIF_TUTAR_KDV FLOAT DEFAULT 0.0")
      << QStringLiteral("TEKLIF_GENEL_TOPLAM FLOAT DEFAULT 0.0")
      << QStringLiteral("TEKLIF_HAZIRLAYAN ") + vc(50)
      << QStringLiteral("PK_TEKLIF_DURUMLAR INTEGER") << QStringLiteral("TEKLIF_USTBILGI ") + BLOB
      << QStringLiteral("TEKLIF_USTBILGI_SAYFA SMALLINT DEFAULT 0")
      << QStringLiteral("TEKLIF_ALTBILGI ") + BLOB
      << QStringLiteral("TEKLIF_ALTBILGI_SAYFA SMALLINT DEFAULT 0")
      << QStringLiteral("TEKLIF_NOT ") + BLOB << QStringLiteral("PK_MUSTERILER INTEGER")
      << QStringLiteral("MUSTERI_AD ") + vc(200) << QStringLiteral("MUSTERI_TELEFON1 ") + vc(50)
      << QStringLiteral("MUSTERI_FAKS ") + vc(50) << QStringLiteral("MUSTERI_EPOSTA ") + vc(50)
      << QStringLiteral("MUSTERI_WEB ") + vc(50) << QStringLiteral("MUSTERI_ADRES ") + vc(200)
      << QStringLiteral("MUSTERI_VERGI_DAIRE ") + vc(50)
      << QStringLiteral("MUSTERI_VERGI_NO ") + vc(50) << QStringLiteral("MUSTERI_ILGILI ") + vc(50)
      << QStringLiteral("REVIZE SMALLINT DEFAULT 0")
      << QStringLiteral("REVIZE_SIRA SMALLINT DEFAULT 0")
      << QStringLiteral("REVIZE_ASLI INTEGER DEFAULT 0")
      << QStringLiteral("RAPOR_BANKA_SATIR SMALLINT DEFAULT 0")
      << QStringLiteral("RAPOR_TEKLIF_UST SMALLINT DEFAULT 0")
      << QStringLiteral("RAPOR_TEKLIF_ALT SMALLINT DEFAULT 0")
      << QStringLiteral("RAPOR_URUN_KOD SMALLINT DEFAULT 1")
      << QStringLiteral("RAPOR_URUN_INDIRIM SMALLINT DEFAULT 1")
      << QStringLiteral("ODEME_SEKLI ") + vc(1000) << QStringLiteral("KAYIT_TARIH TIMESTAMP")
      << QStringLiteral("KAYIT_KULLANICI ") + vc(20) << QStringLiteral("DEGISTIR_TARIH TIMESTAMP")
      << QStringLiteral("DEGISTIR_KULLANICI ") + vc(20);
    // Step 13 creates the quotes table and makes PK_TEKLIFLER primary; steps 14 and 31 rely on
    // these names.
    return tablo(QStringLiteral("TEKLIFLER"), k) +
           anahtar(QStringLiteral("TEKLIFLER"), QStringLiteral("PK_TEKLIFLER"));
}

QString teklifAnahtarlari() {
    return jeneratorVeTetik(QStringLiteral("TEKLIFLER"), QStringLiteral("PK_TEKLIFLER"));
}

QString teklifDurumlarTablosu() {
    // Step 15: quote statuses with an integer key, a colour and GORSEL_NU defaulting to -1.
    return tablo(QStringLiteral("TEKLIF_DURUMLAR"),
                 {QStringLiteral("PK_TEKLIF_DURUMLAR INTEGER NOT NULL"),
                  QStringLiteral("TEKLIF_DURUM_AD ") + vc(50),
                  QStringLiteral("TEKLIF_DURUM_RENK INTEGER"),
                  QStringLiteral("GORSEL_NU INTEGER DEFAULT -1")}) +
           anahtar(QStringLiteral("TEKLIF_DURUMLAR"), QStringLiteral("PK_TEKLIF_DURUMLAR"));
}

QString teklifDurumlari() {
    // Step 16 seeds four statuses with keys 0, 10, 20 and 30 and GORSEL_NU 0 to 3; the user role
    // may update only that column of this table.
    return QStringLiteral(
        "DELETE FROM TEKLIF_DURUMLAR;\n"
        "INSERT INTO TEKLIF_DURUMLAR VALUES (0, 'Taslak', NULL, 0);\n"
        "INSERT INTO TEKLIF_DURUMLAR VALUES (10, 'Beklemede', NULL, 1);\n"
        "INSERT INTO TEKLIF_DURUMLAR VALUES (20, 'Kabul', NULL, 2);\n"
        "INSERT INTO TEKLIF_DURUMLAR VALUES (30, 'Red', NULL, 3);\n");
}

QString teklifUrunlerTablosu() {
    // Step 17: a quote's lines, repeating the product columns by name plus quantity, prices,
    // discount, tax and an order number; it has no primary key and points to its quote by
    // PK_TEKLIFLER, which step 32 indexes.
    return tablo(QStringLiteral("TEKLIF_URUNLER"),
                 {QStringLiteral("PK_TEKLIFLER INTEGER"),
                  QStringLiteral("PK_URUNLER INTEGER"),
                  QStringLiteral("URUN_SIMGE INTEGER DEFAULT 0"),
                  QStringLiteral("URUN_KOD ") + vc(50),
                  QStringLiteral("URUN_AD ") + vc(200),
                  QStringLiteral("URUN_MARKA ") + vc(200),
                  QStringLiteral("URUN_SATIS_BIRIM ") + vc(50),
                  QStringLiteral("URUN_SATIS_KDV_ORAN FLOAT"),
                  QStringLiteral("URUN_SATIS_FIYAT FLOAT"),
                  QStringLiteral("URUN_SATIS_FIYAT_BIRIM ") + vc(10),
                  QStringLiteral("URUN_ACIKLAMA ") + vc(2000),
                  QStringLiteral("URUN_KDV_DAHIL SMALLINT"),
                  QStringLiteral("TEKLIF_MIKTAR FLOAT"),
                  QStringLiteral("TEKLIF_FIYAT FLOAT"),
                  QStringLiteral("TEKLIF_TUTAR FLOAT"),
                  QStringLiteral("TEKLIF_INDIRIM_ORAN FLOAT"),
                  QStringLiteral("TEKLIF_NET_FIYAT FLOAT DEFAULT 0.0"),
                  QStringLiteral("TEKLIF_KDV_TUTAR FLOAT"),
                  QStringLiteral("TEKLIF_TOPLAM_TUTAR FLOAT"),
                  QStringLiteral("SIRANU INTEGER")});
}

QString urunlerTablosu() {
    // Step 18: products with an integer primary key; step 19 adds the generator and trigger.
    return tablo(
               QStringLiteral("URUNLER"),
               {QStringLiteral("PK_URUNLER INTEGER NOT NULL"),
                QStringLiteral("PK_REFERANS INTEGER DEFAULT 0"),
                QStringLiteral("URUN_KOD ") + vc(50), QStringLiteral("URUN_AD ") + vc(200),
                QStringLiteral("URUN_MARKA ") + vc(200),
                QStringLiteral("URUN_SATIS_BIRIM ") + vc(20),
                QStringLiteral("URUN_SATIS_FIYAT FLOAT DEFAULT 0.0"),
                QStringLiteral("URUN_SATIS_FIYAT_BIRIM ") + vc(10),
                QStringLiteral("URUN_SATIS_KDV_ORAN FLOAT"),
                QStringLiteral("URUN_ACIKLAMA ") + vc(2000), QStringLiteral("KAYIT_TARIH DATE"),
                QStringLiteral("KAYIT_KULLANICI ") + vc(20), QStringLiteral("DEGISTIR_TARIH DATE"),
                QStringLiteral("DEGISTIR_KULLANICI ") + vc(20)}) +
           anahtar(QStringLiteral("URUNLER"), QStringLiteral("PK_URUNLER"));
}

QString urunAnahtarlari() {
    return jeneratorVeTetik(QStringLiteral("URUNLER"), QStringLiteral("PK_URUNLER"));
}

QString urunBirimlerTablosu() {
    // Step 20: units keyed by a short WIN1254 code, NOT NULL so that it can carry the primary key.
    return tablo(QStringLiteral("URUN_BIRIMLER"),
                 {QStringLiteral("PK_BIRIM ") + vcEk(20, QStringLiteral("NOT NULL")),
                  QStringLiteral("BIRIM_AD ") + vc(50)}) +
           anahtar(QStringLiteral("URUN_BIRIMLER"), QStringLiteral("PK_BIRIM"));
}

QString urunBirimleri() {
    // Step 21 replaces the unit rows with seven fixed ones, short code first, then the name.
    return QStringLiteral(
        "DELETE FROM URUN_BIRIMLER;\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('Ad.', 'Adet');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('g', 'Gram');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('kg', 'Kilogram');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('mm', 'Milimetre');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('m', 'Metre');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('cm', 'Santimetre');\n"
        "INSERT INTO URUN_BIRIMLER VALUES ('m²', 'Metre Kare');\n");
}

QString yetkililerTablosu() {
    // Step 22: program users. PAROLA starts as VARCHAR(20); step 24 widens it before it stores the
    // administrator's password.
    return tablo(QStringLiteral("YETKILILER"),
                 {QStringLiteral("PK_YETKILILER INTEGER NOT NULL"),
                  QStringLiteral("KULLANICI_AD ") + vc(20),
                  QStringLiteral("KULLANICI_TAMAD ") + vc(200), QStringLiteral("PAROLA ") + vc(20),
                  QStringLiteral("YETKI SMALLINT DEFAULT 0"),
                  QStringLiteral("ETKIN SMALLINT DEFAULT 1")}) +
           anahtar(QStringLiteral("YETKILILER"), QStringLiteral("PK_YETKILILER"));
}

QString yetkiliAnahtarlari() {
    return jeneratorVeTetik(QStringLiteral("YETKILILER"), QStringLiteral("PK_YETKILILER"));
}

// The stored form of a password is longer than the column first declared, so the
// column is widened before the administrator row is written.
QString yoneticiSatiri(const QString& yoneticiHash) {
    // Step 24, built through yoneticiBetigi from the stored form of the password: widens the
    // column, clears the table and inserts user 1, 'admin', with YETKI and ETKIN set to 1. The key
    // 1 is given explicitly, so the trigger of step 23 leaves the generator untouched; step 30
    // raises it.
    return QStringLiteral(
               "ALTER TABLE YETKILILER ALTER COLUMN PAROLA TYPE VARCHAR(255) CHARACTER SET "
               "WIN1254;\n"
               "DELETE FROM YETKILILER;\n"
               "INSERT INTO YETKILILER VALUES (1, 'admin', 'YÖNETİCİ', ") +
           lit(yoneticiHash) + QStringLiteral(", 1, 1);\n");
}

// Runs no statement; the step only advances the version.
QString bosAdim() {
    // An empty script splits into no statements, so adimiCalistir only writes version 25.
    return {};
}

QString kurGuncellemeAyarlari() {
    // Step 26: whether rates are updated automatically and at what time, 08:00 by default.
    return QStringLiteral(
        "ALTER TABLE AYARLAR ADD KUR_GUNCELLE_OTO SMALLINT DEFAULT 0;\n"
        "ALTER TABLE AYARLAR ADD KUR_GUNCELLE_SAAT TIME DEFAULT '08:00:00';\n");
}

QString kurKayitTarihi() {
    // Step 27: when a rate row was recorded, as a timestamp.
    return QStringLiteral("ALTER TABLE DOVIZ_KURLAR ADD KAYIT_TARIH TIMESTAMP;\n");
}

QString raporBilgiAyarlari() {
    // Step 28 adds six report settings columns, one ALTER per statement.
    return QStringLiteral(
               "ALTER TABLE AYARLAR ADD RAPOR_USTBILGI_STD SMALLINT DEFAULT 0;\n"
               "ALTER TABLE AYARLAR ADD RAPOR_ALTBILGI_STD SMALLINT DEFAULT 0;\n"
               "ALTER TABLE AYARLAR ADD RAPOR_USTBILGI_SBASLAT_STD SMALLINT DEFAULT 0;\n"
               "ALTER TABLE AYARLAR ADD RAPOR_ALTBILGI_SBASLAT_STD SMALLINT DEFAULT 0;\n"
               "ALTER TABLE AYARLAR ADD RAPOR_USTBILGI_AD_STD ") +
           vc(200) + QStringLiteral(";\nALTER TABLE AYARLAR ADD RAPOR_ALTBILGI_AD_STD ") + vc(200) +
           QStringLiteral(";\n");
}

// Databases that got their administrator row before the column was widened.
QString parolaSutunuGenis() {
    // The whole step is this one statement, which commits together with version 29.
    return QStringLiteral(
        "ALTER TABLE YETKILILER ALTER COLUMN PAROLA TYPE VARCHAR(255) CHARACTER SET "
        "WIN1254;\n");
}

// The administrator row is seeded with the key 1; the generators must never hand
// out a key that a row already holds.
QString ureteclerSatirlarinOtesinde() {
    // Step 30: one EXECUTE BLOCK per table that has a generator. MAX of the keys, or 0 for an
    // empty table, is compared with the generator's current value read by GEN_ID(…, 0), and the
    // generator is raised only when it lags. Example: YETKILILER holds the administrator with key
    // 1 while its generator stands at 0, so it is set to 1 and the next insert gets 2.
    QString s;
    const char* const tablolar[][2] = {{"YETKILILER", "PK_YETKILILER"},
                                       {"MUSTERILER", "PK_MUSTERILER"},
                                       {"TEKLIFLER", "PK_TEKLIFLER"},
                                       {"URUNLER", "PK_URUNLER"}};
    for (const auto& t : tablolar) {
        const QString tab = QLatin1String(t[0]), kol = QLatin1String(t[1]);
        const QString gen = tab + QLatin1Char('_') + kol + QStringLiteral("_GEN");
        // SET GENERATOR is run through EXECUTE STATEMENT, since a PSQL block cannot issue it
        // directly. The block's BEGIN … END keeps its inner ";" in one statement for BetikBol.
        s += QStringLiteral("EXECUTE BLOCK AS\nDECLARE m BIGINT;\nBEGIN\n  SELECT COALESCE(MAX(") +
             kol + QStringLiteral("), 0) FROM ") + tab +
             QStringLiteral(" INTO :m;\n  IF (m > GEN_ID(") + gen +
             QStringLiteral(", 0)) THEN\n    EXECUTE STATEMENT 'SET GENERATOR ") + gen +
             QStringLiteral(" TO ' || m;\nEND;\n");
    }
    return s;
}

// Amounts, prices, rates and percentages in double precision: FLOAT keeps about
// seven digits and loses the cents of ordinary amounts.
QString tutarlarCiftDuyarlikli() {
    // Step 31 turns 37 FLOAT columns into DOUBLE PRECISION, one ALTER each: 16 rate columns and 5
    // totals of TEKLIFLER, 9 columns of TEKLIF_URUNLER, 2 of URUNLER, 4 of DOVIZ_KURLAR and the
    // VAT rate of AYARLAR. Example: 1234567.89 needs nine significant digits.
    QString s;
    auto cift = [&](const QString& tab, const QString& kol) {
        s += QStringLiteral("ALTER TABLE ") + tab + QStringLiteral(" ALTER COLUMN ") + kol +
             QStringLiteral(" TYPE DOUBLE PRECISION;\n");
    };
    for (const char* kod : kDovizKodlari)
        cift(QStringLiteral("TEKLIFLER"), QStringLiteral("TEKLIF_KUR_") + QLatin1String(kod));
    for (const char* k : {"TEKLIF_TUTAR", "TEKLIF_INDIRIM_TUTAR", "TEKLIF_INDIRIM_ORAN",
                          "TEKLIF_TUTAR_KDV", "TEKLIF_GENEL_TOPLAM"})
        cift(QStringLiteral("TEKLIFLER"), QLatin1String(k));
    for (const char* k : {"URUN_SATIS_KDV_ORAN", "URUN_SATIS_FIYAT", "TEKLIF_MIKTAR",
                          "TEKLIF_FIYAT", "TEKLIF_TUTAR", "TEKLIF_INDIRIM_ORAN", "TEKLIF_NET_FIYAT",
                          "TEKLIF_KDV_TUTAR", "TEKLIF_TOPLAM_TUTAR"})
        cift(QStringLiteral("TEKLIF_URUNLER"), QLatin1String(k));
    cift(QStringLiteral("URUNLER"), QStringLiteral("URUN_SATIS_FIYAT"));
    cift(QStringLiteral("URUNLER"), QStringLiteral("URUN_SATIS_KDV_ORAN"));
    for (const char* k : {"DOVIZ_ALIS", "DOVIZ_SATIS", "EFEKTIF_ALIS", "EFEKTIF_SATIS"})
        cift(QStringLiteral("DOVIZ_KURLAR"), QLatin1String(k));
    cift(QStringLiteral("AYARLAR"), QStringLiteral("SATIS_KDV_ORAN"));
    return s;
}

// A quote's lines and a day's rates are looked up by these columns.
QString aramaDizinleri() {
    // Step 32 creates three indexes; each is its own statement, the first two committing alone and
    // the last with version 32.
    return QStringLiteral(
        "CREATE INDEX IX_TEKLIF_URUNLER_TEKLIF ON TEKLIF_URUNLER (PK_TEKLIFLER);\n"
        "CREATE INDEX IX_DOVIZ_KURLAR_TARIH ON DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER);\n"
        "CREATE INDEX IX_TEKLIFLER_TARIH ON TEKLIFLER (TEKLIF_TARIH);\n");
}

// Rows that programs lock to take turns (the schema upgrade). No step may change
// this table: the upgrade holds its row meanwhile. Its rows are made by the first
// program that takes a lock.
QString kilitTablosu() {
    // Step 33. TSurumKilidi finds this table by name in RDB$RELATIONS and writes its row 'SURUM';
    // below this version an upgrade runs without a lock row.
    return QStringLiteral(
        "CREATE TABLE VT_KILITLER (KILIT_AD VARCHAR(31) CHARACTER SET NONE NOT NULL "
        "PRIMARY KEY);\n");
}

// The signatures (Ed25519, base64) of the program files stored for the other
// computers: a login takes UYG_1 over only when its signature holds.
QString programImzalari() {
    // Step 34: base64 signatures for UYG_1 and UYG_2, up to 100 characters in the NONE set.
    return QStringLiteral(
        "ALTER TABLE AYARLAR ADD UYG_1_IMZA VARCHAR(100) CHARACTER SET NONE;\n"
        "ALTER TABLE AYARLAR ADD UYG_2_IMZA VARCHAR(100) CHARACTER SET NONE;\n");
}

// A customer's quotes are read at every focus change of the customers page.
QString musteriTeklifDizini() {
    // Step 35 indexes the customer key of quotes.
    return QStringLiteral("CREATE INDEX IX_TEKLIFLER_MUSTERI ON TEKLIFLER (PK_MUSTERILER);\n");
}

// Each quote's events (quotes/teklifgecmisi). No foreign key: a deleted quote
// keeps its rows with its number. Rows are never changed or removed: the trigger
// refuses both, whoever asks.
QString teklifGecmisi() {
    // Step 36: the history table, its key, its own generator and trigger, an index by quote, and
    // an exception raised by a before-update-or-delete trigger. The pattern of jeneratorVeTetik
    // would give TEKLIF_GECMISI_PK_TEKLIF_GECMISI_GEN, 36 characters. The generator and the
    // exception are both found by HesapYetkileriniVer, which grants their use to the user and
    // administrator roles.
    return tablo(QStringLiteral("TEKLIF_GECMISI"),
                 {QStringLiteral("PK_TEKLIF_GECMISI BIGINT NOT NULL"),
                  QStringLiteral("PK_TEKLIFLER INTEGER NOT NULL"),
                  QStringLiteral("TEKLIF_NU ") + vc(200),
                  QStringLiteral("OLAY_TARIH TIMESTAMP NOT NULL"),
                  QStringLiteral("KULLANICI ") + vc(50),
                  QStringLiteral("OLAY VARCHAR(20) CHARACTER SET NONE NOT NULL"),
                  QStringLiteral("AYRINTI VARCHAR(8000) CHARACTER SET UTF8"),
                  QStringLiteral("ILGILI_ANAHTAR INTEGER")}) +
           anahtar(QStringLiteral("TEKLIF_GECMISI"), QStringLiteral("PK_TEKLIF_GECMISI")) +
           // Names of its own: the usual ones would pass Firebird's 31 characters.
           QStringLiteral(
               "CREATE GENERATOR GEN_TEKLIF_GECMISI;\n"
               "CREATE TRIGGER BI_TEKLIF_GECMISI FOR TEKLIF_GECMISI\n"
               "ACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n"
               "  IF (NEW.PK_TEKLIF_GECMISI IS NULL) THEN\n"
               "    NEW.PK_TEKLIF_GECMISI = GEN_ID(GEN_TEKLIF_GECMISI, 1);\nEND;\n"
               "CREATE INDEX IX_TEKLIF_GECMISI_TEKLIF ON TEKLIF_GECMISI (PK_TEKLIFLER);\n"
               "CREATE EXCEPTION TEKLIF_GECMISI_DEGISMEZ 'Teklif geçmişi değiştirilemez.';\n"
               "CREATE TRIGGER BUD_TEKLIF_GECMISI FOR TEKLIF_GECMISI\n"
               "ACTIVE BEFORE UPDATE OR DELETE POSITION 0\nAS\nBEGIN\n"
               "  EXCEPTION TEKLIF_GECMISI_DEGISMEZ;\nEND;\n");
}

// The signed list of the stored version's files (update/manifest.h) and its
// signature: a login takes UYG_1 over only as the file this list names.
QString programManifestosu() {
    // Step 37: the manifest as a blob with its signature beside it in the NONE set.
    return QStringLiteral(
        "ALTER TABLE AYARLAR ADD UYG_MANIFEST BLOB SUB_TYPE 0;\n"
        "ALTER TABLE AYARLAR ADD UYG_MANIFEST_IMZA VARCHAR(100) CHARACTER SET NONE;\n");
}

// The roles of accounts mode (access/hesaplar.h): each program user signs in as a
// database account of the same name with one of them. The flag asks for a new
// password at the next sign-in; the procedure is the one way an account clears its
// own flag (the user role may not write YETKILILER itself). Their grants follow
// the tables and are given by HesapYetkileriniVer after every upgrade.
QString hesapRolleri() {
    // Step 38 creates the three roles, the PAROLA_DEGISMELI flag defaulting to 0, and the
    // procedure that clears it on the row whose trimmed, upper-cased KULLANICI_AD equals
    // CURRENT_USER. BetikBol keeps the CREATE PROCEDURE with its BEGIN … END as one statement.
    return QStringLiteral(
        "CREATE ROLE DORVANTA_YONETICI;\n"
        "CREATE ROLE DORVANTA_KULLANICI;\n"
        "CREATE ROLE DORVANTA_KURLAR;\n"
        "ALTER TABLE YETKILILER ADD PAROLA_DEGISMELI SMALLINT DEFAULT 0;\n"
        "CREATE PROCEDURE HESAP_PAROLASI_DEGISTI\nAS\nBEGIN\n"
        "  UPDATE YETKILILER SET PAROLA_DEGISMELI = 0\n"
        "  WHERE UPPER(TRIM(KULLANICI_AD)) = CURRENT_USER;\nEND;\n");
}

// The version from which the roles exist: the step table uses it for hesapRolleri, and Guncelle
// grants rights only at or above it.
constexpr int kHesapRolleriSurumu = 38;

// ---- The step table ----

struct TSemaAdimi {
    // The version this step brings a database to; surumlerSirali requires it to equal the entry's
    // position plus one.
    int surum;
    // The script maker of an ordinary step; it must be null exactly when yoneticiBetigi is set.
    QString (*betik)();
    // Instead of betik: a step that writes the administrator's stored password.
    QString (*yoneticiBetigi)(const QString& yoneticiHash) = nullptr;
};

// Step n brings a database from version n-1 to n; the upgrade walks this table from
// the stored version. To add a step: write its function above and append
// {next version, function} at the end. Never change or reorder an entry that has
// shipped: stored databases have run it and are recorded at its version.
constexpr TSemaAdimi kAdimlar[] = {
    {1, ayarlarKur},
    {2, ayarlarSatiriniYenile},
    {3, alanlarTablosu},
    {4, alanBasliklari},
    {5, dovizlerTablosu},
    {6, dovizler},
    {7, dovizKurlarTablosu},
    {8, illerTablosu},
    {9, iller},
    {10, metinlerTablosu},
    {11, musterilerTablosu},
    {12, musteriAnahtarlari},
    {13, tekliflerTablosu},
    {14, teklifAnahtarlari},
    {15, teklifDurumlarTablosu},
    {16, teklifDurumlari},
    {17, teklifUrunlerTablosu},
    {18, urunlerTablosu},
    {19, urunAnahtarlari},
    {20, urunBirimlerTablosu},
    {21, urunBirimleri},
    {22, yetkililerTablosu},
    {23, yetkiliAnahtarlari},
    {24, nullptr, yoneticiSatiri},
    {25, bosAdim},
    {26, kurGuncellemeAyarlari},
    {27, kurKayitTarihi},
    {28, raporBilgiAyarlari},
    {29, parolaSutunuGenis},
    {30, ureteclerSatirlarinOtesinde},
    {31, tutarlarCiftDuyarlikli},
    {32, aramaDizinleri},
    {33, kilitTablosu},
    {34, programImzalari},
    {35, musteriTeklifDizini},
    {36, teklifGecmisi},
    {37, programManifestosu},
    {kHesapRolleriSurumu, hesapRolleri},
};

// Checked at compile time: versions run 1, 2, 3 … with no gap, and each entry has exactly one of
// its two script makers. Example: an appended {39, nullptr} fails, as would {40, f} right after
// 38.
constexpr bool surumlerSirali() {
    int beklenen = 1;
    for (const TSemaAdimi& a : kAdimlar)
        if (a.surum != beklenen++ || (a.betik == nullptr) == (a.yoneticiBetigi == nullptr))
            return false;
    return true;
}
static_assert(surumlerSirali(), "the step table runs 1, 2, 3, … with one script each");

const TSemaAdimi* adimBul(int n) {
    // Versions of 0 and below, or past the last step, give null; otherwise the entry sits at n-1,
    // which the compile-time check guarantees.
    if (n < 1 || n > int(std::size(kAdimlar))) return nullptr;
    return &kAdimlar[n - 1];
}

}  // namespace

// Keeps the administrator's first password as given; it is turned into its stored form only when
// step 24's script is built.
TdmVeritabani::TdmVeritabani(QString yoneticiParolasi)
    : m_yoneticiParolasi(std::move(yoneticiParolasi)) {}

int TdmVeritabani::SonSurum() {
    // The last entry's version, which the order check makes equal to the number of steps, 38 in
    // the table as it stands.
    return std::end(kAdimlar)[-1].surum;
}

// Returns an empty script for an unknown version and for step 24 without a password.
// AdimlariCalistir checks BetikHazirMi first, so the second case never reaches adimiCalistir,
// where an empty script would only write the version.
QString TdmVeritabani::SurumBetigi(int n) const {
    const TSemaAdimi* adim = adimBul(n);
    if (!adim || !BetikHazirMi(n)) return {};
    // The password is stored slowly on purpose: only for the step that writes it.
    if (adim->yoneticiBetigi) return adim->yoneticiBetigi(ParolaSakla(m_yoneticiParolasi));
    return adim->betik();
}

// Only the step that writes the administrator's password can be not ready, and only when no first
// password was given; unknown versions count as ready.
bool TdmVeritabani::BetikHazirMi(int n) const {
    const TSemaAdimi* adim = adimBul(n);
    return !adim || !adim->yoneticiBetigi || !m_yoneticiParolasi.isEmpty();
}

namespace {

// Holds the upgrade lock on a connection of its own (the steps commit on the
// shared connection meanwhile): a second program that upgrades the same database
// waits here until the first one is done, then reads the version again.
class TSurumKilidi {
  public:
    // The lock connection is a clone of the shared one under a name of its own, so it has its own
    // transaction. Afterwards tamam() tells whether the lock is held or not needed, and hata()
    // gives the reason otherwise.
    TSurumKilidi(const QSqlDatabase& asil, int bekleme) {
        // The object's address keeps the name apart from other live locks: "surum-kilidi-"
        // followed by its decimal value.
        m_ad = QStringLiteral("surum-kilidi-") + QString::number(reinterpret_cast<quintptr>(this));
        m_db = QSqlDatabase::cloneDatabase(asil, m_ad);
        if (!m_db.open()) {
            m_hata = TVeritabani::HataMetni(m_db.lastError());
            return;
        }
        // Before the step that makes the lock table there is nothing to lock.
        {
            // No row back means the lock table is missing: the constructor reports success without
            // opening a transaction, so the destructor has nothing to roll back.
            QSqlQuery t(m_db);
            if (!SorguCalistir(t,
                               QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE "
                                              "RDB$RELATION_NAME = 'VT_KILITLER'"),
                               {}, &m_hata))
                return;
            if (!t.next()) {
                m_tamam = true;
                return;
            }
        }
        // Inserting or updating the one row: a second program waits on it either
        // way. When the first commits, the waiting one meets its new row version
        // (or its insert) and takes the lock in a fresh transaction.
        for (int deneme = 0; deneme < 3; ++deneme) {
            // Each try drops the previous transaction object before a new one begins on the same
            // connection; at most three tries are made.
            m_islem.reset();
            m_islem.emplace(m_db);
            if (!m_islem->basladi()) {
                m_hata = m_islem->hata();
                return;
            }
            QSqlQuery q(m_db);
            // TSureSiniri is set up with bekleme on the lock connection for this try only.
            TSureSiniri sinir(m_db, bekleme);
            // On success the row is written but not committed, inside m_islem: that open write is
            // what other programs wait on, until the destructor rolls it back.
            if (SorguCalistir(q,
                              QStringLiteral("UPDATE OR INSERT INTO VT_KILITLER (KILIT_AD) VALUES "
                                             "('SURUM') MATCHING (KILIT_AD)"),
                              {}, &m_hata)) {
                m_tamam = true;
                m_hata.clear();
                return;
            }
            // When the limit has run out, or the error is one IptalHatasi recognizes, the busy
            // message is returned. Any other failure tries again; after three failures tamam stays
            // false and hata holds the last error.
            if (sinir.doldu() || TSureSiniri::IptalHatasi(q.lastError())) {
                m_hata = QStringLiteral(
                    "Başka bir program veritabanını güncelliyor; lütfen biraz sonra yeniden "
                    "deneyin.");
                return;
            }
        }
    }
    // Rolls back rather than commits, so the lock row is released without a lasting change. The
    // handle is emptied before removeDatabase, as Qt warns when a connection is removed while a
    // QSqlDatabase still refers to it.
    ~TSurumKilidi() {
        if (m_islem) m_islem->rollback();
        m_islem.reset();
        if (m_db.isOpen()) m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ad);
    }
    bool tamam() const { return m_tamam; }
    QString hata() const { return m_hata; }

  private:
    QString m_ad;
    QSqlDatabase m_db;
    std::optional<TIslem> m_islem;
    QString m_hata;
    bool m_tamam = false;
};
}  // namespace

namespace {

// Writes the message only when the caller asked for one; the public functions accept a null hata.
void hataVer(QString* hata, const QString& m) {
    if (hata) *hata = m;
}

// The stored version; an empty database has no settings table yet: version 0.
bool surumOku(int* surum, QString* hata) {
    // Reads VTSURUMNU from the settings table; when that works, a null value counts as version 0.
    const TDegerSonucu<QVariant> v =
        dm1->vt().SorguDeger(QStringLiteral("SELECT VTSURUMNU FROM AYARLAR"));
    if (!v) {
        // Only a database that surely has no settings table is a new one: a check
        // that fails itself must not start the steps again from the first.
        const TDegerSonucu<QVariant> tablo = dm1->vt().SorguDeger(
            QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'AYARLAR'"));
        // The check failed, or it found the table: either way the version is unknown, so this is
        // an error rather than version 0. Only a check that succeeds and finds no table gives 0.
        if (!tablo || !tablo->isNull()) {
            hataVer(hata, QStringLiteral("Veritabanı sürümü okunamadı: ") + v.mesaj());
            return false;
        }
        *surum = 0;
        return true;
    }
    *surum = v->isNull() ? 0 : v->toInt();
    return true;
}

// Each statement commits on its own (a table must exist before rows go in), but the
// step's last statement and the new version number commit together: a step is never
// recorded without its end, nor its end left without the record.
bool adimiCalistir(int n, const QString& betik, QString* h) {
    // Example: step 24 splits into ALTER, DELETE and INSERT; the ALTER and DELETE commit one by
    // one, and the INSERT commits with version 24. A step of one statement runs wholly inside the
    // transaction, and an empty step writes only the version. When a statement fails, those before
    // it stay applied while the version stays at n-1.
    const QStringList komutlar = BetikBol(betik);
    for (qsizetype i = 0; i + 1 < komutlar.size(); ++i)
        if (!dm1->vt().Calistir(komutlar[i], {}, h)) return false;
    TIslem islem(dm1->vt().baglanti());
    if (!islem.basladi()) {
        *h = islem.hata();
        return false;
    }
    if (!komutlar.isEmpty() && !dm1->vt().Calistir(komutlar.last(), {}, h)) return false;
    QSqlQuery q(dm1->vt().baglanti());
    // The UPDATE has no WHERE, so it sets the version in every settings row; n is bound as a
    // parameter.
    if (!SorguCalistir(q, QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = ?"), {n}, h)) return false;
    // Before step 2 seeds it there is no settings row to write to.
    if (q.numRowsAffected() < 1 && n > 1) {
        *h = QStringLiteral("ayarlar satırı yok.");
        return false;
    }
    return islem.commit(h);
}

}  // namespace

// Returns the version the database reached, or 0 when the connection, the version read or the
// grants fail; hata gets the reason in those cases and whenever the steps stop early.
int TdmVeritabani::Guncelle(int hedef, QString* hata) {
    try {
        if (!dm1 || !dm1->vt().BagliMi()) {
            hataVer(hata, QStringLiteral("Veritabanına bağlı değil."));
            return 0;
        }
        // A hedef of 0 or below means the newest; a larger one is capped. Example: with 38 steps,
        // hedef 30 gives 30 and hedef 50 gives 38.
        const int enYeni = hedef > 0 ? qMin(hedef, SonSurum()) : SonSurum();
        int simdiki = 0;
        // A version that cannot be read returns 0 at once, before any lock is taken.
        if (!surumOku(&simdiki, hata)) return 0;
        if (simdiki >= enYeni) return simdiki;  // up to date: one statement, nothing written

        // Two programs signing in at once must not both run a step.
        std::optional<TSurumKilidi> kilit;
        // A new database at version 0 runs its steps without the lock. The lock object lives until
        // the function returns, so it is held through the steps and the grants.
        if (simdiki > 0) {
            kilit.emplace(dm1->vt().baglanti(), m_kilitBekleme);
            if (!kilit->tamam()) {
                hataVer(hata, QStringLiteral("Veritabanı güncellenemedi: ") + kilit->hata());
                // When the lock cannot be had, the stored version comes back unchanged with the
                // reason in hata.
                return simdiki;
            }
            // Read again under the lock: a program that held it meanwhile may have raised the
            // version.
            if (!surumOku(&simdiki, hata)) return 0;  // the other one may have done it
            if (simdiki >= enYeni) return simdiki;
        }
        const int ulasilan = AdimlariCalistir(simdiki, enYeni, hata);
        // The roles exist from their step on; every upgrade gives their grants again,
        // so that tables of later steps are covered.
        if (ulasilan == enYeni && ulasilan >= kHesapRolleriSurumu && ulasilan > simdiki) {
            // Grants run only when every asked-for step ran, the roles exist and the version
            // moved. Example: stored 37 with newest 38 runs step 38 and then grants; stored 10
            // with hedef 20 reaches 20 and grants nothing.
            const TSonuc s = HesapYetkileriniVer();
            if (!s) {
                hataVer(hata, s.mesaj());
                // A failed grant returns 0 even though the steps before it were recorded.
                return 0;
            }
        }
        return ulasilan;
    } catch (...) {
        // Any exception thrown on the way ends as 0 with a fixed message.
        hataVer(hata, QStringLiteral("Veritabanı güncellenirken beklenmeyen hata."));
        return 0;
    }
}

// Runs steps simdiki+1 to enYeni in order and returns the last version recorded. Example: from 20
// without a first administrator password, steps 21 to 23 run and it stops before 24, returning 23.
int TdmVeritabani::AdimlariCalistir(int simdiki, int enYeni, QString* hata) {
    for (int n = simdiki + 1; n <= enYeni; ++n) {
        if (!BetikHazirMi(n)) {
            hataVer(hata, QStringLiteral("Yöneticinin ilk parolası kurulum ayarlarında yok; "
                                         "veritabanı %1. adımda durdu.")
                              .arg(n));
            // Nothing of step n has run here, so n-1 is the version stored.
            return n - 1;
        }
        QString h;
        if (!adimiCalistir(n, SurumBetigi(n), &h)) {
            hataVer(hata, QStringLiteral("Veritabanı %1. adımda durdu: %2").arg(n).arg(h));
            // adimiCalistir did not record n, so n-1 is the version stored, though statements of
            // step n before the failing one may have committed.
            return n - 1;
        }
    }
    return enYeni;
}

namespace {

// What each role may do with each table. The user role reads what the program
// reads and writes quotes, their lines, their history, customers and products; of
// the quote statuses only the draft row's GORSEL_NU, which a save updates to take
// its turn at numbering. The rates role reads settings and writes rates only.
struct THesapYetkisi {
    // A table name and, per role, the privilege list put into its GRANT; null means that role gets
    // nothing on the table.
    const char* tablo;
    const char* kullanici;
    const char* yonetici;
    const char* kurlar;
};
constexpr const char* kOku = "SELECT";
constexpr const char* kTum = "SELECT, INSERT, UPDATE, DELETE";
// Example: DOVIZ_KURLAR gives the rates role SELECT, INSERT, UPDATE, and ILLER gives it nothing.
// Even the administrator role may only read and add history rows, in line with the trigger that
// refuses changes.
constexpr THesapYetkisi kHesapYetkileri[] = {
    {"AYARLAR", kOku, kTum, kOku},
    {"ALANLAR", kOku, kTum, kOku},
    {"DOVIZLER", kOku, kTum, kOku},
    {"DOVIZ_KURLAR", kOku, kTum, "SELECT, INSERT, UPDATE"},
    {"ILLER", kOku, kTum, nullptr},
    {"METINLER", kOku, kTum, nullptr},
    {"MUSTERILER", kTum, kTum, nullptr},
    {"TEKLIFLER", kTum, kTum, nullptr},
    {"TEKLIF_DURUMLAR", "SELECT, UPDATE (GORSEL_NU)", kTum, nullptr},
    {"TEKLIF_URUNLER", kTum, kTum, nullptr},
    {"TEKLIF_GECMISI", "SELECT, INSERT", "SELECT, INSERT", nullptr},
    {"URUNLER", kTum, kTum, nullptr},
    {"URUN_BIRIMLER", kOku, kTum, nullptr},
    {"YETKILILER", kOku, kTum, nullptr},
    {"VT_KILITLER", kOku, "SELECT, INSERT, UPDATE", nullptr},
};

// The names of the database's own objects of one kind; each a plain name, so that
// it may stand in a statement.
TDegerSonucu<QStringList> nesneAdlari(const QString& sql) {
    // Reads the first column of each row, forward only; a failed query becomes an error result.
    QSqlQuery q(dm1->vt().baglanti());
    q.setForwardOnly(true);
    QString h;
    if (!SorguCalistir(q, sql, {}, &h)) return TSonuc::hata(h);
    static const QRegularExpression duzAd(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    QStringList adlar;
    while (q.next()) {
        // Firebird keeps object names padded to a fixed width, hence the trim. A name that does
        // not start with an upper-case letter, or holds anything but upper-case letters, digits, _
        // and $, is left out and so gets no grant.
        const QString ad = q.value(0).toString().trimmed();
        if (duzAd.match(ad).hasMatch()) adlar << ad;
    }
    return adlar;
}

QStringList hesapYetkiKomutlari(const QStringList& tablolar, const QStringList& ureticiler,
                                const QStringList& istisnalar) {
    // Builds every GRANT without running it: up to three per table of kHesapYetkileri present in
    // the database, then generator and exception use for the user and administrator roles, then
    // the procedure's rights. Example: MUSTERILER gives GRANT SELECT, INSERT, UPDATE, DELETE ON
    // MUSTERILER TO ROLE DORVANTA_KULLANICI and the same to the administrator role.
    const QString k = QStringLiteral(" TO ROLE DORVANTA_KULLANICI");
    const QString y = QStringLiteral(" TO ROLE DORVANTA_YONETICI");
    const QString r = QStringLiteral(" TO ROLE DORVANTA_KURLAR");
    QStringList komutlar;
    for (const THesapYetkisi& t : kHesapYetkileri) {
        const QString tablo = QLatin1String(t.tablo);
        if (!tablolar.contains(tablo)) continue;  // a table of a later step
        const QString on = QStringLiteral(" ON ") + tablo;
        for (const auto& [hak, rol] : {std::pair{t.kullanici, k}, {t.yonetici, y}, {t.kurlar, r}})
            if (hak) komutlar << QStringLiteral("GRANT ") + QLatin1String(hak) + on + rol;
    }
    // Keys come from generators, and the triggers of the history raise its exception.
    for (const QString& u : ureticiler) {
        // Every non-system generator read from the database is granted, so one added by a later
        // step needs no entry here; the rates role gets none.
        komutlar << QStringLiteral("GRANT USAGE ON GENERATOR ") + u + k;
        komutlar << QStringLiteral("GRANT USAGE ON GENERATOR ") + u + y;
    }
    for (const QString& e : istisnalar) {
        komutlar << QStringLiteral("GRANT USAGE ON EXCEPTION ") + e + k;
        komutlar << QStringLiteral("GRANT USAGE ON EXCEPTION ") + e + y;
    }
    // The procedure itself may update only the flag column, while the roles get only EXECUTE on
    // it. It exists from step 38, the lowest version at which Guncelle asks for these grants.
    komutlar << QStringLiteral(
        "GRANT UPDATE (PAROLA_DEGISMELI) ON YETKILILER TO PROCEDURE HESAP_PAROLASI_DEGISTI");
    komutlar << QStringLiteral("GRANT EXECUTE ON PROCEDURE HESAP_PAROLASI_DEGISTI") + k;
    komutlar << QStringLiteral("GRANT EXECUTE ON PROCEDURE HESAP_PAROLASI_DEGISTI") + y;
    return komutlar;
}

}  // namespace

// Reads the database's own tables (views left out), generators and exceptions, then runs the built
// GRANT list in one transaction. Every failure returns an error with the same prefix; success
// returns an empty TSonuc.
TSonuc HesapYetkileriniVer() {
    if (!dm1 || !dm1->vt().BagliMi())
        return TSonuc::hata(QStringLiteral("Veritabanına bağlı değil."));
    const TDegerSonucu<QStringList> tablolar =
        nesneAdlari(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                   "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    if (!tablolar) return tablolar.sonuc();
    const TDegerSonucu<QStringList> ureticiler = nesneAdlari(QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    if (!ureticiler) return ureticiler.sonuc();
    const TDegerSonucu<QStringList> istisnalar = nesneAdlari(QStringLiteral(
        "SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    if (!istisnalar) return istisnalar.sonuc();
    // Granting again what is granted changes nothing: the list is simply run whole,
    // in one transaction.
    const QString hataBasi = QStringLiteral("Hesap yetkileri verilemedi: ");
    TIslem islem(dm1->vt().baglanti());
    if (!islem.basladi()) return TSonuc::hata(hataBasi + islem.hata());
    // The first GRANT that fails returns its error before the commit is reached.
    for (const QString& komut :
         hesapYetkiKomutlari(tablolar.deger(), ureticiler.deger(), istisnalar.deger())) {
        QSqlQuery q(dm1->vt().baglanti());
        QString h;
        if (!SorguCalistir(q, komut, {}, &h)) return TSonuc::hata(hataBasi + h);
    }
    QString h;
    if (!islem.commit(&h)) return TSonuc::hata(hataBasi + h);
    return {};
}

int VeritabaniniGuncelle(QString* hata) {
    if (!dm1) return 0;
    // The first administrator password comes from the protected part of the settings, and hedef 0
    // asks for the newest version. Without dm1 it returns 0 and leaves hata untouched.
    TdmVeritabani vt(dm1->ayarlar().korunan().YoneticiIlkParolasi());
    return vt.Guncelle(0, hata);
}
