/*
 * Holds the open quote document and routes every edit through degistir. degistir copies the
 * document, lets a lambda change the copy and optionally has the repository stamp it. uygula then
 * applies it with the narrowest line-model signal it can find, and a TTeklifKomutu holding the
 * content before and after is pushed. Undo and redo go back through geriYukle, which keeps the
 * current key, modification stamps and automatic number and restores only the editable content.
 * The undo stack's clean state is the unsaved-changes flag: belgeAta sets it, and a successful
 * Kaydet sets it clean again. The line table model reads this document and sends cell edits to
 * HucreDegistir.
 */
#include "quotes/teklifmodeli.h"

#include <QLocale>

#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"

// One undo step: the content before and after. The change is already applied
// when the step is pushed, so its first redo does nothing.
class TTeklifKomutu : public QUndoCommand {
  public:
    // Both contents are taken by value and moved in; birlesme is the merge id, and BirlesmeYok
    // (-1) makes the step stand alone.
    TTeklifKomutu(TTeklifModeli* m, const QString& ad, TTeklifIcerigi once, TTeklifIcerigi sonra,
                  int birlesme)
        : QUndoCommand(ad),
          m_model(m),
          m_once(std::move(once)),
          m_sonra(std::move(sonra)),
          m_birlesme(birlesme) {}
    // QUndoStack only tries to merge consecutive commands with equal ids and never merges an id of
    // -1, which is why BirlesmeYok is -1.
    int id() const override { return m_birlesme; }
    bool mergeWith(const QUndoCommand* o) override {
        // Merging keeps this step's "before" and takes the newer step's "after", so typing three
        // letters into one header field is undone in one step back to the text before the first
        // letter.
        if (o->id() != m_birlesme || m_birlesme < 0) return false;
        m_sonra = static_cast<const TTeklifKomutu*>(o)->m_sonra;
        return true;
    }
    void redo() override {
        // QUndoStack::push calls redo at once; returning here avoids applying the change a second
        // time and emitting its signals twice.
        if (m_ilk) {
            m_ilk = false;
            return;
        }
        m_model->geriYukle(m_sonra);
    }
    // Goes through geriYukle, so the key and stamps the document has now survive the undo.
    void undo() override { m_model->geriYukle(m_once); }

  private:
    // The command is owned by the model's own stack, so the model outlives it.
    TTeklifModeli* m_model;
    TTeklifIcerigi m_once, m_sonra;
    int m_birlesme;
    bool m_ilk = true;
};

namespace {
// Header edits of one column merge into one step; the ids start above the
// domain's own columns so they never meet the "no merge" value.
int alanBirlesmesi(const QString& sutun) {
    // Example: a column at index 3 of TTeklif::Sutunlar gives id 1003; a name indexOf cannot find
    // gives 999.
    return 1000 + static_cast<int>(TTeklif::Sutunlar().indexOf(sutun));
}

// Field by field: the generic comparison goes through the column names and costs
// a keystroke's budget on a long quote.
bool ayniSatir(const TTeklifSatiri& a, const TTeklifSatiri& b) {
    // Stops at the first differing field; uygula uses it both to find the changed span and to
    // recognise a pure append.
    return a.teklifMiktar == b.teklifMiktar && a.teklifFiyat == b.teklifFiyat &&
           a.teklifTutar == b.teklifTutar && a.teklifIndirimOran == b.teklifIndirimOran &&
           a.teklifNetFiyat == b.teklifNetFiyat && a.teklifKdvTutar == b.teklifKdvTutar &&
           a.teklifToplamTutar == b.teklifToplamTutar && a.siraNu == b.siraNu &&
           a.urunSatisKdvOran == b.urunSatisKdvOran && a.urunSatisFiyat == b.urunSatisFiyat &&
           a.pkTeklifler == b.pkTeklifler && a.pkUrunler == b.pkUrunler &&
           a.urunSimge == b.urunSimge && a.urunKdvDahil == b.urunKdvDahil &&
           a.urunAciklama == b.urunAciklama && a.urunKod == b.urunKod && a.urunAd == b.urunAd &&
           a.urunMarka == b.urunMarka && a.urunSatisBirim == b.urunSatisBirim &&
           a.urunSatisFiyatBirim == b.urunSatisFiyatBirim;
}

// Reads a typed cell value as a number; nullopt means the text is no number, and HucreDegistir
// then rejects the edit.
std::optional<double> sayiOku(const QVariant& v) {
    if (v.isNull()) return 0.0;  // an emptied cell counts as 0
    const int t = v.metaType().id();
    if (t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Int ||
        t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong)
        return v.toDouble();
    // Text is trimmed and stripped of '%' and spaces, so "% 12,5" becomes "12,5" and reads as 12.5
    // in Turkish notation; C notation is tried only when that fails.
    QString s = v.toString().trimmed();
    if (s.isEmpty()) return 0.0;
    s.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    // Built once and shared by every call.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    bool ok = false;
    double d = tr.toDouble(s, &ok);
    if (!ok) d = QLocale::c().toDouble(s, &ok);
    if (!ok) return std::nullopt;
    return d;
}
}  // namespace

