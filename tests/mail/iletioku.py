"""Reads a message with Python's own mail parser and prints what a test checks
as JSON: the decoded headers, the text, the attachments (each written to
EKKLASORU under its own name).

  iletioku.py ILETI.eml EKKLASORU
"""
import json
import os
import sys
from email import policy
from email.parser import BytesParser


def main():
    with open(sys.argv[1], "rb") as f:
        m = BytesParser(policy=policy.default).parse(f)
    ek_klasoru = sys.argv[2]
    sonuc = {
        "from_name": m["From"].addresses[0].display_name,
        "from_addr": m["From"].addresses[0].addr_spec,
        "to": [a.addr_spec for a in m["To"].addresses] if m["To"] else [],
        "cc": [a.addr_spec for a in m["Cc"].addresses] if m["Cc"] else [],
        "subject": str(m["Subject"]),
        "message_id": str(m["Message-ID"]),
        "date_ok": m["Date"].datetime is not None,
        "body": None,
        "attachments": [],
        "defects": [str(d) for d in m.defects],
        "max_line": max(len(s) for s in open(sys.argv[1], "rb").read().split(b"\r\n")),
    }
    govde = m.get_body(preferencelist=("plain",))
    if govde is not None:
        sonuc["body"] = govde.get_content()
    for ek in m.iter_attachments():
        ad = ek.get_filename()
        veri = ek.get_content()
        with open(os.path.join(ek_klasoru, ad), "wb") as f:
            f.write(veri)
        sonuc["attachments"].append(
            {"filename": ad, "content_type": ek.get_content_type(), "size": len(veri)})
    for bolum in m.walk():
        sonuc["defects"] += [str(d) for d in bolum.defects]
    json.dump(sonuc, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
