#!/usr/bin/env python3
"""Golden login material of the VK and OK connections and golden VK social records, for
tests/match3/service/vk/ and tests/match3/service/ok/, from the fixtures below.

VK: on the page the material is the answer's app id, user id and auth key joined by "$"; in the
Android app the app id, "$", the token's uid, "$*" and the access token. OK: on the page the app
id, the user id, the session key and the signature joined by "$"; from the extension the app id,
the uid, the session secret, "$*" and the access token. A VK social record is sent as the
Base64 of the zlib stream (level 6) of its compact JSON text; its "save_hash" is the SHA-1 in
lower-case hex of the payload, "|", the VK material, "|" and the hash key, as UTF-8.

Prints one "name: value" line per case.
Run: python3 tests/tools/social_auth_golden.py > tests/data/social/auth_golden.txt"""
import base64
import hashlib
import json
import zlib

VK_APP = "5123456"
VK_USER = "777001"
VK_AUTH_KEY = "vkfixtureauthkey3f2a9c"
VK_ACCESS = "vkfixtureaccess0Q9"
OK_APP = "512000123456"
OK_USER = "5550001"
OK_SESSION = "okfixturesession77"
OK_SIGNATURE = "okfixturesig4e1b"
OK_SECRET = "okfixturesecret19"
OK_ACCESS = "okfixtureaccess55"
HASH_KEY = "fixture-social-hash-key: not a secret of any build 0123456"

vk_page = "$".join([VK_APP, VK_USER, VK_AUTH_KEY])
print("vk page: " + vk_page)
print("vk android: " + VK_APP + "$" + VK_USER + "$*" + VK_ACCESS)
print("ok page: " + "$".join([OK_APP, OK_USER, OK_SESSION, OK_SIGNATURE]))
print("ok extension: " + OK_APP + "$" + OK_USER + "$" + OK_SECRET + "$*" + OK_ACCESS)

RECORDS = [("score", {"score": 42}), ("level", {"level": 17}), ("missions", {"missions": [3]})]
for name, record in RECORDS:
    text = json.dumps(record, separators=(",", ":"))
    payload = base64.b64encode(zlib.compress(text.encode("utf-8"), 6)).decode("ascii")
    digest = hashlib.sha1((payload + "|" + vk_page + "|" + HASH_KEY).encode("utf-8")).hexdigest()
    print(name + " payload: " + payload)
    print(name + " save_hash: " + digest)
# Without auth material the hash takes an empty text in its place.
text = json.dumps({"score": 42}, separators=(",", ":"))
payload = base64.b64encode(zlib.compress(text.encode("utf-8"), 6)).decode("ascii")
print("score without auth save_hash: " +
      hashlib.sha1((payload + "||" + HASH_KEY).encode("utf-8")).hexdigest())