// The line model is parented to this object and deleted with it.
TTeklifModeli::TTeklifModeli(TTeklifDeposu* depo, QObject* parent)
    : QObject(parent), m_depo(depo), m_satirlar(new TTeklifSatirModeli(this)) {
    // Enough for a working day; each step shares unchanged lines with its neighbours.
    m_yigin.setUndoLimit(500);
    // cleanChanged fires only when the clean state flips; it is passed on inverted, since clean
    // means nothing unsaved.
    connect(&m_yigin, &QUndoStack::cleanChanged, this,
            [this](bool temiz) { emit degisimDurumuDegisti(!temiz); });
}

TTeklifModeli::~TTeklifModeli() = default;

void TTeklifModeli::belgeAta(TTeklifBelgesi belge, bool yeni) {
    // Views re-read every row; the stack is cleared inside the reset so no earlier step can
    // restore content into the new document.
    m_satirlar->beginResetModel();
    m_belge = std::move(belge);
    m_yigin.clear();
    m_satirlar->endResetModel();
    // After clear the stack is clean, and setClean then flips nothing, so no cleanChanged arrives;
    // the state is recorded here so the last line emits it itself and the window always hears the
    // final state.
    const bool once = degisti();
    if (yeni)
        m_yigin.resetClean();
    else
        m_yigin.setClean();
    emit teklifDegisti();
    if (once == degisti()) emit degisimDurumuDegisti(degisti());
}

void TTeklifModeli::setDuzenlenebilir(bool d) {
    // Editability only affects flags(), so every cell is announced as changed for attached views
    // to refresh; an empty table needs no signal.
    if (d == m_duzenlenebilir) return;
    m_duzenlenebilir = d;
    if (satirSayisi() > 0)
        emit m_satirlar->dataChanged(
            m_satirlar->index(0, 0),
            m_satirlar->index(satirSayisi() - 1, TTeklifSatirModeli::SutunSayisi - 1));
}

TTeklifIcerigi TTeklifModeli::icerik() const {
    // The header row it copies includes key and stamps, but geriYukle overrides those when
    // restoring.
    return {m_belge.teklif, m_belge.satirlar, m_belge.gecerlilikGun};
}

void TTeklifModeli::damgala(TTeklifBelgesi& b) {
    // Without a repository nothing is stamped; on failure the document goes on unstamped and the
    // message leaves through hataOlustu.
    if (!m_depo) return;
    if (const TSonuc s = m_depo->TeklifiDamgala(b); !s) emit hataOlustu(s.mesaj());
}

template <typename F>
void TTeklifModeli::degistir(const QString& ad, int birlesme, bool damga, F&& f) {
    // "Before" is taken first and "after" is read back from m_belge after uygula, so it includes
    // any stamp. A step is pushed even when f changes nothing, which is why callers return early
    // on an unchanged value.
    TTeklifIcerigi once = icerik();
    TTeklifBelgesi b = m_belge;
    f(b);
    if (damga) damgala(b);
    uygula(std::move(b));
    m_yigin.push(new TTeklifKomutu(this, ad, std::move(once), icerik(), birlesme));
}

