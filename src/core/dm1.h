#pragma once
#include "core/oturumbilgisi.h"
#include "core/programayarlari.h"
#include "core/veritabani.h"

// The data module of a program: its one database connection, its settings files
// and its sign-in. Created first and freed last by main(); reached as dm1. Each
// part is a class of its own: a storage class needs only the connection, a window
// only the settings it reads, a rights check only the session.
class Tdm1 {
  public:
    Tdm1();
    ~Tdm1();
    Tdm1(const Tdm1&) = delete;
    Tdm1& operator=(const Tdm1&) = delete;

    TVeritabani& vt() { return m_vt; }
    TProgramAyarlari& ayarlar() { return m_ayarlar; }
    TOturumBilgisi& oturum() { return m_oturum; }

  private:
    TProgramAyarlari m_ayarlar;
    TVeritabani m_vt;
    TOturumBilgisi m_oturum;
};

extern Tdm1* dm1;

// The program's name and version as the about window and the update show them.
QString ProgramAdi();
QString SurumNumarasi();
