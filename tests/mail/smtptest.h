#pragma once
// What the mail tests share: a real SMTP server (aiosmtpd) on 127.0.0.1 run by
// Debian's own Python, a certificate authority of the test's own with a server
// certificate signed by it, and Python's mail parser to read a message back.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace SmtpTest {

inline const QString kPython = QStringLiteral("/usr/bin/python3");

// Empty when everything the tests need is here; otherwise why not.
inline QString EksikAraclar() {
    if (!QFile::exists(kPython)) return QStringLiteral("/usr/bin/python3 yok");
    QProcess p;
    p.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("python3-aiosmtpd yok; scripts/setup kurar");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return QStringLiteral("openssl yok");
    return {};
}

inline QString Betik(const char* ad) {
    return QStringLiteral(DORVANTA_MAIL_TEST_KLASORU "/") + QLatin1String(ad);
}

inline bool Calistir(const QString& program, const QStringList& a, QString* hata = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, a);
    const bool ok =
        p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && hata) *hata = QString::fromUtf8(p.readAll());
    return ok;
}

// A CA and a certificate for localhost / 127.0.0.1 signed by it.
struct TSertifikalar {
    QTemporaryDir klasor;
    QString ca, sertifika, anahtar;
    QString hata;
    bool hazir = false;
    TSertifikalar() {
        const QString o = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        const QString d = klasor.path();
        ca = d + QStringLiteral("/ca.crt");
        sertifika = d + QStringLiteral("/sunucu.crt");
        anahtar = d + QStringLiteral("/sunucu.key");
        QFile ek(d + QStringLiteral("/ek.cnf"));
        if (!ek.open(QIODevice::WriteOnly)) return;
        ek.write(
            "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
            "basicConstraints=critical,CA:FALSE\n"
            "keyUsage=critical,digitalSignature,keyEncipherment\n"
            "extendedKeyUsage=serverAuth\n");
        ek.close();
        hazir = Calistir(o,
                         {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/ca.key",
                          "-out", ca, "-days", "2", "-subj", "/CN=Dorvanta Test CA", "-addext",
                          "basicConstraints=critical,CA:TRUE", "-addext",
                          "keyUsage=critical,keyCertSign,cRLSign"},
                         &hata) &&
                Calistir(o,
                         {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", anahtar, "-out",
                          d + "/sunucu.csr", "-subj", "/CN=localhost"},
                         &hata) &&
                Calistir(
                    o,
                    {"x509", "-req", "-in", d + "/sunucu.csr", "-CA", ca, "-CAkey", d + "/ca.key",
                     "-CAcreateserial", "-out", sertifika, "-days", "2", "-extfile", ek.fileName()},
                    &hata);
    }
};

// One SMTP server for one test: started on construction, stopped on destruction.
class TSunucu {
  public:
    enum class Mod { Plain, StartTls, Ssl };
    TSunucu(Mod mod, const TSertifikalar* s = nullptr, const QString& kullanici = {},
            const QString& parola = {}) {
        QStringList a = {Betik("smtpsunucu.py"), m_klasor.path(), QStringLiteral("--mod"),
                         mod == Mod::Plain      ? QStringLiteral("plain")
                         : mod == Mod::StartTls ? QStringLiteral("starttls")
                                                : QStringLiteral("ssl")};
        if (s) a << "--sertifika" << s->sertifika << "--anahtar" << s->anahtar;
        if (!kullanici.isEmpty()) a << "--kullanici" << kullanici << "--parola" << parola;
        m_p.setProcessChannelMode(QProcess::SeparateChannels);
        m_p.start(kPython, a);
        // "PORT n" once it listens.
        while (m_p.waitForReadyRead(30000)) {
            const QByteArray satir = m_p.readLine().trimmed();
            if (satir.startsWith("PORT ")) {
                m_port = satir.mid(5).toInt();
                break;
            }
        }
        if (m_port == 0) m_hata = QString::fromUtf8(m_p.readAllStandardError());
    }
    ~TSunucu() {
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(10000)) {
            m_p.kill();
            m_p.waitForFinished();
        }
    }
    int port() const { return m_port; }
    QString hata() const { return m_hata; }
    QString klasor() const { return m_klasor.path(); }
    // The messages received so far, in order (the .eml files).
    QStringList iletiler() const {
        QStringList l;
        for (int i = 1; QFile::exists(QStringLiteral("%1/%2.json").arg(klasor()).arg(i)); ++i)
            l << QStringLiteral("%1/%2.eml").arg(klasor()).arg(i);
        return l;
    }
    QJsonObject zarf(int i) const {  // 1-based
        QFile f(QStringLiteral("%1/%2.json").arg(klasor()).arg(i));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

  private:
    QTemporaryDir m_klasor;
    QProcess m_p;
    int m_port = 0;
    QString m_hata;
};

// A port where nobody listens (bound once, then released).
inline int BosPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost)) return 0;
    const int p = s.serverPort();
    s.close();
    return p;
}

// The message read back by Python's mail parser; the attachments are written to
// ekKlasoru under their names.
inline QJsonObject IletiyiOku(const QString& eml, const QString& ekKlasoru) {
    QProcess p;
    p.start(kPython, {Betik("iletioku.py"), eml, ekKlasoru});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "iletioku.py:" << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The text of a PDF (pdftotext, layout kept).
inline QString PdfMetni(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace SmtpTest
