#!/usr/bin/env python3
"""Writes the seed runtime configurations of the hotfix reader's fuzz target
(fuzz/corpus/runtime_config/): one signed with the Ed25519 key made from 32 bytes of 0x05 (the
target verifies against its public key, printed here), one unsigned, one blank and one badly
signed. Needs python3-cryptography."""
import base64
import json
import os
import sys

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "fuzz", "corpus", "runtime_config")
key = Ed25519PrivateKey.from_private_bytes(bytes([5] * 32))
public = key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw)
print("public key:", base64.b64encode(public).decode())

hotfix = "patched = (patched or 0) + 1\n-- d\u00e9j\u00e0\n"
signature = base64.b64encode(key.sign(hotfix.encode("utf-8"))).decode()
seeds = {
    "signed.json": {"lua_hotfix": hotfix, "lua_hotfix_sig": signature, "version": 3},
    "unsigned.json": {"lua_hotfix": hotfix},
    "blank.json": {"lua_hotfix": " \t\r\n"},
    "bad-signature.json": {"lua_hotfix": hotfix + " ", "lua_hotfix_sig": signature},
}
os.makedirs(out, exist_ok=True)
for name, value in seeds.items():
    with open(os.path.join(out, name), "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False)
