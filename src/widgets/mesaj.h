#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and question of the program goes through here, so that a
// test can answer "Evet" or "Hayır" without a human.
class TMesajlar {
  public:
    virtual ~TMesajlar() = default;
    // "Doğrulama..." with Evet and Hayır, Hayır the default, the question icon.
    virtual bool Dogrula(QWidget* ust, const QString& metin) = 0;
    virtual void Bilgi(QWidget* ust, const QString& metin) = 0;
    virtual void Uyari(QWidget* ust, const QString& metin) = 0;
    virtual void Hata(QWidget* ust, const QString& metin) = 0;
    // File dialogs; an empty text when the user cancels. filtre in Qt's form,
    // e.g. "Excel Dosyası (*.xlsx)"; oneri the proposed name or folder.
    virtual QString KaydedilecekDosya(QWidget* ust, const QString& oneri, const QString& filtre);
    virtual QString AcilacakDosya(QWidget* ust, const QString& oneri, const QString& filtre);

    // The active implementation (message boxes unless a test installed its own).
    static TMesajlar& aktif();
    // Installs another implementation (not owned); nullptr restores the message boxes.
    static void setAktif(TMesajlar* m);
};

// Shorthands for the active implementation.
inline bool Dogrula(QWidget* ust, const QString& metin) {
    return TMesajlar::aktif().Dogrula(ust, metin);
}
inline void BilgiVer(QWidget* ust, const QString& metin) {
    TMesajlar::aktif().Bilgi(ust, metin);
}
inline void UyariVer(QWidget* ust, const QString& metin) {
    TMesajlar::aktif().Uyari(ust, metin);
}
inline void HataGoster(QWidget* ust, const QString& metin) {
    TMesajlar::aktif().Hata(ust, metin);
}

// For tests: answers questions from a queue (Hayır when it is empty) and records
// every text shown. Installs itself while it lives.
class TTestMesajlari : public TMesajlar {
  public:
    TTestMesajlari() { setAktif(this); }
    ~TTestMesajlari() override { setAktif(nullptr); }
    QList<bool> cevaplar;  // next answers to Dogrula
    QStringList sorular;   // questions asked
    QStringList bilgiler, uyarilar, hatalar;
    QStringList dosyalar;  // next answers to the file dialogs (empty: cancelled)
    QStringList dosyaOnerileri, dosyaFiltreleri;  // what the dialogs proposed
    bool Dogrula(QWidget*, const QString& metin) override {
        sorular << metin;
        return cevaplar.isEmpty() ? false : cevaplar.takeFirst();
    }
    void Bilgi(QWidget*, const QString& metin) override { bilgiler << metin; }
    void Uyari(QWidget*, const QString& metin) override { uyarilar << metin; }
    void Hata(QWidget*, const QString& metin) override { hatalar << metin; }
    QString KaydedilecekDosya(QWidget*, const QString& oneri, const QString& filtre) override {
        dosyaOnerileri << oneri;
        dosyaFiltreleri << filtre;
        return dosyalar.isEmpty() ? QString() : dosyalar.takeFirst();
    }
    QString AcilacakDosya(QWidget* ust, const QString& oneri, const QString& filtre) override {
        return KaydedilecekDosya(ust, oneri, filtre);
    }
    QStringList hepsi() const { return sorular + bilgiler + uyarilar + hatalar; }
};