// Picks the cheapest signal. Equal row counts give one dataChanged from the first to the last
// differing row (rows 2 and 7 differing repaint 2..7, none differing send nothing). A longer list
// whose old rows all match is an insert; anything else resets the model.
void TTeklifModeli::uygula(TTeklifBelgesi yeni) {
    const QList<TTeklifSatiri>& eski = m_belge.satirlar;
    const qsizetype n = eski.size();
    const qsizetype m = yeni.satirlar.size();
    const int sonSutun = TTeklifSatirModeli::SutunSayisi - 1;
    if (n == m) {
        // Same rows: one change signal over the rows that differ, so a walk over
        // every line repaints once.
        qsizetype ilk = -1, son = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (ayniSatir(eski.at(i), yeni.satirlar.at(i))) continue;
            if (ilk < 0) ilk = i;
            son = i;
        }
        // eski refers to m_belge.satirlar, so every comparison has to be finished before this
        // move.
        m_belge = std::move(yeni);
        if (ilk >= 0)
            emit m_satirlar->dataChanged(m_satirlar->index(int(ilk), 0),
                                         m_satirlar->index(int(son), sonSutun));
    } else {
        bool ekleme = m > n;
        // Stays true only if every old row is unchanged, so new rows can only have been added at
        // the end.
        for (qsizetype i = 0; ekleme && i < n; ++i)
            ekleme = ayniSatir(eski.at(i), yeni.satirlar.at(i));
        if (ekleme) {
            // Called while m_belge still has the old count; for n = 3 and m = 5 this announces
            // rows 3 and 4.
            m_satirlar->beginInsertRows({}, int(n), int(m - 1));
            m_belge = std::move(yeni);
            m_satirlar->endInsertRows();
        } else {
            m_satirlar->beginResetModel();
            m_belge = std::move(yeni);
            m_satirlar->endResetModel();
        }
    }
    // Sent on every path, also when no line differs, because header fields or totals may have
    // changed.
    emit teklifDegisti();
}

void TTeklifModeli::geriYukle(const TTeklifIcerigi& c) {
    TTeklifBelgesi b = m_belge;
    // The key and a generated number come from the database and stay; so does
    // the modification stamp.
    const QVariant anahtar = b.teklif.deger(Teklifler::PK_TEKLIFLER);
    const QString numara = b.teklif.numara();
    const QVariant dt = b.teklif.deger(Teklifler::DEGISTIR_TARIH);
    const QVariant dk = b.teklif.deger(Teklifler::DEGISTIR_KULLANICI);
    b.teklif = c.teklif;
    b.teklif.setDeger(Teklifler::PK_TEKLIFLER, anahtar);
    b.teklif.setDeger(Teklifler::DEGISTIR_TARIH, dt);
    b.teklif.setDeger(Teklifler::DEGISTIR_KULLANICI, dk);
    // A number drawn after the step was recorded (for example by AnahtarHazirla, which is no undo
    // step) is kept when the restored content has none and numbering is automatic.
    if (b.teklif.numara().isEmpty() && !numara.isEmpty() && b.numaraOtomatik())
        b.teklif.setDeger(Teklifler::TEKLIF_NU, numara);
    b.satirlar = c.satirlar;
    const int k = b.teklif.anahtar();
    // Lines recorded before the key was drawn may carry an older key; every restored line is
    // pointed at the current one.
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = k;
    b.gecerlilikGun = c.gecerlilikGun;
    uygula(std::move(b));
}

// ---------------------------------------------------------------------------
// Header

void TTeklifModeli::AlanDegistir(const QString& sutun, const QVariant& deger, bool birlestir) {
    // Unknown columns and unchanged values make no step.
    if (!TTeklif::SutunVar(sutun) || m_belge.teklif.deger(sutun) == deger) return;
    degistir(sutun, birlestir ? alanBirlesmesi(sutun) : int(BirlesmeYok), false,
             [&](TTeklifBelgesi& b) { b.teklif.setDeger(sutun, deger); });
}

void TTeklifModeli::NumaraDegistir(const QString& numara) {
    if (m_belge.teklif.numara() == numara) return;
    // Hand-typed numbers merge under the number column's id, so typing a whole number is one step.
    degistir(QStringLiteral("Teklif Nu."), alanBirlesmesi(Teklifler::TEKLIF_NU), false,
             [&](TTeklifBelgesi& b) { b.setNumaraElle(numara); });
}

void TTeklifModeli::TarihDegistir(const QDate& tarih) {
    if (m_belge.teklif.tarih() == tarih) return;
    degistir(QStringLiteral("Tarih"), alanBirlesmesi(Teklifler::TEKLIF_TARIH), false,
             [&](TTeklifBelgesi& b) { b.TarihDegisti(tarih); });
}

void TTeklifModeli::GunDegistir(int gun) {
    // Skipped only when both the day count and the resulting due date already match; a due date
    // moved on its own is recomputed even for the same day count.
    if (m_belge.gecerlilikGun == gun &&
        m_belge.teklif.miat() == m_belge.teklif.tarih().addDays(gun))
        return;
    degistir(QStringLiteral("Gün"), BirlesmeYok, false,
             [&](TTeklifBelgesi& b) { b.GunDegisti(gun); });
}

void TTeklifModeli::MiatDegistir(const QDate& miat) {
    // No equality check, so every call records a change, but consecutive ones merge under the
    // due-date column's id.
    degistir(QStringLiteral("Geçerlilik"), alanBirlesmesi(Teklifler::TEKLIF_MIAT), false,
             [&](TTeklifBelgesi& b) { b.MiatDegisti(miat); });
}

