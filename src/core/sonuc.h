#pragma once
// The answer of every operation that a window, the command line or the service
// calls: success, or a Turkish message ready to show. A save can also meet a
// conflict (another user changed or deleted the record), and an operation that a
// right allows can be refused for the signed-in user. An error is never answered
// as an empty list or a zero: a value travels in TDegerSonucu next to the kind.
//
//   TSonuc s = depo.Sil(anahtar);
//   if (!s) Mesaj::Hata(s.mesaj());
//
//   TDegerSonucu<QList<int>> r = depo.BeklemedenRede(secilenler);
//   if (!r) return r.sonuc();          // hand the failure on
//   for (int k : r.deger()) ...
#include <QString>
#include <utility>

class [[nodiscard]] TSonuc {
  public:
    enum Tur {
        Tamam,
        Hata,     // the database, a file or the input refused; mesaj says why
        Cakisma,  // another user changed or deleted the record meanwhile
        Yetkisiz  // the signed-in user's rights do not allow the operation
    };

    TSonuc() = default;  // success
    static TSonuc basari() { return {}; }
    static TSonuc hata(QString mesaj) { return TSonuc(Hata, std::move(mesaj)); }
    static TSonuc cakisma(QString mesaj) { return TSonuc(Cakisma, std::move(mesaj)); }
    static TSonuc yetkisiz(QString mesaj) { return TSonuc(Yetkisiz, std::move(mesaj)); }

    Tur tur() const { return m_tur; }
    bool basarili() const { return m_tur == Tamam; }
    explicit operator bool() const { return basarili(); }
    const QString& mesaj() const { return m_mesaj; }

  protected:
    TSonuc(Tur t, QString m) : m_tur(t), m_mesaj(std::move(m)) {}

  private:
    Tur m_tur = Tamam;
    QString m_mesaj;
};

// A result with a value; the value is meaningful only on success.
template <typename T>
class [[nodiscard]] TDegerSonucu {
  public:
    TDegerSonucu(T deger) : m_deger(std::move(deger)) {}  // NOLINT: success converts
    TDegerSonucu(TSonuc hata) : m_sonuc(std::move(hata)) {}
    static TDegerSonucu hata(QString mesaj) { return TDegerSonucu(TSonuc::hata(std::move(mesaj))); }

    bool basarili() const { return m_sonuc.basarili(); }
    explicit operator bool() const { return basarili(); }
    const TSonuc& sonuc() const { return m_sonuc; }
    TSonuc::Tur tur() const { return m_sonuc.tur(); }
    const QString& mesaj() const { return m_sonuc.mesaj(); }
    const T& deger() const& { return m_deger; }
    T&& deger() && { return std::move(m_deger); }
    const T& operator*() const { return m_deger; }
    const T* operator->() const { return &m_deger; }

  private:
    T m_deger{};
    TSonuc m_sonuc;
};

// The message of an operation refused for lack of rights.
inline QString YetkiYokMesaji() {
    return QStringLiteral("Bu işlem için yetkiniz yok.");
}
