#pragma once
// "Takip": the pending quotes to chase today (validity ending within N days or
// past, or quiet for M days), read off the window's thread. Opening and revising a
// quote are asked of the shell by signal; "Beklemede -> Red" and the follow-up
// task are done here.
#include <memory>

#include "pipeline/takip.h"
#include "widgets/sayfa.h"

class QCheckBox;
class QLabel;
class QAbstractItemModel;
class TArkaPlanOkuyucu;
class TGorevEkleyici;
class TGrid;

class TTakipSayfasi : public TSayfa {
    Q_OBJECT
  public:
    explicit TTakipSayfasi(QWidget* parent = nullptr);
    ~TTakipSayfasi() override;

    QString baslik() const override { return QStringLiteral("Takip"); }
    QIcon ikon() const override;
    void SayacBagla(QLabel* sayac) override;
    QMenu* eylemMenusu() const override { return m_menu; }
    void Goster() override;
    void Yenile() override;
    void VerilerDegisti() override;

    // The day the list is read for (today unless a test sets one).
    void setBugun(const QDate& d) { m_bugun = d; }
    // The connection the readings clone (dm1's unless given).
    void setKaynak(const QSqlDatabase& db);
    void setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e);

    TGrid* grid() const { return m_grid; }
    QAbstractItemModel* model() const;
    QCheckBox* benimTekliflerim() const { return m_benim; }
    bool okuyor() const;
    const QList<TTakipSatiri>& satirlar() const { return m_satirlar; }

    QAction* actionAc;
    QAction* actionRevize;
    QAction* actionRed;
    QAction* actionGorev;
    QAction* actionYenile;

  signals:
    // The shell opens the quote in the editor / as a new version.
    void teklifAcIstendi(int anahtar);
    void revizeIstendi(int anahtar);
    // A reading ended (its outcome also goes to vtDurumu).
    void okundu();

  private:
    void arayuzKur();
    void eylemleriKur();
    void gridiKur();
    void satirlariGoster(const QList<TTakipSatiri>& l);
    void eylemleriGuncelle();
    int odakAnahtar() const;
    const TTakipSatiri* odakSatiri() const;
    void Red();
    void GorevEkle();

    TGrid* m_grid = nullptr;
    class TModel;
    TModel* m_model = nullptr;
    QCheckBox* m_benim = nullptr;
    QLabel* m_aciklama = nullptr;
    QMenu* m_menu = nullptr;
    TArkaPlanOkuyucu* m_okuyucu = nullptr;
    std::unique_ptr<TGorevEkleyici> m_gorevEkleyici;
    QList<TTakipSatiri> m_satirlar;
    QDate m_bugun;
    bool m_acildi = false;
};
