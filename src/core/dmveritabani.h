#pragma once
#include <QString>

#include "core/sonuc.h"

// The schema steps. Step n's script brings a database from version n-1 to n (the
// step table in dmveritabani.cpp); VeritabaniniGuncelle runs the missing steps in
// order on the shared connection.
class TdmVeritabani {
  public:
    // yoneticiParolasi: the installation's initial administrator password, needed by
    // the step that seeds the administrator row. Without it that step cannot run and
    // the upgrade stops before it.
    explicit TdmVeritabani(QString yoneticiParolasi = {});

    static int SonSurum();
    // The script of step n (1 ≤ n ≤ SonSurum()); empty for any other n.
    QString SurumBetigi(int n) const;
    // Whether step n's script can be completed (the seed of the administrator needs
    // the initial password).
    bool BetikHazirMi(int n) const;

    // Runs the missing steps up to hedef (SonSurum() when 0) and answers the version
    // reached; 0 when anything unexpected happened. *hata gets the failing step's error.
    // Two programs that upgrade the same database at once take turns: the second
    // waits for the first (at most kilitBekleme ms), reads the version again and
    // runs only what is still missing.
    int Guncelle(int hedef = 0, QString* hata = nullptr);
    void setKilitBekleme(int ms) { m_kilitBekleme = ms; }

  private:
    // Runs steps simdiki+1 … enYeni in order (the lock held); answers the version reached.
    int AdimlariCalistir(int simdiki, int enYeni, QString* hata);

    QString m_yoneticiParolasi;
    int m_kilitBekleme = 120000;
};

// The upgrade as the login calls it: creates the module, runs it, frees it.
int VeritabaniniGuncelle(QString* hata = nullptr);

// Gives the roles of accounts mode their rights on the tables, generators and
// exceptions that the database holds (the upgrade calls it after its steps). Needs
// the owner's connection (SYSDBA).
TSonuc HesapYetkileriniVer();
