#!/usr/bin/env python3
"""Writes RTF inputs of a few megabytes for the fuzz target, which its mutator does not
reach: long tables and lists and big pictures. Usage: buyuk_girdiler.py <folder>"""
import os
import struct
import sys
import zlib


def png(genislik, yukseklik, renk):
    """A one-colour RGB PNG, compressed row by row (a big one never sits in memory)."""
    def parca(tur, veri):
        return (struct.pack(">I", len(veri)) + tur + veri +
                struct.pack(">I", zlib.crc32(tur + veri) & 0xFFFFFFFF))
    satir = b"\x00" + bytes(renk) * genislik
    z = zlib.compressobj(9)
    idat = b"".join(z.compress(satir) for _ in range(yukseklik)) + z.flush()
    return (b"\x89PNG\r\n\x1a\n" +
            parca(b"IHDR", struct.pack(">IIBBBBB", genislik, yukseklik, 8, 2, 0, 0, 0)) +
            parca(b"IDAT", idat) + parca(b"IEND", b""))


def resim(veri):
    return b"{\\pict\\pngblip " + veri.hex().encode() + b"}\\par\n"


def main():
    hedef = sys.argv[1]
    os.makedirs(hedef, exist_ok=True)
    girdiler = {
        # Eight pictures of 5000 x 5000: 100 MB each decoded whole.
        "resimler": b"{\\rtf1 " + b"".join(
            resim(png(5000, 5000, (30 * i, 200 - 20 * i, 90))) for i in range(8)) + b"}",
        # One picture over the largest size decoded at all (20000 x 20000, 1.6 GB).
        "dev_resim": b"{\\rtf1 " + resim(png(20000, 20000, (10, 20, 30))) + b"}",
        "tablo": b"{\\rtf1 " + b"".join(
            b"\\trowd\\cellx2000\\cellx4000\\pard\\intbl a%d\\cell b\\cell\\row\n" % i
            for i in range(64000)) + b"\\pard son\\par}",
        "liste": b"{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
                 b"\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}" + b"".join(
                     b"{\\listtext %d.\\tab}\\pard\\ls1 madde\\par\n" % (i + 1)
                     for i in range(64000)) + b"}",
        "birlesik": b"{\\rtf1 " + b"\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000"
                    b"\\pard\\intbl a\\cell\\cell b\\cell\\row\n" * 32000 + b"}",
        "tablolar": b"{\\rtf1 " + b"\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard ara\\par\n" *
                    32000 + b"}",
    }
    for ad, veri in girdiler.items():
        with open(os.path.join(hedef, ad + ".rtf"), "wb") as f:
            f.write(veri)
        print(f"{ad}.rtf {len(veri)} bytes")


if __name__ == "__main__":
    main()
