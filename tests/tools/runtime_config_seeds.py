#!/usr/bin/env python3
"""Signs runtime configurations the way the game's makers publish a hotfix, and writes the seed
runtime configurations of the hotfix reader's fuzz target (fuzz/corpus/runtime_config/).

A hotfix is signed with Ed25519 over the UTF-8 bytes of
    "gemvale-hotfix/1\\n" + lowest + "\\n" + highest + "\\n" + hotfix text
where lowest and highest are the versions ("major.minor.patch", both included) of the builds it
is for; the configuration carries them as "lua_hotfix_builds": [lowest, highest], beside
"lua_hotfix" and "lua_hotfix_sig" (Base64 of the 64 signature bytes).

The seeds use the key made from 32 bytes of 0x05 (the fuzz target and the reader's tests verify
against its public key, printed here) and the build version 1.275.612: one good, one for
another build range, one old payload (the text alone signed, no range), one unsigned, one blank
and one whose text was changed after signing. Each signature is printed for the tests.
Needs python3-cryptography.

Sign one hotfix:  runtime_config_seeds.py --sign KEYFILE LOWEST HIGHEST HOTFIX.lua
                  (KEYFILE: the 32 raw bytes of the private key; prints the configuration)
Write the seeds:  runtime_config_seeds.py [output folder]"""
import base64
import json
import os
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey

PREFIX = "gemvale-hotfix/1\n"


def signed_message(lowest, highest, hotfix):
    return (PREFIX + lowest + "\n" + highest + "\n" + hotfix).encode("utf-8")


def sign(key, lowest, highest, hotfix):
    """The runtime configuration's hotfix fields for the builds lowest to highest."""
    signature = key.sign(signed_message(lowest, highest, hotfix))
    return {
        "lua_hotfix": hotfix,
        "lua_hotfix_builds": [lowest, highest],
        "lua_hotfix_sig": base64.b64encode(signature).decode(),
    }


def main(argv):
    if len(argv) > 1 and argv[1] == "--sign":
        if len(argv) != 6:
            sys.exit("usage: runtime_config_seeds.py --sign KEYFILE LOWEST HIGHEST HOTFIX.lua")
        with open(argv[2], "rb") as f:
            key = Ed25519PrivateKey.from_private_bytes(f.read())
        with open(argv[5], encoding="utf-8") as f:
            hotfix = f.read()
        print(json.dumps(sign(key, argv[3], argv[4], hotfix), ensure_ascii=False))
        return

    out = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "fuzz", "corpus", "runtime_config")
    key = Ed25519PrivateKey.from_private_bytes(bytes([5] * 32))
    public = key.public_key().public_bytes(serialization.Encoding.Raw,
                                           serialization.PublicFormat.Raw)
    print("public key:", base64.b64encode(public).decode())

    hotfix = "patched = (patched or 0) + 1\n-- d\u00e9j\u00e0\n"
    good = sign(key, "1.275.600", "1.275.612", hotfix)
    other_range = sign(key, "1.274.0", "1.274.999", hotfix)
    old = {"lua_hotfix": hotfix,
           "lua_hotfix_sig": base64.b64encode(key.sign(hotfix.encode("utf-8"))).decode()}
    changed = dict(good, lua_hotfix=hotfix + " ")
    seeds = {
        "signed.json": dict(good, version=3),
        "other-builds.json": other_range,
        "old-payload.json": old,
        "unsigned.json": {"lua_hotfix": hotfix},
        "blank.json": {"lua_hotfix": " \t\r\n"},
        "bad-signature.json": changed,
    }
    for name in ("signed.json", "other-builds.json", "old-payload.json"):
        print(name, seeds[name]["lua_hotfix_sig"])
    os.makedirs(out, exist_ok=True)
    for name, value in seeds.items():
        with open(os.path.join(out, name), "w", encoding="utf-8") as f:
            json.dump(value, f, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv)
