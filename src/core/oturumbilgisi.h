#pragma once
#include <QString>

// Who is signed in to this program, and with which rights (0: user, 1: administrator).
// Empty until the sign-in; a system program (the command line, the service) sets
// nobody and is trusted by its own rule (see core/yetki.h).
class TOturumBilgisi {
  public:
    QString kullanici() const { return m_kullanici; }
    int yetki() const { return m_yetki; }
    void Ac(const QString& kullanici, int yetki) {
        m_kullanici = kullanici.trimmed();
        m_yetki = yetki;
    }

  private:
    QString m_kullanici;
    int m_yetki = 0;
};