void TTeklifModeli::MusteriAta(const QVariantMap& mu) {
    degistir(QStringLiteral("Müşteri"), BirlesmeYok, false, [&](TTeklifBelgesi& b) {
        for (QLatin1String s :
             {Teklifler::PK_MUSTERILER, Teklifler::MUSTERI_AD, Teklifler::MUSTERI_TELEFON1,
              Teklifler::MUSTERI_FAKS, Teklifler::MUSTERI_EPOSTA, Teklifler::MUSTERI_WEB,
              Teklifler::MUSTERI_ADRES, Teklifler::MUSTERI_VERGI_DAIRE,
              Teklifler::MUSTERI_VERGI_NO})
            b.teklif.setDeger(s, mu.value(s));
    });
}

void TTeklifModeli::IndirimOraniDegistir(const std::optional<double>& oran) {
    degistir(QStringLiteral("Genel İndirim"), BirlesmeYok, true,
             [&](TTeklifBelgesi& b) { b.IndirimOraniDegistir(oran); });
}

void TTeklifModeli::KurBirimiDegistir(const QString& kod) {
    // An empty code or the current currency makes no step.
    if (kod.isEmpty() || kod == m_belge.teklif.kurBirim()) return;
    degistir(QStringLiteral("Teklif Kuru"), BirlesmeYok, true,
             [&](TTeklifBelgesi& b) { b.KurBirimiDegistir(kod); });
}

void TTeklifModeli::KurDegistir(const QString& kod, double kur) {
    // A currency without a rate column, or the same rate compared exactly, makes no step.
    if (Doviz::KurSutunu(kod).isEmpty() || m_belge.teklif.kur(kod) == kur) return;
    degistir(QStringLiteral("Kur"), BirlesmeYok, false,
             [&](TTeklifBelgesi& b) { b.teklif.setKur(kod, kur); });
}

TDegerSonucu<QDate> TTeklifModeli::KurlariGuncelle() {
    if (!m_depo) return TDegerSonucu<QDate>::hata(QStringLiteral("Veritabanı bağlantısı yok."));
    // The repository updates a copy; on failure the document is untouched and no step is recorded.
    TTeklif t = m_belge.teklif;
    TDegerSonucu<QDate> r = m_depo->KurlariGuncelle(t);
    if (!r) return r;
    degistir(QStringLiteral("Kurları Güncelle"), BirlesmeYok, false,
             [&](TTeklifBelgesi& b) { b.teklif = t; });
    return r;
}

void TTeklifModeli::UstBilgiAta(const QByteArray& rtf) {
    // birlestir is false, so each header or footer assignment is its own undo step.
    AlanDegistir(Teklifler::TEKLIF_USTBILGI, rtf.isEmpty() ? QVariant(QByteArray()) : rtf, false);
}

void TTeklifModeli::AltBilgiAta(const QByteArray& rtf) {
    AlanDegistir(Teklifler::TEKLIF_ALTBILGI, rtf.isEmpty() ? QVariant(QByteArray()) : rtf, false);
}

void TTeklifModeli::YazdirildiIsaretle() {
    // Only a draft is marked; any other state makes no step.
    if (m_belge.teklif.durum() != TeklifDurumu::Taslak) return;
    degistir(QStringLiteral("Durum"), BirlesmeYok, false,
             [](TTeklifBelgesi& b) { b.YazdirildiIsaretle(); });
}

// ---------------------------------------------------------------------------
// Lines

TSonuc TTeklifModeli::AnahtarHazirla() {
    // A document that already has a key, or no repository, counts as success with nothing done.
    if (m_belge.teklif.anahtar() > 0 || !m_depo) return {};
    TTeklifBelgesi b = m_belge;
    if (const TSonuc s = m_depo->TeklifiDamgala(b); !s) return s;
    // Written straight into m_belge, bypassing the stack: the clean state stays as it was and undo
    // cannot take the key back.
    m_belge = std::move(b);
    emit teklifDegisti();
    return {};
}

void TTeklifModeli::SatirlariEkle(const QList<TTeklifSatiri>& yeniler) {
    // Nothing to add makes no step; adding and recomputing the totals form one step.
    if (yeniler.isEmpty()) return;
    degistir(QStringLiteral("Ekle"), BirlesmeYok, true, [&](TTeklifBelgesi& b) {
        for (const TTeklifSatiri& s : yeniler) b.SatirEkle(s);
        b.ToplamlariHesapla();
    });
}

