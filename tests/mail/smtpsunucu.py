"""An SMTP server for the mail tests, on 127.0.0.1 (aiosmtpd).

Writes each message it accepts to KLASOR as <n>.eml (the bytes as received)
and <n>.json (the envelope). Prints "PORT <n>" once it listens and runs until
its standard input closes.

  smtpsunucu.py KLASOR [--mod plain|starttls|ssl] [--sertifika CRT --anahtar KEY]
                [--kullanici U --parola P]
"""
import argparse
import json
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def bos_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Kaydedici:
    def __init__(self, klasor):
        self.klasor = klasor
        self.sayi = 0

    async def handle_DATA(self, server, session, envelope):
        self.sayi += 1
        ad = os.path.join(self.klasor, str(self.sayi))
        with open(ad + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(ad + ".json", "w", encoding="utf-8") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos}, f)
        return "250 OK tamam"


class Dogrulayici:
    def __init__(self, kullanici, parola):
        self.kullanici = kullanici.encode()
        self.parola = parola.encode()

    def __call__(self, server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == self.kullanici
              and auth_data.password == self.parola)
        return AuthResult(success=ok, handled=False)


def main():
    # Files the test had open (its embedded database, with its lock) are not ours
    # to hold while the test runs the command line on them.
    os.closerange(3, 65536)
    p = argparse.ArgumentParser()
    p.add_argument("klasor")
    p.add_argument("--mod", default="plain", choices=["plain", "starttls", "ssl"])
    p.add_argument("--sertifika")
    p.add_argument("--anahtar")
    p.add_argument("--kullanici")
    p.add_argument("--parola")
    a = p.parse_args()

    baglam = None
    if a.mod != "plain":
        baglam = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        baglam.load_cert_chain(a.sertifika, a.anahtar)
    smtp = {}
    if a.kullanici:
        smtp["authenticator"] = Dogrulayici(a.kullanici, a.parola or "")
        smtp["auth_required"] = True
        # With SMTPS the whole connection is TLS already; aiosmtpd only sees STARTTLS.
        smtp["auth_require_tls"] = a.mod == "starttls"
    if a.mod == "starttls":
        smtp["tls_context"] = baglam
        smtp["require_starttls"] = True
    port = bos_port()
    k = dict(hostname="127.0.0.1", port=port, **smtp)
    if a.mod == "ssl":
        k["ssl_context"] = baglam
        k["server_hostname"] = "localhost"
    kontrol = Controller(Kaydedici(a.klasor), **k)
    kontrol.start()
    print("PORT %d" % port, flush=True)
    try:
        sys.stdin.read()
    finally:
        kontrol.stop()


if __name__ == "__main__":
    main()
