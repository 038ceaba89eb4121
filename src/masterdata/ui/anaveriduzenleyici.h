#pragma once
// What the customer and product editors share: one record of a master-data table,
// a new one or a stored one, stepped through the list it was opened from without
// closing. Leaving a changed row (by "&Tamam" or a step) stores it; rows taken
// over from the ERP are read-only. A derived editor lays out and binds its own
// fields through the hooks below.
#include <QDialog>
#include <functional>

#include "masterdata/anaveri.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Moves the list the editor steps through: 1 first, 2 previous, 3 next, 4 last.
// Answers the key of the row now current (0: none).
using TKayitGezgini = std::function<int(int yon)>;

class TAnaVeriDuzenleyici : public QDialog {
    Q_OBJECT
  public:
    const TAnaKayit& kayit() const { return m_kayit; }
    bool degisti() const { return m_degisti; }

    // Operations of the buttons (tests call them as a click would).
    void buTamamClick();
    void buIptalClick();
    void buKayitIlkClick(int yon);

    QToolButton *buKayitIlk = nullptr, *buKayitOnceki = nullptr, *buKayitSonraki = nullptr,
                *buKayitSon = nullptr;
    QLabel* laKayitNu = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  signals:
    // A record was stored (by "&Tamam" or on stepping away from it): its key. The
    // list the editor steps through reads the row again.
    void kayitSaklandi(int anahtar);

  protected:
    TAnaVeriDuzenleyici(const TAnaTablo& tablo, QWidget* ust);

    // The heading band with the navigation buttons; answers its layout.
    QHBoxLayout* basligiKur(QVBoxLayout* kok, const QString& baslik);
    // The line below the fields: the record number, "&Tamam" and "&İptal".
    void altSatiriKur(QVBoxLayout* kok);

    // A stored record; with a list to step through.
    TSonuc Ac(int anahtar, TKayitGezgini gezgin);
    // A new record (navigation disabled, "&Tamam" enabled).
    void Yeni(TAnaKayit kayit);

    void showEvent(QShowEvent* e) override;
    void setDegisti(bool d);
    // Fields, read-only state and required marks from m_kayit.
    void alanlariGoster();
    void SaltOkunurAyarla();

    // --- what each editor adds -----------------------------------------------
    virtual TAnaVeriDeposu& depo() = 0;
    // Put m_kayit into the editor's own widgets (signals from them are ignored
    // meanwhile: m_yukleniyor).
    virtual void alanlariDoldur() = 0;
    virtual void alanlariKilitle(bool salt) = 0;
    virtual QWidget* ilkAlan() const = 0;
    // Marks beyond the table's required columns.
    virtual void ekZorunluIsaretle() {}
    // Whether the record may be stored; `adimda`: on stepping away from it.
    virtual bool kayitDenetle(bool adimda);
    // Values held outside m_kayit (a list widget's rows) into the record to store.
    virtual void kayitTamamla(TAnaKayit&) {}

    TAnaKayit m_kayit;
    bool m_yukleniyor = false;

  private:
    bool kaydet(bool adimda);  // false: not stored, the window stays
    int saklananAnahtar() const;

    const TAnaTablo& m_tablo;
    TKayitGezgini m_gezgin;
    bool m_degisti = false;
    bool m_gosterildi = false;
};