void TTeklifModeli::SatirlariSil(const QList<int>& konumlar) {
    // Either list being empty makes no step.
    if (konumlar.isEmpty() || m_belge.satirlar.isEmpty()) return;
    degistir(QStringLiteral("Sil"), BirlesmeYok, true, [&](TTeklifBelgesi& b) {
        b.SatirlariSil(konumlar);
        b.ToplamlariHesapla();
    });
}

bool TTeklifModeli::SatirYukari(int konum) {
    // The first line cannot move up; out-of-range positions answer false without a step.
    if (konum <= 0 || konum >= satirSayisi()) return false;
    degistir(QStringLiteral("Yukarı"), BirlesmeYok, false,
             [&](TTeklifBelgesi& b) { b.SatirYukari(konum); });
    return true;
}

bool TTeklifModeli::SatirAsagi(int konum) {
    // The last line cannot move down.
    if (konum < 0 || konum + 1 >= satirSayisi()) return false;
    degistir(QStringLiteral("Aşağı"), BirlesmeYok, false,
             [&](TTeklifBelgesi& b) { b.SatirAsagi(konum); });
    return true;
}

void TTeklifModeli::TopluDegistir(const QList<int>& konumlar,
                                  const TTeklifBelgesi::TTopluDegisim& d) {
    if (konumlar.isEmpty()) return;
    degistir(QStringLiteral("Toplu Değiştir"), BirlesmeYok, true,
             [&](TTeklifBelgesi& b) { b.TopluDegistir(konumlar, d); });
}

// Answers true when the edit is accepted, including when nothing changed. It answers false for a
// bad row, a column that is not editable or text that is no number, and setData passes that back
// to the view.
bool TTeklifModeli::HucreDegistir(int satir, int sutun, const QVariant& deger) {
    if (satir < 0 || satir >= satirSayisi()) return false;
    using S = TTeklifSatirModeli;
    if (sutun == S::Aciklama) {
        // Cut to the column width before comparing, so a longer paste that matches after the cut
        // is no change.
        const QString metin = deger.toString().left(TeklifUrunler::AciklamaGenisligi);
        if (m_belge.satirlar.at(satir).urunAciklama == metin) return true;
        degistir(QStringLiteral("Açıklama"), BirlesmeYok, false,
                 [&](TTeklifBelgesi& b) { b.satirlar[satir].urunAciklama = metin; });
        return true;
    }
    if (sutun != S::Miktar && sutun != S::Fiyat && sutun != S::Indirim && sutun != S::Kdv)
        return false;
    const std::optional<double> x = sayiOku(deger);
    if (!x) return false;
    // A cell left with its value (Tab through a line) is no change and no undo step.
    const TTeklifSatiri& o = m_belge.satirlar.at(satir);
    // The current value of the edited column; Kdv is the only case left for the last branch.
    const double simdiki = sutun == S::Miktar    ? o.teklifMiktar
                           : sutun == S::Fiyat   ? o.teklifFiyat
                           : sutun == S::Indirim ? o.teklifIndirimOran
                                                 : o.urunSatisKdvOran;
    // Exact comparison: a value retyped unchanged records nothing.
    if (simdiki == *x) return true;
    // The step is named after the edited column's database name.
    degistir(S::sutunAdi(sutun), BirlesmeYok, true, [&](TTeklifBelgesi& b) {
        TTeklifSatiri& s = b.satirlar[satir];
        switch (sutun) {
            case S::Miktar:
                s.teklifMiktar = *x;
                break;
            case S::Fiyat:
                s.teklifFiyat = *x;
                break;
            case S::Indirim:
                s.teklifIndirimOran = *x;
                break;
            default:
                s.urunSatisKdvOran = *x;
                break;
        }
        // The line is recomputed before the totals, which are built from the line values.
        b.SatiriHesapla(satir);
        b.ToplamlariHesapla();
    });
    return true;
}

// ---------------------------------------------------------------------------

TKayitSonucu TTeklifModeli::Kaydet() {
    // Without a repository nothing is written and the stack keeps its state.
    if (!m_depo) return TSonuc::hata(QStringLiteral("Veritabanı bağlantısı yok."));
    TTeklifBelgesi b = m_belge;
    // Saves a copy, so a failed save or a conflict leaves the document and its unsaved state
    // untouched.
    TKayitSonucu r = m_depo->TeklifiKaydet(b);
    if (!r.basarili()) return r;
    // Key, number and stamps as stored; the lines' content is unchanged.
    m_belge = std::move(b);
    emit teklifDegisti();
    // From here undoing any step makes the quote count as changed again.
    m_yigin.setClean();
    return r;
}
